/*
 * Reads a 2x2 complex matrix, echoes it and writes its determinant. The elements lie row by row in
 * the shared Storage, where det2 reads them and leaves its result in re2 and im2.
 */
#include "complex/determinant2.hpp"

#include "dialogue/entry.hpp"

namespace complex {

void det2(Storage& s) {
    const float* r = s.r;
    const float* im = s.im;
    // Narrowed once, after the whole sum.
    s.re2 = narrow(((wide(r[0]) * r[3] - wide(im[0]) * im[3]) - wide(r[1]) * r[2]) + wide(im[1]) * im[2]);
    s.im2 = narrow(((wide(r[0]) * im[3] + wide(r[3]) * im[0]) - wide(r[1]) * im[2]) - wide(r[2]) * im[1]);
}

void option_a(console::Console& con, const Display& display, Storage& s) {
    con.put("\na) Determinante 2x2.");
    con.put("\nDe elementos por pares, (linea1, linea2, etc):\n");
    dialogue::read_pairs(con, 4, s.r, s.im, dialogue::ListOf::matrix_elements);
    dialogue::echo_parts(con, display, 4, s.r, s.im);
    det2(s);
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.re2, s.im2);
}

}  // namespace complex
