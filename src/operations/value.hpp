// The value of an expression: option v, with the extra operations.
#pragma once

#include "complex/storage.hpp"
#include "console/console.hpp"
#include "operations/dialogue.hpp"

namespace operations {

// Option v: reads one value, typed as any list's value is, and shows it; it
// becomes ans.
template <class T>
void option_v(console::Console& con, const Dialogue& dialogue, complex::BasicStorage<T>& s);

}  // namespace operations
