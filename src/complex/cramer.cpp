#include "complex/cramer.hpp"

#include <algorithm>
#include <string_view>

#include "complex/determinant2.hpp"
#include "complex/determinant3.hpp"
#include "complex/division.hpp"
#include "dialogue/entry.hpp"

namespace complex {
namespace {

constexpr std::string_view kElementsPrompt = "\nDé los elementos por pares, (linea1, linea2, etc):\n";
constexpr std::string_view kTermsPrompt = "\nDé los terminos independientes:\n";
constexpr std::string_view kDeterminantK[] = {"Determinante 1", "Determinante 2", "Determinante 3"};
constexpr std::string_view kVariableK[] = {"Variable 1", "Variable 2", "Variable 3"};

// Copies the 2x2 coefficient matrix, in the first four of r3, im3, into r, im.
void restore2(Storage& s) {
    std::copy(s.r3, s.r3 + 4, s.r);
    std::copy(s.im3, s.im3 + 4, s.im);
}

// Puts the two independent terms into column `k` (1 or 2) of the 2x2 r, im.
void replace_column2(Storage& s, int k) {
    for (s.i = 0; s.i < 2; ++s.i) {
        s.r[k - 1 + 2 * s.i] = s.rind[s.i];
        s.im[k - 1 + 2 * s.i] = s.imind[s.i];
    }
}

// Waits for the key that releases the results, then writes the `n` unknowns:
// each determinant with column k replaced over the coefficient determinant.
void show_unknowns(console::Console& con, const Display& display, Storage& s, int n) {
    con.pause();
    con.put("\t\t\t..........RESULTADOS...............\n");
    s.c = s.ret;
    s.d = s.imt;
    if (divisor_is_zero(s)) {
        con.put("\n\t¡SISTEMA SIN SOLUCION UNICA!\n");
        return;
    }
    display.header(con);
    for (s.i = 0; s.i < n; ++s.i) {
        s.a = s.r3t[s.i];
        s.b = s.im3t[s.i];
        cdiv(s);
        display.result(con, Line::unknown, kVariableK[s.i], s.rd, s.id);
    }
}

// Solves the 3x3 system in r3, im3 and rind, imind: the four determinants
// with their minors, the pause, the unknowns.
void solve3(console::Console& con, const Display& display, Storage& s) {
    restore3(s);
    minors3(con, display, s);
    expand3(s, s.ret, s.imt);
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.ret, s.imt);
    for (int k = 1; k <= 3; ++k) {
        restore3(s);
        replace_column(s, k);
        minors3(con, display, s);
        expand3(s, s.r3t[k - 1], s.im3t[k - 1]);
        display.header(con);
        display.result(con, Line::determinant, kDeterminantK[k - 1], s.r3t[k - 1], s.im3t[k - 1]);
    }
    show_unknowns(con, display, s, 3);
}

// Solves the 2x2 system in the first four of r3, im3 and the first two of
// rind, imind: the three determinants, the pause, the unknowns.
void solve2(console::Console& con, const Display& display, Storage& s) {
    restore2(s);
    det2(s);
    s.ret = s.re2;
    s.imt = s.im2;
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.ret, s.imt);
    for (int k = 1; k <= 2; ++k) {
        restore2(s);
        replace_column2(s, k);
        det2(s);
        s.r3t[k - 1] = s.re2;
        s.im3t[k - 1] = s.im2;
        display.header(con);
        display.result(con, Line::determinant, kDeterminantK[k - 1], s.r3t[k - 1], s.im3t[k - 1]);
    }
    show_unknowns(con, display, s, 2);
}

}  // namespace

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

void option_d(console::Console& con, const Display& display, Storage& s) {
    con.put("\nb) 3 ecuaciones con 3 incognitas.");
    con.put(kElementsPrompt);
    dialogue::read_pairs(con, 9, s.r3, s.im3, dialogue::ListOf::matrix_elements);
    dialogue::echo_parts(con, display, 9, s.r3, s.im3);
    con.put(kTermsPrompt);
    dialogue::read_pairs(con, 3, s.rind, s.imind, dialogue::ListOf::independent_terms);
    s.last_system = 3;
    solve3(con, display, s);
}

void option_e(console::Console& con, const Display& display, Storage& s) {
    con.put("\ne) 2 ecuaciones con 2 incognitas.");
    con.put(kElementsPrompt);
    dialogue::read_pairs(con, 4, s.r3, s.im3, dialogue::ListOf::matrix_elements);
    dialogue::echo_parts(con, display, 4, s.r3, s.im3);
    con.put(kTermsPrompt);
    dialogue::read_pairs(con, 2, s.rind, s.imind, dialogue::ListOf::independent_terms);
    s.last_system = 2;
    solve2(con, display, s);
}

void option_r(console::Console& con, const Display& display, Storage& s) {
    if (s.last_system == 0) {
        con.put("\n\t¡NO HAY UN SISTEMA ANTERIOR!\n");
        return;
    }
    con.put("\nr) Otros terminos independientes del ultimo sistema.");
    con.put(kTermsPrompt);
    dialogue::read_pairs(con, static_cast<std::size_t>(s.last_system), s.rind, s.imind,
                         dialogue::ListOf::independent_terms);
    if (s.last_system == 3) solve3(con, display, s);
    else solve2(con, display, s);
}

}  // namespace complex
