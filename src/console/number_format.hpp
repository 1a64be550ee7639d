// The number formats of the output: "%.Pf" and "%.Pg" of a float or a
// double, exactly as printf writes them (rounded to nearest, ties to even,
// on the exact binary value), and engineering notation with an SI prefix.
// Each is written from the value's exact digits, without the large tables
// of the general floating-point formatters.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// The longest text `format_fixed` writes: sign, 39 integer digits, point and
// nine decimals.
inline constexpr std::size_t kMaxFixedLength = 50;

// Writes `value` with `precision` (0 to 9) decimals into `out`, which has
// room for kMaxFixedLength characters (bytes after the text's end may be
// overwritten); returns the text's length.
std::size_t format_fixed(float value, int precision, char* out);

// The first significant digits of a float's exact value, rounded to
// nearest, ties to even, and the decimal exponent of the first: the value
// is d.ddd * 10^exponent (all zeros and exponent 0 for zero).
struct Significant {
    char digits[17];
    int exponent = 0;
};

// Returns the `count` (1 to 17) first significant digits of |`value`|, a
// finite float or double.
Significant significant_digits(float value, int count);
Significant significant_digits(double value, int count);

// The longest text the double conversions write: sign, 309 integer digits,
// point and 17 decimals, or 17 significant digits and an exponent.
inline constexpr std::size_t kMaxDoubleLength = 330;

// Writes a double as its float namesakes write a float, with up to 17
// digits; `out` has room for kMaxDoubleLength characters (bytes after the
// text's end may be overwritten).
std::size_t format_fixed(double value, int precision, char* out);
std::size_t format_general(double value, int precision, char* out);
std::size_t format_engineering(double value, int precision, std::string_view micro, char* out);

// The longest text `format_general` writes: "-1.23456789e-45".
inline constexpr std::size_t kMaxGeneralLength = 16;

// Writes `value` as "%.Pg" does, with `precision` (1 to 9) significant digits,
// into `out`, which has room for kMaxGeneralLength characters (bytes after
// the text's end may be overwritten); returns the text's length.
std::size_t format_general(float value, int precision, char* out);

// Writes `value` in engineering notation with `precision` (1 to 9)
// significant digits into `out`, which has room for kMaxGeneralLength
// characters: the exponent a multiple of 3, as an SI prefix right after the
// digits ("3.079m", "-672.5µ", "1.000k", "123k"), `micro` standing for µ;
// beyond the prefixes "e" and the exponent ("340.3e36"). NaNs and infinities
// as `format_fixed` writes them. Bytes after the text's end may be
// overwritten. Returns the text's length.
std::size_t format_engineering(float value, int precision, std::string_view micro, char* out);

// A number written as its sign and digits, and the power of ten they stand
// with: the text's length, and the exponent (0 where there is none).
struct Scaled {
    std::size_t length = 0;
    int exponent = 0;
};

// Write `value` as `format_general` and `format_engineering` do, without the
// exponent's "e", the exponent or the prefix, which they return beside the
// digits; "1.5e-07" is 1.5 and -7, "-154.7m" is -154.7 and -3.
Scaled format_general_scaled(float value, int precision, char* out);
Scaled format_general_scaled(double value, int precision, char* out);
Scaled format_engineering_scaled(float value, int precision, char* out);
Scaled format_engineering_scaled(double value, int precision, char* out);

}  // namespace console
