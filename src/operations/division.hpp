// Division of complex numbers: the step `cdiv` and option c.
#pragma once

#include "operations/dialogue.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace operations {

// Stores (a + b j) / (c + d j) into rd, id.
template <class T>
void cdiv(complex::BasicStorage<T>& s);

// Returns whether the divisor c + d j is zero.
template <class T>
bool divisor_is_zero(const complex::BasicStorage<T>& s);

// Option c: reads a dividend and a divisor and writes their quotient.
template <class T>
void option_c(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

}  // namespace operations
