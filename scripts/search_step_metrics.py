#!/usr/bin/python3
"""Hostile systems for the step read-outs: random stable denominators mixing far-apart time
scales and light damping, each run through `talpore analyze --step`; prints those that take
longer than a limit or leave a metric of a stable system without a number.

Usage: /usr/bin/python3 scripts/search_step_metrics.py build/talpore [COUNT] [SEED]
What it finds goes, as a row, into the hostile-systems table of
tests/batch/analyze_step_limits_test.cpp.
"""
import json
import subprocess
import sys
import time

import numpy as np

SECONDS = 0.5
NUMBERED = ("final_value", "rise_time", "settling_time", "overshoot_percent",
            "undershoot_percent", "peak")


def random_system(rng):
    """Poles with time scales spread over up to 24 decades; pairs damped down to 1e-7."""
    poles = []
    for _ in range(rng.integers(1, 4)):
        rate = 10.0 ** rng.uniform(-12, 12)
        if rng.random() < 0.5:
            poles.append(-rate)
        else:
            zeta = 10.0 ** rng.uniform(-7, -0.1)
            poles += [complex(-zeta * rate, rate * np.sqrt(1 - zeta * zeta)),
                      complex(-zeta * rate, -rate * np.sqrt(1 - zeta * zeta))]
    den = np.real(np.poly(poles))
    den = den / den[0]
    if len(den) > 8 or not np.all(np.isfinite(den)):
        return None
    if np.any((den != 0) & ((np.abs(den) < 1e-30) | (np.abs(den) > 1e30))):
        return None
    num = [den[-1]] if den[-1] != 0 else [1.0]
    return num, list(den)


def text(coefficients):
    return " ".join(repr(float(c)) for c in coefficients)


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = np.random.default_rng(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    for _ in range(count):
        system = random_system(rng)
        if system is None:
            continue
        num, den = system
        args = [binary, "analyze", "--num", text(num), "--den", text(den), "--step"]
        start = time.monotonic()
        run = subprocess.run(args, capture_output=True, text=True, timeout=120)
        seconds = time.monotonic() - start
        if run.returncode != 0:
            continue
        metrics = json.loads(run.stdout)["time"]["step_metrics"]
        stable = all(r.real < 0 for r in np.roots(den))
        missing = [f for f in NUMBERED if stable and metrics[f] is None]
        if seconds > SECONDS or missing:
            print(f"{seconds:.2f} s  --num '{text(num)}' --den '{text(den)}'  null: {missing}")


if __name__ == "__main__":
    main()
