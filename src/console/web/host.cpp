// The web side of the host: standard input and output are those of the
// JavaScript host that runs the program (web/pre.js): node's file
// descriptors, or the page's terminal and script box. At the page's terminal
// keys come one byte at a time, waited for without blocking the page
// (Asyncify), and the program edits the lines itself as at a Linux terminal;
// a script is one stream of bytes.
#include "console/platform.hpp"
#include "console/edited_terminal.hpp"

#include <emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The JavaScript host's calls; each returns what the host's own function does.
// clang-format off
EM_JS(int, web_input_is_terminal, (), { return Module.host.inputIsTerminal() ? 1 : 0; });
EM_JS(int, web_output_is_terminal, (), { return Module.host.outputIsTerminal() ? 1 : 0; });
EM_JS(int, web_columns, (), { return Module.host.columns(); });
EM_JS(int, web_take_resized, (), { return Module.host.takeResized() ? 1 : 0; });
EM_JS(int, web_read_stream, (char* at, int size), { return Module.host.readStream(HEAPU8.subarray(at, at + size)); });
EM_JS(int, web_write, (int fd, const char* bytes, int size), { return Module.host.write(fd, HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(int, web_error_number, (), { return Module.host.errorNumber(); });
EM_JS(int, web_open_file, (const char* path), { return Module.host.openFile(UTF8ToString(path)); });
EM_JS(int, web_close_file, (int fd), { return Module.host.closeFile(fd); });
EM_JS(void, web_die, (int status), { Module.host.die(status); });
EM_JS(int, web_take_byte, (int timeout_ms), { return Module.host.takeByte(timeout_ms); });
EM_ASYNC_JS(int, web_read_byte, (int timeout_ms, int until_resized), {
    return await Module.host.readByte(timeout_ms, until_resized !== 0);
});
// clang-format on

namespace console::platform {
namespace {

// What web_read_byte returns besides a byte: -1 once the time ran out or
// the screen changed size, and this once no key can come any more.
constexpr int kEnded = -2;
// What web_take_byte returns where no key has come and the read waits for
// one: only then does the program leave its stack for the page's events.
constexpr int kMustWait = -4;

// The status of an end by the interrupt key, as a shell tells it.
constexpr int kInterruptStatus = 128 + 2;
// The status of an end by a pipe's reader going away, as a shell tells it.
constexpr int kBrokenPipeStatus = 128 + 13;

// Returns the errno of the host's last failed call: the host gives Linux's
// number of it (node's), which this C library numbers otherwise.
int host_error() {
    switch (web_error_number()) {
    case 2: return ENOENT;
    case 9: return EBADF;
    case 11: return EAGAIN;
    case 13: return EACCES;
    case 20: return ENOTDIR;
    case 21: return EISDIR;
    case 22: return EINVAL;
    case 24: return EMFILE;
    case 27: return EFBIG;
    case 28: return ENOSPC;
    case 30: return EROFS;
    case 32: return EPIPE;
    case 36: return ENAMETOOLONG;
    case 40: return ELOOP;
    case 122: return EDQUOT;
    default: return EIO;
    }
}

// Ends the program with `status`, told to the host first.
[[noreturn]] void die(int status) {
    web_die(status);
    std::_Exit(status);
}

// Writes all of `bytes` to the host's file `fd`; returns 0 or the errno.
int write_to(int fd, std::string_view bytes) {
    if (bytes.empty()) return 0;
    return web_write(fd, bytes.data(), static_cast<int>(bytes.size())) == 0 ? 0 : host_error();
}

// Returns the width of the screen (80 where there is none).
std::size_t screen_columns() {
    const int columns = web_columns();
    return columns > 0 ? static_cast<std::size_t>(columns) : 80;
}

}  // namespace

struct Host::State final : TerminalPort {
    bool input_is_terminal = false;
    bool output_is_terminal = false;
    bool interrupt_cancels = false;
    EditedTerminal screen{*this};  // the keys at the page's terminal, and its row and line

    // The page's terminal as the edited terminal's port. Its control keys
    // are a Linux terminal's (^C ^\ ^D ^? ^U ^W) but for Ctrl+Z: no job
    // control here. Ctrl+C and Ctrl+\ end the run (Ctrl+C cancels where
    // asked to).
    Wait read_byte(std::uint8_t& byte, int timeout_ms, bool until_resized) override;
    void write(std::string_view bytes) override;
    std::size_t columns() override { return screen_columns(); }
    ScreenChange take_screen_change() override { return {web_take_resized() != 0, false}; }
    ControlKeys control_keys() override {
        ControlKeys keys;
        keys.suspend = 0;
        return keys;
    }
    std::string echo_of(std::uint8_t code) override { return caret_notation(code); }
    SignalAnswer obey(Edit edit) override;
    bool can_clear() const override { return true; }
};

Host::Host(Use use, Interrupt interrupt) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.output_is_terminal = web_output_is_terminal() != 0;
    if (use == Use::output_only) return;
    s.input_is_terminal = web_input_is_terminal() != 0;
    s.interrupt_cancels = s.input_is_terminal && interrupt == Interrupt::cancels;
}

Host::~Host() = default;

bool Host::input_is_terminal() const { return state_->input_is_terminal; }
bool Host::output_is_terminal() const { return state_->output_is_terminal; }
std::string Host::input_codeset() const { return "UTF-8"; }
std::string Host::output_codeset() const { return "UTF-8"; }
std::string Host::utf8_script_codeset() const { return "UTF-8"; }

std::error_code Host::restore() { return {}; }  // the page's terminal has no settings to restore

bool Host::broken_pipe_ends_quietly() const { return true; }

void Host::die_of_broken_pipe() { die(kBrokenPipeStatus); }

void Host::die_of_interrupt() { die(kInterruptStatus); }

bool Host::interrupt_cancels() const { return state_->interrupt_cancels; }

// ---------------------------------------------------------------------------
// Keys and lines at the page's terminal.

TerminalPort::Wait Host::State::read_byte(std::uint8_t& byte, int timeout_ms, bool until_resized) {
    int got = web_take_byte(timeout_ms);
    if (got == kMustWait) got = web_read_byte(timeout_ms, until_resized ? 1 : 0);
    if (got >= 0) {
        byte = static_cast<std::uint8_t>(got);
        return Wait::byte;
    }
    return got == kEnded ? Wait::ended : Wait::none;
}

DecodedKey Host::read_key(bool utf8) { return state_->screen.read_key(utf8); }

TypedLine Host::read_line(std::span<char> room, bool in_token, bool utf8) {
    return state_->screen.read_line(room, in_token, utf8);
}

TerminalPort::SignalAnswer Host::State::obey(Edit edit) {
    if (edit == Edit::interrupt && interrupt_cancels) return SignalAnswer::cancels_and_drops;
    write("\n");
    die(kInterruptStatus);
}

std::size_t Host::read_stream(std::span<char> room) {
    const int n = web_read_stream(room.data(), static_cast<int>(room.size()));
    if (n < 0) throw std::system_error(host_error(), std::generic_category(), "read");
    return static_cast<std::size_t>(n);
}

// ---------------------------------------------------------------------------
// Output.

void Host::write(std::string_view bytes) {
    State& s = *state_;
    if (s.output_is_terminal) s.screen.write(bytes);
    else s.write(bytes);
}

void Host::State::write(std::string_view bytes) {
    if (const int error = write_to(1, bytes)) throw errno_output_error(error);
}

void Host::end_open_line() {
    if (state_->output_is_terminal) state_->screen.end_open_line();
}

void Host::clear_screen() {
    if (state_->output_is_terminal) state_->screen.clear_screen();
}

// ---------------------------------------------------------------------------
// Standard error and the texts' codesets: UTF-8 everywhere.

void write_error(std::string_view bytes) { write_to(2, bytes); }  // when that fails, nothing more can be said

std::string user_language() { return ""; }  // the environment says it all

std::string error_codeset() { return "UTF-8"; }

bool convert(std::string_view codeset, std::string_view text, bool, std::string& out) {
    if (codeset != "UTF-8") return false;
    out.assign(text);
    return true;
}

bool convert_to_utf8(std::string_view codeset, std::string_view text, std::string& out) {
    return convert(codeset, text, false, out);  // the page and node speak UTF-8 only
}

// The host's files, written through a stream of the C library's own.
namespace {

// Writes `size` bytes of `bytes` to the host's file `cookie`; returns the
// count, or -1 with errno set.
ssize_t write_cookie(void* cookie, const char* bytes, std::size_t size) {
    if (const int error = write_to(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)), {bytes, size})) {
        errno = error;
        return -1;
    }
    return static_cast<ssize_t>(size);
}

// Closes the host's file `cookie`; returns 0, or -1 with errno set.
int close_cookie(void* cookie) {
    if (web_close_file(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie))) == 0) return 0;
    errno = host_error();
    return -1;
}

}  // namespace

// The host's standard streams are its own: none is ever closed.
std::error_code open_closed_standard_streams() { return {}; }

std::FILE* open_for_writing(const std::string& path, std::error_code& error) {
    const int fd = web_open_file(path.c_str());
    if (fd < 0) {
        error = {host_error(), std::generic_category()};
        return nullptr;
    }
    std::FILE* file = fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)), "w",
                                  cookie_io_functions_t{nullptr, write_cookie, nullptr, close_cookie});
    if (!file) {
        error = {errno, std::generic_category()};
        web_close_file(fd);
    }
    return file;
}

// No signal ends a program of the web: the stream's flush hands the bytes
// to the host.
std::error_code write_whole(std::FILE* file, std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0) return {};
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

void set_up_arithmetic() {}  // the portable number needs nothing of the processor

// The page stays open.
void wait_for_a_key_where_alone(std::string_view) {}

// The command line and the environment come as they are, in UTF-8.
std::vector<std::string> command_line_words(int argc, char** argv) { return {argv, argv + argc}; }

std::string arguments_codeset() { return "UTF-8"; }

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace console::platform
