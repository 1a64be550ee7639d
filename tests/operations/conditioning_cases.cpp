// Solves the systems given on standard input as the calculator does, and
// writes each one's unknowns and the digits it says they keep, for
// tests/operations/conditioning_check.py to hold against a 100-digit solution.
//
// Input, one system a line: "float" or "double", the order n, then the 2n^2
// parts of the matrix row by row (real, imaginary) and the 2n parts of the
// terms, as C floating-point literals (hexadecimal ones keep every bit).
// Output, one line a system: "singular", or the 2n parts of the unknowns in
// hexadecimal, the digits, and 1 where a stored value left the range (else 0).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "operations/system.hpp"

namespace {

// Returns the next number of `in`, as the C library reads it.
double next_number(std::istringstream& in) {
    std::string word;
    in >> word;
    return std::strtod(word.c_str(), nullptr);
}

// Reads a system of order `n` stored as `T` from `in`, solves it and writes
// what it gives.
template <class T>
void solve_and_write(std::istringstream& in, int n) {
    complex::BasicMatrix<T> a(n);
    complex::BasicVector<T> b(n);
    for (auto& e : a.elements()) e = {static_cast<T>(next_number(in)), static_cast<T>(next_number(in))};
    for (auto& e : b.values()) e = {static_cast<T>(next_number(in)), static_cast<T>(next_number(in))};
    const operations::Solution<T> s = operations::solve(a, b);
    if (!s.unknowns) {
        std::printf("singular\n");
        return;
    }
    for (const auto& x : s.unknowns->values()) std::printf("%a %a ", static_cast<double>(x.re), static_cast<double>(x.im));
    std::printf("%d %d\n", operations::trusted_digits(a, b, s), s.left_range ? 1 : 0);
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string type;
        int n = 0;
        in >> type >> n;
        if (n < 2 || n > complex::kMaxOrder) return 2;
        if (type == "float") solve_and_write<float>(in, n);
        else solve_and_write<double>(in, n);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
