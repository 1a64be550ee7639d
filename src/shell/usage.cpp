/*
 * Composes the answers to the help and version options, in English or Spanish, and decides from
 * locale names which of the two languages the messages take. The fixed texts are constants joined
 * at compile time, with the version and the platform's own lines put in by macros; the list of
 * options comes from options_help when the answer is made. In run.cpp the language is settled
 * first, by spanish_messages, and handed to usage_text, whose result is then encoded for the
 * output. Nothing here keeps state, and each text exists once per language, so a change to one
 * needs its twin changed too.
 */
#include "shell/usage.hpp"

#include "shell/option_table.hpp"

#ifndef DETCOMPLEJOS_VERSION
#error "the build defines DETCOMPLEJOS_VERSION"
#endif

// The lines of the helps that differ on Windows: the console's own editing
// keys, and a script in cmd's syntax.
#ifdef _WIN32
#define EDITING_ENGLISH \
    "At the console a line of numbers is edited with the console's own keys: the\n" \
    "arrows (with Ctrl, a word), Home, End, Backspace, Delete and Esc (the whole\n" \
    "line); Up, Down and F7 recall the lines typed before. Ctrl+Z then Enter on an\n" \
    "empty line ends the input.\n"
// A macro and not a constant, because the compiler joins only adjacent literals into the help
// text. Every line but the last needs its closing backslash, or the definition ends early.
#define EDITING_SPANISH \
    "En la consola la línea de números se edita con las teclas de la consola: las\n" \
    "flechas (con Ctrl, una palabra), Inicio, Fin, Retroceso, Supr y Esc (toda la\n" \
    "línea); Arriba, Abajo y F7 recuperan las líneas escritas antes. Ctrl+Z y luego\n" \
    "Intro en una línea vacía terminan la entrada.\n"
// Without quotes, which cmd's echo would print, and without a blank before the pipe, which echo
// would pass on. The keys read: c chooses the quotient, 1 2 and 3 4 are its two complex numbers, s
// ends the run.
#define SCRIPT_EXAMPLE "  echo c 1 2 3 4 s| detcomplejos\n"
#else
// Defines the same three names as the Windows branch, so the help constants below need no
// condition of their own.
#define EDITING_ENGLISH \
    "At a terminal a line of numbers is edited with the arrows, Home, End,\n" \
    "Backspace, Delete and Ctrl+A, E, U, K and W; Up and Down recall the lines\n" \
    "typed before. Ctrl+D ends the typed characters, or on an empty line the input.\n"
#define EDITING_SPANISH \
    "En una terminal la línea de números se edita con las flechas, Inicio, Fin,\n" \
    "Retroceso, Supr y Ctrl+A, E, U, K y W; Arriba y Abajo recuperan las líneas\n" \
    "escritas antes. Ctrl+D termina lo escrito, o en una línea vacía la entrada.\n"
// printf adds no line end, so the input stops right at the s that ends the run.
#define SCRIPT_EXAMPLE "  printf 'c 1 2 3 4 s' | detcomplejos\n"
#endif

namespace shell {
namespace {

// DETCOMPLEJOS_VERSION must be defined as a quoted string literal: it is joined to its neighbours
// here, and a bare number would not compile.
constexpr std::string_view kVersionEnglish =
    "detcomplejos " DETCOMPLEJOS_VERSION "\n"
    "Copyright (c) 2026 the detcomplejos authors.\n"
    "MIT License: free to use, copy, change and distribute, with no warranty.\n";

constexpr std::string_view kVersionSpanish =
    "detcomplejos " DETCOMPLEJOS_VERSION "\n"
    "Copyright (c) 2026 the detcomplejos authors.\n"
    "Licencia MIT: se puede usar, copiar, modificar y distribuir libremente,\n"
    "sin garantía.\n";

// The English help, before and after its options.
constexpr std::string_view kHelpEnglish =
    "Usage: detcomplejos [OPTION]...\n"
    "\n"
    "An interactive calculator for small problems of complex linear algebra, with\n"
    "a Spanish dialogue. Press one key to choose an operation (no Enter needed):\n"
    "  a  determinant of a 2x2 complex matrix\n"
    "  b  determinant of a 3x3 complex matrix, with its first-row minors\n"
    "  c  quotient of two complex numbers\n"
    "  d  three complex equations in three unknowns, by Cramer's rule\n"
    "  s  end of the run\n"
    "Type each complex number as its real part and its imaginary part, \"3 -4\",\n"
    "or as one token: \"3-4j\", \"4+j3\", \"-j6\", or a phasor in degrees, \"10<30\",\n"
    "\"10@30\" or \"10∠30°\". Option d waits for a key before it shows the unknowns.\n"
    "A value may be an expression without blanks, with the prefixes f p n u m k M\n"
    "G T, pi, ans (the last result) and x1 to x8 (the last system's unknowns):\n"
    "10+j*2*pi*50*50m, 1/(j*2*pi*50*100u), (10+5j)||(-20j), 2∠-30*conj(ans).\n"
    "(2/3)j is (2/3)*j, but 2/3j is 2/(3j) = -0.667j, so 1-2/3j is 1+0.667j;\n"
    "(-1.34,2.55) is -1.34+2.55j.\n"
    "A number may end with a unit label (100uF, 4.7kΩ, j2.2kohm: labels only, 22mH\n"
    "is 0.022); an angle in radians needs rad (2∠(pi/3)rad). Functions: sqrt, exp,\n"
    "ln, abs, arg (degrees), re, im, conj, cis; powers z^n, n from -64 to 64. With\n"
    "-x, v w=2*pi*60 defines a name with its formula, evaluated where it is used.\n"
    EDITING_ENGLISH
    "\n"
    "Keys and numbers may also come in order from a pipe or a file:\n"
    SCRIPT_EXAMPLE
    "\n";

// Kept apart from kHelpEnglish because the options' list, known only at run time, goes between the
// two.
constexpr std::string_view kHelpEnglishEnd =
    "\n"
    "With any option, a system's unknowns are followed by a warning when fewer than\n"
    "four of their digits can be trusted, a determinant, a quotient or a system by\n"
    "one when a stored value leaves the range of its precision, and a typed value\n"
    "that would be stored below that range is refused.\n"
    "\n"
    "The manual page tells the rest: man detcomplejos (in the sources, before\n"
    "installing: man ./doc/detcomplejos.1; on Windows: detcomplejos.txt).\n";

// The Spanish help, before and after its options.
constexpr std::string_view kHelpSpanish =
    "Uso: detcomplejos [OPCIÓN]...\n"
    "\n"
    "Calculadora interactiva para problemas pequeños de álgebra lineal compleja.\n"
    "Se elige la operación con una sola tecla (sin Intro):\n"
    "  a  determinante de una matriz compleja de 2x2\n"
    "  b  determinante de una matriz compleja de 3x3, con los menores de su primera\n"
    "     fila\n"
    "  c  cociente de dos números complejos\n"
    "  d  tres ecuaciones complejas con tres incógnitas, por la regla de Cramer\n"
    "  s  fin de la sesión\n"
    "Cada número complejo se escribe como parte real y parte imaginaria, \"3 -4\",\n"
    "o en una sola pieza: \"3-4j\", \"4+j3\", \"-j6\", o un fasor en grados, \"10<30\",\n"
    "\"10@30\" o \"10∠30°\". La opción d espera una tecla antes de mostrar las\n"
    "incógnitas. Un valor puede ser una expresión sin blancos, con los prefijos\n"
    "f p n u m k M G T, pi, ans (el último resultado) y x1 a x8 (las incógnitas\n"
    "del último sistema): 10+j*2*pi*50*50m, 1/(j*2*pi*50*100u), (10+5j)||(-20j),\n"
    "2∠-30*conj(ans). (2/3)j es (2/3)*j, pero 2/3j es 2/(3j) = -0.667j, así que\n"
    "1-2/3j es 1+0.667j; (-1.34,2.55) es -1.34+2.55j.\n"
    "Un número puede terminar en una etiqueta de unidad (100uF, 4.7kΩ, j2.2kohm:\n"
    "solo etiquetas, 22mH es 0.022); un ángulo en radianes necesita rad\n"
    "(2∠(pi/3)rad). Funciones: sqrt, exp, ln, abs, arg (grados), re, im, conj,\n"
    "cis; potencias z^n, n de -64 a 64. Con -x, v w=2*pi*60 define un nombre con\n"
    "su fórmula, que se evalúa donde se usa.\n"
    EDITING_SPANISH
    "\n"
    "Las teclas y los números pueden llegar también, en orden, de una tubería o un\n"
    "archivo:\n"
    SCRIPT_EXAMPLE
    "\n";

// Names the Spanish manual page and text file, so these paths differ from the English ones on
// purpose.
constexpr std::string_view kHelpSpanishEnd =
    "\n"
    "Con cualquier opción, a las incógnitas de un sistema les sigue un aviso cuando\n"
    "menos de cuatro de sus cifras son fiables, a un determinante, un cociente o un\n"
    "sistema otro cuando un valor guardado sale del rango de su precisión, y un\n"
    "valor escrito que se guardaría por debajo de ese rango se rechaza.\n"
    "\n"
    "La página del manual cuenta el resto: man -L es detcomplejos (en las fuentes,\n"
    "antes de instalar: man ./doc/es/detcomplejos.1; en Windows:\n"
    "detcomplejos-es.txt).\n";

// Returns whether the locale name `name` is of the Spanish language.
bool names_spanish(std::string_view name) {
    // The third character must end the language code: "es", "es_MX.UTF-8" and "es@euro" pass,
    // while "est_EE" does not. Reading name[2] stays in range because the prefix gives at least
    // two characters and the size test has already accepted exactly two.
    return name.starts_with("es") && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

}  // namespace

// Takes the values instead of reading the environment, so a caller can put another name in place
// of `lang`, as run.cpp does with the system's language when LANG is unset or empty. Any of the
// three may be null.
bool spanish_messages(const char* lc_all, const char* lc_messages, const char* lang) {
    // The order is the precedence, and the first name that is neither null nor empty decides
    // alone: LC_ALL "C" with LANG "es_ES" gives English, since the loop returns without looking
    // further.
    for (const char* name : {lc_all, lc_messages, lang})
        if (name && *name) return names_spanish(name);
    // Reached only when all three are null or empty; English is the default.
    return false;
}

// Returns a string of its own, in UTF-8 with accents and signs such as ∠, so the caller has to
// encode it for the output's character set.
std::string usage_text(Usage usage, bool spanish) {
    // The version is the only case singled out; any other value of `usage` gets the help.
    if (usage == Usage::version) return std::string(spanish ? kVersionSpanish : kVersionEnglish);
    // One `spanish` flag picks all three parts, which keeps the languages from mixing. The views
    // are made strings first because a string_view has no + with a string in the standards before
    // C++26.
    return std::string(spanish ? kHelpSpanish : kHelpEnglish) + options_help(spanish) +
           std::string(spanish ? kHelpSpanishEnd : kHelpEnglishEnd);
}

}  // namespace shell
