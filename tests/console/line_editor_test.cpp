// The line editor alone: what each key does to the line, the lines recalled,
// and what a screen shows after every refresh.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/line_editor.hpp"
#include "support/screen.hpp"

namespace {

using console::ControlKeys;
using console::Edit;
using console::LineEditor;
using testing_support::Screen;

// Returns the first key in `bytes` as the terminal's reader takes it, its
// bytes cut from the front of `bytes`.
console::DecodedKey next_key(std::string_view& bytes, std::string_view& taken, bool utf8) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const console::DecodedKey key = console::decode_key({data, bytes.size()}, {utf8, true});
    taken = bytes.substr(0, key.consumed);
    bytes.remove_prefix(key.consumed);
    return key;
}

// Applies the keys of `bytes` to `editor`.
void type(LineEditor& editor, std::string_view bytes, bool utf8 = true) {
    while (!bytes.empty()) {
        std::string_view taken;
        const console::DecodedKey key = next_key(bytes, taken, utf8);
        editor.apply(console::edit_of(key, ControlKeys{}), taken);
    }
}

// Returns the line with "|" at its cursor.
std::string with_cursor(const LineEditor& editor) {
    const std::string_view line = editor.line();
    return std::string(line.substr(0, editor.cursor())) + "|" + std::string(line.substr(editor.cursor()));
}

TEST(EditOf, EveryKeyOfALine) {
    const struct {
        std::string_view bytes;
        Edit edit;
    } cases[] = {
        {"7", Edit::insert},           {"\xe2\x88\xa0", Edit::insert}, {"\t", Edit::insert},
        {"\x1b[D", Edit::left},        {"\x1b[C", Edit::right},        {"\x1bOD", Edit::left},
        {"\x1b[H", Edit::home},        {"\x1b[F", Edit::end},          {"\x1b[1~", Edit::home},
        {"\x1b[4~", Edit::end},        {"\x01", Edit::home},           {"\x05", Edit::end},
        {"\x02", Edit::left},          {"\x06", Edit::right},          {"\x1b[1;5D", Edit::word_left},
        {"\x1b[1;5C", Edit::word_right}, {"\x7f", Edit::erase_before}, {"\x08", Edit::erase_before},
        {"\x1b[3~", Edit::erase_at},   {"\x15", Edit::erase_to_start}, {"\x0b", Edit::erase_to_end},
        {"\x17", Edit::erase_word},    {"\x1b[A", Edit::older},        {"\x1b[B", Edit::newer},
        {"\x10", Edit::older},         {"\x0e", Edit::newer},          {"\x0c", Edit::redraw},
        {"\r", Edit::enter},           {"\n", Edit::enter},            {"\x04", Edit::end_of_file},
        {"\x03", Edit::interrupt},     {"\x1c", Edit::quit},           {"\x1a", Edit::suspend},
        // Keys that mean nothing in a line.
        {"\x1bOP", Edit::ignore},      {"\x1b", Edit::ignore},         {"\x1b[1;5S", Edit::ignore},
        {"\x1b[5~", Edit::ignore},     {"\x1b[2~", Edit::ignore},      {"\x07", Edit::ignore},
        {"\x1b[24~", Edit::ignore},    {"\x1bx", Edit::ignore},
    };
    for (const auto& c : cases) {
        std::string_view bytes = c.bytes, taken;
        const console::DecodedKey key = next_key(bytes, taken, true);
        EXPECT_EQ(console::edit_of(key, ControlKeys{}), c.edit) << testing::PrintToString(std::string(c.bytes));
        EXPECT_TRUE(bytes.empty()) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(EditOf, TheTerminalsOwnControlCharactersComeFirst) {
    ControlKeys controls;
    controls.erase = 0x08;  // stty erase ^H
    controls.kill = 0x18;   // stty kill ^X
    controls.interrupt = controls.quit = controls.suspend = 0;  // stty -isig
    auto edit = [&](std::string_view bytes) {
        std::string_view taken;
        return console::edit_of(next_key(bytes, taken, true), controls);
    };
    EXPECT_EQ(edit("\x18"), Edit::erase_to_start);
    EXPECT_EQ(edit("\x08"), Edit::erase_before);
    EXPECT_EQ(edit("\x15"), Edit::erase_to_start);  // Ctrl+U still, as line editors have it
    EXPECT_EQ(edit("\x03"), Edit::ignore);          // no signal keys: nothing
    EXPECT_EQ(edit("\x1a"), Edit::ignore);
}

TEST(LineEditor, EachKeyEditsTheLineAtTheCursor) {
    const struct {
        std::string_view keys;
        std::string_view line;  // "|" marks the cursor
        bool utf8 = true;
    } cases[] = {
        {"13\x1b[D" "2", "12|3"},
        {"abc\x01x", "x|abc"},
        {"abc\x1b[H\x1b[F" "d", "abcd|"},
        {"12345\x1b[D\x1b[D\x15", "|45"},
        {"12345\x1b[D\x1b[D\x0b", "123|"},
        {"1 2 34\x17", "1 2 |"},
        {"1 2   \x17", "1 |"},
        {"12 34 56\x1b[1;5D\x1b[1;5D\x17", "|34 56"},
        {"12 34 56\x01\x1b[1;5C\x1b[1;5C", "12 34| 56"},
        {"12\x7f\x7f\x7f\x1b[D\x1b[3~", "|"},
        {"1\x1b[C\x1b[C" "2", "12|"},
        {"1\t2", "1 2|"},  // a tab goes in as a blank
        {"1\x1bOP" "2\x1b[1;5S" "3\x07" "4\x1b[5~", "1234|"},
        // One character a cursor step, whatever its bytes.
        {"10\xe2\x88\xa0" "30\x1b[D\x1b[D\x1b[D\x7f", "1|\xe2\x88\xa0" "30"},
        {"10\xe2\x88\xa0" "30\x1b[D\x1b[D\x1b[D\x1b[3~", "10|30"},
        {"5\xc2\xb5\x1b[D\x1b[D" "2", "2|5\xc2\xb5"},
        {"\xe2\x88\xa0" "1 2\x17\x17", "|"},
        {"10\xb0" "30\x1b[D\x1b[D\x1b[D\x7f", "1|\xb0" "30", false},  // Latin-1: one byte a character
    };
    for (const auto& c : cases) {
        LineEditor editor;
        editor.start("", 80, c.utf8, 100);
        type(editor, c.keys, c.utf8);
        EXPECT_EQ(with_cursor(editor), c.line) << testing::PrintToString(std::string(c.keys));
    }
}

TEST(LineEditor, ALineHoldsNoMoreThanItsRoom) {
    LineEditor editor;
    editor.start("", 80, true, 4);
    type(editor, "123\xe2\x88\xa0" "45");  // ∠ takes 3 bytes: it does not fit
    EXPECT_EQ(with_cursor(editor), "1234|");
}

TEST(LineEditor, UpAndDownRecallTheLinesTypedBefore) {
    LineEditor editor;
    for (std::string_view line : {"1 2", "3 4", "3 4", "   ", "5 6"}) {
        editor.start("", 80, true, 100);
        type(editor, line);
        editor.finish(true);
    }
    editor.start("", 80, true, 100);
    type(editor, "9");
    const std::string up = "\x1b[A", down = "\x1b[B";
    const struct {
        std::string keys;
        std::string_view line;
    } steps[] = {
        {up, "5 6|"}, {up, "3 4|"}, {up, "1 2|"}, {up, "1 2|"},  // a repeat and a blank line are not kept
        {down, "3 4|"}, {"\x7f" "7", "3 7|"}, {down, "5 6|"}, {down, "9|"}, {down, "9|"},
    };
    for (const auto& step : steps) {
        type(editor, step.keys);
        EXPECT_EQ(with_cursor(editor), step.line) << testing::PrintToString(step.keys);
    }
}

// Keys typed one at a time at the end of a line that fits are echoed as
// the terminal's own line mode echoes them.
TEST(LineEditor, TypingAtTheEndWritesJustTheCharacters) {
    LineEditor editor;
    editor.start("", 80, true, 100);
    std::string out;
    for (std::string_view key : {"1", " ", "9", "\x7f", "2", "\xe2\x88\xa0"}) {
        type(editor, key);
        out += editor.refresh();
    }
    out += editor.finish(true);
    EXPECT_EQ(out, "1 9\b \b2\xe2\x88\xa0\n");
}

// Returns the characters of UTF-8 `text`.
std::vector<std::string> characters_of(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t k = 0; k < text.size();) {
        std::size_t end = k + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        characters.emplace_back(text.substr(k, end - k));
        k = end;
    }
    return characters;
}

// Expects the cursor's row of `screen` to show `prompt` and then the line
// from some character on, as much as fits before the last column, and the
// cursor on the cursor's character.
void expect_the_row_shows_the_line(const Screen& screen, const LineEditor& editor, const std::string& prompt,
                                   std::size_t columns) {
    const std::vector<std::string> line = characters_of(editor.line());
    const std::size_t before_cursor = characters_of(editor.line().substr(0, editor.cursor())).size();
    const std::size_t column = screen.cursor_column();
    ASSERT_LT(column, columns);
    ASSERT_GE(column, prompt.size());
    ASSERT_GE(before_cursor, column - prompt.size());
    const std::size_t first = before_cursor - (column - prompt.size());
    const std::size_t room = prompt.size() + 1 < columns ? columns - 1 - prompt.size() : 1;
    std::string expected = prompt;
    for (std::size_t c = first; c < line.size() && c < first + room; ++c) expected += line[c];
    expected = expected.substr(0, expected.find_last_not_of(' ') + 1);
    ASSERT_EQ(screen.row(screen.cursor_row()), expected) << "line \"" << editor.line() << "\"";
}

// Every refresh leaves the screen's row showing part of the line after the
// prompt, the cursor on it and within the screen; every finish shows the
// whole line, wrapped as the screen wraps it.
TEST(LineEditor, TheScreenShowsTheLineAndItsCursorAfterEveryRefresh) {
    std::mt19937 random(11);
    const std::vector<std::string> keys = {"1", "2", " ", "\xe2\x88\xa0", "\x1b[D", "\x1b[C", "\x1b[H", "\x1b[F",
                                           "\x7f", "\x1b[3~", "\x15", "\x0b", "\x17", "\x1b[A", "\x1b[B"};
    LineEditor editor;  // one history for all
    for (int session = 0; session < 60; ++session) {
        const std::size_t columns = 8 + random() % 40;
        const std::string prompt(random() % 6, '>');
        Screen screen(40, columns);
        screen.show(prompt);
        editor.start(prompt, columns, true, 200);
        for (int step = 0; step < 200; ++step) {
            // Mostly one key; now and then a burst of characters, drawn once.
            const std::size_t draw = random() % 100;
            const int times = draw < 70 ? 1 : 1 + static_cast<int>(random() % 30);
            const std::string& key = draw < 70 ? keys[random() % keys.size()] : keys[random() % 4];
            for (int t = 0; t < times; ++t) type(editor, key);
            screen.show(editor.refresh());
            ASSERT_NO_FATAL_FAILURE(expect_the_row_shows_the_line(screen, editor, prompt, columns))
                << "session " << session << " step " << step;
        }
        const std::string line(editor.line());
        screen.show(editor.finish(true));
        std::string shown;
        for (std::size_t r = 0; r < screen.cursor_row(); ++r) shown += screen.row(r, false);
        ASSERT_TRUE(shown.starts_with(prompt + line)) << "session " << session << ": \"" << shown << "\"";
        EXPECT_EQ(shown.find_first_not_of(' ', prompt.size() + line.size()), std::string::npos) << session;
        EXPECT_EQ(screen.cursor_column(), 0u);
    }
}

// A new width redraws the row only where it no longer fits.
TEST(LineEditor, AResizeRedrawsOnlyARowThatNoLongerFits) {
    LineEditor editor;
    editor.start("> ", 80, true, 100);
    type(editor, "1 2 3 4 5 6");
    editor.refresh();
    editor.resize(40);
    EXPECT_EQ(editor.refresh(), "");
    editor.resize(10);
    EXPECT_TRUE(editor.refresh().starts_with("\r> ")) << "drawn anew, scrolled";
}

// A line of 32 characters edited at 20 columns, then a wider screen: the
// row shows as much of the line as fits there, wherever the cursor is.
TEST(LineEditor, AResizeThatMakesRoomShowsTheLineAsFarAsItFits) {
    const std::string line = "12345678901234567890123456789012";
    const struct {
        std::string_view keys;  // typed after the line
        std::size_t columns;    // the new width
    } cases[] = {
        {"\x1b[H", 80}, {"", 80}, {"\x1b[H", 30}, {"", 30}, {"\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D", 30},
        {"\x1b[H\x1b[C\x1b[C", 21}, {"\x1b[H", 20},
    };
    for (const auto& c : cases) {
        const std::string prompt = "> ";
        LineEditor editor;
        Screen screen(4, 80);  // wide enough for both widths' rows
        screen.show(prompt);
        editor.start(prompt, 20, true, 100);
        type(editor, line);
        screen.show(editor.refresh());
        type(editor, c.keys);
        screen.show(editor.refresh());
        editor.resize(c.columns);
        screen.show(editor.refresh());
        const std::string what = testing::PrintToString(std::string(c.keys)) + " at " + std::to_string(c.columns);
        ASSERT_NO_FATAL_FAILURE(expect_the_row_shows_the_line(screen, editor, prompt, c.columns)) << what;
        const std::size_t room = c.columns - 1 - prompt.size();
        EXPECT_EQ(screen.row(screen.cursor_row()).size(), prompt.size() + std::min(line.size(), room)) << what;
    }
}

// A prompt wider than the screen has wrapped: a redraw writes what its row
// shows of it, its last characters.
TEST(LineEditor, APromptWiderThanTheScreenIsDrawnAsItsRowShowsIt) {
    LineEditor editor;
    editor.start("123456789\xe2\x88\xa0", 8, true, 100);  // ten characters: "9∠" on the second row
    type(editor, "5\x1b[H");
    EXPECT_EQ(editor.refresh(), "\r9\xe2\x88\xa0" "5\x1b[K\r\x1b[2C");
}

// A paste of a long line at once is drawn once, not once a character.
TEST(LineEditor, ALongPasteIsDrawnOnce) {
    LineEditor editor;
    editor.start("", 80, true, 20000);
    type(editor, std::string(10000, '7'));
    EXPECT_LT(editor.refresh().size(), 100u);
    const std::string end = editor.finish(true);
    EXPECT_EQ(end, "\r" + std::string(10000, '7') + "\n");
}

TEST(ColumnsOf, ARowsColumns) {
    EXPECT_EQ(console::row_columns("", true), 0u);
    EXPECT_EQ(console::row_columns("Escriba:", true), 8u);
    EXPECT_EQ(console::row_columns("a\tb", true), 9u);
    EXPECT_EQ(console::row_columns("10\xe2\x88\xa0" "30", true), 5u);
    EXPECT_EQ(console::row_columns("10\xb0" "30", false), 5u);
    EXPECT_EQ(console::row_columns("xyz\rab", true), 2u);
    EXPECT_EQ(console::row_columns("\x1b[H\x1b[2Jab", true), 2u);
}

}  // namespace
