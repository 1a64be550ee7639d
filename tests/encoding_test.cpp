// Texts leave the program in the codeset of the user's locale.
#include "console/encoding.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Encoder, Utf8AndTheCLocaleWriteUtf8) {
    // glibc reports ANSI_X3.4-1968 as the C locale's codeset, and that name must give UTF-8
    // unchanged, unlike plain "ASCII" below.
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
    // The literal is split because a hex escape takes every hex digit after it, and D is one.
    EXPECT_EQ(latin1.encode("¡Dé"), "\xA1" "D\xE9");
    EXPECT_EQ(latin1.encode("plain"), "plain");
}

TEST(Encoder, ConvertsEachTextOnce) {
    console::Encoder latin1("ISO-8859-1");
    const std::string_view first = latin1.encode("¡uno");
    const std::string_view again = latin1.encode("¡uno");
    // Equal pointers, not just equal text, show that the second call returned the stored
    // conversion.
    EXPECT_EQ(first.data(), again.data());
}

TEST(Encoder, ACodesetWithoutTheCharactersApproximatesThem) {
    console::Encoder ascii("ASCII");  // named so, not the C locale's name
    const std::string_view text = ascii.encode("¡Dé!");
    // 0xC3 is the first UTF-8 byte of é; the substitute itself is not checked.
    EXPECT_EQ(text.find('\xC3'), std::string_view::npos);
    EXPECT_NE(text.find("D"), std::string_view::npos);
}

}  // namespace
