// Decoding of terminal input bytes into PC key codes.
//
// A key is one or two codes: a character key gives its code, a key without a
// character code (function, cursor and Alt keys) gives 0 and then its PC scan
// code. The decoder is a pure function of the bytes it is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

// How long a lone Esc waits for the rest of an escape sequence: a terminal
// sends a sequence's bytes together, and a lone Esc is answered within 50 ms.
inline constexpr int kEscapeWaitMs = 40;

// The longest escape sequence the decoder collects; a longer one is cut
// there as an unknown key (terminals send a dozen bytes at most).
inline constexpr std::size_t kMaxSequenceBytes = 256;

enum class DecodeStatus {
    key,        // a complete key: `codes[0..count)`, `consumed` bytes used
    unknown,    // a complete sequence with no PC code: codes {0, 0}
    need_more,  // the bytes so far may start a longer key
};

struct DecodedKey {
    DecodeStatus status = DecodeStatus::need_more;
    std::uint8_t codes[2] = {0, 0};
    int count = 0;
    std::size_t consumed = 0;
};

// The interrupt key, Ctrl+C, as one key: what a read gives for an interrupt
// that cancels and came as a signal or a console's event, not as a byte.
inline constexpr DecodedKey kInterruptAsKey{DecodeStatus::key, {3, 0}, 1, 0};

// The PC's scan codes of the keys that the program's tables name, as a key
// of two codes gives them after its 0.
namespace scan_code {
inline constexpr std::uint8_t kShiftTab = 0x0F, kF1 = 0x3B, kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B,
                              kKeypad5 = 0x4C, kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51,
                              kInsert = 0x52, kDelete = 0x53, kCtrlLeft = 0x73, kCtrlRight = 0x74, kF11 = 0x85,
                              kF12 = 0x86;
}  // namespace scan_code

struct DecodeOptions {
    bool utf8 = true;         // a UTF-8 sequence is one key
    bool no_more_bytes = false;  // the wait ran out: decide with what is here
};

// Returns the first key in `bytes` (which must not be empty).
DecodedKey decode_key(std::span<const std::uint8_t> bytes, DecodeOptions options);

// Returns the first character in `bytes` (not empty) as a key, without
// escape decoding: a UTF-8 character is one key when `options.utf8` says so.
DecodedKey decode_character(std::span<const std::uint8_t> bytes, DecodeOptions options);

// A key event of the Windows console, with the fields of its
// KEY_EVENT_RECORD that make the key.
struct ConsoleKeyEvent {
    bool key_down = true;
    std::uint16_t virtual_key = 0;    // wVirtualKeyCode
    std::uint16_t scan_code = 0;      // wVirtualScanCode
    char16_t character = 0;           // uChar.UnicodeChar
    std::uint32_t control_state = 0;  // dwControlKeyState
};

// The Windows console's values that the mapping reads.
namespace console_key {
inline constexpr std::uint32_t kRightAltPressed = 0x0001, kLeftAltPressed = 0x0002, kRightCtrlPressed = 0x0004,
                               kLeftCtrlPressed = 0x0008, kShiftPressed = 0x0010;
inline constexpr std::uint16_t kTab = 0x09, kClear = 0x0C, kShiftKey = 0x10, kControlKey = 0x11, kMenu = 0x12,
                               kCapital = 0x14, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24,
                               kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D,
                               kDelete = 0x2E, kLeftWin = 0x5B, kRightWin = 0x5C, kF1 = 0x70, kF12 = 0x7B,
                               kNumLock = 0x90, kScroll = 0x91, kLeftShift = 0xA0, kRightMenu = 0xA5,
                               kOem1 = 0xBA, kOem3 = 0xC0, kOem4 = 0xDB, kOem8 = 0xDF, kOem102 = 0xE2;
}  // namespace console_key

// Returns the key that a console key event gives, as the PC gives it: a
// character key its character, a special key 0 and its scan code (Alt before
// Ctrl before Shift), and `count` 0 for a key's release, a lone modifier, or
// the first half of a character beyond 16 bits.
DecodedKey decode_console_key(const ConsoleKeyEvent& event);

// Returns the key code of a complete character: its code point when that fits
// in a byte, otherwise 0xFF, which no option uses.
std::uint8_t character_code(std::span<const std::uint8_t> character);

}  // namespace console
