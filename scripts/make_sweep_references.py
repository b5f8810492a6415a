#!/usr/bin/python3
"""50-digit roots at every step of the root-locus sweeps of the locus fixtures.

Run once: /usr/bin/python3 scripts/make_sweep_references.py (python3-mpmath from
Debian); writes tests/fixtures/locus_sweep_references.txt. For each sweep of
scripts/make_locus_fixtures.py (its CASES) and every step k = 1..300, the polynomial is
the one the program forms, in the program's own double arithmetic: the step
gainStep = max/300, the gain K = (k*sign)*gainStep, and each aligned coefficient
K*N[i] + D[i], rounded as doubles round. When the leading coefficient is zero or only the
rounding left of cancelling terms (|lead| <= 1e-12 of the larger term) it is dropped, as
the program drops it. Its roots come from mpmath.polyroots at 50 digits, so the
references are those of the very polynomial the program sees, not of the exact gain.

Line format (whitespace separated; that of tests/fixtures/locus_roots.txt), the roots
with 20 significant digits:
  name sign max k  n N0..Nn  m D0..Dm  count re1 im1 ... re_count im_count
"""
import importlib.util
from pathlib import Path

import mpmath as mp

mp.mp.dps = 50
HERE = Path(__file__).resolve().parent
STEPS = 300


def locus_cases():
    found = importlib.util.spec_from_file_location("locus", HERE / "make_locus_fixtures.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    seen = []
    for name, num, den, sign, typed_max, _ in module.CASES:
        if (name, sign, typed_max) not in [(s[0], s[3], s[4]) for s in seen]:
            seen.append((name, num, den, sign, typed_max))
    return seen


def program_polynomial(num, den, gain):
    """D + K*N aligned at the constant term, each coefficient as the program rounds it."""
    num = [float(c) for c in num]
    den = [float(c) for c in den]
    d = len(den) - len(num)
    poly = den[:d] + [gain * a + b for a, b in zip(num, den[d:])]
    if len(num) == len(den):
        product = gain * num[0]
        if abs(product + den[0]) <= 1e-12 * max(abs(product), abs(den[0])):
            poly = poly[1:]
    while poly and poly[0] == 0.0:
        poly = poly[1:]
    return poly


def roots_of(poly):
    if len(poly) <= 1:
        return []
    zeros = 0
    while poly[-1 - zeros] == 0.0:
        zeros += 1
    rest = poly[:len(poly) - zeros]
    found = [] if len(rest) <= 1 else mp.polyroots([mp.mpf(c) for c in rest],
                                                   maxsteps=500, extraprec=400)
    return [mp.mpc(0)] * zeros + [mp.mpc(r) for r in found]


def main():
    lines = ["# mpmath.polyroots (50 digits) of the program's D + K*N at every sweep step;"
             " made by scripts/make_sweep_references.py",
             "# name sign max k  n N0..Nn  m D0..Dm  count re1 im1 ..."]
    for name, num, den, sign, typed_max in locus_cases():
        gain_step = float(typed_max) / STEPS
        for k in range(1, STEPS + 1):
            roots = roots_of(program_polynomial(num, den, float(k * sign) * gain_step))
            fields = [name, str(sign), typed_max, str(k), str(len(num) - 1)]
            fields += [repr(float(c)) for c in num]
            fields += [str(len(den) - 1)] + [repr(float(c)) for c in den]
            fields += [str(len(roots))]
            for r in roots:
                fields += [mp.nstr(r.real, 20), mp.nstr(r.imag, 20)]
            lines.append(" ".join(fields))
    out = HERE.parent / "tests" / "fixtures" / "locus_sweep_references.txt"
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
