/*
 * Turns the words after "analyze" into a checked AnalyzeRequest or an exit code. Describe binds
 * each option to a field of RawOptions; the parser fills these, and CheckOptions then converts and
 * tests them group by group, using app.count to tell a given option from one left out. The first
 * fault is thrown as BadArgument and caught in ParseAnalyzeCommandLine, so only one is reported.
 * Faults the parser finds itself go through ParseErrorText instead. The texts are chosen before
 * anything else, because help and errors both need them.
 */
#include "batch/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "batch/cli_texts.h"
#include "screens/convert.h"

namespace talpore {
namespace {

constexpr int kMaxDegree = 7;
constexpr int kMaxDecades = 6;
constexpr Real kLargestLocusGain = 1000;
constexpr long kMostJobs = 1024;

// A bad argument: its name and why, on stderr.
struct BadArgument {
  std::string option, reason;
};

// To `message` when given, else on standard error.
int Report(const BadArgument& bad, std::string* message) {
  const std::string text = "talpore analyze: " + bad.option + ": " + bad.reason + "\n";
  if (message != nullptr) {
    *message = text;
  } else {
    std::fputs(text.c_str(), stderr);
  }
  return kExitBadArgument;
}

std::vector<std::string> SplitFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator)) fields.push_back(field);
  // getline gives no field after a final separator; adding it makes "1,2," three fields, the last
  // one empty, so that callers see the missing value. An empty text gives no fields at all.
  if (!text.empty() && text.back() == separator) fields.emplace_back();
  return fields;
}

// An option given an empty value ("--gain ''", "--step ''", "--num=") is a mistake, not the
// option left out: the parser cannot tell them apart, so the words are looked at first.
void CheckNoEmptyValue(const CLI::App& app, const std::vector<std::string>& arguments,
                       const Texts& t) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // With position 0, rfind is a test for the prefix: values, among them negative numbers, are
    // passed over.
    if (word.rfind("--", 0) != 0) continue;
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr || option->get_items_expected_max() == 0) continue;
    // "--num=" ends at its equals sign; in the other form the next word must exist and be empty.
    // "--step" as the last word is therefore no mistake.
    const bool empty = equals != std::string::npos
                           ? equals + 1 == word.size()
                           : i + 1 < arguments.size() && arguments[i + 1].empty();
    if (empty) throw BadArgument{name, std::string(t(TextId::BadEmptyValue))};
  }
}

std::optional<Real> PositiveReal(const std::string& text) {
  // The typed numbers' own domain, as on the entry screens.
  const auto value = ParseRealEntry(text).value;
  if (!value || !(*value > 0) || !std::isfinite(*value)) return std::nullopt;
  return *value;
}

// Kept as typed, even the numbers, so that a refusal can quote them. The parser writes here
// through references taken in Describe, so the object must outlive the parse. The defaults stand
// when --loop or --format is left out.
struct RawOptions {
  std::string num, den, loop = "open", format = "json";
  std::string gainText;
  std::string bode, impulse, step, sine, duration, locus, out, charts;
  std::string fields, systems, jobs, language;
  std::string settlingBand, riseLimits;
  bool report = false;
};

void CheckPlant(const RawOptions& raw, const CLI::App& app, AnalyzeRequest& request,
                const Texts& t) {
  for (const char* option : {"--num", "--den"}) {
    if (app.count(option) == 0) throw BadArgument{option, std::string(t(TextId::BadRequired))};
  }
  const auto num = ParsePolynomial(raw.num);
  if (!num) throw BadArgument{"--num", t(TextId::BadNumerator, {raw.num})};
  const auto den = ParsePolynomial(raw.den);
  if (!den || den->first < 1) throw BadArgument{"--den", t(TextId::BadDenominator, {raw.den})};
  // Equal degrees pass: "1 2" over "1 3" is accepted, "1 2 1" over "1 3" is not.
  if (den->first < num->first) throw BadArgument{"--den", std::string(t(TextId::BadDegrees))};
  request.loop.plant = {num->first, den->first, num->second, den->second};
  if (app.count("--gain") > 0) {
    const auto gain = PositiveReal(raw.gainText);
    if (!gain)
      throw BadArgument{"--gain", t(TextId::BadGain, {raw.gainText})};
    request.loop.feedbackGain = *gain;
  }
}

// "0.1:4" gives a least pulsation of 0.1 and 4 decades; "0.1:7" and "0.1" are refused, and so is
// "0.1:4:", which splits into three fields.
FrequencyRange CheckRange(const std::string& text, const Texts& t) {
  const auto fields = SplitFields(text, ':');
  const auto decades = fields.size() == 2 ? ParseInteger(fields[1]) : std::nullopt;
  const auto minPulsation = fields.size() == 2 ? PositiveReal(fields[0]) : std::nullopt;
  if (!minPulsation || !decades || *decades < 1 || *decades > kMaxDecades) {
    throw BadArgument{"--bode", t(TextId::BadRange, {text})};
  }
  return {*minPulsation, static_cast<int>(*decades)};
}

Real CheckDuration(const std::string& option, const std::string& text, const Texts& t) {
  const auto duration = PositiveReal(text);
  if (!duration) throw BadArgument{option, t(TextId::BadDuration, {text})};
  return *duration;
}

// A percentage strictly between 0 and 100.
std::optional<Real> Percent(const std::string& text) {
  // The result is a fraction: "5" gives 0.05. A NaN fails the negated comparisons and is refused.
  const auto value = ParseRealEntry(text).value;
  if (!value || !(*value > 0) || !(*value < 100)) return std::nullopt;
  return *value / 100;
}

// Limits whose option is absent keep the defaults of StepLimits. "10:90" gives 0.1 and 0.9; equal
// or reversed limits are refused.
void CheckStepLimits(const RawOptions& raw, const CLI::App& app, StepLimits& limits,
                     const Texts& t) {
  if (app.count("--settling-band") > 0) {
    const auto band = Percent(raw.settlingBand);
    if (!band) throw BadArgument{"--settling-band", t(TextId::BadSettlingBand, {raw.settlingBand})};
    limits.settlingBand = *band;
  }
  if (app.count("--rise-limits") > 0) {
    const auto fields = SplitFields(raw.riseLimits, ':');
    const auto low = fields.size() == 2 ? Percent(fields[0]) : std::nullopt;
    const auto high = fields.size() == 2 ? Percent(fields[1]) : std::nullopt;
    if (!low || !high || !(*low < *high))
      throw BadArgument{"--rise-limits", t(TextId::BadRiseLimits, {raw.riseLimits})};
    limits.riseLow = *low;
    limits.riseHigh = *high;
  }
}

void CheckTime(const RawOptions& raw, const CLI::App& app, AnalyzeRequest& request,
               const Texts& t) {
  CheckStepLimits(raw, app, request.stepLimits, t);
  if (app.count("--impulse") > 0 || app.count("--step") > 0) {
    const bool impulse = app.count("--impulse") > 0;
    // Kind 1 is the impulse and 2 the step; the parser has already excluded having both. Amplitude
    // and pulsation are set to 1 for them.
    request.input = InputSignal{impulse ? 1 : 2, 1.0, 1.0};
    const std::string& text = impulse ? raw.impulse : raw.step;
    // An empty text here means the option came without a value, which is allowed:
    // CheckNoEmptyValue has already refused an empty one that was typed. The input then has no
    // duration unless --duration gives it.
    if (!text.empty()) request.duration = CheckDuration(impulse ? "--impulse" : "--step", text, t);
  }
  if (app.count("--sine") > 0) {
    const auto fields = SplitFields(raw.sine, ':');
    const auto amplitude =
        fields.size() == 2 || fields.size() == 3 ? PositiveReal(fields[0]) : std::nullopt;
    const auto pulsation =
        fields.size() == 2 || fields.size() == 3 ? PositiveReal(fields[1]) : std::nullopt;
    // Any count of fields but two or three leaves both numbers unset, so this one test also
    // refuses "2" and "1:2:3:4". "2:5:10" is amplitude 2, pulsation 5, duration 10.
    if (!amplitude || !pulsation) {
      throw BadArgument{"--sine", t(TextId::BadSine, {raw.sine})};
    }
    request.input = InputSignal{3, *amplitude, *pulsation};
    if (fields.size() == 3) request.duration = CheckDuration("--sine", fields[2], t);
  }
  if (app.count("--duration") > 0) {
    // Two durations would leave the user guessing which one the samples cover.
    if (request.duration)
      throw BadArgument{"--duration", t(TextId::BadTwoDurations, {raw.duration})};
    // A duration without an input is let through here; RunAnalyses turns it into a Refusal.
    request.duration = CheckDuration("--duration", raw.duration, t);
  }
}

LocusRequest CheckLocus(const std::string& text, const Texts& t) {
  const auto fields = SplitFields(text, ':');
  const auto gain = fields.size() == 2 ? PositiveReal(fields[1]) : std::nullopt;
  const bool kindKnown = fields.size() == 2 && (fields[0] == "direct" || fields[0] == "inverse");
  if (!kindKnown || !gain || *gain > kLargestLocusGain) {
    throw BadArgument{"--locus", t(TextId::BadLocus, {text})};
  }
  return {fields[0] == "direct" ? 1 : -1, *gain};
}

// The stream mode takes the systems from its lines and writes JSON Lines to standard output.
void CheckStream(const RawOptions& raw, const CLI::App& app, AnalyzeRequest& request,
                 const Texts& t) {
  for (const char* option : {"--num", "--den", "--out", "--charts"}) {
    if (app.count(option) > 0) throw BadArgument{option, std::string(t(TextId::BadWithSystems))};
  }
  if (raw.format != "json")
    throw BadArgument{"--format", std::string(t(TextId::BadStreamFormat))};
  request.systemsPath = raw.systems;
  if (app.count("--jobs") > 0) {
    // 0 cannot be typed: it is what request.jobs holds when the option is absent. The bounds are
    // tested before the value is narrowed to int.
    const auto jobs = ParseInteger(raw.jobs);
    if (!jobs || *jobs < 1 || *jobs > kMostJobs)
      throw BadArgument{"--jobs", t(TextId::BadJobs, {raw.jobs})};
    request.jobs = static_cast<int>(*jobs);
  }
}

AnalyzeRequest CheckOptions(const RawOptions& raw, const CLI::App& app, const Texts& t) {
  AnalyzeRequest request;
  request.language = std::string(t.Language());
  // The two modes part here: the systems come either from the stream or from --num and --den, and
  // the options below are checked alike for both.
  if (app.count("--systems") > 0) {
    CheckStream(raw, app, request, t);
  } else {
    if (app.count("--jobs") > 0) throw BadArgument{"--jobs", std::string(t(TextId::BadJobsAlone))};
    CheckPlant(raw, app, request, t);
  }
  if (app.count("--fields") > 0) {
    const auto fields = FieldSelection::Parse(raw.fields);
    if (!fields) {
      throw BadArgument{"--fields", t(TextId::BadFields, {FieldNames(), raw.fields})};
    }
    request.fields = *fields;
  }
  // OneOf has let only the listed words through, so whatever is not "closed" is "open", and the
  // same goes for the format.
  request.closedLoop = raw.loop == "closed";
  request.format = raw.format == "csv" ? OutputFormat::kCsv : OutputFormat::kJson;
  if (app.count("--bode") > 0) request.frequency = CheckRange(raw.bode, t);
  CheckTime(raw, app, request, t);
  if (app.count("--locus") > 0) request.locus = CheckLocus(raw.locus, t);
  if (app.count("--out") > 0) request.outDirectory = raw.out;
  if (app.count("--charts") > 0) request.chartsDirectory = raw.charts;
  request.report = raw.report;
  // With nothing asked, the report: it is the first screen of every analysis.
  if (!request.frequency && !request.input && !request.duration && !request.locus)
    request.report = true;
  return request;
}

void Describe(CLI::App& app, RawOptions& raw, const Texts& t) {
  const auto text = [&t](TextId id) { return std::string(t(id)); };
  app.add_option("--num", raw.num, text(TextId::OptNum))->type_name("\"C…\"");
  app.add_option("--den", raw.den, text(TextId::OptDen))->type_name("\"C…\"");
  app.add_option("--gain", raw.gainText, text(TextId::OptGain))->type_name("H");
  app.add_option("--loop", raw.loop, text(TextId::OptLoop))
      ->type_name("open|closed")
      ->check(OneOf({"open", "closed"}, t));
  app.add_flag("--report", raw.report, text(TextId::OptReport));
  app.add_option("--bode", raw.bode, text(TextId::OptBode))->type_name(text(TextId::TypeRange));
  // From 0 to 1 values: "--impulse" alone is valid, and a word after it that is not an option is
  // taken as its duration.
  auto* impulse = app.add_option("--impulse", raw.impulse, text(TextId::OptImpulse))
                      ->type_name(text(TextId::TypeDuration))
                      ->expected(0, 1);
  auto* step = app.add_option("--step", raw.step, text(TextId::OptStep))
                   ->type_name(text(TextId::TypeDuration))
                   ->expected(0, 1);
  auto* sine =
      app.add_option("--sine", raw.sine, text(TextId::OptSine))->type_name(text(TextId::TypeSine));
  // CLI11 records an exclusion on both options, so these two lines cover all three pairs and the
  // help shows each from either side.
  impulse->excludes(step)->excludes(sine);
  step->excludes(sine);
  app.add_option("--duration", raw.duration, text(TextId::OptDuration))
      ->type_name(text(TextId::TypeDuration));
  app.add_option("--settling-band", raw.settlingBand, text(TextId::OptSettlingBand))
      ->type_name("P");
  app.add_option("--rise-limits", raw.riseLimits, text(TextId::OptRiseLimits))
      ->type_name(text(TextId::TypeRiseLimits));
  app.add_option("--locus", raw.locus, text(TextId::OptLocus))->type_name("direct|inverse:KMAX");
  app.add_option("--format", raw.format, text(TextId::OptFormat))
      ->type_name("json|csv")
      ->check(OneOf({"json", "csv"}, t));
  app.add_option("--out", raw.out, text(TextId::OptOut))->type_name("DIR");
  app.add_option("--charts", raw.charts, text(TextId::OptCharts))->type_name("DIR");
  app.add_option("--fields", raw.fields, text(TextId::OptFields))
      ->type_name(text(TextId::TypeFields));
  app.add_option("--systems", raw.systems, text(TextId::OptSystems))->type_name("FILE");
  app.add_option("--jobs", raw.jobs, text(TextId::OptJobs))->type_name("N");
  app.add_option("--lang", raw.language, text(TextId::OptLang))->type_name(LanguageList("|"));
  // Replaces the parser's default flag, so -h is not accepted.
  app.set_help_flag("--help", text(TextId::OptHelp));
}

}  // namespace

std::optional<std::pair<int, CoeffArray>> ParsePolynomial(const std::string& text) {
  // Commas separate coefficients; one with nothing but blanks between is a lost number.
  for (const std::string& field : SplitFields(text, ',')) {
    // The comma test lets a text of blanks alone go on to the count below, which refuses it.
    // "1,,2" and "1,2," stop here.
    if (field.find_first_not_of(" \t") == std::string::npos && text.find(',') != std::string::npos)
      return std::nullopt;
  }
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::istringstream in(spaced);
  std::string token;
  CoeffArray coefficients{};
  int count = 0;
  while (in >> token) {
    const auto value = ParseRealEntry(token).value;
    // The count is tested before the store, so a ninth coefficient never reaches the array.
    if (!value || !std::isfinite(*value) || count > kMaxDegree) return std::nullopt;
    coefficients[count++] = *value;
  }
  // The first coefficient must not be zero, since the degree is taken from the count: "1 2 1"
  // gives degree 2. The unused places stay zero.
  if (count == 0 || coefficients[0] == 0) return std::nullopt;
  return std::make_pair(count - 1, coefficients);
}

ParsedCommandLine ParseAnalyzeCommandLine(const std::vector<std::string>& arguments,
                                          std::string* message) {
  const Texts& t = LanguageAsked(arguments);
  CLI::App app{std::string(t(TextId::AnalyzeDescription)), "talpore analyze"};
  RawOptions raw;
  Describe(app, raw, t);
  app.formatter(std::make_shared<CommandLineHelp>(t, std::string(t(TextId::AnalyzeUsage))));
  // The parser's own errors in the same shape and language as ours: the command, then what.
  app.failure_message([&t](const CLI::App*, const CLI::Error& error) {
    return "talpore analyze: " + ParseErrorText(error, t) + "\n" +
           std::string(t(TextId::AnalyzeHelpHint)) + "\n";
  });
  // CLI11 takes a vector of arguments last word first and consumes it, so it is given a reversed
  // copy.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    // Runs before the parse and over all the words, so an empty value is reported even where
    // --help is given too.
    CheckNoEmptyValue(app, arguments, t);
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out, err;
    // Asking for help also arrives as a ParseError, with code 0. CLI11's other codes all become
    // kExitBadArgument. When message is given nothing is printed: it receives the error text,
    // while the help text is dropped.
    const int code = message != nullptr ? app.exit(error, out, err) : app.exit(error);
    if (message != nullptr) *message = err.str();
    return {code == 0 ? kExitDone : kExitBadArgument};
  } catch (const BadArgument& bad) {
    return {Report(bad, message)};
  }
  try {
    if (app.count("--lang") > 0 && TextsFor(raw.language) == nullptr)
      throw BadArgument{"--lang", t(TextId::BadLanguage, {raw.language, LanguageList(", ")})};
    return {CheckOptions(raw, app, t)};
  } catch (const BadArgument& bad) {
    return {Report(bad, message)};
  }
}

}  // namespace talpore
