/*
 * Computes the read-outs of a run and renders them twice, as JSON fields and as CSV tables.
 * ComputeReadouts fills the optional members of a ReadoutResults from the finished analyses;
 * AddReadoutFields and AddReadoutTables run later, read results.readouts and skip what is absent.
 * Between the two stand the lists of Field: Json turns a list into an object and Table turns the
 * same list into rows. The overloads of Json and Text decide how a number, a missing value or an
 * infinite one is spelled. Roots, poles and time constants are indexed from 1, while branches,
 * crossings, break points and angles start at 0.
 */
#include "batch/readouts.h"

#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <variant>

#include "batch/number_text.h"
#include "frequency/exact_response.h"
#include "numeric/portable_math.h"

namespace talpore {
namespace {

// A number the computation could not make finite is not shown as one.
JsonDocument Json(double v) {
  if (std::isfinite(v)) return v;
  return nullptr;
}

// Null unless a number; Put adds the kind beside it.
JsonDocument Json(const Readout& r) { return r.HasValue() ? Json(r.value) : nullptr; }

// NaN and both infinities all come out as "none" here; the word "infinite" is kept for a Readout
// whose kind says so.
std::string Text(double v) { return std::isfinite(v) ? ShortestText(v) : "none"; }

// A read-out of kind kValue still passes through Text(double), so a value that is not finite
// prints "none" too. kNone leaves the switch and reaches the last return.
std::string Text(const Readout& r) {
  switch (r.kind) {
    case Readout::Kind::kValue:
      return Text(r.value);
    case Readout::Kind::kInfinite:
      return "infinite";
    case Readout::Kind::kNone:
      break;
  }
  return "none";
}

std::string Text(int v) { return std::to_string(v); }
// Without this overload a bool would be promoted to int and print as "1" or "0".
std::string Text(bool v) { return v ? "true" : "false"; }

// Serves both the "kind" of a JSON break point and the first column of the CSV table
// "locus_points", so the two agree.
const char* BreakName(BreakKind kind) {
  switch (kind) {
    case BreakKind::kBreakAway:
      return "break_away";
    case BreakKind::kBreakIn:
      return "break_in";
    case BreakKind::kMeeting:
      break;
  }
  return "meeting";
}

// A field of a read-out table. One list serves the JSON object and the CSV table, so the
// two outputs name and order the fields alike.
struct Field {
  // A borrowed pointer, not a copy: the lists below give string literals, which outlive them. It
  // becomes the JSON key and the CSV "field" cell.
  const char* name;
  // A further alternative would need a Text overload for Table and a fitting branch in the visitor
  // of Json(fields).
  std::variant<Readout, int, bool> value;
};

// Draws on both structures, so its callers test that margins and peaks are both present before
// they dereference them.
std::vector<Field> MarginFields(const StabilityMargins& m, const LoopPeaks& p) {
  return {{"gain_margin", m.gainMargin},
          {"gain_margin_db", m.gainMarginDb},
          {"phase_crossover_pulsation", m.phaseCrossover},
          {"phase_margin_deg", m.phaseMargin},
          {"gain_crossover_pulsation", m.gainCrossover},
          {"lower_gain_margin", m.lowerGainMargin},
          {"lower_gain_margin_db", m.lowerGainMarginDb},
          {"upper_gain_margin", m.upperGainMargin},
          {"upper_gain_margin_db", m.upperGainMarginDb},
          {"delay_margin", m.delayMargin},
          {"delay_margin_pulsation", m.delayMarginPulsation},
          {"modulus_margin", p.modulusMargin},
          {"modulus_margin_pulsation", p.modulusMarginPulsation},
          {"sensitivity_peak", p.sensitivityPeak},
          {"complementary_peak", p.complementaryPeak},
          {"complementary_peak_pulsation", p.complementaryPulsation}};
}

// Needs the peaks alone, and so is kept apart from MarginFields, though both take fields from
// LoopPeaks.
std::vector<Field> ClosedLoopFields(const LoopPeaks& p) {
  return {{"bandwidth", p.bandwidth},
          {"resonance_peak", p.resonancePeak},
          {"resonance_pulsation", p.resonancePulsation}};
}

std::vector<Field> SineFields(const SineSteadyState& s) {
  return {{"amplitude", s.amplitude}, {"phase_deg", s.phaseDeg}};
}

std::vector<Field> NyquistFields(const NyquistCount& n) {
  return {{"open_loop_rhp_poles", n.openLoopRightPoles},
          {"encirclements", n.encirclements},
          {"closed_loop_rhp_poles", n.closedLoopRightPoles},
          {"closed_loop_stable", n.closedLoopStable},
          {"roots_rhp", n.rootsRightHalf},
          {"roots_on_axis", n.rootsOnAxis},
          {"agrees_with_roots", n.agreesWithRoots}};
}

// The first three fields repeat the limits the metrics were computed with, so that the times can
// be read without knowing the request. Limits are held as fractions and shown as percentages: a
// settlingBand of 0.05 is written as 5.
std::vector<Field> StepFields(const StepMetrics& s, const StepLimits& limits) {
  return {{"settling_band_percent", Readout::Of(100 * limits.settlingBand)},
          {"rise_low_percent", Readout::Of(100 * limits.riseLow)},
          {"rise_high_percent", Readout::Of(100 * limits.riseHigh)},
          {"final_value", s.finalValue},
          {"rise_time", s.riseTime},
          {"settling_time", s.settlingTime},
          {"overshoot_percent", s.overshoot},
          {"undershoot_percent", s.undershoot},
          {"peak", s.peak},
          {"peak_time", s.peakTime}};
}

// Put calls this for a read-out without a value; given one that has a value it would answer
// "none".
const char* KindName(const Readout& r) {
  return r.kind == Readout::Kind::kInfinite ? "infinite" : "none";
}

// A read-out is a number or null, never a text: beside a null, NAME_kind says why.
void Put(JsonDocument& object, const std::string& name, const Readout& r) {
  // An infinite gain margin, for example, gives "gain_margin": null and beside it
  // "gain_margin_kind": "infinite"; a read-out with a value gets no second key.
  object[name] = Json(r);
  if (!r.HasValue()) object[name + "_kind"] = KindName(r);
}

// Visits the variant of each field. The branch has to be chosen at compile time, because Put
// accepts a Readout and would not compile for the int and bool alternatives, which are stored
// directly as a JSON number or true/false.
JsonDocument Json(const std::vector<Field>& fields) {
  JsonDocument object = JsonDocument::object();
  for (const Field& f : fields) {
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Readout>) {
            Put(object, f.name, v);
          } else {
            object[f.name] = v;
          }
        },
        f.value);
  }
  return object;
}

// The visitor picks the Text overload that fits the alternative held. Here a missing value is a
// word in the value cell itself, so no row like the JSON "_kind" key is needed.
CsvTable Table(const char* name, const std::vector<Field>& fields) {
  CsvTable table{name, {"field", "value"}, {}};
  for (const Field& f : fields) {
    table.rows.push_back({f.name, std::visit([](const auto& v) { return Text(v); }, f.value)});
  }
  return table;
}

// Adds the lists of single crossings to the flat fields. The member margin means something
// different in each list: a gain margin where the phase crosses, a phase margin in degrees where
// the gain crosses.
JsonDocument MarginsJson(const StabilityMargins& m, const LoopPeaks& p) {
  JsonDocument phase = JsonDocument::array(), gain = JsonDocument::array();
  for (int i = 0; i < m.phaseCrossingCount; ++i) {
    phase.push_back({{"pulsation", Json(m.phaseCrossings[i].pulsation)},
                     {"gain_margin", Json(m.phaseCrossings[i].margin)}});
  }
  for (int i = 0; i < m.gainCrossingCount; ++i) {
    gain.push_back({{"pulsation", Json(m.gainCrossings[i].pulsation)},
                    {"phase_margin_deg", Json(m.gainCrossings[i].margin)}});
  }
  JsonDocument margins = Json(MarginFields(m, p));
  margins["phase_crossings"] = phase;
  margins["gain_crossings"] = gain;
  return margins;
}

// The points are stored by step and then by branch, [k][j]; the output turns this round and gives
// one array per branch.
void AddLocusJson(const LocusBranches& b, const LocusReadouts& r, JsonDocument& locus) {
  JsonDocument branches = JsonDocument::array();
  for (int j = 0; j < b.branchCount; ++j) {
    JsonDocument points = JsonDocument::array();
    // Both ends count, so a branch has kLocusSteps + 1 entries.
    for (int k = 0; k <= kLocusSteps; ++k) {
      if (b.present[k][j]) {
        points.push_back({{"re", Json(b.points[k][j].re)}, {"im", Json(b.points[k][j].im)}});
      } else {
        // The null holds the place: entry k of a branch belongs to step k, and leaving the point
        // out would shift those after it.
        points.push_back(nullptr);
      }
    }
    branches.push_back(points);
  }
  JsonDocument breaks = JsonDocument::array();
  for (int i = 0; i < r.breakPointCount; ++i) {
    const BreakPoint& p = r.breakPoints[i];
    breaks.push_back({{"re", Json(p.point.re)},
                      {"im", Json(p.point.im)},
                      {"gain", Json(p.gain)},
                      {"kind", BreakName(p.kind)}});
  }
  JsonDocument angles = JsonDocument::array();
  for (int i = 0; i < r.asymptoteCount; ++i) angles.push_back(Json(r.asymptoteAngles[i]));
  JsonDocument crossings = JsonDocument::array();
  for (int i = 0; i < r.crossingCount; ++i) {
    crossings.push_back(
        {{"gain", Json(r.crossings[i].gain)}, {"pulsation", Json(r.crossings[i].pulsation)}});
  }
  locus["branches"] = branches;
  locus["break_points"] = breaks;
  locus["asymptotes"] = {
      {"count", r.asymptoteCount}, {"centroid", Json(r.centroid)}, {"angles_deg", angles}};
  locus["axis_crossings"] = crossings;
}

// The array has a fixed size and its first count entries are filled; the same code serves
// departures and arrivals.
JsonDocument AnglesJson(const std::array<LocusAngle, kMaxLocusAngles>& list, int count) {
  JsonDocument angles = JsonDocument::array();
  for (int i = 0; i < count; ++i) {
    angles.push_back({{"re", Json(list[i].point.re)},
                      {"im", Json(list[i].point.im)},
                      {"angle_deg", Json(list[i].angle)}});
  }
  return angles;
}

// Pole i of results.poles and element i of the read-outs describe the same pole, with i from 1, so
// entry 0 of the JSON list is pole 1. The caller makes sure that report is an existing section.
void AddPolesJson(const AnalysisResults& results, const PoleReadouts& p, JsonDocument& report) {
  JsonDocument list = JsonDocument::array();
  for (int i = 1; i <= results.working.denDegree; ++i) {
    JsonDocument entry = JsonDocument::object();
    Put(entry, "time_constant", p.timeConstant[i]);
    entry["multiplicity"] = p.multiplicity[i];
    list.push_back(entry);
  }
  report["pole_readouts"] = list;
  // Index 0 is no pole, so it stands for "no dominant pole"; the key "dominant_pole" is then left
  // out rather than written as null.
  if (p.dominant == 0) return;
  JsonDocument dominant = {{"kind", p.dominantIsPair ? "pair" : "real"},
                           {"re", Json(results.poles.re[p.dominant])},
                           {"im", Json(results.poles.im[p.dominant])}};
  Put(dominant, "time_constant", p.timeConstant[p.dominant]);
  report["dominant_pole"] = dominant;
}

// What each kind of number is measured in.
JsonDocument Units() {
  return {{"pulsation", "rad/s"}, {"time", "s"},       {"magnitude_db", "dB"},
          {"phase", "deg"},       {"phase_rad", "rad"}, {"percent", "%"},
          {"gain", "1"}};
}

// A pole of the function analysed on or right of the jw axis: no steady state.
bool AllPolesDecay(const AnalysisResults& results) {
  // Written as a negated "less than" so that a NaN real part counts as not decaying; a test for >=
  // 0 would let it pass. A denominator of degree 0 has no poles and gives true.
  for (int i = 1; i <= results.working.denDegree; ++i)
    if (!(results.poles.re[i] < 0.0)) return false;
  return true;
}

// Needs results.time, which the caller tests. With a pole that does not decay, the read-outs go
// back as constructed. Otherwise G is evaluated once at the input's pulsation: for an amplitude of
// 2 and G(jw) = -0.5j the modulus is 0.5, so the output has amplitude 1 and phase -90 degrees.
SineSteadyState ComputeSineSteadyState(const AnalysisResults& results) {
  SineSteadyState s;
  const InputSignal& input = results.time->input;
  if (!AllPolesDecay(results)) return s;
  const Complex value = ExactValueAt(results.working, input.pulsation);
  s.amplitude = Readout::Of(input.amplitude * portable::Hypot(value.re, value.im));
  // Taken from the one complex value, so the phase stays within half a turn either way and full
  // turns are not counted.
  s.phaseDeg = Readout::Of(portable::Atan2(value.im, value.re) * 180.0 / std::numbers::pi);
  return s;
}

}  // namespace

// Each block has its own condition and leaves its member of r untouched when that fails, so r
// should come in empty. The random source is used by the Nyquist count alone.
void ComputeReadouts(const AnalysisResults& results, const AnalysisNeeds& needs,
                     RandomSource& random, ReadoutResults& r) {
  const AnalyzeRequest& request = results.request;
  // Uses the same root set and degree that the pole outputs later loop over, which keeps the
  // indices of the two in step.
  if (request.report && needs.poleReadouts) r.poles = ComputePoleReadouts(results.poles, results.working.denDegree);
  const bool loopReadouts = request.report || request.frequency;
  // L(jw)'s polynomials and where it is real: made once for the margins, the peaks and the
  // Nyquist count.
  LoopOnAxis onAxis;
  PhaseCrossingRoots crossings;
  // Margins and Nyquist count share this work, so it is done if either is needed. The crossings
  // are found from onAxis, which must therefore be made first.
  if (loopReadouts && (needs.margins || needs.nyquist)) {
    onAxis = MakeLoopOnAxis(request.loop.plant, request.loop.feedbackGain);
    crossings = FindPhaseCrossingRoots(onAxis);
  }
  if (loopReadouts && needs.margins) {
    // Margins and peaks are set together; the outputs that need both rely on it.
    r.margins = ComputeStabilityMargins(onAxis, crossings);
    r.peaks = ComputeLoopPeaks(request.loop.plant, request.loop.feedbackGain, onAxis);
  }
  if (loopReadouts && needs.nyquist) {
    // The working function's poles are those of D (open loop) or of D + H·N (closed).
    FoundLoopRoots found;
    // found borrows onAxis and crossings by pointer, which is why they are declared outside the
    // blocks. The poles already computed go into the slot that matches the loop: closed for a
    // closed-loop run, poles for an open one. The other slot stays as constructed.
    found.loopOnAxis = &onAxis;
    found.phaseCrossings = &crossings;
    (request.closedLoop ? found.closed : found.poles) = &results.poles;
    (request.closedLoop ? found.closedCount : found.poleCount) = results.poleCount;
    r.nyquist = CountNyquistEncirclements(request.loop, random, found);
  }
  // The expansion already computed for the output is the unit step's own.
  if (results.time && results.time->input.kind == 2 && needs.stepMetrics) {
    // Input kind 2 is the unit step, so the transform at hand is already that of the step
    // response.
    r.step = ComputeStepMetrics(ClosedFormOf(results.time->transform), request.stepLimits);
  }
  // Input kind 3 is the sine, the one kind whose amplitude and pulsation are read.
  if (results.time && results.time->input.kind == 3 && needs.sine) r.sine = ComputeSineSteadyState(results);
  // No flag of needs is tested here: a locus result is enough, and branches, locus and angles are
  // then set together.
  if (results.locus) {
    const LocusResult& l = *results.locus;
    r.branches = TrackLocusBranches(l.re, l.im, l.counts);
    r.locus = ComputeLocusReadouts(request.loop.plant, l.request.sign, l.request.maxGain);
    // The roots of step 0 serve as the open-loop poles. results.poles would not do, since in a
    // closed-loop run they are the poles of the closed loop.
    RootSet open;
    for (int j = 1; j <= l.counts[0]; ++j) open.re[j] = l.re[0][j], open.im[j] = l.im[0][j];
    r.angles = ComputeLocusAngles(results.zeros, request.loop.plant.numDegree, open, l.counts[0],
                                  l.request.sign);
  }
}

// Fields that belong inside "report", "time" or "locus" are added if the document already has that
// section; the contains tests come first because indexing a missing key would create it. The other
// read-outs become top-level keys, so the caller must create its sections before this call.
void AddReadoutFields(const AnalysisResults& results, JsonDocument& document) {
  const ReadoutResults& r = results.readouts;
  if (r.poles && document.contains("report")) AddPolesJson(results, *r.poles, document["report"]);
  if (r.margins && r.peaks) document["margins"] = MarginsJson(*r.margins, *r.peaks);
  if (r.peaks) document["closed_loop"] = Json(ClosedLoopFields(*r.peaks));
  if (r.nyquist) document["nyquist"] = Json(NyquistFields(*r.nyquist));
  if (r.step && document.contains("time")) {
    document["time"]["step_metrics"] = Json(StepFields(*r.step, results.request.stepLimits));
  }
  if (r.sine && document.contains("time")) document["time"]["steady_state"] = Json(SineFields(*r.sine));
  if (r.branches && r.locus && document.contains("locus")) {
    AddLocusJson(*r.branches, *r.locus, document["locus"]);
  }
  if (r.angles && document.contains("locus")) {
    document["locus"]["departure_angles"] = AnglesJson(r.angles->departures, r.angles->departureCount);
    document["locus"]["arrival_angles"] = AnglesJson(r.angles->arrivals, r.angles->arrivalCount);
  }
  // Written even when no read-out is present.
  document["units"] = Units();
}

// Appends to tables and keeps what is there. Unlike the JSON side it asks for no section to exist:
// a read-out that is present gets its table.
void AddReadoutTables(const AnalysisResults& results, std::vector<CsvTable>& tables) {
  const ReadoutResults& r = results.readouts;
  if (r.poles) {
    CsvTable poles{"poles", {"index", "re", "im", "time_constant", "multiplicity", "dominant"}, {}};
    for (int i = 1; i <= results.working.denDegree; ++i) {
      // The last cell is true in the row whose index equals dominant; a dominant of 0 matches no
      // row, as i starts at 1.
      poles.rows.push_back({Text(i), Text(results.poles.re[i]), Text(results.poles.im[i]),
                            Text(r.poles->timeConstant[i]), Text(r.poles->multiplicity[i]),
                            Text(i == r.poles->dominant)});
    }
    tables.push_back(poles);
  }
  if (r.margins && r.peaks) {
    const StabilityMargins& m = *r.margins;
    tables.push_back(Table("margins", MarginFields(m, *r.peaks)));
    tables.push_back(Table("closed_loop", ClosedLoopFields(*r.peaks)));
    // One table holds both lists, so the unit of "margin" depends on "kind": a plain ratio in a
    // phase_crossover row, degrees in a gain_crossover row.
    CsvTable crossings{"margin_crossings", {"kind", "pulsation", "margin"}, {}};
    for (int i = 0; i < m.phaseCrossingCount; ++i) {
      crossings.rows.push_back({"phase_crossover", Text(m.phaseCrossings[i].pulsation),
                                Text(m.phaseCrossings[i].margin)});
    }
    for (int i = 0; i < m.gainCrossingCount; ++i) {
      crossings.rows.push_back(
          {"gain_crossover", Text(m.gainCrossings[i].pulsation), Text(m.gainCrossings[i].margin)});
    }
    tables.push_back(crossings);
  }
  if (r.nyquist) tables.push_back(Table("nyquist", NyquistFields(*r.nyquist)));
  if (r.step) {
    tables.push_back(Table("step_metrics", StepFields(*r.step, results.request.stepLimits)));
  }
  if (r.sine) tables.push_back(Table("steady_state", SineFields(*r.sine)));
  // The result itself is needed beside the read-outs, for the sign and the gain step that give
  // each step's gain.
  if (r.branches && r.locus && results.locus) {
    const LocusBranches& b = *r.branches;
    const LocusResult& l = *results.locus;
    CsvTable branches{"locus_branches", {"step", "gain", "branch", "re", "im"}, {}};
    for (int k = 0; k <= kLocusSteps; ++k) {
      // Made once per step, since all branches share the gain of that step.
      const std::string gain = Text(LocusGain(k, l.request.sign, l.gainStep));
      for (int j = 0; j < b.branchCount; ++j) {
        // A missing point has no row at all; the step column keeps the others identifiable, so no
        // placeholder is needed as in JSON. Branches are numbered from 1 in the text: j = 0 prints
        // as "1".
        if (!b.present[k][j]) continue;
        branches.rows.push_back(
            {Text(k), gain, Text(j + 1), Text(b.points[k][j].re), Text(b.points[k][j].im)});
      }
    }
    tables.push_back(branches);
    // One table for the points of the plane the locus marks, each row saying what it is.
    const LocusReadouts& lr = *r.locus;
    // A cell that does not apply to a kind of point is left as an empty text, so that all rows
    // have five cells.
    CsvTable points{"locus_points", {"kind", "re", "im", "gain", "angle_deg"}, {}};
    for (int i = 0; i < lr.breakPointCount; ++i) {
      const BreakPoint& p = lr.breakPoints[i];
      points.rows.push_back(
          {BreakName(p.kind), Text(p.point.re), Text(p.point.im), Text(p.gain), ""});
    }
    for (int i = 0; i < lr.crossingCount; ++i) {
      // A crossing of the imaginary axis lies at jw: the real part is 0 and the pulsation is the
      // imaginary part.
      points.rows.push_back(
          {"axis_crossing", "0", Text(lr.crossings[i].pulsation), Text(lr.crossings[i].gain), ""});
    }
    for (int i = 0; i < lr.asymptoteCount; ++i) {
      // The asymptotes meet at one centroid on the real axis, so it is repeated in each row and
      // the angle tells them apart.
      points.rows.push_back({"asymptote", Text(lr.centroid), "0", "", Text(lr.asymptoteAngles[i])});
    }
    if (r.angles) {
      const LocusAngles& a = *r.angles;
      for (int i = 0; i < a.departureCount; ++i) {
        points.rows.push_back({"departure", Text(a.departures[i].point.re),
                               Text(a.departures[i].point.im), "", Text(a.departures[i].angle)});
      }
      for (int i = 0; i < a.arrivalCount; ++i) {
        points.rows.push_back({"arrival", Text(a.arrivals[i].point.re),
                               Text(a.arrivals[i].point.im), "", Text(a.arrivals[i].angle)});
      }
    }
    tables.push_back(points);
  }
}

}  // namespace talpore
