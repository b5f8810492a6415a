/*
 * Turns lines of reference text into typed cases, compares read-outs with them, and draws random
 * systems for checks that have no reference. ReadReferenceLines picks the lines of one kind and
 * leaves each one's parameters as an unread stream, which Number and ReadSystem consume in the
 * order the line holds them. Value then gives the number that Matches expects. RandomSystems fills
 * the same System from one seeded engine, so the sequence of calls decides what each draw yields.
 */
#pragma once
// The reference read-outs of tests/fixtures/readouts.txt (scripts/make_readout_fixtures.py)
// and course_readouts.txt (scripts/make_course_fixtures.py).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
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
  // Read from left to right and used up, so the reading methods need a non-const line; a stream
  // member also makes the type move-only.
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
  // Infinity makes Matches ask for an infinite read-out, but the NaN of "none" fails there against
  // any read-out, so a caller has to test for it first. A missing index or text that is not a
  // number throws.
  double Value(std::size_t i) const {
    if (values.at(i) == "inf") return std::numeric_limits<double>::infinity();
    if (values.at(i) == "none") return std::numeric_limits<double>::quiet_NaN();
    return std::stod(values.at(i));
  }
};

// The lines of one kind in tests/fixtures/FILE.
inline std::vector<ReferenceLine> ReadReferenceLines(const std::string& kind,
                                                     const std::string& file = "readouts.txt") {
  std::ifstream in(std::string(TALPORE_FIXTURES) + "/" + file);
  std::vector<ReferenceLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    // For "k n 1 2 | 3 inf" the parameters become " 1 2" and the values "3" and "inf"; bar + 3
    // steps over the separator.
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

namespace talpore::fixtures {

// Random systems for invariants that need no reference: real or paired roots drawn in a
// box of the plane, so the polynomials have real coefficients and degrees 0..7.
class RandomSystems {
 public:
  // A seed repeats its systems only with the same standard library: the standard fixes the output
  // of mt19937 but not that of the distributions.
  explicit RandomSystems(unsigned seed) : engine_(seed) {}

  System Next() {
    System s;
    s.denDegree = Uniform(1, 7);
    s.numDegree = Uniform(0, s.denDegree);
    FromRoots(s.denDegree, s.den);
    FromRoots(s.numDegree, s.num);
    s.num[0] *= Real(0.2, 5.0);
    return s;
  }
  double Real(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(engine_);
  }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

 private:
  void FromRoots(int degree, CoeffArray& c) {
    std::vector<double> p = {1.0};
    // Multiplies p by a factor, highest power first: {1, 1} times {1, 2} gives {1, 3, 2}.
    auto times = [&p](std::vector<double> factor) {
      std::vector<double> r(p.size() + factor.size() - 1, 0.0);
      for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < factor.size(); ++j) r[i + j] += p[i] * factor[j];
      p = r;
    };
    int left = degree;
    while (left > 0) {
      const double re = Real(-3.0, 1.0);
      // A conjugate pair needs two degrees left, so the loop ends exactly at zero. With re = -1
      // and im = 2 the factor is {1, 2, 5}.
      if (left >= 2 && Uniform(0, 1) == 1) {
        const double im = Real(0.1, 3.0);
        times({1.0, -2 * re, re * re + im * im});
        left -= 2;
      } else {
        times({1.0, -re});
        left -= 1;
      }
    }
    // p has degree + 1 entries; the rest of c must be zero.
    c = {};
    for (int i = 0; i <= degree; ++i) c[i] = p[i];
  }
  std::mt19937 engine_;
};

}  // namespace talpore::fixtures
