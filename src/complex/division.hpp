// Division of complex numbers: the step `cdiv` and option c.
#pragma once

#include "complex/display.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace complex {

// Stores (a + b j) / (c + d j) into rd, id.
void cdiv(Storage& s);

// Returns whether the divisor c + d j is zero.
bool divisor_is_zero(const Storage& s);

// Option c: reads a dividend and a divisor and writes their quotient.
void option_c(console::Console& con, const Display& display, Storage& s);

}  // namespace complex
