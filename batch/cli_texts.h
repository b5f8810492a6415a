#pragma once
// CLI11's own texts in the program's language: the help's layout (shaped like that of
// `talpore --help`), the parser's error messages, and a list check with a message of ours.
#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "texts/texts.h"

namespace talpore {

// "Uso: talpore analyze …", the description, then one line per option:
// its value as the option's type name (in brackets when it may be left out), and after
// the description whether it is required and which options it excludes.
class CommandLineHelp final : public CLI::Formatter {
 public:
  // `usage`: the forms of the command after "Uso: ", one a line.
  CommandLineHelp(const Texts& texts, std::string usage)
      : texts_(texts), usage_(std::move(usage)) {}
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_option(const CLI::Option* option, bool positional) const override;

 private:
  const Texts& texts_;
  std::string usage_;
};

// What went wrong, in the texts' language, from the parser's error; the option it names
// kept as typed.
std::string ParseErrorText(const CLI::Error& error, const Texts& texts);

// Accepts one of `choices`; otherwise says so ("'xx' non è tra open, closed").
CLI::Validator OneOf(std::vector<std::string> choices, const Texts& texts);

}  // namespace talpore
