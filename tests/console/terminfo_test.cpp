// Every key that the common terminals' terminfo entries describe decodes as
// one key, with the codes a PC keyboard gives for the key the entry names.
//
// The entries are read from the system's terminfo database with `infocmp`
// (Debian's ncurses-bin; most of the entries are in ncurses-term). The codes
// expected are this test's own: the PC's table of keys below, and what each
// capability means, in each family of entries.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.hpp"

namespace {

// ---------------------------------------------------------------------------
// Reading the entries.

// Returns what `infocmp -1 -x` prints for `terminal` (a name of the list
// below), or "" when the entry is missing.
std::string infocmp(const std::string& terminal) {
    const std::string command = "infocmp -1 -x " + terminal + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    return pclose(pipe) == 0 ? text : std::string();
}

// Returns the bytes an infocmp string value stands for: \E, ^X, \072 and
// the other escapes of terminfo's source format.
std::string unescape(std::string_view value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '^' && i + 1 < value.size()) {
            const char next = value[++i];
            bytes += next == '?' ? '\x7f' : static_cast<char>(next & 0x1F);
        } else if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            switch (next) {
            case 'E': case 'e': bytes += '\x1b'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 's': bytes += ' '; break;
            default:
                if (next >= '0' && next <= '7') {
                    int code = 0;
                    for (int digits = 0; digits < 3 && i < value.size() && value[i] >= '0' && value[i] <= '7'; ++digits)
                        code = code * 8 + (value[i++] - '0');
                    --i;
                    bytes += code == 0 ? '\x80' : static_cast<char>(code);  // \0 stands for a NUL, stored as 0x80
                } else {
                    bytes += next;  // \\ \^ \, \:
                }
            }
        } else {
            bytes += c;
        }
    }
    return bytes;
}

// Returns the entry's key capabilities, name to bytes. The mouse prefix
// (kmous) starts a report, not a key, and is left out.
std::map<std::string, std::string> key_capabilities(const std::string& listing) {
    std::map<std::string, std::string> keys;
    std::size_t at = 0;
    while (at < listing.size()) {
        std::size_t end = listing.find('\n', at);
        if (end == std::string::npos) end = listing.size();
        std::string_view line(listing.data() + at, end - at);
        at = end + 1;
        if (line.empty() || line[0] != '\t') continue;  // comments and the names line
        line.remove_prefix(1);
        if (line.ends_with(',')) line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || line[0] != 'k') continue;  // booleans, numbers, cancelled
        const std::string name(line.substr(0, equals));
        if (name == "kmous") continue;
        keys[name] = unescape(line.substr(equals + 1));
    }
    return keys;
}

// ---------------------------------------------------------------------------
// The PC keyboard. With several modifiers, Alt counts first, then Ctrl,
// then Shift, as the PC BIOS does.

enum Modifiers { kNone = 0, kShift = 1, kAlt = 2, kCtrl = 4 };  // xterm's parameter minus one

using Codes = std::vector<int>;

// Returns the codes of F1 ... F12 (`n`) with `modifiers`.
Codes function_key(int n, int modifiers) {
    static const int plain[] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86};
    static const int shift[] = {0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88};
    static const int ctrl[] = {0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x89, 0x8A};
    static const int alt[] = {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x8B, 0x8C};
    const int* row = modifiers & kAlt ? alt : modifiers & kCtrl ? ctrl : modifiers & kShift ? shift : plain;
    return {0, row[n - 1]};
}

// A key of the cursor and editing blocks; Shift gives its plain code.
struct GrayKey {
    int plain, ctrl, alt;
};
const std::map<std::string, GrayKey> kGrayKeys = {
    {"Up", {0x48, 0x8D, 0x98}},     {"Down", {0x50, 0x91, 0xA0}},   {"Right", {0x4D, 0x74, 0x9D}},
    {"Left", {0x4B, 0x73, 0x9B}},   {"Home", {0x47, 0x77, 0x97}},   {"End", {0x4F, 0x75, 0x9F}},
    {"PgUp", {0x49, 0x84, 0x99}},   {"PgDn", {0x51, 0x76, 0xA1}},   {"Insert", {0x52, 0x92, 0xA2}},
    {"Delete", {0x53, 0x93, 0xA3}}, {"Keypad5", {0x4C, 0x8F, -1}},  // Alt+keypad 5 starts a character's number
};

// Returns the codes of the gray key `name` with `modifiers`.
Codes gray_key(const std::string& name, int modifiers) {
    const GrayKey& key = kGrayKeys.at(name);
    return {0, modifiers & kAlt ? key.alt : modifiers & kCtrl ? key.ctrl : key.plain};
}

// ---------------------------------------------------------------------------
// What the capabilities mean.

// Terminfo's names of the cursor and editing keys: plain, and shifted.
// Find and Select, on the VT220's editing keypad, stand where a PC has Home
// and End, and the terminals send Home's and End's bytes for them.
const std::map<std::string, std::string> kPlainNames = {
    {"kcuu1", "Up"},    {"kcud1", "Down"},  {"kcuf1", "Right"},  {"kcub1", "Left"},   {"khome", "Home"},
    {"kend", "End"},    {"kpp", "PgUp"},    {"knp", "PgDn"},     {"kich1", "Insert"}, {"kdch1", "Delete"},
    {"kbeg", "Keypad5"}, {"kfnd", "Home"},  {"kslt", "End"},
};
const std::map<std::string, std::string> kShiftedNames = {
    {"kUP", "Up"},  {"kDN", "Down"},   {"kRIT", "Right"},   {"kLFT", "Left"},   {"kHOM", "Home"},
    {"kEND", "End"}, {"kPRV", "PgUp"}, {"kNXT", "PgDn"},    {"kIC", "Insert"},  {"kDC", "Delete"},
    {"kBEG", "Keypad5"}, {"kFND", "Home"}, {"kSLT", "End"},
    {"kri", "Up"}, {"kind", "Down"},  // scroll back and forward: Shift+Up and Shift+Down
};

// The keypad's keys with NumLock on: the character each key shows; ka1 ...
// kc3 are the keys at those places, 7 to 3. With NumLock off, the gray key
// at the same place.
struct KeypadKey {
    int character;
    const char* gray;
};
const std::map<std::string, KeypadKey> kKeypadKeys = {
    {"ka1", {'7', "Home"}},   {"ka2", {'8', "Up"}},       {"ka3", {'9', "PgUp"}},   {"kb1", {'4', "Left"}},
    {"kb2", {'5', "Keypad5"}}, {"kb3", {'6', "Right"}},   {"kc1", {'1', "End"}},    {"kc2", {'2', "Down"}},
    {"kc3", {'3', "PgDn"}},   {"kpZRO", {'0', "Insert"}}, {"kp1", {'1', "End"}},    {"kp2", {'2', "Down"}},
    {"kp3", {'3', "PgDn"}},   {"kp4", {'4', "Left"}},     {"kp5", {'5', "Keypad5"}}, {"kp6", {'6', "Right"}},
    {"kp7", {'7', "Home"}},   {"kp8", {'8', "Up"}},       {"kp9", {'9', "PgUp"}},   {"kpDOT", {'.', "Delete"}},
    {"kpADD", {'+', nullptr}}, {"kpSUB", {'-', nullptr}}, {"kpMUL", {'*', nullptr}}, {"kpDIV", {'/', nullptr}},
    {"kpCMA", {',', nullptr}}, {"kent", {'\r', nullptr}},
};

// Returns whether `bytes` are a key of the keypad in application mode
// (ESC O and a letter of p-y, j-o, M or X): NumLock is on.
bool application_keypad(const std::string& bytes) {
    if (bytes.size() != 3 || !bytes.starts_with("\x1bO")) return false;
    const char c = bytes[2];
    return (c >= 'j' && c <= 'y') || c == 'M' || c == 'X';
}

// How an entry numbers the function keys above F12.
enum class Numbering {
    // xterm's: kf13-kf24 are Shift+F1-F12, kf25-kf36 Ctrl, kf37-kf48
    // Ctrl+Shift, kf49-kf60 Alt, kf61-kf63 Alt+Shift.
    xterm,
    // The VT220's, kept by the Linux console, rxvt and PuTTY: F11-F22 are
    // the shifted F1-F12, and rxvt's kf23-kf44 are Ctrl with F1-F22. On
    // these terminals Shift+F3 sends what the entry calls F13, and a PC
    // keyboard has no F13-F20, so the test follows Shift+F3-F10. F11 and
    // F12 stay F11 and F12: a PC has those keys, and the terminals send the
    // same bytes for them.
    vt220,
};

// Returns the PC key of function key `n` as `numbering` counts it.
Codes numbered_function_key(int n, Numbering numbering) {
    if (n <= 12) return function_key(n, kNone);
    if (numbering == Numbering::xterm) {
        static const int groups[] = {kNone, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
        return function_key((n - 1) % 12 + 1, groups[(n - 1) / 12]);
    }
    int modifiers = kNone;
    if (n > 22) {
        n -= 22;
        modifiers = kCtrl;
    }
    return n <= 12 ? function_key(n, modifiers) : function_key(n - 10, modifiers | kShift);
}

// Returns the codes the capability `name` means, its bytes `bytes`, in an
// entry that numbers function keys by `numbering`; nullopt for a name the
// test does not know (which fails).
std::optional<Codes> meaning(const std::string& name, const std::string& bytes, Numbering numbering) {
    if (name.starts_with("kf") && name.size() > 2 && std::isdigit(static_cast<unsigned char>(name[2])))
        return numbered_function_key(std::stoi(name.substr(2)), numbering);
    if (auto plain = kPlainNames.find(name); plain != kPlainNames.end()) return gray_key(plain->second, kNone);
    if (auto shifted = kShiftedNames.find(name); shifted != kShiftedNames.end())
        return gray_key(shifted->second, kShift);
    // xterm's modified keys: kUP5 is Up with modifier parameter 5, Ctrl.
    if (const char last = name.back(); last >= '3' && last <= '8') {
        if (auto base = kShiftedNames.find(name.substr(0, name.size() - 1)); base != kShiftedNames.end())
            return gray_key(base->second, last - '1');
    }
    if (auto keypad = kKeypadKeys.find(name); keypad != kKeypadKeys.end()) {
        const KeypadKey& key = keypad->second;
        if (key.gray != nullptr && !application_keypad(bytes)) return gray_key(key.gray, kNone);
        return Codes{key.character};
    }
    if (name == "kcbt" || name == "kcbt2") return Codes{0, 0x0F};  // Shift+Tab
    // The VT220's Help and Do keys are its F15 and F16.
    if (name == "khlp") return numbered_function_key(15, Numbering::vt220);
    if (name == "krdo") return numbered_function_key(16, Numbering::vt220);
    // Keys of one byte are their byte: Backspace (^? or ^H), suspend (^Z).
    if (bytes.size() == 1 && (name == "kbs" || name == "kspd")) return Codes{static_cast<unsigned char>(bytes[0])};
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The entries, and where their keys are not the keys their names say.

struct Entry {
    const char* name;
    Numbering numbering;
    // Capabilities whose bytes belong to another key, and that key's codes;
    // and the keys an entry puts its editing functions on (kel, clear to the
    // end of the line, and the like), which no name says.
    std::map<std::string, Codes> exceptions;
};

// The VT100's keypad as its entry names it: its keys 1, 3, 2, 0 and '.' as
// the corners and centre of a cursor pad, and its keys 9, 4-8 and ',' as
// F0 and F5-F10, which a VT100 lacks. The bytes are those of the keys
// labelled 1, 3 ..., and the calculator gives what those keys show.
const std::map<std::string, Codes> kVt100Keypad = {
    {"ka1", {'1'}}, {"ka3", {'3'}}, {"kb2", {'2'}}, {"kc1", {'0'}}, {"kc3", {'.'}}, {"kf0", {'9'}},
};

std::map<std::string, Codes> vt100_exceptions() {
    auto exceptions = kVt100Keypad;
    exceptions.insert({{"kf5", {'4'}}, {"kf6", {'5'}}, {"kf7", {'6'}}, {"kf8", {','}}, {"kf9", {'7'}}, {"kf10", {'8'}}});
    return exceptions;
}

// PuTTY's keypad: its top row sends the VT100's PF1-PF4, the bytes every
// other entry here gives F1-F4, and its '+' sends the VT100's keypad comma.
// A decoder that does not know the terminal's name takes the bytes as most
// terminals mean them.
std::map<std::string, Codes> putty_exceptions() {
    auto exceptions = kVt100Keypad;
    exceptions.insert({{"kpNUM", function_key(1, kNone)},
                       {"kpDIV", function_key(2, kNone)},
                       {"kpMUL", function_key(3, kNone)},
                       {"kpSUB", function_key(4, kNone)},
                       {"kpADD", {','}}});
    return exceptions;
}

// Names the entry in a failing test's message.
void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.name; }

// rxvt's entries: editing functions on Ctrl+End, and in rxvt's, the plain
// arrows of application cursor mode (ESC O A ...) given as Ctrl+Shift
// arrows. Every other entry here, xterm's first, has those bytes for the
// plain arrows, and rxvt sends them for those; the test follows that.
std::map<std::string, Codes> rxvt_exceptions(bool unicode) {
    std::map<std::string, Codes> exceptions = {{"kel", gray_key("End", kCtrl)}};
    if (!unicode)
        exceptions.insert({{"kUP6", gray_key("Up", kNone)},
                           {"kDN6", gray_key("Down", kNone)},
                           {"kRIT6", gray_key("Right", kNone)},
                           {"kLFT6", gray_key("Left", kNone)}});
    return exceptions;
}

// st's editing functions, on keys of the editing block.
const std::map<std::string, Codes> kStExceptions = {
    {"kclr", gray_key("Delete", kCtrl)}, {"kdl1", gray_key("Delete", kShift)}, {"kil1", gray_key("Insert", kCtrl)},
    {"ked", gray_key("End", kCtrl)},     {"kel", gray_key("End", kShift)}, {"krmir", gray_key("Insert", kShift)},
};

std::vector<Entry> entries() {
    std::vector<Entry> list;
    for (const char* name : {"xterm", "xterm-256color", "screen", "tmux", "konsole", "gnome", "vte-256color",
                             "alacritty", "kitty", "mintty", "iterm2"})
        list.push_back({name, Numbering::xterm, {}});
    list.push_back({"st-256color", Numbering::xterm, kStExceptions});
    list.push_back({"rxvt", Numbering::vt220, rxvt_exceptions(false)});
    list.push_back({"rxvt-unicode", Numbering::vt220, rxvt_exceptions(true)});
    list.push_back({"linux", Numbering::vt220, {}});
    list.push_back({"vt220", Numbering::vt220, {}});
    list.push_back({"vt100", Numbering::vt220, vt100_exceptions()});
    list.push_back({"putty", Numbering::vt220, putty_exceptions()});
    return list;
}

// Returns the codes of `bytes` if they decode as exactly one key, with the
// wait after a lone Esc run out where the bytes need it.
std::optional<Codes> one_key(const std::string& bytes) {
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    auto key = console::decode_key(span, {true, false});
    if (key.status == console::DecodeStatus::need_more) key = console::decode_key(span, {true, true});
    if (key.status != console::DecodeStatus::key || key.consumed != bytes.size()) return std::nullopt;
    return Codes(key.codes, key.codes + key.count);
}

// Returns `bytes` printable, for messages.
std::string shown(const std::string& bytes) {
    std::string text;
    for (const unsigned char c : bytes) {
        if (c == 0x1b) text += "\\E";
        else if (c < 0x20 || c == 0x7f) text += '^', text += static_cast<char>(c == 0x7f ? '?' : c + 0x40);
        else text += static_cast<char>(c);
    }
    return text;
}

class Terminfo : public testing::TestWithParam<Entry> {};

TEST_P(Terminfo, EveryKeyDecodesAsTheKeyItsEntryNames) {
    const Entry& entry = GetParam();
    const std::string listing = infocmp(entry.name);
    ASSERT_FALSE(listing.empty()) << "no terminfo entry " << entry.name << " (Debian: ncurses-term)";
    const auto keys = key_capabilities(listing);
    ASSERT_GE(keys.size(), 15u) << entry.name;
    for (const auto& [name, bytes] : keys) {
        const auto exception = entry.exceptions.find(name);
        const std::optional<Codes> expected =
            exception != entry.exceptions.end() ? exception->second : meaning(name, bytes, entry.numbering);
        ASSERT_TRUE(expected) << entry.name << ": the test knows no key " << name << "=" << shown(bytes);
        EXPECT_EQ(one_key(bytes), expected) << entry.name << ": " << name << "=" << shown(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(CommonTerminals, Terminfo, testing::ValuesIn(entries()),
                         [](const testing::TestParamInfo<Entry>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
