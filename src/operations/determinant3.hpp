// The 3x3 determinant by first-row minors: the steps `minors3` and `expand3`,
// and option b.
#pragma once

#include "operations/dialogue.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace operations {

// Stores the three first-row minors of the matrix in r, im (minors, with no
// cofactor sign) into recof1..3, imcof1..3 and writes them as a table.
void minors3(console::Console& con, const Display& display, complex::Storage& s);

// Stores z0*M1 - z1*M2 + z2*M3, from the first row of r, im and the minors
// as stored, into `re` and `im`.
void expand3(complex::Storage& s, float& re, float& im);

// Option b: reads a 3x3 matrix, shows it back, its minors and its determinant.
void option_b(console::Console& con, const Dialogue& dialogue, complex::Storage& s);

}  // namespace operations
