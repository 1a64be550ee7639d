// Tokens read as the student means them: every spelling of a literal phasor
// gives the literal rule's value, against a reference computed here in
// binary128 (libquadmath) from the numbers as the C library reads them; and
// the notations of textbooks and numerical libraries, each in a table.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "complex/expression.hpp"
#include "support/utf8_marks.hpp"

namespace {

__extension__ typedef __float128 Quad;
const Quad kPi = acosq(-1);
const complex::Marks kMarks = testing_support::utf8_marks();

using complex::Expect;
using complex::Rejection;

// Returns whether `got` is the `S` nearest to `exact`, or, where `exact` lies
// within one part in 2^`margin` of the midpoint between two of them, the
// other one.
template <class S>
bool nearest_to(S got, Quad exact, int margin) {
    const auto nearest = static_cast<S>(exact);
    if (got == nearest && std::signbit(got) == std::signbit(nearest)) return true;
    if (std::nextafter(nearest, got) != got) return false;
    const Quad midpoint = (static_cast<Quad>(got) + static_cast<Quad>(nearest)) / 2;
    return fabsq(exact - midpoint) <= fabsq(exact) * ldexpq(1, -margin);
}

// Returns cos and sin of `degrees`, reduced exactly to a quarter turn first.
std::pair<Quad, Quad> cos_sin_degrees(Quad degrees) {
    const Quad turn = fmodq(degrees, 360);
    const Quad quarters = roundq(turn / 90);
    const Quad x = (turn - quarters * 90) * kPi / 180;
    const Quad s = sinq(x), c = cosq(x);
    switch (static_cast<int>(quarters) & 3) {
    case 0: return {c, s};
    case 1: return {-s, c};
    case 2: return {-c, -s};
    default: return {s, -c};
    }
}

// Returns the C library's nearest `S` to the decimal `text`.
template <class S>
S c_library_number(const std::string& text) {
    if constexpr (sizeof(S) == sizeof(float)) return std::strtof(text.c_str(), nullptr);
    else return std::strtod(text.c_str(), nullptr);
}

// One phasor written as digits: magnitude `digits` * 10^`power` (power a
// multiple of 3 from -15 to 12), angle `angle` degrees.
struct Phasor {
    std::string digits;  // "8.123"
    int power;
    std::string angle;  // "-92.6"
};

// Returns the SI prefix of 10^`power`.
std::string prefix_of(int power) {
    const char* prefixes[] = {"f", "p", "n", "u", "m", "", "k", "M", "G", "T"};
    return prefixes[(power + 15) / 3];
}

// Returns every spelling of `p`: the magnitude with an exponent, with a
// prefix (µ and μ for micro), with or without a unit label after it, and
// as a plain decimal where it has no power; each angle mark; the angle with
// "°", "º" or no mark, its minus as "-" or "−", a label after it or none.
std::vector<std::string> spellings(const Phasor& p) {
    std::vector<std::string> magnitudes = {p.digits + "e" + std::to_string(p.power),
                                           p.digits + "e" + std::to_string(p.power) + "V"};
    const std::string prefix = prefix_of(p.power);
    for (const std::string& pre : p.power == -6 ? std::vector<std::string>{"u", "µ", "μ"}
                                                : std::vector<std::string>{prefix}) {
        magnitudes.push_back(p.digits + pre);
        magnitudes.push_back(p.digits + pre + "Ω");
        magnitudes.push_back(p.digits + pre + "A");
    }
    std::vector<std::string> angles;
    for (const char* minus : {"-", "−"}) {
        std::string a = p.angle;
        if (a[0] == '-') a.replace(0, 1, minus);
        for (const char* degree : {"", "°", "º"}) angles.push_back(a + degree);
        if (a[0] != '-') break;
    }
    std::vector<std::string> all;
    for (const std::string& m : magnitudes)
        for (const char* mark : {"∠", "<", "@"})
            for (const std::string& a : angles) all.push_back(m + mark + a);
    all.push_back(p.digits + "e" + std::to_string(p.power) + "∠" + p.angle + "°V");
    return all;
}

// Returns a random phasor: 1 to 7 significant digits, any power of a
// prefix, an angle of 1 to 4 decimals from -720 to 720.
Phasor random_phasor(std::mt19937_64& random) {
    const int digit_count = static_cast<int>(random() % 7) + 1;
    std::string digits = std::to_string(random() % 9 + 1);
    for (int k = 1; k < digit_count; ++k) {
        if (k == 1) digits += '.';
        digits += static_cast<char>('0' + random() % 10);
    }
    const int power = static_cast<int>(random() % 10) * 3 - 15;
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.*f", static_cast<int>(random() % 4) + 1,
                  std::uniform_real_distribution<double>(-720, 720)(random));
    return {digits, power, angle};
}

template <class S>
using Bits = std::conditional_t<sizeof(S) == sizeof(float), std::uint32_t, std::uint64_t>;

template <class S>
void expect_every_spelling_alike(int margin) {
    std::mt19937_64 random(43);
    for (int k = 0; k < 200; ++k) {
        const Phasor p = random_phasor(random);
        const S m = c_library_number<S>(p.digits + "e" + std::to_string(p.power));
        const S theta = c_library_number<S>(p.angle);
        const auto [c, s] = cos_sin_degrees(theta);
        const std::vector<std::string> all = spellings(p);
        const auto first = complex::read_token<S>(all[0], Expect::real_part, kMarks, {});
        ASSERT_EQ(first.rejection, Rejection::none) << all[0];
        EXPECT_TRUE(nearest_to<S>(first.entry.first, Quad(m) * c, margin)) << all[0];
        EXPECT_TRUE(nearest_to<S>(first.entry.second, Quad(m) * s, margin)) << all[0];
        for (const std::string& token : all) {
            const auto r = complex::read_token<S>(token, Expect::real_part, kMarks, {});
            ASSERT_EQ(r.rejection, Rejection::none) << token;
            EXPECT_EQ(std::bit_cast<Bits<S>>(r.entry.first), std::bit_cast<Bits<S>>(first.entry.first)) << token;
            EXPECT_EQ(std::bit_cast<Bits<S>>(r.entry.second), std::bit_cast<Bits<S>>(first.entry.second)) << token;
        }
    }
}

TEST(LiteralPhasor, EverySpellingGivesTheLiteralRulesBitsInFloat) { expect_every_spelling_alike<float>(40); }

TEST(LiteralPhasor, EverySpellingGivesTheLiteralRulesBitsInDouble) { expect_every_spelling_alike<double>(58); }

// The reproducers: each spelling gives the value of its plain spelling, the
// magnitude and the angle each rounded once to the stored type.
TEST(LiteralPhasor, TheReproducersGiveThePlainSpellingsValue) {
    const struct {
        const char* token;
        const char* plain;
    } cases[] = {
        {"8.1∠45º", "8.1∠45"},         {"8.1∠45°", "8.1<45"},        {"1k∠-92.6°", "1000∠-92.6°"},
        {"2.2M@125.2°", "2200000@125.2"}, {"4.7m<166.2", "0.0047<166.2"}, {"1k<-131.7", "1000<-131.7"},
        {"10V∠−30º", "10∠-30"},        {"4.7kΩ@90", "4700@90"},
    };
    for (const auto& c : cases) {
        const auto got = complex::read_token<float>(c.token, Expect::real_part, kMarks, {});
        const auto plain = complex::read_token<float>(c.plain, Expect::real_part, kMarks, {});
        EXPECT_EQ(got.entry, plain.entry) << c.token;
        const auto got_double = complex::read_token<double>(c.token, Expect::real_part, kMarks, {});
        const auto plain_double = complex::read_token<double>(c.plain, Expect::real_part, kMarks, {});
        EXPECT_EQ(got_double.entry, plain_double.entry) << c.token;
    }
    // 1k∠-92.6° has the real part of the literal rule, not of 64-bit arithmetic.
    EXPECT_EQ(complex::read_token<float>("1k∠-92.6°", Expect::real_part, kMarks, {}).entry.first, -45.3629608f);
    // An expression's phasor still takes the 64-bit path.
    const auto computed = complex::read_token<float>("(2*5)∠(60/2)", Expect::real_part, kMarks, {});
    EXPECT_EQ(computed.rejection, Rejection::none);
}

// A plain number is rounded once, whichever minus it is written with.
TEST(PlainNumber, TheTypographicMinusIsRoundedOnce) {
    for (const char* token : {"−16777217.0000000000009", "-16777217.0000000000009"}) {
        const auto r = complex::read_token<float>(token, Expect::real_part, kMarks, {});
        EXPECT_EQ(r.entry.first, -16777218.0f) << token;
        const auto i = complex::read_token<float>(token, Expect::imaginary_part, kMarks, {});
        EXPECT_EQ(i.entry.first, -16777218.0f) << token;
    }
    const auto whole = complex::read_token<float>("3−16777217.0000000000009j", Expect::real_part, kMarks, {});
    EXPECT_EQ(whole.entry.second, -16777218.0f);
}

}  // namespace
