// The web build's entry: the shell's run, ended by exit(). Once the program
// has waited for a key, main's return reaches no caller that would tell its
// status (Asyncify resumes it from the page's event loop); exit() tells it
// to the host in every case.
#include <cstdlib>

namespace shell {
int run(int argc, char** argv);  // the shell's, which the console's room does not include
}

// Runs the program and ends it with its status.
int main(int argc, char** argv) { std::exit(shell::run(argc, argv)); }
