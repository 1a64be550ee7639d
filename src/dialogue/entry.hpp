// Entry and echo of complex values: the console finds each token, the
// arithmetic tells what it gives, and a rejected one is typed again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complex/value.hpp"
#include "console/console.hpp"
#include "dialogue/display.hpp"
#include "dialogue/session.hpp"

namespace dialogue {

// Has `con` read as one token what the notation joins across blanks on a
// line: "33 Ω", "(1, 2)", "R5 = 33".
void join_notation(console::Console& con);

// What was read, and, where kept, each of its values as it was typed: its
// token, or its two tokens with a blank between, in UTF-8.
template <class V>
struct Entered {
    V value;
    std::vector<std::string> texts;
};

// Reads one complex value: its real part then its imaginary part, named
// `real_name` and `imaginary_name`, or one token of the whole value, its
// names standing for `names`; a phasor becomes its rectangular parts. The
// texts as typed are kept, and a value below the range refused, as `rules`
// say.
template <class T>
Entered<complex::BasicValue<T>> read_value(console::Console& con, const complex::BasicNames<T>& names,
                                           std::string_view real_name, std::string_view imaginary_name,
                                           EntryRules rules);

// Reads the elements of a matrix of `order`, row by row, each as its real
// then its imaginary part or as one token, wherever the line breaks fall.
template <class T>
Entered<complex::BasicMatrix<T>> read_matrix(console::Console& con, const complex::BasicNames<T>& names, int order,
                                             EntryRules rules);

// Reads the `order` independent terms of a system, as the matrix's elements
// are read.
template <class T>
Entered<complex::BasicVector<T>> read_terms(console::Console& con, const complex::BasicNames<T>& names, int order,
                                            EntryRules rules);

// What v reads: a value, and the name it defined, if it was a definition.
template <class T>
struct Defined {
    Entered<complex::BasicValue<T>> value;
    std::string name;    // empty: no definition
    bool asked = false;  // "?": the names were asked for, nothing read
    bool names_a_number = false;  // a new name that spells a plain form ("I1"): it no longer reads as one
};

// Reads one token, named `name`, as a whole value (a real one with a zero
// imaginary part), or as a definition "name=formula", which then gives the
// name its formula in `names`, or "?", which asks for the names.
template <class T>
Defined<T> read_value_or_definition(console::Console& con, complex::BasicNames<T>& names, std::string_view name,
                                    EntryRules rules);

// Returns the value that `text`, kept as read_value keeps it, gives with
// `names` as they are now; or, where it gives none, why, in the dialogue's
// words, its offending token quoted.
template <class T>
std::optional<complex::BasicValue<T>> value_again(const complex::BasicNames<T>& names, std::string_view text,
                                                  std::string& why);

// Returns a whole number from `least` to `most`, named `name`, read as the
// lists read a value; anything else is rejected and typed again.
template <class T>
int read_whole(console::Console& con, const complex::BasicNames<T>& names, std::string_view name, int least,
               int most);

}  // namespace dialogue
