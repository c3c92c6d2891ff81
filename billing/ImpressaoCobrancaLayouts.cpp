#include "ImpressaoCobrancaLayouts.h"

namespace LayoutsImpressaoCobranca {

namespace {

const QString Cobranca = QStringLiteral("Cobranca");
const QString Conta = QStringLiteral("ContasBancarias");
const QString Empresa = QStringLiteral("Empresa");
const QString Valor = QStringLiteral("#,0.00;-#,0.00");
const QString ValorMoeda = QStringLiteral("$#,0.00;-$#,0.00");

QString u(const char *texto) { return QString::fromUtf8(texto); }

// Desenha numa banda as caixas do boleto: um retângulo com a legenda pequena
// no alto e o dado embaixo.
struct Desenho {
    Band &b;
    double x0 = 0, y0 = 0; // origem da parte que está sendo desenhada

    Item &legenda(const QString &texto, double x, double y, double w, double tamanho = 5.5)
    {
        return b.addLabel(texto, {x0 + x, y0 + y, w, 2.8}).setFontSize(tamanho);
    }
    void caixa(double x, double y, double w, double h)
    {
        b.addShape(ShapeKind::Rectangle, {x0 + x, y0 + y, w, h}).setPenWidth(0.2);
    }
    // Caixa com legenda e um campo; devolve o item do campo.
    Item &campo(const QString &titulo, const QString &campo, double x, double y, double w, double h = 7,
                const QString &pipeline = QString())
    {
        caixa(x, y, w, h);
        legenda(titulo, x + 0.8, y + 0.3, w - 1.6);
        return b.addField(campo, {x0 + x + 0.8, y0 + y + h - 4.2, w - 1.6, 3.8}, pipeline).setFontSize(8);
    }
    // Caixa com legenda e um texto fixo.
    Item &texto(const QString &titulo, const QString &texto, double x, double y, double w, double h = 7)
    {
        caixa(x, y, w, h);
        legenda(titulo, x + 0.8, y + 0.3, w - 1.6);
        return b.addLabel(texto, {x0 + x + 0.8, y0 + y + h - 4.2, w - 1.6, 3.8}).setFontSize(8);
    }
    Item &dado(const QString &campo, double x, double y, double w, double h = 3.8, const QString &pipeline = QString())
    {
        return b.addField(campo, {x0 + x, y0 + y, w, h}, pipeline).setFontSize(8);
    }
    Item &rotulo(const QString &texto, double x, double y, double w, double h = 3.8)
    {
        return b.addLabel(texto, {x0 + x, y0 + y, w, h}).setFontSize(8);
    }
    // A caixa do cedente: o nome e o CNPJ ou CPF, lado a lado numa caixa
    // baixa (larga), um sob o outro numa alta (estreita).
    void cedente(double x, double y, double w, double h = 7, double tamanho = 8)
    {
        caixa(x, y, w, h);
        legenda(QString::fromUtf8("Cedente"), x + 0.8, y + 0.3, w - 1.6);
        if (h < 9) {
            const double doc = 42;
            b.addField(QStringLiteral("TX_CEDENTE"), {x0 + x + 0.8, y0 + y + h - 4.2, w - 2.4 - doc, 3.8}, Conta)
                .setFontSize(tamanho).setName(QStringLiteral("txtCedente"));
            b.addField(QStringLiteral("TX_CEDENTE_DOCUMENTO"), {x0 + x + w - 0.8 - doc, y0 + y + h - 4.2, doc, 3.8}, Conta)
                .setFontSize(tamanho).setAlign(Align::Right).setName(QStringLiteral("txtCedenteDocumento"));
            return;
        }
        b.addField(QStringLiteral("TX_CEDENTE"), {x0 + x + 0.8, y0 + y + 2.8, w - 1.6, 3.6}, Conta)
            .setFontSize(tamanho).setName(QStringLiteral("txtCedente"));
        b.addField(QStringLiteral("TX_CEDENTE_DOCUMENTO"), {x0 + x + 0.8, y0 + y + h - 3.9, w - 1.6, 3.6}, Conta)
            .setFontSize(tamanho).setName(QStringLiteral("txtCedenteDocumento"));
    }
    // Logotipo e código do banco da conta, com a linha que separa o cabeçalho.
    void cabecalhoBanco(double w)
    {
        b.addImageField(QStringLiteral("BL_LOGO"), {x0, y0, 40, 9}, Conta).setScaling(ImageScaling::KeepAspect);
        b.addShape(ShapeKind::Rectangle, {x0 + 41, y0 + 2, 0.1, 7}).setFill(Qt::black);
        b.addField(QStringLiteral("CD_BANCO"), {x0 + 42, y0 + 2.5, 18, 6}).setBold().setFontSize(13).setAlign(Align::Center);
        b.addShape(ShapeKind::Rectangle, {x0 + 60.5, y0 + 2, 0.1, 7}).setFill(Qt::black);
        b.addLine({x0, y0 + 9.3, w, 0}).setPenWidth(0.4);
    }
};

// As caixas comuns ao recibo do sacado e à ficha de compensação do boleto,
// a partir de y (abaixo do cabeçalho do banco).  Devolve a altura usada.
double CaixasDoBoleto(Desenho &d, double y, double w, bool compensacao)
{
    const double direita = 48;          // coluna da direita
    const double esquerda = w - direita;
    const double xd = esquerda;
    Item &local = d.campo(u("Local de Pagamento"), QStringLiteral("TX_LOCALPAGAMENTO_1"), 0, y, esquerda, 9, Conta);
    local.rect.moveTop(d.y0 + y + 2.6);
    d.dado(QStringLiteral("TX_LOCALPAGAMENTO_2"), 0.8, y + 5.6, esquerda - 1.6, 3.4, Conta);
    d.campo(u("Vencimento"), QStringLiteral("DT_VENCIMENTO"), xd, y, direita, 9).setFormat(QStringLiteral("dd/mm/yyyy"))
        .setAlign(Align::Right).setBold();
    y += 9;
    d.cedente(0, y, esquerda);
    d.campo(u("Agência/Código Cedente"), QStringLiteral("TX_AGENCIA_CODIGO"), xd, y, direita).setAlign(Align::Right);
    y += 7;
    const double c = esquerda / 5;
    d.campo(u("Data do Documento"), QStringLiteral("DT_EMISSAO"), 0, y, c).setFormat(QStringLiteral("dd/mm/yyyy"));
    d.campo(u("Num. do Documento"), QStringLiteral("CD_CREDITO"), c, y, c);
    d.texto(u("Espécie Doc."), QStringLiteral("DM"), 2 * c, y, c);
    d.texto(u("Aceite"), QStringLiteral("N"), 3 * c, y, c);
    d.campo(u("Data do Processamento"), QStringLiteral("DT_EMISSAO"), 4 * c, y, c).setFormat(QStringLiteral("dd/mm/yyyy"));
    d.campo(u("Nosso Número"), QStringLiteral("TX_NOSSO_NUMERO"), xd, y, direita).setAlign(Align::Right);
    y += 7;
    d.texto(u("Uso do Banco"), QString(), 0, y, c);
    d.campo(u("Carteira"), QStringLiteral("TX_CARTEIRA"), c, y, c);
    d.texto(u("Espécie"), QStringLiteral("R$"), 2 * c, y, c);
    d.texto(u("Quantidade"), QString(), 3 * c, y, c);
    d.texto(u("Valor"), QStringLiteral("x"), 4 * c, y, c);
    d.campo(u("(=) Valor do Documento"), QStringLiteral("VL_DOCUMENTO"), xd, y, direita).setFormat(Valor).setAlign(Align::Right).setBold();
    y += 7;
    // instruções à esquerda, os ajustes à direita
    const double alturaInstrucoes = 35;
    d.caixa(0, y, esquerda, alturaInstrucoes);
    d.legenda(u("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente)."), 0.8, y + 0.3,
              esquerda - 1.6);
    d.dado(QStringLiteral("TL_INSTRUCOES"), 0.8, y + 3.5, esquerda - 1.6, 15).setWordWrap().setFontSize(7);
    d.dado(QStringLiteral("TL_MENSAGENS"), 0.8, y + 19, esquerda - 1.6, 15).setWordWrap().setFontSize(7);
    const char *ajustes[] = {"(-) Desconto/Abatimento", "(-) Outros Descontos",
                             compensacao ? "(+) Mora / Multa" : "(+) Mora/Multa", "(+) Outros Acréscimos", "(=) Valor Cobrado"};
    for (int i = 0; i < 5; ++i) {
        d.texto(u(ajustes[i]), QString(), xd, y + i * 7, direita);
        if (i == 3)
            d.dado(QStringLiteral("VL_COBRANCA"), xd + 0.8, y + i * 7 + 2.8, direita - 1.6, 3.8, Conta)
                .setFormat(Valor).setAlign(Align::Right);
    }
    y += alturaInstrucoes;
    return y;
}

// O bloco do sacado: nome, endereço, cidade e documento.
double Sacado(Desenho &d, double y, double w, double altura = 14)
{
    d.caixa(0, y, w, altura);
    d.legenda(u("Sacado"), 0.8, y + 0.3, 20);
    d.dado(QStringLiteral("TX_COBRANCA_NOME"), 12, y + 0.8, 110).setBold();
    d.dado(QStringLiteral("TX_COBRANCA_DOCUMENTO"), w - 50, y + 0.8, 48).setAlign(Align::Right);
    d.b.addExpression(QStringLiteral("TX_COBRANCA_ENDERECO + if(isNull(NR_COBRANCA_NUMERO), \"\", \", \" + str(NR_COBRANCA_NUMERO))"
                                     " + if(trim(coalesce(TX_COBRANCA_COMPLEMENTO, \"\")) = \"\", \"\", \" \" + TX_COBRANCA_COMPLEMENTO)"
                                     " + \" - \" + coalesce(TX_COBRANCA_BAIRRO, \"\")"),
                      {d.x0 + 12, d.y0 + y + 4.6, 150, 3.8})
        .setFontSize(8);
    d.b.addExpression(QStringLiteral("coalesce(TX_COBRANCA_CEP, \"\") + \"  \" + coalesce(TX_COBRANCA_CIDADE, \"\") + \" - \""
                                     " + coalesce(TX_COBRANCA_ESTADO, \"\")"),
                      {d.x0 + 12, d.y0 + y + 8.4, 150, 3.8})
        .setFontSize(8);
    d.legenda(u("Sacador/Avalista"), 0.8, y + altura - 3, 30);
    return y + altura;
}

} // namespace

Report Boleto()
{
    Report r(u("Cobrança Boleto"));
    r.paper = Paper::a4();
    r.paper.setMargins(6, 2, 2, 0);
    r.main.pipeline = Cobranca;
    const double w = r.paper.width - r.paper.marginLeft - r.paper.marginRight;
    Band &b = r.main.addBand(BandType::Detail, 292.6);
    b.maxPerPage = 1;

    // 1. canhoto de entrega
    Desenho d{b};
    d.cabecalhoBanco(w);
    b.addLabel(u("COMPROVANTE DE ENTREGA"), {w - 70, 3, 70, 5}).setBold().setFontSize(9).setAlign(Align::Right);
    double y = 10;
    const double m = w / 2;
    d.cedente(0, y, m, 10);
    d.campo(u("Agência / Código do Cedente"), QStringLiteral("TX_AGENCIA_CODIGO"), m, y, m / 2, 10);
    // the heading of the reasons takes two lines of its narrow box
    d.caixa(m + m / 2, y, m / 2, 38);
    d.b.addLabel(u("Motivos de não entrega (para uso da empresa entregadora)"), {m + m / 2 + 0.8, y + 0.3, m / 2 - 1.6, 5.6})
        .setFontSize(5.5).setWordWrap();
    y += 10;
    d.campo(u("Sacado"), QStringLiteral("TX_COBRANCA_NOME"), 0, y, m);
    d.campo(u("Nosso Número / Código do Dcto."), QStringLiteral("TX_NOSSO_NUMERO"), m, y, m / 2);
    y += 7;
    const double q = m / 4;
    d.campo(u("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 0, y, q).setFormat(QStringLiteral("dd/mm/yy"));
    d.campo(u("Nº do Documento"), QStringLiteral("CD_CREDITO"), q, y, q);
    d.texto(u("Espécie"), QStringLiteral("R$"), 2 * q, y, q);
    d.campo(u("Valor do Documento"), QStringLiteral("VL_DOCUMENTO"), 3 * q, y, q).setFormat(Valor).setAlign(Align::Right);
    d.texto(QString(), QString(), m, y, m / 2);
    y += 7;
    d.caixa(0, y, m + m / 2, 14);
    d.legenda(u("Recebi(emos) o bloqueto / título     com as características acima"), 0.8, y + 0.3, m);
    d.legenda(u("Data"), 0.8, y + 7, 20);
    d.legenda(u("Assinatura"), 25, y + 7, 40);
    d.legenda(u("Data"), m / 2 + 10, y + 7, 20);
    d.legenda(u("Entregador"), m / 2 + 35, y + 7, 40);
    const char *motivos[] = {"(   ) Mudou-se", "(   ) Recusado", "(   ) Desconhecido", "(   ) Ausente", "(   ) Não procurado",
                             "(   ) Falecido", "(   ) Não existe nº indicado", "(   ) Endereço insuficiente",
                             "(   ) Outros (Anotar no verso)"};
    for (int i = 0; i < 9; ++i)
        d.legenda(u(motivos[i]), m + m / 2 + 1, 10 + 6.2 + i * 3.5, m / 2 - 2, 5.5);
    b.addLine({0, 53, w, 0}).setPenWidth(0.1);

    // 2. recibo do sacado
    d.y0 = 57;
    d.cabecalhoBanco(w);
    b.addLabel(u("RECIBO DO SACADO"), {w - 70, d.y0 + 3, 70, 5}).setBold().setFontSize(9).setAlign(Align::Right);
    y = CaixasDoBoleto(d, 10, w, false);
    // o cedente (a empresa) e o sacado
    d.caixa(0, y, w, 12);
    d.legenda(u("Cedente:"), 0.8, y + 0.3, 20);
    d.dado(QStringLiteral("TX_CEDENTE"), 14, y + 0.6, 120, 3.8, Conta).setBold();
    d.dado(QStringLiteral("TX_CEDENTE_DOCUMENTO"), w - 50, y + 0.6, 48, 3.8, Conta).setAlign(Align::Right);
    b.addExpression(QStringLiteral("Empresa.TX_ENDERECO + \" - \" + Empresa.TX_CIDADE + \" - \" + Empresa.TX_ESTADO"),
                    {d.x0 + 14, d.y0 + y + 4.6, 150, 3.8}).setFontSize(8);
    y += 12;
    y = Sacado(d, y, w);
    d.legenda(u("Código de Baixa"), 0.8, y + 0.5, 40);
    d.legenda(u("Autenticação mecânica"), w - 50, y + 0.5, 50).setAlign(Align::Right);
    b.addLine({0, d.y0 + y + 8, w, 0}).setPenWidth(0.1);

    // 3. ficha de compensação
    d.y0 = 57 + y + 12;
    d.cabecalhoBanco(w);
    b.addField(QStringLiteral("TX_REPRESENTACAO"), {d.x0 + 64, d.y0 + 3, w - 64, 6}).setBold().setFontSize(10.5)
        .setAlign(Align::Right).setName(QStringLiteral("txtLinhaDigitavel"));
    y = CaixasDoBoleto(d, 10, w, true);
    y = Sacado(d, y, w);
    d.legenda(u("Autenticação mecânica - Ficha de compensação"), w - 80, y + 0.5, 80).setAlign(Align::Right);
    b.addBarcode(QStringLiteral("TX_CODIGO_BARRAS"), {d.x0, d.y0 + y + 4, LarguraCaixaBarras, AlturaBarras})
        .setBarModule(BarraEstreita, RazaoBarras).setName(QStringLiteral("barCodigoBarras"));
    return r;
}

Report Formulario()
{
    Report r(u("Cobrança Formulário"));
    r.paper = Paper::custom(172, 102);
    r.main.pipeline = Cobranca;
    Band &b = r.main.addBand(BandType::Detail, 102);
    b.maxPerPage = 1;
    Desenho d{b};
    d.dado(QStringLiteral("TX_LOCALPAGAMENTO_1"), 5, 8, 120, 3.8, Conta);
    d.dado(QStringLiteral("TX_LOCALPAGAMENTO_2"), 5, 12, 120, 3.8, Conta);
    d.dado(QStringLiteral("DT_VENCIMENTO"), 130, 9, 38).setFormat(QStringLiteral("dd/mm/yyyy")).setAlign(Align::Right);
    b.addSystem(SystemValue::PrintDate, {5, 25, 25, 3.8}, QStringLiteral("dd/mm/yyyy")).setFontSize(8);
    d.dado(QStringLiteral("CD_CREDITO"), 32, 25, 30);
    d.dado(QStringLiteral("VL_DOCUMENTO"), 130, 32, 38).setFormat(Valor).setAlign(Align::Right);
    d.dado(QStringLiteral("TL_INSTRUCOES"), 5, 38, 120, 14).setWordWrap().setFontSize(7);
    d.dado(QStringLiteral("TL_MENSAGENS"), 5, 52, 120, 12).setWordWrap().setFontSize(7);
    d.dado(QStringLiteral("VL_COBRANCA"), 130, 59, 38, 3.8, Conta).setFormat(Valor).setAlign(Align::Right);
    d.dado(QStringLiteral("TX_COBRANCA_NOME"), 5, 75, 110);
    d.dado(QStringLiteral("TX_COBRANCA_DOCUMENTO"), 120, 75, 48).setAlign(Align::Right);
    b.addExpression(QStringLiteral("TX_COBRANCA_ENDERECO + if(isNull(NR_COBRANCA_NUMERO), \"\", \", \" + str(NR_COBRANCA_NUMERO))"
                                   " + \" \" + coalesce(TX_COBRANCA_COMPLEMENTO, \"\") + \" - \" + coalesce(TX_COBRANCA_BAIRRO, \"\")"),
                    {5, 79, 160, 3.8}).setFontSize(8);
    b.addExpression(QStringLiteral("coalesce(TX_COBRANCA_CEP, \"\") + \"  \" + coalesce(TX_COBRANCA_CIDADE, \"\") + \" - \""
                                   " + coalesce(TX_COBRANCA_ESTADO, \"\")"),
                    {5, 83, 160, 3.8}).setFontSize(8);
    return r;
}

Report Carne()
{
    Report r(u("Cobrança Carnê"));
    r.paper = Paper::a4(Orientation::Landscape);
    r.paper.setMargins(6, 2.5, 6, 0);
    r.main.pipeline = Cobranca;
    const double w = r.paper.width - r.paper.marginLeft - r.paper.marginRight;
    Band &b = r.main.addBand(BandType::Detail, 98);
    b.maxPerPage = 2;
    Desenho d{b};

    // os dois canhotos (do sacado e do banco), 50 mm cada
    auto canhoto = [&](double x, const QString &titulo, bool clienteProprio) {
        Desenho c{b, x, 0};
        const double cw = 48;
        b.addField(QStringLiteral("TX_BANCO"), {x, 0, 32, 4}, Conta).setFontSize(7).setBold();
        b.addField(QStringLiteral("CD_BANCO"), {x + 32, 0, 16, 4}).setFontSize(9).setBold().setAlign(Align::Right);
        b.addLabel(titulo, {x, 4, cw, 3.5}).setFontSize(6.5).setBold();
        double y = 8;
        Item &p = c.texto(u("Parcela/Plano"), QString(), 0, y, cw / 2);
        p.setVisible(false);
        b.addExpression(QStringLiteral("str(NR_PARCELA) + \"/\" + str(NR_PARCELAS)"), {x + 0.8, y + 2.8, cw / 2 - 1.6, 3.8})
            .setFontSize(8);
        c.campo(u("Vencimento"), QStringLiteral("DT_VENCIMENTO"), cw / 2, y, cw / 2).setFormat(QStringLiteral("dd/mm/yyyy"));
        y += 7;
        c.cedente(0, y, cw, 9.5, 6.5);
        y += 9.5;
        c.campo(u("Agência /Código Cedente"), QStringLiteral("TX_AGENCIA_CODIGO"), 0, y, cw);
        y += 7;
        c.texto(u("Espécie"), QStringLiteral("R$"), 0, y, cw / 3);
        c.texto(u("Quantidade"), QString(), cw / 3, y, cw / 3);
        c.texto(QString(), QString(), 2 * cw / 3, y, cw / 3);
        y += 7;
        c.campo(u("Valor do Documento"), QStringLiteral("VL_DOCUMENTO"), 0, y, cw).setFormat(Valor).setAlign(Align::Right);
        y += 7;
        const char *ajustes[] = {"(-) Desconto/Abatimento", "(-) Outros Descontos", "(+) Mora/Multa", "(+) Outros Acréscimos",
                                 "(=) Valor Cobrado"};
        // the beneficiary's second line takes half a millimetre of each
        for (int i = 0; i < 5; ++i) {
            c.texto(u(ajustes[i]), QString(), 0, y, cw, 5.5);
            if (i == 3)
                c.dado(QStringLiteral("VL_COBRANCA"), 0.8, y + 1.8, cw - 1.6, 3.5, Conta).setFormat(Valor).setAlign(Align::Right);
            y += 5.5;
        }
        c.campo(u("Nosso Número"), QStringLiteral("TX_NOSSO_NUMERO"), 0, y, cw);
        y += 7;
        c.campo(u("Num. do Documento"), QStringLiteral("CD_CREDITO"), 0, y, cw);
        y += 7;
        c.caixa(0, y, cw, 11);
        c.legenda(u("Sacado"), 0.8, y + 0.3, 20);
        c.dado(clienteProprio ? QStringLiteral("TX_NOME") : QStringLiteral("TX_COBRANCA_NOME"), 0.8, y + 2.8, cw - 1.6).setFontSize(7);
        c.rotulo(u("CPF:"), 0.8, y + 6.6, 8).setFontSize(7);
        c.dado(clienteProprio ? QStringLiteral("TX_CPF") : QStringLiteral("TX_COBRANCA_DOCUMENTO"), 8, y + 6.6, cw - 9).setFontSize(7);
    };
    // both stubs name the beneficiary: the payer keeps one, the bank the other
    canhoto(0, u("Recibo"), false);
    canhoto(50, u("Ficha de Caixa"), true);

    // a parte de compensação
    d.x0 = 100;
    const double cw = w - 100;
    b.addField(QStringLiteral("TX_BANCO"), {d.x0, 0, 40, 5}, Conta).setFontSize(8).setBold();
    b.addField(QStringLiteral("CD_BANCO"), {d.x0 + 40, 0, 16, 5}).setFontSize(11).setBold().setAlign(Align::Center);
    b.addField(QStringLiteral("TX_REPRESENTACAO"), {d.x0 + 57, 0, cw - 57, 5}).setFontSize(10).setBold().setAlign(Align::Right)
        .setName(QStringLiteral("txtLinhaDigitavel"));
    const double dir = 42, esq = cw - dir;
    double y = 6;
    d.campo(u("Local de Pagamento"), QStringLiteral("TX_LOCALPAGAMENTO_1"), 0, y, esq, 7, Conta);
    d.campo(u("Vencimento"), QStringLiteral("DT_VENCIMENTO"), esq, y, dir).setFormat(QStringLiteral("dd/mm/yyyy")).setAlign(Align::Right);
    y += 7;
    d.cedente(0, y, esq);
    d.campo(u("Agência/Código Cedente"), QStringLiteral("TX_AGENCIA_CODIGO"), esq, y, dir).setAlign(Align::Right);
    y += 7;
    const double c5 = esq / 5;
    d.caixa(0, y, c5, 7);
    d.legenda(u("Data do Documento"), 0.8, y + 0.3, c5 - 1.6);
    b.addSystem(SystemValue::PrintDate, {d.x0 + 0.8, y + 2.8, c5 - 1.6, 3.8}, QStringLiteral("dd/mm/yyyy")).setFontSize(8);
    d.campo(u("Num. do Documento"), QStringLiteral("CD_CREDITO"), c5, y, c5);
    d.texto(u("Espécie Doc."), QStringLiteral("RC"), 2 * c5, y, c5);
    d.texto(u("Aceite"), QStringLiteral("N"), 3 * c5, y, c5);
    d.caixa(4 * c5, y, c5, 7);
    d.legenda(u("Data do Processamento"), 4 * c5 + 0.8, y + 0.3, c5 - 1.6);
    b.addSystem(SystemValue::PrintDate, {d.x0 + 4 * c5 + 0.8, y + 2.8, c5 - 1.6, 3.8}, QStringLiteral("dd/mm/yyyy")).setFontSize(8);
    d.campo(u("Nosso Número"), QStringLiteral("TX_NOSSO_NUMERO"), esq, y, dir).setAlign(Align::Right);
    y += 7;
    d.texto(u("Uso do Banco"), QString(), 0, y, c5);
    d.campo(u("Carteira"), QStringLiteral("CD_CARTEIRA"), c5, y, c5, 7, Conta);
    d.texto(u("Espécie"), QStringLiteral("R$"), 2 * c5, y, c5);
    d.texto(u("Quantidade"), QString(), 3 * c5, y, c5);
    d.texto(u("Valor"), QStringLiteral("x"), 4 * c5, y, c5);
    d.campo(u("(=) Valor do Documento"), QStringLiteral("VL_DOCUMENTO"), esq, y, dir).setFormat(Valor).setAlign(Align::Right);
    y += 7;
    d.caixa(0, y, esq, 30);
    d.legenda(u("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente)."), 0.8, y + 0.3,
              esq - 1.6);
    d.dado(QStringLiteral("TL_INSTRUCOES"), 0.8, y + 3.5, esq - 1.6, 13).setWordWrap().setFontSize(7);
    d.dado(QStringLiteral("TL_MENSAGENS"), 0.8, y + 16.5, esq - 1.6, 13).setWordWrap().setFontSize(7);
    const char *ajustes[] = {"(-) Desconto/Abatimento", "(-) Outros Descontos", "(+) Mora / Multa", "(+) Outros Acréscimos",
                             "(=) Valor Cobrado"};
    for (int i = 0; i < 5; ++i) {
        d.texto(u(ajustes[i]), QString(), esq, y + i * 6, dir, 6);
        if (i == 3)
            d.dado(QStringLiteral("VL_COBRANCA"), esq + 0.8, y + i * 6 + 2.2, dir - 1.6, 3.5, Conta).setFormat(Valor).setAlign(Align::Right);
    }
    y += 30;
    d.caixa(0, y, cw, 13);
    d.legenda(u("Sacado"), 0.8, y + 0.3, 20);
    d.dado(QStringLiteral("TX_COBRANCA_NOME"), 12, y + 0.6, 100).setBold();
    d.rotulo(u("CPF:"), cw - 50, y + 0.6, 8);
    d.dado(QStringLiteral("TX_COBRANCA_DOCUMENTO"), cw - 42, y + 0.6, 40);
    b.addExpression(QStringLiteral("TX_COBRANCA_ENDERECO + if(isNull(NR_COBRANCA_NUMERO), \"\", \", \" + str(NR_COBRANCA_NUMERO))"
                                   " + \" \" + coalesce(TX_COBRANCA_COMPLEMENTO, \"\") + \" - \" + coalesce(TX_COBRANCA_BAIRRO, \"\")"),
                    {d.x0 + 12, y + 4.4, cw - 14, 3.8}).setFontSize(8);
    b.addExpression(QStringLiteral("coalesce(TX_COBRANCA_CEP, \"\") + \"  \" + coalesce(TX_COBRANCA_CIDADE, \"\") + \" - \""
                                   " + coalesce(TX_COBRANCA_ESTADO, \"\")"),
                    {d.x0 + 12, y + 8.2, cw - 14, 3.8}).setFontSize(8);
    y += 13;
    d.legenda(u("Autenticação mecânica - Ficha de compensação"), cw - 80, y + 0.3, 80).setAlign(Align::Right);
    b.addBarcode(QStringLiteral("TX_CODIGO_BARRAS"), {d.x0, y + 3.5, LarguraCaixaBarras, AlturaBarras})
        .setBarModule(BarraEstreita, RazaoBarras).setName(QStringLiteral("barCodigoBarras"));
    b.addLine({0, 96.5, w, 0}).setPenWidth(0.1);
    return r;
}

Report Recibo()
{
    Report r(u("Cobrança Recibo"));
    r.paper = Paper::letter();
    r.paper.setMargins(6.35, 6.35, 6.35, 6.35);
    r.main.pipeline = Cobranca;
    const double w = r.paper.width - r.paper.marginLeft - r.paper.marginRight;
    Band &h = r.main.addBand(BandType::PageHeader, 120);
    h.addShape(ShapeKind::Rectangle, {0, 0, w, 118}).setPenWidth(0.3);
    h.addField(QStringLiteral("TX_NOME"), {4, 3, 120, 6}, Empresa).setBold().setFontSize(11);
    h.addLabel(u("RECIBO"), {w - 60, 3, 56, 8}).setBold().setFontSize(16).setAlign(Align::Right);
    h.addLabel(u("Recebemos de "), {4, 18, 28, 6}).setFontSize(10);
    h.addField(QStringLiteral("TX_NOME"), {32, 18, w - 36, 6}).setBold().setFontSize(10);
    h.addLabel(u("o valor total:"), {4, 26, 26, 6}).setFontSize(10);
    h.addField(QStringLiteral("VL_DOCUMENTO"), {30, 26, 50, 6}).setFormat(ValorMoeda).setBold().setFontSize(10);
    h.addField(QStringLiteral("TX_EXTENSO"), {4, 33, w - 8, 10}).setWordWrap().setFontSize(9);
    h.addLabel(u("Referente a :"), {4, 45, 26, 6}).setFontSize(10);
    h.addField(QStringLiteral("TX_DESCRICAO"), {30, 45, w - 34, 6}).setFontSize(10);
    h.addLabel(u("Centro de Custo:"), {4, 52, 30, 6}).setFontSize(10);
    h.addField(QStringLiteral("TX_CENTROCUSTO"), {34, 52, w - 38, 6}).setFontSize(10);
    h.addLabel(u("Documento:"), {4, 59, 22, 6}).setFontSize(10);
    h.addField(QStringLiteral("CD_CREDITO"), {26, 59, 40, 6}).setFontSize(10);
    h.addLabel(u("Nº:"), {70, 59, 8, 6}).setFontSize(10);
    h.addField(QStringLiteral("CD_CREDITO"), {78, 59, 40, 6}).setFontSize(10);
    h.addLabel(u("Parcela:"), {122, 59, 16, 6}).setFontSize(10);
    h.addExpression(QStringLiteral("str(NR_PARCELA) + \"/\" + str(NR_PARCELAS)"), {138, 59, 30, 6}).setFontSize(10);
    h.addField(QStringLiteral("TX_CIDADE"), {4, 68, 60, 6}, Empresa).setFontSize(10);
    h.addField(QStringLiteral("DT_VENCIMENTO"), {66, 68, 40, 6}).setFormat(QStringLiteral("dd/mm/yyyy")).setFontSize(10);
    const char *colunas[] = {"FORMA DE PAGAMENTO", "Nº DOCUMENTO", "VALOR - R$", "VENCIMENTO"};
    for (int i = 0; i < 4; ++i) {
        h.addShape(ShapeKind::Rectangle, {4 + i * (w - 8) / 4, 78, (w - 8) / 4, 6});
        h.addLabel(u(colunas[i]), {5 + i * (w - 8) / 4, 79, (w - 8) / 4 - 2, 4}).setBold().setFontSize(8).setAlign(Align::Center);
        h.addShape(ShapeKind::Rectangle, {4 + i * (w - 8) / 4, 84, (w - 8) / 4, 18});
    }
    h.addLine({w - 90, 112, 80, 0});
    r.main.addBand(BandType::Detail, 0);
    return r;
}

Report Duplicata()
{
    Report r(u("Cobrança Duplicata"));
    r.paper = Paper::a4();
    r.paper.setMargins(6, 6, 6, 6);
    r.main.pipeline = Cobranca;
    r.noDataText = u("Nenhum dado para imprimir");
    const double w = r.paper.width - r.paper.marginLeft - r.paper.marginRight;
    Band &b = r.main.addBand(BandType::Detail, 137.3);
    b.maxPerPage = 2;
    Desenho d{b};
    // emitente
    d.caixa(0, 0, w, 22);
    d.dado(QStringLiteral("TX_NOME"), 2, 1, 130, 5, Empresa).setBold().setFontSize(11);
    b.addExpression(QStringLiteral("Empresa.TX_ENDERECO + \" - \" + Empresa.TX_CIDADE + \" - \" + Empresa.TX_ESTADO"),
                    {2, 7, 130, 4}).setFontSize(8);
    d.legenda(u("Inscrição no C.N.P.J."), 2, 12, 40);
    d.dado(QStringLiteral("TX_CNPJ"), 2, 15, 40, 3.8, Empresa);
    d.legenda(u("Inscrição Estadual"), 50, 12, 40);
    d.dado(QStringLiteral("TX_IE"), 50, 15, 40, 3.8, Empresa);
    d.legenda(u("Data de Emissão"), 100, 12, 30);
    d.dado(QStringLiteral("DT_EMISSAO"), 100, 15, 30).setFormat(QStringLiteral("dd/mm/yyyy"));
    // faixa fatura / duplicata / vencimento
    double y = 24;
    const double c = w / 6;
    d.caixa(0, y, 2 * c, 12);
    d.rotulo(u("FATURA"), 0.8, y + 0.5, 2 * c - 1.6).setBold().setAlign(Align::Center);
    d.legenda(u("Valor R$"), 0.8, y + 5, c - 1.6);
    d.dado(QStringLiteral("VL_DOCUMENTO"), 0.8, y + 7.8, c - 1.6).setFormat(Valor).setAlign(Align::Right);
    d.legenda(u("Número"), c + 0.8, y + 5, c - 1.6);
    d.dado(QStringLiteral("CD_CREDITO"), c + 0.8, y + 7.8, c - 1.6);
    d.caixa(2 * c, y, 2 * c, 12);
    d.rotulo(u("DUPLICATA"), 2 * c + 0.8, y + 0.5, 2 * c - 1.6).setBold().setAlign(Align::Center);
    d.legenda(u("Valor R$"), 2 * c + 0.8, y + 5, c - 1.6);
    d.dado(QStringLiteral("VL_DOCUMENTO"), 2 * c + 0.8, y + 7.8, c - 1.6).setFormat(Valor).setAlign(Align::Right);
    d.legenda(u("N. de Ordem"), 3 * c + 0.8, y + 5, c - 1.6);
    d.dado(QStringLiteral("CD_CREDITO"), 3 * c + 0.8, y + 7.8, c - 1.6);
    d.caixa(4 * c, y, c, 12);
    d.rotulo(u("VENCIMENTO"), 4 * c + 0.8, y + 0.5, c - 1.6).setBold().setAlign(Align::Center);
    d.dado(QStringLiteral("DT_VENCIMENTO"), 4 * c + 0.8, y + 6, c - 1.6).setFormat(QStringLiteral("dd/mm/yyyy")).setAlign(Align::Center);
    d.caixa(5 * c, y, c, 12);
    d.rotulo(u("Para uso da"), 5 * c + 0.8, y + 2, c - 1.6).setAlign(Align::Center).setFontSize(7);
    d.rotulo(u("Instituição Financeira"), 5 * c + 0.8, y + 6, c - 1.6).setAlign(Align::Center).setFontSize(7);
    y += 13;
    d.rotulo(u("Desconto de:"), 0, y, 25);
    d.rotulo(u("sobre R$"), 60, y, 20);
    d.rotulo(u("Até"), 120, y, 10);
    y += 6;
    // sacado
    d.caixa(0, y, w, 40);
    struct Linha { const char *rotulo; const char *campo; double x, yy, wr; };
    const Linha linhas[] = {
        {"Nome do Sacado: ", "TX_NOME", 2, 1, 30}, {"Endereço: ", "TX_ENDERECO", 2, 6, 20},
        {"Município: ", "TX_CIDADE", 2, 11, 20},   {"Estado: ", "TX_ESTADO", 110, 11, 16},
        {"CEP: ", "TX_CEP", 150, 11, 10},          {"Pç. de Pagamento: ", "TX_CIDADE", 2, 16, 34},
        {"CNPJ: ", "TX_CNPJ", 2, 21, 12},          {"Inscrição Estadual:", "TX_IE", 100, 21, 34},
    };
    for (const Linha &l : linhas) {
        d.rotulo(u(l.rotulo), l.x, y + l.yy, l.wr).setBold();
        d.dado(QString::fromLatin1(l.campo), l.x + l.wr, y + l.yy, 80);
    }
    d.rotulo(u("Valor: "), 2, y + 27, 14).setBold();
    d.dado(QStringLiteral("TX_EXTENSO"), 16, y + 27, w - 18, 10).setWordWrap();
    y += 42;
    b.addExpression(QStringLiteral("\"Reconheço(emos) a exatidão desta DUPLICATA de venda mercantil com pagamento parcelado, \""
                                   " + \"na importância acima que pagarei (emos) à \" + Empresa.TX_NOME"
                                   " + \" ou a sua ordem na praça de vencimentos indicados.\""),
                    {0, y, w, 10}).setWordWrap().setFontSize(8);
    y += 14;
    d.rotulo(u("Em _____/_____/_____"), 4, y, 50);
    b.addLine({80, y + 4, w - 84, 0});
    y += 5;
    d.rotulo(u("Data do Aceite"), 10, y, 40).setFontSize(7);
    d.rotulo(u("Assinatura do Sacado"), 80, y, w - 84).setFontSize(7).setAlign(Align::Center);
    b.addLine({0, 135, w, 0}).setPenWidth(0.1);
    return r;
}

Report Comprovante()
{
    Report r(u("Cobrança Recibo"));
    r.paper = Paper::letter();
    r.paper.setMargins(6.35, 6.35, 6.35, 6.35);
    r.main.pipeline = Cobranca;
    const double w = r.paper.width - r.paper.marginLeft - r.paper.marginRight;
    Band &h = r.main.addBand(BandType::PageHeader, 20);
    h.addLabel(u("Comprovante de Entrega"), {0, 0, w, 8}).setBold().setFontSize(14).setAlign(Align::Center);
    h.addField(QStringLiteral("TX_NOME"), {0, 9, w, 5}, Empresa).setAlign(Align::Center);
    h.addLine({0, 18, w, 0});
    Band &b = r.main.addBand(BandType::Detail, 12);
    b.addField(QStringLiteral("TX_NOME"), {0, 1, 110, 5}).setFontSize(9);
    b.addField(QStringLiteral("VL_DOCUMENTO"), {112, 1, 35, 5}).setFormat(ValorMoeda).setAlign(Align::Right).setFontSize(9);
    b.addField(QStringLiteral("DT_VENCIMENTO"), {150, 1, 25, 5}).setFormat(QStringLiteral("dd/mm/yyyy")).setFontSize(9);
    b.addLine({0, 10, w, 0}).setPenWidth(0.1);
    return r;
}

}
