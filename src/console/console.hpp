// The console: the services the calculator's dialogue runs on.
//
//   clrscr          clear the screen
//   getch, pause    one key, unechoed, straight from the keyboard
//   print, put      formatted and plain text to standard output
//   read_token      the next token of a list from the program's buffer of
//                   standard input; reject_token answers a bad one
//   end_open_line, flush, restore_terminal, die_of_interrupt,
//   die_of_broken_pipe
//                   the ways out: the output written, the screen's line
//                   ended, the terminal as it was found
//
// Standard input is a terminal or a script (a pipe or a file). At a terminal
// keys come from the keyboard in key mode and numbers a line at a time, each
// line edited by the platform's side (by the program's line editor, or in
// the terminal's own line mode where the screen cannot show its editing); in
// a script both come from the one stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/encoding.hpp"
#include "console/format.hpp"
#include "console/key_decoder.hpp"
#include "console/platform.hpp"
#include "console/token_finder.hpp"
#include "settings/settings.hpp"

namespace console {

// What `getch` returns once no more keys can come.
inline constexpr int kEndOfInput = -1;

// Thrown by `read_token` when the input ends before the number; `missing`
// names the value that did not come.
struct InputEnded {
    std::string missing;
};

class Console {
public:
    // Takes standard input and output for a run with `settings`, which it
    // reads while it lasts; throws std::system_error.
    explicit Console(const settings::Settings& settings);
    Console(const settings::Settings&&) = delete;  // the settings outlive the console
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Clears a terminal screen (not a dumb one, nor a pipe or file).
    void clrscr();

    // Returns the next key code (0 to 255), or kEndOfInput. A key that the
    // PC gives as two codes, 0 and a scan code, comes as two keys, or with
    // --extra as one: 0, its scan code dropped.
    int getch();

    // Writes `prompt`, then waits for any key, which is not used. Where the
    // interrupt key cancels, Ctrl+C throws platform::Interrupted.
    void pause(std::string_view prompt);

    // Writes `text` (UTF-8) in the output encoding.
    void put(std::string_view text);

    // Writes `text` (UTF-8) made while the program runs, such as results
    // laid out: its characters beyond ASCII converted one at a time, µ as
    // micro() gives it.
    void show(std::string_view text);

    // Writes `args` as `format` says.
    template <class... Args>
    void print(Format<std::type_identity_t<Args>...> format, Args... args) {
        const Argument list[] = {Argument(args)..., Argument(0)};
        print_checked(format.pieces(), list);
        end_of_text();
    }

    // Writes the `pieces`, their float conversions ('f', 'g', 'e') filled
    // from `values` in order.
    void print_values(std::span<const Piece> pieces, std::span<const float> values);
    void print_values(std::span<const Piece> pieces, std::span<const double> values);

    // Writes the `pieces`, each conversion's place taken by the next of
    // `numbers`, already formatted (in the output's encoding, µ as `micro`
    // gives it), right-aligned in the conversion's width by the `columns`
    // each takes.
    void print_formatted(std::span<const Piece> pieces, std::span<const std::string_view> numbers,
                         std::span<const int> columns);

    // Returns µ in the output's encoding, or "u" where it has none: how
    // engineering notation writes the prefix of 10^-6.
    std::string_view micro() const { return micro_; }

    // Returns the columns `number`, formatted as print_formatted takes it,
    // takes on the screen: µ takes one.
    std::size_t columns_of(std::string_view number) const;

    // Returns the next token, for the value that `name` names ("la parte
    // real del numerador"): its text, or empty when it is too long to keep.
    // Throws InputEnded.
    std::string_view read_token(std::string_view name);

    // Answers the token read last as rejected, naming the value `name` to
    // type again, and drops the rest of its line. With --extra the answer
    // quotes the token and gives `reason` (UTF-8).
    void reject_token(std::string_view name, std::string_view reason);

    // Forgets the input read and not yet used: after a cancel, what was
    // typed is gone.
    void discard_typed();

    // Returns whether the keys come from a terminal.
    bool at_terminal() const { return input_is_terminal_; }

    // Ends the run as the interrupt key does, the terminal restored.
    [[noreturn]] void die_of_interrupt();

    // Returns `text` (UTF-8) in the input's encoding: how a character of it
    // is typed; empty where the encoding lacks a character of it. A script's
    // encoding is known once a token has been read.
    std::string in_input_encoding(std::string_view text) const { return input_encoder_.exactly(text); }

    // Returns `typed`, text of the input (in its encoding) that the
    // arithmetic accepted, in UTF-8: ASCII, and the marks of the grammar.
    std::string typed_in_utf8(std::string_view typed) const;

    // Ends the line the output is on, at a terminal, so that what comes
    // after the program (the shell's prompt) starts at the left.
    void end_open_line();

    // Writes what is buffered; throws OutputError.
    void flush();

    // Returns no error once the terminal, if any, is back as it was found.
    std::error_code restore_terminal() { return host_.restore(); }

    // Returns whether a reader's going away ends the program quietly.
    bool broken_pipe_ends_quietly() const { return host_.broken_pipe_ends_quietly(); }

    // Ends the program as a write to a pipe with no reader ends it quietly.
    [[noreturn]] void die_of_broken_pipe() { host_.die_of_broken_pipe(); }

private:
    union Argument {
        explicit Argument(float v) : f(v) {}
        explicit Argument(double v) : g(v) {}
        explicit Argument(int v) : d(v) {}
        float f;
        double g;
        int d;
    };

    // Writes the `pieces`, their conversions filled from `values` in order.
    template <class T>
    void print_numbers(std::span<const Piece> pieces, std::span<const T> values);

    // Writes the `pieces` of a checked format, filled from `args`, doubles
    // where `doubles` says, floats and ints otherwise.
    void print_checked(std::span<const Piece> pieces, const Argument* args, bool doubles = false);

    // The same, the numbers' type `T` (float, or double) known.
    template <class T>
    void print_checked_as(std::span<const Piece> pieces, const Argument* args);

    // Writes the conversion `c` of `arg` at `p`, right-aligned in its width;
    // returns its end.
    template <class T>
    char* put_conversion(const Conversion& c, const Argument& arg, char* p) const;

    // Appends `bytes` to the output buffer.
    void append(std::string_view bytes);

    // Ends one text: a terminal shows it at once.
    void end_of_text() {
        if (output_is_terminal_) flush();
    }

    // Returns the next key from the terminal.
    int terminal_key();

    // Returns the next key from the script stream.
    int script_key();

    // Reads more of standard input into the buffer, or notes its end.
    void fill();

    // Returns false while the first bytes of a script may still be the
    // start of UTF-8's byte-order mark, and drops the mark once they are it:
    // an editor's mark of the encoding, not keys, which the script is then
    // read in.
    bool skip_byte_order_mark();

    // Returns the bytes read but not yet used by `read_entry` or `script_key`.
    std::span<const char> unread() const;

    const settings::Settings& settings_;
    platform::Host host_;
    bool input_is_terminal_;
    bool output_is_terminal_;
    Encoder input_encoder_;  // standard input's codeset
    Encoder encoder_;
    std::string micro_;  // µ in the output's encoding, or "u"

    // Standard input.
    // The bytes stand in one buffer of the process's (console.cpp).
    std::size_t in_begin_ = 0;
    std::size_t in_end_ = 0;
    bool in_ended_ = false;
    bool token_ended_ = false;  // a terminal's end of file ended a token, not the input
    bool at_script_start_ = !input_is_terminal_;  // no byte of a script read yet
    TokenFinder finder_;

    // Keys from the terminal: the second code of a two-code key.
    int second_code_ = -1;

    // Standard output: the bytes wait in one buffer of the process's
    // (console.cpp).
    std::size_t out_length_ = 0;
};

}  // namespace console
