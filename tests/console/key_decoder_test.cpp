// The key decoder, fed byte strings as a terminal sends them.
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using console::decode_key;
using console::DecodeOptions;
using console::DecodeStatus;

// Returns the codes of every key in `bytes`, decoding as a terminal would,
// with the wait after the last byte run out.
std::vector<int> codes_of(const std::string& bytes, bool utf8 = true) {
    std::vector<int> codes;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                                                 bytes.size() - at);
        auto key = decode_key(rest, {utf8, false});
        if (key.status == DecodeStatus::need_more) key = decode_key(rest, {utf8, true});
        EXPECT_NE(key.status, DecodeStatus::need_more);
        EXPECT_GT(key.consumed, 0u);
        for (int i = 0; i < key.count; ++i) codes.push_back(key.codes[i]);
        at += key.consumed;
    }
    return codes;
}

struct Spelling {
    const char* bytes;
    std::vector<int> codes;
};

// Shows a spelling's bytes in a test's name and messages, Esc as \E. CTest
// names the tests from this text, where ';' separates CMake's lists and '\'
// escapes: they are shown as \x3b and \x5c.
void PrintTo(const Spelling& spelling, std::ostream* out) {
    for (const char* c = spelling.bytes; *c != 0; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == 0x1b) *out << "\\E";
        else if (byte < 0x20 || byte >= 0x7f || byte == ';' || byte == '\\')
            *out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        else *out << *c;
    }
}

class Sequences : public testing::TestWithParam<Spelling> {};

TEST_P(Sequences, DecodeToPcCodes) { EXPECT_EQ(codes_of(GetParam().bytes), GetParam().codes) << GetParam().bytes + 1; }

INSTANTIATE_TEST_SUITE_P(
    Table, Sequences,
    testing::Values(
        // Characters and control keys pass as they are.
        Spelling{"a", {0x61}}, Spelling{"\r", {13}}, Spelling{"\x03", {3}}, Spelling{"\x1a", {26}},
        Spelling{"\x13", {19}}, Spelling{"\x16", {22}}, Spelling{"\x7f", {0x7f}},
        // Cursor and editing keys, in their common spellings.
        Spelling{"\x1b[A", {0, 0x48}}, Spelling{"\x1bOA", {0, 0x48}}, Spelling{"\x1b[B", {0, 0x50}},
        Spelling{"\x1b[C", {0, 0x4D}}, Spelling{"\x1b[D", {0, 0x4B}}, Spelling{"\x1b[H", {0, 0x47}},
        Spelling{"\x1b[1~", {0, 0x47}}, Spelling{"\x1bOH", {0, 0x47}}, Spelling{"\x1b[7~", {0, 0x47}},
        Spelling{"\x1b[F", {0, 0x4F}}, Spelling{"\x1b[4~", {0, 0x4F}}, Spelling{"\x1bOF", {0, 0x4F}},
        Spelling{"\x1b[5~", {0, 0x49}}, Spelling{"\x1b[6~", {0, 0x51}}, Spelling{"\x1b[2~", {0, 0x52}},
        Spelling{"\x1b[3~", {0, 0x53}}, Spelling{"\x1b[Z", {0, 0x0F}},
        // Function keys.
        Spelling{"\x1bOP", {0, 0x3B}}, Spelling{"\x1b[11~", {0, 0x3B}}, Spelling{"\x1b[[A", {0, 0x3B}},
        Spelling{"\x1bOS", {0, 0x3E}}, Spelling{"\x1b[15~", {0, 0x3F}}, Spelling{"\x1b[[E", {0, 0x3F}},
        Spelling{"\x1b[17~", {0, 0x40}}, Spelling{"\x1b[21~", {0, 0x44}}, Spelling{"\x1b[23~", {0, 0x85}},
        Spelling{"\x1b[24~", {0, 0x86}},
        // Modifiers: Shift, Ctrl and Alt on F1-F10; Ctrl on the cursor block.
        Spelling{"\x1b[1;2P", {0, 0x54}}, Spelling{"\x1b[21;2~", {0, 0x5D}}, Spelling{"\x1b[1;5P", {0, 0x5E}},
        Spelling{"\x1b[17;5~", {0, 0x63}}, Spelling{"\x1b[21;5~", {0, 0x67}}, Spelling{"\x1b[1;3P", {0, 0x68}},
        Spelling{"\x1b[21;3~", {0, 0x71}}, Spelling{"\x1bO5P", {0, 0x5E}}, Spelling{"\x1b[1;5D", {0, 0x73}},
        Spelling{"\x1b[1;5C", {0, 0x74}}, Spelling{"\x1b[1;5F", {0, 0x75}}, Spelling{"\x1b[6;5~", {0, 0x76}},
        Spelling{"\x1b[1;5H", {0, 0x77}}, Spelling{"\x1b[5;5~", {0, 0x84}},
        // Alt+letter, either case.
        Spelling{"\x1bq", {0, 0x10}}, Spelling{"\x1bp", {0, 0x19}}, Spelling{"\x1b" "a", {0, 0x1E}},
        Spelling{"\x1bl", {0, 0x26}}, Spelling{"\x1bz", {0, 0x2C}}, Spelling{"\x1bm", {0, 0x32}},
        Spelling{"\x1bS", {0, 0x1F}},
        // A lone Esc, once the wait runs out; Esc before a key of its own.
        Spelling{"\x1b", {27}}, Spelling{"\x1b\x1b", {27, 27}}, Spelling{"\x1b" "#", {27, '#'}},
        Spelling{"\x1bO", {0, 0x18}}, Spelling{"\x1b[", {0, 0x1A}}, Spelling{"\x1b\x1b" "x", {27, 0, 0x2D}},
        // Unknown sequences are consumed whole.
        Spelling{"\x1b[99~", {0, 0}}, Spelling{"\x1b[?1;2c", {0, 0}}, Spelling{"\x1b[1;5X", {0, 0}},
        Spelling{"\x1b[2;3;4;5;6;7;8;9m", {0, 0}}, Spelling{"\x1b[1;5", {0, 0}}, Spelling{"\x1b[2;5$", {0, 0}},
        // rxvt's modifier forms: Ctrl, Shift and Ctrl+Shift after the number;
        // Shift and Ctrl on the arrows.
        Spelling{"\x1b[17^", {0, 0x63}}, Spelling{"\x1b[14^", {0, 0x61}}, Spelling{"\x1b[21$", {0, 0x5D}},
        Spelling{"\x1b[23$", {0, 0x87}}, Spelling{"\x1b[17@", {0, 0x63}}, Spelling{"\x1b[5^", {0, 0x84}},
        Spelling{"\x1b[a", {0, 0x48}}, Spelling{"\x1b[d", {0, 0x4B}}, Spelling{"\x1bOa", {0, 0x8D}},
        Spelling{"\x1bOb", {0, 0x91}}, Spelling{"\x1bOc", {0, 0x74}}, Spelling{"\x1bOd", {0, 0x73}},
        // Alt as the PC codes it: digits, - and =, punctuation, Backspace and Enter.
        Spelling{"\x1b" "1", {0, 0x78}}, Spelling{"\x1b" "0", {0, 0x81}}, Spelling{"\x1b-", {0, 0x82}},
        Spelling{"\x1b=", {0, 0x83}}, Spelling{"\x1b]", {0, 0x1B}}, Spelling{"\x1b;", {0, 0x27}},
        Spelling{"\x1b'", {0, 0x28}}, Spelling{"\x1b`", {0, 0x29}}, Spelling{"\x1b\\", {0, 0x2B}},
        Spelling{"\x1b,", {0, 0x33}}, Spelling{"\x1b.", {0, 0x34}}, Spelling{"\x1b/", {0, 0x35}},
        Spelling{"\x1b\x7f", {0, 0x0E}}, Spelling{"\x1b\r", {0, 0x1C}}, Spelling{"\x1b\t", {0, 0x0F}},
        // Alt before a whole sequence, and Meta (modifier 9 and up), are Alt.
        Spelling{"\x1b\x1b[A", {0, 0x98}}, Spelling{"\x1b\x1bOP", {0, 0x68}}, Spelling{"\x1b\x1b[17~", {0, 0x6D}},
        Spelling{"\x1b[1;9H", {0, 0x97}}, Spelling{"\x1b[1;10A", {0, 0x98}},
        // Several modifiers: Alt first, then Ctrl, then Shift.
        Spelling{"\x1b[1;7D", {0, 0x9B}}, Spelling{"\x1b[17;6~", {0, 0x63}}, Spelling{"\x1b[1;8P", {0, 0x68}},
        Spelling{"\x1b[1;4A", {0, 0x98}},
        // The keypad in application mode gives its characters; keypad 5 with NumLock off.
        Spelling{"\x1bOp", {'0'}}, Spelling{"\x1bOy", {'9'}}, Spelling{"\x1bOj", {'*'}}, Spelling{"\x1bOk", {'+'}},
        Spelling{"\x1bOl", {','}}, Spelling{"\x1bOm", {'-'}}, Spelling{"\x1bOn", {'.'}}, Spelling{"\x1bOo", {'/'}},
        Spelling{"\x1bOM", {13}}, Spelling{"\x1bOX", {'='}}, Spelling{"\x1b[E", {0, 0x4C}},
        Spelling{"\x1bOE", {0, 0x4C}}, Spelling{"\x1b[G", {0, 0x4C}},
        // Shift+F3 to Shift+F10 of the Linux console, rxvt and PuTTY.
        Spelling{"\x1b[25~", {0, 0x56}}, Spelling{"\x1b[26~", {0, 0x57}}, Spelling{"\x1b[28~", {0, 0x58}},
        Spelling{"\x1b[29~", {0, 0x59}}, Spelling{"\x1b[31~", {0, 0x5A}}, Spelling{"\x1b[34~", {0, 0x5D}},
        // Keys typed in a row.
        Spelling{"\x1b[Ax\x1bOPs", {0, 0x48, 'x', 0, 0x3B, 's'}}));

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
    for (const char* prefix : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3", "\xe2\x82",
                               "\x1b\x1b", "\x1b\x1b[", "\x1b\x1b[1;", "\x1b[2"}) {
        const std::string bytes(prefix);
        const auto key = decode_key({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, {true, false});
        EXPECT_EQ(key.status, DecodeStatus::need_more) << bytes.substr(1);
    }
}

TEST(KeyDecoder, AMultiByteCharacterIsOneKey) {
    EXPECT_EQ(codes_of("\xc3\xb1"), std::vector<int>{0xF1});        // ñ, Latin-1 code
    EXPECT_EQ(codes_of("\xe2\x82\xac"), std::vector<int>{0xFF});    // €, beyond a byte
    EXPECT_EQ(codes_of("\xf0\x9f\x98\x80s"), (std::vector<int>{0xFF, 's'}));
    EXPECT_EQ(codes_of("\xc3s"), (std::vector<int>{0xC3, 's'}));    // broken: bytes stand alone
    EXPECT_EQ(codes_of("\xc3\xb1", false), (std::vector<int>{0xC3, 0xB1}));  // single-byte codeset
}

TEST(KeyDecoder, NoMultiByteKeyDecodesToAnOptionLetter) {
    for (unsigned lead = 0xC2; lead <= 0xDF; ++lead)
        for (unsigned next = 0x80; next <= 0xBF; ++next) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(next)};
            const auto codes = codes_of(bytes);
            ASSERT_EQ(codes.size(), 1u);
            EXPECT_GE(codes[0], 0x80);
        }
}

}  // namespace
