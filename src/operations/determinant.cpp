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

// Returns the expansion of row `row` of `m` over the `n` columns
// `columns`, from the stored minors `minors` of its elements, stored; notes
// in `left_range` a part stored beyond the normal range.
template <class T>
Value<T> expansion(const Matrix<T>& m, int row, const int* columns, int n, const Value<T>* minors,
                   bool& left_range) {
    const Value<T> first = m(row, columns[0]);
    Wide re = wide(first.re) * minors[0].re;
    re = re - wide(first.im) * minors[0].im;
    Wide im = wide(first.re) * minors[0].im;
    im = im + wide(minors[0].re) * first.im;
    for (int k = 1; k < n; ++k) {
        const Value<T> e = m(row, columns[k]);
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
    return {stored<T>(re, left_range), stored<T>(im, left_range)};
}

// The determinants of the square parts of one matrix, each found once:
// every part's determinant is fixed by its elements, so a part met again
// under another parent is the same stored value.
template <class T>
class Expander {
public:
    explicit Expander(const Matrix<T>& m) : m_(m) {}

    // Writes the first-row minors of the part of the `n` columns `columns`
    // into `minors`, each stored.
    void minors(Columns columns, int n, Value<T>* minors) {
        int k = 0;
        for (Columns rest = columns; rest != 0; rest &= rest - 1)
            minors[k++] = value(columns & ~(rest & -rest), n - 1);
    }

    // Returns the determinant of the part of the `n` columns `columns` by
    // its first row, from its stored minors `minors`.
    Value<T> expansion(Columns columns, int n, const Value<T>* minors) {
        int index[complex::kMaxOrder];
        int k = 0;
        for (Columns rest = columns; rest != 0; rest &= rest - 1) index[k++] = std::countr_zero(rest);
        return operations::expansion(m_, m_.order() - n, index, n, minors, left_range_);
    }

    // Returns whether a stored part of any determinant found left T's
    // normal range.
    bool left_range() const { return left_range_; }

private:
    // Returns the determinant of the part of the `n` columns `columns`; one
    // of order 2 is found from its elements, a larger one once.
    Value<T> value(Columns columns, int n) {
        const int row = m_.order() - n;
        if (n == 1) return m_(row, std::countr_zero(columns));
        if (n == 2) {
            const int index[] = {std::countr_zero(columns), std::countr_zero(columns & (columns - 1))};
            const Value<T> minors[] = {m_(row + 1, index[1]), m_(row + 1, index[0])};
            return operations::expansion(m_, row, index, 2, minors, left_range_);
        }
        const std::uint32_t bit = std::uint32_t{1} << (columns % 32);
        std::uint32_t& word = found_[columns / 32];
        if (!(word & bit)) {
            Value<T> sub[complex::kMaxOrder];
            minors(columns, n, sub);
            const Value<T> v = expansion(columns, n, sub);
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
    const int n = m.order();
    Expander<T> expander(m);
    const Columns all = (Columns{1} << n) - 1;
    Determinant<T> d;
    d.minors = Vector<T>(n);
    expander.minors(all, n, d.minors.values().data());
    d.value = expander.expansion(all, n, d.minors.values().data());
    d.left_range = expander.left_range();
    return d;
}

// Floats, and doubles with --double.
template Determinant<float> determinant(const Matrix<float>&);
template Determinant<double> determinant(const Matrix<double>&);

}  // namespace operations
