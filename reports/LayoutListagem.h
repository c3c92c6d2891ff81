#pragma once
// Building blocks of the listing layouts: a table of columns printed under
// the common header, an optional group (with its heading printed above the
// column headings, or with only its footer line), subtotals per group and a
// total at the end.  Each report describes its built-in layouts with it.
#include "relPadrao.h"
#include "report/ReportModel.h"
#include <QString>
#include <vector>

namespace Listagem {

struct Coluna {
    QString titulo;
    QString campo;      // a field of the main pipeline, or an expression when it starts with '='
    double x = 0, w = 20;
    QString formato{};  // display format; amounts and counts are right aligned
    bool direita = false;
};

// A sum (or a count of records) printed in the group footer and in the summary.
struct Soma {
    QString campo;      // empty: a count of records
    double x = 0, w = 20;
    QString formato;
};

struct Definicao {
    QString nome;
    QString pipeline;
    Orientation orientacao = Orientation::Portrait;
    RotuloSistema rotulo = RotuloSistema::Brivasol;
    std::vector<Coluna> colunas;
    double alturaLinha = 4.5;
    double fonte = 8;

    // Group: break field; with campoCabecalhoGrupo its value heads each group
    // (an expression when it starts with '=').
    QString campoGrupo;
    QString campoCabecalhoGrupo;
    // An inner group (the client inside a city) whose count the summary gives
    // under rotuloContagemGrupos.
    QString campoSubGrupo;
    bool novaPaginaPorGrupo = false;
    // The detail is not printed: one line per group, the group footer.
    bool somenteRodapeGrupo = false;
    // Texts printed in the group footer besides its sums (field, x, w).
    std::vector<Coluna> rodapeGrupo;

    QString rotuloSubtotal = QStringLiteral("Subtotal");
    QString rotuloTotal = QStringLiteral("Total");
    double xRotulo = 60;
    std::vector<Soma> somasGrupo;  // empty: no group footer sums
    std::vector<Soma> somasTotal;
    // A count printed in the summary with its label ("Devedores"): of the
    // inner groups, else of the groups, else of the records.
    QString rotuloContagemGrupos;
    double xContagemGrupos = 0;
};

Report Montar(const Definicao &d);

// The column x positions of a row of widths laid from the left margin.
std::vector<double> Posicoes(const std::vector<double> &larguras, double espaco = 1);

// Whether a format is for numbers (right aligned).
bool FormatoNumerico(const QString &formato);

}

// A LIKE pattern of typed text: \, % and _ escaped (use with ESCAPE '\').
QString EscaparLike(const QString &texto);
