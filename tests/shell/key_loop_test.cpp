// The whole program's key loop in memory: options parsed as the command
// line gives them, keys and numbers from a string, and the text written to
// a string, byte for byte the program's through pipes.
#include "shell/run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/process.hpp"
#include "support/string_ports.hpp"

namespace {

// A session of every operation of the menu, a rejection, an invalid key and
// the guided operations where -x offers them.
const std::string kSession =
    "a 1 2 3 4 5 6 7 8 b 1 0 2 0 3 0 0 1 1 1 2 0 4 0 0 2 1 1 c 1 2 3 4 c 1 0 0 0 "
    "d 4+1j -j6 0 0 -j6 5+4j -2 0 0 0 -2 0 3-4j 10∠0 0 0 5∠-90 k "
    "q\nc 1,5\n1 2 3 4 e 1 2 3 4 5 6 k v w=2*pi*50 v 1/(j*w*100u) f 4 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 "
    "1 0 2 0 3 0 4 0 5 0 6 0 7 0 8 0 9 0 10 0 11 0 12 0 13 0 14 0 15 0 16 0 s";

struct Case {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class KeyLoop : public testing::TestWithParam<Case> {};

TEST_P(KeyLoop, InMemoryIsThePipesBytes) {
    std::vector<std::string> words = {"detcomplejos"};
    words.insert(words.end(), GetParam().args.begin(), GetParam().args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const shell::Parsed parsed = shell::parse_options(static_cast<int>(words.size()), argv.data(), nullptr);
    ASSERT_TRUE(std::holds_alternative<shell::Settings>(parsed));
    testing_support::StringSource source(kSession, 7);  // in pieces that cut tokens, as a pipe may
    testing_support::StringSink sink;
    const int status = shell::run_on(std::get<shell::Settings>(parsed), source, sink);
    testing_support::RunOptions options;
    options.args = GetParam().args;
    const testing_support::Finished piped = testing_support::run_piped(kSession, options);
    EXPECT_EQ(status, piped.exit_code);
    EXPECT_EQ(sink.written(), piped.out);
    EXPECT_GT(piped.out.size(), 3000u);  // every operation ran
}

INSTANTIATE_TEST_SUITE_P(Options, KeyLoop,
                         testing::Values(Case{"None", {}}, Case{"Extra", {"-x"}},
                                         Case{"ExtraPolarEngineering", {"-x", "-p", "-e"}},
                                         Case{"DoubleSeventeenDigits", {"-x", "--double", "-d", "17"}},
                                         Case{"FortyFourColumns", {"-x", "-p", "--columns=44"}}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
