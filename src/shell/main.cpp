// The native programs' entry.
#include "shell/run.hpp"

// Runs the program and returns its status.
int main(int argc, char** argv) { return shell::run(argc, argv); }
