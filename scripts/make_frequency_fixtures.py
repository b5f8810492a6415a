#!/usr/bin/python3
"""Reference values of G(jw) on the frequency-response grid, made once with NumPy.

Writes tests/fixtures/frequency_response.txt. The grid is formed in closed form
(wmin * 10^k * (1 + (j-1)/11)), G(jw) by numpy.polyval in complex arithmetic, the
magnitude as 20*log10|G|, and each angle of N(jw) and D(jw) is taken from numpy.angle
and moved into the window [-pi/2, 3*pi/2) before the difference is formed.
"""
import os

import numpy as np

SYSTEMS = [
    ("1/s", [1.0], [1.0, 0.0], 0.01, 4),
    ("-1/(s+1)", [-1.0], [1.0, 1.0], 0.01, 4),
    ("1/(s+1)^3", [1.0], list(np.poly([-1.0] * 3)), 0.01, 4),
    ("1/(s+1)^4", [1.0], list(np.poly([-1.0] * 4)), 0.01, 4),
    ("s/((s+1)(s+10))", [1.0, 0.0], [1.0, 11.0, 10.0], 0.1, 3),
    ("degree 3 over degree 7", [0.5, -1.0, 2.0, 3.0],
     list(np.real(np.poly([-0.5 + 2j, -0.5 - 2j, -1.0, -2 + 0.3j, -2 - 0.3j, -20.0, -0.1]))),
     0.01, 4),
]


def window_angle(z):
    a = np.angle(z)
    return np.where(a < -np.pi / 2, a + 2 * np.pi, a)


def grid(w_min, decades):
    return np.array([w_min * 10.0**k * (1 + (j - 1) / 11.0)
                     for k in range(decades) for j in range(1, 101)])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "tests", "fixtures", "frequency_response.txt")
    with open(path, "w") as out:
        out.write("# made by scripts/make_frequency_fixtures.py (NumPy); do not edit\n")
        out.write("# system NAME / num DEGREE COEFFS / den DEGREE COEFFS / range WMIN DECADES\n")
        out.write("# then one line per grid point: p OMEGA MAGNITUDE_DB PHASE_RAD, and end\n")
        for name, num, den, w_min, decades in SYSTEMS:
            w = grid(w_min, decades)
            n = np.polyval(num, 1j * w)
            d = np.polyval(den, 1j * w)
            db = 20 * np.log10(np.abs(n) / np.abs(d))
            phase = window_angle(n) - window_angle(d)
            out.write(f"system {name}\n")
            out.write("num %d %s\n" % (len(num) - 1, " ".join("%.17g" % c for c in num)))
            out.write("den %d %s\n" % (len(den) - 1, " ".join("%.17g" % c for c in den)))
            out.write("range %.17g %d\n" % (w_min, decades))
            for wi, dbi, pi in zip(w, db, phase):
                out.write("p %.17g %.17g %.17g\n" % (wi, dbi, pi))
            out.write("end\n")


if __name__ == "__main__":
    main()
