#include "console/terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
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

// Checks the result of a call that sets errno.
void check(int result, const char* what) {
    if (result != 0) fail(what);
}

// Installs the recording handler for `signal`, keeping the old action in `old`.
void record(int signal, struct sigaction* old) {
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait must see EINTR
    check(sigaction(signal, &action, old), "sigaction");
}

// Returns the set of just `signal`.
sigset_t only(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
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

    sigset_t handled;
    sigemptyset(&handled);
    for (int s : kHandledSignals) sigaddset(&handled, s);
    check(sigprocmask(SIG_BLOCK, &handled, &mask_before_), "sigprocmask");
    for (int s : kHandledSignals) {
        record(s, &g_old_actions[s]);
        // A signal ignored on entry (nohup, a background job) stays ignored.
        if (g_old_actions[s].sa_handler == SIG_IGN) check(sigaction(s, &g_old_actions[s], nullptr), "sigaction");
    }
}

Terminal::~Terminal() {
    restore();
    // A destructor has no one to tell: these only undo what the constructor
    // did, with the arguments it had checked.
    for (int s : kHandledSignals) sigaction(s, &g_old_actions[s], nullptr);
    sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
}

bool Terminal::set(const termios& settings) {
    while (tcsetattr(fd_, TCSANOW, &settings) != 0)
        if (errno != EINTR) return false;
    return true;
}

void Terminal::apply(const termios& settings) {
    if (!set(settings)) fail("tcsetattr");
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
    if (!set(saved_)) return false;
    mode_ = Mode::line;
    return true;
}

bool Terminal::wait(int fd, short events, int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        act_on_signals();
        timespec left{};
        if (timeout_ms >= 0) {
            const long long ns = std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count());
            left.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            left.tv_nsec = static_cast<long>(ns % 1'000'000'000);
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
    const sigset_t tstp = only(SIGTSTP);
    check(sigaction(SIGTSTP, &g_old_actions[SIGTSTP], nullptr), "sigaction");
    check(sigprocmask(SIG_UNBLOCK, &tstp, nullptr), "sigprocmask");
    check(raise(SIGTSTP), "raise");  // stops here until SIGCONT
    check(sigprocmask(SIG_BLOCK, &tstp, nullptr), "sigprocmask");
    record(SIGTSTP, nullptr);
    if (was == Mode::key) key_mode();
}

void Terminal::die_by(int signal) {
    restore();
    if (last_words_) last_words_(last_words_context_);
    // Nothing is left to report to if these fail: the exit below still ends
    // the program with a failure status.
    ::signal(signal, SIG_DFL);
    const sigset_t set = only(signal);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);  // the pending signal ends the program here
    _exit(128 + signal);
}

}  // namespace console
