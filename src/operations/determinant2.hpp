// The 2x2 determinant: option a.
#pragma once

#include "operations/dialogue.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"

namespace operations {

// Stores the determinant of the 2x2 matrix in r[0..3], im[0..3] into re2, im2.
template <class T>
void det2(complex::BasicStorage<T>& s);

// Option a: reads a 2x2 matrix, shows it back and writes its determinant.
template <class T>
void option_a(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

}  // namespace operations
