// The screen check must see every way a non-finite value is written and nothing of the
// program's Italian, or the fuzz targets would miss findings or report false ones.
#include "fuzz/fuzz_checks.h"

#include <gtest/gtest.h>

namespace talpore::fuzz {
namespace {

TEST(NonFiniteText, WordsOfTheCLibraryAndNothingElse) {
  const struct {
    const char* row;
    bool nonFinite;
  } cases[] = {
      {"Guadagno statico = +Inf.", true},
      {" 7.31E-09  NaN  NaNj", true},
      {" 1.00E+00 -nanj  1.00E+00", true},
      {"+Inf*e -1.0*t", true},
      {"valore: -inf", true},
      {"inf", true},
      {"Infinity", true},
      {"1.0E+INF", true},
      {"La risposta tende ad infinito (caso di poli puramente immaginari).", false},
      {"informazioni, infatti, inferiore", false},
      {"nano, banana, Nancy", false},
      {"Valore non rappresentabile", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HoldsNonFiniteText(c.row), c.nonFinite) << c.row;
}

}  // namespace
}  // namespace talpore::fuzz
