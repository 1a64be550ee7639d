// The plain forms of a token: numbers and whole values, independent of
// locale.
//
// A number is an optional sign, digits with an optional point and fraction
// (at least one digit in all) and an optional exponent; it becomes the
// nearest float. Where a real part is expected, a token is a number, or a
// whole complex value with a unit `j`, `i`, `J` or `I` ("3+4j", "4-J3", "3+j", "-2.5j",
// "-j6"), or a phasor: a magnitude, an angle mark ("<", "@" or "∠"), an
// angle in degrees and an optional "°". A token is UTF-8 text. Where an
// imaginary part is expected, a token is a number, which may carry the unit
// before or after it ("4j", "j4", "-j"). Anything else, or a magnitude beyond
// the float range, is no token of these forms.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace complex {

// Returns whether `c` is a decimal digit.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns whether `c` is an imaginary unit, in either case.
inline bool is_unit(char c) { return c == 'j' || c == 'i' || c == 'J' || c == 'I'; }

// A number of the grammar above as it stands at the start of a text.
struct ScannedNumber {
    std::size_t length = 0;   // the characters it takes; 0 where no number starts
    std::string_view sign;    // "+", "-", or empty
    std::string_view digits;  // the digits with their point, without the sign and the exponent
    long exponent = 0;        // the exponent's value; from 1 000 000 on its magnitude grows no further
};

// Returns the longest number of the grammar at the start of `text`, signed
// only where `with_sign`: an exponent belongs to it only with a digit.
ScannedNumber scan_number(std::string_view text, bool with_sign);

// Returns the decimal order of the first significant digit of `digits`
// (digits with an optional point): how many digits from it stand before the
// point, or minus how many zeros stand between the point and it; 0 when
// every digit is a zero.
long decimal_order(std::string_view digits);

// Returns the nearest `T` (float, or double) to a whole token, or nothing
// when the token is no number of the grammar above or its magnitude
// overflows a `T`.
template <class T = float>
std::optional<T> parse_number(std::string_view token);

// What a token gives: one part, or a whole value as its two parts or as its
// magnitude and angle in degrees.
enum class EntryKind { part, rectangular, polar };

template <class T>
struct BasicEntry {
    using Kind = EntryKind;
    Kind kind = Kind::part;
    T first = 0;   // the part; the real part; the magnitude
    T second = 0;  // the imaginary part; the angle
    friend bool operator==(const BasicEntry&, const BasicEntry&) = default;
};

using Entry = BasicEntry<float>;

// Which part of a value a token is expected to give.
enum class Expect { real_part, imaginary_part };

// The characters beyond ASCII that a token may hold, in UTF-8.
inline constexpr std::string_view kAngleMark = "∠";
inline constexpr std::string_view kDegreeSign = "°";
inline constexpr std::string_view kOrdinalSign = "º";  // the Spanish keyboard's key, read as "°"
inline constexpr std::string_view kMinusSign = "−";    // read as "-"
inline constexpr std::string_view kMicroSign = "µ";    // the prefix of 10^-6
inline constexpr std::string_view kMu = "μ";           // the Greek letter, the same prefix
inline constexpr std::string_view kPi = "π";

// Returns what the whole token `token` gives where `expect`ed, or nothing
// when it fits none of the forms or a number of it overflows a float.
template <class T = float>
std::optional<BasicEntry<T>> parse_entry(std::string_view token, Expect expect);

}  // namespace complex
