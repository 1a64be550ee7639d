#include "operations/division.hpp"

#include "operations/entry.hpp"

namespace operations {

using complex::narrow;
using complex::wide;

void cdiv(complex::Storage& s) {
    s.rd = narrow(((wide(s.a) * s.c) + wide(s.b) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
    s.id = narrow(((wide(s.b) * s.c) - wide(s.a) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
}

bool divisor_is_zero(const complex::Storage& s) { return s.c == 0 && s.d == 0; }

void option_c(console::Console& con, const Dialogue& dialogue, complex::Storage& s) {
    const Display& display = dialogue.display;
    con.put("\nDivision\n");
    con.put("Escriba el numerador/dividendo:\n");
    read_value(con, s.names, "la parte real del numerador", "la parte imaginaria del numerador", s.a, s.b);
    con.put("Escriba el denominador/divisor:\n");
    read_value(con, s.names, "la parte real del denominador", "la parte imaginaria del denominador", s.c, s.d);
    if (divisor_is_zero(s)) {
        con.put("Division = ¡DIVISOR NULO!");
        return;
    }
    cdiv(s);
    display.result(con, Line::quotient, "Division", s.rd, s.id);
    s.names.ans = complex::Value{s.rd, s.id};
}

}  // namespace operations
