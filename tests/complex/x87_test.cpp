// The evaluation rule's portable number against the x87 itself: every
// intermediate result and every stored float of the expressions the
// operations evaluate, on random operands chosen to hit the hard cases.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "complex/extended.hpp"

#if !defined(__x86_64__) && !defined(__i386__)
#error "this test compares with the x87: build it on x86 only"
#endif
static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87's extended format");

namespace {

using complex::Extended;

// Returns the 80-bit image of an x87 value.
Extended::Bits bits_of(long double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    Extended::Bits b{};
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.sign_exponent, bytes + 8, 2);
    return b;
}

Extended::Bits bits_of(Extended v) { return v.bits(); }

// Returns `v` rounded to float, as each number type stores it.
float stored(long double v) { return static_cast<float>(v); }
float stored(Extended v) { return v.to_float(); }

// ---------------------------------------------------------------------------
// Operands.

// Random floats: any bit pattern, short significands at nearby exponents (so
// that exact sums need 65 bits and more, and ties at the 64th bit come up),
// the extremes, and values copied from or next to another operand (so that
// terms cancel).
class Operands {
public:
    explicit Operands(std::uint32_t seed) : random_(seed) {}

    // Fills `x[0..n)` with one expression's operands.
    void fill(float* x, int n) {
        const int center = static_cast<int>(random_() % 300) - 160;
        for (int k = 0; k < n; ++k) x[k] = one(center);
        // Cancellation: a product repeated, exactly or one ulp off.
        if (n >= 4 && random_() % 4 == 0) {
            const int from = static_cast<int>(random_() % (n / 2)) * 2;
            const int to = (from + 2) % n;
            x[to] = x[from];
            x[to + 1] = random_() % 2 ? x[from + 1] : std::nextafter(x[from + 1], random_() % 2 ? 1e30f : -1e30f);
            if (random_() % 2) std::swap(x[to], x[to + 1]);
        }
    }

private:
    // Returns one operand near 2^center.
    float one(int center) {
        switch (random_() % 16) {
        case 0:
        case 1:
            return quiet(std::bit_cast<float>(static_cast<std::uint32_t>(random_())));  // anything, NaNs included
        case 2:
            return extreme();
        case 3:
            return std::bit_cast<float>(static_cast<std::uint32_t>(random_() % 0x800000) |
                                        (random_() % 2 ? 0x80000000u : 0));  // subnormal
        default: {
            // A short significand: few bits set, so that sums of products round at odd places.
            const int width = 1 + static_cast<int>(random_() % 24);
            const auto m = static_cast<float>((random_() & ((1u << width) - 1)) | 1u);
            const int exponent = center + static_cast<int>(random_() % 41) - 20 - width;
            const float v = std::ldexp(m, std::clamp(exponent, -170, 130));
            return random_() % 2 ? -v : v;
        }
        }
    }

    // Returns `v`, a signaling NaN made quiet. The calculator never stores a
    // signaling NaN (its NaNs come from the x87's operations, which give
    // quiet ones), and for those the x87's answer depends on whether the
    // compiler loaded the operand first or took it from memory.
    static float quiet(float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        return std::isnan(v) ? std::bit_cast<float>(bits | 0x400000u) : v;
    }

    // Returns a zero, an infinity, a NaN, or a limit of the float range.
    float extreme() {
        constexpr float kExtremes[] = {0.0f,
                                       -0.0f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       -std::numeric_limits<float>::quiet_NaN(),
                                       std::bit_cast<float>(0x7FC12345u),  // NaNs with payloads
                                       std::bit_cast<float>(0xFFE54321u),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       -std::numeric_limits<float>::denorm_min(),
                                       1.0f,
                                       -1.0f};
        return kExtremes[random_() % std::size(kExtremes)];
    }

    std::mt19937 random_;
};

// ---------------------------------------------------------------------------
// The expression shapes, written once for both number types; each records
// its intermediate results in `trace` and returns the stored float.

constexpr int kTraceLength = 12;

// ((x0 x1 - x2 x3) - x4 x5) + x6 x7, the 2x2 determinant's real part.
template <class T>
float real_part_shape(const float* x, T* trace) {
    trace[0] = T(x[0]) * x[1];
    trace[1] = T(x[2]) * x[3];
    trace[2] = trace[0] - trace[1];
    trace[3] = T(x[4]) * x[5];
    trace[4] = trace[2] - trace[3];
    trace[5] = T(x[6]) * x[7];
    trace[6] = trace[4] + trace[5];
    return stored(trace[6]);
}

// ((x0 x1 + x2 x3) - x4 x5) - x6 x7, the imaginary part.
template <class T>
float imaginary_part_shape(const float* x, T* trace) {
    trace[0] = T(x[0]) * x[1];
    trace[1] = T(x[2]) * x[3];
    trace[2] = trace[0] + trace[1];
    trace[3] = T(x[4]) * x[5];
    trace[4] = trace[2] - trace[3];
    trace[5] = T(x[6]) * x[7];
    trace[6] = trace[4] - trace[5];
    return stored(trace[6]);
}

// ((((x0 x1 - x2 x3) - x4 x5) + x6 x7) + x8 x9) - x10 x11, the expansion.
template <class T>
float expansion_shape(const float* x, T* trace) {
    trace[0] = T(x[0]) * x[1] - T(x[2]) * x[3];
    trace[1] = trace[0] - T(x[4]) * x[5];
    trace[2] = trace[1] + T(x[6]) * x[7];
    trace[3] = trace[2] + T(x[8]) * x[9];
    trace[4] = T(x[10]) * x[11];
    trace[5] = trace[3] - trace[4];
    return stored(trace[5]);
}

// ((x0 x2) + (x1 x3)) / ((x2 x2) + (x3 x3)), the quotient's real part, and
// ((x1 x2) - (x0 x3)) / (...), its imaginary part.
template <class T>
float quotient_shape(const float* x, T* trace) {
    trace[0] = T(x[2]) * x[2] + T(x[3]) * x[3];
    trace[1] = T(x[0]) * x[2] + T(x[1]) * x[3];
    trace[2] = trace[1] / trace[0];
    trace[3] = T(x[1]) * x[2] - T(x[0]) * x[3];
    trace[4] = trace[3] / trace[0];
    // The quotients of arbitrary sums too, beyond the divisor's own shape.
    trace[5] = trace[1] / trace[3];
    return stored(trace[2]) + 0.0f * stored(trace[4]) + 0.0f * stored(trace[5]);
}

// Returns the bits of a stored float (NaNs compared by their bits too).
std::uint32_t float_bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Returns a readable 80-bit image.
std::string show(Extended::Bits b) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", b.sign_exponent, static_cast<unsigned long long>(b.significand));
    return text;
}

// Returns a readable list of operands.
std::string show(const float* x, int n) {
    std::string text;
    for (int k = 0; k < n; ++k) {
        char one[40];
        std::snprintf(one, sizeof one, "%a(%08x) ", static_cast<double>(x[k]), float_bits(x[k]));
        text += one;
    }
    return text;
}

struct Shape {
    const char* name;
    int operands;
    float (*portable)(const float*, Extended*);
    float (*hardware)(const float*, long double*);
    int traced;
};

class AgainstTheX87 : public testing::TestWithParam<Shape> {};

TEST_P(AgainstTheX87, EveryIntermediateAndEveryStoredFloat) {
    const Shape& shape = GetParam();
    Operands operands(20261222u + static_cast<std::uint32_t>(shape.operands));
    constexpr int kExpressions = 400'000;
    int failures = 0;
    for (int n = 0; n < kExpressions && failures < 10; ++n) {
        float x[12];
        operands.fill(x, shape.operands);
        Extended ours[kTraceLength];
        long double theirs[kTraceLength];
        const float ours_stored = shape.portable(x, ours);
        const float theirs_stored = shape.hardware(x, theirs);
        for (int k = 0; k < shape.traced; ++k) {
            if (bits_of(ours[k]) != bits_of(theirs[k])) {
                ADD_FAILURE() << shape.name << " step " << k << ": " << show(bits_of(ours[k])) << " instead of "
                              << show(bits_of(theirs[k])) << "\noperands " << show(x, shape.operands);
                ++failures;
                break;
            }
        }
        if (float_bits(ours_stored) != float_bits(theirs_stored)) {
            ADD_FAILURE() << shape.name << " stored " << float_bits(ours_stored) << " instead of "
                          << float_bits(theirs_stored) << "\noperands " << show(x, shape.operands);
            ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AgainstTheX87,
    testing::Values(Shape{"RealPart", 8, real_part_shape<Extended>, real_part_shape<long double>, 7},
                    Shape{"ImaginaryPart", 8, imaginary_part_shape<Extended>, imaginary_part_shape<long double>, 7},
                    Shape{"Expansion", 12, expansion_shape<Extended>, expansion_shape<long double>, 6},
                    Shape{"Quotient", 4, quotient_shape<Extended>, quotient_shape<long double>, 6}),
    [](const auto& info) { return info.param.name; });

// Cases random operands reach too rarely, each with its own trap.
TEST(AgainstTheX87Directed, HardCases) {
    const float p31 = 0x1p31f, p32 = 0x1p32f, p64 = 0x1p64f;
    const float cases[][8] = {
        // 2^128 - (2^63 + 1): the subtrahend's lowest bit lies beyond the
        // 65th bit of the difference and turns a tie into a rounding down.
        {-p31, p32, 1, 1, -p64, p64, 0, 0},
        {p31, p32, -1, 1, p64, p64, 0, 0},
        // (2^60 - 1) - 2^60 needs the 64-bit significand.
        {0x1p30f, 0x1p30f, 1, 1, 0x1p30f, 0x1p30f, 0, 0},
        // x - x is +0, (-0) + (-0) is -0, (-0) - (+0) is -0.
        {3, 5, 5, 3, 0, 0, 0, 0},
        {-0.0f, 1, 0, 1, 0, 0, -0.0f, 1},
        // Overflow to infinity when stored, and inf - inf.
        {0x1p127f, 0x1p127f, 0, 0, 0, 0, 0, 0},
        {std::numeric_limits<float>::infinity(), 1, std::numeric_limits<float>::infinity(), 1, 0, 0, 0, 0},
        // 0 * inf, and a subnormal result.
        {0, std::numeric_limits<float>::infinity(), 0, 0, 0, 0, 0, 0},
        {0x1p-75f, 0x1p-75f, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& x : cases) {
        Extended ours[kTraceLength];
        long double theirs[kTraceLength];
        const float a = real_part_shape(x, ours), b = real_part_shape(x, theirs);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(show(bits_of(ours[k])), show(bits_of(theirs[k]))) << "step " << k << ", operands " << show(x, 8);
        EXPECT_EQ(float_bits(a), float_bits(b)) << show(x, 8);
    }
}

// Stored values near a float midpoint: f + half an ulp, plus or minus a term
// far below it, where rounding twice would go wrong.
TEST(AgainstTheX87Storing, SumsJustOffAFloatMidpoint) {
    std::mt19937 random(7);
    int failures = 0;
    for (int n = 0; n < 400'000 && failures < 10; ++n) {
        const int exponent = static_cast<int>(random() % 280) - 150;
        const float f = std::ldexp(static_cast<float>((random() & 0xFFFFFF) | 1), exponent - 23);
        const float half_ulp = std::ldexp(1.0f, std::max(exponent - 24, -149)) * (random() % 2 ? 1.0f : -1.0f);
        const float tiny = std::ldexp(static_cast<float>(random() & 0xFFFF), exponent - 24 - 16 - static_cast<int>(random() % 70));
        const float x[8] = {f, 1.0f, half_ulp, random() % 2 ? -1.0f : 1.0f, tiny, random() % 2 ? 1.0f : -1.0f, 0.0f, 0.0f};
        Extended ours[kTraceLength];
        long double theirs[kTraceLength];
        const float a = real_part_shape(x, ours), b = real_part_shape(x, theirs);
        if (float_bits(a) != float_bits(b)) {
            ADD_FAILURE() << "stored " << float_bits(a) << " instead of " << float_bits(b) << "\noperands " << show(x, 8);
            ++failures;
        }
    }
}

}  // namespace

namespace {

// Doubles enter exactly, operations on them are the x87's, and storing
// rounds once to double as the x87's store does: the rule with double
// storage.
TEST(AgainstTheX87Doubles, EnteringOperatingAndStoring) {
    std::mt19937_64 random(53);
    auto any_double = [&] {
        switch (random() % 8) {
        case 0: return std::bit_cast<double>(random());  // anything, NaNs too
        case 1: return std::bit_cast<double>(random() % (std::uint64_t{1} << 52));  // subnormal
        default: return std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
        }
    };
    auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    for (int n = 0; n < 200000; ++n) {
        const double a = any_double(), b = random() % 4 == 0 ? -a * 0.999 : any_double();
        if (std::isnan(a) || std::isnan(b)) continue;  // NaN payloads: see the float tests
        const Extended x(a), y(b);
        const long double p = a, q = b;
        ASSERT_EQ(bits_of(x), bits_of(p)) << a;
        EXPECT_TRUE(same((x * y).to_double(), static_cast<double>(p * q))) << a << " * " << b;
        EXPECT_TRUE(same((x + y).to_double(), static_cast<double>(p + q))) << a << " + " << b;
        EXPECT_TRUE(same((x - y).to_double(), static_cast<double>(p - q))) << a << " - " << b;
        EXPECT_TRUE(same((x / y).to_double(), static_cast<double>(p / q))) << a << " / " << b;
        // Products far out of the double range, and into its subnormals.
        const Extended tiny = (x * y).scaled(-1100);
        EXPECT_TRUE(same(tiny.to_double(), static_cast<double>(std::ldexp(p * q, -1100)))) << a << " " << b;
    }
}

}  // namespace
