// Fuzz target: the key decoder on any bytes.
//
// Checked beyond "no crash":
//  - every key uses at least one byte and no more than it was shown, and a
//    key of two codes starts with 0;
//  - shown only a prefix of a key's bytes, the decoder asks for more instead
//    of deciding early (so a sequence never breaks into separate keys);
//  - a well-formed CSI sequence made from the input is one key, whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/key_decoder.hpp"

namespace {

using console::decode_key;
using console::DecodeStatus;

void require(bool ok) {
    if (!ok) std::abort();
}

// Checks the decoding of `bytes` key by key, as the terminal reader meets it.
void check_stream(std::span<const std::uint8_t> bytes, bool utf8) {
    while (!bytes.empty()) {
        auto key = decode_key(bytes, {utf8, false});
        if (key.status == DecodeStatus::need_more) key = decode_key(bytes, {utf8, true});
        require(key.status != DecodeStatus::need_more);
        require(key.consumed >= 1 && key.consumed <= bytes.size());
        require(key.count == 1 || key.count == 2);
        if (key.count == 2) require(key.codes[0] == 0);
        if (key.status == DecodeStatus::unknown) require(key.codes[0] == 0 && key.codes[1] == 0);
        for (std::size_t k = 1; k < key.consumed; ++k)
            require(decode_key(bytes.first(k), {utf8, false}).status == DecodeStatus::need_more);
        bytes = bytes.subspan(key.consumed);
    }
}

// Checks that a CSI sequence with parameters and a final byte from `bytes`
// decodes as one key of two codes.
void check_sequence(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2) return;
    std::vector<std::uint8_t> sequence = {0x1B, '['};
    const std::size_t parameters = std::min<std::size_t>(bytes.size() - 1, console::kMaxSequenceBytes - 3);
    for (std::size_t i = 0; i < parameters; ++i) sequence.push_back(static_cast<std::uint8_t>(0x30 + bytes[i] % 16));
    sequence.push_back(static_cast<std::uint8_t>(0x40 + bytes[parameters] % 63));
    const auto key = decode_key(sequence, {true, false});
    require(key.status != DecodeStatus::need_more);
    require(key.consumed == sequence.size());
    require(key.count == 2 && key.codes[0] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check_stream(bytes, true);
    check_stream(bytes, false);
    check_sequence(bytes);
    return 0;
}
