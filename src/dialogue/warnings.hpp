// The warnings that follow results: digits lost to the condition of a
// system, or to the stored type's range. Any option brings them.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "dialogue/dialogues.hpp"
#include "operations/quotient.hpp"
#include "operations/system.hpp"

namespace dialogue {

// Returns that a stored minor, determinant or unknown left the normal range
// of `T`, the stored type (float, or double with --double).
template <class T>
std::string range_warning() {
    return std::is_same_v<T, float>
               ? "¡ATENCION! Los determinantes salen del rango de la precision: escale el sistema o use --double."
               : "¡ATENCION! Los determinantes salen del rango de la precision: escale el sistema.";
}

// Returns the warning of an ill-conditioned system, where `digits` are
// fewer than four; empty otherwise.
inline std::string condition_warning(int digits) {
    const std::string warning = "¡ATENCION! Sistema mal condicionado: ";
    if (digits == 0) return warning + "ninguna cifra de las incognitas es fiable.";
    if (digits == 1) return warning + "solo una cifra de las incognitas es fiable.";
    if (digits < 4) return warning + "solo unas " + std::to_string(digits) + " cifras de las incognitas son fiables.";
    return "";
}

// Returns the warnings after a determinant, as `conduct` brings them.
template <class T>
std::vector<std::string> warnings_of(const Conduct& conduct, const operations::Determinant<T>& d) {
    if (!conduct.warns || !d.left_range) return {};
    return {range_warning<T>()};
}

// Returns the warnings after a quotient, as `conduct` brings them.
template <class T>
std::vector<std::string> warnings_of(const Conduct& conduct, const operations::Quotient<T>& q) {
    if (!conduct.warns || !q.left_range) return {};
    return {range_warning<T>()};
}

// Returns the warnings after the results of `system`, as `conduct` brings
// them: of its condition where it has unknowns, and of the range.
template <class T>
std::vector<std::string> warnings_of(const Conduct& conduct, const System<T>& system,
                                     const operations::Solution<T>& solution) {
    std::vector<std::string> warnings;
    if (!conduct.warns) return warnings;
    if (solution.unknowns)
        if (std::string w = condition_warning(operations::trusted_digits(system.matrix, system.terms, solution));
            !w.empty())
            warnings.push_back(std::move(w));
    if (solution.left_range) warnings.push_back(range_warning<T>());
    return warnings;
}

// Writes each of `warnings` as a message of the display.
inline void show_warnings(const Context& context, const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) context.display.message(context.con, w);
}

}  // namespace dialogue
