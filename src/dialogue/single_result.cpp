// The dialogues that end in one result: the determinants of a and b, the
// quotient of c and the value of v, each of which becomes ans.
#include <optional>
#include <string>
#include <vector>

#include "dialogue/dialogues.hpp"
#include "dialogue/entry.hpp"
#include "dialogue/warnings.hpp"
#include "operations/determinant.hpp"
#include "operations/quotient.hpp"

namespace dialogue {
namespace {

// Reads a matrix of `order` after `heading` and `prompt`, shows it back and
// its determinant, which becomes ans; its working goes to the report as
// `title`.
template <class T>
void show_determinant(const Context& context, Session<T>& session, std::string_view heading,
                      std::string_view prompt, int order, std::string_view title) {
    console::Console& con = context.con;
    con.put(heading);
    con.put(prompt);
    const Entered<complex::BasicMatrix<T>> m = read_matrix(con, session.names, order, context.conduct.entry);
    context.display.echo(con, m.value.elements(), order);
    const operations::Determinant<T> d = operations::determinant(m.value);
    context.display.determinant(con, "Determinante", d);
    // Worked out once, so that the console and the report are given the same list.
    const std::vector<std::string> warnings = warnings_of(context.conduct, d);
    show_warnings(context, warnings);
    // Assigned only after the reading, so read_matrix was handed the names with the previous ans
    // still in them, and the new one is there for the next dialogue.
    session.names.ans = d.value;
    context.report.determinant(title, m, d, warnings);
}

// Writes the names defined, one a line, in the order defined: each with its
// formula and its value now.
template <class T>
void show_names(const Context& context, const Session<T>& session) {
    console::Console& con = context.con;
    // With no definitions the report is still told, through an empty list, and the loop below is
    // skipped.
    if (session.names.definitions.empty()) {
        con.put("\n\tNo hay nombres definidos.\n");
        context.report.names(std::vector<NameInForce<complex::BasicValue<T>>>());
        return;
    }
    std::vector<NameInForce<complex::BasicValue<T>>> in_force;
    // The formulas are evaluated now, against the current names, so a value listed here can differ
    // from the one shown when the name was defined. A formula that fails does not stop the
    // listing: its reason is shown in place of the value, and the entry goes to the report with an
    // empty `v` and that reason.
    for (const complex::Definition& d : session.names.definitions) {
        // Declared inside the loop so that it starts empty for each definition and one name's
        // reason cannot pass to the next.
        std::string why;
        const std::optional<complex::BasicValue<T>> v = value_again(session.names, d.formula, why);
        const std::string label = d.name + " = " + d.formula;
        if (v) context.display.result(con, Line::value, label, *v);
        else context.display.message(con, label + ": " + why);
        in_force.push_back({d.name, d.formula, v, why});
    }
    context.report.names(in_force);
}

}  // namespace

template <class T>
void determinant_2x2(const Context& context, Session<T>& session, std::string_view heading) {
    show_determinant(context, session, heading, "\nDe elementos por pares, (linea1, linea2, etc):\n",
                     2, "Determinante 2×2");
}

template <class T>
void determinant_3x3(const Context& context, Session<T>& session, std::string_view heading) {
    show_determinant(context, session, heading, "\nDé los elementos por pares, (linea1, linea2, etc):\n",
                     3, "Determinante 3×3");
}

// The order has to be known before the matrix can be read, so the heading is written here, ahead
// of that question, and show_determinant gets an empty one to keep it from appearing twice.
template <class T>
void determinant_of_order_n(const Context& context, Session<T>& session, std::string_view heading) {
    context.con.put(heading);
    context.con.put("\nOrden (2 a 8):\n");
    // The upper limit comes from kMaxOrder while the prompt above spells it as a literal 8, so the
    // two have to be changed together. The order read also goes into the title: 4 gives
    // "Determinante de orden 4".
    const int order = read_whole(context.con, session.names, "el orden", 2, complex::kMaxOrder);
    show_determinant(context, session, "", "\nDé los elementos por pares, (linea1, linea2, etc):\n", order,
                     "Determinante de orden " + std::to_string(order));
}

template <class T>
void division(const Context& context, Session<T>& session, std::string_view heading) {
    console::Console& con = context.con;
    con.put(heading);
    con.put("Escriba el numerador/dividendo:\n");
    const auto dividend =
        read_value(con, session.names, "la parte real del numerador", "la parte imaginaria del numerador",
                   context.conduct.entry);
    con.put("Escriba el denominador/divisor:\n");
    const auto divisor =
        read_value(con, session.names, "la parte real del denominador", "la parte imaginaria del denominador",
                   context.conduct.entry);
    const auto q = operations::quotient(dividend.value, divisor.value);
    // A null divisor gives an empty optional. The dialogue then ends without touching ans, which
    // keeps its earlier result, and the report receives both operands with an empty quotient.
    if (!q) {
        con.put("Division = ¡DIVISOR NULO!");
        context.report.quotient(dividend, divisor, std::optional<complex::BasicValue<T>>());
        return;
    }
    context.display.result(con, Line::quotient, "Division", q->value);
    show_warnings(context, warnings_of(context.conduct, *q));
    // Reached only with a quotient, so the dereferences of `q` from here on rely on the return
    // above.
    session.names.ans = q->value;
    context.report.quotient(dividend, divisor, std::optional(q->value));
}

// One entry ends in one of three ways, tested in this order: a request to list the names, a
// definition, or a plain value. Only the plain value is assigned to ans; the first two return
// before that.
template <class T>
void value(const Context& context, Session<T>& session, std::string_view heading) {
    console::Console& con = context.con;
    con.put(heading);
    con.put("\nEscriba el valor:\n");
    const Defined<T> v = read_value_or_definition(con, session.names, "el valor", context.conduct.entry);
    if (v.asked) {
        show_names(context, session);
        return;
    }
    if (!v.name.empty()) {  // a definition: the name and its value now
        context.display.result(con, Line::value, v.name, v.value.value);
        // The definition stands and the message only points out the change of meaning. For the
        // name "j2e5", substr(1) leaves "2e5", so the text reads "j2e5 nombra ahora un valor, no
        // 2e5j".
        if (v.names_a_number)  // "j2e5" spells 2e5j
            context.display.message(con, v.name + " nombra ahora un valor, no " + v.name.substr(1) + "j");
        // `find` returns a pointer that may be null, in which case the report gets an empty
        // formula. Otherwise the view refers to the text held by the stored definition, so the
        // names must not change before the report call.
        const complex::Definition* d = session.names.find(v.name);
        context.report.definition(v.name, d ? std::string_view(d->formula) : std::string_view(), v.value.value);
        return;
    }
    context.display.result(con, Line::value, "Valor", v.value.value);
    session.names.ans = v.value.value;
    context.report.value(v.value);
}

// Floats, and doubles with --double.
#define DETCOMPLEJOS_DIALOGUES_OF(T)                                     \
    template void determinant_2x2(const Context&, Session<T>&, std::string_view);          \
    template void determinant_3x3(const Context&, Session<T>&, std::string_view);          \
    template void determinant_of_order_n(const Context&, Session<T>&, std::string_view);   \
    template void division(const Context&, Session<T>&, std::string_view);                 \
    template void value(const Context&, Session<T>&, std::string_view);
// The templates are defined in this source file, so other files can link only against the types
// instantiated here. A new dialogue needs its own line in the macro, and a new number type its own
// use of it.
DETCOMPLEJOS_DIALOGUES_OF(float)
DETCOMPLEJOS_DIALOGUES_OF(double)
#undef DETCOMPLEJOS_DIALOGUES_OF

}  // namespace dialogue
