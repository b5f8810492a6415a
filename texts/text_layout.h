#pragma once
// Each id's name and the room the layout gives its text, as listed in texts/text_ids.def.
#include <array>
#include <string_view>

#include "texts/text_id.h"

namespace talpore {

inline constexpr std::array<std::string_view, kTextCount> kTextNames = {
#define TEXT_ID(name, width) #name,
#include "texts/text_ids.def"
#undef TEXT_ID
};

inline constexpr std::array<int, kTextCount> kTextWidths = {
#define TEXT_ID(name, width) width,
#include "texts/text_ids.def"
#undef TEXT_ID
};

}  // namespace talpore
