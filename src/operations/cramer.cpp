#include "operations/cramer.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "complex/conditioning.hpp"
#include "operations/determinant2.hpp"
#include "operations/determinant3.hpp"
#include "operations/division.hpp"
#include "operations/entry.hpp"

namespace operations {

using complex::narrow;
using complex::wide;
namespace {

constexpr std::string_view kElementsPrompt = "\nDé los elementos por pares, (linea1, linea2, etc):\n";
constexpr std::string_view kTermsPrompt = "\nDé los terminos independientes:\n";
constexpr std::string_view kDeterminantK[] = {"Determinante 1", "Determinante 2", "Determinante 3"};
constexpr std::string_view kVariableK[] = {"Variable 1", "Variable 2", "Variable 3"};

// Copies the `n` x `n` coefficient matrix, in the first n^2 of r3, im3, into
// r, im.
template <class T>
void restore(complex::BasicStorage<T>& s, int n) {
    std::copy(s.r3, s.r3 + n * n, s.r);
    std::copy(s.im3, s.im3 + n * n, s.im);
}

// Puts the `n` independent terms into column `k` of the `n` x `n` r, im.
template <class T>
void replace_column(complex::BasicStorage<T>& s, int k, int n) {
    for (s.i = 0; s.i < n; ++s.i) {
        s.r[k - 1 + n * s.i] = s.rind[s.i];
        s.im[k - 1 + n * s.i] = s.imind[s.i];
    }
}

// Waits for the key that releases the results, then writes the `n` unknowns:
// each determinant with column k replaced over the coefficient determinant.
template <class T>
void show_unknowns(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s, int n) {
    const Display& display = dialogue.display;
    con.pause(dialogue.pause_prompt);
    con.put("\t\t\t..........RESULTADOS...............\n");
    s.c = s.ret;
    s.d = s.imt;
    for (auto& x : s.names.x) x.reset();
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
        s.names.x[s.i] = complex::BasicValue<T>{s.rd, s.id};
    }
    if (!dialogue.warns) return;
    if (const int digits = complex::trusted_digits(s.r3, s.im3, n); digits == 0) {
        con.put("\n\t¡ATENCION! Sistema mal condicionado: ninguna cifra de las incognitas es fiable.\n");
    } else if (digits < 4) {
        con.put("\n\t¡ATENCION! Sistema mal condicionado: solo unas ");
        con.print("%d", digits);
        con.put(" cifras de las incognitas son fiables.\n");
    }
}

// Solves the 3x3 system in r3, im3 and rind, imind: the four determinants
// with their minors, the pause, the unknowns.
template <class T>
void solve3(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    const Display& display = dialogue.display;
    restore3(s);
    minors3(con, display, s);
    expand3(s, s.ret, s.imt);
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.ret, s.imt);
    for (int k = 1; k <= 3; ++k) {
        restore3(s);
        replace_column(s, k, 3);
        minors3(con, display, s);
        expand3(s, s.r3t[k - 1], s.im3t[k - 1]);
        display.header(con);
        display.result(con, Line::determinant, kDeterminantK[k - 1], s.r3t[k - 1], s.im3t[k - 1]);
    }
    show_unknowns(con, dialogue, s, 3);
}

// Solves the 2x2 system in the first four of r3, im3 and the first two of
// rind, imind: the three determinants, the pause, the unknowns.
template <class T>
void solve2(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    const Display& display = dialogue.display;
    restore(s, 2);
    det2(s);
    s.ret = s.re2;
    s.imt = s.im2;
    display.header(con);
    display.result(con, Line::determinant, "Determinante", s.ret, s.imt);
    for (int k = 1; k <= 2; ++k) {
        restore(s, 2);
        replace_column(s, k, 2);
        det2(s);
        s.r3t[k - 1] = s.re2;
        s.im3t[k - 1] = s.im2;
        display.header(con);
        display.result(con, Line::determinant, kDeterminantK[k - 1], s.r3t[k - 1], s.im3t[k - 1]);
    }
    show_unknowns(con, dialogue, s, 2);
}

// Solves the last system, of 3 or 2 equations.
template <class T>
void solve_last(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    if (s.last_system == 3) solve3(con, dialogue, s);
    else solve2(con, dialogue, s);
}

// A system as it is read: it replaces the stored one only once it is read
// whole, so that an operation cancelled meanwhile leaves the last one.
template <class T>
struct Terms {
    T re[3] = {}, im[3] = {};
};

// Reads `n` independent terms; the guided dialogue shows them back.
template <class T>
Terms<T> read_terms(console::Console& con, const Dialogue& dialogue, const complex::BasicStorage<T>& s, short n) {
    Terms<T> t;
    con.put(kTermsPrompt);
    read_pairs(con, s.names, static_cast<std::size_t>(n), t.re, t.im, ListOf::independent_terms);
    if (dialogue.guided) echo_parts<T>(con, dialogue.display, static_cast<std::size_t>(n), t.re, t.im);
    return t;
}

// Stores `t` as the independent terms.
template <class T>
void store(complex::BasicStorage<T>& s, const Terms<T>& t) {
    std::copy(std::begin(t.re), std::end(t.re), s.rind);
    std::copy(std::begin(t.im), std::end(t.im), s.imind);
}

// Writes `heading`, reads a system of `n` equations, its matrix shown back,
// and solves it.
template <class T>
void read_and_solve(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s, std::string_view heading,
                    short n) {
    const auto elements = static_cast<std::size_t>(n * n);
    con.put(heading);
    con.put(kElementsPrompt);
    T re[9] = {}, im[9] = {};
    read_pairs(con, s.names, elements, re, im, ListOf::matrix_elements);
    echo_parts<T>(con, dialogue.display, elements, re, im);
    const Terms<T> terms = read_terms(con, dialogue, s, n);
    std::copy(re, re + elements, s.r3);
    std::copy(im, im + elements, s.im3);
    store(s, terms);
    s.last_system = n;
    solve_last(con, dialogue, s);
}

}  // namespace

template <class T>
void restore3(complex::BasicStorage<T>& s) { restore(s, 3); }

template <class T>
void replace_column(complex::BasicStorage<T>& s, int k) { replace_column(s, k, 3); }

template <class T>
void option_d(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    // The guided dialogue names the option by its own key.
    read_and_solve(con, dialogue, s,
                   dialogue.guided ? "\nd) 3 ecuaciones con 3 incognitas." : "\nb) 3 ecuaciones con 3 incognitas.", 3);
}

template <class T>
void option_e(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    read_and_solve(con, dialogue, s, "\ne) 2 ecuaciones con 2 incognitas.", 2);
}

// Returns whether a system was read before; says that there is none
// otherwise.
template <class T>
bool has_last_system(console::Console& con, const complex::BasicStorage<T>& s) {
    if (s.last_system != 0) return true;
    con.put("\n\t¡NO HAY UN SISTEMA ANTERIOR!\n");
    return false;
}

template <class T>
void option_r(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    if (!has_last_system(con, s)) return;
    con.put("\nr) Otros terminos independientes del ultimo sistema.");
    store(s, read_terms(con, dialogue, s, s.last_system));
    solve_last(con, dialogue, s);
}

template <class T>
void option_m(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    if (!has_last_system(con, s)) return;
    con.put("\nm) Cambiar un elemento del ultimo sistema.");
    const int n = s.last_system;
    con.put("\nFila y columna del elemento:\n");
    const int row = read_whole(con, s.names, "la fila del elemento", n);
    const int column = read_whole(con, s.names, "la columna del elemento", n);
    const char position[] = {'(', static_cast<char>('0' + row), ',', static_cast<char>('0' + column), ')', '\0'};
    con.put("\nDé el nuevo elemento ");
    con.put(position);
    con.put(":\n");
    const std::size_t k = static_cast<std::size_t>((row - 1) * n + (column - 1));
    const std::string real_name = std::string("la parte real del elemento ") + position;
    const std::string imaginary_name = std::string("la parte imaginaria del elemento ") + position;
    complex::BasicValue<T> element;
    read_value(con, s.names, real_name, imaginary_name, element.re, element.im);
    s.r3[k] = element.re;
    s.im3[k] = element.im;
    echo_parts<T>(con, dialogue.display, static_cast<std::size_t>(n * n), s.r3, s.im3);
    solve_last(con, dialogue, s);
}

// The storage of floats, and of doubles with --double.
template void restore3<float>(complex::BasicStorage<float>&);
template void restore3<double>(complex::BasicStorage<double>&);
template void replace_column<float>(complex::BasicStorage<float>&, int);
template void replace_column<double>(complex::BasicStorage<double>&, int);
template void option_d<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
template void option_d<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);
template void option_e<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
template void option_e<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);
template void option_r<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
template void option_r<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);
template void option_m<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
template void option_m<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);

}  // namespace operations
