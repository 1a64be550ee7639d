// detcomplejos: the start-up screen, the key loop and its dispatch, as one
// call that each platform's entry makes.
#pragma once

namespace shell {

// Runs the program on the words `argv` (`argc` of them, the first its
// name) and returns its exit status.
int run(int argc, char** argv);

}  // namespace shell
