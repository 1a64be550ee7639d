// detcomplejos: the start-up screen, the key loop and its dispatch.
#include <cstdlib>
#include <string>
#include <system_error>
#include <variant>

#include "complex/storage.hpp"
#include "console/console.hpp"
#include "console/encoding.hpp"
#include "console/platform.hpp"
#include "operations/cramer.hpp"
#include "operations/determinant2.hpp"
#include "operations/determinant3.hpp"
#include "operations/division.hpp"
#include "operations/value.hpp"
#include "shell/options.hpp"
#include "shell/usage.hpp"

namespace {

constexpr std::string_view kOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ns)SALIR";

constexpr std::string_view kExtraOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ne)Resolucion de un sistema de 2x2\n"
    "r)Repetir el ultimo sistema con otros terminos\nm)Cambiar un elemento del ultimo sistema\n"
    "v)Valor de una expresion\ns)SALIR";

constexpr std::string_view kSelect = "SELECCIONE LA OPERACION DESEADA:\n\n";

// Written at the pause of a system with --extra, before the key that
// releases the unknowns.
constexpr std::string_view kPausePrompt = "\nPulse una tecla para ver los resultados\n";

// An option key and its operation on storage of `T`.
template <class T>
struct Option {
    unsigned char key;
    void (*run)(console::Console&, const operations::Dialogue&, complex::BasicStorage<T>&);
    bool extra;  // offered with --extra only
};

template <class T>
constexpr Option<T> kOptions[] = {
    {'a', operations::option_a<T>, false}, {'b', operations::option_b<T>, false},
    {'c', operations::option_c<T>, false}, {'d', operations::option_d<T>, false},
    {'e', operations::option_e<T>, true},  {'r', operations::option_r<T>, true},
    {'m', operations::option_m<T>, true},  {'v', operations::option_v<T>, true},
};

constexpr unsigned char kQuit = 's';
constexpr int kInterruptKey = 3;          // Ctrl+C
constexpr int kEndOfTransmissionKey = 4;  // Ctrl+D

// The key loop as the settings make it.
struct Menu {
    std::string_view option_list;
    bool extra;
};

// Returns the key that `key` acts as: with --extra the upper-case letters of
// the options and of "s" act as their lower-case ones.
unsigned char acting_key(unsigned char key, const Menu& menu) {
    if (!menu.extra) return key;
    const bool folded = (key >= 'A' && key <= 'E') || key == 'R' || key == 'S' || key == 'M' || key == 'V';
    return folded ? static_cast<unsigned char>(key - 'A' + 'a') : key;
}

// Returns the operation that `key` selects, or nullptr for an invalid key.
template <class T>
const Option<T>* option_for(unsigned char key, const Menu& menu) {
    for (const Option<T>& option : kOptions<T>)
        if (option.key == key && (menu.extra || !option.extra)) return &option;
    return nullptr;
}

// Runs the calculator until "s" or the end of the keys.
template <class T>
void key_loop(console::Console& con, const operations::Dialogue& dialogue, complex::BasicStorage<T>& s,
              const Menu& menu) {
    con.clrscr();
    con.put("\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n");
    con.put(kSelect);
    con.put(menu.option_list);
    for (;;) {
        const int key = con.getch();
        if (key == console::kEndOfInput) return;
        s.sl = static_cast<unsigned char>(key);
        // With the extra operations, Ctrl+C at the menu ends the run as it
        // ends a program, and Ctrl+D as s does.
        if (menu.extra && con.at_terminal() && key == kInterruptKey) con.die_of_interrupt();
        if (menu.extra && con.at_terminal() && key == kEndOfTransmissionKey) return;
        const unsigned char acting = acting_key(s.sl, menu);
        if (acting == kQuit) return;
        if (const Option<T>* option = option_for<T>(acting, menu)) {
            try {
                option->run(con, dialogue, s);
            } catch (const console::platform::Interrupted& interrupted) {  // Ctrl+C in a list or at the pause
                con.discard_typed();
                if (!interrupted.shown) con.put("^C");
                con.put("\n\t¡OPERACION CANCELADA!\n");
            }
            if (!menu.extra) continue;
            con.put("\n\n");
            con.put(kSelect);
        } else {
            con.put("\n\t¡OPCION INVALIDA!\n\n");
            con.put("DEBE SELECCIONAR UNA OPCION:\n\n");
        }
        con.put(menu.option_list);
    }
}

// Writes one line about a failure to standard error; if standard error is
// gone, nothing more can be said.
void report(const std::string& what) { console::platform::write_error("detcomplejos: " + what + "\n"); }

// Returns whether the messages' locale is Spanish.
bool messages_in_spanish() {
    // Without a word from the environment, the system's own setting.
    const char* lang = std::getenv("LANG");
    const std::string system = lang && *lang ? "" : console::platform::user_language();
    return shell::spanish_messages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                      system.empty() ? lang : system.c_str());
}

// Returns the message of a failed write of the output.
std::string write_failure(const console::OutputError& e) {
    return "no se puede escribir la salida: " + e.error.message();
}

// Returns the exit status of answering `usage`, in the messages' language.
int answer(shell::Usage usage) {
    try {
        console::platform::Host host(console::platform::Host::Use::output_only);
        console::Encoder encoder(host.output_codeset());
        try {
            host.write(encoder.encode(shell::usage_text(usage, messages_in_spanish())));
            return EXIT_SUCCESS;
        } catch (const console::OutputError& e) {
            if (e.broken_pipe && host.broken_pipe_ends_quietly()) host.die_of_broken_pipe();
            report(write_failure(e));
        }
    } catch (const std::system_error& e) {
        report(e.what());
    }
    return EXIT_FAILURE;
}

// Returns the exit status of a command line the program cannot take.
int refuse(const shell::BadArgument& bad) {
    console::Encoder encoder(console::platform::error_codeset());
    console::platform::write_error(
        encoder.encode("detcomplejos: " + shell::bad_argument_text(bad, messages_in_spanish()) + "\n"));
    return 2;
}

// Returns the message for an output error, or ends quietly when the reader
// went away and that ends a program quietly here.
std::string output_failure(console::Console& con, const console::OutputError& e) {
    if (e.broken_pipe && con.broken_pipe_ends_quietly()) con.die_of_broken_pipe();
    return write_failure(e);
}

// Returns the exit status of a run on `con` with `settings`.
int run(console::Console& con, const shell::Settings& settings) {
    const operations::Display display({settings.polar, settings.digits, settings.engineering});
    const Menu menu{settings.extra ? kExtraOptionList : kOptionList, settings.extra};
    std::string failure;
    try {
        try {
            const operations::Dialogue dialogue{display, settings.extra, settings.any(),
                                                settings.extra ? kPausePrompt : std::string_view()};
            if (settings.doubles) {
                complex::BasicStorage<double> storage{};
                key_loop(con, dialogue, storage, menu);
            } else {
                complex::Storage storage{};
                key_loop(con, dialogue, storage, menu);
            }
        } catch (const console::InputEnded& e) {
            failure = "la entrada termino antes de completar los datos de la operacion (falta " + e.missing + ")";
        }
        con.flush();  // what was shown before the end, too
        con.end_open_line();
    } catch (const console::OutputError& e) {
        failure = output_failure(con, e);
    }
    if (const std::error_code error = con.restore_terminal(); error && failure.empty())
        failure = "no se puede restaurar la terminal: " + error.message();
    if (failure.empty()) return EXIT_SUCCESS;
    report(failure);
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = shell::parse_options(argc, argv);
    if (const auto* bad = std::get_if<shell::BadArgument>(&parsed)) return refuse(*bad);
    if (const auto* usage = std::get_if<shell::Usage>(&parsed)) return answer(*usage);
    const shell::Settings& settings = std::get<shell::Settings>(parsed);
    try {
        console::Console con(settings);
        return run(con, settings);
    } catch (const std::system_error& e) {
        report(e.what());
        return EXIT_FAILURE;
    }
}
