// Complex equations by Cramer's rule: option d (three equations), and with
// the extra operations option e (two equations) and option r (the last
// system again with other independent terms).
#pragma once

#include "operations/dialogue.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace operations {

// Copies the coefficient matrix r3, im3 into the working matrix r, im.
void restore3(complex::Storage& s);

// Puts the independent terms into column `k` (1 to 3) of r, im.
void replace_column(complex::Storage& s, int k);

// Option d: reads a system of three equations, shows its four determinants,
// waits for a key and writes the unknowns.
void option_d(console::Console& con, const Dialogue& dialogue, complex::Storage& s);

// Option e: the same for two equations, with 2x2 determinants.
void option_e(console::Console& con, const Dialogue& dialogue, complex::Storage& s);

// Option r: reads other independent terms for the last system of d or e and
// solves it again.
void option_r(console::Console& con, const Dialogue& dialogue, complex::Storage& s);

// Option m: changes one element of the last system's matrix and solves it
// again with its last independent terms.
void option_m(console::Console& con, const Dialogue& dialogue, complex::Storage& s);

}  // namespace operations
