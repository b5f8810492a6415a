/*
 * Expands a transfer function and an input signal into partial fractions, then evaluates that
 * expansion at evenly spaced instants; SampleOutput takes what ExpandOutputTransform returns.
 */
#include "time/time_response.h"

#include "time/evaluation.h"
#include "time/output_transform.h"
#include "time/pole_clusters.h"
#include "time/residues.h"

namespace talpore {

OutputTransform ExpandOutputTransform(const TransferFunction& working, const RootSet& poles,
                                      const InputSignal& input) {
  OutputTransform transform;
  transform.inputKind = input.kind;
  transform.stepAmplitude = 1.0;
  // Other kinds leave the sine fields at their defaults.
  if (input.kind == 3) {
    transform.sineAmplitude = input.amplitude;
    transform.sinePulsation = input.pulsation;
  }
  CaptureOutputTransform(transform, working, poles);
  ComputeResidues(transform);
  return transform;
}

SampledResponse SampleOutput(const OutputTransform& transform, double duration) {
  SampledResponse samples;
  const double start = 0.0;
  const double step = (duration - start) / (kSampleCount - 1);
  // The groups depend on the transform and not on time, so they are found once for all samples.
  const PoleGroups groups = FindPoleGroups(transform);
  for (int i = 0; i < kSampleCount; ++i) {
    samples.times[i] = i * step + start;
    samples.outputs[i] = OutputAt(transform, groups, samples.times[i]);
  }
  return samples;
}

}  // namespace talpore
