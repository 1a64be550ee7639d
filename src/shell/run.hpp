// detcomplejos: the start-up screen, the key loop and its dispatch, as one
// call that each platform's entry makes.
#pragma once

#include "console/ports.hpp"
#include "shell/options.hpp"

namespace shell {

// Runs the program on the words `argv` (`argc` of them, the first its
// name) and returns its exit status.
int run(int argc, char** argv);

// Runs the calculator as `settings` ask, without a report, its keys and
// numbers from `source` and its text to `sink`, and returns its exit
// status: the whole key loop, from strings where a test gives them.
int run_on(const Settings& settings, console::Source& source, console::Sink& sink);

}  // namespace shell
