#pragma once
// Every analysis of `talpore analyze`, computed from plain values by the same pure
// functions the screens use; no screen and no SystemModel.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch/analyze_request.h"
#include "batch/readout_results.h"
#include "frequency/exact_response.h"
#include "frequency/frequency_range.h"
#include "locus/locus_sweep.h"
#include "numeric/random_source.h"
#include "report/zeros_poles_report.h"

namespace talpore {

struct ReportResult {
  ZerosPolesReport figures;
  CornerPulsations corners;
};

struct FrequencyResult {
  // User-provided, so that making one in place does not first zero the empty screen's
  // storage (some 14 kB).
  FrequencyResult() {}
  FrequencyRange range;
  Real maxPulsation = 0;
  std::vector<ExactFrequencyPoint> points;  // the grid's points 1..pointCount in order
  // As the screens compute it, only when charts are asked for (some 14 kB, left unmade).
  std::optional<FrequencyResponse> screen;
};

// One term of the partial-fraction expansion and its inverse transform.
struct ExpansionTerm {
  enum class Kind { kDirect, kRealPole, kComplexPair } kind = Kind::kRealPole;
  Complex pole;         // a pair: its member σ - jω, ω > 0
  int power = 1;        // of 1/(s - p)
  Complex coefficient;  // a pair: the coefficient of its member σ - jω
  std::string fraction, antitransform;
};

struct TimeResult {
  InputSignal input;
  OutputTransform transform;
  std::vector<ExpansionTerm> terms;
  std::optional<Real> duration;
  SampledResponse samples;  // when a duration was given
};

struct LocusResult {
  LocusRequest request;
  Real gainStep = 0;
  LocusTable re{}, im{};
  LocusRootCounts counts{};
  std::string label;
};

struct AnalysisResults {
  // User-provided, so that making one in place does not first zero the empty optionals'
  // storage (over 100 kB).
  AnalysisResults() {}
  AnalyzeRequest request;
  TransferFunction working;  // the function analysed: open loop G·H or closed loop
  RootSet zeros;             // of the entered numerator
  RootSet poles;             // of the working denominator, conditioned
  int poleCount = 0;         // how many FindRoots gave
  std::optional<ReportResult> report;
  std::optional<FrequencyResult> frequency;
  std::optional<TimeResult> time;
  std::optional<LocusResult> locus;
  ReadoutResults readouts;  // of the analyses above
};

// Why a request was refused (exit code 4), in words for the user.
struct Refusal {
  std::string option, reason;
};

std::variant<AnalysisResults, Refusal> RunAnalyses(const AnalyzeRequest& request,
                                                   RandomSource& random);

}  // namespace talpore
