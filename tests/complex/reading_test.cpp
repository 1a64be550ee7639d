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

namespace {

__extension__ typedef __float128 Quad;
const Quad kPi = acosq(-1);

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
        const auto first = complex::read_token<S>(all[0], Expect::real_part, {});
        ASSERT_EQ(first.rejection, Rejection::none) << all[0];
        EXPECT_TRUE(nearest_to<S>(first.entry.first, Quad(m) * c, margin)) << all[0];
        EXPECT_TRUE(nearest_to<S>(first.entry.second, Quad(m) * s, margin)) << all[0];
        for (const std::string& token : all) {
            const auto r = complex::read_token<S>(token, Expect::real_part, {});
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
        const auto got = complex::read_token<float>(c.token, Expect::real_part, {});
        const auto plain = complex::read_token<float>(c.plain, Expect::real_part, {});
        EXPECT_EQ(got.entry, plain.entry) << c.token;
        const auto got_double = complex::read_token<double>(c.token, Expect::real_part, {});
        const auto plain_double = complex::read_token<double>(c.plain, Expect::real_part, {});
        EXPECT_EQ(got_double.entry, plain_double.entry) << c.token;
    }
    // 1k∠-92.6° has the real part of the literal rule, not of 64-bit arithmetic.
    EXPECT_EQ(complex::read_token<float>("1k∠-92.6°", Expect::real_part, {}).entry.first, -45.3629608f);
    // An expression's phasor still takes the 64-bit path.
    const auto computed = complex::read_token<float>("(2*5)∠(60/2)", Expect::real_part, {});
    EXPECT_EQ(computed.rejection, Rejection::none);
}

// A plain number is rounded once, whichever minus it is written with.
TEST(PlainNumber, TheTypographicMinusIsRoundedOnce) {
    for (const char* token : {"−16777217.0000000000009", "-16777217.0000000000009"}) {
        const auto r = complex::read_token<float>(token, Expect::real_part, {});
        EXPECT_EQ(r.entry.first, -16777218.0f) << token;
        const auto i = complex::read_token<float>(token, Expect::imaginary_part, {});
        EXPECT_EQ(i.entry.first, -16777218.0f) << token;
    }
    const auto whole = complex::read_token<float>("3−16777217.0000000000009j", Expect::real_part, {});
    EXPECT_EQ(whole.entry.second, -16777218.0f);
}

// Returns `names` with each of `definitions` ("name=formula") defined.
complex::Names defined(std::initializer_list<const char*> definitions) {
    complex::Names names;
    for (const char* token : definitions) {
        const auto d = complex::read_definition<float>(token, names);
        EXPECT_EQ(d.rejection, Rejection::none) << token;
        names.define(d.name, d.formula);
    }
    return names;
}

// The notations of textbooks and numerical libraries, each token against
// the value of a plainer token that means the same, with the names given.
TEST(Notation, EachReadsAsTheValueItPrints) {
    const complex::Names none;
    const complex::Names currents = defined({"I1=2∠30", "I2=1∠-45", "i1=3", "j2=4", "J10=5", "I0=6", "j2e5=7"});
    const complex::Names with_z = defined({"w=2*pi*50", "Z=3+j*w"});
    const struct {
        const char* token;
        const char* plain;
        const complex::Names& names;
    } cases[] = {
        // (v)j and (v)i: v times j; 2/3j stays 2/(3j).
        {"(2/3)j", "0+0.666666666666666667j", none},
        {"(2/3)i", "(2/3)*j", none},
        {"(1+j)j", "-1+j", none},
        {"2/3j", "-0.666666666666666667j", none},
        {"1-2/3j", "1+0.666666666666666667j", none},
        // (re,im), wherever a value stands.
        {"(-1.34,2.55)", "-1.34+2.55j", none},
        {"2*(1,2)", "2+4j", none},
        {"(1/4,-(1/2))", "0.25-0.5j", none},
        // A defined name wins over the plain form it spells.
        {"10*I1-5*I2", "10*(2∠30)-5*(1∠-45)", currents},
        {"I1", "2∠30", currents},
        {"i1+j2+J10+I0+j2e5", "25+0j", currents},
        {"3+j2", "7+0j", currents},
        // A prefix joined to its number stays one, whatever the names.
        {"2*50m", "0.1", defined({"mm=7"})},
        // pi read through a name or inside arg: the angle is in degrees.
        // (w and Z are stored: w is the float 314.159271240234375.)
        {"10∠arg(Z)", "10∠arg(3+314.159271240234375j)", with_z},
        {"abs(Z)∠arg(Z)", "abs(3+314.159271240234375j)∠arg(3+314.159271240234375j)", with_z},
        {"1∠w", "1∠314.159271240234375", with_z},
    };
    for (const auto& c : cases) {
        const auto got = complex::read_token<float>(c.token, Expect::real_part, c.names);
        const auto plain = complex::read_token<float>(c.plain, Expect::real_part, c.names);
        ASSERT_EQ(got.rejection, Rejection::none) << c.token;
        ASSERT_EQ(plain.rejection, Rejection::none) << c.plain;
        EXPECT_EQ(got.entry.first, plain.entry.first) << c.token;
        EXPECT_EQ(got.entry.second, plain.entry.second) << c.token;
    }
}

// Each refusal, with the reason it gives.
TEST(Notation, RefusalsGiveTheirReason) {
    const struct {
        const char* token;
        Rejection why;
        const char* name;
        const char* next;
    } cases[] = {
        {"2∠pi/4rad", Rejection::angle_ends_early, "2∠pi", "pi/4"},
        {"2∠-pi/4rad", Rejection::angle_ends_early, "2∠-pi", "-pi/4"},
        {"cis(pi)/4rad", Rejection::radians_need_rad, "", ""},
        {"2∠pi", Rejection::radians_need_rad, "", ""},
        {"cis(pi/3)", Rejection::radians_need_rad, "", ""},
        {"(1,2j)", Rejection::complex_in_pair, "", ""},
        {"(1,2,3)", Rejection::malformed, "", ""},
        {"(1,2", Rejection::malformed, "", ""},
        {"3,5", Rejection::decimal_comma, "", ""},
        {"1+3,5", Rejection::decimal_comma, "", ""},
        {"(2)jx", Rejection::unknown_word, "jx", ""},
    };
    for (const auto& c : cases) {
        const auto r = complex::read_token<float>(c.token, Expect::real_part, {});
        EXPECT_EQ(r.rejection, c.why) << c.token;
        EXPECT_EQ(r.name, c.name) << c.token;
        EXPECT_EQ(r.next, c.next) << c.token;
    }
    // A name that is a prefix, or a prefix and a label, is refused.
    for (const char* token : {"m=7", "k=1", "u=2", "f=50", "M=1", "uF=1", "mH=2", "kohm=3"})
        EXPECT_EQ(complex::read_definition<float>(token, {}).rejection, Rejection::prefix_name) << token;
    for (const char* token : {"V=1", "mm=1", "F=2", "fr=50", "kx=1"})
        EXPECT_EQ(complex::read_definition<float>(token, {}).rejection, Rejection::none) << token;
    // A name that spells a plain form says so.
    EXPECT_TRUE(complex::read_definition<float>("I1=2∠30", {}).names_a_number);
    EXPECT_FALSE(complex::read_definition<float>("V=2∠30", {}).names_a_number);
}

// A value not zero that storage would hold as zero or as a subnormal is
// told as below the range; an exact zero, or a value within it, is not.
TEST(Notation, AValueBelowTheRangeIsTold) {
    const struct {
        const char* token;
        bool below_in_float, below_in_double;
    } cases[] = {
        {"1e-50", true, false},        {"1e-40", true, false},    {"-1e-39", true, false},
        {"1.2e-38", false, false},     {"1e-320", true, true},    {"1e-400", true, true},
        {"1e-30*1e-20", true, false},  {"1e-50*1e50", false, false}, {"0.0e-99", false, false},
        {"0", false, false},           {"3+1e-50j", true, false}, {"1e-35k", false, false},
        {"1e-35u", true, false},       {"1e-50∠30", true, false}, {"1∠1e-50", true, false},
        {"(1e-50)j", true, false},     {"1e-3000", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(complex::read_token<float>(c.token, Expect::real_part, {}).below_range, c.below_in_float)
            << c.token;
        EXPECT_EQ(complex::read_token<double>(c.token, Expect::real_part, {}).below_range, c.below_in_double)
            << c.token;
    }
}

}  // namespace
