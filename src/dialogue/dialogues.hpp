// The dialogues of the operations: each reads its values through the entry,
// calls a pure operation and hands what it returns to the one display.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "dialogue/display.hpp"
#include "dialogue/report.hpp"
#include "dialogue/session.hpp"

namespace dialogue {

// How the dialogues speak, as the run's options ask.
struct Conduct {
    bool guided = false;  // prompts at the pause, the terms shown back
    bool warns = false;   // warnings after the results
    EntryRules entry;     // each value kept as typed, for the report and for n; one below the range refused
};

// What every dialogue speaks through. Each dialogue below also takes the
// heading that it writes first, once it can run.
struct Context {
    console::Console& con;
    const Display& display;
    Report& report;  // the working of each operation completed
    Conduct conduct;
};

// a: reads a 2x2 matrix, shows it back and its determinant.
template <class T>
void determinant_2x2(const Context& context, Session<T>& session, std::string_view heading);

// b: reads a 3x3 matrix, shows it back, its first-row minors and its
// determinant.
template <class T>
void determinant_3x3(const Context& context, Session<T>& session, std::string_view heading);

// f: reads an order from 2 to 8 and a matrix of that order, shows it back,
// its first-row minors and its determinant.
template <class T>
void determinant_of_order_n(const Context& context, Session<T>& session, std::string_view heading);

// c: reads a dividend and a divisor and shows their quotient.
template <class T>
void division(const Context& context, Session<T>& session, std::string_view heading);

// d: reads a system of three equations, shows its four determinants, waits
// for a key and shows the unknowns.
template <class T>
void system_3x3(const Context& context, Session<T>& session, std::string_view heading);

// e: the same for two equations.
template <class T>
void system_2x2(const Context& context, Session<T>& session, std::string_view heading);

// g: reads a count of equations from 2 to 8 and a system of them, and
// solves it as d does.
template <class T>
void system_of_order_n(const Context& context, Session<T>& session, std::string_view heading);

// r: reads other independent terms for the last system and solves it again.
template <class T>
void system_with_other_terms(const Context& context, Session<T>& session, std::string_view heading);

// m: changes one element of the last system's matrix and solves it again.
template <class T>
void system_with_changed_element(const Context& context, Session<T>& session, std::string_view heading);

// n: evaluates every element and term of the last system again from its
// text, with the names as they are now, and solves it again.
template <class T>
void system_with_current_names(const Context& context, Session<T>& session, std::string_view heading);

// v: reads one value, typed as any list's value is, and shows it.
template <class T>
void value(const Context& context, Session<T>& session, std::string_view heading);

}  // namespace dialogue
