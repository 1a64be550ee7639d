// The characters beyond ASCII that a token may hold, as a UTF-8 input
// spells them: for the tests and fuzz targets of the token reader.
#pragma once

#include "complex/number.hpp"

namespace testing_support {

inline complex::Marks utf8_marks() {
    complex::Marks marks;
    marks.angle = "∠";
    marks.degree = "°";
    marks.ordinal = "º";
    marks.minus = "−";
    marks.micro = "µ";
    marks.mu = "μ";
    marks.pi = "π";
    return marks;
}

}  // namespace testing_support
