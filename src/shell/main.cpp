// detcomplejos: the start-up screen, the key loop and its dispatch.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "console/console.hpp"
#include "console/encoding.hpp"
#include "console/platform.hpp"
#include "console/report_file.hpp"
#include "console/words.hpp"
#include "dialogue/dialogues.hpp"
#include "dialogue/display.hpp"
#include "dialogue/entry.hpp"
#include "dialogue/report.hpp"
#include "dialogue/session.hpp"
#include "shell/options.hpp"
#include "shell/usage.hpp"

namespace {

constexpr std::string_view kOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ns)SALIR";

constexpr std::string_view kExtraOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ne)Resolucion de un sistema de 2x2\n"
    "f)Determinante de orden n (2 a 8)\ng)Resolucion de un sistema de n ecuaciones (2 a 8)\n"
    "r)Repetir el ultimo sistema con otros terminos\nm)Cambiar un elemento del ultimo sistema\n"
    "n)Resolver de nuevo el ultimo sistema con los nombres actuales\n"
    "v)Valor de una expresion\ns)SALIR";

constexpr std::string_view kSelect = "SELECCIONE LA OPERACION DESEADA:\n\n";

// An option key, the dialogue it runs on values stored as `T`, and whether
// only --extra offers it.
template <class T>
struct Option {
    unsigned char key;
    void (*run)(const dialogue::Context&, dialogue::Session<T>&);
    bool extra;
};

template <class T>
constexpr Option<T> kOptions[] = {
    {'a', dialogue::determinant_2x2<T>, false},
    {'b', dialogue::determinant_3x3<T>, false},
    {'c', dialogue::division<T>, false},
    {'d', dialogue::system_3x3<T>, false},
    {'e', dialogue::system_2x2<T>, true},
    {'f', dialogue::determinant_of_order_n<T>, true},
    {'g', dialogue::system_of_order_n<T>, true},
    {'r', dialogue::system_with_other_terms<T>, true},
    {'m', dialogue::system_with_changed_element<T>, true},
    {'n', dialogue::system_with_current_names<T>, true},
    {'v', dialogue::value<T>, true},
};

constexpr unsigned char kQuit = 's';
constexpr int kInterruptKey = 3;          // Ctrl+C
constexpr int kEndOfTransmissionKey = 4;  // Ctrl+D

// Returns the operation that `key` selects, or nullptr for an invalid key.
template <class T>
const Option<T>* option_for(unsigned char key, const settings::Settings& settings) {
    for (const Option<T>& option : kOptions<T>)
        if (option.key == key && (settings.extra || !option.extra)) return &option;
    return nullptr;
}

// Returns the key that `key` acts as: with --extra the upper-case letters of
// the options and of "s" act as their lower-case ones.
template <class T>
unsigned char acting_key(unsigned char key, const settings::Settings& settings) {
    if (!settings.extra || key < 'A' || key > 'Z') return key;
    const auto lower = static_cast<unsigned char>(key - 'A' + 'a');
    return lower == kQuit || option_for<T>(lower, settings) ? lower : key;
}

// Runs the calculator, its values stored as `T`, until "s" or the end of
// the keys.
template <class T>
void key_loop(const dialogue::Context& context) {
    console::Console& con = context.con;
    const settings::Settings& settings = context.settings;
    const std::string_view option_list = settings.extra ? kExtraOptionList : kOptionList;
    dialogue::Session<T> session;
    session.keeps_texts = !settings.report.empty() || settings.extra;  // for the report, and for n
    session.refuses_below_range = settings.any();
    con.clear_screen();
    con.put("\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n");
    con.put(kSelect);
    con.put(option_list);
    for (;;) {
        const int key = con.read_key();
        if (key == console::kEndOfInput) return;
        // With the extra operations, Ctrl+C at the menu ends the run as it
        // ends a program, and Ctrl+D as s does.
        if (settings.extra && con.at_terminal() && key == kInterruptKey) con.die_of_interrupt();
        if (settings.extra && con.at_terminal() && key == kEndOfTransmissionKey) return;
        const unsigned char acting = acting_key<T>(static_cast<unsigned char>(key), settings);
        if (acting == kQuit) return;
        if (const Option<T>* option = option_for<T>(acting, settings)) {
            try {
                option->run(context, session);
            } catch (const console::Interrupted& interrupted) {  // Ctrl+C in a list or at the pause
                con.discard_typed();
                if (!interrupted.shown) con.put("^C");
                con.put("\n\t¡OPERACION CANCELADA!\n");
            }
            if (!settings.extra) continue;
            con.put("\n\n");
            con.put(kSelect);
        } else {
            con.put("\n\t¡OPCION INVALIDA!\n\n");
            con.put("DEBE SELECCIONAR UNA OPCION:\n\n");
        }
        con.put(option_list);
    }
}

// Writes a failure to standard error, its words within `width` columns (0:
// on one line); if standard error is gone, nothing more can be said.
void tell_failure(const std::string& what, int width = 0) {
    console::platform::write_error(console::wrapped_words(what, "detcomplejos: ", "", width) + "\n");
}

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
            tell_failure(write_failure(e));
        }
    } catch (const std::system_error& e) {
        tell_failure(e.what());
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

// Returns the time now, as the report's title gives it.
std::string now() {
    const std::time_t t = std::time(nullptr);
    char text[40] = "";
    if (const std::tm* utc = t == -1 ? nullptr : std::gmtime(&t))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", utc);
    return text;
}

// Returns the exit status of a run on `con` with `settings`, its report into
// `report_file` where there is one.
int run(console::Console& con, const shell::Settings& settings, console::ReportFile* report_file) {
    const dialogue::Display display(settings);
    dialogue::Report report(report_file, con, display, settings, report_file ? now() : std::string());
    std::string failure;
    try {
        try {
            const dialogue::Context context{con, display, report, settings};
            if (settings.doubles) key_loop<double>(context);
            else key_loop<float>(context);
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
    if (!failure.empty()) tell_failure(failure, settings.line_width());
    return failure.empty() && !report.failed() ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Returns how the console answers for a run with `settings`: with --extra
// Ctrl+C cancels the operation, a key of two codes comes as one, and a
// rejection quotes the token and says why.
console::Behavior console_behavior(const settings::Settings& settings) {
    return {settings.extra ? console::Interrupt::cancels : console::Interrupt::ends_run, settings.extra,
            settings.extra, settings.line_width()};
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::error_code error = console::platform::open_closed_standard_streams()) {
        tell_failure("no se puede abrir el dispositivo nulo en un descriptor estandar cerrado: " + error.message());
        return EXIT_FAILURE;
    }
    console::platform::set_up_arithmetic();
    const auto parsed = shell::parse_options(argc, argv, std::getenv(shell::kOptionsVariable));
    if (const auto* bad = std::get_if<shell::BadArgument>(&parsed)) return refuse(*bad);
    if (const auto* usage = std::get_if<shell::Usage>(&parsed)) return answer(*usage);
    const shell::Settings& settings = std::get<shell::Settings>(parsed);
    std::optional<console::ReportFile> report_file;
    try {
        if (!settings.report.empty()) report_file.emplace(settings.report);
    } catch (const std::system_error& e) {
        tell_failure("no se puede abrir el informe " + settings.report + ": " + e.code().message());
        return 2;
    }
    try {
        const console::Behavior behavior = console_behavior(settings);
        console::platform::Host host(console::platform::Host::Use::dialogue, behavior.interrupt);
        console::Console con(host, host, behavior);
        dialogue::join_notation(con);
        return run(con, settings, report_file ? &*report_file : nullptr);
    } catch (const std::system_error& e) {
        tell_failure(e.what());
        return EXIT_FAILURE;
    }
}
