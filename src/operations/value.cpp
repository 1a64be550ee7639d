/*
 * Reads one complex value into a local, shows it and only then stores it as ans, so an exception
 * thrown while reading skips that assignment.
 */
#include "operations/value.hpp"

#include "operations/entry.hpp"

namespace operations {

template <class T>
void option_v(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s) {
    const Display& display = dialogue.display;
    con.put("\nv) Valor de una expresion.");
    con.put("\nEscriba el valor:\n");
    complex::BasicValue<T> v;
    read_value(con, s.names, "la parte real del valor", "la parte imaginaria del valor", v.re, v.im);
    display.result(con, Line::value, "Valor", v.re, v.im);
    s.names.ans = v;
}

// The storage of floats, and of doubles with --double.
template void option_v<float>(console::Console&, const Dialogue&, complex::BasicStorage<float>&);
// The template's body is visible only here, so another value type needs its own line.
template void option_v<double>(console::Console&, const Dialogue&, complex::BasicStorage<double>&);

}  // namespace operations
