// What a token of a list gives: one of the plain forms (number.hpp), read
// as they are there, or else an expression of complex arithmetic.
//
//   sum      := par { ('+' | '-') par }
//   par      := product { '||' product }          a||b = a*b/(a+b)
//   product  := signed { ('*' | '/') signed }
//   signed   := ('+' | '-') signed | power
//   power    := phasor [ '^' signed ]              an integer from -64 to 64; 2^3^2 = 2^9
//   phasor   := atom [ mark ['+' | '-'] atom [angle] ]   mark: < @ ∠
//   angle    := ° | º | rad                        degrees unless rad
//   atom     := number [unit] [label] | unit [number] [label] | name
//             | function '(' sum ')' | 'cis(' sum [angle] ')' | '(' sum ')' [unit]
//             | '(' sum ',' sum ')'                             (2/3)j, (re,im)
//   number   := an unsigned number of number.hpp [prefix]  prefix: f p n u µ μ m k M G T
//   unit     := j | i | J | I
//   label    := Ω | Ω | ohm | F | H | V | A | S | W | VA | var | Hz
//   name     := pi | π | ans | x1 ... x8 | a name the user defined (BasicNames)
//   function := conj | sqrt | exp | ln | abs | arg | re | im
//
// pi, ans, x1 ... x8 and the functions are read in any case, a user's name
// and a label as written. A prefix is never followed by a unit, and nothing
// multiplies implicitly but a unit right after ")". A label marks a number
// and changes nothing: 22mH is 0.022. An angle whose own text reads pi
// without rad is rejected (not a pi read through a name or inside arg). A
// user's name stands for its formula, evaluated where it is used (read as a
// token, rounded to storage), with the other names as they are then; it
// wins over the plain form it spells ("I1", "j2"), while a prefix joined to
// its number stays a prefix ("50m"), and a name may not be a prefix.
//
// An expression is evaluated by the evaluation rule: pairs of 64-bit
// numbers, every real operation rounded once, and each part rounded once to
// float at the end. A phasor's magnitude and angle enter its conversion as
// computed; z^n is n - 1 multiplications left to right (1/z^n for n < 0);
// the functions are within a few units in the last place of 64 bits
// (functions.hpp); arg is in degrees, as is cis's angle unless rad. Every
// intermediate value stays within 2^-8000 to 2^8000 (or is zero), so that
// the x87 and the portable number agree on every one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "complex/number.hpp"
#include "complex/extended.hpp"
#include "complex/value.hpp"

namespace complex {

// The longest expression read, in characters; a plain form, and a lone
// number with a prefix, may be longer.
inline constexpr std::size_t kMaxExpressionLength = 1000;

// The deepest nesting of parentheses read in one formula.
inline constexpr int kMaxDepth = 100;

// The deepest nesting of an evaluation: its parentheses and the names it
// reads, each name a level, through the formulas of the names.
inline constexpr int kMaxNesting = 200;

// Why a token was rejected.
enum class Rejection {
    none,
    malformed,           // no form of the grammar: a missing operand or parenthesis, a stray character
    decimal_comma,       // "3,5"
    unknown_word,        // letters that are no name, function or unit; `name` quotes them
    undefined_name,      // a name that is not defined; `name` quotes it
    missing_times,       // a number followed by a name or "(": "2pi"; `name` and `next` quote them
    out_of_range,        // a number or a result beyond the range
    division_by_zero,    // a quotient or a parallel with a zero divisor
    no_value,            // a name that has no value yet
    complex_not_a_part,  // a whole complex value where an imaginary part is expected
    complex_magnitude,   // a phasor's magnitude that is not real: "(1+j)∠30"
    complex_angle,       // a phasor's angle that is not real: "2∠3j"
    second_angle,        // an angle mark after a phasor's angle: "2∠30∠40"
    angle_without_magnitude,  // an angle mark with no magnitude before it: "∠30"
    degree_without_angle,     // a degree sign after no angle: "2°"
    unit_before_number,  // a label before a number: "Ω5"
    second_unit,         // a label after a label: "5VAW"
    radians_need_rad,    // an angle that reads pi without rad: "2∠pi"
    angle_ends_early,    // an angle that reads pi, whose rad comes after more: "2∠pi/4rad"; `name`
                         // quotes the phasor read ("2∠pi"), `next` its angle up to the rad ("pi/4")
    complex_in_pair,     // a pair (re,im) whose part is not real: "(1,2j)"
    bad_power,           // an exponent that is no integer from -64 to 64
    logarithm_of_zero,   // ln(0)
    bad_name,            // a defined name that is not a letter then letters, digits or "_", to 16
    reserved_name,       // a defined name that the grammar owns: "pi", "rad", "sqrt" ...
    prefix_name,         // a defined name that is a prefix, or a prefix and a label: "m", "uF"
    cycle,               // a definition that makes its name depend on itself
    too_many_names,      // a definition beyond kMaxNames
    too_long,            // over kMaxExpressionLength characters
    too_deep,            // over kMaxDepth parentheses
    too_nested,          // over kMaxNesting levels of parentheses and names
};

// What a token gives: an entry (a part, or a whole value as its rectangular
// parts), or why it gives none.
template <class S = float>
struct BasicReading {
    BasicEntry<S> entry;
    Rejection rejection = Rejection::none;
    std::string_view name;  // the part the reason names: a name without value, an undefined name or word
    std::string_view next;  // Rejection::missing_times: the name or "(" after the number `name`
    bool below_range = false;  // a part not zero stored as zero or as a subnormal: its digits are lost
};
using Reading = BasicReading<float>;

// Returns the value that `entry` gives: a part alone has no imaginary part.
template <class S>
BasicValue<S> value_of(const BasicEntry<S>& entry) {
    return {entry.first, entry.kind == EntryKind::part ? S(0) : entry.second};
}

// Returns what the UTF-8 `token` gives where `expect`ed, its parts stored as
// `S` (float, or double), and its names standing for `names`.
template <class S = float>
BasicReading<S> read_token(std::string_view token, Expect expect, const BasicNames<S>& names);

// Returns the same as `read_token`, with expressions evaluated in the
// portable number whatever the platform's own: for the tests that hold the
// two alike.
template <class S = float>
BasicReading<S> read_token_portable(std::string_view token, Expect expect, const BasicNames<S>& names);

// What a definition token "name=formula" gives: its name and formula (views
// of the token) and the formula's value now, or why it is rejected.
template <class S = float>
struct BasicDefinitionReading {
    std::string_view name;
    std::string_view formula;
    BasicValue<S> value;
    Rejection rejection = Rejection::none;
    std::string_view culprit;  // as BasicReading::name
    std::string_view next;     // as BasicReading::next
    bool names_a_number = false;  // the name alone is a plain form: "I1" no longer reads 1j
};
using DefinitionReading = BasicDefinitionReading<float>;

// Returns whether the run `next`, typed after blanks on the line of the
// token `token`, goes on it as one token: a lone unit label after a number
// ("33 Ω", "4.7 kΩ", "2 mA"; not a label of one letter), the second part of a pair ("(1, 2)"), or a
// definition's "=" and formula ("R5 = 33").
bool joins_token(std::string_view token, std::string_view next);

// Returns whether a run that starts with the byte `first` may join `token`
// as `joins_token` tells: false where no such run does.
bool may_join_token(std::string_view token, char first);

// Returns whether `token` is a definition: it holds "=".
bool is_definition(std::string_view token);

// Returns what the definition `token` ("w=2*pi*60", "ZL=j*w*22mH") gives
// with `names` as they are: rejected for a bad name (Rejection::bad_name),
// one the grammar owns (reserved_name), a formula that does not evaluate
// (the formula's own reason), a formula that reads the name itself, directly
// or through other names (cycle), or a new name beyond kMaxNames
// (too_many_names). The formula is read as a token where a real part is
// expected, and its value is a whole complex value. The caller stores an
// accepted one with `names.define(reading.name, reading.formula)`.
template <class S = float>
BasicDefinitionReading<S> read_definition(std::string_view token, const BasicNames<S>& names);

// Returns the exact value of the decimal number `digits` (digits with an
// optional point) times 10^`exponent`, rounded once to 64 bits, or nothing
// when it lies outside 2^-8000 to 2^8000.
std::optional<Extended> exact_decimal(std::string_view digits, long exponent);

}  // namespace complex
