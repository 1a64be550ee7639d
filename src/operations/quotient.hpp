// The quotient of two complex values:
//   re = ((a c) + b d) / ((c c) + d d)
//   im = ((b c) - a d) / ((c c) + d d)
// for (a + b j) / (c + d j), each part one expression by the evaluation rule.
#pragma once

#include <optional>

#include "complex/value.hpp"

namespace operations {

template <class T>
struct Quotient {
    complex::BasicValue<T> value;
    bool left_range = false;  // a part stored beyond T's normal range
};

// Returns `dividend` / `divisor`, or nothing when the divisor is zero.
template <class T>
std::optional<Quotient<T>> quotient(complex::BasicValue<T> dividend, complex::BasicValue<T> divisor);

}  // namespace operations
