// The program's options, one row each: the one source of getopt's arrays,
// of the settings they make, of the options' part of the help, of their
// refusals, and of the report's naming of them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings/settings.hpp"

namespace shell {

// A text in the two languages of the messages.
struct Bilingual {
    std::string_view english, spanish;

    // Returns the text in Spanish or in English.
    std::string_view in(bool spanish) const { return spanish ? this->spanish : english; }
};

// A message around one quoted word: what comes before the word and after.
struct Quoting {
    std::string_view before, after;

    // Returns the message with `word` in its place.
    std::string around(std::string_view word) const {
        return std::string(before) + std::string(word) + std::string(after);
    }
};

// What an option does beyond setting its field.
enum class Effect { sets, no_environment, help, version };

struct OptionRow {
    char short_name;  // '\0' where it has a long name only
    std::string_view long_name;
    Effect effect = Effect::sets;
    bool settings::Settings::*flag = nullptr;  // what the option turns on, where it takes no argument
    int settings::Settings::*number = nullptr;  // where its argument goes, a whole number
    int least = 0, most = 0;                    // the number's range
    std::string settings::Settings::*path = nullptr;  // where its argument goes, a file's path
    std::string settings::Settings::*text = nullptr;  // where its argument goes, any text
    Bilingual argument = {};  // the argument's name in the help: "N", "FILE"
    Bilingual help = {};      // the help's text beside the names, its lines ended by '\n'
    // The refusal of a missing argument and of a bad one, in English and
    // Spanish, around the option as written and the argument; without one
    // for a missing argument, the bad one's around an empty argument.
    Quoting missing_english = {}, missing_spanish = {}, bad_english = {}, bad_spanish = {};
    bool reported = false;  // the report's title names the option when it is given

    // Returns whether the option takes an argument.
    bool takes_argument() const { return number || path || text; }
};

// Returns the rows, in the help's order and the report's.
std::span<const OptionRow> option_table();

// Returns the options part of the help: each row's names and its text.
std::string options_help(bool spanish);

// Returns the options of `settings` that the report names, as they would be
// typed ("-x -d 3"), or nothing where it names none.
std::string reported_options(const settings::Settings& settings);

}  // namespace shell
