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
        {"Pagamento", "DT_VENCIMENTO", 146, 18.5, false},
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

#include "LayoutListagem.h"

namespace LayoutsPagamentos {

namespace {

Listagem::Definicao Base(const QString &nome)
{
    Listagem::Definicao d;
    d.nome = nome;
    d.pipeline = QStringLiteral("Pagamentos");
    d.rotulo = RotuloSistema::Sistema;
    d.campoGrupo = QStringLiteral("DT_REFERENCIA");
    return d;
}

void SomarColunas(Listagem::Definicao &d, const QStringList &campos, const QString &formato, double folga = 5)
{
    for (const QString &c : campos)
        for (const Listagem::Coluna &col : d.colunas)
            if (col.campo == c) {
                d.somasGrupo.push_back({c, col.x - folga, col.w + folga, formato});
                d.somasTotal.push_back({c, col.x - folga, col.w + folga, formato});
            }
}

Report Aberto(const QString &nome)
{
    const QString f = QStringLiteral("#,##0.00");
    Listagem::Definicao d = Base(nome);
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"), 0, 20, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Favorecido"), QStringLiteral("TX_FAVORECIDO"), 22, 70},
        {QStringLiteral("Descrição"), QStringLiteral("TX_DESCRICAO"), 94, 64},
        {QStringLiteral("Valor Documento"), QStringLiteral("VL_DOCUMENTO"), 160, 30, f},
    };
    SomarColunas(d, {QStringLiteral("VL_DOCUMENTO")}, f, 8);
    d.xRotulo = 110;
    return Listagem::Montar(d);
}

} // namespace

Report RelatorioPagamentosAberto() { return Aberto(QStringLiteral("Relatório de Pagamentos em Aberto")); }

Report RelatorioPagamentosAbertoPeriodo()
{
    Report r = Aberto(QStringLiteral("Relatório de Pagamentos em Aberto no Período"));
    // The heading as the layout has always printed it.
    for (Band &b : r.main.bands)
        for (Item &it : b.items)
            if (it.name == QLatin1String("lblTitulo")) it.text = QStringLiteral("Relatório de Pagamentos em Aberto no Periodo");
    return r;
}

Report RelatorioPagamentosAtraso()
{
    const QString f = QStringLiteral("#,##0.00");
    Listagem::Definicao d = Base(QStringLiteral("Relatório de Pagamentos em Atraso"));
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"), 0, 17, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome"), QStringLiteral("TX_FAVORECIDO"), 18, 50},
        {QStringLiteral("Vlr.Documento"), QStringLiteral("VL_DOCUMENTO"), 69, 24, f},
        {QStringLiteral("Vlr.Multa"), QStringLiteral("VL_CALC_MULTA"), 94, 20, f},
        {QStringLiteral("Valor Juros"), QStringLiteral("VL_CALC_JUROS"), 115, 20, f},
        {QStringLiteral("Vlr.Tot.Débito"), QStringLiteral("VL_CALC_PAGAMENTO"), 136, 24, f},
        {QStringLiteral("Dt.Protesto"), QStringLiteral("DT_PROTESTO"), 163, 27, QStringLiteral("dd/mm/yyyy")},
    };
    SomarColunas(d, {QStringLiteral("VL_CALC_PAGAMENTO")}, f, 8);
    d.xRotulo = 90;
    return Listagem::Montar(d);
}

Report RelatorioPagamentosRealizados()
{
    const QString f = QStringLiteral("$#,0.00;($#,0.00)");
    Listagem::Definicao d = Base(QStringLiteral("Relatório de Pagamentos Realizados"));
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"), 0, 18, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome"), QStringLiteral("TX_FAVORECIDO"), 19, 70},
        {QStringLiteral("Valor Documento"), QStringLiteral("VL_DOCUMENTO"), 91, 32, f},
        {QStringLiteral("Valor Pago"), QStringLiteral("VL_PAGAMENTO"), 125, 32, f},
        {QStringLiteral("Valor Juros"), QStringLiteral("VL_JUROS"), 159, 31, f},
    };
    SomarColunas(d, {QStringLiteral("VL_DOCUMENTO"), QStringLiteral("VL_PAGAMENTO"), QStringLiteral("VL_JUROS")}, f);
    d.xRotulo = 60;
    return Listagem::Montar(d);
}

Report RelatorioPagamentosJuros()
{
    const QString f = QStringLiteral("$#,0.00;($#,0.00)");
    Listagem::Definicao d = Base(QStringLiteral("Relatório de Pagamentos Realizados com Juros"));
    d.colunas = {
        {QStringLiteral("Data"), QStringLiteral("DT_REFERENCIA"), 0, 18, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome"), QStringLiteral("TX_FAVORECIDO"), 19, 55},
        {QStringLiteral("Valor Documento"), QStringLiteral("VL_DOCUMENTO"), 75, 28, f},
        {QStringLiteral("Valor Pago"), QStringLiteral("VL_PAGAMENTO"), 104, 28, f},
        {QStringLiteral("Valor Juros"), QStringLiteral("VL_JUROS"), 133, 28, f},
        {QStringLiteral("Valor Multa"), QStringLiteral("VL_MULTA"), 162, 28, f},
    };
    SomarColunas(d, {QStringLiteral("VL_DOCUMENTO"), QStringLiteral("VL_PAGAMENTO"), QStringLiteral("VL_JUROS"), QStringLiteral("VL_MULTA")}, f, 3);
    d.xRotulo = 45;
    return Listagem::Montar(d);
}

Report RelatorioPagamentosDespesa()
{
    const QString f = QStringLiteral("$#,0.00;($#,0.00)");
    Listagem::Definicao d = Base(QStringLiteral("Relatório de Pagamentos por Conta de Despesa"));
    d.campoGrupo = QStringLiteral("TX_CONTA_DESPESA");
    d.campoCabecalhoGrupo = QStringLiteral("TX_CONTA_DESPESA");
    d.colunas = {
        {QStringLiteral("Pagamento"), QStringLiteral("DT_PAGAMENTO"), 0, 20, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Nome Favorecido"), QStringLiteral("TX_FAVORECIDO"), 22, 65},
        {QStringLiteral("Descrição"), QStringLiteral("TX_DESCRICAO"), 89, 65},
        {QStringLiteral("Valor Pago"), QStringLiteral("VL_PAGAMENTO"), 156, 34, f},
    };
    SomarColunas(d, {QStringLiteral("VL_PAGAMENTO")}, f, 10);
    d.xRotulo = 100;
    return Listagem::Montar(d);
}

} // namespace LayoutsPagamentos
