// How the operations speak: how values are shown, and whether the guided
// dialogue of the extra operations (-x) is on.
#pragma once

#include <string_view>

#include "operations/display.hpp"

namespace operations {

struct Dialogue {
    const Display& display;
    bool guided = false;  // headings of their own, the terms shown back
    bool warns = false;   // a warning after the unknowns of an ill-conditioned system
    std::string_view pause_prompt;  // written before the key that releases the unknowns, or empty
};

}  // namespace operations
