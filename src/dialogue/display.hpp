// How results and echoed values are shown: the one place that decides a
// value's notation (fixed decimals, significant digits or engineering
// notation) and whether its magnitude and angle are shown. It makes each
// result a block of cells, which the layout puts within the run's width,
// and writes the text the layout returns. The dialogues hand it labels and
// values, a block at a time.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "complex/value.hpp"
#include "console/console.hpp"
#include "dialogue/layout.hpp"
#include "operations/determinant.hpp"
#include "settings/settings.hpp"

namespace dialogue {

// A number as a line shows it, in its pieces: its sign and digits as the
// line writes them, and the power of ten they stand with, a prefix's or an
// exponent's (0: none); an infinity or a NaN as its value alone.
struct Number {
    std::string digits;
    int exponent = 0;
    bool finite = true;
    bool negative = false;  // of an infinity
    bool nan = false;
};

class Display {
public:
    // A display as `settings` ask: their polar columns, digits, notation
    // and width.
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

    // Writes `text` (UTF-8) after a line break and a tab, and a line break
    // after it, within the run's width.
    void message(console::Console& con, std::string_view text) const;

    // Returns `v` as it is shown: where zero is shown unsigned, its zero
    // parts without their sign.
    template <class T>
    complex::BasicValue<T> as_shown(complex::BasicValue<T> v) const;

    // Returns the number `part` of `v` as a line of `kind` shows it, in
    // UTF-8, unpadded.
    template <class T>
    std::string text(Line kind, complex::BasicValue<T> v, Part part) const;

    // Returns the number `part` of `v` as a line of `kind` shows it, in its
    // pieces.
    template <class T>
    Number number(Line kind, complex::BasicValue<T> v, Part part) const;

private:
    // How one number is written: "%W.Pf" ('f'), "%W.Pg" ('g') or in
    // engineering notation ('e'), right-aligned in W columns.
    struct Notation {
        char type = 'f';
        int width = 0;
        int precision = 0;
    };

    // Returns the notation that stands for "%`width`.`precision`f".
    Notation notation(int width, int precision) const;

    // Returns the notation of an angle in the column of "%`width`.`precision`f".
    Notation angle_notation(int width, int precision) const;

    // Returns the cell of `x` written in `n`, its text kept in `texts`.
    template <class T>
    Cell cell(Texts& texts, T x, Notation n) const;

    // Returns the line of `kind` labelled `label` that shows `v`, its
    // numbers' texts kept in `texts`.
    template <class T>
    Row row(Texts& texts, Line kind, std::string_view label, complex::BasicValue<T> v) const;

    int digits_;  // significant digits; 0: the fixed decimals
    bool engineering_;
    bool unsigned_zero_;   // a zero part shown as 0, never as -0
    Frame frame_;          // within the run's width
    int echo_limit_;       // the width of an echo of a matrix a row a line, which has one always
    Notation notations_[5][4];  // indexed by Line and Part
    Notation echo_[4];          // indexed by Part
};

}  // namespace dialogue
