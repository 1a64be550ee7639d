// The process's one buffer of standard input: the platform's reads fill it
// and the console scans it. It is an object of known size, seen by both, so
// that a fortified build checks every read into it against its end.
#pragma once

#include <cstddef>

namespace console {

inline constexpr std::size_t kInputSize = 1 << 14;
inline char g_input[kInputSize];

}  // namespace console
