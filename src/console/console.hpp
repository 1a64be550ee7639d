// The console: the services the calculator's dialogue runs on, over the byte
// ports it is given (a source and a sink).
//
//   clear_screen    clear the screen
//   read_key, pause one key, unechoed, straight from the keyboard
//   put, show       text to the sink
//   read_token      the next token of a list from the console's buffer of
//                   the source; reject_token answers a bad one
//   end_open_line, flush, restore_terminal, die_of_interrupt,
//   die_of_broken_pipe
//                   the ways out: the output written, the screen's line
//                   ended, the terminal as it was found
//
// The source is a terminal or a script (a pipe, a file, a string). At a
// terminal keys come from the keyboard in key mode and numbers a line at a
// time, each line edited by the platform's side (by the program's line
// editor, or in the terminal's own line mode where the screen cannot show
// its editing); in a script both come from the one stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/encoding.hpp"
#include "console/ports.hpp"
#include "console/token_finder.hpp"

namespace console {

// What `read_key` returns once no more keys can come.
inline constexpr int kEndOfInput = -1;

// Thrown by `read_token` when the input ends before the number; `missing`
// names the value that did not come.
struct InputEnded {
    std::string missing;
};

// How the console answers, as the run asks.
struct Behavior {
    Interrupt interrupt = Interrupt::ends_run;  // what Ctrl+C does at a terminal, which the source is told
    bool keys_as_one = false;        // a key of two codes (0 and a scan code) comes as one: 0
    bool quotes_rejections = false;  // a rejection quotes the token and says why
    int line_width = 0;              // the columns a rejection's lines may take; 0: no limit
};

class Console {
public:
    // Reads keys and numbers from `source` and writes to `sink`, which
    // outlive it, answering as `behavior` says.
    Console(Source& source, Sink& sink, const Behavior& behavior);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Clears a terminal screen (not a dumb one, nor a pipe or file).
    void clear_screen();

    // Returns the next key code (0 to 255), or kEndOfInput. A key that the
    // PC gives as two codes, 0 and a scan code, comes as two keys, or as one
    // where the behavior says so: 0, its scan code dropped.
    int read_key();

    // Writes `prompt`, then waits for any key, which is not used. Where the
    // interrupt key cancels, Ctrl+C throws Interrupted.
    void pause(std::string_view prompt);

    // Writes `text` (UTF-8) in the output encoding.
    void put(std::string_view text);

    // Writes `text` (UTF-8) made while the program runs, such as results
    // laid out: its characters beyond ASCII converted one at a time, µ as
    // "u" where the output's codeset has none.
    void show(std::string_view text);

    // Returns the next token, for the value that `name` names ("la parte
    // real del numerador"): its text in UTF-8, each byte of it that is no
    // character of the input's codeset as a byte that is none in UTF-8
    // (0xFF); or empty when it is too long to keep. Throws InputEnded.
    std::string_view read_token(std::string_view name);

    // Joins into one token the runs of a line that `joiner` says go
    // together, shown to it in UTF-8 as `read_token` gives them; where the
    // input is UTF-8, only the runs that `gate`, if any, lets through.
    void join_tokens(TokenFinder::Joiner joiner, TokenFinder::Gate gate = nullptr);

    // Answers the token read last as rejected, naming the value `name` to
    // type again, and drops the rest of its line. Where the behavior says
    // so, the answer quotes the token and gives `reason` (UTF-8).
    void reject_token(std::string_view name, std::string_view reason);

    // Forgets the input read and not yet used: after a cancel, what was
    // typed is gone.
    void discard_typed();

    // Returns whether the keys come from a terminal.
    bool at_terminal() const { return input_is_terminal_; }

    // Ends the run as the interrupt key does, the terminal restored.
    [[noreturn]] void die_of_interrupt();

    // Ends the line the output is on, at a terminal, so that what comes
    // after the program (the shell's prompt) starts at the left.
    void end_open_line();

    // Writes what is buffered; throws OutputError.
    void flush();

    // Returns no error once the terminal, if any, is back as it was found.
    std::error_code restore_terminal() { return source_.restore(); }

    // Returns whether a reader's going away ends the program quietly.
    bool broken_pipe_ends_quietly() const { return sink_.broken_pipe_ends_quietly(); }

    // Ends the program as a write to a pipe with no reader ends it quietly.
    [[noreturn]] void die_of_broken_pipe();

private:
    // The buffers of the source's bytes and of the text on its way to the
    // sink.
    static constexpr std::size_t kInputSize = 1 << 14;
    static constexpr std::size_t kOutputSize = 1 << 14;
    struct Buffers {
        char input[kInputSize];
        char output[kOutputSize];
    };

    // Writes `text` (UTF-8) as show() does, where the output stands known.
    void write_made(std::string_view text);

    // Moves the column the output stands at past `text` (UTF-8), where a
    // width limits the lines.
    void follow_column(std::string_view text);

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

    // Reads more of the source into the buffer, or notes its end.
    void fill();

    // Reads a piece of the script stream into the input buffer: in UTF-8
    // where the script is in UTF-16.
    void read_script_piece();

    // Chooses the encoding the script is read in from its first bytes:
    // UTF-16 after its byte-order mark (little- or big-endian), the
    // source's choice for UTF-8 after its mark or where the first character
    // beyond ASCII is UTF-8, and else the source's codeset. A mark, an
    // editor's mark of the encoding and no keys, is dropped. Returns false
    // while the bytes read cannot tell yet and more may: they may still
    // start a mark, or end within a character.
    bool choose_script_encoding();

    // Chooses the encoding where the first character beyond ASCII of the
    // script's unread bytes is read; returns false as above.
    bool choose_by_first_character();

    // Reads the UTF-16 script from the bytes after its mark on.
    void read_utf16(bool big_endian, std::size_t mark_length);

    // Returns the bytes read but not yet used by `read_token` or `script_key`.
    std::span<const char> unread() const;

    // Has the finder join runs as `joiner_` says, shown them in UTF-8.
    void join_in_input_encoding();

    // Returns `text`, bytes of the input, in UTF-8 as `read_token` gives a
    // token: itself where the input is UTF-8 or the text ASCII, else
    // decoded into `out`.
    std::string_view in_utf8(std::string_view text, std::string& out) const;

    Source& source_;
    Sink& sink_;
    Behavior behavior_;
    int column_ = 0;  // where the output stands on its line, followed where a width limits the lines
    bool input_is_terminal_;
    bool output_is_terminal_;
    Encoder input_encoder_;  // the source's codeset
    Encoder encoder_;
    std::string micro_;  // µ in the output's encoding, or "u"
    std::unique_ptr<Buffers> buffers_;

    // The source's bytes in the input buffer.
    std::size_t in_begin_ = 0;
    std::size_t in_end_ = 0;
    bool in_ended_ = false;
    bool token_ended_ = false;  // a terminal's end of file ended a token, not the input
    bool at_script_start_ = !input_is_terminal_;  // no byte of a script read yet
    bool script_encoding_open_ = false;  // the script is ASCII so far and its encoding not yet chosen
    std::optional<Utf16Reader> utf16_;  // the script's UTF-16, where it is in UTF-16
    std::string utf16_read_;  // its UTF-8 not yet in the input buffer
    bool utf16_ended_ = false;  // its stream has ended
    TokenFinder finder_;
    TokenFinder::Joiner joiner_;  // the notation's, which takes UTF-8
    TokenFinder::Gate gate_ = nullptr;
    std::string utf8_token_, utf8_next_;  // a token and a run after it decoded, where the input is not UTF-8

    // Keys from the terminal: the second code of a two-code key.
    int second_code_ = -1;

    // The bytes waiting in the output buffer.
    std::size_t out_length_ = 0;
};

}  // namespace console
