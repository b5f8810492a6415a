#pragma once
// --fields: which parts of the document a run writes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talpore {

// The names --fields takes: the documents' top-level sections, and members of a section
// that may be asked for alone (the section is then written with those members only).
inline constexpr std::string_view kFieldSections[] = {"system", "working",  "report",  "frequency",
                                                  "time",   "locus",    "margins", "nyquist",
                                                  "closed_loop", "units", "charts"};
inline constexpr std::pair<std::string_view, std::string_view> kFieldMembers[] = {
    {"samples", "time"},           {"terms", "time"},           {"step_metrics", "time"},
    {"steps", "locus"},            {"branches", "locus"},       {"break_points", "locus"},
    {"asymptotes", "locus"},       {"axis_crossings", "locus"}, {"zeros", "report"},
    {"poles", "report"}};

// Every name, comma-separated, for the message of a wrong one.
std::string FieldNames();

// The top-level sections (and members of sections) a run writes; empty: all of them.
class FieldSelection {
 public:
  FieldSelection() = default;
  // "report,margins,step_metrics"; nothing when a name is not one of the above.
  static std::optional<FieldSelection> Parse(std::string_view list);
  bool All() const { return names_.empty(); }
  bool Has(std::string_view name) const;
  // Whether the section is written, whole or with some of its members.
  bool Wants(std::string_view section) const;
  // Whether this member of the section is written.
  bool Keeps(std::string_view section, std::string_view member) const {
    return Has(section) || Has(member);
  }

 private:
  explicit FieldSelection(std::vector<std::string> names) : names_(std::move(names)) {}
  std::vector<std::string> names_;
};

}  // namespace talpore
