#pragma once
// What `talpore analyze` was asked for, as plain values checked for their domains.
#include <optional>
#include <string>

#include "frequency/frequency_response.h"
#include "model/transfer_function.h"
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
  OutputFormat format = OutputFormat::kJson;
  std::optional<std::string> outDirectory;
  std::optional<std::string> chartsDirectory;
};

}  // namespace talpore
