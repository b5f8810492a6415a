#pragma once
// The one record of the system under study: as entered, as derived for the running
// analysis, and the results of every analysis. Owned by main, passed by reference.
#include <array>
#include <cstdint>
#include <string>

#include "numeric/complex.h"
#include "numeric/types.h"

namespace talpore {

// Poles of the output transform: 7 of the system plus 2 of the input, so any
// multiplicity up to 9 has its coefficients.
constexpr int kMaxOutputPoles = 10;
constexpr int kLocusSteps = 300;
constexpr int kMaxFrequencyPoints = 600;
constexpr int kSampleCount = 401;

// The input signal of the time response and the output transform Y(s) = G(s)·U(s)
// built from it: its poles grouped by multiplicity and its partial-fraction coefficients.
// The model holds one for the screens; the command-line analyses build their own.
struct OutputTransform {
  // --- input ---
  int inputKind = 2;  // 1 impulse, 2 step, 3 sinusoid
  Real stepAmplitude = 1.0;
  Real sineAmplitude = 1.0;
  Real sinePulsation = 1.0;

  // --- output transform, grouped poles, residues (1-based) ---
  ComplexPoly outNum, outDen;
  ComplexPoly savedNum, savedDen;
  std::array<Complex, kMaxOutputPoles + 1> realPoles{};
  std::array<Complex, kMaxOutputPoles + 1> complexPoles{};
  std::array<Complex, kMaxOutputPoles + 1> savedRealPoles{};
  std::array<Complex, kMaxOutputPoles + 1> savedComplexPoles{};
  int realPoleCount = 0, complexPoleCount = 0;
  int savedRealPoleCount = 0, savedComplexPoleCount = 0;
  std::array<int, kMaxOutputPoles + 1> realMultiplicity{};
  std::array<int, kMaxOutputPoles + 1> complexMultiplicity{};
  Real directTerm = 0.0;
  // row i belongs to pole i; entry k (1..multiplicity) to 1/(s - p)^(m - k + 1)
  std::array<std::array<Real, kMaxOutputPoles + 1>, kMaxOutputPoles + 1> realResidues{};
  std::array<std::array<Complex, kMaxOutputPoles + 1>, kMaxOutputPoles + 1> complexResidues{};
  bool residuesValid = true;  // false when a division by zero or an overflow occurred
};

struct SystemModel : OutputTransform {
  // --- entered and working transfer function ---
  int numDegree = 0;
  int denDegree = 1;
  CoeffArray num{};         // working numerator of the current analysis
  CoeffArray numEntered{};  // as entered
  CoeffArray den{};         // working denominator
  CoeffArray denEntered{};
  Real feedbackGain = 1.0;  // H
  bool tfEntered = false;
  RootSet zeros;  // of the entered numerator
  RootSet poles;  // of the working denominator

  // --- zeros-and-poles report ---
  std::array<Real, 11> zeroPulsation{};
  std::array<Real, 11> polePulsation{};
  std::array<Real, 11> zeroDamping{};
  std::array<Real, 11> poleDamping{};
  int originZeroCount = 0;
  int originPoleCount = 0;
  int unstablePoleCount = 0;
  Real lowOrderRatio = 0.0;

  // --- main loop and entry screens ---
  int menuChoice = 0;
  std::string analysisTitle;
  std::string oscTitle, oscAxisLabel, oscLegend;
  char answerChar = 0;
  std::string inputLine;
  int valCode = 0;
  int minDegreeArg = 0;
  int degreeFloorFlag = 0;

  // --- frequency response (indices 1..freqPointCount) ---
  int freqChoice = 0;
  Real freqMinPulsation = 1.0;
  Real freqMaxPulsation = 10.0;
  int freqDecades = 1;
  int freqPointCount = 0;
  std::array<Real, kMaxFrequencyPoints + 1> freqPulsation{};
  std::array<Real, kMaxFrequencyPoints + 1> freqMagnitudeDb{};
  std::array<Real, kMaxFrequencyPoints + 1> freqPhase{};
  Real freqMagnitudeDbMin = 0, freqMagnitudeDbMax = 0;
  Real freqPhaseMin = 0, freqPhaseMax = 0;
  Real freqMagnitudeMax = 0;

  // --- time response: the loop's own state (the input and Y(s) are in OutputTransform) ---
  bool inputChosen = false;
  int timeMenuChoice = 0;

  // --- time response: samples ---
  std::array<Real, kSampleCount> sampleTimes{};
  std::array<Real, kSampleCount> sampleOutputs{};
  int sampleCount = 0;

  // --- root locus: row k holds the roots for gain K_k, row 0 the open-loop poles ---
  int locusKind = 0;
  Real locusMaxGain = 1.0;
  Real locusGainStep = 0.0;
  int locusSign = 1;
  std::string locusGainText;
  std::string locusLabel;
  std::array<std::array<Real, 8>, kLocusSteps + 1> locusRe{};
  std::array<std::array<Real, 8>, kLocusSteps + 1> locusIm{};
  // roots stored in each row: denDegree, one fewer where the degree dropped
  std::array<int, kLocusSteps + 1> locusRootCount{};
};

}  // namespace talpore
