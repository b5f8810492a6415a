#!/usr/bin/python3
"""Reference read-outs a control course asks for, at 50 digits with mpmath.

Run once: /usr/bin/python3 scripts/make_course_fixtures.py > tests/fixtures/course_readouts.txt
Each reference comes from a route of its own, not from the program's equations:
- hostile_step: step metrics of systems whose time scales lie decades apart. The poles are
  mpmath.polyroots of D, y(t) = N(0)/D(0) + sum N(p)/(p D'(p)) e^(pt); the terms above 1e-9
  of |y(inf)| are sampled on a uniform grid fine beside their periods and time constants,
  and each crossing or extreme the samples bracket is refined on the whole y by bisection.
Lines: kind name, parameters, "|", then the values; "inf" and "none" stand for themselves.
"""
import mpmath as mp

mp.mp.dps = 50

HOSTILE_STEP = [  # name, N, D
    ("slow_pole_beside_fast_pair", ["1"], ["1", "0.01", "1e8", "1e-3"]),
    ("slow_pair_beside_fast_pair", ["1.808830944908213e-07"],
     ["1.0", "0.0009491303341825972", "4625.804388898623", "0.0008116456032885913",
      "1.808830944908213e-07"]),
    ("five_poles_ten_decades", ["4.388541440101321e-14"],
     ["1.0", "5.9416762807675285", "0.08996338451563718", "0.5344106778126287",
      "5.329615413752231e-08", "4.388541440101321e-14"]),
]


def text(v):
    if v is None:
        return "none"
    if v == mp.inf:
        return "inf"
    return mp.nstr(v, 20, min_fixed=-1, max_fixed=-1)


def poly_text(c):
    return f"{len(c) - 1} " + " ".join(c)


def mpf_list(c):
    return [mp.mpf(x) for x in c]


def bisect(f, a, b):
    fa = f(a)
    for _ in range(200):
        m = (a + b) / 2
        fm = f(m)
        if (fm > 0) == (fa > 0):
            a, fa = m, fm
        else:
            b = m
    return (a + b) / 2


def step_terms(num, den):
    """y(inf) and the terms (residue, pole) of the unit-step response, poles simple."""
    poles = mp.polyroots(den, maxsteps=500, extraprec=400)
    dden = [c * (len(den) - 1 - i) for i, c in enumerate(den[:-1])]
    yf = mp.polyval(num, 0) / mp.polyval(den, 0)
    terms = [(mp.polyval(num, p) / (p * mp.polyval(dden, p)), p) for p in poles]
    return yf, terms


def value(terms, yf, t):
    return yf + mp.re(mp.fsum(r * mp.exp(p * t) for r, p in terms))


def slope(terms, t):
    return mp.re(mp.fsum(r * p * mp.exp(p * t) for r, p in terms))


def step_metrics(num, den):
    yf, terms = step_terms(num, den)
    level = abs(yf)
    sign = 1 if yf > 0 else -1
    live = [(r, p) for r, p in terms if abs(r) > mp.mpf("1e-9") * level]
    fastest = max(max(abs(mp.re(p)), abs(mp.im(p)) / mp.pi) for _, p in live)
    slowest = min(abs(mp.re(p)) for _, p in live)
    horizon = 40 / slowest
    count = int(min(2e5, 50 * fastest * horizon)) + 1
    grid = [horizon * i / count for i in range(count + 1)]
    a = [sign * value(live, yf, t) for t in grid]

    def along(t):
        return sign * value(terms, yf, t)

    def first(fraction):
        i = next(i for i in range(len(a)) if a[i] >= fraction * level)
        return bisect(lambda t: along(t) - fraction * level, grid[i - 1], grid[i])

    rise = first(mp.mpf("0.9")) - first(mp.mpf("0.1"))
    out = [i for i in range(len(a)) if abs(a[i] - level) > mp.mpf("0.02") * level][-1]
    settle = bisect(lambda t: abs(along(t) - level) - mp.mpf("0.02") * level,
                    grid[out], grid[out + 1])
    j = max(range(len(a)), key=lambda i: a[i])
    if a[j] <= level or j == len(a) - 1:
        peak, peak_time, overshoot = level, mp.inf, 0
    else:
        peak_time = bisect(lambda t: sign * slope(terms, t), grid[j - 1], grid[j + 1])
        peak = abs(value(terms, yf, peak_time))
        overshoot = (peak - level) / level * 100
    undershoot = max(0, -min(a)) / level * 100
    return yf, rise, settle, overshoot, undershoot, peak, peak_time


def main():
    for line in __doc__.strip().splitlines():
        print(("# " + line).rstrip())
    for name, num, den in HOSTILE_STEP:
        values = step_metrics(mpf_list(num), mpf_list(den))
        print(f"hostile_step {name} {poly_text(num)} {poly_text(den)} | " +
              " ".join(map(text, values)))


if __name__ == "__main__":
    main()
