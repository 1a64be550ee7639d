// The number grammar and the plain forms of a token, and the finder of
// tokens in pieces of input.
#include "complex/number.hpp"
#include "console/token_finder.hpp"
#include "complex/expression.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using complex::parse_number;
using console::TokenFinder;

// The expected length counts the bytes taken from the start of the text, and 0 means no number
// starts there. An exponent counts only with a digit of its own: "1e+" yields length 1, leaving
// "e+" for the caller. Digits stay as typed, with their point and leading zeros, as in "007.".
TEST(ScanNumber, TakesTheLongestNumberAtTheStartInItsParts) {
    const struct {
        const char* text;
        bool with_sign;
        std::size_t length;
        const char* sign;
        const char* digits;
        // The capped values fit a count that takes another digit only while it is below 10^6:
        // eight nines stop at 9999999, since 999999 still let one more in, and 1000000000 stops at
        // 1000000. The sign is applied to the capped count.
        long exponent;
    } cases[] = {
        {"12.5e-3x", true, 7, "", "12.5", -3},  {"-.5j", true, 3, "-", ".5", 0},
        {"+7E+0012", true, 8, "+", "7", 12},    {"5.<30", true, 2, "", "5.", 0},
        {"1e", true, 1, "", "1", 0},            {"1e+", true, 1, "", "1", 0},
        {"2e-j", true, 1, "", "2", 0},          {"3ee4", true, 1, "", "3", 0},
        {"1e99999999", true, 10, "", "1", 9999999},  // the exponent grows no further past 10^6
        {"1e-1000000000", true, 13, "", "1", -1000000},
        {"-5", false, 0, "", "", 0},            {"+-5", true, 0, "", "", 0},
        {".e5", true, 0, "", "", 0},            {".", true, 0, "", "", 0},
        {"", true, 0, "", "", 0},               {"−5", true, 0, "", "", 0},  // U+2212 is no sign here
        {"007.", false, 4, "", "007.", 0},      {"1.2.3", true, 3, "", "1.2", 0},
    };
    for (const auto& c : cases) {
        const complex::ScannedNumber n = complex::scan_number(c.text, c.with_sign);
        EXPECT_EQ(n.length, c.length) << c.text;
        EXPECT_EQ(n.sign, c.sign) << c.text;
        EXPECT_EQ(n.digits, c.digits) << c.text;
        EXPECT_EQ(n.exponent, c.exponent) << c.text;
    }
}

// The order is the power of ten that goes with the digits written as 0.ddd: 123.4 is 0.1234 x
// 10^3, so 3, and .05 is 0.5 x 10^-1, so -1. Leading zeros do not count, and digits that are all
// zero give 0.
TEST(ScanNumber, DecimalOrderIsThePlaceOfTheFirstSignificantDigit) {
    const struct {
        const char* digits;
        long order;
    } cases[] = {{"123.4", 3}, {"0123", 3}, {"5.", 1}, {"0.5", 0}, {".05", -1}, {"0.00123", -2}, {"000.0", 0}};
    for (const auto& c : cases) EXPECT_EQ(complex::decimal_order(c.digits), c.order) << c.digits;
}

// 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one, 16777216. 1e-40 must
// survive as a subnormal, while 1e-60 is accepted as a zero that keeps its sign: underflow is no
// error, unlike overflow.
TEST(ParseNumber, AcceptsTheGrammar) {
    const struct {
        const char* text;
        float value;
    } cases[] = {{"0", 0.0f},       {"-0", -0.0f},     {"+2", 2.0f},         {"12.5", 12.5f},
                 {".5", 0.5f},      {"5.", 5.0f},      {"-.25", -0.25f},     {"1e3", 1000.0f},
                 {"1E+3", 1000.0f}, {"25e-2", 0.25f},  {"007", 7.0f},        {"0.1", 0.1f},
                 {"16777217", 16777216.0f},            {"3.4028234e38", 3.4028234e38f},
                 {"1e-40", 1e-40f}, {"1e-60", 0.0f},   {"-1e-60", -0.0f},    {"0e999999999999", 0.0f}};
    for (const auto& c : cases) {
        const auto value = parse_number(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        // -0.0f == 0.0f holds, so the comparison above cannot tell the zeros apart; this one can.
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
    }
}

// A value beyond the largest float, about 3.4028235e38, is refused instead of becoming infinity,
// so 3.5e38 fails here. Nor are strtof's other spellings taken, such as nan, inf and hexadecimal.
TEST(ParseNumber, RejectsWhatIsNoNumber) {
    for (const char* text : {"", "abc", "3,5", "4j", "1.5.2", "nan", "NAN", "inf", "-infinity", "0x10", "1e99",
                             "-1e39", "3.5e38", ".", "+", "-", "e5", ".e5", "1e", "1e+", "1e-", "++1", "1-",
                             "1 2", "\xef\xbc\x91"})
        EXPECT_FALSE(parse_number(text)) << text;
    // The explicit length keeps the NUL in the view. Passed as a plain C string, the text would
    // end at the "1" and be a valid number.
    EXPECT_FALSE(parse_number(std::string_view("1\0", 2)));
}

TEST(ParseNumber, IsTheNearestFloat) {
    // strtof (in the C locale here) is the reference for correct rounding.
    std::mt19937 random(12345);
    // With up to 12 digits on each side of the point and exponents from -50 to 38, the texts reach
    // subnormals, underflow to zero and overflow, besides ordinary values.
    std::uniform_int_distribution<int> digit(0, 9), exponent(-50, 38), length(1, 12);
    for (int n = 0; n < 20000; ++n) {
        std::string text = random() % 2 ? "-" : "";
        for (int k = length(random); k > 0; --k) text += static_cast<char>('0' + digit(random));
        text += '.';
        for (int k = length(random); k > 0; --k) text += static_cast<char>('0' + digit(random));
        text += 'e';
        text += std::to_string(exponent(random));
        const float reference = std::strtof(text.c_str(), nullptr);
        const auto value = parse_number(text);
        // strtof answers overflow with an infinity, and there parse_number must return nothing.
        if (std::isinf(reference)) {
            EXPECT_FALSE(value) << text;
        } else {
            ASSERT_TRUE(value) << text;
            EXPECT_EQ(*value, reference) << text;
        }
    }
}

using complex::Entry;
using complex::Expect;
using complex::parse_entry;
using Kind = Entry::Kind;

// Returns the bits of `v`, so that -0 and +0 differ.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(ParseNumber, IsTheNearestFloatForShortDecimals) {
    // Up to eight significant digits, the point anywhere, small exponents:
    // the numbers typed most, with their ties and their carries.
    std::mt19937 random(54321);
    std::uniform_int_distribution<int> digit(0, 9), exponent(-14, 14), length(1, 8);
    for (int n = 0; n < 200000; ++n) {
        std::string digits;
        for (int k = length(random); k > 0; --k) digits += static_cast<char>('0' + digit(random));
        // The point may fall before the first digit or after the last, hence the + 1: for four
        // digits it is 0 to 4.
        const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
        std::string text(random() % 2 ? "-" : "");
        // Since digits is a std::string, append(digits, point) adds what follows that position;
        // with a char pointer the same call would add the first point characters. "1234" with
        // point 1 gives "1.234".
        text.append(digits, 0, point).append(".").append(digits, point);
        // Half of the texts that end in the point lose it, so that plain integers are tried as
        // well as forms like "5.".
        if (text.back() == '.' && text.size() > 1 && random() % 2) text.pop_back();
        if (random() % 3 == 0) text.append("e").append(std::to_string(exponent(random)));
        const float reference = std::strtof(text.c_str(), nullptr);
        const auto value = parse_number(text);
        // No branch for overflow is needed: eight digits with an exponent of at most 14 stay below
        // 10^22, well within a float.
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(bits(*value), bits(reference)) << text;
    }
    for (const char* text : {"16777215", "16777216", "16777217", "8388609e1", "0.1", "1e-10", "9999999e10"})
        EXPECT_EQ(bits(*parse_number(text)), bits(std::strtof(text, nullptr))) << text;
}

// A part uses only first; a rectangular entry holds the real and imaginary parts, a polar one the
// magnitude and the angle in degrees as typed. A unit without digits counts as 1, so "3-j" is 3
// and -1. A lone imaginary value has +0 as its real part, even in "-j".
TEST(ParseEntry, WholeValueTokensWhereARealPartIsExpected) {
    const struct {
        const char* text;
        Entry entry;
    } cases[] = {
        {"3", {Kind::part, 3, 0}},
        {"3+4j", {Kind::rectangular, 3, 4}},          {"3-4.5e-2i", {Kind::rectangular, 3, -4.5e-2f}},
        {"1e3-2e+2j", {Kind::rectangular, 1000, -200}}, {"-1.5+.5i", {Kind::rectangular, -1.5f, 0.5f}},
        {"4-j3", {Kind::rectangular, 4, -3}},          {"4+j0.5", {Kind::rectangular, 4, 0.5f}},
        {"4-j0", {Kind::rectangular, 4, -0.0f}},       {"3+j", {Kind::rectangular, 3, 1}},
        {"3-j", {Kind::rectangular, 3, -1}},           {"4j", {Kind::rectangular, 0, 4}},
        {"-2.5j", {Kind::rectangular, 0, -2.5f}},      {"1e-2j", {Kind::rectangular, 0, 0.01f}},
        {"j", {Kind::rectangular, 0, 1}},              {"-j", {Kind::rectangular, 0, -1}},
        {"+i", {Kind::rectangular, 0, 1}},             {"j4", {Kind::rectangular, 0, 4}},
        {"-j6", {Kind::rectangular, 0, -6}},           {"10∠30", {Kind::polar, 10, 30}},
        {"10<-30", {Kind::polar, 10, -30}},            {"10@45°", {Kind::polar, 10, 45}},
        {"2.5∠90°", {Kind::polar, 2.5f, 90}},          {"-1e2<+1e1", {Kind::polar, -100, 10}},
        {"0-0j", {Kind::rectangular, 0, -0.0f}},       {"3+4J", {Kind::rectangular, 3, 4}},
        {"4-I3", {Kind::rectangular, 4, -3}},          {"-J", {Kind::rectangular, 0, -1}},
    };
    for (const auto& c : cases) {
        const auto entry = parse_entry(c.text, Expect::real_part);
        ASSERT_TRUE(entry) << c.text;
        EXPECT_EQ(entry->kind, c.entry.kind) << c.text;
        // Compared as bits because the sign of a zero matters: "4-j0" must give -0 as its second
        // value.
        EXPECT_EQ(bits(entry->first), bits(c.entry.first)) << c.text;
        EXPECT_EQ(bits(entry->second), bits(c.entry.second)) << c.text;
    }
}

// Here the value comes in first with kind part, unit or no unit. The same "4j" where a real part
// is expected is a rectangular entry with 0 and 4.
TEST(ParseEntry, AnImaginaryPartMayCarryItsUnit) {
    const struct {
        const char* text;
        float value;
    } cases[] = {{"4", 4}, {"-4", -4}, {"4j", 4}, {"-4j", -4}, {"j4", 4}, {"-j4", -4}, {"+j.5", 0.5f},
                 {"j", 1}, {"-j", -1}, {"-0i", -0.0f},
                 {"4J", 4}, {"4I", 4}, {"J4", 4}, {"-I2.5", -2.5f}};
    for (const auto& c : cases) {
        const auto entry = parse_entry(c.text, Expect::imaginary_part);
        ASSERT_TRUE(entry) << c.text;
        EXPECT_EQ(entry->kind, Kind::part) << c.text;
        EXPECT_EQ(bits(entry->first), bits(c.value)) << c.text;
    }
}

TEST(ParseEntry, RejectsWhatFitsNoForm) {
    // One bad component rejects the whole token: "3+4e99j" fails for its imaginary part alone, and
    // "10<30 " for the blank left at its end.
    for (const char* text : {"3+4", "3+4jj", "3 +4j", "3+-4j", "j-4", "jj", "4Jj", "3+4k", "10∠", "∠30", "10<30<",
                             "10<30°°", "10°", "10<30 ", "3+4e99j", "1e39j", "1e39<0", "1<1e39", "3-j4.5.1",
                             "4-jj", "+", "-", "e5j", "10<°", "3+j+4", "nan+j"}) {
        EXPECT_FALSE(parse_entry(text, Expect::real_part)) << text;
        EXPECT_FALSE(parse_entry(text, Expect::imaginary_part)) << text;
    }
    // Whole values where only an imaginary part may come.
    for (const char* text : {"3+4j", "4-j3", "3+j", "10∠30", "10<30", "10@45°"})
        EXPECT_FALSE(parse_entry(text, Expect::imaginary_part)) << text;
}

// What a list reader finds: a number, a rejected token, or the end.
enum class Found { number, rejected, end };

struct Event {
    Found found;
    float value;
    // The value takes part in the comparison, so rejected and end events must carry 0 to match the
    // expected lists.
    bool operator==(const Event&) const = default;
};

// Returns what a reader of the plain forms finds in `input` shown in pieces
// of `piece` bytes, until the end: it drops the rest of a rejected token's
// line, as the lists do.
std::vector<Event> scan_all(const std::string& input, std::size_t piece) {
    // One finder serves the whole input, since it holds the beginning of a token cut between
    // pieces.
    TokenFinder finder;
    std::vector<Event> events;
    std::size_t at = 0;
    for (;;) {
        const std::size_t size = std::min(piece, input.size() - at);
        // True as soon as the slice reaches the end of the input, even an empty slice. Without it
        // the last token of "42" would never be ended, and the loop would go on asking for more.
        const bool at_end = at + size == input.size();
        const auto step = finder.scan({input.data() + at, size}, at_end);
        // A step may stop inside the slice, after a token, so the position advances by what was
        // consumed and not by the slice's size.
        at += step.consumed;
        if (step.found == TokenFinder::Found::need_more) continue;
        if (step.found == TokenFinder::Found::end) {
            events.push_back({Found::end, 0});
            return events;
        }
        if (const auto entry = parse_entry(finder.token(), Expect::real_part)) {
            events.push_back({Found::number, entry->first});
        } else {
            events.push_back({Found::rejected, 0});
            // This call gets no input: the dropping happens in the scans that follow, and may span
            // several pieces.
            finder.drop_rest_of_line();
        }
    }
}

// Each rejection takes its line along: "bad 7 8" yields one event and the next is 9, and the 1
// after the 5000 sevens never appears. The largest piece exceeds the whole input, which then comes
// in one slice.
TEST(TokenFinder, FindsTheSameWhateverThePieces) {
    const std::string input = "  1 -2.5\n\n3e1\tbad 7 8\n9  4,5\nx\n" + std::string(5000, '7') + " 1\n10";
    const std::vector<Event> expected = {
        {Found::number, 1}, {Found::number, -2.5f}, {Found::number, 30}, {Found::rejected, 0},
        {Found::number, 9}, {Found::rejected, 0},   {Found::rejected, 0}, {Found::rejected, 0},
        {Found::number, 10}, {Found::end, 0}};
    for (std::size_t piece : {1, 2, 3, 7, 64, 4096, 100000}) EXPECT_EQ(scan_all(input, piece), expected) << piece;
}

// token() is empty for an overlong token, so that its kept beginning cannot be read as a number,
// while typed() still gives that beginning.
TEST(TokenFinder, AnOverlongTokenKeepsItsFirstBytes) {
    const std::string token = "12345" + std::string(5000, '6');
    for (std::size_t piece : {1, 7, 4096, 100000}) {
        TokenFinder finder;
        // The step's consumed count is not looked at: the loop relies on the finder taking all of
        // each piece while the token goes on.
        for (std::size_t at = 0; at < token.size(); at += piece)
            finder.scan({token.data() + at, std::min(piece, token.size() - at)}, false);
        finder.scan({" ", 1}, true);
        EXPECT_TRUE(finder.overlong()) << piece;
        EXPECT_EQ(finder.token(), "") << piece;
        EXPECT_EQ(finder.typed(), token.substr(0, console::kMaxTokenLength)) << piece;
    }
}

// Neither a token nor a line drop needs a blank or a newline to finish, and an input of blanks
// alone gives just the end.
TEST(TokenFinder, EndOfInputEndsATokenAndALineDrop) {
    EXPECT_EQ(scan_all("42", 1), (std::vector<Event>{{Found::number, 42}, {Found::end, 0}}));
    EXPECT_EQ(scan_all("bad 1 2", 3), (std::vector<Event>{{Found::rejected, 0}, {Found::end, 0}}));
    EXPECT_EQ(scan_all("", 1), (std::vector<Event>{{Found::end, 0}}));
    EXPECT_EQ(scan_all(" \n\t\r\n ", 2), (std::vector<Event>{{Found::end, 0}}));
}

// Returns the tokens that a finder joining as the notation does finds in
// `input`, shown `piece` bytes more each time it asks for more, as the
// console's buffer grows: the bytes it looked at past a token and did not
// use are shown again; where `gated`, only the runs the notation may join are
// looked at.
std::vector<std::string> joined_tokens(const std::string& input, std::size_t piece, bool gated) {
    TokenFinder finder;
    // The second function only spares work: with nullptr in its place the tokens must come out the
    // same.
    finder.join_with(complex::joins_token, gated ? complex::may_join_token : nullptr);
    std::vector<std::string> tokens;
    std::size_t at = 0, end = std::min(piece, input.size());
    for (;;) {
        // The window from at to end grows only when no token was found; after a token, the bytes
        // left in it are scanned again first. Once the window reaches the end of the input, the
        // finder must answer with a token or the end, or this loop would not finish.
        const auto step = finder.scan({input.data() + at, end - at}, end == input.size());
        at += step.consumed;
        if (step.found == TokenFinder::Found::end) return tokens;
        if (step.found == TokenFinder::Found::token) tokens.emplace_back(finder.token());
        else end = std::min(end + piece, input.size());
        if (at > end) end = at;
    }
}

// Joined runs lose the blanks between them, and joins can chain: "R5 = 33 Ω" is four runs and one
// token. A newline prevents a join, so "4" and "Ω" stay apart. "( 1,\t2)" stays in three tokens
// although "(-1.34, 2.55)" becomes one.
TEST(TokenFinder, JoinsTheRunsOfALineThatTheNotationJoinsWhateverThePieces) {
    const std::string input =
        "33 Ω 100 µF\t4.7  kΩ j5 Ω 5j V 5j Hz\n(-1.34, 2.55) ( 1,\t2) R5 = 33 Ω R6 =12 R7= 1\n"
        "2 m 3 A 3 mA\n4\nΩ 1, 2 x = 3=4 5 mH";
    const std::vector<std::string> expected = {
        "33Ω", "100µF", "4.7kΩ", "j5Ω", "5j", "V", "5jHz", "(-1.34,2.55)", "(", "1,", "2)", "R5=33Ω", "R6=12", "R7=1",
        "2", "m", "3", "A", "3mA", "4", "Ω", "1,", "2", "x=3=4", "5mH"};
    for (const bool gated : {false, true})
        for (std::size_t piece : {1, 2, 3, 5, 64, 4096})
            EXPECT_EQ(joined_tokens(input, piece, gated), expected) << piece << (gated ? ", gated" : "");
}

}  // namespace
