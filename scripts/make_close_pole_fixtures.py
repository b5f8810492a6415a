#!/usr/bin/python3
"""Reference time responses of systems with nearly equal poles, for the time tests.

Run once: /usr/bin/python3 scripts/make_close_pole_fixtures.py > tests/fixtures/close_poles.txt
(python3-mpmath from Debian); with --metrics it prints the step read-outs that
tests/batch/analyze_close_poles_test.cpp checks. Each case is G(s) = N(s)/Π(s - p_i) with its poles given
as doubles, groups of them 1e-3, 1e-6 and 1e-9 apart relative to their size, real and
complex, slow (1e-3), moderate and fast (1e3), and an input. y(t) is the closed form
Σ_i N_Y(p_i)/Π_(j≠i)(p_i - p_j)·e^(p_i·t) over the distinct poles of Y(s) = G(s)·U(s),
evaluated at 50 digits on the exact double poles, so that the cancellation of the huge
terms leaves far more digits than a double holds. The sample instants are those of the
program: i·(T/400) in double, every tenth of the 401. The partial-fraction coefficients
are given too (huge, of opposite signs: about 1/δ).
"""
import mpmath as mp

mp.mp.dps = 50
SAMPLE_STRIDE = 10
GAPS = (("1e-3", 1e-3), ("1e-6", 1e-6), ("1e-9", 1e-9))


def near(p, d):
    """The double nearest to p·(1 + d), kept as it is stored."""
    return complex(p.real * (1 + d), p.imag * (1 + d))


def layouts(d):
    """name, kind (1 impulse, 2 step, 3 sine), amplitude, pulsation, duration, zeros, poles."""
    return [
        ("real_slow", 2, 0, 0, 8000.0, [], [-1e-3, near(-1e-3, d)]),
        ("real_fast", 2, 0, 0, 8e-3, [], [-1e3, near(-1e3, d)]),
        ("real_triple", 2, 0, 0, 12.0, [], [-1.0, near(-1.0, d), near(-1.0, 2 * d)]),
        ("pairs", 2, 0, 0, 15.0, [],
         [-0.5 + 2j, -0.5 - 2j, near(-0.5 + 2j, d), near(-0.5 - 2j, d)]),
        ("pairs_slow", 2, 0, 0, 15000.0, [],
         [-5e-4 + 2e-3j, -5e-4 - 2e-3j, near(-5e-4 + 2e-3j, d), near(-5e-4 - 2e-3j, d)]),
        ("pairs_fast", 2, 0, 0, 1.5e-2, [],
         [-500 + 2000j, -500 - 2000j, near(-500 + 2000j, d), near(-500 - 2000j, d)]),
        ("nearly_real_pair", 2, 0, 0, 6.0, [], [complex(-2, 2 * d), complex(-2, -2 * d)]),
        ("pair_beside_the_sine", 3, 1.0, 1.0, 20.0, [], [complex(-d, 1), complex(-d, -1)]),
        ("impulse_with_a_zero", 1, 0, 0, 10.0, [-0.3], [-1.0, near(-1.0, d)]),
        ("two_real_groups", 2, 0, 0, 10.0, [],
         [-1.0, near(-1.0, d), -3.0, near(-3.0, d)]),
    ]


def poly_from_roots(roots, lead):
    """Coefficients, highest power first, at 50 digits."""
    c = [mp.mpc(lead)]
    for r in roots:
        c = [a - mp.mpc(r) * b for a, b in zip(c + [0], [0] + c)]
    return c


def as_real(c):
    return [float(mp.re(x)) for x in c]


def polyval(c, s):
    v = mp.mpc(0)
    for a in c:
        v = v * s + a
    return v


def main():
    print("# case: name kind amplitude pulsation duration")
    print("# num/den: degree then coefficients from the highest power (doubles); poles: re im")
    print("# coef: pole re, pole im, power, coefficient re, im (member with im <= 0 only)")
    print("# samples: count, then time and y(t) pairs; y(t) at 50 digits on these doubles")
    for label, d in GAPS:
        for name, kind, amp, puls, duration, zeros, poles in layouts(d):
            # unit static gain: N = Π(-p)/Π(-z) times Π(s - z), as doubles
            gain = mp.mpf(1)
            for p in poles:
                gain *= -mp.mpc(p)
            for z in zeros:
                gain /= -mp.mpf(z)
            num = as_real(poly_from_roots(zeros, mp.re(gain)))
            den = as_real(poly_from_roots(poles, 1))
            # Y(s) = N_Y(s)/Π(s - q) over the poles of Y, exactly on the stored doubles
            num_y = [mp.mpf(a) for a in num]
            poles_y = [mp.mpc(p) for p in poles]
            if kind == 2:
                poles_y.append(mp.mpc(0))
            if kind == 3:
                num_y = [a * mp.mpf(amp) * mp.mpf(puls) for a in num_y]
                poles_y += [mp.mpc(0, puls), mp.mpc(0, -puls)]
            residues = []
            for i, p in enumerate(poles_y):
                q = mp.mpc(1)
                for j, r in enumerate(poles_y):
                    if j != i:
                        q *= p - r
                residues.append(polyval(num_y, p) / q)
            step = duration / 400
            samples = []
            for i in range(0, 401, SAMPLE_STRIDE):
                t = i * step  # the program's instant, in double
                y = sum(r * mp.exp(p * mp.mpf(t)) for r, p in zip(residues, poles_y))
                samples.append((t, float(mp.re(y))))
            print(f"case {name}_{label} {kind} {amp!r} {puls!r} {duration!r}")
            print(f"num {len(num) - 1} " + " ".join(repr(a) for a in num))
            print(f"den {len(den) - 1} " + " ".join(repr(a) for a in den))
            print(f"poles {len(poles)} " + " ".join(f"{p.real!r} {p.imag!r}" for p in poles))
            for r, p in zip(residues, poles_y):
                if mp.im(p) <= 0:
                    print(f"coef {float(mp.re(p))!r} {float(mp.im(p))!r} 1 "
                          f"{float(mp.re(r))!r} {float(mp.im(r))!r}")
            print(f"samples {len(samples)} " + " ".join(f"{t!r} {y!r}" for t, y in samples))
            print("end")


def step_metrics():
    """With --metrics: the step read-outs of two systems typed as coefficients, whose poles
    (-0.001 and -0.0025; -1 and -1.001) a threshold of 0.002 used to merge. Their step
    responses rise monotonically to 1, so the rise time is t(0.9) - t(0.1) and the
    settling time t(0.98), each the one root of y(t) = level."""
    for num, den in (("2.5e-6", ["1", "0.0035", "2.5e-6"]), ("1.001", ["1", "2.001", "1.001"])):
        a = [mp.mpf(float(c)) for c in den]  # the doubles the program reads
        b = mp.mpf(float(num))
        disc = mp.sqrt(a[1] ** 2 - 4 * a[0] * a[2])
        p1, p2 = (-a[1] + disc) / (2 * a[0]), (-a[1] - disc) / (2 * a[0])
        r1 = b / (a[0] * p1 * (p1 - p2))
        r2 = b / (a[0] * p2 * (p2 - p1))
        r0 = b / (a[0] * p1 * p2)

        def y(t):
            return r0 + r1 * mp.exp(p1 * t) + r2 * mp.exp(p2 * t)

        scale = -1 / p1  # the slow time constant

        def cross(level):
            return mp.findroot(lambda t: y(t) - level * r0, (0, 20 * scale), solver="illinois")

        print(f"# num {num} den {' '.join(den)}: poles {mp.nstr(p1, 17)} {mp.nstr(p2, 17)}")
        print(f"#   y(0) {mp.nstr(y(0), 5)}  final {mp.nstr(r0, 17)}")
        print(f"#   rise {mp.nstr(cross(0.9) - cross(0.1), 17)}  settling {mp.nstr(cross(0.98), 17)}")


if __name__ == "__main__":
    import sys

    if sys.argv[1:] == ["--metrics"]:
        step_metrics()
    else:
        main()
