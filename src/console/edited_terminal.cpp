#include "console/edited_terminal.hpp"

#include <algorithm>
#include <cstring>

namespace console {

std::string caret_notation(std::uint8_t code) { return {'^', static_cast<char>(code ^ 0x40)}; }

// ---------------------------------------------------------------------------
// Keys.

std::string_view EditedTerminal::KeyBytes::take(const DecodedKey& key) {
    std::memcpy(taken_, bytes_, key.consumed);
    length_ -= key.consumed;
    std::memmove(bytes_, bytes_ + key.consumed, length_);
    return {reinterpret_cast<const char*>(taken_), key.consumed};
}

bool EditedTerminal::read_byte(int timeout_ms, bool until_screen_changed) {
    if (keyboard_ended_) return false;
    std::uint8_t byte = 0;
    switch (port_.read_byte(byte, timeout_ms, until_screen_changed)) {
    case TerminalPort::Wait::byte:
        keys_.add(byte);
        return true;
    case TerminalPort::Wait::ended:
        keyboard_ended_ = true;
        return false;
    case TerminalPort::Wait::none:
        break;
    }
    return false;
}

DecodedKey EditedTerminal::take_key(bool utf8, std::string_view& bytes) {
    // The rest of a sequence comes at once or not at all.
    DecodedKey key = keys_.decode(utf8, false);
    while (key.status == DecodeStatus::need_more) {
        const bool came = !keys_.full() && read_byte(kEscapeWaitMs);
        key = keys_.decode(utf8, !came);
    }
    bytes = keys_.take(key);
    return key;
}

DecodedKey EditedTerminal::read_key(bool utf8) {
    while (keys_.empty())
        if (!read_byte(-1)) return DecodedKey{};
    std::string_view bytes;
    return take_key(utf8, bytes);
}

// ---------------------------------------------------------------------------
// Lines.

TypedLine EditedTerminal::read_line(std::span<char> room, bool in_token, bool utf8) {
    port_.take_screen_change();  // what changed before the line is of no account
    editor_.start(row_, port_.columns(), utf8, room.size() - 1);
    const ControlKeys controls = port_.control_keys();
    for (;;) {
        // Every key that has come is applied before the screen is brought
        // up to date: a paste is drawn once.
        while (!keys_.empty() || read_byte(0)) {
            std::string_view bytes;
            const DecodedKey key = take_key(utf8, bytes);
            const Edit edit = edit_of(key, controls);
            switch (edit) {
            case Edit::enter:
                return end_line(room, true);
            case Edit::end_of_file:
                // After typed characters it ends them, as a blank would; on
                // an empty line it ends the input.
                if (!editor_.line().empty()) return end_line(room, false);
                show(editor_.refresh());
                return TypedLine{0, in_token, !in_token};
            case Edit::interrupt:
            case Edit::quit:
            case Edit::suspend:
                signal_key(edit, key);
                break;
            default:
                editor_.apply(edit, bytes);
            }
        }
        if (keyboard_ended_) return TypedLine{0, false, true};  // the terminal hung up
        take_screen_change();
        show(editor_.refresh());
        read_byte(-1, true);  // until a key comes, the screen changes or no key can come
    }
}

TypedLine EditedTerminal::end_line(std::span<char> room, bool line_break) {
    show(editor_.finish(line_break));
    const std::string_view text = editor_.line();  // no longer than the room left for a line break
    std::copy(text.begin(), text.end(), room.begin());
    TypedLine line;
    line.length = text.size();
    if (line_break) {
        room[line.length++] = '\n';
        row_.clear();
    } else {
        line.token_ended = true;
        row_ += text;  // the next line goes on after it
    }
    return line;
}

void EditedTerminal::signal_key(Edit edit, const DecodedKey& key) {
    const std::string echo = port_.echo_of(key.codes[0]);
    show(editor_.refresh() + echo);
    switch (port_.obey(edit)) {
    case TerminalPort::SignalAnswer::goes_on:
        return;
    case TerminalPort::SignalAnswer::cancels_and_drops:
        keys_.clear();  // what was typed after it goes with the line
        break;
    case TerminalPort::SignalAnswer::cancels:
        break;
    }
    throw Interrupted{!echo.empty()};
}

void EditedTerminal::take_screen_change() {
    const TerminalPort::ScreenChange change = port_.take_screen_change();
    if (change.resized) editor_.resize(port_.columns());
    if (change.lost) editor_.screen_lost();
}

// ---------------------------------------------------------------------------
// The screen.

void EditedTerminal::show(std::string_view bytes) {
    if (bytes.empty()) return;
    port_.write(bytes);
    line_open_ = bytes.back() != '\n';
}

void EditedTerminal::follow_row(std::string_view bytes) {
    // The prompt of a line edited next: a few hundred bytes at most.
    constexpr std::size_t kMostKept = 512;
    if (const std::size_t end = bytes.rfind('\n'); end != std::string_view::npos) row_.assign(bytes.substr(end + 1));
    else row_ += bytes;
    if (row_.size() > kMostKept) row_.erase(0, row_.size() - kMostKept);
}

void EditedTerminal::write(std::string_view bytes) {
    follow_row(bytes);
    show(bytes);
}

void EditedTerminal::end_open_line() {
    if (!line_open_) return;
    row_.clear();
    show("\n");
}

void EditedTerminal::clear_screen() {
    if (!port_.can_clear()) return;
    row_.clear();
    show(kClearScreen);
}

}  // namespace console
