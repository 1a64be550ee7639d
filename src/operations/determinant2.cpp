#include "operations/determinant2.hpp"

#include "operations/entry.hpp"

namespace operations {

using complex::narrow;
using complex::wide;

void det2(complex::Storage& s) {
    const float* r = s.r;
    const float* im = s.im;
    s.re2 = narrow(((wide(r[0]) * r[3] - wide(im[0]) * im[3]) - wide(r[1]) * r[2]) + wide(im[1]) * im[2]);
    s.im2 = narrow(((wide(r[0]) * im[3] + wide(r[3]) * im[0]) - wide(r[1]) * im[2]) - wide(r[2]) * im[1]);
}

void option_a(console::Console& con, const Dialogue& dialogue, complex::Storage& s) {
    const Display& display = dialogue.display;
    con.put("\na) Determinante 2x2.");
    con.put("\nDe elementos por pares, (linea1, linea2, etc):\n");
    read_pairs(con, s.names, 4, s.r, s.im, ListOf::matrix_elements);
    echo_parts(con, display, 4, s.r, s.im);
    det2(s);
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.re2, s.im2);
    s.names.ans = complex::Value{s.re2, s.im2};
}

}  // namespace operations
