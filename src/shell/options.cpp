#include "shell/options.hpp"

#include <getopt.h>  // getopt_long, in glibc and in MinGW-w64 alike

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace shell {
namespace {

// The code getopt gives for the option of the row at `index`: its short
// name, or a code above every character for a long name only.
int code_of(std::size_t index) {
    const char short_name = option_table()[index].short_name;
    return short_name ? short_name : 256 + static_cast<int>(index);
}

// Returns the row whose code is `code`, or nullptr.
const OptionRow* row_of(int code) {
    for (std::size_t k = 0; k < option_table().size(); ++k)
        if (code_of(k) == code) return &option_table()[k];
    return nullptr;
}

// getopt's arrays, made from the table: the long options, and the short
// ones' string, which stops at the first operand and reports a missing
// argument as ':'.
struct GetoptArrays {
    std::vector<std::string> names;
    std::vector<option> long_options;
    std::string short_options = "+:";

    GetoptArrays() {
        const std::span<const OptionRow> rows = option_table();
        names.reserve(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const OptionRow& row = rows[k];
            names.emplace_back(row.long_name);
            long_options.push_back({names.back().c_str(), row.takes_argument() ? required_argument : no_argument,
                                    nullptr, code_of(k)});
            if (row.short_name) short_options += std::string(1, row.short_name) + (row.takes_argument() ? ":" : "");
        }
        long_options.push_back({nullptr, 0, nullptr, 0});
    }
};

// Returns getopt's arrays, made once.
const GetoptArrays& getopt_arrays() {
    static const GetoptArrays arrays;
    return arrays;
}

// Returns the number that `text` gives for `row`'s argument, or nothing
// unless it is a whole number in the row's range.
std::optional<int> number_from(std::string_view text, const OptionRow& row) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc{} || end != text.data() + text.size() || n < row.least || n > row.most) return std::nullopt;
    return n;
}

// Returns whether `text` names a file for `row`'s argument: standard output
// is the dialogue's, so neither "" nor "-" does.
bool names_a_file(std::string_view text) { return !text.empty() && text != "-"; }

// Returns whether `value` is an argument that `row` takes.
bool takes(const OptionRow& row, std::string_view value) {
    if (row.text) return true;
    return row.number ? number_from(value, row).has_value() : names_a_file(value);
}

// Returns the option as the user wrote it, for a report: the short one that
// getopt names, or the word in `argv`.
std::string written(int short_option, const char* word) {
    if (word && std::strncmp(word, "--", 2) == 0) return word;
    return std::string("-") + static_cast<char>(short_option);
}

// Returns the long name that `word` ("--name" or "--name=value") gives.
std::string_view long_name_in(std::string_view word) {
    word.remove_prefix(2);
    return word.substr(0, word.find('='));
}

// Returns whether `word` abbreviates more than one long name and is none.
bool ambiguous(std::string_view word) {
    if (!word.starts_with("--")) return false;
    const std::string_view name = long_name_in(word);
    const auto rows = option_table();
    if (name.empty()) return false;
    if (std::any_of(rows.begin(), rows.end(), [&](const OptionRow& r) { return r.long_name == name; })) return false;
    return std::count_if(rows.begin(), rows.end(), [&](const OptionRow& r) { return r.long_name.starts_with(name); }) > 1;
}

// Returns whether getopt's complaint about option `code`, written `word`, is
// a value given to an option that takes none ("--polar=yes"): glibc reports
// it as an unknown option, MinGW-w64 as a missing argument.
bool value_not_taken(int code, const char* word) {
    const OptionRow* row = row_of(code);
    return row && !row->takes_argument() && std::strncmp(word, "--", 2) == 0 && std::strchr(word, '=');
}

// Whether "/?" asks for the help, as it does of Windows programs.
#ifdef _WIN32
constexpr bool kSlashAsksForHelp = true;
#else
constexpr bool kSlashAsksForHelp = false;
#endif

// Returns whether `word` asks for the help as Windows programs are asked.
bool windows_help(std::string_view word) { return kSlashAsksForHelp && word == "/?"; }

// One option as given: its row, its argument where it takes one, and
// whether it came from the variable.
struct Given {
    const OptionRow* row;
    std::string value;
    bool in_environment;
};

using Scanned = std::variant<std::vector<Given>, Usage, BadArgument>;

// Returns what getopt's complaint `c` about the word before `optind` of
// `argv` means.
BadArgument complaint(int c, char** argv, bool in_environment) {
    using Problem = BadArgument::Problem;
    const char* word = argv[optind - 1];
    if (ambiguous(word))
        return {Problem::ambiguous_option, "--" + std::string(long_name_in(word)), nullptr, in_environment};
    if (value_not_taken(optopt, word))
        return {Problem::value_not_taken, "--" + std::string(row_of(optopt)->long_name), row_of(optopt),
                in_environment};
    if (c == ':') return {Problem::missing_value, written(optopt, word), row_of(optopt), in_environment};
    return {Problem::unknown_option, written(optopt, word), nullptr, in_environment};
}

// Returns the options of `argv` (`argc` words, the first a program's name)
// in their order, or what ends the scan: an answer, or a bad argument. The
// variable's words (`in_environment`) ask for no answer.
Scanned scan(int argc, char** argv, bool in_environment) {
    using Problem = BadArgument::Problem;
    const GetoptArrays& arrays = getopt_arrays();
    std::vector<Given> given;
    opterr = 0;  // the reports are the program's own
    optind = 0;  // a fresh scan, also of a second list of words
    for (;;) {
        const int c = getopt_long(argc, argv, arrays.short_options.c_str(), arrays.long_options.data(), nullptr);
        if (c == -1) break;
        const OptionRow* row = c == '?' || c == ':' ? nullptr : row_of(c);
        if (!row) return complaint(c, argv, in_environment);
        const std::string value = row->takes_argument() ? optarg : "";
        if (row->takes_argument() && !takes(*row, value)) return BadArgument{Problem::bad_value, value, row, in_environment};
        const bool answers = row->effect == Effect::help || row->effect == Effect::version;
        if (answers && in_environment)
            return BadArgument{Problem::command_line_only, written(c, argv[optind - 1]), row, true};
        if (row->effect == Effect::help) return Usage::help;
        if (row->effect == Effect::version) return Usage::version;
        given.push_back({row, value, in_environment});
    }
    if (optind < argc && windows_help(argv[optind]) && std::strcmp(argv[optind - 1], "--") != 0) {
        if (in_environment) return BadArgument{Problem::command_line_only, argv[optind], nullptr, true};
        return Usage::help;
    }
    if (optind < argc) return BadArgument{Problem::operand, argv[optind], nullptr, in_environment};
    return given;
}

// Returns the words of `text` after `words`: split at blanks, where a
// blank between double quotes belongs to its word and the quotes go; false
// where a quote is left open.
bool split_words(std::string_view text, std::vector<std::string>& words) {
    constexpr std::string_view kBlanks = " \t\r\n";
    bool in_word = false, quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && kBlanks.find(c) != std::string_view::npos) {
            in_word = false;
            continue;
        } else if (in_word) {
            words.back() += c;
            continue;
        }
        if (!in_word) words.emplace_back(c == '"' ? "" : std::string(1, c));
        in_word = true;
    }
    return !quoted;
}

// Returns the options in `text`, the variable's value, split into words.
Scanned scan_environment(std::string_view text) {
    std::vector<std::string> words = {"detcomplejos"};
    if (!split_words(text, words)) return BadArgument{BadArgument::Problem::open_quote, std::string(text), nullptr, true};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return scan(static_cast<int>(words.size()), argv.data(), true);
}

// Returns whether `given` holds --no-env.
bool ignores_environment(const std::vector<Given>& given) {
    return std::any_of(given.begin(), given.end(),
                       [](const Given& g) { return g.row->effect == Effect::no_environment; });
}

// Returns what ended `scanned`, an answer or a bad argument, or nothing
// where all its words were options.
std::optional<Parsed> what_ended(const Scanned& scanned) {
    if (const auto* bad = std::get_if<BadArgument>(&scanned)) return *bad;
    if (const auto* usage = std::get_if<Usage>(&scanned)) return *usage;
    return std::nullopt;
}

// Puts the option `g` into `settings`.
void apply(const Given& g, Settings& settings) {
    const OptionRow& row = *g.row;
    if (row.flag) settings.*row.flag = true;
    if (row.number) settings.*row.number = *number_from(g.value, row);
    if (row.path) settings.*row.path = g.value;
    if (row.text) settings.*row.text = g.value;
}

// Returns the settings that `given` makes, applied in order (the last of an
// option counts), or the count of digits that a float cannot show.
Parsed settings_of(const std::vector<Given>& given) {
    Settings settings;
    const Given* digits = nullptr;
    for (const Given& g : given) {
        apply(g, settings);
        if (g.row->number == &Settings::digits) digits = &g;
    }
    // Floats hold 9 significant digits at most; doubles 17.
    if (settings.digits > 9 && !settings.doubles)
        return BadArgument{BadArgument::Problem::bad_value, digits->value, digits->row, digits->in_environment};
    return settings;
}

// Returns the long names that the abbreviation `word` ("--d") stands for.
std::string candidates(std::string_view word) {
    std::string names;
    for (const OptionRow& row : option_table())
        if (row.long_name.starts_with(long_name_in(word)))
            names += (names.empty() ? "--" : ", --") + std::string(row.long_name);
    return names;
}

// Returns the refusal of `bad`'s problem, around `a`, the argument shown.
std::string problem_text(const BadArgument& bad, const std::string& a, bool spanish) {
    using Problem = BadArgument::Problem;
    const OptionRow* row = bad.option;
    switch (bad.problem) {
    case Problem::unknown_option:
        return spanish ? "opción desconocida «" + a + "»" : "unknown option '" + a + "'";
    case Problem::ambiguous_option:
        return spanish ? "opción ambigua «" + a + "» (" + candidates(bad.argument) + ")"
                       : "ambiguous option '" + a + "' (" + candidates(bad.argument) + ")";
    case Problem::value_not_taken:
        return spanish ? "la opción «" + a + "» no admite ningún valor" : "option '" + a + "' doesn't allow an argument";
    case Problem::missing_value:
        if (row->missing_english.before.empty())
            return (spanish ? row->bad_spanish : row->bad_english).around("");
        return (spanish ? row->missing_spanish : row->missing_english).around(a);
    case Problem::bad_value:
        return (spanish ? row->bad_spanish : row->bad_english).around(a);
    case Problem::command_line_only:
        return spanish ? "«" + a + "» solo vale en la línea de órdenes" : "'" + a + "' is for the command line only";
    case Problem::operand:
        return spanish ? "argumento de más: «" + a + "»" : "unexpected argument '" + a + "'";
    case Problem::open_quote:
        return spanish ? "falta la comilla que cierra «" + a + "»" : "a quote is left open in '" + a + "'";
    }
    return a;
}

}  // namespace

Parsed parse_options(int argc, char** argv, const char* environment_options) {
    // The command line first, to know whether the variable counts.
    const Scanned from_line = scan(argc, argv, false);
    if (auto ended = what_ended(from_line)) return *ended;
    const auto& line = std::get<std::vector<Given>>(from_line);
    std::vector<Given> given;
    if (environment_options && !ignores_environment(line)) {
        Scanned from_environment = scan_environment(environment_options);
        if (auto ended = what_ended(from_environment)) return *ended;
        given = std::move(std::get<std::vector<Given>>(from_environment));
    }
    given.insert(given.end(), line.begin(), line.end());
    return settings_of(given);
}

std::string bad_argument_text(const BadArgument& bad, std::string_view shown, bool spanish) {
    std::string text = problem_text(bad, std::string(shown), spanish);
    if (bad.in_environment) text = std::string(kOptionsVariable) + ": " + text;
    return text + (spanish ? "; pruebe «detcomplejos --help»" : "; try 'detcomplejos --help'");
}

}  // namespace shell
