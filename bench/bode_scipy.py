#!/usr/bin/python3
"""scipy.signal.freqs with decibels and phase on the 600 points of
`talpore analyze --bode 0.0001:6` for the seventh-order system of bench/bench_system.h.

Without arguments: timed in process (timeit, best of 7 repeats), in microseconds per
evaluation, the figure to set beside BM_AnalyzeBodeInProcess and BM_BodePathInProcess of
bench/batch_bench (bench/bode_vs_scipy.py sets them side by side in one run). With
--json: once, printed as JSON, the whole-process counterpart that
bench/analyze_vs_scipy.sh times beside the program.
"""
import json
import sys
import timeit

import numpy as np
from scipy import signal

NUM = [0.5, -1.0, 2.0, 3.0]
DEN = [1.0, 26.1, 139.94, 393.964, 745.0955, 857.53975, 426.33325, 34.765]
W = np.array([1e-4 * 10.0**k * (1 + (j - 1) / 11.0) for k in range(6) for j in range(1, 101)])


def bode():
    _, g = signal.freqs(NUM, DEN, worN=W)
    return 20 * np.log10(np.abs(g)), np.angle(g)


def main():
    if "--json" in sys.argv[1:]:
        db, phase = bode()
        json.dump({"pulsation": W.tolist(), "magnitude_db": db.tolist(),
                   "phase_rad": phase.tolist()}, sys.stdout)
        return
    runs = 2000
    best = min(timeit.repeat(bode, number=runs, repeat=7)) / runs
    print(f"scipy.signal.freqs + dB + phase, 600 points: {best * 1e6:.1f} us")


if __name__ == "__main__":
    main()
