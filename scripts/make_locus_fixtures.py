#!/usr/bin/python3
"""Reference closed-loop poles for the root-locus tests: numpy.roots of D + K*N.

Run once; writes tests/fixtures/locus_roots.txt. The gain of step k is formed from
the typed maximum as an exact fraction, K = k*sign*max/300, so the reference does
not share the program's floating-point gain. When D + K*N loses its leading
coefficient (zero, or only the rounding left of cancelling terms, |lead| <= 1e-12
of the larger term) the roots are those of the polynomial that remains.

Line format (whitespace separated):
  name sign max k  n N0..Nn  m D0..Dm  count re1 im1 ... re_count im_count
"""
from fractions import Fraction
from pathlib import Path

import numpy as np

# (name, numerator, denominator, sign, typed maximum, steps)
CASES = [
    ("integrator_lag", [1], [1, 2, 0], +1, "30", [1, 5, 9, 11, 50, 300]),
    ("integrator_lag", [1], [1, 2, 0], -1, "30", [1, 50, 300]),
    ("first_order", [1], [1, 1], +1, "30", [1, 150, 300]),
    ("fourth", [1, 3], [1, 11, 34, 24, 0], +1, "100", [1, 7, 50, 150, 300]),
    ("fourth", [1, 3], [1, 11, 34, 24, 0], -1, "100", [1, 7, 50, 150, 300]),
    ("seventh", [1, 2, 5], [1, 28, 322, 1960, 6769, 13132, 13068, 5040], +1, "1000",
     [1, 7, 50, 150, 300]),
    ("seventh", [1, 2, 5], [1, 28, 322, 1960, 6769, 13132, 13068, 5040], -1, "50",
     [1, 7, 50, 150, 300]),
    # n = m: the inverse sweep crosses K = -D0/N0 = -1 exactly at step 10
    ("proper_cross", [1, 5, 6], [1, 1, 1], -1, "30", [1, 9, 10, 11, 300]),
    ("proper_cross", [1, 5, 6], [1, 1, 1], +1, "30", [1, 10, 300]),
    # K = -1 at step 33 only up to rounding: k*(max/300) misses 1 by one unit
    ("rounded_cross", [1, 5, 6], [1, 1, 1], -1, "9.090909090909092", [32, 33, 34]),
    # degree 1 over degree 1: the only root goes to infinity at step 1
    ("first_cross", [1, 2], [1, 1], -1, "300", [1, 2, 300]),
    # D = 2N: D + K*N vanishes altogether at K = -2
    ("cancelled", [1, 1], [2, 2], -1, "300", [1, 2, 3, 300]),
]


def closed_loop(num, den, gain):
    """Coefficients of D + K*N, highest power first, aligned at the constant term."""
    d = len(den) - len(num)
    return [Fraction(c) for c in den[:d]] + [
        gain * Fraction(a) + Fraction(b) for a, b in zip(num, den[d:])
    ]


def reference_roots(num, den, gain):
    poly = closed_loop(num, den, gain)
    if len(num) == len(den):
        product = gain * Fraction(num[0])
        scale = max(abs(product), abs(Fraction(den[0])))
        if abs(poly[0]) <= Fraction(1, 10**12) * scale:
            poly = poly[1:]
    coeffs = [float(c) for c in poly]
    while coeffs and coeffs[0] == 0.0:
        coeffs = coeffs[1:]
    if len(coeffs) <= 1:
        return []
    return list(np.roots(coeffs))


def main():
    lines = [
        "# numpy.roots of D + K*N, K = k*sign*max/300; made by scripts/make_locus_fixtures.py",
        "# name sign max k  n N0..Nn  m D0..Dm  count re1 im1 ...",
    ]
    for name, num, den, sign, typed_max, steps in CASES:
        for k in steps:
            gain = Fraction(typed_max) * k * sign / 300
            roots = reference_roots(num, den, gain)
            fields = [name, str(sign), typed_max, str(k), str(len(num) - 1)]
            fields += [repr(float(c)) for c in num]
            fields += [str(len(den) - 1)] + [repr(float(c)) for c in den]
            fields += [str(len(roots))]
            for r in roots:
                fields += [repr(float(np.real(r))), repr(float(np.imag(r)))]
            lines.append(" ".join(fields))
    out = Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "locus_roots.txt"
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
