#include "shell/run.hpp"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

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
#include "shell/manner.hpp"
#include "shell/option_table.hpp"
#include "shell/options.hpp"
#include "shell/usage.hpp"

namespace shell {
namespace {

// An operation of the menu: its key, its line in the menu, the heading that
// its dialogue writes first, and its dialogue on values stored as `T`;
// whether only --extra offers it, and its heading without --extra where
// that differs.
template <class T>
struct Operation {
    unsigned char key;
    std::string_view menu_line;
    std::string_view heading;
    void (*run)(const dialogue::Context&, dialogue::Session<T>&, std::string_view heading);
    bool extra = false;
    std::string_view plain_heading = {};

    // Returns the heading that the dialogue writes, with or without --extra.
    std::string_view heading_for(bool extra_given) const {
        return extra_given || plain_heading.empty() ? heading : plain_heading;
    }
};

template <class T>
constexpr Operation<T> kOperations[] = {
    {'a', "a)Determinante 2x2.", "\na) Determinante 2x2.", dialogue::determinant_2x2<T>},
    {'b', "b)Determinante 3x3.", "\nb) Determinante 3x3.", dialogue::determinant_3x3<T>},
    {'c', "c)Division de rectangulares.", "\nDivision\n", dialogue::division<T>},
    // d's heading names it by its own key only with --extra.
    {'d', "d)Resolucion de un sistema de 3x3", "\nd) 3 ecuaciones con 3 incognitas.", dialogue::system_3x3<T>, false,
     "\nb) 3 ecuaciones con 3 incognitas."},
    {'e', "e)Resolucion de un sistema de 2x2", "\ne) 2 ecuaciones con 2 incognitas.", dialogue::system_2x2<T>, true},
    {'f', "f)Determinante de orden n (2 a 8)", "\nf) Determinante de orden n.", dialogue::determinant_of_order_n<T>,
     true},
    {'g', "g)Resolucion de un sistema de n ecuaciones (2 a 8)", "\ng) n ecuaciones con n incognitas.",
     dialogue::system_of_order_n<T>, true},
    {'r', "r)Repetir el ultimo sistema con otros terminos", "\nr) Otros terminos independientes del ultimo sistema.",
     dialogue::system_with_other_terms<T>, true},
    {'m', "m)Cambiar un elemento del ultimo sistema", "\nm) Cambiar un elemento del ultimo sistema.",
     dialogue::system_with_changed_element<T>, true},
    {'n', "n)Resolver de nuevo el ultimo sistema con los nombres actuales",
     "\nn) El ultimo sistema con los nombres actuales.\n", dialogue::system_with_current_names<T>, true},
    {'v', "v)Valor de una expresion", "\nv) Valor de una expresion.", dialogue::value<T>, true},
};

constexpr unsigned char kQuit = 's';
constexpr unsigned char kWholeMenu = '?';  // with --extra, the whole menu again
constexpr std::string_view kQuitLine = "s)SALIR";
constexpr std::string_view kSelect = "SELECCIONE LA OPERACION DESEADA:\n\n";
constexpr int kInterruptKey = 3;          // Ctrl+C
constexpr int kEndOfTransmissionKey = 4;  // Ctrl+D

// Returns `line` within `width` columns (0: as it is), its words on more
// lines where it is wider.
std::string within(std::string_view line, int width) { return console::wrapped_words(line, "", "  ", width); }

// Returns the menu within `width` columns: a line for each operation
// offered, and the one that ends the run.
template <class T>
std::string menu(bool extra, int width) {
    std::string lines;
    for (const Operation<T>& operation : kOperations<T>)
        if (extra || !operation.extra) lines += within(operation.menu_line, width) + "\n";
    return lines + std::string(kQuitLine);
}

// Returns the start's title within `width` columns: after a tab where it fits.
std::string title(int width) {
    constexpr std::string_view kTitle = "......OPERACIONES CON DETERMINANTES COMPLEJOS......";
    constexpr int kTabbedWidth = 8 + static_cast<int>(kTitle.size());
    const bool fits = width == 0 || width >= kTabbedWidth;
    std::string text(fits ? "\n\t" : "\n");
    text.append(fits ? std::string(kTitle) : console::wrapped_words(kTitle, "", "", width));
    return text.append("\n\n");
}

// Returns the one-line list of the keys offered, which follows each
// operation with --extra: "Opcion (a b c ... s):".
template <class T>
std::string key_list(bool extra) {
    std::string keys;
    for (const Operation<T>& operation : kOperations<T>)
        if (extra || !operation.extra) keys += std::string(1, static_cast<char>(operation.key)) + " ";
    return "Opcion (" + keys + static_cast<char>(kQuit) + "):";
}

// Returns the operation that `key` selects, or nullptr for an invalid key.
template <class T>
const Operation<T>* operation_for(unsigned char key, bool extra) {
    for (const Operation<T>& operation : kOperations<T>)
        if (operation.key == key && (extra || !operation.extra)) return &operation;
    return nullptr;
}

// Returns the key that `key` acts as: with --extra the upper-case letters of
// the operations and of "s" act as their lower-case ones.
template <class T>
unsigned char acting_key(unsigned char key, bool extra) {
    if (!extra || key < 'A' || key > 'Z') return key;
    const auto lower = static_cast<unsigned char>(key - 'A' + 'a');
    return lower == kQuit || operation_for<T>(lower, extra) ? lower : key;
}

// Runs `operation` in `session`; Ctrl+C in a list or at the pause cancels it.
template <class T>
void run_operation(const Operation<T>& operation, const dialogue::Context& context, dialogue::Session<T>& session,
                   bool extra) {
    try {
        operation.run(context, session, operation.heading_for(extra));
    } catch (const console::Interrupted& interrupted) {
        context.con.discard_typed();
        if (!interrupted.shown) context.con.put("^C");
        context.con.put("\n\t¡OPERACION CANCELADA!\n");
    }
}

// Runs the calculator, its values stored as `T`, until "s" or the end of
// the keys, its menu within `width` columns (0: no limit).
template <class T>
void key_loop(const dialogue::Context& context, bool extra, int width) {
    console::Console& con = context.con;
    const std::string option_list = menu<T>(extra, width);
    const std::string keys_offered = key_list<T>(extra);
    dialogue::Session<T> session;
    con.clear_screen();
    con.put(title(width));
    con.put(kSelect);
    con.put(option_list);
    for (;;) {
        const int key = con.read_key();
        if (key == console::kEndOfInput) return;
        // With the extra operations, Ctrl+C at the menu ends the run as it
        // ends a program, and Ctrl+D as s does.
        if (extra && con.at_terminal() && key == kInterruptKey) con.die_of_interrupt();
        if (extra && con.at_terminal() && key == kEndOfTransmissionKey) return;
        const unsigned char acting = acting_key<T>(static_cast<unsigned char>(key), extra);
        if (acting == kQuit) return;
        if (const Operation<T>* operation = operation_for<T>(acting, extra)) {
            run_operation(*operation, context, session, extra);
            if (!extra) continue;
            // The whole menu came at the start: a line of its keys is enough.
            con.put("\n\n");
            con.put(keys_offered);
            continue;
        }
        if (extra && acting == kWholeMenu) {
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
    console::platform::write_error_text(console::wrapped_words(what, "detcomplejos: ", "", width) + "\n");
}

// Returns whether the messages' locale is Spanish.
bool messages_in_spanish() {
    // Without a word from the environment, the system's own setting.
    const char* lang = std::getenv("LANG");
    const std::string system = lang && *lang ? "" : console::platform::user_language();
    return spanish_messages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                      system.empty() ? lang : system.c_str());
}

// Returns the message of a failed write of the output.
std::string write_failure(const console::OutputError& e) {
    return "no se puede escribir la salida: " + e.error.message();
}

// Returns the exit status of answering `usage`, in the messages' language.
int answer(Usage usage) {
    try {
        console::platform::Host host(console::platform::Host::Use::output_only);
        console::Encoder encoder(host.output_codeset());
        try {
            host.write(encoder.encode(usage_text(usage, messages_in_spanish())));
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

// Returns `typed`, a word of the command line or the environment, in UTF-8,
// each byte or character that would not show as itself at standard error
// (a control among them) as "?".
std::string shown(std::string_view typed) {
    const console::Encoder typed_in(console::platform::arguments_codeset()), utf8("UTF-8");
    bool cut = false;
    return console::printable_quote(typed, std::numeric_limits<std::size_t>::max(), typed_in, utf8, cut);
}

// Returns the exit status of a command line the program cannot take.
int refuse(const BadArgument& bad) {
    console::platform::write_error_text("detcomplejos: " + bad_argument_text(bad, shown(bad.argument), messages_in_spanish()) +
                                        "\n");
    return 2;
}

// Returns the message for an output error, or ends quietly when the reader
// went away and that ends a program quietly here.
std::string output_failure(console::Console& con, const console::OutputError& e) {
    if (e.broken_pipe && con.broken_pipe_ends_quietly()) con.die_of_broken_pipe();
    return write_failure(e);
}

// Returns the time now in the local zone, with its offset from UTC, as the
// report's title gives it: "2027-01-05 07:20 +01:00".
std::string now() {
    const std::time_t t = std::time(nullptr);
    if (t == -1) return "";
    std::tm local{}, utc{};
    if (const std::tm* l = std::localtime(&t)) local = *l;
    else return "";
    if (const std::tm* u = std::gmtime(&t)) utc = *u;
    else return "";
    char text[40] = "";
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    // The offset: the local time less UTC's, the day apart at most one.
    int days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1) : local.tm_yday - utc.tm_yday;
    if (days > 1 || days < -1) days = days > 0 ? -1 : 1;  // across a year's end
    const int minutes = days * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    const int size = minutes < 0 ? -minutes : minutes;
    const auto two = [](int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); };
    return std::string(text) + (minutes < 0 ? " -" : " +") + two(size / 60 % 100) + ":" + two(size % 60);
}

// Returns the exit status of a run on `con` with `settings`, its key loop
// and dialogues as `manner` asks, its report into `report_file` where there
// is one.
int run_calculator(console::Console& con, const Settings& settings, const Manner& manner,
                   console::ReportFile* report_file) {
    const dialogue::Display display(settings);
    dialogue::Report report(report_file, con, display, reported_options(settings), settings.title,
                            report_file ? now() : std::string());
    std::string failure;
    try {
        try {
            const dialogue::Context context{con, display, report, manner.conduct};
            if (settings.doubles) key_loop<double>(context, manner.extra, settings.line_width());
            else key_loop<float>(context, manner.extra, settings.line_width());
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

// Returns the exit status of a run with `settings` and `manner` over
// `source` and `sink`, its report into `report_file` where there is one.
int run_on(const Settings& settings, const Manner& manner, console::Source& source, console::Sink& sink,
           console::ReportFile* report_file) {
    console::Console con(source, sink, manner.console);
    dialogue::join_notation(con);
    return run_calculator(con, settings, manner, report_file);
}

}  // namespace

namespace {

// Runs the program with the command line `argc`, `argv`; returns its exit
// status.
int run_command_line(int argc, char** argv) {
    if (const std::error_code error = console::platform::open_closed_standard_streams()) {
        tell_failure("no se puede abrir el dispositivo nulo en un descriptor estandar cerrado: " + error.message());
        return EXIT_FAILURE;
    }
    console::platform::set_up_arithmetic();
    std::vector<std::string> words = console::platform::command_line_words(argc, argv);
    std::vector<char*> utf8_argv;
    for (std::string& word : words) utf8_argv.push_back(word.data());
    utf8_argv.push_back(nullptr);
    const std::optional<std::string> variable = console::platform::environment_variable(kOptionsVariable);
    const auto parsed = parse_options(argc, utf8_argv.data(), variable ? variable->c_str() : nullptr);
    if (const auto* bad = std::get_if<BadArgument>(&parsed)) return refuse(*bad);
    if (const auto* usage = std::get_if<Usage>(&parsed)) return answer(*usage);
    const Settings& settings = std::get<Settings>(parsed);
    std::optional<console::ReportFile> report_file;
    try {
        if (!settings.report.empty()) report_file.emplace(settings.report);
    } catch (const std::system_error& e) {
        tell_failure("no se puede abrir el informe " + shown(settings.report) + ": " + e.code().message());
        return 2;
    }
    try {
        const Manner manner = manner_of(settings);
        console::platform::Host host(console::platform::Host::Use::dialogue, manner.console.interrupt);
        return run_on(settings, manner, host, host, report_file ? &*report_file : nullptr);
    } catch (const std::system_error& e) {
        tell_failure(e.what());
        return EXIT_FAILURE;
    }
}

}  // namespace

int run(int argc, char** argv) {
    const int status = run_command_line(argc, argv);
    // A window of its own closes with the program: its last lines stay
    // until a key.
    console::platform::wait_for_a_key_where_alone(messages_in_spanish() ? "Pulse una tecla para cerrar la ventana"
                                                                        : "Press a key to close the window");
    return status;
}

int run_on(const Settings& settings, console::Source& source, console::Sink& sink) {
    return run_on(settings, manner_of(settings), source, sink, nullptr);
}

}  // namespace shell
