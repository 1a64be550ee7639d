/*
 * Divides complex numbers held in the shared Storage. cdiv does not test the divisor, so option_c
 * calls divisor_is_zero first and stops there if it is zero.
 */
#include "complex/division.hpp"

#include "dialogue/entry.hpp"

namespace complex {

// For (1 + 2j) / (3 + 4j): rd = (3 + 8) / 25 = 0.44, id = (6 - 4) / 25 = 0.08.
void cdiv(Storage& s) {
    s.rd = narrow(((wide(s.a) * s.c) + wide(s.b) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
    s.id = narrow(((wide(s.b) * s.c) - wide(s.a) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
}

bool divisor_is_zero(const Storage& s) { return s.c == 0 && s.d == 0; }

void option_c(console::Console& con, const Display& display, Storage& s) {
    con.put("\nDivision\n");
    con.put("Escriba el numerador/dividendo:\n");
    dialogue::read_value(con, "la parte real del numerador", "la parte imaginaria del numerador", s.a, s.b);
    con.put("Escriba el denominador/divisor:\n");
    dialogue::read_value(con, "la parte real del denominador", "la parte imaginaria del denominador", s.c, s.d);
    if (divisor_is_zero(s)) {
        con.put("Division = ¡DIVISOR NULO!");
        return;
    }
    cdiv(s);
    display.result(con, Line::quotient, "Division", s.rd, s.id);
}

}  // namespace complex
