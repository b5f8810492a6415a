// The frequency-response screens, driven through the real program with scripted keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "tests/frequency/frequency_keys.h"

namespace talpore::testing {
namespace {

// 1/(s + 1) with H = 1, entered and confirmed; the keys appended to it start at the main menu.
const std::string kFirstOrder = EnterFunction({"1"}, {"1", "1"});

// Ten columns, right-aligned, so a positive value starts with a blank where a negative one has its
// sign: " 1.000E+00" and "-3.010E+00".
std::string Scientific(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.3E", value);
  return text;
}

// Table row text of 1/(s+1) at w: pulsation, magnitude and phase in degrees.
std::string FirstOrderGroup(double w) {
  // Three fields of 10 columns with gaps of 3 make 36 columns; the magnitude starts at offset 13
  // and the phase at 26.
  return Scientific(w) + "   " + Scientific(-10 * std::log10(1 + w * w)) + "   " +
         Scientific(-std::atan(w) * 180 / std::numbers::pi);
}

TEST(FrequencyMenu, RefusedAnswersRedrawTheSubMenu) {
  // Main-menu choice 2 opens the open-loop screen, then five answers are refused: out of range,
  // negative, fractional, trailing text and empty. The two zeros leave the sub-menu and the
  // program.
  const ProgramRun run = RunProgram(kFirstOrder + "2\n" + "3\n-1\n1.5\n1x\n\n" + "0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const int first = FindScreen(run, 20, "1 - diagrammi di Bode, di Nyquist e di Nichols.");
  ASSERT_GE(first, 0);
  // Six screens in all: the first drawing and one redraw for each refused answer.
  for (int i = first; i <= first + 5; ++i) {
    const Screen& s = run.screens.at(i);
    EXPECT_EQ(Trimmed(s, 1), "                   RISPOSTA IN FREQUENZA AD ANELLO APERTO");
    EXPECT_EQ(s.Row(2).substr(0, 28), "Gli zeri della FDT valgono :");
    EXPECT_EQ(Trimmed(s, 20), "1 - diagrammi di Bode, di Nyquist e di Nichols.");
    EXPECT_EQ(Trimmed(s, 21), "2 - valori della risposta in frequenza.");
    EXPECT_EQ(Trimmed(s, 22), "0 - ritorno al menu precedente.");
    EXPECT_EQ(Trimmed(s, 23), "");
    EXPECT_EQ(Trimmed(s, 25), "Comunica la tua scelta :");
    EXPECT_EQ(s.Row(25).substr(0, kMenuPrompt.size()), kMenuPrompt);
    // Attr takes the column first and then the row, the reverse of what Row alone might suggest.
    EXPECT_EQ(s.Attr(1, 1), "e5");
    EXPECT_EQ(s.Attr(1, 2), "e1");
    EXPECT_EQ(s.Attr(80, 20), "e5");
    EXPECT_EQ(s.Attr(80, 25), "e5");
  }
  // 0 leaves at once: the main menu follows, and no range was asked.
  EXPECT_EQ(Trimmed(run.screens.at(first + 6), 18),
            "1 - introduzione della funzione di trasferimento.");
  EXPECT_EQ(FindScreen(run, 25, kMinPrompt), -1);
}

TEST(FrequencyRange, CornerPulsationLines) {
  struct Case {
    std::string keys, title, smallest, largest;
  };
  // s/(s^2 + 11s + 10) has a zero at the origin and poles at -1 and -10, so its corners run from 0
  // to 10.
  const std::string derivative = EnterFunction({"1", "0"}, {"1", "11", "10"});
  const Case cases[] = {
      {kFirstOrder + "2\n", "RISPOSTA IN FREQUENZA AD ANELLO APERTO", " 1.000E+00", " 1.000E+00"},
      {derivative + "2\n", "RISPOSTA IN FREQUENZA AD ANELLO APERTO", " 0.000E+00", " 1.000E+01"},
      // The closed loop of 1/(s+1) with H = 1 has its pole at -2.
      {kFirstOrder + "3\n", "RISPOSTA IN FREQUENZA CON RETROAZIONE PROPORZIONALE", " 2.000E+00",
       " 2.000E+00"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.keys + "1\n");  // the keys end at the first question
    // Exit code 3 is expected when the program asks for input after the scripted keys have run
    // out. The last screen is then the one with the open question.
    ASSERT_EQ(run.exitCode, 3) << run.stdErr;
    const Screen s = run.Last();
    EXPECT_NE(s.Row(1).find(c.title), std::string::npos) << c.keys;
    EXPECT_EQ(Trimmed(s, 20),
              "La pulsazione di angolo di valore minimo è  : " + c.smallest + " [rad/s]");
    EXPECT_EQ(Trimmed(s, 21),
              "La pulsazione di angolo di valore massimo è : " + c.largest + " [rad/s]");
    EXPECT_EQ(Trimmed(s, 22), "");
    EXPECT_EQ(Trimmed(s, 24),
              "Introduci la pulsazione minima ( > 0 ) per la quale vuoi tracciare i grafici,");
    EXPECT_EQ(s.Row(25).substr(0, kMinPrompt.size()), kMinPrompt);
    EXPECT_EQ(s.Attr(1, 20), "e5");
    EXPECT_EQ(s.Attr(80, 23), "e5");
    EXPECT_EQ(s.Attr(1, 25), "e5");
  }
}

TEST(FrequencyRange, BadEntriesAreAskedAgainInPlace) {
  // Four refused pulsations before 1E-2 and four refused decade counts before 6, so each question
  // is shown five times. N then leaves the table.
  const ProgramRun run = RunProgram(kFirstOrder + "2\n2\n" + "0\n-1\nx\n\n" + "1E-2\n" +
                                    "0\n7\n2.5\n\n" + "6\n" + "N\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const int first = FindScreen(run, 25, kMinPrompt);
  ASSERT_GE(first, 0);
  // Only the prompt row is checked here: a refused entry must bring it back with nothing left over
  // from the typed text.
  for (int i = first; i < first + 5; ++i) {
    EXPECT_EQ(Trimmed(run.screens.at(i), 25), "nella forma  1E±exp  :") << i;
  }
  for (int i = first + 5; i < first + 10; ++i) {
    const Screen& s = run.screens.at(i);
    EXPECT_EQ(Trimmed(s, 24),
              "Introduci il numero di decadi della scala logaritmica a base 10 per le quali");
    EXPECT_EQ(Trimmed(s, 25),
              "vuoi tracciare i grafici, sotto forma di intero non superiore a 6 :");
    // The corner lines have to stay on the screen while the second question is asked.
    EXPECT_NE(s.Row(20).find(" 1.000E+00 [rad/s]"), std::string::npos);
  }
  // Five screens of each question put the first table page at offset 10.
  const Screen& table = run.screens.at(first + 10);
  EXPECT_EQ(table.Row(4).substr(0, 10), " 1.000E-02");
  EXPECT_EQ(Trimmed(table, 25), "Vuoi vedere gli altri valori ? (S/N) :");
}

TEST(FrequencyRange, AcceptedLowestPulsations) {
  const struct {
    std::string entry, shown;
  } cases[] = {{"1E-2", " 1.000E-02"},
               {"0.01", " 1.000E-02"},
               {"5", " 5.000E+00"},
               {"  2.5e+1", " 2.500E+01"}};
  for (const auto& c : cases) {
    // The keys run out at the table question, so the last screen is the first page and its first
    // row shows the accepted pulsation. Leading blanks and a small e are accepted too.
    const ProgramRun run = RunProgram(kFirstOrder + "2\n2\n" + c.entry + "\n1\n");
    EXPECT_EQ(run.Last().Row(4).substr(0, 10), c.shown) << c.entry;
  }
}

// Checks the whole warning, compared letter for letter, so a change of wording in the program has
// to be repeated here. The first line is exactly 77 characters long.
void ExpectWarning(const Screen& s) {
  EXPECT_EQ(s.Row(20).substr(0, 77),
            "Hai inserito una gamma di pulsazioni per la quale i valori calcolati assumono");
  EXPECT_EQ(Trimmed(s, 21),
            "dimensioni eccessive, ciò può dipendere dai liminti di calcolo del computer o");
  EXPECT_EQ(Trimmed(s, 22),
            "dal fatto che per qualche valore di pulsazione la risposta in frequenza tende");
  EXPECT_EQ(Trimmed(s, 23), "ad infinito (caso di poli puramente immaginari).");
  EXPECT_EQ(Trimmed(s, 24), "");
  EXPECT_EQ(Trimmed(s, 25), "Premi il tasto di invio ...");
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(s.Attr(79, row), "e5") << row;
}

TEST(FrequencyRange, RefusedRangesShowTheWarningAndStartAgain) {
  struct Case {
    std::string function, refused1, refused2, accepted, firstPulsation;
  };
  const Case cases[] = {
      // poles +-j inside 0.1..10 and 0.5..5, not inside 10..1000
      {EnterFunction({"1"}, {"1", "0", "1"}), "0.1\n2\n", "0.5\n1\n", "10\n2\n", " 1.000E+01"},
      // (s+1)^7: 1000^7 and 200^7 exceed 1E16, 100^7 does not
      {EnterFunction({"1"}, {"1", "7", "21", "35", "35", "21", "7", "1"}), "1\n3\n", "2\n2\n",
       "1\n2\n", " 1.000E+00"},
  };
  for (const Case& c : cases) {
    // Each warning waits for one line of input: an empty one the first time, free text the second.
    // Without that line the next pulsation would be taken as the reply to the warning.
    const ProgramRun run = RunProgram(c.function + "2\n2\n" + c.refused1 + "\n" + c.refused2 +
                                      "typed text is ignored\n" + c.accepted + "N\n0\n0\n");
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const int first = FindScreen(run, 25, "Premi il tasto di invio ...");
    ASSERT_GE(first, 0);
    ExpectWarning(run.screens.at(first));
    // A new pass: corner lines and the first question again.
    const Screen& again = run.screens.at(first + 1);
    EXPECT_NE(again.Row(20).find("La pulsazione di angolo di valore minimo"), std::string::npos);
    EXPECT_EQ(again.Row(25).substr(0, kMinPrompt.size()), kMinPrompt);
    const int second = FindScreen(run, 25, "Premi il tasto di invio ...", first + 1);
    // After the warning come the pulsation question and the decade question, one screen each, so
    // the second warning is three screens after the first.
    ASSERT_EQ(second, first + 3);
    ExpectWarning(run.screens.at(second));
    EXPECT_EQ(FindScreen(run, 25, "Premi il tasto di invio ...", second + 1), -1);
    // Again two questions lie between, and the accepted range leads to the table on the third
    // screen after the warning.
    const Screen& table = run.screens.at(second + 3);
    EXPECT_EQ(table.Row(4).substr(0, 10), c.firstPulsation);
  }
}

TEST(FrequencyTable, FirstAndLastPageOfOneDecade) {
  // Range 1 to 10, which makes three pages. x and the empty answer are refused, si and S turn the
  // page, and s ends the table after the last one.
  const ProgramRun run = RunProgram(kFirstOrder + "2\n2\n1\n1\n" + "x\n\nsi\nS\ns\n" + "0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const int first = FindScreen(run, 25, kTableQuestion);
  ASSERT_GE(first, 0);
  const Screen& page1 = run.screens.at(first);
  EXPECT_EQ(Trimmed(page1, 1), "                   RISPOSTA IN FREQUENZA AD ANELLO APERTO");
  EXPECT_EQ(page1.Row(2),
            "pulsazione     modulo     argomento        pulsazione     modulo     argomento  ");
  EXPECT_EQ(page1.Row(3),
            " (rad/s)        (dB)         (°)            (rad/s)        (dB)         (°)     ");
  // Twenty rows hold points 1 to 20 on the left and 21 to 40 on the right. In row 1 the right
  // group is point 21, at w = 1 + 20/11.
  for (int i = 1; i <= 20; ++i) {
    const std::string& row = page1.Row(3 + i);
    const std::string left = FirstOrderGroup(1 + (i - 1) / 11.0);
    const std::string right = FirstOrderGroup(1 + (i + 19) / 11.0);
    // 36 columns, a gap of 6, 36 more and 2 trailing blanks fill the row of 80, so the right group
    // starts at offset 42.
    EXPECT_EQ(row, left + std::string(6, ' ') + right + "  ") << "point " << i;
  }
  EXPECT_EQ(page1.Row(4).substr(0, 36), " 1.000E+00   -3.010E+00   -4.500E+01");
  EXPECT_EQ(Trimmed(page1, 24), "");
  EXPECT_EQ(page1.Attr(1, 4), "e1");
  EXPECT_EQ(page1.Attr(80, 24), "e1");
  EXPECT_EQ(page1.Attr(80, 25), "e5");
  // x and an empty answer ask again on the same page.
  for (int i = first + 1; i <= first + 2; ++i) {
    // All rows must match, not just the question, so a refused answer may not change the page.
    EXPECT_EQ(run.screens.at(i).rows, page1.rows) << i;
  }
  // Two screens for the refused answers and one for page 2 come between page 1 and this one.
  const Screen& page3 = run.screens.at(first + 4);
  // The last page has only 20 points left. They fill the left group, and the other 44 columns of
  // each row must be blank.
  for (int i = 81; i <= 100; ++i) {
    const std::string& row = page3.Row(3 + i - 80);
    EXPECT_EQ(row.substr(0, 36), FirstOrderGroup(1 + (i - 1) / 11.0)) << "point " << i;
    EXPECT_EQ(row.substr(36), std::string(44, ' ')) << "point " << i;
  }
  EXPECT_EQ(page3.Row(23).substr(0, 36), " 1.000E+01   -2.004E+01   -8.429E+01");
  EXPECT_EQ(Trimmed(page3, 25), "Vuoi vedere gli altri valori ? (S/N) :");
  // S after the last page ends the table: the analysis screen is drawn again.
  const Screen& after = run.screens.at(first + 5);
  EXPECT_EQ(after.Row(2).substr(0, 28), "Gli zeri della FDT valgono :");
  EXPECT_EQ(Trimmed(after, 20), "1 - diagrammi di Bode, di Nyquist e di Nichols.");
}

TEST(FrequencyTable, NoEndsTheTableAtOnce) {
  // A word that starts with n counts as no, just like the single letter.
  for (const std::string answer : {"N", "n", "no"}) {
    // Three decades give eight pages, so the table would go on if the answer were not obeyed.
    const ProgramRun run = RunProgram(kFirstOrder + "2\n2\n1\n3\n" + answer + "\n0\n0\n");
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const int page = FindScreen(run, 25, kTableQuestion);
    ASSERT_GE(page, 0);
    EXPECT_EQ(FindScreen(run, 25, kTableQuestion, page + 1), -1) << answer;
    EXPECT_EQ(Trimmed(run.screens.at(page + 1), 20),
              "1 - diagrammi di Bode, di Nyquist e di Nichols.");
  }
}

TEST(FrequencyTable, DecadeBoundariesAppearTwice) {
  // 200 points fill five pages, so four S answers turn pages and the fifth closes the table.
  const ProgramRun run = RunProgram(kFirstOrder + "2\n2\n1\n2\n" + "S\nS\nS\nS\nS\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const int first = FindScreen(run, 25, kTableQuestion);
  ASSERT_GE(first, 0);
  const Screen& page3 = run.screens.at(first + 2);  // points 81..100 and 101..120
  // Point 100, the last on the left, ends decade 1 at 10, and point 101, the first on the right,
  // starts decade 2 at 10 again.
  EXPECT_EQ(page3.Row(23).substr(0, 10), " 1.000E+01");
  EXPECT_EQ(page3.Row(4).substr(42, 10), " 1.000E+01");
  EXPECT_EQ(page3.Row(5).substr(42, 10), Scientific(10 + 10 / 11.0));
  const Screen& page5 = run.screens.at(first + 4);                     // 161..180 and 181..200
  EXPECT_EQ(page5.Row(4).substr(0, 10), Scientific(10 + 600 / 11.0));  // point 61 of decade 2
  // Point 200, the last of the range, falls in the bottom right row: 1 times 10^2.
  EXPECT_EQ(page5.Row(23).substr(42, 36), FirstOrderGroup(100));
  EXPECT_EQ(Trimmed(run.screens.at(first + 5), 20),
            "1 - diagrammi di Bode, di Nyquist e di Nichols.");
}

TEST(FrequencyTable, IntegratorPhaseIsMinusNinetyDegrees) {
  const ProgramRun run = RunProgram(EnterFunction({"1"}, {"1", "0"}) + "2\n2\n1\n1\nN\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const Screen& page = run.screens.at(FindScreen(run, 25, kTableQuestion));
  // At w = 1 the gain of 1/s is exactly 1, and its 0 dB must print without a minus sign.
  EXPECT_EQ(page.Row(4).substr(0, 36), " 1.000E+00    0.000E+00   -9.000E+01");
  for (int row = 4; row <= 23; ++row) {
    // Offset 26 is the phase of the left group and 68, which is 42 + 26, that of the right one.
    EXPECT_EQ(page.Row(row).substr(26, 10), "-9.000E+01") << row;
    EXPECT_EQ(page.Row(row).substr(68, 10), "-9.000E+01") << row;
  }
}

// A zero of N on the jw axis at a grid point: |G| = 0 there has no decibels, so that range
// is refused with the warning; a range whose grid misses the zero is tabulated.
TEST(FrequencyTable, ZeroOnTheAxisAtAGridPointRefusesTheRange) {
  // The range 1 to 10 starts on the zero at w = 1 and is refused. The empty line answers the
  // warning, and the range 2 to 20 lies wholly above the zero.
  const ProgramRun run = RunProgram(EnterFunction({"1", "0", "1"}, {"1", "3", "3", "1"}) +
                                    "2\n2\n1\n1\n\n2\n1\nN\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  ASSERT_GE(FindScreen(run, 25, "Premi il tasto di invio ..."), 0);
  const Screen& page = run.screens.at(FindScreen(run, 25, kTableQuestion));
  // The first table page must belong to the second range, so it starts at 2.
  EXPECT_EQ(page.Row(4).substr(0, 10), Scientific(2));
  // |N(j2)| = 3, |D(j2)| = 5^1.5.
  EXPECT_EQ(page.Row(4).substr(13, 10), Scientific(20 * std::log10(3.0 / std::pow(5.0, 1.5))));
}

// Main-menu choice 3 tabulates G/(1+G*H): for 1/(s+1) with H = 2 that is 1/(s+3).
TEST(FrequencyTable, ClosedLoopValues) {
  const ProgramRun run =
      RunProgram(EnterFunction({"1"}, {"1", "1"}, "2") + "3\n2\n1\n1\nN\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const Screen& page = run.screens.at(FindScreen(run, 25, kTableQuestion));
  EXPECT_NE(page.Row(1).find("RISPOSTA IN FREQUENZA CON RETROAZIONE PROPORZIONALE"),
            std::string::npos);
  // With 1/(s + 3) the squared modulus is 1/(9 + w^2) and the phase -atan(w/3); at w = 1 that is
  // -10 dB and about -18.4 degrees.
  for (int i = 1; i <= 20; ++i) {
    const double w = 1 + (i - 1) / 11.0;
    EXPECT_EQ(page.Row(3 + i).substr(0, 36),
              Scientific(w) + "   " + Scientific(-10 * std::log10(9 + w * w)) + "   " +
                  Scientific(-std::atan(w / 3) * 180 / std::numbers::pi))
        << "point " << i;
  }
}

}  // namespace
}  // namespace talpore::testing
