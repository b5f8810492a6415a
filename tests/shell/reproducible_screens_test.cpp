// The same session gives the same screens whatever the root finder's random starts:
// every text screen and chart of the report, the time responses and the root locus,
// for a table of systems, over 200 seeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/recorder.h"
#include "screens/session.h"
#include "shell/main_loop.h"

namespace talpore {
namespace {

constexpr std::uint32_t kSeeds = 200;

// Every screen the session waits on, text and attributes, and every chart's pixels.
class ScreenLog final : public ConsoleObserver, public ChartDisplay {
 public:
  void OnWait(const ScreenGrid& grid) override {
    screens.push_back(SnapshotText(grid) + SnapshotAttributes(grid));
  }
  void OnEcho(const ScreenGrid&) override {}
  void ShowAndWait(const Framebuffer& chart, Console& console) override {
    charts.emplace_back(reinterpret_cast<const char*>(chart.data()),
                        Framebuffer::kWidth * Framebuffer::kHeight);
    console.ReadLine(Snapshot::None);
  }
  std::vector<std::string> screens, charts;
};

ScreenLog RunSession(const std::string& keys, std::uint32_t seed) {
  ScreenLog log;
  ScriptedKeys typed(keys);
  Console console(typed, &log);
  Graphics graphics(log, console);
  SystemModel model;
  FixedSeedRandom random(seed);
  Session session{model, console, graphics, random};
  try {
    RunMainLoop(session);
  } catch (const InputEnded&) {
    ADD_FAILURE() << "the keys ran out before the end of the session";
  }
  return log;
}

std::string Entry(const std::vector<std::string>& num, const std::vector<std::string>& den,
                  const std::string& gain) {
  std::string keys = "1\n" + std::to_string(num.size() - 1) + "\n";
  for (const auto& c : num) keys += c + "\n";
  keys += std::to_string(den.size() - 1) + "\n";
  for (const auto& c : den) keys += c + "\n";
  return keys + gain + "\nS\n\n";
}

// The report, both time responses with their partial fractions, oscillograms and the
// step's table, and the direct and inverse locus. The partial fractions take a key per
// page; the Enters left over are empty answers that the menu asks again.
const std::string kAnalyses =
    "4\n1\n2\n2\n\n\n\n\n\n\n3\n10\n\nS\nS\nS\nS\nS\nS\nS\n1\n1\n2\n\n\n\n\n\n\n3\n10\n\n0\n"
    "5\n1\n2\n3\n10\n\nN\n0\n"
    "6\n1\n10\n\n2\n10\n\n0\n"
    "0\n";

struct System {
  const char* name;
  std::vector<std::string> num, den;
  const char* gain;
};

const System kSystems[] = {
    {"SimplePoles", {"6"}, {"1", "6", "11", "6"}, "1"},
    {"TripleRealPole", {"1"}, {"1", "3", "3", "1"}, "1"},
    {"DoubleImaginaryPair", {"1"}, {"1", "0", "2", "0", "1"}, "1"},
    {"ImaginaryPairAndLag", {"4"}, {"1", "1", "4", "4"}, "1"},
    {"DegreeSeven", {"1000"}, {"0.001", "0.1", "3.5", "61", "580", "3100", "8700", "9800"}, "1"},
    {"ClosedLoopOfIntegratorLagWithGainTwo", {"1"}, {"1", "1", "0"}, "2"},
    // Poles near 1e-8, far below the factor search's absolute tolerance.
    {"PolesFarBelowTheSearchTolerance",
     {"1e-23"},
     {"1", "8.195638656616211e-08", "1.4432899320127035e-15", "6.617444900424222e-24"},
     "1"},
};

TEST(ReproducibleScreens, EveryScreenIsTheSameForEverySeed) {
  for (const System& s : kSystems) {
    SCOPED_TRACE(s.name);
    const std::string keys = Entry(s.num, s.den, s.gain) + kAnalyses;
    const ScreenLog first = RunSession(keys, 0);
    ASSERT_GT(first.screens.size(), 20u);
    ASSERT_EQ(first.charts.size(), 5u);
    for (std::uint32_t seed = 1; seed < kSeeds; ++seed) {
      const ScreenLog again = RunSession(keys, seed);
      ASSERT_EQ(again.screens.size(), first.screens.size()) << "seed " << seed;
      for (std::size_t i = 0; i < first.screens.size(); ++i) {
        ASSERT_EQ(again.screens[i], first.screens[i]) << "seed " << seed << " screen " << i;
      }
      ASSERT_EQ(again.charts.size(), first.charts.size()) << "seed " << seed;
      for (std::size_t i = 0; i < first.charts.size(); ++i) {
        ASSERT_TRUE(again.charts[i] == first.charts[i]) << "seed " << seed << " chart " << i;
      }
    }
  }
}

// Poles on the imaginary axis are never asymptotically stable, whatever the seed; poles a
// nanosecond to the left of it always are.
TEST(ReproducibleScreens, TheVerdictOnPolesAtAndNearTheImaginaryAxis) {
  struct Case {
    std::vector<std::string> den;  // (s + 1)(s² + 4), (s + 1)((s + 1e-9)² + 1)
    bool stable;
  } cases[] = {{{"1", "1", "4", "4"}, false}, {{"1", "1.000000002", "1.000000002", "1"}, true}};
  for (const Case& c : cases) {
    const std::string keys = Entry({"4"}, c.den, "1") + "4\n0\n0\n";
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      const ScreenLog log = RunSession(keys, seed);
      int stable = 0, unstable = 0;
      for (const std::string& screen : log.screens) {
        stable += screen.find("La FDT è asintoticamente stabile.") != std::string::npos;
        unstable += screen.find("non è asintoticamente stabile.") != std::string::npos;
      }
      EXPECT_EQ(stable > 0, c.stable) << c.den[1] << " seed " << seed;
      EXPECT_EQ(unstable > 0, !c.stable) << c.den[1] << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace talpore
