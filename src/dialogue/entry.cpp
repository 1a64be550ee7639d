#include "dialogue/entry.hpp"

#include <cassert>
#include <cstring>
#include <string_view>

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

void read_pairs(console::Console& con, std::size_t n, std::span<float> re, std::span<float> im, ListOf list) {
    assert(n <= re.size() && n <= im.size() && n <= 9);
    for (std::size_t k = 0; k < n; ++k) {
        re[k] = con.read_number(ValueName(list, n, k, true).text());
        im[k] = con.read_number(ValueName(list, n, k, false).text());
    }
}

void echo_parts(console::Console& con, std::size_t n, std::span<const float> re,
                std::span<const float> im) {
    assert(n <= re.size() && n <= im.size());
    con.put(" Reales=      (");
    for (std::size_t k = 0; k < n; ++k) con.print("%3.3f,", re[k]);
    con.put(")\n");
    con.put(" Imaginarios= (");
    for (std::size_t k = 0; k < n; ++k) con.print("%3.3f,", im[k]);
    con.put(")\n");
}

}  // namespace dialogue
