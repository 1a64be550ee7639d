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
// The end of the line of keys that follows an operation with --extra.
const std::string kExtraKeys = "v s):";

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
    EXPECT_NE(wait_for(kExtraKeys).find("^C\n        ¡OPERACION CANCELADA!\n"), std::string::npos);
    session_->type("c");
    wait_for("dividendo:");
    session_->type("1 2 3 4\r");  // what was typed before Ctrl+C is gone
    EXPECT_NE(wait_for(kExtraKeys).find("Division = 0.44   0.08 j"), std::string::npos);
    session_->type("e");
    wait_for("etc):");
    session_->type("1 0 1 0 1 0 -1 0\r3 0 1 0\r");
    wait_for("resultados");
    session_->type("\x03");
    const std::string cancelled = wait_for(kExtraKeys);
    EXPECT_NE(cancelled.find("^C\n        ¡OPERACION CANCELADA!\n"), std::string::npos) << cancelled;
    EXPECT_EQ(cancelled.find("Variable"), std::string::npos) << cancelled;
    // Typed with the last line, Ctrl+C comes while the line is read, while
    // the determinants are worked out or before the pause has started to
    // read: at any of these moments it cancels.
    session_->type("e");
    wait_for("etc):");
    session_->type("1 0 1 0 1 0 -1 0\r3 0 1 0\r\x03");
    const std::string typed_ahead = wait_for(kExtraKeys);
    EXPECT_NE(typed_ahead.find("^C\n        ¡OPERACION CANCELADA!\n"), std::string::npos) << typed_ahead;
    EXPECT_EQ(typed_ahead.find("Variable"), std::string::npos) << typed_ahead;
    session_->type("s");
    EXPECT_EQ(ending(), "status: 0\nafter: " + before + "\n");
}

// Started alone on a console, as a double click starts it in a window that
// closes with it, the program waits for a key at its end, saying so in the
// messages' language: after s, and after a bad option. Under another
// program on the console (the probe here, cmd at a prompt) it never waits:
// the other sessions end without a key.
TEST_F(WineConsole, AloneOnItsConsoleItWaitsForAKeyAtTheEnd) {
    const struct {
        std::vector<std::string> env;
        std::string keys, shown, prompt;
        int status;
    } cases[] = {
        {{}, "s", "s)SALIR", "Press a key to close the window", 0},
        {{"LC_ALL=es_ES.UTF-8"}, "s", "s)SALIR", "Pulse una tecla para cerrar la ventana", 0},
        {{"DETCOMPLEJOS_OPTIONS=--foo"}, "", "DETCOMPLEJOS_OPTIONS: unknown option '--foo'",
         "Press a key to close the window", 2},
    };
    const std::string probe = std::getenv("DETCOMPLEJOS_PROGRAM");
    for (const auto& c : cases) {
        PtyOptions options;
        options.env = testing_support::test_environment(c.env);
        // The calculator itself under wine, not under the probe.
        setenv("DETCOMPLEJOS_PROGRAM", std::getenv("DETCOMPLEJOS_WINDOWS_PROGRAM"), 1);
        session_.emplace(options);
        setenv("DETCOMPLEJOS_PROGRAM", probe.c_str(), 1);
        session_->wait_for(c.shown, kStart);
        session_->type(c.keys);
        session_->wait_for(c.prompt, kAnswer);
        session_->type("k");
        EXPECT_EQ(session_->wait_status(kStart), c.status) << c.prompt;
    }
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

// Returns the values a script's run shows ("Valor = ..."), each ended by "|".
std::string values_of(const std::string& screen) {
    std::string values;
    for (std::size_t at = screen.find("Valor = "); at != std::string::npos; at = screen.find("Valor = ", at + 1))
        values += screen.substr(at + 8, screen.find('\n', at) - at - 8) + "|";
    return values;
}

// Returns `utf8` (ASCII and the characters below U+10000) in UTF-16, big- or
// little-endian, after its byte-order mark.
std::string in_utf16(const std::string& utf8, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        unsigned unit = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length; ++k) unit = unit << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
        at += length;
    }
    return bytes;
}

// A script at a console in each of its usual code pages, as an editor saves
// it: in UTF-8 with its mark or without, in UTF-16 either way round after
// its mark. Each is read in its encoding, whatever the code page: its ∠, °,
// º, − and µ mean what they mean typed, and its rejected token is quoted
// whole; the code pages stay as they were.
TEST_F(WineConsole, AScriptInUtf8OrUtf16IsReadSoInEveryCodePage) {
    const std::string script = "v 10∠30°\r\nv 10∠30º\r\nv −5+j2\r\nv 1/(2µ) 0\r\nv 3,5°\r\n1 0\r\ns\r\n";
    const std::string encodings[] = {"\xef\xbb\xbf" + script, script, in_utf16(script, false), in_utf16(script, true)};
    for (const std::string page : {"437", "850", "1252", "65001"}) {
        for (const std::string& encoded : encodings) {
            const std::string screen = run_script(page, encoded, {"-x"});
            EXPECT_EQ(values_of(screen), "8.66   5.00 j|8.66   5.00 j|-5.00   2.00 j|500000.00   0.00 j|1.00   0.00 j|")
                << page << "\n" << screen;
            EXPECT_NE(screen.find("\"3,5°\": use el punto decimal"), std::string::npos) << page << "\n" << screen;
            const std::size_t before = screen.find("before: ");
            const std::string state = screen.substr(before + 8, screen.find('\n', before) - before - 8);
            EXPECT_NE(state.find("input=" + page + " output=" + page), std::string::npos) << state;
            EXPECT_NE(screen.find("status: 0\nafter: " + state + "\n"), std::string::npos) << screen;
        }
    }
}

// A script in the console's code page, whose bytes are no UTF-8, is read in
// it; one that is UTF-8 at first and not later is read in UTF-8, its bytes
// that are no character invalid in their token.
TEST_F(WineConsole, AScriptInTheCodePageIsReadInItAndBadUtf8LaterIsAnInvalidToken) {
    const std::string in_1252 = run_script("1252", "v 10<30\xb0\r\nv 10<30\xba\r\nv 1/(2\xb5) 0\r\ns\r\n", {"-x"});
    EXPECT_EQ(values_of(in_1252), "8.66   5.00 j|8.66   5.00 j|500000.00   0.00 j|") << in_1252;
    const std::string later = run_script("850", "v 10\xe2\x88\xa0" "30\r\nv 2\xf8" "3 0\r\n1 0\r\ns\r\n", {"-x"});
    EXPECT_EQ(values_of(later), "8.66   5.00 j|1.00   0.00 j|") << later;
    EXPECT_NE(later.find("INVALIDO! \"2?3\""), std::string::npos) << later;
    EXPECT_NE(later.find("status: 0\n"), std::string::npos) << later;
}

}  // namespace
