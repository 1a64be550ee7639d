// The Windows program at a console, under wine at a pseudo-terminal: wine
// turns the terminal's keys into console key events. Each session runs the
// calculator under the console probe, which tells the console's input mode
// and code pages before and after it, and its exit status.
//
// Run by tests/windows/run, which sets DETCOMPLEJOS_LAUNCHER (wine),
// DETCOMPLEJOS_PROGRAM (the probe) and DETCOMPLEJOS_WINDOWS_PROGRAM (the
// calculator).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/process.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::PtyOptions;
using testing_support::PtySession;

// A first start of wine on a loaded machine takes seconds.
constexpr auto kStart = 120s;
constexpr auto kAnswer = 30s;

const std::string kInvalid = "¡OPCION INVALIDA!";

// Returns the calculator's path as Windows names it (wine's drive Z: is /).
std::string windows_path(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

// Returns the text on `screen` without the console's escape sequences and
// carriage returns.
std::string plain(const std::string& screen) {
    std::string text;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
            i += 2;
            while (i < screen.size() && !(screen[i] >= 0x40 && screen[i] <= 0x7E)) ++i;
        } else if (screen[i] != '\r') {
            text += screen[i];
        }
    }
    return text;
}

// Returns how many times `text` occurs in `screen`.
std::size_t count(const std::string& screen, const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + text.size())) ++n;
    return n;
}

class WineConsole : public testing::Test {
protected:
    // Starts the calculator with `args` under the probe's `way` of running
    // it, and waits for the menu; returns the probe's line about the console
    // before.
    std::string start(std::vector<std::string> args = {}, const std::string& way = "run") {
        PtyOptions options;
        options.args = {way, windows_path(std::getenv("DETCOMPLEJOS_WINDOWS_PROGRAM"))};
        options.args.insert(options.args.end(), args.begin(), args.end());
        session_.emplace(options);
        session_->wait_for("before: ", kStart);
        const std::string before = plain(session_->wait_for("\n", kStart));
        session_->wait_for("s)SALIR", kStart);
        return before.substr(0, before.find('\n'));
    }

    // Returns the screen's text up to `text`.
    std::string wait_for(const std::string& text) { return plain(session_->wait_for(text, kAnswer)); }

    // Returns the probe's report of the program's end: its status and the
    // console after it.
    std::string ending() {
        const std::string rest = plain(session_->wait_for_end(kStart));
        return rest.substr(std::min(rest.find("status: "), rest.size()));
    }

    // Runs the calculator with `args` at a console whose code pages are
    // `page`, its standard input a file holding `script`; returns the
    // screen's text up to the probe's report of the end.
    std::string run_script(const std::string& page, const std::string& script, std::vector<std::string> args) {
        char path[] = "/tmp/detcomplejos-script-XXXXXX";
        const int fd = mkstemp(path);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
        close(fd);
        PtyOptions options;
        options.args = {"script", page, windows_path(path), windows_path(std::getenv("DETCOMPLEJOS_WINDOWS_PROGRAM"))};
        options.args.insert(options.args.end(), args.begin(), args.end());
        session_.emplace(options);
        const std::string screen = plain(session_->wait_for_end(kStart));
        unlink(path);
        return screen;
    }

    void SetUp() override {
        const char* program = std::getenv("DETCOMPLEJOS_WINDOWS_PROGRAM");
        if (!program || !*program) GTEST_SKIP() << "run by tests/windows/run";
    }

    std::optional<PtySession> session_;
};

TEST_F(WineConsole, KeysTypedNumbersAFunctionKeyAndS) {
    const std::string before = start();
    session_->type("x");
    EXPECT_EQ(count(wait_for("s)SALIR"), kInvalid), 1u);
    // F1 is two codes, 0 and its scan code: two invalid keys.
    session_->type("\x1bOP");
    wait_for("s)SALIR");
    EXPECT_EQ(count(wait_for("s)SALIR"), kInvalid), 1u);
    // Numbers come a line at a time, with the console's line editing:
    // Backspace takes back the 9.
    session_->type("a");
    wait_for("etc):");
    session_->type("1 9\x7f" "2\r");
    session_->type("3 4 5 6 7 8\r");
    const std::string shown = wait_for("-16.00 j");
    EXPECT_NE(shown.find("(1.000,3.000,5.000,7.000,)"), std::string::npos) << shown;
    // The console shows a tab as spaces to the next tab stop.
    EXPECT_NE(shown.find("Determinante=             0.00    -16.00 j"), std::string::npos) << shown;
    // A phasor typed at the console: its ∠ comes as a character of its own.
    session_->type("c");
    wait_for("dividendo:");
    session_->type("10∠90\r2 0\r");
    wait_for("Division = 0.00   5.00 j");
    session_->type("s");
    EXPECT_EQ(ending(), "status: 0\nafter: " + before + "\n");
}

TEST_F(WineConsole, CtrlCAtTheKeyPromptEndsTheRunWithTheConsoleRestored) {
    const std::string before = start({"--extra"});
    // Ctrl+Left comes as the Ctrl key and then Left: one key with --extra.
    session_->type("\x1b[1;5D");
    EXPECT_EQ(count(wait_for("s)SALIR"), kInvalid), 1u);
    session_->type("\x03");
    EXPECT_EQ(ending(), "status: c000013a\nafter: " + before + "\n");
}

TEST_F(WineConsole, CtrlCWhileANumberIsTypedEndsTheLineAndTheRunWithTheConsoleRestored) {
    const std::string before = start();
    session_->type("c");
    wait_for("dividendo:");
    session_->type("1 2");
    wait_for("1 2");
    session_->type("\x03");
    const std::string rest = plain(session_->wait_for_end(kStart));
    // The typed line is ended: what comes after the program starts at the left.
    EXPECT_EQ(rest.find("2status"), std::string::npos) << rest;
    EXPECT_EQ(rest.substr(std::min(rest.find("status: "), rest.size())), "status: c000013a\nafter: " + before + "\n");
}

// With --extra, Ctrl+C cancels a line being typed and the pause, and the
// run goes on.
TEST_F(WineConsole, CtrlCWithExtraCancelsALineAndThePause) {
    const std::string before = start({"--extra"});
    session_->type("c");
    wait_for("dividendo:");
    session_->type("1 2");
    wait_for("1 2");
    session_->type("\x03");
    EXPECT_NE(wait_for("s)SALIR").find("^C\n        ¡OPERACION CANCELADA!\n"), std::string::npos);
    session_->type("c");
    wait_for("dividendo:");
    session_->type("1 2 3 4\r");  // what was typed before Ctrl+C is gone
    EXPECT_NE(wait_for("s)SALIR").find("Division = 0.44   0.08 j"), std::string::npos);
    session_->type("e");
    wait_for("etc):");
    session_->type("1 0 1 0 1 0 -1 0\r3 0 1 0\r");
    wait_for("resultados");
    session_->type("\x03");
    const std::string cancelled = wait_for("s)SALIR");
    EXPECT_NE(cancelled.find("^C\n        ¡OPERACION CANCELADA!\n"), std::string::npos) << cancelled;
    EXPECT_EQ(cancelled.find("Variable"), std::string::npos) << cancelled;
    // Typed with the last line, Ctrl+C comes while the line is read, while
    // the determinants are worked out or before the pause has started to
    // read: at any of these moments it cancels.
    session_->type("e");
    wait_for("etc):");
    session_->type("1 0 1 0 1 0 -1 0\r3 0 1 0\r\x03");
    const std::string typed_ahead = wait_for("s)SALIR");
    EXPECT_NE(typed_ahead.find("^C\n        ¡OPERACION CANCELADA!\n"), std::string::npos) << typed_ahead;
    EXPECT_EQ(typed_ahead.find("Variable"), std::string::npos) << typed_ahead;
    session_->type("s");
    EXPECT_EQ(ending(), "status: 0\nafter: " + before + "\n");
}

// The start screen clears the window, as a terminal's screen is cleared, and
// not the lines above it: the window stays where it was, the title on its
// second row, and every line above it is kept.
TEST_F(WineConsole, TheStartScreenClearsTheWindowOnly) {
    const std::string before = start({}, "tall");
    session_->type("s");
    const std::string end = plain(session_->wait_for_end(kStart));
    const std::size_t report = end.find("window moved ");
    ASSERT_NE(report, std::string::npos) << end;
    int moved = -1, title = -1, kept = -1, above = -1;
    ASSERT_EQ(std::sscanf(end.c_str() + report, "window moved %d, title on its row %d, lines above it %d of %d", &moved,
                          &title, &kept, &above),
              4)
        << end;
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(title, 1);
    EXPECT_GT(above, 0);
    EXPECT_EQ(kept, above);
    EXPECT_NE(end.find("status: 0\nafter: " + before + "\n"), std::string::npos) << end;
}

// A script at a console after "chcp 1252": read in 1252, or in UTF-8 where
// it starts with UTF-8's byte-order mark, whose ∠, °, º, − and µ then mean
// what they mean typed; the code pages stay as they were.
TEST_F(WineConsole, AScriptIsReadInTheConsolesCodePageOrInUtf8AfterItsMark) {
    const struct {
        std::string script, values;
    } cases[] = {
        {"v 10<30\xb0\r\nv 10<30\xba\r\nv 1/(2\xb5) 0\r\ns\r\n", "8.66   5.00 j|8.66   5.00 j|500000.00   0.00 j|"},
        {"\xef\xbb\xbfv 10\xe2\x88\xa0" "30\xc2\xb0\r\nv 10\xe2\x88\xa0" "30\xc2\xba\r\nv \xe2\x88\x92" "5+j2\r\n"
         "v 1/(2\xc2\xb5) 0\r\nv 3,5\xc2\xb0\r\n1 0\r\ns\r\n",
         "8.66   5.00 j|8.66   5.00 j|-5.00   2.00 j|500000.00   0.00 j|1.00   0.00 j|"},
        // Without the mark, UTF-8's bytes are three characters of 1252.
        {"v 10\xe2\x88\xa0" "30 0\r\n1 0\r\ns\r\n", "1.00   0.00 j|"},
    };
    for (const auto& c : cases) {
        const std::string screen = run_script("1252", c.script, {"-x"});
        std::string values;
        for (std::size_t at = screen.find("Valor = "); at != std::string::npos; at = screen.find("Valor = ", at + 1))
            values += screen.substr(at + 8, screen.find('\n', at) - at - 8) + "|";
        EXPECT_EQ(values, c.values) << screen;
        const std::size_t before = screen.find("before: ");
        const std::string state = screen.substr(before + 8, screen.find('\n', before) - before - 8);
        EXPECT_NE(state.find("input=1252 output=1252"), std::string::npos) << state;
        EXPECT_NE(screen.find("status: 0\nafter: " + state + "\n"), std::string::npos) << screen;
    }
    const std::string marked = run_script("1252", "\xef\xbb\xbfv 3,5\xc2\xb0\r\n1 0\r\ns\r\n", {"-x"});
    EXPECT_NE(marked.find("\"3,5°\": use el punto decimal"), std::string::npos) << marked;
    const std::string unmarked = run_script("1252", "v 10\xe2\x88\xa0" "30 0\r\n1 0\r\ns\r\n", {"-x"});
    EXPECT_NE(unmarked.find("\"10\xc3\xa2\xcb\x86\xc2\xa0" "30\""), std::string::npos) << unmarked;
}

}  // namespace
