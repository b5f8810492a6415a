// The gain sweep against numpy.roots references, closed forms and the invariants that
// need no reference.
#include "locus/locus_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/derive.h"

namespace talpore {
namespace {

struct Root {
  Real re, im;
};

struct Sweep {
  LocusTable re{}, im{};
  LocusRootCounts counts{};
};

SystemModel MakeSystem(const std::vector<Real>& num, const std::vector<Real>& den) {
  SystemModel system;
  system.numDegree = static_cast<int>(num.size()) - 1;
  system.denDegree = static_cast<int>(den.size()) - 1;
  std::copy(num.begin(), num.end(), system.numEntered.begin());
  std::copy(den.begin(), den.end(), system.denEntered.begin());
  return system;
}

Sweep RunSweep(const SystemModel& system, Real maxGain, int sign, std::uint32_t seed = 7) {
  Sweep s;
  FixedSeedRandom random(seed);
  SweepLocus(EnteredFunction(system), maxGain / kLocusSteps, sign, random, s.re, s.im, s.counts);
  return s;
}

std::vector<Root> Row(const Sweep& s, int k) {
  std::vector<Root> roots;
  for (int j = 1; j <= s.counts[k]; ++j) roots.push_back({s.re[k][j], s.im[k][j]});
  return roots;
}

// Takes from `computed` the root nearest e and returns its distance (infinite when none
// is left).
Real TakeNearest(std::vector<Root>& computed, const Root& e) {
  auto best = computed.end();
  Real bestDistance = INFINITY;
  for (auto it = computed.begin(); it != computed.end(); ++it) {
    const Real d = std::hypot(it->re - e.re, it->im - e.im);
    if (d < bestDistance) bestDistance = d, best = it;
  }
  if (best != computed.end()) computed.erase(best);
  return bestDistance;
}

// Multiset equality: each reference root takes the nearest computed root not yet taken.
::testing::AssertionResult SameRoots(std::vector<Root> computed, const std::vector<Root>& expected,
                                     Real tolerance) {
  if (computed.size() != expected.size())
    return ::testing::AssertionFailure()
           << computed.size() << " roots, expected " << expected.size();
  for (const Root& e : expected) {
    const Real distance = TakeNearest(computed, e);
    if (!(distance <= tolerance * std::max<Real>(1, std::hypot(e.re, e.im))))
      return ::testing::AssertionFailure()
             << "no root near " << e.re << " + " << e.im << "j (closest at " << distance << ")";
  }
  return ::testing::AssertionSuccess();
}

struct Reference {
  std::string name, typedMax;
  int sign = 1, step = 0;
  std::vector<Real> num, den;
  std::vector<Root> roots;
};

std::vector<Real> ReadCoefficients(std::istringstream& in) {
  int degree = 0;
  in >> degree;
  std::vector<Real> c(degree + 1);
  for (Real& v : c) in >> v;
  return c;
}

std::vector<Reference> LoadReferences(const std::string& name = "locus_roots.txt") {
  std::ifstream file(std::string(TALPORE_FIXTURES) + "/" + name);
  std::vector<Reference> refs;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    Reference r;
    in >> r.name >> r.sign >> r.typedMax >> r.step;
    r.num = ReadCoefficients(in);
    r.den = ReadCoefficients(in);
    int count = 0;
    in >> count;
    r.roots.resize(count);
    for (Root& root : r.roots) in >> root.re >> root.im;
    refs.push_back(r);
  }
  return refs;
}

TEST(LocusSweep, RowsMatchNumpyRootsOfTheClosedLoopDenominator) {
  const std::vector<Reference> refs = LoadReferences();
  ASSERT_FALSE(refs.empty());
  std::map<std::tuple<std::string, int, std::string>, Sweep> sweeps;
  for (const Reference& r : refs) {
    const auto key = std::make_tuple(r.name, r.sign, r.typedMax);
    if (!sweeps.contains(key))
      sweeps[key] = RunSweep(MakeSystem(r.num, r.den), std::stod(r.typedMax), r.sign);
    EXPECT_TRUE(SameRoots(Row(sweeps[key], r.step), r.roots, 1e-7))
        << r.name << " sign " << r.sign << " max " << r.typedMax << " step " << r.step;
  }
}

// The distance of each reference root to the computed one it takes: the nearest not yet
// taken, in the references' order.
std::vector<Real> Errors(std::vector<Root> computed, const std::vector<Root>& expected) {
  std::vector<Real> errors;
  for (const Root& e : expected) errors.push_back(TakeNearest(computed, e));
  return errors;
}

// Every step of every fixture sweep, warm-started, against a cold search at the same gain,
// both against 50-digit roots of the very polynomial the program forms: the sweep is no
// less accurate (a factor 2 or 1e-15 of the root's size).
TEST(LocusSweep, EveryStepIsAsAccurateAsAColdSearchAtItsGain) {
  const std::vector<Reference> refs = LoadReferences("locus_sweep_references.txt");
  ASSERT_EQ(refs.size(), 12u * kLocusSteps);
  std::map<std::tuple<std::string, int, std::string>, Sweep> sweeps;
  for (const Reference& r : refs) {
    const auto key = std::make_tuple(r.name, r.sign, r.typedMax);
    const SystemModel system = MakeSystem(r.num, r.den);
    const Real maxGain = std::stod(r.typedMax);
    if (!sweeps.contains(key)) sweeps[key] = RunSweep(system, maxGain, r.sign);
    RootSet cold;
    FixedSeedRandom random(r.step);
    const int count = ClosedLoopRoots(EnteredFunction(system),
                                      LocusGain(r.step, r.sign, maxGain / kLocusSteps), random, cold);
    std::vector<Root> coldRoots;
    for (int j = 1; j <= count; ++j) coldRoots.push_back({cold.re[j], cold.im[j]});
    const std::vector<Real> swept = Errors(Row(sweeps[key], r.step), r.roots);
    const std::vector<Real> found = Errors(coldRoots, r.roots);
    ASSERT_EQ(sweeps[key].counts[r.step], static_cast<int>(r.roots.size()));
    for (size_t j = 0; j < r.roots.size(); ++j) {
      const Real size = std::hypot(r.roots[j].re, r.roots[j].im);
      EXPECT_LE(swept[j], std::max(2 * found[j], 1e-15 * size))
          << r.name << " sign " << r.sign << " step " << r.step << " root " << r.roots[j].re
          << " + " << r.roots[j].im << "j";
    }
  }
}

// |p(r)| against the size of the terms that make it up, so large roots are not favoured.
Real RelativeResidual(const CoeffArray& p, int degree, Root r) {
  Real valueRe = 0, valueIm = 0, scale = 0, modulus = std::hypot(r.re, r.im);
  for (int i = 0; i <= degree; ++i) {
    const Real re = valueRe * r.re - valueIm * r.im + p[i];
    valueIm = valueRe * r.im + valueIm * r.re;
    valueRe = re;
    scale = scale * modulus + std::fabs(p[i]);
  }
  return scale == 0 ? 0 : std::hypot(valueRe, valueIm) / scale;
}

TEST(LocusSweep, EveryStoredRootSolvesItsStepAndRowsHoldTheDegree) {
  for (const Reference& r : LoadReferences()) {
    if (r.step != 1) continue;  // one sweep per system, all 300 rows checked
    const SystemModel system = MakeSystem(r.num, r.den);
    const Real gainStep = std::stod(r.typedMax) / kLocusSteps;
    const Sweep s = RunSweep(system, std::stod(r.typedMax), r.sign, 11);
    for (int k = 1; k <= kLocusSteps; ++k) {
      const Real gain = LocusGain(k, r.sign, gainStep);
      const bool degenerate = IsDegenerateClosedLoop(system, gain);
      const int m = system.denDegree;
      CoeffArray p = ClosedLoopDenominator(EnteredFunction(system), gain);
      if (degenerate) std::copy(p.begin() + 1, p.end(), p.begin());
      const int degree = degenerate ? m - 1 : m;
      // An identically vanishing remainder (D a multiple of N) leaves nothing to find.
      const bool vanished = degenerate && std::all_of(p.begin(), p.begin() + degree + 1,
                                                      [](Real c) { return c == 0; });
      EXPECT_EQ(s.counts[k], vanished ? 0 : degree) << r.name << " step " << k;
      for (const Root& root : Row(s, k)) {
        ASSERT_TRUE(std::isfinite(root.re) && std::isfinite(root.im)) << r.name << " step " << k;
        EXPECT_LT(RelativeResidual(p, degree, root), 1e-9) << r.name << " step " << k;
      }
    }
  }
}

TEST(LocusSweep, PolesOfOneOverSTimesSPlusTwoMeetAtMinusOneAndLeaveAsAPair) {
  const Sweep s = RunSweep(MakeSystem({1}, {1, 2, 0}), 30, +1);
  for (int k = 1; k <= kLocusSteps; ++k) {
    const Real gain = 0.1 * k;  // s^2 + 2s + K: -1 +- sqrt(1 - K)
    ASSERT_EQ(s.counts[k], 2);
    std::vector<Root> expected;
    if (gain <= 1) {
      const Real d = std::sqrt(std::max<Real>(0, 1 - gain));
      expected = {{-1 + d, 0}, {-1 - d, 0}};
    } else {
      const Real d = std::sqrt(gain - 1);
      expected = {{-1, d}, {-1, -d}};
    }
    // Near K = 1 the two roots are a double root: accuracy is only about sqrt(eps).
    EXPECT_TRUE(SameRoots(Row(s, k), expected, k == 10 ? 1e-7 : 1e-9)) << "step " << k;
  }
}

TEST(LocusSweep, RootGoneToInfinityIsLeftOutOnlyAtTheCrossing) {
  // (1 + K)s + (1 + 2K): K = -1 at step 1 loses the only root; elsewhere -(1+2K)/(1+K).
  const Sweep s = RunSweep(MakeSystem({1, 2}, {1, 1}), 300, -1);
  EXPECT_EQ(s.counts[1], 0);
  for (int k = 2; k <= kLocusSteps; ++k) {
    const Real gain = -k;
    ASSERT_EQ(s.counts[k], 1) << "step " << k;
    EXPECT_NEAR(s.re[k][1], -(1 + 2 * gain) / (1 + gain), 1e-12) << "step " << k;
    EXPECT_EQ(s.im[k][1], 0);
  }
}

TEST(LocusSweep, LeavesRowZeroAndUnusedColumnsAlone) {
  Sweep s;
  s.re[0][1] = 42;
  s.re[5][3] = 17;  // beyond the degree: keeps an older value
  FixedSeedRandom random(3);
  SweepLocus(EnteredFunction(MakeSystem({1}, {1, 2, 0})), 0.1, 1, random, s.re, s.im, s.counts);
  EXPECT_EQ(s.re[0][1], 42);
  EXPECT_EQ(s.counts[0], 0);
  EXPECT_EQ(s.re[5][3], 17);
}

TEST(LocusSweep, DenominatorIsTheOneTheClosedLoopDerivationBuilds) {
  const std::vector<std::pair<std::vector<Real>, std::vector<Real>>> systems = {
      {{3}, {1, 2, 0}},              // constant numerator: only s^0 changes
      {{1, 3}, {1, 11, 34, 24, 0}},  // degrees differ by three
      {{1, 5, 6}, {1, 1, 1}},        // equal degrees: the leading term changes too
      {{-2, 0.5, 7, 1}, {4, 3, 2, 1}},
  };
  for (const auto& [num, den] : systems) {
    for (Real gain : {0.0, 0.1, -3.7, 1000.0}) {
      SystemModel model = MakeSystem(num, den);
      DeriveClosedLoop(model, gain);
      const CoeffArray sweep = ClosedLoopDenominator(EnteredFunction(model), gain);
      for (int i = 0; i <= model.denDegree; ++i)
        EXPECT_EQ(sweep[i], model.den[i]) << "gain " << gain << " index " << i;
    }
  }
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

// Degree 7 with two zeros: the benchmark's system and one with poles at the origin and
// on pairs, where branches meet and leave the real axis.
const std::vector<std::pair<std::vector<Real>, std::vector<Real>>> kSeventhOrderSystems = {
    {{1, 2, 5}, {1, 28, 322, 1960, 6769, 13132, 13068, 5040}},
    {{1, 11, 24}, {1, 11, 56, 162, 293, 307, 130, 0}},
};

// How far rounding alone may move a simple root r of p: 4n·eps·Σ|a_i||r|^(n−i) / |p'(r)|.
// The roots of D + K·N with D = (s+1)…(s+7) are ill-conditioned enough for this to exceed
// 1e-12 of their size.
double RoundingUncertainty(const CoeffArray& p, int n, std::complex<double> r) {
  std::complex<long double> value = p[0], slope = 0;
  long double scale = std::fabs(p[0]);
  const std::complex<long double> z(r.real(), r.imag());
  for (int i = 1; i <= n; ++i) {
    slope = slope * z + value;
    value = value * z + static_cast<long double>(p[i]);
    scale = scale * std::abs(z) + std::fabs(p[i]);
  }
  return static_cast<double>(4 * n * 2.220446049250313e-16L * scale / std::abs(slope));
}

// Each step's search starts from the factors of the step before; the roots are those
// of a search from random starts, to working precision, wherever they are simple.
TEST(LocusSweep, WarmStartedStepsGiveTheRootsOfAColdSearch) {
  for (const auto& [num, den] : kSeventhOrderSystems) {
    const SystemModel system = MakeSystem(num, den);
    const TransferFunction plant = EnteredFunction(system);
    for (int sign : {+1, -1}) {
      for (Real maxGain : {10.0, 1000.0}) {
        const Sweep warm = RunSweep(system, maxGain, sign);
        for (int k = 1; k <= kLocusSteps; ++k) {
          FixedSeedRandom random(1000 + k);
          RootSet cold;
          const Real gain = LocusGain(k, sign, maxGain / kLocusSteps);
          const int n = ClosedLoopRoots(plant, gain, random, cold);
          ASSERT_EQ(warm.counts[k], n);
          for (int i = 1; i <= n; ++i) {
            const std::complex<double> r(cold.re[i], cold.im[i]);
            double separation = 1e300, nearest = 1e300;
            for (int j = 1; j <= n; ++j) {
              if (j != i)
                separation = std::min(separation,
                                      std::abs(r - std::complex<double>(cold.re[j], cold.im[j])));
              nearest = std::min(nearest,
                                 std::abs(r - std::complex<double>(warm.re[k][j], warm.im[k][j])));
            }
            if (separation < 1e-3 * std::abs(r)) continue;  // not a simple root to speak of
            const CoeffArray p = ClosedLoopDenominator(plant, gain);
            EXPECT_LE(nearest, std::max(1e-12 * std::abs(r), 2 * RoundingUncertainty(p, n, r)))
                << "sign " << sign << " max " << maxGain << " step " << k << " root " << r;
          }
        }
      }
    }
  }
}

TEST(LocusSweep, WarmStartsNeedNoRandomRunsOverTheWholeSweep) {
  for (const auto& [num, den] : kSeventhOrderSystems) {
    const TransferFunction plant = EnteredFunction(MakeSystem(num, den));
    for (int sign : {+1, -1}) {
      FixedSeedRandom random(3);
      RootSet roots;
      // As the sweep starts: from the open-loop poles.
      FactorStarts starts = FactorStartsFrom(roots, ClosedLoopRoots(plant, 0.0, random, roots));
      for (int k = 1; k <= kLocusSteps; ++k) {
        ClosedLoopRoots(plant, LocusGain(k, sign, 100.0 / kLocusSteps), random, roots, starts);
      }
      EXPECT_EQ(starts.fallbacks, 0) << "sign " << sign;
    }
  }
}

}  // namespace
}  // namespace talpore
