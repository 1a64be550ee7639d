/*
 * Recognises the arguments that ask for help or the version, picks English or Spanish from locale
 * names, and hands back the matching fixed text. The functions share no mutable state and print
 * nothing: a caller passes the result of usage_asked, and the language from spanish_messages, to
 * usage_text. The version is joined into the texts at compile time, so a build that does not
 * define it stops with an error.
 */
#include "dialogue/usage.hpp"

#ifndef DETCOMPLEJOS_VERSION
#error "the build defines DETCOMPLEJOS_VERSION"
#endif

namespace dialogue {
namespace {

// The macro has to expand to a string literal, since it is joined to its neighbours by literal
// concatenation.
constexpr std::string_view kVersionEnglish =
    "detcomplejos " DETCOMPLEJOS_VERSION "\n"
    "Copyright (c) 2026 the detcomplejos authors. MIT License: free to use, copy, change and\n"
    "distribute, with no warranty.\n";

constexpr std::string_view kVersionSpanish =
    "detcomplejos " DETCOMPLEJOS_VERSION "\n"
    "Copyright (c) 2026 the detcomplejos authors. Licencia MIT: se puede usar, copiar, modificar\n"
    "y distribuir libremente, sin garantía.\n";

// The Spanish text below mirrors this one, so a change to a key or an option belongs in both. In
// the piped example, c picks the quotient, 1 2 and 3 4 give 1+2j over 3+4j, and s ends the run.
constexpr std::string_view kHelpEnglish =
    "Usage: detcomplejos [--help | --version]\n"
    "\n"
    "An interactive calculator for small problems of complex linear algebra, with\n"
    "a Spanish dialogue. Press one key to choose an operation (no Enter needed):\n"
    "  a  determinant of a 2x2 complex matrix\n"
    "  b  determinant of a 3x3 complex matrix, with its first-row minors\n"
    "  c  quotient of two complex numbers\n"
    "  d  three complex equations in three unknowns, by Cramer's rule\n"
    "  s  end of the run\n"
    "Type each complex number as its real part and its imaginary part, without\n"
    "\"j\": \"3 -4\" is 3-4j. Option d waits for a key before it shows the unknowns.\n"
    "\n"
    "Keys and numbers may also come in order from a pipe or a file:\n"
    "  printf 'c 1 2 3 4 s' | detcomplejos\n"
    "\n"
    "  -h, --help   show this help and end\n"
    "  --version    show the version and the licence and end\n"
    "\n"
    "The manual page tells the rest: man detcomplejos\n";

constexpr std::string_view kHelpSpanish =
    "Uso: detcomplejos [--help | --version]\n"
    "\n"
    "Calculadora interactiva para problemas pequeños de álgebra lineal compleja.\n"
    "Se elige la operación con una sola tecla (sin Intro):\n"
    "  a  determinante de una matriz compleja de 2x2\n"
    "  b  determinante de una matriz compleja de 3x3, con los menores de la primera fila\n"
    "  c  cociente de dos números complejos\n"
    "  d  tres ecuaciones complejas con tres incógnitas, por la regla de Cramer\n"
    "  s  fin de la sesión\n"
    "Cada número complejo se escribe como parte real y parte imaginaria, sin \"j\":\n"
    "\"3 -4\" es 3-4j. La opción d espera una tecla antes de mostrar las incógnitas.\n"
    "\n"
    "Las teclas y los números pueden llegar también, en orden, de una tubería o un\n"
    "archivo:\n"
    "  printf 'c 1 2 3 4 s' | detcomplejos\n"
    "\n"
    "  -h, --help   muestra esta ayuda y termina\n"
    "  --version    muestra la versión y la licencia y termina\n"
    "\n"
    "La página del manual cuenta el resto: man detcomplejos\n";

// Returns whether the locale name `name` is of the Spanish language.
bool names_spanish(std::string_view name) {
    // The length test must come before name[2], which a two-letter name does not have. "es" and
    // "es_MX.UTF-8" match, while "est" does not, because its third character is no separator.
    return name.starts_with("es") && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

}  // namespace

// The match is exact and case-sensitive; any other argument gives nullopt, which leaves its
// meaning to the caller.
std::optional<Usage> usage_asked(std::string_view arg) {
    if (arg == "--help" || arg == "-h") return Usage::help;
    if (arg == "--version") return Usage::version;
    return std::nullopt;
}

bool spanish_messages(const char* lc_all, const char* lc_messages, const char* lang) {
    // The first name that is neither null nor empty decides alone, even when it is not Spanish:
    // "C" in lc_all with "es_ES" in lang gives English.
    for (const char* name : {lc_all, lc_messages, lang})
        if (name && *name) return names_spanish(name);
    return false;
}

// The view points at constants with static storage, so it stays valid for the whole run.
std::string_view usage_text(Usage usage, bool spanish) {
    if (usage == Usage::version) return spanish ? kVersionSpanish : kVersionEnglish;
    return spanish ? kHelpSpanish : kHelpEnglish;
}

}  // namespace dialogue
