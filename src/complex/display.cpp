/*
 * Writes a fixed column header and a determinant's two parts to the console.
 */
#include "complex/display.hpp"

namespace complex {

void print_column_header(console::Console& con) { con.put("\n\t\t     Parte Real    Imaginaria\n"); }

void print_determinant(console::Console& con, float re, float im) {
    con.print("Determinante=\t\t%6.2f    %6.2f j\n", re, im);
}

}  // namespace complex
