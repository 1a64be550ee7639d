#include "dialogue/layout.hpp"

#include <algorithm>
#include <cassert>
#include <climits>

namespace dialogue {
namespace {

constexpr std::string_view kHeader = "\n\t\t     Parte Real    Imaginaria";

// What a block's text is given room for at once, a line's worth of it:
// most blocks take no more.
constexpr std::size_t kLineReserve = 80;

// What a result line holds around its label and its numbers.
struct Shape {
    std::string_view before_label, after_label;  // the numbers start after them
    std::string_view between;                    // between the parts
    std::string_view end;
    std::string_view before_magnitude, before_angle;  // the polar columns'
};

constexpr std::string_view kImaginary = " j";
constexpr std::string_view kDegrees = "°";

// Indexed by Line.
constexpr Shape kShapes[] = {
    {"", "=\t\t", "    ", "\n", "     ", "    "},
    {"", ":\t\t", "    ", "\n", "     ", "    "},
    {"", " = ", "   ", "", "   ", "   "},
    {"\n", " = \t\t", " \t  ", "\n", "   ", "   "},
    {"\n", " = ", "   ", "\n", "   ", "   "},
};

// An unknown's line with polar columns: a determinant's, so that its
// numbers stand under the header.
constexpr Shape kAlignedUnknown = {"\n", " = \t\t", "    ", "\n", "     ", "    "};

// Returns the shape of a line of `kind`, with polar columns or not.
const Shape& shape_of(Line kind, bool polar) {
    return polar && kind == Line::unknown ? kAlignedUnknown : kShapes[static_cast<int>(kind)];
}

// The line under a header whose columns every header's words stand over.
constexpr Line kHeaderLine = Line::determinant;
constexpr std::string_view kHeaderLabel = "Determinante";

// Returns whether `c` continues a UTF-8 character rather than starting one.
bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Returns the columns of a limit: none is as wide as any line.
int columns_within(int limit) { return limit > 0 ? limit : INT_MAX; }

// Appends the text of `cell`, among `texts`, to `out`, right-aligned in
// `width` columns.
void append_padded(std::string& out, const Cell& cell, const Texts& texts, int width) {
    out.append(static_cast<std::size_t>(std::max(width - cell.columns, 0)), ' ');
    out += texts.of(cell);
}

// The widths of a block's columns, and where its numbers go.
struct Widths {
    int columns[4] = {};  // indexed by Part
    bool below = false;   // the magnitude and the angle on a line below the parts
    bool split = false;   // the parts too wide for one line: each number on a line of its own, in one column

    int& operator[](Part part) { return columns[static_cast<int>(part)]; }
    int operator[](Part part) const { return columns[static_cast<int>(part)]; }
};

// The lines of a group: their shape, and where their numbers start, which
// labels of one width share.
struct Lines {
    const Shape* shape;
    int start;
};

// Returns the lines of `kind` labelled as `label` is, with polar columns or not.
Lines lines_of(Line kind, std::string_view label, bool polar) {
    const Shape& shape = shape_of(kind, polar);
    return {&shape, column_after(column_after(0, label), shape.after_label)};
}

// Returns the column after the parts of `lines` in columns of `w`.
int parts_end(const Lines& lines, const Widths& w) {
    const int re_end = lines.start + w[Part::re];
    return column_after(column_after(re_end, lines.shape->between) + w[Part::im], kImaginary);
}

// Returns the column after the magnitude and the angle of `lines` beside
// their parts, whose end is `parts_end`, in columns of `w`.
int polar_end(const Lines& lines, int parts_end, const Widths& w) {
    const int magnitude_end = column_after(parts_end, lines.shape->before_magnitude) + w[Part::magnitude];
    return column_after(column_after(magnitude_end, lines.shape->before_angle) + w[Part::angle], kDegrees);
}

// Makes the widths of `w` that share a column the widest of them: all of
// them where each number has a line of its own; where the magnitude and the
// angle stand below the parts, the magnitude's with the real part's and the
// angle's with the imaginary part's.
void share_columns(Widths& w) {
    if (w.split) {
        const int widest = *std::max_element(std::begin(w.columns), std::end(w.columns));
        std::fill(std::begin(w.columns), std::end(w.columns), widest);
    } else if (w.below) {
        w[Part::re] = w[Part::magnitude] = std::max(w[Part::re], w[Part::magnitude]);
        w[Part::im] = w[Part::angle] = std::max(w[Part::im], w[Part::angle]);
    }
}

// Tells in `w` where the numbers of `lines` go within `limit`, beside,
// below or each on a line of its own, for the widths `w` has.
void place_numbers(Widths& w, const Lines& lines, int limit, bool polar) {
    const int end = parts_end(lines, w);
    if (end > limit) w.split = true;
    else if (polar && polar_end(lines, end, w) > limit) w.below = true;
}

// Returns the lines of `group`: of its first row's kind and label.
Lines lines_of(const Group& group, bool polar) {
    return lines_of(group.rows[0].kind, group.rows[0].label, polar);
}

// Returns whether the polar columns of every block of `frame` stand below
// the parts: where a determinant's line of padded numbers has no room for
// them beside.
bool below_in_every_block(const Frame& frame) {
    if (!frame.polar) return false;
    Widths padded;
    std::fill(std::begin(padded.columns), std::end(padded.columns), frame.padded);
    const Lines lines = lines_of(kHeaderLine, kHeaderLabel, true);
    return polar_end(lines, parts_end(lines, padded), padded) > columns_within(frame.limit);
}

// Returns the widths of the lines of `group` within `frame`: their
// numbers' own places without polar columns, unless they split; with them,
// the widest of each column.
Widths widths_of(const Group& group, const Frame& frame) {
    const std::span<const Row> rows = group.rows;
    Widths own;
    for (int part = 0; part < 4; ++part) own.columns[part] = rows[0].numbers[part].width;
    own.below = below_in_every_block(frame);
    Widths w = own;
    for (const Row& row : rows)
        for (int part = 0; part < 4; ++part)
            w.columns[part] = std::max(w.columns[part], row.numbers[part].columns);
    place_numbers(w, lines_of(group, frame.polar), columns_within(frame.limit), frame.polar);
    if (!w.split && !frame.polar) return own;  // without polar columns, a number that fits is as wide as it is
    share_columns(w);
    return w;
}

// Returns the wider of each column of `a` and `b`, below where either is.
Widths widest(const Widths& a, const Widths& b) {
    Widths w;
    for (int part = 0; part < 4; ++part) w.columns[part] = std::max(a.columns[part], b.columns[part]);
    w.below = a.below || b.below;
    w.split = a.split || b.split;
    share_columns(w);
    return w;
}

// Returns the widths that every line of `groups` shares within `frame`: of
// each kind's lines, and with polar columns, the lines of every kind placed
// again in the widths they share.
Widths shared_widths(std::span<const Group> groups, const Frame& frame) {
    Widths w;
    bool first = true;
    for (const Group& group : groups) {
        if (group.rows.empty()) continue;
        const Widths own = widths_of(group, frame);
        w = first ? own : widest(w, own);
        first = false;
    }
    if (!frame.polar || w.split) return w;
    for (const Group& group : groups)
        if (!group.rows.empty()) place_numbers(w, lines_of(group, true), columns_within(frame.limit), true);
    share_columns(w);
    return w;
}

// Returns `word` with spaces before it, so that it ends at `end` from
// `column`: one at least.
std::string ending_at(std::string_view word, int end, int column) {
    std::string padded(static_cast<std::size_t>(std::max(end - column_after(0, word) - column, 1)), ' ');
    padded += word;
    return padded;
}

// Appends the header over lines of widths `w` to `out`.
void append_header(std::string& out, const Widths& w, bool polar) {
    out += kHeader;
    const int header_end = column_after(0, kHeader);
    if (!polar || w.split) {  // each number of a line of its own: the header's words follow one another
        out += '\n';
        return;
    }
    const Lines lines = lines_of(kHeaderLine, kHeaderLabel, true);
    const int re_end = lines.start + w[Part::re];
    if (!w.below) {
        // "Modulo" and "Angulo" end where the magnitude and the angle of a
        // determinant line end.
        const int magnitude_end =
            column_after(parts_end(lines, w), lines.shape->before_magnitude) + w[Part::magnitude];
        const int angle_end = column_after(magnitude_end, lines.shape->before_angle) + w[Part::angle];
        out += ending_at("Modulo", magnitude_end, header_end);
        out += ending_at("Angulo", angle_end, magnitude_end);
        out += '\n';
        return;
    }
    // Below the parts' columns, as the magnitude and the angle are.
    const int angle_end = column_after(re_end, lines.shape->between) + w[Part::im];
    out += '\n';
    out += ending_at("Modulo", re_end, 0);
    out += ending_at("Angulo", angle_end, re_end);
    out += '\n';
}

// Returns what starts a line of its own under the numbers' start of
// `lines`: tabs where the label reaches it by tabs.
std::string own_line(const Lines& lines) {
    const int start = lines.start;
    const bool by_tabs = lines.shape->after_label.ends_with('\t');
    std::string line(1, '\n');
    line.append(static_cast<std::size_t>(by_tabs ? start / 8 : start), by_tabs ? '\t' : ' ');
    return line;
}

// Appends one line of `lines`, of widths `w`, to `out`; `own` starts a
// number's line of its own.
void append_line(std::string& out, const Row& row, const Texts& texts, const Lines& lines, std::string_view own,
                 const Widths& w, bool polar) {
    const Shape& shape = *lines.shape;
    const auto number = [&](Part part) { append_padded(out, row.numbers[static_cast<int>(part)], texts, w[part]); };
    out += shape.before_label;
    out += row.label;
    out += shape.after_label;
    number(Part::re);
    out += w.split ? own : shape.between;
    number(Part::im);
    out += kImaginary;
    if (polar) {
        out += w.below || w.split ? own : shape.before_magnitude;
        number(Part::magnitude);
        out += w.split ? own : w.below ? shape.between : shape.before_angle;
        number(Part::angle);
        out += kDegrees;
    }
    out += shape.end;
}

// The labels of an echo's lists, each kEchoStart columns wide.
constexpr std::string_view kEchoLabels[] = {" Reales=      (", " Imaginarios= (", " Modulos=     (", " Angulos=     ("};
constexpr int kEchoStart = 15;
constexpr int kRowIndent = 2;  // a row's rest goes on this much further in than its start

// Returns a line break and the spaces up to `column`.
std::string new_line_to(int column) {
    std::string line(1, '\n');
    line.append(static_cast<std::size_t>(column), ' ');
    return line;
}

}  // namespace

int column_after(int column, std::string_view text) {
    for (const char c : text) {
        if (c == '\n') column = 0;
        else if (c == '\t') column = (column / 8 + 1) * 8;
        else if (!continues_character(c)) ++column;
    }
    return column;
}

std::string lay_out_results(std::span<const Group> groups, const Texts& texts, const Frame& frame) {
    const Widths w = shared_widths(groups, frame);
    std::string out;
    out.reserve(texts.size() + kLineReserve * groups.size() * 2);
    for (const Group& group : groups) {
        if (group.header) append_header(out, w, frame.polar);
        if (group.rows.empty()) continue;
        const Lines lines = lines_of(group, frame.polar);
        const std::string own = w.split || w.below ? own_line(lines) : std::string();
        for (const Row& row : group.rows) append_line(out, row, texts, lines, own, w, frame.polar);
    }
    return out;
}

std::string lay_out_echo(std::span<const Cell> cells, const Texts& texts, int lists, int order, int limit) {
    assert(lists > 0 && cells.size() % static_cast<std::size_t>(lists) == 0);
    const std::size_t count = cells.size() / static_cast<std::size_t>(lists);
    const bool rows = order >= 4;
    const bool aligned = lists == 4 || rows;
    const int most = columns_within(limit);
    // Aligned, each value is as wide as the widest of its place in every
    // list, or of its column of the matrix.
    int place_widths[64] = {};
    assert((rows ? static_cast<std::size_t>(order) : count) <= std::size(place_widths));
    const auto place_of = [&](std::size_t k) { return rows ? k % static_cast<std::size_t>(order) : k; };
    for (std::size_t k = 0; aligned && k < cells.size(); ++k) {
        int& width = place_widths[place_of(k % count)];
        width = std::max({width, cells[k].width, cells[k].columns});
    }
    std::string out;
    out.reserve(texts.size() + cells.size() * 2 + kLineReserve * static_cast<std::size_t>(lists));
    for (std::size_t list = 0; list < static_cast<std::size_t>(lists); ++list) {
        out += kEchoLabels[list];
        int column = kEchoStart;
        for (std::size_t k = 0; k < count; ++k) {
            const Cell& cell = cells[list * count + k];
            const std::size_t place = place_of(k);
            const int width = aligned ? place_widths[place] : cell.width;
            const int taken = std::max(width, cell.columns) + 1;
            const bool last = k + 1 == count;
            if (rows && k > 0 && place == 0) {  // a row a line, under the first
                out += new_line_to(kEchoStart);
                column = kEchoStart;
            } else if (column > kEchoStart && column + taken + (last ? 1 : 0) > most) {
                const int start = kEchoStart + (rows ? kRowIndent : 0);
                out += new_line_to(start);
                column = start;
            }
            append_padded(out, cell, texts, width);
            out += ',';
            column += taken;
        }
        out += ")\n";
    }
    return out;
}

std::string lay_out_message(std::string_view text, int limit) {
    std::string out = "\n\t";
    if (limit == 0) {
        out += text;
        out += '\n';
        return out;
    }
    const int start = column_after(0, out);
    int column = start;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        const int width = column_after(0, word);
        if (at > 0 && column + 1 + width > limit) {
            out += "\n\t";
            column = start;
        } else if (at > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += width;
        at = end + 1;
    }
    out += '\n';
    return out;
}

}  // namespace dialogue
