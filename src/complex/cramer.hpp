// Three complex equations in three unknowns by Cramer's rule: option d.
#pragma once

#include "complex/storage.hpp"
#include "console/console.hpp"

namespace complex {

// Copies the coefficient matrix r3, im3 into the working matrix r, im.
void restore3(Storage& s);

// Puts the independent terms into column `k` (1 to 3) of r, im.
void replace_column(Storage& s, int k);

// Option d: reads a system, shows its four determinants, waits for a key and
// writes the unknowns.
void option_d(console::Console& con, Storage& s);

}  // namespace complex
