/*
 * Divides two complex numbers held in the shared storage as a + b j and c + d j. option_c reads
 * both, lets divisor_is_zero decide whether to go on, and only then has cdiv fill rd and id, which
 * are shown and kept as names.ans.
 */
#include "operations/division.hpp"

#include "operations/entry.hpp"

namespace operations {

using complex::narrow;
using complex::wide;

template <class T>
void cdiv(complex::BasicStorage<T>& s) {
    // Multiplying by the divisor's conjugate makes the denominator real. For (1+2j)/(3+4j) the
    // parts are (3+8)/25 = 0.44 and (6-4)/25 = 0.08. The divisor must already be known to be
    // nonzero.
    s.rd = narrow<T>(((wide(s.a) * s.c) + wide(s.b) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
    s.id = narrow<T>(((wide(s.b) * s.c) - wide(s.a) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
}

// Both parts must equal zero exactly, negative zero included; a purely real or purely imaginary
// divisor passes.
template <class T>
bool divisor_is_zero(const complex::BasicStorage<T>& s) { return s.c == 0 && s.d == 0; }

template <class T>
void option_c(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    const Display& display = dialogue.display;
    con.put("\nDivision\n");
    con.put("Escriba el numerador/dividendo:\n");
    read_value(con, s.names, "la parte real del numerador", "la parte imaginaria del numerador", s.a, s.b);
    con.put("Escriba el denominador/divisor:\n");
    read_value(con, s.names, "la parte real del denominador", "la parte imaginaria del denominador", s.c, s.d);
    if (divisor_is_zero(s)) {
        // Leaving here keeps rd, id and names.ans from the last successful division.
        con.put("Division = ¡DIVISOR NULO!");
        return;
    }
    cdiv(s);
    display.result(con, Line::quotient, "Division", s.rd, s.id);
    s.names.ans = complex::BasicValue<T>{s.rd, s.id};
}

// The storage of floats, and of doubles with --double.
template void cdiv<float>(complex::BasicStorage<float>&);
template void cdiv<double>(complex::BasicStorage<double>&);
template bool divisor_is_zero<float>(const complex::BasicStorage<float>&);
template bool divisor_is_zero<double>(const complex::BasicStorage<double>&);
template void option_c<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
template void option_c<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);

}  // namespace operations
