// Text broken into lines at its blanks, within a width: how messages,
// rejections and failures keep within the columns the run allows.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Returns UTF-8 `text` after `start`, its words within `limit` columns (0:
// none): a word that would pass the limit goes on a line of its own after
// `indent`, and a word wider than such a line goes on in pieces, each a
// line's worth.
std::string wrapped_words(std::string_view text, std::string_view start, std::string_view indent, int limit);

}  // namespace console
