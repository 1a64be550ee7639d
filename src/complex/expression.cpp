#include "complex/expression.hpp"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "complex/functions.hpp"
#include "complex/natural.hpp"
#include "complex/polar.hpp"
#include "complex/rule.hpp"

namespace complex {
namespace {

// ---------------------------------------------------------------------------
// Exact decimal values.

// Returns 10^`n`, `n` from 0 to 9.
std::uint32_t power_of_ten_small(long n) {
    std::uint32_t p = 1;
    for (; n > 0; --n) p *= 10;
    return p;
}

// Returns 10^`n` (n at most 3600).
Natural power_of_ten(long n) {
    Natural p(1);
    for (; n > 0; n -= 9) p.multiply_add(power_of_ten_small(std::min(n, 9L)), 0);
    return p;
}

// Returns `n` * 2^`power` rounded once to 64 bits, ties to even; `sticky`
// tells of a part below `n` that was cut off.
Extended rounded(const Natural& n, int power, bool sticky) {
    const int top = n.bit_length() - 1;
    std::uint64_t significand = n.bits_below(top);
    const bool half = top - 64 >= 0 && n.bit(top - 64);
    const bool below = sticky || n.any_below(top - 64);
    int exponent = top + power;
    if (half && (below || (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return Extended::from_bits(false, exponent, significand);
}

// The decimal orders of magnitude beyond which a number is out of range.
constexpr long kMostOrder = 2500;
constexpr int kRange = 8000;  // intermediate values lie within 2^-8000 to 2^8000

// A complex value as the evaluator holds it, its parts `T`s.
template <class T>
struct Pair {
    T re, im;
};

// Returns whether `c` is an ASCII letter.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Returns the power of ten of the prefix `c`, or 0 when it is none.
int prefix_power(char c) {
    switch (c) {
    case 'f': return -15;
    case 'p': return -12;
    case 'n': return -9;
    case 'u': return -6;
    case 'm': return -3;
    case 'k': return 3;
    case 'M': return 6;
    case 'G': return 9;
    case 'T': return 12;
    default: return 0;
    }
}

// Returns whether `text` starts with `word` in any letter case.
bool starts_with_word(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = text[k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k]) return false;
    }
    return true;
}

// Returns whether `c` may go on a word: a letter, a digit or "_".
bool is_word_character(char c) { return is_letter(c) || is_digit(c) || c == '_'; }

// Returns the word at the start of `text`: a letter, then letters, digits
// or "_"; empty where no letter starts it.
std::string_view word_at(std::string_view text) {
    if (text.empty() || !is_letter(text[0])) return {};
    std::size_t n = 1;
    while (n < text.size() && is_word_character(text[n])) ++n;
    return text.substr(0, n);
}

// Returns whether `word` is `lower` in any letter case.
bool is_word(std::string_view word, std::string_view lower) {
    return word.size() == lower.size() && starts_with_word(word, lower);
}

// The functions of the grammar.
enum class Function { none, conj, sqrt, exp, ln, abs, arg, re, im, cis };

// Returns the function named `word`, in any case, or none.
Function function_named(std::string_view word) {
    constexpr std::pair<std::string_view, Function> kFunctions[] = {
        {"conj", Function::conj}, {"sqrt", Function::sqrt}, {"exp", Function::exp}, {"ln", Function::ln},
        {"abs", Function::abs},   {"arg", Function::arg},   {"re", Function::re},   {"im", Function::im},
        {"cis", Function::cis}};
    for (const auto& [name, f] : kFunctions)
        if (is_word(word, name)) return f;
    return Function::none;
}

// Returns whether `c` may go on from a number as a label, a word or "(":
// a letter, "_", "(" or a byte beyond ASCII.
bool may_follow_a_number(char c) {
    return is_letter(c) || c == '_' || c == '(' || static_cast<unsigned char>(c) >= 0x80;
}

// Returns the length of the unit label at the start of `text`, the longest
// one, or 0 where none starts there.
std::size_t label_length(std::string_view text) {
    constexpr std::string_view kLabels[] = {"ohm", "var", "VA", "Hz", "F", "H", "V", "A", "S", "W"};
    if (text.starts_with("\u03a9") || text.starts_with("\u2126"))
        return text.starts_with("\u03a9") ? 2 : 3;
    for (const std::string_view label : kLabels)
        if (text.starts_with(label)) return label.size();
    return 0;
}

// Returns which unknown of a system `word` names, x1 ... x8 in any case
// (from 0), or -1.
int unknown_index(std::string_view word) {
    if (word.size() != 2 || (word[0] != 'x' && word[0] != 'X') || word[1] < '1' || word[1] >= '1' + kMaxOrder)
        return -1;
    return word[1] - '1';
}

// Returns whether `word` is a word the grammar owns, in any case: a unit,
// pi, ans, x1 ... x8, e, rad or a function.
bool is_reserved(std::string_view word) {
    for (const std::string_view owned : {"j", "i", "pi", "ans", "e", "rad"})
        if (is_word(word, owned)) return true;
    return unknown_index(word) >= 0 || function_named(word) != Function::none;
}

// Returns whether `word` reads as an SI prefix, alone or before a unit
// label: "m", "k", "uF", "mH".
bool is_prefix_word(std::string_view word) {
    if (word.empty() || prefix_power(word[0]) == 0) return false;
    return word.size() == 1 || label_length(word.substr(1)) == word.size() - 1;
}

// What the evaluation of one token shares with the names it reads, each
// evaluated in its own evaluator.
template <class S>
struct Context {
    // A name evaluated once in the token.
    struct Known {
        std::string_view name;
        BasicValue<S> value;
    };
    std::string_view defining;  // the name a definition gives: reading it is a cycle
    int depth = 0;              // names being evaluated inside names
    int nesting = 0;            // parentheses open and names being read, through every formula
    std::vector<Known> known;   // empty, and free, in a token without names
};

// One level of nesting, a parenthesis open or a name being read, for the
// scope of one.
template <class S>
class Nested {
public:
    explicit Nested(Context<S>& context) : context_(context) { ++context_.nesting; }
    ~Nested() { --context_.nesting; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

    // Returns whether the evaluation nests within kMaxNesting.
    bool within_limit() const { return context_.nesting <= kMaxNesting; }

private:
    Context<S>& context_;
};

template <class T, class S>
BasicReading<S> read_token_in(std::string_view token, Expect expect, const BasicNames<S>& names,
                              Context<S>& context);

// ---------------------------------------------------------------------------
// The evaluator.

// Evaluates one expression in the number type `T`, by recursive descent,
// for values stored as `S`.
template <class T, class S>
class Evaluator {
public:
    Evaluator(std::string_view text, const BasicNames<S>& names, Context<S>& context)
        : text_(text), names_(names), context_(context) {}

    // Returns the expression's value; `rejection()` tells whether it has one.
    Pair<T> evaluate() {
        const Pair<T> v = sum();
        if (rejection_ == Rejection::none && at_ < text_.size()) reject(stray());
        return v;
    }

    Rejection rejection() const { return rejection_; }
    std::string_view culprit() const { return culprit_; }
    std::string_view next() const { return next_; }

    // Returns whether the token holds a unit, a mark, a name other than pi,
    // or a function that gives complex values: whether it is a whole value.
    bool is_complex() const { return complex_; }

private:
    // --- Reading.

    // Returns whether the text goes on with `s`, and takes it then.
    bool take(std::string_view s) {
        if (s.empty() || at_ >= text_.size() || text_[at_] != s[0] || !text_.substr(at_).starts_with(s)) return false;
        at_ += s.size();
        return true;
    }

    // Returns whether the text goes on with a minus, ASCII or U+2212, and takes it.
    bool take_minus() { return take("-") || take(kMinusSign); }

    // Returns the text from the reading point on.
    std::string_view rest() const { return text_.substr(at_); }

    // Returns why the character at the reading point is no part of the form.
    Rejection stray() {
        if (at_ >= text_.size()) return Rejection::malformed;
        const char c = text_[at_];
        if (c == ',')
            return within_parentheses() ? Rejection::malformed : Rejection::decimal_comma;
        if (at_angle_mark()) return Rejection::second_angle;
        if (rest().starts_with(kDegreeSign) || rest().starts_with(kOrdinalSign))
            return Rejection::degree_without_angle;
        if (is_letter(c)) culprit_ = word_at(rest());
        if (is_letter(c) || std::string_view("0123456789.+-*/()|<@^").find(c) == std::string_view::npos)
            return Rejection::unknown_word;
        return Rejection::malformed;
    }

    // Returns whether a "(" before the reading point is still open.
    bool within_parentheses() const {
        int open = 0;
        for (std::size_t k = 0; k < at_; ++k) open += text_[k] == '(' ? 1 : text_[k] == ')' ? -1 : 0;
        return open > 0;
    }

    void reject(Rejection why) {
        if (rejection_ == Rejection::none) rejection_ = why;
    }

    // Returns a zero, rejected for `why`.
    Pair<T> rejected_pair(Rejection why) {
        reject(why);
        return {};
    }

    // Returns a zero, rejected for `why`, naming `culprit` (and `next`).
    Pair<T> rejected_naming(Rejection why, std::string_view culprit, std::string_view next = {}) {
        if (rejection_ == Rejection::none) {
            culprit_ = culprit;
            next_ = next;
        }
        return rejected_pair(why);
    }

    bool failed() const { return rejection_ != Rejection::none; }

    // --- Arithmetic, every result checked against the range.

    T checked(T v) {
        if (!within(v, kRange)) reject(Rejection::out_of_range);
        return v;
    }
    T add(T a, T b) { return checked(a + b); }
    T sub(T a, T b) { return checked(a - b); }
    T mul(T a, T b) { return checked(a * b); }
    T div(T a, T b) { return checked(a / b); }
    Pair<T> checked(BasicRectangular<T> z) { return {checked(z.re), checked(z.im)}; }

    Pair<T> add(Pair<T> a, Pair<T> b) { return {add(a.re, b.re), add(a.im, b.im)}; }
    Pair<T> sub(Pair<T> a, Pair<T> b) { return {sub(a.re, b.re), sub(a.im, b.im)}; }

    Pair<T> mul(Pair<T> a, Pair<T> b) {
        const T re = sub(mul(a.re, b.re), mul(a.im, b.im));
        const T im = add(mul(a.re, b.im), mul(a.im, b.re));
        return {re, im};
    }

    Pair<T> div(Pair<T> a, Pair<T> b) {
        const T n = add(mul(b.re, b.re), mul(b.im, b.im));
        if (failed()) return a;
        if (is_zero(n)) {
            reject(Rejection::division_by_zero);
            return a;
        }
        const T re = div(add(mul(a.re, b.re), mul(a.im, b.im)), n);
        const T im = div(sub(mul(a.im, b.re), mul(a.re, b.im)), n);
        return {re, im};
    }

    Pair<T> parallel(Pair<T> a, Pair<T> b) {
        const Pair<T> s = add(a, b);
        if (failed()) return a;
        if (is_zero(s.re) && is_zero(s.im)) {
            reject(Rejection::division_by_zero);
            return a;
        }
        return div(mul(a, b), s);
    }

    // Returns z^n: n - 1 multiplications left to right, and 1/z^|n| for n < 0.
    Pair<T> raised(Pair<T> z, int n) {
        const Pair<T> one{T(1.0f), T(0.0f)};
        if (n == 0) return one;
        Pair<T> p = z;
        for (int k = 1; k < (n < 0 ? -n : n) && !failed(); ++k) p = mul(p, z);
        return n < 0 ? div(one, p) : p;
    }

    // --- The grammar.

    Pair<T> sum() {
        Pair<T> v = par();
        while (!failed()) {
            if (take("+")) v = add(v, par());
            else if (take_minus()) v = sub(v, par());
            else break;
        }
        return v;
    }

    Pair<T> par() {
        Pair<T> v = product();
        while (!failed() && take("||")) v = parallel(v, product());
        return v;
    }

    Pair<T> product() {
        Pair<T> v = signed_value();
        while (!failed()) {
            if (take("*")) v = mul(v, signed_value());
            else if (take("/")) v = div(v, signed_value());
            else break;
        }
        return v;
    }

    // Returns whether the signs at the reading point, taken, negate what
    // follows them.
    bool take_signs() {
        bool negative = false;
        for (;;) {
            if (take("+")) continue;
            if (!take_minus()) return negative;
            negative = !negative;
        }
    }

    Pair<T> signed_value() {
        const bool negative = take_signs();
        const Pair<T> v = power();
        return negative ? Pair<T>{-v.re, -v.im} : v;
    }

    // A base of a power and whether the signs before it negate the power
    // it starts: in 2^-3^2 the base 3 starts -(3^2).
    struct Base {
        Pair<T> value;
        bool negative;
    };

    // Reads the bases of a^b^c ... from left to right, then raises them
    // from right to left: a^(b^c).
    Pair<T> power() {
        const Pair<T> first = phasor();
        if (failed() || !take("^")) return first;
        std::vector<Base> bases{{first, false}};
        do {
            const bool negative = take_signs();
            bases.push_back({phasor(), negative});
        } while (!failed() && take("^"));
        if (failed()) return first;
        Pair<T> v = bases.back().value;
        for (std::size_t k = bases.size() - 1; k > 0 && !failed(); --k) {
            const Pair<T> exponent = bases[k].negative ? Pair<T>{-v.re, -v.im} : v;
            int n = 0;
            if (!is_zero(exponent.im) || !small_integer(exponent.re, n)) return rejected_pair(Rejection::bad_power);
            v = raised(bases[k - 1].value, n);
        }
        return v;
    }

    // Returns whether `v` is an integer from -64 to 64, into `n`.
    static bool small_integer(T v, int& n) {
        if (is_zero(v)) {
            n = 0;
            return true;
        }
        const Extended::Bits b = image(v);
        const int e = (b.sign_exponent & 0x7FFF) - 16383;
        if (e < 0 || e > 6 || (b.significand << (e + 1)) != 0) return false;
        n = static_cast<int>(b.significand >> (63 - e));
        if ((b.sign_exponent & 0x8000) != 0) n = -n;
        return n >= -64 && n <= 64;
    }

    Pair<T> phasor() {
        const std::size_t phasor_at = at_;
        const Pair<T> magnitude = atom();
        if (failed() || !(take("<") || take("@") || take(kAngleMark))) return magnitude;
        complex_ = true;
        const int pi_before = pi_written_;
        const std::size_t angle_at = at_;
        const bool negative = take_minus();
        if (!negative) take("+");
        Pair<T> angle = atom();
        if (failed()) return magnitude;
        if (negative) angle = {-angle.re, -angle.im};
        const bool radians = take_angle_unit(pi_before, phasor_at, angle_at);
        // The magnitude and the angle are real numbers, taken as computed.
        if (!is_zero(magnitude.im)) return rejected_pair(Rejection::complex_magnitude);
        if (!is_zero(angle.im)) return rejected_pair(Rejection::complex_angle);
        if (at_angle_mark()) return rejected_pair(Rejection::second_angle);
        return converted(magnitude.re, angle.re, radians);
    }

    // Returns whether an angle's "rad" follows (or takes "°"), rejecting an
    // angle in degrees, begun at `angle_at` in a phasor begun at `from`,
    // whose own text wrote pi after `pi_before` of them: where a "rad"
    // stands later in the token, the angle ends before it, and the reason
    // quotes the phasor as read and the angle up to that rad (not for
    // cis, whose `from` is npos: its rad goes inside).
    bool take_angle_unit(int pi_before, std::size_t from, std::size_t angle_at) {
        const std::size_t angle_end = at_;
        if (take("rad") && (at_ >= text_.size() || !is_word_character(text_[at_]))) return true;
        if (!take(kDegreeSign)) take(kOrdinalSign);
        if (pi_written_ == pi_before) return false;
        const std::size_t rad = from == std::string_view::npos ? from : later_rad();
        if (rad == std::string_view::npos) {
            reject(Rejection::radians_need_rad);
            return false;
        }
        rejected_naming(Rejection::angle_ends_early, text_.substr(from, angle_end - from),
                        text_.substr(angle_at, rad - angle_at));
        return false;
    }

    // Returns where the word "rad" stands after the reading point, or npos.
    std::size_t later_rad() const {
        for (std::size_t at = text_.find("rad", at_); at != std::string_view::npos; at = text_.find("rad", at + 1))
            if (word_at(text_.substr(at)) == "rad" && !is_letter(text_[at - 1]) && text_[at - 1] != '_') return at;
        return std::string_view::npos;
    }

    // Returns m at the angle theta, in degrees or `radians`.
    Pair<T> converted(T m, T theta, bool radians) {
        if (failed()) return {};
        if (!radians) return checked(from_polar_wide(m, theta));
        const T most = scaled(T(1.0f), 60);
        if (!exceeds(most, theta) || !exceeds(theta, -most)) return rejected_pair(Rejection::out_of_range);
        return checked(from_polar_radians_wide(m, theta));
    }

    // Returns whether the text goes on with an angle mark.
    bool at_angle_mark() const {
        return rest().starts_with('<') || rest().starts_with('@') ||
               rest().starts_with(kAngleMark);
    }

    Pair<T> atom() {
        if (at_ >= text_.size()) return rejected_pair(Rejection::malformed);
        if (take("(")) return times_unit(enclosed(Function::none));
        const char c = text_[at_];
        if (is_digit(c) || c == '.') return number_atom(at_, false);
        if (const std::string_view w = word_at(rest()); !w.empty())
            if (const Definition* d = names_.find(w)) return defined(w, *d);  // a name wins: I1, j2
        if (is_unit(c) && !(at_ + 1 < text_.size() && (is_letter(text_[at_ + 1]) || text_[at_ + 1] == '_'))) {
            ++at_;
            complex_ = true;
            if (at_ < text_.size() && (is_digit(text_[at_]) || text_[at_] == '.')) {
                const Pair<T> n = number_atom(at_, true);
                return {T(0.0f), n.re};
            }
            return {T(0.0f), T(1.0f)};
        }
        if (take(kPi)) return pi_value();
        if (is_letter(c)) return word();
        if (at_angle_mark()) return rejected_pair(Rejection::angle_without_magnitude);
        if (label_length(rest()) > 0) return rejected_pair(Rejection::unit_before_number);
        reject(stray());
        return {};
    }

    // Returns `v` times j where a unit follows the ")" just taken at once:
    // (2/3)j is 2/3 times j.
    Pair<T> times_unit(Pair<T> v) {
        if (failed() || at_ >= text_.size() || !is_unit(text_[at_])) return v;
        if (at_ + 1 < text_.size() && is_word_character(text_[at_ + 1])) return v;
        ++at_;
        complex_ = true;
        return mul(v, {T(0.0f), T(1.0f)});
    }

    // Returns pi, counted as written in the text.
    Pair<T> pi_value() {
        ++pi_written_;
        return {pi(), T(0.0f)};
    }

    // Returns the value of the word at the reading point: a function's, a
    // name's; rejected when it is none.
    Pair<T> word() {
        const std::string_view w = word_at(rest());
        const bool call = text_.substr(at_ + w.size()).starts_with('(');
        const Function f = call ? function_named(w) : Function::none;
        if (f != Function::none) {
            at_ += w.size() + 1;
            return enclosed(f);
        }
        if (is_word(w, "pi")) {
            at_ += 2;
            return pi_value();
        }
        if (is_word(w, "ans")) return name(3, names_.ans);
        if (const int k = unknown_index(w); k >= 0) return name(2, names_.x[k]);
        if (const Definition* d = names_.find(w)) return defined(w, *d);
        const std::size_t label = label_length(w);
        if (label > 0 && at_ + label < text_.size() && (is_digit(text_[at_ + label]) || text_[at_ + label] == '.'))
            return rejected_naming(Rejection::unit_before_number, w.substr(0, label));
        if (call || is_reserved(w)) return rejected_naming(Rejection::unknown_word, w);
        return rejected_naming(Rejection::undefined_name, w);
    }

    // Returns whether `word` at `at` is one the grammar owns as a value: pi,
    // ans, x1 ... x8, a function before "(".
    bool is_grammar_value_word(std::string_view word, std::size_t at) const {
        if (is_word(word, "pi") || is_word(word, "ans") || unknown_index(word) >= 0) return true;
        return function_named(word) != Function::none && text_.substr(at + word.size()).starts_with('(');
    }

    // Returns whether `word` at `at` is read as a value: the grammar's, or a
    // defined name.
    bool is_value_word(std::string_view word, std::size_t at) const {
        return is_grammar_value_word(word, at) || names_.find(word) != nullptr;
    }

    // Returns the number that starts at `start`, with its unit (unless
    // `after_unit`: "j4") and its label; a name or "(" right after it is
    // rejected, suggesting the "*".
    Pair<T> number_atom(std::size_t start, bool after_unit) {
        const T n = number();
        if (failed()) return {};
        if (prefix_at_ != std::string_view::npos) {  // "2pi": 2 * pi, not 2 pico-i; "50m" whatever the names
            const std::string_view w = word_at(text_.substr(prefix_at_));
            if (!w.empty() && is_grammar_value_word(w, prefix_at_))
                return rejected_naming(Rejection::missing_times, text_.substr(start, prefix_at_ - start), w);
        }
        bool imaginary = false;
        if (!after_unit && at_ < text_.size() && is_unit(text_[at_]) &&
            !(at_ + 1 < text_.size() && is_word_character(text_[at_ + 1]))) {
            if (prefix_at_ != std::string_view::npos) return rejected_pair(Rejection::malformed);  // "4.7kj"
            ++at_;
            complex_ = imaginary = true;
        }
        if (at_ >= text_.size() || !may_follow_a_number(text_[at_]))  // an operator, ")" or the end
            return imaginary ? Pair<T>{T(0.0f), n} : Pair<T>{n, T(0.0f)};
        if (const std::size_t label = label_length(rest())) {
            at_ += label;
            if (label_length(rest()) > 0) return rejected_pair(Rejection::second_unit);
            if (at_ < text_.size() && is_word_character(text_[at_]))
                return rejected_naming(Rejection::unknown_word, word_at(text_.substr(at_ - label)));
        }
        const bool at_pi = rest().starts_with(kPi);
        const bool at_rad = word_at(rest()) == "rad";  // an angle's unit, for the phasor or cis to take
        if (at_ < text_.size() && !at_rad && (is_letter(text_[at_]) || text_[at_] == '(' || at_pi)) {
            const std::string_view w = is_letter(text_[at_]) ? word_at(rest())
                                       : at_pi               ? rest().substr(0, kPi.size())
                                                             : rest().substr(0, 1);
            if (!is_letter(w[0]) || is_value_word(w, at_))
                return rejected_naming(Rejection::missing_times, text_.substr(start, at_ - start), w);
            return rejected_naming(Rejection::unknown_word, w);
        }
        return imaginary ? Pair<T>{T(0.0f), n} : Pair<T>{n, T(0.0f)};
    }

    // Returns the sum inside parentheses just opened, with `f` applied, or
    // the pair (re,im) inside bare ones. A pi written inside arg() gives no
    // angle in radians.
    Pair<T> enclosed(Function f) {
        if (++depth_ > kMaxDepth) return rejected_pair(Rejection::too_deep);
        const Nested nested(context_);
        if (!nested.within_limit()) return rejected_pair(Rejection::too_nested);
        const int pi_before = pi_written_;
        Pair<T> v = sum();
        if (f == Function::none && !failed() && take(",")) v = pair_from(v);
        const bool radians = f == Function::cis && !failed() && take_angle_unit(pi_before, std::string_view::npos, 0);
        if (f == Function::arg) pi_written_ = pi_before;
        --depth_;
        if (failed()) return v;
        if (!take(")")) {
            reject(at_ < text_.size() ? stray() : Rejection::malformed);
            return v;
        }
        return applied(f, v, radians);
    }

    // Returns the value of the pair whose real part `re` was read before
    // its comma: the imaginary part follows.
    Pair<T> pair_from(Pair<T> re) {
        const Pair<T> im = sum();
        if (failed()) return re;
        if (!is_zero(re.im) || !is_zero(im.im)) return rejected_pair(Rejection::complex_in_pair);
        complex_ = true;
        return {re.re, im.re};
    }

    // Returns `f` of `v`; cis takes `v` in radians where `radians`.
    Pair<T> applied(Function f, Pair<T> v, bool radians) {
        if (f != Function::none && f != Function::abs && f != Function::arg && f != Function::re &&
            f != Function::im)
            complex_ = true;
        switch (f) {
        case Function::none: return v;
        case Function::conj: return {v.re, -v.im};
        case Function::re: return {v.re, T(0.0f)};
        case Function::im: return {v.im, T(0.0f)};
        case Function::abs: return {checked(modulus(v.re, v.im)), T(0.0f)};
        case Function::arg: return {checked(angle_wide(v.re, v.im, false)), T(0.0f)};
        case Function::sqrt: return checked(square_root(v.re, v.im));
        case Function::exp: return exponential_of(v);
        case Function::ln:
            if (is_zero(v.re) && is_zero(v.im)) return rejected_pair(Rejection::logarithm_of_zero);
            return checked(logarithm(v.re, v.im));
        case Function::cis:
            if (!is_zero(v.im)) return rejected_pair(Rejection::complex_angle);
            return converted(T(1.0f), v.re, radians);
        }
        return v;
    }

    // Returns e^v, rejected where it leaves the range: e^x lies within
    // 2^-8000 to 2^8000 for |x| up to 8000 ln 2 (5545.18), a real part
    // beyond 5546 cannot, and the result is checked as any other.
    Pair<T> exponential_of(Pair<T> v) {
        const T most_re = T(5546.0f), most_im = scaled(T(1.0f), 60);
        if (exceeds(v.re, most_re) || exceeds(-most_re, v.re) || exceeds(v.im, most_im) || exceeds(-most_im, v.im))
            return rejected_pair(Rejection::out_of_range);
        return checked(exponential(v.re, v.im));
    }

    // Returns the value of the name of `length` characters at the reading
    // point, which stands for `value`.
    Pair<T> name(std::size_t length, const std::optional<BasicValue<S>>& value) {
        complex_ = true;
        const std::string_view written = text_.substr(at_, length);
        at_ += length;
        if (!value) return rejected_naming(Rejection::no_value, written);
        return {checked(T(value->re)), checked(T(value->im))};
    }

    // Returns the value of the user's name `word` at the reading point: its
    // formula read as a token, once in a token.
    Pair<T> defined(std::string_view word, const Definition& d) {
        complex_ = true;
        at_ += word.size();
        if (word == context_.defining) return rejected_naming(Rejection::cycle, word);
        for (const auto& known : context_.known)
            if (known.name == word) return {T(known.value.re), T(known.value.im)};
        if (context_.depth >= static_cast<int>(kMaxNames)) return rejected_naming(Rejection::cycle, word);
        const Nested nested(context_);
        if (!nested.within_limit()) return rejected_pair(Rejection::too_nested);
        ++context_.depth;
        const BasicReading<S> r = read_token_in<T>(d.formula, Expect::real_part, names_, context_);
        --context_.depth;
        if (r.rejection != Rejection::none) return rejected_naming(r.rejection, r.name, r.next);
        const BasicValue<S> v = value_of(r.entry);
        context_.known.push_back({word, v});
        return {checked(T(v.re)), checked(T(v.im))};
    }

    // Returns pi rounded to 64 bits.
    static T pi() { return pi_times_power_of_two<T>(0); }

    // Returns the number at the reading point, with its prefix; where it
    // has one, `prefix_at_` tells where.
    T number() {
        const ScannedNumber scanned = scan_number(rest(), false);
        if (scanned.length == 0) {
            reject(Rejection::malformed);
            return T(0.0f);
        }
        at_ += scanned.length;
        long exponent = scanned.exponent;
        prefix_at_ = at_;
        if (at_ < text_.size() && prefix_power(text_[at_]) != 0) {
            exponent += prefix_power(text_[at_++]);
        } else if (take(kMicroSign) || take(kMu)) {
            exponent -= 6;
        } else {
            prefix_at_ = std::string_view::npos;
        }
        const std::optional<Extended> v = exact_decimal(scanned.digits, exponent);
        if (!v) {
            reject(Rejection::out_of_range);
            return T(0.0f);
        }
        return as_wide<T>(*v);
    }

    std::string_view text_;
    const BasicNames<S>& names_;
    Context<S>& context_;
    std::size_t at_ = 0;
    int depth_ = 0;
    int pi_written_ = 0;  // times pi or π stands in the text, outside arg()
    bool complex_ = false;
    std::size_t prefix_at_ = std::string_view::npos;  // where the last number's prefix stands, if it has one
    Rejection rejection_ = Rejection::none;
    std::string_view culprit_, next_;
};

// Returns a reading of `entry`.
template <class S>
BasicReading<S> accepted(BasicEntry<S> entry) {
    return {entry, Rejection::none, {}, {}};
}

// Returns a rejection of `why`.
template <class S>
BasicReading<S> rejected(Rejection why, std::string_view name = {}, std::string_view next = {}) {
    return {{}, why, name, next};
}

// Returns the lone number with a prefix `token` ("4.7k", "-100u", "--1k"),
// of any length, spelled as the plain number of its exact decimal value
// ("+4.7e3"); nothing when the token is no such number.
std::optional<std::string> unprefixed(std::string_view token) {
    std::string_view t = token;
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int power = 0;
    std::string_view number;
    if (!t.empty() && prefix_power(t.back()) != 0) {
        power = prefix_power(t.back());
        number = t.substr(0, t.size() - 1);
    } else if (t.ends_with(kMicroSign) || t.ends_with(kMu)) {
        power = -6;
        number = t.substr(0, t.size() - (t.ends_with(kMicroSign) ? kMicroSign : kMu).size());
    } else {
        return std::nullopt;
    }
    const ScannedNumber scanned = scan_number(number, true);
    if (scanned.length == 0 || scanned.length != number.size()) return std::nullopt;
    // Two signs are read as two: "--1k" is 1000.
    if (scanned.sign == "-") negative = !negative;
    // The number's own exponent, if any, gains the prefix's power.
    std::string text = negative ? "-" : "+";
    text.append(scanned.digits).append("e").append(std::to_string(scanned.exponent + power));
    return text;
}

// Returns the stored value of the lone number with a prefix `token`: its
// exact decimal value rounded once; nothing when the token is no such
// number, and an empty value when it overflows.
template <class S>
std::optional<std::optional<S>> lone_prefixed(std::string_view token) {
    const std::optional<std::string> plain = unprefixed(token);
    if (!plain) return std::nullopt;
    return parse_number<S>(*plain);
}

// Returns the count of characters of the UTF-8 `text`: of the bytes that
// start a character.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Returns whether the stored part `v`, of a value that is not zero where
// `nonzero`, lies below the normal range: a subnormal, or a zero.
template <class S>
bool lost_to_range(S v, bool nonzero) {
    return nonzero && !std::isnormal(v);
}

// Returns whether a number that `text` spells, with its prefix, is not zero
// and yet lies below the normal range of `S` when rounded.
template <class S>
bool spells_a_number_below_range(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at > 0 && (is_digit(text[at - 1]) || text[at - 1] == '.')) continue;
        const ScannedNumber n = scan_number(text.substr(at), false);
        if (n.length == 0) continue;
        const std::string_view after = text.substr(at + n.length);
        long exponent = n.exponent;
        if (!after.empty() && prefix_power(after[0]) != 0) exponent += prefix_power(after[0]);
        else if (after.starts_with(kMicroSign) || after.starts_with(kMu))
            exponent -= 6;
        // Only a number whose first digit stands below the lowest power of
        // ten in the range may lie below it: the exact value is needed only there.
        if (n.digits.find_first_of("123456789") != std::string_view::npos &&
            decimal_order(n.digits) + exponent <= std::numeric_limits<S>::min_exponent10) {
            const std::optional<Extended> v = exact_decimal(n.digits, exponent);
            if ((!v && decimal_order(n.digits) + exponent < 0) || (v && !std::isnormal(narrow<S>(*v)))) return true;
        }
        at += n.length - 1;
    }
    return false;
}

// Tells `reading` of the plain form `token` whether it lies below the
// normal range: a part stored as a subnormal, or a number of it that is not
// zero stored as zero.
template <class S>
inline void tell_range(BasicReading<S>& reading, std::string_view token) {
    if (reading.rejection != Rejection::none) return;
    const BasicEntry<S>& e = reading.entry;
    // A number typed below the range is stored as a subnormal or as zero:
    // only a zero among the entry's numbers asks for the token's numbers.
    const bool has_zero = e.first == 0 || (e.kind != EntryKind::part && e.second == 0);
    reading.below_range = lost_to_range(e.first, e.first != 0) || lost_to_range(e.second, e.second != 0) ||
                          (has_zero && spells_a_number_below_range<S>(token));
}

// Returns whether a word of `token` is a name defined in `names`: then the
// token is an expression, though "I1" or "3+j2" would be a plain form.
template <class S>
bool reads_a_defined_name(std::string_view token, const BasicNames<S>& names) {
    if (names.definitions.empty()) return false;
    for (std::size_t at = 0; at < token.size(); ++at) {
        if (at > 0 && (is_word_character(token[at - 1]) || token[at - 1] == '.')) continue;
        const std::string_view w = word_at(token.substr(at));
        if (!w.empty() && names.find(w)) return true;
    }
    return false;
}

// Returns the reading of an expression evaluated in `T`.
template <class T, class S>
BasicReading<S> evaluated(std::string_view token, Expect expect, const BasicNames<S>& names, Context<S>& context) {
    Evaluator<T, S> evaluator(token, names, context);
    const Pair<T> v = evaluator.evaluate();
    if (evaluator.rejection() != Rejection::none)
        return rejected<S>(evaluator.rejection(), evaluator.culprit(), evaluator.next());
    const S re = narrow<S>(v.re), im = narrow<S>(v.im);
    if (std::isinf(re) || std::isinf(im)) return rejected<S>(Rejection::out_of_range);
    BasicReading<S> r = accepted<S>({EntryKind::part, re, 0});
    if (evaluator.is_complex()) {
        if (expect == Expect::imaginary_part) return rejected<S>(Rejection::complex_not_a_part);
        r = accepted<S>({EntryKind::rectangular, re, im});
    }
    r.below_range = lost_to_range(re, !is_zero(v.re)) || lost_to_range(im, !is_zero(v.im));
    return r;
}

// Returns `token` without the unit label that ends it after a number
// ("100uF", "5jΩ"), or empty where none does.
std::string_view without_label(std::string_view token) {
    // The last bytes of the labels: most tokens end in none of them.
    if (token.empty() || std::string_view("mrAzFHVSW\xA9\xA6").find(token.back()) == std::string_view::npos)
        return {};
    for (std::size_t length = 1; length <= 3 && length < token.size(); ++length) {
        const std::string_view label = token.substr(token.size() - length);
        const char before = token[token.size() - length - 1];
        if (label_length(label) == length &&
            (is_digit(before) || before == '.' || is_unit(before) || prefix_power(before) != 0 ||
             static_cast<unsigned char>(before) >= 0x80))
            return token.substr(0, token.size() - length);
    }
    return {};
}

// Returns whether `text` holds a byte beyond ASCII.
bool beyond_ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Returns `token` with each spelling that has a plainer one written so:
// "−" (U+2212) as "-", and "º" as "°".
std::string plainly_spelled(std::string_view token) {
    std::string t;
    t.reserve(token.size());
    for (std::size_t k = 0; k < token.size();) {
        const std::string_view rest = token.substr(k);
        if (rest.starts_with(kMinusSign)) {
            t += '-';
            k += kMinusSign.size();
        } else if (rest.starts_with(kOrdinalSign)) {
            t += kDegreeSign;
            k += kOrdinalSign.size();
        } else {
            t += token[k++];
        }
    }
    return t;
}

// Returns where the first angle mark of `token` stands, or npos.
std::size_t angle_mark_at(std::string_view token) {
    std::size_t at = std::min(token.find('<'), token.find('@'));
    at = std::min(at, token.find(kAngleMark));
    return at;
}

// Returns the literal phasor `token` whose magnitude carries a prefix or a
// unit label ("1k∠-92.6°", "10V<30", "4.7kΩ@90") spelled with its
// magnitude's exact value as a plain number; nothing where it is none.
std::optional<std::string> plain_phasor(std::string_view token) {
    const std::size_t mark = angle_mark_at(token);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    std::string_view magnitude = token.substr(0, mark);
    const std::string_view unlabelled = without_label(magnitude);
    if (!unlabelled.empty()) magnitude = unlabelled;
    std::optional<std::string> spelled = unprefixed(magnitude);
    if (!spelled && unlabelled.empty()) return std::nullopt;
    if (!spelled) spelled = std::string(magnitude);
    return spelled->append(token.substr(mark));
}

// Returns whether `token` is one number, signed, with a unit after it or
// none: a plain form unless it is out of range.
bool is_lone_number(std::string_view token) {
    const std::size_t length = scan_number(token, true).length;
    return length > 0 && (length == token.size() || (length + 1 == token.size() && is_unit(token.back())));
}

// Returns the reading of the token `t`, plainly spelled, as a plain form
// (number.hpp), a literal phasor or a lone number with a prefix, each
// number rounded once from its decimal value and a phasor converted from
// them; nothing when it is none of these.
template <class S>
std::optional<BasicReading<S>> plain_reading_of(std::string_view t, Expect expect) {
    std::optional<BasicEntry<S>> entry = parse_entry<S>(t, expect);
    if (!entry)
        if (const std::optional<std::string> phasor = plain_phasor(t))
            entry = parse_entry<S>(*phasor, expect);
    if (entry) {
        if (entry->kind != EntryKind::polar) return accepted<S>(*entry);
        const BasicRectangular<S> z = from_polar(entry->first, entry->second);
        return accepted<S>({EntryKind::rectangular, z.re, z.im});
    }
    if (const auto lone = lone_prefixed<S>(t)) {
        if (!*lone) return rejected<S>(Rejection::out_of_range);
        return accepted<S>({EntryKind::part, **lone, 0});
    }
    if (is_lone_number(t)) return rejected<S>(Rejection::out_of_range);  // of any length
    return std::nullopt;
}

// Returns the reading of `token` as a plain form, a literal phasor or a
// lone number with a prefix, with or without a unit label after it,
// whichever way its signs and degree marks are written; nothing when it is
// none of these.
template <class S>
std::optional<BasicReading<S>> plain_reading(std::string_view token, Expect expect) {
    // Every spelling to make plainer lies beyond ASCII.
    std::string spelled;
    if (beyond_ascii(token)) {
        spelled = plainly_spelled(token);
        token = spelled;
    }
    if (const auto plain = plain_reading_of<S>(token, expect)) return plain;
    if (const std::string_view unlabelled = without_label(token); !unlabelled.empty())
        return plain_reading_of<S>(unlabelled, expect);
    return std::nullopt;
}

}  // namespace

std::optional<Extended> exact_decimal(std::string_view digits, long exponent) {
    // The significant digits as one natural number n, and its scale:
    // the value is n * 10^scale.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    Natural n;
    long scale = exponent;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k == point) continue;
        if (k > point) --scale;
        n.multiply_add(10, static_cast<std::uint32_t>(digits[k] - '0'));
    }
    if (n.is_zero()) return Extended();
    const long order = decimal_order(digits) + exponent;
    if (order > kMostOrder || order < -kMostOrder) return std::nullopt;
    Extended v;
    if (scale >= 0) {
        for (long k = scale; k > 0; k -= 9) n.multiply_add(k >= 9 ? 1000000000u : power_of_ten_small(k), 0);
        v = rounded(n, 0, false);
    } else {
        // n / 10^-scale, with at least 66 bits of quotient: its bits, and
        // whether a remainder is left.
        const Natural divisor = power_of_ten(-scale);
        const int shift = std::max(0, 66 + divisor.bit_length() - n.bit_length());
        n.shift_left(shift);
        Natural quotient, step;
        for (int k = n.bit_length() - divisor.bit_length(); k >= 0; --k) {
            step.assign_shifted(divisor, k);
            if (compare(n, step) >= 0) {
                n.subtract(step);
                quotient.set_bit(k);
            }
        }
        v = rounded(quotient, -shift, !n.is_zero());
    }
    if (!v.within(kRange)) return std::nullopt;
    return v;
}

namespace {

// Returns what `token` gives, its expressions evaluated in `T`, its names
// sharing `context`.
template <class T, class S>
BasicReading<S> read_token_in(std::string_view token, Expect expect, const BasicNames<S>& names,
                              Context<S>& context) {
    if (token.empty()) return rejected<S>(Rejection::too_long);
    if (names.definitions.empty() || !reads_a_defined_name(token, names)) {
        if (const std::optional<S> number = parse_number<S>(token)) {  // the commonest token, read at once
            BasicReading<S> reading = accepted<S>({EntryKind::part, *number, 0});
            tell_range(reading, token);
            return reading;
        }
        if (std::optional<BasicReading<S>> plain = plain_reading<S>(token, expect)) {
            tell_range(*plain, token);
            return *plain;
        }
    }
    if (characters(token) > kMaxExpressionLength) return rejected<S>(Rejection::too_long);
    return evaluated<T>(token, expect, names, context);
}

// Returns whether `name` is a name a user may define: a letter, then
// letters, digits or "_", up to kMaxNameLength.
bool is_well_formed_name(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && word_at(name).size() == name.size();
}

// Returns what the definition `token` gives, evaluated in `T`.
template <class T, class S>
BasicDefinitionReading<S> read_definition_in(std::string_view token, const BasicNames<S>& names) {
    BasicDefinitionReading<S> d;
    const std::size_t equals = token.find('=');
    d.name = token.substr(0, equals);
    d.formula = equals == std::string_view::npos ? std::string_view() : token.substr(equals + 1);
    auto rejecting = [&d](Rejection why, std::string_view culprit = {}, std::string_view next = {}) {
        d.rejection = why;
        d.culprit = culprit;
        d.next = next;
        return d;
    };
    if (!is_well_formed_name(d.name)) return rejecting(Rejection::bad_name);
    if (is_reserved(d.name)) return rejecting(Rejection::reserved_name, d.name);
    if (is_prefix_word(d.name)) return rejecting(Rejection::prefix_name, d.name);
    if (!names.find(d.name) && names.definitions.size() >= kMaxNames) return rejecting(Rejection::too_many_names);
    if (d.formula.empty()) return rejecting(Rejection::malformed);
    Context<S> context;
    context.defining = d.name;
    const BasicReading<S> r = read_token_in<T>(d.formula, Expect::real_part, names, context);
    if (r.rejection != Rejection::none) return rejecting(r.rejection, r.name, r.next);
    d.value = value_of(r.entry);
    d.names_a_number = parse_entry<S>(d.name, Expect::real_part).has_value();
    return d;
}

}  // namespace

template <class S>
BasicReading<S> read_token(std::string_view token, Expect expect, const BasicNames<S>& names) {
    Context<S> context;
    return read_token_in<Wide>(token, expect, names, context);
}

bool is_definition(std::string_view token) { return token.find('=') != std::string_view::npos; }

namespace {

// Returns whether `text` is a unit label that may stand apart from its
// number: with a prefix ("kΩ", "µF", "mH"), or without one when it is more
// than one letter ("Ω", "ohm", "Hz"); "V" or "A" alone may be a name or a key.
bool is_label_alone(std::string_view text) {
    if (label_length(text) == text.size() && text.size() > 1) return true;
    std::size_t prefix = !text.empty() && prefix_power(text[0]) != 0 ? 1 : 0;
    if (prefix == 0 && text.starts_with(kMicroSign)) prefix = kMicroSign.size();
    if (prefix == 0 && text.starts_with(kMu)) prefix = kMu.size();
    return prefix > 0 && prefix < text.size() && label_length(text.substr(prefix)) == text.size() - prefix;
}

// Returns whether `token` ends as a number does: a digit or a point, or an
// imaginary unit after one ("5j").
bool ends_as_a_number(std::string_view token) {
    if (token.empty()) return false;
    const char last = token.back();
    if (is_digit(last) || last == '.') return true;
    return is_unit(last) && token.size() > 1 && (is_digit(token[token.size() - 2]) || token[token.size() - 2] == '.');
}

// Returns whether `token` leaves a "(" open.
bool leaves_a_parenthesis_open(std::string_view token) {
    int open = 0;
    for (const char c : token) open += c == '(' ? 1 : c == ')' ? -1 : 0;
    return open > 0;
}

}  // namespace

bool may_join_token(std::string_view token, char first) {
    if (token.empty()) return false;
    const char last = token.back();
    if (last == ',') return leaves_a_parenthesis_open(token);
    if (last == '=') return token.find('=') == token.size() - 1 && word_at(token).size() == token.size() - 1;  // "R5=" 33
    if (first == '=') return word_at(token).size() == token.size();  // "R5" =33
    // A unit's label starts with a letter, or with a character beyond ASCII (Ω, µ).
    const auto c = static_cast<unsigned char>(first);
    const bool may_label = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return may_label && ends_as_a_number(token);
}

bool joins_token(std::string_view token, std::string_view next) {
    if (next.empty() || !may_join_token(token, next[0])) return false;
    const char last = token.back();
    return last == ',' || last == '=' || next[0] == '=' || is_label_alone(next);
}

template <class S>
BasicDefinitionReading<S> read_definition(std::string_view token, const BasicNames<S>& names) {
    return read_definition_in<Wide>(token, names);
}

template <class S>
BasicReading<S> read_token_portable(std::string_view token, Expect expect, const BasicNames<S>& names) {
    Context<S> context;
    return read_token_in<Extended>(token, expect, names, context);
}

template BasicReading<float> read_token<float>(std::string_view, Expect, const BasicNames<float>&);
template BasicReading<double> read_token<double>(std::string_view, Expect, const BasicNames<double>&);
template BasicDefinitionReading<float> read_definition<float>(std::string_view, const BasicNames<float>&);
template BasicDefinitionReading<double> read_definition<double>(std::string_view, const BasicNames<double>&);
template BasicReading<float> read_token_portable<float>(std::string_view, Expect, const BasicNames<float>&);
template BasicReading<double> read_token_portable<double>(std::string_view, Expect, const BasicNames<double>&);

}  // namespace complex
