#pragma once
// Groups of nearly equal, distinct poles of Y(s), and their part of y(t) summed without
// their partial-fraction coefficients. Poles δ apart have coefficients of about 1/δ and
// opposite signs, whose terms cancel in y(t): summed term by term, rounding leaves an
// error of about eps/δ² (poles 1e-6 apart start a step at y(0) = 1e-4). Summed as the
// divided difference of F(z)·e^(z·t) over the group, F = Y·Π(z − p) for the group's poles,
// nothing cancels.
#include <array>

#include "model/system_model.h"

namespace talpore {

// Poles closer than this fraction of the larger one's size are summed as a group (and so
// are chains of them): beyond it the coefficients are at most about ten times the output,
// and term-by-term summing loses at most a digit.
inline constexpr double kGroupedPoleDistance = 0.1;

struct PoleGroups {
  // True for the real poles and pairs (1-based, as in the model) that belong to a group
  // of two or more distinct poles; the others are summed term by term.
  std::array<bool, kMaxOutputPoles + 1> realGrouped{};
  std::array<bool, kMaxOutputPoles + 1> complexGrouped{};
  // Every pole as points: a real pole, or one member of a pair, with its multiplicity.
  struct Node {
    Complex value;
    int multiplicity = 1;
    int realIndex = 0;     // its row among the real poles, or 0
    int complexIndex = 0;  // its row among the pairs (either member), or 0
    bool storedMember = false;  // the member σ − jω the model stores
    int group = 0;
  };
  std::array<Node, 2 * kMaxOutputPoles> nodes{};
  int nodeCount = 0;
  int groupCount = 0;  // groups of two or more nodes, numbered 1..groupCount
};

PoleGroups FindPoleGroups(const OutputTransform& model);

// The coefficients of a grouped pole (the real pole or the pair's stored member of that
// row): the Taylor coefficients at p of Y·(s − p)^m, as divided differences over p taken
// m times of outNum/(lead·Π over the other poles (z − q)). Built from the poles, not by
// deflating outDen, whose rounding would leave them an error of about eps/δ relative.
// Returns false when one is not finite.
bool GroupedPoleCoefficients(const OutputTransform& model, const PoleGroups& groups,
                             int realIndex, int complexIndex,
                             std::array<Complex, kMaxOutputPoles + 1>& coefficients);

// The part of y(t) of every group: the real part of Σ over the groups of
// (F·e^(z·t))[the group's points]. Where a pole of a group has p·t outside −80..30, that
// group is summed by its terms, with their two limits.
double GroupedOutputAt(const OutputTransform& model, const PoleGroups& groups, double t);

}  // namespace talpore
