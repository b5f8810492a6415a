#!/usr/bin/python3
"""The work of the worked example of `talpore analyze`, done with NumPy and SciPy:

    talpore analyze --num "1 2" --den "1 3 2" --gain 1 --loop closed --report \
        --bode 0.01:4 --step 10 --locus direct:30 --format json

the closed loop, its zeros and poles with natural pulsations and dampings, G(jw) on the
400-point grid (scipy.signal.freqs), the partial fractions of the step response
(scipy.signal.residue) and its 401 samples, the 301 rows of the root locus
(numpy.roots), all printed as one JSON document. No charts.
"""
import json
import math
import sys

import numpy as np
from scipy import signal


def main():
    num, den, h = np.array([1.0, 2.0]), np.array([1.0, 3.0, 2.0]), 1.0
    work_den = np.polyadd(den, h * num)
    zeros, poles = np.roots(num), np.roots(work_den)

    def figures(roots):
        wn = np.abs(roots)
        return [{"re": r.real, "im": r.imag, "natural_pulsation": w,
                 "damping": (-r.real / w) if w else 0.0} for r, w in zip(roots, wn)]

    w = np.array([0.01 * 10.0**k * (1 + (j - 1) / 11.0) for k in range(4) for j in range(1, 101)])
    _, g = signal.freqs(num, work_den, worN=w)

    r, p, k = signal.residue(num, np.polymul(work_den, [1.0, 0.0]))
    t = np.arange(401) * (10.0 / 400)
    y = np.zeros_like(t)
    # residue lists a repeated pole once per power, 1/(s-p) first.
    power, last = 0, None
    for ri, pi in zip(r, p):
        power = power + 1 if last is not None and abs(pi - last) < 1e-6 else 1
        last = pi
        y = y + np.real(ri * t**(power - 1) / math.factorial(power - 1) * np.exp(pi * t))

    steps = []
    for step in range(301):
        gain = step * 0.1
        roots = np.roots(np.polyadd(den, gain * num))
        steps.append({"step": step, "gain": gain,
                      "roots": [{"re": z.real, "im": z.imag} for z in roots]})

    json.dump({"version": 1,
               "report": {"zeros": figures(zeros), "poles": figures(poles)},
               "frequency": {"pulsation": w.tolist(),
                             "magnitude_db": (20 * np.log10(np.abs(g))).tolist(),
                             "phase_rad": np.angle(g).tolist(),
                             "re": g.real.tolist(), "im": g.imag.tolist()},
               "time": {"terms": [{"pole": {"re": pi.real, "im": pi.imag},
                                   "coefficient": {"re": ri.real, "im": ri.imag}}
                                  for ri, pi in zip(r, p)],
                        "samples": {"time": t.tolist(), "output": y.tolist()}},
               "locus": {"steps": steps}}, sys.stdout)


if __name__ == "__main__":
    main()
