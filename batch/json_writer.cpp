/*
 * Appends JSON straight to the caller's string, value by value. BeforeValue puts the separator and
 * layout ahead of a value, and AfterValue drops a finished member that the field selection leaves
 * out. Open containers are tracked in levels_, so each Begin call needs its End, and in an object
 * a Key must come before each value. Selection works backwards: Select notes where a member
 * starts, and Cut truncates the text to that point.
 */
#include "batch/json_writer.h"

#include <algorithm>
#include <cmath>

#include "batch/number_text.h"

namespace talpore {

bool JsonWriter::Wants(std::string_view section) const {
  return fields_ == nullptr || fields_->Wants(section);
}

void JsonWriter::Cut() {
  // A member the selection leaves out is cut once its value is complete.
  if (marks_.back().depth != levels_.size()) return;
  const Mark mark = marks_.back();
  marks_.pop_back();
  if (mark.keep) return;
  // The size was taken before the comma and line break, so these go too: in compact style
  // {"version":1 is 12 characters, and an unselected ,"a":2 after it is cut back to 12.
  out_.resize(mark.size);
  // If the cut member was the first, the next one must again go without a comma.
  levels_.back().first = mark.first;
}

// Key calls this before writing anything, and only with a selection that is not All(), so fields_
// is not null here. Keys below the second level, or in a section selected whole, get no mark.
void JsonWriter::Select(std::string_view key) {
  const std::size_t depth = levels_.size();
  if (depth == 1) {
    const bool keep = key == "version" || key == "id" || fields_->Has(key);
    marks_.push_back({out_.size(), levels_.back().first, depth, keep, keep});
  } else if (depth == 2 && !marks_.empty() && marks_.back().depth == 1 && !marks_.back().whole) {
    // A section the selection only looks into: it is kept once one member is.
    const bool keep = fields_->Has(key);
    // Must come before the push, after which marks_.back() is the member's mark and no longer the
    // section's.
    if (keep) marks_.back().keep = true;
    marks_.push_back({out_.size(), levels_.back().first, depth, keep, keep});
  }
}

void JsonWriter::BeginObject(bool lines) {
  BeforeValue();
  out_ += '{';
  levels_.push_back({lines});
}

void JsonWriter::BeginArray(bool lines) {
  BeforeValue();
  out_ += '[';
  levels_.push_back({lines});
}

void JsonWriter::End(char close) {
  const Level level = levels_.back();
  // Popped before AfterValue, so that Cut sees the depth at which this container's key was marked.
  levels_.pop_back();
  // The closing bracket takes the parent's indentation; an empty container stays {} or [].
  if (style_ == Style::kIndented && level.lines && !level.first) Newline(levels_.size());
  out_ += close;
  AfterValue();
}

void JsonWriter::Number(double x) {
  BeforeValue();
  if (std::isfinite(x)) {
    char buffer[kShortestTextRoom];
    out_.append(buffer, WriteShortest(x, buffer));
  } else if (std::isinf(x)) {
    out_ += x > 0 ? "\"infinite\"" : "\"-infinite\"";
  } else {
    out_ += "null";
  }
  AfterValue();
}

void JsonWriter::Integer(long long x) {
  BeforeValue();
  Chars(x);
  AfterValue();
}

void JsonWriter::Bool(bool x) {
  BeforeValue();
  out_ += x ? "true" : "false";
  AfterValue();
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  AfterValue();
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
  AfterValue();
}

namespace {

bool NeedsEscape(char c) {
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
  // be escaped.
  return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
}

}  // namespace

void JsonWriter::Quoted(std::string_view text) {
  out_ += '"';
  // The plain runs in one piece each: keys and most texts are one run.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start;
    while (end < text.size() && !NeedsEscape(text[end])) ++end;
    out_.append(text.data() + start, end - start);
    if (end == text.size()) break;
    Escape(text[end]);
    start = end + 1;
  }
  out_ += '"';
}

void JsonWriter::Escape(char c) {
  // The escapes the document tree's own dump writes.
  switch (c) {
    case '"': out_ += "\\\""; break;
    case '\\': out_ += "\\\\"; break;
    case '\b': out_ += "\\b"; break;
    case '\f': out_ += "\\f"; break;
    case '\n': out_ += "\\n"; break;
    case '\r': out_ += "\\r"; break;
    case '\t': out_ += "\\t"; break;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const auto u = static_cast<unsigned char>(c);
      out_ += "\\u00";
      out_ += kHex[u >> 4];
      out_ += kHex[u & 15];
    }
  }
}

namespace {

// An empty container counts as flat.
bool IsFlat(const JsonDocument& container) {
  return std::none_of(container.begin(), container.end(),
                      [](const JsonDocument& item) { return item.is_structured(); });
}

}  // namespace

void JsonWriter::Value(const JsonDocument& value) {
  if (value.is_object()) {
    BeginObject(!IsFlat(value));
    for (const auto& [key, item] : value.items()) {
      Key(key);
      Value(item);
    }
    EndObject();
  } else if (value.is_array()) {
    BeginArray(!IsFlat(value));
    for (const JsonDocument& item : value) Value(item);
    EndArray();
  } else if (value.is_number_float()) {
    Number(value.get<double>());
  } else if (value.is_number_integer()) {
    Integer(value.get<long long>());
  } else if (value.is_number_unsigned()) {
    BeforeValue();
    Chars(value.get<unsigned long long>());
    AfterValue();
  } else if (value.is_boolean()) {
    Bool(value.get<bool>());
  } else if (value.is_string()) {
    String(value.get_ref<const std::string&>());
  } else {
    Null();
  }
}

}  // namespace talpore
