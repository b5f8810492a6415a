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

// A bad argument: its name and why, on stderr.
struct BadArgument {
  std::string option, reason;
};

std::vector<std::string> SplitFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!text.empty() && text.back() == separator) fields.emplace_back();
  return fields;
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
  bool report = false;
};

void CheckPlant(const RawOptions& raw, AnalyzeRequest& request) {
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
  if (!raw.gainText.empty()) {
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

AnalyzeRequest CheckOptions(const RawOptions& raw, const CLI::App& app) {
  AnalyzeRequest request;
  CheckPlant(raw, request);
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
      ->type_name("\"C…\"")
      ->required();
  app.add_option("--den", raw.den, "denominatore D(s), grado da 1 a 7, es. \"1 3 2\"")
      ->type_name("\"C…\"")
      ->required();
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
  app.set_help_flag("--help", "mostra queste righe");
}

}  // namespace

std::optional<std::pair<int, CoeffArray>> ParsePolynomial(const std::string& text) {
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

ParsedCommandLine ParseAnalyzeCommandLine(const std::vector<std::string>& arguments) {
  CLI::App app{
      "Analisi di G(s) = N(s)/D(s) con retroazione proporzionale H, senza schermate: "
      "numeri a piena precisione in JSON o CSV, grafici in PNG.",
      "talpore analyze"};
  RawOptions raw;
  Describe(app, raw);
  app.formatter(std::make_shared<ItalianHelp>());
  // The parser's own errors in the same shape and language as ours: the command, then what.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "talpore analyze: " + ItalianParseError(error) +
           "\ntalpore analyze --help elenca le opzioni.\n";
  });
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return {code == 0 ? kExitDone : kExitBadArgument};
  }
  try {
    return {CheckOptions(raw, app)};
  } catch (const BadArgument& bad) {
    std::fprintf(stderr, "talpore analyze: %s: %s\n", bad.option.c_str(), bad.reason.c_str());
    return {kExitBadArgument};
  }
}

}  // namespace talpore
