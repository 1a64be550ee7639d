// The signals that end or stop the program, and the one way to die by one.
//
// Their handlers only record them. They are blocked except while the
// program waits for a file (a ppoll lets them in) or makes a call that a
// job in the background stops in (a LetIn scope), so that none comes
// between a look at the records and a wait; the screen's owner takes them
// from the records and acts on them at one place. A fault of the program
// itself cannot wait to be recorded: its handler dies of it at once, on a
// stack of its own, so that it runs after a stack overflow too.
//
// Every death by a signal goes through `die_by`, which does only what is
// safe in a handler, with what was prepared for it beforehand: the
// terminal's found settings and the screen's open line.
#pragma once

#include <signal.h>
#include <termios.h>

namespace console {

class Signals {
public:
    // The signals recorded.
    enum class Handled {
        ending,               // those whose default action ends the program
        ending_and_terminal,  // and the terminal's: a stop, a continue, a resized window
    };

    // Records the `handled` signals from here on, and blocks them; one
    // ignored on entry (nohup, a background job) stays ignored. A fault
    // dies by `die_by`. Throws std::system_error.
    explicit Signals(Handled handled);
    ~Signals();
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    // Returns ppoll's answer for `fd` and `events` within `timeout`
    // (nullptr: no limit), the signals let in while it waits: above 0 once
    // ready, 0 once the time is up, below 0 when a signal came. Throws
    // std::system_error.
    int wait(int fd, short events, const timespec* timeout);

    // Returns whether `signal` was recorded since it was taken last, and
    // takes it.
    bool take(int signal);

    // Returns whether `signal` was recorded, and leaves it recorded.
    bool arrived(int signal) const;

    // Returns the first signal recorded whose default action ends the
    // program, other than `kept`, and takes it; 0 where there is none.
    int take_ending(int kept = 0);

    // Stops the program as SIGTSTP's default action does, and records
    // SIGTSTP again once the program continues.
    void stop();

    // For the scope of one, the handled signals are let in: a job in the
    // background that stops in a call (SIGTTIN, SIGTTOU) is then ended by a
    // kill, and a signal that comes during a read ends it with EINTR.
    class LetIn {
    public:
        explicit LetIn(const Signals& signals);
        ~LetIn();
        LetIn(const LetIn&) = delete;
        LetIn& operator=(const LetIn&) = delete;

    private:
        sigset_t blocked_{};
    };

private:
    // Calls `f` with every handled signal.
    template <class F>
    void for_each_handled(F f) const;

    Handled handled_;
    sigset_t mask_before_{};
    stack_t stack_before_{};  // the alternate stack the caller had
};

// For the scope of one, the signals that end the program wait, blocked,
// whether or not a Signals records them: what is written in it is whole
// before one ends the program.
class EndingHeld {
public:
    EndingHeld();
    ~EndingHeld();
    EndingHeld(const EndingHeld&) = delete;
    EndingHeld& operator=(const EndingHeld&) = delete;

    // Drops the SIGPIPE that a write to a pipe without a reader raised in
    // the scope, where none was pending before it: the failed write says so.
    void drop_broken_pipe();

private:
    sigset_t mask_before_{};
    bool broken_pipe_pending_before_ = false;
};

// Returns whether the program's job has the terminal open on `fd` (or
// whether that cannot be told). Safe in a handler.
bool job_has_terminal(int fd);

// Has `die_by` put `found` back on the terminal open on `fd` while the
// program has it changed.
void prepare_terminal_restoring(int fd, const termios& found);

// Notes whether the program has the terminal's settings changed.
void note_terminal_changed(bool changed);

// Has `die_by` end the open line of the screen on `fd` (-1: none).
void prepare_line_ending(int fd);

// Notes whether the screen's line is open: the last byte written to it was
// no line break.
void note_line_open(bool open);

// Ends the program by `signal`'s default action: the terminal's found
// settings put back where the program changed them and its job has the
// terminal, the screen's open line ended, then `signal` raised with its
// default action and let in. Safe in a handler.
[[noreturn]] void die_by(int signal) noexcept;

}  // namespace console
