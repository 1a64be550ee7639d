// The run's settings: one plain value, made once from the command line by
// the shell and handed to each layer when it is made. Each layer reads the
// settings that apply to it; none keeps a copy of one.
#pragma once

#include <string>

namespace settings {

struct Settings {
    bool polar = false;  // -p, --polar: magnitudes and angles beside the parts
    int digits = 0;      // -d N, --digits=N: N significant digits (1 to 9, or 17); 0: the fixed decimals
    bool extra = false;  // -x, --extra: the extra operations and the guided dialogue
    bool engineering = false;  // -e, --eng: engineering notation with SI prefixes
    bool doubles = false;      // --double: every stored quantity a double
    std::string report;        // --report=FILE: the session's working written there, HTML or Markdown; empty: none
    std::string title;         // --title=TEXT: the report's title; empty: its own
    int columns = 0;           // --columns=N: every line laid out within N columns (40 to 250); 0: as the others ask

    // The widest a laid-out line may be where no --columns gives one.
    static constexpr int kDefaultColumns = 80;

    // Returns whether any option was given: each brings the warnings.
    bool any() const { return lays_out() || extra; }

    // Returns whether an option of the display was given: each has every
    // line laid out within 80 columns, its columns lined up.
    bool lays_out() const { return polar || digits > 0 || engineering || doubles || columns > 0; }

    // Returns the columns a line may take: --columns, or 80 where an option
    // of the display lays lines out; 0 where nothing limits them.
    int line_width() const { return columns > 0 ? columns : lays_out() ? kDefaultColumns : 0; }
};

}  // namespace settings
