// Locus read-outs against closed forms and numpy references; branch tracking on small
// tables whose right assignment is known.
#include "locus/locus_readouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "../support/readout_fixtures.h"

namespace talpore {
namespace {

using fixtures::Matches;

// 1/(s(s^2 + 2s + 2)): D(jw) + K = 0 gives w^2 = 2 and K = 2w^2 = 4.
TEST(LocusReadouts, ThirdOrderCrossesTheAxisAtGainFour) {
  const LocusReadouts r = ComputeLocusReadouts({0, 3, {1}, {1, 2, 2, 0}}, +1, 30.0);
  ASSERT_EQ(r.crossingCount, 1);
  EXPECT_NEAR(r.crossings[0].gain, 4.0, 1e-14);
  EXPECT_NEAR(r.crossings[0].pulsation, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(r.asymptoteCount, 3);
  EXPECT_TRUE(Matches(r.centroid, -2.0 / 3.0, 1e-15));
  EXPECT_EQ(r.asymptoteAngles[0], 60.0);
  EXPECT_EQ(r.asymptoteAngles[1], 180.0);
  EXPECT_EQ(r.asymptoteAngles[2], 300.0);
  EXPECT_EQ(r.breakPointCount, 0);  // N·D' - D·N' = 3s^2 + 4s + 2 has no real root
  // Beyond the swept range the crossing is not on the drawn locus.
  EXPECT_EQ(ComputeLocusReadouts({0, 3, {1}, {1, 2, 2, 0}}, +1, 3.9).crossingCount, 0);
}

TEST(LocusReadouts, AgreeWithTheNumpyReference) {
  auto lines = fixtures::ReadReferenceLines("locus");
  ASSERT_FALSE(lines.empty());
  for (auto& line : lines) {
    SCOPED_TRACE(line.name);
    const int sign = static_cast<int>(line.Number());
    const double maxGain = line.Number();
    const fixtures::System s = line.ReadSystem();
    const LocusReadouts r =
        ComputeLocusReadouts({s.numDegree, s.denDegree, s.num, s.den}, sign, maxGain);
    std::size_t v = 0;
    const int breaks = static_cast<int>(line.Value(v++));
    ASSERT_EQ(r.breakPointCount, breaks);
    for (int i = 0; i < breaks; ++i) {
      const double re = line.Value(v++), im = line.Value(v++), gain = line.Value(v++);
      EXPECT_NEAR(r.breakPoints[i].point.re, re, 1e-7 * (1 + std::fabs(re)));
      EXPECT_NEAR(r.breakPoints[i].point.im, im, 1e-7 * (1 + std::fabs(im)));
      EXPECT_NEAR(r.breakPoints[i].gain, gain, 1e-9 * (1 + std::fabs(gain)));
    }
    const int crossings = static_cast<int>(line.Value(v++));
    ASSERT_EQ(r.crossingCount, crossings);
    for (int i = 0; i < crossings; ++i) {
      const double gain = line.Value(v++), w = line.Value(v++);
      EXPECT_NEAR(r.crossings[i].gain, gain, 1e-10 * std::fabs(gain));
      EXPECT_NEAR(r.crossings[i].pulsation, w, 1e-7 * (1 + w));
    }
  }
}

TEST(LocusReadouts, BreakPointsAreToldApart) {
  struct Case {
    const char* name;
    fixtures::System system;
    int sign;
    double re, gain;
    BreakKind kind;
  } cases[] = {
      // s^2 + 2s + K: the poles meet at -1 for K = 1 and leave the axis.
      {"1/(s(s+2))", {0, 2, {1}, {1, 2, 0}}, +1, -1.0, 1.0, BreakKind::kBreakAway},
      // (s+3)/((s+1)(s+2)): s^2 + 6s + 7 = 0, away at -3 + sqrt 2, in at -3 - sqrt 2.
      {"(s+3)/((s+1)(s+2)) away",
       {1, 2, {1, 3}, {1, 3, 2}},
       +1,
       -3 + std::sqrt(2.0),
       3 - 2 * std::sqrt(2.0),
       BreakKind::kBreakAway},
      {"(s+3)/((s+1)(s+2)) in",
       {1, 2, {1, 3}, {1, 3, 2}},
       +1,
       -3 - std::sqrt(2.0),
       3 + 2 * std::sqrt(2.0),
       BreakKind::kBreakIn},
      // A double pole: the branches leave it at K = 0.
      {"1/(s+1)^2", {0, 2, {1}, {1, 2, 1}}, +1, -1.0, 0.0, BreakKind::kBreakAway},
      // The inverse locus of 1/(s(s+2)) keeps both roots real: no break point at K = 1.
      {"1/(s(s+2)) inverse", {0, 2, {1}, {1, 2, 0}}, -1, NAN, NAN, BreakKind::kBreakAway},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fixtures::System& s = c.system;
    const LocusReadouts r =
        ComputeLocusReadouts({s.numDegree, s.denDegree, s.num, s.den}, c.sign, 100.0);
    if (std::isnan(c.re)) {
      EXPECT_EQ(r.breakPointCount, 0);
      continue;
    }
    bool found = false;
    for (int i = 0; i < r.breakPointCount; ++i) {
      const BreakPoint& b = r.breakPoints[i];
      if (std::fabs(b.point.re - c.re) > 1e-12) continue;
      found = true;
      EXPECT_EQ(b.point.im, 0.0);
      EXPECT_NEAR(b.gain, c.gain, 1e-13);
      EXPECT_EQ(b.kind, c.kind);
    }
    EXPECT_TRUE(found);
  }
  // 1/(s(s+4)(s^2+4s+20)): the branches meet off the axis at -2 ± j·sqrt 6 for K = 100.
  const LocusReadouts r = ComputeLocusReadouts({0, 4, {1}, {1, 8, 36, 80, 0}}, +1, 300.0);
  int meetings = 0;
  for (int i = 0; i < r.breakPointCount; ++i) {
    if (r.breakPoints[i].kind != BreakKind::kMeeting) continue;
    ++meetings;
    EXPECT_NEAR(r.breakPoints[i].gain, 100.0, 1e-9);
    EXPECT_NEAR(std::fabs(r.breakPoints[i].point.im), std::sqrt(6.0), 1e-9);
  }
  EXPECT_EQ(meetings, 2);
}

TEST(LocusReadouts, AsymptotesOfTheInverseLocusAndOfEqualDegrees) {
  // Inverse locus of 1/(s(s+1)(s+2)): angles 0, 120, 240 from the centroid -1.
  const LocusReadouts inverse = ComputeLocusReadouts({0, 3, {1}, {1, 3, 2, 0}}, -1, 30.0);
  ASSERT_EQ(inverse.asymptoteCount, 3);
  EXPECT_TRUE(Matches(inverse.centroid, -1.0, 1e-15));
  EXPECT_EQ(inverse.asymptoteAngles[0], 0.0);
  EXPECT_EQ(inverse.asymptoteAngles[1], 120.0);
  EXPECT_EQ(inverse.asymptoteAngles[2], 240.0);
  // (s + 2)/(s + 3): no branch goes to infinity along a line; the inverse locus passes
  // the origin at K = -1.5 (after its root went through infinity at K = -1).
  const LocusReadouts equal = ComputeLocusReadouts({1, 1, {1, 2}, {1, 3}}, -1, 10.0);
  EXPECT_EQ(equal.asymptoteCount, 0);
  EXPECT_EQ(equal.centroid.kind, Readout::Kind::kNone);
  ASSERT_EQ(equal.crossingCount, 1);
  EXPECT_NEAR(equal.crossings[0].gain, -1.5, 1e-15);
  EXPECT_EQ(equal.crossings[0].pulsation, 0.0);
}

// Tables as the sweep stores them: row k's roots in any order.
struct Table {
  LocusTable re{}, im{};
  LocusRootCounts counts{};
  void Set(int k, std::initializer_list<std::complex<double>> roots) {
    int j = 1;
    for (const auto& z : roots) {
      re[k][j] = z.real();
      im[k][j] = z.imag();
      ++j;
    }
    counts[k] = static_cast<int>(roots.size());
  }
};

// Branches at 0 and 1, next roots 0.6 and -1: taking each branch's nearest root in turn
// gives 0 -> 0.6 and 1 -> -1 (cost 4.36); the least total move is 0 -> -1, 1 -> 0.6 (1.16).
TEST(LocusBranches, AssignmentIsOptimalNotGreedy) {
  Table t;
  t.Set(0, {0.0, 1.0});
  for (int k = 1; k <= kLocusSteps; ++k) t.Set(k, {0.6, -1.0});
  const LocusBranches b = TrackLocusBranches(t.re, t.im, t.counts);
  ASSERT_EQ(b.branchCount, 2);
  EXPECT_EQ(b.points[1][0].re, -1.0);
  EXPECT_EQ(b.points[1][1].re, 0.6);
}

// s^2 + 2s + K for K = k/10: the pair -1 ± sqrt(1 - K), stored in a scrambled order.
TEST(LocusBranches, EachBranchIsOneCurve) {
  Table t;
  for (int k = 0; k <= kLocusSteps; ++k) {
    const double gain = k / 10.0;
    const std::complex<double> root = std::sqrt(std::complex<double>(1.0 - gain, 0.0));
    const std::complex<double> a = -1.0 + root, b = -1.0 - root;
    if ((k * 7) % 3 == 0) {
      t.Set(k, {a, b});
    } else {
      t.Set(k, {b, a});
    }
  }
  const LocusBranches branches = TrackLocusBranches(t.re, t.im, t.counts);
  ASSERT_EQ(branches.branchCount, 2);
  // The branch from the pole 0 goes right-to-left to -1, then up (or down) as one curve.
  for (int k = 1; k <= kLocusSteps; ++k) {
    for (int j = 0; j < 2; ++j) {
      const Complex now = branches.points[k][j], before = branches.points[k - 1][j];
      EXPECT_LT(std::hypot(now.re - before.re, now.im - before.im), 0.35) << k << " " << j;
    }
    EXPECT_NEAR(branches.points[k][0].im, -branches.points[k][1].im, 1e-15);
  }
  EXPECT_EQ(branches.points[0][0].re, 0.0);
  EXPECT_EQ(branches.points[5][0].re, -1.0 + std::sqrt(0.5));
}

// (s + 2)/(s + 3), inverse locus: K = -1 empties D + K·N of its leading coefficient and
// the sweep stores no root there; the branch is absent at that step and goes on after it.
TEST(LocusBranches, ARootGoneToInfinityLeavesItsBranchAbsent) {
  Table t;
  for (int k = 0; k <= kLocusSteps; ++k) {
    const double gain = -k / 30.0;
    if (k == 30) {
      t.counts[k] = 0;
    } else {
      t.Set(k, {-(3.0 + 2.0 * gain) / (1.0 + gain)});
    }
  }
  const LocusBranches b = TrackLocusBranches(t.re, t.im, t.counts);
  ASSERT_EQ(b.branchCount, 1);
  EXPECT_TRUE(b.present[29][0]);
  EXPECT_FALSE(b.present[30][0]);
  EXPECT_TRUE(b.present[31][0]);
  EXPECT_EQ(b.points[300][0].re, -(3.0 - 20.0) / (1.0 - 10.0));
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

std::complex<double> At(const CoeffArray& c, int degree, std::complex<double> s) {
  std::complex<double> v = 0.0;
  for (int i = 0; i <= degree; ++i) v = v * s + c[i];
  return v;
}

// |a(z)| beside the sum of the sizes of its terms, those of D and of K·N taken apart
// (the constant term of D + K·N at a crossing through the origin is their rounding).
double Relative(const CoeffArray& c, int degree, std::complex<double> z, double size) {
  for (int i = 0; i <= degree; ++i) size += std::fabs(c[i]) * std::pow(std::abs(z), degree - i);
  return std::abs(At(c, degree, z)) / size;
}

double TermSize(const fixtures::System& s, double gain, std::complex<double> z) {
  double size = 0.0;
  for (int i = 0; i <= s.denDegree; ++i)
    size += std::fabs(s.den[i]) * std::pow(std::abs(z), s.denDegree - i);
  for (int i = 0; i <= s.numDegree; ++i)
    size += std::fabs(gain * s.num[i]) * std::pow(std::abs(z), s.numDegree - i);
  return size;
}

// On random plants: D + K·N has a double root at each break point, and a root at ±jw at
// each axis crossing; each K lies in the swept range.
TEST(LocusReadouts, PointsOfRandomLociSolveTheirEquations) {
  fixtures::RandomSystems systems(31);
  for (int i = 0; i < 300; ++i) {
    const fixtures::System s = systems.Next();
    const int sign = systems.Uniform(0, 1) ? 1 : -1;
    SCOPED_TRACE(testing::Message() << "case " << i << " sign " << sign);
    const LocusReadouts r =
        ComputeLocusReadouts({s.numDegree, s.denDegree, s.num, s.den}, sign, 1000.0);
    auto closed = [&](double gain) {
      CoeffArray c = s.den;
      const int lag = s.denDegree - s.numDegree;
      for (int k = lag; k <= s.denDegree; ++k) c[k] += gain * s.num[k - lag];
      return c;
    };
    for (int k = 0; k < r.breakPointCount; ++k) {
      const BreakPoint& b = r.breakPoints[k];
      EXPECT_GE(sign * b.gain, 0.0);
      EXPECT_LE(std::fabs(b.gain), 1000.0 * (1 + 1e-12));
      const CoeffArray c = closed(b.gain);
      CoeffArray slope{};
      for (int j = 0; j < s.denDegree; ++j) slope[j] = c[j] * (s.denDegree - j);
      const std::complex<double> z(b.point.re, b.point.im);
      EXPECT_LT(Relative(c, s.denDegree, z, TermSize(s, b.gain, z)), 1e-9);
      EXPECT_LT(Relative(slope, s.denDegree - 1, z, 0.0), 1e-6);
    }
    for (int k = 0; k < r.crossingCount; ++k) {
      const AxisCrossing& x = r.crossings[k];
      EXPECT_GT(sign * x.gain, 0.0);
      const CoeffArray c = closed(x.gain);
      const std::complex<double> z(0.0, x.pulsation);
      EXPECT_LT(Relative(c, s.denDegree, z, TermSize(s, x.gain, z)), 1e-10)
          << "K " << x.gain << " w " << x.pulsation << " N " << s.numDegree << " D " << s.denDegree;
    }
  }
}

}  // namespace
}  // namespace talpore
