#include "engine/core/PortableMath.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

// Only functions that are exact by definition come from the C library here (floor-like rounding,
// fmod, frexp, ldexp, sqrt, copysign, classification); every approximation is our own.

namespace engine::math {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double PI_D = 3.141592653589793;
constexpr double HALF_PI = 1.5707963267948966;
constexpr double QUARTER_PI = 0.7853981633974483;
constexpr double TWO_OVER_PI = 0.6366197723675814;
// pi/2 in three parts: the first two have 33 significant bits, so their products with a quadrant
// count below 2^20 are exact and the reduction loses nothing.
constexpr double HALF_PI_1 = 1.5707963267341256;
constexpr double HALF_PI_2 = 6.077100506303966e-11;
constexpr double HALF_PI_3 = 2.0222662487959506e-21;
constexpr double LN2 = 0.6931471805599453;
constexpr double INV_LN2 = 1.4426950408889634;
constexpr double LOG10_2 = 0.3010299956639812;
constexpr double SQRT_HALF = 0.7071067811865476;

// Taylor coefficients, each rounded once from its exact value: (-1)^n / (2n+1)! for sine,
// (-1)^n / (2n)! for cosine, (-1)^n / (2n+1) for arctangent, 2 / (2n+1) for the logarithm's
// series in s = (m-1)/(m+1), 1 / n! for the exponential. Each series is long enough that its
// first dropped term is below 1e-17 of the result over the reduced range.
template <std::size_t N, class Term>
constexpr std::array<double, N> Series(Term term) {
  std::array<double, N> c{};
  for (std::size_t n = 0; n < N; ++n) c[n] = term(static_cast<int>(n));
  return c;
}
constexpr double Factorial(int n) {
  double f = 1.0;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}
constexpr double Sign(int n) {
  return n % 2 == 0 ? 1.0 : -1.0;
}
constexpr auto SIN = Series<9>([](int n) { return Sign(n) / Factorial(2 * n + 1); });
constexpr auto COS = Series<10>([](int n) { return Sign(n) / Factorial(2 * n); });
constexpr auto ATAN = Series<14>([](int n) { return Sign(n) / (2 * n + 1); });
constexpr auto LOG = Series<12>([](int n) { return 2.0 / (2 * n + 1); });
constexpr auto EXP = Series<16>([](int n) { return 1.0 / Factorial(n); });

// c[0] + c[1] z + c[2] z^2 + ..., by Horner's rule.
template <std::size_t N>
double Poly(const std::array<double, N>& c, double z) {
  double sum = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) sum = sum * z + c[i];
  return sum;
}

double SinKernel(double r) {
  return r * Poly(SIN, r * r);
}
double CosKernel(double r) {
  return Poly(COS, r * r);
}

// x = r + q pi/2 with |r| <= pi/4 (a little more past 1.6e6); q taken modulo 4.
struct Reduced {
  double r;
  int quadrant;
};
Reduced Reduce(double x) {
  if (std::fabs(x) <= QUARTER_PI) return {x, 0};
  // Past where the split stays exact, a full turn is taken off first (exactly, as fmod is), so the
  // result at least stays a sine of some nearby angle.
  if (std::fabs(x) > 1e9) x = std::fmod(x, 2.0 * PI_D);
  double k = std::nearbyint(x * TWO_OVER_PI);
  double r = ((x - k * HALF_PI_1) - k * HALF_PI_2) - k * HALF_PI_3;
  auto quadrant = static_cast<int>(std::fmod(k, 4.0));
  return {r, quadrant & 3};
}

// atan(t) for t in [0, 1]: two halvings of the angle, atan t = 2 atan(t / (1 + sqrt(1 + t^2))),
// bring t under tan(pi/16), where the series converges fast.
double Atan01(double t) {
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  return 4.0 * (t * Poly(ATAN, t * t));
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return NaN;
  Reduced v = Reduce(x);
  switch (v.quadrant) {
    case 0:
      return SinKernel(v.r);
    case 1:
      return CosKernel(v.r);
    case 2:
      return -SinKernel(v.r);
    default:
      return -CosKernel(v.r);
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return NaN;
  Reduced v = Reduce(x);
  switch (v.quadrant) {
    case 0:
      return CosKernel(v.r);
    case 1:
      return -SinKernel(v.r);
    case 2:
      return -CosKernel(v.r);
    default:
      return SinKernel(v.r);
  }
}

double Tan(double x) {
  if (!std::isfinite(x)) return NaN;
  Reduced v = Reduce(x);
  double s = SinKernel(v.r), c = CosKernel(v.r);
  return (v.quadrant & 1) == 0 ? s / c : -c / s;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return NaN;
  double ax = std::fabs(x), ay = std::fabs(y);
  double a;
  if (std::isinf(ax) && std::isinf(ay)) {
    a = QUARTER_PI;
  } else if (ay > ax) {
    a = HALF_PI - Atan01(ax / ay);
  } else {
    a = ax == 0.0 ? 0.0 : Atan01(ay / ax);
  }
  if (std::signbit(x)) a = PI_D - a;
  return std::copysign(a, y);
}

double Asin(double x) {
  if (!(std::fabs(x) <= 1.0)) return NaN;
  return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (!(std::fabs(x) <= 1.0)) return NaN;
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp2(double x) {
  if (std::isnan(x)) return NaN;
  if (x >= 1024.0) return INF;
  if (x < -1080.0) return 0.0;
  double k = std::nearbyint(x);
  double f = x - k;  // exact, |f| <= 1/2
  return std::ldexp(Poly(EXP, f * LN2), static_cast<int>(k));
}

double Log2(double x) {
  if (std::isnan(x) || x < 0.0) return NaN;
  if (x == 0.0) return -INF;
  if (std::isinf(x)) return INF;
  int e = 0;
  double m = std::frexp(x, &e);  // m in [1/2, 1)
  if (m < SQRT_HALF) {
    m *= 2.0;
    --e;
  }
  // ln m = 2 atanh s, with |s| < 0.172 for m in [sqrt(1/2), sqrt(2)).
  double s = (m - 1.0) / (m + 1.0);
  return static_cast<double>(e) + s * Poly(LOG, s * s) * INV_LN2;
}

double Pow(double base, double exponent) {
  if (exponent == 0.0 || base == 1.0) return 1.0;
  if (std::isnan(base) || std::isnan(exponent) || base < 0.0) return NaN;
  if (base == 0.0) return exponent > 0.0 ? 0.0 : INF;
  return Exp2(exponent * Log2(base));
}

double Log10(double x) {
  return Log2(x) * LOG10_2;
}

glm::quat AngleAxis(float radians, const glm::vec3& axis) {
  float half = radians * 0.5f;
  return glm::quat(Cos(half), axis * Sin(half));
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float k) {
  glm::quat target = to;
  float cosine = glm::dot(from, to);
  if (cosine < 0.0f) {
    target = -to;
    cosine = -cosine;
  }
  // Nearly equal rotations: the sine below vanishes, and a straight blend is as good.
  if (cosine > 1.0f - std::numeric_limits<float>::epsilon())
    return glm::quat(glm::mix(from.w, target.w, k), glm::mix(from.x, target.x, k),
                     glm::mix(from.y, target.y, k), glm::mix(from.z, target.z, k));
  float angle = Acos(cosine);
  return (from * Sin((1.0f - k) * angle) + target * Sin(k * angle)) / Sin(angle);
}

glm::mat4 PerspectiveLH(float fieldOfView, float aspect, float nearClip, float farClip) {
  float tanHalf = Tan(fieldOfView * 0.5f);
  glm::mat4 m(0.0f);
  m[0][0] = 1.0f / (aspect * tanHalf);
  m[1][1] = 1.0f / tanHalf;
  m[2][2] = farClip / (farClip - nearClip);
  m[2][3] = 1.0f;
  m[3][2] = -(farClip * nearClip) / (farClip - nearClip);
  return m;
}

}  // namespace engine::math
