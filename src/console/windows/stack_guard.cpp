// The stack protector's guard and its failure, in place of the runtime's,
// whose set-up loads the system's cryptography libraries (advapi32, rsaenh)
// at every start. The guard is set once, before main, from what differs
// between processes and starts as the image's own security cookie is set:
// the time, the process and thread, the performance counter and where the
// stack lies.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

extern "C" {

// The value each protected function's frame holds and checks; not zero
// before it is set, nor after.
std::uintptr_t __stack_chk_guard = 0x2f8a'63c1'e4d7'b95bull;

// Ends the process as Windows ends one whose stack was overrun, telling so.
[[noreturn]] void __stack_chk_fail() {
    static const char kMessage[] = "detcomplejos: the stack was overrun\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), kMessage, sizeof kMessage - 1, &written, nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_STACK_BUFFER_OVERRUN));
    for (;;) {
    }
}

// A fortified call's failure: a buffer overrun found before it happened.
[[noreturn]] void __chk_fail() { __stack_chk_fail(); }

// The protector's call where the guard is checked within one object.
[[noreturn]] void __stack_chk_fail_local() { __stack_chk_fail(); }

}  // extern "C"

namespace {

// Sets the guard before main. Unprotected itself: it changes what its own
// frame would be checked against.
__attribute__((constructor, no_stack_protector)) void set_up_stack_guard() {
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    std::uintptr_t guard = (static_cast<std::uintptr_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    guard ^= static_cast<std::uintptr_t>(GetCurrentProcessId()) << 32 ^ GetCurrentThreadId();
    guard ^= static_cast<std::uintptr_t>(counter.QuadPart) << 32 ^ static_cast<std::uintptr_t>(counter.QuadPart);
    guard ^= reinterpret_cast<std::uintptr_t>(&counter);  // where the stack lies, which the system randomises
    guard ^= GetTickCount64();
    if (guard != 0) __stack_chk_guard = guard;
}

}  // namespace
