// The console over strings: keys and tokens from a script however it is
// cut into pieces, and its answer to a rejected token, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/string_ports.hpp"

namespace {

using testing_support::StringSink;
using testing_support::StringSource;

TEST(ConsoleInMemory, KeysAndTokensComeAlikeWhateverPiecesTheScriptComesIn) {
    // A byte-order mark, keys and tokens mixed, blanks of every kind, and a
    // character beyond ASCII as one key.
    const std::string script = "\xEF\xBB\xBF" "a 1.5 -2\n\t x\r\nñ b  3e4";
    for (const std::size_t piece : {1, 2, 3, 7, 1 << 16}) {
        StringSource source(script, piece);
        StringSink sink;
        console::Console con(source, sink, {});
        EXPECT_EQ(con.read_key(), 'a') << piece;
        EXPECT_EQ(con.read_token("uno"), "1.5") << piece;
        EXPECT_EQ(con.read_token("dos"), "-2") << piece;
        EXPECT_EQ(con.read_key(), 'x') << piece;
        EXPECT_EQ(con.read_key(), 0xF1) << piece;
        EXPECT_EQ(con.read_key(), 'b') << piece;
        EXPECT_EQ(con.read_token("tres"), "3e4") << piece;
        try {
            con.read_token("la parte real del numerador");
            ADD_FAILURE() << "a token after the end, " << piece;
        } catch (const console::InputEnded& e) {
            EXPECT_EQ(e.missing, "la parte real del numerador");
        }
        EXPECT_EQ(con.read_key(), console::kEndOfInput) << piece;
        EXPECT_EQ(sink.written(), "");
    }
}

// Returns `units` as the bytes of UTF-16, big- or little-endian, after its
// byte-order mark.
std::string utf16_script(std::u16string_view units, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A script in UTF-16, either way round, however it is cut: its characters
// come as in UTF-8, a pair of surrogates cut between pieces as one.
TEST(ConsoleInMemory, AScriptInUtf16IsReadAfterItsMark) {
    for (const bool big_endian : {false, true}) {
        const std::string script = utf16_script(u"a 1.5 -2\r\nñ x\U0001D11Ey 10\u222030", big_endian);
        for (const std::size_t piece : {1, 2, 3, 5, 1 << 16}) {
            StringSource source(script, piece);
            StringSink sink;
            console::Console con(source, sink, {});
            EXPECT_EQ(con.read_key(), 'a') << piece;
            EXPECT_EQ(con.read_token("uno"), "1.5") << piece;
            EXPECT_EQ(con.read_token("dos"), "-2") << piece;
            EXPECT_EQ(con.read_key(), 0xF1) << piece;
            EXPECT_EQ(con.read_token("tres"), "x\U0001D11Ey") << piece;
            EXPECT_EQ(con.read_token("cuatro"), "10\u222030") << piece;
            EXPECT_EQ(con.read_key(), console::kEndOfInput) << piece;
        }
    }
}

// Bytes that are no character, in UTF-16 (a lone surrogate, a byte left
// over) or in a UTF-8 script after its first bytes, are characters that
// are not ones in their tokens: quoted as "?".
TEST(ConsoleInMemory, BytesThatAreNoCharacterAreInvalidInTheirToken) {
    const std::string lone_surrogate = utf16_script(u"1\n2\xD800" u"3\n4\xDC00\n5", false);
    const struct {
        std::string script;
        std::vector<std::string> quoted;
    } cases[] = {
        {lone_surrogate, {"\"2?3\"", "\"4?\""}},
        {lone_surrogate + "\x35", {"\"2?3\"", "\"4?\"", "\"5?\""}},
        {"1\n2\xFF" "3\n4\xC3", {"\"2?3\"", "\"4?\""}},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {1, 1 << 16}) {
            StringSource source(c.script, piece);
            StringSink sink;
            console::Behavior behavior;
            behavior.quotes_rejections = true;
            console::Console con(source, sink, behavior);
            EXPECT_EQ(con.read_token("uno"), "1");
            for (std::size_t k = 0; k < c.quoted.size(); ++k) {
                con.read_token("otro");
                con.reject_token("otro", "no");
            }
            con.flush();
            for (const std::string& quoted : c.quoted)
                EXPECT_NE(sink.written().find("INVALIDO! " + quoted + ": no"), std::string::npos)
                    << quoted << " in " << sink.written();
        }
    }
}

TEST(ConsoleInMemory, ARejectionNamesTheValueAndQuotesTheTokenWhereAsked) {
    const struct {
        bool quotes;
        std::string token;
        std::string answer;
    } cases[] = {
        {false, "1,5", "\n\t¡NUMERO INVALIDO!\nEscriba de nuevo desde la parte real:\n"},
        {true, "1,5", "\n\t¡NUMERO INVALIDO! \"1,5\": por esto\nEscriba de nuevo desde la parte real:\n"},
        // A control shows as "?", and a token is quoted to 24 characters.
        {true, "a\x01" "b", "\n\t¡NUMERO INVALIDO! \"a?b\": por esto\nEscriba de nuevo desde la parte real:\n"},
        {true, std::string(30, 'z'),
         "\n\t¡NUMERO INVALIDO! \"" + std::string(24, 'z') + "…\": por esto\nEscriba de nuevo desde la parte real:\n"},
    };
    for (const auto& c : cases) {
        // The rest of the rejected token's line goes with it.
        StringSource source(c.token + " 9 9\n7");
        StringSink sink;
        console::Behavior behavior;
        behavior.quotes_rejections = c.quotes;
        console::Console con(source, sink, behavior);
        EXPECT_EQ(con.read_token("la parte real"), c.token);
        con.reject_token("la parte real", "por esto");
        EXPECT_EQ(con.read_token("la parte real"), "7");
        con.flush();
        EXPECT_EQ(sink.written(), c.answer) << c.token;
    }
}

TEST(ConsoleInMemory, TokensComeInUtf8AndJoinAsTheyWouldInUtf8) {
    // CP1252: º (0xBA), µ (0xB5), and 0x81, which is no character of it.
    for (const std::size_t piece : {1, 3, 1 << 16}) {
        StringSource source("10<30\xBA 33 \xB5" "F a\x81" "b\n7 \xB5" "F", piece, "CP1252");
        StringSink sink;
        console::Behavior behavior;
        behavior.quotes_rejections = true;
        console::Console con(source, sink, behavior);
        con.join_tokens([](std::string_view token, std::string_view next) {
            return token == "33" && next == "µF";
        });
        EXPECT_EQ(con.read_token("uno"), "10<30º") << piece;
        EXPECT_EQ(con.read_token("dos"), "33µF") << piece;
        EXPECT_EQ(con.read_token("tres"), "a\xFF" "b") << piece;
        con.reject_token("tres", "por esto");
        EXPECT_EQ(con.read_token("tres"), "7") << piece;
        EXPECT_EQ(con.read_token("cuatro"), "µF") << piece;
        con.flush();
        EXPECT_EQ(sink.written(), "\n\t¡NUMERO INVALIDO! \"a?b\": por esto\nEscriba de nuevo desde tres:\n") << piece;
    }
}

TEST(ConsoleInMemory, APipeWaitsForAFlush) {
    StringSource source("");
    StringSink sink;
    console::Console con(source, sink, {});
    con.put("7");
    EXPECT_EQ(sink.written(), "");
    con.flush();
    EXPECT_EQ(sink.written(), "7");
}

TEST(ConsoleInMemory, TextGoesOutInTheSinksCodesetAndMicroAsUWhereItHasNone) {
    const struct {
        const char* codeset;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "¡Z = 3.3µ∠-12°!\n"},
        {"ISO-8859-1", "\xA1Z = 3.3\xB5?-12\xB0!\n"},  // no ∠: approximated
        {"ANSI_X3.4-1968", "¡Z = 3.3µ∠-12°!\n"},       // ASCII: UTF-8 for every text
        {"CP437", "\xADZ = 3.3\xE6?-12\xF8!\n"},
    };
    for (const auto& c : cases) {
        StringSource source("");
        StringSink sink(c.codeset);
        {
            console::Console con(source, sink, {});
            con.show("¡Z = 3.3µ∠-12°!\n");
            con.flush();
        }
        EXPECT_EQ(sink.written(), c.bytes) << c.codeset;
    }
}

TEST(ConsoleInMemory, AScriptWritesInFullBuffersAndOnceMoreAtTheEnd) {
    StringSource source("");
    StringSink sink;
    {
        console::Console con(source, sink, {});
        const std::string line(100, 'x');
        for (int k = 0; k < 400; ++k) con.put(line);  // 40 000 bytes
        con.flush();
    }
    EXPECT_EQ(sink.written(), std::string(40000, 'x'));
    EXPECT_EQ(sink.writes(), 3);  // 16 KiB, 16 KiB and the rest
}

}  // namespace
