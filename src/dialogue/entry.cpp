/*
 * Turns typed tokens into complex values, lists of them, whole numbers and name definitions,
 * asking again until a token is accepted. Matrices and terms go through read_list, which calls
 * read_into for each value, as read_value does once; read_into takes one or two tokens from
 * read_entry. The asking loops share one pattern: the console gives a token, the expression reader
 * judges it, and a refusal goes back to the console under the same name with a reason in words.
 * value_again asks nothing: it reads kept texts anew, relying on the blank that read_entry puts
 * between two tokens. Only read_value_or_definition changes the names.
 */
#include "dialogue/entry.hpp"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "complex/expression.hpp"

namespace dialogue {
namespace {

// What a list holds, which names its values when one must be typed again:
// the elements of a square matrix, row by row, or independent terms.
enum class ListOf { matrix_elements, independent_terms };

// The name of one value of a list, as the dialogue says it: "la parte real
// del elemento (2,1)", "la parte imaginaria del termino independiente 3".
class ValueName {
public:
    // Names part `real` of value `k` of a `list` of a system of `order`.
    ValueName(ListOf list, int order, int k, bool real) {
        // The longest name, an imaginary part of an independent term, takes 24 + 22 + 1 = 47
        // bytes, which fits the 64 of the buffer. Longer wording must be counted against it, as
        // add does not check.
        add(real ? "la parte real del " : "la parte imaginaria del ");
        if (list == ListOf::independent_terms) {
            add("termino independiente ");
            // Values are counted from 0 here and from 1 in the dialogue: k = 2 is named "3".
            add_digit(k + 1);
            return;
        }
        add("elemento (");
        // The elements come row by row, so the quotient is the row and the remainder the column:
        // with order 3, k = 5 gives 5 / 3 + 1 = 2 and 5 % 3 + 1 = 3, "(2,3)".
        add_digit(k / order + 1);
        add(",");
        add_digit(k % order + 1);
        add(")");
    }

    // Returns the name.
    std::string_view text() const { return {text_, length_}; }

private:
    // Appends without a terminating zero: length_ alone tells where the name ends. The caller must
    // keep the total within text_.
    void add(std::string_view part) {
        std::memcpy(text_ + length_, part.data(), part.size());
        length_ += part.size();
    }
    // Writes a single character, so `d` must be from 0 to 9. Positions counted from 1 therefore
    // limit the order to 9.
    void add_digit(int d) { text_[length_++] = static_cast<char>('0' + d); }

    // The characters live inside the object, so a view from text() is valid only as long as its
    // ValueName is.
    char text_[64];
    std::size_t length_ = 0;
};

// Returns why an angle that reads pi ends before its "rad": `phasor` is the
// phasor as read ("2∠pi"), `up_to_rad` its angle up to the "rad" that
// follows ("pi/4"), both views of the one token.
std::string angle_ending_early(std::string_view phasor, std::string_view up_to_rad) {
    // The difference of the two pointers is a byte offset, which has a meaning only while both
    // views lie in the same token. For "2∠pi" and "pi/4" it is 4, as "∠" takes three bytes in
    // UTF-8; the message then reads "el angulo termina en pi: escriba 2∠(pi/4)rad".
    const auto angle_at = static_cast<std::size_t>(up_to_rad.data() - phasor.data());
    std::string text("el angulo termina en ");
    text.append(phasor.substr(angle_at)).append(": escriba ").append(phasor.substr(0, angle_at));
    text.append("(").append(up_to_rad).append(")rad");
    return text;
}

}  // namespace

// Both predicates come from the expression reader, so the code that reads a token also has the say
// on what is joined into it.
void join_notation(console::Console& con) { con.join_tokens(complex::joins_token, complex::may_join_token); }

namespace {

// Returns why a token is rejected, in the dialogue's words: for `why`,
// naming `name` (and `next`) where the reading quotes them.
std::string reason(complex::Rejection why, std::string_view name, std::string_view next) {
    using complex::Rejection;
    // Puts the name in double quotes before the words: for R5, "R5" no esta definido.
    auto quoted = [name](std::string_view words) {
        std::string text(1, '"');
        text.append(name).append("\"").append(words);
        return text;
    };
    // There is no default, so compilers that warn about unhandled enumerators can point at a new
    // Rejection. One left without a case would get the general message at the end.
    switch (why) {
    case Rejection::decimal_comma: return "use el punto decimal";
    case Rejection::unknown_word:
        // Without a name to quote, the message must do without one, or it would begin with an
        // empty pair of quotes.
        if (!name.empty()) return quoted(": palabra o unidad desconocida");
        return "caracter o palabra desconocidos";
    case Rejection::undefined_name: return quoted(" no esta definido");
    // The correction is spelled from the two pieces around the gap: name "2" and next "R" give
    // "escriba 2*R".
    case Rejection::missing_times: {
        std::string text("falta el signo *: escriba ");
        text.append(name).append("*").append(next);
        return text;
    }
    case Rejection::out_of_range: return "numero fuera de rango";
    case Rejection::division_by_zero: return "division por cero";
    case Rejection::no_value: return std::string(name) + " no tiene valor todavia";
    case Rejection::complex_not_a_part: return "un valor complejo donde se espera la parte imaginaria";
    case Rejection::complex_magnitude: return "el modulo de un fasor debe ser real";
    case Rejection::complex_angle: return "el angulo de un fasor debe ser real";
    case Rejection::second_angle: return "un angulo tras el angulo de un fasor";
    case Rejection::angle_without_magnitude: return "falta el modulo antes del angulo";
    case Rejection::degree_without_angle: return "el signo de grado solo sigue a un angulo";
    case Rejection::unit_before_number: return "la unidad va despues del numero";
    case Rejection::second_unit: return "una unidad tras otra";
    case Rejection::radians_need_rad: return "un angulo con pi esta en radianes: escriba rad tras el";
    // For this rejection `name` holds the phasor as read and `next` its angle up to the "rad".
    // Both must still be views of one token, as angle_ending_early subtracts their addresses.
    case Rejection::angle_ends_early: return angle_ending_early(name, next);
    case Rejection::complex_in_pair: return "las partes de un par (real,imaginaria) deben ser reales";
    case Rejection::prefix_name: return quoted(" se lee como un prefijo del SI: 50m es 0.05");
    case Rejection::bad_power: return "el exponente debe ser un entero de -64 a 64";
    case Rejection::logarithm_of_zero: return "logaritmo de cero";
    case Rejection::bad_name: return "un nombre es una letra y luego letras, cifras o _, hasta 16";
    case Rejection::reserved_name: return quoted(" es una palabra reservada");
    case Rejection::cycle: return quoted(" dependeria de si mismo");
    case Rejection::too_many_names: return "no caben mas de 64 nombres";
    case Rejection::too_long: return "expresion demasiado larga";
    case Rejection::too_deep: return "demasiados parentesis anidados";
    case Rejection::too_nested:
        // This limit is taken from its constant and follows it. The numbers in the messages for
        // powers, names and their count are plain text, to be changed by hand with the limits they
        // state.
        return "mas de " + std::to_string(complex::kMaxNesting) + " niveles de parentesis y nombres anidados";
    case Rejection::malformed:
    case Rejection::none: break;
    }
    return "falta un operando, un operador o un parentesis";
}

// Returns why a token is rejected, in the dialogue's words.
template <class T>
std::string reason(const complex::BasicReading<T>& reading) {
    return reason(reading.rejection, reading.name, reading.next);
}

// Returns why a definition is rejected, in the dialogue's words.
template <class T>
std::string reason(const complex::BasicDefinitionReading<T>& reading) {
    // A definition's reading also has a `name`, the one being defined; the message quotes the
    // culprit instead.
    return reason(reading.rejection, reading.culprit, reading.next);
}

// Returns why a value below the range of `T` is typed again.
template <class T>
std::string below_range_reason() {
    // Only single precision has a wider one to offer, so only its message names the option.
    return std::is_same_v<T, float> ? "numero fuera de rango: por debajo de la precision simple; use --double"
                                    : "numero fuera de rango: por debajo de la precision doble";
}

// Returns what the next token gives where `expect`ed, named `name`, reading
// again after each rejection, and after a value below the range where
// `refuse_below_range`; adds the token as typed to `text`, where there is
// one.
template <class T>
complex::BasicEntry<T> read_entry(console::Console& con, const complex::BasicNames<T>& names, std::string_view name,
                                  complex::Expect expect, std::string* text, bool refuse_below_range) {
    // Leaves only with an accepted entry, so callers need no failure path.
    for (;;) {
        const std::string_view token = con.read_token(name);
        const complex::BasicReading<T> reading = complex::read_token(token, expect, names);
        // The flag counts only for a reading that was not rejected, so a real rejection keeps its
        // own reason. Where the rule is off, such a value is accepted as read.
        if (reading.rejection == complex::Rejection::none && refuse_below_range && reading.below_range) {
            con.reject_token(name, below_range_reason<T>());
            continue;
        }
        if (reading.rejection == complex::Rejection::none) {
            // Only accepted tokens reach the text, and the blank goes in only before a second one:
            // "3" then "4" is kept as "3 4", which value_again splits at that blank.
            if (text && !text->empty()) *text += ' ';
            if (text) *text += token;
            return reading.entry;
        }
        con.reject_token(name, reason(reading));
    }
}

// Reads one value into `value`, its text as typed into `text`, where there
// is one, refusing one below the range where `refuse_below_range`.
template <class T>
void read_into(console::Console& con, const complex::BasicNames<T>& names, std::string_view real_name,
               std::string_view imaginary_name, complex::BasicValue<T>& value, std::string* text,
               bool refuse_below_range) {
    const complex::BasicEntry<T> entry =
        read_entry(con, names, real_name, complex::Expect::real_part, text, refuse_below_range);
    // Any kind but a lone part already holds the whole value, so the imaginary part is not asked
    // for.
    if (entry.kind != complex::Entry::Kind::part) {
        value = {entry.first, entry.second};
        return;
    }
    // A rejected imaginary part is asked for again inside read_entry, under its own name; the real
    // part already accepted is not typed again.
    value = {entry.first,
             read_entry(con, names, imaginary_name, complex::Expect::imaginary_part, text, refuse_below_range).first};
}

// Reads the values of `list` of a system of `order` into `values`, their
// texts into `texts`, as `rules` say.
template <class T>
void read_list(console::Console& con, const complex::BasicNames<T>& names, ListOf list, int order,
               std::span<complex::BasicValue<T>> values, std::vector<std::string>& texts, EntryRules rules) {
    // One string a value is made beforehand, so that texts[k] exists when its address is taken.
    // Where texts are not kept, the vector stays empty.
    if (rules.keep_texts) texts.resize(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        const int i = static_cast<int>(k);
        // Both ValueName temporaries last until the end of this whole call, so the views of them
        // stay valid through each retry inside it.
        read_into(con, names, ValueName(list, order, i, true).text(), ValueName(list, order, i, false).text(),
                  values[k], rules.keep_texts ? &texts[k] : nullptr, rules.refuse_below_range);
    }
}

}  // namespace

template <class T>
Entered<complex::BasicValue<T>> read_value(console::Console& con, const complex::BasicNames<T>& names,
                                           std::string_view real_name, std::string_view imaginary_name,
                                           EntryRules rules) {
    Entered<complex::BasicValue<T>> entered;
    // Makes the one string that the next call points to; without it, texts[0] would not exist.
    if (rules.keep_texts) entered.texts.resize(1);
    read_into(con, names, real_name, imaginary_name, entered.value, rules.keep_texts ? &entered.texts[0] : nullptr,
              rules.refuse_below_range);
    return entered;
}

template <class T>
Entered<complex::BasicMatrix<T>> read_matrix(console::Console& con, const complex::BasicNames<T>& names, int order,
                                             EntryRules rules) {
    // The matrix gets its size first: read_list writes straight into its elements and takes from
    // their span how many values to read.
    Entered<complex::BasicMatrix<T>> entered{complex::BasicMatrix<T>(order), {}};
    read_list(con, names, ListOf::matrix_elements, order, entered.value.elements(), entered.texts, rules);
    return entered;
}

template <class T>
Entered<complex::BasicVector<T>> read_terms(console::Console& con, const complex::BasicNames<T>& names, int order,
                                            EntryRules rules) {
    Entered<complex::BasicVector<T>> entered{complex::BasicVector<T>(order), {}};
    // `order` sizes the vector only: the name of a term depends on its position alone.
    read_list(con, names, ListOf::independent_terms, order, entered.value.values(), entered.texts, rules);
    return entered;
}

template <class T>
Defined<T> read_value_or_definition(console::Console& con, complex::BasicNames<T>& names, std::string_view name,
                                    EntryRules rules) {
    for (;;) {
        const std::string_view token = con.read_token(name);
        // Made anew on each pass, so the text of a rejected token does not stay in front of the
        // one typed after it.
        Defined<T> defined;
        // Tested before the token is kept or parsed, so a question returns without a text and
        // leaves the names as they were.
        if (token == "?") {
            defined.asked = true;
            return defined;
        }
        // Kept before the token is judged, so a definition keeps its whole "name=formula" and not
        // just its value.
        if (rules.keep_texts) defined.value.texts.emplace_back(token);
        if (complex::is_definition(token)) {
            const complex::BasicDefinitionReading<T> reading = complex::read_definition(token, names);
            if (reading.rejection == complex::Rejection::none) {
                defined.name = reading.name;
                defined.value.value = reading.value;
                // Must come before define: once the name is in the table, find would meet it and
                // the flag could not be true. Defining an existing name again leaves it false.
                defined.names_a_number = reading.names_a_number && !names.find(reading.name);
                // Reached only by an accepted definition. What is stored is the formula, while the
                // caller gets the value it has now.
                names.define(reading.name, reading.formula);
                return defined;
            }
            con.reject_token(name, reason(reading));
            continue;
        }
        const complex::BasicReading<T> reading =
            complex::read_token(token, complex::Expect::real_part, names);
        if (reading.rejection == complex::Rejection::none && !(rules.refuse_below_range && reading.below_range)) {
            defined.value.value = complex::value_of(reading.entry);
            return defined;
        }
        // An accepted reading gets this far only if it was refused for being below the range.
        if (reading.rejection == complex::Rejection::none) {
            con.reject_token(name, below_range_reason<T>());
            continue;
        }
        con.reject_token(name, reason(reading));
    }
}

template <class T>
std::optional<complex::BasicValue<T>> value_again(const complex::BasicNames<T>& names, std::string_view text,
                                                  std::string& why) {
    // Without a blank, find gives npos and substr then takes the whole text as the first token.
    const std::size_t blank = text.find(' ');
    const std::string_view first = text.substr(0, blank);
    // Each token is read with the same expectation as when it was typed, but with the present
    // names, so a text accepted once can fail now.
    const complex::BasicReading<T> whole = complex::read_token(first, complex::Expect::real_part, names);
    if (whole.rejection != complex::Rejection::none) {
        // Only a failure writes to `why`: the offending token in quotes, a colon, then the reason.
        why = std::string(1, '"').append(first).append("\": ").append(reason(whole));
        return std::nullopt;
    }
    // read_into stops after one token only when it held a whole value, so here the entry's second
    // number is the imaginary part.
    if (blank == std::string_view::npos) return complex::BasicValue<T>{whole.entry.first, whole.entry.second};
    const std::string_view second = text.substr(blank + 1);
    const complex::BasicReading<T> part =
        complex::read_token(second, complex::Expect::imaginary_part, names);
    if (part.rejection != complex::Rejection::none) {
        why = std::string(1, '"').append(second).append("\": ").append(reason(part));
        return std::nullopt;
    }
    return complex::BasicValue<T>{whole.entry.first, part.entry.first};
}

template <class T>
int read_whole(console::Console& con, const complex::BasicNames<T>& names, std::string_view name, int least,
               int most) {
    for (;;) {
        const std::string_view token = con.read_token(name);
        const complex::BasicReading<T> reading =
            complex::read_token(token, complex::Expect::real_part, names);
        // A whole value counts by its real part where its imaginary one is zero: "N", "8+0j".
        const complex::BasicValue<T> value = complex::value_of(reading.entry);
        const T v = value.re;
        // The order matters: the range is checked before the conversion to int, which is undefined
        // for a value that int cannot hold, and a NaN fails the comparisons. The last test refuses
        // fractions: 2.5 becomes 2, which differs from it.
        if (reading.rejection == complex::Rejection::none && value.im == 0 && v >= static_cast<T>(least) &&
            v <= static_cast<T>(most) && v == static_cast<T>(static_cast<int>(v)))
            return static_cast<int>(v);
        // A token that reads well but is no whole number in range has no rejection to explain, so
        // the message states the range: from 2 to 5, "un numero entero de 2 a 5".
        con.reject_token(name, reading.rejection != complex::Rejection::none
                                   ? reason(reading)
                                   : "un numero entero de " + std::to_string(least) + " a " + std::to_string(most));
    }
}

// Floats, and doubles with --double.
#define DETCOMPLEJOS_ENTRY_OF(T)                                                                                  \
    template Entered<complex::BasicValue<T>> read_value(console::Console&, const complex::BasicNames<T>&,      \
                                                        std::string_view, std::string_view, EntryRules);       \
    template Entered<complex::BasicMatrix<T>> read_matrix(console::Console&, const complex::BasicNames<T>&, int,  \
                                                          EntryRules);                                         \
    template Entered<complex::BasicVector<T>> read_terms(console::Console&, const complex::BasicNames<T>&, int,   \
                                                         EntryRules);                                          \
    template int read_whole(console::Console&, const complex::BasicNames<T>&, std::string_view, int, int);      \
    template Defined<T> read_value_or_definition(console::Console&, complex::BasicNames<T>&, std::string_view,  \
                                                 EntryRules);                                                  \
    template std::optional<complex::BasicValue<T>> value_again(const complex::BasicNames<T>&, std::string_view, \
                                                               std::string&);
// The templates' bodies are in this source file, so other files can link only to the types
// instantiated here. A further number type needs a line of its own.
DETCOMPLEJOS_ENTRY_OF(float)
DETCOMPLEJOS_ENTRY_OF(double)
#undef DETCOMPLEJOS_ENTRY_OF

}  // namespace dialogue
