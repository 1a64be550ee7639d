// Complex values and square complex matrices as stored, each part a `T`:
// float, or double with --double.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace complex {

// A complex value as stored.
template <class T>
struct BasicValue {
    T re = 0, im = 0;
    friend bool operator==(const BasicValue&, const BasicValue&) = default;
};

// The largest order of a matrix.
inline constexpr int kMaxOrder = 8;

// A column of 1 to kMaxOrder values: the independent terms of a system, the
// unknowns, a determinant's first-row minors.
template <class T>
class BasicVector {
public:
    using Value = BasicValue<T>;

    // A vector of `size` zeros.
    explicit BasicVector(int size = 0) : size_(size) { assert(size >= 0 && size <= kMaxOrder); }

    int size() const { return size_; }

    Value& operator[](int k) { return values_[index(k)]; }
    const Value& operator[](int k) const { return values_[index(k)]; }

    // Returns the values.
    std::span<Value> values() { return std::span(values_).first(static_cast<std::size_t>(size_)); }
    std::span<const Value> values() const { return std::span(values_).first(static_cast<std::size_t>(size_)); }

    friend bool operator==(const BasicVector& a, const BasicVector& b) {
        return a.size_ == b.size_ && std::equal(a.values().begin(), a.values().end(), b.values().begin());
    }

private:
    std::size_t index(int k) const {
        assert(k >= 0 && k < size_);
        return static_cast<std::size_t>(k);
    }

    int size_;
    std::array<Value, kMaxOrder> values_{};
};

// A square matrix of order 1 to kMaxOrder, its elements row by row; rows
// and columns are counted from 0.
template <class T>
class BasicMatrix {
public:
    using Value = BasicValue<T>;

    // A matrix of `order` zeros.
    explicit BasicMatrix(int order = 1) : order_(order) { assert(order >= 1 && order <= kMaxOrder); }

    // A matrix of `order` of the values `elements`, row by row.
    BasicMatrix(int order, std::span<const Value> elements) : BasicMatrix(order) {
        assert(elements.size() == size());
        for (std::size_t k = 0; k < size(); ++k) elements_[k] = elements[k];
    }

    int order() const { return order_; }

    // Returns the count of elements, order^2.
    std::size_t size() const { return static_cast<std::size_t>(order_ * order_); }

    Value& operator()(int row, int column) { return elements_[index(row, column)]; }
    const Value& operator()(int row, int column) const { return elements_[index(row, column)]; }

    // Returns the elements, row by row.
    std::span<Value> elements() { return std::span(elements_).first(size()); }
    std::span<const Value> elements() const { return std::span(elements_).first(size()); }

    // Returns the matrix with column `column` replaced by `values`, one a row.
    BasicMatrix with_column(int column, const BasicVector<T>& values) const {
        assert(values.size() == order_);
        BasicMatrix m = *this;
        for (int row = 0; row < order_; ++row) m(row, column) = values[row];
        return m;
    }

    friend bool operator==(const BasicMatrix& a, const BasicMatrix& b) {
        return a.order_ == b.order_ && std::equal(a.elements().begin(), a.elements().end(), b.elements().begin());
    }

private:
    std::size_t index(int row, int column) const {
        assert(row >= 0 && row < order_ && column >= 0 && column < order_);
        return static_cast<std::size_t>(row * order_ + column);
    }

    int order_;
    std::array<Value, kMaxOrder * kMaxOrder> elements_{};
};

// The most names a user defines, and the longest name.
inline constexpr std::size_t kMaxNames = 64;
inline constexpr std::size_t kMaxNameLength = 16;

// A name the user defined and its formula: the text after "=" of the token
// that defined it, bytes as typed, in the input's encoding. The formula is
// evaluated where the name is used (expression.hpp).
struct Definition {
    std::string name;
    std::string formula;
    friend bool operator==(const Definition&, const Definition&) = default;
};

// The values the names of an expression stand for: the last result of a,
// b, c or v, and the unknowns of the last system solved, none until then;
// and the user's definitions, in the order defined.
template <class T>
struct BasicNames {
    std::optional<BasicValue<T>> ans;
    std::optional<BasicValue<T>> x[kMaxOrder];
    std::vector<Definition> definitions;  // at most kMaxNames

    // Returns the definition of `name` (case-sensitive), or null.
    const Definition* find(std::string_view name) const {
        for (const Definition& d : definitions)
            if (d.name == name) return &d;
        return nullptr;
    }

    // Gives `name` the formula `formula`: in its place when it is defined,
    // else as the last definition. The caller checks it first
    // (read_definition in expression.hpp).
    void define(std::string_view name, std::string_view formula) {
        for (Definition& d : definitions)
            if (d.name == name) {
                d.formula = formula;
                return;
            }
        assert(definitions.size() < kMaxNames);
        definitions.push_back({std::string(name), std::string(formula)});
    }
};

using Value = BasicValue<float>;
using Names = BasicNames<float>;

}  // namespace complex
