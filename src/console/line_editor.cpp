/*
 * Turns decoded keys into edits of one line and works out the bytes that make the screen's row
 * match it. edit_of maps a key to an Edit, apply changes the text and cursor, and refresh compares
 * them with the shown_ copies of the last drawing to send as little as it can. start comes first
 * for a line, with the prompt already on the screen; finish ends the line and files it for recall.
 * Cursor and offsets count bytes, while first_ and the row's width count characters, so characters
 * and offset_of convert between the two.
 */
#include "console/line_editor.hpp"

#include "console/utf8.hpp"

#include <algorithm>
#include <utility>

namespace console {
namespace {

// The most lines kept for recall.
constexpr std::size_t kMostRecalled = 200;

// The PC scan codes of the keys that edit, as the key decoder gives them
// after a 0.
struct ScanEdit {
    std::uint8_t scan;
    Edit edit;
};
constexpr ScanEdit kScanEdits[] = {
    {scan_code::kLeft, Edit::left},          {scan_code::kRight, Edit::right},
    {scan_code::kHome, Edit::home},          {scan_code::kEnd, Edit::end},
    {scan_code::kDelete, Edit::erase_at},    {scan_code::kUp, Edit::older},
    {scan_code::kDown, Edit::newer},         {scan_code::kCtrlLeft, Edit::word_left},
    {scan_code::kCtrlRight, Edit::word_right},
};

// The usual control keys of line editors.
struct ControlEdit {
    std::uint8_t code;
    Edit edit;
};
// Tab has to be listed: edit_of ignores a code below 0x20 that it finds in no table.
constexpr ControlEdit kControlEdits[] = {
    {'\r', Edit::enter},         {'\n', Edit::enter},          {0x7F, Edit::erase_before}, {0x08, Edit::erase_before},
    {0x01, Edit::home},          {0x05, Edit::end},            {0x02, Edit::left},         {0x06, Edit::right},
    {0x0B, Edit::erase_to_end},  {0x15, Edit::erase_to_start}, {0x17, Edit::erase_word},   {0x10, Edit::older},
    {0x0E, Edit::newer},         {0x0C, Edit::redraw},         {'\t', Edit::insert},
};

// Returns the offset of the character before `at` in `text`.
std::size_t character_before(std::string_view text, std::size_t at, bool utf8) {
    // At the line's start the result equals `at`, so Backspace there erases zero bytes. In UTF-8
    // "aé" (3 bytes), 3 steps over the continuation byte at 2 and gives 1.
    if (at == 0) return 0;
    --at;
    while (utf8 && at > 0 && is_continuation(text[at])) --at;
    return at;
}

}  // namespace

Edit edit_of(const DecodedKey& key, const ControlKeys& controls) {
    if (key.status != DecodeStatus::key || key.count == 0) return Edit::ignore;
    if (key.count == 2) {
        for (const ScanEdit& e : kScanEdits)
            if (e.scan == key.codes[1]) return e.edit;
        return Edit::ignore;
    }
    const std::uint8_t code = key.codes[0];
    // A disabled control character is stored as 0, so a key with code 0 must leave before the
    // comparison below or it would match one.
    if (code == 0) return Edit::ignore;
    const std::pair<std::uint8_t, Edit> own[] = {
        {controls.interrupt, Edit::interrupt},   {controls.quit, Edit::quit},
        {controls.suspend, Edit::suspend},       {controls.end_of_file, Edit::end_of_file},
        {controls.erase, Edit::erase_before},    {controls.kill, Edit::erase_to_start},
        {controls.word_erase, Edit::erase_word},
    };
    // The terminal's settings win over the fixed table: with `quit` set to 0x0B, that key quits
    // instead of erasing to the end.
    for (const auto& [c, edit] : own)
        if (c == code) return edit;
    for (const ControlEdit& e : kControlEdits)
        if (e.code == code) return e.edit;
    return code < 0x20 ? Edit::ignore : Edit::insert;
}

std::size_t row_columns(std::string_view row, bool utf8) {
    std::size_t column = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
        const auto c = static_cast<unsigned char>(row[k]);
        if (c == '\r') {
            column = 0;
        } else if (c == '\t') {
            column = next_tab_stop(column);
        } else if (c == '\b') {
            // Backspace stops at column 0; the unsigned count would wrap below it.
            column -= column > 0;
        } else if (c == 0x1B) {  // an escape sequence moves nothing here
            if (k + 1 < row.size() && row[k + 1] == '[') {
                // Skips parameters up to the final byte, which the outer loop's ++k then steps
                // over: "a ESC[31m b" without the blanks takes 2 columns.
                for (k += 2; k < row.size() && !(row[k] >= 0x40 && row[k] <= 0x7E); ++k) {
                }
            }
        } else if (c >= 0x20 && c != 0x7F && !(utf8 && is_continuation(row[k]))) {
            ++column;
        }
    }
    return column;
}

// ---------------------------------------------------------------------------
// Characters of the line.

std::size_t LineEditor::characters(std::string_view text) const {
    return utf8_ ? character_count(text) : text.size();
}

// An `n` past the end gives the text's size, which refresh relies on when the row is wider than
// what is left of the line.
std::size_t LineEditor::offset_of(std::size_t n) const {
    if (!utf8_) return std::min(n, text_.size());
    std::size_t at = 0;
    for (; n > 0 && at < text_.size(); --n) at = after(at);
    return at;
}

std::size_t LineEditor::before(std::size_t at) const { return character_before(text_, at, utf8_); }

std::size_t LineEditor::after(std::size_t at) const {
    if (at >= text_.size()) return text_.size();
    ++at;
    while (utf8_ && at < text_.size() && is_continuation(text_[at])) ++at;
    return at;
}

// Skips blanks first, then the word: in "ab cd  " offset 7 goes to 5, then 3. Testing single bytes
// works in UTF-8 too, since a blank's byte never occurs inside a longer character.
std::size_t LineEditor::word_start(std::size_t at) const {
    while (at > 0 && text_[at - 1] == ' ') --at;
    while (at > 0 && text_[at - 1] != ' ') --at;
    return at;
}

std::size_t LineEditor::word_end(std::size_t at) const {
    while (at < text_.size() && text_[at] == ' ') ++at;
    while (at < text_.size() && text_[at] != ' ') ++at;
    return at;
}

// ---------------------------------------------------------------------------
// Editing.

void LineEditor::start(std::string_view prompt, std::size_t columns, bool utf8, std::size_t capacity) {
    utf8_ = utf8;
    capacity_ = capacity;
    row_.assign(prompt);
    // At least 1, because fit_prompt divides by it. The codeset, row and width must all be set
    // before that call.
    columns_ = std::max<std::size_t>(columns, 1);
    fit_prompt();
    text_.clear();
    cursor_ = first_ = 0;
    // The screen shows the prompt, and the cursor after it.
    shown_text_.clear();
    shown_cursor_ = shown_first_ = 0;
    shown_valid_ = true;
    recalled_ = history_.size();
    draft_.clear();
}

void LineEditor::resize(std::size_t columns) {
    // Measured with the old width and prompt, before both change below, to learn how many columns
    // the drawn row takes.
    const std::size_t shown_room = room();
    const std::size_t shown_total = characters(shown_text_);
    const std::size_t after_first = shown_total - std::min(shown_first_, shown_total);
    const std::size_t shown_width = prompt_columns_ + std::min(after_first, shown_room);
    columns_ = std::max<std::size_t>(columns, 1);
    fit_prompt();
    const bool more_room = room() > shown_room;
    if (more_room) show_most();
    // A row that still fits, with nothing more of the line to show, stays
    // as it is on the screen.
    shown_valid_ = shown_valid_ && shown_width < columns_ && !(more_room && after_first > shown_room);
}

void LineEditor::show_most() {
    const std::size_t total = characters(text_);
    const std::size_t width = room();
    first_ = std::min(first_, total > width ? total - width : 0);
}

void LineEditor::fit_prompt() {
    // Starts from the whole row each time, so a prompt cut on a narrow screen comes back when the
    // screen widens.
    prompt_ = row_;
    prompt_columns_ = row_columns(prompt_, utf8_);
    if (prompt_columns_ < columns_) return;
    // A prompt wider than the screen wrapped: its row shows its last
    // characters.
    std::size_t at = prompt_.size();
    // A prompt of 100 columns on a screen of 80 leaves its last 20 characters; one of exactly 80
    // leaves none.
    for (std::size_t n = prompt_columns_ % columns_; n > 0 && at > 0; --n) at = character_before(prompt_, at, utf8_);
    prompt_.erase(0, at);
    prompt_columns_ = row_columns(prompt_, utf8_);
}

void LineEditor::apply(Edit edit, std::string_view character) {
    switch (edit) {
    case Edit::insert: {
        const std::string_view bytes = character == "\t" ? std::string_view(" ") : character;  // a tab is a blank
        // The capacity is in bytes, and a character that does not fit whole is dropped, so the
        // line never ends up with part of one.
        if (bytes.empty() || text_.size() + bytes.size() > capacity_) return;
        text_.insert(cursor_, bytes);
        cursor_ += bytes.size();
        return;
    }
    case Edit::left: cursor_ = before(cursor_); return;
    case Edit::right: cursor_ = after(cursor_); return;
    case Edit::word_left: cursor_ = word_start(cursor_); return;
    case Edit::word_right: cursor_ = word_end(cursor_); return;
    case Edit::home: cursor_ = 0; return;
    case Edit::end: cursor_ = text_.size(); return;
    case Edit::erase_before: {
        const std::size_t from = before(cursor_);
        text_.erase(from, cursor_ - from);
        cursor_ = from;
        return;
    }
    case Edit::erase_at: text_.erase(cursor_, after(cursor_) - cursor_); return;
    case Edit::erase_to_start:
        text_.erase(0, cursor_);
        cursor_ = 0;
        return;
    case Edit::erase_to_end: text_.erase(cursor_); return;
    case Edit::erase_word: {
        const std::size_t from = word_start(cursor_);
        text_.erase(from, cursor_ - from);
        cursor_ = from;
        return;
    }
    case Edit::older:
        if (recalled_ > 0) recall(recalled_ - 1);
        return;
    case Edit::newer:
        if (recalled_ < history_.size()) recall(recalled_ + 1);
        return;
    case Edit::redraw: screen_lost(); return;
    default: return;  // the keys that end or leave the line are the caller's
    }
}

void LineEditor::recall(std::size_t index) {
    // The draft is saved only when leaving it, so this test must precede the change of recalled_.
    // With 3 entries, the first Up goes from 3 to 2 and saves; Down back to 3 restores. Changes
    // made to a recalled entry stay out of the history and are lost on moving on.
    if (recalled_ == history_.size()) draft_ = text_;
    recalled_ = index;
    text_ = index == history_.size() ? draft_ : history_[index];
    while (text_.size() > capacity_) text_.erase(before(text_.size()));
    cursor_ = text_.size();
    first_ = 0;
}

// ---------------------------------------------------------------------------
// The screen.

std::size_t LineEditor::room() const {
    // 80 columns with a prompt of 2 leave 77. The comparison adds rather than subtracts so that a
    // narrow screen cannot wrap the unsigned result, and 1 is the least returned.
    return columns_ > prompt_columns_ + 1 ? columns_ - prompt_columns_ - 1 : 1;
}

void LineEditor::scroll_to_cursor() {
    const std::size_t total = characters(text_);
    const std::size_t at = characters(std::string_view(text_).substr(0, cursor_));
    const std::size_t width = room();
    // A line shortened far: show more of it again.
    if (first_ > 0 && total - std::min(first_, total) < width / 2) first_ = total > width ? total - width : 0;
    // With a width of 77, a cursor at 60 left of first_ 70 moves first_ to 22, which puts the
    // cursor mid-row.
    if (at < first_) first_ = at > width / 2 ? at - width / 2 : 0;
    // With a width of 77 and first_ 0, a cursor at 77 still stands in the free column; at 78
    // first_ becomes 40, and typing can go on to 117 before the next jump.
    if (at > first_ + width) first_ = at - width / 2;  // half a row at once
}

std::string LineEditor::refresh() {
    scroll_to_cursor();
    const std::size_t width = room();
    const std::size_t total = characters(text_);
    std::string out;
    // The short forms need the cursor at the end both on the screen and in the line, the same
    // scroll position, and a line end that fits the row.
    if (shown_valid_ && first_ == shown_first_ && shown_cursor_ == shown_text_.size() && cursor_ == text_.size() &&
        total - first_ <= width) {
        if (text_.starts_with(shown_text_)) {
            out = text_.substr(shown_text_.size());  // typed at the end: the characters alone
        } else if (shown_text_.starts_with(text_)) {
            for (std::size_t n = characters(std::string_view(shown_text_).substr(text_.size())); n > 0; --n)
                out += "\b \b";  // erased at the end, as a terminal's own echo erases
        }
    }
    // An empty `out` means either that nothing changed or that no short form applied; only the
    // second case redraws.
    if (out.empty() && !(shown_valid_ && text_ == shown_text_ && cursor_ == shown_cursor_ && first_ == shown_first_)) {
        const std::size_t from = offset_of(first_);
        const std::size_t to = offset_of(first_ + width);
        // scroll_to_cursor has made sure that the cursor is not before first_, so this cannot go
        // below 0: prompt 2, cursor 50 and first_ 40 give 12.
        const std::size_t column = prompt_columns_ + characters(std::string_view(text_).substr(0, cursor_)) - first_;
        out = "\r" + prompt_ + text_.substr(from, to - from) + "\x1b[K\r";
        // Terminals take a count of 0 as 1, so column 0 must send no movement.
        if (column > 0) out += "\x1b[" + std::to_string(column) + "C";
    }
    shown_text_ = text_;
    shown_cursor_ = cursor_;
    shown_first_ = first_;
    shown_valid_ = true;
    return out;
}

std::string LineEditor::finish(bool line_break) {
    // The line break must follow the text's end, wherever the cursor was left.
    cursor_ = text_.size();
    std::string out;
    if (characters(text_) <= room()) {
        first_ = 0;
        out = refresh();
    } else {
        // Wider than the row: the whole line, which the terminal wraps and
        // which covers all the row showed.
        out = "\r" + prompt_ + text_;
    }
    if (line_break) out += "\n";
    // Only a repeat of the newest entry is skipped; the same line further back is stored again.
    if (text_.find_first_not_of(' ') != std::string::npos && (history_.empty() || history_.back() != text_)) {
        if (history_.size() == kMostRecalled) history_.erase(history_.begin());
        history_.push_back(text_);
    }
    // Set after the history has grown or shifted, so that it again means the draft and the next Up
    // gives the newest entry.
    recalled_ = history_.size();
    shown_valid_ = false;
    return out;
}

}  // namespace console
