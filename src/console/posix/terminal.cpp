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

// The signals that must not leave the terminal in key mode: those that stop
// or continue the program, and every one whose default action ends it but
// the faults (below), SIGKILL and SIGSTOP; and a window's resizing, for the
// line being edited. The real-time signals follow them.
constexpr int kHandledSignals[] = {
    SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGTSTP, SIGCONT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGWINCH,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Faults of the program itself, which cannot wait to be recorded: their
// handler restores the terminal at once and lets the fault end the program.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Calls `f` with every handled signal.
template <class F>
void for_each_handled(F f) {
    for (int s : kHandledSignals) f(s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
}

// One flag a signal, set by the handler and cleared by the owner.
volatile std::sig_atomic_t g_received[NSIG];

struct sigaction g_old_actions[NSIG];

// What a fault's handler restores: the terminal and its saved settings,
// while the terminal is in key mode.
int g_fault_fd = -1;
termios g_fault_settings;
volatile std::sig_atomic_t g_in_key_mode = 0;

// Records that `signal` arrived; nothing more is safe here.
extern "C" void record_signal(int signal) { g_received[signal] = 1; }

// Restores the terminal after a fault, which then ends the program with
// its default action (tcsetattr is safe in a handler).
extern "C" void restore_on_fault(int signal) {
    if (g_in_key_mode && g_fault_fd >= 0) tcsetattr(g_fault_fd, TCSANOW, &g_fault_settings);
    ::signal(signal, SIG_DFL);
    raise(signal);  // delivered when the handler returns
}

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

Terminal::Terminal(int fd, bool interrupt_cancels) : fd_(fd), interrupt_cancels_(interrupt_cancels) {
    while (tcgetattr(fd_, &saved_) != 0)
        if (errno != EINTR) fail("tcgetattr");
    keys_ = key_settings(saved_);

    sigset_t handled;
    sigemptyset(&handled);
    for_each_handled([&](int s) { sigaddset(&handled, s); });
    check(sigprocmask(SIG_BLOCK, &handled, &mask_before_), "sigprocmask");
    for_each_handled([](int s) {
        record(s, &g_old_actions[s]);
        // A signal ignored on entry (nohup, a background job) stays ignored.
        if (g_old_actions[s].sa_handler == SIG_IGN) check(sigaction(s, &g_old_actions[s], nullptr), "sigaction");
    });
    g_fault_fd = fd_;
    g_fault_settings = saved_;
    for (int s : kFaultSignals) {
        struct sigaction action {};
        action.sa_handler = restore_on_fault;
        sigemptyset(&action.sa_mask);
        check(sigaction(s, &action, &g_old_actions[s]), "sigaction");
        if (g_old_actions[s].sa_handler == SIG_IGN) check(sigaction(s, &g_old_actions[s], nullptr), "sigaction");
    }
}

Terminal::~Terminal() {
    restore();
    // A destructor has no one to tell: these only undo what the constructor
    // did, with the arguments it had checked.
    for_each_handled([](int s) { sigaction(s, &g_old_actions[s], nullptr); });
    for (int s : kFaultSignals) sigaction(s, &g_old_actions[s], nullptr);
    g_fault_fd = -1;
    sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
}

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
        sigset_t blocked;
        check(sigprocmask(SIG_SETMASK, &mask_before_, &blocked), "sigprocmask");
        const int result = tcsetattr(fd_, TCSANOW, &settings);
        const int error = errno;
        check(sigprocmask(SIG_SETMASK, &blocked, nullptr), "sigprocmask");
        if (result == 0) return;
        errno = error;
        if (error != EINTR) fail("tcsetattr");
    }
}

void Terminal::key_mode() {
    if (mode_ == Mode::key) return;
    apply(keys_);
    mode_ = Mode::key;
    g_in_key_mode = 1;
}

void Terminal::line_mode() {
    if (mode_ == Mode::line) return;
    apply(saved_);
    mode_ = Mode::line;
    g_in_key_mode = 0;
}

bool Terminal::in_foreground() const {
    const pid_t owner = tcgetpgrp(fd_);
    return owner < 0 || owner == getpgrp();
}

Terminal::SignalsLetIn::SignalsLetIn(const Terminal& terminal) {
    check(sigprocmask(SIG_SETMASK, &terminal.mask_before_, &blocked_), "sigprocmask");
}

Terminal::SignalsLetIn::~SignalsLetIn() {
    sigprocmask(SIG_SETMASK, &blocked_, nullptr);  // the set taken from the kernel itself
}

void Terminal::discard_typeahead() {
    while (tcflush(fd_, TCIFLUSH) != 0)
        if (errno != EINTR) fail("tcflush");
}

bool Terminal::restore() {
    if (mode_ == Mode::line) return true;
    // A job in the background would stop here (SIGTTOU) for good on its way
    // out: the shell restores its own modes when it takes the terminal back.
    if (!in_foreground()) return true;
    if (!set(saved_)) return false;
    mode_ = Mode::line;
    g_in_key_mode = 0;
    return true;
}

bool Terminal::wait(int fd, short events, int timeout_ms, bool until_screen_changed) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        act_on_signals(fd == fd_ && (events & POLLIN) != 0);
        if (until_screen_changed && (resized_ || continued_)) return false;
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

void Terminal::act_on_signals(bool reading_line) {
    for_each_handled([this, reading_line](int s) {
        if (!g_received[s]) return;
        // An interrupt that cancels waits, recorded, for the read of a line;
        // in the background it is a kill, not a key.
        if (s == SIGINT && interrupt_cancels_ && mode_ == Mode::line && !reading_line && in_foreground()) return;
        g_received[s] = 0;
        if (s == SIGWINCH) {
            resized_ = true;
        } else if (s == SIGCONT) {
            continued_ = true;
            if (mode_ == Mode::key) apply(keys_);  // the shell may have reset it
        } else if (s == SIGTSTP) {
            suspend();
        } else if (s == SIGINT && interrupt_cancels_ && mode_ == Mode::line && in_foreground()) {
            // The line typed is cancelled, and the operation with it.
            throw platform::Interrupted{(saved_.c_lflag & ECHO) != 0 && (saved_.c_lflag & ECHOCTL) != 0};
        } else {
            die_by(s);
        }
    });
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
    continued_ = true;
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
