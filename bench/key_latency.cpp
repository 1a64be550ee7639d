// Times key answers at a pseudo-terminal: from a key written to the
// terminal to the end of the calculator's answer on the screen.
// Usage: key_latency PROGRAM [KEYS] [ESCAPES]; prints four figures in ms:
// the medians of an option key's answer, of a lone Esc's, and of a key's
// echo in a line being edited, and the time from a pasted line of 10 000
// characters to the next prompt.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int master = -1;
std::string screen;

// Reads until `text` has appeared on the screen, then forgets the screen.
void wait_for(const std::string& text) {
    while (screen.find(text) == std::string::npos) {
        pollfd p{master, POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        if (poll(&p, 1, 5000) != 1 || (n = read(master, buffer, sizeof buffer)) <= 0) {
            std::fprintf(stderr, "key_latency: no answer from the program\n");
            std::exit(1);
        }
        screen.append(buffer, static_cast<std::size_t>(n));
    }
    screen.clear();
}

// Types `bytes` at the terminal.
void type(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::exit(1);
        done += static_cast<std::size_t>(n);
    }
}

// Returns the milliseconds from typing `keys` to `answer` on the screen.
double answer_ms(const std::string& keys, const std::string& answer) {
    const auto start = Clock::now();
    type(keys);
    wait_for(answer);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns the median, in milliseconds, of answers to `key`, and to
// `second` after each when it is given.
double median_ms(const std::string& key, const std::string& answer, int times, const std::string& second = "",
                 const std::string& second_answer = "") {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        ms.push_back(answer_ms(key, answer));
        if (!second.empty()) ms.push_back(answer_ms(second, second_answer));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: key_latency PROGRAM [KEYS] [ESCAPES]\n");
        return 2;
    }
    const int keys = argc > 2 ? std::atoi(argv[2]) : 300;
    const int escapes = argc > 3 ? std::atoi(argv[3]) : 30;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string answer_end = "DEBE SELECCIONAR UNA OPCION:\r\n\r\na)Determinante 2x2.\r\nb)Determinante 3x3.\r\n"
                                   "c)Division de rectangulares.\r\nd)Resolucion de un sistema de 3x3\r\ns)SALIR";
    wait_for("s)SALIR");
    const double key_ms = median_ms("x", answer_end, keys);
    const double esc_ms = median_ms("\x1b", answer_end, escapes);
    // In a line: a digit and its erasure, each echoed.
    type("c");
    wait_for("dividendo:\r\n");
    const double echo_ms = median_ms("7", "7", keys / 2, "\x7f", "\b \b");
    // A pasted line of 10 000 characters, to the next prompt.
    const double paste_ms = answer_ms("1" + std::string(9997, ' ') + "2\r", "divisor:\r\n");
    type("3 4\r");
    wait_for("Division");
    type("s");
    waitpid(pid, nullptr, 0);
    std::printf("%.3f %.3f %.3f %.1f\n", key_ms, esc_ms, echo_ms, paste_ms);
}
