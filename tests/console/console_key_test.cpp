// Key events of the Windows console give the PC codes that the terminal's
// sequences give: the mapping is checked against the terminal decoder's table.
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::ConsoleKeyEvent;
using console::DecodedKey;
namespace vk = console::console_key;

// Returns the codes of `key`.
std::vector<int> codes(const DecodedKey& key) {
    EXPECT_EQ(key.status == console::DecodeStatus::need_more, false);
    return std::vector<int>(key.codes, key.codes + key.count);
}

// Returns the codes of a key-down event.
std::vector<int> console_codes(std::uint16_t virtual_key, char16_t character, std::uint32_t state = 0) {
    return codes(console::decode_console_key({true, virtual_key, 0, character, state}));
}

// Returns the codes of a terminal's bytes.
std::vector<int> terminal_codes(const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return codes(console::decode_key({data, bytes.size()}, {true, true}));
}

struct SpecialKey {
    const char* name;
    std::uint16_t virtual_key;
    std::string xterm;  // "A" for ESC[1;mA, "5~" for ESC[5;m~
};

const SpecialKey kSpecialKeys[] = {
    {"Up", vk::kUp, "A"},         {"Down", vk::kDown, "B"},     {"Right", vk::kRight, "C"},
    {"Left", vk::kLeft, "D"},     {"Home", vk::kHome, "H"},     {"End", vk::kEnd, "F"},
    {"Insert", vk::kInsert, "2~"}, {"Delete", vk::kDelete, "3~"}, {"PgUp", vk::kPrior, "5~"},
    {"PgDn", vk::kNext, "6~"},    {"Keypad5", vk::kClear, "E"}, {"F1", vk::kF1, "P"},
    {"F2", vk::kF1 + 1, "Q"},     {"F3", vk::kF1 + 2, "R"},     {"F4", vk::kF1 + 3, "S"},
    {"F5", vk::kF1 + 4, "15~"},   {"F6", vk::kF1 + 5, "17~"},   {"F7", vk::kF1 + 6, "18~"},
    {"F8", vk::kF1 + 7, "19~"},   {"F9", vk::kF1 + 8, "20~"},   {"F10", vk::kF1 + 9, "21~"},
    {"F11", vk::kF1 + 10, "23~"}, {"F12", vk::kF1 + 11, "24~"},
};

// Returns the xterm spelling of `key` with the modifier number `m`.
std::string xterm_sequence(const SpecialKey& key, int m) {
    const bool tilde = key.xterm.back() == '~';
    const std::string number = tilde ? key.xterm.substr(0, key.xterm.size() - 1) : "1";
    if (m == 1) return "\x1b[" + key.xterm;
    return "\x1b[" + number + ";" + std::to_string(m) + (tilde ? "~" : key.xterm);
}

TEST(ConsoleKeys, EverySpecialKeyWithEveryModifierGivesTheTerminalTablesCodes) {
    // xterm's modifier number is 1 + (Shift 1 | Alt 2 | Ctrl 4).
    for (const SpecialKey& key : kSpecialKeys) {
        for (int bits = 0; bits < 8; ++bits) {
            for (const bool right_hand : {false, true}) {
                std::uint32_t state = 0;
                if (bits & 1) state |= vk::kShiftPressed;
                if (bits & 2) state |= right_hand ? vk::kRightAltPressed : vk::kLeftAltPressed;
                if (bits & 4) state |= right_hand ? vk::kRightCtrlPressed : vk::kLeftCtrlPressed;
                EXPECT_EQ(console_codes(key.virtual_key, 0, state), terminal_codes(xterm_sequence(key, 1 + bits)))
                    << key.name << " with modifier " << 1 + bits;
            }
        }
    }
}

TEST(ConsoleKeys, TheBiosCodesOfSomeKeys) {
    EXPECT_EQ(console_codes(vk::kF1, 0), (std::vector<int>{0, 0x3B}));
    EXPECT_EQ(console_codes(vk::kLeft, 0, vk::kLeftCtrlPressed), (std::vector<int>{0, 0x73}));
    EXPECT_EQ(console_codes(vk::kF1 + 3, 0, vk::kLeftAltPressed | vk::kLeftCtrlPressed | vk::kShiftPressed), (std::vector<int>{0, 0x6B}));
    EXPECT_EQ(console_codes(vk::kF1 + 6, 0, vk::kRightCtrlPressed | vk::kShiftPressed), (std::vector<int>{0, 0x64}));
    EXPECT_EQ(console_codes(vk::kF1 + 10, 0, vk::kShiftPressed), (std::vector<int>{0, 0x87}));
    EXPECT_EQ(console_codes(vk::kTab, u'\t', vk::kShiftPressed), (std::vector<int>{0, 0x0F}));
}

TEST(ConsoleKeys, CharacterKeysGiveTheirCharacter) {
    struct Case {
        std::uint16_t virtual_key;
        char16_t character;
        std::uint32_t state;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {'A', u'a', 0, {'a'}},
        {'A', u'A', vk::kShiftPressed, {'A'}},
        {'S', 0x13, vk::kLeftCtrlPressed, {0x13}},     // Ctrl+S
        {0x0D, u'\r', 0, {'\r'}},               // Enter
        {0x08, 0x08, 0, {0x08}},                // Backspace
        {0x1B, 0x1B, 0, {0x1B}},                // Esc
        {vk::kTab, u'\t', 0, {'\t'}},
        {0x60, u'0', 0, {'0'}},                 // keypad 0 with NumLock
        {0xDE, u'é', 0, {0xE9}},
        {'E', u'€', vk::kRightAltPressed | vk::kLeftCtrlPressed, {0xFF}},  // AltGr: a character beyond a byte
        {'2', u'@', vk::kRightAltPressed | vk::kLeftCtrlPressed, {'@'}},   // AltGr is no Alt
        {'A', u'a', vk::kLeftAltPressed, {0, 0x1E}},   // Alt+A
        {'1', u'1', vk::kLeftAltPressed, {0, 0x78}},   // Alt+1
        {0x0D, u'\r', vk::kLeftAltPressed, {0, 0x1C}}, // Alt+Enter
        {'A', u'a', vk::kRightAltPressed, {0, 0x1E}},  // right Alt alone is Alt
        {0x5D, 0, 0, {0, 0}},                   // a key with no PC code: unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(console_codes(c.virtual_key, c.character, c.state), c.expected)
            << "virtual key " << c.virtual_key << ", character " << static_cast<int>(c.character);
}

TEST(ConsoleKeys, ReleasesLoneModifiersAndHalfCharactersGiveNothing) {
    EXPECT_EQ(codes(console::decode_console_key({false, 'A', 0x1E, u'a', 0})), std::vector<int>{});
    EXPECT_EQ(codes(console::decode_console_key({false, vk::kF1, 0x3B, 0, 0})), std::vector<int>{});
    for (std::uint16_t modifier : {vk::kShiftKey, vk::kControlKey, vk::kMenu, vk::kCapital, vk::kNumLock,
                                   vk::kScroll, vk::kLeftWin, vk::kRightWin, vk::kLeftShift, vk::kRightMenu})
        EXPECT_EQ(console_codes(modifier, 0, vk::kLeftCtrlPressed | vk::kShiftPressed), std::vector<int>{}) << modifier;
    // A dead key (´ on a Spanish keyboard) gives nothing: the character it
    // makes, "á", comes with the next key, one key.
    EXPECT_EQ(console_codes(0xDE, 0), std::vector<int>{});
    EXPECT_EQ(console_codes(0xBA, 0, vk::kShiftPressed), std::vector<int>{});
    EXPECT_EQ(console_codes('A', u'á'), std::vector<int>{0xE1});
    EXPECT_EQ(console_codes(0xC0, u'ñ'), std::vector<int>{0xF1});
    // A character beyond 16 bits comes as two halves, and is one key.
    EXPECT_EQ(console_codes(0, 0xD83D), std::vector<int>{});
    EXPECT_EQ(console_codes(0, 0xDE00), std::vector<int>{0xFF});
}

}  // namespace
