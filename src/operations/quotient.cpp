#include "operations/quotient.hpp"

#include "complex/rule.hpp"

namespace operations {

template <class T>
std::optional<complex::BasicValue<T>> quotient(complex::BasicValue<T> dividend, complex::BasicValue<T> divisor) {
    using complex::narrow;
    using complex::wide;
    const T a = dividend.re, b = dividend.im, c = divisor.re, d = divisor.im;
    if (c == 0 && d == 0) return std::nullopt;
    return complex::BasicValue<T>{narrow<T>(((wide(a) * c) + wide(b) * d) / ((wide(c) * c) + wide(d) * d)),
                                  narrow<T>(((wide(b) * c) - wide(a) * d) / ((wide(c) * c) + wide(d) * d))};
}

// Floats, and doubles with --double.
template std::optional<complex::BasicValue<float>> quotient(complex::BasicValue<float>, complex::BasicValue<float>);
template std::optional<complex::BasicValue<double>> quotient(complex::BasicValue<double>, complex::BasicValue<double>);

}  // namespace operations
