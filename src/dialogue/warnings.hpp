// The warning that digits were lost to the stored type's range.
#pragma once

#include <type_traits>

#include "dialogue/dialogues.hpp"

namespace dialogue {

// Writes that a stored minor, determinant or unknown left the normal range
// of `T`, the stored type (float, or double with --double).
template <class T>
void warn_of_range(const Context& context) {
    context.display.message(context.con, std::is_same_v<T, float>
                                             ? "¡ATENCION! Los determinantes salen del rango de la precision: "
                                               "escale el sistema o use --double."
                                             : "¡ATENCION! Los determinantes salen del rango de la precision: "
                                               "escale el sistema.");
}

}  // namespace dialogue
