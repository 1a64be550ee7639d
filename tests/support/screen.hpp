// A small screen that does what a terminal does with the bytes the
// calculator writes: characters (UTF-8, one column each) with the right
// margin's wrap, CR, LF, BS, tab, and the sequences ESC [ n C, ESC [ K,
// ESC [ H and ESC [ 2 J. Tests read its rows to see what a person sees.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class Screen {
public:
    Screen(std::size_t rows, std::size_t columns) : columns_(columns), cells_(rows, Row(columns, " ")) {}

    // Shows `bytes`; a line feed also returns the carriage (ONLCR) unless
    // `raw`.
    void show(std::string_view bytes, bool raw = false) {
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const char c = bytes[k];
            if (c == '\r') {
                column_ = 0;
                wrap_pending_ = false;
            } else if (c == '\n') {
                if (!raw) column_ = 0;
                wrap_pending_ = false;
                line_feed();
            } else if (c == '\b') {
                if (wrap_pending_) wrap_pending_ = false;
                else if (column_ > 0) --column_;
            } else if (c == '\t') {
                column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
            } else if (c == '\x1b') {
                k = escape(bytes, k);
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                std::size_t end = k + 1;
                while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
                put(bytes.substr(k, end - k));
                k = end - 1;
            }
        }
    }

    // Returns row `r`, without its trailing blanks when `trim`.
    std::string row(std::size_t r, bool trim = true) const {
        std::string text;
        for (const std::string& cell : cells_[r]) text += cell;
        return trim ? text.substr(0, text.find_last_not_of(' ') + 1) : text;
    }

    // Returns the row the cursor is on, and its column.
    std::size_t cursor_row() const { return row_; }
    std::size_t cursor_column() const { return column_; }

    // Returns every row from the top, trailing blanks and empty rows at the
    // bottom left out, joined by '\n'.
    std::string text() const {
        std::string all;
        for (std::size_t r = 0; r < cells_.size(); ++r) all += row(r) + "\n";
        return all.substr(0, all.find_last_not_of('\n') + 1);
    }

private:
    using Row = std::vector<std::string>;

    void put(std::string_view character) {
        if (wrap_pending_) {
            column_ = 0;
            line_feed();
            wrap_pending_ = false;
        }
        cells_[row_][column_] = std::string(character);
        if (column_ + 1 < columns_) ++column_;
        else wrap_pending_ = true;
    }

    void line_feed() {
        if (row_ + 1 < cells_.size()) {
            ++row_;
        } else {
            cells_.erase(cells_.begin());
            cells_.emplace_back(columns_, " ");
        }
    }

    // Acts on the sequence at `k`; returns the offset of its last byte.
    std::size_t escape(std::string_view bytes, std::size_t k) {
        if (k + 1 >= bytes.size() || bytes[k + 1] != '[') return k;
        std::size_t end = k + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        if (end == bytes.size()) return end - 1;
        const std::string_view parameter = bytes.substr(k + 2, end - k - 2);
        const std::size_t n = parameter.empty() ? 1 : std::stoul(std::string(parameter));
        switch (bytes[end]) {
        case 'C':
            column_ = std::min(columns_ - 1, column_ + n);
            wrap_pending_ = false;
            break;
        case 'K':
            for (std::size_t c = column_; c < columns_; ++c) cells_[row_][c] = " ";
            break;
        case 'H':
            row_ = column_ = 0;
            wrap_pending_ = false;
            break;
        case 'J':
            for (Row& r : cells_) r.assign(columns_, " ");
            break;
        }
        return end;
    }

    std::size_t columns_;
    std::vector<Row> cells_;
    std::size_t row_ = 0, column_ = 0;
    bool wrap_pending_ = false;
};

}  // namespace testing_support
