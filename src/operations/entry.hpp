// Entry and echo of lists of complex values, as parallel arrays of real and
// imaginary parts: the console finds each token, the arithmetic tells what
// it gives, and a rejected one is typed again.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "complex/storage.hpp"
#include "console/console.hpp"
#include "operations/display.hpp"

namespace operations {

// What a list holds, which names its values when one must be typed again:
// the elements of a square matrix, row by row, or independent terms.
enum class ListOf { matrix_elements, independent_terms };

// Reads one complex value into `re`, `im`: its real part then its imaginary
// part, named `real_name` and `imaginary_name`, or one token of the whole
// value, its names standing for `names`; a phasor becomes its rectangular
// parts.
template <class T>
void read_value(console::Console& con, const complex::BasicNames<T>& names, std::string_view real_name,
                std::string_view imaginary_name, T& re, T& im);

// Reads `n` complex values, each as its real then its imaginary part or as
// one token, wherever the line breaks fall.
template <class T>
void read_pairs(console::Console& con, const complex::BasicNames<T>& names, std::size_t n,
                std::span<std::type_identity_t<T>> re, std::span<std::type_identity_t<T>> im, ListOf list);

// Returns a whole number from 1 to `most`, named `name`, read as the lists
// read a value; anything else is rejected and typed again.
template <class T>
int read_whole(console::Console& con, const complex::BasicNames<T>& names, std::string_view name, int most);

// Writes the first `n` values back as `display` shows them: a line of real
// parts, a line of imaginary parts, and with polar columns a line of
// magnitudes and one of angles.
template <class T>
void echo_parts(console::Console& con, const Display& display, std::size_t n,
                std::span<const std::type_identity_t<T>> re, std::span<const std::type_identity_t<T>> im);

}  // namespace operations
