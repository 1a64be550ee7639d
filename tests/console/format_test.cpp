// Formatted output matches the C library's printf, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/number_format.hpp"

namespace {

// Returns the value an engineering text stands for, read back with its
// prefix as a power of ten, or NaN when the text is not of the form: one to
// three digits before the point, digits after it only where they are
// needed, and a prefix or "e" and a multiple of 3.
double engineering_value(const std::string& text, int precision) {
    static const std::pair<std::string, int> kPrefixes[] = {
        {"y", -24}, {"z", -21}, {"a", -18}, {"f", -15}, {"p", -12}, {"n", -9}, {"µ", -6}, {"m", -3},
        {"k", 3},   {"M", 6},   {"G", 9},   {"T", 12},  {"P", 15},  {"E", 18}, {"Z", 21}, {"Y", 24}};
    std::size_t end = text.find_first_not_of("-0123456789.");
    const std::string mantissa = text.substr(0, end), suffix = text.substr(std::min(end, text.size()));
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa[0] == '-' ? 1 : 0;
    const std::size_t whole = (point == std::string::npos ? mantissa.size() : point) - first;
    const std::size_t digits = mantissa.size() - first - (point == std::string::npos ? 0 : 1);
    if (whole < 1 || whole > 3 || digits != std::max<std::size_t>(whole, static_cast<std::size_t>(precision)) ||
        point == mantissa.size() - 1)
        return NAN;
    int power = 0;
    if (suffix.starts_with("e")) {
        power = std::stoi(suffix.substr(1));
        if (power % 3 != 0 || (power >= -24 && power <= 24)) return NAN;
    } else if (!suffix.empty()) {
        const auto* found = std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                                         [&](const auto& p) { return p.first == suffix; });
        if (found == std::end(kPrefixes)) return NAN;
        power = found->second;
    }
    const double m = std::strtod(mantissa.c_str(), nullptr);
    if (m != 0 && (std::fabs(m) < 1 || std::fabs(m) >= 1000)) return NAN;
    return std::strtod((mantissa + "e" + std::to_string(power)).c_str(), nullptr);
}

TEST(EngineeringFormat, IsTheValueToItsDigitsWithAPrefix) {
    const struct {
        float value;
        int precision;
        const char* text;
    } cases[] = {{3.0794e-3f, 4, "3.079m"}, {-672.5e-6f, 4, "-672.5µ"}, {19.82e9f, 4, "19.82G"},
                 {999.96f, 4, "1.000k"},    {12.3f, 3, "12.3"},       {123e3f, 3, "123k"},
                 {0.0f, 4, "0.000"},        {-0.0f, 4, "-0.000"},     {3.4028235e38f, 4, "340.3e36"},
                 {1e-45f, 4, "1.401e-45"},  {1e5f, 1, "100k"},        {0.00306354f, 6, "3.06354m"},
                 {std::numeric_limits<float>::infinity(), 4, "inf"},   {-NAN, 4, "-nan"},
                 {1e-24f, 4, "1.000y"},     {999.5e24f, 4, "999.5Y"}, {1e27f, 4, "1.000e27"}};
    for (const auto& c : cases) {
        char out[console::kMaxGeneralLength];
        const std::size_t n = console::format_engineering(c.value, c.precision, "µ", out);
        EXPECT_EQ(std::string(out, n), c.text) << c.value;
    }
}

TEST(EngineeringFormat, ReadsBackAsTheRoundedValueOnEveryKindOfDouble) {
    std::mt19937_64 random(4);
    for (int n = 0; n < 60000; ++n) {
        double v = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (n % 3 == 1) v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 400) - 250);
        if (std::isnan(v) || std::isinf(v)) continue;
        const int precision = 1 + static_cast<int>(random() % 17);
        char out[console::kMaxDoubleLength];
        const std::string text(out, console::format_engineering(v, precision, "µ", out));
        char rounded[64];
        std::snprintf(rounded, sizeof rounded, "%.*e", precision - 1, v);
        EXPECT_EQ(engineering_value(text, precision), std::strtod(rounded, nullptr)) << v << " " << text;
    }
}

TEST(EngineeringFormat, ReadsBackAsTheRoundedValueOnEveryKindOfFloat) {
    std::mt19937 random(3);
    for (int n = 0; n < 60000; ++n) {
        // Any bit pattern, subnormals among them, and values next to the
        // powers of ten where a prefix changes or the digits carry.
        float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (n % 3 == 1) v = std::nextafter(std::pow(10.0f, static_cast<float>(random() % 70) - 40), 0.0f);
        if (n % 3 == 2) v = static_cast<float>(std::pow(10.0, static_cast<double>(random() % 60) - 30) * 999.95);
        if (std::isnan(v) || std::isinf(v)) continue;
        const int precision = 1 + static_cast<int>(random() % 9);
        char out[console::kMaxGeneralLength];
        const std::string text(out, console::format_engineering(v, precision, "µ", out));
        char rounded[64];
        std::snprintf(rounded, sizeof rounded, "%.*e", precision - 1, static_cast<double>(v));
        EXPECT_EQ(engineering_value(text, precision), std::strtod(rounded, nullptr)) << v << " " << text;
    }
}

// Returns the SI prefix (µ as "µ") or the "e" and exponent that stand for
// 10^`exponent`, as engineering notation writes it after its digits.
std::string engineering_suffix(int exponent) {
    static const char* const kPrefixes[] = {"y", "z", "a", "f", "p", "n", "µ", "m", "", "k", "M", "G", "T", "P", "E", "Z", "Y"};
    if (exponent >= -24 && exponent <= 24) return kPrefixes[(exponent + 24) / 3];
    std::string suffix = "e";
    suffix += std::to_string(exponent);
    return suffix;
}

// Returns the "e" and signed two-digit exponent of "%g" for 10^`exponent`,
// none for 0.
std::string general_suffix(int exponent, bool exponent_form) {
    if (!exponent_form) return "";
    const int size = exponent < 0 ? -exponent : exponent;
    std::string suffix = exponent < 0 ? "e-" : "e+";
    if (size < 10) suffix += '0';
    suffix += std::to_string(size);
    return suffix;
}

// The pieces of a number (its digits, and the power of ten they stand with)
// make the text of the same notation, on floats and doubles of every kind.
template <class T>
void expect_pieces_make_the_text(T v, int precision) {
    char whole[console::kMaxDoubleLength], digits[console::kMaxDoubleLength];
    const std::string engineering(whole, console::format_engineering(v, precision, "µ", whole));
    const console::Scaled e = console::format_engineering_scaled(v, precision, digits);
    EXPECT_EQ(std::string(digits, e.length) + engineering_suffix(e.exponent), engineering) << v;
    EXPECT_EQ(e.exponent % 3, 0) << v;
    const std::string general(whole, console::format_general(v, precision, whole));
    const console::Scaled g = console::format_general_scaled(v, precision, digits);
    const bool exponent_form = general.find('e') != std::string::npos;
    EXPECT_EQ(std::string(digits, g.length) + general_suffix(g.exponent, exponent_form), general) << v;
    if (!exponent_form) {
        EXPECT_EQ(g.exponent, 0) << v;
    }
}

TEST(ScaledFormat, ItsPiecesMakeTheTextOfItsNotation) {
    std::mt19937_64 random(9);
    for (int n = 0; n < 40000; ++n) {
        const auto bits = static_cast<std::uint64_t>(random());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const double d = n % 2 ? std::bit_cast<double>(bits) : std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 300) - 200);
        if (std::isfinite(f)) expect_pieces_make_the_text(f, 1 + static_cast<int>(bits % 9));
        if (std::isfinite(d)) expect_pieces_make_the_text(d, 1 + static_cast<int>(bits % 17));
    }
    for (const float edge : {0.0f, -0.0f, 999.96f, 1e-45f, 3.4028235e38f, 1e-5f, 123456.0f})
        for (int precision = 1; precision <= 9; ++precision) expect_pieces_make_the_text(edge, precision);
}

// Returns what printf makes of `v` with `precision` decimals.
std::string printf_fixed(float v, int precision) {
    char text[128];
    std::snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(v));
    return text;
}

// Returns what the console's formatter makes of it.
std::string console_fixed(float v, int precision) {
    char text[console::kMaxFixedLength];
    return std::string(text, console::format_fixed(v, precision, text));
}

TEST(FixedFormat, MatchesPrintfOnEveryKindOfFloat) {
    std::mt19937 random(99);
    for (int n = 0; n < 300000; ++n) {  // any bit pattern: every exponent, subnormals, inf
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isnan(v)) continue;
        const int precision = n % 10;
        ASSERT_EQ(console_fixed(v, precision), printf_fixed(v, precision)) << std::bit_cast<std::uint32_t>(v);
    }
}

TEST(FixedFormat, RoundsExactTiesToEven) {
    // Multiples of 1/1024 include every tie at up to three decimals (0.125, 2.5e-3 ...).
    for (int i = -300000; i <= 300000; ++i)
        for (int precision = 0; precision <= 4; ++precision)
            ASSERT_EQ(console_fixed(static_cast<float>(i) / 1024, precision),
                      printf_fixed(static_cast<float>(i) / 1024, precision)) << i;
    EXPECT_EQ(console_fixed(-0.0f, 2), "-0.00");
    EXPECT_EQ(console_fixed(-0.001f, 2), "-0.00");
    EXPECT_EQ(console_fixed(std::numeric_limits<float>::max(), 2), printf_fixed(std::numeric_limits<float>::max(), 2));
    EXPECT_EQ(console_fixed(-std::numeric_limits<float>::infinity(), 2), "-inf");
}

// Returns what printf makes of `v` with the conversion "%.Pf" or "%.Pg".
std::string printf_of(double v, char conversion, int precision) {
    char text[400];
    std::snprintf(text, sizeof text, conversion == 'f' ? "%.*f" : "%.*g", precision, v);
    return text;
}

TEST(GeneralFormat, MatchesPrintfOnEveryKindOfFloat) {
    std::mt19937 random(5);
    for (int n = 0; n < 300000; ++n) {
        // Any bit pattern (every exponent, subnormals, inf), or a value of
        // the sizes a circuit gives, whose fraction's digits come a chunk at
        // a time.
        float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (n % 3 == 1) v = static_cast<float>(random() >> 8) * std::pow(10.0f, static_cast<float>(random() % 24) - 18);
        if (std::isnan(v)) continue;
        const int precision = 1 + n % 9;
        char out[console::kMaxGeneralLength];
        ASSERT_EQ(std::string(out, console::format_general(v, precision, out)), printf_of(v, 'g', precision))
            << std::bit_cast<std::uint32_t>(v);
    }
}

TEST(DoubleFormats, MatchPrintfOnEveryKindOfDouble) {
    std::mt19937_64 random(17);
    for (int n = 0; n < 100000; ++n) {
        // Any bit pattern, or a value of the sizes a circuit gives, whose
        // digits come from the narrow paths.
        double v = std::bit_cast<double>(random());
        if (n % 2 == 1) v = static_cast<double>(random() >> 11) * std::pow(10.0, static_cast<double>(random() % 40) - 35);
        if (std::isnan(v)) continue;
        const int precision = n % 18;
        char out[console::kMaxDoubleLength];
        ASSERT_EQ(std::string(out, console::format_fixed(v, precision, out)), printf_of(v, 'f', precision))
            << std::bit_cast<std::uint64_t>(v);
        if (precision == 0) continue;
        ASSERT_EQ(std::string(out, console::format_general(v, precision, out)), printf_of(v, 'g', precision))
            << std::bit_cast<std::uint64_t>(v);
    }
}

// Returns whether every conversion of `v` the formats offer, at every
// precision, is printf's; adds a failure naming the first that is not.
template <class T>
bool matches_printf_at_every_precision(T v) {
    constexpr int kMostDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char out[console::kMaxDoubleLength];
    for (int precision = 0; precision <= kMostDigits; ++precision) {
        const std::string fixed(out, console::format_fixed(v, precision, out));
        if (fixed != printf_of(v, 'f', precision)) {
            ADD_FAILURE() << "%." << precision << "f of " << printf_of(v, 'g', 17) << ": " << fixed;
            return false;
        }
        if (precision == 0) continue;
        const std::string general(out, console::format_general(v, precision, out));
        if (general != printf_of(v, 'g', precision)) {
            ADD_FAILURE() << "%." << precision << "g of " << printf_of(v, 'g', 17) << ": " << general;
            return false;
        }
    }
    return true;
}

TEST(AllFormats, MatchPrintfAtEveryPrecisionOnFloatsNearTheirEdges) {
    std::mt19937 random(11);
    std::vector<float> values;
    // Any bit pattern: every exponent, subnormals among them.
    for (int n = 0; n < 40000; ++n) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random()) >> 1));
    // Next to every power of ten, where the first digit's place changes and
    // the digits carry.
    for (int k = -45; k <= 38; ++k) {
        const float p = static_cast<float>(std::pow(10.0, k));
        for (float v = p, step = 0; step < 3; ++step, v = std::nextafter(v, 0.0f)) values.push_back(v);
        for (float v = p, step = 0; step < 3; ++step, v = std::nextafter(v, INFINITY)) values.push_back(v);
    }
    // Exact ties: integers and dyadic fractions ending in 5 at every place.
    for (int n = 0; n < 20000; ++n) {
        const auto m = static_cast<std::uint32_t>(random() % ((1u << 24) / 10)) * 10 + 5;
        values.push_back(std::ldexp(static_cast<float>(m), static_cast<int>(random() % 40) - 30));
    }
    for (const float v : values)
        if (!matches_printf_at_every_precision(v)) break;
}

TEST(AllFormats, MatchPrintfAtEveryPrecisionOnDoublesNearTheirEdges) {
    std::mt19937_64 random(12);
    std::vector<double> values;
    // Any bit pattern, and the sizes a circuit gives.
    for (int n = 0; n < 6000; ++n) values.push_back(std::bit_cast<double>(random() >> 1));
    for (int n = 0; n < 6000; ++n)
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 130));
    // Next to every power of ten.
    for (int k = -323; k <= 308; k += 1) {
        const double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        for (double v = p, step = 0; step < 2; ++step, v = std::nextafter(v, 0.0)) values.push_back(v);
        for (double v = p, step = 0; step < 2; ++step, v = std::nextafter(v, INFINITY)) values.push_back(v);
    }
    // Exact ties, and integers about 2^53, 2^64 and 2^128.
    for (int n = 0; n < 4000; ++n) {
        const std::uint64_t m = (random() >> 15) * 10 + 5;
        values.push_back(std::ldexp(static_cast<double>(m), static_cast<int>(random() % 60) - 40));
    }
    for (const int bits : {53, 64, 128})
        for (int d = -3; d <= 3; ++d) values.push_back(std::ldexp(1.0, bits) + d * std::ldexp(1.0, bits - 52));
    for (const double v : values)
        if (!matches_printf_at_every_precision(v)) break;
}

}  // namespace
