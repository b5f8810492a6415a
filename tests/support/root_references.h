#pragma once
// Reads tests/fixtures/root_references.txt (made by scripts/make_root_fixtures.py):
// transfer functions with their 50-digit roots and step and impulse responses.
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/types.h"

namespace talpore::testing {

struct ReferenceRoot {
  std::complex<double> value;
  int multiplicity = 1;
};

struct RootReferenceCase {
  std::string name;
  double duration = 0;
  int numDegree = 0, denDegree = 0;
  CoeffArray num{}, den{};
  std::vector<ReferenceRoot> roots;
  std::vector<double> times, impulse, step;
  bool AllSimple() const {
    for (const ReferenceRoot& r : roots)
      if (r.multiplicity > 1) return false;
    return true;
  }
};

inline std::vector<RootReferenceCase> ReadRootReferences() {
  std::ifstream file(std::string(TALPORE_FIXTURES) + "/root_references.txt");
  std::vector<RootReferenceCase> cases;
  std::string line;
  const auto readSamples = [](std::istringstream& in, std::vector<double>& times,
                              std::vector<double>& values) {
    int n = 0;
    in >> n;
    times.resize(n);
    values.resize(n);
    for (int i = 0; i < n; ++i) in >> times[i] >> values[i];
  };
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "case") {
      cases.emplace_back();
      in >> cases.back().name >> cases.back().duration;
    } else if (cases.empty() || tag.empty() || tag[0] == '#') {
      continue;
    } else if (tag == "num" || tag == "den") {
      RootReferenceCase& c = cases.back();
      int& degree = tag == "num" ? c.numDegree : c.denDegree;
      CoeffArray& coefficients = tag == "num" ? c.num : c.den;
      in >> degree;
      for (int i = 0; i <= degree; ++i) in >> coefficients[i];
    } else if (tag == "root") {
      double re = 0, im = 0;
      ReferenceRoot r;
      in >> re >> im >> r.multiplicity;
      r.value = {re, im};
      cases.back().roots.push_back(r);
    } else if (tag == "impulse") {
      std::vector<double> times;
      readSamples(in, times, cases.back().impulse);
      cases.back().times = times;
    } else if (tag == "step") {
      std::vector<double> times;
      readSamples(in, times, cases.back().step);
    }
  }
  return cases;
}

}  // namespace talpore::testing
