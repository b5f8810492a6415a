#!/usr/bin/python3
"""Roots of a few badly and well conditioned polynomials, each rounded to the nearest double.

Run once: /usr/bin/python3 scripts/make_rounded_root_fixtures.py (python3-mpmath from
Debian); writes tests/fixtures/rounded_roots.txt. The coefficients are integers, exact as
doubles, so the roots are those of the very polynomial the program sees. mpmath finds them
at 60 digits; each part is written with 30 significant digits, which strtod rounds to the
nearest double. A part within a thousandth of a unit in the last place of the midpoint of
two doubles would make that rounding a toss-up: none of these is (the script checks).

Line format (whitespace separated):
  name n a0..an nearest re im
nearest: the distance from the root to the nearest other root of the polynomial.
"""
from pathlib import Path

import mpmath as mp

mp.mp.dps = 60
OUT = Path(__file__).resolve().parent.parent / "tests/fixtures/rounded_roots.txt"

BENCH = [1, 28, 322, 1960, 6769, 13132, 13068, 5040]  # (s+1)(s+2)...(s+7)


def bench_member(k):
    p = list(BENCH)
    p[6] += k
    p[7] += 3 * k
    return p


CASES = [
    ("bench_K21", bench_member(21)),
    ("bench_K58", bench_member(58)),
    ("bench_K0", bench_member(0)),
    ("triple_pole_85", [1, 3, 3, 86]),
    ("quartic", [1, 11, 34, 24, 7]),
]


def far_from_midpoint(x):
    """True unless x lies within 1e-3 ulp of a midpoint between two doubles."""
    if x == 0:
        return True
    nearest = float(x)
    m, e = mp.frexp(mp.mpf(nearest))
    spacing = mp.ldexp(1, int(e) - 53)
    offset = abs(x - mp.mpf(nearest)) / spacing
    return offset < mp.mpf("0.499")


def main():
    lines = [
        "# name n a0..an nearest re im: each root of the integer polynomial, 30 digits"
        " (scripts/make_rounded_root_fixtures.py)"
    ]
    for name, p in CASES:
        roots = mp.polyroots([mp.mpf(c) for c in p], maxsteps=500, extraprec=400)
        for i, r in enumerate(roots):
            if mp.im(r) < 0:
                continue
            nearest = min(abs(r - s) for j, s in enumerate(roots) if j != i)
            for part in (mp.re(r), mp.im(r)):
                assert far_from_midpoint(part), (name, r)
            fields = [name, str(len(p) - 1)] + [str(c) for c in p]
            fields += [mp.nstr(nearest, 17), mp.nstr(mp.re(r), 30), mp.nstr(mp.im(r), 30)]
            lines.append(" ".join(fields))
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
