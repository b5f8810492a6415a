#!/usr/bin/python3
"""Reference values for the tests of `talpore analyze`, made once with SciPy.

Writes tests/fixtures/batch_references.json. For each case: the command-line arguments,
the working transfer function (open loop H*N/D or closed loop N/(D + H*N)), its poles and
zeros (numpy.roots), G(jw) on the grid of 100 points a decade by scipy.signal.freqs, and
the time response at the 401 instants: a closed form where one is written below, else
scipy.signal.impulse / scipy.signal.step on the working function.
"""
import json
import os

import numpy as np
from scipy import signal

CASES = [
    {"name": "closed loop of (s+2)/(s^2+3s+2)", "num": [1, 2], "den": [1, 3, 2], "gain": 1,
     "loop": "closed", "bode": (0.01, 4), "input": ("step", 10.0),
     # Y = (s+2)/(s (s+2)^2) = 1/(s (s+2)): y = (1 - e^(-2t))/2
     "closed_form": lambda t: 0.5 * (1 - np.exp(-2 * t))},
    {"name": "1/(s^3+2s^2+3s+4)", "num": [1], "den": [1, 2, 3, 4], "gain": 1, "loop": "open",
     "bode": (0.1, 2), "input": ("impulse", 20.0)},
    {"name": "2/(s^2+s), type 1", "num": [1], "den": [1, 1, 0], "gain": 2, "loop": "open",
     "bode": (0.01, 3), "input": None},
    {"name": "sine 2 sin 3t into 1/(s+1)", "num": [1], "den": [1, 1], "gain": 1, "loop": "open",
     "bode": (0.1, 3), "input": ("sine", 10.0, 2.0, 3.0),
     # 6/((s+1)(s^2+9)): y = (6/10) e^(-t) + (2/sqrt(10)) sin(3t - atan 3)
     "closed_form": lambda t: 0.6 * np.exp(-t) + 2 / np.sqrt(10) * np.sin(3 * t - np.arctan(3))},
    {"name": "underdamped (s^2+0.5s+4)/((s+1)(s^2+0.4s+9)) closed, H=0.5",
     "num": [1, 0.5, 4], "den": list(np.polymul([1, 1], [1, 0.4, 9])), "gain": 0.5,
     "loop": "closed", "bode": (0.1, 3), "input": ("step", 15.0)},
]


def working(case):
    num = np.array(case["num"], float)
    den = np.array(case["den"], float)
    h = case["gain"]
    if case["loop"] == "open":
        return h * num, den
    return num, np.polyadd(den, h * num)


def grid(w_min, decades):
    return np.array([w_min * 10.0**k * (1 + (j - 1) / 11.0)
                     for k in range(decades) for j in range(1, 101)])


def roots(p):
    r = np.roots(p) if len(p) > 1 else np.array([])
    return [[float(z.real), float(z.imag)] for z in r]


def main():
    out = []
    for case in CASES:
        b, a = working(case)
        w = grid(*case["bode"])
        _, h = signal.freqs(b, a, worN=w)
        entry = {
            "name": case["name"], "num": case["num"], "den": [float(x) for x in case["den"]],
            "gain": case["gain"], "loop": case["loop"],
            "bode": list(case["bode"]),
            "working_num": [float(x) for x in b], "working_den": [float(x) for x in a],
            "zeros": roots(np.array(case["num"], float)), "poles": roots(a),
            "frequency": {"pulsation": w.tolist(), "re": h.real.tolist(), "im": h.imag.tolist(),
                          "magnitude_db": (20 * np.log10(np.abs(h))).tolist()},
        }
        if case["input"]:
            kind, duration = case["input"][0], case["input"][1]
            t = np.arange(401) * (duration / 400)
            if "closed_form" in case:
                y, source = case["closed_form"](t), "closed form"
            elif kind == "impulse":
                _, y = signal.impulse((b, a), T=t)
                source = "scipy.signal.impulse"
            else:
                _, y = signal.step((b, a), T=t)
                source = "scipy.signal.step"
            entry["input"] = list(case["input"])
            entry["samples"] = {"source": source, "time": t.tolist(), "output": list(map(float, y))}
        out.append(entry)
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "tests", "fixtures", "batch_references.json")
    with open(path, "w") as f:
        json.dump({"made_by": "scripts/make_batch_fixtures.py (SciPy); do not edit",
                   "cases": out}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
