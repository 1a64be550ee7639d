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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/ports.hpp"

namespace console::platform {

// The process's standard input and output, and the terminal or console on
// them, as the console's source and sink: the one owner of the terminal's
// settings, which it restores on every way out.
class Host final : public Source, public Sink {
public:
    enum class Use {
        dialogue,     // keys and numbers at a terminal: it takes charge of it
        output_only,  // a text to write, and nothing read
    };

    // Takes standard input and output for `use`, the interrupt key doing
    // what `interrupt` says; throws std::system_error.
    explicit Host(Use use, Interrupt interrupt = Interrupt::ends_run);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Standard input: a terminal, or a pipe or file. At a terminal the
    // program edits each line itself where the screen can move the cursor,
    // and the terminal's own line mode edits it elsewhere.
    bool input_is_terminal() const override;
    std::string input_codeset() const override;
    std::string utf8_script_codeset() const override;
    bool interrupt_cancels() const override;
    DecodedKey read_key(bool utf8) override;
    TypedLine read_line(std::span<char> room, bool in_token, bool utf8) override;
    std::size_t read_stream(std::span<char> room) override;
    std::error_code restore() override;
    [[noreturn]] void die_of_interrupt() override;

    // Standard output: a screen, or a pipe or file.
    bool output_is_terminal() const override;
    std::string output_codeset() const override;
    void write(std::string_view bytes) override;
    void end_open_line() override;
    void clear_screen() override;
    bool broken_pipe_ends_quietly() const override;
    [[noreturn]] void die_of_broken_pipe() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Sets the processor's arithmetic as the evaluation rule needs it, once at
// start: the x87's precision at 64 bits where the rule runs on it.
void set_up_arithmetic();

// Opens each of the standard descriptors (input, output, error) that is
// closed on the null device, before any other file is opened: input for
// writing, output and error for reading, so that using one fails as using
// a closed one does, and no file opened later takes its place. Returns the
// error of one that could not be opened.
std::error_code open_closed_standard_streams();

// Opens the file at `path` for writing, created or truncated, as a stream
// whose every flush hands its bytes to the system; returns nullptr, with
// `error` telling why, where it cannot be opened, or where it is the file
// of standard input, output or error (same_as_standard_stream). A path that
// would block on opening (a FIFO without a reader) fails at once.
std::FILE* open_for_writing(const std::string& path, std::error_code& error);

// Writes `bytes` to `file` (of open_for_writing) and hands them to the
// system as one piece: a signal that would end the program meanwhile waits
// until they are all written, and a pipe without a reader is an error
// (EPIPE), not a death. Returns the error of a write that failed.
std::error_code write_whole(std::FILE* file, std::string_view bytes);

// Returns the `argc` words of the command line `argv` in the arguments'
// codeset: on Windows those of the wide command line, converted once into
// UTF-8; elsewhere as they are.
std::vector<std::string> command_line_words(int argc, char** argv);

// Returns the environment variable `name` in the arguments' codeset, or
// nothing where it is not set.
std::optional<std::string> environment_variable(const char* name);

// Returns the codeset of the command line's words and the environment's
// values.
std::string arguments_codeset();

// Where the program is the only one on a console of its own (the window
// its double click opened, which closes with it), shows `prompt` (UTF-8)
// and waits for a key, so that its last lines can be read; elsewhere (in a
// shell, a pipe, under another program) does nothing.
void wait_for_a_key_where_alone(std::string_view prompt);

// Returns the user's language as a locale name ("es", "en") where the system
// keeps it outside the environment's LC_ALL, LC_MESSAGES and LANG, or "".
std::string user_language();

// Returns the codeset that standard error is written in.
std::string error_codeset();

// Writes `bytes` (in the error codeset) to standard error; when that fails,
// nothing more can be said.
void write_error(std::string_view bytes);

// Writes UTF-8 `text` to standard error in the error codeset, what that
// lacks approximated or as "?".
void write_error_text(std::string_view text);

// Returns whether UTF-8 `text` was put into `out` in `codeset`: exactly, or,
// with `approximate`, with what the codeset lacks approximated.
bool convert(std::string_view codeset, std::string_view text, bool approximate, std::string& out);

// Returns whether `text`, in `codeset`, was put into `out` in UTF-8.
bool convert_to_utf8(std::string_view codeset, std::string_view text, std::string& out);

}  // namespace console::platform
