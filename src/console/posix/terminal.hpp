// The one owner of the terminal's settings.
//
// It saves the settings it finds, switches between key mode (no echo, no
// line editing, no signal keys) and the saved line mode, and restores the
// saved settings on every way out: its destruction, a stop, and every death
// by a signal (through `die_by`, which it prepares). It acts on the signals
// recorded by `Signals` at one place: each wait for the terminal.
#pragma once

#include <termios.h>

#include <utility>

#include "console/posix/signals.hpp"

namespace console {

class Terminal {
public:
    // Takes charge of the terminal open on `fd`, obeying `signals` (which
    // record the terminal's); with `interrupt_cancels`, SIGINT in line mode
    // throws Interrupted out of `wait`, and the interrupt key
    // typed in a line cancels it. Throws std::system_error.
    Terminal(int fd, Signals& signals, bool interrupt_cancels);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Puts the terminal in key mode unless it is there already.
    void key_mode();

    // Returns whether an interrupt that cancels came from the key in line
    // mode and was not yet answered, taking it: it waits, recorded, for the
    // next read, a key's too.
    bool take_line_mode_interrupt();

    // Puts the terminal back in its saved (line) mode unless it is there.
    void line_mode();

    // Returns whether `fd` became ready for `events` (POLLIN, POLLOUT) within
    // `timeout_ms` (-1: no limit), acting on the signals that came meanwhile;
    // with `until_screen_changed`, false also once the window was resized or
    // the program continued after a stop.
    bool wait(int fd, short events, int timeout_ms, bool until_screen_changed = false);

    // Returns whether the window was resized, or the program continued after
    // a stop, since the last call.
    bool take_resized() { return std::exchange(resized_, false); }
    bool take_continued() { return std::exchange(continued_, false); }

    // Drops what was typed and not yet read, as the terminal's interrupt
    // key does; throws std::system_error.
    void discard_typeahead();

    // Returns the settings found, which line mode restores.
    const termios& saved() const { return saved_; }

    // Stops the program as SIGTSTP does, and takes the terminal back after.
    void suspend();

    // Returns whether the saved settings are back in force.
    bool restore();

    // Acts on the signals that came during a call that let them in (a
    // hang-up's SIGHUP during the read that saw it).
    void act_on_arrived_signals() { act_on_signals(); }

    // Returns whether the interrupt key cancels rather than ends the run.
    bool interrupt_cancels() const { return interrupt_cancels_; }

private:
    enum class Mode { line, key };

    // Returns whether `settings` took effect at once (typeahead is kept).
    bool set(const termios& settings);

    // Applies `settings` at once; throws std::system_error.
    void apply(const termios& settings);

    // Acts on the signals recorded since the last call; `reading_line` says
    // that a line is awaited, where an interrupt may cancel.
    void act_on_signals(bool reading_line = false);

    int fd_;
    Signals& signals_;
    bool interrupt_cancels_;
    Mode mode_ = Mode::line;
    termios saved_{};
    termios keys_{};
    bool resized_ = false;
    bool continued_ = false;
};

}  // namespace console
