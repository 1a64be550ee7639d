// Division of complex numbers: the step `cdiv` and option c.
#pragma once

#include "operations/dialogue.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace operations {

// Stores (a + b j) / (c + d j) into rd, id.
void cdiv(complex::Storage& s);

// Returns whether the divisor c + d j is zero.
bool divisor_is_zero(const complex::Storage& s);

// Option c: reads a dividend and a divisor and writes their quotient.
void option_c(console::Console& con, const Dialogue& dialogue, complex::Storage& s);

}  // namespace operations
