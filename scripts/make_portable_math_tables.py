#!/usr/bin/python3
"""Tables and polynomial coefficients of the deterministic math layer, at 60 digits.

Run once: /usr/bin/python3 scripts/make_portable_math_tables.py > numeric/portable_math_tables.cpp
Every constant is written as a C++ hexadecimal float, so the compiler reads it exactly.
"""
import mpmath as mp

mp.mp.dps = 60


def to_double(x):
    return float(mp.mpf(x))


def hexf(x):
    return float(x).hex() if x != 0 else "0.0"


def split(x):
    """x as hi + lo, two doubles."""
    hi = to_double(x)
    lo = to_double(mp.mpf(x) - mp.mpf(hi))
    return hi, lo


def emit(name, values, per_line=2, comment=None):
    if comment:
        print(f"// {comment}")
    print(f"const double {name}[{len(values)}] = {{")
    for i in range(0, len(values), per_line):
        print("    " + ", ".join(hexf(v) for v in values[i:i + per_line]) + ",")
    print("};")
    print()


def exp_table():
    values = []
    for j in range(128):
        values += split(mp.power(2, mp.mpf(j) / 128))
    emit("kExpTable", values, comment="2^(j/128) as hi, lo, j = 0..127.")


def log_table():
    # x = 2^e·z with z in [0.6875, 1.375); index i from the top 7 bits of the mantissa of
    # bits(z) - bits(0.6875). invc has at most 26 significant bits, so that z·invc splits
    # into two exact products; log c = -log(invc) exactly, as hi, lo, hi a multiple of
    # 2^-42 so that e·ln2hi + hi is exact for every exponent e.
    values = []
    start = mp.mpf("0.6875")
    for i in range(128):
        if i < 80:
            a = start + mp.mpf(i) / 256
            width = mp.mpf(1) / 256
        else:
            a = 1 + mp.mpf(i - 80) / 128
            width = mp.mpf(1) / 128
        centre = a + width / 2
        if i in (79, 80):
            invc = mp.mpf(1)
        else:
            e = int(mp.floor(mp.log(1 / centre, 2)))
            invc = mp.nint((1 / centre) * mp.power(2, 25 - e)) / mp.power(2, 25 - e)
        log_c = -mp.log(invc)
        hi = mp.nint(log_c * 2**42) / 2**42
        values += [to_double(invc), to_double(hi), to_double(log_c - hi)]
    emit("kLogTable", values, per_line=3,
         comment="1/c (at most 26 bits), log c as hi, lo, for the 128 parts of [0.6875, 1.375).")


def two_over_pi_bits():
    # 64 zero bits (the integer part and the places before it), then 2/π's bits.
    words = 20
    with mp.workdps(450):
        value = mp.floor(2 / mp.pi * mp.power(2, 64 * words - 64))
    out = []
    for k in range(words):
        out.append(int(value) >> (64 * (words - 1 - k)) & (2**64 - 1))
    print("// 2/π in 64-bit words from the most significant: the first word is 0, so that a")
    print("// window may start up to 64 bits before the binary point.")
    print(f"const std::uint64_t kTwoOverPiBits[{words}] = {{")
    for i in range(0, words, 2):
        print("    " + ", ".join(f"0x{w:016x}ull" for w in out[i:i + 2]) + ",")
    print("};")
    print()


def pi_parts():
    # π/2 in pieces of 33 bits (k·piece exact for k < 2^20), the last one full.
    rest = mp.pi / 2
    parts = []
    for _ in range(3):
        e = int(mp.floor(mp.log(abs(rest), 2)))
        piece = mp.floor(rest * mp.power(2, 32 - e)) / mp.power(2, 32 - e)
        parts.append(to_double(piece))
        rest -= piece
    parts.append(to_double(rest))
    emit("kHalfPiParts", parts, per_line=4, comment="π/2 = sum of these, the first three of 33 bits.")


def fit(f, lo, hi, degree):
    coefficients, error = mp.chebyfit(f, [lo, hi], degree + 1, error=True)
    return [to_double(c) for c in reversed(coefficients)], error


def sin_cos():
    y_max = (mp.pi / 4) ** 2 * mp.mpf("1.01")
    s, s_error = fit(lambda y: (mp.sin(mp.sqrt(y)) - mp.sqrt(y)) / y ** mp.mpf(1.5), 0, y_max, 6)
    c, c_error = fit(lambda y: (mp.cos(mp.sqrt(y)) - 1 + y / 2) / y ** 2, 0, y_max, 5)
    emit("kSinPoly", s, per_line=4,
         comment=f"sin r = r + r^3·S(r^2) on |r| <= π/4, S's coefficients from y^0 (error {mp.nstr(s_error, 3)}).")
    emit("kCosPoly", c, per_line=3,
         comment=f"cos r = 1 - r^2/2 + r^4·C(r^2), C's coefficients from y^0 (error {mp.nstr(c_error, 3)}).")


def atan_table():
    # For u in [1/16, 1]: i = round(64·u), atan(u) = Σ a_k (u - i/64)^k, k = 0..8 (a_0 as hi, lo).
    values = []
    for i in range(4, 65):
        c = mp.mpf(i) / 64
        terms = mp.taylor(mp.atan, c, 8)
        hi, lo = split(terms[0])
        values += [hi, lo] + [to_double(t) for t in terms[1:]]
    emit("kAtanTable", values, per_line=5,
         comment="atan about c = i/64, i = 4..64: a_0 as hi, lo, then a_1..a_8.")


def constants():
    ln2_hi = mp.floor(mp.log(2) * 2**35) / 2**35
    named = [
        ("kLn2", [to_double(ln2_hi), to_double(mp.log(2) - ln2_hi)], "ln 2 as hi (34 bits), lo"),
        ("kHalfPi", split(mp.pi / 2), "π/2 as hi, lo"),
        ("kPi", split(mp.pi), "π as hi, lo"),
        ("kInverseLn10", split(1 / mp.log(10)), "1/ln 10 as hi, lo"),
    ]
    for name, values, comment in named:
        emit(name, values, comment=comment)


print("// Generated by scripts/make_portable_math_tables.py (mpmath, 60 digits): do not edit.")
print('#include "numeric/portable_math_tables.h"')
print()
print("namespace talpore::portable::tables {")
print()
constants()
exp_table()
log_table()
two_over_pi_bits()
pi_parts()
sin_cos()
atan_table()
print("}  // namespace talpore::portable::tables")
