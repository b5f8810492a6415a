/*
 * Builds one RootReferenceCase for each "case" line by giving ReadTaggedCases two callbacks: the
 * first takes the name and duration from that line, the second stores the lines after it by their
 * tag. Different tags may come in any order, and an unknown one is ignored. The impulse and step
 * samples share one list of times, which the impulse row alone sets.
 */
#pragma once
// Reads tests/fixtures/root_references.txt (made by scripts/make_root_fixtures.py):
// transfer functions with their 50-digit roots and step and impulse responses; or, by
// name, another file of that script in the same format (spread_root_references.txt: roots
// only).
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/types.h"
#include "tests/support/tagged_fixture.h"

namespace talpore::testing {

struct ReferenceRoot {
  std::complex<double> value;
  // Stays 1 when a root row ends after its two coordinates.
  int multiplicity = 1;
};

struct RootReferenceCase {
  std::string name;
  double duration = 0;
  int numDegree = 0, denDegree = 0;
  CoeffArray num{}, den{};
  std::vector<ReferenceRoot> roots;
  std::vector<double> times, impulse, step;
  // Also true when no root was read.
  bool AllSimple() const {
    for (const ReferenceRoot& r : roots)
      if (r.multiplicity > 1) return false;
    return true;
  }
};

inline std::vector<RootReferenceCase> ReadRootReferences(
    const std::string& name = "root_references.txt") {
  // A row holds a count, then time and value in turn: "2 0 1 0.5 0.6" gives times {0, 0.5} and
  // values {1, 0.6}.
  const auto readSamples = [](std::istringstream& in, std::vector<double>& times,
                              std::vector<double>& values) {
    int n = 0;
    in >> n;
    times.resize(n);
    values.resize(n);
    for (int i = 0; i < n; ++i) in >> times[i] >> values[i];
  };
  return ReadTaggedCases<RootReferenceCase>(
      std::string(TALPORE_FIXTURES) + "/" + name,
      [](std::istringstream& in, RootReferenceCase& c) { in >> c.name >> c.duration; },
      [&](const std::string& tag, std::istringstream& in, RootReferenceCase& c) {
        if (tag == "num") {
          ReadPolynomial(in, c.numDegree, c.num);
        } else if (tag == "den") {
          ReadPolynomial(in, c.denDegree, c.den);
        } else if (tag == "root") {
          double re = 0, im = 0;
          ReferenceRoot r;
          in >> re >> im >> r.multiplicity;
          r.value = {re, im};
          c.roots.push_back(r);
        } else if (tag == "impulse") {
          std::vector<double> times;
          readSamples(in, times, c.impulse);
          c.times = times;
        } else if (tag == "step") {
          // These times are dropped, so step[i] belongs to times[i] only if both rows list the
          // same instants.
          std::vector<double> times;
          readSamples(in, times, c.step);
        }
      });
}

}  // namespace talpore::testing
