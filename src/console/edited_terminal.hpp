// A terminal whose keys come a byte at a time and whose lines the program
// edits itself: the keys' bytes decoded one key at a time, the line editor,
// what the screen's row shows and whether its line is open. It runs over a
// small port, which the POSIX side and the web side implement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/key_decoder.hpp"
#include "console/line_editor.hpp"
#include "console/ports.hpp"

namespace console {

// The bytes that clear a terminal's screen and put the cursor at its top.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

// What an edited terminal needs of the system's terminal.
class TerminalPort {
public:
    // What a wait for a key's byte brought.
    enum class Wait {
        byte,   // a byte came
        none,   // the time ran out, or the screen changed where that ends the wait
        ended,  // no key can come any more: the terminal hung up
    };

    // What changed on the screen since the last look.
    struct ScreenChange {
        bool resized = false;  // its width may be another
        bool lost = false;     // another program had it: its row is to be drawn anew
    };

    // What a signal key left to do once the terminal did its part.
    enum class SignalAnswer {
        goes_on,           // the line goes on (after a stop, say)
        cancels,           // the line is cancelled, the keys typed after it kept
        cancels_and_drops, // the line is cancelled with the keys typed after it
    };

    // Returns what came within `timeout_ms` (-1: no limit): a byte, into
    // `byte`; with `until_screen_changed` the wait ends also once the screen
    // changed.
    virtual Wait read_byte(std::uint8_t& byte, int timeout_ms, bool until_screen_changed) = 0;

    // Writes all of `bytes` to the screen; throws OutputError.
    virtual void write(std::string_view bytes) = 0;

    // Returns the width of the screen.
    virtual std::size_t columns() = 0;

    // Returns what changed on the screen since the last look.
    virtual ScreenChange take_screen_change() = 0;

    // Returns the terminal's control characters.
    virtual ControlKeys control_keys() = 0;

    // Returns how the terminal's echo shows the signal key `code` ("^C"),
    // or "" where it shows none.
    virtual std::string echo_of(std::uint8_t code) = 0;

    // Does the terminal's part of its interrupt, quit or suspend key `edit`
    // typed in a line: it stops the program or ends it there, or tells what
    // is left to do.
    virtual SignalAnswer obey(Edit edit) = 0;

    // Returns whether the screen can be cleared.
    virtual bool can_clear() const = 0;

protected:
    ~TerminalPort() = default;
};

// Returns the caret notation of the control character `code` ("^C").
std::string caret_notation(std::uint8_t code);

class EditedTerminal {
public:
    explicit EditedTerminal(TerminalPort& port) : port_(port) {}
    EditedTerminal(const EditedTerminal&) = delete;
    EditedTerminal& operator=(const EditedTerminal&) = delete;

    // Returns the next key, waiting as long as it takes: `count` 0 once no
    // key can come.
    DecodedKey read_key(bool utf8);

    // Returns one line edited on the screen's row after what it shows, in
    // `room` (not empty) once it ends, in UTF-8 or a single-byte codeset;
    // `in_token` says that typed characters wait for their end. The
    // interrupt key may throw Interrupted.
    TypedLine read_line(std::span<char> room, bool in_token, bool utf8);

    // Writes `bytes` (the program's output) to the screen, following what
    // its row shows; throws OutputError.
    void write(std::string_view bytes);

    // Ends the screen's line where it is open; throws OutputError.
    void end_open_line();

    // Clears the screen where it can be cleared; throws OutputError.
    void clear_screen();

private:
    // The bytes of keys that came and are not taken yet.
    class KeyBytes {
    public:
        // Returns whether none are held or as many as a sequence takes;
        // holds one more; holds none.
        bool empty() const { return length_ == 0; }
        bool full() const { return length_ == kMaxSequenceBytes; }
        void add(std::uint8_t byte) { bytes_[length_++] = byte; }
        void clear() { length_ = 0; }

        // Returns the key that the bytes (not empty) start, `no_more` saying
        // that no more bytes of it can come.
        DecodedKey decode(bool utf8, bool no_more) const { return decode_key({bytes_, length_}, {utf8, no_more}); }

        // Takes the `key`'s bytes off the start; returns them, valid until
        // the next take.
        std::string_view take(const DecodedKey& key);

    private:
        std::uint8_t bytes_[kMaxSequenceBytes];
        std::size_t length_ = 0;
        std::uint8_t taken_[kMaxSequenceBytes];  // the bytes of the key taken last
    };

    // Returns whether a byte came within `timeout_ms` (-1: no limit) and
    // was added to the keys' bytes; with `until_screen_changed`, false also
    // once the screen changed.
    bool read_byte(int timeout_ms, bool until_screen_changed = false);

    // Returns the key that the keys' bytes (not empty) start, its bytes in
    // `bytes`, waiting a moment for the rest of a sequence.
    DecodedKey take_key(bool utf8, std::string_view& bytes);

    // Returns the line ended by Enter (`line_break`) or by Ctrl+D, shown
    // whole and copied into `room`.
    TypedLine end_line(std::span<char> room, bool line_break);

    // Does what the interrupt, quit or suspend key `key` does in a line.
    void signal_key(Edit edit, const DecodedKey& key);

    // Tells the editor of a resize of the screen or of its loss.
    void take_screen_change();

    // Writes `bytes` that the editor made to the screen.
    void show(std::string_view bytes);

    // Keeps in `row_` what the screen's row shows once `bytes` are written.
    void follow_row(std::string_view bytes);

    TerminalPort& port_;
    KeyBytes keys_;
    bool keyboard_ended_ = false;
    LineEditor editor_;
    // What the program wrote on the screen's row since its last line
    // break: the prompt of a line edited on it.
    std::string row_;
    bool line_open_ = false;  // the screen's last byte written is no line break
};

}  // namespace console
