#include "shell/usage.hpp"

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
#define EDITING_SPANISH \
    "En la consola la línea de números se edita con las teclas de la consola: las\n" \
    "flechas (con Ctrl, una palabra), Inicio, Fin, Retroceso, Supr y Esc (toda la\n" \
    "línea); Arriba, Abajo y F7 recuperan las líneas escritas antes. Ctrl+Z y luego\n" \
    "Intro en una línea vacía terminan la entrada.\n"
#define SCRIPT_EXAMPLE "  echo c 1 2 3 4 s| detcomplejos\n"
#else
#define EDITING_ENGLISH \
    "At a terminal a line of numbers is edited with the arrows, Home, End,\n" \
    "Backspace, Delete and Ctrl+A, E, U, K and W; Up and Down recall the lines\n" \
    "typed before. Ctrl+D ends the typed characters, or on an empty line the input.\n"
#define EDITING_SPANISH \
    "En una terminal la línea de números se edita con las flechas, Inicio, Fin,\n" \
    "Retroceso, Supr y Ctrl+A, E, U, K y W; Arriba y Abajo recuperan las líneas\n" \
    "escritas antes. Ctrl+D termina lo escrito, o en una línea vacía la entrada.\n"
#define SCRIPT_EXAMPLE "  printf 'c 1 2 3 4 s' | detcomplejos\n"
#endif

namespace shell {
namespace {

constexpr std::string_view kVersionEnglish =
    "detcomplejos " DETCOMPLEJOS_VERSION "\n"
    "Copyright (c) 2026 the detcomplejos authors. MIT License: free to use, copy, change and\n"
    "distribute, with no warranty.\n";

constexpr std::string_view kVersionSpanish =
    "detcomplejos " DETCOMPLEJOS_VERSION "\n"
    "Copyright (c) 2026 the detcomplejos authors. Licencia MIT: se puede usar, copiar, modificar\n"
    "y distribuir libremente, sin garantía.\n";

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
    "\n"
    "  -p, --polar      show the magnitude and angle (degrees) of every value too\n"
    "  -d, --digits=N   show values with N significant digits (1 to 9); a value is\n"
    "                   stored in single precision, about 7 significant digits:\n"
    "                   -d 8 and -d 9 show its exact digits, not more accuracy\n"
    "  -e, --eng        show values in engineering notation: 3.079m, 4.700k\n"
    "      --double     store every value as a double, about 16 significant digits\n"
    "                   (-d up to 17)\n"
    "      --report=FILE  write the working of every operation to FILE, as\n"
    "                   Markdown with LaTeX math (pandoc FILE -o working.pdf)\n"
    "  -x, --extra      also e (two equations in two unknowns), f (a determinant of\n"
    "                   order 2 to 8, with its first-row minors), g (a system of 2\n"
    "                   to 8 equations), r (the last system with other independent\n"
    "                   terms), m (one element of it changed), n (the last system\n"
    "                   again with the names of now) and v (the value of an\n"
    "                   expression; v w=2*pi*60 defines a name, v ? lists them);\n"
    "                   the menu after each operation, a prompt at\n"
    "                   the pause, the terms shown back, rejections that say why,\n"
    "                   Ctrl+C that cancels an operation and leaves the last\n"
    "                   system as it was, upper-case keys as lower-case ones, and\n"
    "                   cursor and function keys as one invalid key\n"
    "      --no-env     leave out DETCOMPLEJOS_OPTIONS, the options (\"-x -p -e\")\n"
    "                   taken before the command line's\n"
    "  -h, --help       show this help and end\n"
    "      --version    show the version and the licence and end\n"
    "\n"
    "With any option, a system's unknowns are followed by a warning when fewer than\n"
    "four of their digits can be trusted, a determinant, a quotient or a system by\n"
    "one when a stored value leaves the range of its precision, and a typed value\n"
    "that would be stored below that range is refused.\n"
    "\n"
    "The manual page tells the rest: man detcomplejos (in the sources, before\n"
    "installing: man ./doc/detcomplejos.1; on Windows: detcomplejos.txt).\n";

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
    "\n"
    "  -p, --polar      muestra también el módulo y el ángulo (grados) de cada valor\n"
    "  -d, --digits=N   muestra los valores con N cifras significativas (de 1 a 9);\n"
    "                   un valor se guarda en precisión simple, unas 7 cifras\n"
    "                   significativas: -d 8 y -d 9 muestran sus cifras exactas,\n"
    "                   no más precisión\n"
    "  -e, --eng        muestra los valores en notación de ingeniería: 3.079m, 4.700k\n"
    "      --double     guarda cada valor como un double, unas 16 cifras\n"
    "                   significativas (-d hasta 17)\n"
    "      --report=FICHERO  escribe el desarrollo de cada operación en FICHERO,\n"
    "                   en Markdown con fórmulas LaTeX (pandoc FICHERO -o a.pdf)\n"
    "  -x, --extra      añade e (dos ecuaciones con dos incógnitas), f (un\n"
    "                   determinante de orden 2 a 8, con los menores de su primera\n"
    "                   fila), g (un sistema de 2 a 8 ecuaciones), r (el último\n"
    "                   sistema con otros términos independientes), m (un elemento\n"
    "                   suyo cambiado), n (el último sistema con los nombres de\n"
    "                   ahora) y v (el valor de una expresión; v w=2*pi*60 define\n"
    "                   un nombre, v ? los lista); el menú\n"
    "                   tras cada operación, un aviso en la pausa, los términos\n"
    "                   mostrados, rechazos que dicen por qué, Ctrl+C que cancela\n"
    "                   una operación y deja el último sistema como estaba, las\n"
    "                   mayúsculas como minúsculas, y las teclas de cursor y de\n"
    "                   función como una sola tecla no válida\n"
    "      --no-env     prescinde de DETCOMPLEJOS_OPTIONS, las opciones (\"-x -p -e\")\n"
    "                   que se toman antes de las de la línea de órdenes\n"
    "  -h, --help       muestra esta ayuda y termina\n"
    "      --version    muestra la versión y la licencia y termina\n"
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
    return name.starts_with("es") && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

}  // namespace

bool spanish_messages(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* name : {lc_all, lc_messages, lang})
        if (name && *name) return names_spanish(name);
    return false;
}

std::string_view usage_text(Usage usage, bool spanish) {
    if (usage == Usage::version) return spanish ? kVersionSpanish : kVersionEnglish;
    return spanish ? kHelpSpanish : kHelpEnglish;
}

}  // namespace shell
