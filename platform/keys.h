#pragma once
// Keyboard input as a stream of keys, fed by the terminal, by a --keys file or by tests.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talpore {

enum class KeyKind { Char, Enter, Backspace, End, Arrow };
enum class ArrowKey { Left, Right, Up, Down };

struct Key {
  KeyKind kind = KeyKind::End;
  char byte = 0;      // for Char
  bool interrupted = false;  // for End: a termination signal rather than end of input
  ArrowKey arrow = ArrowKey::Left;  // for Arrow
  bool shift = false;               // for Arrow: with Shift held
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual Key NextKey() = 0;
};

// Pure byte -> key parser: '\r' and '\n' are Enter ("\r\n" counts once), 8 and 127 are
// Backspace, the arrows' sequences (ESC [ A..D, ESC O A..D, ESC [ 1 ; m A..D with the
// modifier m saying Shift) are Arrow keys, other escape sequences (function keys) are
// dropped.
class KeyParser {
 public:
  std::vector<Key> Feed(std::string_view bytes);

 private:
  enum class State { Normal, AfterCr, Escape, Csi, Ss3 } state_ = State::Normal;
  std::string parameters_;  // of the CSI sequence being read, kept short
};

// Keys from a string: tests and --keys files.
class ScriptedKeys final : public KeySource {
 public:
  explicit ScriptedKeys(std::string_view bytes);
  Key NextKey() override;
  std::size_t Remaining() const { return keys_.size() - next_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

}  // namespace talpore
