// Running the calculator as a child process, through pipes or a
// pseudo-terminal, with a time limit on every wait.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using namespace std::chrono_literals;

// The environment the calculator runs in: a UTF-8 locale (C.UTF-8, or the one
// DETCOMPLEJOS_TEST_LOCALE names), and the
// sanitizers' and wine's settings of the test run passed on.
std::vector<std::string> test_environment(std::vector<std::string> extra = {});

struct Finished {
    std::string out;
    std::string err;
    std::size_t out_size = 0;  // bytes written to standard output, kept or not
    int exit_code = -1;        // when it exited
    int signal = 0;            // when a signal ended it
    bool timed_out = false;
    long max_rss_kb = 0;       // peak resident memory
    double cpu_seconds = 0;    // user and system time
};

struct RunOptions {
    std::vector<std::string> env = test_environment();
    std::vector<std::string> args;    // the calculator's arguments
    std::chrono::milliseconds limit = 20s;
    int output_fd = -1;               // standard output to this file instead of a pipe
    std::size_t close_output_after = 0;  // the reader goes away after so many bytes (0: never)
    bool keep_output = true;          // false: count the output, do not keep it
    // Start the calculator under /usr/bin/time, a small process, so that the
    // peak memory counts the calculator alone: the peak of a process forked
    // from the test includes the test's own memory at the fork.
    bool count_own_memory = false;
    bool sigpipe_ignored = false;     // SIGPIPE ignored, as `trap '' PIPE` leaves it
    int input_fd = -1;                // standard input from this file instead of a pipe
    std::vector<int> closed;          // standard descriptors closed, as `>&-` leaves them
};

// Runs the calculator with `input` on a pipe as standard input.
Finished run_piped(std::string_view input, const RunOptions& options);
Finished run_piped(std::string_view input, std::vector<std::string> env = test_environment(),
                   std::chrono::milliseconds limit = 20s);

// Runs the calculator with `input` on a pipe and standard output on the file
// `output_path` (opened for writing).
Finished run_to_file(std::string_view input, const char* output_path,
                     std::chrono::milliseconds limit = 20s);

// A run of the calculator at a pseudo-terminal that the test types into.
// How the program runs: as the terminal's session leader, as a job that a
// shell put in the foreground (so that SIGTSTP really stops it), or as a job
// started in the background (`detcomplejos &`), which `foreground` brings
// to the foreground as `fg` does.
enum class PtyStart { session_leader, job, background_job };

struct PtyOptions {
    std::vector<std::string> env = test_environment({"TERM=xterm"});
    std::vector<std::string> args;  // the calculator's arguments
    PtyStart start = PtyStart::session_leader;
    bool hangup_ignored = false;  // SIGHUP ignored, as nohup leaves it
    bool output_to_pipe = false;  // standard output to a pipe, not the terminal
    bool input_from_pipe = false; // standard input from a pipe (`feed`), not the terminal
    tcflag_t extra_local_flags = 0;  // more of the terminal's c_lflag (ECHOCTL ...)
    std::size_t stack_kb = 0;       // the limit of the program's stack (0: the test's own)
};

class PtySession {
public:
    explicit PtySession(PtyOptions options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types `bytes` at the keyboard at once, whatever the terminal's mode.
    void type(std::string_view bytes);

    // Types `key` once the program reads keys (the terminal is in key mode),
    // as a person's reaction time guarantees; fails the test past `limit`.
    void press(std::string_view key, std::chrono::milliseconds limit = 10s);

    // Types `line` once the program reads lines: in key mode, where it edits
    // them itself, or in the terminal's line mode (a dumb terminal, or
    // output to a pipe); fails the test past `limit`.
    void type_line(std::string_view line, std::chrono::milliseconds limit = 10s);

    // Waits until the terminal is in key mode, or in line mode when `keys`
    // is false; fails the test past `limit`.
    void wait_mode(bool keys, std::chrono::milliseconds limit = 10s);

    // Returns the output up to and including `text`, waiting for it at most
    // `limit`; the rest stays for the next wait. Fails the test on timeout.
    std::string wait_for(std::string_view text, std::chrono::milliseconds limit = 10s);

    // Returns all output until the program ends (at most `limit`).
    std::string wait_for_end(std::chrono::milliseconds limit = 10s);

    // Returns the terminal's current settings.
    termios settings() const;

    // Returns the settings the test gave the terminal, as read by the child
    // before it started the program.
    const termios& settings_before() const { return before_; }

    // Sends `signal` to the program.
    void send_signal(int signal) const;

    // Closes the terminal's master side: the program sees a hang-up.
    void hang_up();

    // Waits for the program's end: its exit code, or -signal.
    int wait_status(std::chrono::milliseconds limit = 10s);

    pid_t pid() const { return pid_; }

    // Returns the piped output up to and including `text` (output_to_pipe).
    std::string wait_for_piped(std::string_view text, std::chrono::milliseconds limit = 10s);

    // Closes the reading end of the output pipe: the reader goes away.
    void close_output_pipe();

    // Returns whether the program is still running.
    bool alive() const;

    // Returns how many bytes of output wait unread at the master side.
    std::size_t unread_output() const;

    // Changes the window size, as a terminal window does when resized.
    void resize(unsigned short rows, unsigned short columns);

    // Returns the processor time the program used (once it has ended).
    double cpu_seconds() const { return cpu_seconds_; }

    // Waits until the job has stopped (the job starts only).
    void wait_stopped(std::chrono::milliseconds limit = 10s);

    // Has the job's shell give it the terminal and continue it, as `fg`
    // does (PtyStart::background_job).
    void foreground();

    // Has the job's shell keep the terminal and continue the job, as `bg`
    // does after a stop; returns once the shell has the terminal.
    void background(std::chrono::milliseconds limit = 10s);

    // Sends `signal` to the job's process group, as the shell's `kill %1`.
    void signal_job(int signal) const;

    // Writes `bytes` to standard input (input_from_pipe).
    void feed(std::string_view bytes);

private:
    // Reads what is available within `until`; false when nothing more comes.
    bool read_some(std::chrono::steady_clock::time_point until);

    // Returns the next status the job's shell reports.
    int next_job_status(std::chrono::milliseconds limit);

    int master_ = -1;
    int slave_ = -1;   // held open so the terminal outlives the program
    int pidfd_ = -1;   // readable once the program has ended
    int job_reports_ = -1;  // statuses of a job, from its shell
    int output_pipe_ = -1;  // reading end of standard output (output_to_pipe)
    int input_pipe_ = -1;   // writing end of standard input (input_from_pipe)
    int job_commands_ = -1; // to the job's shell: "f" for fg
    pid_t shell_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    bool kernel_lines_ = false;  // lines are read in the terminal's line mode
    int status_ = 0;
    double cpu_seconds_ = 0;
    termios before_{};
    std::string pending_;
};

// Returns whether two terminal settings are the same in every field that
// the program may change.
bool same_settings(const termios& a, const termios& b);

// Returns `text` as a terminal with ONLCR shows it: each "\n" as "\r\n".
std::string on_screen(std::string_view text);

}  // namespace testing_support
