// Editing one line at a terminal: a buffer and a cursor, the lines typed
// before for recall, and one refresh that brings the screen's row up to
// them.
//
// The editor is pure: keys come in as edits, and what the screen needs comes
// out as bytes for a terminal that understands carriage return, backspace,
// "ESC [ n C" (cursor forward) and "ESC [ K" (erase to the row's end). A line
// wider than the screen scrolls sideways within its row, by half a row at a
// time, so that a long paste is not redrawn for every character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.hpp"

namespace console {

// What a key does in a line.
enum class Edit {
    ignore,          // a key that means nothing in a line (F1, a lone Esc ...)
    insert,          // its character goes in at the cursor
    left,
    right,
    word_left,
    word_right,
    home,
    end,
    erase_before,    // Backspace
    erase_at,        // Delete
    erase_to_start,  // Ctrl+U
    erase_to_end,    // Ctrl+K
    erase_word,      // Ctrl+W: the word before the cursor
    older,           // Up: the line typed before
    newer,           // Down
    redraw,          // Ctrl+L
    enter,
    end_of_file,     // Ctrl+D
    interrupt,       // Ctrl+C
    quit,            // Ctrl+\ .
    suspend,         // Ctrl+Z
};

// The terminal's own control characters (its settings' c_cc), 0 where one is
// disabled.
struct ControlKeys {
    std::uint8_t interrupt = 0x03, quit = 0x1C, suspend = 0x1A;  // 0 when they are not signal keys
    std::uint8_t end_of_file = 0x04, erase = 0x7F, kill = 0x15, word_erase = 0x17;
};

// Returns what `key` does in a line: the terminal's control characters
// first, then the usual keys of line editors.
Edit edit_of(const DecodedKey& key, const ControlKeys& controls);

class LineEditor {
public:
    // Starts an empty line on a row that shows `prompt` (the bytes written on
    // it so far) on a screen `columns` wide, in UTF-8 or a single-byte
    // codeset; the line holds at most `capacity` bytes.
    void start(std::string_view prompt, std::size_t columns, bool utf8, std::size_t capacity);

    // Applies `edit`; `character` is the character's bytes for Edit::insert.
    void apply(Edit edit, std::string_view character = {});

    // Takes a new screen width: a row that gains room shows as much of the
    // line as fits.
    void resize(std::size_t columns);

    // Forgets what the screen showed: the next refresh draws the row anew.
    void screen_lost() { shown_valid_ = false; }

    // Returns the bytes that bring the screen's row from what it shows to
    // the line and its cursor: the typed characters alone where they were
    // added or erased at the end, the whole row otherwise.
    std::string refresh();

    // Returns the bytes that show the whole line, unscrolled (a line wider
    // than the screen wraps as the terminal's own echo wraps it), and the
    // cursor after it; `line_break` ends the row. The line is kept for
    // recall when it is not blank.
    std::string finish(bool line_break);

    // Returns the line as typed, and the cursor's byte offset in it.
    std::string_view line() const { return text_; }
    std::size_t cursor() const { return cursor_; }

private:
    // Returns the characters in `text` (bytes in a single-byte codeset).
    std::size_t characters(std::string_view text) const;

    // Returns the byte offset of the character `n` characters into the line.
    std::size_t offset_of(std::size_t n) const;

    // Returns the offset of the character before `at`, or after it.
    std::size_t before(std::size_t at) const;
    std::size_t after(std::size_t at) const;

    // Returns the offset where the word before `at` starts, or where the
    // word after it ends (words of anything but blanks).
    std::size_t word_start(std::size_t at) const;
    std::size_t word_end(std::size_t at) const;

    // Replaces the line with the entry `index` of the recalled lines.
    void recall(std::size_t index);

    // Sets the prompt to what the row shows of it on a screen `columns_`
    // wide.
    void fit_prompt();

    // Returns the columns that the line's row leaves after the prompt, the
    // last one kept free for the cursor.
    std::size_t room() const;

    // Moves the first character shown back as far as the row shows more of
    // the line.
    void show_most();

    // Moves the first character shown so that the cursor is on the screen.
    void scroll_to_cursor();

    std::string row_;     // what was written on the row before the line
    std::string prompt_;  // what the row shows of it
    std::size_t prompt_columns_ = 0;
    std::size_t columns_ = 80;
    bool utf8_ = true;
    std::size_t capacity_ = 0;

    std::string text_;
    std::size_t cursor_ = 0;  // a byte offset at a character's start
    std::size_t first_ = 0;   // the first character shown

    // What the screen shows: the row drawn last.
    std::string shown_text_;
    std::size_t shown_cursor_ = 0;
    std::size_t shown_first_ = 0;
    bool shown_valid_ = false;

    // Lines typed before, oldest first, and the draft while one is recalled.
    std::vector<std::string> history_;
    std::size_t recalled_ = 0;  // == history_.size(): the draft
    std::string draft_;
};

// Returns how many columns `row` (bytes written since a line break) takes
// on the screen: one a character, tabs to the next multiple of 8.
std::size_t row_columns(std::string_view row, bool utf8);

}  // namespace console
