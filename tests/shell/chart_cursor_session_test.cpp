// The chart cursor in scripted runs: the arrows' escape sequences move it, and every new
// read-out is a line of NNNN.readout beside the chart's PNG. The expected numbers come
// from closed forms, written with the read-outs' six significant digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace talpore {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadWhole;
using testing::RunProgram;
using testing::SplitLines;

const std::string kRight = "\x1b[C", kLeft = "\x1b[D", kUp = "\x1b[A";
const std::string kShiftRight = "\x1b[1;2C";

std::string Six(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

// The read-out lines of the run's only chart.
std::vector<std::string> Readouts(const ProgramRun& run) {
  if (run.chartIndices.size() != 1) return {};
  char name[16];
  std::snprintf(name, sizeof name, "%04d.readout", run.chartIndices[0]);
  return SplitLines(ReadWhole(run.directory / "rec" / name));
}

bool Holds(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// 1/(s + 1) from 0.1 rad/s over 2 decades: grid point i of the first decade is
// 0.1 + (i - 1)·0.1/11. Two pins give the differences.
TEST(ChartCursorSession, FrequencyChartsReadTheExactResponse) {
  const std::string entry = "1\n0\n1\n1\n1\n1\n1\nS\n2\n1\n1E-1\n2\n";
  const ProgramRun run =
      RunProgram(entry + Repeat(kRight, 2) + " " + kShiftRight + " " + kLeft + "\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const std::vector<std::string> lines = Readouts(run);
  ASSERT_EQ(lines.size(), 6u);
  const auto expectAt = [&](const std::string& line, int i) {
    const double w = 0.1 + (i - 1) * 0.1 / 11;
    SCOPED_TRACE(line);
    EXPECT_TRUE(Holds(line, "ω = " + Six(w) + " rad/s"));
    EXPECT_TRUE(Holds(line, "modulo = " + Six(-10 * std::log10(1 + w * w)) + " dB"));
    EXPECT_TRUE(Holds(line, "fase = " + Six(-std::atan(w) * 180 / std::numbers::pi) + "°"));
    EXPECT_TRUE(Holds(line, "distanza da -1 = " + Six(std::sqrt((4 + w * w) / (1 + w * w)))));
    // |1 + F| only falls with w: its least is at the end of the range, 10 rad/s.
    EXPECT_TRUE(Holds(line, "distanza minima da -1 = " + Six(std::sqrt(104.0 / 101)) +
                                " a ω = 10 rad/s"));
  };
  expectAt(lines[0], 2);
  expectAt(lines[1], 3);
  expectAt(lines[3], 13);
  expectAt(lines[5], 12);
  EXPECT_EQ(lines[2], lines[1]);  // the first pin
  EXPECT_FALSE(Holds(lines[3], "Δω"));
  // The second pin: from point 3 to point 13, then still shown at point 12.
  const double w3 = 0.1 + 2 * 0.1 / 11, w13 = 0.1 + 12 * 0.1 / 11;
  const std::string delta = "Δω = " + Six(w13 - w3) + " rad/s   ΔdB = " +
                            Six(10 * std::log10((1 + w3 * w3) / (1 + w13 * w13)));
  EXPECT_EQ(lines[4], lines[3] + " | " + delta + "   Δfase = " +
                          Six((std::atan(w3) - std::atan(w13)) * 180 / std::numbers::pi) + "°");
  EXPECT_TRUE(Holds(lines[5], delta)) << lines[5];
}

// The step into 4/(s² + 2s + 4) over 10 s: sample i is at t = i/40, and
// y = 1 - e^(-t)(cos √3t + sin √3t/√3); overshoot e^(-π/√3), peak at π/√3.
TEST(ChartCursorSession, OscillogramReadsTheClosedFormAndTheStepReadouts) {
  const std::string entry = "1\n0\n4\n2\n1\n2\n4\n1\nS\n4\n1\n2\n3\n10\n";
  const ProgramRun run = RunProgram(entry + Repeat(kShiftRight, 4) + "m" + kRight + "\nN\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const std::vector<std::string> lines = Readouts(run);
  ASSERT_EQ(lines.size(), 6u);
  const auto y = [](double t) {
    const double wd = std::sqrt(3.0);
    return 1 - std::exp(-t) * (std::cos(wd * t) + std::sin(wd * t) / wd);
  };
  for (int k = 1; k <= 4; ++k) {
    const double t = k * 10 / 40.0;
    EXPECT_EQ(lines[k - 1], "t = " + Six(t) + " s   ingresso = 1   uscita = " + Six(y(t)));
  }
  const double overshoot = std::exp(-std::numbers::pi / std::sqrt(3.0));
  for (const std::string& line : {lines[4], lines[5]}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Holds(line, "sovraelongazione = " + Six(100 * overshoot) + " %"));
    EXPECT_TRUE(Holds(line, "picco = " + Six(1 + overshoot) + " a t = " +
                                Six(std::numbers::pi / std::sqrt(3.0)) + " s"));
  }
  EXPECT_TRUE(Holds(lines[5], "t = " + Six(41 * 10 / 400.0) + " s"));
}

// 1/(s(s² + 2s + 2)), direct locus up to 10 (K = k/30 at step k): `c` marks the crossing
// at K = 4, w = √2; the branch from the pole at 0 runs along the real axis, where each
// point s = -σ reads K = σ(σ² - 2σ + 2).
TEST(ChartCursorSession, LocusReadsTheGainOfTheMarkedPoint) {
  const std::string entry = "1\n0\n1\n3\n1\n2\n2\n0\n1\nS\n6\n1\n10\n";
  // Row 0 of the sweep is the open-loop poles in the finder's order: the branch of the
  // pole at 0 is found by stepping to each branch in turn.
  const ProgramRun run = RunProgram(entry + "c" + Repeat(kRight, 3) + kUp + kUp + kUp + "\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  const std::vector<std::string> lines = Readouts(run);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0],
            "attraversamento dell'asse immaginario 1 di 1: K = 4, ω = " + Six(std::sqrt(2.0)) +
                " rad/s | K = 4   s = 0 + j" + Six(std::sqrt(2.0)) + "   ζ = 0   ωn = " +
                Six(std::sqrt(2.0)) +
                " rad/s | poli: 0 + j1.41421; 0 - j1.41421; -2 | anello chiuso al limite di "
                "stabilità (poli sull'asse immaginario)");
  // Steps 121..123 after the crossing's step 120, on one of the three branches.
  for (int k = 1; k <= 3; ++k)
    EXPECT_TRUE(Holds(lines[k], "K = " + Six((120 + k) / 30.0) + "   s = ")) << lines[k];
  int onRealAxis = 0;
  for (int k = 4; k <= 6; ++k) {
    SCOPED_TRACE(lines[k]);
    EXPECT_TRUE(Holds(lines[k], "K = " + Six(123 / 30.0) + "   s = "));
    const std::size_t from = lines[k].find("s = ") + 4;
    const std::string s = lines[k].substr(from, lines[k].find("   ζ") - from);
    double sigma = 0;
    if (Holds(s, "j") || std::sscanf(s.c_str(), "-%lf", &sigma) != 1) continue;
    ++onRealAxis;
    EXPECT_NEAR(sigma * (sigma * sigma - 2 * sigma + 2), 123 / 30.0, 1e-4);
    EXPECT_TRUE(Holds(lines[k], "anello chiuso instabile"));
  }
  EXPECT_EQ(onRealAxis, 1);
}

// The cursor draws over a copy: the recorded chart is the same with or without it.
TEST(ChartCursorSession, RecordedChartIsTheSameWithTheCursorMoved) {
  const std::string entry = "1\n0\n1\n3\n1\n2\n2\n0\n1\nS\n6\n1\n10\n";
  const ProgramRun plain = RunProgram(entry + "\n0\n0\n");
  const ProgramRun moved = RunProgram(entry + "c " + Repeat(kShiftRight, 3) + " m\n0\n0\n");
  ASSERT_EQ(plain.charts.size(), 1u);
  ASSERT_EQ(moved.charts.size(), 1u);
  EXPECT_EQ(ReadWhole(plain.charts[0]), ReadWhole(moved.charts[0]));
  EXPECT_TRUE(Readouts(plain).empty());
  EXPECT_FALSE(fs::exists(fs::path(plain.charts[0]).replace_extension(".readout")));
  EXPECT_EQ(Readouts(moved).size(), 6u);
}

}  // namespace
}  // namespace talpore
