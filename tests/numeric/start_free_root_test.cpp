// The settled root against the 30-digit references rounded to the nearest double: the same
// bits from every start near the root, whether the last step is checked by an evaluation
// or told to round away from the step before.
#include "numeric/start_free_root.h"

#include <gtest/gtest.h>

#include "numeric/accurate_evaluation.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace talpore::refinement {
namespace {

struct RoundedRoot {
  std::string name;
  int n = 0;
  CoeffArray a{};
  double nearest = 0.0;
  Point root{};
};

std::vector<RoundedRoot> LoadRoundedRoots() {
  std::ifstream file(std::string(TALPORE_FIXTURES) + "/rounded_roots.txt");
  std::vector<RoundedRoot> roots;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    RoundedRoot r;
    in >> r.name >> r.n;
    for (int i = 0; i <= r.n; ++i) in >> r.a[i];
    std::string nearest, re, im;
    in >> nearest >> re >> im;
    r.nearest = std::strtod(nearest.c_str(), nullptr);
    // strtod rounds the 30 digits to the nearest double: the value to reach.
    r.root = {std::strtod(re.c_str(), nullptr), std::strtod(im.c_str(), nullptr)};
    roots.push_back(r);
  }
  return roots;
}

TEST(StartFreeRoot, ReachesTheRootRoundedToTheNearestDoubleFromEveryStartNearIt) {
  const std::vector<RoundedRoot> roots = LoadRoundedRoots();
  ASSERT_EQ(roots.size(), 23u);
  // Relative offsets of each part: from a few units in the last place, where the first
  // step mostly lands and is told to round away, to what a converged polish leaves of a
  // badly conditioned root, where more steps follow.
  const double offsets[] = {0.0, 1e-16, -3e-16, 2e-15, -1e-14, 1e-13, -1e-12, 1e-11};
  for (const RoundedRoot& r : roots) {
    for (double re : offsets) {
      for (double im : offsets) {
        const Point start{r.root.re * (1 + re), r.root.im * (1 + im)};
        for (double nearest : {r.nearest, 0.0}) {  // 0: every step evaluated
          Evaluation e;
          const Point z = StartFreeRoot(r.a, r.n, start, e, nearest);
          EXPECT_EQ(z.re, r.root.re) << r.name << " from " << re << ", " << im << " " << nearest;
          EXPECT_EQ(z.im, r.root.im) << r.name << " from " << re << ", " << im << " " << nearest;
          // The same walk in two halves, the next evaluation made apart (as for several
          // roots at once), reaches the same double.
          Evaluation halves = EvaluateAccurately(r.a, r.n, start);
          Point settled = start, next{};
          if (!SettleStart(r.n, settled, halves, nearest, NewtonStep(halves), next)) {
            settled = SettleOn(r.a, r.n, start, next, EvaluateAccurately(r.a, r.n, next), halves);
          }
          EXPECT_EQ(settled.re, r.root.re) << r.name << " in halves from " << re << ", " << im;
          EXPECT_EQ(settled.im, r.root.im) << r.name << " in halves from " << re << ", " << im;
        }
      }
    }
  }
}

}  // namespace
}  // namespace talpore::refinement
