// A natural number of up to 12 800 bits, for the exact conversions between
// decimal and binary that no standard piece does alike on every platform:
// the exact value of every number an expression may hold (1000 digits,
// scaled within 10^-2500 to 10^2500) and its scaled quotients, and the
// integer part and the fraction (times 10) of every float and double.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace complex {

// The value is held in 32-bit limbs, least significant first, without
// limbs of zero at the top.
class Natural {
public:
    // Zero.
    Natural() = default;

    // Returns `v`.
    explicit Natural(std::uint64_t v) { assign(v); }

    // Makes the value `v`.
    void assign(std::uint64_t v) {
        limbs_[0] = static_cast<std::uint32_t>(v);
        limbs_[1] = static_cast<std::uint32_t>(v >> 32);
        size_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
    }

    // Returns whether the value is zero.
    bool is_zero() const { return size_ == 0; }

    // Returns the count of significant bits.
    int bit_length() const {
        return size_ == 0 ? 0 : 32 * (size_ - 1) + static_cast<int>(std::bit_width(limbs_[size_ - 1]));
    }

    // Returns whether bit `k` is set.
    bool bit(int k) const {
        const int limb = k / 32;
        return limb < size_ && ((limbs_[limb] >> (k % 32)) & 1) != 0;
    }

    // Sets bit `k`.
    void set_bit(int k) {
        const int limb = k / 32;
        while (size_ <= limb) limbs_[size_++] = 0;
        limbs_[limb] |= std::uint32_t{1} << (k % 32);
    }

    // Makes the value value * `factor` + `addend`.
    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t v = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    // Makes the value value / `divisor`, rounded down; returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t part = (rest << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(part / divisor);
            rest = part % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(rest);
    }

    // Makes the value value * 2^`bits`.
    void shift_left(int bits) {
        if (size_ == 0 || bits == 0) return;
        const int limbs = bits / 32, rest = bits % 32;
        const int top = size_ + limbs + 1;
        for (int i = top - 1; i >= 0; --i) {
            const int from = i - limbs;
            const std::uint32_t high = from >= 0 && from < size_ ? limbs_[from] : 0;
            const std::uint32_t low = from - 1 >= 0 && from - 1 < size_ ? limbs_[from - 1] : 0;
            limbs_[i] = rest == 0 ? high : (high << rest) | (low >> (32 - rest));
        }
        size_ = top;
        trim();
    }

    // Makes the value `m` * 2^`bits`.
    void assign_shifted(const Natural& m, int bits) {
        size_ = m.size_;
        std::copy(m.limbs_.begin(), m.limbs_.begin() + m.size_, limbs_.begin());
        shift_left(bits);
    }

    // Returns -1, 0 or 1 as `a` is below, equal to or above `b`.
    friend int compare(const Natural& a, const Natural& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

    // Makes the value value - `b`, which is not larger.
    void subtract(const Natural& b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::int64_t v = std::int64_t{limbs_[i]} - (i < b.size_ ? b.limbs_[i] : 0) - borrow;
            borrow = v < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(v);
        }
        trim();
    }

    // Returns the bits from `top` down to `top` - 63 as a 64-bit number.
    std::uint64_t bits_below(int top) const {
        std::uint64_t v = 0;
        for (int k = top; k > top - 64; --k) v = v << 1 | (k >= 0 && bit(k) ? 1 : 0);
        return v;
    }

    // Returns whether any bit below bit `k` is set.
    bool any_below(int k) const {
        for (int i = 0; i < size_ && 32 * i < k; ++i) {
            const int left = k - 32 * i;
            const std::uint32_t mask = left >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << left) - 1;
            if ((limbs_[i] & mask) != 0) return true;
        }
        return false;
    }

    // Takes away and returns what lies at bit `k` and above, which is below
    // 2^32.
    std::uint32_t take_from(int k) {
        const int at = k / 32, shift = k % 32;
        if (at >= size_) return 0;
        std::uint32_t high = limbs_[at] >> shift;
        if (shift > 0 && at + 1 < size_) high |= limbs_[at + 1] << (32 - shift);
        limbs_[at] &= shift > 0 ? (std::uint32_t{1} << shift) - 1 : 0;
        size_ = at + 1;
        trim();
        return high;
    }

private:
    // Drops the limbs of zero at the top.
    void trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    static constexpr int kLimbs = 400;
    std::array<std::uint32_t, kLimbs> limbs_;
    int size_ = 0;
};

}  // namespace complex
