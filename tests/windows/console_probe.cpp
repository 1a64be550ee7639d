// A test helper that runs under Windows (wine): what a console and its code
// pages are before and after the calculator.
//
//   console_probe code-page        the code page a program's pipes and files get
//   console_probe run PROGRAM ARG  runs PROGRAM on this console, and tells the
//                                  input mode and code pages before and after,
//                                  and its exit status
//   console_probe tall PROGRAM ARG the same, in a screen buffer taller than the
//                                  window, which lines have scrolled; tells
//                                  too how far the window moved, the row the
//                                  start screen's title is on and how many of
//                                  the lines above the window stayed
//   console_probe script PAGE FILE PROGRAM ARG
//                                  the same, after "chcp PAGE", with standard
//                                  input from FILE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Returns a line telling the console's input mode and code pages.
std::string console_state() {
    DWORD mode = 0;
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
    char line[128];
    std::snprintf(line, sizeof line, "mode=%lx input=%u output=%u", static_cast<unsigned long>(mode), GetConsoleCP(),
                  GetConsoleOutputCP());
    return line;
}

// Returns row `row` of the screen buffer `out`.
std::wstring row_text(HANDLE out, SHORT row, SHORT width) {
    std::wstring text(static_cast<std::size_t>(width), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out, text.data(), static_cast<DWORD>(width), COORD{0, row}, &read);
    text.resize(read);
    return text;
}

// Returns how many rows above `top` hold the lines the probe wrote.
int probe_lines_above(HANDLE out, SHORT top, SHORT width) {
    int n = 0;
    for (SHORT row = 0; row < top; ++row) n += row_text(out, row, width).starts_with(L"line ");
    return n;
}

// Returns the window's top row.
SHORT window_top(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    return info.srWindow.Top;
}

// Keeps the probe alive through the Ctrl+C meant for the program.
BOOL WINAPI survive(DWORD) { return TRUE; }

// Writes `text` to the console.
void say(const std::string& text) {
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"code-page") == 0) {
        const UINT page = GetConsoleOutputCP();
        std::printf("%u\n", page ? page : GetOEMCP());
        return 0;
    }
    const bool script = argc >= 5 && std::wcscmp(argv[1], L"script") == 0;
    const bool tall = argc >= 3 && std::wcscmp(argv[1], L"tall") == 0;
    if (!script && !tall && (argc < 3 || std::wcscmp(argv[1], L"run") != 0)) return 2;
    const int first = script ? 4 : 2;  // the program's word
    std::wstring command;
    for (int i = first; i < argc; ++i) command += (i > first ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    SetConsoleCtrlHandler(survive, TRUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (script) {
        const UINT page = static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10));
        if (!SetConsoleCP(page) || !SetConsoleOutputCP(page)) return 4;
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const HANDLE input = CreateFileW(argv[3], GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr);
        if (input == INVALID_HANDLE_VALUE) return 5;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    GetConsoleScreenBufferInfo(out, &buffer);
    const SHORT width = buffer.dwSize.X;
    if (tall) {
        if (!SetConsoleScreenBufferSize(out, COORD{width, 300})) return 6;
        for (int k = 0; k < 40; ++k) say("line " + std::to_string(k) + "\r\n");
    }
    say("before: " + console_state() + "\r\n");
    const SHORT top_before = window_top(out);
    const int lines_before = probe_lines_above(out, top_before, width);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    if (tall) {
        const SHORT top = window_top(out);
        SHORT title = top;
        while (title < 300 && row_text(out, title, width).find(L"OPERACIONES") == std::wstring::npos) ++title;
        char report[128];
        std::snprintf(report, sizeof report, "window moved %d, title on its row %d, lines above it %d of %d\r\n",
                      top - top_before, title - top, probe_lines_above(out, top_before, width), lines_before);
        say(report);
    }
    char line[64];
    std::snprintf(line, sizeof line, "status: %lx\r\n", static_cast<unsigned long>(status));
    say(line);
    say("after: " + console_state() + "\r\n");
    return 0;
}
