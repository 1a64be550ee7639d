// How results and echoed values are shown: the one place that decides the
// conversions (fixed decimals, significant digits, engineering notation) and
// the polar columns. The operations hand it labels and values.
//
// With polar columns a result line keeps within 80 columns: where the
// magnitude and the angle do not fit beside the parts, they go on a line of
// their own below them, in the parts' columns, under a second header line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "complex/value.hpp"
#include "console/console.hpp"
#include "console/format.hpp"
#include "operations/determinant.hpp"
#include "settings/settings.hpp"

namespace dialogue {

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
    // A display as `settings` ask: their polar columns, digits and notation.
    explicit Display(const settings::Settings& settings);

    // Writes the header over a block of results.
    void header(console::Console& con) const;

    // Writes a result line: `label`, then the parts of `v` (floats, or
    // doubles) as a line of `kind` shows them.
    template <class T>
    void result(console::Console& con, Line kind, std::string_view label, complex::BasicValue<T> v) const;

    // Writes a determinant's block: from order 3 on, the header and its
    // first-row minors, one a line ("cofactor 11:" ...); then the header and
    // its value, labelled `label`.
    template <class T>
    void determinant(console::Console& con, std::string_view label, const operations::Determinant<T>& d) const;

    // Writes entered values back: a line of real parts, a line of imaginary
    // parts, and with polar columns a line of magnitudes and one of angles.
    template <class T>
    void echo(console::Console& con, std::span<const complex::BasicValue<T>> values) const;

private:
    // Writes an echoed list: `label`, then each value in `conversion`
    // followed by a comma, in parentheses.
    template <class T>
    void list(console::Console& con, std::string_view label, std::span<const T> values,
              console::Conversion conversion) const;

    // Returns the conversion that stands for "%`width`.`precision`f".
    console::Conversion conversion(int width, int precision) const;

    // Returns the conversion of an angle in the column of "%`width`.`precision`f".
    console::Conversion angle_conversion(int width, int precision) const;

    bool polar_;
    int digits_;  // significant digits; 0: the fixed decimals
    bool engineering_;
    int width_;   // the width of a padded column
    bool polar_below_;  // the magnitude and the angle on a line of their own
    std::string header_;
};

}  // namespace dialogue
