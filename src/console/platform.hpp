// The platform seam: what the console needs of the system it runs on.
//
// Standard input and output, the terminal or console on them, the files
// written, and the conversion of texts into a codeset. A POSIX side
// (posix/), a Windows side (windows/) and a web side (web/) implement it;
// outside them only the shell includes a system's header, <getopt.h>, whose
// getopt_long every platform has.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "console/key_decoder.hpp"

namespace console {

// Thrown when standard output cannot be written.
struct OutputError {
    std::error_code error;     // with the system's own text
    bool broken_pipe = false;  // the reader of a pipe went away
};

namespace platform {

// Thrown by a read at the terminal when the interrupt key (Ctrl+C) was
// pressed while a line was typed, where it cancels instead of ending the run.
struct Interrupted {
    bool shown = false;  // the terminal echoed the key as "^C"
};

// What one line read at the terminal brought.
struct Line {
    std::size_t length = 0;    // the bytes added, the line's end included
    bool token_ended = false;  // an end of file after typed characters: they end, the input goes on
    bool input_ended = false;  // an end of file on an empty line, or the terminal hung up
};

// The process's standard input and output, and the terminal or console on
// them: the one owner of its settings, which it restores on every way out.
class Host {
public:
    enum class Use {
        dialogue,     // keys and numbers at a terminal: it takes charge of it
        output_only,  // a text to write, and nothing read
    };

    // What the interrupt key (Ctrl+C) does at a terminal while a line is
    // typed or at the pause.
    enum class Interrupt {
        ends_run,  // as the terminal's own key does
        cancels,   // the read throws Interrupted: the operation is cancelled
    };

    // Takes standard input and output for `use`, the interrupt key doing
    // what `interrupt` says; throws std::system_error.
    explicit Host(Use use, Interrupt interrupt = Interrupt::ends_run);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Returns whether standard input is a terminal (keys and lines), not a
    // pipe or file (one stream).
    bool input_is_terminal() const;

    // Returns whether standard output is a screen.
    bool output_is_terminal() const;

    // Returns the codesets that standard input is read in and standard
    // output is written in ("UTF-8", "CP850", "ISO-8859-1" ...).
    std::string input_codeset() const;
    std::string output_codeset() const;

    // Returns the codeset of a script (standard input not a terminal) that
    // starts with UTF-8's byte-order mark.
    std::string marked_script_codeset() const;

    // Returns the next key at the terminal: `count` 0 once no key can come.
    DecodedKey read_key(bool utf8);

    // Reads one line at the terminal into the input buffer from `begin`
    // (below its end), in the input's codeset (`utf8` or single-byte);
    // `in_token` says that typed characters wait for their end. The program
    // edits the line itself where the screen can move the cursor, and the
    // terminal's own line mode edits it elsewhere.
    Line read_line(std::size_t begin, bool in_token, bool utf8);

    // Returns how many bytes of a pipe or file were read into the input
    // buffer from `begin` (below its end); 0 at its end. Throws
    // std::system_error.
    std::size_t read_stream(std::size_t begin);

    // Writes `bytes` (in the output codeset, lines ended by '\n') to standard
    // output; throws OutputError.
    void write(std::string_view bytes);

    // Ends the line a screen's output is on, so that what comes after the
    // program starts at the left; throws OutputError.
    void end_open_line();

    // Clears a screen that can be cleared; throws OutputError.
    void clear_screen();

    // Returns no error once the terminal, if any, is back as it was found.
    std::error_code restore();

    // Returns whether a reader's going away ends the program quietly, as it
    // ends any filter on this system.
    bool broken_pipe_ends_quietly() const;

    // Ends the program as a write to a pipe with no reader ends it quietly.
    [[noreturn]] void die_of_broken_pipe();

    // Returns whether the interrupt key cancels: it was asked to, and
    // standard input is a terminal.
    bool interrupt_cancels() const;

    // Ends the program as the interrupt key does, the terminal restored.
    [[noreturn]] void die_of_interrupt();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Sets the processor's arithmetic as the evaluation rule needs it, once at
// start: the x87's precision at 64 bits where the rule runs on it.
void set_up_arithmetic();

// Opens the file at `path` for writing, created or truncated, as a stream
// whose every flush hands its bytes to the system; returns nullptr, with
// errno telling why, where it cannot be opened.
std::FILE* open_for_writing(const std::string& path);

// Returns the user's language as a locale name ("es", "en") where the system
// keeps it outside the environment's LC_ALL, LC_MESSAGES and LANG, or "".
std::string user_language();

// Returns the codeset that standard error is written in.
std::string error_codeset();

// Writes `bytes` (in the error codeset) to standard error; when that fails,
// nothing more can be said.
void write_error(std::string_view bytes);

// Returns whether UTF-8 `text` was put into `out` in `codeset`: exactly, or,
// with `approximate`, with what the codeset lacks approximated.
bool convert(std::string_view codeset, std::string_view text, bool approximate, std::string& out);

// Returns whether `text`, in `codeset`, was put into `out` in UTF-8.
bool convert_to_utf8(std::string_view codeset, std::string_view text, std::string& out);

}  // namespace platform
}  // namespace console
