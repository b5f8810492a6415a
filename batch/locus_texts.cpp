/*
 * Writes the gains and roots of a locus as text once, packed end to end in one string, and finds
 * the pieces again by step and root. The constructor does all the writing; RootOf still reads the
 * locus itself, so the LocusResult must outlive this object.
 */
#include "batch/locus_texts.h"

#include <cmath>
#include <cstring>

#include "batch/number_text.h"

namespace talpore {

LocusTexts::LocusTexts(const LocusResult& locus) : locus_(locus) {
  chars_.reserve(std::size_t(kLocusSteps + 1) * 8 * 2 * 20);
  for (int k = 0; k <= kLocusSteps; ++k) {
    gain_[k] = Add(LocusGain(k, locus.request.sign, locus.gainStep));
    for (int j = 1; j <= locus.counts[k]; ++j) {
      at_[k][j][0] = Add(locus.re[k][j]);
      at_[k][j][1] = Add(locus.im[k][j]);
    }
  }
}

LocusTexts::Span LocusTexts::Add(double x) {
  if (!std::isfinite(x)) return {};
  char buffer[kShortestTextRoom];
  const char* end = WriteShortest(x, buffer);
  // Offsets, not pointers: they stay right if chars_ has to grow.
  const Span span{static_cast<std::uint32_t>(chars_.size()),
                  static_cast<std::uint32_t>(end - buffer)};
  chars_.append(buffer, static_cast<std::size_t>(end - buffer));
  return span;
}

int LocusTexts::RootOf(int k, Complex point) const {
  // The same bits: a copy of the root, never a root that merely prints alike.
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int j = 1; j <= locus_.counts[k]; ++j) {
    if (same(locus_.re[k][j], point.re) && same(locus_.im[k][j], point.im)) return j;
  }
  // Free to mean no match, as roots count from 1.
  return 0;
}

}  // namespace talpore
