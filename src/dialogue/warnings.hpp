// The warning that digits were lost to the stored type's range.
#pragma once

#include <type_traits>

#include "console/console.hpp"

namespace dialogue {

// Writes that a stored minor, determinant or unknown left the normal range
// of `T`, the stored type (float, or double with --double).
template <class T>
void warn_of_range(console::Console& con) {
    con.put("\n\t¡ATENCION! Los determinantes salen del rango de la precision: escale el sistema");
    con.put(std::is_same_v<T, float> ? " o use --double.\n" : ".\n");
}

}  // namespace dialogue
