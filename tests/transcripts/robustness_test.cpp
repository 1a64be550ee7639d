// Bad input, output faults, terminal faults and signals: the calculator keeps
// working or ends cleanly, and never reports a failure as success.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::Finished;
using testing_support::on_screen;
using testing_support::PtySession;
using testing_support::run_piped;
using testing_support::RunOptions;
using testing_support::same_settings;

const std::string kInputEnded =
    "detcomplejos: la entrada termino antes de completar los datos de la operacion (falta la parte ";
const std::string kOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ns)SALIR";
const std::string kInvalid = "\n\t¡OPCION INVALIDA!\n\nDEBE SELECCIONAR UNA OPCION:\n\n" + kOptionList;

// Returns one random piece of a hostile script.
std::string random_piece(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        "a", "b", "c", "d", "s", "x", "S", "1", "-2.5", "3e4", "1e-50", "+.5", "7.", "0", "-0", "16777217",
        "abc", "3,5", "4j", "1.5.2", "nan", "inf", "0x10", "1e99", "--1", ".", "e", std::string(1, '\0'),
        "\xff", "\x1b", "\x1b[A", "\xc3\xb1", "\xe2\x82\xac", "\xc3", "\x80", " ", "  ", "\n", "\t", "\r\n",
        "\n\n\n"};
    const unsigned choice = random() % 100;
    if (choice < 2) return std::string(random() % 200000, "x7"[random() % 2]);  // a very long token
    if (choice < 4) return std::to_string(random()) + "." + std::to_string(random()) + "e-" + std::to_string(random() % 60);
    return pieces[random() % pieces.size()];
}

TEST(HostileScripts, EndCleanlyWithAnHonestStatus) {
    std::mt19937 random(20261222);
    int runs = 0;
    for (; runs < 300; ++runs) {
        std::string script;
        for (int n = 1 + static_cast<int>(random() % 300); n > 0; --n) {
            script += random_piece(random);
            if (random() % 3) script += ' ';
        }
        RunOptions options;
        options.keep_output = false;
        const Finished f = run_piped(script, options);
        ASSERT_FALSE(f.timed_out) << "run " << runs;
        ASSERT_EQ(f.signal, 0) << "run " << runs;
        if (f.exit_code == 0) {
            ASSERT_EQ(f.err, "") << "run " << runs;
        } else {
            ASSERT_EQ(f.exit_code, 1) << "run " << runs;
            ASSERT_TRUE(f.err.starts_with(kInputEnded) && f.err.ends_with(")\n")) << "run " << runs << ": " << f.err;
        }
    }
    RecordProperty("runs", runs);
}

// ---------------------------------------------------------------------------
// Output faults.

TEST(OutputFaults, FullDiskIsAFailure) {
    const Finished f = testing_support::run_to_file("c 1 2 3 4 s", "/dev/full");
    EXPECT_EQ(f.exit_code, 1);
    EXPECT_EQ(f.err, "detcomplejos: no se puede escribir la salida: No space left on device\n");
}

TEST(OutputFaults, AReaderThatGoesAwayEndsTheProgramPromptly) {
    std::string work;
    for (int n = 0; n < 200000; ++n) work += "c 1 2 3 4\n";
    RunOptions options;
    options.close_output_after = 100;
    options.limit = 10s;
    const Finished f = run_piped(work, options);
    EXPECT_FALSE(f.timed_out);
    EXPECT_EQ(f.signal, SIGPIPE);
    EXPECT_LT(f.cpu_seconds, 2.0);
}

// With SIGPIPE ignored by the caller, a reader's going away is a write
// failure like any other: reported, status 1.
TEST(OutputFaults, AReaderThatGoesAwayWithSigpipeIgnoredIsReported) {
    std::string work;
    for (int n = 0; n < 200000; ++n) work += "c 1 2 3 4\n";
    RunOptions options;
    options.close_output_after = 100;
    options.sigpipe_ignored = true;
    const Finished f = run_piped(work, options);
    EXPECT_FALSE(f.timed_out);
    EXPECT_EQ(f.signal, 0);
    EXPECT_EQ(f.exit_code, 1);
    EXPECT_EQ(f.err, "detcomplejos: no se puede escribir la salida: Broken pipe\n");
}

// ---------------------------------------------------------------------------
// Memory stays bounded.

class Memory : public testing::Test {
protected:
    void SetUp() override {
        RunOptions options;
        options.count_own_memory = true;
        baseline_kb = run_piped("s", options).max_rss_kb;
        ASSERT_GT(baseline_kb, 0);
    }
    // Expects a run to use little more memory than one that only presses "s".
    void expect_bounded(const Finished& f) const {
        EXPECT_FALSE(f.timed_out);
        EXPECT_LT(f.max_rss_kb, baseline_kb + baseline_kb / 10 + 1024) << "baseline " << baseline_kb << " kB";
    }
    long baseline_kb = 0;
};

TEST_F(Memory, ThreeMegabytesOfWorkOnOneLine) {
    std::string line;
    while (line.size() < 3'000'000) line += "c 1 2 3 4 x ";
    RunOptions options;
    options.keep_output = false;
    options.count_own_memory = true;
    options.limit = 120s;
    const Finished f = run_piped(line + "s", options);
    EXPECT_EQ(f.exit_code, 0);
    EXPECT_GT(f.out_size, line.size());
    expect_bounded(f);
}

TEST_F(Memory, TwentyMegabyteTokenIsRejectedAndTheRunGoesOn) {
    const std::string input = "c 1 " + std::string(20'000'000, 'x') + " 5\n2 3 4 s";
    RunOptions options;
    options.count_own_memory = true;
    options.limit = 60s;
    const Finished f = run_piped(input, options);
    EXPECT_EQ(f.exit_code, 0);
    EXPECT_NE(f.out.find("¡NUMERO INVALIDO!"), std::string::npos);
    EXPECT_TRUE(f.out.ends_with("Division = 0.44   0.08 j"));
    expect_bounded(f);
}

// ---------------------------------------------------------------------------
// Terminal faults.

const std::string kStart = "\x1b[H\x1b[2J\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n"
                           "SELECCIONE LA OPERACION DESEADA:\n\n" + kOptionList;
const std::string kDividend = "\nDivision\nEscriba el numerador/dividendo:\n";
const std::string kDivisor = "Escriba el denominador/divisor:\n";

TEST(TerminalFaults, HangUpAtAKeyReadEndsTheRun) {
    PtySession term;
    term.wait_for(on_screen(kStart));
    term.hang_up();
    EXPECT_EQ(term.wait_status(5s), -SIGHUP);
}

TEST(TerminalFaults, HangUpWithSighupIgnoredEndsTheRunWithoutSpinning) {
    for (const char* keys : {"", "c"}) {  // at a key read, and at a numeric read
        testing_support::PtyOptions options;
        options.hangup_ignored = true;
        PtySession term(options);
        term.wait_for(on_screen(kStart));
        if (*keys) {
            term.press(keys);
            term.wait_for(on_screen(kDividend));
        }
        term.hang_up();
        const int status = term.wait_status(5s);
        EXPECT_TRUE(status == 0 || status == 1) << keys << ": status " << status;
        EXPECT_LT(term.cpu_seconds(), 0.5) << keys;
    }
}

TEST(TerminalFaults, AReaderThatGoesAwayEndsTheProgramWithTheTerminalRestored) {
    testing_support::PtyOptions options;
    options.output_to_pipe = true;
    PtySession term(options);
    term.wait_for_piped("s)SALIR");  // key mode is on from here
    term.close_output_pipe();
    term.press("x");  // its answer finds no reader
    EXPECT_EQ(term.wait_status(5s), -SIGPIPE);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

TEST(TerminalFaults, WindowResizeChangesNothing) {
    PtySession term;
    term.wait_for(on_screen(kStart));
    term.resize(40, 100);  // at a key read
    term.press("x");
    EXPECT_EQ(term.wait_for(on_screen(kInvalid)), on_screen(kInvalid));
    term.press("c");
    term.wait_for(on_screen(kDividend));
    term.type_line("1 ");
    term.resize(30, 90);  // in the middle of a numeric read
    term.type("2\n");
    term.wait_for(on_screen(kDivisor));
    term.type_line("3 4\n");
    term.wait_for("Division = 0.44   0.08 j");
    term.press("s");
    EXPECT_EQ(term.wait_status(), 0);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

TEST(TerminalFaults, TerminationSignalsInEitherModeRestoreTheTerminal) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        for (bool in_line_mode : {false, true}) {
            PtySession term;
            term.wait_for(on_screen(kStart));
            if (in_line_mode) {
                term.press("c");
                term.wait_for(on_screen(kDividend));
                term.type_line("1 2");
            } else {
                term.wait_mode(true);
            }
            term.send_signal(signal);
            EXPECT_EQ(term.wait_status(), -signal) << signal << " " << in_line_mode;
            EXPECT_TRUE(same_settings(term.settings(), term.settings_before())) << signal << " " << in_line_mode;
        }
    }
}

// A stack too small for a deep expression (the system's limit lowered): the
// fault's handler still has room, and the terminal is put back.
TEST(TerminalFaults, AStackOverflowRestoresTheTerminal) {
    testing_support::PtyOptions options;
    options.args = {"-x"};
    options.stack_kb = 96;
    PtySession term(options);
    term.press("v");
    term.wait_for("Escriba el valor:");
    term.type_line(std::string(100, '(') + "1" + std::string(100, ')') + "\n");
    EXPECT_EQ(term.wait_status(), -SIGSEGV);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

// Random keystrokes and numbers typed step by step: the program answers each
// and is still running when "s" is typed at last.
TEST(TerminalFaults, RandomTypingKeepsTheProgramAlive) {
    std::mt19937 random(7);
    const std::vector<std::string> invalid_keys = {"x", "Q", "\r", "\x03", "\x1a", "\x13", "\x1b", "\xc3\xb1",
                                                   "9", "\x7f", "\x1b[1;5A", "\x1bOQ"};
    // Each draw in a statement of its own: every compiler types the same.
    auto number = [&] {
        const int whole = static_cast<int>(random() % 2001) - 1000;
        return std::to_string(whole) + "." + std::to_string(random() % 100);
    };
    // The numbers break lines at random, and end the last one: no empty line
    // is left over to reach the menu as a key.
    auto numbers = [&](int n) {
        std::string line;
        for (int k = 0; k < n; ++k) {
            if (k > 0) line += random() % 4 ? " " : "\n";
            line += number();
        }
        return line + "\n";
    };
    int keystrokes = 0;
    for (int session = 0; session < 8; ++session) {
        PtySession term;
        term.wait_for(on_screen(kStart));
        for (int step = 0; step < 12; ++step) {
            std::string typed;
            switch (random() % 6) {
            case 0:
            case 1: {
                const std::string& key = invalid_keys[random() % invalid_keys.size()];
                typed = key;
                term.press(key);
                term.wait_for(on_screen(kInvalid));
                if (key.size() > 1 && key[0] == '\x1b') term.wait_for(on_screen(kInvalid));  // two codes
                break;
            }
            case 2:
                typed = "c" + numbers(4);
                term.press("c");
                term.wait_for(on_screen(kDividend));
                term.type_line(typed.substr(1));
                term.wait_for("Division = ");
                break;
            case 3:
                typed = "c1 abc 5\n2 3 4\n";
                term.press("c");
                term.wait_for(on_screen(kDividend));
                term.type_line("1 abc 5\n");
                term.wait_for(on_screen("del numerador:\n"));
                term.type_line("2 3 4\n");
                term.wait_for("Division = 0.44   0.08 j");
                break;
            case 4:
                typed = "a" + numbers(8);
                term.press("a");
                term.wait_for("etc):");
                term.type_line(typed.substr(1));
                term.wait_for("Determinante=");
                break;
            case 5: {
                const std::string pause = invalid_keys[random() % invalid_keys.size()];
                typed = "d" + numbers(24) + pause;
                term.press("d");
                term.wait_for("etc):");
                term.type_line(numbers(18));
                term.wait_for("independientes:");
                term.type_line(numbers(6));
                term.wait_for("Determinante 3=");
                term.press(pause);
                term.wait_for("RESULTADOS");
                if (pause == "\x1b[1;5A" || pause == "\x1bOQ") {  // the second code is a key of its own
                    term.wait_for(on_screen(kInvalid));
                }
                break;
            }
            }
            keystrokes += static_cast<int>(typed.size());
            ASSERT_TRUE(term.alive()) << "session " << session << " step " << step;
        }
        term.press("x");
        term.wait_for(on_screen(kInvalid));
        term.press("s");
        EXPECT_EQ(term.wait_status(), 0);
        EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
    }
    RecordProperty("keystrokes", keystrokes);
}

// ---------------------------------------------------------------------------
// Report faults: the report never takes a standard stream's place, a pipe
// that stops it ends nothing, and an operation reaches it whole or not at all.

class ReportFaults : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/detcomplejos-report-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the path of `name` in the test's folder.
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Returns a FIFO made at `name`, its reading end open without blocking.
    int fifo_reader(const std::string& name) const {
        EXPECT_EQ(mkfifo(path(name).c_str(), 0600), 0);
        const int fd = open(path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        return fd;
    }

    // Returns what `fd` gives within `limit`, until `text` came (or its end, for "").
    static std::string read_until(int fd, std::string_view text, std::chrono::milliseconds limit = 10s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::string got;
        while (text.empty() || got.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            char buffer[4096];
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                ADD_FAILURE() << "no \"" << text << "\" from the report; got \"" << got << "\"";
                break;
            }
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n == 0 && text.empty()) break;
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EAGAIN) break;  // a FIFO without a writer yet reads 0 too
        }
        return got;
    }

    // Returns the text of the file `name`.
    std::string text_of(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Writes `text` to the file `name`.
    void write_file(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::string dir_;
};

// A report that would block, or that would mix with the dialogue's input
// or output, is refused before the start screen, the file untouched.
TEST_F(ReportFaults, AReportThatCannotBeWrittenApartIsRefusedAtOnce) {
    const std::string script = "c 1 2 3 4 s";
    write_file("sesion.txt", script);
    write_file("salida.txt", "");
    EXPECT_EQ(mkfifo(path("sin-lector").c_str(), 0600), 0);
    const struct {
        std::string report, reason;
        const char* input;   // standard input from this file of the folder, or nullptr
        const char* output;  // standard output to this file of the folder, or nullptr
    } cases[] = {
        {path("sin-lector"), "No such device or address", nullptr, nullptr},
        {path("sesion.txt"), "es el mismo archivo que la entrada estandar", "sesion.txt", nullptr},
        {path("salida.txt"), "es el mismo archivo que la salida estandar", nullptr, "salida.txt"},
        {"/dev/stdout", "es el mismo archivo que la salida estandar", nullptr, nullptr},
        {"/dev/stderr", "es el mismo archivo que la salida de errores", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        RunOptions options;
        options.args = {"--report=" + c.report};
        options.limit = 10s;
        if (c.input) options.input_fd = open(path(c.input).c_str(), O_RDONLY | O_CLOEXEC);
        if (c.output) options.output_fd = open(path(c.output).c_str(), O_WRONLY | O_CLOEXEC);
        const Finished f = run_piped(script, options);
        for (const int fd : {options.input_fd, options.output_fd})
            if (fd >= 0) close(fd);
        EXPECT_FALSE(f.timed_out) << c.report;
        EXPECT_EQ(f.exit_code, 2) << c.report;
        EXPECT_EQ(f.out, "") << c.report;
        EXPECT_EQ(f.err, "detcomplejos: no se puede abrir el informe " + c.report + ": " + c.reason + "\n");
    }
    EXPECT_EQ(text_of("sesion.txt"), script);
    EXPECT_EQ(text_of("salida.txt"), "");
}

// A standard descriptor closed at the start is no place for the report:
// the report holds its own title only, and a closed output is a failed
// write.
TEST_F(ReportFaults, AClosedStandardDescriptorIsNoPlaceForTheReport) {
    const struct {
        int closed;
        std::string script, err;
    } cases[] = {
        {0, "c 1 2 3 4 s", "detcomplejos: read: Bad file descriptor\n"},
        {1, "c 1 2 3 4 s", "detcomplejos: no se puede escribir la salida: Bad file descriptor\n"},
        {2, "c 1 2 3", ""},  // the input ends early: the message is lost, not in the report
    };
    for (const auto& c : cases) {
        RunOptions options;
        options.args = {"--report=" + path("informe.md")};
        options.closed = {c.closed};
        const Finished f = run_piped(c.script, options);
        EXPECT_EQ(f.exit_code, 1) << c.closed;
        EXPECT_EQ(f.err, c.err) << c.closed;
        const std::string report = text_of("informe.md");
        EXPECT_TRUE(report.starts_with("# Informe de detcomplejos\n\nFecha: ")) << c.closed << ": " << report;
        EXPECT_EQ(report.find("\n", report.find("Fecha: ")), report.size() - 1) << c.closed << ": " << report;
    }
}

// A pipe whose reader went away makes a failed write of the report: told
// once, the run goes on to its end with status 1, in a script as at a
// terminal.
TEST_F(ReportFaults, AReportWhoseReaderWentAwayIsToldOnceAndTheRunGoesOn) {
    const std::string told = "detcomplejos: no se puede escribir el informe " + path("f") + ": Broken pipe\n";
    for (const bool at_terminal : {false, true}) {
        std::filesystem::remove(path("f"));
        const int reader = fifo_reader("f");
        testing_support::PtyOptions options;
        options.args = {"--report=" + path("f")};
        options.input_from_pipe = options.output_to_pipe = !at_terminal;
        PtySession term(options);
        // Divides 1+2j by 3+4j, as typed or as a script; returns what the
        // terminal showed meanwhile.
        auto divide = [&]() -> std::string {
            if (!at_terminal) {
                term.feed("c 1 2 3 4\n");
                term.wait_for_piped("Division = 0.44   0.08 j");
                return "";
            }
            term.press("c");
            std::string shown = term.wait_for(on_screen(kDividend));
            term.type_line("1 2\n");
            shown += term.wait_for(on_screen(kDivisor));
            term.type_line("3 4\n");
            return shown + term.wait_for("Division = 0.44   0.08 j");
        };
        divide();
        read_until(reader, "\\frac");  // the first division reached the report
        close(reader);
        std::string screen = divide() + divide();
        if (at_terminal) term.press("s");
        else term.feed("s");
        EXPECT_EQ(term.wait_status(), 1) << at_terminal;
        screen += term.wait_for_end();
        const std::size_t at = screen.find(on_screen(told));
        EXPECT_NE(at, std::string::npos) << at_terminal << ": " << screen;
        EXPECT_EQ(screen.find(on_screen(told), at + 1), std::string::npos) << at_terminal << ": " << screen;
    }
}

// A system of eight equations with -p: its working is over 16 KiB, more
// than a pipe of 4 KiB holds. A SIGTERM while it is written waits until it
// is whole, and it is the file's working byte for byte.
TEST_F(ReportFaults, AnOperationReachesAPipeWholeWhenTheRunIsEndedMidway) {
    std::string system = "g 8";
    for (int k = 0; k < 8 * 9 * 2; ++k) system.append(1, ' ').append(std::to_string(k % 7 + 1)).append(".").append(std::to_string(k % 10));
    system += " k";
    RunOptions whole;
    whole.args = {"-x", "-p", "--report=" + path("whole.md")};
    ASSERT_EQ(run_piped(system + " s", whole).exit_code, 0);
    const std::string file = text_of("whole.md");
    const std::string working = file.substr(file.find("\n## 1."));
    ASSERT_GT(working.size(), 16384u);

    // The pipe's name is the file's without its extension: the diagram each
    // links is named alike.
    const int reader = fifo_reader("whole");
    ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
    testing_support::PtyOptions options;
    options.args = {"-x", "-p", "--report=" + path("whole")};
    options.input_from_pipe = options.output_to_pipe = true;
    PtySession term(options);
    term.feed(system + "\n");
    std::string got = read_until(reader, "\n## 1.");  // the working is being written
    term.send_signal(SIGTERM);
    got += read_until(reader, "");
    close(reader);
    EXPECT_EQ(term.wait_status(), -SIGTERM);
    ASSERT_NE(got.find("\n## 1."), std::string::npos);
    EXPECT_EQ(got.substr(got.find("\n## 1.")), working);
}

// Each operation reaches a file in one write: a kill at any moment leaves
// every operation completed, and none in part.
TEST_F(ReportFaults, EachOperationReachesAFileInOneWrite) {
    if (access("/usr/bin/strace", X_OK) != 0 || getenv("DETCOMPLEJOS_LAUNCHER"))
        GTEST_SKIP() << "no strace, or a launcher already";
    std::string script = "g 8";
    for (int k = 0; k < 8 * 9 * 2; ++k) script.append(1, ' ').append(std::to_string(k % 5 + 1));
    script += " k d 1 0 1 0 1 0  0 0 2 0 5 0  2 0 5 0 -1 0  6 0 -4 0 27 0 k c 1 2 3 4 s";
    const std::string trace = path("trace");
    setenv("DETCOMPLEJOS_LAUNCHER", ("/usr/bin/strace -f -qq -e trace=write -e signal=none -o " + trace).c_str(), 1);
    RunOptions options;
    options.args = {"-x", "-p", "--report=" + path("informe.md")};
    // The leak checker cannot run under a tracer.
    const char* sanitizer = getenv("ASAN_OPTIONS");
    options.env = testing_support::test_environment(
        {std::string("ASAN_OPTIONS=").append(sanitizer ? sanitizer : "").append(":detect_leaks=0")});
    const Finished f = run_piped(script, options);
    unsetenv("DETCOMPLEJOS_LAUNCHER");
    EXPECT_EQ(f.exit_code, 0) << f.err;
    // The writes of the title, then of each operation: "write(FD, ...) = N".
    std::istringstream lines(text_of("trace"));
    std::string fd;
    std::vector<std::size_t> sizes;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t call = line.find("write(");
        if (call == std::string::npos) continue;
        if (fd.empty() && line.find("\"# Informe") != std::string::npos)
            fd = line.substr(call, line.find(',', call) - call + 1);
        if (!fd.empty() && line.compare(call, fd.size(), fd) == 0)
            sizes.push_back(std::stoul(line.substr(line.rfind("= ") + 2)));
    }
    const std::string report = text_of("informe.md");
    ASSERT_EQ(sizes.size(), 4u) << text_of("trace");
    std::size_t at = 0;
    for (const std::size_t size : sizes) {
        EXPECT_TRUE(at == 0 || report.compare(at, 4, "\n## ") == 0) << at;
        at += size;
    }
    EXPECT_EQ(at, report.size());
}

}  // namespace
