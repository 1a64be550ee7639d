// Entry and echo of lists of complex values, as parallel arrays of real and
// imaginary parts.
#pragma once

#include <cstddef>
#include <span>

#include "console/console.hpp"

namespace dialogue {

// What a list holds, which names its values when one must be typed again:
// the elements of a square matrix, row by row, or independent terms.
enum class ListOf { matrix_elements, independent_terms };

// Reads `n` complex values, each as its real then its imaginary part,
// wherever the line breaks fall.
void read_pairs(console::Console& con, std::size_t n, std::span<float> re, std::span<float> im, ListOf list);

// Writes the first `n` values back: a line of real parts, a line of
// imaginary parts.
void echo_parts(console::Console& con, std::size_t n, std::span<const float> re,
                std::span<const float> im);

}  // namespace dialogue
