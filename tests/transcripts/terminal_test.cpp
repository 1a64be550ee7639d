// The calculator at a real pseudo-terminal: what only a terminal shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <poll.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "support/process.hpp"
#include "support/screen.hpp"

namespace {

using testing_support::on_screen;
using testing_support::PtySession;
using testing_support::same_settings;

const std::string kOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ns)SALIR";
const std::string kStart = "\x1b[H\x1b[2J\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n"
                           "SELECCIONE LA OPERACION DESEADA:\n\n" + kOptionList;
const std::string kInvalid = "\n\t¡OPCION INVALIDA!\n\nDEBE SELECCIONAR UNA OPCION:\n\n" + kOptionList;
const std::string kDividend = "\nDivision\nEscriba el numerador/dividendo:\n";
const std::string kDivisor = "Escriba el denominador/divisor:\n";

// Expects s to end the run with status 0 and the settings of before.
void expect_s_ends(PtySession& term) {
    term.press("s");
    EXPECT_EQ(term.wait_status(), 0);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

// Expects a key answered at once, as in key mode, and s to end the run with
// status 0 and the settings of before.
void expect_a_key_then_s_ends(PtySession& term) {
    term.press("x");
    EXPECT_EQ(term.wait_for(on_screen(kInvalid)), on_screen(kInvalid));
    expect_s_ends(term);
}

// Starts a division at the menu and types `keys` in its line, until they
// are shown.
void type_in_a_division(PtySession& term, const std::string& keys) {
    term.wait_for("s)SALIR");
    term.press("c");
    term.wait_for(on_screen(kDividend));
    term.type(keys);
    term.wait_for(keys);
}

// A session whose start-up screen, `start`, is on the terminal.
class AtTheTerminal : public testing::Test {
protected:
    explicit AtTheTerminal(testing_support::PtyOptions options = {}, std::string start = kStart)
        : term(std::move(options)), start_(std::move(start)) {}

    void SetUp() override { EXPECT_EQ(term.wait_for(on_screen(start_)), on_screen(start_)); }

    // Presses `keys` and expects exactly `answer` in reply.
    void expect_reply(const std::string& keys, const std::string& answer) {
        term.press(keys);
        EXPECT_EQ(term.wait_for(on_screen(answer)), on_screen(answer)) << "keys: " << keys;
    }

    // Ends the run with `key` and expects a clean end: the line ended for the
    // shell's prompt, and the settings of before.
    void expect_clean_end(std::string_view key = "s") {
        term.press(key);
        EXPECT_EQ(term.wait_for_end(), "\r\n");
        EXPECT_EQ(term.wait_status(), 0);
        EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
    }

    // Expects an invalid key not to disturb the numbers left waiting, and the
    // next division to take them as its dividend without waiting for a line.
    void expect_next_division_takes_what_was_left(const std::string& divisor, const std::string& result) {
        term.press("x");
        term.wait_for(on_screen(kInvalid));
        term.press("c");
        EXPECT_EQ(term.wait_for(on_screen(kDivisor)), on_screen(kDividend + kDivisor));
        term.type_line(divisor);
        term.wait_for(result);
    }

    PtySession term;

private:
    std::string start_;
};

TEST_F(AtTheTerminal, KeysAreNotEchoedAndNeedNoEnter) {
    expect_reply("x", kInvalid);
    expect_reply("S", kInvalid);
    expect_clean_end();
}

TEST_F(AtTheTerminal, ControlKeysAreKeys) {
    expect_reply("\r", kInvalid);    // Enter
    expect_reply("\x03", kInvalid);  // Ctrl-C does not stop the program
    expect_reply("\x1a", kInvalid);  // nor does Ctrl-Z
    expect_reply("\x13", kInvalid);  // Ctrl-S stops no output
    expect_reply("\x16", kInvalid);  // Ctrl-V quotes nothing
    expect_clean_end();
}

TEST_F(AtTheTerminal, LoneEscIsAKeyOnceTheShortWaitIsOver) {
    const auto typed = std::chrono::steady_clock::now();
    expect_reply("\x1b", kInvalid);
    EXPECT_LT(std::chrono::steady_clock::now() - typed, std::chrono::milliseconds(1000));
    expect_clean_end();
}

TEST_F(AtTheTerminal, OptionATakesFourPairsAndLeavesTheRest) {
    expect_reply("a", "\na) Determinante 2x2.\nDe elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("1 0 0 0 0 0 1 0 8 2\n");
    term.wait_for(on_screen("Determinante=\t\t  1.00      0.00 j\n"));
    expect_next_division_takes_what_was_left("2 0\n", "Division = 4.00   1.00 j");
    expect_clean_end();
}

TEST_F(AtTheTerminal, FunctionKeyIsTwoCodes) {
    expect_reply("\x1bOP", kInvalid + kInvalid);    // F1: 0, then 0x3B
    expect_reply("\x1b[11~", kInvalid + kInvalid);  // F1 in another spelling
    expect_reply("\xc3\xb1", kInvalid);             // ñ is one key
    expect_clean_end();
}

TEST_F(AtTheTerminal, CtrlF6RunsOptionC) {
    expect_reply("\x1b[17;5~", kInvalid + kDividend);
    term.type_line("1 2\n");
    term.wait_for(on_screen(kDivisor));
    term.type_line("3 4\n");
    term.wait_for("Division = 0.44   0.08 j");
    expect_clean_end();
}

TEST_F(AtTheTerminal, KeysOfOtherTerminals) {
    expect_reply("\x1b[1;7D", kInvalid + kInvalid);  // Ctrl+Alt+Left is Alt+Left: the run goes on
    expect_reply("\x1b" "1", kInvalid + kInvalid);    // Alt+1: one key, 0 and its scan code
    expect_reply("\x1bOq", kInvalid);                // keypad 1 in application mode
    expect_reply("\x1b[17^", kInvalid + kDividend);  // rxvt's Ctrl+F6 runs option c
    term.type_line("1 2\n3 4\n");
    term.wait_for("Division = 0.44   0.08 j");
    expect_clean_end();
}

TEST_F(AtTheTerminal, CtrlLeftEndsTheRun) {
    term.press("\x1b[1;5D");
    EXPECT_EQ(term.wait_for_end(), on_screen(kInvalid + "\n"));
    EXPECT_EQ(term.wait_status(), 0);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

TEST_F(AtTheTerminal, NumbersAreEchoedAndEditable) {
    expect_reply("c", kDividend);
    term.type_line("1 9\x7f" "2\n");  // a typing error, erased
    term.wait_for(on_screen(kDivisor));
    term.type_line("3 4\n");
    term.wait_for("Division = 0.44   0.08 j");
    expect_clean_end();
}

TEST_F(AtTheTerminal, ResultIsOnTheScreenBeforeTheNextKey) {
    expect_reply("c", kDividend);
    term.type_line("1 2\n");
    term.wait_for(on_screen(kDivisor));
    term.type_line("3 4\n");
    // No key follows: the line without its line break must be shown as it is.
    EXPECT_EQ(term.wait_for("Division = 0.44   0.08 j"), on_screen("3 4\nDivision = 0.44   0.08 j"));
    expect_clean_end();
}

TEST_F(AtTheTerminal, NumbersLeftOnALineFeedTheNextRead) {
    expect_reply("c", kDividend);
    term.type_line("1 2 3 4 5 6\n");
    term.wait_for("Division = 0.44   0.08 j");
    // The key read leaves "5 6" waiting for the next division's dividend.
    expect_next_division_takes_what_was_left("1 0\n", "Division = 5.00   6.00 j");
    expect_clean_end();
}

TEST_F(AtTheTerminal, TypeaheadIsKept) {
    // Keys and lines typed before the program asks for them, all at once.
    term.type("c1 2\n3 4\nxc5 6\n1 0\ns");
    term.wait_for("Division = 0.44   0.08 j");
    term.wait_for(on_screen(kInvalid));
    term.wait_for("Division = 5.00   6.00 j");
    EXPECT_EQ(term.wait_status(), 0);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

TEST_F(AtTheTerminal, PauseOfOptionDTakesAKeyFromTheKeyboard) {
    expect_reply("d", "\nb) 3 ecuaciones con 3 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("1 0 1 0 1 0\n0 0 2 0 5 0\n2 0 5 0 -1 0\n");
    term.wait_for(on_screen("\nDé los terminos independientes:\n"));
    term.type_line("6 0 -4 0 27 0 9 9\n");
    // Nothing comes after the last determinant line until a key is pressed.
    term.wait_for(on_screen("Determinante 3=\t\t 42.00      0.00 j\n"));
    term.press("s");  // only releases the results
    EXPECT_EQ(term.wait_for(on_screen("-0.00 j\n")),
              on_screen("\t\t\t..........RESULTADOS...............\n\n\t\t     Parte Real    Imaginaria\n"
                        "\nVariable 1 = \t\t5.00 \t  0.00 j\n\nVariable 2 = \t\t3.00 \t  0.00 j\n"
                        "\nVariable 3 = \t\t-2.00 \t  -0.00 j\n"));
    // "9 9" is still waiting for the next numeric read.
    term.press("c");
    term.wait_for(on_screen(kDividend + kDivisor));
    term.type_line("3 0\n");
    term.wait_for("Division = 3.00   3.00 j");
    expect_clean_end();
}

TEST_F(AtTheTerminal, SigtermInKeyModeRestoresTheTerminal) {
    term.wait_mode(true);
    term.send_signal(SIGTERM);
    EXPECT_EQ(term.wait_for_end(), "\r\n") << "the line is ended for the shell's prompt";
    EXPECT_EQ(term.wait_status(), -SIGTERM);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

// Waits, for 10 s at the most, until the output that nobody reads fills
// the terminal (its master holds about 4 KiB): the program then waits for
// room.
void expect_output_stalled(PtySession& term) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (term.unread_output() < 4000 && std::chrono::steady_clock::now() < until) {
        pollfd none{-1, 0, 0};
        poll(&none, 0, 1);  // the output grows
    }
    EXPECT_GE(term.unread_output(), 4000u);
}

// Nobody reads the terminal: the answers to 3000 keys fill it, and the
// program waits to write; a kill still ends it at once.
TEST_F(AtTheTerminal, AKillEndsTheRunWhileTheOutputWaits) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        PtySession stalled;
        stalled.wait_mode(true);
        stalled.type(std::string(3000, 'x'));
        expect_output_stalled(stalled);
        stalled.send_signal(sig);
        EXPECT_EQ(stalled.wait_status(), -sig);
        EXPECT_TRUE(same_settings(stalled.settings(), stalled.settings_before()));
    }
    term.press("s");
    EXPECT_EQ(term.wait_status(), 0);
}

// Every signal whose default action ends a program restores the terminal
// first, and then ends it the same way: a fault's too (SIGSEGV, SIGABRT),
// whose handler cannot wait to be acted on.
TEST(Terminal, EveryFatalSignalRestoresTheTerminal) {
    const rlimit no_core{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
    for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGQUIT, SIGRTMIN + 2, SIGSEGV, SIGABRT}) {
        PtySession term;
        term.wait_mode(true);
        term.send_signal(sig);
        EXPECT_EQ(term.wait_status(), -sig) << sig;
        EXPECT_TRUE(same_settings(term.settings(), term.settings_before())) << sig;
    }
}

TEST_F(AtTheTerminal, SignalsWhileNumbersAreTypedEndTheRunInLineMode) {
    expect_reply("c", kDividend);
    term.type_line("1 2");
    term.type("\x03");  // Ctrl-C in line mode is SIGINT
    EXPECT_EQ(term.wait_status(), -SIGINT);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

// Ctrl-D after typed characters ends them, as Enter or a blank would, and
// the run goes on; on an empty line, where a number is awaited, it ends the
// input, and the missing value is named.
TEST_F(AtTheTerminal, CtrlDEndsATokenAndOnAnEmptyLineTheInput) {
    expect_reply("c", kDividend);
    term.type_line("1 2 3 4");
    term.type("\x04");  // one Ctrl+D sends the line and ends "4"
    term.wait_for("Division = 0.44   0.08 j");
    // A Ctrl+D after one digit ends it too: 1, 2 ... 8 and not 12.
    expect_reply("a", "\na) Determinante 2x2.\nDe elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("1\x04" "2 3 4 5 6 7 8\n");
    const std::string shown = term.wait_for("-16.00 j\r\n");
    EXPECT_TRUE(shown.starts_with("12 3 4 5 6 7 8\r\n")) << shown;  // the Ctrl+D is not shown
    EXPECT_NE(shown.find("Determinante=\t\t  0.00    -16.00 j"), std::string::npos) << shown;
    expect_reply("a", "\na) Determinante 2x2.\nDe elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("1 0 0 0\n0 0 1\n");
    term.type("\x04");  // an empty line: the end
    const std::string rest = term.wait_for_end();
    EXPECT_NE(rest.find("(falta la parte imaginaria del elemento (2,2))"), std::string::npos) << rest;
    EXPECT_EQ(term.wait_status(), 1);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

TEST(Terminal, StopRestoresTheTerminalAndContinueTakesItBack) {
    testing_support::PtyOptions options;
    options.start = testing_support::PtyStart::job;
    PtySession term(options);
    term.wait_for(on_screen(kStart));
    term.send_signal(SIGTSTP);
    term.wait_stopped();
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
    term.send_signal(SIGCONT);
    expect_a_key_then_s_ends(term);  // in key mode again: a key needs no Enter
}

// `detcomplejos &` stops for the terminal (SIGTTOU) before it changes
// anything; `kill %1` then sends SIGTERM and SIGCONT, and the job ends at once
// by SIGTERM with the terminal as it was.
TEST(Terminal, AKilledBackgroundJobEndsAtOnce) {
    testing_support::PtyOptions options;
    options.start = testing_support::PtyStart::background_job;
    PtySession term(options);
    term.wait_stopped();
    term.signal_job(SIGTERM);
    term.signal_job(SIGCONT);
    EXPECT_EQ(term.wait_status(), -SIGTERM);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

// A job stopped and put in the background (`bg`) at the menu, in a list
// and at the pause, by Ctrl+Z in a list and by SIGSTOP or SIGTSTP, ends at
// once on `kill %1` (SIGTERM, SIGHUP or SIGINT, then SIGCONT); the shell
// restores its own modes when it takes the terminal back.
TEST(Terminal, AStoppedJobPutInTheBackgroundEndsAtOnceOnAKill) {
    enum class Where { menu, list, pause };
    const struct {
        Where where;
        int stop;  // 0: Ctrl+Z typed in the list
        int kill;
    } cases[] = {{Where::menu, SIGSTOP, SIGTERM}, {Where::menu, SIGTSTP, SIGHUP}, {Where::list, 0, SIGTERM},
                 {Where::list, SIGSTOP, SIGINT},  {Where::pause, SIGSTOP, SIGTERM}, {Where::pause, SIGTSTP, SIGINT}};
    for (const auto& c : cases) {
        testing_support::PtyOptions options;
        options.start = testing_support::PtyStart::job;
        options.args = {"-x"};
        PtySession term(options);
        term.wait_for("s)SALIR");
        if (c.where != Where::menu) {
            term.press(c.where == Where::list ? "c" : "e");
            term.wait_for(c.where == Where::list ? "dividendo:" : "etc):");
            if (c.where == Where::pause) {
                term.type_line("1 0 1 0 1 0 -1 0\n3 0 1 0\n");
                term.wait_for("resultados");
                term.wait_mode(true);
            } else {
                term.type_line("1 2");
            }
        }
        if (c.stop == 0) {
            term.type("\x1a");  // Ctrl+Z in the line
        } else {
            term.send_signal(c.stop);
        }
        term.wait_stopped();
        term.background();
        // Continued, it takes the terminal's settings back and stops for it
        // (SIGTTOU), as the shell shows: "Stopped (tty output)".
        term.wait_stopped();
        term.signal_job(c.kill);
        term.signal_job(SIGCONT);
        EXPECT_EQ(term.wait_status(), -c.kill) << static_cast<int>(c.where) << " " << c.stop;
    }
}

// Started in the background and brought to the foreground with `fg`, the
// program starts as usual.
TEST(Terminal, ABackgroundJobBroughtToTheForegroundRuns) {
    testing_support::PtyOptions options;
    options.start = testing_support::PtyStart::background_job;
    PtySession term(options);
    term.wait_stopped();
    term.foreground();
    term.wait_for(on_screen(kStart));
    expect_a_key_then_s_ends(term);
}

// A script on standard input, the screen on standard output: a kill ends the
// open line, so that the shell's report starts at the left.
TEST(Terminal, AKilledScriptShownOnAScreenEndsItsLine) {
    testing_support::PtyOptions options;
    options.input_from_pipe = true;
    PtySession term(options);
    term.feed("x");
    term.wait_for(on_screen(kStart + kInvalid));
    term.send_signal(SIGTERM);
    EXPECT_EQ(term.wait_for_end(), "\r\n");
    EXPECT_EQ(term.wait_status(), -SIGTERM);
}

// The same, with the answers to 3000 keys filling a screen that nobody
// reads: a kill still ends the program at once.
TEST(Terminal, AKillEndsAScriptWhileItsScreenWaits) {
    for (int sig : {SIGTERM, SIGHUP}) {
        testing_support::PtyOptions options;
        options.input_from_pipe = true;
        PtySession term(options);
        term.feed(std::string(3000, 'x'));
        expect_output_stalled(term);
        term.send_signal(sig);
        EXPECT_EQ(term.wait_status(), -sig) << sig;
    }
}

TEST(Terminal, OptionsLeaveTheScreenAndTheSettingsAlone) {
    for (const char* option : {"--help", "--version"}) {
        testing_support::PtyOptions options;
        options.args = {option};
        PtySession term(options);
        const std::string out = term.wait_for_end();
        EXPECT_EQ(term.wait_status(), 0) << option;
        EXPECT_EQ(out.find("\x1b"), std::string::npos) << option << ": " << out;
        EXPECT_TRUE(out.ends_with("\r\n")) << option;
        EXPECT_TRUE(same_settings(term.settings(), term.settings_before())) << option;
    }
}

TEST(Terminal, DumbTerminalIsNotCleared) {
    testing_support::PtyOptions options;
    options.env = testing_support::test_environment({"TERM=dumb"});
    PtySession term(options);
    const std::string start = on_screen(kStart.substr(7));
    EXPECT_EQ(term.wait_for(start), start);
    term.press("s");
    EXPECT_EQ(term.wait_status(), 0);
}


// ---------------------------------------------------------------------------
// Lines edited at the terminal.

const std::string kQuotient = "Division = 0.44   0.08 j";

// Returns the rows of `screen` above the one that holds `text`, joined as
// the screen wraps them, without the blanks at the end: a line shown whole
// from the top of the screen.
std::string rows_above(const testing_support::Screen& screen, std::string_view text) {
    std::size_t r = screen.cursor_row();
    while (r > 0 && screen.row(r).find(text) == std::string::npos) --r;
    std::string above;
    for (std::size_t k = 0; k < r; ++k) above += screen.row(k, false);
    return above.substr(0, above.find_last_not_of(' ') + 1);
}

// Each case types its keys for a division's two numbers and then Enter;
// each gives the line "1 2 3 4", which stays on the screen above the next
// prompt.
TEST_F(AtTheTerminal, EachEditingKeyEditsTheLine) {
    const struct {
        std::string keys;
        const char* what;
    } cases[] = {
        {"3 4\x1b[H1 2 ", "Home"},
        {"3 4\x01" "1 2 ", "Ctrl+A"},
        {"1 2 4\x1b[D" "3 ", "Left"},
        {"1 3 4\x1b[D\x1b[D\x1b[D\x1b[D\x1b[C" "2 ", "Left and Right"},
        {"2 3 4\x1b[H1 \x1b[F", "End"},
        {"2 3 4\x01" "1 \x05", "Ctrl+E"},
        {"1 2 3 45\x7f", "Backspace"},
        {"1 2 3 4\x1b[H9\x1b[D\x1b[3~", "Delete"},
        {"9 9 \x15" "1 2 3 4", "Ctrl+U"},
        {"1 2 3 4 9 9\x1b[D\x1b[D\x1b[D\x1b[D\x0b", "Ctrl+K"},
        {"1 2 3 4 5 6\x17\x17", "Ctrl+W"},
        {"1 2\x1bOP 3\x1b[1;5S 4\x1b[5~\x1b[2~", "F1, Ctrl+F4, PgUp and Insert are ignored"},
        {"1 2 3 4\x1b[A\x1b[B", "Up and Down back to the line typed"},
    };
    for (const auto& c : cases) {
        term.press("c");
        testing_support::Screen screen(24, 80);
        screen.show(term.wait_for(on_screen(kDividend)), true);
        term.type(c.keys + "\r");
        screen.show(term.wait_for(kQuotient), true);
        std::size_t r = screen.cursor_row();
        while (r > 0 && screen.row(r) != "Escriba el denominador/divisor:") --r;
        EXPECT_EQ(screen.row(r - 1), "1 2 3 4") << c.what << "\n" << screen.text();
    }
    expect_clean_end();
}

TEST_F(AtTheTerminal, UpAndDownRecallTheLinesTypedBefore) {
    expect_reply("c", kDividend);
    term.type("1 2 3 4\r");
    term.wait_for(kQuotient);
    expect_reply("c", kDividend);
    term.type("8 0 2 0\r");
    term.wait_for("Division = 4.00   0.00 j");
    expect_reply("c", kDividend);
    term.type("\x1b[A\x1b[A\x1b[A\x1b[B\x1b[A\r");  // the oldest line, past the first
    testing_support::Screen screen(24, 80);
    screen.show(term.wait_for(kQuotient), true);
    EXPECT_EQ(screen.text(), "1 2 3 4\nEscriba el denominador/divisor:\n" + kQuotient);
    expect_clean_end();
}

// Keys typed before the prompt are shown after it, as typed, and used.
TEST_F(AtTheTerminal, KeysTypedAheadAreShown) {
    term.wait_mode(true);
    term.type("c1 2 3 4\r");
    EXPECT_EQ(term.wait_for(kQuotient), on_screen(kDividend + "1 2 3 4\n" + kDivisor + kQuotient));
    expect_clean_end();
}

// A whole system pasted at once is read line by line, as if typed.
TEST_F(AtTheTerminal, APastedSystemIsReadLineByLine) {
    term.press("d");
    term.wait_for("etc):\r\n");
    term.type("1 0 1 0 1 0\r0 0 2 0 5 0\r2 0 5 0 -1 0\r6 0 -4 0 27 0\r");
    EXPECT_EQ(term.wait_for("2 0 5 0 -1 0\r\n"), on_screen("1 0 1 0 1 0\n0 0 2 0 5 0\n2 0 5 0 -1 0\n"));
    EXPECT_TRUE(term.wait_for("independientes:\r\n").starts_with(" Reales="));
    EXPECT_EQ(term.wait_for("\r\n"), "6 0 -4 0 27 0\r\n");
    term.wait_for("Determinante 3=");
    term.press("x");
    term.wait_for("Variable 3 = \t\t-2.00 \t  -0.00 j\r\n");
    term.press("s");
    EXPECT_EQ(term.wait_status(), 0);
}

// A line wider than the screen scrolls within its row while it is edited,
// and is shown whole once Enter is pressed; a resize while it is edited
// draws it anew for the new width.
TEST_F(AtTheTerminal, ALongLineIsEditedInItsRowAndShownWhole) {
    const std::string one = "1." + std::string(250, '0');
    expect_reply("c", kDividend);
    term.type(one + " 9 3 4");
    term.wait_for("9 3 4");
    term.type("\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[3~2\x1b[F");  // the 9 mended, far from the line's start
    term.wait_for("2 3 4");
    term.resize(24, 40);
    term.wait_for("\x1b[K");  // drawn anew
    testing_support::Screen screen(24, 40);
    term.type(" 5 6\x7f\x7f\x7f\x7f\r");
    screen.show(term.wait_for(kQuotient), true);
    EXPECT_EQ(rows_above(screen, "Escriba el denominador/divisor:"), one + " 2 3 4");
    expect_clean_end();
}

// A line edited at 20 columns with the cursor at its start, then a window
// widened to 80: the row is drawn anew with the whole line.
TEST_F(AtTheTerminal, AWiderWindowShowsMoreOfTheLine) {
    const std::string line = "1.000000000000000000000000 2 3 4";  // 32 characters
    term.resize(24, 20);
    expect_reply("c", kDividend);
    term.type(line + "\x1b[H");
    term.wait_for("\r" + line.substr(0, 19) + "\x1b[K\r");  // Home, at 20 columns
    term.resize(24, 80);
    term.wait_for("\r" + line + "\x1b[K\r");
    term.type("\r");
    term.wait_for(kQuotient);
    expect_clean_end();
}

// In a line, Ctrl+Z stops the program with the terminal as it was, and the
// line is drawn again when the program is back in the foreground.
TEST(Terminal, CtrlZInALineStopsAndTheLineComesBack) {
    testing_support::PtyOptions options;
    options.start = testing_support::PtyStart::job;
    PtySession term(options);
    type_in_a_division(term, "1 2");
    term.type("\x1a");
    term.wait_stopped();
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
    term.foreground();
    term.wait_for("\r1 2\x1b[K");
    term.type(" 3 4\r");
    term.wait_for(kQuotient);
    expect_s_ends(term);
}

// Ctrl+\ in a line quits as the terminal's quit key does.
TEST_F(AtTheTerminal, CtrlBackslashInALineQuits) {
    const rlimit no_core{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
    expect_reply("c", kDividend);
    term.type("1 2\x1c");
    EXPECT_EQ(term.wait_status(), -SIGQUIT);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

// A dumb terminal cannot move the cursor: its own line mode reads the line.
TEST(Terminal, ADumbTerminalReadsLinesInItsLineMode) {
    testing_support::PtyOptions options;
    options.env = testing_support::test_environment({"TERM=dumb"});
    PtySession term(options);
    term.wait_for("s)SALIR");
    term.press("c");
    term.wait_for(on_screen(kDividend));
    term.type_line("1 2 3 4\n");  // once the terminal is in its line mode
    EXPECT_EQ(term.wait_for(kQuotient), on_screen("1 2 3 4\n" + kDivisor + kQuotient));
    term.press("s");
    EXPECT_EQ(term.wait_status(), 0);
}

// ---------------------------------------------------------------------------
// --extra at the terminal: a special key is one key.

const std::string kExtraList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\nd)Resolucion de un sistema de 3x3\n"
    "e)Resolucion de un sistema de 2x2\n"
    "f)Determinante de orden n (2 a 8)\ng)Resolucion de un sistema de n ecuaciones (2 a 8)\n"
    "r)Repetir el ultimo sistema con otros terminos\nm)Cambiar un elemento del ultimo sistema\n"
    "n)Resolver de nuevo el ultimo sistema con los nombres actuales\nv)Valor de una expresion\ns)SALIR";
const std::string kExtraInvalid = "\n\t¡OPCION INVALIDA!\n\nDEBE SELECCIONAR UNA OPCION:\n\n" + kExtraList;
// With --extra an operation is followed by a line of the keys offered.
const std::string kExtraMenu = "\n\nOpcion (a b c d e f g r m n v s):";

testing_support::PtyOptions extra() {
    testing_support::PtyOptions options;
    options.args = {"--extra"};
    return options;
}

class WithExtra : public AtTheTerminal {
protected:
    WithExtra()
        : AtTheTerminal(extra(), "\x1b[H\x1b[2J\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n"
                                 "SELECCIONE LA OPERACION DESEADA:\n\n" + kExtraList) {}
};

TEST_F(WithExtra, ASpecialKeyIsOneInvalidKeyAndNeverALetter) {
    expect_reply("\x1bOP", kExtraInvalid);     // F1: 0 and 0x3B
    expect_reply("\x1b[A", kExtraInvalid);     // Up: 0 and 0x48
    expect_reply("\x1b[1;5D", kExtraInvalid);  // Ctrl+Left: 0 and 0x73, "s"
    expect_reply("\x1b[1;5S", kExtraInvalid);  // Ctrl+F4: 0 and 0x61, "a"
    expect_reply("\x1b[18;5~", kExtraInvalid); // Ctrl+F7: 0 and 0x64, "d"
    expect_clean_end("S");
}

// A system of four equations at the terminal: its rows pasted at once, one
// element changed with m, other terms with r.
TEST_F(WithExtra, FourEquationsPastedChangedAndSolvedAgain) {
    const std::string pause = "\nPulse una tecla para ver los resultados\n";
    expect_reply("g", "\ng) n ecuaciones con n incognitas.\nNumero de ecuaciones (2 a 8):\n");
    term.type_line("4\n");
    term.wait_for(on_screen("\nDé los elementos por pares, (linea1, linea2, etc):\n"));
    term.type("4 0 1 0 0 0 0 0\r1 0 4 0 1 0 0 0\r0 0 1 0 4 0 1 0\r0 0 0 0 1 0 4 0\r");  // pasted
    term.wait_for(on_screen("\nDé los terminos independientes:\n"));
    term.type_line("1 0 2 0 3 0 4 0\n");
    term.wait_for(on_screen(pause));
    term.press("k");
    term.wait_for(on_screen("\nVariable 3 = \t\t0.44 \t  0.00 j\n\nVariable 4 = \t\t0.89 \t  0.00 j\n" + kExtraMenu));
    expect_reply("m", "\nm) Cambiar un elemento del ultimo sistema.\nFila y columna del elemento:\n");
    term.type_line("4 4\n");
    term.wait_for(on_screen("\nDé el nuevo elemento (4,4):\n"));
    term.type_line("5 0\n");
    term.wait_for(on_screen(pause));
    term.press("k");
    term.wait_for(on_screen("\nVariable 3 = \t\t0.49 \t  0.00 j\n\nVariable 4 = \t\t0.70 \t  0.00 j\n" + kExtraMenu));
    expect_reply("r", "\nr) Otros terminos independientes del ultimo sistema.\nDé los terminos independientes:\n");
    term.type_line("1 0 0 0 0 0 0 0\n");
    term.wait_for(on_screen(pause));
    term.press("k");
    term.wait_for(on_screen("\nVariable 1 = \t\t0.27 \t  0.00 j\n\nVariable 2 = \t\t-0.07 \t  0.00 j\n\n"
                            "Variable 3 = \t\t0.02 \t  0.00 j\n\nVariable 4 = \t\t-0.00 \t  0.00 j\n" + kExtraMenu));
    expect_clean_end();
}

TEST_F(WithExtra, TheKeyAtThePauseIsUsedUpWhole) {
    expect_reply("e", "\ne) 2 ecuaciones con 2 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("1 0 1 0\n1 0 -1 0\n");
    term.wait_for(on_screen("\nDé los terminos independientes:\n"));
    term.type_line("3 0 1 0\n");
    term.wait_for(on_screen("\nPulse una tecla para ver los resultados\n"));
    term.press("\x1b[1;5D");  // Ctrl+Left releases the results; its "s" goes with it
    term.wait_for(on_screen("\nVariable 2 = \t\t1.00 \t  0.00 j\n" + kExtraMenu));
    expect_reply("x", kExtraInvalid);
    expect_clean_end();
}

const std::string kCancelled = "\n\t¡OPERACION CANCELADA!\n" + kExtraMenu;

// With --extra, Ctrl+C cancels the operation while a list is typed and at
// the pause; the run and the names go on as before it.
TEST_F(WithExtra, CtrlCCancelsInAListAndAtThePause) {
    expect_reply("v", "\nv) Valor de una expresion.\nEscriba el valor:\n");
    term.type_line("7+2j\n");
    term.wait_for(on_screen("\nValor = 7.00   2.00 j\n" + kExtraMenu));
    expect_reply("c", kDividend);
    term.type_line("1 2\n3");
    term.wait_for("3");
    term.type("\x03" "xx");  // in the line: the interrupt key, and keys it takes with it
    const std::string cancelled = term.wait_for(on_screen(kCancelled));
    EXPECT_NE(cancelled.find("^C"), std::string::npos) << cancelled;
    // What was typed before Ctrl+C is gone, and ans is still 7+2j.
    expect_reply("v", "\nv) Valor de una expresion.\nEscriba el valor:\n");
    term.type_line("ans*2\n");
    term.wait_for(on_screen("\nValor = 14.00   4.00 j\n" + kExtraMenu));
    // At the pause: the results never come.
    expect_reply("e", "\ne) 2 ecuaciones con 2 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("1 0 1 0\n1 0 -1 0\n");
    term.wait_for(on_screen("\nDé los terminos independientes:\n"));
    term.type_line("3 0 1 0\n");
    term.wait_for(on_screen("\nPulse una tecla para ver los resultados\n"));
    term.press("\x03");
    const std::string shown = term.wait_for(on_screen("^C" + kCancelled));
    EXPECT_EQ(shown.find("Variable"), std::string::npos) << shown;
    expect_reply("x", kExtraInvalid);
    expect_clean_end();
}

// An operation cancelled at the pause leaves the last system, its terms and
// the names as they were before it started.
TEST_F(WithExtra, CtrlCAtThePauseLeavesTheLastSystemAndTheNames) {
    const std::string pause = "\nPulse una tecla para ver los resultados\n";
    // Solves [[2, 0], [0, 4]] x = (2, 4): x1 = x2 = 1.
    expect_reply("e", "\ne) 2 ecuaciones con 2 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("2 0 0 0\n0 0 4 0\n");
    term.wait_for(on_screen("\nDé los terminos independientes:\n"));
    term.type_line("2 0 4 0\n");
    term.wait_for(on_screen(pause));
    term.press("k");
    term.wait_for(on_screen("\nVariable 2 = \t\t1.00 \t  0.00 j\n" + kExtraMenu));
    // Another system, then another element, then other terms, each cancelled at the pause.
    expect_reply("e", "\ne) 2 ecuaciones con 2 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n");
    term.type_line("8 0 0 0\n0 0 16 0\n");
    term.wait_for(on_screen("\nDé los terminos independientes:\n"));
    term.type_line("8 0 16 0\n");
    term.wait_for(on_screen(pause));
    term.press("\x03");
    term.wait_for(on_screen("^C" + kCancelled));
    expect_reply("m", "\nm) Cambiar un elemento del ultimo sistema.\nFila y columna del elemento:\n");
    term.type_line("1 1\n");
    term.wait_for(on_screen(":\n"));
    term.type_line("4 0\n");
    term.wait_for(on_screen(pause));
    term.press("\x03");
    term.wait_for(on_screen("^C" + kCancelled));
    expect_reply("r", "\nr) Otros terminos independientes del ultimo sistema.\nDé los terminos independientes:\n");
    term.type_line("20 0 40 0\n");
    term.wait_for(on_screen(pause));
    term.press("\x03");
    term.wait_for(on_screen("^C" + kCancelled));
    // x1 is still 1, and the system is still [[2, 0], [0, 4]].
    expect_reply("v", "\nv) Valor de una expresion.\nEscriba el valor:\n");
    term.type_line("x1\n");
    term.wait_for(on_screen("\nValor = 1.00   0.00 j\n" + kExtraMenu));
    expect_reply("r", "\nr) Otros terminos independientes del ultimo sistema.\nDé los terminos independientes:\n");
    term.type_line("6 0 8 0\n");
    term.wait_for(on_screen(pause));
    term.press("k");
    term.wait_for(on_screen("\nVariable 1 = \t\t3.00 \t  0.00 j\n\nVariable 2 = \t\t2.00 \t  0.00 j\n" + kExtraMenu));
    expect_clean_end();
}

// With --report, an operation cancelled at the pause writes nothing; those
// before and after it are written whole.
TEST(Terminal, AnOperationCancelledAtThePauseWritesNoReport) {
    const std::string path = testing::TempDir() + "cancelled_report.md";
    testing_support::PtyOptions options = extra();
    options.args.push_back("--report=" + path);
    PtySession term(options);
    term.wait_for(on_screen(kExtraList));
    const std::string pause = "\nPulse una tecla para ver los resultados\n";
    for (const char* ending : {"k", "\x03", "k"}) {
        term.press("e");
        term.wait_for(on_screen("\nDé los elementos por pares, (linea1, linea2, etc):\n"));
        term.type_line("1 0 1 0\n1 0 -1 0\n");
        term.wait_for(on_screen("\nDé los terminos independientes:\n"));
        term.type_line("3 0 1 0\n");
        term.wait_for(on_screen(pause));
        term.press(ending);
        term.wait_for(on_screen(kExtraMenu));
    }
    term.press("s");
    term.wait_for_end();
    EXPECT_EQ(term.wait_status(), 0);
    std::ifstream file(path);
    const std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("\n## 1. Resolución de un sistema de 2×2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n## 2. Resolución de un sistema de 2×2\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("\n## 3."), std::string::npos) << report;
    std::remove(path.c_str());
}

// Where the terminal shows control keys (ECHOCTL), the line shows Ctrl+C
// as it does, once.
TEST(Terminal, CtrlCIsShownOnceWhereTheTerminalShowsControlKeys) {
    testing_support::PtyOptions options = extra();
    options.extra_local_flags = ECHOCTL;
    PtySession term(options);
    type_in_a_division(term, "1 2");
    term.type("\x03");
    EXPECT_EQ(term.wait_for(on_screen(kCancelled)), on_screen("^C" + kCancelled));
    expect_s_ends(term);
}

// Typed with the last line of a system, Ctrl+C comes while the line is
// read, while the determinants are worked out or before the pause has
// started to read: at any of these moments it cancels, in the program's
// line editing and in the terminal's own line mode.
TEST(Terminal, CtrlCTypedWithTheLastLineCancels) {
    for (const char* term_name : {"TERM=xterm", "TERM=dumb"}) {
        testing_support::PtyOptions options = extra();
        options.env = testing_support::test_environment({term_name});
        PtySession term(options);
        term.wait_for("s)SALIR");
        term.press("e");
        term.wait_for(on_screen("etc):\n"));
        term.type_line("1 0 1 0\n1 0 -1 0\n");
        term.wait_for(on_screen("\nDé los terminos independientes:\n"));
        term.type("3 0 1 0\r\x03");
        const std::string shown = term.wait_for(on_screen(kCancelled));
        EXPECT_EQ(shown.find("Variable"), std::string::npos) << term_name << shown;
        expect_s_ends(term);
    }
}

TEST_F(WithExtra, CtrlCAtTheMenuEndsTheRunAsAnInterruptAndCtrlDAsS) {
    term.press("\x03");
    EXPECT_EQ(term.wait_status(), -SIGINT);
    EXPECT_TRUE(same_settings(term.settings(), term.settings_before()));
}

TEST_F(WithExtra, CtrlDAtTheMenuEndsTheRunAsS) { expect_clean_end("\x04"); }

}  // namespace
