// Checked printf-style formats: "%W.Pf" takes a float, "%d" an int.
//
// A `Format` is checked and parsed when the program is compiled: every
// conversion must be one of the two above, match its argument's type, and
// the text must be ASCII (texts with other characters go through the encoder
// instead). What is left to do at run time is copying and converting.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace console {

// The longest text one formatted print may write; every Format is checked
// against it.
inline constexpr std::size_t kMaxPrintedLength = 2048;

// The most one conversion writes: a width of at most 40, or the 330
// characters of a double with 17 decimals.
inline constexpr std::size_t kMaxConversionLength = 330;

struct Conversion {
    char type = 0;    // 'f', 'g', 'e' (engineering) or 'd'; 0 for none
    int width = 0;
    int precision = 0;
    std::size_t length = 0;  // characters from '%' to the type, both included
};

// Returns the conversion that starts at the '%' at `text[at]`; type 0 when
// it is not one the program knows.
constexpr Conversion parse_conversion(std::string_view text, std::size_t at) {
    Conversion c;
    std::size_t i = at + 1;
    auto number = [&](int& into) {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') into = into * 10 + (text[i++] - '0');
    };
    number(c.width);
    if (i < text.size() && text[i] == '.') {
        ++i;
        number(c.precision);
        if (i < text.size() && text[i] == 'f' && c.precision <= 9 && c.width <= 40) c.type = 'f';
    } else if (i < text.size() && text[i] == 'd' && c.width == 0) {
        c.type = 'd';
    }
    c.length = i + 1 - at;
    return c;
}

template <class T>
constexpr char conversion_for() {
    if constexpr (std::is_same_v<T, float>) return 'f';
    else if constexpr (std::is_same_v<T, int>) return 'd';
    else return '?';
}

// A stretch of a format: text to copy, then a conversion (type 0 in a piece
// that is text only, as the last one is).
struct Piece {
    std::string_view text;
    Conversion conversion;
};

template <class... Args>
class Format {
public:
    template <std::size_t N>
    consteval Format(const char (&format)[N]) {
        const std::string_view text(format, N - 1);
        constexpr char expected[] = {conversion_for<Args>()..., 0};
        std::size_t count = 0, start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (static_cast<unsigned char>(text[i]) >= 0x80) not_ascii();
            if (text[i] != '%') continue;
            const Conversion c = parse_conversion(text, i);
            if (c.type == 0 || count >= sizeof...(Args) || c.type != expected[count]) bad_conversion();
            pieces_[count++] = {text.substr(start, i - start), c};
            i += c.length - 1;
            start = i + 1;
        }
        if (count != sizeof...(Args)) wrong_argument_count();
        pieces_[count] = {text.substr(start), {}};
        if (text.size() + count * kMaxConversionLength > kMaxPrintedLength) too_long();
    }

    // Returns the pieces, the last one text only.
    constexpr std::span<const Piece> pieces() const { return pieces_; }

private:
    // Called only in a failing check: each stops the compilation with its name.
    static void not_ascii() {}
    static void bad_conversion() {}
    static void wrong_argument_count() {}
    static void too_long() {}

    std::array<Piece, sizeof...(Args) + 1> pieces_{};
};

}  // namespace console
