// The options, of the environment and the command line, parsed once into
// one plain settings value.
#pragma once

#include <string>
#include <variant>

#include "settings/settings.hpp"
#include "shell/option_table.hpp"
#include "shell/usage.hpp"

namespace shell {

using Settings = settings::Settings;

// The environment variable whose options are taken before the command
// line's.
constexpr const char* kOptionsVariable = "DETCOMPLEJOS_OPTIONS";

// An argument the program cannot take, with what is wrong with it, the
// option it belongs to where there is one, and whether it came from the
// variable.
struct BadArgument {
    enum class Problem {
        unknown_option,
        ambiguous_option,  // an abbreviation of more than one long name
        value_not_taken,
        missing_value,
        bad_value,
        command_line_only,  // --help or --version in the variable
        operand,
        open_quote,  // a double quote left open in the variable
    };
    Problem problem;
    std::string argument;
    const OptionRow* option = nullptr;
    bool in_environment = false;
};

// What the options ask for: a run's settings, an answer, or an error.
using Parsed = std::variant<Settings, Usage, BadArgument>;

// Returns what the options in `environment_options` (the variable's value,
// split at blanks outside double quotes; null where it is unset) and then
// those of `argv` ask for; --no-env on the command line leaves the variable
// out.
Parsed parse_options(int argc, char** argv, const char* environment_options);

// Returns the one line (UTF-8) that reports `bad`, in Spanish or English,
// its argument as `shown` (the argument made printable).
std::string bad_argument_text(const BadArgument& bad, std::string_view shown, bool spanish);

}  // namespace shell
