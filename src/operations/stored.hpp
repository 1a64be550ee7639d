// Storing a result of the evaluation rule, and telling when the stored type
// cannot hold it: a nonzero value stored as a subnormal, a zero or an
// infinity has lost digits that no later figure can see.
#pragma once

#include <cmath>

#include "complex/rule.hpp"

namespace operations {

// Returns `w` rounded once to `T` (float, or double), and sets `left_range`
// when the result lies beyond T's normal range.
template <class T, class W>
T stored(W w, bool& left_range) {
    const T v = complex::narrow<T>(w);
    if (!std::isnormal(v) && !complex::is_zero(w)) left_range = true;
    return v;
}

}  // namespace operations
