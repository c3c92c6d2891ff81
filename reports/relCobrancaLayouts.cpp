#include "relCobrancaLayouts.h"
#include "LayoutListagem.h"

namespace LayoutsCobranca {

namespace {

const QString Reais = QStringLiteral("R$ ###,##0.00");
const QString Inteiro = QStringLiteral("#,0;-#,0");
const QString Dia = QStringLiteral("dd/mm/yyyy");
const QString Pipeline = QStringLiteral("Cobranca");
const QString Cliente = QStringLiteral("Cliente");

Report Totais(const QString &nome, const QString &campo, const QString &titulo, bool clientes)
{
    Listagem::Definicao d;
    d.nome = nome;
    d.pipeline = Pipeline;
    d.rotulo = RotuloSistema::Sistema;
    d.campoGrupo = clientes ? QStringLiteral("ID_CLIENTE") : campo;
    if (!clientes) d.campoSubGrupo = QStringLiteral("ID_CLIENTE");
    d.somenteRodapeGrupo = true;
    d.colunas = {
        {titulo, campo, 0, 110},
        {clientes ? QStringLiteral("Qtd.Débitos") : QStringLiteral("Qtd Débitos"), QStringLiteral("ID_CLIENTE"), 112, 30, Inteiro},
        {clientes ? QStringLiteral("Valor Débito") : QStringLiteral("Valor Total"), QStringLiteral("VL_DOCUMENTO"), 144, 46, Reais},
    };
    d.rodapeGrupo = {{QString(), campo, 0, 110}};
    d.somasGrupo = {{QString(), 112, 30, Inteiro}, {QStringLiteral("VL_DOCUMENTO"), 144, 46, Reais}};
    d.rotuloTotal = QStringLiteral("Total Geral");
    d.xRotulo = 60;
    d.somasTotal = {{QStringLiteral("VL_DOCUMENTO"), 144, 46, Reais}};
    if (!clientes) d.somasTotal.insert(d.somasTotal.begin(), {QString(), 112, 30, Inteiro});
    d.rotuloContagemGrupos = QStringLiteral("Devedores");
    d.xContagemGrupos = 117;
    return Listagem::Montar(d);
}

// The page footer of the letters: print date and time, page n of m.
void RodapeCarta(Report &r)
{
    const double w = LarguraUtil(r);
    Band &b = r.main.addBand(BandType::PageFooter, 8);
    b.addSystem(SystemValue::PrintDateTime, {0, 2, 60, 5}).setFontSize(8);
    b.addSystem(SystemValue::PageNofM, {w - 50, 2, 50, 5}).setAlign(Align::Right).setFontSize(8);
}

QString Paragrafos(const QStringList &paragrafos)
{
    QStringList out;
    for (const QString &p : paragrafos) out << QStringLiteral("          ") + p;
    return out.join(QStringLiteral("\n\n"));
}

Report CartaAviso(const QString &nome, const QString &texto)
{
    Report r(nome);
    r.paper = Paper::a4();
    r.paper.setMargins(15, 10, 15, 10);
    r.main.pipeline = Pipeline;
    r.main.addGroup(Cliente, QStringLiteral("ID_CLIENTE"), true);
    const double w = LarguraUtil(r);

    Band &topo = r.main.addBand(BandType::PageHeader, 22);
    topo.addLine({0, 1, w, 0});
    topo.addField(QStringLiteral("TX_NOME"), {0, 3, w, 7}, QStringLiteral("Empresa")).setBold().setFontSize(14);
    topo.addLabel(QStringLiteral("Cidade,"), {0, 13, 16, 5}).setFontSize(10);
    topo.addSystem(SystemValue::PrintDate, {16, 13, 90, 5}, QStringLiteral("dd \"de\" mmmm \"de\" yyyy")).setFontSize(10);

    Band &cab = r.main.addBand(BandType::GroupHeader, 48, Cliente);
    const auto rotulo = [&](const char *t, double x, double y) { cab.addLabel(QString::fromUtf8(t), {x, y, 22, 5}).setBold().setFontSize(9); };
    const auto campo = [&](const char *f, double x, double y, double wd) { cab.addField(QString::fromLatin1(f), {x, y, wd, 5}).setFontSize(9); };
    rotulo("Código:", 0, 2);
    campo("CD_CLIENTE", 22, 2, 30);
    rotulo("Cliente:", 0, 7);
    campo("TX_CLIENTE", 22, 7, w - 22);
    rotulo("Endereço:", 0, 12);
    campo("TX_ENDERECO", 22, 12, 90);
    campo("NR_NUMERO", 114, 12, 15);
    campo("TX_COMPLEMENTO", 131, 12, w - 131);
    rotulo("Telefone:", 0, 17);
    campo("TX_TELEFONE", 22, 17, 40);
    rotulo("Celular:", 64, 17);
    campo("TX_CELULAR", 86, 17, 40);
    rotulo("E-Mail:", 0, 22);
    campo("TX_EMAIL", 22, 22, w - 22);
    cab.addLabel(QStringLiteral("Constatamos em nossos registros que a(s) sua(s) mensalidade(s) abaixo esta(ão) em aberto:"),
                 {0, 30, w, 5}).setFontSize(9);
    const struct { const char *titulo, *campo; double x, w; const char *formato; } colunas[] = {
        {"Documento", "CD_CREDITO", 0, 22, ""},
        {"Valor Documento", "VL_DOCUMENTO", 23, 29, "R$ ###,##0.00"},
        {"Vencimento", "DT_VENCIMENTO", 54, 19, "dd/mm/yyyy"},
        {"Dias em Atraso", "NR_DIAS_ATRASO", 74, 25, "#,0;-#,0"},
        {"Valor Juros", "VL_CALC_JUROS", 100, 26, "R$ ###,##0.00"},
        {"Valor Multa", "VL_CALC_MULTA", 127, 26, "R$ ###,##0.00"},
        {"Valor Total Devido", "VL_CALC_RECEBIMENTO", 154, 30, "R$ ###,##0.00"},
    };
    Band &det = r.main.addBand(BandType::Detail, 5);
    for (const auto &c : colunas) {
        const bool direita = QByteArray(c.formato).contains('0');
        Item &t = cab.addLabel(QString::fromUtf8(c.titulo), {c.x, 40, c.w, 5}).setBold().setFontSize(8);
        Item &v = det.addField(QString::fromLatin1(c.campo), {c.x, 0, c.w, 5}).setFontSize(8);
        if (*c.formato) v.setFormat(QString::fromLatin1(c.formato));
        if (direita) {
            t.setAlign(Align::Right);
            v.setAlign(Align::Right);
        }
    }
    cab.addLine({0, 46, w, 0});

    Band &pe = r.main.addBand(BandType::GroupFooter, 130, Cliente);
    pe.addLine({0, 0.5, w, 0});
    pe.addLabel(QStringLiteral("Total"), {0, 1, 24, 5}).setBold().setFontSize(8);
    pe.addSum(QStringLiteral("VL_DOCUMENTO"), {25, 1, 27, 5}, Cliente).setFormat(Reais).setAlign(Align::Right).setBold().setFontSize(8);
    pe.addSum(QStringLiteral("VL_CALC_RECEBIMENTO"), {152, 1, 28, 5}, Cliente).setFormat(Reais).setAlign(Align::Right).setBold().setFontSize(8);
    pe.addMemo(texto, {0, 12, w, 85}).setName(QStringLiteral("mmoTexto")).setFontSize(10).setAlign(Align::Justify);
    pe.addField(QStringLiteral("TX_NOME"), {0, 100, w, 6}, QStringLiteral("Empresa")).setBold().setFontSize(10);
    pe.addLabel(QStringLiteral("Atenciosamente,"), {0, 110, w, 6}).setFontSize(10);
    RodapeCarta(r);
    return r;
}

} // namespace

Report MaioresDevedores()
{
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Maiores Devedores");
    d.pipeline = Pipeline;
    d.rotulo = RotuloSistema::Sistema;
    d.colunas = {
        {QStringLiteral("Código"), QStringLiteral("CD_CLIENTE"), 0, 16},
        {QStringLiteral("Nome"), QStringLiteral("TX_NOME"), 17, 68},
        {QStringLiteral("Telefone"), QStringLiteral("TX_TELEFONE"), 86, 26},
        {QStringLiteral("Celular"), QStringLiteral("TX_CELULAR"), 113, 26},
        {QStringLiteral("Valor Débito"), QStringLiteral("VL_DEBITO"), 140, 29, Reais},
        {QStringLiteral("Qtd. Débitos"), QStringLiteral("NR_DEBITOS"), 170, 20, Inteiro},
    };
    d.xRotulo = 86;
    d.somasTotal = {{QStringLiteral("VL_DEBITO"), 134, 35, Reais}, {QStringLiteral("NR_DEBITOS"), 170, 20, Inteiro}};
    d.rotuloContagemGrupos = QStringLiteral("Devedores");
    d.xContagemGrupos = 145;
    return Listagem::Montar(d);
}

Report RelacaoPorCliente()
{
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Cobrança por Cliente");
    d.pipeline = Pipeline;
    d.rotulo = RotuloSistema::Sistema;
    d.campoGrupo = QStringLiteral("ID_CLIENTE");
    d.campoCabecalhoGrupo = QStringLiteral("=\"Cliente: \" + coalesce(TX_CLIENTE, '') + \"   Telefone: \" + coalesce(TX_TELEFONE, '')"
                                           " + \"   Celular: \" + coalesce(TX_CELULAR, '') + \"   E-Mail: \" + coalesce(TX_EMAIL, '')");
    d.colunas = {
        {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 0, 25, Dia},
        {QStringLiteral("Documento"), QStringLiteral("CD_CREDITO"), 27, 45},
        {QStringLiteral("Valor Documento"), QStringLiteral("VL_DOCUMENTO"), 74, 40, Reais},
        {QStringLiteral("Dias em Atraso"), QStringLiteral("NR_DIAS_ATRASO"), 116, 30, Inteiro},
    };
    d.rotuloSubtotal = QStringLiteral("Total");
    d.rotuloTotal = QStringLiteral("Total Geral");
    d.xRotulo = 0;
    d.somasGrupo = {{QString(), 27, 30, Inteiro}, {QStringLiteral("VL_DOCUMENTO"), 66, 48, Reais}};
    d.somasTotal = d.somasGrupo;
    return Listagem::Montar(d);
}

Report TotalPorCliente()
{
    return Totais(QStringLiteral("Relatório de Cobrança Total por Cliente"), QStringLiteral("TX_CLIENTE"), QStringLiteral("Nome"), true);
}

Report TotalPorBairro()
{
    return Totais(QStringLiteral("Relatório de Cobrança Total por Bairro"), QStringLiteral("TX_BAIRRO"), QStringLiteral("Bairro"), false);
}

Report TotalPorCidade()
{
    return Totais(QStringLiteral("Relatório de Cobrança Total por Cidade"), QStringLiteral("TX_CIDADE"), QStringLiteral("Cidade"), false);
}

Report TotalPorRegiao()
{
    return Totais(QStringLiteral("Relatório de Cobrança Total por Região"), QStringLiteral("TX_REGIAO"), QStringLiteral("Região"), false);
}

QString TextoAvisoFinal()
{
    return Paragrafos({
        QStringLiteral("Pedimos a gentileza de comparecer em nosso escritório, para regularizar sua situação dentro do prazo de 3 dias."),
        QStringLiteral("Caso não seja regularizado neste prazo, seremos obrigados a:"),
        QStringLiteral("- .................................................."),
        QStringLiteral("Caso já tenha(m) sido liquidado(s), favor apresentar, através de FAX, o(s) comprovante(s) para podermos baixar "
                       "nossos registros  e desconsiderar esta notificação."),
        QStringLiteral("Contamos com a sua colaboração e nos colocamos a sua disposição para qualquer dúvida, pelo telefone (xx) xxxx-xxxx."),
    });
}

QString TextoSPC()
{
    return Paragrafos({
        QStringLiteral("Pedimos a gentileza de comparecer em nosso escritório, para regularizar sua situação dentro do prazo "
                       "IMPRORROGÁVEL de 3 dias."),
        QStringLiteral("No cumprimento de dispositivos legais e em respeito aos seus direitos de consumidor, comunicamos que o não "
                       "atendimento a esta solicitação estará sujeito a:"),
        QStringLiteral("- INCLUSÃO DO SEU NOME NOS CADASTROS DE INADIMPLENTES DO SPC (SERVIÇO DE PROTEÇÃO AO CRÉDITO)"),
        QStringLiteral("Caso já tenha(m) sido liquidado(s), favor apresentar, através de FAX, o(s) comprovantes(s) para podermos "
                       "baixar nossos registros e desconsiderar esta notificação."),
        QStringLiteral("Contamos com a sua colaboração e nos colocamos a sua disposição para qualquer dúvida, pelo telefone (xx) xxxx-xxxx."),
    });
}

Report CartaAvisoFinal() { return CartaAviso(QStringLiteral("Carta de Aviso Final"), TextoAvisoFinal()); }
Report CartaSPC() { return CartaAviso(QStringLiteral("Carta de SPC"), TextoSPC()); }

Report CartaCobranca()
{
    Report r(QStringLiteral("Carta de Cobrança"));
    r.paper = Paper::a4();
    r.paper.setMargins(15, 10, 15, 10);
    r.main.pipeline = Pipeline;
    r.main.addGroup(Cliente, QStringLiteral("ID_CLIENTE"), true);
    const double w = LarguraUtil(r);

    Band &topo = r.main.addBand(BandType::PageHeader, 30);
    topo.addImageField(QStringLiteral("BL_LOGOMARCA"), {0, 0, 40, 22}, QStringLiteral("Empresa")).setName(QStringLiteral("imgLogo"));
    topo.addField(QStringLiteral("TX_NOME"), {44, 2, w - 44, 7}, QStringLiteral("Empresa")).setBold().setFontSize(14);
    topo.addField(QStringLiteral("TX_CIDADE"), {44, 12, 45, 5}, QStringLiteral("Empresa")).setAlign(Align::Right).setFontSize(10);
    topo.addSystem(SystemValue::PrintDate, {89, 12, 80, 5}, QStringLiteral(", dd \"de\" mmmm \"de\" yyyy")).setFontSize(10);

    Band &cab = r.main.addBand(BandType::GroupHeader, 36, Cliente);
    cab.addLabel(QStringLiteral("REF: Controle de Pagamento"), {0, 1, w, 5}).setBold().setFontSize(10);
    cab.addLabel(QStringLiteral("Código do Cliente:"), {0, 7, 32, 5}).setFontSize(9);
    cab.addField(QStringLiteral("CD_CLIENTE"), {32, 7, 40, 5}).setBold().setFontSize(9);
    const char *const linhas[] = {
        "\"Cliente: \" + coalesce(TX_CLIENTE, '') + \",\"",
        "\"Endereço: \" + coalesce(TX_ENDERECO, '') + \", Nº: \" + coalesce(str(NR_NUMERO), '') + \",\"",
        "\"Complemento:\" + coalesce(TX_COMPLEMENTO, '') + \", Bairro: \" + coalesce(TX_BAIRRO, '')",
        "\"Cep: \" + coalesce(TX_CEP, '') + \", Cidade: \" + coalesce(TX_CIDADE, '') + \", Estado: \" + coalesce(TX_ESTADO, '')",
    };
    double y = 13;
    for (const char *l : linhas) {
        cab.addExpression(QString::fromUtf8(l), {0, y, w, 5}).setFontSize(9);
        y += 5;
    }

    Band &det = r.main.addBand(BandType::Detail, 5);
    const struct { const char *campo; double x, w; const char *formato; } colunas[] = {
        {"CD_CREDITO", 0, 24, ""},
        {"VL_DOCUMENTO", 25, 27, "R$ ###,##0.00"},
        {"DT_VENCIMENTO", 54, 20, "dd/mm/yyyy"},
        {"NR_DIAS_ATRASO", 75, 22, "#,0;-#,0"},
        {"VL_CALC_JUROS", 98, 26, "R$ ###,##0.00"},
        {"VL_CALC_MULTA", 125, 26, "R$ ###,##0.00"},
        {"VL_CALC_RECEBIMENTO", 152, 28, "R$ ###,##0.00"},
    };
    for (const auto &c : colunas) {
        Item &v = det.addField(QString::fromLatin1(c.campo), {c.x, 0, c.w, 5}).setFontSize(8);
        if (*c.formato) v.setFormat(QString::fromLatin1(c.formato));
        if (QByteArray(c.formato).contains('0')) v.setAlign(Align::Right);
    }

    Band &pe = r.main.addBand(BandType::GroupFooter, 150, Cliente);
    pe.addExpression(QStringLiteral("\"PREZADO(A) \" + coalesce(TX_CLIENTE, '') + \",\""), {0, 4, w, 5}).setBold().setFontSize(10);
    const QStringList paragrafos{
        QStringLiteral("Comunicamos que segundo nossos registros constam em aberto(s)as seguintes mensalidades descritas:"),
        QStringLiteral("Lamentamos comunicar que se o pagamento não for efetuado dentro de 72 horas de recebida esta correspondência, "
                       "o serviço poderá ser desconectado e seu nome será incluído nos órgãos de proteção ao credito (SPC / SERASA)."),
        QStringLiteral("Informamos que o prazo de reconexão pode ser de 48 a 72 horas após a identificação e acreditação do "
                       "pagamento dos débitos exigidos."),
        QStringLiteral("Caso o pagamento já tenha ocorrido, por favor, desconsiderar este aviso."),
        QStringLiteral("Seguem nossos dados para contato."),
    };
    pe.addMemo(paragrafos.join(QLatin1Char('\n')), {0, 11, w, 48}).setName(QStringLiteral("mmoTexto")).setFontSize(10)
        .setAlign(Align::Justify).setFirstLineIndent(10);
    pe.addExpression(QStringLiteral("\"Telefone Celular: \" + coalesce(Empresa.TX_TELEFONE, '') + \".\""), {0, 62, w, 5}).setFontSize(10);
    pe.addExpression(QStringLiteral("\"E-mail: \" + coalesce(Empresa.TX_EMAIL, '')"), {0, 67, w, 5}).setFontSize(10);
    pe.addLabel(QStringLiteral("Por favor não responda essa mensagem."), {0, 74, w, 5}).setFontSize(10);
    pe.addLabel(QStringLiteral("Esse é um e-mail automático."), {0, 79, w, 5}).setFontSize(10);
    pe.addExpression(QStringLiteral("\"TEL./FAX: \" + coalesce(Empresa.TX_TELEFONE, '')"), {0, 86, w, 5}).setFontSize(10);
    pe.addLabel(QStringLiteral("Atenciosamente"), {0, 96, w, 5}).setAlign(Align::Center).setFontSize(10);
    pe.addField(QStringLiteral("TX_NOME"), {0, 102, w, 5}, QStringLiteral("Empresa")).setAlign(Align::Center).setBold().setFontSize(10);
    pe.addLabel(QStringLiteral("Favor apresentar este aviso"), {0, 112, w, 5}).setAlign(Align::Center).setFontSize(10);

    Band &rodape = r.main.addBand(BandType::PageFooter, 12);
    rodape.addExpression(QStringLiteral("coalesce(Empresa.TX_ENDERECO, '') + \", Nº \" + coalesce(str(Empresa.NR_NUMERO), '') + \" \" + "
                                        "coalesce(Empresa.TX_COMPLEMENTO, '') + \"- \" + coalesce(Empresa.TX_BAIRRO, '') + \" - Cep: \" + "
                                        "coalesce(Empresa.TX_CEP, '') + \" - \" + coalesce(Empresa.TX_CIDADE, '') + \" - \" + "
                                        "coalesce(Empresa.TX_ESTADO, '')"),
                         {0, 1, w, 5}).setAlign(Align::Center).setFontSize(8);
    rodape.addExpression(QStringLiteral("\"CNPJ: \" + coalesce(Empresa.TX_CNPJ, '') + \" - Insc.Estadual: \" + coalesce(Empresa.TX_IE, '')"),
                         {0, 6, w, 5}).setAlign(Align::Center).setFontSize(8);
    return r;
}

Report ProtocoloEntrega()
{
    Report r(QStringLiteral("Protocolo de Entrega"));
    r.paper = Paper::a4();
    r.main.pipeline = Pipeline;
    r.main.addGroup(Cliente, QStringLiteral("ID_CLIENTE"));
    const double w = LarguraUtil(r);
    Band &topo = r.main.addBand(BandType::PageHeader, 22);
    topo.addField(QStringLiteral("TX_NOME"), {0, 0, w, 7}, QStringLiteral("Empresa")).setBold().setFontSize(12);
    topo.addLabel(QStringLiteral("PROTOCOLO DE ENTREGA DE DOCUMENTOS"), {0, 8, w, 6}).setAlign(Align::Center).setBold().setFontSize(11);
    topo.addSystem(SystemValue::PrintDate, {w - 40, 15, 40, 5}, Dia).setAlign(Align::Right).setFontSize(9);
    topo.addLine({0, 21, w, 0});

    Band &det = r.main.addBand(BandType::Detail, 1);
    det.visible = false;
    Band &pe = r.main.addBand(BandType::GroupFooter, 26, Cliente);
    pe.addField(QStringLiteral("TX_CLIENTE"), {0, 2, 120, 5}).setBold().setFontSize(9);
    pe.addField(QStringLiteral("CD_CLIENTE"), {122, 2, 30, 5}).setFontSize(9);
    pe.addExpression(QStringLiteral("coalesce(TX_ENDERECO, '') + \", \" + coalesce(str(NR_NUMERO), '') + \" \" + coalesce(TX_COMPLEMENTO, '')"),
                     {0, 7, w, 5}).setFontSize(9);
    pe.addExpression(QStringLiteral("coalesce(TX_BAIRRO, '') + \" - \" + coalesce(TX_CIDADE, '') + \" - \" + coalesce(TX_ESTADO, '')"),
                     {0, 12, w, 5}).setFontSize(9);
    pe.addSystem(SystemValue::PrintDate, {0, 19, 30, 5}, Dia).setFontSize(9);
    pe.addLine({60, 22, w - 60, 0});
    pe.addLabel(QStringLiteral("assinatura"), {60, 22.5, w - 60, 4}).setAlign(Align::Center).setFontSize(7);
    return r;
}

} // namespace LayoutsCobranca
