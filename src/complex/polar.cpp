#include "complex/polar.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "complex/extended.hpp"
#include "complex/rule.hpp"
#include "complex/portable.hpp"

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

// Returns |theta| = m * 2^e reduced, an integer m below 2^64: modulo 360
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
    const std::uint32_t bits = complex::bit_cast<std::uint32_t>(theta) & 0x7FFFFFFFu;
    const std::uint32_t biased = bits >> 23;
    const std::uint64_t m = biased == 0 ? bits : (bits & 0x7FFFFFu) | 0x800000u;
    const int e = (biased == 0 ? 1 : static_cast<int>(biased)) - 127 - 23;
    return reduce_parts(m, e, 40, 40);
}

// Returns |theta| reduced; theta is a finite double (below 1 beyond 54
// fraction bits, below 1/8 beyond 56).
Reduced reduce(double theta) {
    const std::uint64_t bits = complex::bit_cast<std::uint64_t>(theta) & ~(std::uint64_t{1} << 63);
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

// An angle of the rule's number in degrees reduced exactly: quarter turns,
// and what is left, within 45 degrees either way.
template <class T>
struct WideReduced {
    unsigned quarters;
    T rest;
};

// Returns |v| in degrees, v = m * 2^(exponent - 63) below 256, reduced to
// quarter turns in `T` itself: each subtraction of a multiple of 90 is exact,
// its result no wider than v.
template <class T>
WideReduced<T> reduce_below_256(T v) {
    const unsigned quarters = exceeds(v, T(45.0f)) + exceeds(v, T(135.0f)) + exceeds(v, T(225.0f));
    if (quarters == 0) return {0, v};
    return {quarters % 4, v - from_integer<T>(90 * static_cast<std::int64_t>(quarters))};
}

// Returns |theta| reduced, theta finite: while its fraction has at most 55
// bits, by its significand's residues (reduce_parts); a smaller one in `T`.
template <class T>
WideReduced<T> reduce_wide(T theta) {
    const Extended::Bits b = image(theta);
    if (b.significand == 0) return {0, T(0.0f)};
    const int e = (b.sign_exponent & 0x7FFF) - 16383 - 63;
    if (e < -55) return reduce_below_256(absolute(theta));
    const Reduced r = reduce_parts(b.significand, e, 55, 55);
    return {r.quarters, scaled(from_integer<T>(r.rest), -r.scale)};
}

// Returns the sine and cosine of `theta` degrees turned by quarter turns,
// and which of them is an exact zero.
template <class T>
struct Turned {
    SinCos<T> v;
    bool sin_zero, cos_zero;
};

// Returns sin and cos of the reduced angle `rest` degrees turned by
// `quarters`, the sine negated when `negative`.
template <class T>
Turned<T> turn(unsigned quarters, T rest, bool negative) {
    SinCos<T> v{T(0.0f), T(1.0f)};
    const bool exact = is_zero(rest);  // then the zero one is exact
    if (!exact) v = sin_cos_series(rest * as_wide<T>(kRadiansPerDegree));
    Turned<T> t{v, exact, false};
    switch (quarters) {
    case 1: t = {{v.cos, -v.sin}, false, exact}; break;
    case 2: t.v = {-v.sin, -v.cos}; break;
    case 3: t = {{-v.cos, v.sin}, false, exact}; break;
    default: break;
    }
    if (negative) t.v.sin = -t.v.sin;
    return t;
}

// Returns m * factor, and +0 when the factor is an exact zero or m is zero.
template <class T>
T times_wide(T m, T factor, bool exact_zero) {
    if (exact_zero || is_zero(m)) return T(0.0f);
    return m * factor;
}

}  // namespace

template <class T>
BasicRectangular<T> from_polar_wide(T m, T theta_degrees) {
    const WideReduced<T> r = reduce_wide(theta_degrees);
    const Turned<T> t = turn(r.quarters, r.rest, (image(theta_degrees).sign_exponent & 0x8000) != 0);
    return {times_wide(m, t.v.cos, t.cos_zero), times_wide(m, t.v.sin, t.sin_zero)};
}

// 180 / pi in three parts, the first two cut and the last rounded to 64
// bits: 192 bits in all.
constexpr Extended kDegreesPerRadianParts[] = {
    kDegreesPerRadian,
    Extended::from_bits(false, -63, 0xa97537f40d257d73u),
    Extended::from_bits(false, -128, 0x90544bef97e05b9au),
};

// Returns a * b exactly, as its rounded product and the rest (Dekker's
// product, a split in halves of 32 bits).
template <class T>
ExactProduct<T> exact_product(T a, T b) {
    const T split = from_integer<T>((std::int64_t{1} << 32) + 1);
    auto halves = [&split](T v) {
        const T c = split * v;
        const T high = c - (c - v);
        return std::pair<T, T>{high, v - high};
    };
    const auto [a_high, a_low] = halves(a);
    const auto [b_high, b_low] = halves(b);
    const T product = a * b;
    const T rest = ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low;
    return {product, rest};
}

template <class T>
BasicRectangular<T> from_polar_radians_wide(T m, T theta_radians) {
    // theta in degrees, to 192 bits of 180/pi: the product's rounded part
    // is reduced exactly, and the rest joins what is left of it.
    const ExactProduct<T> p = exact_product(theta_radians, as_wide<T>(kDegreesPerRadianParts[0]));
    const T tail = p.rest + (theta_radians * as_wide<T>(kDegreesPerRadianParts[1]) +
                             theta_radians * as_wide<T>(kDegreesPerRadianParts[2]));
    WideReduced<T> r = reduce_wide(p.product);
    const bool negative = is_negative(p.product);
    r.rest = r.rest + (negative ? -tail : tail);
    const Turned<T> t = turn(r.quarters, r.rest, negative);
    return {times_wide(m, t.v.cos, t.cos_zero), times_wide(m, t.v.sin, t.sin_zero)};
}

// The constants of an angle's unit: degrees, or radians.
template <class T>
struct AngleUnit {
    T per_radian, atan_quarter, eighth, quarter, half;  // 1 radian, atan(1/4), 45, 90 and 180 degrees
};

// Returns the unit of degrees, or of radians.
template <class T>
AngleUnit<T> angle_unit(bool radians) {
    if (!radians) return {as_wide<T>(kDegreesPerRadian), as_wide<T>(kAtanQuarter), T(45.0f), T(90.0f), T(180.0f)};
    return {T(1.0f), as_wide<T>(Extended::from_bits(false, -3, 0xfadbafc96406eb15u)),
            pi_times_power_of_two<T>(-2), pi_times_power_of_two<T>(-1), pi_times_power_of_two<T>(0)};
}

// Returns atan(t) in `unit`, 0 <= t <= 1: above tan(22.5 degrees) an eighth
// of a turn plus atan((t - 1) / (t + 1)); from 1/8 on, atan(1/4) plus
// atan((u - 1/4) / (1 + u/4)), whose argument is within 0.1518.
template <class T>
T atan_in(T t, const AngleUnit<T>& unit) {
    auto small = [&unit](T u) {  // 0 <= u <= 0.4143
        if (narrow(u) < 0.125f) return atan_series(u) * unit.per_radian;
        const T quarter = T(0.25f);
        return unit.atan_quarter + atan_series((u - quarter) / (T(1.0f) + u * quarter)) * unit.per_radian;
    };
    if (narrow(t) <= 0.41421357f) return small(t);
    const T one = T(1.0f);
    return unit.eighth - small(T(0.0f) - (t - one) / (t + one));
}

template <class T>
T angle_wide(T re, T im, bool radians) {
    static const AngleUnit<T> in_degrees = angle_unit<T>(false), in_radians = angle_unit<T>(true);
    const AngleUnit<T>& unit = radians ? in_radians : in_degrees;
    const T x = absolute(re), y = absolute(im);
    T angle = T(0.0f);  // of (|re|, |im|)
    if (is_zero(y)) angle = T(0.0f);
    else if (is_zero(x)) angle = unit.quarter;
    else if (!exceeds(y, x)) angle = atan_in(y / x, unit);
    else angle = unit.quarter - atan_in(x / y, unit);
    if (is_negative(re)) angle = unit.half - angle;
    if (is_negative(im)) angle = -angle;  // a zero's sign counts as +
    return angle;
}

template BasicRectangular<Extended> from_polar_wide<Extended>(Extended, Extended);
template BasicRectangular<Extended> from_polar_radians_wide<Extended>(Extended, Extended);
template Extended angle_wide<Extended>(Extended, Extended, bool);
template ExactProduct<Extended> exact_product<Extended>(Extended, Extended);
#if DETCOMPLEJOS_WIDE_IS_X87
template BasicRectangular<long double> from_polar_wide<long double>(long double, long double);
template BasicRectangular<long double> from_polar_radians_wide<long double>(long double, long double);
template long double angle_wide<long double>(long double, long double, bool);
template ExactProduct<long double> exact_product<long double>(long double, long double);
#endif

template <class T, class S>
BasicRectangular<S> from_polar_in(S m, S theta_degrees) {
    const Reduced r = reduce(theta_degrees);
    const Turned<T> t = turn(r.quarters, scaled(from_integer<T>(r.rest), -r.scale), std::signbit(theta_degrees));
    return {times(m, t.v.cos, t.cos_zero), times(m, t.v.sin, t.sin_zero)};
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
    static const AngleUnit<T> in_degrees = angle_unit<T>(false);
    const S x = std::fabs(re), y = std::fabs(im);
    T angle = T(0.0f);  // of (|re|, |im|), from 0 to 90 degrees
    if (y == 0) {
        angle = T(0.0f);
    } else if (std::isinf(x) || std::isinf(y)) {
        angle = T(std::isinf(x) && std::isinf(y) ? 45.0f : std::isinf(y) ? 90.0f : 0.0f);
    } else if (y <= x) {
        angle = atan_in(T(y) / T(x), in_degrees);
    } else {
        angle = T(90.0f) - atan_in(T(x) / T(y), in_degrees);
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
