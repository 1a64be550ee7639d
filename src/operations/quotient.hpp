// The quotient of two complex values:
//   re = ((a c) + b d) / ((c c) + d d)
//   im = ((b c) - a d) / ((c c) + d d)
// for (a + b j) / (c + d j), each part one expression by the evaluation rule.
#pragma once

#include <optional>

#include "complex/value.hpp"

namespace operations {

// Returns `dividend` / `divisor`, or nothing when the divisor is zero.
template <class T>
std::optional<complex::BasicValue<T>> quotient(complex::BasicValue<T> dividend, complex::BasicValue<T> divisor);

}  // namespace operations
