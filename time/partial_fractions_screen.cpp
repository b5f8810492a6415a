// Each fraction on the left, its inverse transform on the right, drawn as 2-D formulas.
#include "time/partial_fractions_screen.h"

#include <cmath>
#include <numbers>

#include "numeric/portable_math.h"
#include "time/evaluation.h"

namespace talpore {

namespace {

constexpr int kTermsPerPage = 4;

// The write position on the current page. termsOnPage is the number of the next term, starting at
// 1, so the page is full once it passes kTermsPerPage.
struct Page {
  Console& console;
  const Texts& texts;
  int row = 3;
  int termsOnPage = 1;
};

void StartPage(Page& page) {
  Console& c = page.console;
  c.SetWindow(1, 2, 80, 24);
  c.SetBackground(1);
  c.SetTextColor(14);
  c.ClearWindow();
  c.MoveCursor(1, 1);
  c.WriteText(page.texts(TextId::PartialFractionsHeading));
  c.MoveCursor(30, 1);
  c.WriteText(page.texts(TextId::InverseTransformsHeading));
  page.row = 3;
  page.termsOnPage = 1;
}

void WaitForKey(Console& c, const Texts& texts) {
  c.SetWindow(1, 25, 80, 25);
  c.SetBackground(5);
  c.ClearWindow();
  c.WriteText(texts(TextId::PressAKey));
  c.ReadKey();
}

// After each written term: a full page waits for a key and starts a new one, even when
// no term follows.
void TermWritten(Page& page) {
  // A term takes three rows and a blank one, so four terms start at rows 3, 7, 11 and 15.
  page.row += 4;
  page.termsOnPage += 1;
  if (page.termsOnPage > kTermsPerPage) {
    WaitForKey(page.console, page.texts);
    StartPage(page);
  }
}

void WriteAt(Console& c, int x, int y, std::string_view text) {
  c.MoveCursor(x, y);
  c.WriteText(text);
}

void WriteDirectTerm(Page& page, double k) {
  Console& c = page.console;
  c.WriteRealAt(1, page.row, 10, 3, k);
  c.WriteRealAt(28, page.row, 10, 3, k);
  c.WriteText("*δ(t)");
  // The direct term is one row high, so the next starts at row 5, yet it counts as a full term of
  // the page. Being the first one written, it cannot fill the page and needs no check.
  page.row += 2;
  page.termsOnPage += 1;
}

// r/s^(e+1) and r/e!·t^e.
void WriteOriginTerm(Console& c, int row, double r, int e) {
  c.WriteRealAt(1, row, 12, 3, r);
  WriteAt(c, 6, row + 1, "─────────");
  WriteAt(c, 9, row + 2, "s^");
  c.WriteInteger(e + 1);
  c.WriteRealAt(28, row, 10, 3, r);
  c.MoveCursor(45, row);
  c.WriteInteger(e);
  WriteAt(c, 28, row + 1, "───────────── * t");
  c.MoveCursor(33, row + 2);
  c.WriteInteger(e);
  c.WriteText("!");
}

// r/(s - p)^(e+1) and r/e!·t^e·e^(p·t).
void WriteRealPoleTerm(Console& c, int row, double r, double p, int e) {
  c.WriteRealAt(1, row, 12, 3, r);
  WriteAt(c, 2, row + 1, "─────────────────");
  WriteAt(c, 1, row + 2, " (s +");
  // The sign is turned to fit the printed plus: a pole at -2 reads (s + 2.000).
  c.WriteReal(-p, 10, 3);
  c.WriteText(")^");
  c.WriteInteger(e + 1);
  c.WriteRealAt(29, row, 10, 3, r);
  c.MoveCursor(45, row);
  c.WriteInteger(e);
  // The exponent p·t stands on the upper row, to the right of the power of t, so that it reads as
  // a superscript of the e written below.
  c.WriteRealAt(47, row, 10, 3, p);
  c.WriteText("*t");
  WriteAt(c, 28, row + 1, "───────────── * t * e");
  c.MoveCursor(33, row + 2);
  c.WriteInteger(e);
  c.WriteText("!");
}

// (2a·s + 2(bω - aσ))/(s² - 2σ·s + σ² + ω²)^(e+1) and M/e!·e^(σt)·t^e·sin(ωt + φ).
void WritePairTerm(Console& c, int row, Complex r, Complex pole, int e) {
  const double a = r.re, b = r.im;
  // The stored member of a pair has the negative imaginary part, so negating it gives a positive
  // pulsation.
  const double sigma = pole.re, omega = -pole.im;
  // The amplitude carries the 1/e! of t^e/e!, as the evaluated response does.
  const double amplitude = 2.0 * portable::Hypot(a, b) / Factorial(e);
  c.MoveCursor(1, row);
  c.WriteReal(2.0 * a, 7, 3);
  c.WriteText("*s+(");
  // With e = 0, a = 1, b = 3 and the pole -1 - 2j, sigma is -1 and omega 2: the numerator is 2s +
  // 14 over s² + 2s + 5.
  c.WriteReal(2.0 * (b * omega - a * sigma), 7, 3);
  c.WriteText(")");
  WriteAt(c, 2, row + 1, "──────────────────────");
  WriteAt(c, 1, row + 2, " (s²+");
  c.WriteReal(-2.0 * sigma, 6, 2);
  c.WriteText("*s+");
  c.WriteReal(sigma * sigma + omega * omega, 6, 2);
  c.WriteText(")^");
  c.WriteInteger(e + 1);
  // The columns of this row and the next depend on each other: when the numbers fit their fields,
  // sigma starts at column 35, above the e, and the power lands at 46, just after the t at 45.
  c.WriteRealAt(35, row, 7, 3, sigma);
  c.WriteText("*t  ");
  c.WriteInteger(e);
  c.WriteRealAt(28, row + 1, 7, 3, amplitude);
  c.WriteText("*e");
  c.WriteText("       *t *sin(");
  c.WriteReal(omega, 7, 3);
  c.WriteText("*t +(");
  c.WriteReal(PairPhaseDegrees(r), 6, 3);
  c.WriteText(")°)");
}

// Residue k belongs to the power m - k + 1, so the highest power comes first: with m = 3, k = 1 is
// written with e = 2, over the cube. Zero residues are skipped before TermWritten and take no room
// on the page.
void WriteTerms(Page& page, const OutputTransform& model) {
  Console& c = page.console;
  if (model.directTerm != 0.0) WriteDirectTerm(page, model.directTerm);
  for (int i = 1; i <= model.realPoleCount; ++i) {
    const int m = model.realMultiplicity[i];
    const double p = model.realPoles[i].re;
    for (int k = 1; k <= m; ++k) {
      const double r = model.realResidues[i][k];
      if (r == 0.0) continue;
      // A pole exactly at the origin, such as the one a step input adds, has no exponential and
      // gets the shorter form.
      if (p == 0.0) {
        WriteOriginTerm(c, page.row, r, m - k);
      } else {
        WriteRealPoleTerm(c, page.row, r, p, m - k);
      }
      TermWritten(page);
    }
  }
  for (int i = 1; i <= model.complexPoleCount; ++i) {
    const int m = model.complexMultiplicity[i];
    for (int k = 1; k <= m; ++k) {
      const Complex r = model.complexResidues[i][k];
      // hypot: a tiny residue's squares would underflow and drop a term that is there.
      if (portable::Hypot(r.re, r.im) == 0.0) continue;
      WritePairTerm(c, page.row, r, model.complexPoles[i], m - k);
      TermWritten(page);
    }
  }
}

}  // namespace

// The arctangent covers only half a turn, so the sign of a picks the half: a = b = 1 gives 90 - 45
// = 45, and a = b = -1 gives -90 - 45 = -135. A zero a is settled first because it would be a
// divisor; a zero coefficient gives 0.
double PairPhaseDegrees(Complex coefficient) {
  const double a = coefficient.re, b = coefficient.im;
  if (a == 0.0) return b < 0.0 ? 180.0 : 0.0;
  const double theta = portable::Atan(b / a) * 180.0 / std::numbers::pi;
  return a > 0.0 ? 90.0 - theta : -90.0 - theta;
}

void ShowPartialFractions(Console& console, const Texts& texts, const OutputTransform& model) {
  Page page{console, texts};
  StartPage(page);
  if (model.residuesValid) {
    WriteTerms(page, model);
  } else {
    WriteAt(console, 1, 3, texts(TextId::ResiduesFailedLine));
  }
  // Waits even after a page that has just been turned: exactly four terms take two key presses,
  // the second on a page with headings only.
  WaitForKey(console, texts);
  console.CursorOn();
}

}  // namespace talpore
