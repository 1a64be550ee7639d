// The edited terminal over a port in memory: the keys typed as bytes, the
// screen as the bytes written to it.
#include "console/edited_terminal.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::EditedTerminal;
using console::TerminalPort;

// A terminal whose keyboard gives `typed`, then hangs up.
class Keyboard final : public TerminalPort {
public:
    explicit Keyboard(std::string typed, SignalAnswer interrupt = SignalAnswer::cancels_and_drops)
        : typed_(std::move(typed)), interrupt_(interrupt) {}

    Wait read_byte(std::uint8_t& byte, int, bool) override {
        if (at_ == typed_.size()) return Wait::ended;
        byte = static_cast<std::uint8_t>(typed_[at_++]);
        return Wait::byte;
    }
    void write(std::string_view bytes) override { screen += bytes; }
    std::size_t columns() override { return 80; }
    ScreenChange take_screen_change() override { return {}; }
    console::ControlKeys control_keys() override { return {}; }
    std::string echo_of(std::uint8_t code) override { return console::caret_notation(code); }
    SignalAnswer obey(console::Edit) override { return interrupt_; }
    bool can_clear() const override { return true; }

    std::string screen;  // what was written

private:
    std::string typed_;
    std::size_t at_ = 0;
    SignalAnswer interrupt_;
};

// Returns the line that `terminal` reads, as its room holds it, and in `line` what it brought.
std::string line_of(EditedTerminal& terminal, console::TypedLine& line) {
    char room[64];
    line = terminal.read_line(room, false, true);
    return {room, line.length};
}

TEST(EditedTerminal, ALineIsEditedAfterThePromptAndEndsWithItsLineBreak) {
    Keyboard keyboard("12\x7f" "3\x1b[D0\r");  // Backspace, Left
    EditedTerminal terminal(keyboard);
    terminal.write("\nEscriba: ");
    console::TypedLine line;
    EXPECT_EQ(line_of(terminal, line), "103\n");
    EXPECT_FALSE(line.token_ended || line.input_ended);
    // The keys come as one paste: the line is drawn once as it ends, its
    // characters alone after the prompt.
    EXPECT_EQ(keyboard.screen, "\nEscriba: 103\n");
    terminal.end_open_line();  // the line break ended it
    EXPECT_EQ(keyboard.screen.back(), '\n');
}

TEST(EditedTerminal, EndOfFileEndsTheTypedCharactersOrTheInput) {
    Keyboard keyboard("7\x04\x04");
    EditedTerminal terminal(keyboard);
    console::TypedLine line;
    EXPECT_EQ(line_of(terminal, line), "7");
    EXPECT_TRUE(line.token_ended);
    EXPECT_EQ(line_of(terminal, line), "");
    EXPECT_TRUE(line.input_ended);
    // The row goes on after the token: the line stays open until ended.
    terminal.end_open_line();
    EXPECT_EQ(keyboard.screen, "7\n");
}

TEST(EditedTerminal, AHangUpEndsTheInputMidLine) {
    Keyboard keyboard("12");
    EditedTerminal terminal(keyboard);
    console::TypedLine line;
    EXPECT_EQ(line_of(terminal, line), "");
    EXPECT_TRUE(line.input_ended);
    EXPECT_EQ(terminal.read_key(true).count, 0);
}

TEST(EditedTerminal, TheInterruptKeyCancelsTheLineShowingItsEcho) {
    for (const auto answer : {TerminalPort::SignalAnswer::cancels, TerminalPort::SignalAnswer::cancels_and_drops}) {
        Keyboard keyboard("12\x03" "5\r", answer);
        EditedTerminal terminal(keyboard);
        char room[64];
        EXPECT_THROW(
            {
                try {
                    terminal.read_line(room, false, true);
                } catch (const console::Interrupted& interrupted) {
                    EXPECT_TRUE(interrupted.shown);
                    throw;
                }
            },
            console::Interrupted);
        EXPECT_EQ(keyboard.screen, "12^C");
        // The keys after it come next: the port drops what the terminal kept.
        const console::DecodedKey key = terminal.read_key(true);
        EXPECT_EQ(key.codes[0], '5');
    }
}

TEST(EditedTerminal, KeysOfTwoCodesAndTheScreensClearing) {
    Keyboard keyboard("\x1b[Aq");
    EditedTerminal terminal(keyboard);
    const console::DecodedKey up = terminal.read_key(true);
    ASSERT_EQ(up.count, 2);
    EXPECT_EQ(up.codes[1], console::scan_code::kUp);
    EXPECT_EQ(terminal.read_key(true).codes[0], 'q');
    terminal.write("abc");
    terminal.clear_screen();
    EXPECT_EQ(keyboard.screen, "abc" + std::string(console::kClearScreen));
}

}  // namespace
