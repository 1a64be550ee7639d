#include "console/console.hpp"

#include "console/fixed_format.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace console {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

static_assert(kMaxFixedLength <= kMaxConversionLength && kMaxGeneralLength <= kMaxConversionLength,
              "a formatted print has room for every float");

// A process has one standard input and one standard output, and so one
// buffer for each; as objects of known size, their reads and copies are
// checked ones where the build fortifies calls.
constexpr std::size_t kInputSize = 1 << 14;
constexpr std::size_t kOutputSize = 1 << 14;
char g_input[kInputSize];
char g_output[kOutputSize];
static_assert(kMaxPrintedLength <= kOutputSize, "the output buffer holds the longest print");

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kRejectedNumber = "\n\t¡NUMERO INVALIDO!\nEscriba de nuevo desde ";

// Returns whether the screen on standard output can be cleared.
bool screen_can_clear() {
    const char* term = std::getenv("TERM");
    return !(term && std::strcmp(term, "dumb") == 0);
}

// Whether the line on a screen that no terminal owner looks after is open,
// for the handler below.
volatile std::sig_atomic_t g_screen_line_open = 0;

// Ends the open line on the screen, then lets `signal` end the program: a
// script's run shown on a screen has no terminal settings to restore, and
// write is safe in a handler.
extern "C" void end_line_and_die(int signal) {
    if (g_screen_line_open) {
        const ssize_t ignored = write(STDOUT_FILENO, "\n", 1);
        (void)ignored;  // dying: nothing is left to tell
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Has `end_line_and_die` answer the signals that end a program, unless the
// caller had them ignored.
void end_the_screen_line_on_kills() {
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        struct sigaction action {}, old{};
        action.sa_handler = end_line_and_die;
        sigemptyset(&action.sa_mask);
        if (sigaction(s, &action, &old) != 0) throw std::system_error(errno, std::generic_category(), "sigaction");
        if (old.sa_handler == SIG_IGN) sigaction(s, &old, nullptr);
    }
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
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
}

}  // namespace

// ---------------------------------------------------------------------------
// Setting up.

Console::Console()
    : encoder_(Encoder::locale_codeset()),
      angle_mark_(encoder_.exactly("∠")),
      degree_sign_(encoder_.exactly("°")),
      scanner_({angle_mark_, degree_sign_}),
      out_fd_(kOut) {
    utf8_input_ = encoder_.is_utf8();
    output_is_terminal_ = isatty(kOut) == 1;
    if (isatty(kIn) == 1) {
        terminal_.emplace(kIn);
        if (const int fd = nonblocking_output(); fd >= 0) {
            out_fd_ = fd;
            out_nonblocking_ = true;
        }
        terminal_->set_last_words(
            [](void* context) noexcept {
                auto* console = static_cast<Console*>(context);
                console->dying_ = true;
                try {
                    console->end_open_line();
                } catch (const OutputError&) {
                    // dying already: a terminal that cannot be written to keeps its line
                }
            },
            this);
        terminal_->key_mode();
    } else if (output_is_terminal_) {
        end_the_screen_line_on_kills();
    }
}

Console::~Console() {
    if (out_fd_ != kOut) close(out_fd_);
}

bool Console::restore_terminal() { return !terminal_ || terminal_->restore(); }

void Console::die_by(int signal) {
    if (terminal_) terminal_->die_by(signal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

// ---------------------------------------------------------------------------
// Keys.

int Console::getch() {
    if (second_code_ >= 0) {
        const int code = second_code_;
        second_code_ = -1;
        return code;
    }
    return terminal_ ? terminal_key() : script_key();
}

bool Console::read_key_byte(int timeout_ms) {
    while (!keyboard_ended_) {
        if (!terminal_->wait(kIn, POLLIN, timeout_ms)) return false;
        std::uint8_t byte;
        const ssize_t n = read(kIn, &byte, 1);  // one byte: typeahead stays queued
        if (n == 1) {
            key_bytes_[key_length_++] = byte;
            return true;
        }
        if (n == 0 || errno == EIO) {
            keyboard_ended_ = true;  // the terminal hung up
        } else if (errno != EINTR && errno != EAGAIN) {
            throw std::system_error(errno, std::generic_category(), "read");
        }
    }
    return false;
}

int Console::terminal_key() {
    terminal_->key_mode();
    flush();
    while (key_length_ == 0)
        if (!read_key_byte(-1)) return kEndOfInput;

    DecodedKey key = decode_key({key_bytes_, key_length_}, {utf8_input_, false});
    while (key.status == DecodeStatus::need_more) {
        // The rest of a sequence comes at once or not at all.
        const bool more = key_length_ < kMaxSequenceBytes && read_key_byte(kEscapeWaitMs);
        key = decode_key({key_bytes_, key_length_}, {utf8_input_, !more});
    }
    key_length_ -= key.consumed;
    std::memmove(key_bytes_, key_bytes_ + key.consumed, key_length_);
    if (key.count == 2 && !keys_whole_) second_code_ = key.codes[1];
    return key.codes[0];
}

void Console::pause() {
    if (!pause_prompt_.empty()) put(pause_prompt_);
    getch();
}

int Console::script_key() {
    for (;;) {
        while (in_begin_ < in_end_ && is_blank(g_input[in_begin_])) ++in_begin_;
        if (in_begin_ < in_end_) {
            const std::span<const std::uint8_t> bytes(
                reinterpret_cast<const std::uint8_t*>(g_input + in_begin_), in_end_ - in_begin_);
            const DecodedKey key = decode_character(bytes, {utf8_input_, in_ended_});
            if (key.status != DecodeStatus::need_more) {
                in_begin_ += key.consumed;
                return key.codes[0];
            }
        } else if (in_ended_) {
            return kEndOfInput;
        }
        fill();
    }
}

// ---------------------------------------------------------------------------
// Numbers.

std::span<const char> Console::unread() const { return {g_input + in_begin_, in_end_ - in_begin_}; }

void Console::fill() {
    if (in_ended_) return;
    token_ended_ = false;  // it ended what came before
    flush();
    if (in_begin_ == in_end_) {
        in_begin_ = in_end_ = 0;
    } else if (in_begin_ > 0) {
        std::memmove(g_input, g_input + in_begin_, in_end_ - in_begin_);
        in_end_ -= in_begin_;
        in_begin_ = 0;
    }
    if (terminal_) fill_line_from_terminal();
    else fill_from_stream();
}

void Console::fill_from_stream() {
    for (;;) {
        const ssize_t n = read(kIn, g_input + in_end_, kInputSize - in_end_);
        if (n > 0) {
            in_end_ += static_cast<std::size_t>(n);
            return;
        }
        if (n == 0) {
            in_ended_ = true;
            return;
        }
        if (errno == EAGAIN) poll_plainly(kIn, POLLIN);
        else if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "read");
    }
}

void Console::fill_line_from_terminal() {
    terminal_->line_mode();
    // One byte at a time up to the end of the line: the whole line is the
    // program's, and lines and keys typed ahead stay queued in the terminal.
    while (in_end_ < kInputSize) {
        terminal_->wait(kIn, POLLIN, -1);
        const ssize_t n = read(kIn, g_input + in_end_, 1);
        if (n == 1) {
            const char c = g_input[in_end_++];
            if (c == '\n' || c == '\r') break;
        } else if (n == 0) {
            // Ctrl-D: after typed characters it ends them, as a blank would;
            // on an empty line it ends the input.
            if (in_end_ > in_begin_ || scanner_.in_token()) token_ended_ = true;
            else in_ended_ = true;
            break;
        } else if (errno == EIO) {  // the terminal hung up
            in_ended_ = true;
            break;
        } else if (errno != EINTR && errno != EAGAIN) {
            throw std::system_error(errno, std::generic_category(), "read");
        }
    }
}

Entry Console::read_entry(std::string_view name, Expect expect) {
    for (;;) {
        const NumberScanner::Step step = scanner_.scan(unread(), in_ended_ || token_ended_, expect);
        in_begin_ += step.consumed;
        if (step.found == NumberScanner::Found::end && !in_ended_) {
            fill();  // only the typed characters ended: the input goes on
            continue;
        }
        switch (step.found) {
        case NumberScanner::Found::number:
            return step.entry;
        case NumberScanner::Found::rejected:
            append(encoder_.encode(kRejectedNumber));
            append(name);
            put(":\n");
            break;
        case NumberScanner::Found::need_more:
            fill();
            break;
        case NumberScanner::Found::end:
            throw InputEnded{std::string(name)};
        }
    }
}

// ---------------------------------------------------------------------------
// Output.

void Console::clrscr() {
    if (output_is_terminal_ && screen_can_clear()) put(kClearScreen);
}

void Console::put(std::string_view text) {
    append(encoder_.encode(text));
    end_of_text();
}

void Console::print_checked(std::span<const Piece> pieces, const Argument* args) {
    // Formatted in place, in the output buffer, which has room for the
    // longest print.
    if (out_length_ + kMaxPrintedLength > kOutputSize) flush();
    char* const start = g_output + out_length_;
    char* p = start;
    for (const Piece& piece : pieces) {
        p = std::copy(piece.text.begin(), piece.text.end(), p);
        const Conversion& c = piece.conversion;
        if (c.type == 0) continue;
        const std::size_t length =
            c.type == 'f'   ? format_fixed(args->f, c.precision, p)
            : c.type == 'g' ? format_general(args->f, c.precision, p)
                            : static_cast<std::size_t>(std::to_chars(p, p + kMaxConversionLength, args->d).ptr - p);
        ++args;
        if (const auto width = static_cast<std::size_t>(c.width); width > length) {
            // Right-aligned: the text moves right, spaces fill in before it.
            const std::size_t pad = width - length;
            for (std::size_t k = length; k-- > 0;) p[pad + k] = p[k];
            for (std::size_t k = 0; k < pad; ++k) p[k] = ' ';
            p += width;
        } else {
            p += length;
        }
    }
    out_length_ += static_cast<std::size_t>(p - start);
}

void Console::print_values(std::span<const Piece> pieces, std::span<const float> values) {
    constexpr std::size_t kMost = 8;
    Argument args[kMost] = {Argument(0), Argument(0), Argument(0), Argument(0),
                            Argument(0), Argument(0), Argument(0), Argument(0)};
    std::size_t n = 0;
    for (const float v : values)
        if (n < kMost) args[n++] = Argument(v);
    print_checked(pieces, args);
    end_of_text();
}

void Console::append(std::string_view bytes) {
    if (out_length_ + bytes.size() > kOutputSize) flush();
    if (bytes.size() > kOutputSize) {
        write_all(bytes);
        return;
    }
    std::memcpy(g_output + out_length_, bytes.data(), bytes.size());
    out_length_ += bytes.size();
}

void Console::flush() {
    const std::size_t length = out_length_;
    out_length_ = 0;  // what fails to go out is not tried again
    write_all(std::string_view(g_output, length));
}

void Console::end_open_line() {
    if (!output_is_terminal_ || !line_open_) return;
    line_open_ = false;
    write_all("\n");
}

void Console::write_all(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        if (terminal_ && !out_nonblocking_) terminal_->wait(out_fd_, POLLOUT, -1);
        const ssize_t n = write(out_fd_, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
            line_open_ = p[-1] != '\n';
            g_screen_line_open = line_open_;
        } else if (n < 0 && errno == EAGAIN) {
            if (dying_) throw OutputError{EAGAIN};  // the last words do not wait
            // A wait in which the signals are obeyed, where there is an owner.
            if (terminal_) terminal_->wait(out_fd_, POLLOUT, -1);
            else poll_plainly(out_fd_, POLLOUT);
        } else if (n == 0 || errno != EINTR) {
            throw OutputError{n == 0 ? EIO : errno};
        }
    }
}

}  // namespace console
