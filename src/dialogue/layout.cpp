#include "dialogue/layout.hpp"

#include "console/words.hpp"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>

namespace dialogue {
namespace {

constexpr std::string_view kHeader = "\n\t\t     Parte Real    Imaginaria";
constexpr std::string_view kNarrowHeader = "\n\t     Parte Real    Imaginaria";  // a tab sooner
constexpr std::string_view kNarrowestHeader = "\n\t Parte Real  Imaginaria";      // and its words closer

// Text written through a buffer of its own to an Out, in stretches as long
// as the buffer, the last when the writer is gone.
class Writer {
public:
    // A writer to `out`.
    explicit Writer(Out& out) : out_(out) {}
    ~Writer() { flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Writes `text`.
    [[gnu::always_inline]] void put(std::string_view text) {
        if (used_ + text.size() > kSize) {
            flush();
            if (text.size() > kSize) return out_.write(text);
        }
        if (!text.empty()) std::memcpy(buffer_ + used_, text.data(), text.size());
        used_ += text.size();
    }

    // Writes `count` spaces, none where it is not above 0.
    [[gnu::always_inline]] void spaces(int count) {
        for (; count > 0; count -= static_cast<int>(kSize)) {
            const auto n = std::min(static_cast<std::size_t>(count), kSize);
            if (used_ + n > kSize) flush();
            std::memset(buffer_ + used_, ' ', n);
            used_ += n;
        }
    }

private:
    // Writes what is buffered.
    void flush() {
        if (used_ > 0) out_.write(std::string_view(buffer_, used_));
        used_ = 0;
    }

    static constexpr std::size_t kSize = 4096;  // most blocks' whole text

    Out& out_;
    char buffer_[kSize];
    std::size_t used_ = 0;
};

// An Out into a string.
class StringOut final : public Out {
public:
    void write(std::string_view text) override { text_ += text; }

    // Returns what was written.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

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

// The most groups of lines a block has: a determinant's minors and its value.
constexpr std::size_t kMostGroups = 2;

// The line under a header whose columns every header's words stand over.
constexpr Line kHeaderLine = Line::determinant;
constexpr std::string_view kHeaderLabel = "Determinante";

// Returns the columns of a limit: none is as wide as any line.
int columns_within(int limit) { return limit > 0 ? limit : INT_MAX; }

// Writes the text of `cell`, among `texts`, right-aligned in `width`
// columns.
void write_padded(Writer& out, const Cell& cell, const Texts& texts, int width) {
    out.spaces(width - cell.columns);
    out.put(texts.of(cell));
}

// The widths of a block's columns, and where its numbers go.
struct Widths {
    int columns[4] = {};  // indexed by Part
    bool below = false;   // the magnitude and the angle on a line below the parts
    bool split = false;   // the parts too wide for one line: each number on a line of its own, in one column

    int& operator[](Part part) { return columns[index(part)]; }
    int operator[](Part part) const { return columns[index(part)]; }
};

// Returns whether `frame` is narrower than the header: its header and its
// lines then start their numbers a tab sooner.
bool narrow(const Frame& frame) {
    static constexpr int kHeaderColumns = column_after(0, kHeader);
    return frame.limit > 0 && frame.limit < kHeaderColumns;
}

// Returns the header of the blocks of `frame`.
std::string_view header_of(const Frame& frame) {
    static constexpr int kNarrowColumns = column_after(0, kNarrowHeader);
    if (!narrow(frame)) return kHeader;
    return frame.limit >= kNarrowColumns ? kNarrowHeader : kNarrowestHeader;
}

// The lines of a group: their shape, what follows their label, and where
// their numbers start, which labels of one width share.
struct Lines {
    const Shape* shape;
    std::string_view after_label;
    int start;
    int label_above = 0;  // a label too long for its numbers: on lines of its own above them, this wide
};

// Returns the lines of `kind` labelled as `label` is, in `frame`.
Lines lines_of(Line kind, std::string_view label, const Frame& frame) {
    const Shape& shape = shape_of(kind, frame.polar);
    std::string_view after_label = shape.after_label;
    if (narrow(frame) && after_label.ends_with("\t\t")) after_label.remove_suffix(1);
    return {&shape, after_label, column_after(column_after(0, label), after_label)};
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

// Shares the columns of `w` placed for `lines`, and splits them where the
// parts no longer fit `limit` once they take the magnitude's and the
// angle's widths below them.
void share_placed(Widths& w, const Lines& lines, int limit) {
    share_columns(w);
    if (w.below && !w.split && parts_end(lines, w) > limit) {
        w.split = true;
        share_columns(w);
    }
}

// Returns the lines of `group`: of its first row's kind and label.
Lines lines_of(const Group& group, const Frame& frame) {
    return lines_of(group.rows[0].kind, group.rows[0].label, frame);
}

// Returns `lines` with their labels on lines of their own, cut at `limit`,
// and their numbers on the next, after what follows a label.
Lines label_above(const Lines& lines, int limit) {
    return {lines.shape, lines.after_label, column_after(0, lines.after_label), limit};
}

// Returns whether the polar columns of every block of `frame` stand below
// the parts: where a determinant's line of padded numbers has no room for
// them beside.
bool below_in_every_block(const Frame& frame) {
    if (!frame.polar) return false;
    Widths padded;
    std::fill(std::begin(padded.columns), std::end(padded.columns), frame.padded);
    const Lines lines = lines_of(kHeaderLine, kHeaderLabel, frame);
    return polar_end(lines, parts_end(lines, padded), padded) > columns_within(frame.limit);
}

// Returns the widths of the lines of `group` within `frame`: their
// numbers' own places without polar columns, unless they split; with them,
// the widest of each column.
Widths widths_of(const Group& group, const Lines& lines, const Frame& frame) {
    const std::span<const Row> rows = group.rows;
    Widths own;
    for (int part = 0; part < 4; ++part) own.columns[part] = rows[0].numbers[part].width;
    own.below = below_in_every_block(frame);
    Widths w = own;
    for (const Row& row : rows)
        for (int part = 0; part < 4; ++part)
            w.columns[part] = std::max(w.columns[part], row.numbers[part].columns);
    place_numbers(w, lines, columns_within(frame.limit), frame.polar);
    if (!w.split && !frame.polar) return own;  // without polar columns, a number that fits is as wide as it is
    share_placed(w, lines, columns_within(frame.limit));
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
Widths shared_widths(std::span<const Group> groups, const Lines* lines, const Frame& frame) {
    Widths w;
    bool first = true;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (groups[k].rows.empty()) continue;
        const Widths own = widths_of(groups[k], lines[k], frame);
        w = first ? own : widest(w, own);
        first = false;
    }
    if (!frame.polar || w.split) return w;
    for (std::size_t k = 0; k < groups.size(); ++k)
        if (!groups[k].rows.empty()) place_numbers(w, lines[k], columns_within(frame.limit), true);
    for (std::size_t k = 0; k < groups.size(); ++k)
        if (!groups[k].rows.empty()) share_placed(w, lines[k], columns_within(frame.limit));
    return w;
}

// Writes `text`, which has no tab or line break, with a line break after
// each `limit` columns of it but the last.
void write_cut(Writer& out, std::string_view text, int limit) {
    for (std::size_t cut; (cut = console::bytes_of_columns(text, limit)) < text.size(); text.remove_prefix(cut)) {
        out.put(text.substr(0, cut));
        out.put("\n");
    }
    out.put(text);
}

// Writes `word` with spaces before it, so that it ends at `end` from
// `column`: one at least.
void write_ending_at(Writer& out, std::string_view word, int end, int column) {
    out.spaces(std::max(end - column_after(0, word) - column, 1));
    out.put(word);
}

// Writes the header over lines of widths `w` in `frame`.
void write_header(Writer& out, const Widths& w, const Frame& frame) {
    const std::string_view header = header_of(frame);
    out.put(header);
    if (!frame.polar || w.split) {  // each number of a line of its own: the header's words follow one another
        out.put("\n");
        return;
    }
    const Lines lines = lines_of(kHeaderLine, kHeaderLabel, frame);
    const int re_end = lines.start + w[Part::re];
    if (!w.below) {
        // "Modulo" and "Angulo" end where the magnitude and the angle of a
        // determinant line end.
        const int magnitude_end =
            column_after(parts_end(lines, w), lines.shape->before_magnitude) + w[Part::magnitude];
        const int angle_end = column_after(magnitude_end, lines.shape->before_angle) + w[Part::angle];
        write_ending_at(out, "Modulo", magnitude_end, column_after(0, header));
        write_ending_at(out, "Angulo", angle_end, magnitude_end);
        out.put("\n");
        return;
    }
    // Below the parts' columns, as the magnitude and the angle are.
    const int angle_end = column_after(re_end, lines.shape->between) + w[Part::im];
    out.put("\n");
    write_ending_at(out, "Modulo", re_end, 0);
    write_ending_at(out, "Angulo", angle_end, re_end);
    out.put("\n");
}

// Returns what starts a line of its own under the numbers' start of
// `lines`: tabs where the label reaches it by tabs.
std::string own_line(const Lines& lines) {
    const int start = lines.start;
    const bool by_tabs = lines.after_label.ends_with('\t');
    std::string line(1, '\n');
    const auto columns = static_cast<std::size_t>(start);
    line.append(by_tabs ? columns / console::kTabWidth : columns, by_tabs ? '\t' : ' ');
    return line;
}

// Writes one line of `lines`, of widths `w`; `own` starts a number's line
// of its own.
void write_line(Writer& out, const Row& row, const Texts& texts, const Lines& lines, std::string_view own,
                const Widths& w, bool polar, int limit) {
    const Shape& shape = *lines.shape;
    // A number a line each pads no further than the line has room: only a
    // number wider than that passes it.
    const int room = w.split ? columns_within(limit) - column_after(lines.start, kImaginary) : INT_MAX;
    const auto number = [&](Part part) {
        write_padded(out, row.numbers[index(part)], texts, std::min(w[part], room));
    };
    out.put(shape.before_label);
    if (lines.label_above > 0) {
        write_cut(out, row.label, lines.label_above);
        out.put("\n");
    } else {
        out.put(row.label);
    }
    out.put(lines.after_label);
    number(Part::re);
    out.put(w.split ? own : shape.between);
    number(Part::im);
    out.put(kImaginary);
    if (polar) {
        out.put(w.below || w.split ? own : shape.before_magnitude);
        number(Part::magnitude);
        out.put(w.split ? own : w.below ? shape.between : shape.before_angle);
        number(Part::angle);
        out.put(kDegrees);
    }
    out.put(shape.end);
}

// The labels of an echo's lists, each kEchoStart columns wide.
constexpr std::string_view kEchoLabels[] = {" Reales=      (", " Imaginarios= (", " Modulos=     (", " Angulos=     ("};
constexpr int kEchoStart = 15;
constexpr int kRowIndent = 2;  // a row's rest goes on this much further in than its start

// Writes a line break and the spaces up to `column`.
void write_new_line_to(Writer& out, int column) {
    out.put("\n");
    out.spaces(column);
}

}  // namespace

void lay_out_results(std::span<const Group> groups, const Texts& texts, const Frame& frame, Out& out) {
    Lines lines[kMostGroups] = {};
    assert(groups.size() <= kMostGroups);
    for (std::size_t k = 0; k < groups.size(); ++k)
        if (!groups[k].rows.empty()) lines[k] = lines_of(groups[k], frame);
    Widths w = shared_widths(groups, lines, frame);
    // Numbers that do not fit after their label even a line each go below
    // it, where they fit there.
    bool above = false;
    const int widest = *std::max_element(std::begin(w.columns), std::end(w.columns));
    const auto fit = [&](const Lines& l) { return column_after(l.start + widest, kImaginary) <= frame.limit; };
    for (std::size_t k = 0; k < groups.size() && w.split; ++k) {
        if (groups[k].rows.empty() || fit(lines[k]) || !fit(label_above(lines[k], frame.limit))) continue;
        lines[k] = label_above(lines[k], frame.limit);
        above = true;
    }
    if (above) w = shared_widths(groups, lines, frame);
    Writer writer(out);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (groups[k].header) write_header(writer, w, frame);
        if (groups[k].rows.empty()) continue;
        const std::string own = w.split || w.below ? own_line(lines[k]) : std::string();
        for (const Row& row : groups[k].rows) write_line(writer, row, texts, lines[k], own, w, frame.polar, frame.limit);
    }
}

std::string lay_out_results(std::span<const Group> groups, const Texts& texts, const Frame& frame) {
    StringOut out;
    lay_out_results(groups, texts, frame, out);
    return out.take();
}

void lay_out_echo(std::span<const Cell> cells, const Texts& texts, int lists, int order, int limit, Out& out) {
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
    // An aligned value pads no further than a line has room for it, and
    // its comma and the list's end.
    const int room = most - (kEchoStart + (rows ? kRowIndent : 0)) - 2;
    {
        Writer writer(out);
        for (std::size_t list = 0; list < static_cast<std::size_t>(lists); ++list) {
            writer.put(kEchoLabels[list]);
            int column = kEchoStart;
            for (std::size_t k = 0; k < count; ++k) {
                const Cell& cell = cells[list * count + k];
                const std::size_t place = place_of(k);
                const int width = aligned ? std::min(place_widths[place], room) : cell.width;
                const int taken = std::max(width, cell.columns) + 1;
                const bool last = k + 1 == count;
                if (rows && k > 0 && place == 0) {  // a row a line, under the first
                    write_new_line_to(writer, kEchoStart);
                    column = kEchoStart;
                } else if (column > kEchoStart && column + taken + (last ? 1 : 0) > most) {
                    const int start = kEchoStart + (rows ? kRowIndent : 0);
                    write_new_line_to(writer, start);
                    column = start;
                }
                write_padded(writer, cell, texts, width);
                writer.put(",");
                column += taken;
            }
            writer.put(")\n");
        }
    }
}

std::string lay_out_echo(std::span<const Cell> cells, const Texts& texts, int lists, int order, int limit) {
    StringOut out;
    lay_out_echo(cells, texts, lists, order, limit, out);
    return out.take();
}

std::string lay_out_message(std::string_view text, int limit) {
    return console::wrapped_words(text, "\n\t", "\t", limit) + "\n";
}

}  // namespace dialogue
