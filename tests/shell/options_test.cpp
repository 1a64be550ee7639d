// The options parsed in memory: every row of the table by each of its
// names, on the command line and in the variable, and the arguments the
// program refuses, with their messages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "shell/option_table.hpp"
#include "shell/options.hpp"

namespace {

using settings::Settings;
using shell::OptionRow;

// Returns what `args` (after the program's name) ask for, with the
// variable's value `environment` (nullptr: unset).
shell::Parsed parse(const std::vector<std::string>& args, const char* environment = nullptr) {
    std::vector<std::string> words = {"detcomplejos"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return shell::parse_options(static_cast<int>(words.size()), argv.data(), environment);
}

// Returns every field of `s`, to compare two settings whole.
auto fields(const Settings& s) {
    return std::tie(s.polar, s.digits, s.extra, s.engineering, s.doubles, s.report, s.title, s.columns);
}

// Returns the line that refuses what `parsed` holds, in English or Spanish,
// or a note that nothing was refused.
std::string refusal(const shell::Parsed& parsed, bool spanish = false) {
    const auto* bad = std::get_if<shell::BadArgument>(&parsed);
    return bad ? shell::bad_argument_text(*bad, bad->argument, spanish) : "(taken)";
}

// Returns an argument that `row` takes: the least of its range, or a file.
std::string argument_for(const OptionRow& row) {
    if (row.number) return std::to_string(row.least);
    if (row.text) return "Práctica_1";
    return row.path ? "informe.md" : "";
}

// Returns the settings that `row` given with `argument` makes alone.
Settings expected_settings(const OptionRow& row, const std::string& argument) {
    Settings s;
    if (row.flag) s.*row.flag = true;
    if (row.number) s.*row.number = std::stoi(argument);
    if (row.path) s.*row.path = argument;
    if (row.text) s.*row.text = argument;
    return s;
}

// Returns the ways of writing `row` with `argument`: each name, the long
// one whole and abbreviated to its shortest unique prefix, and an argument
// joined or apart.
std::vector<std::vector<std::string>> spellings(const OptionRow& row, const std::string& argument) {
    const std::string long_name = "--" + std::string(row.long_name);
    std::vector<std::vector<std::string>> ways;
    std::string abbreviation = "--";
    for (const char c : row.long_name) {
        abbreviation += c;
        int matching = 0;
        for (const OptionRow& other : shell::option_table()) matching += other.long_name.starts_with(abbreviation.substr(2));
        if (matching == 1) break;
    }
    for (const std::string& name : {long_name, abbreviation}) {
        if (!row.takes_argument()) ways.push_back({name});
        else ways.insert(ways.end(), {{name + "=" + argument}, {name, argument}});
    }
    if (row.short_name) {
        const std::string short_name = std::string("-") + row.short_name;
        if (!row.takes_argument()) ways.push_back({short_name});
        else ways.insert(ways.end(), {{short_name + argument}, {short_name, argument}});
    }
    return ways;
}

// Returns `words` joined by blanks, as the variable holds them.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

TEST(OptionTable, EveryRowIsTakenByEachOfItsNames) {
    for (const OptionRow& row : shell::option_table()) {
        const std::string argument = argument_for(row);
        for (const std::vector<std::string>& way : spellings(row, argument)) {
            const std::string what = testing::PrintToString(way);
            const shell::Parsed line = parse(way), variable = parse({}, joined(way).c_str());
            if (row.effect == shell::Effect::help || row.effect == shell::Effect::version) {
                const auto usage = row.effect == shell::Effect::help ? shell::Usage::help : shell::Usage::version;
                ASSERT_TRUE(std::holds_alternative<shell::Usage>(line)) << what << refusal(line);
                EXPECT_EQ(std::get<shell::Usage>(line), usage) << what;
                // The variable holds options for every run, not answers.
                EXPECT_EQ(refusal(variable),
                          "DETCOMPLEJOS_OPTIONS: '" + way[0] + "' is for the command line only; try 'detcomplejos --help'")
                    << what;
                continue;
            }
            const Settings expected = expected_settings(row, argument);
            for (const shell::Parsed* parsed : {&line, &variable}) {
                ASSERT_TRUE(std::holds_alternative<Settings>(*parsed)) << what << refusal(*parsed);
                EXPECT_EQ(fields(std::get<Settings>(*parsed)), fields(expected)) << what;
            }
        }
    }
}

// Each option's row gives its part of the help: its names at the start of a
// line, and its text within 80 columns.
TEST(OptionTable, TheHelpHasEveryRowsNames) {
    for (const bool spanish : {false, true}) {
        const std::string help = shell::usage_text(shell::Usage::help, spanish);
        for (const OptionRow& row : shell::option_table()) {
            std::string names = row.short_name ? std::string("\n  -") + row.short_name + ", --" : "\n      --";
            names += row.long_name;
            if (row.takes_argument()) names.append("=").append(row.argument.in(spanish));
            EXPECT_NE(help.find(names + " "), std::string::npos) << names;
        }
    }
}

TEST(OptionTable, TheReportNamesTheOptionsGiven) {
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{}, ""},
        {{"--report=r.md", "--no-env"}, ""},
        {{"-pxe"}, "-x -p -e"},
        {{"--double", "-d", "12", "--columns=100"}, "-d 12 --double --columns=100"},
        {{"--columns=90", "--columns=120", "--polar"}, "-p --columns=120"},
    };
    for (const auto& c : cases) {
        const shell::Parsed parsed = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << refusal(parsed);
        EXPECT_EQ(shell::reported_options(std::get<Settings>(parsed)), c.named) << testing::PrintToString(c.args);
    }
}

// The variable's options come first, the command line's after, and the
// last of an option counts; --no-env on the command line leaves them out.
TEST(Options, TheVariableComesBeforeTheCommandLine) {
    const struct {
        const char* variable;
        std::vector<std::string> args;
        Settings expected;
    } cases[] = {
        {"--columns=100 -d 3", {"--columns=60"}, {.digits = 3, .report = "", .title = "", .columns = 60}},
        {"-d 12", {"--double"}, {.digits = 12, .doubles = true, .report = "", .title = "", .columns = 0}},
        {"--report=a.md", {"--report=b.md"}, {.report = "b.md", .title = "", .columns = 0}},
        {"--title=Ana", {"--title=Práctica 2: -", "--title="}, {.report = "", .title = "", .columns = 0}},
        {"--title=Ana", {"--title", "-"}, {.report = "", .title = "-", .columns = 0}},
        {" \t-px\n--col=41 ", {}, {.polar = true, .extra = true, .report = "", .title = "", .columns = 41}},
        {"--help", {"--no-env", "-e"}, {.engineering = true, .report = "", .title = "", .columns = 0}},
        {"--bad", {"--no-env"}, {}},
    };
    for (const auto& c : cases) {
        const shell::Parsed parsed = parse(c.args, c.variable);
        ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << c.variable << refusal(parsed);
        EXPECT_EQ(fields(std::get<Settings>(parsed)), fields(c.expected)) << c.variable;
    }
}

TEST(Options, BadArgumentsAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> args;
        const char* variable;
        std::string refusal;
    } cases[] = {
        {{"--columns=39"}, nullptr, "invalid number of columns: '39' (from 40 to 250)"},
        {{"--columns", "251"}, nullptr, "invalid number of columns: '251' (from 40 to 250)"},
        {{"--columns=8O"}, nullptr, "invalid number of columns: '8O' (from 40 to 250)"},
        {{"--columns="}, nullptr, "invalid number of columns: '' (from 40 to 250)"},
        {{"--columns=-80"}, nullptr, "invalid number of columns: '-80' (from 40 to 250)"},
        {{"--columns"}, nullptr, "option '--columns' needs a number of columns, from 40 to 250"},
        {{"-d", "0"}, nullptr, "invalid number of digits: '0' (from 1 to 9, or to 17 with --double)"},
        {{"-d18", "--double"}, nullptr, "invalid number of digits: '18' (from 1 to 9, or to 17 with --double)"},
        {{"-p", "-d"}, nullptr, "option '-d' needs a number of digits, from 1 to 9"},
        {{"--report"}, nullptr, "the report needs a file, not '' (standard output is the dialogue)"},
        {{"--report=-"}, nullptr, "the report needs a file, not '-' (standard output is the dialogue)"},
        {{"--d=3"}, nullptr, "ambiguous option '--d' (--digits, --double)"},
        {{"--no=1"}, nullptr, "option '--no-env' doesn't allow an argument"},
        {{"--eng=1"}, nullptr, "option '--eng' doesn't allow an argument"},
        {{"--colour"}, nullptr, "unknown option '--colour'"},
        {{"--=1"}, nullptr, "unknown option '--=1'"},
        {{"-xq"}, nullptr, "unknown option '-q'"},
        {{"-x", "q"}, nullptr, "unexpected argument 'q'"},
        // The variable's, named; the command line is read first.
        {{}, "--d=3", "DETCOMPLEJOS_OPTIONS: ambiguous option '--d' (--digits, --double)"},
        {{}, "--columns=30", "DETCOMPLEJOS_OPTIONS: invalid number of columns: '30' (from 40 to 250)"},
        {{}, "-p -h", "DETCOMPLEJOS_OPTIONS: '-h' is for the command line only"},
        {{}, "--vers", "DETCOMPLEJOS_OPTIONS: '--vers' is for the command line only"},
        {{"--columns=30"}, "--help", "invalid number of columns: '30' (from 40 to 250)"},
        {{"-d", "12"}, "-p", "invalid number of digits: '12' (from 1 to 9, or to 17 with --double)"},
        {{}, "-d 12", "DETCOMPLEJOS_OPTIONS: invalid number of digits: '12' (from 1 to 9, or to 17 with --double)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(parse(c.args, c.variable)), c.refusal + "; try 'detcomplejos --help'")
            << testing::PrintToString(c.args) << " " << (c.variable ? c.variable : "");
    }
}

TEST(Options, RefusalsAreInSpanishToo) {
    const struct {
        std::vector<std::string> args;
        const char* variable;
        std::string refusal;
    } cases[] = {
        {{"--columns=300"}, nullptr, "número de columnas no válido: «300» (de 40 a 250)"},
        {{"--columns"}, nullptr, "la opción «--columns» necesita un número de columnas, de 40 a 250"},
        {{"--d"}, nullptr, "opción ambigua «--d» (--digits, --double)"},
        {{}, "--help", "DETCOMPLEJOS_OPTIONS: «--help» solo vale en la línea de órdenes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(parse(c.args, c.variable), true), c.refusal + "; pruebe «detcomplejos --help»")
            << testing::PrintToString(c.args);
}

}  // namespace
