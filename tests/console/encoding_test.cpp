// Texts leave the program in the codeset of the user's locale.
#include "console/encoding.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Encoder, Utf8AndTheCLocaleWriteUtf8) {
    for (const char* codeset : {"UTF-8", "utf8", "ANSI_X3.4-1968", ""}) {
        console::Encoder encoder(codeset);
        EXPECT_EQ(encoder.encode("¡Dé!"), "¡Dé!") << codeset;
    }
}

TEST(Encoder, SingleByteCodesetsGetTheirOwnByte) {
    console::Encoder cp437("IBM437");
    EXPECT_EQ(cp437.encode("\n\t¡OPCION INVALIDA!"), "\n\t\xAD" "OPCION INVALIDA!");
    EXPECT_EQ(cp437.encode("Dé los"), "D\x82 los");
    console::Encoder latin1("ISO-8859-1");
    EXPECT_EQ(latin1.encode("¡Dé"), "\xA1" "D\xE9");
    EXPECT_EQ(latin1.encode("plain"), "plain");
}

TEST(Encoder, ConvertsEachTextOnce) {
    console::Encoder latin1("ISO-8859-1");
    const std::string_view first = latin1.encode("¡uno");
    const std::string_view again = latin1.encode("¡uno");
    EXPECT_EQ(first.data(), again.data());
}

TEST(Encoder, ACodesetWithoutTheCharactersApproximatesThem) {
    console::Encoder ascii("ASCII");  // named so, not the C locale's name
    const std::string_view text = ascii.encode("¡Dé!");
    EXPECT_EQ(text.find('\xC3'), std::string_view::npos);
    EXPECT_NE(text.find("D"), std::string_view::npos);
}

// Returns `token` quoted from `input` to `output`, to 24 characters.
std::string quote(std::string_view token, const char* input, const char* output, bool& cut) {
    const console::Encoder in(input), out(output);
    return console::printable_quote(token, 24, in, out, cut);
}

TEST(PrintableQuote, ShowsWhatIsNoPrintableCharacterAsAQuestionMark) {
    const struct {
        const char* input;
        const char* output;
        std::string_view token, shown;
    } cases[] = {
        {"UTF-8", "UTF-8", "4.7µ", "4.7µ"},
        {"UTF-8", "UTF-8", "4.7\xb5", "4.7?"},               // no UTF-8
        {"UTF-8", "UTF-8", "1\xc2\x9b" "2", "1?2"},          // U+009B, a C1 control
        {"UTF-8", "UTF-8", "1\x1b[2J\x7f", "1?[2J?"},       // C0 and DEL
        {"UTF-8", "UTF-8", "\xe2\x80\xae" "1", "?1"},        // a direction override
        {"UTF-8", "UTF-8", "\xc0\xaf\xed\xa0\x80", "?????"}, // overlong, a surrogate
        {"UTF-8", "ISO-8859-1", "ñ∠", "\xf1?"},             // a character the output lacks
        {"ISO-8859-1", "ISO-8859-1", "4.7\xb5\x9b", "4.7\xb5?"},
        {"ISO-8859-1", "UTF-8", "\xf1\x85", "ñ?"},
        {"IBM437", "IBM437", "\x82\x9b\x1b", "\x82\x9b?"},  // é and ¢ in code page 437
        {"", "", std::string_view("\0\x80", 2), "??"},
    };
    for (const auto& c : cases) {
        bool cut = true;
        EXPECT_EQ(quote(c.token, c.input, c.output, cut), c.shown) << c.input << " " << c.token;
        EXPECT_FALSE(cut) << c.token;
    }
}

TEST(PrintableQuote, TakesTwentyFourCharactersOfAnyWidth) {
    bool cut = false;
    std::string token;
    for (int k = 0; k < 30; ++k) token += "∠";
    std::string shown;
    for (int k = 0; k < 24; ++k) shown += "∠";
    EXPECT_EQ(quote(token, "UTF-8", "UTF-8", cut), shown);
    EXPECT_TRUE(cut);
    EXPECT_EQ(quote(std::string(24, '1'), "UTF-8", "UTF-8", cut), std::string(24, '1'));
    EXPECT_FALSE(cut);
}

// The first bytes of a script are UTF-8 where every character in them is
// whole and valid, or, where more bytes follow, the last one is cut.
TEST(StartsAsUtf8, EveryCharacterValidTheLastOneCutOnlyWhereMoreFollow) {
    const struct {
        std::string bytes;
        bool whole, utf8;
    } cases[] = {
        {"", true, true},
        {"v 1 2", true, true},
        {"v 10\xE2\x88\xA0" "30\xC2\xB0", true, true},
        {"v 10\xE2\x88", false, true},   // cut: the rest may follow
        {"v 10\xE2\x88", true, false},   // cut at the end of the script
        {"v 10\xE2" "3", false, false},  // a lead byte without its continuation
        {"v 30\xF8", false, false},       // 850's °
        {"\xC0\xB0", false, false},      // overlong
        {"\xED\xA0\x80", false, false}, // a surrogate
        {"\xBF", false, false},           // a continuation with no lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(console::starts_as_utf8(c.bytes, c.whole), c.utf8) << c.bytes << (c.whole ? " whole" : " cut");
}

}  // namespace
