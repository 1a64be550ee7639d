#include "shell/options.hpp"

#include <getopt.h>  // getopt_long, in glibc and in MinGW-w64 alike

#include <charconv>
#include <cstring>
#include <string_view>

namespace shell {
namespace {

constexpr int kVersion = 256;  // long options with no short one
constexpr int kDouble = 257;
constexpr int kReport = 258;

constexpr option kLongOptions[] = {
    {"polar", no_argument, nullptr, 'p'},     {"digits", required_argument, nullptr, 'd'},
    {"extra", no_argument, nullptr, 'x'},     {"eng", no_argument, nullptr, 'e'},
    {"double", no_argument, nullptr, kDouble}, {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion}, {"report", required_argument, nullptr, kReport},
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

}  // namespace

std::variant<Settings, Usage, BadArgument> parse_options(int argc, char** argv) {
    using Problem = BadArgument::Problem;
    Settings settings;
    std::string digits_written;  // as the user wrote them
    opterr = 0;  // the reports are the program's own
    optind = 0;  // a fresh scan, also when called again (in tests)
    for (;;) {
        const int c = getopt_long(argc, argv, "+:pd:xeh", kLongOptions, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'p':
            settings.polar = true;
            break;
        case 'x':
            settings.extra = true;
            break;
        case 'e':
            settings.engineering = true;
            break;
        case 'd':
            settings.digits = digits_from(optarg);
            if (settings.digits == 0) return BadArgument{Problem::bad_digits, optarg};
            digits_written = optarg;
            break;
        case 'h':
            return Usage::help;
        case kVersion:
            return Usage::version;
        case kDouble:
            settings.doubles = true;
            break;
        case kReport:
            // Standard output is the dialogue's.
            if (std::string_view(optarg).empty() || std::string_view(optarg) == "-")
                return BadArgument{Problem::bad_report, optarg};
            settings.report = optarg;
            break;
        default:
            if (value_not_taken(optopt, argv[optind - 1]))
                return BadArgument{Problem::value_not_taken, std::string("--") + long_option(optopt)->name};
            if (c == ':' && optopt == kReport) return BadArgument{Problem::bad_report, ""};
            if (c == ':') return BadArgument{Problem::missing_digits, written(optopt, argv[optind - 1])};
            return BadArgument{Problem::unknown_option, written(optopt, argv[optind - 1])};
        }
    }
    if (optind < argc) return BadArgument{Problem::operand, argv[optind]};
    // Floats hold 9 significant digits at most; doubles 17.
    if (settings.digits > 9 && !settings.doubles) return BadArgument{Problem::bad_digits, digits_written};
    return settings;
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
    return text + (spanish ? "; pruebe «detcomplejos --help»" : "; try 'detcomplejos --help'");
}

}  // namespace shell
