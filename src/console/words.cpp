/*
 * Breaks UTF-8 text into lines at its blanks, measuring in columns rather than bytes.
 * append_wrapped() does the breaking; wrapped_words() calls it after a starting text, and
 * fitted_lines() only for lines that measure too wide. The column is passed by reference, so that
 * successive calls can continue one line.
 */
#include "console/words.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace console {

void append_wrapped(std::string& out, int& column, std::string_view text, std::string_view indent, int limit) {
    const int indented = column_after(0, indent);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, end - at);
        int width = column_after(0, word);
        const bool first = at == 0;
        // The break takes the place of the blank before the word. At the indent none is made, as a
        // new line would give no more room.
        if (column > indented && column + (first ? 0 : 1) + width > limit) {
            out += '\n';
            out += indent;
            column = indented;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        // From an indent of 2 with limit 10, a 12-column word gives a piece of 8 columns, and its
        // last 4 end at column 6. Where the indent leaves no room, `limit > column` ends the
        // cutting and the word is written whole.
        for (; column + width > limit && limit > column; column = indented) {
            const std::size_t cut = bytes_of_columns(word, limit - column);
            out += word.substr(0, cut);
            out += '\n';
            out += indent;
            word.remove_prefix(cut);
            width = column_after(0, word);
        }
        out += word;
        column += width;
        at = end + 1;
    }
}

std::string wrapped_words(std::string_view text, std::string_view start, std::string_view indent, int limit) {
    std::string out(start);
    // append_wrapped() would take 0 as a width that words always pass.
    if (limit == 0) return out += text;
    int column = column_after(0, start);
    append_wrapped(out, column, text, indent, limit);
    return out;
}

bool fits_as_it_is(std::string_view text, int column, int limit) {
    if (text.find('\t') != std::string_view::npos) return false;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (column + static_cast<int>(end - at) > limit) return false;
        if (end == text.size()) return true;
        column = 0;
        at = end + 1;
    }
}

std::string fitted_lines(std::string_view text, int& column, int limit) {
    std::string out;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        // A line without tabs takes no more columns than bytes.
        const bool surely_fits = column + static_cast<int>(line.size()) <= limit &&
                                 line.find('\t') == std::string_view::npos;
        if (!surely_fits && column_after(column, line) > limit) {
            // For a line of tabs alone the search gives npos, which the minimum turns into the
            // whole line.
            line.remove_prefix(std::min(line.find_first_not_of('\t'), line.size()));
            append_wrapped(out, column, line, "", limit);
        } else {
            out += line;
            column = column_after(column, line);
        }
        if (end == text.size()) break;
        out += '\n';
        column = 0;
        at = end + 1;
    }
    return out;
}

}  // namespace console
