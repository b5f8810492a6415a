#pragma once
// The output y(t) as the sum of the inverse transforms of the partial fractions.
#include "model/system_model.h"
#include "time/pole_clusters.h"

namespace talpore {

double Factorial(int n);
// c·t^(m-1)/(m-1)!·e^(p·t); 0 when p·t < -80, 1E15 when p·t > 30.
double RealPoleTerm(double t, double c, int m, double p);
// M·t^(m-1)/(m-1)!·e^(σ·t)·sin(ω·t + φ), with the same two limits on σ·t.
double ComplexPairTerm(double t, double amplitude, double sigma, double omega, double phase, int m);

// Real form of a pair coefficient x1 + j·x2: R·e^(pt) + conj(R)·e^(conj(p)t) equals
// M·e^(σt)·sin(ωt + φ) with these M (possibly negative) and φ (radians).
struct SineForm {
  double amplitude = 0.0;
  double phase = 0.0;
};
SineForm PairSineForm(Complex coefficient);

// y(t) from the grouped poles and residue tables of the model; the impulsive part
// directTerm·δ(t) is not part of it. Nearly equal distinct poles are summed together from
// outNum and the poles (time/pole_clusters.h), not from their coefficients.
double OutputAt(const OutputTransform& model, double t);
// The same with the groups of FindPoleGroups(model) found once for many instants.
double OutputAt(const OutputTransform& model, const PoleGroups& groups, double t);

// sampleTimes = i·duration/400 and sampleOutputs = y(sampleTimes), i = 0..400.
void FillSamples(SystemModel& model, double duration);

}  // namespace talpore
