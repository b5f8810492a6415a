#!/usr/bin/python3
"""Reference read-outs a control course asks for, at 50 digits with mpmath.

Run once: /usr/bin/python3 scripts/make_course_fixtures.py > tests/fixtures/course_readouts.txt
Each reference comes from a route of its own, not from the program's equations:
- hostile_step: step metrics of systems whose time scales lie decades apart. The poles are
  mpmath.polyroots of D, y(t) = N(0)/D(0) + sum N(p)/(p D'(p)) e^(pt); the terms above 1e-9
  of |y(inf)| are sampled on a uniform grid fine beside their periods and time constants,
  and each crossing or extreme the samples bracket is refined on the whole y by bisection.
- loop: of L = H·N/D and T = N/(D + H·N) on the jw axis, at 50 digits: the phase
  crossings (Im L = 0, Re L < 0) and gain crossings (|L| = 1) bracketed on a logarithmic
  grid and refined by mpmath.findroot, giving the lower and upper gain margins and the delay
  margin; min |1 + L|, max |L/(1 + L)|, max |T| by findroot on the derivative near the best
  grid point; the bandwidth where |T| = |T(0)|·10^(-3/20). Cross-checked against a dense
  scipy.signal.freqresp grid (an assertion, to its coarser precision).
- sine: A·|G(jw)| and arg G(jw) of the 50-digit complex value.
- angles: the direction in which a root of D + K·N leaves a complex pole for K = ±1e-20
  (mpmath.polyroots) and reaches a complex zero for K = ±1e20.
- step_options: the step metrics as for hostile_step, with another band and rise limits.
Lines: kind name, parameters, "|", then the values; "inf" and "none" stand for themselves.
"""
import mpmath as mp
import numpy as np
from scipy import signal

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


def step_metrics(num, den, band=mp.mpf("0.02"), low=mp.mpf("0.1"), high=mp.mpf("0.9")):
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

    rise = first(high) - first(low)
    out = [i for i in range(len(a)) if abs(a[i] - level) > band * level][-1]
    settle = bisect(lambda t: abs(along(t) - level) - band * level,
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


LOOPS = [  # name, H, N, D
    ("conditionally_stable", "1", ["80", "120", "45"],
     ["1", "20.125", "98.50390625", "12.078125", "0.375", "0"]),
    ("third_order_gain_2", "2", ["1"], ["1", "3", "2", "0"]),
    ("second_order_resonant", "1", ["4"], ["1", "1", "0"]),
    ("lead_lag", "3", ["1", "2"], ["1", "6", "11", "6"]),
]

SINE = [  # name, A, w, N, D
    ("lightly_damped_pair", "2", "1.5", ["1"], ["1", "0.5", "4"]),
    ("third_order", "0.5", "3", ["2", "1"], ["1", "3", "3", "1"]),
]

ANGLES = [  # name, sign, N, D
    ("pair_and_zero_pair", 1, ["1", "2", "5"], ["1", "5", "8", "6"]),
    ("pair_and_zero_pair_inverse", -1, ["1", "2", "5"], ["1", "5", "8", "6"]),
    ("two_pairs", 1, ["1", "3"], ["1", "4", "9", "10", "8"]),
]

STEP_OPTIONS = [  # name, band %, low %, high %, N, D
    ("second_order_5_percent", "5", "5", "95", ["1"], ["1", "1", "1"]),
    ("third_order_1_percent", "1", "20", "80", ["6"], ["1", "6", "11", "6"]),
]


def axis_value(c, w):
    return mp.polyval(c, mp.mpc(0, w))


def loop_value(h, num, den, w):
    return h * axis_value(num, w) / axis_value(den, w)


def crossings(f, lo, hi, count=20000):
    """Roots of f on [lo, hi] bracketed on a logarithmic grid and refined."""
    grid = [lo * (hi / lo) ** (mp.mpf(i) / count) for i in range(count + 1)]
    values = [f(w) for w in grid]
    roots = []
    for i in range(count):
        if values[i] == 0 or (values[i] > 0) != (values[i + 1] > 0):
            roots.append(mp.findroot(f, (grid[i], grid[i + 1]), solver="anderson"))
    return roots


def extreme(f, lo, hi, sign, count=20000):
    """The largest (sign +1) or least (sign -1) of f on a logarithmic grid, refined where
    f' = 0; at the grid's low end, f(0) at w = 0; at its high end, f(hi) and no w."""
    grid = [lo * (hi / lo) ** (mp.mpf(i) / count) for i in range(count + 1)]
    values = [sign * f(w) for w in grid]
    i = max(range(len(values)), key=lambda j: values[j])
    if i == 0:
        return f(0), mp.mpf(0)
    if i == count:
        return f(hi), None
    w = mp.findroot(lambda x: mp.diff(f, x), (grid[i - 1], grid[i + 1]), solver="anderson")
    return f(w), w


def loop_readouts(h, num, den):
    h, num, den = mp.mpf(h), mpf_list(num), mpf_list(den)
    lo, hi = mp.mpf("1e-4"), mp.mpf("1e3")
    phase = crossings(lambda w: mp.im(loop_value(h, num, den, w)), lo, hi)
    ratios = [1 / abs(loop_value(h, num, den, w)) for w in phase
              if mp.re(loop_value(h, num, den, w)) < 0]
    lower = max([r for r in ratios if r < 1], default=None)
    upper = min([r for r in ratios if r > 1], default=mp.inf)
    gain = crossings(lambda w: abs(loop_value(h, num, den, w)) - 1, lo, hi)
    delays = []
    for w in gain:
        pm = mp.pi + mp.arg(loop_value(h, num, den, w))
        pm = (pm + mp.pi) % (2 * mp.pi) - mp.pi
        delays.append((pm / w, w))
    delay = min(delays) if delays else (mp.inf, None)
    modulus, wm = extreme(lambda w: abs(1 + loop_value(h, num, den, w)), lo, hi, -1)
    mt, wt = extreme(lambda w: abs(loop_value(h, num, den, w) / (1 + loop_value(h, num, den, w))),
                     lo, hi, 1)
    closed = [a + h * b for a, b in zip(den, [0] * (len(den) - len(num)) + num)]

    def t_abs(w):
        return abs(axis_value(num, w) / axis_value(closed, w))

    t0 = t_abs(0)
    bandwidth = crossings(lambda w: t_abs(w) - t0 * mp.mpf(10) ** (mp.mpf(-3) / 20), lo, hi)[0]
    mr, wr = extreme(t_abs, lo, hi, 1)
    if not wr:  # no peak above |T(0)| at some w > 0
        mr = wr = None
    cross_check(h, num, den, modulus, mt, bandwidth)
    return (lower, upper, delay[0], modulus, wm, 1 / modulus, mt, wt, bandwidth, mr, wr)


def cross_check(h, num, den, modulus, mt, bandwidth):
    """SciPy on a dense grid agrees with the 50-digit figures to its grid's precision."""
    n, d = [float(c) for c in num], [float(c) for c in den]
    w = np.logspace(-4, 3, 400001)
    _, l = signal.freqresp((list(float(h) * np.array(n)), d), w)
    assert abs(np.min(np.abs(1 + l)) - float(modulus)) < 1e-6 * float(modulus)
    assert abs(np.max(np.abs(l / (1 + l))) - float(mt)) < 1e-6 * float(mt)
    t = np.abs(l / (1 + l)) / float(h)
    below = np.nonzero(t < t[0] * 10 ** (-3 / 20))[0][0]
    assert abs(w[below] - float(bandwidth)) < 1e-4 * float(bandwidth)


def sine_readouts(a, w, num, den):
    g = axis_value(mpf_list(num), mp.mpf(w)) / axis_value(mpf_list(den), mp.mpf(w))
    return mp.mpf(a) * abs(g), mp.degrees(mp.arg(g))


def locus_angles(sign, num, den):
    """Departure angles at the complex poles, arrival angles at the complex zeros, for
    im > 0, each list ascending in real part."""
    n, d = mpf_list(num), mpf_list(den)

    def roots(k):
        pad = [0] * (len(d) - len(n)) + n
        return mp.polyroots([a + k * b for a, b in zip(d, pad)], maxsteps=800, extraprec=800)

    def directions(points, k):
        moved = roots(k)
        out = []
        for p in sorted(points, key=lambda z: (mp.re(z), mp.im(z))):
            if mp.im(p) <= 1e-30:
                continue
            near = min(moved, key=lambda r: abs(r - p))
            out.append((p, mp.degrees(mp.arg(near - p))))
        return out

    small = sign * mp.mpf("1e-20")
    departures = directions(mp.polyroots(d, maxsteps=800, extraprec=800), small)
    # A large gain's roots near the zeros: the zeros of N + D/K.
    arrivals = directions(mp.polyroots(n, maxsteps=800, extraprec=800), 1 / small)
    return departures, arrivals


def main():
    for line in __doc__.strip().splitlines():
        print(("# " + line).rstrip())
    for name, num, den in HOSTILE_STEP:
        values = step_metrics(mpf_list(num), mpf_list(den))
        print(f"hostile_step {name} {poly_text(num)} {poly_text(den)} | " +
              " ".join(map(text, values)))
    for name, h, num, den in LOOPS:
        print(f"loop {name} {h} {poly_text(num)} {poly_text(den)} | " +
              " ".join(map(text, loop_readouts(h, num, den))))
    for name, a, w, num, den in SINE:
        print(f"sine {name} {a} {w} {poly_text(num)} {poly_text(den)} | " +
              " ".join(map(text, sine_readouts(a, w, num, den))))
    for name, sign, num, den in ANGLES:
        departures, arrivals = locus_angles(sign, num, den)
        values = [len(departures)] + [x for p, a in departures for x in (mp.re(p), mp.im(p), a)]
        values += [len(arrivals)] + [x for p, a in arrivals for x in (mp.re(p), mp.im(p), a)]
        print(f"angles {name} {sign} {poly_text(num)} {poly_text(den)} | " +
              " ".join(map(text, values)))
    for name, band, low, high, num, den in STEP_OPTIONS:
        values = step_metrics(mpf_list(num), mpf_list(den), mp.mpf(band) / 100,
                              mp.mpf(low) / 100, mp.mpf(high) / 100)
        print(f"step_options {name} {band} {low} {high} {poly_text(num)} {poly_text(den)} | " +
              " ".join(map(text, values)))


if __name__ == "__main__":
    main()
