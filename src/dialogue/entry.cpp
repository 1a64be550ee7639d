#include "dialogue/entry.hpp"

#include <cassert>
#include <cstring>
#include <string_view>

#include "complex/polar.hpp"

namespace dialogue {
namespace {

// The name of one value of a list, as the dialogue says it: "la parte real
// del elemento (2,1)", "la parte imaginaria del termino independiente 3".
class ValueName {
public:
    // Names part `real` of value `k` of an `n`-long `list`.
    ValueName(ListOf list, std::size_t n, std::size_t k, bool real) {
        add(real ? "la parte real del " : "la parte imaginaria del ");
        if (list == ListOf::independent_terms) {
            add("termino independiente ");
            add_digit(k + 1);
            return;
        }
        const std::size_t columns = n == 4 ? 2 : 3;
        add("elemento (");
        add_digit(k / columns + 1);
        add(",");
        add_digit(k % columns + 1);
        add(")");
    }

    // Returns the name.
    std::string_view text() const { return {text_, length_}; }

private:
    void add(std::string_view part) {
        std::memcpy(text_ + length_, part.data(), part.size());
        length_ += part.size();
    }
    void add_digit(std::size_t d) { text_[length_++] = static_cast<char>('0' + d); }

    char text_[64];
    std::size_t length_ = 0;
};

}  // namespace

void read_value(console::Console& con, std::string_view real_name, std::string_view imaginary_name, float& re,
                float& im) {
    using Kind = console::Entry::Kind;
    const console::Entry entry = con.read_entry(real_name, console::Expect::real_part);
    switch (entry.kind) {
    case Kind::part:
        re = entry.first;
        im = con.read_entry(imaginary_name, console::Expect::imaginary_part).first;
        return;
    case Kind::rectangular:
        re = entry.first;
        im = entry.second;
        return;
    case Kind::polar: {
        const complex::Rectangular z = complex::from_polar(entry.first, entry.second);
        re = z.re;
        im = z.im;
        return;
    }
    }
}

void read_pairs(console::Console& con, std::size_t n, std::span<float> re, std::span<float> im, ListOf list) {
    assert(n <= re.size() && n <= im.size() && n <= 9);
    for (std::size_t k = 0; k < n; ++k)
        read_value(con, ValueName(list, n, k, true).text(), ValueName(list, n, k, false).text(), re[k], im[k]);
}

void echo_parts(console::Console& con, const complex::Display& display, std::size_t n, std::span<const float> re,
                std::span<const float> im) {
    assert(n <= re.size() && n <= im.size());
    display.echo(con, re.first(n), im.first(n));
}

}  // namespace dialogue
