// The dialogues of systems: d and e read one, r and m solve the last one
// again; each shows the determinants, pauses and shows the unknowns.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialogue/dialogues.hpp"
#include "dialogue/entry.hpp"
#include "dialogue/warnings.hpp"
#include "operations/system.hpp"

namespace dialogue {
namespace {

constexpr std::string_view kElementsPrompt = "\nDé los elementos por pares, (linea1, linea2, etc):\n";
constexpr std::string_view kTermsPrompt = "\nDé los terminos independientes:\n";
// Written at the pause with -x, before the key that releases the unknowns.
constexpr std::string_view kPausePrompt = "\nPulse una tecla para ver los resultados\n";
constexpr std::string_view kReplacedLabels[] = {"Determinante 1", "Determinante 2", "Determinante 3",
                                                "Determinante 4", "Determinante 5", "Determinante 6",
                                                "Determinante 7", "Determinante 8"};

// Waits for the key that releases the results, then writes the unknowns of
// `solution` of `system`, which becomes the last system, and x1, x2 ... then
// stand for the unknowns; the working goes to the report as `title`. A
// cancel at the pause leaves the session as it was, and the report.
template <class T>
void show_unknowns(const Context& context, Session<T>& session, System<T>&& system,
                   const operations::Solution<T>& solution, std::string_view title) {
    console::Console& con = context.con;
    con.pause(context.conduct.guided ? kPausePrompt : std::string_view());
    con.put("\t\t\t..........RESULTADOS...............\n");
    for (auto& x : session.names.x) x.reset();
    if (!solution.unknowns) {
        con.put("\n\t¡SISTEMA SIN SOLUCION UNICA!\n");
    } else {
        context.display.unknowns(con, *solution.unknowns);
        for (int k = 0; k < solution.unknowns->size(); ++k) session.names.x[k] = (*solution.unknowns)[k];
    }
    const std::vector<std::string> warnings = warnings_of(context.conduct, system, solution);
    show_warnings(context, warnings);
    context.report.system(title, system, solution, warnings);
    session.last_system = std::move(system);
}

// Solves `system`: its determinants, the pause, the unknowns; `title`
// names it in the report.
template <class T>
void solve(const Context& context, Session<T>& session, System<T> system, std::string_view title) {
    const operations::Solution<T> solution = operations::solve(system.matrix, system.terms);
    context.display.determinant(context.con, "Determinante", solution.coefficients);
    for (int k = 0; k < system.matrix.order(); ++k)
        context.display.determinant(context.con, kReplacedLabels[k], solution.replaced[static_cast<std::size_t>(k)]);
    show_unknowns(context, session, std::move(system), solution, title);
}

// Reads the `order` independent terms; the guided dialogue shows them back.
template <class T>
Entered<complex::BasicVector<T>> read_terms_of(const Context& context, const Session<T>& session, int order) {
    context.con.put(kTermsPrompt);
    Entered<complex::BasicVector<T>> terms = read_terms(context.con, session.names, order, context.conduct.entry);
    if (context.conduct.guided) context.display.echo(context.con, std::as_const(terms.value).values());
    return terms;
}

// Writes `heading`, reads a system of `order` equations, its matrix shown
// back, and solves it; `title` names it in the report.
template <class T>
void read_and_solve(const Context& context, Session<T>& session, std::string_view heading, int order,
                    std::string_view title) {
    console::Console& con = context.con;
    con.put(heading);
    con.put(kElementsPrompt);
    Entered<complex::BasicMatrix<T>> matrix = read_matrix(con, session.names, order, context.conduct.entry);
    context.display.echo(con, std::as_const(matrix.value).elements(), order);
    Entered<complex::BasicVector<T>> terms = read_terms_of(context, session, order);
    solve(context, session,
          System<T>{matrix.value, terms.value, std::move(matrix.texts), std::move(terms.texts)}, title);
}

// Returns whether a system was read before; says that there is none
// otherwise.
template <class T>
bool has_last_system(console::Console& con, const Session<T>& session) {
    if (session.last_system) return true;
    con.put("\n\t¡NO HAY UN SISTEMA ANTERIOR!\n");
    return false;
}

}  // namespace

template <class T>
void system_3x3(const Context& context, Session<T>& session, std::string_view heading) {
    read_and_solve(context, session, heading, 3, "Resolución de un sistema de 3×3");
}

template <class T>
void system_2x2(const Context& context, Session<T>& session, std::string_view heading) {
    read_and_solve(context, session, heading, 2, "Resolución de un sistema de 2×2");
}

template <class T>
void system_of_order_n(const Context& context, Session<T>& session, std::string_view heading) {
    context.con.put(heading);
    context.con.put("\nNumero de ecuaciones (2 a 8):\n");
    const int order = read_whole(context.con, session.names, "el numero de ecuaciones", 2, complex::kMaxOrder);
    read_and_solve(context, session, "", order,
                   "Resolución de un sistema de " + std::to_string(order) + " ecuaciones");
}

template <class T>
void system_with_other_terms(const Context& context, Session<T>& session, std::string_view heading) {
    if (!has_last_system(context.con, session)) return;
    context.con.put(heading);
    System<T> system = *session.last_system;
    Entered<complex::BasicVector<T>> terms = read_terms_of(context, session, system.matrix.order());
    system.terms = terms.value;
    system.term_texts = std::move(terms.texts);
    solve(context, session, std::move(system), "Repetir el último sistema con otros términos");
}

template <class T>
void system_with_changed_element(const Context& context, Session<T>& session, std::string_view heading) {
    console::Console& con = context.con;
    if (!has_last_system(con, session)) return;
    con.put(heading);
    System<T> system = *session.last_system;
    const int n = system.matrix.order();
    con.put("\nFila y columna del elemento:\n");
    const int row = read_whole(con, session.names, "la fila del elemento", 1, n);
    const int column = read_whole(con, session.names, "la columna del elemento", 1, n);
    const char position[] = {'(', static_cast<char>('0' + row), ',', static_cast<char>('0' + column), ')', '\0'};
    con.put("\nDé el nuevo elemento ");
    con.put(position);
    con.put(":\n");
    const std::string real_name = std::string("la parte real del elemento ") + position;
    const std::string imaginary_name = std::string("la parte imaginaria del elemento ") + position;
    Entered<complex::BasicValue<T>> element = read_value(con, session.names, real_name, imaginary_name, context.conduct.entry);
    system.matrix(row - 1, column - 1) = element.value;
    if (context.conduct.entry.keep_texts)
        system.matrix_texts[static_cast<std::size_t>((row - 1) * n + (column - 1))] = std::move(element.texts[0]);
    context.display.echo(con, std::as_const(system.matrix).elements(), n);
    solve(context, session, std::move(system), "Cambiar un elemento del último sistema");
}

template <class T>
void system_with_current_names(const Context& context, Session<T>& session, std::string_view heading) {
    console::Console& con = context.con;
    if (!has_last_system(con, session)) return;
    con.put(heading);
    System<T> system = *session.last_system;
    const int n = system.matrix.order();
    // Every element and term evaluated again from its text; one that no
    // longer gives a value leaves the last system as it was.
    for (int k = 0; k < n * n + n; ++k) {
        const bool element = k < n * n;
        const std::string& text = element ? system.matrix_texts[static_cast<std::size_t>(k)]
                                          : system.term_texts[static_cast<std::size_t>(k - n * n)];
        std::string why;
        const std::optional<complex::BasicValue<T>> v = value_again(session.names, text, why);
        if (!v) {
            const std::string which = element ? "el elemento (" + std::to_string(k / n + 1) + "," +
                                                    std::to_string(k % n + 1) + ")"
                                              : "el termino independiente " + std::to_string(k - n * n + 1);
            context.display.message(con, "¡NO SE PUEDE RESOLVER DE NUEVO! " + which + " " + why);
            return;
        }
        if (element) system.matrix.elements()[static_cast<std::size_t>(k)] = *v;
        else system.terms[k - n * n] = *v;
    }
    context.display.echo(con, std::as_const(system.matrix).elements(), n);
    context.display.echo(con, std::as_const(system.terms).values());
    solve(context, session, std::move(system), "Resolver de nuevo el último sistema con los nombres actuales");
}

// Floats, and doubles with --double.
#define DETCOMPLEJOS_SYSTEMS_OF(T)                                              \
    template void system_3x3(const Context&, Session<T>&, std::string_view);                      \
    template void system_2x2(const Context&, Session<T>&, std::string_view);                      \
    template void system_of_order_n(const Context&, Session<T>&, std::string_view);               \
    template void system_with_other_terms(const Context&, Session<T>&, std::string_view);         \
    template void system_with_changed_element(const Context&, Session<T>&, std::string_view);     \
    template void system_with_current_names(const Context&, Session<T>&, std::string_view);
DETCOMPLEJOS_SYSTEMS_OF(float)
DETCOMPLEJOS_SYSTEMS_OF(double)
#undef DETCOMPLEJOS_SYSTEMS_OF

}  // namespace dialogue
