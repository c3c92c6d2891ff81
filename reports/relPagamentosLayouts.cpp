#include "relPagamentosLayouts.h"
#include "relPadrao.h"

namespace LayoutsPagamentos {

Report RelatorioPagamentos()
{
    Report r(QStringLiteral("Relatório de Pagamentos"));
    r.paper = Paper::a4();
    r.main.pipeline = QStringLiteral("Pagamentos");
    r.main.addGroup(QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"));

    const QString linha = QStringLiteral("#,0.00;(#,0.00)");
    const QString soma = QStringLiteral("$#,0.00;($#,0.00)");
    struct Coluna { const char *titulo; const char *campo; double x, w; bool valor; };
    const Coluna colunas[] = {
        {"Data", "DT_REFERENCIA", 0, 18, false},
        {"Nome", "TX_FAVORECIDO", 19, 52, false},
        {"Descrição", "TX_DESCRICAO", 72, 46, false},
        {"Vl.Documento", "VL_DOCUMENTO", 119, 25, true},
        {"Pagamento", "DT_VENCIMENTO", 147, 17, false},
        {"Vl.Pagamento", "VL_PAGAMENTO", 165, 25, true},
    };

    Band &cabecalho = CabecalhoPadrao(r, RotuloSistema::Sistema);
    const double y = AlturaCabecalhoPadrao;
    for (const Coluna &c : colunas)
        cabecalho.addLabel(QString::fromUtf8(c.titulo), {c.x, y, c.w, 5})
            .setBold().setFontSize(8).setAlign(c.valor ? Align::Right : Align::Left);
    cabecalho.addLine({0, y + 5.5, 190, 0});
    cabecalho.height = y + 6.5;

    Band &detalhe = r.main.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas) {
        Item &it = detalhe.addField(QString::fromLatin1(c.campo), {c.x, 0, c.w, 4.5}).setFontSize(8);
        if (c.valor) it.setFormat(linha).setAlign(Align::Right);
        else if (QByteArray(c.campo).startsWith("DT_")) it.setFormat(QStringLiteral("dd/mm/yyyy"));
    }

    Band &subtotal = r.main.addBand(BandType::GroupFooter, 7, QStringLiteral("Data"));
    subtotal.addLine({100, 0.5, 90, 0});
    subtotal.addLabel(QStringLiteral("Subtotal"), {72, 1, 40, 5}).setBold().setFontSize(8);
    subtotal.addSum(QStringLiteral("VL_DOCUMENTO"), {112, 1, 32, 5}, QStringLiteral("Data"))
        .setFormat(soma).setAlign(Align::Right).setBold().setFontSize(8);
    subtotal.addSum(QStringLiteral("VL_PAGAMENTO"), {158, 1, 32, 5}, QStringLiteral("Data"))
        .setFormat(soma).setAlign(Align::Right).setBold().setFontSize(8);

    Band &total = r.main.addBand(BandType::Summary, 8);
    total.addLine({0, 0.5, 190, 0});
    total.addLabel(QStringLiteral("Total"), {72, 2, 40, 5}).setBold().setFontSize(9);
    total.addSum(QStringLiteral("VL_DOCUMENTO"), {107, 2, 37, 5}).setFormat(soma).setAlign(Align::Right).setBold().setFontSize(9);
    total.addSum(QStringLiteral("VL_PAGAMENTO"), {153, 2, 37, 5}).setFormat(soma).setAlign(Align::Right).setBold().setFontSize(9);

    RodapePadrao(r);
    return r;
}

}
