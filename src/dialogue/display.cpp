/*
 * Turns complex values into the text of results, echoes and reports. The constructor settles a
 * notation for each kind of line and each part, and the const methods then only read them. On the
 * way to the console a value passes through as_shown(), part_of() and cell(), which writes its
 * characters into a Texts; row() gathers such cells, and the layout functions receive them along
 * with that same Texts. text() and number() use the same notations but return one part by itself,
 * unpadded.
 */
#include "dialogue/display.hpp"

#include <cassert>
#include <cmath>
#include <type_traits>

#include "complex/polar.hpp"
#include "console/number_format.hpp"

namespace dialogue {
namespace {

// The width of a padded column by default: "%6.2f".
constexpr int kFixedWidth = 6;

// The fixed conversions of the parts of a line: "%6.2f" is {6, 2}.
struct Fixed {
    // A width of 3 pads nothing, since even 0.00 has four characters; notation() takes a width
    // above 3 as the mark of a padded column.
    int width, precision;
};

// The fixed conversions of each kind of line, real part then imaginary
// part, indexed by Line; the magnitude and the angle take the real part's.
constexpr Fixed kFixed[][2] = {
    {{6, 2}, {6, 2}}, {{6, 2}, {6, 3}}, {{3, 2}, {3, 2}}, {{3, 2}, {3, 2}}, {{3, 2}, {3, 2}},
};

// An unknown's line with polar columns: a determinant's, so that its
// numbers stand under the header.
constexpr Fixed kAlignedUnknown[2] = {{6, 2}, {6, 2}};

// The fixed conversion of every number of an echo: "%3.3f".
constexpr Fixed kEcho = {3, 3};

// Indexed by the minor's place in the first row, so there must be a label for each order up to
// complex::kMaxOrder.
constexpr std::string_view kMinorLabels[] = {"cofactor 11", "cofactor 12", "cofactor 13", "cofactor 14",
                                             "cofactor 15", "cofactor 16", "cofactor 17", "cofactor 18"};
// Indexed by the unknown's place in the solution, with the same need for a label up to
// complex::kMaxOrder.
constexpr std::string_view kUnknownLabels[] = {"Variable 1", "Variable 2", "Variable 3", "Variable 4",
                                               "Variable 5", "Variable 6", "Variable 7", "Variable 8"};

// Returns number `part` of `v`.
template <class T>
T part_of(complex::BasicValue<T> v, Part part) {
    // Whatever is not one of the first three parts is taken as the angle, so a new Part needs a
    // case of its own here.
    switch (part) {
    case Part::re: return v.re;
    case Part::im: return v.im;
    case Part::magnitude: return complex::magnitude(v.re, v.im);
    default: return complex::angle_degrees(v.re, v.im);
    }
}

// The order matters: echo() takes the first two for rectangular output and all four for polar, and
// uses the same position in this array to index echo_, which is filled by index(part). Both must
// agree.
constexpr Part kParts[] = {Part::re, Part::im, Part::magnitude, Part::angle};

}  // namespace

// Members are initialised in the order the class declares them, so digits_ must come before
// frame_, and frame_ before echo_limit_. A digits_ of 0 means the fixed conversions; engineering
// notation without a digit count gets 4, which makes the padded columns 4 + 6 = 10 wide.
Display::Display(const settings::Settings& settings)
    : digits_(settings.digits > 0 ? settings.digits : settings.engineering ? 4 : 0),
      engineering_(settings.engineering),
      unsigned_zero_(settings.lays_out() || !settings.report.empty()),
      frame_{settings.line_width(), settings.polar, digits_ > 0 ? digits_ + kFixedWidth : kFixedWidth},
      echo_limit_(frame_.limit > 0 ? frame_.limit : settings::Settings::kDefaultColumns) {
    assert(digits_ >= 0 && digits_ <= 17);
    // Runs only after the initialisers, because notation() and angle_notation() read digits_,
    // engineering_ and frame_.
    const auto set = [this](Notation* of, const Fixed& re, const Fixed& im) {
        of[index(Part::re)] = of[index(Part::magnitude)] = notation(re.width, re.precision);
        of[index(Part::im)] = notation(im.width, im.precision);
        of[index(Part::angle)] = angle_notation(re.width, re.precision);
    };
    // The bound is the number of rows in kFixed, and each index is also a Line value, so a new
    // kind of line needs a row there and a higher bound here.
    for (int kind = 0; kind < 5; ++kind) {
        const bool aligned = settings.polar && static_cast<Line>(kind) == Line::unknown;
        const Fixed* fixed = aligned ? kAlignedUnknown : kFixed[kind];
        set(notations_[kind], fixed[0], fixed[1]);
    }
    set(echo_, kEcho, kEcho);
}

// With 4 digits, {6, 2} becomes a column 10 wide and {3, 2} an unpadded one, both with precision
// 4; the fixed precision is then ignored. With digits_ at 0 the pair is used as it stands.
Display::Notation Display::notation(int width, int precision) const {
    if (digits_ == 0) return {'f', width, precision};
    // Significant digits: a column that pads keeps room for them.
    return {engineering_ ? 'e' : 'g', width > 3 ? frame_.padded : 0, digits_};
}

Display::Notation Display::angle_notation(int width, int precision) const {
    // Angles are degrees, never with a prefix.
    if (!engineering_) return notation(width, precision);
    // Same digits and padding as the other parts, but in general notation even when those are in
    // engineering notation.
    return {'g', width > 3 ? frame_.padded : 0, digits_};
}

template <class T>
complex::BasicValue<T> Display::as_shown(complex::BasicValue<T> v) const {
    // Negative zero compares equal to 0, so the assignment drops its sign; a tiny negative value
    // is left alone. Callers do this before part_of(), so the magnitude and the angle are also
    // computed from the unsigned zeros.
    if (unsigned_zero_) {
        if (v.re == 0) v.re = 0;
        if (v.im == 0) v.im = 0;
    }
    return v;
}

// Writes `x` in `n` at `out`, which has room for kMaxDoubleLength
// characters; returns its length.
template <class T>
std::size_t written(T x, char type, int precision, char* out) {
    // The precision counts decimals for 'f' and significant digits for the other types.
    switch (type) {
    case 'f': return console::format_fixed(x, precision, out);
    case 'g': return console::format_general(x, precision, out);
    default: return console::format_engineering(x, precision, "µ", out);
    }
}

// Returns the most bytes `x` in a notation of `type` may take.
template <class T>
std::size_t most_written(char type) {
    // cell() reserves this much before writing, so the bound has to cover whatever written() can
    // produce for the same type. For floats, 'e' shares the bound of 'g'.
    if constexpr (std::is_same_v<T, double>) return console::kMaxDoubleLength;
    else return type == 'f' ? console::kMaxFixedLength : console::kMaxGeneralLength;
}

// The console as where laid-out text goes.
class OnConsole final : public Out {
public:
    // Keeps a reference only, so the console must outlive this object; the methods below create
    // one for a single layout call.
    explicit OnConsole(console::Console& con) : con_(con) {}
    void write(std::string_view text) override { con_.show(text); }

private:
    console::Console& con_;
};

template <class T>
Cell Display::cell(Texts& texts, T x, Notation n) const {
    // keep() is given the length but not the pointer, so it must follow the next() that reserved
    // the room, with no other number begun in between. The columns are passed apart from the bytes
    // because µ takes two bytes in UTF-8, and padding by bytes would shift the column.
    char* const out = texts.next(most_written<T>(n.type));
    const std::size_t length = written(x, n.type, n.precision, out);
    // Only engineering notation writes a character beyond ASCII: µ.
    const int columns = n.type == 'e' ? column_after(0, std::string_view(out, length)) : static_cast<int>(length);
    return texts.keep(length, columns, n.width);
}

template <class T>
std::string Display::text(Line kind, complex::BasicValue<T> v, Part part) const {
    // The notation's width is left unused: the string holds the bare number.
    const Notation n = notations_[static_cast<int>(kind)][index(part)];
    char out[console::kMaxDoubleLength];
    return std::string(out, written(part_of(as_shown(v), part), n.type, n.precision, out));
}

template <class T>
Number Display::number(Line kind, complex::BasicValue<T> v, Part part) const {
    const Notation n = notations_[static_cast<int>(kind)][static_cast<int>(part)];
    const T x = part_of(as_shown(v), part);
    char out[console::kMaxDoubleLength];
    // Infinities and NaN have no digits, so they return an empty text and flags instead. The sign
    // flag is set for negative infinity alone, since a NaN may carry a sign bit that means
    // nothing.
    if (!std::isfinite(x)) return {"", 0, false, std::signbit(x) && !std::isnan(x), std::isnan(x)};
    console::Scaled s;
    switch (n.type) {
    case 'f': s.length = console::format_fixed(x, n.precision, out); break;
    case 'g': s = console::format_general_scaled(x, n.precision, out); break;
    default: s = console::format_engineering_scaled(x, n.precision, out); break;
    }
    // The exponent travels beside the digits instead of being written into them.
    return {std::string(out, s.length), s.exponent};
}

template <class T>
Row Display::row(Texts& texts, Line kind, std::string_view label, complex::BasicValue<T> v) const {
    const complex::BasicValue<T> shown = as_shown(v);
    Row r;
    r.kind = kind;
    r.label = label;
    for (const Part part : kParts) {
        const Notation n = notations_[static_cast<int>(kind)][index(part)];
        const bool written = frame_.polar || part == Part::re || part == Part::im;
        // Without polar columns the magnitude and the angle are not computed; their cells have no
        // text but keep the width of their notation.
        r.numbers[index(part)] = written ? cell(texts, part_of(shown, part), n) : Cell{0, 0, 0, n.width};
    }
    return r;
}

template <class T>
void Display::result(console::Console& con, Line kind, std::string_view label, complex::BasicValue<T> v) const {
    Texts texts;
    const Row line = row(texts, kind, label, v);
    // The group and its span only view locals, which must live until the layout call returns.
    const Group group{false, std::span<const Row>(&line, 1)};
    OnConsole out(con);
    lay_out_results(std::span<const Group>(&group, 1), texts, frame_, out);
}

template <class T>
void Display::determinant(console::Console& con, std::string_view label, const operations::Determinant<T>& d) const {
    // Fewer than three minors are not shown, so a 2x2 determinant is a single line.
    const int minors = d.minors.size() >= 3 ? d.minors.size() : 0;
    Texts texts;
    Row lines[complex::kMaxOrder + 1];
    for (int k = 0; k < minors; ++k) lines[k] = row(texts, Line::minor, kMinorLabels[k], d.minors[k]);
    lines[minors] = row(texts, Line::determinant, label, d.value);
    const std::span<const Row> all(lines, static_cast<std::size_t>(minors) + 1);
    // With three minors, rows 0 to 2 form the first group and row 3, the determinant, the second.
    // Without minors the first group would be empty, so the call below starts at the second.
    const Group groups[] = {{true, all.first(static_cast<std::size_t>(minors))}, {true, all.last(1)}};
    OnConsole out(con);
    lay_out_results(minors > 0 ? std::span<const Group>(groups) : std::span<const Group>(groups + 1, 1), texts, frame_,
                    out);
}

template <class T>
void Display::unknowns(console::Console& con, const complex::BasicVector<T>& x) const {
    Texts texts;
    Row lines[complex::kMaxOrder];
    // The row array and the labels both bound the size of `x`, which is not checked here.
    for (int k = 0; k < x.size(); ++k) lines[k] = row(texts, Line::unknown, kUnknownLabels[k], x[k]);
    const Group group{true, std::span<const Row>(lines, static_cast<std::size_t>(x.size()))};
    OnConsole out(con);
    lay_out_results(std::span<const Group>(&group, 1), texts, frame_, out);
}

template <class T>
void Display::echo(console::Console& con, std::span<const complex::BasicValue<T>> values, int order) const {
    constexpr std::size_t kMost = complex::kMaxOrder * complex::kMaxOrder;
    assert(values.size() <= kMost);
    const int lists = frame_.polar ? 4 : 2;
    Texts texts;
    // Cells lie list by list: all real parts, then all imaginary parts, then with polar output the
    // magnitudes and the angles. With 4 values, the imaginary part of value 1 is at 1 * 4 + 1 = 5.
    // The array has room for four lists of the largest matrix, a size that only the assertion
    // above checks.
    Cell cells[4 * kMost];
    for (int list = 0; list < lists; ++list)
        for (std::size_t k = 0; k < values.size(); ++k)
            cells[static_cast<std::size_t>(list) * values.size() + k] =
                cell(texts, part_of(as_shown(values[k]), kParts[list]), echo_[list]);
    // A matrix a row a line keeps within a width even where nothing else does.
    const int limit = order >= 4 ? echo_limit_ : frame_.limit;
    OnConsole out(con);
    lay_out_echo(std::span<const Cell>(cells, static_cast<std::size_t>(lists) * values.size()), texts, lists, order,
                 limit, out);
}

void Display::message(console::Console& con, std::string_view text) const {
    con.show(lay_out_message(text, frame_.limit));
}

// Floats, and doubles with --double.
#define DETCOMPLEJOS_DISPLAY_OF(T)                                                                             \
    template void Display::result(console::Console&, Line, std::string_view, complex::BasicValue<T>) const;    \
    template void Display::determinant(console::Console&, std::string_view, const operations::Determinant<T>&) \
        const;                                                                                                 \
    template void Display::unknowns(console::Console&, const complex::BasicVector<T>&) const;                 \
    template void Display::echo(console::Console&, std::span<const complex::BasicValue<T>>, int) const;       \
    template complex::BasicValue<T> Display::as_shown(complex::BasicValue<T>) const;                          \
    template std::string Display::text(Line, complex::BasicValue<T>, Part) const;                            \
    template Number Display::number(Line, complex::BasicValue<T>, Part) const;
// The templates are defined in this file, so other files can link only to the instantiations made
// here. A further number type needs its own line, and a further public template an entry in the
// macro; cell() and row() are instantiated through their callers.
DETCOMPLEJOS_DISPLAY_OF(float)
DETCOMPLEJOS_DISPLAY_OF(double)
#undef DETCOMPLEJOS_DISPLAY_OF

}  // namespace dialogue
