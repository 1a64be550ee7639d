#include "shell/manner.hpp"

namespace shell {

Manner manner_of(const settings::Settings& settings) {
    const bool extra = settings.extra;
    const bool any = settings.any();
    return {
        .console = {extra ? console::Interrupt::cancels : console::Interrupt::ends_run, extra, extra,
                    settings.line_width()},
        .extra = extra,
        // Texts are kept for the report, and for n.
        .conduct = {.guided = extra,
                    .warns = any,
                    .entry = {.keep_texts = !settings.report.empty() || extra, .refuse_below_range = any}},
    };
}

}  // namespace shell
