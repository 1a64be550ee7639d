/*
 * Turns keys, tokens and script bytes from a source into codes and UTF-8 text, and sends UTF-8
 * text to a sink in its codeset. Input passes through one window, the bytes from in_begin_ to
 * in_end_: read_key (for a script) and read_token consume from its front, and call fill when it
 * holds no whole character or token. For a script, fill also settles the encoding, from a mark or
 * from the first character beyond ASCII, before that character is consumed. Output gathers in a
 * buffer that fill and terminal_key flush before they wait, so a prompt shows before its answer is
 * read.
 */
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
    // The second code of a two-code key is handed out before anything new is read, so two calls in
    // a row return the pair.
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
    // Empties the window without touching the buffer; the next fill finds both ends equal and
    // starts again at 0.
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
            // The flag in_ended_ lets the decoder settle a character cut off by the end of the
            // input. By then fill returns at once, so an answer of need_more would repeat forever.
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
        // Moves the unread bytes to the front to make room behind them: with in_begin_ 4000 and
        // in_end_ 4096, 96 bytes move to 0. The two ranges may overlap, hence memmove.
        std::memmove(input, input + in_begin_, in_end_ - in_begin_);
        in_end_ -= in_begin_;
        in_begin_ = 0;
    }
    if (in_end_ == kInputSize) {
        in_ended_ = !input_is_terminal_;  // a token as long as the buffer: rejected
    } else if (input_is_terminal_) {
        const std::span<char> room(input + in_end_, kInputSize - in_end_);
        // The second argument says whether a token is under way, either as unread bytes or as a
        // part the finder has already taken.
        const TypedLine line = source_.read_line(room, in_end_ > in_begin_ || finder_.in_token(), input_encoder_.is_utf8());
        in_end_ += line.length;
        token_ended_ = line.token_ended;
        in_ended_ = line.input_ended;
    } else {
        // Repeats while the choice of encoding needs more bytes. The choice asks for more only
        // while the input goes on and the window has room, so the loop ends.
        do {
            read_script_piece();
        } while ((at_script_start_ || script_encoding_open_) && !choose_script_encoding());
    }
}

// Needs room in the window: a read into no room would return 0 and pass for the end of the stream.
// The full-window test in fill and the size test in choose_by_first_character see to that.
void Console::read_script_piece() {
    char* const input = buffers_->input;
    const std::span<char> room(input + in_end_, kInputSize - in_end_);
    if (!utf16_) {
        const std::size_t n = source_.read_stream(room);
        in_end_ += n;
        in_ended_ = n == 0;
        return;
    }
    // One read may complete no character, for instance when it brings a single byte of a two-byte
    // unit, so reading goes on until some text is converted or the stream ends.
    while (utf16_read_.empty() && !utf16_ended_) {
        char raw[4096];
        const std::size_t n = source_.read_stream(raw);
        utf16_ended_ = n == 0;
        utf16_->read(std::string_view(raw, n), utf16_ended_, utf16_read_);
    }
    const std::size_t n = std::min(utf16_read_.size(), room.size());
    utf16_read_.copy(room.data(), n);
    utf16_read_.erase(0, n);
    in_end_ += n;
    // Converted text that did not fit stays for the next call: of 6000 bytes with room for 4000,
    // 2000 wait. The input has ended only when the stream has and none of that text is left.
    in_ended_ = utf16_read_.empty() && utf16_ended_;
}

// Returns false to ask for more bytes, true when the window can be used, even if the encoding is
// still open.
bool Console::choose_script_encoding() {
    if (!at_script_start_) return choose_by_first_character();
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kLittleEndianMark = "\xFF\xFE", kBigEndianMark = "\xFE\xFF";
    const std::string_view start(buffers_->input, in_end_);  // nothing is used yet
    // A lone EF may be the start of the UTF-8 mark, so it waits for more bytes, while a first "2"
    // begins no mark and goes on at once.
    if (!in_ended_ && start.size() < kUtf8Mark.size() &&
        (kUtf8Mark.starts_with(start) || kLittleEndianMark.starts_with(start) || kBigEndianMark.starts_with(start)))
        return false;
    at_script_start_ = false;
    if (start.starts_with(kLittleEndianMark) || start.starts_with(kBigEndianMark)) {
        read_utf16(start.starts_with(kBigEndianMark), kLittleEndianMark.size());
        input_encoder_ = Encoder("UTF-8");
    } else if (start.starts_with(kUtf8Mark)) {
        in_begin_ = kUtf8Mark.size();
        input_encoder_ = Encoder(source_.utf8_script_codeset());
    } else {
        script_encoding_open_ = true;
        return choose_by_first_character();
    }
    // The encoder has changed, and how the joiner is called depends on it, so the joiner is set
    // again.
    join_in_input_encoding();
    return true;
}

bool Console::choose_by_first_character() {
    const std::span<const char> bytes = unread();  // what was used before is ASCII
    const auto beyond_ascii = std::find_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    if (beyond_ascii == bytes.end()) return true;  // not yet
    const std::string_view character(&*beyond_ascii, static_cast<std::size_t>(bytes.end() - beyond_ascii));
    const auto length = static_cast<std::size_t>(utf8_length(static_cast<std::uint8_t>(character[0])));
    // A character cut by the end of the window cannot be judged yet: C3 alone, the first of two
    // bytes, asks for another read, unless the input has ended or the window is full.
    if (character.size() < length && !in_ended_ && in_end_ < kInputSize) return false;
    // The first character beyond ASCII decides for the rest of the script; if it is not UTF-8, the
    // encoder of the source's codeset stays.
    script_encoding_open_ = false;
    if (starts_as_utf8(character.substr(0, length), true)) {
        input_encoder_ = Encoder(source_.utf8_script_codeset());
        join_in_input_encoding();
    }
    return true;
}

void Console::read_utf16(bool big_endian, std::size_t mark_length) {
    utf16_.emplace(big_endian);
    utf16_ended_ = in_ended_;
    // The bytes read along with the mark are still UTF-16. They must be converted before the
    // window is emptied and refilled with UTF-8, or they would be overwritten.
    const std::string_view after_mark(buffers_->input + mark_length, in_end_ - mark_length);
    utf16_->read(after_mark, utf16_ended_, utf16_read_);
    in_begin_ = in_end_ = 0;
    in_ended_ = false;
    if (!utf16_read_.empty() || utf16_ended_) read_script_piece();
}

// The view returned may lie in utf8_token_, which a later conversion overwrites, so it is to be
// used or copied before the next read.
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
        // Each text has its own buffer, because both views must stay valid during the call.
        return joiner_(in_utf8(token, utf8_token_), in_utf8(next, utf8_next_));
    });
}

std::string_view Console::in_utf8(std::string_view text, std::string& out) const {
    if (input_encoder_.is_utf8() || std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        }))
        return text;
    // An empty text has already been returned above, so an empty result here means that the
    // decoding failed.
    out = input_encoder_.decoded(text);
    if (!out.empty()) return out;
    // A byte that is no character of the codeset, in a codeset of one byte
    // a character, as every one of the input's but UTF-8 is.
    out.clear();
    for (const char c : text) {
        const std::string character = input_encoder_.decoded(std::string_view(&c, 1));
        // FF occurs in no UTF-8 text, so the bad byte stays distinct from every real character and
        // the rest of the token is kept.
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
        // The quote is in the output's codeset, while show takes UTF-8, so it is decoded before it
        // joins the answer.
        answer += " \"" + encoder_.decoded(shown) + (cut || finder_.overlong() ? "…\": " : "\": ");
        answer += reason;
    }
    finder_.drop_rest_of_line();
    const int width = behavior_.line_width;
    // The lines are already wrapped to the width, so they go through show, which breaks no lines,
    // rather than put.
    show(wrapped_words(answer, "\n\t", "\t", width) +
         wrapped_words("Escriba de nuevo desde " + std::string(name) + ":", "\n", "", width) + "\n");
}

// ---------------------------------------------------------------------------
// Output.

void Console::clear_screen() {
    if (!output_is_terminal_) return;
    // Text written earlier must reach the screen before the clearing, or it would appear after it.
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
    // For "ab\ncde" only "cde" counts, from column 0; a text with no line break goes on from the
    // present column.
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
            // The micro sign takes the form chosen at construction, "u" where the codeset lacks
            // it, so characters are encoded one by one here.
            append(character == "µ" ? std::string_view(micro_) : encoder_.encode(character));
            at += length;
        }
    }
    end_of_text();
}

void Console::append(std::string_view bytes) {
    if (out_length_ + bytes.size() > kOutputSize) flush();
    // A text larger than the whole buffer goes straight to the sink. The test above has then
    // always flushed, so the order of the output is kept.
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
