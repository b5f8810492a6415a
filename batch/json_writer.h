#pragma once
// A streaming JSON writer: text straight into one string, no document tree in between.
// The indented layout is the one of the batch documents: a container of plain values on
// one line, any other one member per line; the compact layout is one line, no blanks.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "batch/field_selection.h"
#include "batch/json_output.h"
#include "batch/number_text.h"

namespace talpore {

class JsonWriter {
 public:
  enum class Style { kIndented, kCompact };
  JsonWriter(std::string& out, Style style, const FieldSelection* fields = nullptr)
      : out_(out), style_(style), fields_(fields) {}

  // `lines`: one member per line (indented style); otherwise all on one line.
  void BeginObject(bool lines);
  void EndObject() { End('}'); }
  void BeginArray(bool lines);
  void EndArray() { End(']'); }
  void Key(std::string_view key) {
    if (fields_ != nullptr && !fields_->All()) Select(key);
    BeforeValue();
    Quoted(key);
    out_ += style_ == Style::kIndented ? ": " : ":";
    afterKey_ = true;
  }

  // A finite double in its shortest round-trip form, an infinite one as "infinite" or
  // "-infinite", NaN as null.
  void Number(double x);
  // A finite number already in its shortest text (WriteShortest).
  void NumberText(std::string_view text) {
    BeforeValue();
    out_ += text;
    AfterValue();
  }
  void Integer(long long x);
  void Bool(bool x);
  void Null();
  void String(std::string_view text);
  // A value of a document tree, laid out as the tree's writer does.
  void Value(const JsonDocument& value);

  // Whether a top-level section, or a member of one, is to be written.
  bool Wants(std::string_view section) const;
  bool Keeps(std::string_view section, std::string_view member) const {
    return fields_ == nullptr || fields_->Keeps(section, member);
  }

 private:
  struct Level {
    bool lines, first = true;
  };
  // A member of a top-level object that is written only when selected: where it began,
  // to be cut again when it is not.
  struct Mark {
    std::size_t size;
    bool first;
    std::size_t depth;
    bool keep;   // written (a section: once a member is)
    bool whole;  // selected itself, not through a member
  };
  void BeforeValue() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.first) out_ += ',';
    if (style_ == Style::kIndented) {
      if (level.lines) {
        Newline(levels_.size());
      } else if (!level.first) {
        out_ += ' ';
      }
    }
    level.first = false;
  }
  void AfterValue() {
    if (!marks_.empty()) Cut();
  }
  void Cut();
  void Select(std::string_view key);
  void End(char close);
  void Newline(std::size_t depth) {
    out_ += '\n';
    out_.append(2 * depth, ' ');
  }
  void Quoted(std::string_view text);
  void Escape(char c);
  template <typename T>
  void Chars(T x) {
#if !defined(__cpp_lib_to_chars)
    // The web page's C++ library has no floating-point to_chars: the same text otherwise.
    if constexpr (std::is_floating_point_v<T>) {
      out_ += ShortestTextFromScientific(x);
      return;
    } else
#endif
    {
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
      out_.append(buffer, result.ptr);
    }
  }

  std::string& out_;
  Style style_;
  const FieldSelection* fields_;
  std::vector<Level> levels_;
  std::vector<Mark> marks_;
  bool afterKey_ = false;
};

}  // namespace talpore
