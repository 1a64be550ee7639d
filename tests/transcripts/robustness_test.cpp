// Bad input, output faults, terminal faults and signals: the calculator keeps
// working or ends cleanly, and never reports a failure as success.
#include <gtest/gtest.h>
#include <signal.h>

#include <random>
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

}  // namespace
