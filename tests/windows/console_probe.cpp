// A test helper that runs under Windows (wine): what a console and its code
// pages are before and after the calculator.
//
//   console_probe code-page        the code page a program's pipes and files get
//   console_probe run PROGRAM ARG  runs PROGRAM on this console, and tells the
//                                  input mode and code pages before and after,
//                                  and its exit status
#include <windows.h>

#include <cstdio>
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
    if (argc < 3 || std::wcscmp(argv[1], L"run") != 0) return 2;
    std::wstring command;
    for (int i = 2; i < argc; ++i) command += (i > 2 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    SetConsoleCtrlHandler(survive, TRUE);
    say("before: " + console_state() + "\r\n");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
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
