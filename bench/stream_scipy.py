#!/usr/bin/python3
"""The stream mode's work done with NumPy and SciPy, for the benchmark beside it:

    talpore analyze --systems FILE --report --bode 0.01:4 --step 10 --locus direct:30 \\
        --fields report,margins,step_metrics

for every line of FILE ({"id", "num", "den", "gain", "loop"}): the working function, its
zeros and poles with natural pulsations and dampings, G(jw) on the 400-point grid
(scipy.signal.freqs) with the gain and phase margins read from it, the partial fractions
of the step response (scipy.signal.residue) and its 401 samples with the rise time,
settling time and overshoot, and the 301 rows of the root locus (numpy.roots); one JSON
line of read-outs per system. --pool N spreads the systems over N processes.
Usage: stream_scipy.py FILE [--pool N]
"""
import json
import math
import multiprocessing
import sys

import numpy as np
from scipy import signal

GRID = np.array([0.01 * 10.0**k * (1 + (j - 1) / 11.0) for k in range(4) for j in range(1, 101)])
TIMES = np.arange(401) * (10.0 / 400)


def figures(roots):
    wn = np.abs(roots)
    return [{"re": r.real, "im": r.imag, "natural_pulsation": w,
             "damping": (-r.real / w) if w else 0.0} for r, w in zip(roots, wn)]


def margins(g):
    db, phase = 20 * np.log10(np.abs(g)), np.unwrap(np.angle(g))
    out = {"gain_margin_db": None, "phase_margin_deg": None}
    for i in range(len(GRID) - 1):
        if (phase[i] + math.pi) * (phase[i + 1] + math.pi) < 0 and out["gain_margin_db"] is None:
            out["gain_margin_db"] = float(-db[i])
        if db[i] * db[i + 1] < 0 and out["phase_margin_deg"] is None:
            out["phase_margin_deg"] = float(180 + math.degrees(phase[i]))
    return out


def step_samples(num, den):
    r, p, _ = signal.residue(num, np.polymul(den, [1.0, 0.0]))
    y, power, last = np.zeros_like(TIMES), 0, None
    for ri, pi in zip(r, p):
        power = power + 1 if last is not None and abs(pi - last) < 1e-6 else 1
        last = pi
        y = y + np.real(ri * TIMES**(power - 1) / math.factorial(power - 1) * np.exp(pi * TIMES))
    return y


def step_metrics(y):
    final = y[-1]
    if not final or not np.isfinite(final):
        return {"final_value": float(final)}
    above = np.nonzero(np.abs(y - final) > 0.02 * abs(final))[0]
    rise = np.nonzero(y / final >= 0.9)[0]
    return {"final_value": float(final),
            "rise_time": float(TIMES[rise[0]]) if len(rise) else None,
            "settling_time": float(TIMES[above[-1] + 1]) if len(above) and above[-1] < 400 else 0.0,
            "overshoot_percent": float(max(0.0, 100 * (y.max() / final - 1)))}


def analyse(line):
    s = json.loads(line)
    num, den, h = np.array(s["num"], float), np.array(s["den"], float), float(s.get("gain", 1))
    if s.get("loop") == "closed":
        work_num, work_den = num, np.polyadd(den, h * num)
    else:
        work_num, work_den = h * num, den
    _, g = signal.freqs(work_num, work_den, worN=GRID)
    y = step_samples(work_num, work_den)
    steps = [np.roots(np.polyadd(den, k * 0.1 * num)) for k in range(301)]
    return json.dumps({"id": s.get("id"),
                       "report": {"zeros": figures(np.roots(work_num)),
                                  "poles": figures(np.roots(work_den))},
                       "margins": margins(g), "step_metrics": step_metrics(y),
                       "locus_roots": sum(len(r) for r in steps)})


def main():
    path = sys.argv[1]
    pool = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[2] == "--pool" else 0
    with open(path) as lines, np.errstate(all="ignore"):
        if pool:
            with multiprocessing.Pool(pool) as workers:
                for out in workers.imap(analyse, lines, chunksize=8):
                    sys.stdout.write(out + "\n")
        else:
            for line in lines:
                sys.stdout.write(analyse(line) + "\n")


if __name__ == "__main__":
    main()
