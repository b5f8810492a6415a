#pragma once
// The texts of the locus's roots and gains, each number written once: the branches of
// the read-outs are the same roots in another order, and a step's gain stands on every
// row of its CSV table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch/analysis.h"

namespace talpore {

class LocusTexts {
 public:
  explicit LocusTexts(const LocusResult& locus);
  // The texts of root j (1..count) of step k; empty for a number that is not finite.
  std::string_view Re(int k, int j) const { return Piece(at_[k][j][0]); }
  std::string_view Im(int k, int j) const { return Piece(at_[k][j][1]); }
  std::string_view Gain(int k) const { return Piece(gain_[k]); }
  // The root of step k with exactly this value, 0 when there is none.
  int RootOf(int k, Complex point) const;

 private:
  struct Span {
    std::uint32_t start = 0, size = 0;
  };
  Span Add(double x);
  std::string_view Piece(Span s) const { return std::string_view(chars_).substr(s.start, s.size); }

  const LocusResult& locus_;
  std::string chars_;
  std::array<std::array<std::array<Span, 2>, 8>, kLocusSteps + 1> at_{};
  std::array<Span, kLocusSteps + 1> gain_{};
};

}  // namespace talpore
