// Fuzz target: the reader of a token on any bytes, where a real part and
// where an imaginary part is expected, with names that have values and names
// that have none, and with the user's names defined or not; and the reader
// of a definition on the same bytes.
//
// Checked beyond "no crash": on x86, where the program evaluates on the x87,
// the portable number gives the same reading bit for bit; an accepted token
// gives finite parts.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "complex/expression.hpp"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}


// Returns whether two readings are the same, bit for bit.
bool same(const complex::Reading& a, const complex::Reading& b) {
    return a.rejection == b.rejection && a.entry.kind == b.entry.kind &&
           std::bit_cast<std::uint32_t>(a.entry.first) == std::bit_cast<std::uint32_t>(b.entry.first) &&
           std::bit_cast<std::uint32_t>(a.entry.second) == std::bit_cast<std::uint32_t>(b.entry.second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses which names have values.
    complex::Names names;
    if (data[0] & 1) names.ans = complex::Value{3.5f, -0.25f};
    if (data[0] & 2) names.x[0] = complex::Value{1e30f, 2e-30f};
    if (data[0] & 4) names.x[1] = complex::Value{-0.0f, 7.0f};
    if (data[0] & 8)
        for (const auto& [name, formula] : {std::pair{"f", "50"}, {"w", "2*pi*f"}, {"R2", "x1"}, {"ZL", "j*w*22mH"},
                                            {"Z", "R2+ZL||(1/(j*w*100uF))"}, {"theta", "pi/3"}, {"I1", "2∠30"}, {"j2", "(1,2)"}})
            names.define(name, formula);
    const std::string_view token(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const complex::Expect expect : {complex::Expect::real_part, complex::Expect::imaginary_part}) {
        const complex::Reading reading = complex::read_token(token, expect, names);
        require(same(reading, complex::read_token_portable(token, expect, names)));
        if (reading.rejection == complex::Rejection::none)
            require(!std::isinf(reading.entry.first) && !std::isinf(reading.entry.second));
    }
    const complex::DefinitionReading definition = complex::read_definition(token, names);
    if (definition.rejection == complex::Rejection::none)
        require(!std::isinf(definition.value.re) && !std::isinf(definition.value.im));
    return 0;
}
