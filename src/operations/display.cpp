#include "operations/display.hpp"

#include <cassert>

#include "complex/polar.hpp"

namespace operations {
namespace {

using console::Conversion;
using console::Piece;
using complex::angle_degrees;
using complex::magnitude;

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

}  // namespace

Display::Display(DisplayOptions options) : polar_(options.polar), digits_(options.digits) {
    assert(digits_ >= 0 && digits_ <= 9);
    header_ = kHeader;
    if (polar_) {
        // "Modulo" and "Angulo" end where the magnitude and the angle of a
        // determinant line end; the line starts its numbers at column 24.
        const int w = digits_ > 0 ? digits_ + kFixedWidth : kFixedWidth;
        const int header_end = 16 + static_cast<int>(kHeader.size()) - 3;  // after "\n\t\t", column 16
        const int magnitude_end = 24 + w + 4 + w + 2 + 5 + w;
        const int angle_end = magnitude_end + 4 + w;
        header_.append(static_cast<std::size_t>(magnitude_end - 6 - header_end), ' ');
        header_ += "Modulo";
        header_.append(static_cast<std::size_t>(angle_end - 6 - magnitude_end), ' ');
        header_ += "Angulo";
    }
    header_ += '\n';
}

Conversion Display::conversion(int width, int precision) const {
    if (digits_ == 0) return {'f', width, precision, 0};
    // Significant digits: a column that pads keeps room for them.
    return {'g', width > 3 ? digits_ + kFixedWidth : 0, digits_, 0};
}

void Display::header(console::Console& con) const { con.put(header_); }

void Display::result(console::Console& con, Line kind, std::string_view label, float re, float im) const {
    const Shape& shape = kShapes[static_cast<int>(kind)];
    const Conversion re_conversion = conversion(shape.re_width, shape.re_precision);
    // With polar columns, the magnitude and the angle take the real part's
    // conversion, and the line's end follows the encoded degree sign.
    const Piece pieces[] = {{shape.before_label, {}},
                            {label, {}},
                            {shape.after_label, re_conversion},
                            {shape.between, conversion(shape.im_width, shape.im_precision)},
                            {" j", {}},
                            polar_ ? Piece{shape.before_magnitude, re_conversion} : Piece{shape.end, {}},
                            {shape.before_angle, re_conversion}};
    if (!polar_) {
        const float values[] = {re, im};
        con.print_values(std::span(pieces).first(6), values);
        return;
    }
    const float values[] = {re, im, magnitude(re, im), angle_degrees(re, im)};
    con.print_values(pieces, values);
    con.put("°");
    con.put(shape.end);
}

void Display::echo(console::Console& con, std::span<const float> re, std::span<const float> im) const {
    assert(re.size() == im.size() && re.size() <= 9);
    list(con, " Reales=      (", re);
    list(con, " Imaginarios= (", im);
    if (!polar_) return;
    float magnitudes[9], angles[9];
    for (std::size_t k = 0; k < re.size(); ++k) {
        magnitudes[k] = magnitude(re[k], im[k]);
        angles[k] = angle_degrees(re[k], im[k]);
    }
    list(con, " Modulos=     (", {magnitudes, re.size()});
    list(con, " Angulos=     (", {angles, re.size()});
}

void Display::list(console::Console& con, std::string_view label, std::span<const float> values) const {
    const Piece value[] = {{"", conversion(3, 3)}, {",", {}}};
    con.put(label);
    for (const float v : values) con.print_values(value, {&v, 1});
    con.put(")\n");
}

}  // namespace operations
