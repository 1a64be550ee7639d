// The dialogues of the operations: each reads its values through the entry,
// calls a pure operation and hands what it returns to the one display.
#pragma once

#include "console/console.hpp"
#include "dialogue/display.hpp"
#include "dialogue/report.hpp"
#include "dialogue/session.hpp"
#include "settings/settings.hpp"

namespace dialogue {

// What every dialogue speaks through.
struct Context {
    console::Console& con;
    const Display& display;
    Report& report;                      // the working of each operation completed
    const settings::Settings& settings;  // -x: the guided dialogue; any option: the warnings
};

// a: reads a 2x2 matrix, shows it back and its determinant.
template <class T>
void determinant_2x2(const Context& context, Session<T>& session);

// b: reads a 3x3 matrix, shows it back, its first-row minors and its
// determinant.
template <class T>
void determinant_3x3(const Context& context, Session<T>& session);

// f: reads an order from 2 to 8 and a matrix of that order, shows it back,
// its first-row minors and its determinant.
template <class T>
void determinant_of_order_n(const Context& context, Session<T>& session);

// c: reads a dividend and a divisor and shows their quotient.
template <class T>
void division(const Context& context, Session<T>& session);

// d: reads a system of three equations, shows its four determinants, waits
// for a key and shows the unknowns.
template <class T>
void system_3x3(const Context& context, Session<T>& session);

// e: the same for two equations.
template <class T>
void system_2x2(const Context& context, Session<T>& session);

// g: reads a count of equations from 2 to 8 and a system of them, and
// solves it as d does.
template <class T>
void system_of_order_n(const Context& context, Session<T>& session);

// r: reads other independent terms for the last system and solves it again.
template <class T>
void system_with_other_terms(const Context& context, Session<T>& session);

// m: changes one element of the last system's matrix and solves it again.
template <class T>
void system_with_changed_element(const Context& context, Session<T>& session);

// n: evaluates every element and term of the last system again from its
// text, with the names as they are now, and solves it again.
template <class T>
void system_with_current_names(const Context& context, Session<T>& session);

// v: reads one value, typed as any list's value is, and shows it.
template <class T>
void value(const Context& context, Session<T>& session);

}  // namespace dialogue
