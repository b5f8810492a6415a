// Program start: the options of scripted runs, the terminal, and the one Session.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/session.h"
#include "batch/analyze_command.h"
#include "batch/command_line.h"
#include "model/system_model.h"
#include "numeric/random_source.h"
#include "platform/ansi_render.h"
#include "platform/chart_display_factory.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/recorder.h"
#include "platform/terminal.h"
#include "platform/terminal_signals.h"
#include "shell/main_loop.h"

namespace talpore {
namespace {

constexpr int kExitOutputFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInputEnded = 3;
constexpr int kExitSignalBase = 128;  // the shell's convention: 128 + the signal number

struct Options {
  std::optional<std::string> keysPath;
  std::optional<std::string> recordDirectory;
  std::optional<std::string> language;
  bool help = false;
};

void Say(const std::string& message) { std::fputs(message.c_str(), stderr); }

std::string Usage(const Texts& texts) { return texts(TextId::ProgramUsage, {LanguageList(", ")}); }

// Returns nothing (after telling why on stderr) when the command line is wrong.
std::optional<Options> ParseOptions(int argc, char** argv, const Texts& texts) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<std::string>* target = arg == "--keys"     ? &options.keysPath
                                         : arg == "--record" ? &options.recordDirectory
                                         : arg == "--lang"   ? &options.language
                                                             : nullptr;
    if (arg == "--help") {
      options.help = true;
    } else if (target != nullptr && i + 1 < argc) {
      *target = argv[++i];
    } else {
      Say(texts(target != nullptr ? TextId::OptionMissingValue : TextId::OptionUnknown, {argv[i]}));
      Say(Usage(texts));
      return std::nullopt;
    }
  }
  if (options.language && TextsFor(*options.language) == nullptr) {
    Say(texts(TextId::LanguageUnknown, {*options.language, LanguageList(", ")}));
    Say(Usage(texts));
    return std::nullopt;
  }
  return options;
}

// Every wait of a --record run becomes NNNN.txt and NNNN.attr.
class RecordingObserver final : public ConsoleObserver {
 public:
  explicit RecordingObserver(Recorder& recorder) : recorder_(recorder) {}
  void OnWait(const ScreenGrid& grid) override { recorder_.RecordText(grid); }
  void OnEcho(const ScreenGrid&) override {}

 private:
  Recorder& recorder_;
};

// The console has one observer; a run may need the terminal and the recorder both.
class ObserverFanOut final : public ConsoleObserver {
 public:
  void Add(ConsoleObserver* observer) {
    if (observer != nullptr) observers_.push_back(observer);
  }
  void OnWait(const ScreenGrid& grid) override {
    for (ConsoleObserver* o : observers_) o->OnWait(grid);
  }
  void OnEcho(const ScreenGrid& grid) override {
    for (ConsoleObserver* o : observers_) o->OnEcho(grid);
  }
  void OnQuietWait(const ScreenGrid& grid) override {
    for (ConsoleObserver* o : observers_) o->OnQuietWait(grid);
  }

 private:
  std::vector<ConsoleObserver*> observers_;
};

// The descriptor of the keys, or -1 after telling why they cannot be read.
int OpenKeys(const Options& options, const Texts& texts) {
  if (!options.keysPath || *options.keysPath == "-") return STDIN_FILENO;
  const char* path = options.keysPath->c_str();
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Say(texts(TextId::KeysUnreadable, {path, std::strerror(errno)}));
    return -1;
  }
  // A folder opens, but its first read fails: say so now, not as the end of the keys.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    Say(texts(TextId::KeysFolder, {path}));
    ::close(fd);
    return -1;
  }
  return fd;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "?";
  }
}

// Without --keys the program needs a terminal it can draw on and read from; the reason
// for a refusal is told on stderr.
bool InteractiveTerminalUsable(std::optional<ColourMode> colours, const Texts& texts) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    Say(std::string(texts(TextId::NotATerminal)));
    return false;
  }
  if (!colours) {
    const char* term = std::getenv("TERM");
    Say(texts(TextId::TerminalUnusable,
              {term != nullptr && *term != 0 ? std::string_view(term) : texts(TextId::TermUnset)}));
    return false;
  }
  return true;
}

int Run(const Options& options, const Texts& texts) {
  const bool scripted = options.keysPath.has_value();
  const std::optional<ColourMode> colours =
      ColourModeFor(std::getenv("TERM"), std::getenv("COLORTERM"));
  if (!scripted && !InteractiveTerminalUsable(colours, texts)) return kExitUsage;
  const int keysFd = OpenKeys(options, texts);
  if (keysFd < 0) return kExitUsage;
  std::unique_ptr<Recorder> recorder;
  if (options.recordDirectory) {
    try {
      recorder = std::make_unique<Recorder>(*options.recordDirectory);
    } catch (const std::exception&) {
      Say(texts(TextId::RecordFolderFailed, {*options.recordDirectory}));
      return kExitUsage;
    }
  }
  // A scripted run draws on the terminal only when there is one to watch.
  const bool drawOnTerminal = !scripted || (::isatty(STDOUT_FILENO) && colours);
  std::unique_ptr<TerminalScreen> terminal;
  // The keyboard goes raw even when the keys come from a file, so that what the user
  // types meanwhile is not echoed over the screen.
  const int rawFd = ::isatty(keysFd) ? keysFd : (::isatty(STDIN_FILENO) ? STDIN_FILENO : -1);
  if (drawOnTerminal) {
    terminal = std::make_unique<TerminalScreen>(
        STDOUT_FILENO, rawFd, colours.value_or(ColourMode::TrueColour), texts);
  }
  std::unique_ptr<RecordingObserver> recording;
  if (recorder) recording = std::make_unique<RecordingObserver>(*recorder);
  ObserverFanOut observers;
  observers.Add(terminal.get());
  observers.Add(recording.get());

  FdKeySource keys(keysFd, terminal.get());
  Console console(keys, &observers);
  const std::unique_ptr<ChartDisplay> display = MakeChartDisplay(scripted, recorder.get(), texts);
  Graphics graphics(*display, console);
  const auto model = std::make_unique<SystemModel>();
  ClockSeededRandom random;
  Session session{*model, console, graphics, random, texts};

  try {
    if (terminal) terminal->Start();
    const int code = RunMainLoop(session);
    if (terminal) terminal->Stop();
    return code;
  } catch (const InputEnded& ended) {
    if (terminal) terminal->Stop();
    if (ended.interrupted) {
      const int signal = TerminationSignal() != 0 ? TerminationSignal() : SIGINT;
      Say(texts(TextId::EndedBySignal, {SignalName(signal)}));
      return kExitSignalBase + signal;
    }
    Say(std::string(texts(TextId::InputEnded)));
    return kExitInputEnded;
  } catch (const OutputFailed& failed) {
    if (terminal) terminal->Stop();
    Say(texts(TextId::OutputFailed, {std::strerror(failed.error)}));
    return kExitOutputFailed;
  } catch (const std::exception& error) {
    if (terminal) terminal->Stop();
    Say(texts(TextId::ProgramError, {error.what()}));
    return 1;
  }
}

}  // namespace
}  // namespace talpore

int main(int argc, char** argv) {
  // The subcommand and the version take the whole command line; everything else is the
  // interactive program's.
  if (argc >= 2 && std::string_view(argv[1]) == "analyze")
    return talpore::RunAnalyzeCommand(std::vector<std::string>(argv + 2, argv + argc));
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("talpore %s\n", talpore::kProgramVersion);
    return 0;
  }
  // A closed pipe on stdout must show as a failed write, with its message, not as a
  // silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const talpore::Texts& texts =
      talpore::LanguageAsked(std::vector<std::string>(argv + 1, argv + argc));
  const auto options = talpore::ParseOptions(argc, argv, texts);
  if (!options) return talpore::kExitUsage;
  if (options->help) {
    std::fputs(talpore::Usage(texts).c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      talpore::Say(texts(talpore::TextId::OutputFailed, {std::strerror(errno)}));
      return talpore::kExitOutputFailed;
    }
    return 0;
  }
  return talpore::Run(*options, texts);
}
