// The Windows side of the host: the standard handles, and the console's
// owner when standard input is a console.
//
// At a console, keys come as its key events and lines through its own line
// editing, both in UTF-16, and text goes out through WriteConsoleW: every
// character shows whatever the code pages. Pipes and files carry the
// console's code page (the OEM one without a console) with CRLF line ends.
#include "console/platform.hpp"
#include "console/windows/api.hpp"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace console::platform {
namespace {

constexpr DWORD kLineFlags = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
// Key events, not characters of escape sequences, and no mouse or window events.
constexpr DWORD kNotInKeyMode =
    ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT;

// The largest piece a console read or write takes.
constexpr DWORD kMostCharacters = 4096;

static_assert(console_key::kLeftAltPressed == LEFT_ALT_PRESSED && console_key::kRightAltPressed == RIGHT_ALT_PRESSED &&
                  console_key::kLeftCtrlPressed == LEFT_CTRL_PRESSED &&
                  console_key::kRightCtrlPressed == RIGHT_CTRL_PRESSED && console_key::kShiftPressed == SHIFT_PRESSED,
              "the key mapping reads the console's own flags");
static_assert(console_key::kF1 == VK_F1 && console_key::kClear == VK_CLEAR && console_key::kRightMenu == VK_RMENU,
              "the key mapping reads the console's own virtual keys");

// Throws `error`, the last error of the call named `what`. It is taken
// before the throw: setting up an exception may call what resets it.
[[noreturn]] void fail(const char* what, DWORD error = GetLastError()) {
    throw std::system_error(std::error_code(static_cast<int>(error), windows::category()), what);
}

// Returns whether `handle` is a console, and its mode in `mode`.
bool is_console(HANDLE handle, DWORD& mode) { return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode); }

// Returns the codeset of text for a console (UTF-16 from UTF-8) or for the
// code page `page` of a pipe or file (the OEM one when there is no console).
std::string codeset_of(bool console, UINT page) {
    if (console) return "UTF-8";
    if (page == 0) page = GetOEMCP();
    return page == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(page);
}

// Returns the error of a failed write.
OutputError output_error(DWORD error) {
    return OutputError{std::error_code(static_cast<int>(error), windows::category()),
                       error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA};
}

// Writes `bytes` (UTF-8) to the console `handle`; returns 0 or the error.
DWORD write_console(HANDLE handle, std::string_view bytes) {
    std::wstring wide;
    windows::to_utf16(bytes, false, wide);
    const wchar_t* p = wide.data();
    std::size_t left = wide.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(left, kMostCharacters));
        if (!WriteConsoleW(handle, p, piece, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        p += written;
        left -= written;
    }
    return 0;
}

// Writes `bytes` to the pipe or file `handle`, each '\n' as CRLF; returns 0
// or the error.
DWORD write_file(HANDLE handle, std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        if (c == '\n') text += '\r';
        text += c;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 16));
        if (!WriteFile(handle, p, piece, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        p += written;
        left -= written;
    }
    return 0;
}

// What the console handler restores: the input mode and code pages found.
HANDLE g_console_input = nullptr;
HANDLE g_console_output = nullptr;
DWORD g_saved_mode = 0;
UINT g_saved_input_page = 0;
UINT g_saved_output_page = 0;
std::atomic<bool> g_changed{false};
std::atomic<bool> g_line_open{false};
// Where Ctrl+C cancels (--extra), what waits for the console when it comes:
// a key, which the dialogue then gets as Ctrl+C, or a line, which it ends.
// A Ctrl+C that comes while neither is read waits, pending, for the next
// read, which answers it at once: none is lost between two reads.
enum Reading : int { kNoRead, kKeyRead, kLineRead };
std::atomic<int> g_cancelling_read{kNoRead};
std::atomic<bool> g_interrupt_cancels{false};
std::atomic<bool> g_interrupt_pending{false};
HANDLE g_interrupt_seen = nullptr;  // set by the handler: a line's Ctrl+C
HANDLE g_line_returned = nullptr;   // set by the line's read once it has returned

// Puts `records` in the console's input.
void put_input(const INPUT_RECORD* records, DWORD count) {
    DWORD written;
    WriteConsoleInputW(g_console_input, records, count, &written);  // a handler has no one to tell
}

// Puts an event that is no key in the console's input: it ends a wait for
// an event, and the reader passes it by.
void wake_the_key_read() {
    INPUT_RECORD focus = {};
    focus.EventType = FOCUS_EVENT;
    focus.Event.FocusEvent.bSetFocus = TRUE;
    put_input(&focus, 1);
}

// Puts Enter, pressed and released, in the console's input.
void press_enter() {
    INPUT_RECORD records[2] = {};
    for (int k = 0; k < 2; ++k) {
        records[k].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& key = records[k].Event.KeyEvent;
        key.bKeyDown = k == 0;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = VK_RETURN;
        key.wVirtualScanCode = 0x1C;
        key.uChar.UnicodeChar = L'\r';
    }
    put_input(records, 2);
}

// Answers Ctrl+C where it cancels: it is made pending, and the read that
// waits for the console, if any, is woken to answer it.
void cancel_the_read() {
    // Pending before the read is looked at: a read that starts meanwhile
    // finds it pending.
    g_interrupt_pending = true;
    SetEvent(g_interrupt_seen);
    switch (g_cancelling_read) {
    case kKeyRead:
        // Not put in the input as a key, which a console may take for
        // Ctrl+C again.
        wake_the_key_read();
        break;
    case kLineRead: {
        // Windows ends the read with no characters; a console that does not
        // is ended by an Enter, whose line is then dropped.
        constexpr DWORD kReturnWaitMs = 500;
        if (WaitForSingleObject(g_line_returned, kReturnWaitMs) != WAIT_OBJECT_0) press_enter();
        break;
    }
    default:
        break;
    }
}

// Held while the input mode changes: `die_with` (below), once it holds it,
// keeps it to the end, so that no change comes after its restoring.
SRWLOCK g_mode_lock = SRWLOCK_INIT;

// Puts back the console's input mode and code pages as they were found, with
// the mode lock held; returns whether that worked.
bool restore_console_locked() {
    if (!g_changed.exchange(false)) return true;
    bool ok = SetConsoleMode(g_console_input, g_saved_mode);
    if (GetConsoleCP() != g_saved_input_page) ok = SetConsoleCP(g_saved_input_page) && ok;
    if (GetConsoleOutputCP() != g_saved_output_page) ok = SetConsoleOutputCP(g_saved_output_page) && ok;
    return ok;
}

// Returns whether the console is back as it was found.
bool restore_console() {
    AcquireSRWLockExclusive(&g_mode_lock);
    const bool ok = restore_console_locked();
    ReleaseSRWLockExclusive(&g_mode_lock);
    return ok;
}

// Returns whether the cursor of the console `out` is not at the left.
bool screen_line_open_at(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    return GetConsoleScreenBufferInfo(out, &info) && info.dwCursorPosition.X != 0;
}

// Returns whether the screen's line is open: the program's output left it
// open, or the console's line editing has characters typed on it.
bool screen_line_open() { return g_line_open || screen_line_open_at(g_console_output); }

// Ends the program with `status`: the console's input mode and code pages
// put back as they were found, and the screen's open line ended, so that
// the shell's prompt starts at the left. The mode lock is kept to the end:
// no change comes after the restoring. Every way out comes here, the
// console handler's thread too; dying, it has no one to tell of a failure.
[[noreturn]] void die_with(UINT status) {
    AcquireSRWLockExclusive(&g_mode_lock);
    restore_console_locked();
    if (g_console_output && screen_line_open()) {
        DWORD written;
        WriteConsoleW(g_console_output, L"\n", 1, &written, nullptr);
    }
    ExitProcess(status);
}

// Answers Ctrl+C, Ctrl+Break and the closing of the window. The handler runs
// on a thread of its own while the program may wait in a console read, so it
// ends the program itself, as Windows ends an interrupted one.
BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT && g_interrupt_cancels) {
        cancel_the_read();
        return TRUE;
    }
    die_with(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? STATUS_CONTROL_C_EXIT : EXIT_FAILURE);
}

}  // namespace

struct Host::State {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    bool input_is_console = false;
    bool output_is_console = false;
    DWORD mode = 0;  // the input mode in force
    std::string input_codeset, output_codeset;

    bool interrupt_cancels = false;  // Ctrl+C is the dialogue's, not the handler's

    // Has Ctrl+C during the reads from here to its end answered as `reading`.
    struct CancellingRead {
        CancellingRead(bool cancels, Reading reading) {
            if (cancels) g_cancelling_read = reading;
        }
        ~CancellingRead() { g_cancelling_read = kNoRead; }
    };

    // A key that the console reports repeated.
    DecodedKey repeated{};
    WORD repeats_left = 0;

    // Puts the console's input in mode `wanted` unless it is in it.
    void set_mode(DWORD wanted) {
        AcquireSRWLockExclusive(&g_mode_lock);
        if (!g_changed) mode = g_saved_mode;  // as found, or restored
        const bool ok = mode == wanted || SetConsoleMode(in, wanted);
        if (ok && mode != wanted) {
            g_changed = true;
            mode = wanted;
        }
        ReleaseSRWLockExclusive(&g_mode_lock);
        if (!ok) fail("SetConsoleMode");
    }
};

Host::Host(Use use, Interrupt interrupt) : state_(std::make_unique<State>()) {
    State& s = *state_;
    DWORD mode = 0;
    s.output_is_console = is_console(s.out, mode);
    if (use == Use::dialogue) s.input_is_console = is_console(s.in, s.mode);
    s.input_codeset = codeset_of(s.input_is_console, GetConsoleCP());
    s.output_codeset = codeset_of(s.output_is_console, GetConsoleOutputCP());
    if (!s.input_is_console) return;
    g_console_input = s.in;
    g_console_output = s.output_is_console ? s.out : nullptr;
    g_saved_mode = s.mode;
    g_saved_input_page = GetConsoleCP();
    g_saved_output_page = GetConsoleOutputCP();
    if (interrupt == Interrupt::cancels) {
        // Ctrl+C comes to the dialogue as a key while a key is read, and
        // ends a line being read as cancelled: the handler answers it so
        // while they wait.
        g_interrupt_seen = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        g_line_returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!g_interrupt_seen || !g_line_returned) fail("CreateEvent");
        s.interrupt_cancels = true;
        g_interrupt_cancels = true;
    }
    if (!SetConsoleCtrlHandler(on_console_event, TRUE)) fail("SetConsoleCtrlHandler");
    s.set_mode((s.mode & ~kNotInKeyMode) | ENABLE_PROCESSED_INPUT);
}

Host::~Host() {
    if (!state_->input_is_console) return;
    restore_console();
    SetConsoleCtrlHandler(on_console_event, FALSE);
    if (g_interrupt_seen) CloseHandle(g_interrupt_seen);
    if (g_line_returned) CloseHandle(g_line_returned);
}

bool Host::input_is_terminal() const { return state_->input_is_console; }
bool Host::output_is_terminal() const { return state_->output_is_console; }
std::string Host::input_codeset() const { return state_->input_codeset; }
std::string Host::output_codeset() const { return state_->output_codeset; }
// A script's bytes that are UTF-8 say its encoding better than a code page,
// which is the console's, not the script's: an editor saves in UTF-8, with
// its mark or without.
std::string Host::utf8_script_codeset() const { return "UTF-8"; }

std::error_code Host::restore() {
    if (!state_->input_is_console || restore_console()) return {};
    return windows::last_error();
}

bool Host::broken_pipe_ends_quietly() const { return false; }

bool Host::interrupt_cancels() const { return state_->interrupt_cancels; }

void Host::die_of_interrupt() { die_with(STATUS_CONTROL_C_EXIT); }

void Host::die_of_broken_pipe() { die_with(EXIT_FAILURE); }

// ---------------------------------------------------------------------------
// Keys and lines at the console.

DecodedKey Host::read_key(bool) {
    State& s = *state_;
    const State::CancellingRead cancelling(s.interrupt_cancels, kKeyRead);
    s.set_mode((g_saved_mode & ~kNotInKeyMode) | ENABLE_PROCESSED_INPUT);
    for (;;) {
        if (s.interrupt_cancels && g_interrupt_pending.exchange(false)) return kInterruptAsKey;
        if (s.repeats_left > 0) {
            --s.repeats_left;
            return s.repeated;
        }
        // One event at a time: what is typed ahead stays queued.
        INPUT_RECORD record;
        DWORD n = 0;
        if (!ReadConsoleInputW(s.in, &record, 1, &n)) {
            if (GetLastError() == ERROR_OPERATION_ABORTED) continue;  // Ctrl+C: its handler answers it
            return DecodedKey{};                                     // the console is gone
        }
        if (n == 0 || record.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
        const DecodedKey key = decode_console_key(
            {k.bKeyDown != FALSE, k.wVirtualKeyCode, k.wVirtualScanCode, static_cast<char16_t>(k.uChar.UnicodeChar),
             k.dwControlKeyState});
        if (key.count == 0) continue;
        if (k.wRepeatCount > 1) {
            s.repeated = key;
            s.repeats_left = static_cast<WORD>(k.wRepeatCount - 1);
        }
        return key;
    }
}

namespace {

// Throws Interrupted for a pending Ctrl+C, the handler told that the line's
// read has returned.
void throw_if_interrupted() {
    if (!g_interrupt_pending.exchange(false)) return;
    SetEvent(g_line_returned);
    throw Interrupted{false};
}

}  // namespace

TypedLine Host::read_line(std::span<char> room, bool in_token, bool /*utf8: the console edits the line itself*/) {
    State& s = *state_;
    s.set_mode((g_saved_mode & ~ENABLE_VIRTUAL_TERMINAL_INPUT) | kLineFlags);
    // A UTF-16 unit takes at most three bytes of UTF-8.
    const DWORD most = static_cast<DWORD>(std::min<std::size_t>(room.size() / 3, kMostCharacters));
    if (most == 0) {  // no room for a character: a token as long as the buffer ends here
        TypedLine full;
        full.token_ended = true;
        return full;
    }
    wchar_t wide[kMostCharacters];
    DWORD n = 0;
    if (s.interrupt_cancels) ResetEvent(g_line_returned);
    const State::CancellingRead cancelling(s.interrupt_cancels, kLineRead);
    if (s.interrupt_cancels) throw_if_interrupted();
    while (n == 0) {
        // The console's own line editing gives one line, its end included; a
        // line longer than `most` comes in pieces. An empty answer is an
        // interrupted read: Ctrl+C's handler is ending the run, or, where it
        // cancels, is about to say so.
        const bool read = ReadConsoleW(s.in, wide, most, &n, nullptr);
        if (!read && GetLastError() != ERROR_OPERATION_ABORTED) {
            TypedLine ended;
            ended.input_ended = true;  // the console is gone
            return ended;
        }
        if (!s.interrupt_cancels) continue;
        constexpr DWORD kHandlerWaitMs = 1000;  // its thread has started by then
        if (n == 0) WaitForSingleObject(g_interrupt_seen, kHandlerWaitMs);
        throw_if_interrupted();
    }
    std::string text = windows::to_utf8(wide, n);
    TypedLine line;
    // Ctrl+Z ends the typed characters before it, or on an empty line the input.
    if (const std::size_t end = text.find('\x1a'); end != std::string::npos) {
        text.resize(end);
        if (!text.empty() || in_token) line.token_ended = true;
        else line.input_ended = true;
    } else if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) {
        text.replace(text.size() - 2, 2, "\n");
    }
    text.copy(room.data(), std::min(text.size(), room.size()));
    line.length = std::min(text.size(), room.size());
    return line;
}

std::size_t Host::read_stream(std::span<char> room) {
    DWORD n = 0;
    if (ReadFile(state_->in, room.data(), static_cast<DWORD>(std::min<std::size_t>(room.size(), 1u << 16)), &n,
                 nullptr))
        return n;
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer closed the pipe
    fail("ReadFile", error);
}

// ---------------------------------------------------------------------------
// Output.

void Host::write(std::string_view bytes) {
    State& s = *state_;
    if (bytes.empty()) return;
    const DWORD error = s.output_is_console ? write_console(s.out, bytes) : write_file(s.out, bytes);
    if (error != 0) throw output_error(error);
    g_line_open = bytes.back() != '\n';
}

void Host::end_open_line() {
    if (state_->output_is_console && g_line_open) write("\n");
}

void Host::clear_screen() {
    State& s = *state_;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!s.output_is_console || !GetConsoleScreenBufferInfo(s.out, &info)) return;
    // The window's rows, as a terminal's ESC [ H ESC [ 2 J clears its
    // screen: the lines above it stay, and the cursor goes to its top.
    const SHORT top = info.srWindow.Top;
    const DWORD rows = static_cast<DWORD>(info.srWindow.Bottom - top + 1);
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * rows;
    const COORD home{0, top};
    DWORD done = 0;
    if (!FillConsoleOutputCharacterW(s.out, L' ', cells, home, &done) ||
        !FillConsoleOutputAttribute(s.out, info.wAttributes, cells, home, &done) ||
        !SetConsoleCursorPosition(s.out, home)) {
        const DWORD error = GetLastError();  // before the throw's set-up
        throw output_error(error);
    }
}

// ---------------------------------------------------------------------------
// The command line, the environment and the files written, by their
// Unicode texts: every name Windows allows, whatever the code pages.

}  // namespace console::platform

// The C runtime's wide words of the command line, split by its own rules
// as it splits argv; `startup` holds its new-handler mode.
extern "C" __declspec(dllimport) int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                                                            int expand_wildcards, int* startup);

namespace console::platform {

std::vector<std::string> command_line_words(int argc, char** argv) {
    int count = 0, startup = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    if (__wgetmainargs(&count, &wide, &environment, 0, &startup) != 0 || count != argc || !wide)
        return {argv, argv + argc};  // the narrow words are all there is
    std::vector<std::string> words;
    for (int k = 0; k < count; ++k) words.push_back(windows::to_utf8(wide[k], std::wcslen(wide[k])));
    return words;
}

std::optional<std::string> environment_variable(const char* name) {
    std::wstring wide_name;
    windows::to_utf16(name, false, wide_name);
    const wchar_t* value = _wgetenv(wide_name.c_str());
    if (!value) return std::nullopt;
    return windows::to_utf8(value, std::wcslen(value));
}

// The C runtime gives a process started without a standard stream one of
// its own that fails every use.
std::error_code open_closed_standard_streams() { return {}; }

std::string arguments_codeset() { return "UTF-8"; }

std::FILE* open_for_writing(const std::string& path, std::error_code& error) {
    std::wstring wide;
    if (!windows::to_utf16(path, true, wide)) {
        error = std::make_error_code(std::errc::invalid_argument);  // no name of a file
        return nullptr;
    }
    errno = 0;
    std::FILE* file = _wfopen(wide.c_str(), L"wb");
    if (!file) error = {errno != 0 ? errno : EIO, std::generic_category()};
    return file;
}

// The bytes go through the C runtime's stream, flushed at once.
std::error_code write_whole(std::FILE* file, std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0) return {};
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// ---------------------------------------------------------------------------
// A window of its own.

namespace {

// Returns whether the program is the only process on its console, and its
// standard input and output that console: started by a double click.
bool alone_on_a_console() {
    DWORD mode = 0, processes[2];
    return GetConsoleProcessList(processes, 2) == 1 && is_console(GetStdHandle(STD_INPUT_HANDLE), mode) &&
           is_console(GetStdHandle(STD_OUTPUT_HANDLE), mode);
}

// Shows `prompt` on the console `out`, then waits at the console `in` for
// a key pressed after it, the console's processed input off: Ctrl+C is a
// key too.
void wait_for_a_key(HANDLE in, HANDLE out, std::string_view prompt) {
    DWORD mode = 0;
    if (!GetConsoleMode(in, &mode) || !SetConsoleMode(in, 0)) return;
    FlushConsoleInputBuffer(in);  // what was typed before the prompt is no answer
    std::string text = screen_line_open_at(out) ? "\n" : "";
    text += prompt;
    if (write_console(out, text) == 0) {  // else there is nothing to show it on
        for (;;) {
            INPUT_RECORD record;
            DWORD n = 0;
            if (!ReadConsoleInputW(in, &record, 1, &n)) break;
            const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            const WORD code = key.wVirtualKeyCode;
            if (n == 1 && record.EventType == KEY_EVENT && key.bKeyDown && code != VK_SHIFT && code != VK_CONTROL &&
                code != VK_MENU)
                break;
        }
    }
    SetConsoleMode(in, mode);
}

}  // namespace

void wait_for_a_key_where_alone(std::string_view prompt) {
    if (alone_on_a_console()) wait_for_a_key(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), prompt);
}

// ---------------------------------------------------------------------------
// The processor.

void set_up_arithmetic() {
#if defined(__x86_64__) || defined(__i386__)
    // The precision control, bits 8 and 9 of the x87's control word, at 64
    // bits (both set): Windows starts a program at 53, and a runtime may
    // leave it so.
    constexpr unsigned short kPrecision64 = 0x300;
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    control = static_cast<unsigned short>(control | kPrecision64);
    __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

// ---------------------------------------------------------------------------
// Standard error.

std::string error_codeset() {
    DWORD mode = 0;
    return codeset_of(is_console(GetStdHandle(STD_ERROR_HANDLE), mode), GetConsoleOutputCP());
}

void write_error(std::string_view bytes) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (is_console(handle, mode)) write_console(handle, bytes);
    else write_file(handle, bytes);
}

}  // namespace console::platform
