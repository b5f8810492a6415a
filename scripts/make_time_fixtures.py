#!/usr/bin/python3
"""Reference partial fractions and time responses for the time-response tests.

Run once: /usr/bin/python3 scripts/make_time_fixtures.py > tests/fixtures/time_responses.txt
Each case is a transfer function given by its gain, zeros and poles, an input and a
duration. The partial-fraction coefficients of Y(s) = G(s)·U(s) are the solution of the
linear system b(s) = Σ c·a(s)/(s - p)^n built on the exact poles (LAPACK through numpy),
checked against scipy.signal.residue where its pole grouping is reliable (multiplicity 3
or less); y(t) is scipy.signal.impulse of the strictly proper part of Y(s).
"""
import numpy as np
from scipy import signal

# name, kind (1 impulse, 2 step, 3 sine), amplitude, pulsation, duration, gain, zeros, poles
CASES = [
    ("simple_real_impulse", 1, 0, 0, 4, 1, [], [-1]),
    ("simple_real_step", 2, 0, 0, 4, 1, [], [-1]),
    ("origin_and_real_step", 2, 0, 0, 6, 1, [], [0, -1]),
    ("double_real_step", 2, 0, 0, 5, 3, [-1], [-2, -2]),
    ("triple_real_impulse", 1, 0, 0, 8, 1, [-3], [-1, -1, -1]),
    ("quadruple_real_step", 2, 0, 0, 10, 2, [], [-1, -1, -1, -1]),
    ("origin_triple_impulse", 1, 0, 0, 3, 1, [], [0, 0, 0]),
    ("biproper_impulse", 1, 0, 0, 4, 1, [-2], [-1]),
    ("negative_direct_impulse", 1, 0, 0, 2, -2, [0.5], [-3]),
    ("complex_pair_step", 2, 0, 0, 6, 5, [], [-1 + 2j, -1 - 2j]),
    ("sine_into_first_order", 3, 1, 1, 10, 1, [], [-1]),
    ("sine_amplitude_2_pulsation_3", 3, 2, 3, 5, 1, [], [-1]),
    ("double_pair_step", 2, 0, 0, 20, 1, [], [1j, -1j, 1j, -1j]),
    ("triple_pair_impulse", 1, 0, 0, 10, 4, [-1], [-0.5 + 2j, -0.5 - 2j] * 3),
    ("resonant_sine", 3, 1, 1, 20, 1, [], [1j, -1j]),
    ("lightly_damped_sine", 3, 1.5, 1, 30, 1, [], [-0.1 + 0.99498743710662j, -0.1 - 0.99498743710662j]),
    ("quadruple_pair_sine", 3, 1, 1, 12, 1, [], [1j, -1j] * 3),
    # a pulsation just off the resonance: the slow beat must survive a long duration
    ("off_resonance_sine", 3, 1, 1.0001, 20000, 1, [], [1j, -1j]),
    ("fifth_order_origin_step", 2, 0, 0, 3, 1, [], [0, 0, 0, 0]),
    ("eighth_order_origin_step", 2, 0, 0, 4, 1, [], [0] * 7),
    ("fifth_order_real_step", 2, 0, 0, 12, 1, [], [-1] * 5),
    ("seventh_order_real_step", 2, 0, 0, 15, 3, [-0.5], [-2] * 7),
    ("origin_seven_sine", 3, 1, 2, 3, 1, [], [0] * 7),
    ("unstable_mixed_step", 2, 0, 0, 10, 2, [-1], [0.5, 0.1 + 1.4j, 0.1 - 1.4j]),
    ("degree_seven_mixed_step", 2, 0, 0, 15, 6, [-1, -2 + 1j, -2 - 1j],
     [-0.5, -1.5, -3, -0.2 + 2j, -0.2 - 2j, -1 + 0.5j, -1 - 0.5j]),
    ("degree_seven_mixed_sine", 3, 0.7, 1.3, 15, 6, [-1, -2 + 1j, -2 - 1j],
     [-0.5, -1.5, -3, -0.2 + 2j, -0.2 - 2j, -1 + 0.5j, -1 - 0.5j]),
]

SAMPLE_STRIDE = 10  # every tenth of the 401 instants


def real_poly(roots, gain=1.0):
    return np.real(gain * np.poly(roots)) if roots else np.array([float(gain)])


def output_transform(num, den, kind, amplitude, pulsation):
    if kind == 2:
        return num, np.polymul(den, [1.0, 0.0])
    if kind == 3:
        return (np.polymul(num, [amplitude * pulsation]),
                np.polymul(den, [1.0, 0.0, pulsation * pulsation]))
    return num, den


def powers(poles):
    """scipy lists a repeated pole's terms in a row, power 1 first."""
    out, run = [], 0
    for i, p in enumerate(poles):
        run = run + 1 if i > 0 and p == poles[i - 1] else 1
        out.append(run)
    return out


def input_poles(kind, pulsation):
    if kind == 2:
        return [0j]
    if kind == 3:
        return [1j * pulsation, -1j * pulsation]
    return []


def grouped(poles):
    groups = []
    for z in poles:
        for g in groups:
            if abs(g[0] - z) <= 1e-12 * max(1.0, abs(z)):
                g[1] += 1
                break
        else:
            groups.append([complex(z), 1])
    return groups


def exact_expansion(b, a, all_poles):
    """Solves b(s) = Σ c_(i,n)·a(s)/(s - p_i)^n for the coefficients c."""
    groups = grouped(all_poles)
    degree = len(a) - 1
    columns, labels = [], []
    for i, (p, m) in enumerate(groups):
        others = [q for j, (q, mj) in enumerate(groups) if j != i for _ in range(mj)]
        for n in range(1, m + 1):
            column = a[0] * np.poly(others + [p] * (m - n)) if others or m > n else np.array([a[0]])
            columns.append(np.concatenate([np.zeros(degree - len(column)), column]))
            labels.append((p, n))
    matrix = np.array(columns, dtype=complex).T
    rhs = np.concatenate([np.zeros(degree - len(b)), b]).astype(complex)
    c = np.linalg.solve(matrix, rhs)
    return [(p, n, ci) for (p, n), ci in zip(labels, c)]


def check_against_scipy(b, a, expansion):
    if max(n for _, n, _ in expansion) > 3:
        return
    # the grouping tolerance stays below the gap between distinct poles
    distinct = [q for q, n, _ in expansion if n == 1]
    gaps = [abs(x - y) for i, x in enumerate(distinct) for y in distinct[i + 1:]]
    tol = min([1e-3] + [g / 10 for g in gaps])
    r, p, _ = signal.residue(b, a, tol=tol, rtype="avg")
    for ri, pi, n in zip(r, p, powers(list(p))):
        match = [c for q, m, c in expansion if m == n and abs(q - pi) < 1e-5 * max(1, abs(q))]
        assert len(match) == 1 and abs(match[0] - ri) <= 1e-6 * max(1.0, abs(ri)), (pi, n, ri, match)


def check_expansion(b, a, r, p, pw):
    for s in (0.3 + 0.7j, -1.7 + 2.9j, 4.1 - 0.2j):
        direct = np.polyval(b, s) / np.polyval(a, s)
        expanded = sum(ri / (s - pi) ** n for ri, pi, n in zip(r, p, pw))
        assert abs(direct - expanded) <= 1e-9 * max(1.0, abs(direct)), (direct, expanded)


def main():
    print("# case: name kind amplitude pulsation duration")
    print("# num/den: degree then coefficients from the highest power; poles: re im each")
    print("# coef: pole re, pole im, power, coefficient re, im (member with im <= 0 only)")
    for name, kind, amp, puls, duration, gain, zeros, poles in CASES:
        num = real_poly(zeros, gain)
        den = real_poly(poles)
        b, a = output_transform(num, den, kind, amp, puls)
        direct = b[0] / a[0] if len(b) == len(a) else 0.0
        remainder = np.polysub(b, direct * a)[1:] if len(b) == len(a) else b
        expansion = exact_expansion(remainder, a, list(poles) + input_poles(kind, puls))
        check_expansion(remainder, a, [c for _, _, c in expansion], [p for p, _, _ in expansion],
                        [n for _, n, _ in expansion])
        check_against_scipy(remainder, a, expansion)
        times = np.arange(0, 401, SAMPLE_STRIDE) * (duration / 400.0)
        _, y = signal.impulse((np.atleast_1d(remainder), a), T=times)
        print(f"case {name} {kind} {amp!r} {puls!r} {duration!r}")
        print("num", len(num) - 1, " ".join(repr(float(c)) for c in num))
        print("den", len(den) - 1, " ".join(repr(float(c)) for c in den))
        # root layout: a pair positive imaginary part first
        layout = []
        for z in poles:
            if z.imag if isinstance(z, complex) else 0:
                if z.imag > 0:
                    layout += [z, z.conjugate()]
            else:
                layout.append(complex(z))
        print("poles", len(layout), " ".join(f"{z.real!r} {z.imag!r}" for z in layout))
        print("direct", repr(float(np.real(direct))))
        for pi, n, ri in expansion:
            if pi.imag <= 0:
                print("coef", repr(float(pi.real)), repr(float(pi.imag)), n, repr(float(ri.real)),
                      repr(float(ri.imag)))
        print("samples", len(times), " ".join(f"{t!r} {v!r}" for t, v in zip(times, y)))
        print("end")


if __name__ == "__main__":
    main()
