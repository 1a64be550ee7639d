#include "complex/cramer.hpp"

#include <algorithm>

#include "complex/determinant3.hpp"
#include "complex/display.hpp"
#include "complex/division.hpp"
#include "dialogue/entry.hpp"

namespace complex {

void restore3(Storage& s) {
    std::copy(std::begin(s.r3), std::end(s.r3), s.r);
    std::copy(std::begin(s.im3), std::end(s.im3), s.im);
}

void replace_column(Storage& s, int k) {
    for (s.i = 0; s.i < 3; ++s.i) {
        s.r[k - 1 + 3 * s.i] = s.rind[s.i];
        s.im[k - 1 + 3 * s.i] = s.imind[s.i];
    }
}

void option_d(console::Console& con, Storage& s) {
    con.put("\nb) 3 ecuaciones con 3 incognitas.");
    con.put("\nDé los elementos por pares, (linea1, linea2, etc):\n");
    dialogue::read_pairs(con, 9, s.r3, s.im3, dialogue::ListOf::matrix_elements);
    dialogue::echo_parts(con, 9, s.r3, s.im3);
    con.put("\nDé los terminos independientes:\n");
    dialogue::read_pairs(con, 3, s.rind, s.imind, dialogue::ListOf::independent_terms);

    restore3(s);
    minors3(con, s);
    expand3(s, s.ret, s.imt);
    print_column_header(con);
    print_determinant(con, s.ret, s.imt);
    for (int k = 1; k <= 3; ++k) {
        restore3(s);
        replace_column(s, k);
        minors3(con, s);
        expand3(s, s.r3t[k - 1], s.im3t[k - 1]);
        print_column_header(con);
        con.print("Determinante %d=\t\t%6.2f    %6.2f j\n", k, s.r3t[k - 1], s.im3t[k - 1]);
    }

    con.getch();  // a pause: the key is not used

    con.put("\t\t\t..........RESULTADOS...............\n");
    s.c = s.ret;
    s.d = s.imt;
    if (divisor_is_zero(s)) {
        con.put("\n\t¡SISTEMA SIN SOLUCION UNICA!\n");
        return;
    }
    print_column_header(con);
    for (s.i = 0; s.i < 3; ++s.i) {
        s.a = s.r3t[s.i];
        s.b = s.im3t[s.i];
        cdiv(s);
        con.print("\nVariable %d = \t\t%3.2f \t  %3.2f j\n", s.i + 1, s.rd, s.id);
    }
}

}  // namespace complex
