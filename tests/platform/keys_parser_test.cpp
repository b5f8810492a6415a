// Bytes to keys: Enter, Backspace, dropped escape sequences, and feeding in pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/keys.h"

namespace talpore {
namespace {

// Keys written compactly: a character as itself, E for Enter, B for Backspace.
std::string Spell(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) {
    switch (key.kind) {
      case KeyKind::Char:
        out += key.byte;
        break;
      case KeyKind::Enter:
        out += 'E';
        break;
      case KeyKind::Backspace:
        out += 'B';
        break;
      case KeyKind::End:
        out += '$';
        break;
      case KeyKind::Arrow:
        break;  // no character: see ArrowsAndShiftArrows
    }
  }
  return out;
}

TEST(KeyParser, TableOfByteSequences) {
  const struct {
    std::string bytes, keys;
  } cases[] = {
      {"12\n", "12E"},
      {"a\r\nb", "aEb"},
      {"\r\r", "EE"},
      {"\n\n", "EE"},
      {"\n\r", "EE"},
      {"\r\n\n", "EE"},
      {std::string("x\x08y\x7f", 4), "xByB"},
      {"\x1b[A1", "1"},     // arrow up
      {"\x1b[1;5C2", "2"},  // ctrl-right
      {"\x1b[15~3", "3"},   // F5
      {"\x1bOP4", "4"},     // F1
      {"\x1bx", "x"},       // a lone Escape before an ordinary key
      {"\x1b\x1b[B", ""},
      {"\x1b[1\r5", "E5"},  // a sequence cut short by Enter
      {"\x1b", ""},
      {std::string("\0z", 2), std::string("\0z", 2)},
      {"\xc3\xa8", "\xc3\xa8"},  // UTF-8 bytes pass through; the console decides
  };
  for (const auto& c : cases) {
    KeyParser parser;
    EXPECT_EQ(Spell(parser.Feed(c.bytes)), c.keys) << "bytes: " << c.bytes;
  }
}

// Arrows written <, >, ^, v; with Shift held in capitals: L, R, U, D.
std::string SpellArrows(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) {
    if (key.kind != KeyKind::Arrow) {
      out += key.kind == KeyKind::Char ? key.byte : '.';
      continue;
    }
    static constexpr char kPlain[] = "<>^v", kShifted[] = "LRUD";
    out += (key.shift ? kShifted : kPlain)[static_cast<int>(key.arrow)];
  }
  return out;
}

TEST(KeyParser, ArrowsAndShiftArrows) {
  const struct {
    std::string bytes, keys;
  } cases[] = {
      {"\x1b[A\x1b[B\x1b[C\x1b[D", "^v><"},
      {"\x1bOA\x1bOD", "^<"},                  // application cursor mode
      {"\x1b[1;2C\x1b[1;2D\x1b[1;2A", "RLU"},  // Shift
      {"\x1b[1;5C\x1b[1;6C", ">R"},            // Ctrl, Ctrl-Shift
      {"\x1b[2C\x1b[1;C\x1b[15~x", "x"},       // not arrows: dropped
      {"\x1b[1;2", ""},                         // not finished yet
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpellArrows(KeyParser{}.Feed(c.bytes)), c.keys) << "bytes: " << c.bytes;
  }
  KeyParser pieces;
  EXPECT_EQ(SpellArrows(pieces.Feed("\x1b[1;")), "");
  EXPECT_EQ(SpellArrows(pieces.Feed("2D")), "L");
}

TEST(KeyParser, StateCarriesAcrossFeeds) {
  KeyParser parser;
  EXPECT_EQ(Spell(parser.Feed("1\r")), "1E");
  EXPECT_EQ(Spell(parser.Feed("\n2")), "2");  // the \n of a split \r\n
  EXPECT_EQ(Spell(parser.Feed("\x1b[")), "");
  EXPECT_EQ(Spell(parser.Feed("1;2")), "");
  EXPECT_EQ(Spell(parser.Feed("D3")), "3");
}

// Any split of the same bytes gives the same keys, whatever the bytes are: what the
// terminal delivers in pieces means what a --keys file says at once.
TEST(KeyParser, RandomBytesInRandomPiecesGiveTheSameKeys) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 64, '\0');
    for (char& b : bytes)
      b = static_cast<char>(random() % 4 == 0 ? "\r\n\x1b[O~\x7f\b"[random() % 8] : random() % 256);
    const std::string whole = Spell(KeyParser{}.Feed(bytes));
    KeyParser pieces;
    std::string inPieces;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t length = std::min<std::size_t>(1 + random() % 5, bytes.size() - at);
      inPieces += Spell(pieces.Feed(std::string_view(bytes).substr(at, length)));
      at += length;
    }
    EXPECT_EQ(inPieces, whole) << "round " << round;
  }
}

TEST(ScriptedKeys, EndsWithEndForever) {
  ScriptedKeys keys("a\n");
  EXPECT_EQ(keys.Remaining(), 2u);
  EXPECT_EQ(keys.NextKey().byte, 'a');
  EXPECT_EQ(keys.NextKey().kind, KeyKind::Enter);
  for (int i = 0; i < 3; ++i) {
    const Key end = keys.NextKey();
    EXPECT_EQ(end.kind, KeyKind::End);
    EXPECT_FALSE(end.interrupted);
  }
}

}  // namespace
}  // namespace talpore
