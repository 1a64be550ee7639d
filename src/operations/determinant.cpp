#include "operations/determinant.hpp"

#include "operations/stored.hpp"

namespace operations {
namespace {

using complex::wide;
using complex::Wide;

// The columns of a square part of a matrix: its rows are the last `size`
// of the matrix, its columns these, in order.
struct Columns {
    int size;
    int index[complex::kMaxOrder];

    // Returns these columns but the one at `k`.
    Columns without(int k) const {
        Columns rest{size - 1, {}};
        for (int c = 0, d = 0; c < size; ++c)
            if (c != k) rest.index[d++] = index[c];
        return rest;
    }
};

template <class T>
Value<T> value_of(const Matrix<T>& m, const Columns& columns, bool& left_range);

// Returns the expansion by the first row of the part of `m` that `columns`
// make, from its elements and its stored minors; notes in `left_range` a
// part stored beyond the normal range.
template <class T>
Value<T> expansion(const Matrix<T>& m, const Columns& columns, const Vector<T>& minors, bool& left_range) {
    const int row = m.order() - columns.size;
    const Value<T> a = m(row, columns.index[0]);
    Wide re = wide(a.re) * minors[0].re;
    re = re - wide(a.im) * minors[0].im;
    Wide im = wide(a.re) * minors[0].im;
    im = im + wide(minors[0].re) * a.im;
    for (int k = 1; k < columns.size; ++k) {
        const Value<T> e = m(row, columns.index[k]);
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

// Returns the first-row minors of the part of `m` that `columns` make, each
// stored; notes in `left_range` a part stored beyond the normal range.
template <class T>
Vector<T> minors_of(const Matrix<T>& m, const Columns& columns, bool& left_range) {
    Vector<T> minors(columns.size);
    for (int k = 0; k < columns.size; ++k) minors[k] = value_of(m, columns.without(k), left_range);
    return minors;
}

// Returns the determinant of the part of `m` that `columns` make; notes in
// `left_range` a part stored beyond the normal range.
template <class T>
Value<T> value_of(const Matrix<T>& m, const Columns& columns, bool& left_range) {
    if (columns.size == 1) return m(m.order() - 1, columns.index[0]);
    return expansion(m, columns, minors_of(m, columns, left_range), left_range);
}

// Returns every column of `m`.
template <class T>
Columns all_columns(const Matrix<T>& m) {
    Columns all{m.order(), {}};
    for (int c = 0; c < m.order(); ++c) all.index[c] = c;
    return all;
}

}  // namespace

template <class T>
Determinant<T> determinant(const Matrix<T>& m) {
    const Columns all = all_columns(m);
    if (m.order() == 1) return {m(0, 0), Vector<T>(0)};
    Determinant<T> d;
    d.minors = minors_of(m, all, d.left_range);
    d.value = expansion(m, all, d.minors, d.left_range);
    return d;
}

// Floats, and doubles with --double.
template Determinant<float> determinant(const Matrix<float>&);
template Determinant<double> determinant(const Matrix<double>&);

}  // namespace operations
