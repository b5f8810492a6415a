/*
 * Parses the comma-separated list of --fields and answers which sections and members were chosen.
 * An empty selection means everything, so the queries go through Has, which tests for that first.
 */
#include "batch/field_selection.h"

#include <algorithm>
#include <iterator>

namespace talpore {

bool FieldSelection::Has(std::string_view name) const {
  return All() || std::find(names_.begin(), names_.end(), name) != names_.end();
}

bool FieldSelection::Wants(std::string_view section) const {
  if (Has(section)) return true;
  for (const auto& [member, parent] : kFieldMembers) {
    // Choosing "zeros" makes "report" wanted here although Has("report") stays false, which tells
    // a partial section from a whole one.
    if (parent == section && Has(member)) return true;
  }
  return false;
}

std::optional<FieldSelection> FieldSelection::Parse(std::string_view list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The <= lets an empty last name be seen: "time," is refused, and so is an empty list. A parsed
  // selection therefore never turns into "everything" by accident.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    const bool known =
        std::find(std::begin(kFieldSections), std::end(kFieldSections), name) != std::end(kFieldSections) ||
        std::any_of(std::begin(kFieldMembers), std::end(kFieldMembers),
                    [&](const auto& m) { return m.first == name; });
    if (!known) return std::nullopt;
    names.emplace_back(name);
    // After the last name this is one past the size, which ends the loop.
    start = comma + 1;
  }
  return FieldSelection(std::move(names));
}

std::string FieldNames() {
  std::string names;
  for (std::string_view name : kFieldSections) {
    if (!names.empty()) names += ',';
    names += name;
  }
  for (const auto& [member, section] : kFieldMembers) {
    names += ',';
    names += member;
  }
  return names;
}

}  // namespace talpore
