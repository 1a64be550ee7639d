// The number grammar and the scanner that finds numbers in pieces of input.
#include "console/number_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using console::NumberScanner;
using console::parse_number;
using Found = NumberScanner::Found;

// Overflow and underflow differ: 1e-60 is accepted and rounds to a zero that keeps its sign.
// 16777217 is 2^24 + 1, halfway between two floats, and the tie goes to the even one, 16777216.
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
        // -0.0f == 0.0f holds, so only the sign bit tells "-0" and "-1e-60" from plain zeros.
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
    }
}

// 1e99, -1e39 and 3.5e38 are well formed but beyond the largest float, about 3.4028235e38. The
// last text is a full-width digit one in UTF-8, which is no ASCII digit.
TEST(ParseNumber, RejectsWhatIsNoNumber) {
    for (const char* text : {"", "abc", "3,5", "4j", "1.5.2", "nan", "NAN", "inf", "-infinity", "0x10", "1e99",
                             "-1e39", "3.5e38", ".", "+", "-", "e5", ".e5", "1e", "1e+", "1e-", "++1", "1-",
                             "1 2", "\xef\xbc\x91"})
        EXPECT_FALSE(parse_number(text)) << text;
    // The explicit length keeps the NUL in the view; as a C string this would be just "1", a valid
    // number.
    EXPECT_FALSE(parse_number(std::string_view("1\0", 2)));
}

TEST(ParseNumber, IsTheNearestFloat) {
    // strtof (in the C locale here) is the reference for correct rounding.
    std::mt19937 random(12345);
    // With up to 12 digits before the point, these exponents run past both ends of the float
    // range, so overflow, subnormals and zero all come up.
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
        // strtof turns overflow into infinity, where parse_number must return no value.
        if (std::isinf(reference)) {
            EXPECT_FALSE(value) << text;
        } else {
            ASSERT_TRUE(value) << text;
            EXPECT_EQ(*value, reference) << text;
        }
    }
}

struct Event {
    Found found;
    float value;
    bool operator==(const Event&) const = default;
};

// Returns what the scanner finds in `input` when it is shown in pieces of
// `piece` bytes, until the end.
std::vector<Event> scan_all(const std::string& input, std::size_t piece) {
    // One scanner serves the whole input, since a token or a dropped line may span several pieces.
    NumberScanner scanner;
    std::vector<Event> events;
    std::size_t at = 0;
    for (;;) {
        const std::size_t size = std::min(piece, input.size() - at);
        const bool at_end = at + size == input.size();
        const auto step = scanner.scan({input.data() + at, size}, at_end);
        // A scan can stop at a token inside the piece, so the next piece starts after the bytes
        // consumed, not after those shown.
        at += step.consumed;
        if (step.found == Found::need_more) continue;
        events.push_back({step.found, step.found == Found::number ? step.value : 0.0f});
        if (step.found == Found::end) return events;
    }
}

TEST(NumberScanner, FindsTheSameWhateverThePieces) {
    // "7 8" goes with the rejected "bad", and the " 1" with the 5000 sevens, which outlast even a
    // 4096-byte piece and still make a single rejection.
    const std::string input = "  1 -2.5\n\n3e1\tbad 7 8\n9  4,5\nx\n" + std::string(5000, '7') + " 1\n10";
    const std::vector<Event> expected = {
        {Found::number, 1}, {Found::number, -2.5f}, {Found::number, 30}, {Found::rejected, 0},
        {Found::number, 9}, {Found::rejected, 0},   {Found::rejected, 0}, {Found::rejected, 0},
        {Found::number, 10}, {Found::end, 0}};
    for (std::size_t piece : {1, 2, 3, 7, 64, 4096, 100000}) EXPECT_EQ(scan_all(input, piece), expected) << piece;
}

TEST(NumberScanner, EndOfInputEndsATokenAndALineDrop) {
    EXPECT_EQ(scan_all("42", 1), (std::vector<Event>{{Found::number, 42}, {Found::end, 0}}));
    // No newline ends the dropped line here: the end of input does, and "1 2" yields no events.
    EXPECT_EQ(scan_all("bad 1 2", 3), (std::vector<Event>{{Found::rejected, 0}, {Found::end, 0}}));
    EXPECT_EQ(scan_all("", 1), (std::vector<Event>{{Found::end, 0}}));
    EXPECT_EQ(scan_all(" \n\t\r\n ", 2), (std::vector<Event>{{Found::end, 0}}));
}

}  // namespace
