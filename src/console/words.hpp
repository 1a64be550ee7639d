// Text broken into lines at its blanks, within a width: how messages,
// rejections, failures and the dialogue's own texts keep within the columns
// the run allows.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Appends UTF-8 `text`, which has no line break, to `out` from `column`,
// which it moves on, its words within `limit` columns: a word that would
// pass the limit goes on a line of its own after `indent`, and a word wider
// than such a line goes on in pieces, each a line's worth.
void append_wrapped(std::string& out, int& column, std::string_view text, std::string_view indent, int limit);

// Returns UTF-8 `text`, which has no line break, after `start`, its words
// within `limit` columns (0: none) as append_wrapped() puts them.
std::string wrapped_words(std::string_view text, std::string_view start, std::string_view indent, int limit);

// Returns whether every line of UTF-8 `text` fits `limit` columns as it is,
// written from `column`, by a cheap bound: no tab, and no more bytes than
// the room.
bool fits_as_it_is(std::string_view text, int column, int limit);

// Returns UTF-8 `text` written from `column`, which it moves on, each of its
// lines within `limit` columns: the tabs that start a line left out where
// they would take it past the limit, and its words wrapped.
std::string fitted_lines(std::string_view text, int& column, int limit);

}  // namespace console
