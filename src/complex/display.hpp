// Result lines shared by the determinant operations.
#pragma once

#include "console/console.hpp"

namespace complex {

// Writes the header over a block of results.
void print_column_header(console::Console& con);

// Writes the determinant line with its two parts.
void print_determinant(console::Console& con, float re, float im);

}  // namespace complex
