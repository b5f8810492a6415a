/*
 * Shows a transfer function as two columns of coefficients, numerator left and denominator right,
 * with the feedback gain below. The window and background it sets stay in force on return.
 */
#include "entry/transfer_function_entry.h"

namespace talpore {
namespace {

// Coefficients run from the highest power down: with degree 2, p[0] goes to row 5 as S ^ 2 and
// p[2] to row 7 as S ^ 0. Degree 7 ends at row 12, above the gain's row 14.
void WritePolynomialColumn(Console& console, int column, int degree, const CoeffArray& p) {
  for (int i = 0; i <= degree; ++i) {
    console.MoveCursor(column, 5 + i);
    console.WriteReal(p[i], 11);
    console.WriteText(" * S ^ ");
    console.WriteInteger(degree - i);
  }
}

}  // namespace

void ShowTransferFunction(Console& console, const Texts& texts, int numDegree, int denDegree,
                          const CoeffArray& numerator, const CoeffArray& denominator,
                          Real feedbackGain) {
  console.SetWindow(1, 2, 80, 17);
  console.SetBackground(1);
  console.ClearWindow();
  console.WriteText(texts(TextId::EnteredFunction));
  console.NewLine();
  console.NewLine();
  console.MoveCursor(1, 3);
  console.WriteText(texts(TextId::NumeratorLabel));
  WritePolynomialColumn(console, 1, numDegree, numerator);
  console.MoveCursor(40, 3);
  console.WriteText(texts(TextId::DenominatorLabel));
  WritePolynomialColumn(console, 40, denDegree, denominator);
  console.MoveCursor(1, 14);
  console.WriteText(texts(TextId::FeedbackGainLabel));
  console.WriteReal(feedbackGain, 10, 3);
}

}  // namespace talpore
