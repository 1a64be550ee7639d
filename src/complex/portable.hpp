// What some standard libraries lack of C++20 and C++17, made of what they
// have: std::bit_cast, and the floating-point std::from_chars (the libc++
// of emscripten has neither). Where the library has them, they are used.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace complex {

// Returns the object of type `To` with the bits of `from`.
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// What from_decimal returns: where the number ended, and an error.
struct DecimalResult {
    const char* end;
    std::errc error;
};

// Puts into `value` the nearest `T` (float or double) to the decimal number
// [begin, end) (an optional '-', digits with an optional point, an optional
// exponent), rounded once, straight to `T`, to the nearest, ties to even;
// result_out_of_range where it overflows `T`, or is nonzero and rounds to zero.
template <class T>
DecimalResult from_decimal(const char* begin, const char* end, T& value) {
#if !(defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars))
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    return {stop, error};
#else
    // strtof and strtod round straight to their own type, as from_chars does
    // (a float read through a double would be rounded twice). The text is
    // only a scanned decimal number: no blanks, no hexadecimal, no names.
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    const std::string text(begin, end);
    char* stop = nullptr;
    errno = 0;
    T read;
    if constexpr (std::is_same_v<T, float>) read = std::strtof(text.c_str(), &stop);
    else read = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return {begin, std::errc::invalid_argument};
    const char* const at = begin + (stop - text.c_str());
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {at, std::errc::result_out_of_range};
    value = read;
    return {at, std::errc{}};
#endif
}

}  // namespace complex
