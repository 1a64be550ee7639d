#include "dialogue/phasors.hpp"

#include <cmath>
#include <string_view>
#include <utility>

#include "console/number_format.hpp"
#include "dialogue/report_math.hpp"

namespace dialogue {
namespace {

// The picture's width, and a view's height, in pixels.
constexpr double kWidth = 520;
constexpr double kViewHeight = 340;
// The longest arrow of a view, in pixels.
constexpr double kRadius = 140;
// The height of a line of the legend.
constexpr double kLegendLine = 18;
// A phasor shorter than the longest by this factor goes to a second view.
constexpr double kSmall = 8;

// A colour and a dash pattern for each phasor, told apart in black and
// white by the pattern.
constexpr std::string_view kColours[] = {"#1f4e99", "#b22222", "#1b7a2e", "#8a4b08",
                                         "#6a1b9a", "#00796b", "#c2185b", "#37474f"};
constexpr std::string_view kPatterns[] = {"none", "9 4", "2 3", "10 3 2 3", "5 5", "12 3 2 3 2 3", "1 3", "6 2 6 6"};

// Returns `x` with two decimals, as a coordinate.
std::string coordinate(double x) {
    char out[console::kMaxDoubleLength];
    return std::string(out, console::format_fixed(x == 0 ? 0.0 : x, 2, out));
}

// Returns `x` with up to `digits` significant digits: 4 for the scale's
// marks, 17 for the scale a reader of the picture computes with.
std::string scale_text(double x, int digits = 4) {
    char out[console::kMaxDoubleLength];
    return std::string(out, console::format_general(x, digits, out));
}

// An SVG picture as it is written: elements and their attributes, one call
// each.
class Svg {
public:
    // Opens the element `tag`; its attributes follow.
    Svg& open(std::string_view tag) {
        close_start();
        out_.append("<").append(tag);
        open_ = true;
        return *this;
    }
    // Gives the element now open the attribute `name` of `value`.
    Svg& at(std::string_view name, std::string_view value) {
        out_.append(" ").append(name).append("=\"").append(value).append("\"");
        return *this;
    }
    Svg& at(std::string_view name, double value) {
        char digits[console::kMaxDoubleLength];
        const std::size_t length = console::format_fixed(value == 0 ? 0.0 : value, 2, digits);
        return at(name, std::string_view(digits, length));
    }
    // Ends the element now open with the text `text` (escaped) as its content.
    Svg& text(std::string_view tag, std::string_view text) {
        out_.append(">").append(math::escaped(text)).append("</").append(tag).append(">");
        open_ = false;
        return *this;
    }
    // Ends the start of the element now open, whose content follows.
    Svg& children() {
        out_.append(">");
        open_ = false;
        return *this;
    }
    // Writes `markup` as it is.
    Svg& raw(std::string_view markup) {
        close_start();
        out_.append(markup);
        return *this;
    }
    // Returns the picture written.
    std::string done() {
        close_start();
        return std::move(out_);
    }

private:
    // Ends the element now open, empty.
    void close_start() {
        if (open_) out_.append("/>");
        open_ = false;
    }

    std::string out_;
    bool open_ = false;
};

// Writes a line from (x1, y1) to (x2, y2) in `colour`.
Svg& line(Svg& svg, double x1, double y1, double x2, double y2, std::string_view colour) {
    return svg.open("line").at("x1", x1).at("y1", y1).at("x2", x2).at("y2", y2).at("stroke", colour);
}

// Writes `words` at (x, y), `size` pixels high, in `colour`.
Svg& label(Svg& svg, double x, double y, double size, std::string_view colour, std::string_view words) {
    return svg.open("text").at("x", x).at("y", y).at("font-size", size).at("fill", colour).text("text", words);
}

// Returns |re + j im|, without overflow on the way.
double magnitude(double re, double im) {
    const double m = std::fabs(re) > std::fabs(im) ? std::fabs(re) : std::fabs(im);
    if (m == 0 || !std::isfinite(m)) return m;
    const double a = re / m, b = im / m;
    return m * std::sqrt(a * a + b * b);
}

// Returns the largest of 1, 2 or 5 times a power of ten that is at most
// `x` (> 0), by exact steps of ten.
double round_step(double x) {
    double p = 1;
    while (p * 10 <= x) p *= 10;
    while (p > x) p /= 10;
    return p * 5 <= x ? p * 5 : p * 2 <= x ? p * 2 : p;
}

// Writes the view, `top` pixels down, of the phasors `which` (indices into
// `phasors`) at the scale that makes the longest `kRadius` long, titled
// `title`.
void view(Svg& svg, const std::vector<Phasor>& phasors, const std::vector<std::size_t>& which, double top,
          std::string_view title) {
    double longest = 0;
    for (const std::size_t k : which) {
        const double m = magnitude(phasors[k].re, phasors[k].im);
        if (std::isfinite(m) && m > longest) longest = m;
    }
    const double scale = longest > 0 ? kRadius / longest : 1;
    const double ox = kWidth / 2, oy = top + kViewHeight / 2;
    const std::string_view grey = "#666";
    svg.open("g").at("class", "view").at("data-scale", scale_text(scale, 17)).at("data-origin-x", ox).at(
        "data-origin-y", oy);
    svg.children();
    label(svg, 8, top + 16, 12, "#000", title);
    // The axes through the origin, and the scale: a step marked on each.
    line(svg, ox - kRadius - 20, oy, ox + kRadius + 20, oy, grey);
    line(svg, ox, oy - kRadius - 20, ox, oy + kRadius + 20, grey);
    label(svg, ox + kRadius + 22, oy + 4, 12, "#000", "Re");
    label(svg, ox + 4, oy - kRadius - 22, 12, "#000", "Im");
    const double step = longest > 0 ? round_step(longest) : 1;
    const double pixels = step * scale;
    line(svg, ox + pixels, oy - 4, ox + pixels, oy + 4, grey);
    line(svg, ox - 4, oy - pixels, ox + 4, oy - pixels, grey);
    label(svg, ox + pixels - 4, oy + 16, 11, grey, scale_text(step));
    label(svg, ox + 6, oy - pixels + 4, 11, grey, scale_text(step) + "j");
    int placed = 0;
    for (const std::size_t k : which) {
        const Phasor& p = phasors[k];
        const std::string_view colour = kColours[k % 8];
        const double m = magnitude(p.re, p.im);
        if (!std::isfinite(m)) continue;
        const double x = ox + p.re * scale, y = oy - p.im * scale;
        // Each label a little further along, so that coincident ones stay apart.
        const double shift = 14.0 * placed++;
        if (m == 0) {
            svg.open("circle").at("class", "phasor").at("data-label", math::escaped(p.label)).at("cx", ox).at("cy", oy)
                .at("r", 4).at("fill", colour);
            label(svg, ox + 8, oy + 16 + shift, 12, colour, p.label);
            continue;
        }
        const double ux = (x - ox) / (m * scale), uy = (y - oy) / (m * scale);
        svg.open("line").at("class", "phasor").at("data-label", math::escaped(p.label)).at("x1", ox).at("y1", oy)
            .at("x2", x).at("y2", y).at("stroke", colour).at("stroke-width", 2).at("stroke-dasharray", kPatterns[k % 8]);
        // The head: a triangle whose point is the arrow's end.
        const double bx = x - 10 * ux, by = y - 10 * uy;
        svg.open("polygon")
            .at("points", coordinate(x) + "," + coordinate(y) + " " + coordinate(bx - 4 * uy) + "," +
                              coordinate(by + 4 * ux) + " " + coordinate(bx + 4 * uy) + "," + coordinate(by - 4 * ux))
            .at("fill", colour);
        label(svg, x + 8 * ux - 6, y + 8 * uy + 4 + shift, 12, colour, p.label);
    }
    svg.raw("</g>");
}

}  // namespace

std::string phasor_diagram(const std::vector<Phasor>& phasors) {
    double longest = 0;
    for (const Phasor& p : phasors) {
        const double m = magnitude(p.re, p.im);
        if (std::isfinite(m) && m > longest) longest = m;
    }
    std::vector<std::size_t> all, small;
    for (std::size_t k = 0; k < phasors.size(); ++k) {
        all.push_back(k);
        const double m = magnitude(phasors[k].re, phasors[k].im);
        if (m > 0 && std::isfinite(m) && m * kSmall < longest) small.push_back(k);
    }
    const double views = small.empty() ? 1 : 2;
    const double legend_top = views * kViewHeight + 8;
    const double lines = static_cast<double>(phasors.size());
    const double height = legend_top + kLegendLine * lines + 24;
    Svg svg;
    svg.open("svg").at("xmlns", "http://www.w3.org/2000/svg").at("width", kWidth).at("height", height)
        .at("viewBox", "0 0 " + coordinate(kWidth) + " " + coordinate(height))
        .at("font-family", "DejaVu Sans, sans-serif").at("role", "img");
    svg.children().raw("<title>Diagrama fasorial</title>");
    view(svg, phasors, all, 0, "Diagrama fasorial");
    if (!small.empty()) view(svg, phasors, small, kViewHeight, "Vista 2: los fasores menores que 1/8 del mayor, a su propia escala");
    for (std::size_t k = 0; k < phasors.size(); ++k) {
        const double y = legend_top + kLegendLine * static_cast<double>(k) + 12;
        line(svg, 8, y - 4, 48, y - 4, kColours[k % 8]).at("stroke-width", 2).at("stroke-dasharray", kPatterns[k % 8]);
        const bool drawn = std::isfinite(magnitude(phasors[k].re, phasors[k].im));
        svg.open("text").at("class", "legend").at("x", 56).at("y", y).at("font-size", 12)
            .text("text", phasors[k].text + (drawn ? "" : " (no se dibuja)"));
    }
    label(svg, 8, legend_top + kLegendLine * lines + 14, 11, "#000",
          small.empty() ? "Escala: la marca de cada eje da su valor."
                        : "Escala: la marca de cada eje da su valor; la vista 2 tiene su propia escala.");
    return svg.done() + "</svg>";
}

}  // namespace dialogue
