#include "complex/division.hpp"

namespace complex {

void cdiv(Storage& s) {
    s.rd = narrow(((wide(s.a) * s.c) + wide(s.b) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
    s.id = narrow(((wide(s.b) * s.c) - wide(s.a) * s.d) / ((wide(s.c) * s.c) + wide(s.d) * s.d));
}

bool divisor_is_zero(const Storage& s) { return s.c == 0 && s.d == 0; }

void option_c(console::Console& con, Storage& s) {
    con.put("\nDivision\n");
    con.put("Escriba el numerador/dividendo:\n");
    s.a = con.read_number("la parte real del numerador");
    s.b = con.read_number("la parte imaginaria del numerador");
    con.put("Escriba el denominador/divisor:\n");
    s.c = con.read_number("la parte real del denominador");
    s.d = con.read_number("la parte imaginaria del denominador");
    if (divisor_is_zero(s)) {
        con.put("Division = ¡DIVISOR NULO!");
        return;
    }
    cdiv(s);
    con.print("Division = %3.2f   %3.2f j", s.rd, s.id);
}

}  // namespace complex
