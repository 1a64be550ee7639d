// The phasor diagram of a report: values drawn as arrows from the origin of
// the complex plane, as one SVG picture.
#pragma once

#include <string>
#include <vector>

namespace dialogue {

// A value drawn: its label ("x1"), its text in the legend
// ("x1 = 1.527∠-5.814°") and its parts.
struct Phasor {
    std::string label;
    std::string text;
    double re = 0, im = 0;
};

// Returns the SVG picture of `phasors`: axes through the origin, a scale,
// and one labelled arrow per phasor, each in its own colour and dash
// pattern, with a legend. Each arrow is a <line class="phasor"> whose end
// is the origin plus its value times the view's scale (data-scale, pixels
// per unit); phasors shorter than an eighth of the longest are drawn
// again in a second view of their own scale, as the note beneath says; a
// zero phasor is a labelled dot at the origin.
std::string phasor_diagram(const std::vector<Phasor>& phasors);

}  // namespace dialogue
