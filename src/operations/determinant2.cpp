/*
 * Finds a 2x2 complex determinant through the shared storage: option_a fills r and im row by row,
 * det2 leaves the result in re2 and im2, and that stored result is both shown and kept as
 * names.ans.
 */
#include "operations/determinant2.hpp"

#include "operations/entry.hpp"

namespace operations {

using complex::narrow;
using complex::wide;

template <class T>
void det2(complex::BasicStorage<T>& s) {
    const T* r = s.r;
    const T* im = s.im;
    // Parts of z0 z3 - z1 z2; the last real product is added because j squared and the subtraction
    // each turn its sign. For 1+j, 2, 3, 4 they are 4-0-6+0 = -2 and 0+4-0-0 = 4.
    s.re2 = narrow<T>(((wide(r[0]) * r[3] - wide(im[0]) * im[3]) - wide(r[1]) * r[2]) + wide(im[1]) * im[2]);
    s.im2 = narrow<T>(((wide(r[0]) * im[3] + wide(r[3]) * im[0]) - wide(r[1]) * im[2]) - wide(r[2]) * im[1]);
}

template <class T>
void option_a(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    const Display& display = dialogue.display;
    con.put("\na) Determinante 2x2.");
    con.put("\nDe elementos por pares, (linea1, linea2, etc):\n");
    read_pairs(con, s.names, 4, s.r, s.im, ListOf::matrix_elements);
    echo_parts<T>(con, display, 4, s.r, s.im);
    det2(s);
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.re2, s.im2);
    s.names.ans = complex::BasicValue<T>{s.re2, s.im2};
}

// The storage of floats, and of doubles with --double.
template void det2<float>(complex::BasicStorage<float>&);
template void det2<double>(complex::BasicStorage<double>&);
template void option_a<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
template void option_a<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);

}  // namespace operations
