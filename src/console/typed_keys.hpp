// The keys typed at a terminal, on every side of the platform seam that
// reads them a byte at a time: their bytes decoded one key at a time, and
// the line edited from them handed to the console.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/input_buffer.hpp"
#include "console/key_decoder.hpp"
#include "console/line_editor.hpp"
#include "console/platform.hpp"

namespace console {

// The bytes of keys that came from the terminal and are not taken yet.
class KeyBytes {
public:
    bool empty() const { return length_ == 0; }
    void add(std::uint8_t byte) { bytes_[length_++] = byte; }
    void clear() { length_ = 0; }

    // Returns the key that the bytes (not empty) start, its bytes in
    // `taken`; `more()` adds the next byte where one comes in a moment (the
    // rest of a sequence comes at once or not at all) and says whether it did.
    template <class More>
    DecodedKey take(bool utf8, std::string_view& taken, More more) {
        DecodedKey key = decode_key({bytes_, length_}, {utf8, false});
        while (key.status == DecodeStatus::need_more) {
            const bool came = length_ < kMaxSequenceBytes && more();
            key = decode_key({bytes_, length_}, {utf8, !came});
        }
        std::memcpy(taken_, bytes_, key.consumed);
        taken = std::string_view(reinterpret_cast<const char*>(taken_), key.consumed);
        length_ -= key.consumed;
        std::memmove(bytes_, bytes_ + key.consumed, length_);
        return key;
    }

private:
    std::uint8_t bytes_[kMaxSequenceBytes];
    std::size_t length_ = 0;
    std::uint8_t taken_[kMaxSequenceBytes];  // the bytes of the key taken last
};

// Returns the line that `editor` holds, ended by Enter (`line_break`) or by
// Ctrl+D, copied into the input buffer from `begin`; `row`, what the
// screen's row shows, follows it.
inline platform::Line copy_edited_line(const LineEditor& editor, std::size_t begin, bool line_break, std::string& row) {
    const std::string_view text = editor.line();
    std::memcpy(g_input + begin, text.data(), text.size());
    platform::Line line;
    line.length = text.size();
    if (line_break) {
        g_input[begin + line.length++] = '\n';
        row.clear();
    } else {
        line.token_ended = true;
        row += text;  // the next line goes on after it
    }
    return line;
}

// Returns the key that the pending bytes of `side` (not empty) start, its
// bytes in `bytes`, waiting a moment for the rest of a sequence: `side`
// gives its pending `keys` and `read_key_byte(timeout_ms)`, which says
// whether a byte came within the time and was added to them.
template <class Side>
DecodedKey take_typed_key(Side& side, bool utf8, std::string_view& bytes) {
    return side.keys.take(utf8, bytes, [&side] { return side.read_key_byte(kEscapeWaitMs); });
}

// Returns the next key that `side` reads, waiting as long as it takes:
// `count` 0 once no key can come.
template <class Side>
DecodedKey read_typed_key(Side& side, bool utf8) {
    while (side.keys.empty())
        if (!side.read_key_byte(-1)) return DecodedKey{};
    std::string_view bytes;
    return take_typed_key(side, utf8, bytes);
}

// Returns one line edited at a terminal whose keys `side` reads a byte at a
// time, copied into the input buffer from `begin` once it ends; the editor
// was started on the line. `side` gives the pieces of a key's read (`keys`,
// `keyboard_ended` and `read_key_byte`, as above), the screen (`editor`,
// `row`, `write_all`, and `take_screen_change`, which tells the editor of a
// resize or a screen lost), and `signal_key`, its terminal's meaning of the
// interrupt, quit and suspend keys, which returns where the line goes on.
template <class Side>
platform::Line edit_typed_line(Side& side, std::size_t begin, bool in_token, bool utf8, const ControlKeys& controls) {
    // Shows the line ended by Enter (`line_break`) or by Ctrl+D whole, and
    // hands it over.
    const auto ended = [&](bool line_break) {
        side.write_all(side.editor.finish(line_break));
        return copy_edited_line(side.editor, begin, line_break, side.row);
    };
    for (;;) {
        // Every key that has come is applied before the screen is brought
        // up to date: a paste is drawn once.
        while (!side.keys.empty() || side.read_key_byte(0)) {
            std::string_view bytes;
            const DecodedKey key = take_typed_key(side, utf8, bytes);
            const Edit edit = edit_of(key, controls);
            switch (edit) {
            case Edit::enter:
                return ended(true);
            case Edit::end_of_file:
                // After typed characters it ends them, as a blank would; on
                // an empty line it ends the input.
                if (!side.editor.line().empty()) return ended(false);
                side.write_all(side.editor.refresh());
                return platform::Line{0, in_token, !in_token};
            case Edit::interrupt:
            case Edit::quit:
            case Edit::suspend:
                side.signal_key(edit, key);
                break;
            default:
                side.editor.apply(edit, bytes);
            }
        }
        if (side.keyboard_ended) return platform::Line{0, false, true};  // the terminal hung up
        side.take_screen_change();
        side.write_all(side.editor.refresh());
        side.read_key_byte(-1, true);  // until a key comes, the screen changes or no key can come
    }
}

// Keeps in `row` what the screen's row shows once `bytes` are written: the
// prompt of a line edited next (a few hundred bytes at most: a prompt is
// short).
inline void follow_row(std::string& row, std::string_view bytes) {
    constexpr std::size_t kMostKept = 512;
    if (const std::size_t end = bytes.rfind('\n'); end != std::string_view::npos) row.assign(bytes.substr(end + 1));
    else row += bytes;
    if (row.size() > kMostKept) row.erase(0, row.size() - kMostKept);
}

}  // namespace console
