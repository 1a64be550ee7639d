#include "complex/polar.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "complex/extended.hpp"
#include "complex/rule.hpp"

namespace complex {
namespace {

// pi / 180 and 180 / pi, rounded to 64 bits.
constexpr Extended kRadiansPerDegree = Extended::from_bits(false, -6, 0x8efa351294e9c8aeu);
constexpr Extended kDegreesPerRadian = Extended::from_bits(false, 5, 0xe52ee0d31e0fbdc3u);

// 1/3, 1/5 ... 1/27 rounded to 64 bits: the coefficients of atan's series.
constexpr Extended kOddReciprocals[] = {
    Extended::from_bits(false, -2, 0xaaaaaaaaaaaaaaabu), Extended::from_bits(false, -3, 0xcccccccccccccccdu),
    Extended::from_bits(false, -3, 0x9249249249249249u), Extended::from_bits(false, -4, 0xe38e38e38e38e38eu),
    Extended::from_bits(false, -4, 0xba2e8ba2e8ba2e8cu), Extended::from_bits(false, -4, 0x9d89d89d89d89d8au),
    Extended::from_bits(false, -4, 0x8888888888888889u), Extended::from_bits(false, -5, 0xf0f0f0f0f0f0f0f1u),
    Extended::from_bits(false, -5, 0xd79435e50d79435eu), Extended::from_bits(false, -5, 0xc30c30c30c30c30cu),
    Extended::from_bits(false, -5, 0xb21642c8590b2164u), Extended::from_bits(false, -5, 0xa3d70a3d70a3d70au),
    Extended::from_bits(false, -5, 0x97b425ed097b425fu),
};

template <class T>
struct SinCos {
    T sin, cos;
};

// Returns sin and cos of `x` radians, |x| <= pi/4, by their series: the
// terms fall below 2^-80 of the first one by the thirteenth.
template <class T>
SinCos<T> sin_cos_series(T x) {
    const T x2 = x * x;
    T sin_term = x, sin = x;
    T cos_term = T(1.0f), cos = T(1.0f);
    for (std::int64_t k = 1; k <= 13; ++k) {
        sin_term = sin_term * x2 / from_integer<T>(-(2 * k) * (2 * k + 1));
        cos_term = cos_term * x2 / from_integer<T>(-(2 * k - 1) * (2 * k));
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

// Returns |theta| = m * 2^e reduced, an integer m below 2^53: modulo 360
// degrees while the fraction has at most `most_bits` bits (beyond, |theta| is
// below 1 and needs none), and to quarter turns while it has at most
// `quarter_bits` (beyond, it is within 45 degrees of 0).
Reduced reduce_parts(std::uint64_t m, int e, int most_bits, int quarter_bits) {
    std::uint64_t turn_rest;  // |theta| modulo 360, times 2^f
    std::int32_t f;
    if (e >= 0) {  // an integer
        turn_rest = m % 360 * power_of_two_mod(e, 360) % 360;
        f = 0;
    } else {
        f = -e;
        turn_rest = f <= most_bits ? m % (std::uint64_t{360} << f) : m;
    }
    if (f > quarter_bits) return {0, static_cast<std::int64_t>(turn_rest), f};
    const std::uint64_t quarter = std::uint64_t{90} << f;
    auto quarters = static_cast<unsigned>(turn_rest / quarter);
    auto rest = static_cast<std::int64_t>(turn_rest % quarter);
    if (2 * static_cast<std::uint64_t>(rest) > quarter) {
        ++quarters;
        rest -= static_cast<std::int64_t>(quarter);
    }
    return {quarters % 4, rest, f};
}

// Returns |theta| reduced; theta is a finite float (below 2^24 * 2^-41
// beyond 40 fraction bits).
Reduced reduce(float theta) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(theta) & 0x7FFFFFFFu;
    const std::uint32_t biased = bits >> 23;
    const std::uint64_t m = biased == 0 ? bits : (bits & 0x7FFFFFu) | 0x800000u;
    const int e = (biased == 0 ? 1 : static_cast<int>(biased)) - 127 - 23;
    return reduce_parts(m, e, 40, 40);
}

// Returns |theta| reduced; theta is a finite double (below 1 beyond 54
// fraction bits, below 1/8 beyond 56).
Reduced reduce(double theta) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(theta) & ~(std::uint64_t{1} << 63);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = biased == 0 ? bits : (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    return reduce_parts(m, e, 54, 56);
}

// Returns m * factor rounded once to the stored `S`, and +0 when the factor
// is an exact zero or m is zero.
template <class T, class S>
S times(S m, T factor, bool exact_zero) {
    if (exact_zero || m == 0) return S(0);
    return narrow<S>(T(m) * factor);
}

// Returns atan(u) radians for |u| <= 0.1518, by its series in Horner's
// form: u^2 <= 0.0231, so the terms fall below 2^-70 of the first one by
// the thirteenth.
template <class T>
T atan_series(T u) {
    // The coefficients as `T`s, made once.
    static const auto coefficients = [] {
        std::array<T, std::size(kOddReciprocals)> c{};
        for (std::size_t k = 0; k < c.size(); ++k) c[k] = as_wide<T>(kOddReciprocals[k]);
        return c;
    }();
    const T u2 = u * u;
    T sum = T(0.0f);
    for (std::size_t k = coefficients.size(); k-- > 0;) sum = coefficients[k] - u2 * sum;
    return u - u * (u2 * sum);
}

// atan(1/4) in degrees, rounded to 64 bits.
constexpr Extended kAtanQuarter = Extended::from_bits(false, 3, 0xe0947407d7016f78u);

// Returns atan(u) in degrees, 0 <= u <= 0.4143: from 1/8 on, atan(1/4)
// plus atan((u - 1/4) / (1 + u/4)), whose argument is within 0.1518.
template <class T>
T atan_small_degrees(T u) {
    static const T degrees_per_radian = as_wide<T>(kDegreesPerRadian);
    static const T atan_quarter = as_wide<T>(kAtanQuarter);
    if (narrow(u) < 0.125f) return atan_series(u) * degrees_per_radian;
    const T quarter = T(0.25f);
    return atan_quarter + atan_series((u - quarter) / (T(1.0f) + u * quarter)) * degrees_per_radian;
}

// Returns atan(t) in degrees, 0 <= t <= 1; above tan(22.5 degrees) it is 45
// degrees plus atan((t - 1) / (t + 1)).
template <class T>
T atan_degrees(T t) {
    if (narrow(t) <= 0.41421357f) return atan_small_degrees(t);
    const T one = T(1.0f);
    const T u = (t - one) / (t + one);  // from -0.4143 to 0
    return T(45.0f) - atan_small_degrees(T(0.0f) - u);
}

}  // namespace

template <class T, class S>
BasicRectangular<S> from_polar_in(S m, S theta_degrees) {
    const Reduced r = reduce(theta_degrees);
    SinCos<T> v{T(0.0f), T(1.0f)};
    if (r.rest != 0)
        v = sin_cos_series(scaled(from_integer<T>(r.rest), -r.scale) * as_wide<T>(kRadiansPerDegree));
    const bool exact = r.rest == 0;  // then the zero one is exact
    SinCos<T> turned = v;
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

template <class T, class S>
S magnitude_in(S re, S im) {
    if (std::isinf(re) || std::isinf(im)) return S(INFINITY);
    if (std::isnan(re)) return re;
    if (std::isnan(im)) return im;
    return narrow<S>(root(T(re) * T(re) + T(im) * T(im)));
}

template <class T, class S>
S angle_degrees_in(S re, S im) {
    if (std::isnan(re)) return re;
    if (std::isnan(im)) return im;
    const S x = std::fabs(re), y = std::fabs(im);
    T angle = T(0.0f);  // of (|re|, |im|), from 0 to 90 degrees
    if (y == 0) {
        angle = T(0.0f);
    } else if (std::isinf(x) || std::isinf(y)) {
        angle = T(std::isinf(x) && std::isinf(y) ? 45.0f : std::isinf(y) ? 90.0f : 0.0f);
    } else if (y <= x) {
        angle = atan_degrees(T(y) / T(x));
    } else {
        angle = T(90.0f) - atan_degrees(T(x) / T(y));
    }
    if (re < 0) angle = T(180.0f) - angle;
    if (im < 0) angle = T(0.0f) - angle;  // +0 stays +0
    const S degrees = narrow<S>(angle);
    return degrees == S(-180) ? S(180) : degrees;  // the same direction, within (-180, 180]
}

Rectangular from_polar(float m, float theta_degrees) { return from_polar_in<Wide>(m, theta_degrees); }
float magnitude(float re, float im) { return magnitude_in<Wide>(re, im); }
float angle_degrees(float re, float im) { return angle_degrees_in<Wide>(re, im); }
BasicRectangular<double> from_polar(double m, double theta_degrees) { return from_polar_in<Wide>(m, theta_degrees); }
double magnitude(double re, double im) { return magnitude_in<Wide>(re, im); }
double angle_degrees(double re, double im) { return angle_degrees_in<Wide>(re, im); }

template BasicRectangular<float> from_polar_in<Extended>(float, float);
template BasicRectangular<double> from_polar_in<Extended>(double, double);
template float magnitude_in<Extended>(float, float);
template double magnitude_in<Extended>(double, double);
template float angle_degrees_in<Extended>(float, float);
template double angle_degrees_in<Extended>(double, double);

}  // namespace complex
