// The zeros-and-poles report drawn on an in-memory console.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recorder.h"
#include "report/zeros_poles_report.h"

namespace talpore {
namespace {

struct Root {
  Real re, im;
};

// A system together with its roots. The roots are supplied by the test and are not computed from
// the coefficients, so both have to be kept consistent by hand, except where a case deliberately
// uses a root that is not finite.
struct ReportCase {
  const char* name;
  std::vector<Real> num, den;
  std::vector<Root> zeros, poles;
};

// Splits the snapshot into one string per screen row. The vector counts from 0, so rows[15] is
// screen row 16.
std::vector<std::string> Rows(const Console& console) {
  std::vector<std::string> rows;
  std::istringstream in(SnapshotText(console.grid()));
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// Screen row y (1-based) from column x, n characters (ASCII rows only).
std::string Cut(const std::vector<std::string>& rows, int y, int x, int n) {
  // at() throws if the snapshot has fewer rows than expected. The offsets count bytes, which match
  // columns just as long as the row is ASCII.
  return rows.at(y - 1).substr(x - 1, n);
}

struct Drawn {
  SystemModel model;
  std::vector<std::string> rows;
};

// Builds the model, draws the report on a console and returns both. The model is returned as well
// because the report writes its pulsations, dampings and counts into it.
Drawn Draw(const ReportCase& c) {
  Drawn d;
  d.model.numDegree = static_cast<int>(c.num.size()) - 1;
  d.model.denDegree = static_cast<int>(c.den.size()) - 1;
  std::copy(c.num.begin(), c.num.end(), d.model.num.begin());
  std::copy(c.den.begin(), c.den.end(), d.model.den.begin());
  for (std::size_t i = 0; i < c.zeros.size(); ++i) {
    // The model stores roots from index 1, while the case lists count from 0.
    d.model.zeros.re[i + 1] = c.zeros[i].re;
    d.model.zeros.im[i + 1] = c.zeros[i].im;
  }
  for (std::size_t i = 0; i < c.poles.size(); ++i) {
    d.model.poles.re[i + 1] = c.poles[i].re;
    d.model.poles.im[i + 1] = c.poles[i].im;
  }
  // Declared before the console that takes it, so it is also destroyed after it.
  ScriptedKeys keys("");
  Console console(keys);
  ShowZerosPolesReport(console, d.model);
  d.rows = Rows(console);
  return d;
}

TEST(ZerosPolesReport, HeadersAndRowLayout) {
  const Drawn d = Draw({"s/(s+1)", {1, 0}, {1, 1}, {{0, 0}}, {{-1, 0}}});
  EXPECT_EQ(Cut(d.rows, 2, 1, 28), "Gli zeri della FDT valgono :");
  EXPECT_EQ(Cut(d.rows, 4, 1, 38), " reale     immag.     pulsa.   coeffi.");
  EXPECT_EQ(Cut(d.rows, 5, 1, 38), "                      natur.   smorza.");
  EXPECT_EQ(Cut(d.rows, 2, 41, 26), "I poli della FDT valgono :");
  // This header has one more blank before the last title than the left one, so 39 characters are
  // compared instead of 38.
  EXPECT_EQ(Cut(d.rows, 4, 41, 39), " reale     immag.     pulsa.    coeffi.");
  EXPECT_EQ(Cut(d.rows, 5, 41, 39), "                      natur.    smorza.");
  // A root at the origin shows pulsation 0 and damping 0, so the quotient 0/0 must not reach the
  // screen.
  EXPECT_EQ(Cut(d.rows, 6, 1, 40), " 0.00E+00  0.00E+00j  0.00E+00  0.00E+00");
  EXPECT_EQ(Cut(d.rows, 6, 41, 40), "-1.00E+00  0.00E+00j  1.00E+00  1.00E+00");
  const std::string stable = "La FDT è asintoticamente stabile.";
  // The length is taken in bytes because è takes two of them in UTF-8.
  EXPECT_EQ(d.rows[15].substr(0, stable.size()), stable);
}

TEST(ZerosPolesReport, VerdictTypeAndGainLines) {
  const std::string unstable =
      "La FDT avendo poli a parte reale non negativa non è asintoticamente stabile.";
  struct Case {
    ReportCase system;
    std::string verdict, type, gain;
    // Expected originZeroCount, originPoleCount and unstablePoleCount. Poles at the origin are
    // left out of the last one: 1/s² gives 2 and 0, while 1/(s² + 1) gives 0 and 2.
    int z, p, unstableCount;
  };
  // The type is the number of poles at the origin minus the zeros there, and a negative result is
  // reported as pure derivations. In s/s they cancel, 1 − 1 = 0, so the system counts as type 0
  // and stable. The gain is the ratio of the lowest non-zero coefficients, here 1/1.
  const Case cases[] = {
      {{"1/(s^2+s)", {1}, {1, 1, 0}, {}, {{0, 0}, {-1, 0}}},
       unstable,
       "La FDT è di tipo 1.",
       "Guadagno di velocità =  1.0000.",
       0,
       1,
       0},
      {{"s/(s+1)", {1, 0}, {1, 1}, {{0, 0}}, {{-1, 0}}},
       "La FDT è asintoticamente stabile.",
       "La FDT presenta 1 derivazioni pure.",
       "Il rapporto fra i coefficienti non nulli di minor grado vale  1.0000.",
       1,
       0,
       0},
      {{"2/(s+1)", {2}, {1, 1}, {}, {{-1, 0}}},
       "La FDT è asintoticamente stabile.",
       "La FDT è di tipo 0 .",
       "Guadagno statico =  2.0000.",
       0,
       0,
       0},
      {{"1/(s^2+1)", {1}, {1, 0, 1}, {}, {{0, 1}, {0, -1}}},
       unstable,
       "La FDT è di tipo 0 .",
       "Guadagno statico =  1.0000.",
       0,
       0,
       2},
      {{"1/s^2", {1}, {1, 0, 0}, {}, {{0, 0}, {0, 0}}},
       unstable,
       "La FDT è di tipo 2.",
       "Guadagno di accelerazione =  1.0000.",
       0,
       2,
       0},
      {{"123.45678/s^3", {123.45678}, {1, 0, 0, 0}, {}, {{0, 0}, {0, 0}, {0, 0}}},
       unstable,
       "La FDT è di tipo 3.",
       "Il rapporto fra i coefficienti non nulli di minor grado vale 123.4568.",
       0,
       3,
       0},
      {{"s/s", {1, 0}, {1, 0}, {{0, 0}}, {{0, 0}}},
       "La FDT è asintoticamente stabile.",
       "La FDT è di tipo 0 .",
       "Guadagno statico =  1.0000.",
       1,
       1,
       0},
      // A tiny root is not at the origin, though its square underflows to 0.
      {{"(s+1e-200)/(s+1)", {1, 1e-200}, {1, 1}, {{-1e-200, 0}}, {{-1, 0}}},
       "La FDT è asintoticamente stabile.",
       "La FDT è di tipo 0 .",
       "Guadagno statico =  0.0000.",
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system.name);
    const Drawn d = Draw(c.system);
    EXPECT_EQ(d.rows[15].substr(0, c.verdict.size()), c.verdict);
    EXPECT_EQ(d.rows[16].substr(0, c.type.size()), c.type);
    EXPECT_EQ(d.rows[17].substr(0, c.gain.size()), c.gain);
    EXPECT_EQ(d.model.originZeroCount, c.z);
    EXPECT_EQ(d.model.originPoleCount, c.p);
    EXPECT_EQ(d.model.unstablePoleCount, c.unstableCount);
  }
}

TEST(ZerosPolesReport, ConstantNumeratorShowsOnlyTheHeaders) {
  const Drawn d = Draw({"1/(s+1)", {1}, {1, 1}, {}, {{-1, 0}}});
  EXPECT_EQ(Cut(d.rows, 6, 1, 40), std::string(40, ' '));
  // The pole figures are still computed although there are no zeros to list.
  EXPECT_EQ(d.model.polePulsation[1], 1.0);
  EXPECT_EQ(d.model.poleDamping[1], 1.0);
}

TEST(ZerosPolesReport, ComplexPairPulsationAndDamping) {
  const Drawn d = Draw({"1/(s^2+2s+5)", {1}, {1, 2, 5}, {}, {{-1, 2}, {-1, -2}}});
  // Pulsation is √(1 + 4) = 2.236 and damping 1/2.236 = 0.447, the same for both conjugates.
  EXPECT_EQ(Cut(d.rows, 6, 41, 40), "-1.00E+00  2.00E+00j  2.24E+00  4.47E-01");
  EXPECT_EQ(Cut(d.rows, 7, 41, 40), "-1.00E+00 -2.00E+00j  2.24E+00  4.47E-01");
}

TEST(ZerosPolesReport, RootsWhoseSquaresLeaveTheRangeOfReals) {
  // wn = |r| and zeta = 1 for a negative real root, whatever its size.
  const Drawn d = Draw(
      {"1e-200/((s+1e200)(s+1e-200))", {1e-200}, {1, 1e200, 1}, {}, {{-1e200, 0}, {-1e-200, 0}}});
  // Squaring 1e200 overflows to infinity and squaring 1e-200 gives 0. A plain root of the sum of
  // squares would spoil both pulsations and could place the second pole at the origin.
  EXPECT_EQ(d.model.polePulsation[1], 1e200);
  EXPECT_EQ(d.model.poleDamping[1], 1.0);
  EXPECT_EQ(d.model.polePulsation[2], 1e-200);
  EXPECT_EQ(d.model.poleDamping[2], 1.0);
  EXPECT_EQ(d.model.originPoleCount, 0);
}

// A root that is not a number: its row is flagged in its own columns, and no verdict,
// type or gain is drawn from it.
TEST(ZerosPolesReport, ARootThatIsNotANumberDecidesNothing) {
  // Comparisons with NaN are false, so a mere count of poles with non-negative real part would
  // miss this one and could report a stable system.
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real inf = std::numeric_limits<Real>::infinity();
  for (const ReportCase& c :
       {ReportCase{"NaN pole", {1}, {1, 1, 1}, {}, {{nan, nan}, {-1, 0}}},
        ReportCase{"infinite zero", {1, 1}, {1, 3, 2}, {{-inf, 0}}, {{-1, 0}, {-2, 0}}}}) {
    SCOPED_TRACE(c.name);
    const Drawn d = Draw(c);
    // The refusal message is among the rows searched, but contains none of these fragments: its
    // guadagno is in lower case and its tipo does not follow di.
    for (const std::string& row : d.rows) {
      EXPECT_EQ(row.find("NaN"), std::string::npos) << row;
      EXPECT_EQ(row.find("Inf"), std::string::npos) << row;
      EXPECT_EQ(row.find("stabile."), std::string::npos) << row;
      EXPECT_EQ(row.find("di tipo"), std::string::npos) << row;
      EXPECT_EQ(row.find("Guadagno"), std::string::npos) << row;
    }
    // The message has 73 characters, and à takes two bytes in UTF-8, which makes 74.
    EXPECT_EQ(d.rows.at(15).substr(0, 74),
              "Stabilità, tipo e guadagno non determinabili: valore non rappresentabile.");
  }
  // Calls the computation without a console. Index 0 of the root arrays is a filler, so NaN is the
  // first pole and -1 the second. An undeterminable system must not be flagged as stable either.
  ZerosPolesReport r = ComputeZerosPolesReport(TransferFunction{0, 2, {1}, {1, 1, 1}}, RootSet{},
                                               RootSet{{0, nan, -1}, {0, nan, 0}});
  EXPECT_FALSE(r.determinable);
  EXPECT_FALSE(r.asymptoticallyStable);
}

}  // namespace
}  // namespace talpore
