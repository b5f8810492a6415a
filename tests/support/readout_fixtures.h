#pragma once
// The reference read-outs of tests/fixtures/readouts.txt (scripts/make_readout_fixtures.py).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/readout.h"
#include "numeric/types.h"

namespace talpore::fixtures {

struct System {
  int numDegree = 0, denDegree = 0;
  CoeffArray num{}, den{};
};

// One line: kind, name, parameters, "|", values ("inf" and "none" kept as such).
struct ReferenceLine {
  std::string kind, name;
  std::istringstream parameters;
  std::vector<std::string> values;

  double Number() {
    double v = 0;
    parameters >> v;
    return v;
  }
  System ReadSystem() {
    System s;
    ReadPolynomial(s.numDegree, s.num);
    ReadPolynomial(s.denDegree, s.den);
    return s;
  }
  void ReadPolynomial(int& degree, CoeffArray& c) {
    parameters >> degree;
    for (int i = 0; i <= degree; ++i) parameters >> c[i];
  }
  double Value(std::size_t i) const {
    if (values.at(i) == "inf") return std::numeric_limits<double>::infinity();
    return std::stod(values.at(i));
  }
};

inline std::vector<ReferenceLine> ReadReferenceLines(const std::string& kind) {
  std::ifstream in(std::string(TALPORE_FIXTURES) + "/readouts.txt");
  std::vector<ReferenceLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    const std::size_t bar = text.find(" | ");
    std::istringstream head(text.substr(0, bar));
    ReferenceLine line;
    head >> line.kind >> line.name;
    if (line.kind != kind) continue;
    std::string rest;
    std::getline(head, rest);
    line.parameters.str(rest);
    std::istringstream tail(text.substr(bar + 3));
    for (std::string v; tail >> v;) line.values.push_back(v);
    lines.push_back(std::move(line));
  }
  return lines;
}

// A read-out against a reference value, "inf" meaning an infinite read-out.
inline ::testing::AssertionResult Matches(const Readout& r, double expected, double tolerance) {
  if (std::isinf(expected)) {
    if (r.kind == Readout::Kind::kInfinite) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected infinite, got kind " << static_cast<int>(r.kind) << " value " << r.value;
  }
  if (!r.HasValue()) {
    return ::testing::AssertionFailure()
           << "expected " << expected << ", got kind " << static_cast<int>(r.kind);
  }
  if (std::fabs(r.value - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << r.value << " differs from " << expected << " by "
                                       << r.value - expected << " (tolerance " << tolerance << ")";
}

}  // namespace talpore::fixtures
