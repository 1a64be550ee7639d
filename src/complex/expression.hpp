// What a token of a list gives: one of the plain forms (number.hpp), read
// as they are there, or else an expression of complex arithmetic.
//
//   sum     := par { ('+' | '-') par }
//   par     := product { '||' product }          a||b = a*b/(a+b)
//   product := signed { ('*' | '/') signed }
//   signed  := ('+' | '-') signed | phasor
//   phasor  := atom [ mark ['+' | '-'] atom [degree] ]   mark: < @ ∠  degree: ° º
//   atom    := number [unit] | unit [number] | name | 'conj(' sum ')' | '(' sum ')'
//   number  := an unsigned number of number.hpp [prefix]  prefix: f p n u µ μ m k M G T
//   unit    := j | i | J | I
//   name    := pi | π | ans | x1 ... x8           (names and conj in any case)
//
// A prefix is never followed by a unit, and nothing multiplies implicitly.
// An expression is evaluated by the evaluation rule: pairs of 64-bit
// numbers, every real operation rounded once, and each part rounded once to
// float at the end. Every intermediate value stays within 2^-8000 to 2^8000
// (or is zero), so that the x87 and the portable number agree on every one.
#pragma once

#include <cstddef>
#include <string_view>

#include "complex/number.hpp"
#include "complex/extended.hpp"
#include "complex/value.hpp"

namespace complex {

// The longest expression read; a plain form may be longer.
inline constexpr std::size_t kMaxExpressionLength = 1000;

// The deepest nesting of parentheses read.
inline constexpr int kMaxDepth = 100;

// Why a token was rejected.
enum class Rejection {
    none,
    malformed,           // no form of the grammar: a missing operand or parenthesis, a stray character
    decimal_comma,       // "3,5"
    unknown_word,        // letters that are no name or unit
    out_of_range,        // a number or a result beyond the range
    division_by_zero,    // a quotient or a parallel with a zero divisor
    no_value,            // a name that has no value yet
    complex_not_a_part,  // a whole complex value where an imaginary part is expected
    too_long,            // over kMaxExpressionLength bytes
    too_deep,            // over kMaxDepth parentheses
};

// What a token gives: an entry (a part, or a whole value as its rectangular
// parts), or why it gives none.
template <class S = float>
struct BasicReading {
    BasicEntry<S> entry;
    Rejection rejection = Rejection::none;
    std::string_view name;  // the name that has no value (Rejection::no_value)
};
using Reading = BasicReading<float>;

// Returns what `token` gives where `expect`ed, its parts stored as `S`
// (float, or double), its non-ASCII characters in the encoding that `marks`
// give, and its names standing for `names`.
template <class S = float>
BasicReading<S> read_token(std::string_view token, Expect expect, const Marks& marks, const BasicNames<S>& names);

// Returns the same as `read_token`, with expressions evaluated in the
// portable number whatever the platform's own: for the tests that hold the
// two alike.
template <class S = float>
BasicReading<S> read_token_portable(std::string_view token, Expect expect, const Marks& marks,
                                    const BasicNames<S>& names);

// Returns the exact value of the decimal number `digits` (digits with an
// optional point) times 10^`exponent`, rounded once to 64 bits, or nothing
// when it lies outside 2^-8000 to 2^8000.
std::optional<Extended> exact_decimal(std::string_view digits, long exponent);

}  // namespace complex
