/*
 * Turns each completed operation into a piece of HTML with MathML or of Markdown with LaTeX, and
 * hands it to the report file in a single write. The public templates stop at once where there is
 * no file; otherwise they round their values into Shown pieces and pass them to a write_ method
 * that knows nothing of float or double. That method gathers heading, typed texts, formulas and
 * diagram in a local Text, so the file receives nothing of an operation until its text is
 * complete. The heading must come first, because it advances the operation count that also names
 * the diagram's file. The state shared between operations is that count, the flag of an open table
 * of definitions, and the failure flag that silences later writes.
 */
#include "dialogue/report.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "console/platform.hpp"

namespace dialogue {
namespace {

using math::Math;

// About how many characters of mathematics a line of the page holds: an A4
// or US Letter page in portrait, 15 mm margins, at 10 pt, as a browser
// prints MathML and as xelatex sets LaTeX, which spaces it wider.
constexpr int kHtmlColumns = 100;
constexpr int kLatexColumns = 76;

// The style of the HTML form: a page of 15 mm margins, its mathematics at
// 10 pt, tables and code that wrap within the page.
constexpr std::string_view kStyle =
    "@page { margin: 15mm; }\n"
    "body { font: 10.5pt/1.4 \"DejaVu Serif\", serif; margin: 0 auto; max-width: 180mm; }\n"
    "math { font-size: 10pt; }\n"
    "math[display=\"block\"] { margin: 0.4em 0; }\n"
    "code { font: 9pt \"DejaVu Sans Mono\", monospace; overflow-wrap: anywhere; }\n"
    "table { border-collapse: collapse; width: 100%; table-layout: fixed; margin: 0; }\n"
    "th, td { border: 1px solid #888; padding: 2px 4px; text-align: left; vertical-align: top;"
    " overflow-wrap: anywhere; }\n"
    "table + table tr:first-child td { border-top: none; }\n"
    "blockquote { margin: 0.5em 0; padding-left: 1em; border-left: 3px solid #888; }\n"
    "svg { display: block; max-width: 100%; height: auto; margin: 0.5em 0; }\n"
    "h2 { font-size: 13pt; margin: 1.2em 0 0.4em; break-after: avoid; }\n"
    "h3 { font-size: 11pt; margin: 1em 0 0.3em; break-after: avoid; }\n";

// The columns of the names' table: name, formula, value and polar form.
constexpr std::string_view kNamesColumns =
    "<colgroup><col style=\"width:14%\"><col style=\"width:30%\"><col style=\"width:32%\">"
    "<col style=\"width:24%\"></colgroup>";

// Returns `text` with the characters that Markdown gives a meaning to
// escaped.
std::string markdown_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // The backslash is in the set too, so a typed one is doubled and cannot escape what
        // follows it. Testing byte by byte is enough for UTF-8: the bytes of a multi-byte
        // character are all above the ASCII range and match nothing here. "a_b" becomes "a\_b".
        if (std::string_view("\\`*_[]<>#|$~").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Returns `n` as plain text: "1.527", "-154.7×10^-3", "∞".
std::string plain(const Number& n) {
    // NaN is tested before the sign, so it is shown without one. `negative` matters for infinity
    // alone: a finite number has its sign within `digits`.
    if (!n.finite) return n.nan ? "NaN" : n.negative ? "-∞" : "∞";
    return n.exponent == 0 ? n.digits : n.digits + "×10^" + std::to_string(n.exponent);
}

// Returns the sides `sides` joined by "=", a line each where one line
// cannot hold them all, each line after the first starting with "=".
std::vector<Math> equation(const std::vector<Math>& sides, int room) {
    std::vector<Math> lines;
    for (const Math& side : sides) {
        if (lines.empty()) {
            // The first side is taken whatever its width, which also makes lines.back() valid for
            // the sides that follow.
            lines.push_back(side);
        } else if (lines.back().columns + 3 + side.columns <= room) {
            // The 3 counts the equals sign with a space on either side. With a room of 20, sides
            // of 8 and 6 columns share a line (8 + 3 + 6 = 17); with a room of 16 the second
            // starts a line of its own.
            lines.back() += math::op("=", "=");
            lines.back() += side;
        } else {
            // A side is not split: one wider than the room still gets a single line and runs past
            // it.
            lines.push_back(math::op("=", "="));
            lines.back() += side;
        }
    }
    return lines;
}

// Returns the stretches of columns of a matrix whose columns are `widths`
// wide that each fit a line: the first column of each, and the end.
std::vector<int> stretches(const std::vector<int>& widths, int room) {
    std::vector<int> starts{0};
    int used = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        // Without the test of `used`, a first column wider than the room would add a second 0 to
        // the starts, and so an empty stretch. With it, such a column stands alone in its stretch,
        // even where the room is zero or negative.
        if (used > 0 && used + widths[c] > room) {
            starts.push_back(c);
            used = 0;
        }
        used += widths[c];
    }
    // The end closes the last stretch, so neighbours in the list bound half-open ranges. Widths
    // 30, 30, 30, 30 in a room of 70 give 0, 2, 4: columns 0 and 1, then 2 and 3. A list of two
    // entries means that everything fits in one stretch.
    starts.push_back(static_cast<int>(widths.size()));
    return starts;
}

// Returns the name of the diagram of operation `operation` beside the
// report `path`: its name without its extension, then "-N.svg".
std::string diagram_path(const std::string& path, int operation) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    // A dot in a folder's name does not begin an extension. For operation 3, "out/report.md" gives
    // "out/report-3.svg", while "out.d/report" keeps its whole name and gives
    // "out.d/report-3.svg".
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return path.substr(0, extension ? dot : path.size()) + "-" + std::to_string(operation) + ".svg";
}

// Returns `path` without its folders.
std::string base_name(const std::string& path) {
    // The diagram lies in the report's own folder, so the link needs the bare name; one with
    // folders would be resolved from the report's folder and miss the file.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_html(std::string_view path) {
    const auto ends_with = [&](std::string_view end) {
        // Without this check the subtraction below would wrap around for a short path, and substr
        // would throw.
        if (path.size() < end.size()) return false;
        const std::string_view tail = path.substr(path.size() - end.size());
        // Only the path's characters are lowered, so `end` must be given in lower case. The cast
        // is needed because tolower is undefined for negative values, which a plain char can hold
        // for bytes beyond ASCII.
        for (std::size_t k = 0; k < end.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(tail[k])) != end[k]) return false;
        return true;
    };
    return ends_with(".html") || ends_with(".htm");
}

// The report keeps a pointer to the file and references to the console and the display without
// owning them, so they must outlive it. A null file leaves an inert report: the test before
// is_html avoids reading its path, and nothing is written.
Report::Report(console::ReportFile* file, const console::Console& con, const Display& display,
               std::string_view options, std::string_view given_title, std::string_view now)
    : file_(file), con_(con), display_(display), html_(file && is_html(file->path())) {
    if (!file_) return;
    const std::string_view name = "Informe de detcomplejos";
    const std::string_view title = given_title.empty() ? name : given_title;
    Text out;
    // The page's head is written here, once, and the operations follow it in the body. HTML lets
    // the end tags of body and html be left out, so the page can be read after any operation
    // without a closing step.
    if (html_) {
        out << "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << math::escaped(title)
            << "</title>\n<style>\n" << kStyle << "</style>\n</head>\n<body>\n<h1>" << math::escaped(title)
            << "</h1>\n<p>";
    } else {
        out << "# " << markdown_escaped(title) << "\n\n";
    }
    // A given title replaces the report's own name in the heading, so the name moves to this line;
    // without a given title it already stands above.
    if (!given_title.empty()) out << name << ". ";
    out << "Fecha: " << now << ". Opciones: ";
    if (options.empty()) out << "ninguna";
    else code(out, options);
    out << (html_ ? ".</p>\n" : ".\n");
    write(out);
}

void Report::write(const Text& text) {
    // After the first failure later operations are dropped, so the error is reported once and no
    // operation follows a gap in the file.
    if (!file_ || failed_) return;
    if (const std::error_code error = file_->write(text.str())) {
        failed_ = true;
        console::platform::write_error_text("detcomplejos: no se puede escribir el informe " + file_->path() + ": " +
                                       error.message() + "\n");
    }
}

std::string Report::write_diagram(const std::string& svg) {
    // There is no test for a null file here: this is reached only through diagram(), from
    // operations whose public method has already returned in that case.
    if (failed_) return "";
    // The count is the one heading() has just advanced, so the picture's number matches its
    // section's. Called before the heading, it would take the previous operation's number.
    const std::string path = diagram_path(file_->path(), operations_);
    std::error_code error;
    // Opening can fail by throwing and writing by returning an error; both end up in `error`, so
    // one message serves for either.
    try {
        console::ReportFile diagram(path);
        error = diagram.write(svg);
    } catch (const std::system_error& e) {
        error = e.code();
    }
    if (!error) return base_name(path);
    // This also stops the operation being built: its text is still gathered, but write() then
    // discards it, so the report does not gain a section whose picture is absent.
    failed_ = true;
    console::platform::write_error_text("detcomplejos: no se puede escribir el informe " + path + ": " +
                                        error.message() + "\n");
    return "";
}

int Report::page_columns() const { return html_ ? kHtmlColumns : kLatexColumns; }

void Report::heading(Text& out, std::string_view title) {
    // Any heading ends a run of definitions. write_definition sets the flag again after its own
    // heading.
    in_definitions_ = false;
    // The count is advanced before it is printed, so the first operation is number 1.
    out << (html_ ? "<h2>" : "\n## ") << ++operations_ << ". " << (html_ ? math::escaped(title) : std::string(title))
        << (html_ ? "</h2>\n" : "\n");
}

void Report::paragraph(Text& out, std::string_view text) const {
    // In Markdown the newline in front, after the one that ended the previous piece, leaves the
    // blank line that separates paragraphs.
    out << (html_ ? "<p>" : "\n") << (html_ ? math::escaped(text) : std::string(text)) << (html_ ? "</p>\n" : "\n");
}

void Report::block(Text& out, const Math& m) const {
    if (html_) out << "<math display=\"block\">" << m.mml << "</math>\n";
    else out << "\n$$\n" << m.tex << "\n$$\n";
}

void Report::inline_math(Text& out, const Math& m) const {
    if (html_) out << "<math>" << m.mml << "</math>";
    else out << "$" << m.tex << "$";
}

void Report::code(Text& out, std::string_view typed) const {
    const std::string text(typed);
    if (html_) out << "<code>" << math::escaped(text) << "</code>";
    else if (text.find('`') == std::string::npos) out << "`" << text << "`";
    else out << "`` " << text << " ``";
}

void Report::typed(Text& out, const std::vector<std::string>& texts, int per_row) const {
    out << (html_ ? "<p>" : "\n");
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // `per_row` must be above zero, being a divisor. With 2 a row and four texts, the breaks
        // are none, a dot, a new line, a dot.
        const bool row_start = k % static_cast<std::size_t>(per_row) == 0;
        // In Markdown two spaces before the newline force a line break; without them the rows
        // would run together as one paragraph.
        out << (k == 0 ? "" : row_start ? (html_ ? "<br>\n" : "  \n") : " · ");
        code(out, texts[k]);
    }
    out << (html_ ? "</p>\n" : "\n");
}

void Report::quoted(Text& out, const std::vector<std::string>& warnings) const {
    for (const std::string& w : warnings) {
        if (html_) out << "<blockquote><p>" << math::escaped(w) << "</p></blockquote>\n";
        else out << "\n> " << w << "\n";
    }
}

void Report::table(Text& out, bool header, const std::vector<std::vector<std::string>>& rows) const {
    static constexpr std::string_view kHeader[] = {"Nombre", "Fórmula", "Valor", "Forma polar"};
    // A Markdown row opens with its own bar, and each cell then brings the bar that ends it. The
    // cells are written as they come, so they must already be HTML or Markdown.
    const std::string_view cell_start = html_ ? "<td>" : " ", cell_end = html_ ? "</td>" : " |";
    // In HTML each call writes a whole table, even for one row. Successive tables look like one
    // because kNamesColumns fixes the same widths and the style removes the top border of a table
    // that follows another.
    if (html_) {
        out << "<table>" << kNamesColumns;
        if (header) {
            out << "<thead><tr>";
            for (const std::string_view h : kHeader) out << "<th>" << h << "</th>";
            out << "</tr></thead>";
        }
        out << "<tbody>";
    } else if (header) {
        // Without a header Markdown gets bare rows, which belong to the table above only if
        // nothing, not even a blank line, was written in between.
        out << "\n|";
        for (const std::string_view h : kHeader) out << " " << h << " |";
        // The number of columns here must agree with kHeader and with the cells that names_row
        // returns, or Markdown does not take this for a table.
        out << "\n|---|---|---|---|\n";
    }
    for (const auto& row : rows) {
        out << (html_ ? "<tr>" : "|");
        for (const std::string& cell : row) out << cell_start << cell << cell_end;
        out << (html_ ? "</tr>" : "\n");
    }
    if (html_) out << "</tbody></table>\n";
}

void Report::diagram(Text& out, const std::vector<Phasor>& phasors) {
    const std::string svg = phasor_diagram(phasors);
    if (html_) {
        out << svg << "\n";
        return;
    }
    // On failure the name is empty and no link is added.
    const std::string name = write_diagram(svg);
    if (!name.empty()) out << "\n![Diagrama fasorial](" << name << ")\n";
}

template <class T>
Shown Report::shown(Line kind, complex::BasicValue<T> v) const {
    const complex::BasicValue<T> as_shown = display_.as_shown(v);
    // signbit also catches a negative zero, which a comparison with 0 would miss. NaN is left out,
    // so it does not show a sign.
    const bool minus = std::signbit(as_shown.im) && !std::isnan(as_shown.im);
    // The sign is split off so that it can serve as the operator between the parts: an imaginary
    // part of -2 becomes `minus` with 2, for "a − 2j" instead of "a + -2j". The magnitude and the
    // angle are asked of the original `v`, and the numbers for the diagram keep their sign.
    const complex::BasicValue<T> unsigned_im{as_shown.re, minus ? -as_shown.im : as_shown.im};
    return {display_.number(kind, unsigned_im, Part::re),
            display_.number(kind, unsigned_im, Part::im),
            display_.number(kind, v, Part::magnitude),
            display_.number(kind, v, Part::angle),
            minus,
            static_cast<double>(as_shown.re),
            static_cast<double>(as_shown.im)};
}

// T is deduced from the argument, and deduction makes no conversions, so callers must pass a span
// of const values; a vector would not match.
template <class T>
std::vector<Shown> Report::shown(Line kind, std::span<const complex::BasicValue<T>> values) const {
    std::vector<Shown> out;
    for (const complex::BasicValue<T>& v : values) out.push_back(shown(kind, v));
    return out;
}

template <class T>
ShownDeterminant Report::shown(const complex::BasicMatrix<T>& m, const operations::Determinant<T>& d) const {
    return {m.order(), shown(Line::determinant, m.elements()),
            shown(Line::minor, d.minors.values()),
            shown(Line::determinant, d.value)};
}

Math Report::rectangular(const Shown& v) { return math::rectangular(v.re, v.minus, v.im); }

Math Report::polar(const Shown& v) { return math::polar(v.magnitude, v.angle); }

Phasor Report::phasor(std::string_view label, const Shown& v) {
    Text text;
    // The legend is made from the pieces the formulas print, while the arrow uses the signed parts
    // x and y, so both follow the displayed value.
    text << label << " = " << plain(v.magnitude) << "∠" << plain(v.angle) << "°";
    return {std::string(label), text.str(), v.x, v.y};
}

void Report::matrix(Text& out, const Math& name, std::string_view written, int n,
                    const std::vector<Shown>& elements) const {
    // `elements` must hold n × n values row by row, as the index below assumes.
    std::vector<std::vector<Math>> cells(static_cast<std::size_t>(n));
    std::vector<int> widths(static_cast<std::size_t>(n), 0);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            cells[row].push_back(rectangular(elements[static_cast<std::size_t>(row * n + column)]));
            // The width of a column is that of its widest cell, plus 2 for the gap to its
            // neighbour.
            widths[column] = std::max(widths[column], cells[row].back().columns + 2);
        }
    }
    Math named = name;
    named += math::op("=", "=");
    // "A =" is repeated before every stretch, so its width is taken off the room each time. In
    // LaTeX, if it takes 4 columns, 76 - 4 - 4 leaves 68: of three columns 27 wide, two fit (54)
    // and the third (81) does not, so the starts are 0, 2, 3.
    const std::vector<int> starts = stretches(widths, page_columns() - named.columns - 4);
    for (std::size_t s = 0; s + 1 < starts.size(); ++s) {
        std::vector<std::vector<Math>> part(static_cast<std::size_t>(n));
        for (int row = 0; row < n; ++row)
            part[row].assign(cells[row].begin() + starts[s], cells[row].begin() + starts[s + 1]);
        // Turns a half-open range counted from 0 into the first and last columns counted from 1:
        // starts 0, 2, 3 are captioned "Columnas 1 a 2" and "Columna 3".
        const int first = starts[s] + 1, last = starts[s + 1];
        // More than two entries means more than one stretch; a matrix that fits whole needs no
        // caption.
        if (starts.size() > 2) {
            Text words;
            if (first == last) words << "Columna " << first;
            else words << "Columnas " << first << " a " << last;
            words << " de " << written << ":";
            paragraph(out, words.str());
        }
        Math m = named;
        m += math::matrix(part);
        block(out, m);
    }
}

void Report::working(Text& out, const ShownDeterminant& d, const Math& name, std::string_view written) const {
    const Math det = math::det(name);
    matrix(out, name, written, d.order, d.elements);
    // The closing chain begins with the determinant and ends with its value in both forms. Order 2
    // puts its product between them; for other orders the expansion is a formula of its own above.
    std::vector<Math> value{det};
    if (d.order == 2) {
        Math product = math::indexed("a", "11");
        for (const Math& m : {math::indexed("a", "22"), math::op("-", "\u2212"), math::indexed("a", "12"),
                              math::indexed("a", "21")})
            product += m;
        value.push_back(product);
    } else {
        Math expansion = det;
        expansion += math::op("=", "=");
        // The minors are gathered apart while the same loop builds the expansion, so that they can
        // be printed after the formula that uses them.
        Text minors;
        for (std::size_t k = 0; k < d.minors.size(); ++k) {
            // The sum reads as row 1 and column k + 1 while k is at most 8: k = 2 gives "13".
            const std::string index = std::to_string(11 + k);
            // The signs of an expansion by the first row alternate, beginning with plus: a11 M11 −
            // a12 M12 + a13 M13. The first term has no sign written.
            if (k > 0) expansion += k % 2 ? math::op("-", "\u2212") : math::op("+", "+");
            expansion += math::indexed("a", index);
            expansion += math::indexed("M", index);
            Math minor = math::indexed("M", index);
            minor += math::op("=", "=");
            minor += rectangular(d.minors[k]);
            block(minors, minor);
        }
        paragraph(out, "Expansión por la primera fila, con los menores de sus elementos:");
        block(out, expansion);
        out << minors.str();
    }
    value.push_back(rectangular(d.value));
    value.push_back(polar(d.value));
    for (const Math& line : equation(value, page_columns())) block(out, line);
}

void Report::result(Text& out, const Math& first, const Shown& v) const {
    for (const Math& line : equation({first, rectangular(v), polar(v)}, page_columns())) block(out, line);
}

template <class T>
void Report::determinant(std::string_view title, const Entered<complex::BasicMatrix<T>>& m,
                         const operations::Determinant<T>& d, const std::vector<std::string>& warnings) {
    // Without a file the values are not even prepared for display. Every public operation opens
    // with this test, and the write_ methods rely on it.
    if (!file_) return;
    write_determinant(title, m.texts, shown(m.value, d), warnings);
}

void Report::write_determinant(std::string_view title, const std::vector<std::string>& texts,
                               const ShownDeterminant& d, const std::vector<std::string>& warnings) {
    Text out;
    heading(out, title);
    paragraph(out, "Elementos escritos, fila a fila:");
    typed(out, texts, d.order);
    working(out, d, math::variable("A"), "A");
    quoted(out, warnings);
    write(out);
}

template <class T>
void Report::quotient(const Entered<complex::BasicValue<T>>& dividend, const Entered<complex::BasicValue<T>>& divisor,
                      const std::optional<complex::BasicValue<T>>& q) {
    if (!file_) return;
    write_quotient(dividend.texts, divisor.texts, shown(Line::quotient, dividend.value),
                   shown(Line::quotient, divisor.value),
                   q ? std::optional<Shown>(shown(Line::quotient, *q)) : std::optional<Shown>());
}

void Report::write_quotient(const std::vector<std::string>& dividend_texts,
                            const std::vector<std::string>& divisor_texts, const Shown& dividend, const Shown& divisor,
                            const std::optional<Shown>& q) {
    Text out;
    heading(out, "División de rectangulares");
    paragraph(out, "Dividendo y divisor escritos:");
    // One more than the number of texts keeps them all on one line, and is above zero even for an
    // empty list.
    typed(out, dividend_texts, static_cast<int>(dividend_texts.size()) + 1);
    typed(out, divisor_texts, static_cast<int>(divisor_texts.size()) + 1);
    const Math fraction = math::fraction(rectangular(dividend), rectangular(divisor));
    // An empty `q` is the caller's word that the divisor is zero. The fraction is still shown, but
    // no diagram is drawn, so in Markdown that operation's number has no SVG file.
    if (!q) {
        block(out, fraction);
        paragraph(out, "¡Divisor nulo!");
    } else {
        result(out, fraction, *q);
        diagram(out, {phasor("dividendo", dividend), phasor("divisor", divisor), phasor("cociente", *q)});
    }
    write(out);
}

template <class T>
void Report::value(const Entered<complex::BasicValue<T>>& v) {
    if (!file_) return;
    write_value(v.texts, shown(Line::value, v.value));
}

void Report::write_value(const std::vector<std::string>& texts, const Shown& v) {
    Text out;
    heading(out, "Valor de una expresión");
    paragraph(out, "Escrito:");
    typed(out, texts, 1);
    result(out, math::words("Valor"), v);
    diagram(out, {phasor("Valor", v)});
    write(out);
}

template <class T>
void Report::definition(std::string_view name, std::string_view formula, complex::BasicValue<T> v) {
    if (!file_) return;
    write_definition(name, formula, shown(Line::value, v));
}

std::vector<std::string> Report::names_row(std::string_view name, std::string_view formula,
                                           const std::optional<Shown>& v, std::string_view why) const {
    Text cells[4];
    code(cells[0], name);
    code(cells[1], formula);
    if (v) {
        inline_math(cells[2], rectangular(*v));
        inline_math(cells[3], polar(*v));
    } else {
        // The reason takes the place of the value and the last cell stays empty, so the row still
        // has its four cells.
        cells[2] << (html_ ? math::escaped(why) : markdown_escaped(why));
    }
    return {cells[0].str(), cells[1].str(), cells[2].str(), cells[3].str()};
}

void Report::write_definition(std::string_view name, std::string_view formula, const Shown& v) {
    Text out;
    // Read before heading(), which clears the flag. Of two definitions in a row, the first writes
    // the heading and the table's header, the second only its row, under the same operation
    // number.
    const bool first = !in_definitions_;
    if (first) heading(out, "Nombres definidos");
    table(out, first, {names_row(name, formula, v, "")});
    // Set after heading() for the same reason: any earlier and the heading would clear it, giving
    // every definition its own section.
    in_definitions_ = true;
    write(out);
}

template <class T>
void Report::names(const std::vector<NameInForce<complex::BasicValue<T>>>& names) {
    if (!file_) return;
    std::vector<NameInForce<Shown>> shown_names;
    // `why` is carried along even where there is a value; names_row ignores it then.
    for (const NameInForce<complex::BasicValue<T>>& n : names)
        shown_names.push_back({n.name, n.formula, n.value ? std::optional<Shown>(shown(Line::value, *n.value))
                                                          : std::optional<Shown>(),
                               n.why});
    write_names(shown_names);
}

void Report::write_names(const std::vector<NameInForce<Shown>>& names) {
    Text out;
    // This heading closes any run of definitions, so a definition made afterwards opens a new
    // table instead of adding its row to this one.
    heading(out, "Nombres en vigor");
    if (names.empty()) {
        paragraph(out, "No hay nombres definidos.");
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const NameInForce<Shown>& n : names) rows.push_back(names_row(n.name, n.formula, n.value, n.why));
        table(out, true, rows);
    }
    write(out);
}

template <class T>
void Report::system(std::string_view title, const System<T>& s, const operations::Solution<T>& solution,
                    const std::vector<std::string>& warnings) {
    if (!file_) return;
    const int n = s.matrix.order();
    // The system's own determinant is entry 0 and the one with column k replaced is entry k, so a
    // system of order 3 gives four entries. write_system depends on this order.
    std::vector<ShownDeterminant> determinants{shown(s.matrix, solution.coefficients)};
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
        determinants.push_back(shown(solution.replaced_matrices[k], solution.replaced[k]));
    std::optional<std::vector<Shown>> unknowns;
    // Left empty where the system has no unique solution, which write_system takes as its sign to
    // print the message instead of the unknowns.
    if (solution.unknowns) unknowns = shown(Line::unknown, solution.unknowns->values());
    write_system(title, s.matrix_texts, s.term_texts, shown(Line::determinant, s.terms.values()), determinants,
                 unknowns, warnings);
}

void Report::write_system(std::string_view title, const std::vector<std::string>& matrix_texts,
                          const std::vector<std::string>& term_texts, const std::vector<Shown>& terms,
                          const std::vector<ShownDeterminant>& determinants,
                          const std::optional<std::vector<Shown>>& unknowns, const std::vector<std::string>& warnings) {
    // The order is read from the first determinant, so the list must not be empty, and it must
    // hold n more for the loop below.
    const int n = determinants[0].order;
    const std::string_view h3 = html_ ? "<h3>" : "\n### ", end_h3 = html_ ? "</h3>\n" : "\n";
    Text out;
    heading(out, title);
    paragraph(out, "Coeficientes escritos, fila a fila:");
    typed(out, matrix_texts, n);
    paragraph(out, "Términos independientes escritos:");
    typed(out, term_texts, n);
    std::vector<std::vector<Math>> column;
    // Each term is a row of one cell, which makes `b` a column vector.
    for (const Shown& t : terms) column.push_back({rectangular(t)});
    Math b = math::variable("b");
    b += math::op("=", "=");
    b += math::matrix(column);
    block(out, b);
    out << h3 << "Determinante del sistema" << end_h3;
    working(out, determinants[0], math::variable("A"), "A");
    // k counts from 1, which serves both as the subscript and as the place in `determinants`.
    // These sections are written even where the system has no unique solution.
    for (int k = 1; k <= n; ++k) {
        const std::string index = std::to_string(k);
        out << h3 << "Determinante " << index << ": la columna " << index << " cambiada por los términos" << end_h3;
        working(out, determinants[static_cast<std::size_t>(k)], math::indexed("A", index), "A" + index);
    }
    out << h3 << "Incógnitas" << end_h3;
    if (!unknowns) {
        paragraph(out, "¡Sistema sin solución única!: el determinante del sistema es 0.");
    } else {
        std::vector<Phasor> phasors;
        for (int k = 1; k <= n; ++k) {
            // The unknowns are stored from 0, so the one labelled x1 is entry 0, unlike the
            // determinants.
            const Shown& x = (*unknowns)[static_cast<std::size_t>(k - 1)];
            const std::string index = std::to_string(k);
            const Math cramer = math::fraction(math::det(math::indexed("A", index)), math::det(math::variable("A")));
            // Cramer's rule links the sections: each unknown is shown as the determinant of its
            // replaced matrix over that of the system, then as its value in both forms.
            for (const Math& line : equation({math::indexed("x", index), cramer, rectangular(x), polar(x)}, page_columns()))
                block(out, line);
            phasors.push_back(phasor("x" + index, x));
        }
        // One diagram holds all the unknowns, so the operation needs a single SVG file under its
        // number.
        diagram(out, phasors);
    }
    quoted(out, warnings);
    write(out);
}

// Floats, and doubles with --double.
#define DETCOMPLEJOS_REPORT_OF(T)                                                                                 \
    template void Report::determinant(std::string_view, const Entered<complex::BasicMatrix<T>>&,                   \
                                      const operations::Determinant<T>&, const std::vector<std::string>&);         \
    template void Report::quotient(const Entered<complex::BasicValue<T>>&, const Entered<complex::BasicValue<T>>&, \
                                   const std::optional<complex::BasicValue<T>>&);                                  \
    template void Report::value(const Entered<complex::BasicValue<T>>&);                                           \
    template void Report::definition(std::string_view, std::string_view, complex::BasicValue<T>);                  \
    template void Report::names(const std::vector<NameInForce<complex::BasicValue<T>>>&);                          \
    template void Report::system(std::string_view, const System<T>&, const operations::Solution<T>&,               \
                                 const std::vector<std::string>&);
// The templates are defined in this source file, so other sources can link only to the types
// instantiated here. A further type needs its own line, and a new public template needs an entry
// in the macro.
DETCOMPLEJOS_REPORT_OF(float)
DETCOMPLEJOS_REPORT_OF(double)
#undef DETCOMPLEJOS_REPORT_OF

}  // namespace dialogue
