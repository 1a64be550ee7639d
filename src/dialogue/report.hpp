// The report of a run (--report=FILE): the working of every operation
// completed, each operation written whole when it completes. FILE ending in
// .html or .htm has it as one self-contained HTML page with its mathematics
// in MathML and its phasor diagrams as inline SVG; any other FILE as
// Markdown with LaTeX math in $...$ and $$...$$, each diagram an SVG file
// beside it. Its numbers are the display's, as the screen shows them, from
// their pieces.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "complex/value.hpp"
#include "console/console.hpp"
#include "console/report_file.hpp"
#include "dialogue/display.hpp"
#include "dialogue/entry.hpp"
#include "dialogue/phasors.hpp"
#include "dialogue/report_math.hpp"
#include "dialogue/session.hpp"
#include "operations/determinant.hpp"
#include "operations/system.hpp"

namespace dialogue {

// A name in force, as the names' table shows it: its value now (a `V`), or
// why it has none.
template <class V>
struct NameInForce {
    std::string name;
    std::string formula;  // as typed
    std::optional<V> value;
    std::string why;  // where there is no value
};

// A value as a line shows it, in its pieces: its rectangular parts (the
// imaginary one unsigned, `minus` giving its sign), its magnitude and angle,
// and its parts as numbers, for a diagram.
struct Shown {
    Number re, im, magnitude, angle;
    bool minus = false;
    double x = 0, y = 0;
};

// A matrix and its determinant as they are shown: its elements row by row,
// the minors of its first row (from order 3) and its value.
struct ShownDeterminant {
    int order = 0;
    std::vector<Shown> elements, minors;
    Shown value;
};

// Returns whether a report into `path` is written as HTML: its name ends in
// .html or .htm, in any case.
bool is_html(std::string_view path);

// Text written piece by piece, each piece appended where it ends.
class Text {
public:
    Text& operator<<(std::string_view piece) {
        text_.append(piece);
        return *this;
    }
    Text& operator<<(int n) { return *this << std::string_view(std::to_string(n)); }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

class Report {
public:
    // A report into `file`, or none where it is null; its title is `title`
    // (empty: its own), with the time `now` and the run's `options` as they
    // would be typed (empty: none); the typed texts come in the encoding of
    // `con`'s input.
    Report(console::ReportFile* file, const console::Console& con, const Display& display, std::string_view options,
           std::string_view title, std::string_view now);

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

    // Writes the definition of `name` as `formula` (as typed) and its value
    // `v`: a row of the names' table, which a run of definitions shares.
    template <class T>
    void definition(std::string_view name, std::string_view formula, complex::BasicValue<T> v);

    // Writes the table of the names in force (v ?).
    template <class T>
    void names(const std::vector<NameInForce<complex::BasicValue<T>>>& names);

    // Writes a system's working: its data, every determinant with its
    // minors, the unknowns in rectangular and polar form and their phasor
    // diagram, and `warnings`.
    template <class T>
    void system(std::string_view title, const System<T>& s, const operations::Solution<T>& solution,
                const std::vector<std::string>& warnings);

    // Returns whether a write of the report failed (and was reported).
    bool failed() const { return failed_; }

private:
    // Writes `text` whole, or reports once why it cannot.
    void write(const Text& text);

    // Writes `svg`, the diagram of the operation now written, in its file
    // beside the report; returns the file's name, or empty where it failed.
    std::string write_diagram(const std::string& svg);

    // Returns about how many characters of mathematics a line holds.
    int page_columns() const;

    // Writes the heading of the next operation, titled `title`.
    void heading(Text& out, std::string_view title);

    // Writes `text` (UTF-8) as a paragraph.
    void paragraph(Text& out, std::string_view text) const;

    // Writes `math` as a formula of its own.
    void block(Text& out, const math::Math& math) const;

    // Writes `math` within a line of text.
    void inline_math(Text& out, const math::Math& math) const;

    // Writes `texts`, each as typed in code, in UTF-8, `per_row` a line.
    void typed(Text& out, const std::vector<std::string>& texts, int per_row) const;

    // Writes `text`, in UTF-8, as code within a line.
    void code(Text& out, std::string_view text) const;

    // Writes `warnings` as quoted paragraphs.
    void quoted(Text& out, const std::vector<std::string>& warnings) const;

    // Writes the names' table of `rows` of cells (HTML or Markdown), with its
    // header where `header` says.
    void table(Text& out, bool header, const std::vector<std::vector<std::string>>& rows) const;

    // Writes the diagram of `phasors` as the report shows it: inline, or
    // linked to its file.
    void diagram(Text& out, const std::vector<Phasor>& phasors);

    // Returns `v` as a line of `kind` shows it.
    template <class T>
    Shown shown(Line kind, complex::BasicValue<T> v) const;

    // Returns each of `values` as a line of `kind` shows it.
    template <class T>
    std::vector<Shown> shown(Line kind, std::span<const complex::BasicValue<T>> values) const;

    // Returns the matrix `m` and its determinant `d` as they are shown.
    template <class T>
    ShownDeterminant shown(const complex::BasicMatrix<T>& m, const operations::Determinant<T>& d) const;

    // Returns `v` in rectangular form: "a + bj".
    static math::Math rectangular(const Shown& v);

    // Returns `v` in polar form: "m∠a°".
    static math::Math polar(const Shown& v);

    // Returns the phasor of `v` labelled `label`.
    static Phasor phasor(std::string_view label, const Shown& v);

    // Writes the matrix of `order` whose elements are `elements`, named
    // `name` (`written` in words), as one formula or, where it is too wide
    // for the page, in stretches of columns.
    void matrix(Text& out, const math::Math& name, std::string_view written, int order,
                       const std::vector<Shown>& elements) const;

    // Writes the working of the determinant `d`, named `name` (`written` in
    // words).
    void working(Text& out, const ShownDeterminant& d, const math::Math& name, std::string_view written) const;

    // Writes the result `v` of `first`: "first = a + bj = m∠a°", on lines
    // of their own where one cannot hold it.
    void result(Text& out, const math::Math& first, const Shown& v) const;

    // Write the operations, from their values as shown.
    void write_determinant(std::string_view title, const std::vector<std::string>& texts, const ShownDeterminant& d,
                           const std::vector<std::string>& warnings);
    void write_quotient(const std::vector<std::string>& dividend_texts, const std::vector<std::string>& divisor_texts,
                        const Shown& dividend, const Shown& divisor, const std::optional<Shown>& q);
    void write_value(const std::vector<std::string>& texts, const Shown& v);
    void write_definition(std::string_view name, std::string_view formula, const Shown& v);

    // Returns the cells of a row of the names' table: the name and the
    // formula as typed, and the value `v` in rectangular and polar form, or
    // `why` it has none.
    std::vector<std::string> names_row(std::string_view name, std::string_view formula, const std::optional<Shown>& v,
                                       std::string_view why) const;
    void write_names(const std::vector<NameInForce<Shown>>& names);
    void write_system(std::string_view title, const std::vector<std::string>& matrix_texts,
                      const std::vector<std::string>& term_texts, const std::vector<Shown>& terms,
                      const std::vector<ShownDeterminant>& determinants,
                      const std::optional<std::vector<Shown>>& unknowns, const std::vector<std::string>& warnings);

    console::ReportFile* file_;
    const console::Console& con_;
    const Display& display_;
    bool html_ = false;
    int operations_ = 0;
    bool in_definitions_ = false;  // the last write was a definition's row
    bool failed_ = false;
};

}  // namespace dialogue
