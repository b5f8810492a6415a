/*
 * Writes a run's results as one JSON object, straight into a JsonWriter and in a fixed order of
 * sections. WriteResults opens the object and calls one function per analysis that is present and
 * wanted. The read-outs take another way: Extras first collects them in a small tree, then each
 * analysis function asks it for the members to add before its own object closes, and the sections
 * left over follow at the end. LocusTexts is shared by the locus steps and the branches, so that a
 * root's number need not be formatted twice. ResultsText wraps all this and returns a string.
 */
#include "batch/results_writer.h"

#include <cmath>
#include <numbers>

#include "batch/command_line.h"
#include "batch/expansion_text.h"
#include "batch/locus_texts.h"
#include "batch/long_rows.h"
#include "batch/output_names.h"
#include "batch/readouts.h"

namespace talpore {
namespace {

// Names for the layout flag of BeginObject and BeginArray: members on lines of their own, or all
// on one line.
constexpr bool kLines = true, kInline = false;

// The read-out fields, made as a tree by their own code, and written where the tree's
// writer puts them: inside a section the document has, or after the sections.
// The number's text when it was written before, the number itself otherwise.
void Number(JsonWriter& w, std::string_view text, double x) {
  // An empty text means that none is known, and the number is then formatted here.
  if (text.empty()) {
    w.Number(x);
  } else {
    w.NumberText(text);
  }
}

// Keeps a reference to the results and a pointer to the texts, so both must outlive it. The tree
// is filled in the constructor and just read afterwards.
class Extras {
 public:
  Extras(const AnalysisResults& r, const LocusTexts* locusTexts)
      : results_(r), locusTexts_(locusTexts) {
    // AddReadoutFields adds to "report", "time" and "locus" only if they exist, so empty objects
    // are put in first for the analyses that ran. Without them those read-outs would be dropped.
    for (const char* section : {"report", "frequency", "time", "locus"}) {
      if (Present(r, section)) tree_[section] = JsonDocument::object();
    }
    AddReadoutFields(ReadoutsWithoutBranchPoints(r, false), tree_);
  }
  // The extra members of a section the document writes itself.
  void WriteMembers(const char* section, JsonWriter& w) const {
    // To be called while the section's own object is open, since it writes bare members. A section
    // the tree lacks adds nothing.
    const auto it = tree_.find(section);
    if (it == tree_.end()) return;
    for (const auto& [key, value] : it->items()) {
      w.Key(key);
      // The tree's value under this key is passed over: the points come directly from the
      // read-outs, where their texts can be looked up.
      if (key == "branches" && results_.readouts.branches) {
        Branches(*results_.readouts.branches, w);
      } else {
        w.Value(value);
      }
    }
  }
  // The sections of their own, after those of the analyses.
  void WriteSections(JsonWriter& w) const {
    // The four analysis sections are skipped because WriteMembers has written their content inside
    // them. What is left are keys such as "margins", "nyquist" and "units".
    for (const auto& [key, value] : tree_.items()) {
      if (IsAnalysis(key) || !w.Wants(key)) continue;
      w.Key(key);
      w.Value(value);
    }
  }

 private:
  // Must name the same sections as the list in the constructor; one missing here would be written
  // a second time as a section of its own.
  static bool IsAnalysis(const std::string& key) {
    return key == "report" || key == "frequency" || key == "time" || key == "locus";
  }
  // Whatever is not one of the first three names is answered as "locus", so it should be asked
  // about the four sections alone.
  static bool Present(const AnalysisResults& r, const std::string& section) {
    return section == "report"      ? r.report.has_value()
           : section == "frequency" ? r.frequency.has_value()
           : section == "time"      ? r.time.has_value()
                                    : r.locus.has_value();
  }
  // One array of points {re, im} per branch, null where the branch has no root.
  void Branches(const LocusBranches& b, JsonWriter& w) const {
    w.BeginArray(b.branchCount > 0);
    for (int j = 0; j < b.branchCount; ++j) {
      bool anyPoint = false;
      // Looks ahead for a root, because the layout flag is needed before the first element is
      // written: a branch of nothing but nulls gets the other layout.
      for (int k = 0; k <= kLocusSteps; ++k) anyPoint = anyPoint || b.present[k][j];
      w.BeginArray(anyPoint);
      for (int k = 0; k <= kLocusSteps; ++k) {
        if (!b.present[k][j]) {
          // Keeps element k of the array at step k.
          w.Null();
          continue;
        }
        const Complex p = b.points[k][j];
        // Finds which root of step k this point is, counted from 1, so that its text can be
        // reused. 0 stands for no root, as when there are no texts, and the number is then
        // formatted anew.
        const int root = locusTexts_ != nullptr ? locusTexts_->RootOf(k, p) : 0;
        w.BeginObject(false);
        w.Key("re");
        Number(w, root > 0 ? locusTexts_->Re(k, root) : "", Finite(p.re));
        w.Key("im");
        Number(w, root > 0 ? locusTexts_->Im(k, root) : "", Finite(p.im));
        w.EndObject();
      }
      w.EndArray();
    }
    w.EndArray();
  }
  // The read-outs write a number that is not finite as null.
  static double Finite(double x) { return std::isfinite(x) ? x : std::nan(""); }

  const AnalysisResults& results_;
  const LocusTexts* locusTexts_;
  JsonDocument tree_ = JsonDocument::object();
};

// A polynomial of degree n has n + 1 coefficients, hence the inclusive bound: degree 2 writes
// c[0], c[1] and c[2].
void Coefficients(JsonWriter& w, const char* key, const CoeffArray& c, int degree) {
  w.Key(key);
  w.BeginArray(kInline);
  for (int i = 0; i <= degree; ++i) w.Number(c[i]);
  w.EndArray();
}

void ComplexValue(JsonWriter& w, const char* key, Complex c) {
  w.Key(key);
  w.BeginObject(kInline);
  w.Key("re");
  w.Number(c.re);
  w.Key("im");
  w.Number(c.im);
  w.EndObject();
}

// Roots and their figures are indexed from 1 with slot 0 unused, so the arrays of 11 have room for
// 10 roots and count must not exceed that.
void Roots(JsonWriter& w, const char* key, const RootSet& roots, int count,
           const std::array<Real, 11>& pulsation, const std::array<Real, 11>& damping) {
  w.Key(key);
  w.BeginArray(kLines);
  for (int i = 1; i <= count; ++i) {
    w.BeginObject(kInline);
    w.Key("re");
    w.Number(roots.re[i]);
    w.Key("im");
    w.Number(roots.im[i]);
    w.Key("natural_pulsation");
    w.Number(pulsation[i]);
    w.Key("damping");
    w.Number(damping[i]);
    w.EndObject();
  }
  w.EndArray();
}

// Writes two sections, the plant as requested and the function actually analysed. It is called
// when either is wanted, and hands both to the writer.
void System(const AnalysisResults& r, JsonWriter& w) {
  const FeedbackLoop& loop = r.request.loop;
  w.Key("system");
  w.BeginObject(kLines);
  Coefficients(w, "numerator", loop.plant.num, loop.plant.numDegree);
  Coefficients(w, "denominator", loop.plant.den, loop.plant.denDegree);
  w.Key("feedback_gain");
  w.Number(loop.feedbackGain);
  w.Key("loop");
  w.String(r.request.closedLoop ? "closed" : "open");
  w.EndObject();
  w.Key("working");
  w.BeginObject(kLines);
  Coefficients(w, "numerator", r.working.num, r.working.numDegree);
  Coefficients(w, "denominator", r.working.den, r.working.denDegree);
  w.EndObject();
}

void Report(const AnalysisResults& r, const Extras& extras, JsonWriter& w) {
  const ZerosPolesReport& f = r.report->figures;
  w.Key("report");
  w.BeginObject(kLines);
  Roots(w, "zeros", r.zeros, r.working.numDegree, f.zeroPulsation, f.zeroDamping);
  Roots(w, "poles", r.poles, r.working.denDegree, f.polePulsation, f.poleDamping);
  const std::pair<const char*, int> counts[] = {
      {"origin_zero_count", f.originZeroCount},
      {"origin_pole_count", f.originPoleCount},
      {"unstable_pole_count", f.unstablePoleCount}};
  for (const auto& [key, count] : counts) {
    w.Key(key);
    w.Integer(count);
  }
  w.Key("asymptotically_stable");
  w.Bool(f.asymptoticallyStable);
  w.Key("system_type");
  // One signed number is split into two counts: a systemType of 1 gives system_type 1 and
  // derivative_actions 0, while -2 gives 0 and 2. GainKindName below gets the signed value, so -2
  // is named "low_order_ratio".
  w.Integer(std::max(f.systemType, 0));
  w.Key("derivative_actions");
  w.Integer(std::max(-f.systemType, 0));
  w.Key("gain");
  w.BeginObject(kInline);
  w.Key("kind");
  w.String(GainKindName(f.systemType));
  w.Key("value");
  w.Number(f.lowOrderRatio);
  w.EndObject();
  w.Key("corner_pulsations");
  w.BeginObject(kInline);
  w.Key("smallest");
  w.Number(r.report->corners.smallest);
  w.Key("largest");
  w.Number(r.report->corners.largest);
  w.EndObject();
  // Has to come before EndObject, as the read-outs are members of this same object.
  extras.WriteMembers("report", w);
  w.EndObject();
}

// The callback must write exactly one value per point, null included, so that element i of each
// series belongs to the same frequency.
template <typename Field>
void Series(JsonWriter& w, const char* key, const std::vector<ExactFrequencyPoint>& points,
            Field field) {
  w.Key(key);
  w.BeginArray(kInline);
  for (const ExactFrequencyPoint& p : points) field(p);
  w.EndArray();
}

void Frequency(const AnalysisResults& r, const Extras& extras, JsonWriter& w) {
  const FrequencyResult& f = *r.frequency;
  w.Key("frequency");
  w.BeginObject(kLines);
  w.Key("min_pulsation");
  w.Number(f.range.minPulsation);
  w.Key("decades");
  w.Integer(f.range.decades);
  w.Key("max_pulsation");
  w.Number(f.maxPulsation);
  w.Key("point_count");
  w.Integer(static_cast<long long>(f.points.size()));
  Series(w, "pulsation", f.points, [&](const auto& p) { w.Number(p.pulsation); });
  Series(w, "magnitude_db", f.points, [&](const auto& p) {
    if (p.magnitudeDb) {
      w.Number(*p.magnitudeDb);
    } else {
      w.Null();  // |G| exactly 0: -infinity dB, a number no JSON holds
    }
  });
  Series(w, "phase_rad", f.points, [&](const auto& p) { w.Number(p.phase); });
  // The phase is kept in radians and converted just for this series: pi / 2 is written as 90.
  Series(w, "phase_deg", f.points,
         [&](const auto& p) { w.Number(180 * p.phase / std::numbers::pi); });
  Series(w, "re", f.points, [&](const auto& p) { w.Number(p.value.re); });
  Series(w, "im", f.points, [&](const auto& p) { w.Number(p.value.im); });
  extras.WriteMembers("frequency", w);
  w.EndObject();
}

void Terms(const TimeResult& t, JsonWriter& w) {
  w.Key("terms");
  w.BeginArray(kLines);
  for (const ExpansionTerm& term : t.terms) {
    w.BeginObject(kLines);
    w.Key("kind");
    w.String(TermKindName(term.kind));
    // A direct term has no pole, so both "pole" and "power" are left out for it.
    if (term.kind != ExpansionTerm::Kind::kDirect) {
      ComplexValue(w, "pole", term.pole);
      w.Key("power");
      w.Integer(term.power);
    }
    ComplexValue(w, "coefficient", term.coefficient);
    w.Key("fraction");
    w.String(term.fraction);
    w.Key("antitransform");
    w.String(term.antitransform);
    w.EndObject();
  }
  w.EndArray();
}

// Dereferences the duration, so the caller must test it first, as Time does.
void Samples(const TimeResult& t, JsonWriter& w) {
  w.Key("duration");
  w.Number(*t.duration);
  w.Key("samples");
  w.BeginObject(kLines);
  // The pairs hold pointers, which spares a copy of the two sample arrays.
  for (const auto& [key, values] :
       {std::pair{"time", &t.samples.times}, std::pair{"output", &t.samples.outputs}}) {
    w.Key(key);
    w.BeginArray(kInline);
    for (int i = 0; i < kSampleCount; ++i) w.Number((*values)[i]);
    w.EndArray();
  }
  w.EndObject();
}

void Time(const AnalysisResults& r, const Extras& extras, JsonWriter& w) {
  const TimeResult& t = *r.time;
  w.Key("time");
  w.BeginObject(kLines);
  w.Key("input");
  w.BeginObject(kInline);
  w.Key("kind");
  w.String(InputOptionName(t.input.kind));
  // The other inputs have no amplitude or pulsation to report.
  if (t.input.kind == 3) {
    w.Key("amplitude");
    w.Number(t.input.amplitude);
    w.Key("pulsation");
    w.Number(t.input.pulsation);
  }
  w.EndObject();
  w.Key("direct_term");
  w.Number(t.transform.directTerm);
  // The long members only when they are kept: --fields step_metrics writes neither.
  if (w.Keeps("time", "terms")) Terms(t, w);
  if (t.duration && w.Keeps("time", "samples")) Samples(t, w);
  extras.WriteMembers("time", w);
  w.EndObject();
}

// The number of roots can differ from step to step, so counts[k] bounds the inner loop. Roots
// start at 1, in the arrays and in the texts alike.
void Steps(const LocusResult& l, const LocusTexts& texts, JsonWriter& w) {
  w.Key("steps");
  w.BeginArray(kLines);
  for (int k = 0; k <= kLocusSteps; ++k) {
    w.BeginObject(kLines);
    w.Key("step");
    w.Integer(k);
    w.Key("gain");
    Number(w, texts.Gain(k), LocusGain(k, l.request.sign, l.gainStep));
    w.Key("roots");
    w.BeginArray(kLines);
    for (int j = 1; j <= l.counts[k]; ++j) {
      w.BeginObject(kInline);
      w.Key("re");
      Number(w, texts.Re(k, j), l.re[k][j]);
      w.Key("im");
      Number(w, texts.Im(k, j), l.im[k][j]);
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
}

void Locus(const AnalysisResults& r, const LocusTexts& texts, const Extras& extras,
           JsonWriter& w) {
  const LocusResult& l = *r.locus;
  w.Key("locus");
  w.BeginObject(kLines);
  w.Key("kind");
  w.String(l.request.sign > 0 ? "direct" : "inverse");
  w.Key("max_gain");
  w.Number(l.request.maxGain);
  w.Key("gain_step");
  w.Number(l.gainStep);
  w.Key("caption");
  w.String(l.label);
  if (w.Keeps("locus", "steps")) Steps(l, texts, w);
  extras.WriteMembers("locus", w);
  w.EndObject();
}


// Room for the whole text, so that it is never moved while it grows: about 24 bytes a
// number, 40 a locus root and point.
std::size_t SizeEstimate(const AnalysisResults& r) {
  // A base of 8192 bytes, then the arrays: six series per frequency point and two per time sample.
  // A locus root is counted twice, for "steps" and for "branches", so a step with 3 roots adds 2 *
  // 40 * 3 + 64 = 304 bytes. Too low an estimate costs a reallocation, not a wrong text.
  std::size_t size = 1 << 13;
  if (r.frequency) size += 6 * 24 * r.frequency->points.size();
  if (r.time) size += 2 * 24 * kSampleCount + 256 * r.time->terms.size();
  if (r.locus) {
    for (int k = 0; k <= kLocusSteps; ++k) size += 2 * 40 * r.locus->counts[k] + 64;
  }
  return size;
}

}  // namespace

void WriteResults(const AnalysisResults& r, const ChartPaths& charts, JsonWriter& w,
                  const JsonDocument* id) {
  // Declared before extras, which keeps a pointer to it, and so destroyed after it. It is filled
  // when the locus is both present and wanted, so testing it further down covers both conditions.
  std::optional<LocusTexts> locusTexts;
  if (r.locus && w.Wants("locus")) locusTexts.emplace(*r.locus);
  const Extras extras(r, locusTexts ? &*locusTexts : nullptr);
  w.BeginObject(kLines);
  if (id != nullptr) {
    w.Key("id");
    w.Value(*id);
  }
  w.Key("version");
  w.Integer(kOutputVersion);
  if (w.Wants("system") || w.Wants("working")) System(r, w);
  if (r.report && w.Wants("report")) Report(r, extras, w);
  if (r.frequency && w.Wants("frequency")) Frequency(r, extras, w);
  if (r.time && w.Wants("time")) Time(r, extras, w);
  if (locusTexts) Locus(r, *locusTexts, extras, w);
  // Comes after the analyses, so that read-outs with a section of their own follow them in the
  // text.
  extras.WriteSections(w);
  if (!charts.empty() && w.Wants("charts")) {
    w.Key("charts");
    w.BeginObject(kInline);
    for (const auto& [name, path] : charts) {
      w.Key(name);
      w.String(path);
    }
    w.EndObject();
  }
  w.EndObject();
}

// The room is reserved before the writer starts to append to out. The closing newline is added
// here, so WriteResults itself ends at the brace.
std::string ResultsText(const AnalysisResults& results, const ChartPaths& charts,
                        const FieldSelection& fields) {
  std::string out;
  out.reserve(SizeEstimate(results));
  JsonWriter writer(out, JsonWriter::Style::kIndented, &fields);
  WriteResults(results, charts, writer);
  out += '\n';
  return out;
}

}  // namespace talpore
