#include "operations/determinant.hpp"

#include <bit>
#include <cstdint>

#include "operations/stored.hpp"

namespace operations {
namespace {

using complex::wide;
using complex::Wide;

// A square part of a matrix, by the set of its columns (bit c for column
// c); its rows are the matrix's last, as many as its columns.
using Columns = std::uint32_t;

// Returns the count of columns in `columns`.
int size_of(Columns columns) { return std::popcount(columns); }

// The determinants of the square parts of one matrix, each found once:
// every part's determinant is fixed by its elements, so a part met again
// under another parent is the same stored value.
template <class T>
class Expander {
public:
    explicit Expander(const Matrix<T>& m) : m_(m) {}

    // Returns the first-row minors of the part of `columns`, each stored.
    Vector<T> minors(Columns columns) {
        Vector<T> minors(size_of(columns));
        int k = 0;
        for (Columns rest = columns; rest != 0; rest &= rest - 1)
            minors[k++] = value(columns & ~(rest & -rest));
        return minors;
    }

    // Returns the expansion of the part of `columns` by its first row, from
    // its elements and its stored minors `minors`, stored.
    Value<T> expansion(Columns columns, const Vector<T>& minors) {
        const int row = m_.order() - size_of(columns);
        Columns rest = columns;
        const Value<T> first = m_(row, std::countr_zero(rest));
        Wide re = wide(first.re) * minors[0].re;
        re = re - wide(first.im) * minors[0].im;
        Wide im = wide(first.re) * minors[0].im;
        im = im + wide(minors[0].re) * first.im;
        int k = 1;
        for (rest &= rest - 1; rest != 0; rest &= rest - 1, ++k) {
            const Value<T> e = m_(row, std::countr_zero(rest));
            const Value<T> minor = minors[k];
            if (k % 2 == 0) {
                re = re + wide(e.re) * minor.re;
                re = re - wide(e.im) * minor.im;
                im = im + wide(e.re) * minor.im;
                im = im + wide(minor.re) * e.im;
            } else {
                re = re - wide(e.re) * minor.re;
                re = re + wide(e.im) * minor.im;
                im = im - wide(e.re) * minor.im;
                im = im - wide(minor.re) * e.im;
            }
        }
        return {stored<T>(re, left_range_), stored<T>(im, left_range_)};
    }

    // Returns whether a stored part of any determinant found left T's
    // normal range.
    bool left_range() const { return left_range_; }

private:
    // Returns the determinant of the part of `columns`, found once.
    Value<T> value(Columns columns) {
        if (size_of(columns) == 1) return m_(m_.order() - 1, std::countr_zero(columns));
        const std::uint32_t bit = std::uint32_t{1} << (columns % 32);
        std::uint32_t& word = found_[columns / 32];
        if (!(word & bit)) {
            const Value<T> v = expansion(columns, minors(columns));
            parts_[2 * columns] = v.re;
            parts_[2 * columns + 1] = v.im;
            word |= bit;
        }
        return {parts_[2 * columns], parts_[2 * columns + 1]};
    }

    const Matrix<T>& m_;
    bool left_range_ = false;
    std::uint32_t found_[(1u << complex::kMaxOrder) / 32] = {};  // bit `columns`: its parts are found
    T parts_[2u << complex::kMaxOrder];  // the parts of the determinant of `columns` at 2 columns, 2 columns + 1
};

}  // namespace

template <class T>
Determinant<T> determinant(const Matrix<T>& m) {
    if (m.order() == 1) return {m(0, 0), Vector<T>(0)};
    Expander<T> expander(m);
    const Columns all = (Columns{1} << m.order()) - 1;
    Determinant<T> d;
    d.minors = expander.minors(all);
    d.value = expander.expansion(all, d.minors);
    d.left_range = expander.left_range();
    return d;
}

// Floats, and doubles with --double.
template Determinant<float> determinant(const Matrix<float>&);
template Determinant<double> determinant(const Matrix<double>&);

}  // namespace operations
