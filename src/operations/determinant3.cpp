/*
 * Expands a 3x3 complex determinant along its first row, in two steps that meet in the shared
 * storage. minors3 works from the last two rows and leaves three rounded minors in recof1..3 and
 * imcof1..3; expand3 then combines them with the first row, so it needs minors3 to have run on the
 * same matrix. option_b reads the matrix, runs both steps in that order and keeps the result as
 * names.ans.
 */
#include "operations/determinant3.hpp"

#include "operations/entry.hpp"

namespace operations {

using complex::narrow;
using complex::wide;

template <class T>
void minors3(console::Console& con, const Display& display, complex::BasicStorage<T>& s) {
    const T* r = s.r;
    const T* im = s.im;
    // Row k of the matrix starts at index 3k, so striking row 1 and column 1 leaves elements 4, 5,
    // 7 and 8, and this minor is z4 z8 - z5 z7. The next two pairs strike columns 2 and 3 in the
    // same way.
    s.recof1 = narrow<T>(((wide(r[4]) * r[8] - wide(im[4]) * im[8]) - wide(r[5]) * r[7]) + wide(im[5]) * im[7]);
    s.imcof1 = narrow<T>(((wide(r[4]) * im[8] + wide(r[8]) * im[4]) - wide(r[5]) * im[7]) - wide(r[7]) * im[5]);
    s.recof2 = narrow<T>(((wide(r[3]) * r[8] - wide(im[3]) * im[8]) - wide(r[5]) * r[6]) + wide(im[5]) * im[6]);
    s.imcof2 = narrow<T>(((wide(r[3]) * im[8] + wide(r[8]) * im[3]) - wide(r[5]) * im[6]) - wide(r[6]) * im[5]);
    s.recof3 = narrow<T>(((wide(r[3]) * r[7] - wide(im[3]) * im[7]) - wide(r[4]) * r[6]) + wide(im[4]) * im[6]);
    s.imcof3 = narrow<T>(((wide(r[3]) * im[7] + wide(r[7]) * im[3]) - wide(r[4]) * im[6]) - wide(r[6]) * im[4]);

    display.header(con);
    display.result(con, Line::minor, "cofactor 11", s.recof1, s.imcof1);
    display.result(con, Line::minor, "cofactor 12", s.recof2, s.imcof2);
    display.result(con, Line::minor, "cofactor 13", s.recof3, s.imcof3);
}

template <class T>
void expand3(complex::BasicStorage<T>& s, T& re, T& im) {
    const T* r = s.r;
    const T* i = s.im;
    // The alternating sign enters here, by subtracting the second minor's products. For the real
    // rows 1 2 3, 4 5 6, 7 8 10 the minors are 2, -2 and -3, giving 2 + 4 - 9 = -3. `re` is
    // written before `im` is computed, so it must not refer to a matrix element or a minor.
    re = narrow<T>(((((wide(r[0]) * s.recof1 - wide(i[0]) * s.imcof1) - wide(r[1]) * s.recof2) +
                  wide(i[1]) * s.imcof2) + wide(r[2]) * s.recof3) - wide(i[2]) * s.imcof3);
    im = narrow<T>(((((wide(r[0]) * s.imcof1 + wide(s.recof1) * i[0]) - wide(r[1]) * s.imcof2) -
                  wide(s.recof2) * i[1]) + wide(r[2]) * s.imcof3) + wide(s.recof3) * i[2]);
}

template <class T>
void option_b(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    const Display& display = dialogue.display;
    con.put("\nb) Determinante 3x3.");
    con.put("\nDé los elementos por pares, (linea1, linea2, etc):\n");
    read_pairs(con, s.names, 9, s.r, s.im, ListOf::matrix_elements);
    echo_parts<T>(con, display, 9, s.r, s.im);
    minors3(con, display, s);
    expand3(s, s.ret, s.imt);
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.ret, s.imt);
    s.names.ans = complex::BasicValue<T>{s.ret, s.imt};
}

// The storage of floats, and of doubles with --double.
template void minors3<float>(console::Console&, const Display&, complex::BasicStorage<float>&);
template void minors3<double>(console::Console&, const Display&, complex::BasicStorage<double>&);
template void expand3<float>(complex::BasicStorage<float>&, float&, float&);
template void expand3<double>(complex::BasicStorage<double>&, double&, double&);
template void option_b<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
template void option_b<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);

}  // namespace operations
