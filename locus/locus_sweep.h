#pragma once
// Closed-loop poles of the proportional feedback loop: the roots of D(s) + K*N(s)
// while the feedback gain K is swept in equal steps. Pure: no screen, no model writes.
#include <array>

#include "model/system_model.h"
#include "model/transfer_function.h"
#include "numeric/random_source.h"
#include "numeric/roots.h"
#include "numeric/types.h"

namespace talpore {

// Row k holds the roots for step k (row 0: the open-loop poles); columns 1..7.
using LocusTable = std::array<std::array<Real, 8>, kLocusSteps + 1>;
using LocusRootCounts = std::array<int, kLocusSteps + 1>;

// The gain of step k: the integer k*sign made real, then times the step.
Real LocusGain(int step, int sign, Real gainStep);

// Writes the roots of D + K*N at roots 1..count and returns count (denDegree). When
// D + K*N loses its leading coefficient (IsDegenerateClosedLoop) the root that went
// to infinity is left out: the roots are those of the remaining polynomial of
// degree denDegree - 1, and fewer are returned. `plant` is G(s) as entered.
int ClosedLoopRoots(const TransferFunction& plant, Real gain, RandomSource& random, RootSet& roots);
// The same, each factor search starting from the factors held in `starts` (FindRootsFrom).
int ClosedLoopRoots(const TransferFunction& plant, Real gain, RandomSource& random, RootSet& roots,
                    FactorStarts& starts);

// Stores `count` roots as row k of the tables.
void StoreLocusRow(int step, const RootSet& roots, int count, LocusTable& re, LocusTable& im,
                   LocusRootCounts& counts);

// Rows 1..300: the roots for K = LocusGain(k, sign, gainStep); row 0 is left alone.
void SweepLocus(const TransferFunction& plant, Real gainStep, int sign, RandomSource& random,
                LocusTable& re, LocusTable& im, LocusRootCounts& counts);

}  // namespace talpore
