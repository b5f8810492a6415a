#pragma once
// What `talpore analyze` was asked for, as plain values checked for their domains.
#include <optional>
#include <string>

#include "batch/field_selection.h"
#include "frequency/frequency_response.h"
#include "model/transfer_function.h"
#include "texts/texts.h"
#include "time/step_metrics.h"
#include "time/time_response.h"

namespace talpore {

enum class OutputFormat { kJson, kCsv };

struct LocusRequest {
  int sign = 1;  // +1 direct, -1 inverse
  Real maxGain = 1;
};

struct AnalyzeRequest {
  FeedbackLoop loop;
  bool closedLoop = false;
  bool report = false;
  std::optional<FrequencyRange> frequency;
  std::optional<InputSignal> input;
  std::optional<Real> duration;
  std::optional<LocusRequest> locus;
  StepLimits stepLimits;  // --settling-band, --rise-limits
  OutputFormat format = OutputFormat::kJson;
  std::optional<std::string> outDirectory;
  std::optional<std::string> chartsDirectory;
  FieldSelection fields;  // what the output holds: everything unless --fields says
  // The stream mode: the systems, one JSON object a line, and how many run at once
  // (0: one per core).
  std::optional<std::string> systemsPath;
  int jobs = 0;
  std::string language = std::string(kDefaultLanguage);  // of the messages and captions
};

// The texts of the request's language.
inline const Texts& TextsOf(const AnalyzeRequest& request) {
  const Texts* texts = TextsFor(request.language);
  return texts != nullptr ? *texts : DefaultTexts();
}

}  // namespace talpore
