#include "complex/expression.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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

// Returns whether `c` is a decimal digit.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns whether `c` is an ASCII letter.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Returns whether `c` is an imaginary unit.
bool is_unit(char c) { return c == 'j' || c == 'i' || c == 'J' || c == 'I'; }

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

// ---------------------------------------------------------------------------
// The evaluator.

// Evaluates one expression in the number type `T`, by recursive descent,
// for values stored as `S`.
template <class T, class S>
class Evaluator {
public:
    Evaluator(std::string_view text, const Marks& marks, const BasicNames<S>& names)
        : text_(text), marks_(marks), names_(names) {}

    // Returns the expression's value; `rejection()` tells whether it has one.
    Pair<T> evaluate() {
        const Pair<T> v = sum();
        if (rejection_ == Rejection::none && at_ < text_.size()) reject(stray());
        return v;
    }

    Rejection rejection() const { return rejection_; }
    std::string_view missing_name() const { return missing_name_; }

    // Returns whether the token holds a unit, a mark, conj or a name other
    // than pi: whether it is a whole complex value.
    bool is_complex() const { return complex_; }

private:
    // --- Reading.

    // Returns whether the text goes on with `s`, and takes it then.
    bool take(std::string_view s) {
        if (s.empty() || !text_.substr(at_).starts_with(s)) return false;
        at_ += s.size();
        return true;
    }

    // Returns whether the text goes on with a minus, ASCII or U+2212, and takes it.
    bool take_minus() { return take("-") || take(marks_.minus); }

    // Returns why the character at the reading point is no part of the form.
    Rejection stray() const {
        if (at_ >= text_.size()) return Rejection::malformed;
        const char c = text_[at_];
        if (c == ',') return Rejection::decimal_comma;
        // A character the grammar has no use for at all.
        if (is_letter(c) || std::string_view("0123456789.+-*/()|<@").find(c) == std::string_view::npos)
            return Rejection::unknown_word;
        return Rejection::malformed;
    }

    void reject(Rejection why) {
        if (rejection_ == Rejection::none) rejection_ = why;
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

    Pair<T> signed_value() {
        if (take("+")) return signed_value();
        if (take_minus()) {
            const Pair<T> v = signed_value();
            return {-v.re, -v.im};
        }
        return phasor();
    }

    Pair<T> phasor() {
        const Pair<T> magnitude = atom();
        if (failed() || !(take("<") || take("@") || take(marks_.angle))) return magnitude;
        complex_ = true;
        const bool negative = take_minus();
        if (!negative) take("+");
        Pair<T> angle = atom();
        if (failed()) return magnitude;
        if (negative) angle = {-angle.re, -angle.im};
        if (!take(marks_.degree)) take(marks_.ordinal);
        // The magnitude and the angle are real numbers, stored as floats.
        if (!is_zero(magnitude.im) || !is_zero(angle.im)) {
            reject(Rejection::malformed);
            return magnitude;
        }
        const S m = narrow<S>(magnitude.re), theta = narrow<S>(angle.re);
        if (std::isinf(m) || std::isinf(theta)) {
            reject(Rejection::out_of_range);
            return magnitude;
        }
        const BasicRectangular<S> z = from_polar(m, theta);
        return {T(z.re), T(z.im)};
    }

    Pair<T> atom() {
        if (at_ >= text_.size()) {
            reject(Rejection::malformed);
            return {};
        }
        if (take("(")) return enclosed(false);
        if (starts_with_word(text_.substr(at_), "conj(")) {
            at_ += 5;
            return enclosed(true);
        }
        const char c = text_[at_];
        if (is_digit(c) || c == '.') {
            const T n = number();
            if (failed()) return {};
            if (!prefixed_ && at_ < text_.size() && is_unit(text_[at_])) {
                ++at_;
                complex_ = true;
                return {T(0.0f), n};
            }
            return {n, T(0.0f)};
        }
        if (is_unit(c)) {
            ++at_;
            complex_ = true;
            if (at_ < text_.size() && (is_digit(text_[at_]) || text_[at_] == '.')) return {T(0.0f), number()};
            return {T(0.0f), T(1.0f)};
        }
        if (take(marks_.pi) || (starts_with_word(text_.substr(at_), "pi") && (at_ += 2))) return {pi(), T(0.0f)};
        if (starts_with_word(text_.substr(at_), "ans")) return name(3, names_.ans);
        if (starts_with_word(text_.substr(at_), "x") && at_ + 1 < text_.size() && text_[at_ + 1] >= '1' &&
            text_[at_ + 1] < '1' + kMaxOrder)
            return name(2, names_.x[text_[at_ + 1] - '1']);
        reject(stray());
        return {};
    }

    // Returns the sum inside parentheses just opened, conjugated if `conj`.
    Pair<T> enclosed(bool conj) {
        if (++depth_ > kMaxDepth) {
            reject(Rejection::too_deep);
            return {};
        }
        complex_ = complex_ || conj;
        Pair<T> v = sum();
        --depth_;
        if (failed()) return v;
        if (!take(")")) {
            reject(at_ < text_.size() ? stray() : Rejection::malformed);
            return v;
        }
        return conj ? Pair<T>{v.re, -v.im} : v;
    }

    // Returns the value of the name of `length` characters at the reading
    // point, which stands for `value`.
    Pair<T> name(std::size_t length, const std::optional<BasicValue<S>>& value) {
        complex_ = true;
        const std::string_view written = text_.substr(at_, length);
        at_ += length;
        if (!value) {
            reject(Rejection::no_value);
            missing_name_ = written;
            return {};
        }
        return {checked(T(value->re)), checked(T(value->im))};
    }

    // Returns pi rounded to 64 bits.
    static T pi() { return as_wide<T>(Extended::from_bits(false, 1, 0xC90FDAA22168C235u)); }

    // Returns the number at the reading point, with its prefix.
    T number() {
        const ScannedNumber scanned = scan_number(text_.substr(at_), false);
        if (scanned.length == 0) {
            reject(Rejection::malformed);
            return T(0.0f);
        }
        at_ += scanned.length;
        long exponent = scanned.exponent;
        prefixed_ = false;
        if (at_ < text_.size() && prefix_power(text_[at_]) != 0) {
            exponent += prefix_power(text_[at_++]);
            prefixed_ = true;
        } else if (take(marks_.micro) || take(marks_.mu)) {
            exponent -= 6;
            prefixed_ = true;
        }
        if (prefixed_ && at_ < text_.size() && is_unit(text_[at_])) {  // "2pi": never 2 pico-j
            reject(Rejection::malformed);
            return T(0.0f);
        }
        const std::optional<Extended> v = exact_decimal(scanned.digits, exponent);
        if (!v) {
            reject(Rejection::out_of_range);
            return T(0.0f);
        }
        return as_wide<T>(*v);
    }

    std::string_view text_;
    const Marks& marks_;
    const BasicNames<S>& names_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool complex_ = false;
    bool prefixed_ = false;  // the last number read had a prefix
    Rejection rejection_ = Rejection::none;
    std::string_view missing_name_;
};

// Returns a reading of `entry`.
template <class S>
BasicReading<S> accepted(BasicEntry<S> entry) {
    return {entry, Rejection::none, {}};
}

// Returns a rejection of `why`.
template <class S>
BasicReading<S> rejected(Rejection why, std::string_view name = {}) {
    return {{}, why, name};
}

// Returns the float of the lone number with a prefix `token` ("4.7k",
// "-100u"): its exact decimal value rounded once to float; nothing when the
// token is no such number, or the value overflows a float.
template <class S>
std::optional<std::optional<S>> lone_prefixed(std::string_view token, const Marks& marks) {
    std::string_view t = token;
    std::string sign;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        sign = t[0] == '-' ? "-" : "";
        t.remove_prefix(1);
    }
    int power = 0;
    std::string_view number;
    if (!t.empty() && prefix_power(t.back()) != 0) {
        power = prefix_power(t.back());
        number = t.substr(0, t.size() - 1);
    } else if (!marks.micro.empty() && t.ends_with(marks.micro)) {
        power = -6;
        number = t.substr(0, t.size() - marks.micro.size());
    } else if (!marks.mu.empty() && t.ends_with(marks.mu)) {
        power = -6;
        number = t.substr(0, t.size() - marks.mu.size());
    } else {
        return std::nullopt;
    }
    const ScannedNumber scanned = scan_number(number, true);
    if (scanned.length == 0 || scanned.length != number.size()) return std::nullopt;
    // A mantissa beyond the float range is read as an expression.
    const std::string_view mantissa = number.substr(0, scanned.sign.size() + scanned.digits.size());
    if (!parse_number(mantissa)) return std::nullopt;
    // The number's own exponent, if any, gains the prefix's power.
    const std::string text = sign + std::string(mantissa) + "e" + std::to_string(scanned.exponent + power);
    return parse_number<S>(text);
}

// Returns the reading of an expression evaluated in `T`.
template <class T, class S>
BasicReading<S> evaluated(std::string_view token, Expect expect, const Marks& marks, const BasicNames<S>& names) {
    Evaluator<T, S> evaluator(token, marks, names);
    const Pair<T> v = evaluator.evaluate();
    if (evaluator.rejection() != Rejection::none) return rejected<S>(evaluator.rejection(), evaluator.missing_name());
    const S re = narrow<S>(v.re), im = narrow<S>(v.im);
    if (std::isinf(re) || std::isinf(im)) return rejected<S>(Rejection::out_of_range);
    if (!evaluator.is_complex()) return accepted<S>({EntryKind::part, re, 0});
    if (expect == Expect::imaginary_part) return rejected<S>(Rejection::complex_not_a_part);
    return accepted<S>({EntryKind::rectangular, re, im});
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

// Returns what `token` gives, its expressions evaluated in `T`.
template <class T, class S>
BasicReading<S> read_token_in(std::string_view token, Expect expect, const Marks& marks,
                              const BasicNames<S>& names) {
    if (token.empty()) return rejected<S>(Rejection::too_long);
    // A plain form, and a lone number with a prefix, are rounded once from
    // their decimal value.
    if (const auto entry = parse_entry<S>(token, expect, marks)) {
        if (entry->kind != EntryKind::polar) return accepted<S>(*entry);
        const BasicRectangular<S> z = from_polar(entry->first, entry->second);
        return accepted<S>({EntryKind::rectangular, z.re, z.im});
    }
    if (const auto lone = lone_prefixed<S>(token, marks)) {
        if (!*lone) return rejected<S>(Rejection::out_of_range);
        return accepted<S>({EntryKind::part, **lone, 0});
    }
    if (token.size() > kMaxExpressionLength) return rejected<S>(Rejection::too_long);
    return evaluated<T>(token, expect, marks, names);
}

}  // namespace

template <class S>
BasicReading<S> read_token(std::string_view token, Expect expect, const Marks& marks, const BasicNames<S>& names) {
    return read_token_in<Wide>(token, expect, marks, names);
}

template <class S>
BasicReading<S> read_token_portable(std::string_view token, Expect expect, const Marks& marks,
                                    const BasicNames<S>& names) {
    return read_token_in<Extended>(token, expect, marks, names);
}

template BasicReading<float> read_token<float>(std::string_view, Expect, const Marks&, const BasicNames<float>&);
template BasicReading<double> read_token<double>(std::string_view, Expect, const Marks&, const BasicNames<double>&);
template BasicReading<float> read_token_portable<float>(std::string_view, Expect, const Marks&,
                                                        const BasicNames<float>&);
template BasicReading<double> read_token_portable<double>(std::string_view, Expect, const Marks&,
                                                          const BasicNames<double>&);

}  // namespace complex
