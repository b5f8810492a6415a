/*
 * Turns the results of an analysis into tables of strings, and one table into CSV text.
 * ResultsToCsv passes the results through kSections in order, and the functions there append to
 * one shared vector; the four defined here add nothing when their optional result is absent. With
 * longRows false the long tables still appear, with a header and no rows, so that another writer
 * can append the rows. CsvText does the quoting, so cells are stored unquoted until then.
 */
#include "batch/csv_output.h"

#include <cmath>
#include <numbers>
#include <span>

#include "batch/expansion_text.h"
#include "batch/long_rows.h"
#include "batch/number_text.h"
#include "batch/output_names.h"
#include "batch/readouts.h"

namespace talpore {
namespace {

// Infinities become words before ShortestText is reached. A NaN is not caught here and goes on to
// ShortestText.
std::string Num(Real x) {
  if (std::isinf(x)) return x > 0 ? "infinite" : "-infinite";
  return ShortestText(x);
}

void AddRootRows(CsvTable& table, const char* kind, const RootSet& roots, int count,
                 const std::array<Real, 11>& pulsation, const std::array<Real, 11>& damping) {
  // Roots are stored from index 1 and count is the polynomial's degree, so arrays of 11 have room
  // up to degree 10. A count of 0 adds no rows.
  for (int i = 1; i <= count; ++i) {
    table.rows.push_back({kind, std::to_string(i), Num(roots.re[i]), Num(roots.im[i]),
                          Num(pulsation[i]), Num(damping[i])});
  }
}

void AddReport(const AnalysisResults& r, bool, std::vector<CsvTable>& tables) {
  if (!r.report) return;
  const ZerosPolesReport& f = r.report->figures;
  CsvTable roots{"report", {"root", "index", "re", "im", "natural_pulsation", "damping"}, {}};
  AddRootRows(roots, "zero", r.zeros, r.working.numDegree, f.zeroPulsation, f.zeroDamping);
  AddRootRows(roots, "pole", r.poles, r.working.denDegree, f.polePulsation, f.poleDamping);
  tables.push_back(roots);
  // The signed system type is split into two fields that are never negative: 2 gives system_type 2
  // and derivative_actions 0, while -1 gives 0 and 1.
  tables.push_back({"report_summary",
                    {"field", "value"},
                    {{"origin_zero_count", std::to_string(f.originZeroCount)},
                     {"origin_pole_count", std::to_string(f.originPoleCount)},
                     {"unstable_pole_count", std::to_string(f.unstablePoleCount)},
                     {"asymptotically_stable", f.asymptoticallyStable ? "true" : "false"},
                     {"system_type", std::to_string(std::max(f.systemType, 0))},
                     {"derivative_actions", std::to_string(std::max(-f.systemType, 0))},
                     {"gain_kind", GainKindName(f.systemType)},
                     {"gain_value", Num(f.lowOrderRatio)},
                     {"smallest_corner_pulsation", Num(r.report->corners.smallest)},
                     {"largest_corner_pulsation", Num(r.report->corners.largest)}}});
}

void AddFrequency(const AnalysisResults& r, bool longRows, std::vector<CsvTable>& tables) {
  if (!r.frequency) return;
  CsvTable table{
      "frequency", {"pulsation", "magnitude_db", "phase_rad", "phase_deg", "re", "im"}, {}};
  // A count of 0 makes the span below empty, so the table keeps its header and loses only its
  // rows.
  const std::size_t count = longRows ? r.frequency->points.size() : 0;
  for (const ExactFrequencyPoint& p : std::span(r.frequency->points).first(count)) {
    table.rows.push_back({Num(p.pulsation), p.magnitudeDb ? Num(*p.magnitudeDb) : "-infinite",
                          Num(p.phase), Num(180 * p.phase / std::numbers::pi), Num(p.value.re),
                          Num(p.value.im)});
  }
  tables.push_back(table);
}

void AddTime(const AnalysisResults& r, bool longRows, std::vector<CsvTable>& tables) {
  if (!r.time) return;
  CsvTable terms{"time_terms",
                 {"kind", "pole_re", "pole_im", "power", "coefficient_re", "coefficient_im",
                  "fraction", "antitransform"},
                 {}};
  for (const ExpansionTerm& t : r.time->terms) {
    // A direct term has no pole, so its pole and power cells stay empty; the row must still have
    // eight cells to line up with the header.
    const bool direct = t.kind == ExpansionTerm::Kind::kDirect;
    terms.rows.push_back({TermKindName(t.kind), direct ? "" : Num(t.pole.re),
                          direct ? "" : Num(t.pole.im), direct ? "" : std::to_string(t.power),
                          Num(t.coefficient.re), Num(t.coefficient.im), t.fraction,
                          t.antitransform});
  }
  tables.push_back(terms);
  // The terms do not depend on a duration and are already added. Without one there are no samples,
  // and the "time" table is left out altogether, header included.
  if (!r.time->duration) return;
  CsvTable samples{"time", {"time", "output"}, {}};
  for (int i = 0; longRows && i < kSampleCount; ++i)
    samples.rows.push_back({Num(r.time->samples.times[i]), Num(r.time->samples.outputs[i])});
  tables.push_back(samples);
}

void AddLocus(const AnalysisResults& r, bool longRows, std::vector<CsvTable>& tables) {
  if (!r.locus) return;
  const LocusResult& l = *r.locus;
  CsvTable table{"locus", {"step", "gain", "root", "re", "im"}, {}};
  // Steps run from 0 to kLocusSteps inclusive, roots from 1 to counts[k]. A step with no roots
  // leaves no row.
  for (int k = 0; longRows && k <= kLocusSteps; ++k) {
    const std::string gain = Num(LocusGain(k, l.request.sign, l.gainStep));
    for (int j = 1; j <= l.counts[k]; ++j) {
      table.rows.push_back(
          {std::to_string(k), gain, std::to_string(j), Num(l.re[k][j]), Num(l.im[k][j])});
    }
  }
  tables.push_back(table);
}

// Each analysis adds its own tables; a new group of columns is one more function here.
using CsvSection = void (*)(const AnalysisResults&, bool longRows, std::vector<CsvTable>&);
constexpr CsvSection kSections[] = {
    AddReport, AddFrequency, AddTime, AddLocus,
    [](const AnalysisResults& r, bool longRows, std::vector<CsvTable>& tables) {
      // AddReadoutTables takes no longRows flag, so the choice is made through the results it is
      // given.
      AddReadoutTables(longRows ? r : ReadoutsWithoutBranchPoints(r, true), tables);
    }};

std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // A field such as a,"b" comes out as "a,""b""": one quote around the whole, and each inner quote
  // written twice.
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void AppendRow(const std::vector<std::string>& fields, std::string& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The comma depends on the position, not on the text, so an empty cell still holds its column.
    if (i > 0) out += ',';
    out += Field(fields[i]);
  }
  out += '\n';
}

}  // namespace

std::vector<CsvTable> ResultsToCsv(const AnalysisResults& results, bool longRows) {
  std::vector<CsvTable> tables;
  for (CsvSection section : kSections) section(results, longRows, tables);
  return tables;
}

std::string CsvText(const CsvTable& table) {
  std::string out;
  AppendRow(table.header, out);
  for (const auto& row : table.rows) AppendRow(row, out);
  return out;
}

}  // namespace talpore
