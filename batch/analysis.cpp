#include "batch/analysis.h"

#include <cmath>
#include <limits>

#include "batch/analysis_needs.h"
#include "batch/expansion_text.h"
#include "batch/readouts.h"
#include "locus/locus_chart.h"
#include "numeric/condition.h"
#include "numeric/portable_math.h"
#include "numeric/roots.h"

namespace talpore {
namespace {

// The frequency screen's refusal, in words.
std::optional<Refusal> CheckRange(const FrequencyRange& range, Real maxPulsation,
                                  const RootSet& poles, int denDegree, const Texts& t) {
  switch (CheckFrequencyRange(poles, denDegree, range.minPulsation, maxPulsation)) {
    case RangeRefusal::kImaginaryPole:
      return Refusal{"--bode", std::string(t(TextId::RefusedImaginaryPole))};
    case RangeRefusal::kTooWide:
      return Refusal{"--bode", std::string(t(TextId::RefusedTooWide))};
    case RangeRefusal::kNone:
      break;
  }
  return std::nullopt;
}

// Whether the exact response can be shown: every point finite, no |G| of exactly 0, and
// the largest |G| leaves the Nyquist chart a finite scale (2.74 times it), as the screens'
// own test asks of their response.
bool IsExactResponseRepresentable(const std::vector<ExactFrequencyPoint>& points) {
  Real largestDb = -std::numeric_limits<Real>::infinity();
  for (const ExactFrequencyPoint& p : points) {
    if (!p.magnitudeDb || !std::isfinite(*p.magnitudeDb) || !std::isfinite(p.phase)) return false;
    if (*p.magnitudeDb > largestDb) largestDb = *p.magnitudeDb;  // both finite
  }
  return points.empty() || std::isfinite(2 * 1.37 * portable::Exp(0.115129 * largestDb));
}

// The exact response alone; the screens' own response, which only the charts draw, is
// computed (and must be representable too) only when charts were asked for. Into r in
// place (the screens' response is some 14 kB); false when not representable.
bool ComputeFrequency(const TransferFunction& working, const FrequencyRange& range,
                      Real maxPulsation, bool charts, FrequencyResult& r) {
  r.range = range;
  r.maxPulsation = maxPulsation;
  r.points = EvaluateExactly(working, MakeFrequencyGrid(range.minPulsation, range.decades));
  if (!IsExactResponseRepresentable(r.points)) return false;
  if (charts) {
    const FrequencyResponse& screen = r.screen.emplace(ComputeFrequencyResponse(working, range));
    if (!IsResponseRepresentable(screen.magnitudeDb, screen.phase, screen.grid.pointCount))
      return false;
  }
  return true;
}

LocusResult ComputeLocus(const TransferFunction& plant, const LocusRequest& request,
                         RandomSource& random, const Texts& texts) {
  LocusResult r;
  r.request = request;
  r.gainStep = request.maxGain / kLocusSteps;
  r.label = LocusCaption(request.sign > 0 ? 1 : 2, request.maxGain, texts);
  // Row 0: the open-loop poles as found, before any conditioning.
  RootSet open;
  const int count = FindRoots(plant.denDegree, plant.den, open, random);
  StoreLocusRow(0, open, count, r.re, r.im, r.counts);
  SweepLocus(plant, r.gainStep, request.sign, random, r.re, r.im, r.counts);
  return r;
}

// Fills `results`, or says why the request is refused.
std::optional<Refusal> Analyse(const AnalyzeRequest& request, RandomSource& random,
                               AnalysisResults& results) {
  results.request = request;
  const Texts& t = TextsOf(request);
  const FeedbackLoop& loop = request.loop;
  if (request.closedLoop && IsDegenerateClosedLoop(loop.plant, loop.feedbackGain)) {
    return Refusal{"--loop", std::string(t(TextId::RefusedImproper))};
  }
  if (request.duration && !request.input) {
    return Refusal{"--duration", std::string(t(TextId::RefusedNoInput))};
  }
  results.working = request.closedLoop ? ClosedLoopFunction(loop) : OpenLoopFunction(loop);
  const TransferFunction& working = results.working;
  const AnalysisNeeds needs = NeedsOf(request);
  FindRoots(loop.plant.numDegree, loop.plant.num, results.zeros, random);
  RootSet found;
  results.poleCount = FindRoots(working.denDegree, working.den, found, random);
  // Full precision: the poles as found, never cleaned; the root finder has already made
  // equal the copies of a root that is multiple within the precision of the coefficients.
  results.poles = found;

  if (request.report) {
    ReportResult report;
    report.figures = ComputeZerosPolesReport(working, results.zeros, results.poles);
    report.corners = FindCornerPulsations(report.figures, working.numDegree, working.denDegree);
    results.report = report;
  }
  if (request.frequency) {
    const FrequencyRange& range = *request.frequency;
    const Real maxPulsation = RangeMaxPulsation(range.minPulsation, range.decades);
    // The refusal is the screens': the open-loop screen tests the poles as found, the
    // closed-loop one as cleaned for the screens.
    RootSet tested = found;
    if (request.closedLoop) ConditionPoles(tested, working.denDegree);
    if (auto refusal = CheckRange(range, maxPulsation, tested, working.denDegree, t))
      return *refusal;
    if (!ComputeFrequency(working, range, maxPulsation, request.chartsDirectory.has_value(),
                          results.frequency.emplace())) {
      return Refusal{"--bode", std::string(t(TextId::RefusedUnrepresentable))};
    }
  }
  if (request.input) {
    TimeResult time;
    time.input = *request.input;
    time.transform = ExpandOutputTransform(working, results.poles, time.input);
    if (!time.transform.residuesValid) {
      return Refusal{"--" + std::string(InputOptionName(time.input.kind)),
                     std::string(t(TextId::RefusedResidues))};
    }
    if (needs.terms) time.terms = ExpansionTerms(time.transform);
    time.duration = request.duration;
    if (time.duration && needs.samples) time.samples = SampleOutput(time.transform, *time.duration);
    results.time = std::move(time);
  }
  if (request.locus && needs.locus)
    results.locus = ComputeLocus(loop.plant, *request.locus, random, t);
  ComputeReadouts(results, needs, random, results.readouts);
  return std::nullopt;
}

}  // namespace

std::variant<AnalysisResults, Refusal> RunAnalyses(const AnalyzeRequest& request,
                                                   RandomSource& random) {
  // Built in place and returned without a move: the results hold the locus tables and the
  // read-outs' (over 100 kB), which a move would copy whole even where they are empty.
  std::variant<AnalysisResults, Refusal> outcome(std::in_place_type<AnalysisResults>);
  if (auto refusal = Analyse(request, random, std::get<AnalysisResults>(outcome)))
    outcome = std::move(*refusal);
  return outcome;
}

}  // namespace talpore
