#pragma once
// A read-out that a system may lack: a number, "infinite" or "none", kept apart.
namespace talpore {

struct Readout {
  enum class Kind {
    kValue,     // `value` holds it
    kInfinite,  // unbounded: e.g. no phase crossover, so any gain increase is tolerated
    kNone,      // not defined for this system: e.g. the final value of an unstable one
  };
  Kind kind = Kind::kNone;
  double value = 0.0;  // 0 unless kind is kValue

  static Readout Of(double v) { return {Kind::kValue, v}; }
  static Readout Infinite() { return {Kind::kInfinite, 0.0}; }
  static Readout None() { return {Kind::kNone, 0.0}; }
  bool HasValue() const { return kind == Kind::kValue; }
};

}  // namespace talpore
