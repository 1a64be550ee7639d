// The POSIX side of the host: file descriptors 0 and 1, and the terminal's
// owner when standard input is a terminal.
#include "console/platform.hpp"
#include "console/edited_terminal.hpp"
#include "console/report_file.hpp"
#include "console/posix/locale.hpp"
#include "console/posix/signals.hpp"
#include "console/posix/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace console::platform {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// Throws the error of a failed call named `what`.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Returns the terminal's name, TERM ("" where it is not set).
std::string_view terminal_name() {
    const char* term = std::getenv("TERM");
    return term ? term : "";
}

// Returns whether the screen on standard output can be cleared.
bool screen_can_clear() { return terminal_name() != "dumb"; }

// Returns whether the terminal named by TERM can move the cursor along a
// row: every one but a dumb terminal, or an unnamed one.
bool cursor_can_move() {
    const std::string_view term = terminal_name();
    return !term.empty() && term != "dumb";
}

// Returns the width of the screen on standard output (80 where it cannot be
// told).
std::size_t screen_columns() {
    winsize size{};
    if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Returns the control characters of the terminal's `settings`: the signal
// keys only where they are signal keys.
ControlKeys controls_of(const termios& settings) {
    const bool signals = (settings.c_lflag & ISIG) != 0;
    auto key = [&](int index, bool on) -> std::uint8_t {
        const cc_t c = settings.c_cc[index];
        return on && c != _POSIX_VDISABLE ? c : 0;
    };
    return {key(VINTR, signals), key(VQUIT, signals),  key(VSUSP, signals),  key(VEOF, true),
            key(VERASE, true),   key(VKILL, true),     key(VWERASE, true)};
}

// Returns whether the caller left SIGPIPE at its default action.
bool sigpipe_kills() {
    struct sigaction action {};
    return sigaction(SIGPIPE, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

// Returns a description of standard output of its own that does not block,
// or -1 where there is none to be had: only for a terminal or a pipe (a
// file's own description would have its own offset).
int nonblocking_output() {
    struct stat st {};
    if (fstat(kOut, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) return -1;
    if (S_ISCHR(st.st_mode) && isatty(kOut) != 1) return -1;
    return open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Waits, without a limit, until `fd` is ready for `events`.
void poll_plainly(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0)
        if (errno != EINTR) fail("poll");
}

}  // namespace

struct Host::State final : TerminalPort {
    // Where a terminal is on standard input or output, the signals are
    // obeyed at one place, and a death by one leaves the terminal and the
    // screen's line as found: by the terminal's owner on standard input,
    // or, with a screen only, by dying of each.
    std::optional<Signals> signals;
    std::optional<Terminal> terminal;
    bool input_is_terminal = false;
    bool output_is_terminal = false;
    bool sigpipe_kills = true;
    bool edits_lines = false;  // lines are edited here, not in the terminal's line mode
    std::string codeset;
    EditedTerminal screen{*this};  // the keys at a terminal, and the screen's row and line

    // Standard output, written through a description of its own that does
    // not block (a terminal or a pipe, where signals are obeyed): waiting
    // for room is then a wait in which they are.
    int out_fd = kOut;
    // Standard input at a terminal, read through a description of its own
    // that does not block: the reads, which let signals in, come only after
    // a wait said there was input, and an interrupt's flush may have taken
    // it away meanwhile.
    int in_fd = kIn;
    bool out_nonblocking = false;

    // Records the signals, to obey them at one place: they leave the
    // terminal and the screen's line as found. Standard output is then
    // written through a description that does not block, so that a wait
    // for room lets them in.
    void obey_signals();

    // Takes charge of the terminal on standard input, in key mode, with the
    // interrupt key doing what `interrupt` says.
    void take_terminal(Interrupt interrupt);

    // Waits until `fd` is ready for `events`, obeying the signals that come
    // meanwhile where they are obeyed.
    void wait_until_ready(int fd, short events);

    // Returns what one read of a byte at the terminal into `at` returned,
    // errno kept: the handled signals are let in during the read, and acted
    // on after it.
    ssize_t read_terminal_byte(void* at);

    // Reads one line in the terminal's line mode into `room`.
    TypedLine read_kernel_line(std::span<char> room, bool in_token);

    // The terminal's port: the keyboard, the screen's descriptor, its width
    // and changes, and the terminal's own meaning of its signal keys.
    Wait read_byte(std::uint8_t& byte, int timeout_ms, bool until_screen_changed) override;
    void write(std::string_view bytes) override;
    std::size_t columns() override { return screen_columns(); }
    ScreenChange take_screen_change() override;
    ControlKeys control_keys() override { return controls_of(terminal->saved()); }
    std::string echo_of(std::uint8_t code) override;
    SignalAnswer obey(Edit edit) override;
    bool can_clear() const override { return screen_can_clear(); }
};

Host::Host(Use use, Interrupt interrupt) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.sigpipe_kills = sigpipe_kills();  // before the terminal's owner handles it
    s.codeset = posix::locale_codeset();
    s.output_is_terminal = isatty(kOut) == 1;
    if (use == Use::output_only) return;
    s.input_is_terminal = isatty(kIn) == 1;
    if (s.input_is_terminal || s.output_is_terminal) s.obey_signals();  // a filter keeps their own actions
    if (s.input_is_terminal) s.take_terminal(interrupt);
}

void Host::State::obey_signals() {
    signals.emplace(input_is_terminal ? Signals::Handled::ending_and_terminal : Signals::Handled::ending);
    if (const int fd = nonblocking_output(); fd >= 0) {
        out_fd = fd;
        out_nonblocking = true;
    }
    if (output_is_terminal) prepare_line_ending(out_fd);
}

void Host::State::take_terminal(Interrupt interrupt) {
    terminal.emplace(kIn, *signals, interrupt == Interrupt::cancels);
    if (const int fd = open("/proc/self/fd/0", O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); fd >= 0) in_fd = fd;
    terminal->key_mode();
    // The program edits lines where the terminal's own line mode would
    // have echoed and edited them, and the screen can show its editing.
    const tcflag_t line_mode = terminal->saved().c_lflag & (ECHO | ICANON);
    edits_lines = output_is_terminal && cursor_can_move() && line_mode == (ECHO | ICANON);
}

Host::~Host() {
    if (state_->signals) prepare_line_ending(-1);  // the screen's description is closed below
    if (state_->out_fd != kOut) close(state_->out_fd);
    if (state_->in_fd != kIn) close(state_->in_fd);
}

bool Host::input_is_terminal() const { return state_->input_is_terminal; }
bool Host::output_is_terminal() const { return state_->output_is_terminal; }
std::string Host::input_codeset() const { return state_->codeset; }
std::string Host::output_codeset() const { return state_->codeset; }
// The locale says what every input is in, a marked script's too.
// The locale says the encoding, marked or not.
std::string Host::utf8_script_codeset() const { return state_->codeset; }

std::error_code Host::restore() {
    if (!state_->terminal || state_->terminal->restore()) return {};
    return std::error_code(errno, std::generic_category());
}

bool Host::broken_pipe_ends_quietly() const { return state_->sigpipe_kills; }

void Host::die_of_broken_pipe() { die_by(SIGPIPE); }

void Host::die_of_interrupt() { die_by(SIGINT); }

void Host::State::wait_until_ready(int fd, short events) {
    if (terminal) {
        terminal->wait(fd, events, -1);
    } else if (signals) {
        // A screen only: each signal that came ends the program.
        for (;;) {
            if (const int s = signals->take_ending()) die_by(s);
            if (signals->wait(fd, events, nullptr) > 0) return;
        }
    } else {
        poll_plainly(fd, events);
    }
}

// ---------------------------------------------------------------------------
// Keys and lines at the terminal.

ssize_t Host::State::read_terminal_byte(void* at) {
    ssize_t n;
    int error;
    {
        const Signals::LetIn in(*signals);
        n = read(in_fd, at, 1);  // one byte: typeahead stays queued
        error = errno;
    }
    terminal->act_on_arrived_signals();
    errno = error;
    return n;
}

TerminalPort::Wait Host::State::read_byte(std::uint8_t& byte, int timeout_ms, bool until_screen_changed) {
    for (;;) {
        if (!terminal->wait(kIn, POLLIN, timeout_ms, until_screen_changed)) return Wait::none;
        const ssize_t n = read_terminal_byte(&byte);
        if (n == 1) return Wait::byte;
        if (n == 0 || errno == EIO) return Wait::ended;  // the terminal hung up
        if (errno != EINTR && errno != EAGAIN) fail("read");
    }
}

DecodedKey Host::read_key(bool utf8) {
    state_->terminal->key_mode();
    if (state_->terminal->take_line_mode_interrupt()) return kInterruptAsKey;
    return state_->screen.read_key(utf8);
}

TypedLine Host::read_line(std::span<char> room, bool in_token, bool utf8) {
    State& s = *state_;
    if (!s.edits_lines) return s.read_kernel_line(room, in_token);
    s.terminal->key_mode();
    return s.screen.read_line(room, in_token, utf8);
}

std::string Host::State::echo_of(std::uint8_t code) {
    // The terminal's own echo of its signal keys.
    const termios& settings = terminal->saved();
    if ((settings.c_lflag & ECHO) == 0 || (settings.c_lflag & ECHOCTL) == 0) return "";
    return caret_notation(code);
}

TerminalPort::SignalAnswer Host::State::obey(Edit edit) {
    if (edit == Edit::suspend) {
        terminal->suspend();  // the screen is drawn again after
        return SignalAnswer::goes_on;
    }
    if (edit == Edit::quit) die_by(SIGQUIT);
    if (!terminal->interrupt_cancels()) die_by(SIGINT);
    // What was typed after it goes with the line, as the terminal's
    // interrupt takes it (unless noflsh).
    if ((terminal->saved().c_lflag & NOFLSH) != 0) return SignalAnswer::cancels;
    terminal->discard_typeahead();
    return SignalAnswer::cancels_and_drops;
}

TerminalPort::ScreenChange Host::State::take_screen_change() {
    ScreenChange change;
    change.resized = terminal->take_resized();
    change.lost = terminal->take_continued();
    return change;
}

TypedLine Host::State::read_kernel_line(std::span<char> room, bool in_token) {
    terminal->line_mode();
    // One byte at a time up to the end of the line: the whole line is the
    // program's, and lines and keys typed ahead stay queued in the terminal.
    TypedLine line;
    while (line.length < room.size()) {
        terminal->wait(kIn, POLLIN, -1);
        char* const at = room.data() + line.length;
        const ssize_t n = read_terminal_byte(at);
        if (n == 1) {
            ++line.length;
            if (*at == '\n' || *at == '\r') break;
        } else if (n == 0) {
            // Ctrl-D: after typed characters it ends them, as a blank would;
            // on an empty line it ends the input.
            if (line.length > 0 || in_token) line.token_ended = true;
            else line.input_ended = true;
            break;
        } else if (errno == EIO) {  // the terminal hung up
            line.input_ended = true;
            break;
        } else if (errno != EINTR && errno != EAGAIN) {
            fail("read");
        }
    }
    return line;
}

std::size_t Host::read_stream(std::span<char> room) {
    State& s = *state_;
    for (;;) {
        // Where signals are obeyed, they come in while the read waits, not
        // during it.
        if (s.signals) s.wait_until_ready(kIn, POLLIN);
        const ssize_t n = read(kIn, room.data(), room.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EAGAIN && errno != EINTR) fail("read");
        if (errno == EAGAIN && !s.signals) poll_plainly(kIn, POLLIN);
    }
}

bool Host::interrupt_cancels() const { return state_->terminal && state_->terminal->interrupt_cancels(); }

// ---------------------------------------------------------------------------
// Output.

void Host::write(std::string_view bytes) {
    State& s = *state_;
    if (s.output_is_terminal) s.screen.write(bytes);
    else s.write(bytes);
}

void Host::State::write(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // Where signals are obeyed, a write that may block waits for room
        // first: they come in while it waits, not during the write.
        if (signals && !out_nonblocking) wait_until_ready(out_fd, POLLOUT);
        const ssize_t n = ::write(out_fd, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
            note_line_open(p[-1] != '\n');
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            wait_until_ready(out_fd, POLLOUT);
        } else if (n == 0 || errno != EINTR) {
            throw errno_output_error(n == 0 ? EIO : errno);
        }
    }
}

void Host::end_open_line() {
    if (state_->output_is_terminal) state_->screen.end_open_line();
}

void Host::clear_screen() {
    if (state_->output_is_terminal) state_->screen.clear_screen();
}

// ---------------------------------------------------------------------------
// Standard descriptors.

std::error_code open_closed_standard_streams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest descriptor free is `fd`: those below it are open.
        int opened;
        do opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        while (opened < 0 && errno == EINTR);
        if (opened < 0) return {errno, std::generic_category()};
        if (opened != fd) {
            close(opened);
            return {EBADF, std::generic_category()};
        }
    }
    return {};
}

// ---------------------------------------------------------------------------
// Files written.

namespace {

// Returns the standard descriptor whose file `st` is, or -1: a regular
// file or a pipe, which the dialogue's own reading or writing would mix
// with (a device, the null one or a terminal, takes both).
int standard_descriptor_of(const struct stat& st) {
    if (S_ISCHR(st.st_mode)) return -1;
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat standard {};
        if (fstat(fd, &standard) == 0 && standard.st_dev == st.st_dev && standard.st_ino == st.st_ino) return fd;
    }
    return -1;
}

// Returns the error errno tells.
std::error_code errno_error() { return {errno, std::generic_category()}; }

// Returns no error once `fd` is ready for whole writes: a regular file
// truncated, any other file blocking again for its writes; or why it is not
// to be written.
std::error_code prepare_for_writing(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return errno_error();
    if (const int standard = standard_descriptor_of(st); standard >= 0) return same_as_standard_stream(standard);
    if (S_ISREG(st.st_mode)) return ftruncate(fd, 0) == 0 ? std::error_code() : errno_error();
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno_error();
    return {};
}

}  // namespace

std::FILE* open_for_writing(const std::string& path, std::error_code& error) {
    // Not truncated before it is known to be no standard stream's file;
    // without blocking, as a FIFO without a reader would.
    int fd;
    do fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno_error();
        return nullptr;
    }
    std::FILE* file = nullptr;
    if (!(error = prepare_for_writing(fd)) && !(file = fdopen(fd, "wb"))) error = errno_error();
    if (!file) close(fd);
    return file;
}

std::error_code write_whole(std::FILE* file, std::string_view bytes) {
    EndingHeld held;
    const int fd = fileno(file);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            const int error = n == 0 ? EIO : errno;
            if (error == EPIPE) held.drop_broken_pipe();
            return {error, std::generic_category()};
        }
    }
    return {};
}

// ---------------------------------------------------------------------------
// The processor.

// Linux starts a program with the x87 at 64 bits of precision.
void set_up_arithmetic() {}

// ---------------------------------------------------------------------------
// Standard error.

void write_error(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
        if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) return;  // standard error is gone
    }
}

}  // namespace console::platform
