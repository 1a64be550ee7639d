// The command line, parsed once into one plain settings value.
#pragma once

#include <string>
#include <variant>

#include "settings/settings.hpp"
#include "shell/usage.hpp"

namespace shell {

using Settings = settings::Settings;

// An argument the program cannot take, with what is wrong with it.
struct BadArgument {
    enum class Problem { unknown_option, value_not_taken, missing_digits, bad_digits, bad_report, operand };
    Problem problem;
    std::string argument;
};

// Returns what `argv` asks for: a run's settings, an answer, or an error.
std::variant<Settings, Usage, BadArgument> parse_options(int argc, char** argv);

// Returns the one line (UTF-8) that reports `bad`, in Spanish or English.
std::string bad_argument_text(const BadArgument& bad, bool spanish);

}  // namespace shell
