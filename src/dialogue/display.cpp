#include "dialogue/display.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>

#include "complex/polar.hpp"
#include "console/number_format.hpp"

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

// Returns the shape of a line of `kind`, with polar columns or not.
const Shape& shape_of(Line kind, bool polar) {
    return polar && kind == Line::unknown ? kAlignedUnknown : kShapes[static_cast<int>(kind)];
}

// Returns the column at which the numbers of a line of `kind` labelled
// `label` start.
int numbers_start(Line kind, std::string_view label) {
    return kind == Line::quotient || kind == Line::value ? static_cast<int>(label.size()) + 3 : kNumbersStart;
}

// The longest label of a line without a header: "Division".
constexpr std::string_view kLongestOwnLabel = "Division";

// Returns the column after `text` written from `column`, tabs every 8.
int after(int column, std::string_view text) {
    for (const char c : text) column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
    return column;
}

// Returns the columns UTF-8 `text` takes: one a character.
int columns_of_text(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Writes `v` in `conversion`, unpadded, `micro` standing for µ, into `out`
// (room for kMaxDoubleLength characters); returns the text's length.
template <class T>
std::size_t formatted(T v, Conversion conversion, std::string_view micro, char* out) {
    switch (conversion.type) {
    case 'f': return console::format_fixed(v, conversion.precision, out);
    case 'g': return console::format_general(v, conversion.precision, out);
    default: return console::format_engineering(v, conversion.precision, micro, out);
    }
}

// Returns the pieces of a line of `shape` labelled `label` without polar
// columns, its parts in `re` and `im`.
std::array<Piece, 6> parts_pieces(const Shape& shape, std::string_view label, Conversion re, Conversion im) {
    return {Piece{shape.before_label, {}}, Piece{label, {}}, Piece{shape.after_label, re},
            Piece{shape.between, im},      Piece{" j", {}}, Piece{shape.end, {}}};
}

// The labels of an echo's lists, each 15 columns wide.
constexpr std::string_view kEchoLabels[] = {" Reales=      (", " Imaginarios= (", " Modulos=     (", " Angulos=     ("};
constexpr int kEchoStart = 15;

}  // namespace

// The widths of a block's columns: the parts', the magnitude's and the
// angle's, and whether the magnitude and the angle stand below the parts.
struct Display::Widths {
    int re, im, magnitude, angle;
    bool below;
    bool split = false;  // the parts too wide for one line: each number on a line of its own, in one column
    friend bool operator==(const Widths&, const Widths&) = default;
};

Display::Display(const settings::Settings& settings)
    : polar_(settings.polar),
      digits_(settings.digits > 0 ? settings.digits : settings.engineering ? 4 : 0),
      engineering_(settings.engineering),
      lays_out_(settings.lays_out()),
      width_(digits_ > 0 ? digits_ + kFixedWidth : kFixedWidth),
      // Parts, magnitude and angle of width_ each, their spaces, " j" and "°".
      polar_below_(polar_ && kNumbersStart + 4 * width_ + 16 > kLineWidth) {
    assert(digits_ >= 0 && digits_ <= 17);
    for (int kind = 0; kind < 5; ++kind) {
        const Shape& shape = shape_of(static_cast<Line>(kind), polar_);
        conversions_[kind] = {conversion(shape.re_width, shape.re_precision),
                              conversion(shape.im_width, shape.im_precision),
                              angle_conversion(shape.re_width, shape.re_precision)};
    }
    for (int kind = 0; kind < 5; ++kind) {
        // The widest part below 10^19: a sign, 19 digits, a point and the
        // decimals; or significant digits, a point and an exponent.
        const Conversions& c = conversions_[kind];
        const auto widest = [](Conversion x) { return x.type == 'f' ? 21 + x.precision : x.precision + 7; };
        const Shape& shape = shape_of(static_cast<Line>(kind), polar_);
        const int end = after(numbers_start(static_cast<Line>(kind), kLongestOwnLabel) + widest(c.re), shape.between) +
                        widest(c.im) + 2;
        kind_fits_[kind] = end <= kLineWidth;
    }
    const Conversions& d = conversions_[static_cast<int>(Line::determinant)];
    header_ = header_text({d.re.width, d.im.width, d.re.width, d.angle.width, polar_below_});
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

// Returns whether `x` written in `c` surely takes no more than the
// conversion's own width: a fixed decimal of few enough integer digits, or
// significant digits with an exponent of at most two digits.
template <class T>
bool fits(T x, Conversion c) {
    const T a = x < 0 ? -x : x;
    if (c.type == 'f') {
        static constexpr double kBounds[] = {0, 9, 99, 999, 9999, 99999, 999999};  // 10^n - 1
        const int n = c.width - c.precision - 2;
        return n >= 1 && n <= 6 && a < kBounds[n];
    }
    return c.width > 0 && (a == 0 || (a >= T(1e-99) && a < T(1e99)));
}

// Returns the columns `x` takes in the fixed decimals of `c`, found without
// writing it, or -1 where that is not sure: a value close below a power of
// ten may round up to it, and a very large one is written out.
template <class T>
int fixed_columns(T x, Conversion c) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (c.type != 'f' || !std::isfinite(x)) return -1;
    const double a = std::fabs(static_cast<double>(x));
    int digits = 1;  // of the integer part: "0.25" has one
    while (digits < 22 && a >= kPowers[digits]) ++digits;
    if (digits == 22 || a >= kPowers[digits] - 1) return -1;
    return (std::signbit(x) ? 1 : 0) + digits + 1 + c.precision;
}

template <class T>
bool Display::fits_as_written(Line kind, complex::BasicValue<T> v) const {
    // Without polar columns only parts too wide to share a line matter, and
    // parts below 10^19 share one where the line's shape leaves room for the
    // widest such part (kind_fits_).
    return !polar_ && kind_fits_[static_cast<int>(kind)] && std::fabs(static_cast<double>(v.re)) < 1e19 &&
           std::fabs(static_cast<double>(v.im)) < 1e19;
}

template <class T>
Display::Shown<T> Display::shown(const console::Console& con, Line kind, complex::BasicValue<T> v,
                                 std::string& texts) const {
    const Conversions& c = conversions_[static_cast<int>(kind)];
    const Conversion conversions[] = {c.re, c.im, c.re, c.angle};
    Shown<T> s;
    s.numbers[0] = v.re;
    s.numbers[1] = v.im;
    if (polar_) {
        s.numbers[2] = complex::magnitude(v.re, v.im);
        s.numbers[3] = complex::angle_degrees(v.re, v.im);
    }
    const int parts = polar_ ? 4 : 2;
    if (fits_as_written(kind, v)) {
        s.columns[0] = c.re.width;
        s.columns[1] = c.im.width;
        return s;
    }
    bool known = true;  // every number's columns known without writing it
    for (int part = 0; part < parts; ++part) {
        const int columns = fits(s.numbers[part], conversions[part]) ? conversions[part].width
                                                                     : fixed_columns(s.numbers[part], conversions[part]);
        s.columns[part] = columns;
        known = known && columns >= 0;
    }
    if (known) return s;
    // Laid out, a number that may be wider is written now, and measured.
    s.formatted = true;
    for (int part = 0; part < parts; ++part) {
        char out[console::kMaxDoubleLength];
        const std::string_view text(out, formatted(s.numbers[part], conversions[part], con.micro(), out));
        s.begin[part] = texts.size();
        s.length[part] = text.size();
        s.columns[part] = static_cast<int>(engineering_ ? con.columns_of(text) : text.size());
        texts += text;
    }
    return s;
}

// Makes the widths of `w` that share a column the widest of them: all of
// them where each number has a line of its own; where the magnitude and the
// angle stand below the parts, the magnitude's with the real part's and the
// angle's with the imaginary part's.
template <class W>
void share_columns(W& w) {
    if (w.split) {
        w.re = w.im = w.magnitude = w.angle = std::max({w.re, w.im, w.magnitude, w.angle});
    } else if (w.below) {
        w.re = w.magnitude = std::max(w.re, w.magnitude);
        w.im = w.angle = std::max(w.im, w.angle);
    }
}

template <class T>
Display::Widths Display::widths(Line kind, std::string_view label, std::span<const Shown<T>> values) const {
    const Shape& shape = shape_of(kind, polar_);
    const Conversions& c = conversions_[static_cast<int>(kind)];
    Widths w{c.re.width, c.im.width, c.re.width, c.angle.width, polar_below_};
    const Widths own = w;
    for (const Shown<T>& s : values) {
        w.re = std::max(w.re, s.columns[0]);
        w.im = std::max(w.im, s.columns[1]);
        w.magnitude = std::max(w.magnitude, s.columns[2]);
        w.angle = std::max(w.angle, s.columns[3]);
    }
    const int parts_end = after(numbers_start(kind, label) + w.re, shape.between) + w.im + 2;
    if (parts_end > kLineWidth) {  // one column for every number
        w.split = true;
        share_columns(w);
        return w;
    }
    if (!polar_) return own;  // without polar columns, a number that fits is as wide as it is
    const int beside = after(after(parts_end, shape.before_magnitude) + w.magnitude, shape.before_angle) + w.angle + 1;
    w.below = w.below || beside > kLineWidth;
    share_columns(w);
    return w;
}

// Returns the wider of each column of `a` and `b`, below where either is.
template <class W>
W widest(const W& a, const W& b) {
    W w{std::max(a.re, b.re), std::max(a.im, b.im), std::max(a.magnitude, b.magnitude), std::max(a.angle, b.angle),
        a.below || b.below, a.split || b.split};
    share_columns(w);
    return w;
}

std::string Display::header_text(const Widths& w) const {
    std::string header(kHeader);
    const int header_end = 16 + static_cast<int>(kHeader.size()) - 3;  // after "\n\t\t", column 16
    if (w.split) return header + "\n";  // each number on a line of its own, as the header's words follow one another
    if (polar_ && !w.below) {
        // "Modulo" and "Angulo" end where the magnitude and the angle of a
        // determinant line end.
        const int magnitude_end = kNumbersStart + w.re + 4 + w.im + 2 + 5 + w.magnitude;
        const int angle_end = magnitude_end + 4 + w.angle;
        header += ending_at("Modulo", magnitude_end, header_end);
        header += ending_at("Angulo", angle_end, magnitude_end);
    }
    header += '\n';
    if (polar_ && w.below) {
        // Below the parts' columns, as the magnitude and the angle are.
        const int magnitude_end = kNumbersStart + w.re, angle_end = magnitude_end + 4 + w.im;
        header += ending_at("Modulo", magnitude_end, 0);
        header += ending_at("Angulo", angle_end, magnitude_end);
        header += '\n';
    }
    return header;
}

void Display::header(console::Console& con, const Widths& w) const {
    const Conversions& d = conversions_[static_cast<int>(Line::determinant)];
    if (w == Widths{d.re.width, d.im.width, d.re.width, d.angle.width, polar_below_}) con.put(header_);
    else con.put(header_text(w));
}

template <class T>
void Display::line(console::Console& con, Line kind, std::string_view label, const Shown<T>& s,
                   std::string_view texts, const Widths& w) const {
    const Shape& shape = shape_of(kind, polar_);
    const Conversions& c = conversions_[static_cast<int>(kind)];
    Conversion re = c.re, im = c.im, magnitude = c.re, angle = c.angle;
    re.width = w.re;
    im.width = w.im;
    magnitude.width = w.magnitude;
    angle.width = w.angle;
    // Laid out, the numbers are written already; otherwise they are
    // written in place.
    const auto print = [&](std::span<const Piece> pieces) {
        if (s.formatted) {
            std::string_view numbers[4];
            for (int k = 0; k < 4; ++k) numbers[k] = texts.substr(s.begin[k], s.length[k]);
            con.print_formatted(pieces, numbers, s.columns);
        }
        else con.print_values(pieces, std::span<const T>(s.numbers));
    };
    // Where a number goes on a line of its own: the parts' column.
    std::string column;
    if (w.split || w.below) {
        column = "\n";
        if (kind == Line::quotient || kind == Line::value) column.append(label.size() + 3, ' ');  // "Division = "
        else column += "\t\t\t";
    }
    if (w.split) {
        const Piece pieces[] = {{shape.before_label, {}}, {label, {}}, {shape.after_label, re}, {column, im},
                                {" j", {}},               {column, magnitude},             {column, angle}};
        print(std::span<const Piece>(pieces, polar_ ? 7 : 5));
        if (polar_) con.put("°");
        con.put(shape.end);
        return;
    }
    if (!polar_) {
        print(parts_pieces(shape, label, re, im));
        return;
    }
    // The magnitude and the angle beside the parts or below them, and the
    // line's end after the encoded degree sign.
    const Piece pieces[] = {{shape.before_label, {}},
                            {label, {}},
                            {shape.after_label, re},
                            {shape.between, im},
                            {" j", {}},
                            w.below ? Piece{column, magnitude} : Piece{shape.before_magnitude, magnitude},
                            {w.below ? shape.between : shape.before_angle, angle}};
    print(pieces);
    con.put("°");
    con.put(shape.end);
}

template <class T>
void Display::fixed_line(console::Console& con, Line kind, std::string_view label, complex::BasicValue<T> v) const {
    const Conversions& c = conversions_[static_cast<int>(kind)];
    const T values[] = {v.re, v.im};
    con.print_values(parts_pieces(shape_of(kind, polar_), label, c.re, c.im), std::span<const T>(values));
}

template <class T>
void Display::result(console::Console& con, Line kind, std::string_view label, complex::BasicValue<T> v) const {
    if (!lays_out_ || fits_as_written(kind, v)) {
        fixed_line(con, kind, label, v);
        return;
    }
    std::string& texts = texts_;
    texts.clear();
    const Shown<T> s = shown(con, kind, v, texts);
    line(con, kind, label, s, texts, widths(kind, label, std::span<const Shown<T>>(&s, 1)));
}

template <class T>
void Display::determinant(console::Console& con, std::string_view label, const operations::Determinant<T>& d) const {
    static constexpr std::string_view kMinorLabels[] = {"cofactor 11", "cofactor 12", "cofactor 13", "cofactor 14",
                                                        "cofactor 15", "cofactor 16", "cofactor 17", "cofactor 18"};
    const bool minors = d.minors.size() >= 3;
    bool as_written = fits_as_written(Line::determinant, d.value);
    for (int k = 0; minors && k < d.minors.size(); ++k) as_written = as_written && fits_as_written(Line::minor, d.minors[k]);
    if (!lays_out_ || as_written) {
        if (minors) {
            con.put(header_);
            for (int k = 0; k < d.minors.size(); ++k) fixed_line(con, Line::minor, kMinorLabels[k], d.minors[k]);
        }
        con.put(header_);
        fixed_line(con, Line::determinant, label, d.value);
        return;
    }
    std::string& texts = texts_;
    texts.clear();
    const Shown<T> value = shown(con, Line::determinant, d.value, texts);
    Shown<T> shown_minors[complex::kMaxOrder];
    for (int k = 0; minors && k < d.minors.size(); ++k) shown_minors[k] = shown(con, Line::minor, d.minors[k], texts);
    const std::span<const Shown<T>> all_minors(shown_minors, minors ? static_cast<std::size_t>(d.minors.size()) : 0);
    Widths w = widths(Line::determinant, label, std::span<const Shown<T>>(&value, 1));
    if (minors) {
        w = widest(w, widths(Line::minor, kMinorLabels[0], all_minors));
        header(con, w);
        for (std::size_t k = 0; k < all_minors.size(); ++k)
            line(con, Line::minor, kMinorLabels[k], all_minors[k], texts, w);
    }
    header(con, w);
    line(con, Line::determinant, label, value, texts, w);
}

template <class T>
void Display::unknowns(console::Console& con, const complex::BasicVector<T>& x) const {
    static constexpr std::string_view kLabels[] = {"Variable 1", "Variable 2", "Variable 3", "Variable 4",
                                                   "Variable 5", "Variable 6", "Variable 7", "Variable 8"};
    bool as_written = true;
    for (int k = 0; k < x.size(); ++k) as_written = as_written && fits_as_written(Line::unknown, x[k]);
    if (!lays_out_ || as_written) {
        con.put(header_);
        for (int k = 0; k < x.size(); ++k) fixed_line(con, Line::unknown, kLabels[k], x[k]);
        return;
    }
    std::string& texts = texts_;
    texts.clear();
    Shown<T> values[complex::kMaxOrder];
    for (int k = 0; k < x.size(); ++k) values[k] = shown(con, Line::unknown, x[k], texts);
    const std::span<const Shown<T>> all(values, static_cast<std::size_t>(x.size()));
    const Widths w = widths(Line::unknown, kLabels[0], all);
    header(con, w);
    for (std::size_t k = 0; k < all.size(); ++k) line(con, Line::unknown, kLabels[k], all[k], texts, w);
}

template <class T>
void Display::echo(console::Console& con, std::span<const complex::BasicValue<T>> values, int order) const {
    constexpr std::size_t kMost = complex::kMaxOrder * complex::kMaxOrder;
    assert(values.size() <= kMost);
    const std::size_t lists = polar_ ? 4 : 2;
    T parts[4][kMost];
    for (std::size_t k = 0; k < values.size(); ++k) {
        parts[0][k] = values[k].re;
        parts[1][k] = values[k].im;
        if (!polar_) continue;
        parts[2][k] = complex::magnitude(values[k].re, values[k].im);
        parts[3][k] = complex::angle_degrees(values[k].re, values[k].im);
    }
    const Conversion conversions[] = {conversion(3, 3), conversion(3, 3), conversion(3, 3), angle_conversion(3, 3)};
    const bool rows = order >= 4;
    if (!lays_out_ && !rows) {  // each list on a line, as the conversions write it
        for (std::size_t list = 0; list < lists; ++list) {
            con.put(kEchoLabels[list]);
            const Piece value[] = {{"", conversions[list]}, {",", {}}};
            for (std::size_t k = 0; k < values.size(); ++k)
                con.print_values(value, std::span<const T>(&parts[list][k], 1));
            con.put(")\n");
        }
        return;
    }
    std::string& texts = texts_;  // every value as written, one after another
    texts.clear();
    std::size_t begin[4][kMost + 1];
    // With polar columns, or a row a line, each value takes the width of the
    // widest of its column: of its place in every list, or of its column of
    // the matrix; otherwise each is as wide as it is. The values are written
    // out first only where some width is not known without it.
    const bool aligned = polar_ || rows;
    int columns[4][kMost];
    bool known = true;
    for (std::size_t list = 0; known && list < lists; ++list)
        for (std::size_t k = 0; known && k < values.size(); ++k) {
            const Conversion c = conversions[list];
            columns[list][k] = fits(parts[list][k], c) && aligned ? c.width : fixed_columns(parts[list][k], c);
            known = columns[list][k] >= 0;
        }
    for (std::size_t list = 0; !known && list < lists; ++list)
        for (std::size_t k = 0; k < values.size(); ++k) {
            char out[console::kMaxDoubleLength];
            const std::string_view text(out, formatted(parts[list][k], conversions[list], con.micro(), out));
            begin[list][k] = texts.size();
            texts += text;
            columns[list][k] = static_cast<int>(engineering_ ? con.columns_of(text) : text.size());
        }
    int widths[kMost] = {};
    for (std::size_t list = 0; aligned && list < lists; ++list)
        for (std::size_t k = 0; k < values.size(); ++k) {
            const std::size_t column = rows ? k % static_cast<std::size_t>(order) : k;
            widths[column] = std::max({widths[column], conversions[list].width, columns[list][k]});
        }
    for (std::size_t list = 0; list < lists; ++list) {
        con.put(kEchoLabels[list]);
        int column = kEchoStart;
        for (std::size_t k = 0; k < values.size(); ++k) {
            const std::size_t place = rows ? k % static_cast<std::size_t>(order) : k;
            Conversion c = conversions[list];
            if (aligned) c.width = widths[place];
            const int taken = std::max(c.width, columns[list][k]) + 1;
            const bool last = k + 1 == values.size();
            if (rows && k > 0 && place == 0) {  // a row a line, under the first
                con.put("\n               ");
                column = kEchoStart;
            } else if (column > kEchoStart && column + taken + (last ? 1 : 0) > kLineWidth) {
                con.put(rows ? "\n                 " : "\n               ");  // a row's rest further in
                column = kEchoStart + (rows ? 2 : 0);
            }
            const Piece value[] = {{"", c}, {",", {}}};
            if (known) {
                con.print_values(value, std::span<const T>(&parts[list][k], 1));
            } else {
                const std::size_t end = k + 1 < values.size() ? begin[list][k + 1]
                                        : list + 1 < lists    ? begin[list + 1][0]
                                                              : texts.size();
                const std::string_view number = std::string_view(texts).substr(begin[list][k], end - begin[list][k]);
                con.print_formatted(value, std::span<const std::string_view>(&number, 1),
                                    std::span<const int>(&columns[list][k], 1));
            }
            column += taken;
        }
        con.put(")\n");
    }
}

template <class T>
std::string Display::text(Line kind, complex::BasicValue<T> v, int part) const {
    const Conversions& conversions = conversions_[static_cast<int>(kind)];
    const Conversion c = part == 1 ? conversions.im : part == 3 ? conversions.angle : conversions.re;
    const T x = part == 0 ? v.re : part == 1 ? v.im : part == 2 ? complex::magnitude(v.re, v.im)
                                                               : complex::angle_degrees(v.re, v.im);
    char out[console::kMaxDoubleLength];
    return std::string(out, formatted(x, c, "µ", out));
}

void Display::message(console::Console& con, std::string_view text) const {
    con.put("\n\t");
    if (!lays_out_) {
        con.put(text);
        con.put("\n");
        return;
    }
    constexpr int kTab = 8;
    int column = kTab;
    bool first = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        const int width = columns_of_text(word);
        if (!first && column + 1 + width > kLineWidth) {
            con.put("\n\t");
            column = kTab;
        } else if (!first) {
            con.put(" ");
            ++column;
        }
        con.put(word);
        column += width;
        first = false;
        at = end + 1;
    }
    con.put("\n");
}

// Floats, and doubles with --double.
#define DETCOMPLEJOS_DISPLAY_OF(T)                                                                             \
    template void Display::result(console::Console&, Line, std::string_view, complex::BasicValue<T>) const;    \
    template void Display::determinant(console::Console&, std::string_view, const operations::Determinant<T>&) \
        const;                                                                                                 \
    template void Display::unknowns(console::Console&, const complex::BasicVector<T>&) const;                 \
    template void Display::echo(console::Console&, std::span<const complex::BasicValue<T>>, int) const;       \
    template std::string Display::text(Line, complex::BasicValue<T>, int) const;
DETCOMPLEJOS_DISPLAY_OF(float)
DETCOMPLEJOS_DISPLAY_OF(double)
#undef DETCOMPLEJOS_DISPLAY_OF

}  // namespace dialogue
