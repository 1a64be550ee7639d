#include "complex/polar.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "complex/extended.hpp"

namespace complex {
namespace {

// pi / 180 and 180 / pi, rounded to 64 bits.
constexpr Extended kRadiansPerDegree = Extended::from_bits(false, -6, 0x8efa351294e9c8aeu);
constexpr Extended kDegreesPerRadian = Extended::from_bits(false, 5, 0xe52ee0d31e0fbdc3u);

struct SinCos {
    Extended sin, cos;
};

// Returns sin and cos of `x` radians, |x| <= pi/4, by their series: the
// terms fall below 2^-80 of the first one by the thirteenth.
SinCos sin_cos_series(Extended x) {
    const Extended x2 = x * x;
    Extended sin_term = x, sin = x;
    Extended cos_term = 1.0f, cos = 1.0f;
    for (std::int64_t k = 1; k <= 13; ++k) {
        sin_term = sin_term * x2 / Extended::from_integer(-(2 * k) * (2 * k + 1));
        cos_term = cos_term * x2 / Extended::from_integer(-(2 * k - 1) * (2 * k));
        sin = sin + sin_term;
        cos = cos + cos_term;
    }
    return {sin, cos};
}

// An angle in degrees reduced exactly: quarter turns, and what is left,
// `rest` / 2^`scale` degrees, within 45 degrees either way.
struct Reduced {
    unsigned quarters;
    std::int64_t rest;
    std::int32_t scale;
};

// Returns 2^power modulo `modulus`.
std::uint64_t power_of_two_mod(int power, std::uint64_t modulus) {
    std::uint64_t v = 1 % modulus;
    for (int k = 0; k < power; ++k) v = v * 2 % modulus;
    return v;
}

// Returns |theta| reduced; theta is finite.
Reduced reduce(float theta) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(theta) & 0x7FFFFFFFu;
    const std::uint32_t biased = bits >> 23;
    // |theta| = m * 2^-f, an integer m below 2^24.
    const std::uint64_t m = biased == 0 ? bits : (bits & 0x7FFFFFu) | 0x800000u;
    const int e = (biased == 0 ? 1 : static_cast<int>(biased)) - 127 - 23;
    std::uint64_t turn_rest;  // |theta| modulo 360, times 2^f
    std::int32_t f;
    if (e >= 0) {  // an integer
        turn_rest = m % 360 * power_of_two_mod(e, 360) % 360;
        f = 0;
    } else {
        f = -e;
        turn_rest = f <= 40 ? m % (std::uint64_t{360} << f) : m;  // beyond, |theta| < 2^-16
    }
    if (f > 40) return {0, static_cast<std::int64_t>(turn_rest), f};
    const std::uint64_t quarter = std::uint64_t{90} << f;
    auto quarters = static_cast<unsigned>(turn_rest / quarter);
    auto rest = static_cast<std::int64_t>(turn_rest % quarter);
    if (2 * static_cast<std::uint64_t>(rest) > quarter) {
        ++quarters;
        rest -= static_cast<std::int64_t>(quarter);
    }
    return {quarters % 4, rest, f};
}

// Returns m * factor rounded once to float, and +0 when the factor is an
// exact zero or m is zero.
float times(float m, Extended factor, bool exact_zero) {
    if (exact_zero || m == 0) return 0.0f;
    return (Extended(m) * factor).to_float();
}

// Returns atan(u) radians for |u| <= 0.4143, by its series: u^2 <= 0.1717,
// so the terms fall below 2^-70 of the first one by the thirtieth.
Extended atan_series(Extended u) {
    const Extended u2 = u * u;
    Extended power = u, sum = u;
    for (std::int64_t k = 1; k <= 30; ++k) {
        power = power * u2;
        const Extended term = power / Extended::from_integer(2 * k + 1);
        sum = (k & 1) != 0 ? sum - term : sum + term;
    }
    return sum;
}

// Returns atan(t) in degrees, 0 <= t <= 1; above tan(22.5 degrees) it is 45
// degrees plus atan((t - 1) / (t + 1)).
Extended atan_degrees(Extended t) {
    if (t.to_float() <= 0.41421357f) return atan_series(t) * kDegreesPerRadian;
    const Extended one = 1.0f;
    return Extended(45.0f) + atan_series((t - one) / (t + one)) * kDegreesPerRadian;
}

}  // namespace

Rectangular from_polar(float m, float theta_degrees) {
    const Reduced r = reduce(theta_degrees);
    SinCos v{Extended(), Extended(1.0f)};
    if (r.rest != 0) v = sin_cos_series(Extended::from_integer(r.rest).scaled(-r.scale) * kRadiansPerDegree);
    const bool exact = r.rest == 0;  // then the zero one is exact
    SinCos turned = v;
    bool sin_zero = exact, cos_zero = false;
    switch (r.quarters) {
    case 1: turned = {v.cos, -v.sin}; sin_zero = false; cos_zero = exact; break;
    case 2: turned = {-v.sin, -v.cos}; break;
    case 3: turned = {-v.cos, v.sin}; sin_zero = false; cos_zero = exact; break;
    default: break;
    }
    if (std::signbit(theta_degrees)) turned.sin = -turned.sin;
    return {times(m, turned.cos, cos_zero), times(m, turned.sin, sin_zero)};
}

float magnitude(float re, float im) {
    if (std::isinf(re) || std::isinf(im)) return INFINITY;
    if (std::isnan(re)) return re;
    if (std::isnan(im)) return im;
    return sqrt(Extended(re) * re + Extended(im) * im).to_float();
}

float angle_degrees(float re, float im) {
    if (std::isnan(re)) return re;
    if (std::isnan(im)) return im;
    const float x = std::fabs(re), y = std::fabs(im);
    Extended angle;  // of (|re|, |im|), from 0 to 90 degrees
    if (y == 0) {
        angle = 0.0f;
    } else if (std::isinf(x) || std::isinf(y)) {
        angle = std::isinf(x) && std::isinf(y) ? 45.0f : std::isinf(y) ? 90.0f : 0.0f;
    } else if (y <= x) {
        angle = atan_degrees(Extended(y) / x);
    } else {
        angle = Extended(90.0f) - atan_degrees(Extended(x) / y);
    }
    if (re < 0) angle = Extended(180.0f) - angle;
    if (im < 0) angle = Extended() - angle;  // +0 stays +0
    const float degrees = angle.to_float();
    return degrees == -180.0f ? 180.0f : degrees;  // the same direction, within (-180, 180]
}

}  // namespace complex
