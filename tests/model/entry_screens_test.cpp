// The transfer-function entry and its display, typed into the real program.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/program_run.h"

namespace talpore {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::Screen;

// On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is an
// empty string.
std::string Trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

// Screen rows: the work window starts at screen row 2, so window row r is screen row r + 1.
constexpr int kDegreeRow = 4;
// The lower coefficients follow one per row, so the term of degree k in a polynomial of degree n
// is asked on row 6 + n − k. For n = 2 the rows are 6, 7 and 8.
constexpr int kLeadingCoefficientRow = 6;
// Holds the gain prompt during entry and the gain line of the display afterwards.
constexpr int kGainRow = 15;

TEST(Entry, NumeratorScreenAndRefusedDegrees) {
  // 8 and -1 fall outside 0 to 7, 2.5 is not a whole number, and the last two are not numbers at
  // all.
  for (const char* degree : {"8", "-1", "2.5", "", "x"}) {
    // The first 1 chooses the entry from the main menu. The keys then run out while a question is
    // still open, which ends the program with exit code 3.
    const ProgramRun run = RunProgram(std::string("1\n") + degree + "\n");
    SCOPED_TRACE(degree);
    EXPECT_EQ(run.exitCode, 3);
    // There is one screen for each answer awaited: the menu, the degree question, and the same
    // question again after the refusal. The loop below expects the last two to look alike, with
    // the refused answer wiped from the prompt.
    ASSERT_EQ(run.screens.size(), 3u);
    for (int i = 1; i <= 2; ++i) {
      const Screen& s = run.screens[i];
      EXPECT_EQ(Trimmed(s.Row(1)), "                       INTRODUZIONE DI  G(s)  E DI  H(s)");
      EXPECT_EQ(Trimmed(s.Row(2)), "              Introduzione del polinomio a numeratore della G(s)");
      EXPECT_EQ(Trimmed(s.Row(3)), "              ──────────────────────────────────────────────────");
      EXPECT_EQ(Trimmed(s.Row(kDegreeRow)), "Comunica il grado del polinomio, compreso tra 0 e 7 :");
      EXPECT_EQ(Trimmed(s.Row(kDegreeRow + 1)), "");
      EXPECT_EQ(s.Row(18).substr(0, 4), "1 - ");  // the menu stays visible below
    }
  }
}

TEST(Entry, LeadingCoefficientZeroIsRefusedLowerZeroAccepted) {
  // The keys are menu choice 1, degree 2, a refused leading 0, the accepted leading 1, and a 0 for
  // the first-degree term. Five answers give six screens, and screen 3 is the one redrawn after
  // the refusal.
  const ProgramRun run = RunProgram("1\n2\n0\n1\n0\n");
  ASSERT_EQ(run.screens.size(), 6u);
  EXPECT_EQ(Trimmed(run.screens[3].Row(kLeadingCoefficientRow)),
            "Comunica il coefficiente del termine di 2° grado :");
  EXPECT_EQ(Trimmed(run.screens[4].Row(kLeadingCoefficientRow)),
            "Comunica il coefficiente del termine di 2° grado : 1");
  EXPECT_EQ(Trimmed(run.screens[4].Row(kLeadingCoefficientRow + 1)),
            "Comunica il coefficiente del termine di 1° grado :");
  EXPECT_EQ(Trimmed(run.screens[5].Row(kLeadingCoefficientRow + 2)),
            "Comunica il coefficiente del termine di 0° grado :");
}

TEST(Entry, DenominatorDegreeFloor) {
  // Numerator of degree 0: the floor shown is 1; degree 3: 2 is refused, 3 accepted.
  const ProgramRun constant = RunProgram("1\n0\n5\n");
  ASSERT_FALSE(constant.screens.empty());
  EXPECT_EQ(Trimmed(constant.Last().Row(2)),
            "             Introduzione del polinomio a denominatore della G(s)");
  EXPECT_EQ(Trimmed(constant.Last().Row(kDegreeRow)),
            "Comunica il grado del polinomio, compreso tra 1 e 7 :");
  // The numerator is s³, typed as degree 3 and the coefficients 1, 0, 0, 0. The 2 and the 3 are
  // then two attempts at the denominator degree, whose floor is the larger of 1 and the numerator
  // degree.
  const ProgramRun cubic = RunProgram("1\n3\n1\n0\n0\n0\n2\n3\n");
  ASSERT_GE(cubic.screens.size(), 2u);
  // The last screen follows the accepted 3, so the one before it shows the question as redrawn
  // after the refused 2.
  const Screen& refused = cubic.screens[cubic.screens.size() - 2];
  EXPECT_EQ(Trimmed(refused.Row(kDegreeRow)), "Comunica il grado del polinomio, compreso tra 3 e 7 :");
  EXPECT_EQ(Trimmed(cubic.Last().Row(kLeadingCoefficientRow)),
            "Comunica il coefficiente del termine di 3° grado :");
}

TEST(Entry, RefusedGainsAndTheDisplay) {
  // Menu choice 1, then s + 2 as degree 1 with 1 and 2, then s² + 3s + 2 as degree 2 with 1, 3 and
  // 2. The string stops just before the gain, so each run can add its own.
  const std::string polynomials = "1\n1\n1\n2\n2\n1\n3\n2\n";
  const ProgramRun run = RunProgram(polynomials + "0\n-1\n\n1\n");
  ASSERT_GE(run.screens.size(), 4u);
  const std::string prompt =
      "Comunica il guadagno del blocco proporzionale di retroazione H(s), > 0 :";
  // Counting back from the end, screens 4, 3 and 2 follow the refused 0, -1 and empty line. The
  // accepted 1 produces the last screen.
  for (int i = 4; i >= 2; --i) {
    EXPECT_EQ(Trimmed(run.screens[run.screens.size() - i].Row(kGainRow)), prompt);
  }
  const Screen& shown = run.Last();
  EXPECT_EQ(Trimmed(shown.Row(2)), "Hai introdotto la seguente G(s) :");
  EXPECT_EQ(shown.Row(4).substr(0, 13), "numeratore = ");
  // The display has two halves: the numerator takes the first 39 columns and the denominator the
  // rest. Cutting at offset 39 lets each half be compared by itself.
  EXPECT_EQ(Trimmed(shown.Row(6).substr(0, 39)), " 1.0000E+00 * S ^ 1");
  EXPECT_EQ(Trimmed(shown.Row(7).substr(0, 39)), " 2.0000E+00 * S ^ 0");
  EXPECT_EQ(shown.Row(4).substr(39, 15), "denominatore = ");
  EXPECT_EQ(Trimmed(shown.Row(6).substr(39)), " 1.0000E+00 * S ^ 2");
  EXPECT_EQ(Trimmed(shown.Row(7).substr(39)), " 3.0000E+00 * S ^ 1");
  EXPECT_EQ(Trimmed(shown.Row(8).substr(39)), " 2.0000E+00 * S ^ 0");
  EXPECT_EQ(Trimmed(shown.Row(kGainRow)),
            "Guadagno del blocco proporzionale di retroazione H(s) :      1.000");
  EXPECT_EQ(Trimmed(shown.Row(17)), "Confermi la FDT introdotta? (S/N) :");
  // The gain is displayed with three decimals, and 0.001 still has to appear as a non-zero value.
  const ProgramRun small = RunProgram(polynomials + "0.001\n");
  EXPECT_EQ(Trimmed(small.Last().Row(kGainRow)),
            "Guadagno del blocco proporzionale di retroazione H(s) :      0.001");
}

TEST(Entry, ConfirmationTakesOneCharacterAtATime) {
  // Enters 1/(s + 1) with gain 1 and stops at the S/N question.
  const std::string entry = "1\n0\n1\n1\n1\n1\n1\n";
  // "xs": x is refused (one redraw), s accepted; the line's end stays pending and the
  // main menu reads it as an empty answer before it waits.
  const ProgramRun accepted = RunProgram(entry + "xs\n0\n");
  // The final 0 leaves the program from the main menu, hence exit code 0 instead of the 3 of a run
  // whose keys ran out.
  ASSERT_EQ(accepted.exitCode, 0) << accepted.stdErr;
  const Screen& after = accepted.Last();
  EXPECT_EQ(Trimmed(after.Row(1)).substr(0, 8), " Istitut");
  // The menu has returned, yet the confirmed function stays on display in the work window.
  EXPECT_EQ(Trimmed(after.Row(2)), "Hai introdotto la seguente G(s) :");
  EXPECT_EQ(Trimmed(after.Row(25)), "Comunica la tua scelta :");
  // "n" asks everything again from the numerator.
  const ProgramRun again = RunProgram(entry + "n\n");
  EXPECT_EQ(Trimmed(again.Last().Row(2)),
            "              Introduzione del polinomio a numeratore della G(s)");
  EXPECT_EQ(Trimmed(again.Last().Row(kDegreeRow)),
            "Comunica il grado del polinomio, compreso tra 0 e 7 :");
}

// An answer whose echo wraps past its row (blanks before the number, or very many digits)
// leaves on the screen what was taken, on the prompt's row alone: nothing of it is left
// on the rows below, which the next questions do not clear.
TEST(Entry, WrappedAnswersStayOnTheirRow) {
  const std::string blanks(254, ' ');
  // The 1 stands at the 231st decimal place, so the value is 1E-231 · 1E229 = 1E-2. The screen
  // must show it in the short form 1E-02, not as typed.
  const std::string digits = "0." + std::string(230, '0') + "1E229";  // 0.01
  // Stops before the constant term of the denominator: numerator 1, denominator degree 1, leading
  // coefficient 1.
  const std::string lastCoefficient = "1\n0\n1\n1\n1\n";
  const std::string gainPrompt =
      "Comunica il guadagno del blocco proporzionale di retroazione H(s), > 0 :";
  struct Case {
    const char* name;
    std::string keys;
    std::map<int, std::string> rows;  // screen rows 4..17; the others empty
  };
  const Case cases[] = {
      {"LastCoefficient",
       lastCoefficient + blanks + "1\n",
       {{4, "Comunica il grado del polinomio, compreso tra 1 e 7 : 1"},
        {6, "Comunica il coefficiente del termine di 1° grado : 1"},
        {7, "Comunica il coefficiente del termine di 0° grado : 1"},
        {kGainRow, gainPrompt}}},
      {"ManyDigits",
       lastCoefficient + digits + "\n",
       {{4, "Comunica il grado del polinomio, compreso tra 1 e 7 : 1"},
        {6, "Comunica il coefficiente del termine di 1° grado : 1"},
        {7, "Comunica il coefficiente del termine di 0° grado : 1E-02"},
        {kGainRow, gainPrompt}}},
      {"Degree",
       "1\n" + std::string(250, ' ') + "1\n",
       {{4, "Comunica il grado del polinomio, compreso tra 0 e 7 : 1"},
        {6, "Comunica il coefficiente del termine di 1° grado :"}}},
      {"LeadingCoefficient",
       "1\n1\n" + blanks + "3\n",
       {{4, "Comunica il grado del polinomio, compreso tra 0 e 7 : 1"},
        {6, "Comunica il coefficiente del termine di 1° grado : 3"},
        {7, "Comunica il coefficiente del termine di 0° grado :"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunProgram(c.keys);
    ASSERT_EQ(run.exitCode, 3) << run.stdErr;
    const Screen& last = run.Last();
    // Row 18 starts the menu, so these rows cover the questions down to the last one above it. A
    // row absent from the map must be blank, which is how leftovers of a wrapped echo are caught.
    for (int row = 4; row <= 17; ++row) {
      const auto expected = c.rows.find(row);
      EXPECT_EQ(Trimmed(last.Row(row)), expected == c.rows.end() ? "" : expected->second)
          << "row " << row;
    }
  }
}

}  // namespace
}  // namespace talpore
