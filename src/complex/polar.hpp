// Phasors: a value from its magnitude and angle in degrees, and the
// magnitude and angle of a stored pair.
//
// Everything is computed with the evaluation rule's 64-bit number, each
// operation rounded as the x87 rounds it, so every platform gives the same floats: the angle in
// degrees is reduced exactly, the sines and cosines come from their series,
// and each result is rounded once to float. Their error before that rounding
// is far below one part in 2^40, so a float is the nearest one to the exact
// value unless that value lies within one part in 2^40 of a midpoint.
#pragma once

#include <utility>

namespace complex {

template <class T>
struct BasicRectangular {
    T re, im;
};
using Rectangular = BasicRectangular<float>;

// Returns m * cos(theta), m * sin(theta), theta in degrees; a part whose exact
// value is zero is +0, so multiples of 90 degrees are exact.
Rectangular from_polar(float m, float theta_degrees);

// Returns sqrt(re^2 + im^2), the sum and the root each rounded to 64 bits;
// infinite when a part is, the NaN of a NaN part.
float magnitude(float re, float im);

// Returns atan2(im, re) in degrees, in (-180, 180]: 0 for (0, 0) and for
// (positive, -0), 180 for (negative, +-0), the limiting angle of infinite
// parts, the NaN of a NaN part.
float angle_degrees(float re, float im);

// The same for the stored doubles of --double: each result the nearest
// double, unless the exact value lies within one part in 2^58 of a midpoint.
BasicRectangular<double> from_polar(double m, double theta_degrees);
double magnitude(double re, double im);
double angle_degrees(double re, double im);

// Returns m * cos(theta), m * sin(theta) in the rule's number `T` (the x87's
// or the portable one), unrounded, for the conversions inside an
// expression: m and theta (in degrees) are 64-bit values within 2^-8000 to
// 2^8000 or zero. The angle is reduced exactly and the parts are those of
// from_polar for the same operands, before their rounding to storage.
template <class T>
BasicRectangular<T> from_polar_wide(T m, T theta_degrees);

// Returns the same for an angle in radians, converted to degrees with 192
// bits of 180/pi; |theta| below 2^60.
template <class T>
BasicRectangular<T> from_polar_radians_wide(T m, T theta_radians);

// Returns atan2(im, re) in degrees (or in radians), in (-180, 180]: a zero
// imaginary part counts as +0 whatever its sign, so the negative real axis
// is at 180; 0 for a zero. Within 3 units in the last place of 64 bits.
template <class T>
T angle_wide(T re, T im, bool radians);

// A product of two numbers of the rule, exactly: product + rest.
template <class T>
struct ExactProduct {
    T product, rest;
};

// Returns a * b exactly, as the rounded product and what it leaves out.
template <class T>
ExactProduct<T> exact_product(T a, T b);

// The same computed in the rule's number `T`, whatever the platform's own:
// with the portable `Extended` (instantiated for it alone), for the tests
// that hold the two alike.
template <class T, class S>
BasicRectangular<S> from_polar_in(S m, S theta_degrees);
template <class T, class S>
S magnitude_in(S re, S im);
template <class T, class S>
S angle_degrees_in(S re, S im);

}  // namespace complex
