#include "engine/core/PortableMath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <vector>

namespace engine::math {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

// A value's bits (std::bit_cast, which the browser build's library lacks).
template <typename To, typename From>
To Bits(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

// Distance in representable floats (both finite, or both the same non-finite value).
std::int64_t Ulps(float a, float b) {
  if (a == b) return 0;
  if (std::isnan(a) || std::isnan(b) || std::isinf(a) || std::isinf(b))
    return std::numeric_limits<int>::max();
  auto key = [](float f) {
    auto i = static_cast<std::int64_t>(Bits<std::int32_t>(f));
    return i < 0 ? std::numeric_limits<std::int32_t>::min() - i : i;
  };
  std::int64_t d = key(a) - key(b);
  return d < 0 ? -d : d;
}

// Inputs from lo to hi: an even sweep plus the float above each step.
std::vector<float> Sweep(float lo, float hi, int steps) {
  std::vector<float> out;
  for (int i = 0; i <= steps; ++i) {
    float x = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(x);
    if (float next = std::nextafter(x, INF); next <= hi) out.push_back(next);
  }
  return out;
}

struct Unary {
  const char* name;
  float (*ours)(float);
  double (*reference)(double);
  float lo, hi;
};

// Each of our float functions against the C library's double result rounded to float: within one
// ulp over the ranges the game uses and well beyond.
TEST(PortableMathTest, FloatFunctionsAreWithinAnUlpOfTheCLibrary) {
  const Unary cases[] = {
      {"Sin", Sin, [](double x) { return std::sin(x); }, -1000.0f, 1000.0f},
      {"Cos", Cos, [](double x) { return std::cos(x); }, -1000.0f, 1000.0f},
      {"Tan", Tan, [](double x) { return std::tan(x); }, -100.0f, 100.0f},
      {"Sin large", Sin, [](double x) { return std::sin(x); }, 1e5f, 1.5e6f},
      {"Asin", Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
      {"Acos", Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
      {"Exp2", Exp2, [](double x) { return std::exp2(x); }, -126.0f, 127.0f},
      {"Log2", Log2, [](double x) { return std::log2(x); }, 1e-30f, 1e30f},
      {"Log2 near 1", Log2, [](double x) { return std::log2(x); }, 0.5f, 2.0f},
      {"Log10", Log10, [](double x) { return std::log10(x); }, 1e-6f, 1e6f},
  };
  for (const Unary& c : cases) {
    std::int64_t worst = 0;
    float worstAt = 0.0f;
    for (float x : Sweep(c.lo, c.hi, 100000)) {
      std::int64_t d = Ulps(c.ours(x), static_cast<float>(c.reference(x)));
      if (d > worst) worst = d, worstAt = x;
    }
    EXPECT_LE(worst, 1) << c.name << " at " << worstAt;
  }
  std::int64_t worst = 0;
  for (float y : Sweep(-50.0f, 50.0f, 400))
    for (float x : Sweep(-50.0f, 50.0f, 400)) {
      worst = std::max(worst, Ulps(Atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))));
      if (x > 0.0f && y > -30.0f && y < 30.0f)
        worst = std::max(worst, Ulps(Pow(x, y), static_cast<float>(std::pow(double{x}, double{y}))));
    }
  EXPECT_LE(worst, 1) << "Atan2 and Pow";
}

TEST(PortableMathTest, DoubleFunctionsAreCloseToTheCLibrary) {
  for (int i = -20000; i <= 20000; ++i) {
    double x = i * 0.00731;
    EXPECT_NEAR(Sin(x), std::sin(x), 1e-15) << x;
    EXPECT_NEAR(Cos(x), std::cos(x), 1e-15) << x;
    EXPECT_NEAR(Atan2(x, 1.5), std::atan2(x, 1.5), 1e-15) << x;
    double e = x / 10.0;
    EXPECT_NEAR(Exp2(e), std::exp2(e), 1e-15 * std::exp2(e)) << e;
  }
}

// The values where a result is defined exactly, and the inputs outside a function's domain.
TEST(PortableMathTest, ExactValuesAndSpecialInputs) {
  const float pi = PI, halfPi = PI / 2.0f;
  struct Case {
    const char* what;
    float got, expected;
  };
  const Case cases[] = {
      {"sin 0", Sin(0.0f), 0.0f},
      {"cos 0", Cos(0.0f), 1.0f},
      {"tan 0", Tan(0.0f), 0.0f},
      {"atan2(0, 1)", Atan2(0.0f, 1.0f), 0.0f},
      {"atan2(0, -1)", Atan2(0.0f, -1.0f), pi},
      {"atan2(-0, -1)", Atan2(-0.0f, -1.0f), -pi},
      {"atan2(1, 0)", Atan2(1.0f, 0.0f), halfPi},
      {"atan2(-1, 0)", Atan2(-1.0f, 0.0f), -halfPi},
      {"atan2(0, -0)", Atan2(0.0f, -0.0f), pi},
      {"atan2(1, 1)", Atan2(1.0f, 1.0f), pi / 4.0f},
      {"atan2(inf, inf)", Atan2(INF, INF), pi / 4.0f},
      {"atan2(inf, -inf)", Atan2(INF, -INF), 3.0f * pi / 4.0f},
      {"atan2(1, inf)", Atan2(1.0f, INF), 0.0f},
      {"atan2(1, -inf)", Atan2(1.0f, -INF), pi},
      {"atan2(-inf, 5)", Atan2(-INF, 5.0f), -halfPi},
      {"asin 1", Asin(1.0f), halfPi},
      {"acos -1", Acos(-1.0f), pi},
      {"acos 1", Acos(1.0f), 0.0f},
      {"exp2 10", Exp2(10.0f), 1024.0f},
      {"exp2 -149", Exp2(-149.0f), std::ldexp(1.0f, -149)},
      {"exp2 200", Exp2(200.0f), INF},
      {"exp2 -200", Exp2(-200.0f), 0.0f},
      {"log2 8", Log2(8.0f), 3.0f},
      {"log2 0", Log2(0.0f), -INF},
      {"log2 inf", Log2(INF), INF},
      {"log10 1000", Log10(1000.0f), 3.0f},
      {"pow(2, -10)", Pow(2.0f, -10.0f), 1.0f / 1024.0f},
      {"pow(0, 2)", Pow(0.0f, 2.0f), 0.0f},
      {"pow(0, -1)", Pow(0.0f, -1.0f), INF},
      {"pow(x, 0)", Pow(-3.0f, 0.0f), 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_TRUE(std::signbit(Sin(-0.0f)));
  for (float nan : {Sin(INF), Cos(-INF), Tan(std::nanf("")), Asin(1.5f), Acos(-1.0001f), Log2(-1.0f),
                    Pow(-2.0f, 0.5f), Atan2(std::nanf(""), 1.0f), Exp2(std::nanf(""))})
    EXPECT_TRUE(std::isnan(nan));
  // Huge arguments lose accuracy, never the range.
  for (float x : {3e9f, -7.5e20f, 3.4e38f}) {
    EXPECT_LE(std::abs(Sin(x)), 1.0f) << x;
    EXPECT_LE(std::abs(Cos(x)), 1.0f) << x;
  }
}

// The rotations and projection built on these functions match the usual formulas.
TEST(PortableMathTest, RotationsAndProjectionMatchTheUsualFormulas) {
  const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
  for (float angle : {-3.0f, -0.4f, 0.0f, 1.0f, 2.5f, 6.0f}) {
    glm::quat ours = AngleAxis(angle, axis), usual = glm::angleAxis(angle, axis);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], usual[i], 1e-6f) << angle;
  }
  const glm::quat a = glm::angleAxis(0.2f, axis), b = glm::angleAxis(2.9f, glm::vec3(0.0f, 0.0f, 1.0f));
  for (float k : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    // b and -b are one rotation; the blend takes the shorter way either way.
    for (const glm::quat& to : {b, -b}) {
      glm::quat ours = Slerp(a, to, k), usual = glm::slerp(a, to, k);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], usual[i], 2e-6f) << k;
    }
    glm::quat same = Slerp(a, a, k);  // the straight blend of nearly equal rotations
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(same[i], a[i], 1e-6f);
  }
  glm::mat4 ours = PerspectiveLH(1.0f, 0.5625f, 0.3f, 1000.0f);
  glm::mat4 usual = glm::perspectiveLH_ZO(1.0f, 0.5625f, 0.3f, 1000.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      EXPECT_NEAR(ours[c][r], usual[c][r], 1e-5f * std::max(1.0f, std::abs(usual[c][r])));
}

// Golden digests of the bits over wide sweeps. The same values come out of g++ and clang at every
// optimisation level, and must come out of every other build (sanitizers, WebAssembly): a fused
// multiply-add or a library call slipping in changes them.
TEST(PortableMathTest, GiveTheSameBitsInEveryBuild) {
  struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
      for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
    void Add(float f) { Add(std::uint64_t{Bits<std::uint32_t>(f)}); }
  };
  Digest sin, cos, tan, arcs, exp2, logs, pow, sinDouble;
  for (int i = -200000; i <= 200000; ++i) {
    float x = static_cast<float>(i) * 0.00917f;
    sin.Add(Sin(x));
    cos.Add(Cos(x));
    tan.Add(Tan(x));
    arcs.Add(Atan2(x, 3.0f - x * 0.5f));
    arcs.Add(Asin(x / 1900.0f));
    arcs.Add(Acos(x / 1900.0f));
    exp2.Add(Exp2(x / 20.0f));
    logs.Add(Log2(x * x + 1e-3f));
    logs.Add(Log10(x * x + 1e-3f));
    pow.Add(Pow(x * x / 100.0f, x / 400.0f));
    sinDouble.Add(Bits<std::uint64_t>(Sin(static_cast<double>(i) * 0.00917)));
  }
  EXPECT_EQ(sin.h, 0xdfe89362e37997abull);
  EXPECT_EQ(cos.h, 0x28831e54b18e2c1eull);
  EXPECT_EQ(tan.h, 0xc549e9e8c11b064full);
  EXPECT_EQ(arcs.h, 0x659f44806d4ae34bull);
  EXPECT_EQ(exp2.h, 0xf1b8431ac4714d66ull);
  EXPECT_EQ(logs.h, 0x6d767aa901f5eee4ull);
  EXPECT_EQ(pow.h, 0x7c0e6fed14461bc5ull);
  EXPECT_EQ(sinDouble.h, 0x64e852ae7a5749c3ull);
}

}  // namespace
}  // namespace engine::math
