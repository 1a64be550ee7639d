#include "operations/value.hpp"

#include "operations/entry.hpp"

namespace operations {

void option_v(console::Console& con, const Dialogue& dialogue, complex::Storage& s) {
    const Display& display = dialogue.display;
    con.put("\nv) Valor de una expresion.");
    con.put("\nEscriba el valor:\n");
    complex::Value v;
    read_value(con, s.names, "la parte real del valor", "la parte imaginaria del valor", v.re, v.im);
    display.result(con, Line::value, "Valor", v.re, v.im);
    s.names.ans = v;
}

}  // namespace operations
