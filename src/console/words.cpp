#include "console/words.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace console {

std::string wrapped_words(std::string_view text, std::string_view start, std::string_view indent, int limit) {
    std::string out(start);
    if (limit == 0) return out += text;
    const int indented = column_after(0, indent);
    int column = column_after(0, start);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, end - at);
        int width = column_after(0, word);
        if (at > 0 && column + 1 + width > limit) {
            out += '\n';
            out += indent;
            column = indented;
        } else if (at > 0) {
            out += ' ';
            ++column;
        }
        for (; column + width > limit && limit > indented; column = indented) {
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
    return out;
}

}  // namespace console
