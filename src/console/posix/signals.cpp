#include "console/posix/signals.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace console {
namespace {

// The signals whose default action ends the program, but the faults
// (below), SIGKILL and SIGSTOP; the real-time signals follow them.
constexpr int kEndingSignals[] = {
    SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The terminal's signals: those that stop or continue the program, and a
// window's resizing, for the line being edited.
constexpr int kTerminalSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// Faults of the program itself, which cannot wait to be recorded.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Calls `f` with every signal that ends the program.
template <class F>
void for_each_ending(F f) {
    for (int s : kEndingSignals) f(s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
}

// One flag a signal, set by the handler and cleared by the owner.
volatile std::sig_atomic_t g_received[NSIG];

struct sigaction g_old_actions[NSIG];

// What `die_by` puts right, prepared beforehand: a flag is set only once
// what it tells of is in place.
int g_terminal_fd = -1;
termios g_found_settings;
volatile std::sig_atomic_t g_terminal_changed = 0;
volatile std::sig_atomic_t g_screen_fd = -1;
volatile std::sig_atomic_t g_screen_line_open = 0;

// Records that `signal` arrived; nothing more is done here.
extern "C" void record_signal(int signal) { g_received[signal] = 1; }

// Dies of a fault at once.
extern "C" void die_of_fault(int signal) { die_by(signal); }

// Throws the error of a failed call named `what`.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Checks the result of a call that sets errno.
void check(int result, const char* what) {
    if (result != 0) fail(what);
}

// Has `handler` answer `signal`, keeping the old action in `old` (where not
// nullptr), with `flags`; no SA_RESTART: a wait must see EINTR.
void answer(int signal, void (*handler)(int), struct sigaction* old, int flags = 0) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    check(sigemptyset(&action.sa_mask), "sigemptyset");
    check(sigaction(signal, &action, old), "sigaction");
}

// Has `handler` answer `signal`, with `flags`, unless the caller had it
// ignored.
void take_over(int signal, void (*handler)(int), int flags = 0) {
    answer(signal, handler, &g_old_actions[signal], flags);
    if (g_old_actions[signal].sa_handler == SIG_IGN) check(sigaction(signal, &g_old_actions[signal], nullptr), "sigaction");
}

// The stack the faults' handler runs on: room for `die_by`, whatever the
// overflowed stack left.
alignas(16) char g_fault_stack[64 * 1024];

// Has the faults' handler run on its own stack, keeping the one the caller
// had in `old`.
void use_fault_stack(stack_t& old) {
    stack_t fault_stack{};
    fault_stack.ss_sp = g_fault_stack;
    fault_stack.ss_size = sizeof g_fault_stack;
    check(sigaltstack(&fault_stack, &old), "sigaltstack");
}

// Returns the set of just `signal`.
sigset_t only(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
}

// Puts the terminal's found settings back where the program changed them
// and its job has the terminal: in the background the call would stop it,
// and the shell puts its own settings back.
void restore_found_settings() noexcept {
    if (!g_terminal_changed || g_terminal_fd < 0 || !job_has_terminal(g_terminal_fd)) return;
    while (tcsetattr(g_terminal_fd, TCSANOW, &g_found_settings) != 0)
        if (errno != EINTR) return;  // dying: nothing is left to tell
    g_terminal_changed = 0;
}

// Ends the screen's open line, so that what comes after the program (the
// shell's prompt, its report of the death) starts at the left. A screen
// that cannot take the byte at once keeps its line.
void end_screen_line() noexcept {
    const int fd = g_screen_fd;
    if (!g_screen_line_open || fd < 0) return;
    while (write(fd, "\n", 1) < 0)
        if (errno != EINTR) return;  // dying: nothing is left to tell
    g_screen_line_open = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The owner of the signals.

template <class F>
void Signals::for_each_handled(F f) const {
    for_each_ending(f);
    if (handled_ == Handled::ending_and_terminal)
        for (int s : kTerminalSignals) f(s);
}

Signals::Signals(Handled handled) : handled_(handled) {
    sigset_t blocked;
    check(sigemptyset(&blocked), "sigemptyset");
    for_each_handled([&](int s) { check(sigaddset(&blocked, s), "sigaddset"); });
    check(sigprocmask(SIG_BLOCK, &blocked, &mask_before_), "sigprocmask");
    for_each_handled([](int s) { take_over(s, record_signal); });
    use_fault_stack(stack_before_);
    // A fault's handler runs on the alternate stack: after a stack overflow too.
    for (int s : kFaultSignals) take_over(s, die_of_fault, SA_ONSTACK);
}

Signals::~Signals() {
    // A destructor has no one to tell: these only undo what the constructor
    // did, with the arguments it had checked. A signal still blocked then
    // comes with the caller's action.
    for_each_handled([](int s) { sigaction(s, &g_old_actions[s], nullptr); });
    for (int s : kFaultSignals) sigaction(s, &g_old_actions[s], nullptr);
    sigaltstack(&stack_before_, nullptr);
    sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
}

int Signals::wait(int fd, short events, const timespec* timeout) {
    pollfd p{fd, events, 0};
    const int n = ppoll(&p, 1, timeout, &mask_before_);
    if (n < 0 && errno != EINTR) fail("ppoll");
    return n;
}

bool Signals::take(int signal) {
    if (!g_received[signal]) return false;
    g_received[signal] = 0;  // blocked: no handler runs meanwhile
    return true;
}

bool Signals::arrived(int signal) const { return g_received[signal] != 0; }

int Signals::take_ending(int kept) {
    int taken = 0;
    for_each_ending([&](int s) {
        if (taken == 0 && s != kept && take(s)) taken = s;
    });
    return taken;
}

void Signals::stop() {
    const sigset_t tstp = only(SIGTSTP);
    check(sigaction(SIGTSTP, &g_old_actions[SIGTSTP], nullptr), "sigaction");
    check(sigprocmask(SIG_UNBLOCK, &tstp, nullptr), "sigprocmask");
    check(raise(SIGTSTP), "raise");  // stops here until SIGCONT
    check(sigprocmask(SIG_BLOCK, &tstp, nullptr), "sigprocmask");
    if (g_old_actions[SIGTSTP].sa_handler != SIG_IGN) answer(SIGTSTP, record_signal, nullptr);
}

Signals::LetIn::LetIn(const Signals& signals) {
    check(sigprocmask(SIG_SETMASK, &signals.mask_before_, &blocked_), "sigprocmask");
}

Signals::LetIn::~LetIn() {
    sigprocmask(SIG_SETMASK, &blocked_, nullptr);  // the set taken from the kernel itself: it cannot fail
}

// ---------------------------------------------------------------------------
// A piece written whole.

EndingHeld::EndingHeld() {
    sigset_t ending;
    check(sigemptyset(&ending), "sigemptyset");
    for_each_ending([&](int s) { check(sigaddset(&ending, s), "sigaddset"); });
    check(sigprocmask(SIG_BLOCK, &ending, &mask_before_), "sigprocmask");
    sigset_t pending;
    check(sigpending(&pending), "sigpending");
    broken_pipe_pending_before_ = sigismember(&pending, SIGPIPE) == 1;
}

EndingHeld::~EndingHeld() {
    sigprocmask(SIG_SETMASK, &mask_before_, nullptr);  // the set taken from the kernel itself: it cannot fail
}

void EndingHeld::drop_broken_pipe() {
    if (broken_pipe_pending_before_) return;
    const sigset_t pipe = only(SIGPIPE);
    const timespec now{0, 0};
    // EAGAIN: the write raised none (SIGPIPE ignored).
    while (sigtimedwait(&pipe, nullptr, &now) < 0)
        if (errno != EINTR) return;
}

// ---------------------------------------------------------------------------
// Dying by a signal.

bool job_has_terminal(int fd) {
    const pid_t owner = tcgetpgrp(fd);
    return owner < 0 || owner == getpgrp();
}

void prepare_terminal_restoring(int fd, const termios& found) {
    g_terminal_changed = 0;
    g_found_settings = found;
    g_terminal_fd = fd;
}

void note_terminal_changed(bool changed) { g_terminal_changed = changed; }

void prepare_line_ending(int fd) {
    g_screen_line_open = 0;
    g_screen_fd = fd;
}

void note_line_open(bool open) { g_screen_line_open = open; }

void die_by(int signal) noexcept {
    restore_found_settings();
    end_screen_line();
    // Where one of these fails, the exit below ends the program with the
    // status a shell gives a death by the signal.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    const sigset_t set = only(signal);
    if (sigemptyset(&default_action.sa_mask) == 0 && sigaction(signal, &default_action, nullptr) == 0 &&
        raise(signal) == 0)                        // pending while it is blocked
        sigprocmask(SIG_UNBLOCK, &set, nullptr);  // and let in here, where it ends the program
    _exit(128 + signal);
}

}  // namespace console
