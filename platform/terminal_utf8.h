#pragma once
// UTF-8 to code points and back: the program's texts are UTF-8 literals, the console
// holds one code point per cell, the terminal and the snapshots want UTF-8 again.
#include <string>
#include <string_view>
#include <vector>

namespace talpore {

// Malformed bytes become U+FFFD, one per byte, so a bad string never loses its length.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// Code points outside Unicode or in the surrogate range are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
// What a cell shows: control characters would move a terminal's cursor or break a
// snapshot's rows, so they show as blanks.
inline char32_t Displayable(char32_t c) { return (c < 0x20 || c == 0x7F) ? U' ' : c; }

}  // namespace talpore
