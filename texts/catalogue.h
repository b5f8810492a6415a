#pragma once
// One language's texts as compiled in: filled from its catalogue file at compile time.
#include <array>
#include <span>
#include <string_view>

#include "texts/text_id.h"

namespace talpore {

struct Catalogue {
  std::string_view language;
  std::array<std::string_view, kTextCount> texts{};
  std::array<bool, kTextCount> present{};
  int repeatedIds = 0;  // an id given twice in the file: the later text wins

  constexpr void Set(TextId id, std::string_view text) {
    const auto at = static_cast<std::size_t>(id);
    if (present[at]) ++repeatedIds;
    texts[at] = text;
    present[at] = true;
  }
};

// Every catalogue file of texts/, the default language first.
std::span<const Catalogue* const> CompiledCatalogues();

}  // namespace talpore
