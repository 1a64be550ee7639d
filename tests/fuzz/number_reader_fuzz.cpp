// Fuzz target: the token finder and the plain forms of a token on any
// bytes, in pieces of any size.
//
// Checked beyond "no crash", against a model built on strtof (C locale):
//  - an accepted token is exactly the nearest float of its text;
//  - a rejected token leaves the reader at the next line;
//  - the pieces the input comes in change nothing.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <optional>

#include "complex/number.hpp"
#include "console/token_finder.hpp"

namespace {

using console::TokenFinder;

// What a list reader finds: a number, a rejected token, or the end.
enum class Found { number, rejected, end };

void require(bool ok) {
    if (!ok) std::abort();
}

struct Event {
    Found found;
    complex::Entry entry;
};

// Returns the value strtof gives `token`, if it is a whole number of the
// grammar (only digits, signs, points and exponents) within the float range.
bool model_number(const std::string& token, float& value) {
    if (token.empty() || token.size() > console::kMaxTokenLength) return false;
    if (token.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtof(token.c_str(), &end);
    if (end != token.c_str() + token.size()) return false;
    return !(errno == ERANGE && std::isinf(value));
}

// Returns the events the model expects from `input`.
std::vector<Event> model(const std::string& input) {
    std::vector<Event> events;
    std::size_t i = 0;
    auto blank = [](char c) { return console::is_blank(c); };
    for (;;) {
        while (i < input.size() && blank(input[i])) ++i;
        if (i == input.size()) break;
        std::size_t end = i;
        while (end < input.size() && !blank(input[end])) ++end;
        // Plain numbers as strtof reads them; the whole-value forms as the
        // token parser reads them, which the scanner must find whatever the
        // pieces.
        const std::string token = input.substr(i, end - i);
        float value = 0;
        std::optional<complex::Entry> entry;
        if (model_number(token, value)) entry = complex::Entry{complex::Entry::Kind::part, value, 0};
        else if (token.size() <= console::kMaxTokenLength)
            entry = complex::parse_entry(token, complex::Expect::real_part);
        if (entry) {
            events.push_back({Found::number, *entry});
            i = end;
            continue;
        }
        events.push_back({Found::rejected, {}});
        i = input.find_first_of("\n\r", end);
        if (i == std::string::npos) break;
        ++i;
    }
    events.push_back({Found::end, {}});
    return events;
}

// Returns the events a reader of the plain forms finds when shown `input` in
// pieces whose sizes cycle through `sizes`: the finder's tokens, judged by
// the token parser, the rest of a rejected one's line dropped.
std::vector<Event> scan(const std::string& input, const std::vector<std::size_t>& sizes) {
    TokenFinder finder;
    std::vector<Event> events;
    std::size_t at = 0, turn = 0;
    for (;;) {
        const std::size_t size = std::min(sizes[turn++ % sizes.size()], input.size() - at);
        const bool at_end = at + size == input.size();
        const auto step = finder.scan({input.data() + at, size}, at_end);
        require(step.consumed <= size);
        at += step.consumed;
        if (step.found == TokenFinder::Found::need_more) {
            require(step.consumed == size && !at_end);
            continue;
        }
        if (step.found == TokenFinder::Found::end) {
            events.push_back({Found::end, {}});
            return events;
        }
        const std::string_view token = finder.token();
        std::optional<complex::Entry> entry;
        if (!token.empty()) entry = complex::parse_entry(token, complex::Expect::real_part);
        if (entry) {
            events.push_back({Found::number, *entry});
        } else {
            events.push_back({Found::rejected, {}});
            finder.drop_rest_of_line();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the piece sizes; the rest is the input.
    const std::vector<std::size_t> sizes = {1u + data[0] % 7u, 1u + data[0] / 7u, 4096};
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<Event> expected = model(input);
    const std::vector<Event> found = scan(input, sizes);
    require(found.size() == expected.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        require(found[k].found == expected[k].found);
        if (found[k].found == Found::number)
            require(found[k].entry.kind == expected[k].entry.kind &&
                    std::memcmp(&found[k].entry.first, &expected[k].entry.first, sizeof(float)) == 0 &&
                    std::memcmp(&found[k].entry.second, &expected[k].entry.second, sizeof(float)) == 0);
    }
    return 0;
}
