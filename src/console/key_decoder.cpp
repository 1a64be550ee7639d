#include "console/key_decoder.hpp"

#include "console/utf8.hpp"

#include <algorithm>

namespace console {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

// ---------------------------------------------------------------------------
// The one table: terminal sequences to PC scan codes.

// How a sequence names its key: by its final byte (`ESC[A`, `ESC OP`) or by
// the number before a final '~' (`ESC[5~`).
enum class Spelling : std::uint8_t { final_byte, tilde_number };

struct KeyRow {
    Spelling spelling;
    int id;  // the final byte or the number
    std::uint8_t plain, shift, ctrl, alt;  // scan codes; 0 = no such code
};

constexpr KeyRow kKeys[] = {
    // Cursor block, by final byte (CSI and SS3).
    {Spelling::final_byte, 'A', scan_code::kUp, scan_code::kUp, 0x8D, 0x98},
    {Spelling::final_byte, 'B', scan_code::kDown, scan_code::kDown, 0x91, 0xA0},
    {Spelling::final_byte, 'C', scan_code::kRight, scan_code::kRight, scan_code::kCtrlRight, 0x9D},
    {Spelling::final_byte, 'D', scan_code::kLeft, scan_code::kLeft, scan_code::kCtrlLeft, 0x9B},
    {Spelling::final_byte, 'H', scan_code::kHome, scan_code::kHome, 0x77, 0x97},
    {Spelling::final_byte, 'F', scan_code::kEnd, scan_code::kEnd, 0x75, 0x9F},
    {Spelling::final_byte, 'Z', scan_code::kShiftTab, scan_code::kShiftTab, scan_code::kShiftTab, scan_code::kShiftTab},
    {Spelling::final_byte, 'P', scan_code::kF1, 0x54, 0x5E, 0x68},
    {Spelling::final_byte, 'Q', 0x3C, 0x55, 0x5F, 0x69},  // F2
    {Spelling::final_byte, 'R', 0x3D, 0x56, 0x60, 0x6A},  // F3
    {Spelling::final_byte, 'S', 0x3E, 0x57, 0x61, 0x6B},  // F4
    // Editing block and function keys, by number.
    {Spelling::tilde_number, 1, scan_code::kHome, scan_code::kHome, 0x77, 0x97},
    {Spelling::tilde_number, 2, scan_code::kInsert, scan_code::kInsert, 0x92, 0xA2},
    {Spelling::tilde_number, 3, scan_code::kDelete, scan_code::kDelete, 0x93, 0xA3},
    {Spelling::tilde_number, 4, scan_code::kEnd, scan_code::kEnd, 0x75, 0x9F},
    {Spelling::tilde_number, 5, scan_code::kPageUp, scan_code::kPageUp, 0x84, 0x99},
    {Spelling::tilde_number, 6, scan_code::kPageDown, scan_code::kPageDown, 0x76, 0xA1},
    {Spelling::tilde_number, 7, scan_code::kHome, scan_code::kHome, 0x77, 0x97},  // rxvt's
    {Spelling::tilde_number, 8, scan_code::kEnd, scan_code::kEnd, 0x75, 0x9F},   // rxvt's
    {Spelling::tilde_number, 11, scan_code::kF1, 0x54, 0x5E, 0x68},
    {Spelling::tilde_number, 12, 0x3C, 0x55, 0x5F, 0x69},  // F2
    {Spelling::tilde_number, 13, 0x3D, 0x56, 0x60, 0x6A},  // F3
    {Spelling::tilde_number, 14, 0x3E, 0x57, 0x61, 0x6B},  // F4
    {Spelling::tilde_number, 15, 0x3F, 0x58, 0x62, 0x6C},  // F5
    {Spelling::tilde_number, 17, 0x40, 0x59, 0x63, 0x6D},  // F6
    {Spelling::tilde_number, 18, 0x41, 0x5A, 0x64, 0x6E},  // F7
    {Spelling::tilde_number, 19, 0x42, 0x5B, 0x65, 0x6F},  // F8
    {Spelling::tilde_number, 20, 0x43, 0x5C, 0x66, 0x70},  // F9
    {Spelling::tilde_number, 21, 0x44, 0x5D, 0x67, 0x71},  // F10
    {Spelling::tilde_number, 23, scan_code::kF11, 0x87, 0x89, 0x8B},
    {Spelling::tilde_number, 24, scan_code::kF12, 0x88, 0x8A, 0x8C},
    // Shift+F3 to Shift+F10 of the Linux console, rxvt and PuTTY: a PC
    // keyboard has no F13-F20. Ctrl and Alt come before Shift, as ever.
    {Spelling::tilde_number, 25, 0x56, 0x56, 0x60, 0x6A},  // Shift+F3
    {Spelling::tilde_number, 26, 0x57, 0x57, 0x61, 0x6B},  // Shift+F4
    {Spelling::tilde_number, 28, 0x58, 0x58, 0x62, 0x6C},  // Shift+F5
    {Spelling::tilde_number, 29, 0x59, 0x59, 0x63, 0x6D},  // Shift+F6
    {Spelling::tilde_number, 31, 0x5A, 0x5A, 0x64, 0x6E},  // Shift+F7
    {Spelling::tilde_number, 32, 0x5B, 0x5B, 0x65, 0x6F},  // Shift+F8
    {Spelling::tilde_number, 33, 0x5C, 0x5C, 0x66, 0x70},  // Shift+F9
    {Spelling::tilde_number, 34, 0x5D, 0x5D, 0x67, 0x71},  // Shift+F10
    // Keypad 5 with NumLock off (`ESC[E`, `ESC OE`; `ESC[G` on the Linux console).
    {Spelling::final_byte, 'E', scan_code::kKeypad5, scan_code::kKeypad5, 0x8F, scan_code::kKeypad5},
    {Spelling::final_byte, 'G', scan_code::kKeypad5, scan_code::kKeypad5, 0x8F, scan_code::kKeypad5},
};

// The keypad in application mode (`ESC O p` ...): the character the key
// shows, as a PC keypad with NumLock on gives it.
struct KeypadKey {
    std::uint8_t final_byte, character;
};
constexpr KeypadKey kKeypad[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'},
    {'w', '7'}, {'x', '8'}, {'y', '9'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'}, {'o', '/'}, {'M', '\r'}, {'X', '='},
};

// Alt with a key that is not a letter: the PC's scan codes. (Esc Tab is
// Shift+Tab, as the Linux console sends it.)
struct AltKey {
    std::uint8_t byte, scan;
};
constexpr AltKey kAltKeys[] = {
    {'1', 0x78}, {'2', 0x79}, {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D}, {'7', 0x7E},
    {'8', 0x7F}, {'9', 0x80}, {'0', 0x81}, {'-', 0x82}, {'=', 0x83}, {'[', 0x1A}, {']', 0x1B},
    {';', 0x27}, {'\'', 0x28}, {'`', 0x29}, {'\\', 0x2B}, {',', 0x33}, {'.', 0x34}, {'/', 0x35},
    {0x7F, 0x0E}, {0x08, 0x0E}, {'\r', 0x1C}, {'\n', 0x1C}, {'\t', 0x0F},
};

// The Linux console spells F1 to F5 as `ESC[[A` to `ESC[[E`.
constexpr std::uint8_t kLinuxConsoleF1toF5[] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// Alt+letter gives the letter's scan code, indexed from 'a'.
constexpr std::uint8_t kLetterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// ---------------------------------------------------------------------------
// Results.

// Returns a key of one code.
DecodedKey single(std::uint8_t code, std::size_t consumed) {
    DecodedKey key{DecodeStatus::key, {code, 0}, 1, consumed};
    return key;
}

// Returns a key of two codes: 0 and a scan code.
DecodedKey extended(std::uint8_t scan, std::size_t consumed) {
    DecodedKey key{DecodeStatus::key, {0, scan}, 2, consumed};
    return key;
}

// Returns the answer for a complete sequence that names no PC key.
DecodedKey unknown(std::size_t consumed) {
    DecodedKey key{DecodeStatus::unknown, {0, 0}, 2, consumed};
    return key;
}

// Returns the answer for a prefix that may still grow.
DecodedKey need_more() { return DecodedKey{}; }

// ---------------------------------------------------------------------------
// Escape sequences.

struct Parameters {
    int first = -1;     // -1: none given
    int modifier = 1;   // xterm style: 1 + (shift 1 | alt 2 | ctrl 4 | meta 8)
};

// xterm's modifier numbers for rxvt's final bytes, and for Alt before a sequence.
constexpr int kShift = 2, kCtrl = 5, kCtrlShift = 6;
constexpr int kAltBit = 2;

// Returns the parameters of "n;m" (bytes 0x30-0x3F), or nothing usable.
Parameters parse_parameters(std::span<const std::uint8_t> text) {
    Parameters p;
    int field = 0;
    int value = -1;
    auto store = [&] {
        if (field == 0) p.first = value;
        if (field == 1 && value >= 0) p.modifier = value;
    };
    for (std::uint8_t b : text) {
        if (b >= '0' && b <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (b - '0');
            if (value > 9999) value = 9999;
        } else if (b == ';') {
            store();
            ++field;
            value = -1;
        } else {
            p.first = -2;  // private markers and the like: no key of ours
            return p;
        }
    }
    store();
    return p;
}

// Returns the code of `row` under the xterm modifier number (Meta counts as
// Alt; with `alt`, Alt is pressed besides): Alt first, then Ctrl, then
// Shift, as the PC BIOS takes them.
std::uint8_t modified_code(const KeyRow& row, int modifier, bool alt) {
    int bits = modifier - 1;
    if (bits < 0 || bits > 15) return 0;
    if (alt || (bits & 8)) bits |= kAltBit;
    if (bits & kAltBit) return row.alt;
    if (bits & 4) return row.ctrl;
    if (bits & 1) return row.shift;
    return row.plain;
}

// Returns the key a complete CSI or SS3 sequence names.
DecodedKey lookup(Spelling spelling, int id, int modifier, bool alt, std::size_t consumed) {
    for (const KeyRow& row : kKeys) {
        if (row.spelling == spelling && row.id == id) {
            const std::uint8_t code = modified_code(row, modifier, alt);
            return code ? extended(code, consumed) : unknown(consumed);
        }
    }
    return unknown(consumed);
}

// Returns the key of a control sequence after its introducer (`ESC[` or
// `ESC O`, `start` bytes long), with Alt besides when `alt` says so.
DecodedKey decode_sequence(std::span<const std::uint8_t> bytes, std::size_t start,
                           bool csi, bool alt, bool no_more_bytes) {
    if (csi && bytes.size() > start && bytes[start] == '[') {  // ESC[[A .. ESC[[E
        if (bytes.size() == start + 1) return no_more_bytes ? unknown(bytes.size()) : need_more();
        const std::uint8_t f = bytes[start + 1];
        if (f >= 'A' && f <= 'E') return extended(kLinuxConsoleF1toF5[f - 'A'], start + 2);
        return unknown(f >= 0x40 && f <= 0x7E ? start + 2 : start + 1);
    }
    // A sequence is cut at kMaxSequenceBytes, however many bytes are shown,
    // so that the answer never depends on how much of it has arrived.
    const std::size_t limit = std::min(bytes.size(), kMaxSequenceBytes);
    std::size_t i = start;
    while (i < limit && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;  // parameters
    const std::size_t params_end = i;
    // rxvt's Shift form `ESC[n$` ends in what is otherwise an intermediate.
    if (csi && i < limit && bytes[i] == '$' && i > start) {
        const Parameters p = parse_parameters(bytes.subspan(start, i - start));
        if (p.first < 0 || p.modifier != 1) return unknown(i + 1);
        return lookup(Spelling::tilde_number, p.first, kShift, alt, i + 1);
    }
    while (i < limit && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;  // intermediates
    if (i == kMaxSequenceBytes) return unknown(i);
    if (i == bytes.size()) return no_more_bytes ? unknown(i) : need_more();
    const std::uint8_t final_byte = bytes[i];
    if (final_byte < 0x40 || final_byte > 0x7E) return unknown(i);  // broken off
    const std::size_t consumed = i + 1;
    if (params_end != i) return unknown(consumed);  // intermediates: none of ours

    const Parameters p = parse_parameters(bytes.subspan(start, params_end - start));
    if (p.first == -2) return unknown(consumed);
    if (final_byte == '~') return lookup(Spelling::tilde_number, p.first, p.modifier, alt, consumed);
    // rxvt: `ESC[n^` Ctrl, `ESC[n@` Ctrl+Shift; `ESC[a`-`d` Shift and
    // `ESC Oa`-`d` Ctrl with the arrows.
    if (csi && (final_byte == '^' || final_byte == '@') && p.first >= 0 && p.modifier == 1)
        return lookup(Spelling::tilde_number, p.first, final_byte == '^' ? kCtrl : kCtrlShift, alt, consumed);
    if (final_byte >= 'a' && final_byte <= 'd' && p.first < 0)
        return lookup(Spelling::final_byte, final_byte - 'a' + 'A', csi ? kShift : kCtrl, alt, consumed);
    if (!csi) {
        for (const KeypadKey& key : kKeypad)
            if (key.final_byte == final_byte) return single(key.character, consumed);
    }
    // `ESC[1;5D`: the first parameter is 1 or absent; SS3 may carry the
    // modifier alone (`ESC O5P`).
    int modifier = p.modifier;
    if (!csi && p.first > 1 && p.modifier == 1) modifier = p.first;
    else if (p.first > 1) return unknown(consumed);
    return lookup(Spelling::final_byte, final_byte, modifier, alt, consumed);
}

// Returns the PC's scan code of Alt with the key `byte`, or 0 when it has none.
std::uint8_t alt_scan_code(std::uint8_t byte) {
    if (byte >= 'a' && byte <= 'z') return kLetterScanCodes[byte - 'a'];
    if (byte >= 'A' && byte <= 'Z') return kLetterScanCodes[byte - 'A'];
    for (const AltKey& key : kAltKeys)
        if (key.byte == byte) return key.scan;
    return 0;
}

// Returns the key of bytes that begin with Esc.
DecodedKey decode_escape(std::span<const std::uint8_t> bytes, bool no_more_bytes) {
    if (bytes.size() == 1) return no_more_bytes ? single(kEsc, 1) : need_more();
    const std::uint8_t next = bytes[1];
    if (next == '[' || next == 'O') {
        // Nothing after the introducer within the wait: Alt+[ or Alt+O.
        if (bytes.size() == 2 && no_more_bytes) return extended(alt_scan_code(next), 2);
        return decode_sequence(bytes, 2, next == '[', false, no_more_bytes);
    }
    if (next == kEsc) {  // Alt before a whole sequence: one key
        if (bytes.size() == 2) return no_more_bytes ? single(kEsc, 1) : need_more();
        const std::uint8_t third = bytes[2];
        if (third != '[' && third != 'O') return single(kEsc, 1);
        if (bytes.size() == 3) return no_more_bytes ? single(kEsc, 1) : need_more();
        return decode_sequence(bytes, 3, third == '[', true, no_more_bytes);
    }
    if (const std::uint8_t scan = alt_scan_code(next)) return extended(scan, 2);
    return single(kEsc, 1);  // Esc, then `next` is a key of its own
}

// ---------------------------------------------------------------------------
// Characters.

// Returns the key of a character led by a byte of 0x80 or more.
DecodedKey decode_utf8(std::span<const std::uint8_t> bytes, bool no_more_bytes) {
    const auto length = static_cast<std::size_t>(utf8_length(bytes[0]));
    std::size_t have = 1;
    while (have < length && have < bytes.size() && is_continuation(static_cast<char>(bytes[have]))) ++have;
    if (have == length) return single(character_code(bytes.first(length)), length);
    if (have == bytes.size() && !no_more_bytes) return need_more();
    return single(bytes[0], 1);  // not UTF-8: the byte stands for itself
}

}  // namespace

std::uint8_t character_code(std::span<const std::uint8_t> character) {
    if (character.size() == 1) return character[0];
    if (character.size() == 2) {
        const unsigned point = ((character[0] & 0x1Fu) << 6) | (character[1] & 0x3Fu);
        if (point <= 0xFF) return static_cast<std::uint8_t>(point);
    }
    return 0xFF;
}

DecodedKey decode_character(std::span<const std::uint8_t> bytes, DecodeOptions options) {
    if (options.utf8 && utf8_length(bytes[0]) > 1) return decode_utf8(bytes, options.no_more_bytes);
    return single(bytes[0], 1);
}

// ---------------------------------------------------------------------------
// Keys of the Windows console.

namespace {

// The console's special keys: their virtual key and their plain PC scan
// code, which names their row in kKeys.
struct ConsoleSpecialKey {
    std::uint16_t virtual_key;
    std::uint8_t plain;
};
constexpr ConsoleSpecialKey kConsoleSpecialKeys[] = {
    {console_key::kUp, scan_code::kUp},         {console_key::kDown, scan_code::kDown},
    {console_key::kRight, scan_code::kRight},   {console_key::kLeft, scan_code::kLeft},
    {console_key::kHome, scan_code::kHome},     {console_key::kEnd, scan_code::kEnd},
    {console_key::kInsert, scan_code::kInsert}, {console_key::kDelete, scan_code::kDelete},
    {console_key::kPrior, scan_code::kPageUp},  {console_key::kNext, scan_code::kPageDown},
    {console_key::kClear, scan_code::kKeypad5}, {console_key::kF1 + 10, scan_code::kF11},
    {console_key::kF1 + 11, scan_code::kF12},
};

// Returns whether `virtual_key` is one of the keyboard's punctuation keys,
// whose characters the layout decides.
bool is_punctuation_key(std::uint16_t virtual_key) {
    using namespace console_key;
    return (virtual_key >= kOem1 && virtual_key <= kOem3) || (virtual_key >= kOem4 && virtual_key <= kOem8) ||
           virtual_key == kOem102;
}

// Returns whether `virtual_key` is a modifier, which gives no key alone.
bool is_modifier(std::uint16_t virtual_key) {
    using namespace console_key;
    return virtual_key == kShiftKey || virtual_key == kControlKey || virtual_key == kMenu ||
           virtual_key == kCapital || virtual_key == kNumLock || virtual_key == kScroll ||
           virtual_key == kLeftWin || virtual_key == kRightWin ||
           (virtual_key >= kLeftShift && virtual_key <= kRightMenu);
}

// Returns the plain PC scan code of the special key `virtual_key`, or 0.
std::uint8_t console_plain_code(std::uint16_t virtual_key) {
    if (virtual_key >= console_key::kF1 && virtual_key < console_key::kF1 + 10)
        return static_cast<std::uint8_t>(scan_code::kF1 + virtual_key - console_key::kF1);
    for (const ConsoleSpecialKey& key : kConsoleSpecialKeys)
        if (key.virtual_key == virtual_key) return key.plain;
    return 0;
}

// Returns the xterm modifier number of `control_state`, for modified_code.
// AltGr (right Alt with left Ctrl) makes characters, so it is no Alt here.
int console_modifier(std::uint32_t control_state) {
    using namespace console_key;
    const bool ctrl = control_state & (kLeftCtrlPressed | kRightCtrlPressed);
    const bool alt = control_state & (kLeftAltPressed | kRightAltPressed);
    return 1 + ((control_state & console_key::kShiftPressed) ? 1 : 0) + (alt ? kAltBit : 0) + (ctrl ? 4 : 0);
}

// Returns whether Alt makes the character of `control_state` a PC Alt key:
// left Alt, or right Alt that is not AltGr.
bool alt_for_characters(std::uint32_t control_state) {
    using namespace console_key;
    if (control_state & kLeftAltPressed) return true;
    return (control_state & kRightAltPressed) && !(control_state & kLeftCtrlPressed);
}

}  // namespace

DecodedKey decode_console_key(const ConsoleKeyEvent& event) {
    DecodedKey none;
    none.status = DecodeStatus::key;
    if (!event.key_down || is_modifier(event.virtual_key)) return none;
    const std::uint32_t state = event.control_state;
    if (const std::uint8_t plain = console_plain_code(event.virtual_key)) {
        for (const KeyRow& row : kKeys) {
            if (row.plain != plain) continue;
            const std::uint8_t code = modified_code(row, console_modifier(state), false);
            return code ? extended(code, 0) : unknown(0);
        }
    }
    const char16_t c = event.character;
    if (event.virtual_key == console_key::kTab && (state & console_key::kShiftPressed)) return extended(scan_code::kShiftTab, 0);
    // A punctuation key without a character is a dead key (´ ` ^ ¨ ~): the
    // character it makes comes with the next key, as one key.
    if (c == 0 && is_punctuation_key(event.virtual_key)) return none;
    if (c == 0) return unknown(0);
    if (c >= 0xD800 && c <= 0xDBFF) return none;  // the low half comes next
    if (c < 0x80 && alt_for_characters(state)) {
        if (const std::uint8_t scan = alt_scan_code(static_cast<std::uint8_t>(c))) return extended(scan, 0);
    }
    return single(c <= 0xFF ? static_cast<std::uint8_t>(c) : 0xFF, 0);
}

DecodedKey decode_key(std::span<const std::uint8_t> bytes, DecodeOptions options) {
    if (bytes[0] == kEsc) return decode_escape(bytes, options.no_more_bytes);
    return decode_character(bytes, options);
}

}  // namespace console
