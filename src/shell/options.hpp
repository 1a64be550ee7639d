// The command line, parsed once into one plain settings value.
#pragma once

#include <string>
#include <variant>

#include "shell/usage.hpp"

namespace shell {

// What the options ask of a run.
struct Settings {
    bool polar = false;  // -p, --polar: magnitudes and angles beside the parts
    int digits = 0;      // -d N, --digits=N: N significant digits (1 to 9, or 17); 0: the fixed decimals
    bool extra = false;  // -x, --extra: the extra operations and the guided dialogue
    bool engineering = false;  // -e, --eng: engineering notation with SI prefixes
    bool doubles = false;      // --double: every stored quantity a double
};

// An argument the program cannot take, with what is wrong with it.
struct BadArgument {
    enum class Problem { unknown_option, value_not_taken, missing_digits, bad_digits, operand };
    Problem problem;
    std::string argument;
};

// Returns what `argv` asks for: a run's settings, an answer, or an error.
std::variant<Settings, Usage, BadArgument> parse_options(int argc, char** argv);

// Returns the one line (UTF-8) that reports `bad`, in Spanish or English.
std::string bad_argument_text(const BadArgument& bad, bool spanish);

}  // namespace shell
