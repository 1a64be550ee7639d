#include "console/posix/terminal.hpp"
#include "console/platform.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <system_error>

namespace console {
namespace {

// Throws the error of a failed call named `what`.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Returns `saved` changed into key mode.
termios key_settings(const termios& saved) {
    termios t = saved;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// Returns the time from now until `deadline`, none once it has passed.
timespec time_left(std::chrono::steady_clock::time_point deadline) {
    const long long ns = std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now()).count());
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

Terminal::Terminal(int fd, Signals& signals, bool interrupt_cancels)
    : fd_(fd), signals_(signals), interrupt_cancels_(interrupt_cancels) {
    while (tcgetattr(fd_, &saved_) != 0)
        if (errno != EINTR) fail("tcgetattr");
    keys_ = key_settings(saved_);
    prepare_terminal_restoring(fd_, saved_);
}

Terminal::~Terminal() { restore(); }

bool Terminal::set(const termios& settings) {
    while (tcsetattr(fd_, TCSANOW, &settings) != 0)
        if (errno != EINTR) return false;
    return true;
}

void Terminal::apply(const termios& settings) {
    for (;;) {
        act_on_signals();
        // The handled signals are let in during the call: a job in the
        // background stops in it (SIGTTOU) until it is brought to the
        // foreground, and a kill must end it meanwhile.
        int result, error;
        {
            const Signals::LetIn in(signals_);
            result = tcsetattr(fd_, TCSANOW, &settings);
            error = errno;
        }
        if (result == 0) return;
        errno = error;
        if (error != EINTR) fail("tcsetattr");
    }
}

void Terminal::key_mode() {
    if (mode_ == Mode::key) return;
    note_terminal_changed(true);  // before: a death during the call restores
    apply(keys_);
    mode_ = Mode::key;
}

bool Terminal::take_line_mode_interrupt() {
    // In key mode the key is a byte, not a signal: one recorded came before.
    return interrupt_cancels_ && mode_ == Mode::key && signals_.take(SIGINT);
}

void Terminal::line_mode() {
    if (mode_ == Mode::line) return;
    apply(saved_);
    mode_ = Mode::line;
    note_terminal_changed(false);
}

void Terminal::discard_typeahead() {
    while (tcflush(fd_, TCIFLUSH) != 0)
        if (errno != EINTR) fail("tcflush");
}

bool Terminal::restore() {
    if (mode_ == Mode::line) return true;
    // A job in the background would stop here (SIGTTOU) for good on its way
    // out: the shell restores its own modes when it takes the terminal back.
    if (!job_has_terminal(fd_)) return true;
    if (!set(saved_)) return false;
    mode_ = Mode::line;
    note_terminal_changed(false);
    return true;
}

bool Terminal::wait(int fd, short events, int timeout_ms, bool until_screen_changed) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        act_on_signals(fd == fd_ && (events & POLLIN) != 0);
        if (until_screen_changed && (resized_ || continued_)) return false;
        // The handled signals are let in only while it waits, so none can
        // slip in between the acting above and the wait.
        timespec left{};
        if (timeout_ms >= 0) left = time_left(deadline);
        const int n = signals_.wait(fd, events, timeout_ms >= 0 ? &left : nullptr);
        if (n >= 0) return n > 0;
    }
}

void Terminal::act_on_signals(bool reading_line) {
    // An interrupt that cancels waits, recorded, for the read of a line; in
    // the background it is a kill, not a key.
    const bool cancels = interrupt_cancels_ && mode_ == Mode::line && signals_.arrived(SIGINT) && job_has_terminal(fd_);
    if (const int s = signals_.take_ending(cancels ? SIGINT : 0)) die_by(s);
    if (cancels && reading_line && signals_.take(SIGINT)) {
        // The line typed is cancelled, and the operation with it.
        throw Interrupted{(saved_.c_lflag & ECHO) != 0 && (saved_.c_lflag & ECHOCTL) != 0};
    }
    if (signals_.take(SIGTSTP)) suspend();
    if (signals_.take(SIGCONT)) {
        continued_ = true;
        if (mode_ == Mode::key) apply(keys_);  // the shell may have reset it
    }
    if (signals_.take(SIGWINCH)) resized_ = true;
}

void Terminal::suspend() {
    const Mode was = mode_;
    restore();
    signals_.stop();
    continued_ = true;
    if (was == Mode::key) key_mode();
}

}  // namespace console
