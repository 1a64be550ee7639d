#include "dialogue/entry.hpp"

#include <cassert>

namespace dialogue {

void read_pairs(console::Console& con, std::size_t n, std::span<float> re, std::span<float> im) {
    assert(n <= re.size() && n <= im.size());
    for (std::size_t k = 0; k < n; ++k) {
        re[k] = con.read_number();
        im[k] = con.read_number();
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
