#pragma once
// What a cursor on the root locus reads at a point s: the gain that puts a closed-loop
// pole there, K = -D(s)/N(s), and every closed-loop pole at that gain. Pure apart from
// the root finder's random source.
#include <array>
#include <string>
#include <vector>

#include "model/transfer_function.h"
#include "numeric/complex.h"
#include "numeric/random_source.h"
#include "numeric/readout.h"
#include "texts/texts.h"

namespace talpore {

enum class LoopStability { kStable, kMarginal, kUnstable };

struct LocusPointReadout {
  Complex point;  // s, the marked pole
  // K = -D(s)/N(s); its sign is the locus's (negative on the inverse locus). Infinite at
  // a zero of N, where no finite gain puts a pole.
  Readout gain;
  // Im(-D(s)/N(s)) relative to |K|: 0 on the locus itself, rounding near it.
  Real gainOffLocus = 0;
  Readout damping;           // zeta = -Re s / |s|; none at s = 0
  Real naturalPulsation = 0; // wn = |s|
  int poleCount = 0;         // roots of D + K·N (fewer when K drops the leading term)
  std::array<Complex, 7> poles{};
  LoopStability stability = LoopStability::kStable;
};

// `plant` is G(s) as entered; the poles are found at the real part of K.
LocusPointReadout ReadLocusAt(const TransferFunction& plant, Complex s, RandomSource& random);

// The closed-loop pole at gain K nearest to `near` (a cursor between two swept roots,
// or a crossing's jw): the locus point of that branch at exactly that gain.
Complex LocusPointAtGain(const TransferFunction& plant, Real gain, Complex near,
                         RandomSource& random);

// Lines with units: K, s with zeta and wn, the poles, the stability.
std::vector<std::string> LocusReadoutLines(const LocusPointReadout& r, const Texts& texts);
// From the first pinned point to the second.
std::string LocusDifferenceLine(const LocusPointReadout& first, const LocusPointReadout& second,
                                const Texts& texts);

}  // namespace talpore
