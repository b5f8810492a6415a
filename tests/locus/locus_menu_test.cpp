// The root-locus sub-menu on an in-memory console: what it leaves in the model and on
// the screen while the sweep runs.
#include "locus/locus_menu.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/recorder.h"

namespace talpore {
namespace {

class NoChart final : public ChartDisplay {
 public:
  // Returns at once and reads nothing from the console, so a chart cannot use up scripted keys.
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

struct MenuRun {
  SystemModel model;
  std::vector<std::string> rows;
  std::size_t keysLeft = 0;
};

// The session works on r.model itself, so the caller sees what the menu stored. The screen and the
// unread keys are taken only after the menu has returned.
MenuRun RunMenu(const std::string& typed) {
  MenuRun r;
  ScriptedKeys keys(typed);
  Console console(keys);
  NoChart display;
  Graphics graphics(display, console);
  FixedSeedRandom random(1);
  Session session{r.model, console, graphics, random};
  ShowLocusMenu(session);
  std::istringstream in(SnapshotText(console.grid()));
  for (std::string line; std::getline(in, line);) r.rows.push_back(line);
  r.keysLeft = keys.Remaining();
  return r;
}

// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
// string.
std::string Trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

TEST(LocusMenu, LocusAnswersTakeTheGainAndLeaveThePleaseWaitLine) {
  struct Case {
    const char* typed;
    int kind;
    Real maxGain;
  };
  // Refused answers come before accepted ones: in the second case 9 is no menu entry and 0 no
  // gain, so 2 and 1000 are kept. The limits 1E-30 and 1000 are themselves accepted, while 1E-31
  // and 1000.001 are asked again.
  for (const Case& c :
       {Case{"1\n30\n", 1, 30}, Case{"9\n2\n0\n1000\n", 2, 1000},
        Case{"2\n1000.001\n-5\n2.5E-3\n", 2, 0.0025}, Case{"1\n1E-31\n1E-30\n", 1, 1E-30}}) {
    SCOPED_TRACE(c.typed);
    const MenuRun r = RunMenu(c.typed);
    EXPECT_EQ(r.model.locusKind, c.kind);
    EXPECT_EQ(r.model.locusMaxGain, c.maxGain);
    EXPECT_EQ(r.keysLeft, 0u);
    EXPECT_EQ(Trimmed(r.rows.at(19)), "1 - luogo diretto delle radici.");
    EXPECT_EQ(Trimmed(r.rows.at(21)), "0 - ritorno al menu precedente.");
    EXPECT_EQ(Trimmed(r.rows.at(23)), "");
    EXPECT_EQ(Trimmed(r.rows.at(24)), "attendi prego ...");
  }
}

TEST(LocusMenu, AnswerZeroAsksNoGain) {
  const MenuRun r = RunMenu("0\n30\n");
  EXPECT_EQ(r.model.locusKind, 0);
  // A fresh model supplies the expected gain, so the check holds whatever the default is.
  EXPECT_EQ(r.model.locusMaxGain, SystemModel{}.locusMaxGain);
  EXPECT_GT(r.keysLeft, 0u);  // the gain line is left unread
}

}  // namespace
}  // namespace talpore
