#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <map>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// Returns the milliseconds left until `until` (0 when past).
int ms_left(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Returns the words of the environment variable `name`, split at blanks.
std::vector<std::string> words_of(const char* name) {
    std::vector<std::string> words;
    const char* value = std::getenv(name);
    for (std::string_view rest = value ? value : ""; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (end > 0) words.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return words;
}

// Returns the command that starts the calculator: the one built here, or
// DETCOMPLEJOS_PROGRAM under DETCOMPLEJOS_LAUNCHER (an emulator, say).
std::vector<std::string> calculator_command() {
    std::vector<std::string> command = words_of("DETCOMPLEJOS_LAUNCHER");
    const char* program = std::getenv("DETCOMPLEJOS_PROGRAM");
    command.emplace_back(program && *program ? program : DETCOMPLEJOS_BINARY);
    return command;
}

// Replaces the child with `words` (a command and its arguments), with `env`
// as its environment.
[[noreturn]] void exec_words(const std::vector<std::string>& words, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

// Replaces the child with the calculator, given `args`, with `env` as its
// environment; under /usr/bin/time writing the peak memory to
// `memory_report` when given.
[[noreturn]] void exec_calculator(const std::vector<std::string>& env, const std::vector<std::string>& args,
                                  const char* memory_report = nullptr, bool sigpipe_ignored = false) {
    // SIGPIPE as a caller leaves it (the test itself ignores it).
    signal(SIGPIPE, sigpipe_ignored ? SIG_IGN : SIG_DFL);
    std::vector<std::string> words;
    if (memory_report) words = {"/usr/bin/time", "-f", "%M", "-o", memory_report};
    for (const std::string& word : calculator_command()) words.push_back(word);
    words.insert(words.end(), args.begin(), args.end());
    exec_words(words, env);
}

// ---------------------------------------------------------------------------
// Runs under another system's launcher (wine): that system writes text in a
// code page of its own with CRLF line ends. DETCOMPLEJOS_CODE_PAGE_PROBE names
// a program of that system that prints the code page a run with the same
// environment gets; a run's input goes in that code page, and its output
// comes back in UTF-8 with LF line ends, to be compared with the native one.

// Returns the output of the probe run with `env`, or "" on a failure.
std::string probe_output(const std::vector<std::string>& env, const char* probe) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        std::vector<std::string> command = words_of("DETCOMPLEJOS_LAUNCHER");
        command.insert(command.end(), {probe, "code-page"});
        exec_words(command, env);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

// Returns the iconv name of the code page a run with `env` writes in, or ""
// for a native run.
std::string code_page_of(const std::vector<std::string>& env) {
    const char* probe = std::getenv("DETCOMPLEJOS_CODE_PAGE_PROBE");
    if (!probe || !*probe) return "";
    static std::map<std::vector<std::string>, std::string> known;
    if (const auto found = known.find(env); found != known.end()) return found->second;
    const std::string page = probe_output(env, probe);
    EXPECT_FALSE(page.empty()) << "the code page probe " << probe << " failed";
    const std::string name = page.starts_with("65001") ? "UTF-8" : "CP" + page.substr(0, page.find_first_of("\r\n"));
    return known[env] = name;
}

// Returns `text` converted from `from` into `to`; fails the test when the
// text has a character `to` lacks.
std::string converted(std::string_view text, const std::string& from, const std::string& to) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " to " << to;
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size(), out_left = out.size();
    char* to_p = out.data();
    const std::size_t rc = iconv(cd, &in, &in_left, &to_p, &out_left);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<std::size_t>(-1)) << "the text has a character " << to << " lacks: " << text;
    out.resize(out.size() - out_left);
    return out;
}

// Returns `text` of the other system in UTF-8 with LF line ends.
std::string native_text(std::string_view text, const std::string& code_page) {
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
    return code_page == "UTF-8" ? lf : converted(lf, code_page, "UTF-8");
}

// Appends one run to the file DETCOMPLEJOS_RECORD names, when it names one:
// the same suite run against two builds leaves two records to compare.
void record(std::string_view input, const RunOptions& o, const Finished& f) {
    const char* path = std::getenv("DETCOMPLEJOS_RECORD");
    if (!path || !*path) return;
    FILE* file = std::fopen(path, "a");
    ASSERT_TRUE(file) << path;
    std::string entry = "--- run\nargs:";
    for (const std::string& a : o.args) entry += " " + a;
    entry += "\nenv:";
    for (const std::string& e : o.env) entry += " " + e;
    entry += "\ninput " + std::to_string(input.size()) + ":\n" + std::string(input) + "\nout " +
             std::to_string(f.out.size()) + ":\n" + f.out + "\nerr:\n" + f.err + "\nstatus " +
             std::to_string(f.exit_code) + " signal " + std::to_string(f.signal) + "\n";
    EXPECT_EQ(std::fwrite(entry.data(), 1, entry.size(), file), entry.size());
    std::fclose(file);
}

// Returns the status of `pid`, killing it when it outlives `until`.
void reap(pid_t pid, Clock::time_point until, Finished& f) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    EXPECT_GE(pidfd, 0) << std::strerror(errno);
    pollfd p{pidfd, POLLIN, 0};
    while (poll(&p, 1, ms_left(until)) < 0 && errno == EINTR) {
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, WNOHANG, &usage) != pid) {
        f.timed_out = true;
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    close(pidfd);
    f.max_rss_kb = usage.ru_maxrss;
    f.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (WIFEXITED(status)) f.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) f.signal = WTERMSIG(status);
}

// Runs the calculator on pipes as `o` says.
Finished run(std::string_view utf8_input, const RunOptions& o) {
    const std::string code_page = code_page_of(o.env);
    const std::string encoded =
        code_page.empty() || code_page == "UTF-8" ? std::string(utf8_input) : converted(utf8_input, "UTF-8", code_page);
    const std::string_view input = encoded;
    char memory_report[] = "/tmp/detcomplejos-memory-XXXXXX";
    if (o.count_own_memory) {
        const int fd = mkstemp(memory_report);
        EXPECT_GE(fd, 0);
        close(fd);
    }
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(o.input_fd >= 0 ? o.input_fd : in[0], 0);
        dup2(o.output_fd >= 0 ? o.output_fd : out[1], 1);
        dup2(err[1], 2);
        for (const int fd : o.closed) close(fd);
        exec_calculator(o.env, o.args, o.count_own_memory ? memory_report : nullptr, o.sigpipe_ignored);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);

    Finished f;
    const auto until = Clock::now() + o.limit;
    std::size_t sent = 0;
    int to_child = in[1];
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    int from_child[2] = {out[0], err[0]};
    while ((from_child[0] >= 0 || from_child[1] >= 0) && Clock::now() < until) {
        pollfd p[3] = {{from_child[0], POLLIN, 0}, {from_child[1], POLLIN, 0}, {to_child, POLLOUT, 0}};
        if (poll(p, 3, ms_left(until)) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            if (!p[k].revents) continue;
            char buffer[65536];
            const ssize_t n = read(from_child[k], buffer, sizeof buffer);
            if (n > 0) {
                const auto size = static_cast<std::size_t>(n);
                if (k == 1) f.err.append(buffer, size);
                else if (o.keep_output) f.out.append(buffer, size);
                if (k == 0) f.out_size += size;
            }
            const bool reader_leaves = k == 0 && o.close_output_after && f.out_size >= o.close_output_after;
            if (n == 0 || (n < 0 && errno != EINTR) || reader_leaves) {
                close(from_child[k]);
                from_child[k] = -1;
            }
        }
        if (to_child >= 0 && p[2].revents) {
            const ssize_t n = write(to_child, input.data() + sent, input.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) sent = input.size();  // reader gone
            if (sent == input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
    }
    for (int fd : {from_child[0], from_child[1], to_child})
        if (fd >= 0) close(fd);
    reap(pid, until, f);
    if (o.count_own_memory) {
        FILE* report = std::fopen(memory_report, "r");
        EXPECT_TRUE(report && std::fscanf(report, "%ld", &f.max_rss_kb) == 1) << "no report from /usr/bin/time";
        if (report) std::fclose(report);
        unlink(memory_report);
    }
    if (!code_page.empty()) {
        f.out = native_text(f.out, code_page);
        f.err = native_text(f.err, code_page);
    }
    record(utf8_input, o, f);
    return f;
}

}  // namespace

std::vector<std::string> test_environment(std::vector<std::string> extra) {
    // DETCOMPLEJOS_TEST_LOCALE names another UTF-8 locale: under wine, one
    // whose code page is UTF-8 (hi_IN.UTF-8).
    const char* locale = std::getenv("DETCOMPLEJOS_TEST_LOCALE");
    std::vector<std::string> env = {std::string("LC_ALL=") + (locale && *locale ? locale : "C.UTF-8"),
                                    "PATH=/usr/bin:/bin"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "WINEPREFIX", "WINEDEBUG"})
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    for (std::string& e : extra) {
        const std::string name = e.substr(0, e.find('=') + 1);
        std::erase_if(env, [&](const std::string& v) { return v.starts_with(name); });
        env.push_back(std::move(e));
    }
    return env;
}

Finished run_piped(std::string_view input, const RunOptions& options) { return run(input, options); }

Finished run_piped(std::string_view input, std::vector<std::string> env, std::chrono::milliseconds limit) {
    RunOptions options;
    options.env = std::move(env);
    options.limit = limit;
    return run(input, options);
}

Finished run_to_file(std::string_view input, const char* output_path, std::chrono::milliseconds limit) {
    RunOptions options;
    options.limit = limit;
    options.output_fd = open(output_path, O_WRONLY | O_CLOEXEC);
    EXPECT_GE(options.output_fd, 0) << output_path;
    Finished f = run(input, options);
    close(options.output_fd);
    return f;
}

// ---------------------------------------------------------------------------
// Pseudo-terminal.

namespace {

// Writes all of `bytes` to `fd`; fails the test when it cannot.
void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0) << std::strerror(errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Runs the calculator as a shell runs a job: in a process group of its own,
// in the foreground or in the background, reporting each stop and the end on
// `reports`; "f" on `commands` brings it to the foreground, as `fg` does,
// and "b" continues it in the background, as `bg` does.
[[noreturn]] void run_as_job(const std::vector<std::string>& env, const std::vector<std::string>& args,
                             bool background, int reports, int commands) {
    int go[2];
    if (pipe(go) != 0) _exit(126);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, nullptr);
    signal(SIGTTOU, SIG_IGN);  // a shell takes the terminal back at will
    const pid_t job = fork();
    if (job == 0) {
        char c;
        close(go[1]);
        sigprocmask(SIG_UNBLOCK, &child, nullptr);
        signal(SIGTTOU, SIG_DFL);
        if (read(go[0], &c, 1) != 1) _exit(126);  // until its group is set
        exec_calculator(env, args);
    }
    setpgid(job, job);
    if (!background) tcsetpgrp(STDIN_FILENO, job);
    if (write(go[1], "g", 1) != 1) _exit(126);
    close(go[1]);
    if (write(reports, &job, sizeof job) != sizeof job) _exit(126);
    const int children = signalfd(-1, &child, SFD_CLOEXEC);
    if (children < 0) _exit(126);
    for (;;) {
        pollfd p[2] = {{children, POLLIN, 0}, {commands, POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            _exit(126);
        }
        if (p[1].revents & POLLIN) {
            char c;
            const ssize_t got = read(commands, &c, 1);
            if (got == 1 && c == 'f') {
                tcsetpgrp(STDIN_FILENO, job);
                kill(-job, SIGCONT);
            } else if (got == 1 && c == 'b') {  // the terminal stays the shell's
                tcsetpgrp(STDIN_FILENO, getpgrp());
                kill(-job, SIGCONT);
            } else {
                p[1].fd = -1;
                commands = -1;
            }
        }
        if (p[0].revents & POLLIN) {
            signalfd_siginfo info;
            if (read(children, &info, sizeof info) != sizeof info) _exit(126);
            int status = 0;
            pid_t got;
            while ((got = waitpid(job, &status, WUNTRACED | WNOHANG)) == job) {
                if (write(reports, &status, sizeof status) != sizeof status) _exit(126);
                if (!WIFSTOPPED(status)) _exit(0);
            }
            if (got < 0) _exit(126);
        }
    }
}

}  // namespace

PtySession::PtySession(PtyOptions options) {
    const std::vector<std::string>& env = options.env;
    // The program edits lines itself where it shows them on a screen that
    // can move the cursor; the terminal's own line mode edits them elsewhere.
    const bool dumb = std::none_of(env.begin(), env.end(), [](const std::string& v) {
        return v.starts_with("TERM=") && v != "TERM=" && v != "TERM=dumb";
    });
    kernel_lines_ = dumb || options.output_to_pipe;
    const bool job = options.start != PtyStart::session_leader;
    termios initial{};
    cfmakeraw(&initial);
    // A terminal as a login shell leaves it: canonical, echoing, signals on.
    initial.c_iflag = ICRNL | IXON | BRKINT;
    initial.c_oflag = OPOST | ONLCR;
    initial.c_cflag = CS8 | CREAD;
    initial.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | options.extra_local_flags;
    initial.c_cc[VINTR] = 3;
    initial.c_cc[VQUIT] = 28;
    initial.c_cc[VERASE] = 127;
    initial.c_cc[VKILL] = 21;
    initial.c_cc[VEOF] = 4;
    initial.c_cc[VSTART] = 17;
    initial.c_cc[VSTOP] = 19;
    initial.c_cc[VSUSP] = 26;
    initial.c_cc[VMIN] = 1;
    cfsetispeed(&initial, B38400);
    cfsetospeed(&initial, B38400);
    winsize size{24, 80, 0, 0};
    int reports[2] = {-1, -1}, commands[2] = {-1, -1};
    if (job) {
        EXPECT_EQ(pipe2(reports, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(commands, O_CLOEXEC), 0);
    }
    int input[2] = {-1, -1};
    if (options.input_from_pipe) {
        EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
    }
    int output[2] = {-1, -1};
    if (options.output_to_pipe) {
        EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
    }
    // The child reads the settings before anything can change them.
    int settings_pipe[2] = {-1, -1};
    EXPECT_EQ(pipe2(settings_pipe, O_CLOEXEC), 0);
    pid_ = forkpty(&master_, nullptr, &initial, &size);
    if (pid_ < 0) {  // no pseudo-terminal here (no /dev/pts): the session fails, and signals no one
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        close(settings_pipe[0]);
        close(settings_pipe[1]);
        return;
    }
    if (pid_ == 0) {
        termios given{};
        if (tcgetattr(STDIN_FILENO, &given) != 0 ||
            write(settings_pipe[1], &given, sizeof given) != static_cast<ssize_t>(sizeof given))
            _exit(126);
        if (options.hangup_ignored) signal(SIGHUP, SIG_IGN);
        if (options.stack_kb > 0) {
            const rlimit stack{options.stack_kb * 1024, options.stack_kb * 1024};
            if (setrlimit(RLIMIT_STACK, &stack) != 0) _exit(126);
        }
        if (options.output_to_pipe) dup2(output[1], STDOUT_FILENO);
        if (options.input_from_pipe) dup2(input[0], STDIN_FILENO);
        if (job)
            run_as_job(env, options.args, options.start == PtyStart::background_job, reports[1], commands[0]);
        exec_calculator(env, options.args);
    }
    EXPECT_GT(pid_, 0);
    close(settings_pipe[1]);
    EXPECT_EQ(read(settings_pipe[0], &before_, sizeof before_), static_cast<ssize_t>(sizeof before_))
        << "no settings from the child";
    close(settings_pipe[0]);
    if (options.output_to_pipe) {
        close(output[1]);
        output_pipe_ = output[0];
    }
    if (options.input_from_pipe) {
        close(input[0]);
        input_pipe_ = input[1];
    }
    if (job) {
        close(commands[0]);
        job_commands_ = commands[1];
        close(reports[1]);
        job_reports_ = reports[0];
        shell_ = pid_;
        EXPECT_EQ(read(job_reports_, &pid_, sizeof pid_), static_cast<ssize_t>(sizeof pid_));
    }
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(slave_, 0);
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    EXPECT_GE(pidfd_, 0);
}

PtySession::~PtySession() {
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        if (shell_ < 0) waitpid(pid_, nullptr, 0);
    }
    if (shell_ > 0) waitpid(shell_, nullptr, 0);
    for (int fd : {master_, slave_, pidfd_, job_reports_, output_pipe_, input_pipe_, job_commands_})
        if (fd >= 0) close(fd);
}

std::string PtySession::wait_for_piped(std::string_view text, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    std::string got;
    while (got.find(text) == std::string::npos) {
        pollfd p{output_pipe_, POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        if (poll(&p, 1, ms_left(until)) != 1 || (n = read(output_pipe_, buffer, sizeof buffer)) <= 0) {
            ADD_FAILURE() << "no \"" << text << "\" on the output pipe; got \"" << got << "\"";
            break;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

void PtySession::close_output_pipe() {
    close(output_pipe_);
    output_pipe_ = -1;
}

int PtySession::next_job_status(std::chrono::milliseconds limit) {
    pollfd p{job_reports_, POLLIN, 0};
    int status = 0;
    if (poll(&p, 1, static_cast<int>(limit.count())) != 1 ||
        read(job_reports_, &status, sizeof status) != sizeof status) {
        ADD_FAILURE() << "the job's shell reported nothing";
        return -1;
    }
    return status;
}

void PtySession::wait_stopped(std::chrono::milliseconds limit) {
    const int status = next_job_status(limit);
    EXPECT_TRUE(WIFSTOPPED(status)) << "status " << status;
}

void PtySession::type(std::string_view bytes) { write_all(master_, bytes); }

void PtySession::wait_mode(bool keys, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        termios t{};
        ASSERT_EQ(tcgetattr(slave_, &t), 0) << std::strerror(errno);
        if (((t.c_lflag & ICANON) == 0) == keys) return;
        ASSERT_LT(Clock::now(), until) << "the terminal did not reach " << (keys ? "key" : "line") << " mode";
        ASSERT_TRUE(alive()) << "the program ended before " << (keys ? "key" : "line") << " mode";
        // No file descriptor tells of a change of settings: look again soon.
        const timespec soon{0, 200'000};
        nanosleep(&soon, nullptr);
    }
}

void PtySession::press(std::string_view key, std::chrono::milliseconds limit) {
    wait_mode(true, limit);
    type(key);
}

void PtySession::type_line(std::string_view line, std::chrono::milliseconds limit) {
    wait_mode(!kernel_lines_, limit);
    type(line);
}

bool PtySession::read_some(Clock::time_point until) {
    if (master_ < 0) return false;
    pollfd p[2] = {{master_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
    if (poll(p, 2, ms_left(until)) <= 0) return false;
    if (!(p[0].revents & POLLIN)) return false;  // the program ended with nothing more to show
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::string PtySession::wait_for(std::string_view text, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        const std::size_t at = pending_.find(text);
        if (at != std::string::npos) {
            std::string got = pending_.substr(0, at + text.size());
            pending_.erase(0, at + text.size());
            return got;
        }
        if (!read_some(until)) {
            ADD_FAILURE() << "no \"" << text << "\" within the time limit; got \"" << pending_ << "\"";
            return std::exchange(pending_, {});
        }
    }
}

std::string PtySession::wait_for_end(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (read_some(until)) {
    }
    return std::exchange(pending_, {});
}

termios PtySession::settings() const {
    termios t{};
    EXPECT_EQ(tcgetattr(slave_, &t), 0);
    return t;
}

// A session that never started signals no one: kill(-1) would reach every process.
void PtySession::send_signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

void PtySession::signal_job(int signal) const {
    if (pid_ > 0) kill(-pid_, signal);
}

void PtySession::foreground() { EXPECT_EQ(write(job_commands_, "f", 1), 1); }

void PtySession::background(std::chrono::milliseconds limit) {
    EXPECT_EQ(write(job_commands_, "b", 1), 1);
    // Until the shell has the terminal: a signal sent before would still
    // find the job in the foreground.
    const auto until = Clock::now() + limit;
    while (tcgetpgrp(master_) == pid_) {
        ASSERT_LT(Clock::now(), until) << "the shell did not take the terminal";
        // No file descriptor tells of a change of process group: look again soon.
        const timespec soon{0, 200'000};
        nanosleep(&soon, nullptr);
    }
}

void PtySession::feed(std::string_view bytes) { write_all(input_pipe_, bytes); }

void PtySession::hang_up() {
    close(master_);
    master_ = -1;
}

int PtySession::wait_status(std::chrono::milliseconds limit) {
    if (reaped_) return status_;
    if (shell_ > 0) {
        const int status = next_job_status(limit);
        if (WIFSTOPPED(status)) {  // no end: still there, for the destructor to kill
            ADD_FAILURE() << "the job stopped by signal " << WSTOPSIG(status) << " instead of ending";
            return status_ = 128 + WSTOPSIG(status);
        }
        reaped_ = status != -1;
        status_ = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
        return status_;
    }
    reaped_ = true;
    Finished f;
    reap(pid_, Clock::now() + limit, f);
    EXPECT_FALSE(f.timed_out) << "the program did not end";
    status_ = f.signal ? -f.signal : f.exit_code;
    cpu_seconds_ = f.cpu_seconds;
    return status_;
}

std::size_t PtySession::unread_output() const {
    int n = 0;
    EXPECT_EQ(ioctl(master_, FIONREAD, &n), 0);
    return static_cast<std::size_t>(n);
}

bool PtySession::alive() const {
    pollfd p{pidfd_, POLLIN, 0};
    return poll(&p, 1, 0) == 0;
}

void PtySession::resize(unsigned short rows, unsigned short columns) {
    winsize size{rows, columns, 0, 0};
    EXPECT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string on_screen(std::string_view text) {
    std::string shown;
    for (char c : text) {
        if (c == '\n') shown += '\r';
        shown += c;
    }
    return shown;
}

}  // namespace testing_support
