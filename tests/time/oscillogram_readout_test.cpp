/*
 * Checks the values read off the oscillogram at a chosen time, and the Italian lines that present
 * them. A transfer function, its poles and an input are expanded into an output transform, which
 * is then read at single times and compared with closed forms worked out by hand. The text tests
 * pass such readings, or the metrics of a step response, through the formatters and compare the
 * strings with the default texts.
 */
#include "time/oscillogram_readout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "time/time_response.h"

namespace talpore {
namespace {

// The closed forms are plain function pointers, so only lambdas without captures fit. That is why
// the impulse case computes √3 again instead of using sq3.
struct Case {
  const char* name;
  TransferFunction working;
  RootSet poles;
  InputSignal input;
  double (*output)(double t);  // the closed form of y(t)
  double (*inputAt)(double t);
};

// Roots are stored from index 1, hence the increment before the assignments; slot 0 keeps its
// initial value.
RootSet Poles(std::initializer_list<Complex> roots) {
  RootSet r;
  int i = 0;
  for (const Complex p : roots) ++i, r.re[i] = p.re, r.im[i] = p.im;
  return r;
}

// 4/(s² + 2s + 4): wn = 2, ζ = 0.5, wd = √3; step response
// 1 - e^(-t)·(cos √3t + sin √3t / √3).
double PairStep(double t) {
  const double wd = std::sqrt(3.0);
  return 1 - std::exp(-t) * (std::cos(wd * t) + std::sin(wd * t) / wd);
}

// 1/(s + 1) driven by sin 2t: (2e^(-t) + sin 2t - 2 cos 2t)/5.
double FirstOrderSine(double t) {
  // At t = 0 this is (2 + 0 - 2)/5 = 0, as expected of a system starting at rest.
  return (2 * std::exp(-t) + std::sin(2 * t) - 2 * std::cos(2 * t)) / 5;
}

TEST(OscillogramReadout, InputAndOutputFollowTheirClosedForms) {
  const double sq3 = std::sqrt(3.0);
  // Polynomials run from the highest power down: {1, 2, 4} is s² + 2s + 4, after the two degrees.
  // An input is kind, amplitude and pulsation, so {3, 1, 2} is sin 2t.
  const Case cases[] = {
      {"first-order step", {0, 1, {1}, {1, 1}}, Poles({{-1, 0}}), {2, 1, 1},
       [](double t) { return 1 - std::exp(-t); }, [](double) { return 1.0; }},
      {"pair step", {0, 2, {4}, {1, 2, 4}}, Poles({{-1, sq3}, {-1, -sq3}}), {2, 1, 1}, PairStep,
       [](double) { return 1.0; }},
      {"pair impulse", {0, 2, {4}, {1, 2, 4}}, Poles({{-1, sq3}, {-1, -sq3}}), {1, 1, 1},
       [](double t) { return 4 / std::sqrt(3.0) * std::exp(-t) * std::sin(std::sqrt(3.0) * t); },
       [](double) { return 0.0; }},
      {"first-order sine", {0, 1, {1}, {1, 1}}, Poles({{-1, 0}}), {3, 1, 2}, FirstOrderSine,
       [](double t) { return std::sin(2 * t); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutputTransform transform = ExpandOutputTransform(c.working, c.poles, c.input);
    // The times are all above 0, where even the impulse has an input value, namely 0.
    for (const double t : {0.013, 0.5, 1.7, 4.25, 9.0}) {
      const OscillogramReadout r = ReadOscillogramAt(transform, t);
      EXPECT_EQ(r.time, t);
      EXPECT_NEAR(r.output, c.output(t), 1e-13);
      ASSERT_TRUE(r.input.has_value());
      EXPECT_NEAR(*r.input, c.inputAt(t), 1e-15);
    }
  }
}

TEST(OscillogramReadout, LinesAndDifferences) {
  const OutputTransform transform =
      ExpandOutputTransform({0, 1, {1}, {1, 1}}, Poles({{-1, 0}}), {1, 1, 1});
  // The impulse has no value at 0 itself.
  EXPECT_EQ(OscillogramReadoutLines(ReadOscillogramAt(transform, 0), DefaultTexts())[0],
            "t = 0 s   ingresso = δ(t)   uscita = 1");
  // The difference is the second reading minus the first: e^(-t) falls from 1 at 0 to 0.5 at ln 2,
  // hence -0.5.
  EXPECT_EQ(OscillogramDifferenceLine(ReadOscillogramAt(transform, 0),
                                      ReadOscillogramAt(transform, std::log(2.0)), DefaultTexts()),
            "Δt = 0.693147 s   Δy = -0.5");
}

// ζ = 0.5, wn = 2: overshoot e^(-π/√3) = 16.3034 %, peak at π/√3 s.
TEST(OscillogramReadout, StepMetricsLines) {
  FixedSeedRandom random(1);
  const StepMetrics m = ComputeStepMetrics(StepClosedForm({0, 2, {4}, {1, 2, 4}}, random));
  const std::vector<std::string> lines = StepMetricsLines(m, DefaultTexts());
  ASSERT_EQ(lines.size(), 2u);
  // substr counts bytes, and the first 51 are plain ASCII. The peak is 1 + 0.163034 with a final
  // value of 1.
  EXPECT_EQ(lines[1].substr(0, 51), "sovraelongazione = 16.3034 %   picco = 1.16303 a t ");
  EXPECT_NE(lines[1].find("a t = 1.8138 s"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace talpore
