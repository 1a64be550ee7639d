// How results and echoed values are shown: the one place that decides the
// conversions (fixed decimals, or significant digits) and the polar columns.
// The operations hand it labels and values.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/format.hpp"

namespace operations {

struct DisplayOptions {
    bool polar = false;  // each result gains its magnitude and angle
    int digits = 0;      // significant digits, 1 to 9; 0: the fixed decimals
};

// The kinds of result line.
enum class Line {
    determinant,  // "Determinante=", "Determinante 1=" ...
    minor,        // "cofactor 11:" ...
    quotient,     // "Division =", with no line break after it
    unknown,      // "Variable 1 =" ...
    value,        // "Valor =", on a line of its own
};

class Display {
public:
    explicit Display(DisplayOptions options);

    // Writes the header over a block of results.
    void header(console::Console& con) const;

    // Writes a result line: `label`, then `re` and `im` as a line of `kind` shows them.
    void result(console::Console& con, Line kind, std::string_view label, float re, float im) const;

    // Writes entered values back: a line of real parts `re`, a line of
    // imaginary parts `im`, and with polar columns a line of magnitudes and
    // one of angles.
    void echo(console::Console& con, std::span<const float> re, std::span<const float> im) const;

private:
    // Writes an echoed list: `label`, then each value followed by a comma,
    // in parentheses.
    void list(console::Console& con, std::string_view label, std::span<const float> values) const;

    // Returns the conversion that stands for "%`width`.`precision`f".
    console::Conversion conversion(int width, int precision) const;

    bool polar_;
    int digits_;
    std::string header_;
};

}  // namespace operations
