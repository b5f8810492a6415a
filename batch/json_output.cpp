/*
 * Builds one JSON document from the results of an analysis and writes it as indented text.
 * ResultsToJson sets the version, runs the functions of kSections over the same document and adds
 * the chart paths last; the analyses defined here leave out their section when they have no
 * result. JsonText then walks the finished tree with WriteValue, which picks the layout from the
 * shape of each value and uses ShortestText for floating-point numbers.
 */
#include "batch/json_output.h"

#include <cmath>
#include <numbers>

#include "batch/command_line.h"
#include "batch/expansion_text.h"
#include "batch/number_text.h"
#include "batch/output_names.h"
#include "batch/readouts.h"

namespace talpore {
namespace {

// A finite number as itself; an infinite one as "infinite" or "-infinite".
JsonDocument Number(Real x) {
  // JSON has no literal for an infinity or a NaN, so the first becomes a string and the second
  // null. A reader must expect all three types in a numeric field.
  if (std::isfinite(x)) return x;
  if (std::isinf(x)) return x > 0 ? "infinite" : "-infinite";
  return nullptr;
}

JsonDocument Coefficients(const CoeffArray& c, int degree) {
  JsonDocument list = JsonDocument::array();
  // The bound is inclusive because a polynomial of degree n has n + 1 coefficients; degree 0 still
  // gives one.
  for (int i = 0; i <= degree; ++i) list.push_back(Number(c[i]));
  return list;
}

JsonDocument ComplexValue(Complex c) { return {{"re", Number(c.re)}, {"im", Number(c.im)}}; }

JsonDocument Roots(const RootSet& roots, int count, const std::array<Real, 11>& pulsation,
                   const std::array<Real, 11>& damping) {
  // Starting from an explicit array matters when count is 0: the result is then [] and not null,
  // which a default document would be.
  JsonDocument list = JsonDocument::array();
  for (int i = 1; i <= count; ++i) {
    list.push_back({{"re", Number(roots.re[i])},
                    {"im", Number(roots.im[i])},
                    {"natural_pulsation", Number(pulsation[i])},
                    {"damping", Number(damping[i])}});
  }
  return list;
}

// The system and working sections have no early return, so they are present whichever analyses
// were run. The first repeats the polynomials of the request, the second gives those the analyses
// refer to as working.
void AddSystem(const AnalysisResults& r, JsonDocument& doc) {
  const FeedbackLoop& loop = r.request.loop;
  doc["system"] = {{"numerator", Coefficients(loop.plant.num, loop.plant.numDegree)},
                   {"denominator", Coefficients(loop.plant.den, loop.plant.denDegree)},
                   {"feedback_gain", Number(loop.feedbackGain)},
                   {"loop", r.request.closedLoop ? "closed" : "open"}};
  doc["working"] = {{"numerator", Coefficients(r.working.num, r.working.numDegree)},
                    {"denominator", Coefficients(r.working.den, r.working.denDegree)}};
}

void AddReport(const AnalysisResults& r, JsonDocument& doc) {
  if (!r.report) return;
  const ZerosPolesReport& f = r.report->figures;
  // The root lists take their lengths from the working polynomials, whose degrees must match the
  // root sets. A system type of -2 is written as system_type 0 and derivative_actions 2.
  doc["report"] = {
      {"zeros", Roots(r.zeros, r.working.numDegree, f.zeroPulsation, f.zeroDamping)},
      {"poles", Roots(r.poles, r.working.denDegree, f.polePulsation, f.poleDamping)},
      {"origin_zero_count", f.originZeroCount},
      {"origin_pole_count", f.originPoleCount},
      {"unstable_pole_count", f.unstablePoleCount},
      {"asymptotically_stable", f.asymptoticallyStable},
      {"system_type", std::max(f.systemType, 0)},
      {"derivative_actions", std::max(-f.systemType, 0)},
      {"gain", {{"kind", GainKindName(f.systemType)}, {"value", Number(f.lowOrderRatio)}}},
      {"corner_pulsations",
       {{"smallest", Number(r.report->corners.smallest)},
        {"largest", Number(r.report->corners.largest)}}}};
}

void AddFrequency(const AnalysisResults& r, JsonDocument& doc) {
  if (!r.frequency) return;
  const FrequencyResult& f = *r.frequency;
  // The points are stored by column, so entry i of all six arrays describes the same point. Each
  // array must get exactly one entry per point, even when a value is absent.
  JsonDocument pulsation = JsonDocument::array(), db = JsonDocument::array(),
               rad = JsonDocument::array(), deg = JsonDocument::array(), re = JsonDocument::array(),
               im = JsonDocument::array();
  for (const ExactFrequencyPoint& p : f.points) {
    pulsation.push_back(Number(p.pulsation));
    // An absent magnitude is null here, while the CSV tables write "-infinite" for it.
    db.push_back(p.magnitudeDb ? Number(*p.magnitudeDb) : JsonDocument(nullptr));
    rad.push_back(Number(p.phase));
    deg.push_back(Number(180 * p.phase / std::numbers::pi));
    re.push_back(Number(p.value.re));
    im.push_back(Number(p.value.im));
  }
  doc["frequency"] = {{"min_pulsation", Number(f.range.minPulsation)},
                      {"decades", f.range.decades},
                      {"max_pulsation", Number(f.maxPulsation)},
                      {"point_count", f.points.size()},
                      {"pulsation", pulsation},
                      {"magnitude_db", db},
                      {"phase_rad", rad},
                      {"phase_deg", deg},
                      {"re", re},
                      {"im", im}};
}

void AddTime(const AnalysisResults& r, JsonDocument& doc) {
  if (!r.time) return;
  const TimeResult& t = *r.time;
  JsonDocument input = {{"kind", InputOptionName(t.input.kind)}};
  // Amplitude and pulsation are written only for the sine input, kind 3.
  if (t.input.kind == 3) {
    input["amplitude"] = Number(t.input.amplitude);
    input["pulsation"] = Number(t.input.pulsation);
  }
  JsonDocument terms = JsonDocument::array();
  for (const ExpansionTerm& term : t.terms) {
    JsonDocument entry = {{"kind", TermKindName(term.kind)}};
    // A direct term has neither pole nor power, and the keys are left out rather than set to null.
    if (term.kind != ExpansionTerm::Kind::kDirect) {
      entry["pole"] = ComplexValue(term.pole);
      entry["power"] = term.power;
    }
    entry["coefficient"] = ComplexValue(term.coefficient);
    entry["fraction"] = term.fraction;
    entry["antitransform"] = term.antitransform;
    terms.push_back(entry);
  }
  // The direct term is written here even when it is 0, whereas the list of terms has an entry for
  // it only when it is not.
  JsonDocument time = {
      {"input", input}, {"direct_term", Number(t.transform.directTerm)}, {"terms", terms}};
  // Without a duration both "duration" and "samples" are absent, so a reader should test for the
  // keys.
  if (t.duration) {
    JsonDocument times = JsonDocument::array(), outputs = JsonDocument::array();
    for (int i = 0; i < kSampleCount; ++i) {
      times.push_back(Number(t.samples.times[i]));
      outputs.push_back(Number(t.samples.outputs[i]));
    }
    time["duration"] = Number(*t.duration);
    time["samples"] = {{"time", times}, {"output", outputs}};
  }
  doc["time"] = time;
}

void AddLocus(const AnalysisResults& r, JsonDocument& doc) {
  if (!r.locus) return;
  const LocusResult& l = *r.locus;
  JsonDocument steps = JsonDocument::array();
  // There are kLocusSteps + 1 entries. A step without roots is still listed, with an empty array,
  // so the position in the array equals the step number.
  for (int k = 0; k <= kLocusSteps; ++k) {
    JsonDocument roots = JsonDocument::array();
    for (int j = 1; j <= l.counts[k]; ++j) roots.push_back(ComplexValue({l.re[k][j], l.im[k][j]}));
    steps.push_back({{"step", k},
                     {"gain", Number(LocusGain(k, l.request.sign, l.gainStep))},
                     {"roots", roots}});
  }
  // The sign of the request decides the kind, and the same sign goes into LocusGain for the gain
  // of each step above.
  doc["locus"] = {{"kind", l.request.sign > 0 ? "direct" : "inverse"},
                  {"max_gain", Number(l.request.maxGain)},
                  {"gain_step", Number(l.gainStep)},
                  {"caption", l.label},
                  {"steps", steps}};
}

// Each analysis adds its own section; a new group of fields is one more function here.
using JsonSection = void (*)(const AnalysisResults&, JsonDocument&);
// The functions share one signature and one document, so each must write under top-level keys of
// its own; a repeated key would replace the earlier section.
constexpr JsonSection kSections[] = {AddSystem, AddReport, AddFrequency,
                                     AddTime,   AddLocus,  AddReadoutFields};

// For an object the loop runs over its values, so this serves both kinds of container. An empty
// one counts as flat.
bool IsFlat(const JsonDocument& array) {
  for (const auto& item : array)
    if (item.is_structured()) return false;
  return true;
}

// The caller has already written the indentation and any key, and indent is the depth of the line
// the value starts on. Nothing is written after the value, so the caller can add a comma or a line
// break.
void WriteValue(const JsonDocument& value, int indent, std::string& out) {
  const std::string pad(indent + 2, ' ');
  if (value.is_object()) {
    if (IsFlat(value)) {
      // A small record of plain values reads best on one line.
      out += "{";
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        out += first ? "" : ", ";
        first = false;
        // Dumping the key as a JSON string adds its quotes and escapes.
        out += JsonDocument(key).dump() + ": ";
        // The items here are plain values, which never use the indentation, so it is passed on
        // unchanged.
        WriteValue(item, indent, out);
      }
      out += "}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      out += pad + JsonDocument(key).dump() + ": ";
      WriteValue(item, indent + 2, out);
    }
    out += "\n" + std::string(indent, ' ') + "}";
  } else if (value.is_array()) {
    // Numbers go on one line, as in [1, 2, 3], while an array of objects gets a line for each
    // item, even when each object fits on one line itself.
    const bool flat = IsFlat(value);
    out += "[";
    bool first = true;
    for (const auto& item : value) {
      if (!first) out += ",";
      first = false;
      if (flat) {
        // The last character is a comma for all items but the first, which follows the bracket
        // directly and gets no space.
        if (out.back() == ',') out += " ";
      } else {
        out += "\n" + pad;
      }
      WriteValue(item, indent + 2, out);
    }
    // The closing bracket returns to the depth of the line that opened it. A flat array has stayed
    // on that line and needs no break.
    if (!flat && !value.empty()) out += "\n" + std::string(indent, ' ');
    out += "]";
  } else if (value.is_number_float()) {
    // Only floating-point values take this path; integers, strings, booleans and null are left to
    // the library's own dump below.
    out += ShortestText(value.get<double>());
  } else {
    out += value.dump();
  }
}

}  // namespace

JsonDocument ResultsToJson(const AnalysisResults& results, const ChartPaths& charts) {
  JsonDocument doc;
  doc["version"] = kOutputVersion;
  for (JsonSection section : kSections) section(results, doc);
  // Without charts the key is left out entirely, rather than written as an empty object.
  if (!charts.empty()) {
    doc["charts"] = JsonDocument::object();
    for (const auto& [name, path] : charts) doc["charts"][name] = path;
  }
  return doc;
}

std::string JsonText(const JsonDocument& document) {
  std::string out;
  WriteValue(document, 0, out);
  // WriteValue ends on the closing brace, so the final line end is added here.
  out += "\n";
  return out;
}

}  // namespace talpore
