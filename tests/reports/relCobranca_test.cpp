// The collection report: the debtor ranking, the lists and totals by
// client, district, city and region, the days-late filter, and the letters
// previewed or mailed to a local SMTP server with their notes.
#include "RelatoriosTeste.h"
#include "relCobranca.h"
#include "report/ReportFormat.h"
#include "support/LeiautesProfundos.h"
#include "support/PortaFechada.h"
#include "support/ServidorSmtp.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>
#include <QCheckBox>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "support/Digitacao.h"
#include "support/TextoReais.h"

namespace {

// The window with the letters it printed: the titles in view for each PDF.
class Cobranca : public Capturada<TrelCobranca> {
public:
    using Capturada<TrelCobranca>::Capturada;
    // One entry per GerarCarta call, in call order, holding the ID_RECEBIMENTO of every row
    // qryRecebimentos had at that moment. The mailing tests compare it with the titles each
    // client's letter should carry.
    QList<QVariantList> cartas;

protected:
    // Reads the rows before handing over to the base class, so the titles are recorded whatever
    // the base then does. The base's result is returned unchanged.
    bool GerarCarta(Report &layout, const QString &arquivo) override
    {
        QVariantList ids;
        // Stops at the first false from first() or next() as well as at eof(), so an empty query
        // adds an empty list instead of looping.
        for (bool ok = qryRecebimentos.first(); ok && !qryRecebimentos.eof(); ok = qryRecebimentos.next())
            ids << qryRecebimentos.fieldByName(QStringLiteral("ID_RECEBIMENTO")).value();
        cartas << ids;
        return TrelCobranca::GerarCarta(layout, arquivo);
    }
};

} // namespace

class CobrancaTest : public RelatoriosTeste {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so this check keeps
        // the inserts below from running on a half-built fixture.
        if (HasFatalFailure()) return;
        // Interest of 0.1 per day and a fine of 2, both as percents of the value. Title 101 is
        // expected to give 100 × 0.001 × 24 days = 2.40 of interest and 100 × 0.02 = 2.00 of fine.
        ASSERT_TRUE(exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS, PR_MULTA) VALUES (1, 0.1, 2)"));
        ASSERT_TRUE(exec("INSERT INTO CRM_REGIOES (ID_REGIAO, TX_NOME) VALUES (1, 'Região Norte')"));
        ASSERT_TRUE(exec("INSERT INTO CRM_REGIOES (ID_REGIAO, TX_NOME) VALUES (2, 'Região Sul')"));
        // The districts get ids 1 to 3 in this order. Centro and Jardim Camburi fall in region 1
        // and Praia da Costa in region 2, which gives the region totals of 290 and 300 checked
        // later.
        const std::pair<const char *, int> bairros[] = {{"Centro", 1}, {"Praia da Costa", 2}, {"Jardim Camburi", 1}};
        int b = 0;
        for (const auto &[nome, regiao] : bairros)
            ASSERT_TRUE(exec("INSERT INTO CRM_BAIRROS (ID_BAIRRO, TX_NOME, ID_REGIAO) VALUES (?, ?, ?)", {++b, QString::fromUtf8(nome), regiao}));
        struct C { int id; const char *nome, *email, *cidade, *bairro; };
        // Clients 1 and 2 share a name, so the reports must group by client and not by name.
        // Client 4's address is empty, so it gets a previewed letter but no mailed one.
        const C clientes[] = {
            {1, "Maria Souza", "maria@ex.com", "Vitória", "Centro"},
            {2, "Maria Souza", "maria2@ex.com", "Vila Velha", "Praia da Costa"},   // same name, another client
            {3, "José d'Arc", "jose@ex.com", "Vitória", "Jardim Camburi"},
            {4, "Sem Email", "", "Serra", "Centro"},
        };
        for (const C &c : clientes) {
            // Each client's account is 10 + its id, the same number the titles below use as
            // ID_CONTA_DEBITO. CD_CLIENTE is the id padded to six digits (3 gives 000003), the
            // code the mailing messages show.
            ASSERT_TRUE(conta(10 + c.id, QString::fromUtf8(c.nome)));
            ASSERT_TRUE(exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, CD_CLIENTE, ID_PLANOCONTA, TX_EMAIL, TX_CIDADE, TX_BAIRRO, "
                             "TX_TELEFONE, TP_SITUACAO, TX_ENDERECO, NR_NUMERO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A', 'Rua das Flores', ?)",
                             {c.id, QString::fromUtf8(c.nome), QStringLiteral("%1").arg(c.id, 6, 10, QLatin1Char('0')), 10 + c.id,
                              QString::fromLatin1(c.email), QString::fromUtf8(c.cidade), QString::fromUtf8(c.bairro),
                              QStringLiteral("(27) 9999-000%1").arg(c.id), c.id * 10}));
        }
        // One title: its id, its client, its due day and month, its value, its TP_SITUACAO and
        // whether it was received.
        struct T { int id, cliente; int dia, mes; double valor; const char *sit; bool recebido; };
        // Only 101, 102, 201, 301, 302 and 401 are open. Their values add to 100 + 50 + 300 + 80 +
        // 20 + 40 = 590, the grand total the reports expect. 103 has a receipt date and 104 is
        // cancelled.
        const T titulos[] = {
            {101, 1, 2, 3, 100.00, "A", false},
            {102, 1, 10, 3, 50.00, "A", false},
            {103, 1, 11, 3, 999.00, "A", true},    // received
            {104, 1, 12, 3, 888.00, "X", false},   // cancelled
            {201, 2, 7, 3, 300.00, "A", false},    // due on a Saturday
            {301, 3, 20, 3, 80.00, "A", false},
            {302, 3, 25, 3, 20.00, "S", false},    // suspended titles are listed
            {401, 4, 15, 2, 40.00, "A", false},    // due on a Sunday
        };
        // Only received titles get a DT_RECEBIMENTO, day 26 through dia; the others keep it null.
        // CD_CREDITO is the title id as text.
        for (const T &t : titulos)
            ASSERT_TRUE(exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, CD_CREDITO, "
                             "DT_VENCIMENTO, VL_DOCUMENTO, DT_RECEBIMENTO) VALUES (?, 'R', ?, ?, ?, ?, ?, ?)",
                             {t.id, QString::fromLatin1(t.sit), 10 + t.cliente, QStringLiteral("%1").arg(t.id), dia(t.dia, t.mes),
                              t.valor, t.recebido ? QVariant(dia(26)) : QVariant()}));
    }

    // The clients' notes, "<client> <text>", by client.
    QStringList notas()
    {
        DataSet q(&db.connection());
        q.setSql(QStringLiteral("SELECT ID_CLIENTE, TX_OBSERVACAO FROM TBN_OBSERVACOES ORDER BY ID_CLIENTE, ID_OBSERVACAO"));
        QStringList lidas;
        // On failure, returns one line that matches no expected list, so a test that expects no
        // notes cannot pass because the query failed.
        if (!q.open()) return {QStringLiteral("(notes not read)")};
        // Ordered by client and then by note id, so the list can be compared with a fixed expected
        // order.
        for (q.first(); !q.eof(); q.next())
            lidas << q.field(0).asString() + QLatin1Char(' ') + q.field(1).asString();
        return lidas;
    }

    // The company's mail server: the test's own, with no login.
    bool servidorDaEmpresa(int porta)
    {
        // Sets the host, port and user but no password. The exec result is returned so callers can
        // assert on it.
        return exec("UPDATE SIS_EMPRESA SET TX_EMAIL_SMTP = '127.0.0.1', TX_EMAIL_SMTP_PORTA = ?, "
                    "TX_EMAIL_USUARIO = 'cobranca@exemplo.com.br'",
                    {porta});
    }

    // The letters in `formato` of the titles due in February and March, to be
    // mailed to a server that speaks in clear.
    bool prepararCartas(Cobranca &j, const QString &formato)
    {
        j.ConfiguracaoSmtp.allowPlain = true;
        // These dates cover every open title, from 401 due 15 February to 302 due 25 March.
        j.edtDataInicial->setData(QDate(2026, 2, 1));
        j.edtDataFinal->setData(QDate(2026, 3, 31));
        // Returns whether the format could be chosen, so each caller asserts it before sending.
        return j.EscolherFormato(formato);
    }

    // Previews one report over February and March without mailing it. The run must happen exactly
    // once and leave no layout errors. Because these ASSERTs sit in a helper, a failure returns
    // only from rodar, and the calling test still goes on to its own checks.
    void rodar(Cobranca &j, const QString &formato)
    {
        j.edtDataInicial->setData(QDate(2026, 2, 1));
        j.edtDataFinal->setData(QDate(2026, 3, 31));
        ASSERT_TRUE(j.EscolherFormato(formato));
        // false asks for the preview; the mailing tests pass true and then wait with
        // AguardarEnvio.
        j.btnVisualizarClick(false);
        ASSERT_EQ(j.vezes, 1);
        EXPECT_TRUE(j.errosLayout.isEmpty()) << j.errosLayout.join('\n').toStdString();
    }
};

TEST_F(CobrancaTest, ListByClientKeepsClientsOfTheSameNameApartWithDaysLate)
{
    Cobranca j(nullptr, &db.connection());
    rodar(j, QStringLiteral("Relação por Cliente"));
    EXPECT_EQ(j.layout, QStringLiteral("Relatório de Cobrança por Cliente"));
    // 103, which was received, and 104, which was cancelled, are left out. Suspended 302 stays.
    EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), (QVariantList{101, 102, 201, 301, 302, 401}));
    // Saturday and Sunday due dates give their weekend back; titles not yet due are not late
    EXPECT_EQ(j.coluna(QStringLiteral("NR_DIAS_ATRASO")), (QVariantList{24, 16, 17, 6, 1, 38}));
    // With days counted to 26 March (201 from Monday 9 March gives 17; 401 from Monday 16 February
    // gives 12 + 26 = 38), interest is 0.1% of the value per day: 300 × 0.001 × 17 = 5.10, and 40
    // × 0.001 × 38 = 1.52.
    EXPECT_EQ(j.coluna(QStringLiteral("VL_CALC_JUROS")), (QVariantList{2.40, 0.80, 5.10, 0.48, 0.02, 1.52}));
    // The fine is a flat 2% of the value, whatever the days: 300 gives 6.00, 80 gives 1.60, 20
    // gives 0.40.
    EXPECT_EQ(j.coluna(QStringLiteral("VL_CALC_MULTA")), (QVariantList{2.00, 1.00, 6.00, 1.60, 0.40, 0.80}));
    const QString tudo = j.texto();
    // Two headers with the same name show that clients 1 and 2 are grouped apart.
    EXPECT_EQ(tudo.count(QStringLiteral("Cliente: Maria Souza   Telefone:")), 2);
    // Client 1's group has two titles, 100 + 50 = 150. The next check is client 2's single title
    // of 300.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Total\n2\n%1\n").arg(textoReais(150)))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Total\n1\n%1\n").arg(textoReais(300))));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Total Geral\n6\n%1\n").arg(textoReais(590))));
    // A detail row reads the due date, the title code, the value and the days late, in that order.
    EXPECT_TRUE(tudo.contains(QStringLiteral("07/03/2026\n201\n%1\n17\n").arg(textoReais(300))));
}

TEST_F(CobrancaTest, TotalsByClientDistrictCityAndRegion)
{
    struct Caso { const char *formato, *layout; QStringList linhas; int titulos; double total; };
    // Centro holds clients 1 and 4 (150 + 40 = 190, three titles). Vitória holds clients 1 and 3
    // (150 + 100 = 250). Região Norte holds the Centro and Jardim Camburi clients (190 + 100 =
    // 290, five titles). The rows are listed in the order the report must show them.
    const Caso casos[] = {
        {"Total por Cliente", "Relatório de Cobrança Total por Cliente",
         {"Maria Souza\n2\n" + textoReais(150), "Maria Souza\n1\n" + textoReais(300), "José d'Arc\n2\n" + textoReais(100), "Sem Email\n1\n" + textoReais(40)},
         6, 590},
        {"Total por Bairro", "Relatório de Cobrança Total por Bairro",
         {"Centro\n3\n" + textoReais(190), "Jardim Camburi\n2\n" + textoReais(100), "Praia da Costa\n1\n" + textoReais(300)}, 6, 590},
        {"Total por Cidade", "Relatório de Cobrança Total por Cidade",
         {"Serra\n1\n" + textoReais(40), "Vila Velha\n1\n" + textoReais(300), "Vitória\n4\n" + textoReais(250)}, 6, 590},
        {"Total por Região", "Relatório de Cobrança Total por Região",
         {"Região Norte\n5\n" + textoReais(290), "Região Sul\n1\n" + textoReais(300)}, 6, 590},
    };
    for (const Caso &c : casos) {
        Cobranca j(nullptr, &db.connection());
        rodar(j, QString::fromUtf8(c.formato));
        EXPECT_EQ(j.layout, QString::fromUtf8(c.layout));
        const QString tudo = j.texto();
        qsizetype desde = 0;
        for (const QString &l : c.linhas) {
            // Searching from the previous match makes the lines count only in the listed order.
            // The trailing newline keeps a value from matching the start of a longer one.
            const qsizetype onde = tudo.indexOf(l + QLatin1Char('\n'), desde);
            EXPECT_GE(onde, 0) << c.formato << ": " << l.toStdString() << "\n" << tudo.toStdString();
            // desde moves to the start of the match, not its end. A missing line leaves it in
            // place, so the remaining lines are still checked.
            if (onde >= 0) desde = onde;
        }
        // The by-client summary's grand total has no title count while the others have one. All of
        // them show four debtors, the clients with open titles.
        const QString total = c.formato == std::string_view("Total por Cliente")
                                  ? QStringLiteral("Total Geral\n%1\nDevedores\n4\n").arg(textoReais(c.total))
                                  : QStringLiteral("Total Geral\n%1\n%2\nDevedores\n4\n").arg(c.titulos).arg(textoReais(c.total));
        EXPECT_TRUE(tudo.contains(total)) << c.formato << "\n" << tudo.toStdString();
    }
}

TEST_F(CobrancaTest, LargestDebtorsWithinAValueRangeBiggestFirst)
{
    Cobranca j(nullptr, &db.connection());
    // The range applies to each client's total, not to single titles. Clients 2 (300), 1 (150) and
    // 3 (100) are in and client 4 (40) is out, even though clients 1 and 3 hold titles under 100.
    j.edtValorInicial->setText(QStringLiteral("100"));
    j.edtValorFinal->setText(QStringLiteral("500"));
    rodar(j, QStringLiteral("Maiores Devedores"));
    EXPECT_EQ(j.layout, QStringLiteral("Relatório de Maiores Devedores"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_CLIENTE")), (QVariantList{2, 1, 3}));
    EXPECT_EQ(j.coluna(QStringLiteral("NR_DEBITOS")), (QVariantList{1, 2, 2}));
    EXPECT_EQ(j.Titulo, QStringLiteral("Valores de 100,00 a 500,00"));
    // Total 300 + 150 + 100 = 550, over 1 + 2 + 2 = 5 titles and three debtors.
    EXPECT_TRUE(j.texto().contains(QStringLiteral("Total\n%1\n5\nDevedores\n3\n").arg(textoReais(550)))) << j.texto().toStdString();
}

// The heading states the value the filter read, typed as users type it.
TEST_F(CobrancaTest, TheLargestDebtorsHeadingStatesTheTypedMinimum)
{
    Cobranca j(nullptr, &db.connection());
    j.show();
    Digitacao::ativar(&j);
    // Typed through Digitacao instead of setText, with the currency sign and the comma as a user
    // would type them.
    Digitacao::digitar(j.edtValorInicial, QStringLiteral("R$ 100,00"));
    rodar(j, QStringLiteral("Maiores Devedores"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_CLIENTE")), (QVariantList{2, 1, 3}));
    // With no maximum the heading says "acima de". The ranking matches the 100 to 500 case because
    // no client owes more than 300.
    EXPECT_EQ(j.Titulo, QStringLiteral("Valores acima de 100,00"));
}

// A range typed with its end below its start, or a number of days or
// instalments that is not whole or is below zero, is refused naming the
// range before anything runs.
TEST_F(CobrancaTest, ReversedOrUnreadableRangesAreRefusedNamingThem)
{
    const struct {
        const char *campo, *inicio, *fim, *mensagem;
    } casos[] = {
        {"atraso", "20", "10", "Dias de Atraso: o valor final (10) é menor que o valor inicial (20)."},
        {"parcelas", "5", "2", "Parcelas: o valor final (2) é menor que o valor inicial (5)."},
        {"valores", "R$ 500", "100,00", "Valores: o valor final (100,00) é menor que o valor inicial (500,00)."},
        {"atraso", "1,5", "", "Dias de Atraso: O valor deve ser um número inteiro."},
        {"atraso", "", "-3", "Dias de Atraso: O valor não pode ser negativo."},
        {"valores", "100,001", "", "Valores: O valor tem mais de duas casas decimais."},
    };
    for (const auto &k : casos) {
        // Names the case in any failure inside the loop, since every case runs the same checks.
        SCOPED_TRACE(std::string(k.campo) + " " + k.inicio + " " + k.fim);
        Cobranca j(nullptr, &db.connection());
        j.show();
        Digitacao::ativar(&j);
        QLineEdit *de = j.edtAtrasoInicial, *ate = j.edtAtrasoFinal;
        // The comma operator sets both fields under one if. "atraso" keeps the defaults chosen
        // above.
        if (std::string_view(k.campo) == "parcelas") de = j.edtParcelasInicial, ate = j.edtParcelasFinal;
        if (std::string_view(k.campo) == "valores") de = j.edtValorInicial, ate = j.edtValorFinal;
        Digitacao::digitar(de, QString::fromUtf8(k.inicio));
        Digitacao::digitar(ate, QString::fromUtf8(k.fim));
        j.edtDataInicial->setData(QDate(2026, 2, 1));
        j.edtDataFinal->setData(QDate(2026, 3, 31));
        ASSERT_TRUE(j.EscolherFormato(QStringLiteral("Relação por Cliente")));
        // Cleared so that the texts compared below belong to this case alone.
        responder.clear();
        responder.answerOk();
        Digitacao::pressionar(j.btnVisualizar);
        // The message for "R$ 500" shows 500,00, so the refusal reports the value as it was read,
        // with two decimals.
        EXPECT_EQ(j.vezes, 0) << "nothing listed";
        EXPECT_EQ(responder.texts(), QStringList{QString::fromUtf8(k.mensagem)});
    }
}

TEST_F(CobrancaTest, DaysLateFilterAndMissingDates)
{
    Cobranca j(nullptr, &db.connection());
    // A minimum only: titles 30 or more days late, which here is 401 alone, at 38.
    j.edtAtrasoInicial->setText(QStringLiteral("30"));
    rodar(j, QStringLiteral("Relação por Cliente"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), QVariantList{401});
    EXPECT_EQ(j.Titulo, QStringLiteral("Após 30 dias de atraso"));

    Cobranca k(nullptr, &db.connection());
    k.edtAtrasoInicial->setText(QStringLiteral("10"));
    // 102 at 16 and 201 at 17 fall inside; 101 at 24 and 301 at 6 fall outside.
    k.edtAtrasoFinal->setText(QStringLiteral("20"));
    rodar(k, QStringLiteral("Relação por Cliente"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_RECEBIMENTO")), (QVariantList{102, 201}));
    EXPECT_EQ(k.Titulo, QStringLiteral("10 a 20 dias de atraso"));

    Cobranca v(nullptr, &db.connection());
    // Each click with a missing date must stop with its own message. The second click sets a start
    // date first, so the end date's message is the one shown.
    v.edtDataInicial->Limpar();
    responder.answerOk();
    v.btnVisualizar->click();
    v.edtDataInicial->setData(QDate(2026, 3, 1));
    v.edtDataFinal->Limpar();
    responder.answerOk();
    v.btnVisualizar->click();
    EXPECT_EQ(v.vezes, 0);
    EXPECT_EQ(responder.texts(), (QStringList{QStringLiteral("Selecione a DATA INICIAL de vencimento"),
                                              QStringLiteral("Selecione a DATA FINAL de vencimento")}));
}

TEST_F(CobrancaTest, LettersPreviewedOnePagePerClientAndTheirIssueRecorded)
{
    Cobranca j(nullptr, &db.connection());
    // Checked so that each client's letter issue is recorded as a note.
    j.chkRegistrarEmissao->setChecked(true);
    rodar(j, QStringLiteral("Carta de SPC"));
    EXPECT_EQ(j.layout, QStringLiteral("Carta de SPC"));
    // One page for each of the four clients, including client 4 with no address, since a preview
    // needs none.
    ASSERT_EQ(j.paginas.pageCount(), 4);
    const QStringList primeira = j.paginas.pageTexts(0);
    EXPECT_TRUE(primeira.contains(QStringLiteral("Maria Souza")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Constatamos em nossos registros que a(s) sua(s) mensalidade(s) abaixo esta(ão) em aberto:")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("26 de março de 2026")));
    const QString pagina = primeira.join(QLatin1Char('\n'));
    // The letter shows 150 and then 150 + 2.40 + 0.80 + 2.00 + 1.00 = 156.20, the two titles with
    // their interest and fines.
    EXPECT_TRUE(pagina.contains(QStringLiteral("Total\n%1\n%2").arg(textoReais(150), textoReais(150 + 2.40 + 0.80 + 2.00 + 1.00)))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("INCLUSÃO DO SEU NOME")));
    // Page index 1 belongs to client 2, so it carries 201 and not client 1's 101.
    EXPECT_FALSE(j.paginas.pageTexts(1).contains(QStringLiteral("101")));   // the second Maria's page has only her title
    EXPECT_TRUE(j.paginas.pageTexts(1).contains(QStringLiteral("201")));

    EXPECT_EQ(notas(), (QStringList{"1 Emissão Carta SPC", "2 Emissão Carta SPC", "3 Emissão Carta SPC", "4 Emissão Carta SPC"}));
}

TEST_F(CobrancaTest, LettersMailedOnePerClientKeyOnlyAcceptedOnesCountAndAreRecorded)
{
    ServidorSmtp::Opcoes opcoes;
    // Only José's address is refused, which shows that one refused client does not stop the rest.
    opcoes.recusar = {QStringLiteral("jose@ex.com")};
    // The server is given this user and password, and the company row below gets the same pair.
    opcoes.usuario = QStringLiteral("cobranca@exemplo.com.br");
    opcoes.senha = QStringLiteral("segredo");
    ServidorSmtp servidor(opcoes);
    ASSERT_TRUE(servidor.ativo()) << "the test SMTP server did not start";
    ASSERT_TRUE(exec("UPDATE SIS_EMPRESA SET TX_EMAIL_SMTP = '127.0.0.1', TX_EMAIL_SMTP_PORTA = ?, TX_EMAIL_USUARIO = ?, "
                     "TX_EMAIL_SENHA = ?, TL_EMAIL_ASSINATURA = ?",
                     {servidor.porta(), opcoes.usuario, opcoes.senha, QStringLiteral("Setor de Cobrança")}));
    // A small JPEG goes into the company's logo, so each message must carry an image part.
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    QByteArray logo;
    {
        QBuffer buf(&logo);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(imagem.save(&buf, "JPEG"));
    }
    ASSERT_TRUE(exec("UPDATE SIS_EMPRESA SET BL_LOGOMARCA = ?", {logo}));

    Cobranca j(nullptr, &db.connection());
    ASSERT_TRUE(prepararCartas(j, QStringLiteral("Carta de Cobrança")));
    // Choosing a letter format enables sending.
    EXPECT_TRUE(j.btnEnviar->isEnabled());
    j.btnVisualizarClick(true);
    // Waits for the send started by btnVisualizarClick(true) to finish before anything is checked.
    j.AguardarEnvio();

    // one letter per client with an address, each with that client's titles
    EXPECT_EQ(j.cartas, (QList<QVariantList>{{101, 102}, {201}, {301, 302}}));
    // Only clients 1 and 2 count as sent. José's letter was made but refused, and client 4 had no
    // address and so no letter.
    EXPECT_EQ(j.ClientesEnviados, (QList<int>{1, 2}));
    EXPECT_EQ(j.txtProgesso->text(), QStringLiteral("2 emails enviados com sucesso, 1 clientes não enviados"));
    // The PDF made for sending is not left behind in the program folder.
    EXPECT_FALSE(QFile::exists(sistema.PastaSistema + QStringLiteral("Comunicado Comércio Exemplo Ltda.pdf")));
    // the client whose message was refused is named with the server's reason
    const QStringList avisos = responder.texts();
    // The run gives one message in all, not one per failure.
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
    const QString inicio = QStringLiteral("2 emails enviados com sucesso, 1 clientes não enviados.\rNão foram enviados:\r"
                                          "José d'Arc (000003) - jose@ex.com: ");
    EXPECT_TRUE(avisos[0].startsWith(inicio)) << avisos[0].toStdString();
    // Longer than the fixed prefix, so the server's reason follows the address.
    EXPECT_GT(avisos[0].size(), inicio.size());

    const QList<QByteArray> msgs = servidor.mensagens();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs[0].contains("maria@ex.com"));
    EXPECT_TRUE(msgs[1].contains("maria2@ex.com"));
    // The expected subject is an RFC 2047 encoded word: the UTF-8 text in base64.
    const QByteArray assunto = "Subject: =?UTF-8?B?" + QStringLiteral("Carta de Cobrança").toUtf8().toBase64() + "?=";
    for (const QByteArray &m : msgs) {
        EXPECT_TRUE(m.contains("application/pdf"));
        EXPECT_TRUE(m.contains("Comunicado"));
        EXPECT_TRUE(m.contains(assunto)) << m.left(2000).toStdString();
        // quoted-printable lines joined again where they were cut
        QByteArray junto = m;
        // Removes quoted-printable soft line breaks, with CRLF or bare LF, so that text cut across
        // lines can be found.
        junto.replace("=\r\n", "").replace("=\n", "");
        EXPECT_TRUE(junto.contains("Setor de Cobran=C3=A7a")) << m.left(4000).toStdString();   // the signature, accents kept
        // the logo goes inline next to the HTML that shows it, not inside it
        const qsizetype relacionada = m.indexOf("Content-Type: multipart/related");
        ASSERT_GE(relacionada, 0) << m.left(4000).toStdString();
        // Each search starts at the previous hit: the related part must come first, then the HTML,
        // then the JPEG.
        const qsizetype html = m.indexOf("Content-Type: text/html", relacionada);
        const qsizetype imagemJpeg = m.indexOf("Content-Type: image/jpeg", html);
        EXPECT_GT(html, relacionada);
        EXPECT_GT(imagemJpeg, html);
        EXPECT_GE(m.indexOf("Content-ID: <logo>", imagemJpeg), 0);
        // The HTML points at the logo by the same Content-ID as the part found above.
        EXPECT_TRUE(junto.contains("<img src=3D\"cid:logo\" alt=3D\"Logo\">"));
        EXPECT_FALSE(junto.contains("data:image"));
        // The first 60 base64 characters of the stored logo show that the image bytes themselves
        // were attached.
        EXPECT_TRUE(m.contains(logo.toBase64().left(60)));
    }

    // Only the two accepted letters are noted; José's refused one is not.
    EXPECT_EQ(notas(), (QStringList{"1 Emissão Email Cobrança", "2 Emissão Email Cobrança"}));
}

// A kept letter layout nested past the limits (any user allowed to edit
// layouts can store one) is refused naming it: no letter is made or sent,
// each client is listed with why, and nothing is recorded.
TEST_F(CobrancaTest, ALetterLayoutNestedPastTheLimitsIsRefusedNamingIt)
{
    ServidorSmtp servidor;
    ASSERT_TRUE(servidor.ativo()) << "the test SMTP server did not start";
    ASSERT_TRUE(servidorDaEmpresa(servidor.porta()));
    const QString nome = QStringLiteral("Carta de Cobrança");
    // The layout is stored under the letter's own name and nested 100000 deep. The expected reason
    // names it, so it is what the run tried to read.
    ASSERT_TRUE(exec("INSERT INTO SIS_RELATORIOS (ID_RELATORIO, TX_RELATORIO, TL_RELATORIO) VALUES (1, ?, ?)",
                     {nome, QString::fromUtf8(leiauteSubRelatoriosAninhados(100000, nome))}));
    Cobranca j(nullptr, &db.connection());
    ASSERT_TRUE(prepararCartas(j, nome));
    j.btnVisualizarClick(true);
    j.AguardarEnvio();
    EXPECT_TRUE(servidor.mensagens().isEmpty());
    EXPECT_TRUE(j.ClientesEnviados.isEmpty());
    EXPECT_TRUE(notas().isEmpty());
    const QStringList avisos = responder.texts();
    ASSERT_FALSE(avisos.isEmpty());
    const QString motivo = QStringLiteral("O layout do relatório \"Carta de Cobrança\" não pôde ser lido.\r"
                                          "há sub-relatórios dentro de sub-relatórios em mais de 16 níveis");
    // The reason appears three times, once for each client with an address: the three who would
    // otherwise get a letter.
    EXPECT_EQ(avisos.last().count(motivo), 3) << avisos.last().toStdString();
}

// A program folder that cannot be written: the letters are made in the
// user's data folder and sent from there.
TEST_F(CobrancaTest, LettersAreMadeInTheUserDataFolderWhenTheProgramFolderCannotBeWritten)
{
    ServidorSmtp::Opcoes opcoes;
    opcoes.usuario = QStringLiteral("cobranca@exemplo.com.br");
    opcoes.senha = QStringLiteral("segredo");
    ServidorSmtp servidor(opcoes);
    ASSERT_TRUE(servidor.ativo()) << "the test SMTP server did not start";
    ASSERT_TRUE(exec("UPDATE SIS_EMPRESA SET TX_EMAIL_SMTP = '127.0.0.1', TX_EMAIL_SMTP_PORTA = ?, TX_EMAIL_USUARIO = ?, "
                     "TX_EMAIL_SENHA = ?",
                     {servidor.porta(), opcoes.usuario, opcoes.senha}));
    // a "folder" that is a file: nothing can be written under it, not even by root
    QFile arquivo(pasta.filePath(QStringLiteral("programa")));
    // Only the file's existence matters, so it is created empty and closed at once.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // Both paths end in '/', so file names can be appended to them directly.
    sistema.PastaSistema = arquivo.fileName() + QLatin1Char('/');
    sistema.PastaDadosUsuario = pasta.filePath(QStringLiteral("dados")) + QLatin1Char('/');

    // Extends Cobranca so that it also records the path of each letter file.
    struct Gravadas : Cobranca {
        using Cobranca::Cobranca;
        QStringList arquivos;
        bool GerarCarta(Report &layout, const QString &arquivo) override
        {
            arquivos << arquivo;
            return Cobranca::GerarCarta(layout, arquivo);
        }
    } j(nullptr, &db.connection());
    ASSERT_TRUE(prepararCartas(j, QStringLiteral("Carta de Cobrança")));
    j.btnVisualizarClick(true);
    j.AguardarEnvio();
    // Three letters, one for each client with an address.
    ASSERT_EQ(j.arquivos.size(), 3);
    for (const QString &a : j.arquivos) EXPECT_TRUE(a.startsWith(sistema.PastaDadosUsuario)) << a.toStdString();
    EXPECT_EQ(j.ClientesEnviados, (QList<int>{1, 2, 3}));
    EXPECT_EQ(servidor.mensagens().size(), 3);
    // Nothing failed, so no message was shown.
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u'|').toStdString();
}

TEST_F(CobrancaTest, ServerThatCannotBeReachedStopsBeforeSending)
{
    // a port that refuses every connection while the test runs
    const PortaFechada portaFechada;
    ASSERT_GT(portaFechada.porta(), 0);
    const int fechada = portaFechada.porta();
    struct Caso { const char *nome; const char *servidor; int porta; };
    // The first case has no host at all; the second has a host whose port refuses connections.
    const Caso casos[] = {{"no server set", "", 25}, {"closed port", "127.0.0.1", fechada}};
    for (const Caso &c : casos) {
        ASSERT_TRUE(exec("UPDATE SIS_EMPRESA SET TX_EMAIL_SMTP = ?, TX_EMAIL_SMTP_PORTA = ?, TX_EMAIL_USUARIO = 'cobranca@exemplo.com.br'",
                         {QString::fromLatin1(c.servidor), c.porta}));
        Cobranca j(nullptr, &db.connection());
        // Five seconds bounds the attempt on the closed port.
        j.ConfiguracaoSmtp.timeoutSeconds = 5;
        ASSERT_TRUE(prepararCartas(j, QStringLiteral("Carta de Aviso Final")));
        // There is no AguardarEnvio here: the checks expect the failure to be reported by the time
        // the click returns.
        j.btnVisualizarClick(true);
        EXPECT_EQ(j.txtProgesso->text(), QStringLiteral("Falha ao conectar no servidor de email")) << c.nome;
        // the reason is shown
        ASSERT_EQ(responder.texts().size(), 1) << c.nome;
        EXPECT_TRUE(responder.texts()[0].startsWith(QStringLiteral("Falha ao conectar no servidor de email.\r"))) << c.nome;
        // Over 40 characters, so the reason follows the fixed sentence.
        EXPECT_GT(responder.texts()[0].size(), 40) << c.nome;
        // Cleared so the next case starts with no messages.
        responder.clear();
        // No letter was made, since the connection failed before any letter was produced.
        EXPECT_TRUE(j.cartas.isEmpty()) << c.nome;
        EXPECT_TRUE(j.ClientesEnviados.isEmpty()) << c.nome;
        EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM TBN_OBSERVACOES"), {}).toInt(), 0) << c.nome;
    }
}

TEST_F(CobrancaTest, DistrictAndCityCombosFilterByTheClientsAddress)
{
    // Client 3's district gets a quote and an accent, and now differs from the Jardim Camburi in
    // the districts table. The filter can therefore match only through the client's own address.
    ASSERT_TRUE(exec("UPDATE ORV_CLIENTES SET TX_BAIRRO = ? WHERE ID_CLIENTE = 3", {QStringLiteral("Barra d'Água")}));
    struct Caso { const char *bairro, *cidade; QVariantList titulos; const char *titulo; };
    // "centro" finds clients 1 and 4, and "VITORIA" finds clients 1 and 3. Both filters together
    // leave only client 1, because client 4 lives in Serra.
    const Caso casos[] = {
        {"centro", nullptr, {101, 102, 401}, "Bairro: centro"},                     // case does not matter
        {"barra d'agua", nullptr, {301, 302}, "Bairro: barra d'agua"},              // a quote, accents do not matter
        {nullptr, "VITORIA", {101, 102, 301, 302}, "Cidade: VITORIA"},
        {"Centro", "Vitória", {101, 102}, "Bairro: Centro Cidade: Vitória"},
        {"Cent", nullptr, {}, "Bairro: Cent"},                                      // the whole name, not a part
    };
    for (const Caso &c : casos) {
        Cobranca j(nullptr, &db.connection());
        if (c.bairro) j.filtroBairro->Escolher(QString::fromUtf8(c.bairro));
        if (c.cidade) j.filtroCidade->Escolher(QString::fromUtf8(c.cidade));
        rodar(j, QStringLiteral("Relação por Cliente"));
        EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), c.titulos) << c.titulo;
        EXPECT_EQ(j.Titulo, QString::fromUtf8(c.titulo));
    }
    // Set back to "Todos"/"Todas", both filters and their labels go.
    Cobranca k(nullptr, &db.connection());
    k.filtroBairro->Escolher(QStringLiteral("Centro"));
    k.filtroCidade->Escolher(QStringLiteral("Serra"));
    // MarcarTodos after a choice undoes it: six titles and an empty heading show that neither
    // filter stayed.
    k.filtroBairro->MarcarTodos();
    k.filtroCidade->MarcarTodos();
    rodar(k, QStringLiteral("Relação por Cliente"));
    EXPECT_EQ(k.coluna(QStringLiteral("ID_RECEBIMENTO")).size(), 6);
    EXPECT_EQ(k.Titulo, QString());
}

// A server that keeps the letter to maria@ex.com but never answers its end:
// the window goes on handling events meanwhile, the letter is reported as
// not confirmed within the time limit (one copy, never sent again) and its
// note says so; the other letters go.
TEST_F(CobrancaTest, ALetterWhoseEndIsNotAnsweredIsNotConfirmedAndTheWindowStaysResponsive)
{
    ServidorSmtp::Opcoes opcoes;
    opcoes.calar = {QStringLiteral("maria@ex.com")};
    ServidorSmtp servidor(opcoes);
    ASSERT_TRUE(servidor.ativo()) << "the test SMTP server did not start";
    ASSERT_TRUE(servidorDaEmpresa(servidor.porta()));
    Cobranca j(nullptr, &db.connection());
    // Five seconds is the time after which Maria's letter is given up as not confirmed.
    j.ConfiguracaoSmtp.timeoutSeconds = 5;
    ASSERT_TRUE(prepararCartas(j, QStringLiteral("Carta de Cobrança")));
    int batidas = 0;
    // A 50 ms timer counts beats. At least 15 beats means about 750 ms of events were handled
    // during the wait.
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++batidas; });
    relogio.start(50);
    QElapsedTimer tempo;
    tempo.start();
    j.btnVisualizarClick(true);
    // Sending is still under way when the click returns, so events must keep running during the
    // wait below.
    EXPECT_TRUE(j.Enviando());
    EXPECT_TRUE(j.btnCancelar->isEnabled());
    j.AguardarEnvio();
    EXPECT_LT(tempo.elapsed(), 20000);
    EXPECT_GE(batidas, 15);   // the timer kept firing through the wait of about 5 s
    // Maria's letter is left out of the sent list and counted apart.
    EXPECT_EQ(j.ClientesEnviados, (QList<int>{2, 3}));
    EXPECT_EQ(j.ClientesNaoConfirmados, (QList<int>{1}));
    // Three messages: the server kept Maria's as well, and it was not sent a second time.
    EXPECT_EQ(servidor.mensagens().size(), 3);   // one copy each
    EXPECT_EQ(j.txtProgesso->text(), QStringLiteral("2 emails enviados com sucesso, 1 não confirmados"));
    ASSERT_EQ(responder.texts().size(), 1);
    EXPECT_EQ(responder.texts()[0], QStringLiteral("2 emails enviados com sucesso, 1 não confirmados.\rEnvio não confirmado "
                                                   "pelo servidor (podem ter sido entregues; não serão reenviados):\r"
                                                   "Maria Souza (000001) - maria@ex.com"));
    EXPECT_EQ(notas(), (QStringList{"1 Emissão Email Cobrança não confirmada pelo servidor", "2 Emissão Email Cobrança",
                                  "3 Emissão Email Cobrança"}));
}

// A client whose address field holds two addresses gets her letter at both;
// one whose field holds no valid address, and one beside a valid one, are
// named with why, in the run's message and in its count, and only the
// letters that went are noted.
TEST_F(CobrancaTest, LettersGoToEveryValidAddressAndEachClientLeftOutIsNamed)
{
    ServidorSmtp servidor;
    ASSERT_TRUE(servidor.ativo()) << "the test SMTP server did not start";
    ASSERT_TRUE(servidorDaEmpresa(servidor.porta()));
    // Client 1 has two addresses separated by ';', client 2 has none that is valid, and client 3
    // has one valid and one invalid, separated by ','.
    ASSERT_TRUE(exec("UPDATE ORV_CLIENTES SET TX_EMAIL = 'ana@ex.com; financeiro@ex.com' WHERE ID_CLIENTE = 1"));
    ASSERT_TRUE(exec("UPDATE ORV_CLIENTES SET TX_EMAIL = 'maria2 arroba ex.com' WHERE ID_CLIENTE = 2"));
    ASSERT_TRUE(exec("UPDATE ORV_CLIENTES SET TX_EMAIL = 'jose@ex.com, jose.arc' WHERE ID_CLIENTE = 3"));
    Cobranca j(nullptr, &db.connection());
    ASSERT_TRUE(prepararCartas(j, QStringLiteral("Carta de Cobrança")));
    j.btnVisualizarClick(true);
    j.AguardarEnvio();

    const QList<QByteArray> msgs = servidor.mensagens();
    ASSERT_EQ(msgs.size(), 2);
    // Both of client 1's addresses are in one message, joined by ','.
    EXPECT_TRUE(msgs[0].contains("X-Envelope-To: ana@ex.com,financeiro@ex.com")) << msgs[0].left(300).toStdString();
    // The CRLF right after the address makes sure jose.arc is not among the recipients.
    EXPECT_TRUE(msgs[1].contains("X-Envelope-To: jose@ex.com\r\n")) << msgs[1].left(300).toStdString();
    EXPECT_EQ(j.ClientesEnviados, (QList<int>{1, 3}));
    // Only client 2 counts as not sent. Client 3's bad address is listed apart, and client 4's
    // empty field is neither listed nor counted.
    EXPECT_EQ(j.txtProgesso->text(), QStringLiteral("2 emails enviados com sucesso, 1 clientes não enviados"));
    ASSERT_EQ(responder.texts().size(), 1);
    EXPECT_EQ(responder.texts()[0],
              QStringLiteral("2 emails enviados com sucesso, 1 clientes não enviados.\rNão foram enviados:\r"
                             "Maria Souza (000002): nenhum endereço de e-mail válido em \"maria2 arroba ex.com\"\r"
                             "Endereços inválidos deixados de lado (a carta foi aos outros endereços do cliente):\r"
                             "José d'Arc (000003): jose.arc"));
    EXPECT_EQ(notas(), (QStringList{"1 Emissão Email Cobrança", "3 Emissão Email Cobrança"}));
}

// "Cancelar" while the second letter goes: no letter after it is sent, the
// window says how many went, and only those are noted.
TEST_F(CobrancaTest, ALettersRunCancelledHalfWaySaysWhatWasSent)
{
    // the second letter's end is answered only after the cancel: no letter
    // after it can have gone, however late the window hears it began
    ServidorSmtp::Opcoes opcoes;
    // Holds back the answer to the second letter's end until liberar is called.
    opcoes.segurar = 2;
    ServidorSmtp servidor(opcoes);
    ASSERT_TRUE(servidor.ativo()) << "the test SMTP server did not start";
    ASSERT_TRUE(servidorDaEmpresa(servidor.porta()));
    Cobranca j(nullptr, &db.connection());
    // A long limit, so the held letter is not given up before the release.
    j.ConfiguracaoSmtp.timeoutSeconds = 60;
    ASSERT_TRUE(prepararCartas(j, QStringLiteral("Carta de Cobrança")));
    // When the bar reaches 2, cancel if still sending, then release the server. This way the
    // cancel always comes before the second end is answered.
    QObject::connect(j.ProgressBar, &QProgressBar::valueChanged, &j, [&j, &servidor](int v) {
        if (v != 2) return;
        if (j.Enviando()) j.btnCancelar->click();
        servidor.liberar();
    });
    j.btnVisualizarClick(true);
    j.AguardarEnvio();
    // The second letter may or may not count as sent, depending on when its answer arrives
    // relative to the cancel, so either 1 or 2 is accepted.
    const int enviados = int(j.ClientesEnviados.size());
    EXPECT_GE(enviados, 1);
    EXPECT_LE(enviados, 2);
    // The server's messages, the notes and the count must agree, whatever that count is.
    EXPECT_EQ(servidor.mensagens().size(), enviados);
    EXPECT_EQ(j.txtProgesso->text(), QStringLiteral("Envio cancelado - %1 emails enviados com sucesso").arg(enviados));
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM TBN_OBSERVACOES"), {}).toInt(), enviados);
    // Once the run ends, the buttons return to their idle state.
    EXPECT_FALSE(j.btnCancelar->isEnabled());
    EXPECT_TRUE(j.btnEnviar->isEnabled());
}
