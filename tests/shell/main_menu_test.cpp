// The introduction, the main menu, its refusals and the message box, on the real program.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace talpore {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::Screen;

const char* const kMenuRows[] = {
    "1 - introduzione della funzione di trasferimento.",
    "2 - risposta in frequenza ad anello aperto [G∙H].",
    "3 - risposta in frequenza con anello chiuso in retroazione [G/(1+G∙H)].",
    "4 - risposta nel tempo ad anello aperto. ",
    "5 - risposta nel tempo con anello chiuso in retroazione.",
    "6 - luogo delle radici diretto ed inverso.",
    "0 - fine elaborazione, ritorno al DOS.",
    "Comunica la tua scelta : ",
};

// Pads a UTF-8 text with blanks to 80 columns (one column per code point).
std::string Row80(const std::string& text) {
  int columns = 0;
  for (unsigned char c : text) columns += (c & 0xC0) != 0x80;
  return text + std::string(80 - columns, ' ');
}

void ExpectMainMenu(const Screen& screen) {
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.Row(18 + i), Row80(kMenuRows[i])) << "row " << 18 + i;
  EXPECT_EQ(screen.Attr(1, 18), "e5");
  EXPECT_EQ(screen.Attr(80, 25), "e5");
}

TEST(MainMenu, IntroductionAndMenuExactly) {
  const ProgramRun run = RunProgram("0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  ASSERT_EQ(run.screens.size(), 1u);
  const Screen& s = run.screens[0];
  const char* const intro[] = {
      "  ingresso che sotto forma di risposta in frequenza.                          ",
      "  La prima cosa da fare è  introdurre la funzione di trasferimento del sistema",
      "  che  si vuole analizzare, prima  quella relativa al ramo diretto  G(s) , poi",
      "  quella relativa alla linea di retroazione  H(s)  ( di tipo proporzionale ). ",
      "  Successivamente  si potrà  analizzare il  sistema sia nel  funzionamento  ad",
      "  anello aperto , sia in retroazione. Si faccia riferimento allo schema:      ",
      "                      input       ┌────────┐     output",
      "                      ─────>███──>┤  G(s)  ├───>┬─────>",
      "                          +  │-   └────────┘    │",
      "                             │    ┌────────┐    │",
      "                             └<───┤  H(s)  ├<───┘",
      "                                  └────────┘",
  };
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.Row(6 + i), Row80(intro[i])) << "intro line " << 5 + i;
  EXPECT_EQ(s.Row(2).substr(0, 12), "    TALPORE ");
  EXPECT_EQ(s.Row(5).substr(s.Row(5).size() - 4), "di  ");
  EXPECT_EQ(s.Attr(1, 2), "e1");   // yellow on blue work area
  EXPECT_EQ(s.Attr(1, 1), "e5");   // banner bar
  EXPECT_EQ(s.Row(1).substr(79), " ");  // the banner is 79 characters
  ExpectMainMenu(s);
}

TEST(MainMenu, RefusedAnswersRedrawTheMenu) {
  for (const char* answer : {"7", "-1", "1.5", "2x", "", "3 "}) {
    const ProgramRun run = RunProgram(std::string(answer) + "\n0\n");
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    ASSERT_EQ(run.screens.size(), 2u);
    ExpectMainMenu(run.screens[1]);
    EXPECT_EQ(run.screens[1].Row(10), run.screens[0].Row(10));  // no message box
  }
}

TEST(MainMenu, AnalysisBeforeAnEntryShowsTheMessageBox) {
  const ProgramRun run = RunProgram(" 3\n\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  ASSERT_EQ(run.screens.size(), 3u);
  const Screen& box = run.screens[1];
  EXPECT_EQ(box.Row(10).substr(18, 40), "    MANCA LA FUNZIONE DI TRASFERIMENTO !");
  EXPECT_EQ(box.Row(12).substr(18, 43), "... premi il tasto INVIO per continuare ...");
  EXPECT_EQ(box.Attr(16, 7), "04");   // black on red
  EXPECT_EQ(box.Attr(65, 15), "04");
  EXPECT_EQ(box.Attr(66, 8).substr(1), "0");   // shadow, right strip
  EXPECT_EQ(box.Attr(67, 16).substr(1), "0");  // shadow, bottom right corner
  EXPECT_EQ(box.Attr(18, 16).substr(1), "0");  // shadow, bottom strip
  EXPECT_EQ(box.Attr(17, 16), "e1");           // left of the shadow: still the work area
  EXPECT_EQ(box.Attr(66, 7), "e1");            // above the shadow
  ExpectMainMenu(run.screens[2]);
  EXPECT_EQ(run.screens[2].Row(10), run.screens[0].Row(10));  // introduction redrawn
  for (char choice : std::string("24563")) {
    const ProgramRun other = RunProgram(std::string(1, choice) + "\n\n0\n");
    ASSERT_EQ(other.screens.size(), 3u) << choice;
    EXPECT_EQ(other.screens[1].Row(10), box.Row(10)) << choice;
  }
}

TEST(MainMenu, AfterAnAnalysisTheEnteredFunctionIsShownAgain) {
  // G(s) = (s + 2)/(s^2 + 3s + 2), H = 2: the open loop works on 2s + 4, the screen
  // after it must still show s + 2.
  const std::string entry = "1\n1\n1\n2\n2\n1\n3\n2\n2\ns\n";
  for (const char* choice : {"2", "3", "4", "5", "6"}) {
    const ProgramRun run = RunProgram(entry + choice + "\n0\n0\n");
    SCOPED_TRACE(choice);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const Screen& s = run.screens.at(run.screens.size() - 1);
    EXPECT_EQ(s.Row(1).substr(0, 9), " Istituto");
    EXPECT_EQ(s.Row(6).substr(0, 19), " 1.0000E+00 * S ^ 1");
    EXPECT_EQ(s.Row(7).substr(0, 19), " 2.0000E+00 * S ^ 0");
    EXPECT_EQ(s.Row(6).substr(39, 19), " 1.0000E+00 * S ^ 2");
    EXPECT_EQ(s.Row(8).substr(39, 19), " 2.0000E+00 * S ^ 0");
    EXPECT_EQ(s.Row(15).substr(0, 66),
              "Guadagno del blocco proporzionale di retroazione H(s) :      2.000");
    ExpectMainMenu(s);
  }
}

TEST(MainMenu, KeysRunningOutEndWithCode3) {
  const ProgramRun run = RunProgram("7\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_FALSE(run.stdErr.empty());
  EXPECT_EQ(run.screens.size(), 2u);
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

TEST(MainMenu, ImproperClosedLoopIsRefusedWithTheMessageBox) {
  // G(s) = (s + 1)/(-s + 1) with H = 1: D + H*N = 2 has lost its s term.
  const std::string entry = "1\n1\n1\n1\n1\n-1\n1\n1\nS\n";
  for (const char* choice : {"3", "5"}) {
    const testing::ProgramRun run = testing::RunProgram(entry + choice + "\n\n0\n");
    SCOPED_TRACE(choice);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    ASSERT_GE(run.screens.size(), 2u);
    const testing::Screen& box = run.screens[run.screens.size() - 2];
    EXPECT_EQ(box.Row(10).substr(18, 44), "  ANELLO CHIUSO IMPROPRIO: CAMBIA H O G(s) !");
    // Back at the main menu, with the entered function shown again.
    EXPECT_EQ(run.Last().Row(2).substr(0, 33), "Hai introdotto la seguente G(s) :");
  }
}

}  // namespace
}  // namespace talpore
