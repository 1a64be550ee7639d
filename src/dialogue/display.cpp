#include "dialogue/display.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "complex/polar.hpp"

namespace dialogue {
namespace {

using console::Conversion;
using console::Piece;

constexpr std::string_view kHeader = "\n\t\t     Parte Real    Imaginaria";

// The width of the columns of a determinant line by default: "%6.2f".
constexpr int kFixedWidth = 6;

// What a result line holds around its label and its two parts; the
// conversions are the fixed ones, as "%6.2f" is {6, 2}.
struct Shape {
    std::string_view before_label, after_label;
    int re_width, re_precision;
    std::string_view between;
    int im_width, im_precision;
    std::string_view end;
    std::string_view before_magnitude, before_angle;  // the polar columns'
};

// Indexed by Line.
constexpr Shape kShapes[] = {
    {"", "=\t\t", 6, 2, "    ", 6, 2, "\n", "     ", "    "},
    {"", ":\t\t", 6, 2, "    ", 6, 3, "\n", "     ", "    "},
    {"", " = ", 3, 2, "   ", 3, 2, "", "   ", "   "},
    {"\n", " = \t\t", 3, 2, " \t  ", 3, 2, "\n", "   ", "   "},
    {"\n", " = ", 3, 2, "   ", 3, 2, "\n", "   ", "   "},
};

// An unknown's line with polar columns: a determinant's columns, so that
// they stand under the header.
constexpr Shape kAlignedUnknown = {"\n", " = \t\t", 6, 2, "    ", 6, 2, "\n", "     ", "    "};

// Result lines with a header start their numbers at this column.
constexpr int kNumbersStart = 24;
constexpr int kLineWidth = 80;

// Returns `text` with spaces before it up to `end` - its size, from `column`.
std::string ending_at(std::string_view text, int end, int column) {
    std::string padded(static_cast<std::size_t>(std::max(end - static_cast<int>(text.size()) - column, 1)), ' ');
    padded += text;
    return padded;
}

}  // namespace

Display::Display(const settings::Settings& settings)
    : polar_(settings.polar),
      digits_(settings.digits > 0 ? settings.digits : settings.engineering ? 4 : 0),
      engineering_(settings.engineering),
      width_(digits_ > 0 ? digits_ + kFixedWidth : kFixedWidth),
      // Parts, magnitude and angle of width_ each, their spaces, " j" and "°".
      polar_below_(polar_ && kNumbersStart + 4 * width_ + 16 > kLineWidth) {
    assert(digits_ >= 0 && digits_ <= 17);
    header_ = kHeader;
    const int header_end = 16 + static_cast<int>(kHeader.size()) - 3;  // after "\n\t\t", column 16
    if (polar_ && !polar_below_) {
        // "Modulo" and "Angulo" end where the magnitude and the angle of a
        // determinant line end.
        const int magnitude_end = kNumbersStart + width_ + 4 + width_ + 2 + 5 + width_;
        const int angle_end = magnitude_end + 4 + width_;
        header_ += ending_at("Modulo", magnitude_end, header_end);
        header_ += ending_at("Angulo", angle_end, magnitude_end);
    }
    header_ += '\n';
    if (polar_below_) {
        // Below the parts' columns, as the magnitude and the angle are.
        const int magnitude_end = kNumbersStart + width_, angle_end = magnitude_end + 4 + width_;
        header_ += ending_at("Modulo", magnitude_end, 0);
        header_ += ending_at("Angulo", angle_end, magnitude_end);
        header_ += '\n';
    }
}

Conversion Display::conversion(int width, int precision) const {
    if (digits_ == 0) return {'f', width, precision, 0};
    // Significant digits: a column that pads keeps room for them.
    return {engineering_ ? 'e' : 'g', width > 3 ? width_ : 0, digits_, 0};
}

Conversion Display::angle_conversion(int width, int precision) const {
    // Angles are degrees, never with a prefix.
    if (!engineering_) return conversion(width, precision);
    return {'g', width > 3 ? width_ : 0, digits_, 0};
}

void Display::header(console::Console& con) const { con.put(header_); }

template <class T>
void Display::result(console::Console& con, Line kind, std::string_view label, complex::BasicValue<T> v) const {
    const T re = v.re, im = v.im;
    const Shape& shape = polar_ && kind == Line::unknown ? kAlignedUnknown : kShapes[static_cast<int>(kind)];
    const Conversion re_conversion = conversion(shape.re_width, shape.re_precision);
    const Conversion im_conversion = conversion(shape.im_width, shape.im_precision);
    if (!polar_) {
        const Piece pieces[] = {{shape.before_label, {}}, {label, {}},      {shape.after_label, re_conversion},
                                {shape.between, im_conversion},        {" j", {}}, {shape.end, {}}};
        const T values[] = {re, im};
        con.print_values(pieces, std::span<const T>(values));
        return;
    }
    // The magnitude and the angle take the real part's column, beside the
    // parts or below them, and the line's end follows the encoded degree sign.
    const Conversion angle = angle_conversion(shape.re_width, shape.re_precision);
    std::string below;  // what starts the line below the parts: their column
    if (polar_below_) {
        below = "\n";
        if (kind == Line::quotient || kind == Line::value) below.append(label.size() + 3, ' ');  // "Division = "
        else below += "\t\t\t";
    }
    const Piece pieces[] = {{shape.before_label, {}},
                            {label, {}},
                            {shape.after_label, re_conversion},
                            {shape.between, im_conversion},
                            {" j", {}},
                            polar_below_ ? Piece{below, re_conversion} : Piece{shape.before_magnitude, re_conversion},
                            {polar_below_ ? shape.between : shape.before_angle, angle}};
    const T values[] = {re, im, complex::magnitude(re, im), complex::angle_degrees(re, im)};
    con.print_values(pieces, std::span<const T>(values));
    con.put("°");
    con.put(shape.end);
}

template <class T>
void Display::determinant(console::Console& con, std::string_view label, const operations::Determinant<T>& d) const {
    static constexpr std::string_view kMinorLabels[] = {"cofactor 11", "cofactor 12", "cofactor 13", "cofactor 14",
                                                        "cofactor 15", "cofactor 16", "cofactor 17", "cofactor 18"};
    if (d.minors.size() >= 3) {
        header(con);
        for (int k = 0; k < d.minors.size(); ++k) result(con, Line::minor, kMinorLabels[k], d.minors[k]);
    }
    header(con);
    result(con, Line::determinant, label, d.value);
}

template <class T>
void Display::echo(console::Console& con, std::span<const complex::BasicValue<T>> values) const {
    constexpr std::size_t kMost = complex::kMaxOrder * complex::kMaxOrder;
    assert(values.size() <= kMost);
    T column[kMost];
    // Writes the list of `part` of each value, in `conversion`.
    const auto write = [&](std::string_view label, auto part, Conversion conversion) {
        for (std::size_t k = 0; k < values.size(); ++k) column[k] = part(values[k]);
        list(con, label, std::span<const T>(column, values.size()), conversion);
    };
    const Conversion parts = conversion(3, 3);
    write(" Reales=      (", [](complex::BasicValue<T> v) { return v.re; }, parts);
    write(" Imaginarios= (", [](complex::BasicValue<T> v) { return v.im; }, parts);
    if (!polar_) return;
    write(" Modulos=     (", [](complex::BasicValue<T> v) { return complex::magnitude(v.re, v.im); }, parts);
    write(" Angulos=     (", [](complex::BasicValue<T> v) { return complex::angle_degrees(v.re, v.im); },
          angle_conversion(3, 3));
}

template <class T>
void Display::list(console::Console& con, std::string_view label, std::span<const T> values,
                   Conversion conversion) const {
    const Piece value[] = {{"", conversion}, {",", {}}};
    con.put(label);
    for (const T v : values) con.print_values(value, std::span<const T>(&v, 1));
    con.put(")\n");
}

// Floats, and doubles with --double.
template void Display::result(console::Console&, Line, std::string_view, complex::BasicValue<float>) const;
template void Display::result(console::Console&, Line, std::string_view, complex::BasicValue<double>) const;
template void Display::determinant(console::Console&, std::string_view, const operations::Determinant<float>&) const;
template void Display::determinant(console::Console&, std::string_view, const operations::Determinant<double>&) const;
template void Display::echo(console::Console&, std::span<const complex::BasicValue<float>>) const;
template void Display::echo(console::Console&, std::span<const complex::BasicValue<double>>) const;

}  // namespace dialogue
