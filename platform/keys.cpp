#include "platform/keys.h"

namespace talpore {
namespace {

constexpr char kEscape = 0x1B;

Key CharKey(char byte) { return Key{KeyKind::Char, byte, false}; }

}  // namespace

std::vector<Key> KeyParser::Feed(std::string_view bytes) {
  std::vector<Key> keys;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::Escape:
        if (byte == '[') {
          state_ = State::Csi;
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
        if (b >= 0x20 && b <= 0x3F) continue;  // parameters and intermediates
        state_ = State::Normal;
        if (b >= 0x40 && b <= 0x7E) continue;  // the final byte ends the sequence
        break;                                 // anything else cuts it short and counts
      case State::Ss3:
        state_ = State::Normal;
        if (b >= 0x40 && b <= 0x7E) continue;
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
