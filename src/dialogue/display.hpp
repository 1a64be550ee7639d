// How results and echoed values are shown: the one place that decides the
// conversions (fixed decimals, significant digits, engineering notation),
// the polar columns and the layout. The dialogues hand it labels and values,
// a block at a time.
//
// With an option of the display, every line keeps within 80 columns and the
// columns of a block (a determinant's minors and its value, the unknowns,
// an echo) line up, however wide their numbers: where the magnitude and the
// angle do not fit beside the parts they go on a line of their own below
// them, under a second header line, and a list or a message that does not
// fit goes on below its own start. Without one, the lines are as the fixed
// conversions make them.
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
    // A display as `settings` ask: their polar columns, digits, notation
    // and layout.
    explicit Display(const settings::Settings& settings);

    // Writes a result line of its own: `label`, then the parts of `v`
    // (floats, or doubles) as a line of `kind` shows them.
    template <class T>
    void result(console::Console& con, Line kind, std::string_view label, complex::BasicValue<T> v) const;

    // Writes a determinant's block: from order 3 on, the header and its
    // first-row minors, one a line ("cofactor 11:" ...); then the header and
    // its value, labelled `label`.
    template <class T>
    void determinant(console::Console& con, std::string_view label, const operations::Determinant<T>& d) const;

    // Writes the header and the unknowns `x`, "Variable 1 =" ...
    template <class T>
    void unknowns(console::Console& con, const complex::BasicVector<T>& x) const;

    // Writes entered values back: a line of real parts, a line of imaginary
    // parts, and with polar columns a line of magnitudes and one of angles;
    // a matrix of `order` 4 and more a row a line.
    template <class T>
    void echo(console::Console& con, std::span<const complex::BasicValue<T>> values, int order = 0) const;

    // Returns part `part` of `v` (0 the real part, 1 the imaginary part, 2
    // the magnitude, 3 the angle) as a line of `kind` shows it, unpadded,
    // in UTF-8.
    template <class T>
    std::string text(Line kind, complex::BasicValue<T> v, int part) const;

    // Writes `text` (UTF-8) after a line break and a tab, and a line break
    // after it; laid out, its words go on below the tab where the line
    // would pass 80 columns.
    void message(console::Console& con, std::string_view text) const;

private:
    struct Widths;

    // A value to show: its parts, and its magnitude and angle where polar
    // columns show them; laid out, formatted once, with the columns each
    // takes.
    template <class T>
    struct Shown {
        T numbers[4] = {};          // the real part, the imaginary part, the magnitude, the angle
        std::size_t begin[4] = {};  // laid out: where each as written starts in its block's texts
        std::size_t length[4] = {};
        int columns[4] = {};
        bool formatted = false;  // the texts were written: some number may not fit its default width
    };

    // The conversions of a line of one kind.
    struct Conversions {
        console::Conversion re, im, angle;
    };

    // Returns `v` to show on `con` in a laid-out line of `kind`; numbers
    // measured by writing them go, as written, to the end of `texts`.
    template <class T>
    Shown<T> shown(const console::Console& con, Line kind, complex::BasicValue<T> v, std::string& texts) const;

    // Returns whether `v` on a line of `kind` is shown as the conversions
    // write it, laid out or not: no polar columns, and parts that surely
    // share the line.
    template <class T>
    bool fits_as_written(Line kind, complex::BasicValue<T> v) const;

    // Returns the widths of the columns of a laid-out block of lines of
    // `kind`, showing `values`.
    template <class T>
    Widths widths(Line kind, std::string_view label, std::span<const Shown<T>> values) const;

    // Writes the header over a block of `widths`.
    void header(console::Console& con, const Widths& widths) const;

    // Writes one line of a block of `widths`.
    template <class T>
    void line(console::Console& con, Line kind, std::string_view label, const Shown<T>& s, std::string_view texts,
              const Widths& widths) const;

    // Returns the header over a block of `widths`.
    std::string header_text(const Widths& widths) const;

    // Writes a line of `kind` as the conversions write it, without a layout.
    template <class T>
    void fixed_line(console::Console& con, Line kind, std::string_view label, complex::BasicValue<T> v) const;

    // Returns the conversion that stands for "%`width`.`precision`f".
    console::Conversion conversion(int width, int precision) const;

    // Returns the conversion of an angle in the column of "%`width`.`precision`f".
    console::Conversion angle_conversion(int width, int precision) const;


    bool polar_;
    int digits_;  // significant digits; 0: the fixed decimals
    bool engineering_;
    bool lays_out_;     // every line within 80 columns, the columns of a block lined up
    int width_;         // the width of a padded column
    bool polar_below_;  // the magnitude and the angle on a line of their own, at the padded width
    Conversions conversions_[5];  // indexed by Line
    bool kind_fits_[5];           // parts below 10^19 share a line of the kind
    std::string header_;          // over a block of the conversions' own widths
    mutable std::string texts_;   // the numbers of the block being written, one after another, kept for the next
};

}  // namespace dialogue
