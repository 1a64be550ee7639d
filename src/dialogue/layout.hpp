// How results are laid out: cells in, text out, within a width. A cell is a
// number already formatted, or a label; the layout decides where each goes,
// beside the others, below them or wrapped, and takes every width from the
// cells and from its lines' own texts. It knows nothing of values or of
// their notation.
//
// Within a limit, the columns of a block (a determinant's minors and its
// value, the unknowns) line up however wide their numbers: where the
// magnitude and the angle do not fit beside the parts they go on a line of
// their own below them, under a second header line; where the parts do not
// fit side by side, each number goes on a line of its own. An echo's list
// goes on below its start, and a message's words below its tab. Without a
// limit, the lines are as the numbers' own widths make them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "console/utf8.hpp"

namespace dialogue {

// A formatted number: where its text stands among its block's texts, the
// columns that text takes on the screen, and the fewest columns its place
// takes, in which it is right-aligned.
struct Cell {
    std::uint32_t begin, length;
    int columns;
    int width;
};

// The texts of a block's numbers, one after another, in UTF-8, each
// written in place by its number's format: in the object itself while they
// fit, which most blocks' do, on the heap beyond.
class Texts {
public:
    Texts() = default;
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

    // Returns where the next text goes, with room for `most` bytes.
    char* next(std::size_t most) {
        if (size_ + most > capacity_) grow(most);
        return bytes_ + size_;
    }

    // Returns the cell of the `length` bytes written at next(), which take
    // `columns` on the screen, in a place of `width`.
    Cell keep(std::size_t length, int columns, int width) {
        const Cell cell{static_cast<std::uint32_t>(size_), static_cast<std::uint32_t>(length), columns, width};
        size_ += length;
        return cell;
    }

    // Returns the text of `cell`.
    std::string_view of(const Cell& cell) const { return {bytes_ + cell.begin, cell.length}; }

    // Returns the bytes of every text.
    std::size_t size() const { return size_; }

private:
    // Makes room for `most` more bytes, and as many again as there are.
    void grow(std::size_t most) {
        capacity_ = 2 * capacity_ + most;
        std::unique_ptr<char[]> bytes(new char[capacity_]);
        std::copy(bytes_, bytes_ + size_, bytes.get());
        heap_ = std::move(bytes);
        bytes_ = heap_.get();
    }

    static constexpr std::size_t kInPlace = 2048;  // a system of eight equations' block and more

    char in_place_[kInPlace];
    std::unique_ptr<char[]> heap_;
    char* bytes_ = in_place_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInPlace;
};

// Where laid-out text goes, a stretch at a time: the screen, or a string.
class Out {
public:
    // Writes `text`.
    virtual void write(std::string_view text) = 0;

protected:
    ~Out() = default;
};

// The kinds of result line.
enum class Line {
    determinant,  // "Determinante=", "Determinante 1=" ...
    minor,        // "cofactor 11:" ...
    quotient,     // "Division =", with no line break after it
    unknown,      // "Variable 1 =" ...
    value,        // "Valor =", on a line of its own
};

// The numbers a line shows of a value, in the order it shows them.
enum class Part { re, im, magnitude, angle };

// Returns where `part` stands among a line's numbers.
constexpr int index(Part part) { return static_cast<int>(part); }

// A result line: its kind, its label, and its numbers, the parts and with
// polar columns the magnitude and the angle.
struct Row {
    Line kind;
    std::string_view label;
    Cell numbers[4];  // indexed by Part
};

// Lines of a block that stand together under one header, or under none.
struct Group {
    bool header;
    std::span<const Row> rows;
};

// What every block of a run is laid out within.
struct Frame {
    int limit = 0;       // the columns a line may take; 0: no limit
    bool polar = false;  // the lines show the magnitude and the angle: below the parts in every block
                         // where a determinant's line of numbers `padded` wide passes the limit
    int padded = 0;      // the columns of a padded number
};

// Writes to `out` the lines of `groups`, which share their columns, laid
// out within `frame`, their numbers' texts in `texts`.
void lay_out_results(std::span<const Group> groups, const Texts& texts, const Frame& frame, Out& out);

// Returns those lines as text.
std::string lay_out_results(std::span<const Group> groups, const Texts& texts, const Frame& frame);

// Writes to `out` an echo of entered values laid out within `limit` (0: none): one
// list a line, of the `lists` in `cells`, `count` values each, one list
// after the other, their texts in `texts`, labelled " Reales=      (" ...; with polar columns (four
// lists) each value as wide as the widest of its place in every list; for a
// matrix of `order` 4 and more, a row a line, each as wide as the widest of
// its column.
void lay_out_echo(std::span<const Cell> cells, const Texts& texts, int lists, int order, int limit, Out& out);

// Returns that echo as text.
std::string lay_out_echo(std::span<const Cell> cells, const Texts& texts, int lists, int order, int limit);

// Returns `text` after a line break and a tab, and a line break after it;
// within `limit` (0: none), its words go on below the tab where the line
// would pass it.
std::string lay_out_message(std::string_view text, int limit);

using console::column_after;

}  // namespace dialogue
