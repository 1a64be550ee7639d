// The console's ports in memory: a script given as a string, read in pieces
// of a chosen size, and a sink that keeps what is written.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/ports.hpp"

namespace testing_support {

// A script: a pipe or file of the given bytes, in `codeset`.
class StringSource final : public console::Source {
public:
    // Reads `script` at most `piece` bytes at a time, as a pipe may give it.
    explicit StringSource(std::string script, std::size_t piece = 1 << 16, std::string codeset = "UTF-8")
        : script_(std::move(script)), piece_(piece), codeset_(std::move(codeset)) {}

    bool input_is_terminal() const override { return false; }
    std::string input_codeset() const override { return codeset_; }
    std::string utf8_script_codeset() const override { return "UTF-8"; }
    bool interrupt_cancels() const override { return false; }
    console::DecodedKey read_key(bool) override { return {}; }
    console::TypedLine read_line(std::span<char>, bool, bool) override { return {0, false, true}; }
    std::size_t read_stream(std::span<char> room) override {
        const std::size_t n = std::min({room.size(), piece_, script_.size() - at_});
        std::copy_n(script_.data() + at_, n, room.data());
        at_ += n;
        return n;
    }
    std::error_code restore() override { return {}; }
    [[noreturn]] void die_of_interrupt() override { std::abort(); }  // a script has no interrupt key

private:
    std::string script_;
    std::size_t piece_;
    std::string codeset_;
    std::size_t at_ = 0;
};

// A pipe or file that keeps what is written to it, in `codeset`.
class StringSink final : public console::Sink {
public:
    explicit StringSink(std::string codeset = "UTF-8") : codeset_(std::move(codeset)) {}

    bool output_is_terminal() const override { return false; }
    std::string output_codeset() const override { return codeset_; }
    void write(std::string_view bytes) override {
        written_ += bytes;
        ++writes_;
    }
    void end_open_line() override {}
    void clear_screen() override {}
    bool broken_pipe_ends_quietly() const override { return false; }
    [[noreturn]] void die_of_broken_pipe() override { std::abort(); }  // its reader never goes

    // Returns what was written, and in how many writes.
    const std::string& written() const { return written_; }
    int writes() const { return writes_; }

private:
    std::string codeset_;
    std::string written_;
    int writes_ = 0;
};

}  // namespace testing_support
