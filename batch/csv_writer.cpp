/*
 * Writes the selected result tables directly as CSV text, without building a string for each cell
 * of the long ones. ResultsCsvText asks ResultsToCsv for the tables without their long rows, drops
 * those Wanted rejects, turns the rest into text and lets WriteLongRows append the remaining rows
 * to the same string. The column order and the wording of special values here must therefore match
 * the headers and cells that ResultsToCsv would give.
 */
#include "batch/csv_writer.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "batch/csv_output.h"
#include "batch/locus_texts.h"
#include "batch/number_text.h"
#include "batch/readouts.h"

namespace talpore {
namespace {

// The section (and member) of the JSON document that each table holds, for --fields.
struct TableField {
  std::string_view table, section, member;
};
// Table names and field names are not the same: the "time" table holds the member "samples", and
// both report tables belong to "report".
constexpr TableField kTableFields[] = {
    {"report", "report", "report"},         {"report_summary", "report", "report"},
    {"frequency", "frequency", "frequency"}, {"time_terms", "time", "terms"},
    {"time", "time", "samples"},             {"locus", "locus", "steps"},
    {"margin_crossings", "margins", "margins"}, {"step_metrics", "time", "step_metrics"},
    {"locus_branches", "locus", "branches"}};

// Selecting "terms" keeps time_terms but not time or step_metrics, while selecting "time" keeps
// all three, since that is their section.
bool Wanted(const FieldSelection& fields, std::string_view table) {
  if (fields.All() || fields.Has(table)) return true;
  for (const TableField& f : kTableFields) {
    if (f.table == table) return fields.Has(f.section) || fields.Has(f.member);
  }
  // The points of the locus: its break points, asymptotes and axis crossings.
  if (table == "locus_points") {
    return fields.Has("locus") || fields.Has("break_points") || fields.Has("asymptotes") ||
           fields.Has("axis_crossings");
  }
  // A table known to neither list above is written only when everything is selected or its own
  // name is.
  return false;
}

// One table's rows, field by field, straight into its text.
class CsvRows {
 public:
  // Keeps a reference to the caller's string, which must outlive this object.
  explicit CsvRows(std::string& out) : out_(out) {}
  void Number(double x) {
    Separate();
    if (std::isinf(x)) {
      out_ += x > 0 ? "infinite" : "-infinite";
      return;
    }
    char buffer[kShortestTextRoom];
    out_.append(buffer, WriteShortest(x, buffer));
  }
  // The number's text when it was written before, the number itself otherwise.
  void Number(std::string_view text, double x) {
    if (text.empty()) {
      // The other overload writes its own comma, so Separate is called only in the branch below;
      // calling it before the test would give two commas.
      Number(x);
    } else {
      Separate();
      out_ += text;
    }
  }
  void Integer(long long x) {
    Separate();
    // The longest 64-bit integer, with its sign, takes 20 characters, so the conversion fits and
    // its error code is not looked at.
    char buffer[24];
    out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
  }
  // RFC 4180: quoted when it holds a comma, a quote or a line end, quotes doubled.
  void Text(std::string_view text) {
    Separate();
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      out_ += text;
      return;
    }
    out_ += '"';
    for (char c : text) {
      if (c == '"') out_ += '"';
      out_ += c;
    }
    out_ += '"';
  }
  void End() {
    out_ += '\n';
    // Without this reset the next row would begin with a comma.
    first_ = true;
  }

 private:
  // Called once at the start of each field, before any of its text.
  void Separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  std::string& out_;
  bool first_ = true;
};

void Frequency(const FrequencyResult& f, CsvRows& rows) {
  for (const ExactFrequencyPoint& p : f.points) {
    rows.Number(p.pulsation);
    if (p.magnitudeDb) {
      rows.Number(*p.magnitudeDb);
    } else {
      // An absent magnitude stands for minus infinity in decibels, and the cell is filled so that
      // the row keeps six columns.
      rows.Text("-infinite");
    }
    rows.Number(p.phase);
    rows.Number(180 * p.phase / std::numbers::pi);
    rows.Number(p.value.re);
    rows.Number(p.value.im);
    rows.End();
  }
}

void Samples(const SampledResponse& samples, CsvRows& rows) {
  for (int i = 0; i < kSampleCount; ++i) {
    rows.Number(samples.times[i]);
    rows.Number(samples.outputs[i]);
    rows.End();
  }
}

void Locus(const LocusResult& l, const LocusTexts& texts, CsvRows& rows) {
  for (int k = 0; k <= kLocusSteps; ++k) {
    for (int j = 1; j <= l.counts[k]; ++j) {
      rows.Integer(k);
      // The gain's ready text is reused for each root of the step; LocusGain supplies the number
      // for when that text is empty.
      rows.Number(texts.Gain(k), LocusGain(k, l.request.sign, l.gainStep));
      rows.Integer(j);
      rows.Number(texts.Re(k, j), l.re[k][j]);
      rows.Number(texts.Im(k, j), l.im[k][j]);
      rows.End();
    }
  }
}

// The read-outs' table: a number that is not finite is "none".
void Branches(const LocusResult& l, const LocusTexts& texts, const LocusBranches& b,
              CsvRows& rows) {
  // The finite test must come before Number, which would write an infinity as "infinite" instead
  // of "none".
  const auto number = [&](std::string_view text, double x) {
    if (!std::isfinite(x)) {
      rows.Text("none");
    } else {
      rows.Number(text, x);
    }
  };
  for (int k = 0; k <= kLocusSteps; ++k) {
    for (int j = 0; j < b.branchCount; ++j) {
      // A branch without a point at this step is skipped but keeps its number, so the numbers in a
      // step can have gaps. Branches count from 0 here and from 1 in the table.
      if (!b.present[k][j]) continue;
      const Complex p = b.points[k][j];
      // A positive result is the index of the root whose text can be reused for this point.
      // Otherwise the empty text passed below makes Number format the point's own value.
      const int root = texts.RootOf(k, p);
      rows.Integer(k);
      number(texts.Gain(k), LocusGain(k, l.request.sign, l.gainStep));
      rows.Integer(j + 1);
      number(root > 0 ? texts.Re(k, root) : "", p.re);
      number(root > 0 ? texts.Im(k, root) : "", p.im);
      rows.End();
    }
  }
}

// The rows of the long tables, after the header their CsvTable gave.
void WriteLongRows(const AnalysisResults& r, const std::optional<LocusTexts>& texts,
                   std::string_view name, std::string& out) {
  CsvRows rows(out);
  // Room for all the rows at once: about 24 bytes a number.
  const std::size_t locusRows = r.locus ? (kLocusSteps + 1) * 8 : 0;
  // This is only an estimate: a locus step is given room for 8 roots of 5 fields each. A low
  // figure costs a reallocation, not a wrong result.
  const std::size_t count = name == "frequency" && r.frequency ? 6 * r.frequency->points.size()
                               : name == "time"                   ? 2 * kSampleCount
                               : name.starts_with("locus")        ? 5 * locusRows
                                                                  : 0;
  out.reserve(out.size() + 24 * count);
  if (name == "frequency" && r.frequency) {
    Frequency(*r.frequency, rows);
  } else if (name == "time" && r.time && r.time->duration) {
    Samples(r.time->samples, rows);
  } else if (name == "locus" && r.locus) {
    // The texts hold a value whenever r.locus does, because ResultsCsvText fills them under the
    // same test.
    Locus(*r.locus, *texts, rows);
  } else if (name == "locus_branches" && r.locus && r.readouts.branches) {
    Branches(*r.locus, *texts, *r.readouts.branches, rows);
  }
}

}  // namespace

std::vector<CsvTableText> ResultsCsvText(const AnalysisResults& results,
                                         const FieldSelection& fields) {
  std::vector<CsvTableText> texts;
  // Built once and shared by the locus and locus_branches tables, which repeat the same gains and
  // roots.
  std::optional<LocusTexts> locusTexts;
  if (results.locus) locusTexts.emplace(*results.locus);
  // The false matters: with long rows included, CsvText would write them and WriteLongRows would
  // write them again.
  for (const CsvTable& table : ResultsToCsv(results, false)) {
    if (!Wanted(fields, table.name)) continue;
    texts.push_back({table.name, CsvText(table)});
    WriteLongRows(results, locusTexts, table.name, texts.back().text);
  }
  return texts;
}

}  // namespace talpore
