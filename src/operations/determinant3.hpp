// The 3x3 determinant by first-row minors: the steps `minors3` and `expand3`,
// and option b.
#pragma once

#include "operations/dialogue.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace operations {

// Stores the three first-row minors of the matrix in r, im (minors, with no
// cofactor sign) into recof1..3, imcof1..3 and writes them as a table.
template <class T>
void minors3(console::Console& con, const Display& display, complex::BasicStorage<T>& s);

// Stores z0*M1 - z1*M2 + z2*M3, from the first row of r, im and the minors
// as stored, into `re` and `im`.
template <class T>
void expand3(complex::BasicStorage<T>& s, T& re, T& im);

// Option b: reads a 3x3 matrix, shows it back, its minors and its determinant.
template <class T>
void option_b(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

}  // namespace operations
