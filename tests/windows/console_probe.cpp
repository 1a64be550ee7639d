// A test helper that runs under Windows (wine): what a console and its code
// pages are before and after the calculator.
//
//   console_probe code-page        the code page a program's pipes and files get
//   console_probe run PROGRAM ARG  runs PROGRAM on this console, and tells the
//                                  input mode and code pages before and after,
//                                  and its exit status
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
    if (!script && (argc < 3 || std::wcscmp(argv[1], L"run") != 0)) return 2;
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
    say("before: " + console_state() + "\r\n");
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    char line[64];
    std::snprintf(line, sizeof line, "status: %lx\r\n", static_cast<unsigned long>(status));
    say(line);
    say("after: " + console_state() + "\r\n");
    return 0;
}
