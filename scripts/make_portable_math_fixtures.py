#!/usr/bin/python3
"""Reference values of the deterministic math layer's functions, at 60 digits (mpmath).

Run once: /usr/bin/python3 scripts/make_portable_math_fixtures.py > tests/fixtures/portable_math.txt
Each line: function, its one or two arguments and the exact value rounded to the nearest
double, all as C hexadecimal floats. The arguments: hard ones (near multiples of π/2,
huge and tiny, every atan2 quadrant, the edges of exp's range, subnormals) and a fixed
random sample of each function's usual range.
"""
import random

import mpmath as mp

mp.mp.dps = 60


def hexf(x):
    return float(x).hex()


def rounded(value):
    return float(mp.mpf(value))


FUNCTIONS = {
    "exp": lambda x: mp.exp(x),
    "log": lambda x: mp.log(x),
    "log10": lambda x: mp.log10(x),
    "sin": lambda x: mp.sin(x),
    "cos": lambda x: mp.cos(x),
    "atan": lambda x: mp.atan(x),
    "atan2": lambda y, x: mp.atan2(y, x),
    "hypot": lambda x, y: mp.sqrt(mp.mpf(x) ** 2 + mp.mpf(y) ** 2),
    "pow": lambda x, y: mp.power(x, y),
    # atan(1/u) for u in (0, 1]: the angle of a ratio above 1 from its inverse.
    "atan_inverse": lambda u: mp.atan(1 / u),
}


def near_multiples_of_half_pi():
    out = []
    for k in [1, 2, 3, 4, 5, 7, 10, 100, 1000, 12345, 10**6, 2**20 - 1, 2**20 + 1, 10**9,
              10**15, 10**22, 2**60, 10**100, 10**300]:
        x = float(k * mp.pi / 2)
        out += [x, float.fromhex(x.hex()) * (1 + 2**-52), -x]
    # The double nearest to a multiple of π/2 among all doubles.
    out.append(float.fromhex("0x1.6ac5b262ca1ffp+849"))
    out.append(6381956970095103 * 2.0**797)
    return out


def arguments(rng):
    cases = {name: [] for name in FUNCTIONS}
    cases["exp"] += [0.0, 1e-300, -1e-300, 1e-17, 2**-30, 0.5, 1, -1, 0.34657359027997264, 10, 100,
                     -100, 700, 709.78, 709.782712893384, -708.39, -708.4, -709, -730, -744.4,
                     -745.13, 1e-5]
    cases["exp"] += [rng.uniform(-745, 709.7) for _ in range(150)]
    cases["exp"] += [rng.uniform(-5, 5) for _ in range(150)]
    cases["log"] += [1.0, 2.0, 0.5, 10.0, 1 + 2**-52, 1 - 2**-53, 1 + 1e-10, 0.999, 1.001,
                     0.99609375, 1.0078125, 0.6875, 1.375, 5e-324, 2.2250738585072014e-308,
                     1.7976931348623157e308, 1e-300, 1e300, 0.7, 1.4]
    cases["log"] += [10 ** rng.uniform(-300, 300) for _ in range(150)]
    cases["log"] += [rng.uniform(0.5, 2) for _ in range(150)]
    cases["log10"] += [10.0**k for k in range(-20, 23)] + [5e-324, 2.0, 0.3, 1.7976931348623157e308]
    cases["log10"] += [10 ** rng.uniform(-300, 300) for _ in range(100)]
    for f in ("sin", "cos"):
        cases[f] += [1e-300, 5e-324, 2**-27, 2**-26, 1e-8, 0.5, 0.7853981633974483,
                     0.7853981633974484, 1, 2, 3, 10, 1e3, 1e5, 1e6, 1.6e6, 1e7, 1e10, 1e20,
                     1e100, 1e300, 1.7976931348623157e308]
        cases[f] += near_multiples_of_half_pi()
        cases[f] += [rng.uniform(-10, 10) for _ in range(150)]
        cases[f] += [rng.uniform(-1e4, 1e4) for _ in range(60)]
        cases[f] += [10 ** rng.uniform(6, 300) for _ in range(60)]
    cases["atan"] += [1e-300, 2**-27, 0.0625, 0.06249999999999999, 0.5, 1, 1.0000000000000002,
                      2, 10, 1e10, 1e20, 2**60, 1e300, -0.3, -3]
    cases["atan"] += [rng.uniform(-1, 1) for _ in range(150)] + [rng.uniform(-50, 50) for _ in range(100)]
    for sy in (1, -1):
        for sx in (1, -1):
            for y, x in [(1, 1), (1, 2), (2, 1), (1e-300, 1), (1, 1e-300), (3, 4), (1e300, 1e-300),
                         (1e-310, 1e-310), (5e-324, 1), (1, 5e-324), (1e308, 1e308), (0.1, 0.7)]:
                cases["atan2"].append((sy * y, sx * x))
    cases["atan2"] += [(rng.uniform(-10, 10), rng.uniform(-10, 10)) for _ in range(200)]
    cases["hypot"] += [(3, 4), (1, 1), (1e300, 1e300), (1e-300, 1e-300), (5e-324, 5e-324),
                       (1e308, 1e308), (1, 1e-8), (1, 1e-9), (1, 2**-27), (1.7976931348623157e308, 1),
                       (2.2250738585072014e-308, 3e-308), (-3, 4), (0.1, 0.2)]
    cases["hypot"] += [(rng.uniform(-10, 10), rng.uniform(-10, 10)) for _ in range(150)]
    cases["hypot"] += [(10 ** rng.uniform(-300, 300), 10 ** rng.uniform(-300, 300)) for _ in range(100)]
    cases["pow"] += [(2, 3), (2, 0.5), (10, -0.3), (10, 22), (10, -5), (-2, 3), (-2, 4), (0.5, 1074),
                     (2, 1023), (2, -1074), (3, 1.0 / 7), (1.0000001, 1e7), (7, 0.125), (1e300, 1.02),
                     (1e-300, -1.02), (0.9, 6000)]
    cases["pow"] += [(rng.uniform(0.01, 100), rng.uniform(-10, 10)) for _ in range(200)]
    cases["pow"] += [(rng.uniform(1, 10), rng.randint(1, 7)) for _ in range(50)]
    cases["atan_inverse"] += [5e-324, 1e-300, 2**-60, 2**-27, 1e-10, 0.0625, 0.06249999999999999,
                              0.5, 0.9999999999999999, 1.0]
    cases["atan_inverse"] += [rng.uniform(0, 1) for _ in range(150)]
    cases["atan_inverse"] += [10 ** rng.uniform(-20, 0) for _ in range(50)]
    return cases


def main():
    rng = random.Random(19)
    print("# function arguments... value: exact values rounded to doubles (mpmath, 60 digits)")
    for name, args in arguments(rng).items():
        for a in args:
            a = a if isinstance(a, tuple) else (a,)
            a = tuple(float(v) for v in a)
            value = rounded(FUNCTIONS[name](*[mp.mpf(v) for v in a]))
            print(name, " ".join(hexf(v) for v in a), hexf(value))


main()
