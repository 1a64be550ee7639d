#include "console/terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <system_error>

namespace console {
namespace {

// The signals that must not leave the terminal in key mode.
constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGPIPE};

// One flag a signal, set by the handler and cleared by the owner.
volatile std::sig_atomic_t g_received[NSIG];

struct sigaction g_old_actions[NSIG];

// Records that `signal` arrived; nothing more is safe here.
extern "C" void record_signal(int signal) { g_received[signal] = 1; }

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

}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {
    while (tcgetattr(fd_, &saved_) != 0)
        if (errno != EINTR) fail("tcgetattr");
    keys_ = key_settings(saved_);

    sigemptyset(&blocked_);
    for (int s : kHandledSignals) sigaddset(&blocked_, s);
    if (sigprocmask(SIG_BLOCK, &blocked_, &mask_before_) != 0) fail("sigprocmask");

    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait must see EINTR
    for (int s : kHandledSignals)
        if (sigaction(s, &action, &g_old_actions[s]) != 0) fail("sigaction");
}

Terminal::~Terminal() {
    restore();
    for (int s : kHandledSignals) sigaction(s, &g_old_actions[s], nullptr);
    sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
}

void Terminal::apply(const termios& settings) {
    while (tcsetattr(fd_, TCSANOW, &settings) != 0)
        if (errno != EINTR) fail("tcsetattr");
}

void Terminal::key_mode() {
    if (mode_ == Mode::key) return;
    apply(keys_);
    mode_ = Mode::key;
}

void Terminal::line_mode() {
    if (mode_ == Mode::line) return;
    apply(saved_);
    mode_ = Mode::line;
}

bool Terminal::restore() {
    if (mode_ == Mode::line) return true;
    while (tcsetattr(fd_, TCSANOW, &saved_) != 0)
        if (errno != EINTR) return false;
    mode_ = Mode::line;
    return true;
}

bool Terminal::wait(int fd, short events, int timeout_ms) {
    timespec deadline{};
    if (timeout_ms >= 0) {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeout_ms / 1000;
        deadline.tv_nsec += (timeout_ms % 1000) * 1'000'000L;
        if (deadline.tv_nsec >= 1'000'000'000L) {
            ++deadline.tv_sec;
            deadline.tv_nsec -= 1'000'000'000L;
        }
    }
    for (;;) {
        act_on_signals();
        timespec left{};
        if (timeout_ms >= 0) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            long ns = (deadline.tv_sec - now.tv_sec) * 1'000'000'000L + (deadline.tv_nsec - now.tv_nsec);
            if (ns < 0) ns = 0;
            left.tv_sec = ns / 1'000'000'000L;
            left.tv_nsec = ns % 1'000'000'000L;
        }
        pollfd p{fd, events, 0};
        // The handled signals are let in only here, so none can slip in
        // between the check above and the wait.
        const int n = ppoll(&p, 1, timeout_ms >= 0 ? &left : nullptr, &mask_before_);
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) fail("ppoll");
    }
}

void Terminal::act_on_signals() {
    for (int s : kHandledSignals) {
        if (!g_received[s]) continue;
        g_received[s] = 0;
        if (s == SIGCONT) {
            if (mode_ == Mode::key) apply(keys_);  // the shell may have reset it
        } else if (s == SIGTSTP) {
            suspend();
        } else {
            die_by(s);
        }
    }
}

void Terminal::suspend() {
    const Mode was = mode_;
    restore();
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    signal(SIGTSTP, SIG_DFL);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
    if (was == Mode::key) {
        mode_ = Mode::line;
        key_mode();
    }
}

void Terminal::die_by(int signal) {
    restore();
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // a pending one ends the program here
    _exit(128 + signal);
}

}  // namespace console
