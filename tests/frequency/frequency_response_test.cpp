/*
 * Checks the pulsation grid and the decibels and phase computed on it, against a NumPy table read
 * from disk and against closed-form values. ReadReferenceSystems parses the table into records,
 * Find picks one by name, and ComputeReference runs the code under test over the same range.
 * Coefficients run from the highest power at index 0; grid, magnitude and phase arrays start at
 * index 1, but the reference vectors at 0. Later tests cover underflow, infinities, the angle
 * window and the steps that work on a SystemModel.
 */
#include "frequency/frequency_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace talpore {
namespace {

constexpr double kPi = std::numbers::pi;

// One record of the reference table: the system, the range to evaluate, and the expected values in
// three parallel vectors with one entry per grid point. Phases are in radians.
struct ReferenceSystem {
  std::string name;
  int numDegree = 0, denDegree = 0;
  CoeffArray num{}, den{};
  double minPulsation = 1;
  int decades = 1;
  std::vector<double> pulsation, magnitudeDb, phase;
};

// A degree of n is followed by n + 1 coefficients, stored in the order they are read.
void ReadPolynomial(std::istringstream& line, int& degree, CoeffArray& coefficients) {
  line >> degree;
  for (int i = 0; i <= degree; ++i) line >> coefficients[i];
}

// The NumPy reference table made by scripts/make_frequency_fixtures.py.
std::vector<ReferenceSystem> ReadReferenceSystems() {
  std::ifstream in(std::string(TALPORE_FIXTURES) + "/frequency_response.txt");
  std::vector<ReferenceSystem> systems;
  std::string text;
  // A "system" line opens a record and the lines after it fill the last record, so it has to come
  // before its num, den, range and p lines. A file that cannot be opened gives an empty vector.
  while (std::getline(in, text)) {
    std::istringstream line(text);
    std::string tag;
    line >> tag;
    if (tag == "system") {
      systems.emplace_back();
      // Skips the seven characters of "system " and keeps the rest of the line, so a name may
      // contain spaces.
      systems.back().name = text.substr(7);
    } else if (tag == "num") {
      ReadPolynomial(line, systems.back().numDegree, systems.back().num);
    } else if (tag == "den") {
      ReadPolynomial(line, systems.back().denDegree, systems.back().den);
    } else if (tag == "range") {
      line >> systems.back().minPulsation >> systems.back().decades;
    } else if (tag == "p") {
      double w, db, phase;
      line >> w >> db >> phase;
      systems.back().pulsation.push_back(w);
      systems.back().magnitudeDb.push_back(db);
      systems.back().phase.push_back(phase);
    }
  }
  return systems;
}

// The result refers into `systems`, so it is valid only as long as that vector lives.
const ReferenceSystem& Find(const std::vector<ReferenceSystem>& systems, const std::string& name) {
  for (const ReferenceSystem& s : systems) {
    if (s.name == name) return s;
  }
  ADD_FAILURE() << "no reference for " << name;
  return systems.front();
}

// Difference of two angles brought into (-pi, pi].
double AngleDistance(double a, double b) { return std::remainder(a - b, 2 * kPi); }

// Values share the index of their pulsation in the grid, from 1 to pointCount.
struct Computed {
  FrequencyGrid grid;
  FrequencyArray magnitudeDb{}, phase{};
};

Computed ComputeReference(const ReferenceSystem& s) {
  Computed c;
  c.grid = MakeFrequencyGrid(s.minPulsation, s.decades);
  for (int i = 1; i <= c.grid.pointCount; ++i) {
    const FrequencyPoint p =
        EvaluateFrequencyPoint(s.num, s.numDegree, s.den, s.denDegree, c.grid.pulsation[i]);
    c.magnitudeDb[i] = p.magnitudeDb;
    c.phase[i] = p.phase;
  }
  return c;
}

TEST(FrequencyGrid, LinearInsideEachDecadeWithBoundaryPointsTwice) {
  const FrequencyGrid one = MakeFrequencyGrid(1, 1);
  EXPECT_EQ(one.pointCount, 100);
  EXPECT_DOUBLE_EQ(one.pulsation[1], 1);
  // A decade has 100 points and so 99 equal steps: from 1 to 10 each is 9/99 = 1/11.
  EXPECT_DOUBLE_EQ(one.pulsation[2], 1 + 1.0 / 11);
  EXPECT_DOUBLE_EQ(one.pulsation[100], 10);

  const FrequencyGrid two = MakeFrequencyGrid(1, 2);
  EXPECT_EQ(two.pointCount, 200);
  EXPECT_DOUBLE_EQ(two.pulsation[101], 10);
  EXPECT_DOUBLE_EQ(two.pulsation[102], 10 + 10.0 / 11);
  EXPECT_DOUBLE_EQ(two.pulsation[200], 100);

  for (int decades = 1; decades <= 6; ++decades) {
    const double minPulsation = 3.7E-3;
    const FrequencyGrid g = MakeFrequencyGrid(minPulsation, decades);
    ASSERT_EQ(g.pointCount, 100 * decades);
    for (int k = 1; k < decades; ++k) {
      // The end of one decade and the start of the next are separate points at the same pulsation,
      // equal here up to rounding.
      EXPECT_NEAR(g.pulsation[100 * k], g.pulsation[100 * k + 1], 1E-13 * g.pulsation[100 * k]);
    }
    EXPECT_NEAR(g.pulsation[g.pointCount], minPulsation * std::pow(10.0, decades),
                1E-13 * g.pulsation[g.pointCount]);
  }
}

TEST(FrequencyResponse, MatchesNumpyReferenceAtEveryGridPoint) {
  const auto systems = ReadReferenceSystems();
  ASSERT_FALSE(systems.empty());
  for (const ReferenceSystem& s : systems) {
    SCOPED_TRACE(s.name);
    const Computed c = ComputeReference(s);
    ASSERT_EQ(static_cast<std::size_t>(c.grid.pointCount), s.pulsation.size());
    for (int i = 1; i <= c.grid.pointCount; ++i) {
      const std::size_t r = i - 1;
      // Stops at the first pulsation that differs, since values taken at different pulsations
      // cannot be compared. The relative 1E-7 allowed on the decibels below covers the rounded
      // factor, which is off by about 4E-8.
      ASSERT_NEAR(c.grid.pulsation[i], s.pulsation[r], 1E-13 * s.pulsation[r]) << "point " << i;
      // 8.68589 stands for 20/ln 10 to 6 significant digits.
      EXPECT_NEAR(c.magnitudeDb[i], s.magnitudeDb[r], 1E-9 + 1E-7 * std::fabs(s.magnitudeDb[r]))
          << "point " << i;
      // Compared modulo a full turn, because the reference may place the same angle one turn away.
      // The two bounds after it then limit the stored phase itself.
      EXPECT_NEAR(AngleDistance(c.phase[i], s.phase[r]), 0, 1E-9) << "point " << i;
      EXPECT_GT(c.phase[i], -2 * kPi);
      EXPECT_LT(c.phase[i], 2 * kPi);
    }
  }
}

// Indices i where the stored phase rises by more than pi from point i - 1.
std::vector<int> PhaseJumps(const Computed& c) {
  std::vector<int> jumps;
  for (int i = 2; i <= c.grid.pointCount; ++i) {
    if (c.phase[i] - c.phase[i - 1] > kPi) jumps.push_back(i);
  }
  return jumps;
}

TEST(FrequencyResponse, FourthOrderLagJumpsByTwoPiPastThreeEighthsOfATurn) {
  // The temporary vector lives until the end of this statement, and ComputeReference returns its
  // own copy of the results, so nothing refers to it afterwards.
  const Computed c = ComputeReference(Find(ReadReferenceSystems(), "1/(s+1)^4"));
  const std::vector<int> jumps = PhaseJumps(c);
  ASSERT_EQ(jumps.size(), 1u);
  const int i = jumps[0];
  // About 2.414. Here the angle of D reaches 3 pi / 2 and wraps to -pi / 2, which lifts the phase
  // from -3 pi / 2 to +pi / 2.
  const double corner = std::tan(3 * kPi / 8);  // 4 atan(w) = 3 pi / 2
  EXPECT_LT(c.grid.pulsation[i - 1], corner);
  EXPECT_GT(c.grid.pulsation[i], corner);
  // Before the jump the angle of D is 4 atan(w); after it, that minus 2 pi.
  EXPECT_NEAR(c.phase[i - 1], -4 * std::atan(c.grid.pulsation[i - 1]), 1E-12);
  EXPECT_NEAR(c.phase[i], 2 * kPi - 4 * std::atan(c.grid.pulsation[i]), 1E-12);
  // The points beside the jump are 1/11 apart and 4 atan(w) climbs by about 0.055 over that step,
  // so both lie within 0.06 of the limits.
  EXPECT_LT(c.phase[i - 1], -3 * kPi / 2 + 0.06);
  EXPECT_GT(c.phase[i], kPi / 2 - 0.06);
  EXPECT_NEAR(c.phase[c.grid.pointCount], 4 * (kPi / 2 - std::atan(100.0)), 1E-12);
}

TEST(FrequencyResponse, ThirdOrderLagAndNegativeGainKeepTheirWindow) {
  const auto systems = ReadReferenceSystems();
  const Computed lag = ComputeReference(Find(systems, "1/(s+1)^3"));
  EXPECT_TRUE(PhaseJumps(lag).empty());
  // Equality is allowed because decade boundaries occur twice. The angle of D, 3 atan(w), stays
  // below 3 pi / 2, so it does not wrap.
  for (int i = 2; i <= lag.grid.pointCount; ++i) EXPECT_LE(lag.phase[i], lag.phase[i - 1]);
  EXPECT_NEAR(lag.phase[lag.grid.pointCount], -3 * kPi / 2, 0.04);

  // -1 has the angle pi, so the phase starts near +180 degrees and falls towards +90.
  const Computed negative = ComputeReference(Find(systems, "-1/(s+1)"));
  EXPECT_NEAR(negative.phase[1], kPi - std::atan(0.01), 1E-12);
  EXPECT_NEAR(negative.phase[negative.grid.pointCount], kPi - std::atan(100.0), 1E-12);
}

TEST(FrequencyResponse, IntegratorPhaseIsExactlyMinusHalfPi) {
  const CoeffArray num{1};
  const CoeffArray den{1, 0};
  const FrequencyGrid g = MakeFrequencyGrid(1E-3, 6);
  for (int i = 1; i <= g.pointCount; ++i) {
    const FrequencyPoint p = EvaluateFrequencyPoint(num, 0, den, 1, g.pulsation[i]);
    // Exact equality is intended: the real part of D = jw is zero, so no rounding may tilt the
    // angle.
    ASSERT_EQ(p.phase, -kPi / 2) << "point " << i;
    ASSERT_NEAR(p.magnitudeDb, -20 * std::log10(g.pulsation[i]),
                1E-9 + 1E-7 * std::fabs(p.magnitudeDb));
  }
}

TEST(FrequencyResponse, ConstantNumeratorHasNoImaginaryPart) {
  const CoeffArray num{-2.5};
  for (double w : {1E-5, 0.3, 1.0, 7.0, 1E4}) {
    const Complex n = EvaluateAtPulsation(num, 0, w);
    EXPECT_EQ(n.re, -2.5);
    EXPECT_EQ(n.im, 0.0);
  }
}

TEST(FrequencyResponse, ExtremeMagnitudesKeepTheirTrueDecibels) {
  // Squares of 1E-240 underflow; the decibels still follow 8.68589·ln of the moduli.
  const double decade = 8.68589 * std::log(10.0);
  const CoeffArray one{1};
  const CoeffArray tinySeventh{1E-30, 0, 0, 0, 0, 0, 0, 0};
  // Holds references to the coefficient arrays, which must therefore outlive the cases.
  struct Case {
    const CoeffArray& num;
    int numDegree;
    const CoeffArray& den;
    int denDegree;
    double pulsation, decibels;
  };
  const Case cases[] = {
      {one, 0, tinySeventh, 7, 1E-30, 240 * decade},
      {tinySeventh, 7, one, 0, 1E-30, -240 * decade},
      {tinySeventh, 7, tinySeventh, 7, 1E-30, 0},
      {one, 0, tinySeventh, 7, 1, 30 * decade},
  };
  for (const Case& c : cases) {
    const FrequencyPoint p =
        EvaluateFrequencyPoint(c.num, c.numDegree, c.den, c.denDegree, c.pulsation);
    EXPECT_NEAR(p.magnitudeDb, c.decibels, 1E-9 * (1 + std::fabs(c.decibels))) << c.pulsation;
  }
}

TEST(FrequencyResponse, VanishingNumeratorOrDenominatorIsNotRepresentable) {
  // N = s^2 + 1 vanishes at the first grid point w = 1: |G| = 0, no finite decibels.
  const CoeffArray num{1, 0, 1};
  const CoeffArray den{1, 3, 3, 1};
  // At w = 1 the terms -1 and +1 cancel exactly, giving a true zero and not just a small value.
  const FrequencyPoint atZero = EvaluateFrequencyPoint(num, 2, den, 3, 1.0);
  EXPECT_TRUE(std::isinf(atZero.magnitudeDb) && atZero.magnitudeDb < 0);
  EXPECT_TRUE(std::isfinite(atZero.phase));
  EXPECT_NEAR(EvaluateFrequencyPoint(num, 2, den, 3, 2.0).magnitudeDb,
              20 * std::log10(3.0 / std::pow(5.0, 1.5)), 1E-6);

  // 1/s^7 at w = 1E-50: w^7 underflows to 0 and |G| would be infinite.
  const CoeffArray integrators{1, 0, 0, 0, 0, 0, 0, 0};
  const CoeffArray one{1};
  // 1E-350 lies below the smallest double, so the denominator becomes exactly 0.
  const FrequencyPoint huge = EvaluateFrequencyPoint(one, 0, integrators, 7, 1E-50);
  EXPECT_TRUE(std::isinf(huge.magnitudeDb) && huge.magnitudeDb > 0);
  EXPECT_TRUE(std::isfinite(huge.phase));

  FrequencyArray magnitudeDb{}, phase{};
  // Ordinary values down to -2000 dB, or |G| = 1E-100. Each bad value set below is replaced before
  // the next, so every refusal has a single cause.
  for (int i = 1; i <= 100; ++i) magnitudeDb[i] = -20.0 * i;
  EXPECT_TRUE(IsResponseRepresentable(magnitudeDb, phase, 100));
  magnitudeDb[50] = atZero.magnitudeDb;
  EXPECT_FALSE(IsResponseRepresentable(magnitudeDb, phase, 100));
  magnitudeDb[50] = 0;
  phase[7] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(IsResponseRepresentable(magnitudeDb, phase, 100));
  phase[7] = 0;
  // |G| = 1.6E+308 is finite, but the Nyquist width 2·1.37·|G| is not.
  magnitudeDb[3] = 6164;
  EXPECT_FALSE(IsResponseRepresentable(magnitudeDb, phase, 100));
  magnitudeDb[3] = 6000;
  EXPECT_TRUE(IsResponseRepresentable(magnitudeDb, phase, 100));
}

TEST(FrequencyResponse, WindowAngleCoversEveryQuadrantAndTheAxes) {
  struct Case {
    double re, im, angle;
  };
  // Angles run from -pi / 2 up to, but not including, 3 pi / 2, so (-1, -1) gives 5 pi / 4 and not
  // -3 pi / 4. The origin gives 0 even with a negative zero, where atan2 would return pi.
  const Case cases[] = {
      {1, 0, 0},         {2, 2, kPi / 4}, {-1, 1, 3 * kPi / 4}, {-1, 0, kPi}, {-1, -1, 5 * kPi / 4},
      {1, -1, -kPi / 4}, {0, 3, kPi / 2}, {0, -3, -kPi / 2},    {0, 0, 0},    {-0.0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WindowAngle(c.re, c.im), c.angle, 1E-15) << c.re << " " << c.im;
  }
}

TEST(FrequencyResponse, ModelStepsFillArraysAndExtremes) {
  SystemModel model;
  model.numDegree = 0;
  model.num = {1};
  model.denDegree = 1;
  model.den = {1, 1};
  model.freqMinPulsation = 0.01;
  model.freqDecades = 4;
  // The grid has to be built first, since the response is evaluated at its pulsations.
  BuildFrequencyGrid(model);
  ComputeFrequencyResponse(model);
  ASSERT_EQ(model.freqPointCount, 400);
  // 1/(s+1): largest magnitude and phase at the first point, smallest at the last.
  EXPECT_NEAR(model.freqMagnitudeDbMax, -10 * std::log10(1 + 1E-4), 1E-9);
  EXPECT_NEAR(model.freqMagnitudeDbMin, -10 * std::log10(1 + 1E4), 1E-5);
  EXPECT_NEAR(model.freqPhaseMax, -std::atan(0.01), 1E-12);
  EXPECT_NEAR(model.freqPhaseMin, -std::atan(100.0), 1E-12);
  EXPECT_NEAR(model.freqMagnitudeMax, 1 / std::sqrt(1 + 1E-4), 1E-7);
}

}  // namespace
}  // namespace talpore
