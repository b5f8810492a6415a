// The read-outs of `talpore analyze` (margins, Nyquist count, step metrics, locus
// read-outs) against the SciPy references of tests/fixtures/readouts.txt and closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "../support/readout_fixtures.h"
#include "tests/batch/batch_run.h"

namespace talpore {
namespace {

using nlohmann::json;
using testing::RunAnalyze;
using testing::TempFolder;

// 17 significant digits read back as the same double, so the program computes with the very number
// the fixture holds and the tight tolerances below compare like with like.
std::string Text(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// Joins c[0] to c[degree] with blanks, highest power first: degree 2 with 1, 3, 2 gives "1 3 2",
// that is s^2 + 3s + 2. Entries past the degree are not written.
std::string Polynomial(const CoeffArray& c, int degree) {
  std::string text;
  for (int i = 0; i <= degree; ++i) text += (i ? " " : "") + Text(c[i]);
  return text;
}

// The plant's options alone; each caller appends its own request to the returned vector.
std::vector<std::string> SystemArguments(const fixtures::System& s) {
  return {"--num", Polynomial(s.num, s.numDegree), "--den", Polynomial(s.den, s.denDegree)};
}

json Analyze(const TempFolder& folder, std::vector<std::string> args) {
  const auto run = RunAnalyze(folder, args);
  // EXPECT, not ASSERT: a fatal assertion can only stand in a function returning void, and this
  // one returns the document.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.exitCode == 0 ? run.Json() : json::object();
}

// A JSON read-out against a reference: inf is null with NAME_kind "infinite" beside it, a
// NaN reference (the fixtures' "none") null with the kind "none".
::testing::AssertionResult Agrees(const json& object, const std::string& name, double expected,
                                  double tolerance) {
  const json& field = object[name];
  // Decided before the tolerance is looked at, so callers may pass one computed from an infinite
  // or NaN reference.
  if (std::isinf(expected) || std::isnan(expected)) {
    const char* kind = std::isinf(expected) ? "infinite" : "none";
    // The empty default turns an absent NAME_kind into an ordinary mismatch; a null without its
    // kind fails here.
    if (field.is_null() && object.value(name + "_kind", "") == kind)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " is " << field << ", not null of kind "
                                         << kind;
  }
  // Must come before get<double>(), which throws on a null or a text. A null where a finite number
  // is expected ends here.
  if (!field.is_number()) return ::testing::AssertionFailure() << name << " is not a number";
  // The comparison includes equality, so a tolerance of 0, which a relative one becomes for a
  // reference of 0, asks for the exact value.
  if (std::fabs(field.get<double>() - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " " << field << " differs from " << expected;
}

TEST(AnalyzeReadouts, MarginsAndNyquistCountAgreeWithSciPy) {
  TempFolder folder;
  for (auto& line : fixtures::ReadReferenceLines("margins")) {
    SCOPED_TRACE(line.name);
    // Number() and ReadSystem() read forward along the line, so the gain has to be taken before
    // the system. Value(i) picks a reference result by its index.
    const double gain = line.Number();
    auto args = SystemArguments(line.ReadSystem());
    args.insert(args.end(), {"--gain", Text(gain), "--report"});
    const json doc = Analyze(folder, args);
    const json& m = doc["margins"];
    EXPECT_TRUE(Agrees(m, "gain_margin", line.Value(0), 1e-12 * line.Value(0)));
    EXPECT_TRUE(Agrees(m, "phase_margin_deg", line.Value(2), 1e-9));
    // The reference writes a missing crossover as infinity, while the program reports it as null
    // of kind "none". Agrees would ask for kind "infinite" here, so only the null is checked.
    if (std::isinf(line.Value(1))) {
      EXPECT_TRUE(m["phase_crossover_pulsation"].is_null());
    } else {
      // The 1 added to the pulsation keeps an absolute floor of 1e-12 under the tolerance when the
      // crossover is close to 0.
      EXPECT_TRUE(
          Agrees(m, "phase_crossover_pulsation", line.Value(1), 1e-12 * (1 + line.Value(1))));
      // The same margin in decibels: a gain margin of 2 must read about 6.02 dB.
      EXPECT_TRUE(Agrees(m, "gain_margin_db", 20 * std::log10(line.Value(0)), 1e-11));
    }
    if (std::isinf(line.Value(3))) {
      EXPECT_TRUE(m["gain_crossover_pulsation"].is_null());
    } else {
      EXPECT_TRUE(Agrees(m, "gain_crossover_pulsation", line.Value(3), 1e-12 * line.Value(3)));
    }
    EXPECT_TRUE(doc["nyquist"]["agrees_with_roots"].get<bool>());
  }
  for (auto& line : fixtures::ReadReferenceLines("nyquist")) {
    SCOPED_TRACE(line.name);
    const double gain = line.Number();
    auto args = SystemArguments(line.ReadSystem());
    args.insert(args.end(), {"--gain", Text(gain), "--report"});
    // Held by value, because [] gives a reference into the temporary document, which is gone at
    // the end of this statement.
    const json n = Analyze(folder, args)["nyquist"];
    const int p = static_cast<int>(line.Value(0)), z = static_cast<int>(line.Value(1));
    EXPECT_EQ(n["open_loop_rhp_poles"], p);
    // The Nyquist criterion Z = N + P, with clockwise turns counted as positive: two unstable
    // open-loop poles and a stable closed loop must give -2 encirclements.
    EXPECT_EQ(n["encirclements"], z - p);
    EXPECT_EQ(n["closed_loop_rhp_poles"], z);
    EXPECT_EQ(n["closed_loop_stable"], z == 0);
  }
}

TEST(AnalyzeReadouts, StepMetricsAgreeWithAFinelySampledSciPyStep) {
  TempFolder folder;
  for (auto& line : fixtures::ReadReferenceLines("step")) {
    SCOPED_TRACE(line.name);
    auto args = SystemArguments(line.ReadSystem());
    args.insert(args.end(), {"--step", "10"});
    const json s = Analyze(folder, args)["time"]["step_metrics"];
    EXPECT_TRUE(Agrees(s, "final_value", line.Value(0), 1e-14 * std::fabs(line.Value(0))));
    // Absolute tolerances, far wider than those of the closed-form tests, since these references
    // come from a sampled response.
    EXPECT_TRUE(Agrees(s, "rise_time", line.Value(1), 1e-6));
    EXPECT_TRUE(Agrees(s, "settling_time", line.Value(2), 1e-6));
    EXPECT_TRUE(Agrees(s, "overshoot_percent", line.Value(3), 1e-6));
    EXPECT_TRUE(Agrees(s, "undershoot_percent", line.Value(4), 1e-6));
    // The peak is held more tightly than its time: the curve is flat at the top, so a time error
    // of 2e-5 changes the height only by something of the order of its square.
    EXPECT_TRUE(Agrees(s, "peak", line.Value(5), 1e-8 * line.Value(5)));
    EXPECT_TRUE(Agrees(s, "peak_time", line.Value(6), 2e-5));
  }
}

// The closed loop of 1/(s(s+1)) with H = 1 is 1/(s^2 + s + 1): ζ = 1/2, wn = 1.
TEST(AnalyzeReadouts, StepMetricsOfTheClosedLoop) {
  TempFolder folder;
  const json s = Analyze(folder, {"--num", "1", "--den", "1 1 0", "--loop", "closed", "--step",
                                  "20"})["time"]["step_metrics"];
  const double pi = std::acos(-1.0);
  EXPECT_TRUE(Agrees(s, "final_value", 1.0, 1e-14));
  // Overshoot is 100·exp(-πζ/sqrt(1 - ζ²)); with ζ = 1/2 the exponent is -π/sqrt 3, which gives
  // about 16.3 %.
  EXPECT_TRUE(Agrees(s, "overshoot_percent", 100 * std::exp(-pi / std::sqrt(3.0)), 1e-11));
  // The first peak comes at π/(wn·sqrt(1 - ζ²)) = π/sqrt 0.75, about 3.63 s, well inside the 20 s
  // asked for.
  EXPECT_TRUE(Agrees(s, "peak_time", pi / std::sqrt(0.75), 1e-13));
  // Open, the same plant has no final value: every metric is none.
  const json open =
      Analyze(folder, {"--num", "1", "--den", "1 1 0", "--step", "20"})["time"]["step_metrics"];
  // The open plant answers a step with t - 1 + e^-t, which grows without bound.
  for (const char* field : {"final_value", "rise_time", "settling_time", "overshoot_percent",
                            "undershoot_percent", "peak", "peak_time"}) {
    EXPECT_TRUE(open[field].is_null()) << field;
    EXPECT_EQ(open[std::string(field) + "_kind"], "none") << field;
  }
}

// 1/(s(s^2 + 2s + 2)): K = 4 at w = sqrt 2; three asymptotes from -2/3; branches continuous.
TEST(AnalyzeReadouts, LocusReadoutsOfTheThirdOrderLoop) {
  TempFolder folder;
  const json l =
      Analyze(folder, {"--num", "1", "--den", "1 2 2 0", "--locus", "direct:30"})["locus"];
  ASSERT_EQ(l["axis_crossings"].size(), 1u);
  // From s^3 + 2s^2 + 2s + K at s = jw: the imaginary part 2w - w^3 vanishes at w = sqrt 2, and
  // the real part K - 2w^2 then gives K = 4.
  EXPECT_NEAR(l["axis_crossings"][0]["gain"].get<double>(), 4.0, 1e-14);
  EXPECT_NEAR(l["axis_crossings"][0]["pulsation"].get<double>(), std::sqrt(2.0), 1e-15);
  EXPECT_EQ(l["asymptotes"]["count"], 3);
  // The poles 0 and -1 ± j sum to -2 and there are no zeros, so the centroid is -2/3. The angles
  // are the odd multiples of 180/3 degrees.
  EXPECT_NEAR(l["asymptotes"]["centroid"].get<double>(), -2.0 / 3.0, 1e-15);
  EXPECT_EQ(l["asymptotes"]["angles_deg"], json::array({60, 180, 300}));
  // A break point needs dK/ds = 0, here 3s^2 + 4s + 2 = 0, which has no real root.
  EXPECT_TRUE(l["break_points"].empty());
  ASSERT_EQ(l["branches"].size(), 3u);
  for (const json& branch : l["branches"]) {
    // Both ends of 300 equal gain steps are kept, hence 301 points, 0.1 apart in K.
    ASSERT_EQ(branch.size(), 301u);
    for (std::size_t k = 1; k < branch.size(); ++k) {
      const double move =
          std::hypot(branch[k]["re"].get<double>() - branch[k - 1]["re"].get<double>(),
                     branch[k]["im"].get<double>() - branch[k - 1]["im"].get<double>());
      // Catches roots that trade branches between two gains: at K = 0 the roots are at least 1.41
      // apart, so a swap there would be a jump far above 0.2.
      EXPECT_LT(move, 0.2) << "step " << k;
    }
  }
  // (s + 3)/((s + 1)(s + 2)): away at -3 + sqrt 2, in at -3 - sqrt 2.
  const json b = Analyze(
      folder, {"--num", "1 3", "--den", "1 3 2", "--locus", "direct:100"})["locus"]["break_points"];
  // Setting dK/ds = 0 for K = -(s + 1)(s + 2)/(s + 3) gives s^2 + 6s + 7 = 0, so s = -3 ± sqrt 2.
  // The leftmost point is expected first, although its gain, 3 + 2 sqrt 2 or about 5.83, is the
  // larger one; the other's is about 0.17.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0]["kind"], "break_in");
  EXPECT_NEAR(b[0]["re"].get<double>(), -3 - std::sqrt(2.0), 1e-14);
  EXPECT_NEAR(b[0]["gain"].get<double>(), 3 + 2 * std::sqrt(2.0), 1e-13);
  EXPECT_EQ(b[1]["kind"], "break_away");
  EXPECT_NEAR(b[1]["re"].get<double>(), -3 + std::sqrt(2.0), 1e-14);
}

// Equal degrees, inverse locus: (s + 2)/(s + 3) loses its root at K = -1, which leaves a
// gap (null) in its branch, and crosses the origin at K = -1.5.
TEST(AnalyzeReadouts, InverseLocusOfEqualDegrees) {
  TempFolder folder;
  const json l =
      Analyze(folder, {"--num", "1 2", "--den", "1 3", "--locus", "inverse:10"})["locus"];
  ASSERT_EQ(l["branches"].size(), 1u);
  EXPECT_TRUE(l["branches"][0][30].is_null());  // K = -30·(10/300) = -1
  // The root is -(3 + 2K)/(1 + K). One step past K = -1 it is finite again, at about 28, so the
  // gap is a single sample wide.
  EXPECT_FALSE(l["branches"][0][31].is_null());
  // With as many zeros as poles no branch goes off along an asymptote, and the centroid, a
  // division by the difference in degree, has no value.
  EXPECT_EQ(l["asymptotes"]["count"], 0);
  EXPECT_TRUE(l["asymptotes"]["centroid"].is_null());
  ASSERT_EQ(l["axis_crossings"].size(), 1u);
  EXPECT_NEAR(l["axis_crossings"][0]["gain"].get<double>(), -1.5, 1e-15);
}

// The second argument names another fixture file than the one the tests above read by default.
std::vector<fixtures::ReferenceLine> CourseLines(const std::string& kind) {
  return fixtures::ReadReferenceLines(kind, "course_readouts.txt");
}

// The conditionally stable loop 80(s + 0.75)²/(s(s + 0.0625)²(s + 8)(s + 12)) among them:
// unstable when the gain is lowered below 0.442 or raised above 17.18.
TEST(AnalyzeReadouts, LoopPeaksAndMarginPairAgreeWithMpmath) {
  TempFolder folder;
  auto lines = CourseLines("loop");
  // Without this count a fixture section that yields no lines would pass the test with nothing
  // compared.
  ASSERT_EQ(lines.size(), 4u);
  for (auto& line : lines) {
    SCOPED_TRACE(line.name);
    const double gain = line.Number();
    auto args = SystemArguments(line.ReadSystem());
    args.insert(args.end(), {"--gain", Text(gain), "--report"});
    const json doc = Analyze(folder, args);
    // References into doc, which must stay alive as long as they are used.
    const json &m = doc["margins"], &c = doc["closed_loop"];
    auto relative = [&](std::size_t i) { return 1e-12 * std::fabs(line.Value(i)); };
    EXPECT_TRUE(Agrees(m, "lower_gain_margin", line.Value(0), relative(0)));
    EXPECT_TRUE(Agrees(m, "upper_gain_margin", line.Value(1), relative(1)));
    EXPECT_TRUE(Agrees(m, "delay_margin", line.Value(2), relative(2)));
    EXPECT_TRUE(Agrees(m, "modulus_margin", line.Value(3), relative(3)));
    // Looser than the peak's own value: near an extremum the curve is flat, so its height is known
    // to many more digits than its position. The two other peak pulsations below get the same
    // 1e-7.
    EXPECT_TRUE(Agrees(m, "modulus_margin_pulsation", line.Value(4), 1e-7 * line.Value(4)));
    // The sensitivity peak, max |1/(1 + L)|, is the reciprocal of the modulus margin, min |1 + L|:
    // a margin of 0.5 goes with a peak of 2.
    EXPECT_TRUE(Agrees(m, "sensitivity_peak", line.Value(5), relative(5)));
    EXPECT_TRUE(Agrees(m, "complementary_peak", line.Value(6), relative(6)));
    EXPECT_TRUE(Agrees(m, "complementary_peak_pulsation", line.Value(7), 1e-7 * line.Value(7)));
    EXPECT_TRUE(Agrees(c, "bandwidth", line.Value(8), relative(8)));
    EXPECT_TRUE(Agrees(c, "resonance_peak", line.Value(9), relative(9)));
    EXPECT_TRUE(Agrees(c, "resonance_pulsation", line.Value(10), 1e-7 * line.Value(10)));
  }
}

// Time constants 1/|σ| with multiplicity, and the dominant pole, of the conditionally stable
// loop's open loop: 0 (integrator), -0.0625 twice, -8, -12.
TEST(AnalyzeReadouts, PoleTimeConstantsAndDominantPole) {
  TempFolder folder;
  const json r = Analyze(folder, {"--num", "80 120 45", "--den",
                                  "1 20.125 98.50390625 12.078125 0.375 0", "--report"})["report"];
  // Sorted pairs of time constant and multiplicity, so the order in which the program lists the
  // poles does not matter.
  std::multiset<std::pair<double, int>> seen;
  for (const json& p : r["pole_readouts"]) {
    // -1 stands for the null of a pole on the axis; real time constants are positive, so it sorts
    // first on both sides.
    const double tau = p["time_constant"].is_null() ? -1 : p["time_constant"].get<double>();
    if (tau < 0) {
      EXPECT_EQ(p["time_constant_kind"], "infinite");
    }
    seen.insert({tau, p["multiplicity"].get<int>()});
  }
  // The double pole at -0.0625 is listed once for each copy, each time with multiplicity 2 and
  // time constant 1/0.0625 = 16.
  const std::multiset<std::pair<double, int>> expected = {
      {-1, 1}, {16, 2}, {16, 2}, {0.125, 1}, {1.0 / 12, 1}};
  // Equal sizes first, since the loop below moves both iterators but tests only the end of one.
  ASSERT_EQ(seen.size(), expected.size());
  // Compared pair by pair rather than with ==, because computed time constants carry rounding. The
  // two entries near 16 may sort either way, as both have multiplicity 2.
  for (auto a = seen.begin(), b = expected.begin(); a != seen.end(); ++a, ++b) {
    EXPECT_NEAR(a->first, b->first, 1e-12 * std::fabs(b->first));
    EXPECT_EQ(a->second, b->second);
  }
  EXPECT_EQ(r["dominant_pole"]["kind"], "real");
  EXPECT_EQ(r["dominant_pole"]["re"], 0);
  // A pair nearer the axis than the real pole dominates: 1/((s + 3)(s² + s + 4)).
  const json pair = Analyze(folder, {"--num", "1", "--den", "1 4 7 12"})["report"];
  // The pair is -0.5 ± 1.94j against the real pole at -3. It is given by its upper member, and its
  // time constant is 1/0.5 = 2.
  EXPECT_EQ(pair["dominant_pole"]["kind"], "pair");
  EXPECT_NEAR(pair["dominant_pole"]["re"].get<double>(), -0.5, 1e-14);
  EXPECT_GT(pair["dominant_pole"]["im"].get<double>(), 0);
  EXPECT_NEAR(pair["dominant_pole"]["time_constant"].get<double>(), 2, 1e-13);
}

TEST(AnalyzeReadouts, SineSteadyStateAndStepLimitsAgreeWithMpmath) {
  TempFolder folder;
  auto sineLines = CourseLines("sine");
  for (auto& line : sineLines) {
    SCOPED_TRACE(line.name);
    // Each initializer is complete before the next one starts, so the amplitude is read first and
    // the pulsation second.
    const double amplitude = line.Number(), pulsation = line.Number();
    auto args = SystemArguments(line.ReadSystem());
    args.insert(args.end(), {"--sine", Text(amplitude) + ":" + Text(pulsation)});
    const json s = Analyze(folder, args)["time"]["steady_state"];
    EXPECT_TRUE(Agrees(s, "amplitude", line.Value(0), 1e-14 * line.Value(0)));
    EXPECT_TRUE(Agrees(s, "phase_deg", line.Value(1), 1e-12 * std::fabs(line.Value(1))));
  }
  // A pole on the axis leaves no steady state.
  const json none =
      Analyze(folder, {"--num", "1", "--den", "1 0 4", "--sine", "1:1"})["time"]["steady_state"];
  // NaN asks for null with kind "none"; the tolerance plays no part.
  EXPECT_TRUE(Agrees(none, "amplitude", std::nan(""), 0));

  auto stepLines = CourseLines("step_options");
  for (auto& line : stepLines) {
    SCOPED_TRACE(line.name);
    const double band = line.Number(), low = line.Number(), high = line.Number();
    auto args = SystemArguments(line.ReadSystem());
    // --step stands without a value here, so the option after it is not taken as its duration.
    args.insert(args.end(), {"--step", "--settling-band", Text(band), "--rise-limits",
                             Text(low) + ":" + Text(high)});
    const json s = Analyze(folder, args)["time"]["step_metrics"];
    // Exact equality is sound because Text sends the band with enough digits to come back
    // unchanged.
    EXPECT_EQ(s["settling_band_percent"], band);
    // These references are not sampled, so the tolerance is 1e-12 relative instead of the 1e-6
    // used with the SciPy step.
    EXPECT_TRUE(Agrees(s, "rise_time", line.Value(1), 1e-12 * line.Value(1)));
    EXPECT_TRUE(Agrees(s, "settling_time", line.Value(2), 1e-12 * line.Value(2)));
    EXPECT_TRUE(Agrees(s, "overshoot_percent", line.Value(3), 1e-10));
  }
}

// Departure at each complex pole, arrival at each complex zero: the member above the axis
// as the reference gives it, the one below its mirror image.
TEST(AnalyzeReadouts, LocusAnglesAgreeWithMpmath) {
  TempFolder folder;
  auto anglesLines = CourseLines("angles");
  for (auto& line : anglesLines) {
    SCOPED_TRACE(line.name);
    const int sign = static_cast<int>(line.Number());
    auto args = SystemArguments(line.ReadSystem());
    args.insert(args.end(), {"--locus", std::string(sign > 0 ? "direct" : "inverse") + ":10"});
    const json l = Analyze(folder, args)["locus"];
    // Walks the reference values: a count, then re, im and angle for each singularity, first for
    // departures, then for arrivals. One departure and no arrival read as 1, re, im, angle, 0.
    std::size_t v = 0;
    for (const char* list : {"departure_angles", "arrival_angles"}) {
      const auto count = static_cast<std::size_t>(line.Value(v++));
      // The reference lists only the upper member of each conjugate pair, the program both.
      ASSERT_EQ(l[list].size(), 2 * count) << list;
      for (std::size_t i = 0; i < count; ++i, v += 3) {
        int found = 0;
        for (const json& a : l[list]) {
          const double re = a["re"].get<double>(), im = a["im"].get<double>();
          // Entries are matched by position, not by order. Comparing |im| lets both members of the
          // pair through.
          if (std::fabs(re - line.Value(v)) > 1e-12 ||
              std::fabs(std::fabs(im) - line.Value(v + 1)) > 1e-12)
            continue;
          ++found;
          // Mirroring in the real axis changes the sign of the angle, so the lower member is
          // expected at minus the reference.
          const double expected = im > 0 ? line.Value(v + 2) : -line.Value(v + 2);
          EXPECT_NEAR(a["angle_deg"].get<double>(), expected, 1e-10) << list;
        }
        // Makes sure both members were really compared; with no match the loop above would check
        // nothing.
        EXPECT_EQ(found, 2) << list << " " << i;
      }
    }
  }
}

// One type per field: every read-out is a number or null, with NAME_kind beside a null; no
// text stands where a number does. The units say what the numbers are measured in.
TEST(AnalyzeReadouts, EveryReadoutIsANumberOrANullWithItsKind) {
  TempFolder folder;
  const json doc = Analyze(folder, {"--num", "1", "--den", "1 2 3 4", "--report", "--bode",
                                    "0.1:2", "--step", "--locus", "direct:30"});
  EXPECT_EQ(doc["version"], 2);
  EXPECT_EQ(doc["units"]["pulsation"], "rad/s");
  EXPECT_EQ(doc["units"]["time"], "s");
  // Pointers, because an array cannot hold references and copies of the sections are not needed.
  const json* sections[] = {&doc["margins"], &doc["closed_loop"], &doc["time"]["step_metrics"]};
  for (const json* section : sections) {
    for (const auto& [key, value] : section->items()) {
      SCOPED_TRACE(key);
      // The length test keeps key.size() - 5, which is unsigned, from wrapping round on a short
      // key.
      if (key.size() > 5 && key.compare(key.size() - 5, 5, "_kind") == 0) {
        EXPECT_TRUE(value == "infinite" || value == "none") << value;
        // The converse of the branch below: a kind may stand only beside a null. For
        // "gain_margin_kind" the field looked up is "gain_margin".
        EXPECT_TRUE((*section)[key.substr(0, key.size() - 5)].is_null());
      } else if (value.is_null()) {
        EXPECT_TRUE(section->contains(key + "_kind"));
      } else {
        EXPECT_TRUE(value.is_number() || value.is_array()) << value;
      }
    }
  }
  // No phase crossover beside an unbounded gain margin: null of kind infinite, not a text.
  const json m = Analyze(folder, {"--num", "1", "--den", "1 1", "--report"})["margins"];
  // The phase of 1/(s + 1) stays above -90 degrees, so it never reaches -180: no gain, however
  // large, makes the loop unstable.
  EXPECT_TRUE(Agrees(m, "gain_margin", INFINITY, 0));
  EXPECT_TRUE(Agrees(m, "phase_crossover_pulsation", std::nan(""), 0));
}

// In CSV the read-outs that have no number say "infinite" or "none".
TEST(AnalyzeReadouts, CsvTablesSpellInfiniteAndNone) {
  TempFolder folder;
  const auto run =
      RunAnalyze(folder, {"--num", "1", "--den", "1 2 3 4", "--report", "--step", "5", "--locus",
                          "direct:30", "--format", "csv", "--out", folder / "out"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string margins = testing::ReadFile(folder.path() / "out/margins.csv");
  // |L(jw)| of this plant peaks at about 0.82, near w = 1.53, and so never reaches 1: there is no
  // gain crossover and the phase margin is unbounded. The line end in the searched texts pins the
  // whole value.
  EXPECT_NE(margins.find("phase_margin_deg,infinite\n"), std::string::npos) << margins;
  EXPECT_NE(margins.find("gain_crossover_pulsation,none\n"), std::string::npos) << margins;
  // s^3 + 2s^2 + 3s + 4 + K reaches the axis when 2·3 = 4 + K, so K = 2, at w = sqrt 3. The axis
  // crossing in the locus table below is the same point.
  EXPECT_NE(margins.find("gain_margin,2\n"), std::string::npos) << margins;
  const std::string nyquist = testing::ReadFile(folder.path() / "out/nyquist.csv");
  EXPECT_NE(nyquist.find("closed_loop_stable,true\n"), std::string::npos) << nyquist;
  EXPECT_NE(nyquist.find("encirclements,0\n"), std::string::npos) << nyquist;
  const std::string points = testing::ReadFile(folder.path() / "out/locus_points.csv");
  EXPECT_NE(points.find("axis_crossing,0,1.7320508075688772,2,\n"), std::string::npos) << points;
  const std::string branches = testing::ReadFile(folder.path() / "out/locus_branches.csv");
  // rfind with position 0 can match only at the very start, so this checks that the header is the
  // first line.
  EXPECT_EQ(branches.rfind("step,gain,branch,re,im\n", 0), 0u);
  // The final value of the unit step is the plant at s = 0, 1/4.
  EXPECT_NE(testing::ReadFile(folder.path() / "out/step_metrics.csv").find("final_value,0.25\n"),
            std::string::npos);
}

}  // namespace
}  // namespace talpore
