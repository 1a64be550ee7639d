// detcomplejos: the start-up screen, the key loop and its dispatch.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "complex/cramer.hpp"
#include "complex/determinant2.hpp"
#include "complex/determinant3.hpp"
#include "complex/division.hpp"
#include "complex/storage.hpp"
#include "console/console.hpp"
#include "console/encoding.hpp"
#include "dialogue/usage.hpp"

namespace {

constexpr std::string_view kOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ns)SALIR";

struct Option {
    unsigned char key;
    void (*run)(console::Console&, complex::Storage&);
};

constexpr Option kOptions[] = {
    {'a', complex::option_a},
    {'b', complex::option_b},
    {'c', complex::option_c},
    {'d', complex::option_d},
};

constexpr unsigned char kQuit = 's';

// Returns the operation that `key` selects, or nullptr for an invalid key.
const Option* option_for(unsigned char key) {
    for (const Option& option : kOptions)
        if (option.key == key) return &option;
    return nullptr;
}

// Runs the calculator until "s" or the end of the keys.
void key_loop(console::Console& con, complex::Storage& s) {
    con.clrscr();
    con.put("\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n");
    con.put("SELECCIONE LA OPERACION DESEADA:\n\n");
    con.put(kOptionList);
    for (;;) {
        const int key = con.getch();
        if (key == console::kEndOfInput) return;
        s.sl = static_cast<unsigned char>(key);
        if (s.sl == kQuit) return;
        if (const Option* option = option_for(s.sl)) {
            option->run(con, s);
        } else {
            con.put("\n\t¡OPCION INVALIDA!\n\n");
            con.put("DEBE SELECCIONAR UNA OPCION:\n\n");
            con.put(kOptionList);
        }
    }
}

// Writes `bytes` to `fd`; returns 0, or the errno of the failure.
int write_to(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (n == 0) return EIO;
        else if (errno != EINTR) return errno;
    }
    return 0;
}

// Writes one line about a failure to standard error; if standard error is
// gone, nothing more can be said.
void report(const std::string& what) { write_to(STDERR_FILENO, "detcomplejos: " + what + "\n"); }

// Returns the exit status of answering `usage`, in the messages' language.
int answer(dialogue::Usage usage) {
    const bool spanish =
        dialogue::spanish_messages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    console::Encoder encoder(console::Encoder::locale_codeset());
    const int error = write_to(STDOUT_FILENO, encoder.encode(dialogue::usage_text(usage, spanish)));
    if (error == 0) return EXIT_SUCCESS;
    if (error == EPIPE) {  // the reader went away, as with any other output
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    report(std::string("no se puede escribir la salida: ") + std::strerror(error));
    return EXIT_FAILURE;
}

// Returns the message for an output error, or dies quietly by SIGPIPE when
// the reader went away.
std::string output_failure(console::Console& con, const console::OutputError& e) {
    if (e.error == EPIPE) con.die_by(SIGPIPE);
    return std::string("no se puede escribir la salida: ") + std::strerror(e.error);
}

// Returns the exit status of a run on `con`.
int run(console::Console& con) {
    complex::Storage storage{};
    std::string failure;
    try {
        try {
            key_loop(con, storage);
        } catch (const console::InputEnded& e) {
            failure = "la entrada termino antes de completar los datos de la operacion (falta " + e.missing + ")";
        }
        con.flush();  // what was shown before the end, too
        con.end_open_line();
    } catch (const console::OutputError& e) {
        failure = output_failure(con, e);
    }
    if (!con.restore_terminal() && failure.empty())
        failure = std::string("no se puede restaurar la terminal: ") + std::strerror(errno);
    if (failure.empty()) return EXIT_SUCCESS;
    report(failure);
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (const auto usage = dialogue::usage_asked(argv[1])) return answer(*usage);
    }
    try {
        console::Console con;
        return run(con);
    } catch (const std::system_error& e) {
        report(e.what());
        return EXIT_FAILURE;
    }
}
