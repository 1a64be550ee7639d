// What the run's options ask of each room, derived once from the settings:
// of the console, of the key loop and of the dialogues.
#pragma once

#include "console/console.hpp"
#include "dialogue/dialogues.hpp"
#include "settings/settings.hpp"

namespace shell {

struct Manner {
    // With --extra Ctrl+C cancels the operation, a key of two codes comes as
    // one, and a rejection quotes the token and says why.
    console::Behavior console;
    // -x: every operation offered, under either case of its key, the menu
    // after each, and Ctrl+C and Ctrl+D at the menu ending the run.
    bool extra = false;
    dialogue::Conduct conduct;
};

// Returns what `settings` ask of the console, the key loop and the
// dialogues.
Manner manner_of(const settings::Settings& settings);

}  // namespace shell
