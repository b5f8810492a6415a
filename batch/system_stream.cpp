/*
 * Turns each input line, a JSON object, into the argument list of a single run, puts it through
 * the ordinary command-line parser and the analyses, and gives back one compact JSON line.
 * RunSystemStream opens the input and hands the lines to MapLinesInOrder, whose callback calls
 * AnalyzeLine. Whatever rejects a line is thrown as a LineFault, which AnalyzeLine catches and
 * turns into an error line, so the stream goes on. The callbacks share the constant StreamOptions
 * and one atomic flag, which helps choose the exit code.
 */
#include "batch/system_stream.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "batch/analysis.h"
#include "batch/command_line.h"
#include "batch/analyze_command.h"
#include "batch/number_text.h"
#include "batch/results_writer.h"
#include "batch/ordered_lines.h"

namespace talpore {
namespace {

using Option = std::pair<std::string, std::vector<std::string>>;

// A line that cannot be analysed: what to write in its place.
struct LineFault {
  // Goes into the result line as "exit_code"; the process itself ends with kExitSomeLineFailed,
  // whatever the number here.
  int exitCode;
  std::string message;
};

// The keys of a line and the option each stands for; the three inputs replace each other.
constexpr std::pair<std::string_view, int> kLineKeys[] = {
    {"num", 0},   {"den", 0},     {"gain", 0},     {"loop", 0},  {"report", 0}, {"bode", 0},
    {"impulse", 1}, {"step", 1},  {"sine", 1},     {"duration", 0}, {"locus", 0}, {"fields", 0}};

// The language the command line asked for, for the faults of a line.
const Texts& TextsOf(const StreamOptions& stream) {
  // The first --lang with a known language wins; one that TextsFor does not know is passed over,
  // down to the default texts.
  for (const auto& [name, values] : stream.options) {
    if (name != "--lang" || values.empty()) continue;
    if (const Texts* texts = TextsFor(values.front())) return *texts;
  }
  return DefaultTexts();
}

// A string passes unchanged, while a number goes through double, so an integer beyond 2^53 may be
// rounded. Booleans, nulls, objects and nested arrays end the line with a fault that names the
// key.
std::string Scalar(const JsonDocument& value, const std::string& key, const Texts& t) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return ShortestText(value.get<double>());
  throw LineFault{kExitBadArgument, t(TextId::StreamNotScalar, {key})};
}

// The text the option takes: an array is joined as the command line writes it.
std::string OptionText(const JsonDocument& value, const std::string& key, const Texts& t) {
  if (!value.is_array()) return Scalar(value, key, t);
  // So "num": ["1", "2"] becomes "1 2", and "bode": ["0.01", "4"] becomes "0.01:4".
  const char separator = key == "num" || key == "den" ? ' ' : key == "fields" ? ',' : ':';
  std::string text;
  for (const JsonDocument& item : value) {
    if (!text.empty()) text += separator;
    text += Scalar(item, key, t);
  }
  return text;
}

// The line's own options; null or false leaves one out, also when the command line has it.
std::vector<Option> LineOptions(const JsonDocument& line, std::vector<std::string>& dropped,
                                const Texts& t) {
  std::vector<Option> options;
  for (const auto& item : line.items()) {
    // Named copies, not a structured binding: clang 14 cannot capture a binding in a lambda.
    const std::string& key = item.key();
    const auto& value = item.value();
    // AnalyzeLine has already taken the id; it is no option and must not reach the parser.
    if (key == "id") continue;
    const auto* known = std::find_if(std::begin(kLineKeys), std::end(kLineKeys),
                                     [&](const auto& k) { return k.first == key; });
    if (known == std::end(kLineKeys))
      throw LineFault{kExitBadArgument, t(TextId::StreamUnknownKey, {key})};
    if (known->second == 1) {
      // Done before the value is looked at, so {"step": null} under a command line with --sine
      // leaves the line with no input signal at all.
      for (const char* input : {"--impulse", "--step", "--sine"}) dropped.emplace_back(input);
    }
    const std::string name = "--" + key;
    dropped.push_back(name);
    if (value.is_null() || (value.is_boolean() && !value.get<bool>())) continue;
    // Only true is left here: {"report": true} gives a bare --report with no value after it.
    if (value.is_boolean()) {
      options.push_back({name, {}});
    } else {
      options.push_back({name, {OptionText(value, key, t)}});
    }
  }
  return options;
}

// The line's options come first, then those of the command line that the line has not dropped.
// Dropping touches only the command line's options: a line with both "step" and "sine" sends both
// to the parser.
std::vector<std::string> ArgumentsFor(const JsonDocument& line, const StreamOptions& stream,
                                      const Texts& t) {
  std::vector<std::string> dropped;
  std::vector<Option> options = LineOptions(line, dropped, t);
  for (const Option& option : stream.options) {
    if (std::find(dropped.begin(), dropped.end(), option.first) == dropped.end())
      options.push_back(option);
  }
  std::vector<std::string> arguments;
  for (const auto& [name, values] : options) {
    arguments.push_back(name);
    arguments.insert(arguments.end(), values.begin(), values.end());
  }
  return arguments;
}

// The writer gets no field selection, so --fields cannot remove a member of a fault line. The id
// is null if the line failed before it could be read.
std::string FaultLine(const JsonDocument& id, long number, const LineFault& fault) {
  std::string out;
  JsonWriter w(out, JsonWriter::Style::kCompact);
  w.BeginObject(false);
  w.Key("id");
  w.Value(id);
  w.Key("line");
  w.Integer(number);
  w.Key("exit_code");
  w.Integer(fault.exitCode);
  w.Key("error");
  w.String(fault.message);
  w.EndObject();
  return out;
}

std::string Analyze(const JsonDocument& line, const JsonDocument& id, const StreamOptions& stream,
                    const Texts& t) {
  std::string message;
  const ParsedCommandLine parsed =
      ParseAnalyzeCommandLine(ArgumentsFor(line, stream, t), &message);
  if (const int* code = std::get_if<int>(&parsed.outcome))
    throw LineFault{*code, MessageReason(message)};
  // A reference into `parsed`, which must outlive the writer below, since that is given the
  // address of request.fields.
  const AnalyzeRequest& request = std::get<AnalyzeRequest>(parsed.outcome);
  // The seed of a single run, so that a line gives the bytes its own run would.
  FixedSeedRandom random(1);
  const auto outcome = RunAnalyses(request, random);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome))
    throw LineFault{kExitRefused, refusal->option + ": " + refusal->reason};
  std::string out;
  JsonWriter writer(out, JsonWriter::Style::kCompact, &request.fields);
  WriteResults(std::get<AnalysisResults>(outcome), {}, writer, &id);
  return out;
}

}  // namespace

// For example "talpore analyze: no input\nmore" gives "no input". Without a line end the whole
// message is used, and without the prefix it stays as it is.
std::string MessageReason(const std::string& message) {
  constexpr std::string_view kPrefix = "talpore analyze: ";
  std::string reason = message.substr(0, message.find('\n'));
  if (reason.rfind(kPrefix, 0) == 0) reason.erase(0, kPrefix.size());
  return reason;
}

// Splits the arguments into names and values: "--gain=2" and "--gain", "2" both give the name
// --gain with the value 2. A negative number such as "-1" has one dash and so counts as a value.
// Values before the first option are left out.
StreamOptions StreamOptionsOf(const std::vector<std::string>& arguments) {
  StreamOptions stream;
  for (const std::string& argument : arguments) {
    if (argument.size() > 2 && argument.rfind("--", 0) == 0) {
      const std::size_t equals = argument.find('=');
      stream.options.push_back({argument.substr(0, equals), {}});
      if (equals != std::string::npos) stream.options.back().second.push_back(argument.substr(equals + 1));
    } else if (!stream.options.empty()) {
      stream.options.back().second.push_back(argument);
    }
  }
  // Removed only after the loop, so that the 4 of "--jobs 4" has been attached to its option and
  // goes with it.
  std::erase_if(stream.options, [](const Option& option) {
    return option.first == "--systems" || option.first == "--jobs";
  });
  return stream;
}

std::string AnalyzeLine(std::string_view text, long number, const StreamOptions& options,
                        bool& failed) {
  // Cleared only once Analyze has returned, so every throw leaves it true.
  failed = true;
  JsonDocument id = nullptr;
  const Texts& t = TextsOf(options);
  try {
    if (text.size() > kLongestLine)
      throw LineFault{kExitBadArgument,
                      t(TextId::StreamLineTooLong, {std::to_string(kLongestLine)})};
    // With exceptions off, malformed text gives a discarded value, which is not an object; the
    // test below therefore covers syntax errors too.
    const JsonDocument line = JsonDocument::parse(text, nullptr, false);
    if (!line.is_object())
      throw LineFault{kExitBadArgument, std::string(t(TextId::StreamNotObject))};
    // Read before the analysis so that a later fault still carries the id. The document is const,
    // so operator[] needs the key to exist.
    if (line.contains("id")) id = line["id"];
    std::string out = Analyze(line, id, options, t);
    failed = false;
    return out;
  } catch (const LineFault& fault) {
    return FaultLine(id, number, fault);
  }
}

// The request must have systemsPath set; it is dereferenced without a test. A path of "-" means
// standard input.
int RunSystemStream(const AnalyzeRequest& request, const std::vector<std::string>& arguments) {
  const std::string& path = *request.systemsPath;
  std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    std::fputs(TextsOf(request)(TextId::StreamUnreadable, {path, std::strerror(errno)}).c_str(),
               stderr);
    return kExitBadArgument;
  }
  const StreamOptions options = StreamOptionsOf(arguments);
  // hardware_concurrency may return 0 when the number is unknown; the maximum keeps at least one
  // job.
  const int jobs = request.jobs > 0
                       ? request.jobs
                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // Atomic because the callback may run on several threads; it is only ever set to true, so their
  // order does not matter.
  std::atomic<bool> anyFailed = false;
  const OrderedLinesOutcome outcome =
      MapLinesInOrder(in, stdout, jobs, [&](std::string_view line, long number) {
        bool failed = false;
        std::string result = AnalyzeLine(line, number, options, failed);
        if (failed) anyFailed = true;
        return result;
      });
  if (in != stdin) std::fclose(in);
  // A failed write is reported before a failed read, and both come before faulty lines, which
  // count only when the stream itself went through.
  if (outcome.writeFailed) {
    std::fputs(std::string(TextsOf(request)(TextId::AnalyzeStdoutFailed)).c_str(), stderr);
    return kExitWriteFailed;
  }
  if (outcome.readFailed) {
    std::fputs(TextsOf(request)(TextId::StreamReadFailed, {path}).c_str(), stderr);
    return kExitWriteFailed;
  }
  return anyFailed ? kExitSomeLineFailed : kExitDone;
}

}  // namespace talpore
