#include "console/console.hpp"

#include "console/utf8.hpp"
#include "console/words.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace console {
namespace {

// Returns `text` in `encoder`'s codeset, or `otherwise` where it lacks a
// character of it.
std::string exactly_or(const Encoder& encoder, std::string_view text, std::string_view otherwise) {
    std::string encoded = encoder.exactly(text);
    return encoded.empty() ? std::string(otherwise) : encoded;
}


}  // namespace

// ---------------------------------------------------------------------------
// Setting up.

Console::Console(Source& source, Sink& sink, const Behavior& behavior)
    : source_(source),
      sink_(sink),
      behavior_(behavior),
      input_is_terminal_(source.input_is_terminal()),
      output_is_terminal_(sink.output_is_terminal()),
      input_encoder_(source.input_codeset()),
      encoder_(sink.output_codeset()),
      micro_(exactly_or(encoder_, "µ", "u")),
      buffers_(new Buffers) {}  // not zeroed: every byte is written before it is read

Console::~Console() = default;

// ---------------------------------------------------------------------------
// Keys.

int Console::read_key() {
    if (second_code_ >= 0) {
        const int code = second_code_;
        second_code_ = -1;
        return code;
    }
    return input_is_terminal_ ? terminal_key() : script_key();
}

int Console::terminal_key() {
    flush();
    const DecodedKey key = source_.read_key(input_encoder_.is_utf8());
    if (key.count == 0) return kEndOfInput;
    if (key.count == 2 && !behavior_.keys_as_one) second_code_ = key.codes[1];
    return key.codes[0];
}

void Console::pause(std::string_view prompt) {
    if (!prompt.empty()) put(prompt);
    constexpr int kInterruptKey = 3;  // Ctrl+C, a key in key mode
    if (read_key() == kInterruptKey && source_.interrupt_cancels()) {
        put("^C");
        throw Interrupted{true};
    }
}

void Console::discard_typed() {
    in_begin_ = in_end_;
    token_ended_ = false;
    finder_.reset();
}

void Console::die_of_interrupt() {
    try {
        end_open_line();
    } catch (const OutputError&) {
        // ending anyway: a terminal that cannot be written to keeps its line
    }
    source_.die_of_interrupt();
    std::abort();  // not reached: a call through a port is not known not to return
}

int Console::script_key() {
    for (;;) {
        const char* const input = buffers_->input;
        while (in_begin_ < in_end_ && is_blank(input[in_begin_])) ++in_begin_;
        if (in_begin_ < in_end_) {
            const std::span<const std::uint8_t> bytes(
                reinterpret_cast<const std::uint8_t*>(input + in_begin_), in_end_ - in_begin_);
            const DecodedKey key = decode_character(bytes, {input_encoder_.is_utf8(), in_ended_});
            if (key.status != DecodeStatus::need_more) {
                in_begin_ += key.consumed;
                return key.codes[0];
            }
        } else if (in_ended_) {
            return kEndOfInput;
        }
        fill();
    }
}

// ---------------------------------------------------------------------------
// Numbers.

std::span<const char> Console::unread() const { return {buffers_->input + in_begin_, in_end_ - in_begin_}; }

void Console::fill() {
    if (in_ended_) return;
    token_ended_ = false;  // it ended what came before
    flush();
    char* const input = buffers_->input;
    if (in_begin_ == in_end_) {
        in_begin_ = in_end_ = 0;
    } else if (in_begin_ > 0) {
        std::memmove(input, input + in_begin_, in_end_ - in_begin_);
        in_end_ -= in_begin_;
        in_begin_ = 0;
    }
    if (in_end_ == kInputSize) {
        in_ended_ = !input_is_terminal_;  // a token as long as the buffer: rejected
    } else if (input_is_terminal_) {
        const std::span<char> room(input + in_end_, kInputSize - in_end_);
        const TypedLine line = source_.read_line(room, in_end_ > in_begin_ || finder_.in_token(), input_encoder_.is_utf8());
        in_end_ += line.length;
        token_ended_ = line.token_ended;
        in_ended_ = line.input_ended;
    } else {
        do {
            const std::size_t n = source_.read_stream(std::span<char>(input + in_end_, kInputSize - in_end_));
            in_end_ += n;
            in_ended_ = n == 0;
        } while (at_script_start_ && !skip_byte_order_mark());
    }
}

bool Console::skip_byte_order_mark() {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const std::string_view start(buffers_->input, in_end_);  // nothing is used yet
    if (!in_ended_ && start.size() < kMark.size() && kMark.starts_with(start)) return false;
    at_script_start_ = false;
    if (start.starts_with(kMark)) {
        in_begin_ = kMark.size();
        input_encoder_ = Encoder(source_.marked_script_codeset());
        join_in_input_encoding();
    }
    return true;
}

std::string_view Console::read_token(std::string_view name) {
    for (;;) {
        const TokenFinder::Step step = finder_.scan(unread(), in_ended_ || token_ended_);
        in_begin_ += step.consumed;
        switch (step.found) {
        case TokenFinder::Found::token:
            return input_encoder_.is_utf8() ? finder_.token() : in_utf8(finder_.token(), utf8_token_);
        case TokenFinder::Found::need_more:
            fill();
            break;
        case TokenFinder::Found::end:
            if (!in_ended_) {
                fill();  // only the typed characters ended: the input goes on
                break;
            }
            throw InputEnded{std::string(name)};
        }
    }
}

void Console::join_tokens(TokenFinder::Joiner joiner, TokenFinder::Gate gate) {
    joiner_ = std::move(joiner);
    gate_ = gate;
    join_in_input_encoding();
}

void Console::join_in_input_encoding() {
    if (!joiner_ || input_encoder_.is_utf8()) {
        finder_.join_with(joiner_, gate_);
        return;
    }
    // The gate tells bytes of UTF-8: here every run is shown to the joiner.
    finder_.join_with([this](std::string_view token, std::string_view next) {
        return joiner_(in_utf8(token, utf8_token_), in_utf8(next, utf8_next_));
    });
}

std::string_view Console::in_utf8(std::string_view text, std::string& out) const {
    if (input_encoder_.is_utf8() || std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        }))
        return text;
    out = input_encoder_.decoded(text);
    if (!out.empty()) return out;
    // A byte that is no character of the codeset, in a codeset of one byte
    // a character, as every one of the input's but UTF-8 is.
    out.clear();
    for (const char c : text) {
        const std::string character = input_encoder_.decoded(std::string_view(&c, 1));
        out += character.empty() ? std::string_view("\xFF") : std::string_view(character);
    }
    return out;
}

void Console::reject_token(std::string_view name, std::string_view reason) {
    std::string answer = "¡NUMERO INVALIDO!";
    if (behavior_.quotes_rejections) {
        // The token as typed, to 24 characters, what does not show as a
        // character shown as "?": quoted in the answer, with the reason.
        constexpr std::size_t kMostShown = 24;
        bool cut = false;
        const std::string shown = printable_quote(finder_.typed(), kMostShown, input_encoder_, encoder_, cut);
        answer += " \"" + encoder_.decoded(shown) + (cut || finder_.overlong() ? "…\": " : "\": ");
        answer += reason;
    }
    finder_.drop_rest_of_line();
    const int width = behavior_.line_width;
    show(wrapped_words(answer, "\n\t", "\t", width) +
         wrapped_words("Escriba de nuevo desde " + std::string(name) + ":", "\n", "", width) + "\n");
}

// ---------------------------------------------------------------------------
// Output.

void Console::clear_screen() {
    if (!output_is_terminal_) return;
    flush();
    sink_.clear_screen();
}

void Console::put(std::string_view text) {
    const int width = behavior_.line_width;
    if (width > 0 && !fits_as_it_is(text, column_, width)) return write_made(fitted_lines(text, column_, width));
    follow_column(text);
    append(encoder_.encode(text));
    end_of_text();
}

void Console::show(std::string_view text) {
    follow_column(text);
    write_made(text);
}

void Console::follow_column(std::string_view text) {
    if (behavior_.line_width == 0) return;
    // Only what follows the last line break moves the column.
    const std::size_t last_break = text.rfind('\n');
    column_ = last_break == std::string_view::npos ? column_after(column_, text)
                                                   : column_after(0, text.substr(last_break + 1));
}

void Console::write_made(std::string_view text) {
    if (encoder_.is_utf8()) {
        append(text);
    } else {
        for (std::size_t at = 0; at < text.size();) {
            const auto length = std::min(static_cast<std::size_t>(utf8_length(static_cast<std::uint8_t>(text[at]))),
                                         text.size() - at);
            const std::string_view character = text.substr(at, length);
            append(character == "µ" ? std::string_view(micro_) : encoder_.encode(character));
            at += length;
        }
    }
    end_of_text();
}

void Console::append(std::string_view bytes) {
    if (out_length_ + bytes.size() > kOutputSize) flush();
    if (bytes.size() > kOutputSize) {
        sink_.write(bytes);
        return;
    }
    std::memcpy(buffers_->output + out_length_, bytes.data(), bytes.size());
    out_length_ += bytes.size();
}

void Console::flush() {
    const std::size_t length = out_length_;
    out_length_ = 0;  // what fails to go out is not tried again
    sink_.write(std::string_view(buffers_->output, length));
}

void Console::die_of_broken_pipe() {
    sink_.die_of_broken_pipe();
    std::abort();  // not reached: a call through a port is not known not to return
}

void Console::end_open_line() {
    flush();
    sink_.end_open_line();
}

}  // namespace console
