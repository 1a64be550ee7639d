// Complex equations by Cramer's rule: option d (three equations), and with
// the extra operations option e (two equations) and option r (the last
// system again with other independent terms).
#pragma once

#include "operations/dialogue.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace operations {

// Copies the coefficient matrix r3, im3 into the working matrix r, im.
template <class T>
void restore3(complex::BasicStorage<T>& s);

// Puts the independent terms into column `k` (1 to 3) of r, im.
template <class T>
void replace_column(complex::BasicStorage<T>& s, int k);

// Option d: reads a system of three equations, shows its four determinants,
// waits for a key and writes the unknowns.
template <class T>
void option_d(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

// Option e: the same for two equations, with 2x2 determinants.
template <class T>
void option_e(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

// Option r: reads other independent terms for the last system of d or e and
// solves it again.
template <class T>
void option_r(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

// Option m: changes one element of the last system's matrix and solves it
// again with its last independent terms.
template <class T>
void option_m(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

}  // namespace operations
