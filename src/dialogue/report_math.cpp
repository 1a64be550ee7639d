/*
 * Builds formulas as pairs of strings, LaTeX in `tex` and MathML in `mml`, with an estimated
 * printed width carried along in `columns`. The simplest functions turn a name, an operator, a
 * text or a number into a piece; the others join finished pieces with += or wrap them, and add up
 * or compare their widths. Nothing is kept between calls, so a piece can be used again in several
 * formulas. Whatever is added to one form has to be added to the other, because nothing here
 * compares the two.
 */
#include "dialogue/report_math.hpp"

namespace dialogue::math {
namespace {

// U+2212, the minus sign, as MathML writes a negative number.
constexpr std::string_view kMinus = "\u2212";

// Returns the digits `digits` with their leading '-' as the minus sign.
std::string minus_signed(std::string_view digits) {
    std::string out;
    // Only the MathML strings pass through here, since LaTeX's math mode already sets a hyphen as
    // a minus. Just the first character is looked at: "-6" changes, "6" is copied as it is.
    if (digits.starts_with('-')) {
        out.append(kMinus);
        digits.remove_prefix(1);
    }
    out.append(digits);
    return out;
}

// Returns the characters that `text` takes, UTF-8's continuation bytes aside.
int characters(std::string_view text) {
    int n = 0;
    // A continuation byte has the form 10xxxxxx, so the two bytes of µ add 1 to the count, not 2.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

Math& operator+=(Math& a, const Math& b) {
    a.tex += b.tex;
    a.mml += b.mml;
    a.columns += b.columns;
    return a;
}

Math operator+(Math a, const Math& b) { return a += b; }

Math variable(std::string_view name) {
    const std::string n(name);
    if (name.size() > 1) return {"\\mathrm{" + n + "}", "<mi mathvariant=\"normal\">" + n + "</mi>", characters(name)};
    return {n, "<mi>" + n + "</mi>", 1};
}

Math indexed(std::string_view base, std::string_view index) {
    const std::string b(base), i(index);
    return {b + "_{" + i + "}", "<msub><mi>" + b + "</mi><mn>" + i + "</mn></msub>", characters(base) + characters(index)};
}

// The width is fixed at 3, one sign with a space on either side, whatever the length of `tex`.
// `mml` goes in unescaped, so a sign such as '<' has to arrive as an entity.
Math op(std::string_view tex, std::string_view mml) {
    Math m{" ", "<mo>", 3};
    m.tex.append(tex).append(" ");
    m.mml.append(mml).append("</mo>");
    return m;
}

Math det(const Math& m) {
    return Math{"\\det ", "<mi>det</mi><mo>&#x2061;</mo>", 4} + m;
}

// The two parts are stacked, so the wider one sets the width: 4 over 7 columns takes 7, not 11.
Math fraction(const Math& over, const Math& under) {
    return {"\\frac{" + over.tex + "}{" + under.tex + "}",
            "<mfrac><mrow>" + over.mml + "</mrow><mrow>" + under.mml + "</mrow></mfrac>",
            over.columns > under.columns ? over.columns : under.columns};
}

Math words(std::string_view text) {
    return {"\\text{" + std::string(text) + "}", "<mtext>" + escaped(text) + "</mtext>", characters(text)};
}

Math number(const Number& n) {
    if (!n.finite) {
        if (n.negative) return {"-\\infty", "<mo>" + std::string(kMinus) + "</mo><mi>&#x221E;</mi>", 2};
        if (n.nan) return {"\\mathrm{NaN}", "<mi mathvariant=\"normal\">NaN</mi>", 3};
        return {"\\infty", "<mi>&#x221E;</mi>", 1};
    }
    Math m{n.digits, "<mn>" + minus_signed(n.digits) + "</mn>", characters(n.digits)};
    if (n.exponent == 0) return m;
    const std::string e = std::to_string(n.exponent);
    // The 3 counts "×10": digits "-1.5" with exponent -6 take 4 + 3 + 2 = 9 columns.
    return m + Math{"\\times10^{" + e + "}", "<mo>&#xD7;</mo><msup><mn>10</mn><mn>" + minus_signed(e) + "</mn></msup>",
                    3 + characters(e)};
}

// `minus` alone picks the operator, so an `im` that kept its own sign would print two signs in a
// row.
Math rectangular(const Number& re, bool minus, const Number& im) {
    Math m = number(re);
    m += minus ? op("-", kMinus) : op("+", "+");
    m += number(im);
    m += Math{"\\,j", "<mspace width=\"0.17em\"/><mi>j</mi>", 1};
    return m;
}

Math polar(const Number& magnitude, const Number& angle) {
    const Math a = number(angle);
    // The 2 counts the angle sign and the degree sign.
    return number(magnitude) + Math{"\\angle{" + a.tex + "^\\circ}",
                                    "<mo>&#x2220;</mo><mrow>" + a.mml + "<mo>&#xB0;</mo></mrow>", a.columns + 2};
}

Math matrix(const std::vector<std::vector<Math>>& rows) {
    Math m{"\\begin{pmatrix}\n", "<mrow><mo>(</mo><mtable>", 2};
    std::vector<int> widths;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        m.mml += "<mtr>";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            m.tex += (c == 0 ? "" : " & ") + rows[r][c].tex;
            m.mml += "<mtd>" + rows[r][c].mml + "</mtd>";
            if (widths.size() <= c) widths.push_back(0);
            if (rows[r][c].columns > widths[c]) widths[c] = rows[r][c].columns;
        }
        m.tex += r + 1 < rows.size() ? " \\\\\n" : "\n";
        m.mml += "</mtr>";
    }
    // Each column is as wide as its widest cell, plus 2 of spacing. Widest cells of 3 and 5 give 2
    // + 5 + 7 = 14, the first 2 being the parentheses.
    for (const int w : widths) m.columns += w + 2;
    m.tex += "\\end{pmatrix}";
    m.mml += "</mtable><mo>)</mo></mrow>";
    return m;
}

// Goes over the input once, so the '&' of an entity just written is not escaped again.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace dialogue::math
