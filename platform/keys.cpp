#include "platform/keys.h"

namespace talpore {
namespace {

constexpr char kEscape = 0x1B;

constexpr std::size_t kMaxParameters = 16;

Key CharKey(char byte) { return Key{KeyKind::Char, byte, false}; }

// The arrow of a sequence's final byte A..D; parameters "1;m" carry a modifier m - 1 whose
// lowest bit is Shift. Anything else is not an arrow.
bool ArrowOf(char final, std::string_view parameters, Key& key) {
  if (final < 'A' || final > 'D') return false;
  static constexpr ArrowKey kArrows[] = {ArrowKey::Up, ArrowKey::Down, ArrowKey::Right,
                                         ArrowKey::Left};
  bool shift = false;
  if (!parameters.empty()) {
    if (parameters.size() < 3 || parameters.substr(0, 2) != "1;") return false;
    int modifier = 0;
    for (const char c : parameters.substr(2)) {
      if (c < '0' || c > '9' || modifier > 99) return false;
      modifier = modifier * 10 + (c - '0');
    }
    if (modifier < 1) return false;
    shift = ((modifier - 1) & 1) != 0;
  }
  key = Key{KeyKind::Arrow, 0, false, kArrows[final - 'A'], shift};
  return true;
}

}  // namespace

std::vector<Key> KeyParser::Feed(std::string_view bytes) {
  std::vector<Key> keys;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::Escape:
        if (byte == '[') {
          state_ = State::Csi;
          parameters_.clear();
          continue;
        }
        if (byte == 'O') {
          state_ = State::Ss3;
          continue;
        }
        if (byte == kEscape) continue;
        // A lone Escape before an ordinary key: the Escape is dropped, the key kept.
        state_ = State::Normal;
        break;
      case State::Csi:
        if (b >= 0x20 && b <= 0x3F) {  // parameters and intermediates
          if (parameters_.size() < kMaxParameters) parameters_ += byte;
          continue;
        }
        state_ = State::Normal;
        if (b >= 0x40 && b <= 0x7E) {  // the final byte ends the sequence
          Key arrow;
          if (parameters_.size() < kMaxParameters && ArrowOf(byte, parameters_, arrow))
            keys.push_back(arrow);
          continue;
        }
        break;  // anything else cuts it short and counts
      case State::Ss3:
        state_ = State::Normal;
        if (b >= 0x40 && b <= 0x7E) {
          Key arrow;
          if (ArrowOf(byte, {}, arrow)) keys.push_back(arrow);
          continue;
        }
        break;
      case State::AfterCr:
        state_ = State::Normal;
        if (byte == '\n') continue;  // "\r\n" is one Enter
        break;
      case State::Normal:
        break;
    }
    if (byte == '\r') {
      keys.push_back(Key{KeyKind::Enter});
      state_ = State::AfterCr;
    } else if (byte == '\n') {
      keys.push_back(Key{KeyKind::Enter});
    } else if (b == 8 || b == 127) {
      keys.push_back(Key{KeyKind::Backspace});
    } else if (byte == kEscape) {
      state_ = State::Escape;
    } else {
      keys.push_back(CharKey(byte));
    }
  }
  return keys;
}

ScriptedKeys::ScriptedKeys(std::string_view bytes) : keys_(KeyParser{}.Feed(bytes)) {}

Key ScriptedKeys::NextKey() {
  if (next_ >= keys_.size()) return Key{KeyKind::End};
  return keys_[next_++];
}

}  // namespace talpore
