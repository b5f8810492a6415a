#include "batch/ordered_lines.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace talpore {
namespace {

struct Slot {
  std::string line, result;
  bool done = false;
};

// The window of lines between the reader, the workers and the writer; line i lives in
// slot i % size while read <= i < written + size.
class Window {
 public:
  explicit Window(std::size_t size) : slots_(size) {}

  // Blocks while the window is full; false once the writer gave up.
  bool Put(std::string line) {
    std::unique_lock lock(mutex_);
    slotFree_.wait(lock, [&] { return failed_ || read_ - written_ < slots_.size(); });
    if (failed_) return false;
    Slot& slot = slots_[read_ % slots_.size()];
    slot.line = std::move(line);
    slot.done = false;
    ++read_;
    workReady_.notify_one();
    return true;
  }
  void Close() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    workReady_.notify_all();
    resultReady_.notify_all();
  }
  // The next line to work on and its index; false when there is none left.
  bool Take(std::string& line, std::size_t& index) {
    std::unique_lock lock(mutex_);
    workReady_.wait(lock, [&] { return failed_ || taken_ < read_ || ended_; });
    if (failed_ || taken_ == read_) return false;
    index = taken_++;
    line = std::move(slots_[index % slots_.size()].line);
    return true;
  }
  void Finish(std::size_t index, std::string result) {
    std::lock_guard lock(mutex_);
    Slot& slot = slots_[index % slots_.size()];
    slot.result = std::move(result);
    slot.done = true;
    // Only the line the writer waits for wakes it.
    if (index == written_) resultReady_.notify_one();
  }
  // The results ready in order, appended to `out`; false when all are written.
  bool Collect(std::string& out) {
    std::unique_lock lock(mutex_);
    resultReady_.wait(lock, [&] {
      return slots_[written_ % slots_.size()].done || (ended_ && written_ == read_);
    });
    while (written_ < read_ && slots_[written_ % slots_.size()].done) {
      Slot& slot = slots_[written_ % slots_.size()];
      out += slot.result;
      out += '\n';
      slot.result = std::string();
      slot.done = false;
      ++written_;
    }
    slotFree_.notify_one();
    return !out.empty();
  }
  void Fail() {
    std::lock_guard lock(mutex_);
    failed_ = true;
    slotFree_.notify_all();
    workReady_.notify_all();
  }

 private:
  std::mutex mutex_;
  // Each waits for its own event, so that one event wakes only a thread it concerns.
  std::condition_variable workReady_, resultReady_, slotFree_;
  std::vector<Slot> slots_;
  std::size_t read_ = 0, taken_ = 0, written_ = 0;
  bool ended_ = false, failed_ = false;
};

// One line without its end, cut after kLongestLine + 1 bytes; false at the end of input.
bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  while ((c = getc_unlocked(in)) != EOF && c != '\n') {
    if (line.size() <= kLongestLine) line += static_cast<char>(c);
  }
  return c == '\n' || !line.empty();
}

}  // namespace

OrderedLinesOutcome MapLinesInOrder(std::FILE* in, std::FILE* out, int jobs,
                                    const LineWork& work) {
  Window window(4 * static_cast<std::size_t>(jobs) + 4);
  OrderedLinesOutcome outcome;
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) {
    workers.emplace_back([&] {
      std::string line;
      std::size_t index = 0;
      while (window.Take(line, index))
        window.Finish(index, work(line, static_cast<long>(index) + 1));
    });
  }
  std::thread writer([&] {
    std::string text;
    while (window.Collect(text)) {
      if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        outcome.writeFailed = true;
        window.Fail();
        return;
      }
      text.clear();
    }
  });
  std::string line;
  while (ReadLine(in, line)) {
    if (!window.Put(std::move(line))) break;
    line = std::string();
  }
  outcome.readFailed = std::ferror(in) != 0;
  window.Close();
  for (std::thread& worker : workers) worker.join();
  writer.join();
  return outcome;
}

}  // namespace talpore
