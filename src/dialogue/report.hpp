// The report of a run (--report=FILE): the working of every operation
// completed, as GitHub-flavoured Markdown with LaTeX math in $...$ and
// $$...$$, each operation written whole when it completes. Its numbers are
// the display's, as the screen shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complex/value.hpp"
#include "console/console.hpp"
#include "console/report_file.hpp"
#include "dialogue/display.hpp"
#include "dialogue/entry.hpp"
#include "dialogue/session.hpp"
#include "operations/determinant.hpp"
#include "operations/system.hpp"

namespace dialogue {

class Report {
public:
    // A report into `file`, or none where it is null; its title gives the
    // time `now` and the run's `options` as they would be typed (empty:
    // none); the typed texts come in the encoding of `con`'s input.
    Report(console::ReportFile* file, const console::Console& con, const Display& display, std::string_view options,
           std::string_view now);

    // Writes a determinant's working: the matrix as typed and stored, its
    // expansion by the first row, its minors and its value, and `warnings`.
    template <class T>
    void determinant(std::string_view title, const Entered<complex::BasicMatrix<T>>& m,
                     const operations::Determinant<T>& d, const std::vector<std::string>& warnings);

    // Writes a quotient: the dividend and the divisor as typed, and the
    // quotient, or nothing where the divisor is zero.
    template <class T>
    void quotient(const Entered<complex::BasicValue<T>>& dividend, const Entered<complex::BasicValue<T>>& divisor,
                  const std::optional<complex::BasicValue<T>>& q);

    // Writes an expression and its value.
    template <class T>
    void value(const Entered<complex::BasicValue<T>>& v);

    // Writes a system's working: its data, every determinant with its
    // minors, the unknowns in rectangular and polar form, and `warnings`.
    template <class T>
    void system(std::string_view title, const System<T>& s, const operations::Solution<T>& solution,
                const std::vector<std::string>& warnings);

    // Returns whether a write of the report failed (and was reported).
    bool failed() const { return failed_; }

private:
    // Writes `markdown` whole, or reports once why it cannot.
    void write(const std::string& markdown);

    // Returns the heading of the next operation, titled `title`.
    std::string heading(std::string_view title);

    // Returns `texts`, each in a code span, in UTF-8, `per_row` a line.
    std::string typed(const std::vector<std::string>& texts, int per_row) const;

    // Returns `v` in LaTeX as a line of `kind` shows it: "a + bj".
    template <class T>
    std::string latex(Line kind, complex::BasicValue<T> v) const;

    // Returns the matrix `m` in LaTeX, as a pmatrix, its elements as a
    // determinant line shows them.
    template <class T>
    std::string latex(const complex::BasicMatrix<T>& m) const;

    // Returns the working of determinant `d` of `m`, named `name`.
    template <class T>
    std::string working(const complex::BasicMatrix<T>& m, const operations::Determinant<T>& d,
                        std::string_view name) const;

    console::ReportFile* file_;
    const console::Console& con_;
    const Display& display_;
    int operations_ = 0;
    bool failed_ = false;
};

}  // namespace dialogue
