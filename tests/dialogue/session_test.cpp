// The dialogues run in memory, over the console's string ports, give the
// bytes that the whole program gives through pipes for the same script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "dialogue/dialogues.hpp"
#include "settings/settings.hpp"
#include "shell/manner.hpp"
#include "support/process.hpp"
#include "support/string_ports.hpp"

namespace {

// The start-up screen of a run without --extra, before the first key.
const std::string kStart =
    "\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n"
    "SELECCIONE LA OPERACION DESEADA:\n\n"
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ns)SALIR";

// A dialogue on values stored as `T`, and the heading it is given.
template <class T>
struct Dialogue {
    void (*run)(const dialogue::Context&, dialogue::Session<T>&, std::string_view);
    std::string_view heading;
};

// Returns the dialogue that `key` runs without --extra, or none.
template <class T>
Dialogue<T> dialogue_of(int key) {
    switch (key) {
    case 'a': return {dialogue::determinant_2x2<T>, "\na) Determinante 2x2."};
    case 'b': return {dialogue::determinant_3x3<T>, "\nb) Determinante 3x3."};
    case 'c': return {dialogue::division<T>, "\nDivision\n"};
    case 'd': return {dialogue::system_3x3<T>, "\nb) 3 ecuaciones con 3 incognitas."};
    default: return {nullptr, ""};
    }
}

// Returns what the dialogues write for `script`, read in pieces of 5 bytes,
// with `settings`: each key runs its dialogue, as the key loop runs it
// without --extra, until "s".
template <class T>
std::string in_memory(const std::string& script, const settings::Settings& settings) {
    testing_support::StringSource source(script, 5);
    testing_support::StringSink sink;
    {
        console::Console con(source, sink, {});
        const dialogue::Display display(settings);
        dialogue::Report report(nullptr, con, display, "", "", "");
        const dialogue::Context context{con, display, report, shell::manner_of(settings).conduct};
        dialogue::Session<T> session;
        for (int key = con.read_key(); key != console::kEndOfInput && key != 's'; key = con.read_key()) {
            const Dialogue<T> d = dialogue_of<T>(key);
            if (!d.run) {
                ADD_FAILURE() << "no dialogue for the key " << key;
                break;
            }
            d.run(context, session, d.heading);
        }
        con.flush();
    }
    return sink.written();
}

TEST(InMemory, ADeterminantAndARejectionAreTheTranscriptsText) {
    const std::string expected =
        "\na) Determinante 2x2.\nDe elementos por pares, (linea1, linea2, etc):\n"
        " Reales=      (1.000,3.000,5.000,7.000,)\n Imaginarios= (2.000,4.000,6.000,8.000,)\n"
        "\n\t\t     Parte Real    Imaginaria\nDeterminante=\t\t  0.00    -16.00 j\n"
        "\nDivision\nEscriba el numerador/dividendo:\n"
        "\n\t¡NUMERO INVALIDO!\nEscriba de nuevo desde la parte imaginaria del numerador:\n"
        "Escriba el denominador/divisor:\nDivision = 0.44   0.08 j";
    EXPECT_EQ(in_memory<float>("a 1 2 3 4 5 6 7 8\nc 1 1,5 9\n2 3 4\ns", {}), expected);
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    settings::Settings settings;
};

// The settings of `args`, one by one.
settings::Settings polar() {
    settings::Settings s;
    s.polar = true;
    return s;
}
settings::Settings engineering_digits() {
    settings::Settings s;
    s.engineering = true;
    s.digits = 4;
    return s;
}
settings::Settings doubles() {
    settings::Settings s;
    s.doubles = true;
    return s;
}

class InMemory : public testing::TestWithParam<Case> {};

TEST_P(InMemory, ADeterminantASystemAndARejectionAreThePipesBytes) {
    // a, then d and a key at its pause, then c with a rejected token whose
    // line goes with it.
    const std::string script =
        "a 1 2 3 4 5 6 7 8\n"
        "d 1 0 1 0 1 0  0 0 2 0 5 0  2 0 5 0 -1 0  6 0 -4 0 27 0 k\n"
        "c 1 1,5 9\n2 3 4\ns";
    testing_support::RunOptions options;
    options.args = GetParam().args;
    const testing_support::Finished piped = testing_support::run_piped(script, options);
    ASSERT_EQ(piped.exit_code, 0) << piped.err;
    const std::string memory = GetParam().settings.doubles ? in_memory<double>(script, GetParam().settings)
                                                           : in_memory<float>(script, GetParam().settings);
    EXPECT_EQ(kStart + memory, piped.out);
    EXPECT_NE(memory.find("¡NUMERO INVALIDO!"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Options, InMemory,
                         testing::Values(Case{"None", {}, {}}, Case{"Polar", {"-p"}, polar()},
                                         Case{"EngineeringDigits", {"-e", "-d", "4"}, engineering_digits()},
                                         Case{"Double", {"--double"}, doubles()}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
