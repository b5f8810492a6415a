#pragma once
// The tables and constants of the deterministic math layer, written once by
// scripts/make_portable_math_tables.py from 60-digit values.
#include <cstdint>

namespace talpore::portable::tables {

extern const double kLn2[2];
extern const double kHalfPi[2];
extern const double kPi[2];
extern const double kInverseLn10[2];
extern const double kExpTable[256];
extern const double kLogTable[384];
extern const std::uint64_t kTwoOverPiBits[20];
extern const double kHalfPiParts[4];
extern const double kSinPoly[7];
extern const double kCosPoly[6];
extern const double kAtanTable[610];

}  // namespace talpore::portable::tables
