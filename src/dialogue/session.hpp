// The state a run's dialogues share: what the names stand for and the last
// system, one value that the key loop keeps for the run and hands to each
// dialogue.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "complex/value.hpp"

namespace dialogue {

// A system as entered: its matrix and its independent terms, and each of
// their values as typed.
template <class T>
struct System {
    complex::BasicMatrix<T> matrix;
    complex::BasicVector<T> terms;
    std::vector<std::string> matrix_texts, term_texts;
};

// How the lists read a value: what they keep of it, and what they refuse.
struct EntryRules {
    bool keep_texts = false;           // each value is kept as typed
    bool refuse_below_range = false;   // a value not zero that would be stored below the normal range
};

template <class T>
struct Session {
    complex::BasicNames<T> names;          // ans and x1 ... xn
    std::optional<System<T>> last_system;  // the last of d, e or g, for r and m
};

}  // namespace dialogue
