#!/usr/bin/python3
"""Reference read-outs: stability margins, Nyquist counts, step metrics, locus points.

Run once: /usr/bin/python3 scripts/make_readout_fixtures.py > tests/fixtures/readouts.txt
Each reference comes from a route of its own, not from the program's equations:
- margins: L(jw) = H·N(jw)/D(jw) evaluated as complex numbers on a dense logarithmic
  grid, sign changes of Im L and of |L| - 1 refined by scipy.optimize.brentq;
- Nyquist: Z and P are counts of numpy.roots of D + H·N and of D in the right half-plane;
- step: scipy.signal.step sampled every DT seconds, crossings interpolated linearly;
  the final value is N(0)/D(0);
- locus: break points from numpy.roots of N·D' - D·N'; axis crossings by brentq on the
  gain, where the largest real part of numpy.roots(D + K·N) changes sign.
Lines: kind name, parameters, "|", then the values; "inf" and "none" stand for themselves.
"""
import numpy as np
from scipy import optimize, signal

MARGINS = [  # name, H, N, D
    ("cubic", 1.0, [1.0], [1.0, 2.0, 3.0, 4.0]),
    ("cubic_gain_3", 3.0, [1.0], [1.0, 2.0, 3.0, 4.0]),
    ("integrator_lag", 1.0, [1.0], [1.0, 1.0, 0.0]),
    ("type1_third", 1.0, [1.0], [1.0, 3.0, 2.0, 0.0]),
    ("lead_type2", 2.0, [1.0, 0.5], [1.0, 4.0, 0.0, 0.0]),
    ("conditionally_stable", 100.0, [1.0, 2.0, 1.0], [1.0, 20.0, 100.0, 0.0, 0.0, 0.0]),
    ("two_zeros_fifth", 12.0, [1.0, 2.0, 2.0], [1.0, 3.0, 4.0, 3.0, 0.2, 0.0]),
    ("unstable_open", 2.0, [1.0, 1.0], [1.0, -1.0, 0.0]),
    ("fifth_order", 40.0, [1.0, 3.0], [1.0, 9.5, 33.0, 51.5, 35.5, 7.5]),
    ("biproper", 0.5, [2.0, -1.0], [1.0, 2.0]),
]

NYQUIST = [  # name, H, N, D
    ("cubic_stable", 1.0, [1.0], [1.0, 2.0, 3.0, 4.0]),
    ("cubic_unstable", 3.0, [1.0], [1.0, 2.0, 3.0, 4.0]),
    ("origin_pole_stable", 1.0, [1.0], [1.0, 2.0, 2.0, 0.0]),
    ("origin_pole_unstable", 5.0, [1.0], [1.0, 2.0, 2.0, 0.0]),
    ("unstable_made_stable", 2.0, [1.0, 1.0], [1.0, -1.0, 0.0]),
    ("first_order_unstable", 2.0, [1.0], [1.0, -1.0]),
    ("first_order_too_little", 0.5, [1.0], [1.0, -1.0]),
    ("axis_pair", 0.5, [1.0], [1.0, 1.0, 1.0, 1.0]),
    ("biproper_unstable", 1.0, [1.0, -2.0], [1.0, 1.0]),
    ("biproper_stable", 0.4, [1.0, -2.0], [1.0, 1.0]),
    ("double_unstable", 3.0, [1.0, 2.0], [1.0, -2.0, 1.0]),
    ("double_integrator_lead", 1.0, [1.0, 1.0], [1.0, 0.0, 0.0]),
    ("seventh_order", 2.0, [1.0, 2.0, 5.0],
     [1.0, 6.0, 19.0, 38.0, 51.0, 46.0, 25.0, 6.0]),
    ("seventh_order_high_gain", 60.0, [1.0, 2.0, 5.0],
     [1.0, 6.0, 19.0, 38.0, 51.0, 46.0, 25.0, 6.0]),
]

DT = 2e-5
STEP = [  # name, N, D, duration
    ("second_order", [1.0], [1.0, 1.0, 1.0], 30.0),
    ("cubic", [1.0], [1.0, 2.0, 3.0, 4.0], 60.0),
    ("non_minimum_phase", [-1.0, 1.0], [1.0, 3.0, 2.0], 20.0),
    ("overdamped", [3.0], [1.0, 4.0, 3.0], 20.0),
    ("negative_gain", [-2.0], [1.0, 0.6, 4.0], 40.0),
    ("critically_damped", [4.0], [1.0, 4.0, 4.0], 10.0),
    ("fifth_order", [2.0, 6.0],
     [1.0, 6.9, 17.7, 34.15, 31.2, 5.0], 80.0),
    ("lightly_damped", [25.0], [1.0, 0.5, 25.0], 60.0),
]

LOCUS = [  # name, sign, max gain, N, D
    ("integrator_pair", 1, 30.0, [1.0], [1.0, 2.0, 2.0, 0.0]),
    ("three_real", 1, 30.0, [1.0], [1.0, 3.0, 2.0, 0.0]),
    ("three_real_inverse", -1, 30.0, [1.0], [1.0, 3.0, 2.0, 0.0]),
    ("zero_and_two_poles", 1, 100.0, [1.0, 3.0], [1.0, 3.0, 2.0]),
    ("four_poles_complex_break", 1, 300.0, [1.0], [1.0, 8.0, 36.0, 80.0, 0.0]),
    ("biproper_inverse", -1, 10.0, [1.0, 2.0], [1.0, 3.0]),
    ("fourth_with_zero", 1, 100.0, [1.0, 3.0], [1.0, 11.0, 34.0, 24.0, 0.0]),
]


def text(v):
    if v is None:
        return "none"
    if v == float("inf"):
        return "inf"
    return repr(float(v))


def poly_text(p):
    return f"{len(p) - 1} " + " ".join(repr(float(c)) for c in p)


def loop(h, num, den):
    return lambda w: h * np.polyval(num, 1j * w) / np.polyval(den, 1j * w)


def refined(f, grid):
    values = f(grid)
    roots = []
    for i in range(len(grid) - 1):
        if np.sign(values[i]) != np.sign(values[i + 1]):
            roots.append(optimize.brentq(f, grid[i], grid[i + 1], xtol=1e-200, rtol=8.9e-16))
    return roots


def margins(h, num, den):
    L = loop(h, num, den)
    grid = np.logspace(-5, 5, 400001)
    phase = []
    if np.polyval(den, 0.0) != 0.0 and (h * np.polyval(num, 0.0) / np.polyval(den, 0.0)) < 0:
        phase.append((0.0, 1.0 / abs(L(0.0))))
    for w in refined(lambda w: L(w).imag, grid):
        if abs(L(w)) < 1e8 and L(w).real < 0:
            phase.append((w, 1.0 / abs(L(w))))
    gain = [(w, (180.0 + np.degrees(np.angle(L(w))) + 180.0) % 360.0 - 180.0)
            for w in refined(lambda w: abs(L(w)) - 1.0, grid)]
    gm = min(phase, key=lambda c: abs(np.log(c[1])), default=None)
    pm = min(gain, key=lambda c: abs(c[1]), default=None)
    return ((gm[1], gm[0]) if gm else (float("inf"), float("inf"))), \
        ((pm[1], pm[0]) if pm else (float("inf"), float("inf")))


def right_half(p):
    return int(sum(1 for r in np.roots(p) if r.real > 1e-9 * max(1.0, abs(r))))


def closed(num, den, k):
    return np.polyadd(den, k * np.asarray(num))


def first_reach(t, y, level):
    i = int(np.argmax(y >= level))
    if y[i] < level:
        return None
    if i == 0:
        return 0.0
    return t[i - 1] + (level - y[i - 1]) / (y[i] - y[i - 1]) * (t[i] - t[i - 1])


def step_metrics(num, den, duration):
    t = np.arange(0.0, duration + DT / 2, DT)
    _, y = signal.step((num, den), T=t)
    yf = np.polyval(num, 0.0) / np.polyval(den, 0.0)
    s = np.sign(yf)
    a = s * y
    rise = first_reach(t, a, 0.9 * abs(yf)) - first_reach(t, a, 0.1 * abs(yf))
    outside = np.nonzero(np.abs(y - yf) > 0.02 * abs(yf))[0]
    i = outside[-1]
    settle = t[i] + (abs(y[i] - yf) - 0.02 * abs(yf)) / (
        abs(y[i] - yf) - abs(y[i + 1] - yf)) * (t[i + 1] - t[i])
    overshoot = max(0.0, a.max() - abs(yf)) / abs(yf) * 100.0
    undershoot = max(0.0, -a.min()) / abs(yf) * 100.0
    j = int(np.argmax(np.abs(y)))
    peak, peak_time = abs(y[j]), t[j]
    if j == len(t) - 1:
        peak, peak_time = abs(yf), float("inf")
    return yf, rise, settle, overshoot, undershoot, peak, peak_time


def locus_points(sign, top, num, den):
    n, d = np.asarray(num), np.asarray(den)
    cond = np.polysub(np.polymul(n, np.polyder(d)), np.polymul(d, np.polyder(n)))
    breaks = []
    for s in np.roots(cond):
        k = -np.polyval(d, s) / np.polyval(n, s)
        if abs(k.imag) <= 1e-9 * abs(k) and sign * k.real >= 0 and abs(k.real) <= top:
            breaks.append((s.real, s.imag if abs(s.imag) > 1e-9 else 0.0, k.real))
    breaks.sort()

    def largest_real(k):
        return max(r.real for r in np.roots(closed(n, d, sign * k)))

    gains = np.linspace(1e-9, top, 30001)
    values = [largest_real(k) for k in gains]
    crossings = []
    for i in range(len(gains) - 1):
        if np.sign(values[i]) != np.sign(values[i + 1]):
            k = optimize.brentq(largest_real, gains[i], gains[i + 1], xtol=1e-14, rtol=8.9e-16)
            on_axis = [abs(r.imag) for r in np.roots(closed(n, d, sign * k)) if abs(r.real) < 1e-6]
            if on_axis:  # not a root passing through infinity
                crossings.append((sign * k, max(on_axis)))
    return breaks, crossings


def main():
    for line in __doc__.strip().splitlines():
        print(("# " + line).rstrip())
    for name, h, num, den in MARGINS:
        (gm, wpc), (pm, wgc) = margins(h, num, den)
        print(f"margins {name} {h!r} {poly_text(num)} {poly_text(den)} | "
              f"{text(gm)} {text(wpc)} {text(pm)} {text(wgc)}")
    for name, h, num, den in NYQUIST:
        print(f"nyquist {name} {h!r} {poly_text(num)} {poly_text(den)} | "
              f"{right_half(den)} {right_half(closed(num, den, h))}")
    for name, num, den, duration in STEP:
        values = step_metrics(num, den, duration)
        print(f"step {name} {poly_text(num)} {poly_text(den)} | " + " ".join(map(text, values)))
    for name, sign, top, num, den in LOCUS:
        breaks, crossings = locus_points(sign, top, num, den)
        print(f"locus {name} {sign} {top!r} {poly_text(num)} {poly_text(den)} | "
              f"{len(breaks)} " + " ".join(f"{a!r} {b!r} {k!r}" for a, b, k in breaks) +
              f" {len(crossings)} " + " ".join(f"{k!r} {w!r}" for k, w in crossings))


if __name__ == "__main__":
    main()
