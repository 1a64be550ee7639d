// The byte ports the console works over: a source of keys and numbers, and
// a sink for its text. The platform's host is the real process's (standard
// input and output, and the terminal on them); a test gives strings.
#pragma once

#include <cerrno>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "console/key_decoder.hpp"

namespace console {

// Thrown when the sink cannot be written.
struct OutputError {
    std::error_code error;     // with the system's own text
    bool broken_pipe = false;  // the reader of a pipe went away
};

// Returns the error of a write that failed with the errno `error`.
inline OutputError errno_output_error(int error) {
    return OutputError{std::error_code(error, std::generic_category()), error == EPIPE};
}

// Thrown by a read at a terminal when the interrupt key (Ctrl+C) was pressed
// while a line was typed, where it cancels instead of ending the run.
struct Interrupted {
    bool shown = false;  // the terminal echoed the key as "^C"
};

// What the interrupt key (Ctrl+C) does at a terminal while a line is typed
// or at the pause.
enum class Interrupt {
    ends_run,  // as the terminal's own key does
    cancels,   // the read throws Interrupted: the operation is cancelled
};

// What one line read at a terminal brought.
struct TypedLine {
    std::size_t length = 0;    // the bytes added, the line's end included
    bool token_ended = false;  // an end of file after typed characters: they end, the input goes on
    bool input_ended = false;  // an end of file on an empty line, or the terminal hung up
};

// Where the keys and the numbers come from.
class Source {
public:
    virtual ~Source() = default;

    // Returns whether the source is a terminal (keys and lines), not a pipe
    // or file (one stream).
    virtual bool input_is_terminal() const = 0;

    // Returns the codeset its bytes are in ("UTF-8", "CP850" ...).
    virtual std::string input_codeset() const = 0;

    // Returns the codeset a stream whose first bytes are UTF-8, after
    // UTF-8's byte-order mark or without one, is read in.
    virtual std::string utf8_script_codeset() const = 0;

    // Returns whether the interrupt key cancels: it was asked to, and the
    // source is a terminal.
    virtual bool interrupt_cancels() const = 0;

    // Returns the next key at the terminal: `count` 0 once no key can come.
    virtual DecodedKey read_key(bool utf8) = 0;

    // Reads one line at the terminal into `room` (not empty), in the
    // input's codeset (`utf8` or single-byte); `in_token` says that typed
    // characters wait for their end.
    virtual TypedLine read_line(std::span<char> room, bool in_token, bool utf8) = 0;

    // Returns how many bytes of the stream were read into `room` (not
    // empty); 0 at its end. Throws std::system_error.
    virtual std::size_t read_stream(std::span<char> room) = 0;

    // Returns no error once the terminal, if any, is back as it was found.
    virtual std::error_code restore() = 0;

    // Ends the program as the interrupt key does, the terminal restored.
    [[noreturn]] virtual void die_of_interrupt() = 0;
};

// Where the text goes.
class Sink {
public:
    virtual ~Sink() = default;

    // Returns whether the sink is a screen.
    virtual bool output_is_terminal() const = 0;

    // Returns the codeset the text is written in.
    virtual std::string output_codeset() const = 0;

    // Writes `bytes` (in the output codeset, lines ended by '\n'); throws
    // OutputError.
    virtual void write(std::string_view bytes) = 0;

    // Ends the line a screen's output is on, so that what comes after the
    // program starts at the left; throws OutputError.
    virtual void end_open_line() = 0;

    // Clears a screen that can be cleared; throws OutputError.
    virtual void clear_screen() = 0;

    // Returns whether a reader's going away ends the program quietly, as it
    // ends any filter on this system.
    virtual bool broken_pipe_ends_quietly() const = 0;

    // Ends the program as a write to a pipe with no reader ends it quietly.
    [[noreturn]] virtual void die_of_broken_pipe() = 0;
};

}  // namespace console
