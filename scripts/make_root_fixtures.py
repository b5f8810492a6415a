#!/usr/bin/python3
"""Reference roots and time responses, in 50-digit arithmetic, for the root-accuracy tests.

Run once: /usr/bin/python3 scripts/make_root_fixtures.py > tests/fixtures/root_references.txt
(python3-mpmath from Debian). Each case is a transfer function N(s)/D(s) whose
coefficients are taken exactly as the doubles the program holds, so the references are
the roots of the very polynomial the program sees. Simple roots come from
mpmath.polyroots at 50 digits; a case with multiple roots lists its exact factors, and
the script checks that their product is exactly D. The unit-step and unit-impulse
responses of N/D are sums of residues of Y(s)·e^(st), each taken at 50 digits
(mpmath.diff for a multiple pole), at every tenth of the program's 401 instants
t_i = i·(T/400).

Line format (whitespace separated):
  case NAME T
  num m b0..bm
  den n a0..an
  root re im multiplicity        (every distinct root, each member of a pair)
  impulse count t0 y0 t1 y1 ...
  step count t0 y0 t1 y1 ...
  end
"""
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 50

# name, duration, numerator, denominator, exact roots [(root, multiplicity)] or None
CASES = [
    ("three_real", 8.0, [6.0], [1.0, 6.0, 11.0, 6.0], None),
    ("lag_cubic", 10.0, [1.0], [1.0, 2.0, 2.0, 1.0], None),
    ("imaginary_pair_and_lag", 10.0, [4.0], [1.0, 1.0, 4.0, 4.0], None),
    ("two_imaginary_pairs", 10.0, [1.0, 2.0], [1.0, 0.0, 5.0, 0.0, 4.0], None),
    ("closed_loop_quartic", 10.0, [1.0], [1.0, 0.0, 2.0, 0.0, 2.0], None),
    ("lightly_damped", 20.0, [1.0, 0.5],
     [1.0, 1.2, 10.37, 3.6, 9.5, 1.1], None),
    # coefficients from 1e-3 to 1e4, as a user might type them
    ("seventh_spread", 12.0, [5.0, 40.0],
     [0.002, 0.0366, 0.4162, 2.8528, 12.4426, 32.6876, 49.0608, 25.92], None),
    ("seventh_wide", 6.0, [1000.0],
     [0.001, 0.1, 3.5, 61.0, 580.0, 3100.0, 8700.0, 9800.0], None),
    ("double_real", 10.0, [3.0], [1.0, 5.0, 7.0, 3.0], [(-1, 2), (-3, 1)]),
    ("triple_real", 12.0, [1.0], [1.0, 3.0, 3.0, 1.0], [(-1, 3)]),
    ("quadruple_real", 8.0, [16.0], [1.0, 8.0, 24.0, 32.0, 16.0], [(-2, 4)]),
    ("double_pair", 20.0, [1.0], [1.0, 0.0, 2.0, 0.0, 1.0], [(1j, 2), (-1j, 2)]),
    ("double_damped_pair", 8.0, [25.0], [1.0, 4.0, 14.0, 20.0, 25.0],
     [(-1 + 2j, 2), (-1 - 2j, 2)]),
]

SAMPLE_STRIDE = 10


def exact_product(lead, roots):
    """Coefficients of lead·Π(s − r)^m with Gaussian-rational roots, as (re, im) Fractions."""
    poly = [(Fraction(lead), Fraction(0))]
    for r, m in roots:
        rr, ri = Fraction(complex(r).real), Fraction(complex(r).imag)
        for _ in range(m):
            nxt = [(Fraction(0), Fraction(0))] * (len(poly) + 1)
            for i, (pr, pi) in enumerate(poly):
                nxt[i] = (nxt[i][0] + pr, nxt[i][1] + pi)
                qr, qi = pr * rr - pi * ri, pr * ri + pi * rr
                nxt[i + 1] = (nxt[i + 1][0] - qr, nxt[i + 1][1] - qi)
            poly = nxt
    return poly


def distinct_roots(den, exact):
    if exact is not None:
        product = exact_product(den[0], exact)
        assert all(pi == 0 and pr == Fraction(a) for (pr, pi), a in zip(product, den)), den
        return [(mp.mpc(complex(r)), m) for r, m in exact]
    roots = mp.polyroots([mp.mpf(a) for a in den], maxsteps=500, extraprec=500)
    for i, r in enumerate(roots):
        for q in roots[i + 1:]:
            assert abs(r - q) > mp.mpf("1e-20"), "not simple"
    return [(mp.mpc(r), 1) for r in roots]


def response(num, den, roots, t, step):
    """Sum of the residues of N(s)·e^(st)/(D(s)·s^step) at its poles."""
    poles = list(roots) + ([(mp.mpc(0), 1)] if step else [])
    total = mp.mpc(0)
    for k, (p, m) in enumerate(poles):
        def f(s, p=p, k=k):
            value = mp.polyval([mp.mpf(b) for b in num], s) * mp.exp(s * t) / mp.mpf(den[0])
            for j, (q, mq) in enumerate(poles):
                if j != k:
                    value /= (s - q) ** mq
            return value
        total += (mp.diff(f, p, m - 1) / mp.factorial(m - 1)) if m > 1 else f(p)
    assert abs(total.imag) < mp.mpf("1e-30") * max(1, abs(total)), total
    return total.real


def fmt(x):
    return mp.nstr(mp.mpf(x), 25, min_fixed=1, max_fixed=0)


def main():
    print("# case NAME T; num/den: degree then coefficients from the highest power")
    print("# root: re im multiplicity (50-digit references, 25 digits written)")
    print("# impulse/step: count then t y pairs, t_i = i*(T/400) for every tenth i")
    for name, duration, num, den, exact in CASES:
        roots = distinct_roots(den, exact)
        print(f"case {name} {duration!r}")
        print("num", len(num) - 1, " ".join(repr(float(b)) for b in num))
        print("den", len(den) - 1, " ".join(repr(float(a)) for a in den))
        for r, m in roots:
            print("root", fmt(r.real), fmt(r.imag), m)
        times = [i * (duration / 400.0) for i in range(0, 401, SAMPLE_STRIDE)]
        for label, step in (("impulse", False), ("step", True)):
            values = [response(num, den, roots, mp.mpf(t), step) for t in times]
            print(label, len(times), " ".join(f"{t!r} {fmt(v)}" for t, v in zip(times, values)))
        print("end")


if __name__ == "__main__":
    main()
