#!/usr/bin/python3
"""`talpore analyze --bode 0.0001:6` (600 points, no charts) in process beside
scipy.signal.freqs with decibels and phase on the same points, in one run: the whole request
(BM_AnalyzeBodeInProcess: roots, range checks, exact response and every read-out: margins,
peaks, the Nyquist count) and the response alone (BM_BodePathInProcess), each as a ratio to
SciPy. The two sides take turns, ROUNDS times, on one core, and each keeps its best figure,
so that a busy moment of a shared machine weighs on neither alone.
Usage: bode_vs_scipy.py [BUILD] [ROUNDS]   (BUILD defaults to build, ROUNDS to 5)
"""
import json
import os
import subprocess
import sys
import timeit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bode_scipy  # noqa: E402

BENCHMARKS = {"BM_AnalyzeBodeInProcess": "whole --bode request", "BM_BodePathInProcess": "response alone"}


def program_figures(build):
    out = subprocess.run([os.path.join(build, "bench", "batch_bench"),
                          "--benchmark_filter=" + "|".join(BENCHMARKS), "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        figures[b["name"]] = b["real_time"] * scale
    return figures


def scipy_figure(runs=2000):
    return min(timeit.repeat(bode_scipy.bode, number=runs, repeat=3)) / runs * 1e6


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    # Both sides on one core (the benchmark inherits it): a shared machine then moves
    # neither between cores in the middle of a measurement.
    if hasattr(os, "sched_setaffinity"):
        os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})
    best = {}
    for _ in range(rounds):
        figures = program_figures(build)
        figures["scipy"] = scipy_figure()
        for name, value in figures.items():
            best[name] = min(best.get(name, value), value)
    print(f"scipy.signal.freqs + dB + phase, 600 points: {best['scipy']:.1f} us")
    for name, label in BENCHMARKS.items():
        print(f"{label} ({name}): {best[name]:.1f} us, {best['scipy'] / best[name]:.2f}x SciPy")


if __name__ == "__main__":
    main()
