// Close slow poles in `talpore analyze`: kept apart, with the step response they give.
// The references are printed by scripts/make_close_pole_fixtures.py --metrics (mpmath).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/batch/batch_run.h"

namespace talpore {
namespace {

using testing::RunAnalyze;
using testing::TempFolder;

// One transfer function with its expected poles and step metrics; num and den are passed on as
// command-line text.
struct CloseCase {
  const char* name;
  const char* num;
  const char* den;
  std::vector<double> poles;  // in ascending order
  double rise, settling;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class ClosePolesAnalyzed : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ClosePolesAnalyzed, AreNotMergedAndGiveTheirStep) {
  const CloseCase& c = GetParam();
  TempFolder folder;
  // The step is given four settling times, 4 · 4422.3 ≈ 17689 s for SlowPlant, so the samples
  // reach well past settling.
  const auto run = RunAnalyze(folder, {"--num", c.num, "--den", c.den, "--report", "--step",
                                       std::to_string(4 * c.settling)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto document = run.Json();
  std::vector<double> poles;
  for (const auto& p : document["report"]["poles"]) {
    EXPECT_EQ(p["im"], 0);
    poles.push_back(p["re"].get<double>());
  }
  // The table lists poles in ascending order, so the report's own order does not matter.
  std::sort(poles.begin(), poles.end());
  ASSERT_EQ(poles.size(), c.poles.size());
  // The tolerance is relative: 1e-15 for the pole at -0.001, far below the 0.0015 gap to its
  // neighbour.
  for (size_t i = 0; i < poles.size(); ++i)
    EXPECT_NEAR(poles[i], c.poles[i], 1e-12 * std::fabs(c.poles[i]));
  const auto& samples = document["time"]["samples"]["output"];
  EXPECT_NEAR(samples[0].get<double>(), 0.0, 1e-12);
  // Numerator and denominator end in the same constant, so the final value is 1; the margin only
  // allows for rounding.
  for (const auto& y : samples) EXPECT_LE(y.get<double>(), 1.0 + 1e-12);  // no overshoot
  const auto& metrics = document["time"]["step_metrics"];
  EXPECT_NEAR(metrics["rise_time"].get<double>(), c.rise, 1e-11 * c.rise);
  EXPECT_NEAR(metrics["settling_time"].get<double>(), c.settling, 1e-11 * c.settling);
  EXPECT_EQ(metrics["overshoot_percent"], 0);
  EXPECT_EQ(metrics["undershoot_percent"], 0);
}

// The lambda names each test after its case, so case names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ClosePolesAnalyzed,
    ::testing::Values(
        // (s + 0.001)(s + 0.0025): time constants 1000 s and 400 s.
        CloseCase{"SlowPlant", "2.5e-6", "1 0.0035 2.5e-6", {-0.0025, -0.001},
                  2464.6378826950224, 4422.3222617111176},
        // (s + 1)(s + 1.001)
        CloseCase{"AThousandthApart", "1.001", "1 2.001 1.001", {-1.001, -1.0},
                  3.356231483066701, 5.8310083429510086}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talpore
