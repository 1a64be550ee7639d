#include "dialogue/report.hpp"

#include <cmath>

#include "console/platform.hpp"

namespace dialogue {
namespace {

// Returns the run's `options` as the title names them.
std::string options_named(std::string_view options) {
    if (options.empty()) return "ninguna";
    std::string named = "`";
    named.append(options).append("`");
    return named;
}

// Returns the number `text` (as the display writes it) in LaTeX: an SI
// prefix and an exponent upright, µ as \mu, infinities as \infty.
std::string latex_number(std::string_view text) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (text.substr(k).starts_with("µ")) {
            out += "\\mu ";
            k += std::string_view("µ").size() - 1;
        } else if (text.substr(k).starts_with("inf")) {
            out += "\\infty ";
            k += 2;
        } else if (text.substr(k).starts_with("nan")) {
            out += "\\mathrm{nan}";
            k += 2;
        } else if (c == 'e' && k + 1 < text.size() && (text[k + 1] == '+' || text[k + 1] == '-')) {
            out += "\\mathrm{e}{";
            out += text[++k];
            out += '}';
        } else if (c == 'e') {  // engineering's exponent beyond the prefixes: "340.3e36"
            out += "\\mathrm{e}";
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += "\\,\\mathrm{";
            out += c;
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}

// Returns `warnings` as quoted paragraphs.
std::string quoted(const std::vector<std::string>& warnings) {
    std::string out;
    for (const std::string& w : warnings) out += "\n> " + w + "\n";
    return out;
}

}  // namespace

Report::Report(console::ReportFile* file, const console::Console& con, const Display& display,
               std::string_view options, std::string_view now)
    : file_(file), con_(con), display_(display) {
    if (!file_) return;
    write("# Informe de detcomplejos\n\nFecha: " + std::string(now) + ". Opciones: " + options_named(options) + ".\n");
}

void Report::write(const std::string& markdown) {
    if (!file_ || failed_) return;
    if (const std::error_code error = file_->write(markdown)) {
        failed_ = true;
        console::platform::write_error("detcomplejos: no se puede escribir el informe " + file_->path() + ": " +
                                       error.message() + "\n");
    }
}

std::string Report::heading(std::string_view title) {
    return "\n## " + std::to_string(++operations_) + ". " + std::string(title) + "\n";
}

std::string Report::typed(const std::vector<std::string>& texts, int per_row) const {
    std::string out;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::string text = con_.typed_in_utf8(texts[k]);
        out += (k % static_cast<std::size_t>(per_row) == 0 ? (k == 0 ? "" : "  \n") : " · ");
        out += "`" + text + "`";
    }
    return out + "\n";
}

template <class T>
std::string Report::latex(Line kind, complex::BasicValue<T> value) const {
    const complex::BasicValue<T> v = display_.as_shown(value);
    const bool negative = std::signbit(v.im) && !std::isnan(v.im);
    const complex::BasicValue<T> shown{v.re, negative ? -v.im : v.im};
    return latex_number(display_.text(kind, shown, Part::re)) + (negative ? " - " : " + ") +
           latex_number(display_.text(kind, shown, Part::im)) + "j";
}

template <class T>
std::string Report::latex(const complex::BasicMatrix<T>& m) const {
    std::string out = "\\begin{pmatrix}\n";
    for (int row = 0; row < m.order(); ++row) {
        for (int column = 0; column < m.order(); ++column)
            out += std::string(column == 0 ? "" : " & ") + latex(Line::determinant, m(row, column));
        out += row + 1 < m.order() ? " \\\\\n" : "\n";
    }
    return out + "\\end{pmatrix}";
}

template <class T>
std::string Report::working(const complex::BasicMatrix<T>& m, const operations::Determinant<T>& d,
                            std::string_view name) const {
    const std::string n(name);
    std::string out = "\n$$\n" + n + " = " + latex(m) + "\n$$\n";
    if (m.order() == 2) {
        return out + "\n$$\n\\det " + n + " = a_{11}a_{22} - a_{12}a_{21} = " + latex(Line::determinant, d.value) +
               "\n$$\n";
    }
    std::string expansion, minors;
    for (int k = 0; k < d.minors.size(); ++k) {
        const std::string index = std::string("1") + std::to_string(k + 1);
        expansion += std::string(k == 0 ? "" : k % 2 ? " - " : " + ") + std::string("a_{") + index + "} M_{" + index + "}";
        minors += std::string(k == 0 ? "" : ", \\quad ") + std::string("M_{") + index + "} = " + latex(Line::minor, d.minors[k]);
    }
    return out + "\nExpansión por la primera fila, con los menores de sus elementos:\n\n$$\n\\det " + n + " = " +
           expansion + "\n$$\n\n$$\n" + minors + "\n$$\n\n$$\n\\det " + n + " = " +
           latex(Line::determinant, d.value) + "\n$$\n";
}

template <class T>
void Report::determinant(std::string_view title, const Entered<complex::BasicMatrix<T>>& m,
                         const operations::Determinant<T>& d, const std::vector<std::string>& warnings) {
    if (!file_) return;
    write(heading(title) + "\nElementos escritos, fila a fila:\n\n" + typed(m.texts, m.value.order()) +
          working(m.value, d, "A") + quoted(warnings));
}

template <class T>
void Report::quotient(const Entered<complex::BasicValue<T>>& dividend, const Entered<complex::BasicValue<T>>& divisor,
                      const std::optional<complex::BasicValue<T>>& q) {
    if (!file_) return;
    std::string out = heading("Division de rectangulares") + "\nDividendo " + typed(dividend.texts, 1) +
                      "\nDivisor " + typed(divisor.texts, 1) + "\n$$\n\\frac{" +
                      latex(Line::quotient, dividend.value) + "}{" + latex(Line::quotient, divisor.value) + "}";
    write(out + (q ? " = " + latex(Line::quotient, *q) + "\n$$\n" : "\n$$\n\n¡DIVISOR NULO!\n"));
}

template <class T>
void Report::value(const Entered<complex::BasicValue<T>>& v) {
    if (!file_) return;
    write(heading("Valor de una expresion") + "\nEscrito: " + typed(v.texts, 1) + "\n$$\n" +
          latex(Line::value, v.value) + "\n$$\n");
}

template <class T>
void Report::system(std::string_view title, const System<T>& s, const operations::Solution<T>& solution,
                    const std::vector<std::string>& warnings) {
    if (!file_) return;
    const int n = s.matrix.order();
    std::string out = heading(title) + "\nCoeficientes escritos, fila a fila:\n\n" + typed(s.matrix_texts, n) +
                      "\nTérminos independientes escritos:\n\n" + typed(s.term_texts, n) +
                      "\n$$\nb = \\begin{pmatrix}\n";
    for (int k = 0; k < n; ++k) out += latex(Line::determinant, s.terms[k]) + (k + 1 < n ? " \\\\\n" : "\n");
    out += "\\end{pmatrix}\n$$\n\n### Determinante del sistema\n" + working(s.matrix, solution.coefficients, "A");
    for (int k = 0; k < n; ++k) {
        const std::string name = std::string("A_{") + std::to_string(k + 1) + "}";
        out += "\n### Determinante " + std::to_string(k + 1) + ": la columna " + std::to_string(k + 1) +
               " cambiada por los términos\n" +
               working(s.matrix.with_column(k, s.terms), solution.replaced[static_cast<std::size_t>(k)], name);
    }
    out += "\n### Incógnitas\n";
    if (!solution.unknowns) {
        out += "\n¡SISTEMA SIN SOLUCION UNICA!: $\\det A = 0$.\n";
    } else {
        for (int k = 0; k < n; ++k) {
            const complex::BasicValue<T> x = (*solution.unknowns)[k];
            const std::string index = std::to_string(k + 1);
            out += "\n$$\nx_{" + index + "} = \\frac{\\det A_{" + index + "}}{\\det A} = " +
                   latex(Line::unknown, x) + " = " + latex_number(display_.text(Line::unknown, x, Part::magnitude)) + " \\angle " +
                   latex_number(display_.text(Line::unknown, x, Part::angle)) + "^\\circ\n$$\n";
        }
    }
    write(out + quoted(warnings));
}

// Floats, and doubles with --double.
#define DETCOMPLEJOS_REPORT_OF(T)                                                                                 \
    template void Report::determinant(std::string_view, const Entered<complex::BasicMatrix<T>>&,                   \
                                      const operations::Determinant<T>&, const std::vector<std::string>&);         \
    template void Report::quotient(const Entered<complex::BasicValue<T>>&, const Entered<complex::BasicValue<T>>&, \
                                   const std::optional<complex::BasicValue<T>>&);                                  \
    template void Report::value(const Entered<complex::BasicValue<T>>&);                                           \
    template void Report::system(std::string_view, const System<T>&, const operations::Solution<T>&,               \
                                 const std::vector<std::string>&);
DETCOMPLEJOS_REPORT_OF(float)
DETCOMPLEJOS_REPORT_OF(double)
#undef DETCOMPLEJOS_REPORT_OF

}  // namespace dialogue
