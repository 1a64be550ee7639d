#include "complex/functions.hpp"

#include <cmath>
#include <cstdint>

#include "complex/extended.hpp"
#include "complex/rule.hpp"

namespace complex {
namespace {

// ln 2 in two parts: the first of 50 bits, so that k times it is exact for
// |k| below 2^14, and the rest rounded to 64 bits; and 1/ln 2.
constexpr Extended kLn2High = Extended::from_bits(false, -1, 0xb17217f7d1cf4000u);
constexpr Extended kLn2Low = Extended::from_bits(false, -51, 0xe6af278ece600fccu);
constexpr Extended kInverseLn2 = Extended::from_bits(false, 0, 0xb8aa3b295c17f0bcu);
// sqrt(2), rounded to 64 bits.
constexpr Extended kRootTwo = Extended::from_bits(false, 0, 0xb504f333f9de6484u);

// Returns e^r - 1 for |r| <= 0.35 by its series in Horner's form: the
// twentieth term is below 2^-80 of the first.
template <class T>
T exp_minus_one(T r) {
    T sum = T(1.0f);
    for (std::int64_t n = 20; n >= 2; --n) sum = T(1.0f) + r * sum / from_integer<T>(n);
    return r * sum;
}

// Returns e^x for |x| at most 5 546: 2^k e^r, r = x - k ln 2 within ln 2 / 2.
template <class T>
T exp_real(T x) {
    const double ratio = static_cast<double>(narrow<double>(x * as_wide<T>(kInverseLn2)));
    const auto k = static_cast<std::int64_t>(std::nearbyint(ratio));
    const T kk = from_integer<T>(k);
    const T r = (x - kk * as_wide<T>(kLn2High)) - kk * as_wide<T>(kLn2Low);
    return scaled(T(1.0f) + exp_minus_one(r), static_cast<std::int32_t>(k));
}

// Returns atanh(s) for |s| <= 0.172, by its series: s^2 <= 0.0295, so the
// terms fall below 2^-70 of the first by the fourteenth.
template <class T>
T atanh_series(T s) {
    const T s2 = s * s;
    T sum = T(0.0f);
    for (std::int64_t n = 27; n >= 3; n -= 2) sum = T(1.0f) / from_integer<T>(n) + s2 * sum;
    return s + s * (s2 * sum);
}

// Returns ln(high + low), high > 0 and |low| below an ulp of it: 2^k m,
// m within sqrt(1/2) and sqrt(2), and ln m = 2 atanh((m - 1) / (m + 1)).
template <class T>
T ln_sum(T high, T low) {
    int k = binary_exponent(high);
    T m = scaled(high, -k), rest = scaled(low, -k);
    if (exceeds(m, as_wide<T>(kRootTwo))) {
        ++k;
        m = scaled(m, -1);
        rest = scaled(rest, -1);
    }
    const T one = T(1.0f);
    const T s = ((m - one) + rest) / ((m + one) + rest);
    const T kk = from_integer<T>(k);
    return kk * as_wide<T>(kLn2High) + (kk * as_wide<T>(kLn2Low) + scaled(atanh_series(s), 1));
}

}  // namespace

template <class T>
T modulus(T re, T im) {
    return root(re * re + im * im);
}

template <class T>
BasicRectangular<T> square_root(T re, T im) {
    if (is_zero(re) && is_zero(im)) return {T(0.0f), T(0.0f)};
    if (is_zero(im)) im = T(0.0f);  // the cut: -0 counts as +0
    const T t = root(scaled(absolute(re) + modulus(re, im), -1));
    const T other = absolute(im) / scaled(t, 1);
    if (!is_negative(re)) return {t, is_negative(im) ? -other : other};
    return {other, is_negative(im) ? -t : t};
}

template <class T>
BasicRectangular<T> exponential(T re, T im) {
    return from_polar_radians_wide(exp_real(re), im);
}

template <class T>
BasicRectangular<T> logarithm(T re, T im) {
    // |z|^2 as an exact sum of four parts, gathered into two.
    const ExactProduct<T> a = exact_product(re, re), b = exact_product(im, im);
    const T high = a.product + b.product;
    const T lost = (a.product - high) + b.product;  // exact when |a| >= |b|
    const T swapped = (b.product - high) + a.product;
    const T low = (!exceeds(b.product, a.product) ? lost : swapped) + (a.rest + b.rest);
    const T sum = high + low, sum_low = low - (sum - high);
    return {scaled(ln_sum(sum, sum_low), -1), angle_wide(re, is_zero(im) ? T(0.0f) : im, true)};
}

#define DETCOMPLEJOS_FUNCTIONS_OF(T)                                        \
    template T modulus<T>(T, T);                                            \
    template BasicRectangular<T> square_root<T>(T, T);                      \
    template BasicRectangular<T> exponential<T>(T, T);                      \
    template BasicRectangular<T> logarithm<T>(T, T);
DETCOMPLEJOS_FUNCTIONS_OF(Extended)
#if DETCOMPLEJOS_WIDE_IS_X87
DETCOMPLEJOS_FUNCTIONS_OF(long double)
#endif
#undef DETCOMPLEJOS_FUNCTIONS_OF

}  // namespace complex
