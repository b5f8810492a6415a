#pragma once
// What the page keeps of the session beside the screens: the entered system as a link,
// the analyses the session ran (with the values last typed for each) as the command lines
// of `talpore analyze` that give the same numbers, and the check of a link's system.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/analyze_request.h"
#include "model/system_model.h"

#include "texts/texts.h"

namespace talpore {

// The analyses run on one loop, with the values last typed for each.
struct LoopAnalyses {
  std::optional<FrequencyRange> frequency;
  std::optional<InputSignal> input;
  std::optional<double> duration;
  bool Any() const { return frequency || input; }
};

class PageSessionLog {
 public:
  explicit PageSessionLog(const SystemModel& model) : model_(model) {}

  // Looks at the model at a wait for an answer: what was computed since the last look.
  void Observe();

  bool SystemEntered() const { return model_.tfEntered; }
  // "num=1,2&den=1,3,2&h=1": the entered system, numbers in their shortest round-trip form.
  std::string Link() const;
  // The arguments after "talpore analyze", one list per loop the session used (the report
  // of the entered system alone when it ran nothing), without --format.
  std::vector<std::vector<std::string>> Commands() const;
  // The file name of the chart on show, after the analysis that draws it.
  std::string ChartName() const;

 private:
  const SystemModel& model_;
  std::uint64_t systemPrint_ = 0, frequencyPrint_ = 0, samplesPrint_ = 0, locusPrint_ = 0;
  LoopAnalyses open_, closed_;
  std::optional<LocusRequest> locus_;
};

// Why the system of a link would not pass the entry dialogue, in one sentence of the
// texts' language; empty when it would. Each list holds the coefficients from the highest
// power down.
std::string CheckLinkSystem(const std::vector<std::string>& numerator,
                            const std::vector<std::string>& denominator, const std::string& gain,
                            const Texts& texts);

}  // namespace talpore
