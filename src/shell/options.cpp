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

constexpr int kVersion = 256;  // long options with no short one
constexpr int kDouble = 257;
constexpr int kReport = 258;
constexpr int kNoEnvironment = 259;

constexpr option kLongOptions[] = {
    {"polar", no_argument, nullptr, 'p'},     {"digits", required_argument, nullptr, 'd'},
    {"extra", no_argument, nullptr, 'x'},     {"eng", no_argument, nullptr, 'e'},
    {"double", no_argument, nullptr, kDouble}, {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion}, {"report", required_argument, nullptr, kReport},
    {"no-env", no_argument, nullptr, kNoEnvironment},
    {nullptr, 0, nullptr, 0},
};

// Returns the count of digits that `text` asks for, or 0 unless it is a
// whole number from 1 to 17 (more than 9 only for doubles, checked after).
int digits_from(std::string_view text) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc{} || end != text.data() + text.size() || n < 1 || n > 17) return 0;
    return n;
}

// Returns the option as the user wrote it, for a report: the short one that
// getopt names, or the word in `argv`.
std::string written(int short_option, const char* word) {
    if (word && std::strncmp(word, "--", 2) == 0) return word;
    return std::string("-") + static_cast<char>(short_option);
}

// Returns the long option whose short one (or code) is `code`, or nothing.
const option* long_option(int code) {
    for (const option& o : kLongOptions)
        if (o.name && o.val == code) return &o;
    return nullptr;
}

// Returns whether getopt's complaint about option `code`, written `word`, is
// a value given to an option that takes none ("--polar=yes"): glibc reports
// it as an unknown option, MinGW-w64 as a missing argument.
bool value_not_taken(int code, const char* word) {
    const option* o = long_option(code);
    return o && o->has_arg == no_argument && std::strncmp(word, "--", 2) == 0 && std::strchr(word, '=');
}

// Whether "/?" asks for the help, as it does of Windows programs.
#ifdef _WIN32
constexpr bool kSlashAsksForHelp = true;
#else
constexpr bool kSlashAsksForHelp = false;
#endif

// Returns whether `word` asks for the help as Windows programs are asked.
bool windows_help(std::string_view word) { return kSlashAsksForHelp && word == "/?"; }

// One option as given: its code, its value where it takes one, and whether
// it came from the variable.
struct Given {
    int code;
    std::string value;
    bool in_environment;
};

using Scanned = std::variant<std::vector<Given>, Usage, BadArgument>;

// Returns the options of `argv` (`argc` words, the first a program's name)
// in their order, or what ends the scan: an answer, or a bad argument.
Scanned scan(int argc, char** argv, bool in_environment) {
    using Problem = BadArgument::Problem;
    std::vector<Given> given;
    opterr = 0;  // the reports are the program's own
    optind = 0;  // a fresh scan, also of a second list of words
    for (;;) {
        const int c = getopt_long(argc, argv, "+:pd:xeh", kLongOptions, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'p':
        case 'x':
        case 'e':
        case kDouble:
        case kNoEnvironment:
            given.push_back({c, "", in_environment});
            break;
        case 'd':
            if (digits_from(optarg) == 0) return BadArgument{Problem::bad_digits, optarg, in_environment};
            given.push_back({c, optarg, in_environment});
            break;
        case 'h':
            return Usage::help;
        case kVersion:
            return Usage::version;
        case kReport:
            // Standard output is the dialogue's.
            if (std::string_view(optarg).empty() || std::string_view(optarg) == "-")
                return BadArgument{Problem::bad_report, optarg, in_environment};
            given.push_back({c, optarg, in_environment});
            break;
        default:
            if (value_not_taken(optopt, argv[optind - 1]))
                return BadArgument{Problem::value_not_taken, std::string("--") + long_option(optopt)->name,
                                   in_environment};
            if (c == ':' && optopt == kReport) return BadArgument{Problem::bad_report, "", in_environment};
            if (c == ':') return BadArgument{Problem::missing_digits, written(optopt, argv[optind - 1]), in_environment};
            return BadArgument{Problem::unknown_option, written(optopt, argv[optind - 1]), in_environment};
        }
    }
    if (optind < argc && windows_help(argv[optind]) && std::strcmp(argv[optind - 1], "--") != 0) return Usage::help;
    if (optind < argc) return BadArgument{Problem::operand, argv[optind], in_environment};
    return given;
}

// Returns the options in `text`, the variable's value, split at blanks.
Scanned scan_environment(std::string_view text) {
    std::vector<std::string> words = {"detcomplejos"};
    for (std::size_t at = 0;;) {
        at = text.find_first_not_of(" \t\n", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return scan(static_cast<int>(words.size()), argv.data(), true);
}

// Returns whether `given` holds --no-env.
bool ignores_environment(const std::vector<Given>& given) {
    return std::any_of(given.begin(), given.end(), [](const Given& g) { return g.code == kNoEnvironment; });
}

// Returns what ended `scanned`, an answer or a bad argument, or nothing
// where all its words were options.
std::optional<Parsed> what_ended(const Scanned& scanned) {
    if (const auto* bad = std::get_if<BadArgument>(&scanned)) return *bad;
    if (const auto* usage = std::get_if<Usage>(&scanned)) return *usage;
    return std::nullopt;
}

// Returns the settings that `given` makes, applied in order (the last
// --digits counts), or the count of digits that a float cannot show.
Parsed settings_of(const std::vector<Given>& given) {
    Settings settings;
    const Given* digits = nullptr;
    for (const Given& g : given) {
        switch (g.code) {
        case 'p': settings.polar = true; break;
        case 'x': settings.extra = true; break;
        case 'e': settings.engineering = true; break;
        case kDouble: settings.doubles = true; break;
        case kReport: settings.report = g.value; break;
        case 'd':
            settings.digits = digits_from(g.value);
            digits = &g;
            break;
        default: break;  // --no-env
        }
    }
    // Floats hold 9 significant digits at most; doubles 17.
    if (settings.digits > 9 && !settings.doubles)
        return BadArgument{BadArgument::Problem::bad_digits, digits->value, digits->in_environment};
    return settings;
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

std::string bad_argument_text(const BadArgument& bad, bool spanish) {
    using Problem = BadArgument::Problem;
    const std::string& a = bad.argument;
    std::string text;
    switch (bad.problem) {
    case Problem::unknown_option:
        text = spanish ? "opción desconocida «" + a + "»" : "unknown option '" + a + "'";
        break;
    case Problem::value_not_taken:
        text = spanish ? "la opción «" + a + "» no admite ningún valor" : "option '" + a + "' doesn't allow an argument";
        break;
    case Problem::missing_digits:
        text = spanish ? "la opción «" + a + "» necesita un número de cifras, de 1 a 9"
                       : "option '" + a + "' needs a number of digits, from 1 to 9";
        break;
    case Problem::bad_digits:
        text = spanish ? "número de cifras no válido: «" + a + "» (de 1 a 9, o a 17 con --double)"
                       : "invalid number of digits: '" + a + "' (from 1 to 9, or to 17 with --double)";
        break;
    case Problem::bad_report:
        text = spanish ? "el informe necesita un fichero, no «" + a + "» (la salida estándar es el diálogo)"
                       : "the report needs a file, not '" + a + "' (standard output is the dialogue)";
        break;
    case Problem::operand:
        text = spanish ? "argumento de más: «" + a + "»" : "unexpected argument '" + a + "'";
        break;
    }
    if (bad.in_environment) text = std::string(kOptionsVariable) + ": " + text;
    return text + (spanish ? "; pruebe «detcomplejos --help»" : "; try 'detcomplejos --help'");
}

}  // namespace shell
