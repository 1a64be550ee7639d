// The working storage of the calculator, every quantity of it computed by
// the evaluation rule (rule.hpp).
#pragma once

#include "complex/rule.hpp"
#include "complex/value.hpp"

namespace complex {

// The variables every operation shares for the whole run, each stored as a
// `T`. Complex values are pairs of real (r, re...) and imaginary (im...)
// parts; matrices are row-major.
template <class T>
struct BasicStorage {
    unsigned char sl = 0;      // last key read
    T r[9] = {}, im[9] = {};   // working matrix (2x2 in the first four)
    T r3[9] = {}, im3[9] = {}; // coefficient matrix as entered
    T rind[3] = {}, imind[3] = {};  // independent terms
    T r3t[3] = {}, im3t[3] = {};    // determinants with column k replaced
    T re2 = 0, im2 = 0;             // 2x2 determinant
    T recof1 = 0, recof2 = 0, recof3 = 0;  // first-row minors, real parts
    T imcof1 = 0, imcof2 = 0, imcof3 = 0;  // and imaginary parts
    T ret = 0, imt = 0;             // 3x3 determinant
    T a = 0, b = 0;                 // dividend
    T c = 0, d = 0;                 // divisor
    T rd = 0, id = 0;               // quotient
    short i = 0;                    // loop index
    short last_system = 0;          // equations of the last system of d or e; 0: none yet
    BasicNames<T> names;            // what ans and x1 to x3 stand for
};

// The storage of floats, the calculator's own.
using Storage = BasicStorage<float>;

}  // namespace complex
