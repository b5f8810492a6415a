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
  if (!text.empty() && text.back() == separator) fields.emplace_back();
  return fields;
}

// An option given an empty value ("--gain ''", "--step ''", "--num=") is a mistake, not the
// option left out: the parser cannot tell them apart, so the words are looked at first.
void CheckNoEmptyValue(const CLI::App& app, const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word.rfind("--", 0) != 0) continue;
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr || option->get_items_expected_max() == 0) continue;
    const bool empty = equals != std::string::npos
                           ? equals + 1 == word.size()
                           : i + 1 < arguments.size() && arguments[i + 1].empty();
    if (empty) throw BadArgument{name, "valore vuoto (per il valore predefinito si omette l'opzione)"};
  }
}

std::optional<Real> PositiveReal(const std::string& text) {
  // The typed numbers' own domain, as on the entry screens.
  const auto value = ParseRealEntry(text).value;
  if (!value || !(*value > 0) || !std::isfinite(*value)) return std::nullopt;
  return *value;
}

struct RawOptions {
  std::string num, den, loop = "open", format = "json";
  std::string gainText;
  std::string bode, impulse, step, sine, duration, locus, out, charts;
  std::string fields, systems, jobs;
  bool report = false;
};

void CheckPlant(const RawOptions& raw, const CLI::App& app, AnalyzeRequest& request) {
  for (const char* option : {"--num", "--den"}) {
    if (app.count(option) == 0) throw BadArgument{option, "opzione obbligatoria (o --systems FILE)"};
  }
  const auto num = ParsePolynomial(raw.num);
  if (!num) {
    throw BadArgument{"--num",
                      "attesi da 1 a 8 coefficienti numerici di modulo 0 o tra 1E-30 e 1E+30, il "
                      "primo diverso da 0: '" +
                          raw.num + "'"};
  }
  const auto den = ParsePolynomial(raw.den);
  if (!den || den->first < 1) {
    throw BadArgument{"--den",
                      "attesi da 2 a 8 coefficienti numerici di modulo 0 o tra 1E-30 e 1E+30, il "
                      "primo diverso da 0: '" +
                          raw.den + "'"};
  }
  if (den->first < num->first) {
    throw BadArgument{"--den",
                      "il grado del denominatore non può essere minore di quello del "
                      "numeratore"};
  }
  request.loop.plant = {num->first, den->first, num->second, den->second};
  if (app.count("--gain") > 0) {
    const auto gain = PositiveReal(raw.gainText);
    if (!gain)
      throw BadArgument{"--gain", "atteso un numero tra 1E-30 e 1E+30: '" + raw.gainText + "'"};
    request.loop.feedbackGain = *gain;
  }
}

FrequencyRange CheckRange(const std::string& text) {
  const auto fields = SplitFields(text, ':');
  const auto decades = fields.size() == 2 ? ParseInteger(fields[1]) : std::nullopt;
  const auto minPulsation = fields.size() == 2 ? PositiveReal(fields[0]) : std::nullopt;
  if (!minPulsation || !decades || *decades < 1 || *decades > kMaxDecades) {
    throw BadArgument{
        "--bode",
        "atteso WMIN:DECADI con WMIN tra 1E-30 e 1E+30 e DECADI intero da 1 a 6: '" + text + "'"};
  }
  return {*minPulsation, static_cast<int>(*decades)};
}

Real CheckDuration(const std::string& option, const std::string& text) {
  const auto duration = PositiveReal(text);
  if (!duration)
    throw BadArgument{option, "attesa una durata in secondi tra 1E-30 e 1E+30: '" + text + "'"};
  return *duration;
}

void CheckTime(const RawOptions& raw, const CLI::App& app, AnalyzeRequest& request) {
  if (app.count("--impulse") > 0 || app.count("--step") > 0) {
    const bool impulse = app.count("--impulse") > 0;
    request.input = InputSignal{impulse ? 1 : 2, 1.0, 1.0};
    const std::string& text = impulse ? raw.impulse : raw.step;
    if (!text.empty()) request.duration = CheckDuration(impulse ? "--impulse" : "--step", text);
  }
  if (app.count("--sine") > 0) {
    const auto fields = SplitFields(raw.sine, ':');
    const auto amplitude =
        fields.size() == 2 || fields.size() == 3 ? PositiveReal(fields[0]) : std::nullopt;
    const auto pulsation =
        fields.size() == 2 || fields.size() == 3 ? PositiveReal(fields[1]) : std::nullopt;
    if (!amplitude || !pulsation) {
      throw BadArgument{"--sine",
                        "atteso A:W[:DURATA] con A e W tra 1E-30 e 1E+30: '" + raw.sine + "'"};
    }
    request.input = InputSignal{3, *amplitude, *pulsation};
    if (fields.size() == 3) request.duration = CheckDuration("--sine", fields[2]);
  }
  if (app.count("--duration") > 0) {
    // Two durations would leave the user guessing which one the samples cover.
    if (request.duration)
      throw BadArgument{"--duration",
                        "la durata è già data con l'ingresso: '" + raw.duration + "'"};
    request.duration = CheckDuration("--duration", raw.duration);
  }
}

LocusRequest CheckLocus(const std::string& text) {
  const auto fields = SplitFields(text, ':');
  const auto gain = fields.size() == 2 ? PositiveReal(fields[1]) : std::nullopt;
  const bool kindKnown = fields.size() == 2 && (fields[0] == "direct" || fields[0] == "inverse");
  if (!kindKnown || !gain || *gain > kLargestLocusGain) {
    throw BadArgument{
        "--locus", "atteso direct:KMAX o inverse:KMAX con KMAX tra 1E-30 e 1000: '" + text + "'"};
  }
  return {fields[0] == "direct" ? 1 : -1, *gain};
}

// The stream mode takes the systems from its lines and writes JSON Lines to standard output.
void CheckStream(const RawOptions& raw, const CLI::App& app, AnalyzeRequest& request) {
  for (const char* option : {"--num", "--den", "--out", "--charts"}) {
    if (app.count(option) > 0)
      throw BadArgument{option, std::string("non si usa con --systems")};
  }
  if (raw.format != "json") throw BadArgument{"--format", "con --systems solo json"};
  request.systemsPath = raw.systems;
  if (app.count("--jobs") > 0) {
    const auto jobs = ParseInteger(raw.jobs);
    if (!jobs || *jobs < 1 || *jobs > kMostJobs)
      throw BadArgument{"--jobs", "atteso un intero da 1 a 1024: '" + raw.jobs + "'"};
    request.jobs = static_cast<int>(*jobs);
  }
}

AnalyzeRequest CheckOptions(const RawOptions& raw, const CLI::App& app) {
  AnalyzeRequest request;
  if (app.count("--systems") > 0) {
    CheckStream(raw, app, request);
  } else {
    if (app.count("--jobs") > 0) throw BadArgument{"--jobs", "si usa con --systems"};
    CheckPlant(raw, app, request);
  }
  if (app.count("--fields") > 0) {
    const auto fields = FieldSelection::Parse(raw.fields);
    if (!fields) {
      throw BadArgument{"--fields", "attesi nomi separati da virgole tra " + FieldNames() +
                                        ": '" + raw.fields + "'"};
    }
    request.fields = *fields;
  }
  request.closedLoop = raw.loop == "closed";
  request.format = raw.format == "csv" ? OutputFormat::kCsv : OutputFormat::kJson;
  if (app.count("--bode") > 0) request.frequency = CheckRange(raw.bode);
  CheckTime(raw, app, request);
  if (app.count("--locus") > 0) request.locus = CheckLocus(raw.locus);
  if (app.count("--out") > 0) request.outDirectory = raw.out;
  if (app.count("--charts") > 0) request.chartsDirectory = raw.charts;
  request.report = raw.report;
  // With nothing asked, the report: it is the first screen of every analysis.
  if (!request.frequency && !request.input && !request.duration && !request.locus)
    request.report = true;
  return request;
}

void Describe(CLI::App& app, RawOptions& raw) {
  app.add_option("--num", raw.num,
                 "numeratore N(s): coefficienti dalla potenza più alta, es. \"1 2\"")
      ->type_name("\"C…\"");
  app.add_option("--den", raw.den, "denominatore D(s), grado da 1 a 7, es. \"1 3 2\"")
      ->type_name("\"C…\"");
  app.add_option("--gain", raw.gainText, "guadagno H del blocco di retroazione, > 0 (1)")
      ->type_name("H");
  app.add_option("--loop", raw.loop, "open: G·H; closed: G/(1+G·H) (open)")
      ->type_name("open|closed")
      ->check(OneOf({"open", "closed"}));
  app.add_flag("--report", raw.report, "zeri, poli, stabilità, tipo e guadagno");
  app.add_option("--bode", raw.bode, "risposta in frequenza: WMIN:DECADI (decadi 1..6)")
      ->type_name("WMIN:DECADI");
  auto* impulse = app.add_option("--impulse", raw.impulse, "risposta all'impulso")
                      ->type_name("DURATA")
                      ->expected(0, 1);
  auto* step =
      app.add_option("--step", raw.step, "risposta al gradino")->type_name("DURATA")->expected(0, 1);
  auto* sine = app.add_option("--sine", raw.sine, "risposta alla sinusoide")
                   ->type_name("A:W[:DURATA]");
  impulse->excludes(step)->excludes(sine);
  step->excludes(sine);
  app.add_option("--duration", raw.duration, "durata della risposta nel tempo, > 0 [s]")
      ->type_name("DURATA");
  app.add_option("--locus", raw.locus, "luogo delle radici diretto o inverso, 0 < KMAX ≤ 1000")
      ->type_name("direct|inverse:KMAX");
  app.add_option("--format", raw.format, "json o csv (json)")
      ->type_name("json|csv")
      ->check(OneOf({"json", "csv"}));
  app.add_option("--out", raw.out, "cartella dei file di uscita (altrimenti lo standard output)")
      ->type_name("DIR");
  app.add_option("--charts", raw.charts, "cartella dei grafici PNG")->type_name("DIR");
  app.add_option("--fields", raw.fields,
                 "scrive solo queste sezioni, es. report,margins,step_metrics (tutte)")
      ->type_name("SEZIONI");
  app.add_option("--systems", raw.systems,
                 "un sistema per riga di FILE (\"-\": standard input), in JSON; "
                 "un risultato JSON per riga")
      ->type_name("FILE");
  app.add_option("--jobs", raw.jobs, "con --systems: sistemi analizzati insieme (uno per core)")
      ->type_name("N");
  app.set_help_flag("--help", "mostra queste righe");
}

}  // namespace

std::optional<std::pair<int, CoeffArray>> ParsePolynomial(const std::string& text) {
  // Commas separate coefficients; one with nothing but blanks between is a lost number.
  for (const std::string& field : SplitFields(text, ',')) {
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
    if (!value || !std::isfinite(*value) || count > kMaxDegree) return std::nullopt;
    coefficients[count++] = *value;
  }
  if (count == 0 || coefficients[0] == 0) return std::nullopt;
  return std::make_pair(count - 1, coefficients);
}

ParsedCommandLine ParseAnalyzeCommandLine(const std::vector<std::string>& arguments,
                                          std::string* message) {
  CLI::App app{
      "Analisi di G(s) = N(s)/D(s) con retroazione proporzionale H, senza schermate: "
      "numeri a piena precisione in JSON o CSV, grafici in PNG.",
      "talpore analyze"};
  RawOptions raw;
  Describe(app, raw);
  app.formatter(std::make_shared<ItalianHelp>(
      "talpore analyze --num \"C…\" --den \"C…\" [opzioni]\n"
      "talpore analyze --systems FILE [--jobs N] [opzioni]"));
  // The parser's own errors in the same shape and language as ours: the command, then what.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "talpore analyze: " + ItalianParseError(error) +
           "\ntalpore analyze --help elenca le opzioni.\n";
  });
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    CheckNoEmptyValue(app, arguments);
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out, err;
    const int code = message != nullptr ? app.exit(error, out, err) : app.exit(error);
    if (message != nullptr) *message = err.str();
    return {code == 0 ? kExitDone : kExitBadArgument};
  } catch (const BadArgument& bad) {
    return {Report(bad, message)};
  }
  try {
    return {CheckOptions(raw, app)};
  } catch (const BadArgument& bad) {
    return {Report(bad, message)};
  }
}

}  // namespace talpore
