/*
 * Puts the parser's help and errors into the program's language. CLI11 calls the formatter, whose
 * make_help joins the usage, the description and one wrapped entry per option, each built from the
 * smaller make_ methods. Errors take another way: ParseErrorText tells them apart by class and
 * picks the option names out of CLI11's English message, so it depends on that wording. Widths are
 * counted in characters throughout.
 */
#include "batch/cli_texts.h"

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace talpore {
namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kOptionColumn = 24;  // as wide as the longest option with its value

// Characters, not bytes: "C…" and "più" take one column per letter.
std::size_t Columns(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "più" has four
  // bytes and three columns.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` after `lead`, broken between words so that no line passes kLineWidth; the
// following lines start at `indent`.
std::string Wrapped(const std::string& lead, const std::string& text, std::size_t indent) {
  std::string out = lead;
  std::size_t column = Columns(lead);
  std::istringstream words(text);
  std::string word;
  bool first = true;
  while (words >> word) {
    const std::size_t needed = Columns(word) + (first ? 0 : 1);
    // At column 74 a six-letter word needs 7 with its space, making 81, so it goes to the next
    // line; at 73 it just fits. The first word is never moved, and a word longer than the line is
    // not split.
    if (!first && column + needed > kLineWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += Columns(word);
    first = false;
  }
  return out + "\n";
}

// In alphabetical order: CLI11 keeps them in a set ordered by address.
std::string Names(const std::set<CLI::Option*>& options) {
  std::vector<std::string> sorted;
  for (const CLI::Option* option : options) sorted.push_back(option->get_name());
  std::sort(sorted.begin(), sorted.end());
  std::string names;
  for (const auto& name : sorted) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// The first option name in a message of the parser's, or empty.
std::string OptionIn(const std::string& message) {
  std::smatch found;
  // One or two dashes, then a letter or digit: in "--num is required" this finds --num.
  return std::regex_search(message, found, std::regex("--?[A-Za-z0-9][-A-Za-z0-9_]*"))
             ? found.str()
             : std::string();
}

// What follows `marker` in `message`, or the whole message when it is not there.
std::string After(const std::string& message, const std::string& marker) {
  const auto at = message.find(marker);
  return at == std::string::npos ? message : message.substr(at + marker.size());
}

}  // namespace

std::string CommandLineHelp::make_usage(const CLI::App*, std::string) const {
  const std::string_view lead = texts_(TextId::HelpUsage);
  std::string usage(lead);
  const std::string indent = "\n" + std::string(Columns(std::string(lead)), ' ');
  // Every further form in usage_ starts under the first, as far in as the lead is wide.
  for (const char c : usage_) usage += c == '\n' ? indent : std::string(1, c);
  return usage + "\n";
}

std::string CommandLineHelp::make_option_opts(const CLI::Option* option) const {
  if (option->get_type_name().empty()) return "";  // a flag takes no value
  const std::string value = option->get_type_name();
  // A least count of 0 means the value may be left out, as for --step.
  return " " + (option->get_expected_min() == 0 ? "[" + value + "]" : value);
}

std::string CommandLineHelp::make_option_desc(const CLI::Option* option) const {
  std::string description = option->get_description();
  if (option->get_required()) description += texts_(TextId::HelpRequired);
  if (!option->get_excludes().empty())
    description += texts_(TextId::HelpExcludes, {Names(option->get_excludes())});
  return description;
}

std::string CommandLineHelp::make_option(const CLI::Option* option, bool) const {
  std::string lead = "  " + option->get_name() + make_option_opts(option);
  // One space must remain after the lead: 23 columns still share the line with the description, 24
  // push it to the next one.
  if (Columns(lead) + 1 > kOptionColumn) return lead + "\n" + Wrapped(std::string(kOptionColumn, ' '),
                                                                       make_option_desc(option), kOptionColumn);
  lead += std::string(kOptionColumn - Columns(lead), ' ');
  return Wrapped(lead, make_option_desc(option), kOptionColumn);
}

std::string CommandLineHelp::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const {
  std::string help = make_usage(app, name);
  if (!app->get_description().empty()) help += Wrapped("", app->get_description(), 0);
  for (const CLI::Option* option : app->get_options()) help += make_option(option, false);
  return help;
}

std::string ParseErrorText(const CLI::Error& error, const Texts& t) {
  const std::string message = error.what();
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr)
    return t(TextId::ParseRequired, {OptionIn(message)});
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    const auto at = message.find(" excludes ");
    // Both names are cut from around the word, whose 10 characters include its two spaces. Should
    // the wording not match, control falls to the general cases below.
    if (at != std::string::npos)
      return t(TextId::ParseExcludes, {message.substr(0, at), message.substr(at + 10)});
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr)
    return t(message.find("arguments were") != std::string::npos ? TextId::ParseExtras
                                                                 : TextId::ParseExtra,
             {After(message, "expected: ")});
  // A validator of ours has already said why, in the same language, after the option's name.
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) return message;
  const std::string option = OptionIn(message);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
    return t(TextId::ParseValueCount, {option});
  // What is left is reported as a bad value if the message names an option, else as a bad line.
  if (!option.empty()) return t(TextId::ParseBadValue, {option});
  return std::string(t(TextId::ParseBadLine));
}

CLI::Validator OneOf(std::vector<std::string> choices, const Texts& texts) {
  // An empty string means accepted. The lambda copies the choices but only refers to the texts,
  // which must outlive the validator. The empty description keeps CLI11 from adding anything to
  // the type name that the help shows.
  return CLI::Validator(
      [choices, &texts](std::string& value) {
        if (std::find(choices.begin(), choices.end(), value) != choices.end()) return std::string();
        std::string list;
        for (const auto& choice : choices) list += (list.empty() ? "" : ", ") + choice;
        return texts(TextId::NotOneOf, {value, list});
      },
      "");
}

}  // namespace talpore
