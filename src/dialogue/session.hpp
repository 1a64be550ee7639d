// The state a run's dialogues share: what the names stand for and the last
// system, one value that the key loop keeps for the run and hands to each
// dialogue.
#pragma once

#include <optional>

#include "complex/value.hpp"

namespace dialogue {

// A system as entered: its matrix and its independent terms.
template <class T>
struct System {
    complex::BasicMatrix<T> matrix;
    complex::BasicVector<T> terms;
};

template <class T>
struct Session {
    complex::BasicNames<T> names;          // ans and x1 ... xn
    std::optional<System<T>> last_system;  // the last of d or e, for r and m
};

}  // namespace dialogue
