// UTF-8's rules as the console counts text: which bytes continue a
// character, how many bytes a lead byte starts, how many characters a text
// holds, where a tab takes the column, and where a text leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// Returns whether `byte` continues a UTF-8 character.
constexpr bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Returns how many bytes the UTF-8 character led by `lead` takes (1 when
// `lead` cannot lead a multi-byte character).
constexpr int utf8_length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// Returns the characters of UTF-8 `text`: its bytes that continue none.
constexpr std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += !is_continuation(c);
    return count;
}

// The columns between a screen's tab stops.
inline constexpr std::size_t kTabWidth = 8;

// Returns the column a tab at `column` moves to: the next tab stop.
constexpr std::size_t next_tab_stop(std::size_t column) { return (column / kTabWidth + 1) * kTabWidth; }

// Returns the column on the screen after UTF-8 `text` is written from
// `column`: a line break returns to the first, a tab goes to the next tab
// stop, and every other character takes one.
constexpr int column_after(int column, std::string_view text) {
    for (const char c : text) {
        if (c == '\n') column = 0;
        else if (c == '\t') column = static_cast<int>(next_tab_stop(static_cast<std::size_t>(column)));
        else if (!is_continuation(c)) ++column;
    }
    return column;
}

// Returns the bytes of the first `columns` columns of `text`, which has no
// tab or line break: all of it where it takes no more.
constexpr std::size_t bytes_of_columns(std::string_view text, int columns) {
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!is_continuation(text[at]) && columns-- == 0) return at;
    return text.size();
}

}  // namespace console
