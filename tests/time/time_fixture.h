/*
 * Parses tagged text into reference cases and turns each one into the model that the tests compute
 * on. ReadReferenceCases gives ReadTaggedCases two callbacks, one for the line that opens a case
 * and one that stores every later line according to its tag. ModelFor then copies only the inputs
 * of the calculation; the expected coefficients, direct term and samples stay in the case for
 * comparison.
 */
#pragma once
// Reads tests/fixtures/time_responses.txt (made by scripts/make_time_fixtures.py), or
// another file of the same form (close_poles.txt, scripts/make_close_pole_fixtures.py).
#include <sstream>
#include <string>
#include <vector>

#include "model/system_model.h"
#include "tests/support/tagged_fixture.h"

namespace talpore::testing {

struct ReferenceCoefficient {
  Complex pole;
  int power = 1;  // of 1/(s - p)
  Complex value;
};

struct ReferenceCase {
  std::string name;
  int kind = 1;
  double amplitude = 0, pulsation = 0, duration = 0;
  int numDegree = 0, denDegree = 0;
  CoeffArray num{}, den{};
  RootSet poles;
  double direct = 0;
  std::vector<ReferenceCoefficient> coefficients;
  std::vector<double> times, outputs;
};

inline std::vector<ReferenceCase> ReadReferenceCases(const char* file = "time_responses.txt") {
  return ReadTaggedCases<ReferenceCase>(
      std::string(TALPORE_FIXTURES) + "/" + file,
      [](std::istringstream& in, ReferenceCase& c) {
        in >> c.name >> c.kind >> c.amplitude >> c.pulsation >> c.duration;
      },
      [](const std::string& tag, std::istringstream& in, ReferenceCase& c) {
        // A tag that matches none of these branches is ignored without an error.
        if (tag == "num") {
          ReadPolynomial(in, c.numDegree, c.num);
        } else if (tag == "den") {
          ReadPolynomial(in, c.denDegree, c.den);
        } else if (tag == "poles") {
          int n = 0;
          in >> n;
          // Poles are stored from index 1, as in the model.
          for (int i = 1; i <= n; ++i) in >> c.poles.re[i] >> c.poles.im[i];
        } else if (tag == "direct") {
          in >> c.direct;
        } else if (tag == "coef") {
          ReferenceCoefficient r;
          in >> r.pole.re >> r.pole.im >> r.power >> r.value.re >> r.value.im;
          c.coefficients.push_back(r);
        } else if (tag == "samples") {
          int n = 0;
          in >> n;
          // Both vectors get the same length, which lets callers index outputs by a position in
          // times.
          c.times.resize(n);
          c.outputs.resize(n);
          for (int i = 0; i < n; ++i) in >> c.times[i] >> c.outputs[i];
        }
      });
}

// The model as the time-response loop leaves it before the residues: working function,
// poles and the chosen input.
inline SystemModel ModelFor(const ReferenceCase& c) {
  SystemModel model;
  model.numDegree = c.numDegree;
  model.denDegree = c.denDegree;
  model.num = c.num;
  model.den = c.den;
  model.poles = c.poles;
  model.inputKind = c.kind;
  // The file has no field for the step amplitude, so the reference responses to a step must be for
  // a unit step.
  model.stepAmplitude = 1.0;
  model.sineAmplitude = c.amplitude;
  model.sinePulsation = c.pulsation;
  return model;
}

}  // namespace talpore::testing
