/*
 * Holds the constant table of options and the two texts made by walking it: the options part of
 * the help, and the line that names the options in force. Both keep the table's order, whatever
 * order the options were typed in. The parser walks the same rows through the span returned here,
 * matching what was typed and writing through each row's member pointer. The report's line reads
 * those members back from the finished settings, so it can't tell an option typed on the command
 * line from one taken from the variable.
 */
#include "shell/option_table.hpp"

namespace shell {
namespace {

using settings::Settings;

// The initializers must follow the order of OptionRow's fields, and fields left out keep their
// defaults. A row stores through one of `flag`, `number`, `path` or `text`, or has an effect
// instead. A row with a number or a path needs its bad-argument texts, since the parser can refuse
// the value; a `text` row takes any value. A long-only option is known to getopt as 256 plus its
// row's index, so "double", at index 4, is 260. Short names must differ, as the first row with a
// code wins.
constexpr OptionRow kRows[] = {
    {.short_name = 'x',
     .long_name = "extra",
     .flag = &Settings::extra,
     .help = {"also e (two equations in two unknowns), f (a determinant of\n"
              "order 2 to 8, with its first-row minors), g (a system of 2\n"
              "to 8 equations), r (the last system with other independent\n"
              "terms), m (one element of it changed), n (the last system\n"
              "again with the names of now) and v (the value of an\n"
              "expression; v w=2*pi*60 defines a name, v ? lists them);\n"
              "a line of the keys after each operation (? shows the menu),\n"
              "a prompt at the pause, the\n"
              "terms shown back, rejections that say why, Ctrl+C that\n"
              "cancels an operation and leaves the last system as it was,\n"
              "upper-case keys as lower-case ones, and cursor and function\n"
              "keys as one invalid key\n",
              "añade e (dos ecuaciones con dos incógnitas), f (un\n"
              "determinante de orden 2 a 8, con los menores de su primera\n"
              "fila), g (un sistema de 2 a 8 ecuaciones), r (el último\n"
              "sistema con otros términos independientes), m (un elemento\n"
              "suyo cambiado), n (el último sistema con los nombres de\n"
              "ahora) y v (el valor de una expresión; v w=2*pi*60 define\n"
              "un nombre, v ? los lista); una línea de las teclas tras cada\n"
              "operación (? muestra el menú), un\n"
              "aviso en la pausa, los términos mostrados, rechazos que dicen\n"
              "por qué, Ctrl+C que cancela una operación y deja el último\n"
              "sistema como estaba, las mayúsculas como minúsculas, y las\n"
              "teclas de cursor y de función como una sola tecla no válida\n"},
     .reported = true},
    {.short_name = 'p',
     .long_name = "polar",
     .flag = &Settings::polar,
     .help = {"show the magnitude and angle (degrees) of every value too\n",
              "muestra también el módulo y el ángulo (grados) de cada valor\n"},
     .reported = true},
    {.short_name = 'e',
     .long_name = "eng",
     .flag = &Settings::engineering,
     .help = {"show values in engineering notation: 3.079m, 4.700k\n",
              "muestra los valores en notación de ingeniería: 3.079m, 4.700k\n"},
     .reported = true},
    // Doubles take up to 17 digits; the settings check the 9 of floats.
    {.short_name = 'd',
     .long_name = "digits",
     .number = &Settings::digits,
     .least = 1,
     .most = 17,
     .argument = {"N", "N"},
     .help = {"show values with N significant digits (1 to 9); a value is\n"
              "stored in single precision, about 7 significant digits:\n"
              "-d 8 and -d 9 show its exact digits, not more accuracy\n",
              "muestra los valores con N cifras significativas (de 1 a 9);\n"
              "un valor se guarda en precisión simple, unas 7 cifras\n"
              "significativas: -d 8 y -d 9 muestran sus cifras exactas,\n"
              "no más precisión\n"},
     .missing_english = {"option '", "' needs a number of digits, from 1 to 9"},
     .missing_spanish = {"la opción «", "» necesita un número de cifras, de 1 a 9"},
     .bad_english = {"invalid number of digits: '", "' (from 1 to 9, or to 17 with --double)"},
     .bad_spanish = {"número de cifras no válido: «", "» (de 1 a 9, o a 17 con --double)"},
     .reported = true},
    {.short_name = '\0',
     .long_name = "double",
     .flag = &Settings::doubles,
     .help = {"store every value as a double, about 16 significant digits\n"
              "(-d up to 17)\n",
              "guarda cada valor como un double, unas 16 cifras\n"
              "significativas (-d hasta 17)\n"},
     .reported = true},
    {.short_name = '\0',
     .long_name = "columns",
     .number = &Settings::columns,
     .least = 40,
     .most = 250,
     .argument = {"N", "N"},
     .help = {"lay every line out within N columns (40 to 250), as -p,\n"
              "-e, -d and --double do within 80\n",
              "dispone cada línea en N columnas (de 40 a 250), como -p,\n"
              "-e, -d y --double lo hacen en 80\n"},
     .missing_english = {"option '", "' needs a number of columns, from 40 to 250"},
     .missing_spanish = {"la opción «", "» necesita un número de columnas, de 40 a 250"},
     .bad_english = {"invalid number of columns: '", "' (from 40 to 250)"},
     .bad_spanish = {"número de columnas no válido: «", "» (de 40 a 250)"},
     .reported = true},
    // Standard output is the dialogue's, so "-" is no file.
    {.short_name = '\0',
     .long_name = "report",
     .path = &Settings::report,
     .argument = {"FILE", "FICHERO"},
     .help = {"write the working of every operation to FILE: one HTML\n"
              "page where FILE ends in .html (to PDF: chromium --headless\n"
              "--print-to-pdf=working.pdf FILE), else Markdown with LaTeX\n"
              "math (to PDF: pandoc with xelatex, as the manual says)\n",
              "escribe el desarrollo de cada operación en FICHERO: una\n"
              "página HTML si acaba en .html (a PDF: chromium --headless\n"
              "--print-to-pdf=a.pdf FICHERO), si no Markdown con fórmulas\n"
              "LaTeX (a PDF: pandoc con xelatex, según el manual)\n"},
     .bad_english = {"the report needs a file, not '", "' (standard output is the dialogue)"},
     .bad_spanish = {"el informe necesita un fichero, no «", "» (la salida estándar es el diálogo)"}},
    {.short_name = '\0',
     .long_name = "title",
     .text = &Settings::title,
     .argument = {"TEXT", "TEXTO"},
     .help = {"the report's title: a name, an exercise\n", "el título del informe: un nombre, un ejercicio\n"},
     .missing_english = {"option '", "' needs the title's text"},
     .missing_spanish = {"la opción «", "» necesita el texto del título"}},
    {.short_name = '\0',
     .long_name = "no-env",
     .effect = Effect::no_environment,
     .help = {"leave out DETCOMPLEJOS_OPTIONS, the options (\"-x -p -e\")\n"
              "taken before the command line's\n",
              "prescinde de DETCOMPLEJOS_OPTIONS, las opciones (\"-x -p -e\")\n"
              "que se toman antes de las de la línea de órdenes\n"}},
    {.short_name = 'h',
     .long_name = "help",
     .effect = Effect::help,
     .help = {"show this help and end\n", "muestra esta ayuda y termina\n"}},
    {.short_name = '\0',
     .long_name = "version",
     .effect = Effect::version,
     .help = {"show the version and the licence and end\n", "muestra la versión y la licencia y termina\n"}},
};

// The help's column where an option's text starts, after its names.
constexpr std::size_t kHelpTextColumn = 19;

// Returns the names of `row` as the help writes them: "  -d, --digits=N".
std::string help_names(const OptionRow& row, bool spanish) {
    // Both branches give six characters, "  -d, " or six blanks, so the long names line up whether
    // or not there is a short one.
    std::string names = row.short_name ? std::string("  -") + row.short_name + ", " : std::string(6, ' ');
    names.append("--").append(row.long_name);
    // The argument is joined to the long name only, so a row with both names shows "-d,
    // --digits=N".
    if (row.takes_argument()) names.append("=").append(row.argument.in(spanish));
    return names;
}

// Returns `row`'s entry of the help: its names, then its text from the text
// column, beside them where they leave two blanks.
std::string help_entry(const OptionRow& row, bool spanish) {
    std::string entry = help_names(row, spanish);
    // Pads to the text column while at least two blanks remain, and otherwise adds just two. "
    // -d, --digits=N" is 16 characters and gets 3 blanks; "      --columns=N" is 17 and gets 2,
    // the last length that still lines up. "      --report=FILE" is 19, so its first line of text
    // starts at 21 while the lines below it start at 19.
    entry += std::string(entry.size() + 2 <= kHelpTextColumn ? kHelpTextColumn - entry.size() : 2, ' ');
    const std::string_view text = row.help.in(spanish);
    for (std::size_t at = 0; at < text.size();) {
        // Each pass takes one line with its '\n'. The text must end in '\n': without one, find
        // gives npos, adding 1 wraps `end` to 0, and the loop would start over from the beginning
        // without end.
        const std::size_t end = text.find('\n', at) + 1;
        // The first line follows the names and is already padded; only the later ones need the
        // full indent.
        if (at > 0) entry += std::string(kHelpTextColumn, ' ');
        entry += text.substr(at, end - at);
        at = end;
    }
    return entry;
}

// Returns `row` as the report names it, given with `settings`, or nothing
// where it was not given: the short name where there is one.
std::string reported_name(const OptionRow& row, const Settings& settings) {
    if (!row.reported) return "";
    // A number counts as given when it is above 0, which works because 0 stands for "not given"
    // and the number rows start at 1 or more. A row with neither a flag nor a number always comes
    // out as not given, so marking a path or text row as reported would not be enough to have it
    // named.
    const bool given = row.flag ? settings.*row.flag : row.number && settings.*row.number > 0;
    if (!given) return "";
    // One dash is there already, so a long name adds the second: 'x' gives "-x" and "double" gives
    // "--double".
    std::string name = "-";
    if (row.short_name) name += row.short_name;
    else name.append("-").append(row.long_name);
    // A short name takes its number after a blank and a long one after "=", both forms that getopt
    // reads back: 3 digits give "-d 3", 100 columns give "--columns=100".
    if (row.number) name.append(row.short_name ? " " : "=").append(std::to_string(settings.*row.number));
    return name;
}

}  // namespace

// The span views an array that lasts for the whole run, so the row pointers that the parser keeps
// in its scanned options and its refusals stay valid.
std::span<const OptionRow> option_table() { return kRows; }

std::string options_help(bool spanish) {
    std::string help;
    for (const OptionRow& row : kRows) help += help_entry(row, spanish);
    return help;
}

// Rows with no name to report add neither a word nor a blank, so the result has no stray
// separators and is empty when no reported option is set. With `extra` on and `digits` at 3 it is
// "-x -d 3", even if -d was typed first.
std::string reported_options(const Settings& settings) {
    std::string words;
    for (const OptionRow& row : kRows)
        if (const std::string name = reported_name(row, settings); !name.empty())
            words += (words.empty() ? "" : " ") + name;
    return words;
}

}  // namespace shell
