// Random but plausible sessions typed into the real program: whatever is typed, it ends
// with code 0 (menu answer 0) or 3 (keys ran out), never a crash or a hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace talpore {
namespace {

// Runs the real program on sixty seeded sessions and checks each exit code. For each seed a
// SessionWriter gathers newline-ended answers in one string: a transfer function, random actions,
// then a fixed tail. The test saves them as a key file for the program. Write appends to that
// string, so a writer serves for one session.
class SessionWriter {
 public:
  explicit SessionWriter(unsigned seed) : random_(seed) {}

  std::string Write() {
    Entry();
    const int actions = Pick(3, 25);
    for (int i = 0; i < actions; ++i) {
      // About one action in ten types a whole entry wherever the session happens to be, so its
      // lines may answer other prompts.
      if (Pick(0, 9) == 0) Entry();
      Line(Any());
    }
    for (const char* tail : {"", "N", "0", "0", "0", "0", "0"}) Line(tail);
    return keys_;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  void Line(const std::string& text) { keys_ += text + "\n"; }
  std::string Any() {
    static const std::vector<std::string> answers = {
        "1", "2", "3", "4", "5", "6", "0", "S", "N", "", "x", " 3", "-1", "0.1", "1e-3",
        "2", "1000", "30", "5", "1e5", "2.5", "-2.5", "s", "n", "7", "1E2"};
    return answers[Pick(0, static_cast<int>(answers.size()) - 1)];
  }
  void Entry() {
    const int n = Pick(0, 7);
    // m is never below n or 1: n = 3 gives 3 to 7, n = 0 gives 1 to 7.
    const int m = Pick(std::max(n, 1), 7);
    Line("1");
    Line(std::to_string(n));
    // Never zero, so the degree just typed holds.
    Line(std::to_string(Pick(1, 3) * (Pick(0, 1) ? 1 : -1)));
    for (int i = 0; i < n; ++i) Line(Pick(0, 3) ? std::to_string(Pick(-5, 5)) : Any());
    Line(std::to_string(m));
    Line(std::to_string(Pick(1, 3) * (Pick(0, 1) ? 1 : -1)));
    for (int i = 0; i < m; ++i) Line(std::to_string(Pick(-5, 9)));
    Line(Pick(0, 1) ? "1" : "0.5");
    Line("S");
  }

  std::mt19937 random_;
  std::string keys_;
};

TEST(RandomSessions, EveryRunEndsWithZeroOrThree) {
  namespace fs = std::filesystem;
  const testing::TempFolder dir("random");
  for (unsigned seed = 1; seed <= 60; ++seed) {
    const fs::path keys = dir / "keys.in";
    // The temporary stream closes when this statement ends, so the file is complete before the
    // program starts.
    std::ofstream(keys, std::ios::binary) << SessionWriter(seed).Write();
    // timeout(1) turns a hang into exit code 124.
    const std::string command = std::string("timeout 120 '") + TALPORE_BINARY + "' --keys '" +
                                keys.string() + "' </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "seed " << seed;
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 0 || code == 3) << "seed " << seed << " exit " << code;
  }
}

}  // namespace
}  // namespace talpore
