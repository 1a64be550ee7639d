// Whole runs of the calculator through pipes, compared byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace {

using testing_support::Finished;
using testing_support::run_piped;

const std::string kOptionList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
    "d)Resolucion de un sistema de 3x3\ns)SALIR";
const std::string kStart =
    "\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n"
    "SELECCIONE LA OPERACION DESEADA:\n\n" + kOptionList;
const std::string kInvalid = "\n\t¡OPCION INVALIDA!\n\nDEBE SELECCIONAR UNA OPCION:\n\n" + kOptionList;
const std::string kHeader = "\n\t\t     Parte Real    Imaginaria\n";
// Returns the answer to a rejected number: it names the value to type again.
std::string rejected(const std::string& value) {
    return "\n\t¡NUMERO INVALIDO!\nEscriba de nuevo desde " + value + ":\n";
}

// Returns the answer to a rejected token with --extra: it quotes the token
// and says why, then names the value to type again.
std::string explained(const std::string& token, const std::string& reason, const std::string& value) {
    return "\n\t¡NUMERO INVALIDO! \"" + token + "\": " + reason + "\nEscriba de nuevo desde " + value + ":\n";
}

// Returns the report of input that ended before `missing` came.
std::string input_ended(const std::string& missing) {
    return "detcomplejos: la entrada termino antes de completar los datos de la operacion (falta " + missing + ")\n";
}

const std::string kRejected = rejected("la parte imaginaria del numerador");

const std::string kDivisionPrompts =
    "\nDivision\nEscriba el numerador/dividendo:\nEscriba el denominador/divisor:\n";
const std::string kOptionA = "\na) Determinante 2x2.\nDe elementos por pares, (linea1, linea2, etc):\n";
const std::string kOptionB = "\nb) Determinante 3x3.\nDé los elementos por pares, (linea1, linea2, etc):\n";
const std::string kOptionD =
    "\nb) 3 ecuaciones con 3 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n";
const std::string kIndependentTerms = "\nDé los terminos independientes:\n";
const std::string kResults = "\t\t\t..........RESULTADOS...............\n";

// Returns the echo of a list whose parts are already written as "%3.3f,".
std::string echo(const std::string& reals, const std::string& imaginaries) {
    return " Reales=      (" + reals + ")\n Imaginarios= (" + imaginaries + ")\n";
}

// Returns a minors table.
std::string minors(const std::string& m11, const std::string& m12, const std::string& m13) {
    return kHeader + "cofactor 11:\t\t" + m11 + " j\ncofactor 12:\t\t" + m12 + " j\ncofactor 13:\t\t" + m13 +
           " j\n";
}

// Returns a determinant block: header and line.
std::string determinant(const std::string& label, const std::string& parts) {
    return kHeader + label + "=\t\t" + parts + " j\n";
}

// Expects a run that ends well and shows `expected` after the start-up screen.
void expect_session(const std::string& input, const std::string& expected) {
    const Finished f = run_piped(input);
    EXPECT_EQ(f.out, kStart + expected) << "input: " << input;
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.exit_code, 0);
}

struct Case {
    const char* name;
    std::string input;
    std::string expected;  // after the start-up screen
};

// ---------------------------------------------------------------------------
// Key loop and menu.

TEST(KeyLoop, SAsFirstKeyEndsWithNothingAfterTheMenu) { expect_session("s", ""); }

TEST(KeyLoop, EndOfInputAtTheKeyPromptEndsLikeS) {
    expect_session("", "");
    expect_session("\n \t\r\n", "");
}

// A script saved with UTF-8's byte-order mark starts with its first key;
// anywhere else the mark is a character, an invalid key.
TEST(KeyLoop, AByteOrderMarkBeforeTheScriptIsNoKey) {
    expect_session("\xEF\xBB\xBF" "c 1 2 3 4 s", kDivisionPrompts + "Division = 0.44   0.08 j");
    expect_session("\xEF\xBB\xBF\xEF\xBB\xBF" "s", kInvalid);
}

TEST(KeyLoop, InvalidKeysAreEachAnsweredOnce) {
    // Upper case, a digit, Esc, a control code, NUL and a multi-byte character.
    expect_session("S A 1 \x1b \x03 ñ", kInvalid + kInvalid + kInvalid + kInvalid + kInvalid + kInvalid);
    expect_session(std::string("x\0s", 3), kInvalid + kInvalid);
}

TEST(KeyLoop, KeysMayShareALineOrStandOnTheirOwn) {
    expect_session("xyz s ignored", kInvalid + kInvalid + kInvalid);
    expect_session("x\ny\r\nz\n\ns\n", kInvalid + kInvalid + kInvalid);
}

// ---------------------------------------------------------------------------
// Option c.

class Division : public testing::TestWithParam<Case> {};

TEST_P(Division, ShowsTheQuotient) { expect_session(GetParam().input, GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Division,
    testing::Values(
        Case{"OneAndTwoOverThreeAndFour", "c 1 2 3 4 s", kDivisionPrompts + "Division = 0.44   0.08 j"},
        Case{"ByOneIsTheDividendRounded", "c\n12.3456 -7.891\n1 0\ns",
             kDivisionPrompts + "Division = 12.35   -7.89 j"},
        Case{"WidthThreeIsAMinimum", "c 123456.5 0.001 1 0 s", kDivisionPrompts + "Division = 123456.50   0.00 j"},
        Case{"NegativeZeroKeepsItsSign", "c -0 -0 1 0 s", kDivisionPrompts + "Division = -0.00   0.00 j"},
        Case{"ZeroDivisorIsAnswered", "c 1 2 0 -0 s", kDivisionPrompts + "Division = ¡DIVISOR NULO!"},
        Case{"NextKeyAnswerStartsOnItsOwnLine", "c 1 2 3 4 x s",
             kDivisionPrompts + "Division = 0.44   0.08 j" + kInvalid},
        Case{"TwoInARow", "c 1 2 3 4 c 2 0 4 0 s",
             kDivisionPrompts + "Division = 0.44   0.08 j" + kDivisionPrompts + "Division = 0.50   0.00 j"}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Numeric input.

TEST(NumericInput, AcceptsEveryFormOfTheGrammar) {
    // +1, .5, 5., exponents of both cases and signs: (1 + 0.5j) / (5 - 0.25j).
    expect_session("c +1 .5 5. -25e-2 s", kDivisionPrompts + "Division = 0.19   0.11 j");
    expect_session("c 1E1 2e+0 10 0 s", kDivisionPrompts + "Division = 1.00   0.20 j");
}

TEST(NumericInput, TooSmallForAFloatIsZero) {
    expect_session("c 1e-60 -1e-99999 1 0 s", kDivisionPrompts + "Division = 0.00   -0.00 j");
}

class RejectedToken : public testing::TestWithParam<const char*> {};

// The rejected value is typed again; the rest of its line is dropped and the
// value read before it is kept.
TEST_P(RejectedToken, IsAnsweredAndReadAgainFromTheNextLine) {
    const std::string input = std::string("c 1 ") + GetParam() + " 99 99\n2 3 4 s";
    expect_session(input, "\nDivision\nEscriba el numerador/dividendo:\n" + kRejected +
                              "Escriba el denominador/divisor:\nDivision = 0.44   0.08 j");
}

INSTANTIATE_TEST_SUITE_P(NoNumbers, RejectedToken,
                         testing::Values("abc", "3,5", "4kj", "1.5.2", "nan", "inf", "-inf", "0x10", "1e99",
                                         "-3.5e38", "e5", ".", "-", "+.e1", "1e", "1e+", "1--", "1..", "１"));

TEST(NumericInput, RejectedTokenAtTheEndOfALineDropsNothingMore) {
    expect_session("c 1 abc\n2 3 4 s", "\nDivision\nEscriba el numerador/dividendo:\n" + kRejected +
                                           "Escriba el denominador/divisor:\nDivision = 0.44   0.08 j");
}

TEST(NumericInput, OverlongTokenIsRejected) {
    const std::string digits(5000, '1');
    expect_session("c 1 " + digits + " 5\n2 3 4 s", "\nDivision\nEscriba el numerador/dividendo:\n" +
                                                        kRejected +
                                                        "Escriba el denominador/divisor:\nDivision = 0.44   0.08 j");
    // 4096 characters are still a number: 4095 zeros and a 1 after the point.
    std::string longest(4096, '0');
    longest.front() = '.';
    longest.back() = '1';
    expect_session("c 1 " + longest + " 1 0 s", kDivisionPrompts + "Division = 1.00   0.00 j");
}

TEST(NumericInput, EndOfInputInsideAnOperationNamesTheMissingValue) {
    const std::string nine_elements = " 1 0 1 0 1 0  0 0 2 0 5 0  2 0 5 0 -1 0";
    const struct {
        std::string input, missing;
    } cases[] = {
        {"c", "la parte real del numerador"},
        {"c 1 2 3", "la parte imaginaria del denominador"},
        {"c 1 abc", "la parte imaginaria del numerador"},
        {"c 1 abc 2 3 4", "la parte imaginaria del numerador"},  // the rest of the line went with abc
        {"a 1 2 3", "la parte imaginaria del elemento (1,2)"},
        {"a 1 2 3 4 5 6", "la parte real del elemento (2,2)"},
        {"b 1", "la parte imaginaria del elemento (1,1)"},
        {"b 1 0 2 0 3 0 4 0 5 0 6 0 7", "la parte imaginaria del elemento (3,1)"},
        {"d 1 0", "la parte real del elemento (1,2)"},
        {"d" + nine_elements + " 6 0 -4", "la parte imaginaria del termino independiente 2"},
    };
    for (const auto& c : cases) {
        const Finished f = run_piped(c.input);
        EXPECT_EQ(f.err, input_ended(c.missing)) << c.input;
        EXPECT_EQ(f.exit_code, 1) << c.input;
        EXPECT_EQ(f.out.substr(0, kStart.size()), kStart) << c.input;
    }
}

TEST(NumericInput, RejectionNamesTheValueToTypeAgain) {
    // Element (2,1) of a 2x2 matrix, its real part: the values before it stay.
    expect_session("a 1 0 2 0 x 9 9\n3 0 4 0 s",
                   kOptionA + rejected("la parte real del elemento (2,1)") +
                       echo("1.000,2.000,3.000,4.000,", "0.000,0.000,0.000,0.000,") +
                       determinant("Determinante", " -2.00      0.00"));
    // Element (2,3) of a 3x3 matrix, its imaginary part.
    const Finished b = run_piped("b 1 0 0 0 0 0  0 0 1 0 0 1e99 9\n0 0 0 0 0 1 0 s");
    EXPECT_NE(b.out.find(kOptionB + rejected("la parte imaginaria del elemento (2,3)") + " Reales="), std::string::npos);
    // The dividend's real part and the divisor's imaginary part.
    expect_session("c 1,5 2\n1 2 3 4kk\n4 s",
                   kDivisionPrompts.substr(0, kDivisionPrompts.find("Escriba el denominador")) +
                       rejected("la parte real del numerador") + "Escriba el denominador/divisor:\n" +
                       rejected("la parte imaginaria del denominador") + "Division = 0.44   0.08 j");
    // An independent term of option d.
    const Finished d = run_piped("d 1 0 1 0 1 0  0 0 2 0 5 0  2 0 5 0 -1 0  6 0 -4 O\n0 27 0 k s");
    EXPECT_NE(d.out.find(kIndependentTerms + rejected("la parte imaginaria del termino independiente 2") +
                         kHeader + "cofactor 11:"),
              std::string::npos);
    EXPECT_TRUE(d.out.ends_with("\nVariable 3 = \t\t-2.00 \t  -0.00 j\n"));
}

// ---------------------------------------------------------------------------
// List entry and option a.

const std::string kFourValues = "1 2  3 -4  0.5 0  -1 -1";
const std::string kFourValuesEcho = echo("1.000,3.000,0.500,-1.000,", "2.000,-4.000,0.000,-1.000,");

TEST(ListEntry, LineBreaksFallAnywhere) {
    const std::string expected = kOptionA + kFourValuesEcho + determinant("Determinante", " -0.50     -1.00");
    for (const char* layout : {"a 1 2 3 -4 0.5 0 -1 -1 s",            // one line
                               "a\n1 2\n3 -4\n0.5 0\n-1 -1\ns",       // a pair a line
                               "a\n1\n2\n3\n-4\n0.5\n0\n-1\n-1\ns",   // a number a line
                               "a\n\n1 2\n\n\n3\t-4\r\n0.5 0\n \n-1 -1\n\ns"})  // blank lines
        expect_session(layout, expected);
}

class TwoByTwo : public testing::TestWithParam<Case> {};

TEST_P(TwoByTwo, ShowsTheEchoAndTheDeterminant) { expect_session(GetParam().input, kOptionA + GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoByTwo,
    testing::Values(
        Case{"ComplexMatrix", "a 1 1 2 0 3 0 4 -1 s",
             echo("1.000,2.000,3.000,4.000,", "1.000,0.000,0.000,-1.000,") +
                 determinant("Determinante", " -1.00      3.00")},
        Case{"Identity", "a 1 0 0 0 0 0 1 0 s",
             echo("1.000,0.000,0.000,1.000,", "0.000,0.000,0.000,0.000,") +
                 determinant("Determinante", "  1.00      0.00")},
        Case{"WideValuesPrintInFull", "a -12.5 0 0 0 0 0 2 0 s",
             echo("-12.500,0.000,0.000,2.000,", "0.000,0.000,0.000,0.000,") +
                 determinant("Determinante", "-25.00      0.00")},
        Case{"EchoShowsTheStoredFloats", "a 0.1 16777217 0 0 0 0 1 0 s",
             echo("0.100,0.000,0.000,1.000,", "16777216.000,0.000,0.000,0.000,") +
                 determinant("Determinante", "  0.10    16777216.00")},
        Case{"SignedZeros", "a -0 0 0 -0 0 1 1 0 s",
             echo("-0.000,0.000,0.000,1.000,", "0.000,-0.000,1.000,0.000,") +
                 determinant("Determinante", " -0.00      0.00")},
        // (2^60 - 1) - 2^60 is -1 with a 64-bit significand, 0 with 53 or 24.
        Case{"NeedsA64BitSignificand", "a 1073741824 1 1073741824 0 1073741824 0 1073741824 1 s",
             echo("1073741824.000,1073741824.000,1073741824.000,1073741824.000,", "1.000,0.000,0.000,1.000,") +
                 determinant("Determinante", " -1.00    2147483648.00")}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Option b.

class ThreeByThree : public testing::TestWithParam<Case> {};

TEST_P(ThreeByThree, ShowsTheEchoTheMinorsAndTheDeterminant) {
    expect_session(GetParam().input, kOptionB + GetParam().expected);
}

const std::string kZeros9 = "0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,";

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeByThree,
    testing::Values(
        Case{"PermutationMinorsCarryNoSign", "b 0 0 1 0 0 0  1 0 0 0 0 0  0 0 0 0 1 0 s",
             echo("0.000,1.000,0.000,1.000,0.000,0.000,0.000,0.000,1.000,", kZeros9) +
                 minors("  0.00     0.000", "  1.00     0.000", "  0.00     0.000") +
                 determinant("Determinante", " -1.00      0.00")},
        Case{"Diagonal", "b 2 0 0 0 0 0  0 0 3 0 0 0  0 0 0 0 4 0 s",
             echo("2.000,0.000,0.000,0.000,3.000,0.000,0.000,0.000,4.000,", kZeros9) +
                 minors(" 12.00     0.000", "  0.00     0.000", "  0.00     0.000") +
                 determinant("Determinante", " 24.00      0.00")},
        Case{"ImaginaryFirstRow", "b 0 1 0 0 0 0  0 0 1 0 0 0  0 0 0 0 1 0 s",
             echo("0.000,0.000,0.000,0.000,1.000,0.000,0.000,0.000,1.000,",
                  "1.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,") +
                 minors("  1.00     0.000", "  0.00     0.000", "  0.00     0.000") +
                 determinant("Determinante", "  0.00      1.00")},
        Case{"NegativeZeroMinor", "b 1 0 0 0 0 0  0 0 -1 0 0 0  0 0 0 0 -1 0 s",
             echo("1.000,0.000,0.000,0.000,-1.000,0.000,0.000,0.000,-1.000,", kZeros9) +
                 minors("  1.00    -0.000", "  0.00     0.000", "  0.00     0.000") +
                 determinant("Determinante", "  1.00      0.00")},
        // M1 = 4097 * 4097 = 16785409 is stored as 16785408; the expansion
        // uses the stored minor: 16785408 - 4096 * 4097 = 4096, not 4097.
        Case{"ExpansionUsesTheStoredMinors", "b 1 0 1 0 0 0  4096 0 4097 0 0 0  0 0 0 0 4097 0 s",
             echo("1.000,1.000,0.000,4096.000,4097.000,0.000,0.000,0.000,4097.000,", kZeros9) +
                 minors("16785408.00     0.000", "16781312.00     0.000", "  0.00     0.000") +
                 determinant("Determinante", "4096.00      0.00")},
        Case{"ComplexMatrix", "b 1 1 2 0 0 0  0 0 1 0 0 -1  1 0 0 0 1 0 s",
             echo("1.000,2.000,0.000,0.000,1.000,0.000,1.000,0.000,1.000,",
                  "1.000,0.000,0.000,0.000,0.000,-1.000,0.000,0.000,0.000,") +
                 minors("  1.00     0.000", "  0.00     1.000", " -1.00     0.000") +
                 determinant("Determinante", "  1.00     -1.00")}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Option d.

const std::string kRealSystem = "d 1 0 1 0 1 0  0 0 2 0 5 0  2 0 5 0 -1 0  6 0 -4 0 27 0";
const std::string kRealSystemBlocks =
    kOptionD + echo("1.000,1.000,1.000,0.000,2.000,5.000,2.000,5.000,-1.000,", kZeros9) + kIndependentTerms +
    minors("-27.00     0.000", "-10.00     0.000", " -4.00     0.000") + determinant("Determinante", "-21.00      0.00") +
    minors("-27.00     0.000", "-131.00    -0.000", "-74.00     0.000") +
    determinant("Determinante 1", "-105.00      0.00") +
    minors("-131.00    -0.000", "-10.00     0.000", "  8.00     0.000") +
    determinant("Determinante 2", "-63.00      0.00") +
    minors(" 74.00     0.000", "  8.00     0.000", " -4.00     0.000") +
    determinant("Determinante 3", " 42.00      0.00");
const std::string kRealSystemResults = kResults + kHeader + "\nVariable 1 = \t\t5.00 \t  0.00 j\n" +
                                       "\nVariable 2 = \t\t3.00 \t  0.00 j\n" +
                                       "\nVariable 3 = \t\t-2.00 \t  -0.00 j\n";

TEST(Cramer, RealSystem) { expect_session(kRealSystem + " k s", kRealSystemBlocks + kRealSystemResults); }

TEST(Cramer, ComplexSystem) {
    const std::string input = "d 1 1 2 0 0 0  0 0 1 0 0 -1  1 0 0 0 1 0  1 3 -1 -1 3 -1 x s";
    const std::string expected =
        kOptionD +
        echo("1.000,2.000,0.000,0.000,1.000,0.000,1.000,0.000,1.000,",
             "1.000,0.000,0.000,0.000,0.000,-1.000,0.000,0.000,0.000,") +
        kIndependentTerms + minors("  1.00     0.000", "  0.00     1.000", " -1.00     0.000") +
        determinant("Determinante", "  1.00     -1.00") +
        minors("  1.00     0.000", "  0.00     2.000", " -3.00     1.000") +
        determinant("Determinante 1", "  1.00     -1.00") +
        minors("  0.00     2.000", "  0.00     1.000", "  1.00     1.000") +
        determinant("Determinante 2", "  1.00      1.00") +
        minors("  3.00    -1.000", "  1.00     1.000", " -1.00     0.000") +
        determinant("Determinante 3", "  1.00     -3.00") + kResults + kHeader +
        "\nVariable 1 = \t\t1.00 \t  0.00 j\n\nVariable 2 = \t\t0.00 \t  1.00 j\n" +
        "\nVariable 3 = \t\t2.00 \t  -1.00 j\n";
    expect_session(input, expected);
}

TEST(Cramer, SAtThePauseOnlyReleasesTheResults) {
    expect_session(kRealSystem + " s s", kRealSystemBlocks + kRealSystemResults);
    expect_session(kRealSystem + " s x s", kRealSystemBlocks + kRealSystemResults + kInvalid);
}

TEST(Cramer, EndOfInputAtThePauseReleasesTheResultsAndEndsTheRun) {
    expect_session(kRealSystem, kRealSystemBlocks + kRealSystemResults);
}

TEST(Cramer, SingularSystemHasNoUniqueSolution) {
    // Rows 1 and 2 equal: every determinant block is still shown.
    const std::string input = "d 1 0 2 0 3 0  1 0 2 0 3 0  0 0 1 0 1 0  1 0 2 0 3 0 k s";
    const Finished f = run_piped(input);
    EXPECT_EQ(f.exit_code, 0);
    const std::string tail = "Determinante 3=\t\t -1.00      0.00 j\n" + kResults + "\n\t¡SISTEMA SIN SOLUCION UNICA!\n";
    ASSERT_GE(f.out.size(), tail.size());
    EXPECT_EQ(f.out.substr(f.out.size() - tail.size()), tail);
    EXPECT_NE(f.out.find("Determinante=\t\t  0.00      0.00 j\n"), std::string::npos);
}

TEST(Cramer, AllZeroSystem) {
    const std::string zeros = " 0 0 0 0 0 0  0 0 0 0 0 0  0 0 0 0 0 0  0 0 0 0 0 0";
    const std::string zero_minors = minors("  0.00     0.000", "  0.00     0.000", "  0.00     0.000");
    expect_session("d" + zeros + " k s",
                   kOptionD + echo(kZeros9, kZeros9) + kIndependentTerms + zero_minors +
                       determinant("Determinante", "  0.00      0.00") + zero_minors +
                       determinant("Determinante 1", "  0.00      0.00") + zero_minors +
                       determinant("Determinante 2", "  0.00      0.00") + zero_minors +
                       determinant("Determinante 3", "  0.00      0.00") + kResults +
                       "\n\t¡SISTEMA SIN SOLUCION UNICA!\n");
}

// ---------------------------------------------------------------------------
// Results beyond the float range, and below its normal part: the same bytes
// on every architecture.

const std::string k1e30 = "1000000015047466219876688855040.000,";

TEST(Extremes, OverflowIsInfinity) {
    expect_session("a 1e30 0 0 0 0 0 1e30 0 s", kOptionA + echo(k1e30 + "0.000,0.000," + k1e30, "0.000,0.000,0.000,0.000,") +
                                                  determinant("Determinante", "   inf      0.00"));
    expect_session("c 1e30 1e30 1e-30 1e-30 s", kDivisionPrompts + "Division = inf   0.00 j");
    expect_session("c 1e-38 -1e-38 1e30 0 s", kDivisionPrompts + "Division = 0.00   -0.00 j");
}

TEST(Extremes, ZeroTimesAnInfiniteMinorIsMinusNan) {
    expect_session("b 0 0 0 0 0 0  0 0 1e30 0 0 0  0 0 0 0 1e30 0 s",
                   kOptionB + echo("0.000,0.000,0.000,0.000," + k1e30 + "0.000,0.000,0.000," + k1e30, kZeros9) +
                       minors("   inf     0.000", "  0.00     0.000", "  0.00     0.000") +
                       determinant("Determinante", "  -nan      -nan"));
}

TEST(Extremes, AnInfiniteDeterminantGivesMinusNanUnknowns) {
    const Finished f = run_piped("d 1e30 0 0 0 0 0  0 0 1e30 0 0 0  0 0 0 0 1 0  1 0 1 0 1 0 k s");
    EXPECT_TRUE(f.out.ends_with(kResults + kHeader + "\nVariable 1 = \t\t-nan \t  -nan j\n" +
                                "\nVariable 2 = \t\t-nan \t  -nan j\n\nVariable 3 = \t\t-nan \t  -nan j\n"))
        << f.out;
    EXPECT_NE(f.out.find("Determinante=\t\t   inf      0.00 j\n"), std::string::npos);
    EXPECT_EQ(f.exit_code, 0);
}

TEST(Extremes, SubnormalMinorIsKept) {
    // M1 = 2^-64 * 2^-64 = 2^-128 is stored as a subnormal float, not as 0:
    // the expansion by 2^127 shows 0.50.
    expect_session("b 1.7014118e38 0 0 0 0 0  0 0 5.421010862e-20 0 0 0  0 0 0 0 5.421010862e-20 0 s",
                   kOptionB + echo("170141183460469231731687303715884105728.000,0.000,0.000,0.000,0.000,0.000,"
                                   "0.000,0.000,0.000,",
                                   kZeros9) +
                       minors("  0.00     0.000", "  0.00     0.000", "  0.00     0.000") +
                       determinant("Determinante", "  0.50      0.00"));
}

// ---------------------------------------------------------------------------
// A long session: the working storage lives on from one operation to the next.

TEST(Session, OperationsAndInvalidKeysMixed) {
    std::string input, expected;
    auto add = [&](const std::string& in, const std::string& out) {
        input += in + "\n";
        expected += out;
    };
    for (int round = 0; round < 3; ++round) {
        add("b 2 0 0 0 0 0  0 0 3 0 0 0  0 0 0 0 4 0",
            kOptionB + echo("2.000,0.000,0.000,0.000,3.000,0.000,0.000,0.000,4.000,", kZeros9) +
                minors(" 12.00     0.000", "  0.00     0.000", "  0.00     0.000") +
                determinant("Determinante", " 24.00      0.00"));
        add("a 1 1 2 0 3 0 4 -1", kOptionA + echo("1.000,2.000,3.000,4.000,", "1.000,0.000,0.000,-1.000,") +
                                      determinant("Determinante", " -1.00      3.00"));
        add("Q", kInvalid);
        add("c 1 2 3 4", kDivisionPrompts + "Division = 0.44   0.08 j");
        add(kRealSystem + " k", kRealSystemBlocks + kRealSystemResults);
        add("c 1 2 0 0", kDivisionPrompts + "Division = ¡DIVISOR NULO!");
    }
    expect_session(input + "s", expected);
}

// ---------------------------------------------------------------------------
// Command line.

struct Usage {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string first_line;
};

class CommandLine : public testing::TestWithParam<Usage> {};

// The answer goes to standard output alone, and the calculator does not start.
TEST_P(CommandLine, AnswersAnOptionAndEnds) {
    testing_support::RunOptions options;
    options.args = GetParam().args;
    options.env = testing_support::test_environment(GetParam().env);
    const Finished f = run_piped("c 1 2 3 4 s", options);
    EXPECT_EQ(f.out.substr(0, f.out.find('\n') + 1), GetParam().first_line);
    EXPECT_EQ(f.out.find("OPERACIONES"), std::string::npos);
    EXPECT_TRUE(f.out.ends_with("\n"));
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.exit_code, 0);
}

const std::string kHelp = "Usage: detcomplejos [OPTION]...\n";
const std::string kAyuda = "Uso: detcomplejos [OPCIÓN]...\n";

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    testing::Values(Usage{"Help", {"--help"}, {}, kHelp}, Usage{"ShortHelp", {"-h"}, {}, kHelp},
                    Usage{"Version", {"--version"}, {}, "detcomplejos 1.0.0\n"},
                    Usage{"OnlyTheFirstArgumentCounts", {"--version", "--help"}, {}, "detcomplejos 1.0.0\n"},
                    Usage{"SpanishFromLcAll", {"--help"}, {"LC_ALL=es_ES.UTF-8"}, kAyuda},
                    Usage{"LcAllBeforeTheRest", {"--help"}, {"LC_ALL=C.UTF-8", "LANG=es_ES.UTF-8"}, kHelp},
                    Usage{"SpanishFromLcMessages", {"--help"}, {"LC_ALL=", "LC_MESSAGES=es_MX", "LANG=en_GB"}, kAyuda},
                    Usage{"SpanishFromLang", {"--version"}, {"LC_ALL=", "LANG=es"}, "detcomplejos 1.0.0\n"},
                    Usage{"OtherLanguagesGetEnglish", {"-h"}, {"LC_ALL=", "LANG=est_EE.UTF-8"}, kHelp}),
    [](const auto& info) { return info.param.name; });

TEST(CommandLine, HelpTellsTheKeysScriptsAndTheManualPage) {
    testing_support::RunOptions options;
    options.args = {"--help"};
    const std::string out = run_piped("", options).out;
    for (const char* part : {"  a  determinant of a 2x2", "  s  end of the run", "| detcomplejos\n", "man detcomplejos",
                             "man ./doc/detcomplejos.1", "detcomplejos.txt"})
        EXPECT_NE(out.find(part), std::string::npos) << part;
    options.args = {"--version"};
    EXPECT_NE(run_piped("", options).out.find("MIT License"), std::string::npos);
    options.args = {"--version"};
    options.env = testing_support::test_environment({"LC_ALL=es_ES.UTF-8"});
    EXPECT_NE(run_piped("", options).out.find("Licencia MIT"), std::string::npos);
}

// A command line the program cannot take gets one line on standard error
// and status 2, and nothing starts; "--" ends the options.
TEST(CommandLine, BadArgumentsAreRefused) {
    const struct {
        std::vector<std::string> args;
        std::string env, err;
    } cases[] = {
        {{"--helpx"}, "", "unknown option '--helpx'"},
        {{"-pq"}, "", "unknown option '-q'"},
        {{"--polar=yes"}, "", "option '--polar' doesn't allow an argument"},
        {{"--ext=1", "-p"}, "", "option '--extra' doesn't allow an argument"},
        {{"--version=2"}, "LC_ALL=es_ES.UTF-8", "la opción «--version» no admite ningún valor"},
        {{"x", "--help"}, "", "unexpected argument 'x'"},
        {{"-"}, "", "unexpected argument '-'"},
        {{"--", "-p"}, "", "unexpected argument '-p'"},
        {{"-d"}, "", "option '-d' needs a number of digits, from 1 to 9"},
        {{"--digits"}, "", "option '--digits' needs a number of digits, from 1 to 9"},
        {{"-d", "0"}, "", "invalid number of digits: '0' (from 1 to 9, or to 17 with --double)"},
        {{"--digits=10"}, "", "invalid number of digits: '10' (from 1 to 9, or to 17 with --double)"},
        {{"-d4x"}, "", "invalid number of digits: '4x' (from 1 to 9, or to 17 with --double)"},
        {{"-x", "--bad"}, "LC_ALL=es_ES.UTF-8", "opción desconocida «--bad»"},
        {{"-d", "12"}, "LC_ALL=es_AR.UTF-8", "número de cifras no válido: «12» (de 1 a 9, o a 17 con --double)"},
        {{"--double", "-d", "18"}, "", "invalid number of digits: '18' (from 1 to 9, or to 17 with --double)"},
        {{"--double=1"}, "", "option '--double' doesn't allow an argument"},
        {{"--d=3"}, "", "ambiguous option '--d' (--digits, --double)"},
        {{"--columns=39"}, "", "invalid number of columns: '39' (from 40 to 250)"},
        // What would reach the terminal as a control shows as "?".
        {{"--\x1b[2J\x1b]0;title\a"}, "", "unknown option '--?[2J?]0;title?'"},
        {{"-d", "\x7f" "1m"}, "", "invalid number of digits: '?1m' (from 1 to 9, or to 17 with --double)"},
        {{"x\r"}, "LC_ALL=es_ES.UTF-8", "argumento de más: «x?»"},
    };
    for (const auto& c : cases) {
        testing_support::RunOptions options;
        options.args = c.args;
        if (!c.env.empty()) options.env = testing_support::test_environment({c.env});
        const Finished f = run_piped("c 1 2 3 4 s", options);
        const bool spanish = !c.env.empty();
        EXPECT_EQ(f.err, "detcomplejos: " + c.err +
                             (spanish ? "; pruebe «detcomplejos --help»\n" : "; try 'detcomplejos --help'\n"))
            << c.args[0];
        EXPECT_EQ(f.out, "") << c.args[0];
        EXPECT_EQ(f.exit_code, 2) << c.args[0];
    }
    testing_support::RunOptions options;
    options.args = {"--"};
    EXPECT_EQ(run_piped("c 1 2 3 4 s", options).out, kStart + kDivisionPrompts + "Division = 0.44   0.08 j");
}

// DETCOMPLEJOS_OPTIONS holds options taken before the command line's: each
// case runs as the command line `same` does without it, byte for byte.
TEST(CommandLine, TheVariablesOptionsComeBeforeTheCommandLines) {
    const struct {
        std::string variable;
        std::vector<std::string> args, same;
    } cases[] = {
        {"-x -p -e", {}, {"-x", "-p", "-e"}},
        {" \t-px  --eng\t", {}, {"-p", "-x", "-e"}},
        {"-d 3", {}, {"-d", "3"}},
        {"-d 3 -p", {"-d", "5"}, {"-p", "-d", "5"}},   // the last --digits counts
        {"--digits=5", {"-d4"}, {"-d4"}},
        {"-d 12", {"--double"}, {"--double", "-d", "12"}},
        {"--double", {"-d", "12"}, {"--double", "-d", "12"}},
        {"", {"-p"}, {"-p"}},
        {"  ", {}, {}},
        {"-p -x", {"--no-env"}, {}},
        {"--foo", {"-d", "4", "--no-env"}, {"-d", "4"}},  // even a bad one
        {"--foo", {"--no-e", "-x"}, {"-x"}},
        {"--no-env -p", {}, {"-p"}},
        {"-p", {"--help"}, {"--help"}},
        {"--columns=100 -p", {"--columns=60"}, {"-p", "--columns=60"}},
        // Double quotes keep a blank in a word, and go.
        {"\"-x\" -\"p\"\"\"", {}, {"-x", "-p"}},
        {"-x \"--report=/tmp/detcomplejos quoted variable.md\"", {}, {"-x", "--report=/tmp/detcomplejos quoted variable.md"}},
    };
    const std::string input = "c 1 0 3 0 a 1 2 3 4 5 6 7 8 s";
    for (const auto& c : cases) {
        testing_support::RunOptions with_variable;
        with_variable.args = c.args;
        with_variable.env = testing_support::test_environment({"DETCOMPLEJOS_OPTIONS=" + c.variable});
        testing_support::RunOptions without;
        without.args = c.same;
        const Finished f = run_piped(input, with_variable), expected = run_piped(input, without);
        const std::string what = "DETCOMPLEJOS_OPTIONS='" + c.variable + "' " + testing::PrintToString(c.args);
        EXPECT_EQ(f.out, expected.out) << what;
        EXPECT_EQ(f.err, "") << what;
        EXPECT_EQ(f.exit_code, 0) << what;
    }
    std::filesystem::remove("/tmp/detcomplejos quoted variable.md");
}

// A bad option in the variable is reported naming it, as the command line's
// are, with status 2; the command line, read first, is reported first.
TEST(CommandLine, BadOptionsInTheVariableAreRefusedNamingIt) {
    const struct {
        std::string variable;
        std::vector<std::string> args;
        std::string locale, err;
    } cases[] = {
        {"--foo", {}, "", "DETCOMPLEJOS_OPTIONS: unknown option '--foo'"},
        {"-p -q", {"-x"}, "", "DETCOMPLEJOS_OPTIONS: unknown option '-q'"},
        {"--polar=1", {}, "", "DETCOMPLEJOS_OPTIONS: option '--polar' doesn't allow an argument"},
        {"-d", {"-p"}, "", "DETCOMPLEJOS_OPTIONS: option '-d' needs a number of digits, from 1 to 9"},
        {"-d 0", {"-d", "4"}, "", "DETCOMPLEJOS_OPTIONS: invalid number of digits: '0' (from 1 to 9, or to 17 with --double)"},
        {"-d 12", {"-p"}, "", "DETCOMPLEJOS_OPTIONS: invalid number of digits: '12' (from 1 to 9, or to 17 with --double)"},
        {"-p", {"-d", "12"}, "", "invalid number of digits: '12' (from 1 to 9, or to 17 with --double)"},
        {"-p x", {}, "", "DETCOMPLEJOS_OPTIONS: unexpected argument 'x'"},
        {"-- -p", {}, "", "DETCOMPLEJOS_OPTIONS: unexpected argument '-p'"},
        {"--foo", {"--bar"}, "", "unknown option '--bar'"},
        {"--bad", {}, "LC_ALL=es_ES.UTF-8", "DETCOMPLEJOS_OPTIONS: opción desconocida «--bad»"},
        {"--d=3", {}, "", "DETCOMPLEJOS_OPTIONS: ambiguous option '--d' (--digits, --double)"},
        {"-x --help", {}, "", "DETCOMPLEJOS_OPTIONS: '--help' is for the command line only"},
        {"--version", {"-p"}, "LC_ALL=es_ES.UTF-8", "DETCOMPLEJOS_OPTIONS: «--version» solo vale en la línea de órdenes"},
        {"-p \x1b[31m", {}, "", "DETCOMPLEJOS_OPTIONS: unexpected argument '?[31m'"},
        {"-x \"--report=a b", {}, "", "DETCOMPLEJOS_OPTIONS: a quote is left open in '-x \"--report=a b'"},
        {"-p\"", {}, "LC_ALL=es_ES.UTF-8", "DETCOMPLEJOS_OPTIONS: falta la comilla que cierra «-p\"»"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> env = {"DETCOMPLEJOS_OPTIONS=" + c.variable};
        if (!c.locale.empty()) env.push_back(c.locale);
        testing_support::RunOptions options;
        options.args = c.args;
        options.env = testing_support::test_environment(env);
        const Finished f = run_piped("c 1 2 3 4 s", options);
        const bool spanish = !c.locale.empty();
        EXPECT_EQ(f.err, "detcomplejos: " + c.err +
                             (spanish ? "; pruebe «detcomplejos --help»\n" : "; try 'detcomplejos --help'\n"))
            << c.variable;
        EXPECT_EQ(f.out, "") << c.variable;
        EXPECT_EQ(f.exit_code, 2) << c.variable;
    }
}

// A report that cannot be opened is refused before the start, its path
// shown with "?" for what would reach the terminal as a control.
TEST(CommandLine, AReportThatCannotBeOpenedIsRefused) {
    testing_support::RunOptions options;
    options.args = {"--report=/nonexistent/\x1b]0;x\a.md"};
    const Finished f = run_piped("c 1 2 3 4 s", options);
    // The system's reason follows: Windows calls such a name invalid.
    EXPECT_TRUE(f.err.starts_with("detcomplejos: no se puede abrir el informe /nonexistent/?]0;x?.md: ")) << f.err;
    EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << f.err;
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.exit_code, 2);
}

TEST(CommandLine, AFailedWriteIsReported) {
    for (const char* option : {"--help", "--version"}) {
        testing_support::RunOptions options;
        options.args = {option};
        options.output_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
        const Finished f = run_piped("", options);
        close(options.output_fd);
        EXPECT_EQ(f.exit_code, 1) << option;
        EXPECT_EQ(f.err, "detcomplejos: no se puede escribir la salida: No space left on device\n") << option;
    }
}

// ---------------------------------------------------------------------------
// Encodings.

TEST(Encoding, TextsFollowTheLocale) {
    const std::string utf8 = run_piped("x s", testing_support::test_environment({"LC_ALL=C"})).out;
    EXPECT_EQ(utf8, kStart + kInvalid) << "the C locale gets UTF-8";
}

TEST(Encoding, ASingleByteLocaleGetsItsOwnBytes) {
    char dir[] = "/tmp/detcomplejos-locale-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/es_ES.ISO-8859-1";
    const std::string make = "localedef -i es_ES -f ISO-8859-1 '" + path + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale here (Debian package locales)";
    }
    // An editor's byte-order mark before the script is no key here either.
    const Finished f = run_piped("\xEF\xBB\xBF" "x b", testing_support::test_environment(
                                                        {"LOCPATH=" + std::string(dir), "LC_ALL=es_ES.ISO-8859-1"}));
    // A script in UTF-16 is read so here too; the names' listing is in the
    // locale's bytes, µ as 0xB5.
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string_view("v C=100\xB5 v ? s")) utf16 += {c, '\0'};
    testing_support::RunOptions listing;
    listing.args = {"-x"};
    listing.env = testing_support::test_environment({"LOCPATH=" + std::string(dir), "LC_ALL=es_ES.ISO-8859-1"});
    const Finished listed = run_piped(utf16, listing);
    std::filesystem::remove_all(dir);
    EXPECT_NE(listed.out.find("\nC = 100\xB5 = 0.00   0.00 j\n"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.exit_code, 0);
    EXPECT_NE(f.out.find("\n\t\xA1OPCION INVALIDA!\n"), std::string::npos);
    EXPECT_EQ(f.out.find("OPCION INVALIDA"), f.out.rfind("OPCION INVALIDA")) << "one invalid key";
    EXPECT_NE(f.out.find("\nD\xE9 los elementos"), std::string::npos);
    EXPECT_EQ(f.out.find("\xC2"), std::string::npos) << "no UTF-8 left";
    EXPECT_EQ(f.exit_code, 1);
}

// ---------------------------------------------------------------------------
// Whole-value tokens, --polar and --digits.

// Expects a run with `args` that ends well and shows `expected` after the
// start-up screen (`start`).
void expect_session_with(std::vector<std::string> args, const std::string& input, const std::string& expected,
                         const std::string& start = kStart) {
    testing_support::RunOptions options;
    options.args = std::move(args);
    const Finished f = run_piped(input, options);
    EXPECT_EQ(f.out, start + expected) << "input: " << input;
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.exit_code, 0);
}

TEST(WholeValues, EveryFormGivesTheStoredPartsAndTheEchoShowsThem) {
    // 4+3j, -j6, 10∠0 and 5∠-90 (the example of an impedance matrix), then
    // 10∠30 and 2@60°, whose exact parts come out exact.
    expect_session("a 4+3j -j6 10∠0 5<-90 s",
                   kOptionA + echo("4.000,0.000,10.000,0.000,", "3.000,-6.000,0.000,-5.000,") +
                       determinant("Determinante", " 15.00     40.00"));
    expect_session("a 10∠30 2@60° 3-j 4j s",
                   kOptionA + echo("8.660,1.000,3.000,0.000,", "5.000,1.732,-1.000,4.000,") +
                       determinant("Determinante", "-24.73     30.44"));
    // A token as the pair it stands for, and the unit on an imaginary part.
    for (const char* input : {"c 3+4j 1-j s", "c 3 4j 1 -j s", "c 3 j4 1-j1 s", "c 3+4i 1 -1 s"})
        expect_session(input, kDivisionPrompts + "Division = -0.50   3.50 j");
    expect_session("c 1e3-2e+2j 4-j0 s", kDivisionPrompts + "Division = 250.00   -50.00 j");
}

TEST(WholeValues, AWholeValueWhereAnImaginaryPartIsExpectedIsRejected) {
    expect_session("c 3 3+4j 9\n4 1 0 s", kDivisionPrompts.substr(0, kDivisionPrompts.find("Escriba el denominador")) +
                                          rejected("la parte imaginaria del numerador") +
                                          "Escriba el denominador/divisor:\nDivision = 3.00   4.00 j");
    expect_session("c 10<30° 5∠ 2\n1 0 s", kDivisionPrompts + rejected("la parte real del denominador") +
                                                 "Division = 8.66   5.00 j");
}

TEST(Polar, ResultsGainMagnitudeAndAngleAlignedUnderTheHeader) {
    const std::string header = "\n\t\t     Parte Real    Imaginaria  Modulo    Angulo\n";
    // A block's columns take its widest number: -12.000 and -135.00 widen
    // the imaginary parts and the angles of the minors and the determinant
    // alike, and the echo's columns take the widest of their place.
    const std::string wider = "\n\t\t     Parte Real    Imaginaria   Modulo     Angulo\n";
    expect_session_with({"--polar"}, "b 2 0 0 0 0 0  0 0 3 0 0 0  0 0 0 0 -4 -4 c 1 2 3 4 s",
                        kOptionB +
                            echo("2.000,0.000,0.000,0.000,3.000,0.000,0.000,0.000,  -4.000,",
                                 "0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,  -4.000,") +
                            " Modulos=     (2.000,0.000,0.000,0.000,3.000,0.000,0.000,0.000,   5.657,)\n"
                            " Angulos=     (0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,-135.000,)\n" +
                            wider + "cofactor 11:\t\t-12.00    -12.000 j      16.97    -135.00°\n" +
                            "cofactor 12:\t\t  0.00      0.000 j       0.00       0.00°\n" +
                            "cofactor 13:\t\t  0.00      0.000 j       0.00       0.00°\n" + wider +
                            "Determinante=\t\t-24.00     -24.00 j      33.94    -135.00°\n" + kDivisionPrompts +
                            "Division = 0.44   0.08 j   0.45   10.30°");
    // The unknowns, and the edge of the angle: 180 for (negative, -0).
    expect_session_with({"-p"}, "c -1 0 1 0 s", kDivisionPrompts + "Division = -1.00   0.00 j   1.00   180.00°");
    const Finished f = [] {
        testing_support::RunOptions options;
        options.args = {"-p"};
        return run_piped(kRealSystem + " k s", options);
    }();
    // The unknowns' columns are a determinant's, under the header.
    EXPECT_TRUE(f.out.ends_with(header + "\nVariable 1 = \t\t  5.00      0.00 j       5.00      0.00°\n" +
                                "\nVariable 2 = \t\t  3.00      0.00 j       3.00      0.00°\n" +
                                "\nVariable 3 = \t\t -2.00      0.00 j       2.00    180.00°\n"))
        << f.out;
}

TEST(Digits, SignificantDigitsReplaceTheFixedDecimals) {
    // A milliamp current, and a large determinant given in full.
    expect_session_with({"-d", "4"}, "c 1.589e-3 -0.67e-3 1 0 s", kDivisionPrompts + "Division = 0.001589   -0.00067 j");
    expect_session_with({"--digits=9"}, "a 999999930368 0 0 0 0 0 1 0 s",
                        kOptionA + echo("9.9999993e+11,0,0,1,", "0,0,0,0,") +
                            determinant("Determinante", "  9.9999993e+11                  0"));
    expect_session_with({"-d3"}, "b 1 0 0 0 0 0  0 0 -1e-5 0 0 0  0 0 0 0 123456 0 s",
                        kOptionB + echo("1,0,0,0,-1e-05,0,0,0,1.23e+05,", "0,0,0,0,0,0,0,0,0,") +
                            minors("    -1.23            0", "        0            0", "        0            0") +
                            determinant("Determinante", "    -1.23            0"));
}

TEST(Digits, CombineWithPolar) {
    const std::string header = "\n\t\t     Parte Real    Imaginaria           Modulo       Angulo\n";
    expect_session_with({"-p", "-d", "3"}, "a 1 1 0 0 0 0 10∠30 c 1 2 3 4 s",
                        kOptionA + echo("   1,0,0,8.66,", "   1,0,0,   5,") + " Modulos=     (1.41,0,0,  10,)\n" +
                            " Angulos=     (  45,0,0,  30,)\n" + header +
                            "Determinante=\t\t     3.66         13.7 j          14.1           75°\n" +
                            kDivisionPrompts + "Division = 0.44   0.08 j   0.447   10.3°");
}

// ---------------------------------------------------------------------------
// --extra.

const std::string kExtraList =
    "a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\nd)Resolucion de un sistema de 3x3\n"
    "e)Resolucion de un sistema de 2x2\n"
    "f)Determinante de orden n (2 a 8)\ng)Resolucion de un sistema de n ecuaciones (2 a 8)\n"
    "r)Repetir el ultimo sistema con otros terminos\nm)Cambiar un elemento del ultimo sistema\n"
    "n)Resolver de nuevo el ultimo sistema con los nombres actuales\nv)Valor de una expresion\ns)SALIR";
const std::string kExtraStart =
    "\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\nSELECCIONE LA OPERACION DESEADA:\n\n" + kExtraList;
// With --extra an operation is followed by a line of the keys offered.
const std::string kExtraMenu = "\n\nOpcion (a b c d e f g r m n v s):";
const std::string kExtraInvalid = "\n\t¡OPCION INVALIDA!\n\nDEBE SELECCIONAR UNA OPCION:\n\n" + kExtraList;
const std::string kPausePrompt = "\nPulse una tecla para ver los resultados\n";
const std::string kOptionE = "\ne) 2 ecuaciones con 2 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n";
const std::string kOptionR = "\nr) Otros terminos independientes del ultimo sistema.";
const std::string kNoSystem = "\n\t¡NO HAY UN SISTEMA ANTERIOR!\n";

void expect_extra(const std::string& input, const std::string& expected) {
    expect_session_with({"--extra"}, input, expected, kExtraStart);
}

// x + y = 3, x - y = 1: three determinant blocks, the pause, x = 2, y = 1.
const std::string kTwoByTwo = "e 1 0 1 0  1 0 -1 0  3 0 1 0";
const std::string kTwoByTwoShown =
    kOptionE + echo("1.000,1.000,1.000,-1.000,", "0.000,0.000,0.000,0.000,") + kIndependentTerms +
    echo("3.000,1.000,", "0.000,0.000,") + determinant("Determinante", " -2.00      0.00") + determinant("Determinante 1", " -4.00      0.00") +
    determinant("Determinante 2", " -2.00      0.00") + kPausePrompt + kResults + kHeader +
    "\nVariable 1 = \t\t2.00 \t  0.00 j\n\nVariable 2 = \t\t1.00 \t  0.00 j\n";

TEST(Extra, TwoEquationsAndTheMenuAfterEachOperation) {
    expect_extra(kTwoByTwo + " k C 1 2 3 4 s", kTwoByTwoShown + kExtraMenu + kDivisionPrompts +
                                                  "Division = 0.44   0.08 j" + kExtraMenu);
}

// The whole menu comes at the start, after an invalid key and for "?";
// after an operation, the line of its keys.
TEST(Extra, AQuestionMarkShowsTheWholeMenuAndAnOperationTheLineOfItsKeys) {
    const std::string whole = "\n\nSELECCIONE LA OPERACION DESEADA:\n\n" + kExtraList;
    expect_extra("c 1 2 3 4 ? z s", kDivisionPrompts + "Division = 0.44   0.08 j" + kExtraMenu + whole + kExtraInvalid);
}

TEST(Extra, RepeatsTheLastSystemWithOtherTerms) {
    // No system yet; then after e, and after d; b in between changes nothing.
    const std::string r_after_e = kOptionR + kIndependentTerms + echo("2.000,0.000,", "0.000,0.000,") +
                                  determinant("Determinante", " -2.00      0.00") +
                                  determinant("Determinante 1", " -2.00      0.00") +
                                  determinant("Determinante 2", " -2.00      0.00") + kPausePrompt + kResults +
                                  kHeader + "\nVariable 1 = \t\t1.00 \t  0.00 j\n\nVariable 2 = \t\t1.00 \t  0.00 j\n";
    expect_extra("r " + kTwoByTwo + " s R 2 0 0 0 s S",
                 kNoSystem + kExtraMenu + kTwoByTwoShown + kExtraMenu + r_after_e + kExtraMenu);
    const std::string b = "b 2 0 0 0 0 0  0 0 3 0 0 0  0 0 0 0 4 0";
    const Finished f = [&] {
        testing_support::RunOptions options;
        options.args = {"-x"};
        return run_piped(kRealSystem + " k " + b + " r 6 0 -4 0 27 0 k s", options);
    }();
    const std::string real_system_again =
        kOptionR + kIndependentTerms + echo("6.000,-4.000,27.000,", "0.000,0.000,0.000,") +
        kRealSystemBlocks.substr(kRealSystemBlocks.find(kIndependentTerms) + kIndependentTerms.size()) +
        kPausePrompt + kRealSystemResults + kExtraMenu;
    EXPECT_TRUE(f.out.ends_with(real_system_again)) << f.out;
    EXPECT_EQ(f.exit_code, 0);
}

TEST(Extra, SingularTwoByTwoHasNoUniqueSolution) {
    expect_extra("e 1 0 2 0 2 0 4 0 1 0 1 0 x s",
                 kOptionE + echo("1.000,2.000,2.000,4.000,", "0.000,0.000,0.000,0.000,") + kIndependentTerms +
                     echo("1.000,1.000,", "0.000,0.000,") + determinant("Determinante", "  0.00      0.00") + determinant("Determinante 1", "  2.00      0.00") +
                     determinant("Determinante 2", " -1.00      0.00") + kPausePrompt + kResults +
                     "\n\t¡SISTEMA SIN SOLUCION UNICA!\n" + kExtraMenu);
}

TEST(Extra, UpperCaseActsAsLowerCaseAndOtherKeysStayInvalid) {
    expect_extra("A 1 0 0 0 0 0 1 0 H h r S", kOptionA + echo("1.000,0.000,0.000,1.000,", "0.000,0.000,0.000,0.000,") +
                                                  determinant("Determinante", "  1.00      0.00") + kExtraMenu +
                                                  kExtraInvalid + kExtraInvalid + kNoSystem + kExtraMenu);
    // Without the option, e and r are invalid keys, and so are the capitals.
    expect_session("e r A s", kInvalid + kInvalid + kInvalid);
}

}  // namespace

// ---------------------------------------------------------------------------
// The examples of the manual pages, the help and the README, read as they say.

namespace examples {

// Returns the text of `path` in the sources.
std::string source_text(const std::string& path) {
    std::ifstream in(std::string(DETCOMPLEJOS_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Returns the lines of `text`.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Returns `roff` with the escapes the examples use turned into their characters.
std::string unescaped(std::string roff) {
    const std::pair<std::string, std::string> escapes[] = {{"\\-", "-"}, {"\\(/_", "∠"}, {"\\(de", "°"},
                                                           {"\\(aq", "'"}, {"\\&", ""},   {"\\e", "\\"}};
    for (const auto& [escape, character] : escapes)
        for (std::size_t at = 0; (at = roff.find(escape, at)) != std::string::npos; at += character.size())
            roff.replace(at, escape.size(), character);
    return roff;
}

// Returns `line` with its tabs expanded to every 8th column, as the pages
// show them, and its trailing blanks dropped.
std::string tabs_expanded(const std::string& line) {
    std::string out;
    std::size_t column = 0;
    for (const char c : line) {
        if (c == '\t') {
            out.append(8 - column % 8, ' ');
            column += 8 - column % 8;
            continue;
        }
        out += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // a UTF-8 character's first byte
    }
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

// Returns the whitespace-separated words of `line`.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Returns the echo of the first value that `entry` gives in option a: its
// real and imaginary parts as shown; empty when the run rejects a number.
std::pair<std::string, std::string> first_echoed(const std::string& entry) {
    const Finished f = run_piped("a " + entry + " 0 0 0 0 1 0 s");
    if (f.out.find("NUMERO INVALIDO") != std::string::npos || f.exit_code != 0) return {};
    auto first_of = [&](const std::string& label) {
        const std::size_t at = f.out.find(label) + label.size();
        return f.out.substr(at, f.out.find(',', at) - at);
    };
    return {first_of(" Reales=      ("), first_of(" Imaginarios= (")};
}

// Returns the lines after the line of `page` that starts with `marker`.
std::vector<std::string> after_marker(const std::string& page, const std::string& marker) {
    const std::vector<std::string> lines = lines_of(source_text(page));
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].starts_with(marker)) return {lines.begin() + static_cast<long>(k) + 1, lines.end()};
    ADD_FAILURE() << page << " has no line " << marker;
    return {};
}

const char* const kPages[] = {"doc/detcomplejos.1", "doc/es/detcomplejos.1"};

TEST(Manual, EveryExampleEntryGivesTheValueThePageShows) {
    for (const char* page : kPages) {
        const auto lines = after_marker(page, ".\\\" Examples of entries, checked by the tests");
        std::size_t checked = 0;
        for (auto line = std::find(lines.begin(), lines.end(), ".EX"); line != lines.end() && *++line != ".EE";) {
            std::vector<std::string> words = words_of(unescaped(*line));
            ASSERT_GE(words.size(), 3u) << page << ": " << *line;
            const std::pair<std::string, std::string> shown{words[words.size() - 2], words.back()};
            words.resize(words.size() - 2);
            std::string entry;
            for (const std::string& w : words) entry += (entry.empty() ? "" : " ") + w;
            EXPECT_EQ(first_echoed(entry), shown) << page << ": " << entry;
            ++checked;
        }
        EXPECT_GE(checked, 10u) << page;
    }
}

TEST(Manual, EveryExampleOfARejectedTokenIsRejected) {
    for (const char* page : kPages) {
        std::size_t checked = 0;
        for (const std::string& line : after_marker(page, ".\\\" Examples of rejected tokens, checked by the tests")) {
            if (!line.starts_with(".BR ")) break;
            const std::string token = unescaped(words_of(line)[1]);
            const Finished f = run_piped("c " + token + "\n1 2 3 4 s");
            EXPECT_EQ(f.out, kStart + kDivisionPrompts.substr(0, kDivisionPrompts.find("Escriba el denominador")) +
                                 rejected("la parte real del numerador") + "Escriba el denominador/divisor:\n" +
                                 "Division = 0.44   0.08 j")
                << page << ": " << token;
            ++checked;
        }
        EXPECT_GE(checked, 4u) << page;
    }
}

// Returns the texts between double quotes, or between backquotes, in `text`
// from the first line holding `from` up to the line holding `to`.
std::vector<std::string> quoted(const std::string& text, const std::string& from, const std::string& to,
                                char quote) {
    const std::size_t begin = text.find(from), end = text.find(to, begin);
    EXPECT_NE(begin, std::string::npos) << from;
    EXPECT_NE(end, std::string::npos) << to;
    std::vector<std::string> found;
    for (std::size_t at = text.find(quote, begin); at < end; at = text.find(quote, at + 1)) {
        const std::size_t close = text.find(quote, at + 1);
        found.push_back(text.substr(at + 1, close - at - 1));
        at = close;
    }
    return found;
}

TEST(Manual, TheHelpsAndTheReadmesEntriesAreRead) {
    testing_support::RunOptions options;
    options.args = {"--help"};
    const std::string help = run_piped("", options).out;
    options.env = testing_support::test_environment({"LC_ALL=es_ES.UTF-8"});
    const std::string ayuda = run_piped("", options).out;
    const std::string readme = source_text("README.md");
    const std::vector<std::string> lists[] = {
        quoted(help, "Type each complex number", "Option d waits", '"'),
        quoted(ayuda, "Cada número complejo", "La opción d espera", '"'),
        quoted(readme, "Type each complex number", "The echo shows", '`'),
    };
    for (const auto& entries : lists) {
        EXPECT_GE(entries.size(), 6u);
        for (const std::string& entry : entries) EXPECT_NE(first_echoed(entry).first, "") << entry;
    }
}

// A run that a page shows: the script of its printf, the calculator's
// arguments, and the lines of unknowns and warnings the page shows after it.
struct ShownRun {
    std::string script;
    std::vector<std::string> args;
    std::vector<std::string> shown;
};

// Returns the runs of `lines`: a line `start` + "printf '" opens one, whose
// script may go on over the lines that follow up to "' | detcomplejos" and
// its arguments; the lines after it, up to the next run or a line that
// starts with `end`, show its output, each after `indent`.
std::vector<ShownRun> shown_runs(const std::vector<std::string>& lines, const std::string& start,
                                 const std::string& indent, const std::string& end) {
    const std::string opening = start + "printf '", closing = "' | detcomplejos";
    std::vector<ShownRun> runs;
    bool showing = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].starts_with(opening)) {
            std::string command = lines[k].substr(opening.size());
            while (command.find(closing) == std::string::npos && ++k < lines.size())
                command.append(1, '\n').append(lines[k], std::min(indent.size(), lines[k].size()));
            const std::size_t close = command.find(closing);
            ShownRun run;
            for (std::size_t at = 0; at < close; ++at) {  // printf's escapes \n and \\.
                const bool escape = command[at] == '\\' && at + 1 < close;
                run.script += !escape ? command[at] : command[++at] == 'n' ? '\n' : command[at];
            }
            if (close != std::string::npos) run.args = words_of(command.substr(close + closing.size()));
            runs.push_back(run);
            showing = true;
        } else if (lines[k].starts_with(end)) {
            showing = false;
        } else if (showing && lines[k].starts_with(indent)) {
            const std::string line = lines[k].substr(indent.size());
            if (line.starts_with("Variable ") || line.find("¡ATENCION!") != std::string::npos)
                runs.back().shown.push_back(line);
        }
    }
    return runs;
}

// Every run of the README and of the manual pages that shows unknowns or
// warnings shows them as the calculator prints them; among them, the
// four-mesh circuit that g solves.
TEST(Manual, EveryRunShownGivesTheUnknownsAndWarningsThePageShows) {
    const struct {
        const char* page;
        std::vector<std::string> lines;
        std::size_t at_least;
    } pages[] = {
        {"README.md", lines_of(source_text("README.md")), 4},
        {kPages[0], lines_of(unescaped(source_text(kPages[0]))), 1},
        {kPages[1], lines_of(unescaped(source_text(kPages[1]))), 1},
    };
    for (const auto& page : pages) {
        const bool readme = page.page == std::string("README.md");
        std::size_t checked = 0, meshes = 0;
        for (const ShownRun& run : shown_runs(page.lines, readme ? "    " : "$ ", readme ? "    " : "", readme ? "#" : ".EE")) {
            if (run.shown.empty()) continue;
            testing_support::RunOptions options;
            options.args = run.args;
            const Finished f = run_piped(run.script, options);
            std::vector<std::string> printed;
            for (const std::string& line : lines_of(f.out))
                if (line.starts_with("Variable ") || line.find("¡ATENCION!") != std::string::npos)
                    printed.push_back(tabs_expanded(line));
            EXPECT_EQ(printed, run.shown) << page.page << ": " << run.script;
            EXPECT_EQ(f.exit_code, 0) << page.page << ": " << run.script;
            ++checked;
            if (run.script.starts_with("g 4") && run.args == std::vector<std::string>{"-x"} && run.shown.size() == 4)
                ++meshes;
        }
        EXPECT_GE(checked, page.at_least) << page.page;
        EXPECT_EQ(meshes, 1u) << page.page << " shows one four-mesh circuit solved with g";
    }
}

// The helps and the versions keep to 80 columns, in both languages.
TEST(Manual, EveryLineOfTheHelpsFits80Columns) {
    for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=es_ES.UTF-8"})
        for (const char* option : {"--help", "--version"}) {
            testing_support::RunOptions options;
            options.args = {option};
            options.env = testing_support::test_environment({locale});
            const std::vector<std::string> lines = lines_of(run_piped("", options).out);
            EXPECT_GE(lines.size(), option == std::string("--help") ? 30u : 3u) << locale;
            for (const std::string& line : lines) {
                std::size_t characters = 0;
                for (const char c : tabs_expanded(line)) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                EXPECT_LE(characters, 80u) << locale << " " << option << ": " << line;
            }
        }
}

// Every option that the help names is told in both manual pages and in the
// README.
TEST(Manual, EveryOptionOfTheHelpIsInTheManualsAndTheReadme) {
    testing_support::RunOptions options;
    options.args = {"--help"};
    const std::string help = run_piped("", options).out;
    const std::regex entry(R"(^  (?:-\w, |    )(--[\w-]+))");
    std::vector<std::string> names;
    for (const std::string& line : lines_of(help))
        if (std::smatch m; std::regex_search(line, m, entry)) names.push_back(m[1]);
    EXPECT_GE(names.size(), 10u);
    const std::string pages[] = {unescaped(source_text("doc/detcomplejos.1")),
                                 unescaped(source_text("doc/es/detcomplejos.1")), source_text("README.md")};
    for (const std::string& name : names)
        for (std::size_t k = 0; k < std::size(pages); ++k)
            EXPECT_NE(pages[k].find(name), std::string::npos) << name << " in page " << k;
}

}  // namespace examples

// ---------------------------------------------------------------------------
// Expressions, names, option v and --eng.

const std::string kOptionV = "\nv) Valor de una expresion.\nEscriba el valor:\n";

// Returns the run of `input` with `args`.
Finished run_with(std::vector<std::string> args, const std::string& input) {
    testing_support::RunOptions options;
    options.args = std::move(args);
    return run_piped(input, options);
}

TEST(Expressions, AnEngineersEntryInAList) {
    // A source behind 10 ohm + 50 mH at 50 Hz, into 100 uF: the impedances
    // typed as they are written, the real part of one taking a part's place.
    expect_session("c 10 2*pi*50*50m 1/(j*2*pi*50*100u) s",
                   kDivisionPrompts + "Division = -0.49   0.31 j");
    expect_session("a 4.7k 0 (1+j)||(1-j) 2∠-90° 1 −1 s",
                   kOptionA + echo("4700.000,1.000,0.000,1.000,", "0.000,0.000,-2.000,-1.000,") +
                       determinant("Determinante", "4700.00    -4698.00"));
    // Rejected as any bad token: the rest of the line goes, the value is typed again.
    expect_session("c 2pi 1\n1 2 3 4 s", kDivisionPrompts.substr(0, kDivisionPrompts.find("Escriba el denominador")) +
                                              rejected("la parte real del numerador") +
                                              "Escriba el denominador/divisor:\nDivision = 0.44   0.08 j");
}

TEST(Expressions, NamesHoldTheLastResults) {
    // ans after a, b and c; x1 to x3 after d; v shows a value and makes it ans.
    const Finished f = run_with({"-x"}, "a 1 0 2 0 3 0 4 0 v ans*2 v ans+1 b 2 0 0 0 0 0 0 0 3 0 0 0 0 0 0 0 4 0 "
                                        "v ans c 1 2 3 4 v conj(ans) " + kRealSystem +
                                        " k v x1+x2*j-x3 s");
    for (const char* line : {"\nValor = -4.00   0.00 j\n", "\nValor = -3.00   0.00 j\n", "\nValor = 24.00   0.00 j\n",
                             "\nValor = 0.44   -0.08 j\n", "\nValor = 7.00   3.00 j\n"})
        EXPECT_NE(f.out.find(line), std::string::npos) << line << f.out;
    EXPECT_EQ(f.exit_code, 0);
    // r and m give the names their new unknowns.
    const Finished h = run_with({"-x"}, kRealSystem + " k r 6 0 -4 0 27 0 k v x1+x2+x3 m 1 1 2 0 k v x1 s");
    EXPECT_NE(h.out.find("\nValor = 6.00   0.00 j\n"), std::string::npos) << h.out;
    EXPECT_NE(h.out.find("\nVariable 1 = \t\t2.19 \t  0.00 j\n"), std::string::npos) << h.out;
    EXPECT_NE(h.out.find("\nValor = 2.19   0.00 j\n"), std::string::npos) << h.out;
    // After a 2x2 system x3 has no value, and after one without a unique
    // solution none of them has: the token is rejected and typed again.
    // v reads one whole value: a real one at once.
    const Finished g = run_with({"-x"}, kTwoByTwo + " k v x2-x1\nv x3\n1 e 1 0 2 0 2 0 4 0 1 0 1 0 k v x1\nans s");
    EXPECT_NE(g.out.find("\nValor = -1.00   0.00 j\n"), std::string::npos) << g.out;
    EXPECT_NE(g.out.find(kOptionV + explained("x3", "x3 no tiene valor todavia", "el valor") +
                         "\nValor = 1.00   0.00 j\n"),
              std::string::npos)
        << g.out;
    EXPECT_NE(g.out.find("SIN SOLUCION UNICA!\n" + kExtraMenu + kOptionV +
                         explained("x1", "x1 no tiene valor todavia", "el valor") +
                         "\nValor = 1.00   0.00 j\n"),
              std::string::npos)
        << g.out;
}

// Returns the definitions of the names a1 ... a`count`, one a line, each
// formula `formula` of the name before it (a1's of 1).
template <class Formula>
std::string chained_names(int count, Formula formula) {
    std::string lines, previous = "1";
    for (int k = 1; k <= count; ++k) {
        std::string name = std::to_string(k).insert(0, 1, 'a');
        lines += "v " + name + "=" + formula(previous) + "\n";
        previous = std::move(name);
    }
    return lines;
}

// Returns the definitions of a1 ... a`count`, each formula `parentheses`
// parentheses around the name before it.
std::string chained_names(int count, int parentheses) {
    return chained_names(count, [parentheses](const std::string& previous) {
        return std::string(parentheses, '(') + previous + std::string(parentheses, ')');
    });
}

// An evaluation nests 200 levels of parentheses and names (the manual's
// limit), whatever the formulas' own limits allow: at the limit a value is
// read, and one past it it is rejected with the reason, on every build.
TEST(Expressions, NestingThroughNamesStopsAtTheLimit) {
    const std::string past = "mas de 200 niveles de parentesis y nombres anidados";
    const struct {
        std::string script, shown;
    } cases[] = {
        // 2 names, each 99 parentheses deep: 200 levels.
        {chained_names(2, 99) + "v a2\n", "\nValor = 1.00   0.00 j\n"},
        {chained_names(2, 99) + "v (a2)\n1\n", explained("(a2)", past, "el valor") + "\nValor = 1.00   0.00 j\n"},
        {chained_names(2, 99) + "v a3=(a2)\n1\n", explained("a3=(a2)", past, "el valor")},
        // 64 names, each 2 deep, in 8 more: 200 levels.
        {chained_names(64, 2) + "v " + std::string(8, '(') + "a64" + std::string(8, ')') + "\n",
         "\nValor = 1.00   0.00 j\n"},
        {chained_names(64, 2) + "v " + std::string(9, '(') + "a64" + std::string(9, ')') + "\n1\n",
         explained("(((((((((a64)))))))))", past, "el valor")},
        // Signs and powers nest no level: 29 names of 1000 characters, then a
        // power of 400 exponents.
        {chained_names(29,
                       [](const std::string& previous) { return std::string(1000 - previous.size(), '-') + previous; }) +
             [] {
                 std::string tower = "v a29";  // 400 powers
                 for (int k = 0; k < 400; ++k) tower += "^1";
                 return tower + "\n";
             }(),
         "\nValor = 1.00   -0.00 j\n"},
    };
    for (const auto& c : cases) {
        const Finished f = run_with({"-x"}, c.script + "s");
        EXPECT_NE(f.out.find(c.shown), std::string::npos) << c.shown << f.out.substr(f.out.size() - 400);
        EXPECT_EQ(f.exit_code, 0) << f.err;
    }
}

TEST(Expressions, OptionVFollowsTheDisplayOptions) {
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"-x"}, "\nValor = 0.00   -31.83 j\n"},
        {{"-x", "-p"}, "\nValor = 0.00   -31.83 j   31.83   -90.00°\n"},
        {{"-x", "-d", "6"}, "\nValor = 0   -31.831 j\n"},
        {{"-x", "-e"}, "\nValor = 0.000   -31.83 j\n"},
        {{"-xe", "-d", "2", "-p"}, "\nValor = 0.0   -32 j   32   -90°\n"},
        {{"-x", "-e", "-d", "9", "-p"}, "\nValor = 0.00000000   -31.8309879 j\n        31.8309879           -90°\n"},
    };
    for (const auto& c : cases) {
        const Finished f = run_with(c.args, "v 1/(j*2*pi*50*100u) s");
        EXPECT_NE(f.out.find(kOptionV + c.line), std::string::npos) << c.args.back() << f.out;
    }
}

TEST(Engineering, ResultsAndTheEchoWithPrefixes) {
    expect_session_with({"--eng"}, "c 1 0 326.8 0 a 1m 0 0 0 0 0 2.2k 0 s",
                        kDivisionPrompts + "Division = 3.060m   0.000 j" + kOptionA +
                            echo("1.000m,0.000,0.000,2.200k,", "0.000,0.000,0.000,0.000,") +
                            determinant("Determinante", "     2.200         0.000"));
    // µ where the output's encoding has it.
    expect_session_with({"-e", "-d", "3"}, "c 1 0 0 1M s", kDivisionPrompts + "Division = 0.00   -1.00µ j");
}

// Returns the columns `line` takes at a terminal, tabs at every 8th column.
std::size_t columns(const std::string& line) {
    std::size_t column = 0;
    for (const unsigned char c : line) {
        if (c == '\t') {
            column = column / 8 * 8 + 8;
        } else if ((c & 0xC0) != 0x80) {
            ++column;  // a UTF-8 character's first byte
        }
    }
    return column;
}

// Returns the columns where the words of `line` end, tabs expanded.
std::vector<std::size_t> word_ends(const std::string& line) {
    std::vector<std::size_t> ends;
    for (std::size_t k = 0; k < line.size(); ++k)
        if (line[k] != ' ' && line[k] != '\t' && (k + 1 == line.size() || line[k + 1] == ' ' || line[k + 1] == '\t'))
            ends.push_back(columns(line.substr(0, k + 1)));
    return ends;
}

// Returns the column where `word` ends in `line`, tabs expanded.
std::size_t end_of(const std::string& line, const std::string& word) {
    const std::size_t at = line.find(word);
    return at == std::string::npos ? 0 : columns(line.substr(0, at + word.size()));
}

// Returns a session of long numbers of every kind: negative, with
// exponents, tiny angles; a system of eight equations, a determinant of
// order five, and both warnings.
std::string session_of_long_numbers() {
    std::string order8 = "g 8 ";
    for (int k = 0; k < 72; ++k) order8 += std::to_string((k * 37) % 19 - 9) + ".125e" + std::to_string(k % 7 - 3) + (k % 3 ? " 0 " : " -2.5 ");
    return "a -1.23456e-30 -7.65432e-31 2 0 3 0 4 -1e-37 "
           "b -1.234567e-20 -3.3e-21 1 0 0 0  0 0 1 0 0 0  0 0 0 0 -2.2222e25 1 "
           "c -1.234567e-20 -1e-37 3 -4e-30 " + kRealSystem +
           " k e -1.2345e-33 -2 1 0 1 0 -1.3e-35 1 1 1e-30 2 0 k v -1.2345e-37-3.3e-37j "
           "e 10000.001 0 -10000 0 -10000 0 10000.002 0 1 0 0 0 k "
           "e 1e-21 0 0 0 0 0 1e-21 0 1e-27 0 3e-27 0 k " + order8 +
           "k f 5 1 2 -3 4.5 5 6 7 8 -9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 "
           "26 27 28 29 30 -31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 s";
}

// Returns whether `line` holds a fixed decimal of 20 digits or more, wider
// than some lines' room for a number.
bool holds_a_long_number(const std::string& line) {
    std::size_t run = 0;
    for (const char c : line) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run >= 20) return true;
    }
    return false;
}

// Every line of the long numbers' session fits the columns --columns asks,
// from the narrowest to the widest, with the options of the display.
TEST(Layout, EveryLineFitsTheColumnsAsked) {
    const std::string input = session_of_long_numbers();
    for (const int width : {40, 44, 57, 132, 250})
        for (const std::vector<std::string>& options :
             std::vector<std::vector<std::string>>{{}, {"-p"}, {"-e", "-d", "4"}, {"-p", "-e"}, {"--double", "-p", "-d", "17"}}) {
            std::vector<std::string> args = {"-x", "--columns=" + std::to_string(width)};
            args.insert(args.end(), options.begin(), options.end());
            const Finished f = run_with(args, input);
            ASSERT_EQ(f.exit_code, 0) << f.err;
            std::istringstream lines(f.out);
            for (std::string line; std::getline(lines, line);) {
                if (holds_a_long_number(line)) continue;  // a number wider than a line's room alone may pass
                EXPECT_LE(columns(line), static_cast<std::size_t>(width)) << args[1] << " " << args.back() << ": " << line;
            }
        }
}

TEST(Layout, EveryLineFits80ColumnsAndThePolarColumnsStandUnderTheirHeader) {
    const std::string input = session_of_long_numbers();
    for (const bool polar : {false, true})
        for (const bool engineering : {false, true})
            for (const bool doubles : {false, true})
                for (int digits = 0; digits <= 17; ++digits) {
                    if (digits > 9 && !doubles) continue;  // 10 to 17 digits: doubles only
                    if (!polar && !engineering && !doubles && digits == 0) continue;  // no option of the display
                    std::vector<std::string> args = {"-x"};
                    if (doubles) args.push_back("--double");
                    if (polar) args.push_back("-p");
                    if (engineering) args.push_back("-e");
                    if (digits > 0) args.insert(args.end(), {"-d", std::to_string(digits)});
                    const Finished f = run_with(args, input);
                    ASSERT_EQ(f.exit_code, 0) << f.err;
                    std::istringstream lines(f.out);
                    std::size_t magnitude_end = 0, angle_end = 0;
                    for (std::string line; std::getline(lines, line);) {
                        // A fixed decimal of 1e25 is a single number wider than a
                        // line; it alone may pass.
                        if (line.find("22222") == std::string::npos) {
                            EXPECT_LE(columns(line), 80u) << args.size() << " " << digits << ": " << line;
                        }
                        if (!polar) continue;
                        if (line.find("Parte Real") != std::string::npos) magnitude_end = angle_end = 0;
                        if (line.find("Modulo") != std::string::npos) {
                            magnitude_end = end_of(line, "Modulo");
                            angle_end = end_of(line, "Angulo");
                        }
                        // A magnitude and an angle of a line with a header end under it
                        // (where they have one: numbers too wide for a line each take one).
                        const bool headed = line.starts_with("Determinante") || line.starts_with("cofactor") ||
                                            line.starts_with("Variable") || line.starts_with("\t\t\t");
                        if (headed && line.ends_with("°") && magnitude_end > 0) {
                            const std::vector<std::size_t> ends = word_ends(line);
                            ASSERT_GE(ends.size(), 2u) << line;
                            EXPECT_EQ(ends[ends.size() - 2], magnitude_end) << digits << ": " << line;
                            EXPECT_EQ(ends.back(), angle_end + 1) << digits << ": " << line;  // and its °
                        }
                    }
                }
}

// The start's title and the menu keep within a narrow line, their words
// on more lines; the menu's words all there.
TEST(Layout, TheTitleAndTheMenuFitANarrowLine) {
    for (const int width : {40, 44, 51}) {
        const Finished f = run_with({"-x", "--columns=" + std::to_string(width)}, "? s");
        std::istringstream lines(f.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(columns(line), std::size_t(width)) << line;
        // The words again on one line: a line's break and the indent below stand for a blank.
        const std::string words = std::regex_replace(f.out, std::regex("\n {0,2}(?=[a-zC(])"), " ");
        EXPECT_NE(words.find("n)Resolver de nuevo el ultimo sistema con los nombres actuales"), std::string::npos)
            << f.out;
        EXPECT_NE(words.find("OPERACIONES CON DETERMINANTES COMPLEJOS"), std::string::npos) << f.out;
    }
}

// The message of a script cut short keeps within the line's width too, its
// words as they are; without a limit it is one line.
TEST(Layout, TheMessageOfAScriptCutShortFitsTheLine) {
    const std::string message = input_ended("la parte imaginaria del denominador");
    EXPECT_EQ(run_with({"-x"}, "c 1 2 3").err, message);
    const Finished f = run_with({"-p"}, "c 1 2 3");
    EXPECT_EQ(f.exit_code, 1);
    std::istringstream lines(f.err);
    std::string joined;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(columns(line), 80u) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined + "\n", message);
    EXPECT_NE(f.err, message);
}

// A rejection that quotes its token keeps within the line's width, its
// reason's words below the tab; without a limit, on one line.
TEST(Layout, ARejectionFitsTheLine) {
    const std::string input = "c 1 (63.87+j11)*2-41.61\n2 3 4 s";
    const std::string one_line = "\n\t¡NUMERO INVALIDO! \"(63.87+j11)*2-41.61\": un valor complejo donde se espera "
                                 "la parte imaginaria\nEscriba de nuevo desde la parte imaginaria del numerador:\n";
    EXPECT_NE(run_with({"-x"}, input).out.find(one_line), std::string::npos);
    const Finished f = run_with({"-x", "-p"}, input);
    EXPECT_NE(f.out.find("\n\t¡NUMERO INVALIDO! \"(63.87+j11)*2-41.61\": un valor complejo donde se\n"
                         "\tespera la parte imaginaria\nEscriba de nuevo desde la parte imaginaria del numerador:\n"),
              std::string::npos)
        << f.out;
    std::istringstream lines(f.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(columns(line), 80u) << line;
}

// ---------------------------------------------------------------------------
// The guided dialogue of --extra: d by its own key, the terms shown back,
// one element changed, rejections that say why.

TEST(Guided, OptionDHasItsOwnHeadingAndShowsTheTermsBack) {
    const Finished f = run_with({"-x"}, kRealSystem + " k s");
    EXPECT_NE(f.out.find("\nd) 3 ecuaciones con 3 incognitas.\nDé los elementos por pares, (linea1, linea2, etc):\n"),
              std::string::npos);
    // A phasor term shows the parts it became.
    const Finished g = run_with({"-x"}, "e 1 0 0 0 0 0 1 0 12<120 0 0 k s");
    EXPECT_NE(g.out.find(kIndependentTerms + echo("-6.000,0.000,", "10.392,0.000,") + kHeader), std::string::npos)
        << g.out;
}

TEST(Guided, OneElementChangedSolvesTheSystemAgain) {
    // x + y = 3, x - y = 1; then a22 = -3: x + y = 3, x - 3y = 1 gives x = 2.5, y = 0.5.
    const Finished f = run_with({"-x"}, kTwoByTwo + " k m 2 2 -3 0 k s");
    const std::string changed = "\nm) Cambiar un elemento del ultimo sistema.\nFila y columna del elemento:\n"
                                "\nDé el nuevo elemento (2,2):\n" +
                                echo("1.000,1.000,1.000,-3.000,", "0.000,0.000,0.000,0.000,") +
                                determinant("Determinante", " -4.00      0.00") +
                                determinant("Determinante 1", "-10.00      0.00") +
                                determinant("Determinante 2", " -2.00      0.00") + kPausePrompt + kResults + kHeader +
                                "\nVariable 1 = \t\t2.50 \t  0.00 j\n\nVariable 2 = \t\t0.50 \t  0.00 j\n" + kExtraMenu;
    EXPECT_TRUE(f.out.ends_with(changed)) << f.out;
    // A 3x3 system: element (3,1) of the real system becomes 0, and the
    // terms stay; the row and column are whole numbers of the system's size.
    const Finished g = run_with({"-x"}, kRealSystem + " k M 4 1\n3 1.5\nx\n1 0 0 k s");
    EXPECT_NE(g.out.find("Fila y columna del elemento:\n" +
                         explained("4", "un numero entero de 1 a 3", "la fila del elemento") +
                         explained("1.5", "un numero entero de 1 a 3", "la columna del elemento") +
                         explained("x", "\"x\" no esta definido", "la columna del elemento") +
                         "\nDé el nuevo elemento (3,1):\n" +
                         echo("1.000,1.000,1.000,0.000,2.000,5.000,0.000,5.000,-1.000,",
                              "0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,")),
              std::string::npos)
        << g.out;
    // x + y + z = 6, 2y + 5z = -4, 5y - z = 27: y = 131/27, z = -74/27,
    // x = 105/27.
    EXPECT_TRUE(g.out.ends_with("\nVariable 1 = \t\t3.89 \t  0.00 j\n\nVariable 2 = \t\t4.85 \t  0.00 j\n"
                                "\nVariable 3 = \t\t-2.74 \t  -0.00 j\n" + kExtraMenu))
        << g.out;
    // Without a system yet, as r.
    expect_extra("m s", kNoSystem + kExtraMenu);
}

// An order, a row or a column is any value that is a whole number in its
// range, a name's or a whole value's with no imaginary part too.
TEST(Guided, AnOrderIsAnyValueThatIsAWholeNumber) {
    const std::string order = "\nf) Determinante de orden n.\nOrden (2 a 8):\n";
    const std::string elements = "\nDé los elementos por pares, (linea1, linea2, etc):\n";
    const std::string identity = " 1 0 0 0 0 0 1 0 s";
    const struct {
        std::string typed, shown;
    } cases[] = {
        {"v N=2\nf N", order + elements},
        {"f 2+0j", order + elements},
        {"f 1+1", order + elements},
        {"f 2j\n2", order + explained("2j", "un numero entero de 2 a 8", "el orden") + elements},
        {"v Z=2+j\nf Z\n2", order + explained("Z", "un numero entero de 2 a 8", "el orden") + elements},
    };
    for (const auto& c : cases) {
        const Finished f = run_with({"-x"}, c.typed + identity);
        EXPECT_NE(f.out.find(c.shown), std::string::npos) << c.typed << f.out;
        EXPECT_NE(f.out.find("Determinante=\t\t  1.00      0.00 j"), std::string::npos) << c.typed << f.out;
    }
}

TEST(Guided, RejectionsSayWhy) {
    const struct {
        std::string token, reason;
    } cases[] = {
        {"3,5", "use el punto decimal"},
        {"abc", "\"abc\" no esta definido"},
        {"22mQ", "\"Q\": palabra o unidad desconocida"},
        {"2pi*60", "falta el signo *: escriba 2*pi"},
        {"2(1+j)", "falta el signo *: escriba 2*("},
        {"2∠pi", "un angulo con pi esta en radianes: escriba rad tras el"},
        {"(1+j)∠30", "el modulo de un fasor debe ser real"},
        {"2∠30∠40", "un angulo tras el angulo de un fasor"},
        {"2°", "el signo de grado solo sigue a un angulo"},
        {"Ω5", "la unidad va despues del numero"},
        {"2^0.5", "el exponente debe ser un entero de -64 a 64"},
        {"ln(0)", "logaritmo de cero"},
        {"1e99", "numero fuera de rango"},
        {"1/0", "division por cero"},
        {"ans", "ans no tiene valor todavia"},
        {"(1+2", "falta un operando, un operador o un parentesis"},
        {"2*", "falta un operando, un operador o un parentesis"},
        {std::string(101, '(') + "1" + std::string(101, ')'), "demasiados parentesis anidados"},
        {"1+" + std::string(1000, '1'), "expresion demasiado larga"},
        {std::string(1001, '9'), "numero fuera de rango"},  // a number of any length
    };
    for (const auto& c : cases) {
        const Finished f = run_with({"-x"}, "c " + c.token + "\n1 2 3 4 s");
        const std::string shown = c.token.size() > 24 ? c.token.substr(0, 24) + "…" : c.token;
        EXPECT_NE(f.out.find(kDivisionPrompts.substr(0, kDivisionPrompts.find("Escriba el denominador")) +
                             explained(shown, c.reason, "la parte real del numerador")),
                  std::string::npos)
            << c.token << f.out;
    }
    // A whole value where the imaginary part is expected; a control
    // character is shown as "?".
    const Finished f = run_with({"-x"}, "c 1 3+4j\n1 2\x01 1 2 3 4 s");
    EXPECT_NE(f.out.find(explained("3+4j", "un valor complejo donde se espera la parte imaginaria",
                                   "la parte imaginaria del numerador")),
              std::string::npos)
        << f.out;
    EXPECT_NE(f.out.find(explained("2?", "caracter o palabra desconocidos", "la parte real del denominador")),
              std::string::npos)
        << f.out;
}

// Returns `text` with the messages that an option of the display laid out
// over several lines ("...\n\t...") joined again: a line break and a tab
// within a message stand for a blank.
std::string joined(const std::string& text) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const bool within = k > 1 && text[k] == '\n' && k + 1 < text.size() && text[k + 1] == '\t' &&
                            text[k - 1] != '\n';
        if (within) {
            out += ' ';
            ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// The warning after the unknowns of an ill-conditioned system, with any option.

TEST(Conditioning, AnIllConditionedSystemIsToldWithAnyOption) {
    const std::string none = "\n\t¡ATENCION! Sistema mal condicionado: ninguna cifra de las incognitas es fiable.\n";
    auto some = [](int k) {
        return "\n\t¡ATENCION! Sistema mal condicionado: solo unas " + std::to_string(k) +
               " cifras de las incognitas son fiables.\n";
    };
    const std::string one = "\n\t¡ATENCION! Sistema mal condicionado: solo una cifra de las incognitas es fiable.\n";
    const struct {
        std::string system;
        std::string warning;
    } cases[] = {
        {"e 10000.001 0 -10000 0 -10000 0 10000.002 0 1 0 0 0 k", none},
        {"e 1 0 1 0 1 0 1.00001 0 1 0 0 0 k", one},
        {"d 1 0 1 0 1 0  1 0 1.0001 0 1 0  1 0 1 0 1.0002 0  1 0 2 0 3 0 k", some(2)},
        // An equation or an unknown in other units loses no digit, however
        // far apart the scales.
        {"e 16778 0 0 0 0 0 1 0 1 0 1 0 k", ""},
        {"e 1e30 0 0 0 0 0 1 0 1e30 0 1 0 k", ""},
        {"d 1678 0 0 0 0 0  0 0 1 0 0 0  0 0 0 0 1 0  1 0 1 0 1 0 k", ""},
        {kRealSystem + " k", ""},
        {"d 4+1j -j6 0 0  -j6 5+4j -2 0  0 0 -2 0 3-4j  10∠0 0 0 5∠-90 k", ""},
        // A textbook's nodal system in ohms and amperes, with a row V1 = 10 V.
        {"d 1 0 0 0 0 0 -1/1kΩ 0 1/1kΩ+1/2.2kΩ+1/4.7kΩ 0 -1/4.7kΩ 0 0 0 -1/4.7kΩ 0 1/4.7kΩ+1/10kΩ 0 10V 0 0 0 "
         "1mA 0 k",
         ""},
    };
    for (const auto& c : cases) {
        const bool two = c.system[0] == 'e';  // option e comes with -x
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"-x"}, std::vector<std::string>{"-xp", "-d", "3"},
              two ? std::vector<std::string>{"-xe"} : std::vector<std::string>{"-p"}}) {
            const Finished f = run_with(options, c.system + " s");
            const std::size_t results = f.out.rfind("Variable");
            ASSERT_NE(results, std::string::npos) << c.system;
            const std::string after = joined(f.out.substr(f.out.find('\n', results) + 1));  // after the last unknown
            EXPECT_EQ(after.find("ATENCION") != std::string::npos, !c.warning.empty()) << c.system << after;
            if (!c.warning.empty()) {
                EXPECT_TRUE(after.starts_with(c.warning)) << c.system << after;
            }
        }
        // Without options the dialogue is the original one.
        if (!two) {
            EXPECT_EQ(run_piped(c.system + " s").out.find("ATENCION"), std::string::npos) << c.system;
        }
    }
    // After r and m too.
    const Finished f = run_with({"-x"}, "e 1 0 1 0 1 0 2 0 1 0 1 0 k r 1 0 1 0 k m 2 2 1.0001 0 k s");
    EXPECT_EQ(f.out.find("ATENCION"), f.out.rfind("ATENCION")) << f.out;
    EXPECT_NE(f.out.find(some(2)), std::string::npos) << f.out;
    // Doubles leave the bridge-like system its digits: 2^-53 against 2^-24.
    EXPECT_EQ(run_with({"-x", "--double"}, cases[0].system + " s").out.find("ATENCION"), std::string::npos);
}

namespace {

// ---------------------------------------------------------------------------
// The warning that a stored value left the range, with any option.

TEST(Range, AValueStoredBeyondTheRangeIsToldWithAnyOption) {
    const std::string floats =
        "\n\t¡ATENCION! Los determinantes salen del rango de la precision: escale el sistema o use --double.\n";
    const std::string doubles = "\n\t¡ATENCION! Los determinantes salen del rango de la precision: escale el sistema.\n";
    const std::string singular = "\n\t¡SISTEMA SIN SOLUCION UNICA!\n";
    const std::string diag15 = "1e-15 0 0 0 0 0  0 0 1e-15 0 0 0  0 0 0 0 1e-15 0";
    const struct {
        std::vector<std::string> options;
        std::string session;
        std::string ending;  // what the operation's output ends with
    } cases[] = {
        // The determinant 1e-42 is a subnormal float: the unknowns 1e-6 and 3e-6 came out 0.
        {{"-x", "-d", "9"}, "e 1e-21 0 0 0 0 0 1e-21 0 1e-27 0 3e-27 0 k", floats},
        // The minors 1e-30 are subnormal and the determinant 1e-45 is too.
        {{"-d", "4"}, "d " + diag15 + " 1e-15 0 2e-15 0 3e-15 0 k", floats},
        // The determinant 1e-48 is stored as zero, though the system is regular.
        {{"-x"}, "e 1e-24 0 0 0 0 0 1e-24 0 1 0 1 0 k", singular + floats},
        {{"-p"}, "b " + diag15, floats},
        {{"-e"}, "a 1e20 0 0 0 0 0 1e20 0", floats},  // 1e40 is beyond a float
        {{"--double"}, "a 1e-200 0 0 0 0 0 1e-200 0", doubles},
        // A quotient stored as zero, or as a subnormal, is told as a determinant is.
        {{"-x", "-d", "3"}, "c 1e-30 0 1e30 0", "Division = 0   0 j " + floats.substr(2)},
        {{"-p"}, "c 1e-20 1e-20 1e20 0", "45.00° " + floats.substr(2)},
        {{"--double"}, "c 1e-200 0 1e200 0", "0.00 j " + doubles.substr(2)},
        {{}, "c 1e-30 0 1e30 0", "Division = 0.00   0.00 j"},
        // Within the range, nothing is said; nor without options.
        {{"--double", "-d", "3"}, "b " + diag15, "Determinante=\t\t    1e-45            0 j\n"},
        {{"-x"}, "e 1e-12 0 0 0 0 0 1e-12 0 1 0 3 0 k", "Variable 2 = \t\t3000000053248.00 \t  0.00 j\n"},
        {{}, "b " + diag15, "Determinante=\t\t  0.00      0.00 j\n"},
        {{}, "d " + diag15 + " 1e-15 0 2e-15 0 3e-15 0 k", "Variable 3 = \t\t2.00 \t  0.00 j\n"},
    };
    for (const auto& c : cases) {
        const Finished f = run_with(c.options, c.session + " s");
        const bool extra = !c.options.empty() && c.options[0] == "-x";
        const std::string output = joined(extra ? f.out.substr(0, f.out.rfind("\n\nOpcion (")) : f.out);
        EXPECT_TRUE(output.ends_with(c.ending)) << c.session << "\n" << output;
        EXPECT_EQ(f.exit_code, 0);
    }
}

// The condition figure of doubles keeps to every scale: scaling a system
// changes neither its condition nor its warning.
TEST(Conditioning, TheFigureOfDoublesKeepsToEveryScaleAndOneDigitIsSaidSo) {
    const std::string three =
        "\n\t¡ATENCION! Sistema mal condicionado: solo unas 3 cifras de las incognitas son fiables.\n";
    const std::string one = "\n\t¡ATENCION! Sistema mal condicionado: solo una cifra de las incognitas es fiable.\n";
    const struct {
        std::vector<std::string> options;
        std::string session;
        std::string warning;
    } cases[] = {
        {{"-x", "--double"}, "e 1 0 1 0 1 0 1.000000000001 0 1 0 0 0 k", three},
        {{"-x", "--double"}, "e 1e100 0 1e100 0 1e100 0 1.000000000001e100 0 1e100 0 0 0 k", three},
        {{"-x", "--double"}, "e 1e-100 0 1e-100 0 1e-100 0 1.000000000001e-100 0 1e-100 0 0 0 k", three},
        {{"-x", "--double"}, "d 1e-100 0 0 0 0 0  0 0 1e-100 0 0 0  0 0 0 0 1e-100 0  1e-100 0 2e-100 0 3e-100 0 k", ""},
        {{"-x", "--double"}, "d 1e80 0 0 0 0 0  0 0 1e80 0 0 0  0 0 0 0 1e80 0  1 0 2 0 3 0 k", ""},
        {{"-x"}, "e 1 0 1 0 1 0 1.00001 0 1 0 0 0 k", one},
        {{"-x"}, "e 1000000 0 0 0 0 0 1 0 1 0 1 0 k", ""},
    };
    for (const auto& c : cases) {
        const Finished f = run_with(c.options, c.session + " s");
        const std::size_t results = f.out.rfind("Variable");
        ASSERT_NE(results, std::string::npos) << c.session;
        const std::string after = joined(f.out.substr(f.out.find('\n', results) + 1));
        EXPECT_EQ(after.substr(0, after.find("\n\nOpcion (")), c.warning) << c.session;
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Names with formulas in v, and n: the last system solved again with the
// names as they are now.

// Returns what a run shows from the first determinant of its last system on.
std::string last_solution(const std::string& out) {
    const std::size_t at = out.rfind("Determinante=");
    return at == std::string::npos ? "" : out.substr(at, out.rfind("Variable") - at);
}

TEST(Names, NSolvesTheLastSystemAgainAsIfTypedWithTheNamesOfNow) {
    const std::string circuit = "v w=2*pi*60 v R2=10 v ZL=j*w*22mH e R2+ZL -R2 -R2 R2+5 10 0 0 0 k ";
    const Finished again = run_with({"-x", "-p"}, circuit + "v R2=12 n k s");
    const Finished typed = run_with({"-x", "-p"}, "v w=2*pi*60 v R2=12 v ZL=j*w*22mH e R2+ZL -R2 -R2 R2+5 10 0 0 0 k s");
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_FALSE(last_solution(typed.out).empty()) << typed.out;
    EXPECT_EQ(last_solution(again.out), last_solution(typed.out));
    // The definitions show as Valor does, and v ? lists them with their formulas.
    EXPECT_NE(again.out.find("\nw = 376.99   0.00 j   376.99   0.00°\n"), std::string::npos) << again.out;
    const Finished listed = run_with({"-x"}, "v w=2*pi*60 v L=22mH v ZL=j*w*L v ? v 2*pi*60 s");
    EXPECT_NE(listed.out.find("\nw = 2*pi*60 = 376.99   0.00 j\n\nL = 22mH = 0.02   0.00 j\n\nZL = j*w*L = 0.00   8.29 j\n"),
              std::string::npos)
        << listed.out;
    // A real expression is a whole value at once.
    EXPECT_NE(listed.out.find("Escriba el valor:\n\nValor = 376.99   0.00 j\n"), std::string::npos) << listed.out;
}

TEST(Names, AFormulaOfTheLongestInUtf8IsListedWholeWhereverTheOutputStands) {
    // 1000 characters, 2 332 bytes: each listing longer than a checked
    // format, met at every place of the output buffer by the short
    // definitions between.
    std::string formula;
    for (int k = 0; k < 333; ++k) formula += "1\u2212\u2212";
    formula += "1";
    std::string script = "v w=" + formula + " ";
    for (int k = 0; k < 40; ++k) script += "v ? v q" + std::to_string(k % 9) + "=" + std::to_string(k * 7) + " ";
    const Finished f = run_with({"-x"}, script + "s");
    EXPECT_EQ(f.exit_code, 0) << f.err;
    const std::string listed = "\nw = " + formula + " = 334.00   0.00 j\n";
    std::size_t count = 0;
    for (std::size_t at = f.out.find(listed); at != std::string::npos; at = f.out.find(listed, at + 1)) ++count;
    EXPECT_EQ(count, 40u);
}

TEST(Names, AnElementThatNoLongerEvaluatesLeavesTheLastSystem) {
    const Finished f = run_with({"-x"}, "v fr=50 e 1/(fr-60) 0 0 0 0 0 1 0 1 0 1 0 k v fr=60 n r 2 0 1 0 k N s");
    EXPECT_EQ(f.exit_code, 0) << f.err;
    const std::string refused =
        "\n\t¡NO SE PUEDE RESOLVER DE NUEVO! el elemento (1,1) \"1/(fr-60)\": division por cero\n";
    EXPECT_NE(f.out.find(refused), std::string::npos) << f.out;
    // r still solves the system as it was typed: x1 = 2 / -0.1.
    EXPECT_NE(f.out.find("Variable 1 = \t\t-20.00 \t  0.00 j"), std::string::npos) << f.out;
    EXPECT_NE(run_with({"-x"}, "n s").out.find("\n\t¡NO HAY UN SISTEMA ANTERIOR!\n"), std::string::npos);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The notations and names as a session reads them.

TEST(Notation, ASessionReadsTheTextbooksNotations) {
    const struct {
        std::vector<std::string> options;
        std::string session;
        std::string shown;  // a text the output holds
    } cases[] = {
        // Mesh currents named as textbooks name them.
        {{"-x"}, "v I1=2∠30 v I2=1∠-45 v V=10*I1-5*I2",
         "I1 = 1.73   1.00 j\n\n\tI1 nombra ahora un valor, no 1j\n"},
        {{"-x"}, "v I1=2∠30 v I2=1∠-45 v V=10*I1-5*I2", "\nV = 13.78   13.54 j\n"},
        // A unit apart from its number, a pair with a blank, a definition with blanks.
        {{"-x"}, "v R5=33 Ω v R5*2", "\nValor = 66.00   0.00 j\n"},
        {{"-x"}, "v R5 = 33 Ω v R5", "\nValor = 33.00   0.00 j\n"},
        {{"-x"}, "c (-1.34, 2.55) 1 0", "Division = -1.34   2.55 j"},
        {{"-x", "-d", "6"},
         "d 1 0 0 0 0 0 -1/1kΩ 0 1/1kΩ+1/2.2kΩ+1/4.7kΩ 0 -1/4.7kΩ 0 0 0 -1/4.7kΩ 0 1/4.7kΩ+1/10kΩ 0 10V 0 0 0 "
         "1mA 0 k",
         "Variable 2 = \t\t7.01462 \t  0 j"},
        {{"-d", "4"}, "a 33 Ω 0 100 µF 0 4.7 kΩ j5 Ω 1 0", " Reales=      (33,0.0001,4700,1,)"},
        {{"-x", "-d", "4"}, "v (2/3)j", "Valor = 0   0.6667 j"},
        {{"-x", "-d", "4"}, "v 1-2/3j", "Valor = 1   0.6667 j"},
        {{"-x"}, "c (-1.34,2.55) 1 0", "Division = -1.34   2.55 j"},
        {{}, "c (-1.34,2.55) 1 0", "Division = -1.34   2.55 j"},
        // The reasons.
        {{"-x"}, "v 2∠pi/4rad\n1", explained("2∠pi/4rad", "el angulo termina en pi: escriba 2∠(pi/4)rad", "el valor")},
        {{"-x"}, "v m=7\n1", explained("m=7", "\"m\" se lee como un prefijo del SI: 50m es 0.05", "el valor")},
        {{"-x"}, "v (1,2j)\n1",
         explained("(1,2j)", "las partes de un par (real,imaginaria) deben ser reales", "el valor")},
        // A typed value below the range, with any option; the default keeps it.
        {{"-x"}, "e 1e-50 0 0 0 0 0 1e-50 0 1 0 1 0 k\n1 0 0 0 0 0 1 0 1 0 1 0 k",
         explained("1e-50", "numero fuera de rango: por debajo de la precision simple; use --double",
                   "la parte real del elemento (1,1)")},
        {{"-d", "3"}, "a 1e-40 0\n1 0 0 0 0 0 1 0", rejected("la parte real del elemento (1,1)")},
        {{"-x", "--double"}, "c 1e-320 0\n1 0 1 0",  // laid out within 80 columns
         explained("1e-320", "numero fuera de rango: por debajo de la\n\tprecision doble",
                   "la parte real del numerador")},
        {{"--double", "-d", "3"}, "c 1e-50 0 1 0", "Division = 1e-50   0 j"},
        {{}, "a 1e-50 0 0 0 0 0 1e-50 0", "Determinante=\t\t  0.00      0.00 j"},
    };
    for (const auto& c : cases) {
        const Finished f = run_with(c.options, c.session + " s");
        EXPECT_NE(f.out.find(c.shown), std::string::npos) << c.session << "\n" << f.out;
        EXPECT_EQ(f.exit_code, 0) << c.session << f.err;
    }
    // The note comes once, when the name is defined.
    const std::string out = run_with({"-x"}, "v I1=2∠30 v I1=3 v I1 s").out;
    EXPECT_EQ(out.find("nombra ahora"), out.rfind("nombra ahora")) << out;
    EXPECT_NE(out.find("Valor = 3.00   0.00 j"), std::string::npos) << out;
}

}  // namespace
