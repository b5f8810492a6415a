#pragma once
// Reads tests/fixtures/time_responses.txt (made by scripts/make_time_fixtures.py).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/system_model.h"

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

inline void ReadPolynomial(std::istringstream& in, int& degree, CoeffArray& c) {
  in >> degree;
  for (int i = 0; i <= degree; ++i) in >> c[i];
}

inline std::vector<ReferenceCase> ReadReferenceCases() {
  std::ifstream file(std::string(TALPORE_FIXTURES) + "/time_responses.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "case") {
      cases.emplace_back();
      ReferenceCase& c = cases.back();
      in >> c.name >> c.kind >> c.amplitude >> c.pulsation >> c.duration;
    } else if (cases.empty() || tag.empty() || tag[0] == '#') {
      continue;
    } else if (tag == "num") {
      ReadPolynomial(in, cases.back().numDegree, cases.back().num);
    } else if (tag == "den") {
      ReadPolynomial(in, cases.back().denDegree, cases.back().den);
    } else if (tag == "poles") {
      int n = 0;
      in >> n;
      for (int i = 1; i <= n; ++i) in >> cases.back().poles.re[i] >> cases.back().poles.im[i];
    } else if (tag == "direct") {
      in >> cases.back().direct;
    } else if (tag == "coef") {
      ReferenceCoefficient r;
      in >> r.pole.re >> r.pole.im >> r.power >> r.value.re >> r.value.im;
      cases.back().coefficients.push_back(r);
    } else if (tag == "samples") {
      int n = 0;
      in >> n;
      cases.back().times.resize(n);
      cases.back().outputs.resize(n);
      for (int i = 0; i < n; ++i) in >> cases.back().times[i] >> cases.back().outputs[i];
    }
  }
  return cases;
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
  model.stepAmplitude = 1.0;
  model.sineAmplitude = c.amplitude;
  model.sinePulsation = c.pulsation;
  return model;
}

}  // namespace talpore::testing
