// `talpore analyze` against independent references: SciPy fixtures
// (scripts/make_batch_fixtures.py) and closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>

#include "tests/batch/batch_run.h"

namespace talpore {
namespace {

using nlohmann::json;
using testing::RunAnalyze;
using testing::TempFolder;

// ReadFile gives empty text when the file can't be opened, and json::parse throws on that, so a
// missing fixture fails the test instead of leaving it with no cases.
json References() {
  return json::parse(testing::ReadFile(std::string(TALPORE_FIXTURES) + "/batch_references.json"));
}

std::string Polynomial(const json& coefficients) {
  std::ostringstream text;
  // Seventeen significant digits bring any double back unchanged from its decimal text, so the
  // program starts from exactly the coefficients the reference was computed with.
  text.precision(17);
  for (const auto& c : coefficients) text << c.get<double>() << ' ';
  return text.str();
}

std::vector<std::string> ArgumentsOf(const json& c) {
  std::ostringstream range, gain;
  range.precision(17);
  // The pair [0.1, 2] becomes 0.10000000000000001:2, a start at full precision and an integer
  // after the colon.
  range << c["bode"][0].get<double>() << ':' << c["bode"][1].get<int>();
  gain.precision(17);
  gain << c["gain"].get<double>();
  std::vector<std::string> args = {"--num",    Polynomial(c["num"]),
                                   "--den",    Polynomial(c["den"]),
                                   "--gain",   gain.str(),
                                   "--loop",   c["loop"],
                                   "--report", "--bode",
                                   range.str()};
  if (c.contains("input")) {
    const json& in = c["input"];
    std::ostringstream value;
    value.precision(17);
    // The fixture puts a sine's duration first while the option wants it last: ["sine", 5, 1, 2]
    // gives --sine 1:2:5. Any other input has a single value, so ["step", 10] gives --step 10.
    if (in[0] == "sine") {
      value << in[2].get<double>() << ':' << in[3].get<double>() << ':' << in[1].get<double>();
    } else {
      value << in[1].get<double>();
    }
    args.push_back("--" + in[0].get<std::string>());
    args.push_back(value.str());
  }
  return args;
}

// Every reference root has a root of the output within the tolerance (multiple roots
// are ill-conditioned, hence the loose bound).
void ExpectSameRoots(const json& reference, const json& roots, const std::string& what) {
  // The matching below pairs roots one to one, which needs equal counts. A failed ASSERT returns
  // from this function only, so the caller goes on to its next comparison.
  ASSERT_EQ(roots.size(), reference.size()) << what;
  // An output root may serve one reference root only. Without this, a double root at -1 in the
  // reference would be satisfied twice by a single output root at -1.
  std::vector<bool> used(roots.size(), false);
  for (const auto& r : reference) {
    const std::complex<double> want(r[0].get<double>(), r[1].get<double>());
    // One past the end stands for "no free root found", which the ASSERT after the search catches
    // before the index is used.
    std::size_t best = roots.size();
    double bestDistance = 1e300;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      const std::complex<double> got(roots[i]["re"].get<double>(), roots[i]["im"].get<double>());
      if (!used[i] && std::abs(got - want) < bestDistance) {
        best = i;
        bestDistance = std::abs(got - want);
      }
    }
    ASSERT_LT(best, roots.size());
    used[best] = true;
    // The bound is relative for large roots and absolute below modulus 1: a root at 100 may be off
    // by 1e-5, one at 0.01 by 1e-7.
    EXPECT_LT(bestDistance, 1e-7 * std::max(1.0, std::abs(want))) << what << " root " << want;
    const json& got = roots[best];
    // Pulsation and damping are recomputed from the printed root, not from the reference, so the
    // root's own error drops out and 1e-15 is enough. For -3 + 4j the values are 5 and 0.6; a root
    // at the origin has damping 0, which avoids 0/0.
    const double wn = std::hypot(got["re"].get<double>(), got["im"].get<double>());
    EXPECT_NEAR(got["natural_pulsation"].get<double>(), wn, 1e-15 * std::max(1.0, wn));
    EXPECT_NEAR(got["damping"].get<double>(), wn == 0 ? 0 : -got["re"].get<double>() / wn, 1e-15);
  }
}

TEST(AnalyzeReferences, ReportFrequencyAndSamplesAgreeWithSciPy) {
  const json references = References();
  ASSERT_FALSE(references["cases"].empty());
  for (const json& c : references["cases"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    TempFolder folder;
    const auto run = RunAnalyze(folder, ArgumentsOf(c));
    // Checked before the output is parsed, so that a refused run shows its error text instead of a
    // JSON exception. The ASSERT ends the whole test, and later cases are not run.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json doc = run.Json();
    EXPECT_EQ(doc["version"], 2);

    for (const char* part : {"numerator", "denominator"}) {
      // The fixture's keys are shorter than the program's: numerator is compared with working_num,
      // denominator with working_den.
      const json& want = c[std::string("working_") + (part[0] == 'n' ? "num" : "den")];
      const json& got = doc["working"][part];
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_DOUBLE_EQ(got[i].get<double>(), want[i].get<double>());
    }
    ExpectSameRoots(c["zeros"], doc["report"]["zeros"], "zeros");
    ExpectSameRoots(c["poles"], doc["report"]["poles"], "poles");

    const json& f = doc["frequency"];
    const json& ref = c["frequency"];
    // The loop indexes the output's arrays by the reference's length, so the point counts have to
    // agree first.
    ASSERT_EQ(f["point_count"], ref["pulsation"].size());
    for (std::size_t i = 0; i < ref["pulsation"].size(); ++i) {
      const double w = ref["pulsation"][i].get<double>();
      // The grid takes its decade starts from e^(k ln 10): a few ulps off the powers of 10.
      EXPECT_NEAR(f["pulsation"][i].get<double>(), w, 2e-15 * w) << i;
      const std::complex<double> g(ref["re"][i].get<double>(), ref["im"][i].get<double>());
      const std::complex<double> got(f["re"][i].get<double>(), f["im"][i].get<double>());
      // The error is measured on the complex value against |G|. For G = 1e-9 + 1j the real part
      // may thus be off by 1e-12, where a relative bound of its own would ask for 1e-21.
      EXPECT_LE(std::abs(got - g), 1e-12 * std::abs(g)) << "G(jw) at w = " << w;
      const double db = ref["magnitude_db"][i].get<double>();
      EXPECT_NEAR(f["magnitude_db"][i].get<double>(), db, 1e-12 * std::max(1.0, std::fabs(db)))
          << "w = " << w;
      // The phase in its window, congruent to arg G.
      const double phase = f["phase_rad"][i].get<double>();
      EXPECT_GT(phase, -2 * M_PI);
      EXPECT_LT(phase, 2 * M_PI);
      // std::arg stays within [-pi, pi] while the program's phase may lie a whole turn away. The
      // remainder removes that turn: a phase of -3pi/2 against an arg of pi/2 differs by -2pi,
      // which reduces to 0.
      EXPECT_NEAR(std::remainder(phase - std::arg(g), 2 * M_PI), 0, 1e-12);
      EXPECT_NEAR(f["phase_deg"][i].get<double>(), phase * 180 / M_PI, 1e-12);
    }

    if (!c.contains("samples")) continue;
    const json& s = doc["time"]["samples"];
    const json& want = c["samples"];
    // A closed form is exact; SciPy's own integration is good to about 1e-10.
    const double tolerance = want["source"] == "closed form" ? 1e-12 : 1e-8;
    // The tolerance is relative to the largest reference sample, because samples near a zero
    // crossing can't meet a relative bound of their own. With a peak of 2, a closed form allows
    // 2e-12 at every instant.
    double scale = 0;
    for (const auto& y : want["output"]) scale = std::max(scale, std::fabs(y.get<double>()));
    // 400 intervals and the starting instant.
    ASSERT_EQ(s["time"].size(), 401u);
    for (std::size_t i = 0; i < 401; ++i) {
      EXPECT_NEAR(s["time"][i].get<double>(), want["time"][i].get<double>(), 1e-14);
      EXPECT_NEAR(s["output"][i].get<double>(), want["output"][i].get<double>(), tolerance * scale)
          << "t = " << want["time"][i];
    }
  }
}

struct ReportCase {
  std::vector<std::string> args;
  bool stable;
  int type, derivativeActions;
  const char* gainKind;
  // The ratio of the lowest non-zero coefficients of the working numerator and denominator: 2/(s^2
  // + s) gives 2/1, s/(s + 1) gives 1/1, and 2/(s + 3) gives 2/3.
  double gainValue;
};

TEST(AnalyzeReferences, ReportVerdictTypeAndGainInClosedForm) {
  const std::vector<ReportCase> cases = {
      // 2/(s^2 + s): poles 0 and -1, a velocity gain of H·1/1.
      {{"--num", "1", "--den", "1 1 0", "--gain", "2"}, false, 1, 0, "velocity", 2},
      // s/(s + 1): one pure derivative action, stable.
      {{"--num", "1 0", "--den", "1 1"}, true, 0, 1, "low_order_ratio", 1},
      // 2/(s + 1) closed with H = 1: 2/(s + 3), static gain 2/3.
      {{"--num", "2", "--den", "1 1", "--loop", "closed"}, true, 0, 0, "static", 2.0 / 3},
      // 1/(s^2 + 1): poles ±j count as unstable.
      {{"--num", "1", "--den", "1 0 1"}, false, 0, 0, "static", 1},
      // 3/(s^2 (s + 1)): type 2, acceleration gain 3.
      {{"--num", "3", "--den", "1 1 0 0"}, false, 2, 0, "acceleration", 3},
  };
  for (const ReportCase& c : cases) {
    // Index 3 is the denominator's text, so every case has to begin with --num and --den in that
    // order.
    SCOPED_TRACE(c.args[3]);
    TempFolder folder;
    const auto run = RunAnalyze(folder, c.args);  // the report alone when nothing else is asked
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Json() returns a temporary, so the section is copied; a reference to it would dangle after
    // this statement.
    const json r = run.Json()["report"];
    EXPECT_EQ(r["asymptotically_stable"], c.stable);
    EXPECT_EQ(r["system_type"], c.type);
    EXPECT_EQ(r["derivative_actions"], c.derivativeActions);
    EXPECT_EQ(r["gain"]["kind"], c.gainKind);
    EXPECT_NEAR(r["gain"]["value"].get<double>(), c.gainValue, 1e-15);
    // Roots on the jw axis (1/(s^2 + 1)) are undamped: 0, never written as -0.
    EXPECT_EQ(run.out.find("\"damping\": -0"), std::string::npos) << run.out;
  }
}

TEST(AnalyzeReferences, PartialFractionsOfKnownExpansions) {
  TempFolder folder;
  // 1/(s + 1) with sin t: 0.5/(s + 1) and the pair 0 - j with -0.25 + 0.25j, so
  // y = 0.5 e^(-t) - 0.5 cos t + 0.5 sin t.
  auto run = RunAnalyze(folder, {"--num", "1", "--den", "1 1", "--sine", "1:1:5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json t = run.Json()["time"];
  ASSERT_EQ(t["terms"].size(), 2u);
  EXPECT_EQ(t["terms"][0]["kind"], "real_pole");
  // The residue at -1 of 1/((s + 1)(s^2 + 1)) is 1/((-1)^2 + 1) = 0.5.
  EXPECT_NEAR(t["terms"][0]["coefficient"]["re"].get<double>(), 0.5, 1e-15);
  EXPECT_EQ(t["terms"][1]["kind"], "complex_pair");
  EXPECT_NEAR(t["terms"][1]["pole"]["re"].get<double>(), 0, 1e-15);
  // The pair is represented by its member below the real axis. The conjugate pole would carry
  // -0.25 - 0.25j, so the signs of the pole and of the coefficient belong together.
  EXPECT_NEAR(t["terms"][1]["pole"]["im"].get<double>(), -1, 1e-15);
  EXPECT_NEAR(t["terms"][1]["coefficient"]["re"].get<double>(), -0.25, 1e-15);
  EXPECT_NEAR(t["terms"][1]["coefficient"]["im"].get<double>(), 0.25, 1e-15);
  for (int i = 0; i <= 400; ++i) {
    const double x = t["samples"]["time"][i].get<double>();
    EXPECT_NEAR(t["samples"]["output"][i].get<double>(),
                0.5 * std::exp(-x) - 0.5 * std::cos(x) + 0.5 * std::sin(x), 1e-14);
  }

  // (s + 2)/(s + 1), impulse: the direct term 1 and 1/(s + 1); δ(t) is not sampled.
  run = RunAnalyze(folder, {"--num", "1 2", "--den", "1 1", "--impulse", "4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  t = run.Json()["time"];
  EXPECT_EQ(t["direct_term"], 1.0);
  ASSERT_EQ(t["terms"].size(), 2u);
  EXPECT_EQ(t["terms"][0]["kind"], "direct");
  EXPECT_EQ(t["terms"][0]["antitransform"], "1*delta(t)");
  EXPECT_EQ(t["terms"][1]["fraction"], "1/(s + 1)");
  EXPECT_EQ(t["terms"][1]["antitransform"], "1*exp(-1*t)");
  // The sample at t = 0 is exp(0) = 1 alone; the direct term adds nothing to it.
  EXPECT_EQ(t["samples"]["output"][0], 1.0);

  // 1/s^3, impulse: t^2/2, one term at the origin of power 3.
  run = RunAnalyze(folder, {"--num", "1", "--den", "1 0 0 0", "--impulse"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  t = run.Json()["time"];
  EXPECT_FALSE(t.contains("samples"));  // no duration, no samples
  // The three coinciding poles give one term of power 3, and the factorial stays written out as 2!
  // instead of being divided into the coefficient.
  EXPECT_EQ(t["terms"][0]["fraction"], "1/s^3");
  EXPECT_EQ(t["terms"][0]["antitransform"], "1*t^2/2!");
}

TEST(AnalyzeReferences, EveryLocusRootSolvesTheClosedLoopCharacteristicEquation) {
  TempFolder folder;
  // 1/(s(s + 2)): the branches meet at -1 for K = 1.
  for (const std::string kind : {"direct", "inverse"}) {
    const auto run = RunAnalyze(folder, {"--num", "1", "--den", "1 2 0", "--locus", kind + ":30"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json l = run.Json()["locus"];
    EXPECT_EQ(l["kind"], kind);
    ASSERT_EQ(l["steps"].size(), 301u);
    for (int k = 0; k <= 300; ++k) {
      const json& step = l["steps"][k];
      const double gain = step["gain"].get<double>();
      // 300 steps cover gains from 0 to 30 in magnitude, so step k has 0.1 k, negative for the
      // inverse locus. Step 10 is K = 1.
      EXPECT_NEAR(gain, (kind == "direct" ? 0.1 : -0.1) * k, 1e-12);
      ASSERT_EQ(step["roots"].size(), 2u);
      for (const auto& r : step["roots"]) {
        const std::complex<double> s(r["re"].get<double>(), r["im"].get<double>());
        // The residual of s(s + 2) + K = 0 is bounded by the size of its terms, std::norm being
        // |s|^2. At K = 30 the roots are -1 ± j sqrt(29), |s|^2 is 30, and the bound is 61e-12.
        EXPECT_LT(std::abs(s * s + 2.0 * s + gain), 1e-12 * (1 + std::norm(s) + std::fabs(gain)))
            << "K = " << gain;
      }
    }
    if (kind == "direct") {
      // Near a double root an error e in the coefficients moves the roots by about sqrt(e): 1e-15
      // becomes 3e-8, so 1e-12 can't be asked here.
      for (const auto& r : l["steps"][10]["roots"])
        EXPECT_NEAR(r["re"].get<double>(), -1, 1e-7);  // the double root of s^2 + 2s + 1
    }
  }
}

}  // namespace
}  // namespace talpore
