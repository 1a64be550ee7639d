/*
 * Divides complex values passed as arguments, with no shared storage: a zero divisor gives an
 * empty result, any other a quotient with its range flag.
 */
#include "operations/quotient.hpp"

#include "operations/stored.hpp"

namespace operations {

template <class T>
std::optional<Quotient<T>> quotient(complex::BasicValue<T> dividend, complex::BasicValue<T> divisor) {
    using complex::wide;
    const T a = dividend.re, b = dividend.im, c = divisor.re, d = divisor.im;
    if (c == 0 && d == 0) return std::nullopt;
    Quotient<T> q;
    // Both parts share one flag, which stored only ever sets, so a real part out of range stays
    // noted when the imaginary part is normal.
    q.value.re = stored<T>(((wide(a) * c) + wide(b) * d) / ((wide(c) * c) + wide(d) * d), q.left_range);
    q.value.im = stored<T>(((wide(b) * c) - wide(a) * d) / ((wide(c) * c) + wide(d) * d), q.left_range);
    return q;
}

// Floats, and doubles with --double.
template std::optional<Quotient<float>> quotient(complex::BasicValue<float>, complex::BasicValue<float>);
template std::optional<Quotient<double>> quotient(complex::BasicValue<double>, complex::BasicValue<double>);

}  // namespace operations
