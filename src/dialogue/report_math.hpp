// The mathematics of a report, each piece spelt at once in the two forms a
// report is written in: LaTeX, for the Markdown form, and MathML, for the
// HTML form. A formula is built once from its pieces and read in either.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/display.hpp"

namespace dialogue::math {

// A formula in LaTeX and in MathML (the content of a <math> element).
struct Math {
    std::string tex;
    std::string mml;
    int columns = 0;  // about how many characters wide it prints
};

// Appends `b` to `a`.
Math& operator+=(Math& a, const Math& b);

// Returns `a` followed by `b`.
Math operator+(Math a, const Math& b);

// Returns the variable `name`, upright where it is a word ("det").
Math variable(std::string_view name);

// Returns `base` with the subscript `index`: A_{2}, M_{13}.
Math indexed(std::string_view base, std::string_view index);

// Returns the relation or operator `tex`, spelt `mml` in MathML: "=", "+".
Math op(std::string_view tex, std::string_view mml);

// Returns "det" applied to `m`.
Math det(const Math& m);

// Returns the fraction `over` / `under`.
Math fraction(const Math& over, const Math& under);

// Returns `words`, upright as text.
Math words(std::string_view words);

// Returns the number `n` as a teacher writes it: its digits, and a power of
// ten as "×10^e"; an infinity as ∞, a NaN as NaN; µ never glued to j.
Math number(const Number& n);

// Returns "re + im j", or "re − im j" where `minus` says so, `im` unsigned.
Math rectangular(const Number& re, bool minus, const Number& im);

// Returns "magnitude∠angle°", the angle one signed number.
Math polar(const Number& magnitude, const Number& angle);

// Returns `rows` (each of the same count of cells) in parentheses.
Math matrix(const std::vector<std::vector<Math>>& rows);

// Returns `text` with the characters that HTML gives a meaning to escaped.
std::string escaped(std::string_view text);

}  // namespace dialogue::math
