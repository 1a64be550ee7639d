// Yardstick for start-up: a C++ program that prints one line, linked the
// same way as the calculator (libstdc++ dynamically).
#include <iostream>

int main() { std::cout << "OPERACIONES CON DETERMINANTES COMPLEJOS" << std::endl; }
