// The layout as a table: cells and a width in, text out. Each case is a
// block as a dialogue makes it, and the text the screen gets.
#include "dialogue/layout.hpp"

#include "console/words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace dialogue {
namespace {

// A line to lay out: its kind, its label and its numbers as written, each
// with the fewest columns of its place.
struct Written {
    Line kind;
    std::string_view label;
    std::vector<std::string_view> numbers;  // the parts, then with polar columns the magnitude and the angle
    int width;                              // of every place
};

// A block of groups of lines, made into cells.
class Block {
public:
    Block() = default;

    // Adds a group of `lines`, under a header where `header` says.
    Block& group(bool header, const std::vector<Written>& lines) {
        std::vector<Row>& rows = rows_.emplace_back();
        for (const Written& w : lines) {
            Row row{w.kind, w.label, {}};
            for (int part = 0; part < 4; ++part) {
                const std::string_view text = part < static_cast<int>(w.numbers.size()) ? w.numbers[part] : "";
                std::copy(text.begin(), text.end(), texts_.next(text.size()));
                row.numbers[part] = texts_.keep(text.size(), column_after(0, text), w.width);
            }
            rows.push_back(row);
        }
        headers_.push_back(header);
        return *this;
    }

    // Returns the block laid out within `frame`.
    std::string laid_out(const Frame& frame) const {
        std::vector<Group> groups;
        for (std::size_t k = 0; k < rows_.size(); ++k) groups.push_back({headers_[k], rows_[k]});
        return lay_out_results(groups, texts_, frame);
    }

private:
    Texts texts_;
    std::vector<std::vector<Row>> rows_;  // the rows of each group; reserved, so that no group moves
    std::vector<bool> headers_;
};

// Returns the widest line of `text`, in columns, tabs every 8.
int widest_line(std::string_view text) {
    int widest = 0, column = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == '\n') {
            widest = std::max(widest, column);
            column = 0;
        } else {
            column = column_after(column, text.substr(at, 1));
        }
    }
    return widest;
}

const std::string kHeader = "\n\t\t     Parte Real    Imaginaria\n";

struct ResultCase {
    const char* name;
    std::vector<std::vector<Written>> groups;  // the first under no header where `headed` is false
    bool headed;
    Frame frame;
    std::string expected;
};

void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }

class Results : public testing::TestWithParam<ResultCase> {};

TEST_P(Results, AreLaidOutAsTheScreenShowsThem) {
    const ResultCase& c = GetParam();
    Block block;
    for (const auto& g : c.groups) block.group(c.headed, g);
    EXPECT_EQ(block.laid_out(c.frame), c.expected);
}

const Written kMinor = {Line::minor, "cofactor 11", {"-12.00", "-12.000", "16.97", "-135.00"}, 6};

INSTANTIATE_TEST_SUITE_P(
    Table, Results,
    testing::Values(
        // Without a limit, a number wider than its place only pushes the
        // line on: as printf's widths do.
        ResultCase{"NoLimit",
                   {{{Line::determinant, "Determinante", {"123456789.00", "2.00"}, 6}}},
                   true,
                   {0, false, 6},
                   kHeader + "Determinante=\t\t123456789.00      2.00 j\n"},
        ResultCase{"QuotientOnItsLine",
                   {{{Line::quotient, "Division", {"0.44", "0.08"}, 3}}},
                   false,
                   {0, false, 6},
                   "Division = 0.44   0.08 j"},
        // Within 80, parts that cannot share a line go each on its own,
        // under the numbers' start.
        ResultCase{"PartsTooWideSplit",
                   {{{Line::determinant, "Determinante", {std::string_view("1000000015047466219876688855040.00"),
                                                          std::string_view("-1000000015047466219876688855040.00")},
                      6}}},
                   true,
                   {80, false, 6},
                   kHeader + "Determinante=\t\t 1000000015047466219876688855040.00\n\t\t\t"
                             "-1000000015047466219876688855040.00 j\n"},
        ResultCase{"ValueSplitUnderItsNumbersStart",
                   {{{Line::value, "Valor", {std::string_view("1234567890123456789012345678901234567890.00"),
                                             std::string_view("1234567890123456789012345678901234567890.00")},
                      3}}},
                   false,
                   {80, false, 6},
                   "\nValor = 1234567890123456789012345678901234567890.00\n        "
                   "1234567890123456789012345678901234567890.00 j\n"},
        // Polar columns beside the parts, the header's words over them.
        ResultCase{"PolarBeside",
                   {{kMinor}, {{Line::determinant, "Determinante", {"-24.00", "-24.00", "33.94", "-135.00"}, 6}}},
                   true,
                   {80, true, 6},
                   "\n\t\t     Parte Real    Imaginaria   Modulo     Angulo\n"
                   "cofactor 11:\t\t-12.00    -12.000 j      16.97    -135.00\xC2\xB0\n"
                   "\n\t\t     Parte Real    Imaginaria   Modulo     Angulo\n"
                   "Determinante=\t\t-24.00     -24.00 j      33.94    -135.00\xC2\xB0\n"},
        // Polar columns that do not fit beside go below, under a second
        // header line, in the parts' columns.
        ResultCase{"PolarBelowWithinSixty",
                   {{{Line::determinant, "Determinante", {"-24.00", "-24.00", "33.94", "-135.00"}, 6}}},
                   true,
                   {60, true, 6},
                   "\n\t\t     Parte Real    Imaginaria\n"
                   "                        Modulo     Angulo\n"
                   "Determinante=\t\t-24.00     -24.00 j\n\t\t\t 33.94    -135.00\xC2\xB0\n"},
        // The minors and the value share their columns: placed again in
        // the widths they share, they go below where together they would
        // pass the limit, though each kind alone fits.
        ResultCase{"SharedWidthsPlacedAgain",
                   {{{Line::minor, "cofactor 11", {"-515446.97", "-216.640", "515447.00", "-179.98"}, 6}},
                    {{Line::determinant, "Determinante", {"216076.50", "-259535712.00", "259535808.00", "-89.95"}, 6}}},
                   true,
                   {80, true, 6},
                   "\n\t\t     Parte Real    Imaginaria\n"
                   "                              Modulo           Angulo\n"
                   "cofactor 11:\t\t  -515446.97         -216.640 j\n\t\t\t   515447.00          -179.98\xC2\xB0\n"
                   "\n\t\t     Parte Real    Imaginaria\n"
                   "                              Modulo           Angulo\n"
                   "Determinante=\t\t   216076.50    -259535712.00 j\n\t\t\t259535808.00           -89.95\xC2\xB0\n"}),
    [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

// A name's formula too long for its numbers goes on lines of its own, cut
// at the limit, and the numbers on the next; where even there they cannot
// fit, it stays as it is, and the numbers that fit pad no further than the
// line's room.
TEST(Results, ALabelTooLongForItsNumbersGoesAboveThem) {
    const std::string label = "Z = (12+j*2*pi*50*35.2m)*(1/(j*2*pi*50*4.7u))+(12+j*2*pi*50*35.2m)/(1+j*2*pi*50*35.2m*3)";
    Block block;
    block.group(false, {{Line::value, label, {"7489.71", "-8127.41", "11052.17", "-47.34"}, 3}});
    EXPECT_EQ(block.laid_out({80, true, 6}),
              std::string("\n") + label.substr(0, 80) + "\n" + label.substr(80) + "\n = 7489.71   -8127.41 j   11052.17   -47.34\xC2\xB0\n");
    const std::string huge(120, '9');
    Block wide;
    wide.group(false, {{Line::value, "Valor", {huge, "0.00"}, 3}});
    EXPECT_EQ(wide.laid_out({80, false, 6}), std::string("\nValor = ") + huge + "\n        " + std::string(66, ' ') + "0.00 j\n");
}

struct EchoCase {
    const char* name;
    std::vector<std::string_view> lists;  // each list's numbers, blank between them
    int order, limit;
    std::string expected;
};

void PrintTo(const EchoCase& c, std::ostream* out) { *out << c.name; }

class Echoes : public testing::TestWithParam<EchoCase> {};

TEST_P(Echoes, ListTheirValuesWithinTheLimit) {
    const EchoCase& c = GetParam();
    Texts texts;
    std::vector<Cell> cells;
    for (const std::string_view list : c.lists)
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t end = std::min(list.find(' ', at), list.size());
            const std::string_view number = list.substr(at, end - at);
            std::copy(number.begin(), number.end(), texts.next(number.size()));
            cells.push_back(texts.keep(number.size(), column_after(0, number), 3));
            at = end + 1;
        }
    EXPECT_EQ(lay_out_echo(cells, texts, static_cast<int>(c.lists.size()), c.order, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Echoes,
    testing::Values(
        EchoCase{"AsWritten", {"1.000 -2.500", "0.000 4.000"}, 0, 0,
                 " Reales=      (1.000,-2.500,)\n Imaginarios= (0.000,4.000,)\n"},
        EchoCase{"WrappedBelowItsStart",
                 {"123456.000 123456.000 123456.000 123456.000 123456.000 123456.000", "1.000 2.000 3.000 4.000 5.000 6.000"},
                 0, 60,
                 " Reales=      (123456.000,123456.000,123456.000,123456.000,\n"
                 "               123456.000,123456.000,)\n"
                 " Imaginarios= (1.000,2.000,3.000,4.000,5.000,6.000,)\n"},
        // With polar columns each value takes the widest of its place.
        EchoCase{"PolarAligned", {"2.000 -4.000", "0.000 -4.000", "2.000 5.657", "0.000 -135.000"}, 0, 80,
                 " Reales=      (2.000,  -4.000,)\n Imaginarios= (0.000,  -4.000,)\n"
                 " Modulos=     (2.000,   5.657,)\n Angulos=     (0.000,-135.000,)\n"},
        // A matrix of order 4 a row a line, each value as wide as its column.
        EchoCase{"RowsOfAMatrix",
                 {"1.000 2.000 3.000 4.000 5.000 -6.000 7.000 8.000 9.000 10.000 11.000 12.000 13.000 14.000 15.000 "
                  "16.000",
                  "0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000"},
                 4, 80,
                 " Reales=      ( 1.000, 2.000, 3.000, 4.000,\n"
                 "                5.000,-6.000, 7.000, 8.000,\n"
                 "                9.000,10.000,11.000,12.000,\n"
                 "               13.000,14.000,15.000,16.000,)\n"
                 " Imaginarios= ( 0.000, 0.000, 0.000, 0.000,\n"
                 "                0.000, 0.000, 0.000, 0.000,\n"
                 "                0.000, 0.000, 0.000, 0.000,\n"
                 "                0.000, 0.000, 0.000, 0.000,)\n"}),
    [](const testing::TestParamInfo<EchoCase>& info) { return info.param.name; });

TEST(Messages, WrapTheirWordsBelowTheTabWithinTheLimit) {
    const std::string text = "¡ATENCION! Sistema mal condicionado: solo unas 2 cifras de las incognitas son fiables.";
    EXPECT_EQ(lay_out_message(text, 0), "\n\t" + text + "\n");
    EXPECT_EQ(lay_out_message(text, 80),
              "\n\t¡ATENCION! Sistema mal condicionado: solo unas 2 cifras de las\n\tincognitas son fiables.\n");
    EXPECT_EQ(lay_out_message(text, 40),
              "\n\t¡ATENCION! Sistema mal\n\tcondicionado: solo unas 2 cifras\n\tde las incognitas son fiables.\n");
}

// A word wider than a line starts one, and goes on in pieces, each a
// line's worth.
TEST(Messages, CutAWordWiderThanTheLine) {
    const std::string word(100, 'x');
    EXPECT_EQ(console::wrapped_words("falta " + word, "detcomplejos: ", "", 40),
              std::string("detcomplejos: falta\n") + word.substr(0, 40) + "\n" + word.substr(40, 40) + "\n" +
                  word.substr(80));
    EXPECT_EQ(lay_out_message(word, 48), std::string("\n\t") + word.substr(0, 40) + "\n\t" + word.substr(40, 40) + "\n\t" +
                                             word.substr(80) + "\n");
}

// Random blocks of every kind within every width from 36 to 250: no line
// passes the limit where its label and each number fit it alone.
TEST(Results, RandomBlocksKeepWithinEveryLimit) {
    std::mt19937 random(7);
    const auto number = [&random](int digits) {
        std::string text = random() % 2 ? "-" : "";
        for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
        return text + ".00";
    };
    for (int trial = 0; trial < 2000; ++trial) {
        const int limit = 36 + static_cast<int>(random() % 215);
        const bool polar = random() % 2;
        std::vector<std::string> owned;
        owned.reserve(64);
        std::vector<Written> minors, value;
        const int most = std::max(1, (limit - 30) / 2);
        for (int k = 0; k < 4; ++k) {
            Written& w = (k < 3 ? minors : value).emplace_back(Written{k < 3 ? Line::minor : Line::determinant,
                                                                       k < 3 ? "cofactor 11" : "Determinante",
                                                                       {},
                                                                       6});
            for (int part = 0; part < (polar ? 4 : 2); ++part)
                w.numbers.push_back(owned.emplace_back(number(1 + static_cast<int>(random() % static_cast<unsigned>(most)))));
        }
        Block block;
        block.group(true, minors).group(true, value);
        const std::string text = block.laid_out({limit, polar, 6});
        EXPECT_LE(widest_line(text), limit) << "limit " << limit << "\n" << text;
    }
}

}  // namespace
}  // namespace dialogue
