#include "RecebimentosLayouts.h"

namespace LayoutsRecebimentos {

namespace {
const QString Titulos = QStringLiteral("Recebimentos");
const QString Clientes = QStringLiteral("Clientes");
}

Report Recibo()
{
    Report r(QStringLiteral("Recibo de Recebimento"));
    r.paper = Paper::a4().setMargins(6, 6, 6, 6);
    r.main.pipeline = Titulos;
    Band &d = r.main.addBand(BandType::Detail, 150);
    d.addLabel(QStringLiteral("RECIBO"), {0, 0, 198, 10}).setBold().setFontSize(16).setAlign(Align::Center);
    d.addLabel(QStringLiteral("Recebi da"), {0, 16, 20, 6});
    d.addField(QStringLiteral("TX_CLIENTE"), {21, 16, 110, 6}).setBold();
    d.addLabel(QStringLiteral(", o valor confome descrito abaixo:"), {132, 16, 66, 6});
    d.addLabel(QStringLiteral("Valor total:"), {0, 26, 25, 6});
    d.addField(QStringLiteral("VL_RECEBIMENTO"), {26, 26, 50, 6}).setFormat(QStringLiteral("$#,0.00;-$#,0.00")).setBold();
    d.addField(QStringLiteral("TX_EXTENSO"), {0, 33, 198, 10}).setWordWrap();
    d.addLabel(QStringLiteral("Referente a :"), {0, 46, 25, 6});
    d.addField(QStringLiteral("TX_DESCRICAO"), {26, 46, 172, 6});
    d.addLabel(QStringLiteral("Centro de Custo:"), {0, 53, 30, 6});
    d.addField(QStringLiteral("TX_CENTROCUSTO"), {31, 53, 167, 6});
    d.addLabel(QStringLiteral("Documento:"), {0, 60, 22, 6});
    d.addField(QStringLiteral("TX_TIPODOCUMENTO"), {23, 60, 60, 6});
    d.addLabel(QStringLiteral("Nº:"), {85, 60, 8, 6});
    d.addField(QStringLiteral("CD_DEBITO"), {94, 60, 40, 6});
    d.addLabel(QStringLiteral("Parcela:"), {136, 60, 16, 6});
    d.addField(QStringLiteral("NR_PARCELA"), {153, 60, 10, 6}).setAlign(Align::Right);
    d.addLabel(QStringLiteral("/"), {164, 60, 3, 6});
    d.addField(QStringLiteral("NR_PARCELAS"), {168, 60, 10, 6});
    d.addLabel(QString::fromLatin1(LocalRecibo) + QStringLiteral(", "), {60, 74, 30, 6}).setAlign(Align::Right);
    d.addField(QStringLiteral("DT_RECEBIMENTO"), {91, 74, 100, 6})
        .setFormat(QStringLiteral("dd \"de\" mmmm \"de\" yyyy."));
    d.addLine({60, 96, 100, 0});
    d.addField(QStringLiteral("TX_CLIENTE"), {60, 97, 100, 6}).setAlign(Align::Center);
    d.addShape(ShapeKind::Rectangle, {0, 110, 198, 22});
    d.addLabel(QStringLiteral("FORMA DE PAGAMENTO"), {0, 111, 198, 6}).setBold().setAlign(Align::Center);
    const struct {
        const char *titulo, *campo, *formato;
        double x, w;
    } colunas[] = {{"CONTA CORRENTE", "TX_CONTACORRENTE", "", 2, 80},
                   {"Nº DOCUMENTO", "CD_CREDITO", "", 84, 40},
                   {"VALOR - R$", "VL_RECEBIMENTO", "#,##0.00", 126, 35},
                   {"VENCIMENTO", "DT_VENCIMENTO", "dd/mm/yyyy", 163, 33}};
    for (const auto &c : colunas) {
        d.addLabel(QString::fromUtf8(c.titulo), {c.x, 118, c.w, 6}).setBold().setFontSize(8);
        Item &it = d.addField(QString::fromLatin1(c.campo), {c.x, 125, c.w, 6});
        if (*c.formato) it.setFormat(QString::fromLatin1(c.formato));
    }
    return r;
}

Report NotaFiscal()
{
    Report r(QStringLiteral("Nota Fiscal de Serviço"));
    r.paper = Paper::a4().setMargins(6, 6, 6, 6);
    r.main.pipeline = Titulos;
    Band &d = r.main.addBand(BandType::Detail, 120);
    d.addLabel(QStringLiteral("NOTA FISCAL DE SERVIÇO"), {0, 0, 198, 10}).setBold().setFontSize(14).setAlign(Align::Center);
    const struct {
        const char *rotulo, *campo;
        double x, y, w;
    } cliente[] = {{"Nome:", "TX_NOME", 0, 14, 198},      {"Endereço:", "TX_ENDERECO", 0, 21, 198},
                   {"Bairro:", "TX_BAIRRO", 0, 28, 90},   {"Cidade:", "TX_CIDADE", 92, 28, 70},
                   {"UF:", "TX_ESTADO", 164, 28, 34},     {"CEP:", "TX_CEP", 0, 35, 60},
                   {"CNPJ:", "TX_CNPJ", 62, 35, 70},      {"I.E.:", "TX_IE", 134, 35, 64}};
    for (const auto &c : cliente) {
        d.addLabel(QString::fromUtf8(c.rotulo), {c.x, c.y, 20, 6}).setBold().setFontSize(8);
        d.addField(QString::fromLatin1(c.campo), {c.x + 20, c.y, c.w - 20, 6}, Clientes);
    }
    d.addLabel(QStringLiteral("Data de Emissão:"), {0, 45, 32, 6}).setBold().setFontSize(8);
    d.addField(QStringLiteral("DT_EMISSAO"), {33, 45, 40, 6}).setFormat(QStringLiteral("dd/mm/yyyy"));
    d.addLabel(QStringLiteral("Descrição dos Serviços"), {0, 55, 150, 6}).setBold();
    d.addLabel(QStringLiteral("Valor"), {150, 55, 48, 6}).setBold().setAlign(Align::Right);
    d.addField(QStringLiteral("TX_DESCRICAO"), {0, 62, 150, 12}).setWordWrap();
    d.addField(QStringLiteral("VL_DOCUMENTO"), {150, 62, 48, 6}).setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right);
    d.addLabel(QStringLiteral("Imposto (%)"), {100, 80, 48, 6}).setAlign(Align::Right);
    d.addField(QStringLiteral("PR_IMPOSTO"), {150, 80, 48, 6}).setFormat(QStringLiteral("0.00")).setAlign(Align::Right);
    d.addLabel(QStringLiteral("Valor do Imposto"), {100, 87, 48, 6}).setAlign(Align::Right);
    d.addField(QStringLiteral("VL_IMPOSTO"), {150, 87, 48, 6}).setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right);
    d.addLabel(QStringLiteral("Total"), {100, 94, 48, 6}).setBold().setAlign(Align::Right);
    d.addField(QStringLiteral("VL_DOCUMENTO"), {150, 94, 48, 6}).setFormat(QStringLiteral("#,##0.00")).setBold().setAlign(Align::Right);
    return r;
}

}
