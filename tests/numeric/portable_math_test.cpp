// The deterministic math layer against 60-digit references, and its special values as the
// C library gives them.
#include "numeric/portable_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace talpore::portable {
namespace {

// Reads a fixture of function names, arguments and values, finds each function through kFunctions
// and measures its error in steps between neighbouring doubles. The fixture's arguments, mixed
// with special values and random bits, also feed the array forms, which are held against the
// single calls. The other tests compare with the C library, with exact results and with
// hand-worked complex values. Several compare bits or signs, because == takes 0.0 and -0.0 as
// equal and NaN as different from itself.
struct Reference {
  std::string function;
  std::vector<double> arguments;
  double value = 0.0;
};

// Each line holds a name, the arguments and last the expected value. A file that cannot be opened
// gives an empty list, not an error.
std::vector<Reference> ReadReferences() {
  std::ifstream in(TALPORE_FIXTURES "/portable_math.txt");
  std::vector<Reference> references;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Reference r;
    fields >> r.function;
    std::vector<double> numbers;
    std::string text;
    while (fields >> text) numbers.push_back(std::strtod(text.c_str(), nullptr));
    // back() needs at least one number on the line; an entry with a name alone would be undefined
    // behaviour.
    r.value = numbers.back();
    numbers.pop_back();
    r.arguments = numbers;
    references.push_back(r);
  }
  return references;
}

// Distance in units in the last place, counted over the doubles between a and b.
double UlpDistance(double a, double b) {
  if (a == b) return 0;
  auto ordered = [](double x) {
    std::int64_t i;
    std::memcpy(&i, &x, sizeof i);
    // Negative doubles have bit patterns that grow with their magnitude; the subtraction turns
    // them round. -0.0 becomes 0 and -5e-324 becomes -1, so the integers rise by one per double
    // right across zero, and -5e-324 and 5e-324 are 2 apart.
    return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
  };
  // The integers' difference first: as doubles, steps of one would round away.
  const auto x = static_cast<std::uint64_t>(ordered(a)), y = static_cast<std::uint64_t>(ordered(b));
  // Subtracted as unsigned, the larger first: for large values of opposite sign the signed
  // difference would overflow. A NaN against a number gives a huge distance and so fails the
  // limit.
  return static_cast<double>(ordered(a) > ordered(b) ? x - y : y - x);
}

// The keys are the names used in the fixture. The lookup is by at(), which throws for an unknown
// name, so a new function in the fixture needs an entry here.
const std::map<std::string, std::function<double(const std::vector<double>&)>> kFunctions = {
    {"exp", [](const auto& a) { return Exp(a[0]); }},
    {"log", [](const auto& a) { return Log(a[0]); }},
    {"log10", [](const auto& a) { return Log10(a[0]); }},
    {"sin", [](const auto& a) { return Sin(a[0]); }},
    {"cos", [](const auto& a) { return Cos(a[0]); }},
    {"atan", [](const auto& a) { return Atan(a[0]); }},
    {"atan2", [](const auto& a) { return Atan2(a[0], a[1]); }},
    {"hypot", [](const auto& a) { return Hypot(a[0], a[1]); }},
    {"pow", [](const auto& a) { return Pow(a[0], a[1]); }},
    {"atan_inverse",
     [](const auto& a) {
       const double inverted = 1;
       double out;
       AtanOfRatioMany(&a[0], &inverted, &out, 1);
       return out;
     }},
};

TEST(PortableMath, WithinOneUlpOfTheExactValue) {
  const std::vector<Reference> references = ReadReferences();
  // Without this floor a missing or shortened fixture would let the loop pass with little or
  // nothing tested.
  ASSERT_GT(references.size(), 2000u);
  std::map<std::string, double> worst;
  for (const Reference& r : references) {
    const double got = kFunctions.at(r.function)(r.arguments);
    const double distance = UlpDistance(got, r.value);
    worst[r.function] = std::max(worst[r.function], distance);
    std::ostringstream call;
    // Hexadecimal floats show the arguments exactly, so a failing call can be repeated with the
    // same bits.
    call << r.function << std::hexfloat;
    for (double a : r.arguments) call << ' ' << a;
    EXPECT_LE(distance, 1.0) << call.str() << " = " << std::hexfloat << got << ", not " << r.value;
  }
  for (const auto& [function, ulps] : worst) std::printf("%-6s worst %.0f ulp\n", function.c_str(), ulps);
}

// memcpy is the defined way to view a double's bits. Compared like this, NaNs match only if their
// sign and payload agree too.
std::uint64_t BitsOf(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Arguments of every kind side by side in the lanes: the fixture's (the hard cases), the
// special values, subnormals, values about 1 and random bit patterns, shuffled so that each
// lane meets every other kind.
std::vector<double> MixedArguments(unsigned seed) {
  std::vector<double> v;
  for (const Reference& r : ReadReferences()) v.insert(v.end(), r.arguments.begin(), r.arguments.end());
  const double inf = std::numeric_limits<double>::infinity();
  // Each value goes in with its negative and its neighbours towards zero and towards infinity, so
  // a limit is met from both sides.
  for (double x : {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 5e-324, 1e-310,
                   0x1p-1022, 0x1.fffffffffffffp1023, 0.99609375, 1.0078125, 1.0,
                   // where the arc tangent changes path: its series, table, quotient, limits
                   0.0625, 16.0, 0x1p-27, 0x1p60})
    v.insert(v.end(), {x, -x, std::nextafter(x, 0.0), std::nextafter(x, inf)});
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int k = 0; k < 20000; ++k) {
    const std::uint64_t bits = engine();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // Three values a round: raw bits, which may be NaN, infinite or subnormal; a value within 0.01
    // of 1; and one scaled by 2^-100 to 2^99. A braced list is evaluated from left to right, so
    // the order of the draws is fixed.
    v.insert(v.end(), {x, 0.99 + 0.02 * unit(engine),
                       std::ldexp(0.5 + unit(engine), static_cast<int>(engine() % 200) - 100)});
  }
  std::shuffle(v.begin(), v.end(), engine);
  // Appended after the shuffle, so it stays last.
  v.push_back(2.5);  // an odd count: the last one left over from the lanes
  return v;
}

TEST(PortableMath, ArrayFormHasTheBitsOfTheSingleCalls) {
  const std::vector<double> x = MixedArguments(1);
  const int count = static_cast<int>(x.size());
  struct Form {
    const char* name;
    void (*many)(const double*, double*, int);
    double (*single)(double);
  };
  for (const Form& f : {Form{"log", LogMany, Log}}) {
    // The same arguments a lane further on: a pair of neighbours meets in another lane.
    for (int offset : {0, 1}) {
      std::vector<double> out(count - offset);
      // Of the two counts, one is odd and one even, so both ways of ending the array are run.
      f.many(x.data() + offset, out.data(), count - offset);
      for (int i = 0; i < count - offset; ++i)
        ASSERT_EQ(BitsOf(out[i]), BitsOf(f.single(x[i + offset])))
            << f.name << " " << std::hexfloat << x[i + offset];
    }
  }
}

// Not inverted, the arc tangent of a ratio in [0, 1] is the single arc tangent's, bit for
// bit, lanes inverted or not side by side (the inverted ones are checked against the
// fixture above).
TEST(PortableMath, ArcTangentOfARatioIsTheSingleOne) {
  std::vector<double> u, inverted;
  for (double x : MixedArguments(2)) {
    const double a = std::fabs(x);
    // Written as a negation so that NaN is dropped as well; a > 1 would let it through.
    if (!(a <= 1)) continue;
    u.push_back(a);
    // Every third value is inverted. Three is odd, so taken in pairs the inverted ones fall on the
    // first and the second place in turn: indices 2, 5, 8.
    inverted.push_back(u.size() % 3 == 0 ? 1.0 : 0.0);
  }
  for (double x : {0.0, 0x1p-27, 0.0625, 1.0}) {
    for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 2.0)}) {
      // Drops the neighbour above 1.0, which is outside the range of a ratio.
      if (v > 1) continue;
      u.push_back(v);
      inverted.push_back(0.0);
    }
  }
  std::vector<double> out(u.size());
  AtanOfRatioMany(u.data(), inverted.data(), out.data(), static_cast<int>(u.size()));
  for (std::size_t i = 0; i < u.size(); ++i) {
    // Inverted entries are here only as neighbours; their results are not the arc tangent of u[i].
    if (inverted[i] == 0) {
      ASSERT_EQ(BitsOf(out[i]), BitsOf(Atan(u[i]))) << std::hexfloat << u[i];
    }
  }
}

TEST(PortableMath, SineAndCosineTogetherEqualEachAlone) {
  for (double x : {0.0, -0.0, 1e-9, 0.5, -2.0, 3.14159, 100.0, 1e7, -1e22, 1e300}) {
    const SineCosine t = SinCos(x);
    // The sign is checked apart because EXPECT_EQ accepts 0.0 for -0.0, which matters for the
    // argument -0.0.
    EXPECT_EQ(std::signbit(t.sine), std::signbit(Sin(x))) << x;
    EXPECT_EQ(t.sine, Sin(x)) << x;
    EXPECT_EQ(t.cosine, Cos(x)) << x;
  }
}

// The special values, zeros' signs included, as the C library's functions give them.
TEST(PortableMath, SpecialValuesAsTheCLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double min = std::numeric_limits<double>::denorm_min();
  // Exp overflows to infinity at 710 and underflows to zero at -746; 1e-310 is subnormal.
  const std::vector<double> singles = {0.0, -0.0, inf, -inf, nan, min, -min, 1.0, -1.0, 1e-310, 710.0, -746.0};
  // Any NaN matches any other; all else must agree in value and in sign. Ordinary results such as
  // Exp(1.0) must therefore equal the C library's to the last bit.
  auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
  };
  for (double x : singles) {
    EXPECT_PRED2(same, Exp(x), std::exp(x)) << "exp " << x;
    EXPECT_PRED2(same, Log(x), std::log(x)) << "log " << x;
    EXPECT_PRED2(same, Log10(x), std::log10(x)) << "log10 " << x;
    EXPECT_PRED2(same, Sin(x), std::sin(x)) << "sin " << x;
    EXPECT_PRED2(same, Cos(x), std::cos(x)) << "cos " << x;
    EXPECT_PRED2(same, Atan(x), std::atan(x)) << "atan " << x;
  }
  // Odd, even and fractional exponents are all needed for Pow: -0.0 to the power 3 is -0.0, to the
  // power 2 it is 0.0, and -2 to the power 0.5 is NaN.
  const std::vector<double> pairs = {0.0, -0.0, inf, -inf, nan, 1.0, -1.0, 2.0, -2.0, 0.5, -0.5, 3.0, -3.0, 2.5};
  for (double y : pairs) {
    for (double x : pairs) {
      EXPECT_PRED2(same, Atan2(y, x), std::atan2(y, x)) << "atan2 " << y << ' ' << x;
      EXPECT_PRED2(same, Hypot(y, x), std::hypot(y, x)) << "hypot " << y << ' ' << x;
      EXPECT_PRED2(same, Pow(y, x), std::pow(y, x)) << "pow " << y << ' ' << x;
    }
  }
}

TEST(PortableMath, ExactWhereTheValueIsADouble) {
  // Negative powers of ten are not exact doubles, yet the logarithm must still round to the whole
  // number k.
  for (int k = -22; k <= 22; ++k) EXPECT_EQ(Log10(std::pow(10.0, k)), k) << k;
  for (int k = 0; k <= 308; ++k) EXPECT_EQ(Log10(std::stod("1e" + std::to_string(k))), k) << k;
  // From the smallest subnormal, 2^-1074, into the normal range; every power of two here is an
  // exact double.
  for (int k = -1074; k <= 1023; k += 7) EXPECT_EQ(Pow(2.0, k), std::ldexp(1.0, k)) << k;
  EXPECT_EQ(Pow(10.0, 15.0), 1e15);
  EXPECT_EQ(Pow(-3.0, 3.0), -27.0);
  EXPECT_EQ(Hypot(3.0, 4.0), 5.0);
  // Squaring 5e-324 directly would underflow to zero.
  EXPECT_EQ(Hypot(5e-324, 0.0), 5e-324);
  EXPECT_EQ(Log(1.0), 0.0);
  EXPECT_EQ(Exp(0.0), 1.0);
}

TEST(PortableMath, ComplexQuotientIsSmithsAndSafeFromOverflow) {
  using Cx = std::complex<double>;
  struct Case {
    Cx a, b, quotient;
  };
  // First row: (1 + 2j)(3 - 4j) / 25 = (11 + 2j) / 25. In the rows with 1e300 and 1e-300 the
  // squared size of the divisor would overflow or vanish, although the quotient is of ordinary
  // size.
  const Case cases[] = {
      {{1, 2}, {3, 4}, {0.44, 0.08}},
      {{1e300, 1e300}, {1e300, 1e300}, {1, 0}},
      {{1, 0}, {0, 2}, {0, -0.5}},
      {{4, 2}, {2, 0}, {2, 1}},
      {{1e-300, 1e-300}, {1e-300, -1e-300}, {0, 1}},
  };
  for (const Case& c : cases) {
    const Cx q = Divide(c.a, c.b);
    EXPECT_NEAR(q.real(), c.quotient.real(), 1e-15) << c.a << " / " << c.b;
    EXPECT_NEAR(q.imag(), c.quotient.imag(), 1e-15) << c.a << " / " << c.b;
  }
  // Infinity and NaN are both accepted for division by zero.
  EXPECT_FALSE(std::isfinite(Divide({1, 1}, {0, 0}).real()));
  const Cx e = Exp(Cx(1, std::numbers::pi / 2));
  // The double nearest π/2 is not π/2 itself, so the cosine is about 6e-17 rather than zero.
  EXPECT_NEAR(e.real(), 0, 1e-15);
  EXPECT_DOUBLE_EQ(e.imag(), std::numbers::e);
  // The real exponential overflows here, and infinity times sin 0 would be NaN; the imaginary part
  // must stay zero.
  EXPECT_EQ(Exp(Cx(800, 0)).imag(), 0.0);
}

}  // namespace
}  // namespace talpore::portable
