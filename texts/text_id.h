#pragma once
// The stable ids of every text the user reads, listed with their field widths in
// texts/text_ids.def.
#include <cstddef>

namespace talpore {

enum class TextId : int {
#define TEXT_ID(name, width) name,
#include "texts/text_ids.def"
#undef TEXT_ID
};

inline constexpr std::size_t kTextCount = 0
#define TEXT_ID(name, width) +1
#include "texts/text_ids.def"
#undef TEXT_ID
    ;

}  // namespace talpore
