// The cheque, received-cheque and transfer reports over small fixtures.
#include "RelatoriosTeste.h"
#include "relCheques.h"
#include <QTest>
#include "relRecebimentosCheques.h"
#include "relTransferencias.h"
#include "report/ReportFormat.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Two bank accounts and four March cheques: three on account 1 with situations E, C and X, and one
// on account 2 whose number repeats 000123.
class ChequesTest : public RelatoriosTeste {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        // If the base SetUp failed fatally, no inserts run, since the database may not have
        // opened.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_SITUACAO) VALUES (1, 'Banco do Brasil', 'A')"));
        ASSERT_TRUE(exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_SITUACAO) VALUES (2, 'Caixa Econômica', 'A')"));
        struct C { int id, conta; const char *numero, *nominal; int emissao, vencimento; double valor; const char *sit; };
        // Emission and due days are March days, turned into 2026 dates by dia().
        const C cheques[] = {
            {1, 1, "000122", "Papelaria Central", 2, 10, 150.00, "E"},
            {2, 1, "000123", "Companhia d'Água", 3, 5, 89.90, "C"},
            {3, 1, "000124", "Cancelado por erro", 4, 4, 10.00, "X"},
            {4, 2, "000123", "Aluguel", 5, 20, 1200.00, "E"},
        };
        for (const C &c : cheques)
            ASSERT_TRUE(exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, TX_NOMINAL, DT_EMISSAO, DT_VENCIMENTO, "
                             "VL_CHEQUE, TP_SITUACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                             {c.id, c.conta, QString::fromLatin1(c.numero), QString::fromUtf8(c.nominal), dia(c.emissao),
                              dia(c.vencimento), c.valor, QString::fromLatin1(c.sit)}));
    }
    // "Visualizar" ran once and said nothing, or (with a `mensagem`) said
    // just that and ran nothing.
    void rodouOuRecusou(const Capturada<TrelCheques> &j, const char *mensagem)
    {
        // With no message, Exibir ran once and no dialog text was recorded. With a message, Exibir
        // never ran and that text is the only one recorded.
        if (!mensagem) {
            EXPECT_EQ(j.vezes, 1);
            EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u'|').toStdString();
            return;
        }
        EXPECT_EQ(j.vezes, 0);
        EXPECT_EQ(responder.texts(), QStringList{QString::fromUtf8(mensagem)});
    }
};

TEST_F(ChequesTest, ChequesPerAccountWithSituationAndTotals)
{
    // The same number mask the layout uses for totals, so the expected text comes out in the
    // report's own format, such as 249,90.
    const QString total = QStringLiteral("#,0.00;-#,0.00");
    Capturada<TrelCheques> j(nullptr, &db.connection());
    // Called directly with every filter at its default: all accounts, all situations, ordered by
    // number.
    j.btnVisualizarClick();
    EXPECT_TRUE(j.errosLayout.isEmpty()) << j.errosLayout.join('\n').toStdString();
    EXPECT_EQ(j.layout, QStringLiteral("Relatório de Cheques"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_CHEQUE")), (QVariantList{1, 2, 3, 4}));
    // E shows as 'Emitido' and X as 'Cancelado'. Cheque 2, situation C, gets an empty situation
    // text.
    EXPECT_EQ(j.coluna(QStringLiteral("TX_SITUACAO")), (QVariantList{"Emitido", "", "Cancelado", "Emitido"}));
    EXPECT_EQ(j.Titulo, QStringLiteral("Conta Bancária: Todas"));
    const QString tudo = j.texto();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Banco do Brasil\nNúmero\nFavorecido\nEmissão\nVencimento\nValor\nSituação\n000122\n"
                                             "Papelaria Central\n02/03/2026\n10/03/2026\n150,00\nEmitido\n")))
        << tudo.toStdString();
    // The account 1 total is 150.00 + 89.90 + 10.00 = 249.90, so the cancelled cheque is counted
    // too. The next account's name follows it.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Valor Total\n%1\nCaixa Econômica").arg(ReportFormat::formatNumber(249.90, total))));
    // Account 2 closes at 1200.00, followed by the grand total 249.90 + 1200.00 = 1449.90.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Valor Total\n%1\nValor Total\n%2").arg(ReportFormat::formatNumber(1200.0, total),
                                                                                         ReportFormat::formatNumber(1449.90, total))))
        << tudo.toStdString();
}

TEST_F(ChequesTest, NumberAccountSituationAndDueOrderNarrowTheList)
{
    // conta 0 leaves the account filter untouched. situacao is an index into the four radio
    // buttons below, and porVencimento picks due-date order.
    struct Caso { const char *numero; int conta; int situacao; bool porVencimento; QVariantList ids; const char *titulo; };
    // Number 000123 finds cheques 2 and 4 across both accounts, and only 2 on account 1. In
    // due-date order account 1 lists 3 (4th), 2 (5th), 1 (10th). Index 3 (cancelled) gives 3, and
    // index 2 (compensated) gives 2, whose situation is C.
    const Caso casos[] = {
        {"000123", 0, 0, false, {2, 4}, "Conta Bancária: Todas"},
        {"000123", 1, 0, false, {2}, "Conta Bancária: Banco do Brasil"},
        {"", 1, 0, true, {3, 2, 1}, "Conta Bancária: Banco do Brasil"},
        {"", 0, 3, false, {3}, "Conta Bancária: Todas"},
        {"", 0, 2, false, {2}, "Conta Bancária: Todas"},
    };
    for (const Caso &c : casos) {
        // A fresh window for each case, so no filter carries over from the case before.
        Capturada<TrelCheques> j(nullptr, &db.connection());
        j.edtCheque->setText(QString::fromLatin1(c.numero));
        if (c.conta) {
            ASSERT_TRUE(j.filtroContaBancaria->Escolher(c.conta));
        }
        QRadioButton *sit[] = {j.rdbTodos, j.rdbAguardando, j.rdbCompensados, j.rdbCancelados};
        sit[c.situacao]->setChecked(true);
        (c.porVencimento ? j.rdbOrdemVencimento : j.rdbOrdemNumero)->setChecked(true);
        j.btnVisualizarClick();
        EXPECT_EQ(j.coluna(QStringLiteral("ID_CHEQUE")), c.ids) << c.numero << " " << c.conta;
        EXPECT_EQ(j.Titulo, QString::fromUtf8(c.titulo));
    }
    // an issue period with no end runs to today
    Capturada<TrelCheques> j(nullptr, &db.connection());
    // Only a start date is given, so the period runs from the 4th to today, the 26th. Cheques 3
    // and 4 were issued on the 4th and 5th; 1 and 2 fall earlier.
    j.edtEmissaoInicial->setData(QDate(2026, 3, 4));
    j.btnVisualizarClick();
    EXPECT_EQ(j.coluna(QStringLiteral("ID_CHEQUE")), (QVariantList{3, 4}));
}

// A cheque number typed longer than its column is never cut to list another
// cheque: the run is refused naming the box, and nothing runs.
TEST_F(ChequesTest, AChequeNumberLongerThanItsColumnIsRefused)
{
    // A stored cheque with ten characters. If the eleven typed characters were cut to ten, they
    // would list this cheque.
    ASSERT_TRUE(exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, VL_CHEQUE, TP_SITUACAO) "
                     "VALUES (9, 1, '1234567890', 5, 'E')"));
    responder.clear();
    responder.answerOk();
    Capturada<TrelCheques> j(nullptr, &db.connection());
    j.show();
    j.edtCheque->setFocus();
    // Typed key by key into the shown box, so any length limit on the edit would leave a shorter
    // text.
    QTest::keyClicks(j.edtCheque, QStringLiteral("12345678901"));
    EXPECT_EQ(j.edtCheque->text(), QStringLiteral("12345678901")) << "nothing typed is cut";
    // A real click, so the checks on the button's path run before any query.
    j.btnVisualizar->click();
    rodouOuRecusou(j, "Cheque: O texto tem mais de 10 caracteres.");
    EXPECT_EQ(j.edtCheque->text(), QStringLiteral("12345678901"));
}

// A date filter that holds typed text which is no date stops the run with a
// message naming it, before anything runs; the box keeps its text and takes
// the focus.
TEST_F(ChequesTest, ADateFilterThatIsNoDateStopsTheRun)
{
    // A member pointer names a date box of the window, so one loop covers every box. '0103' shows
    // as '01/03/' in the box, and that is the text the message quotes. A valid date and an empty
    // box both run.
    const struct {
        CaixaData *TrelCheques::*caixa;
        const char *texto;
        const char *mensagem;
    } casos[] = {
        {&TrelCheques::edtEmissaoInicial, "31/02/2027", "'31/02/2027' não é uma data válida."},
        {&TrelCheques::edtVencimentoFinal, "0103", "'01/03/' não é uma data válida."},
        {&TrelCheques::edtCompensacaoFinal, "99/99/9999", "'99/99/9999' não é uma data válida."},
        {&TrelCheques::edtEmissaoInicial, "04/03/2026", nullptr},
        {&TrelCheques::edtEmissaoFinal, "", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        responder.clear();
        Capturada<TrelCheques> j(nullptr, &db.connection());
        CaixaData *caixa = j.*c.caixa;
        caixa->setText(QString::fromLatin1(c.texto));
        // The shown text is kept, to confirm that a refusal leaves the box exactly as it was.
        const QString mostrado = caixa->displayText();
        // One OK is queued for the message, in case one comes.
        responder.answerOk();
        j.btnVisualizar->click();
        rodouOuRecusou(j, c.mensagem);
        if (c.mensagem) {
            EXPECT_EQ(caixa->displayText(), mostrado);
        }
    }
}

// Each period typed with the keys into its masked boxes: an end before its
// start is refused naming the period, and nothing runs; the same day at both
// ends runs.
TEST_F(ChequesTest, APeriodEndingBeforeItStartsIsRefusedNamingIt)
{
    const struct {
        CaixaData *TrelCheques::*inicio, *TrelCheques::*fim;
        const char *de, *ate;
        const char *mensagem;
    } casos[] = {
        {&TrelCheques::edtEmissaoInicial, &TrelCheques::edtEmissaoFinal, "05032026", "04032026",
         "Emissão: a data final (04/03/2026) é anterior à data inicial (05/03/2026)."},
        {&TrelCheques::edtVencimentoInicial, &TrelCheques::edtVencimentoFinal, "01042026", "31032026",
         "Vencimento: a data final (31/03/2026) é anterior à data inicial (01/04/2026)."},
        {&TrelCheques::edtCompensacaoInicial, &TrelCheques::edtCompensacaoFinal, "01012027", "31122026",
         "Compensação: a data final (31/12/2026) é anterior à data inicial (01/01/2027)."},
        {&TrelCheques::edtEmissaoInicial, &TrelCheques::edtEmissaoFinal, "05032026", "05032026", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.de);
        responder.clear();
        Capturada<TrelCheques> j(nullptr, &db.connection());
        j.show();
        // Each box is emptied and the cursor moved to its start before the eight digits are typed.
        // The mask then lays them out as dd/mm/yyyy, for example 05032026 as 05/03/2026.
        for (auto [caixa, texto] : {std::pair{j.*c.inicio, c.de}, std::pair{j.*c.fim, c.ate}}) {
            caixa->setFocus();
            caixa->selectAll();
            QTest::keyClick(caixa, Qt::Key_Backspace);
            caixa->home(false);
            QTest::keyClicks(caixa, QString::fromLatin1(texto));
        }
        j.btnVisualizar->click();
        // An end before its start is refused with the period's name. The same day at both ends
        // runs once.
        rodouOuRecusou(j, c.mensagem);
        if (c.mensagem) {
            EXPECT_EQ(j.focusWidget(), j.*c.fim) << "the end box takes the focus";
        }
    }
}

// Two client accounts (10 and 11), a seller with one client and a seller with none, and two return
// reasons. Four cheque receivables are open, cleared, returned and pending, and returned and paid.
// Receivable 9 has no cheque fields.
class RecebimentosChequesTest : public RelatoriosTeste {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(conta(10, QStringLiteral("Ana D'Ávila")));
        ASSERT_TRUE(conta(11, QStringLiteral("Bruno Lima")));
        ASSERT_TRUE(exec("INSERT INTO PLM_VENDEDORES (ID_VENDEDOR, TX_NOME) VALUES (1, 'Carla')"));
        ASSERT_TRUE(exec("INSERT INTO PLM_VENDEDORES (ID_VENDEDOR, TX_NOME) VALUES (2, 'Sem Clientes')"));
        ASSERT_TRUE(exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, ID_VENDEDOR) VALUES (1, ?, 10, 1)",
                         {QStringLiteral("Ana D'Ávila")}));
        ASSERT_TRUE(exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (2, 'Bruno Lima', 11)"));
        ASSERT_TRUE(exec("INSERT INTO ORV_ALINEAS (ID_ALINEA, CD_ALINEA, TX_DESCRICAO) VALUES (1, '11', 'Sem fundos')"));
        ASSERT_TRUE(exec("INSERT INTO ORV_ALINEAS (ID_ALINEA, CD_ALINEA, TX_DESCRICAO) VALUES (2, '12', 'Sem fundos de novo')"));
        // receb and devol are March days, and 0 leaves that date null. a1 and a2 are the first and
        // second return reasons.
        struct R { int id, conta; const char *cheque, *emitente; int venc; double valor; int receb, devol; QVariant a1, a2; };
        const R titulos[] = {
            {1, 10, "850001", "Ana D'Ávila", 10, 300.00, 0, 0, {}, {}},       // open
            {2, 10, "850002", "Ana D'Ávila", 5, 120.50, 6, 0, {}, {}},        // cleared
            {3, 11, "330010", "Pedro O'Neil", 8, 75.00, 0, 12, 1, {}},        // returned, pending
            {4, 11, "330011", "Pedro O'Neil", 2, 40.00, 20, 4, 1, 2},         // returned, then paid
        };
        for (const R &t : titulos)
            ASSERT_TRUE(exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, TX_BANCO, "
                             "TX_AGENCIA, TX_CHEQUE, TX_EMITENTE, DT_VENCIMENTO, VL_DOCUMENTO, DT_RECEBIMENTO, DT_DEVOLUCAO, "
                             "ID_ALINEA_1, ID_ALINEA_2) VALUES (?, 'R', 'A', ?, '001', '1234', ?, ?, ?, ?, ?, ?, ?, ?)",
                             {t.id, t.conta, QString::fromLatin1(t.cheque), QString::fromUtf8(t.emitente), dia(t.venc), t.valor,
                              t.receb ? QVariant(dia(t.receb)) : QVariant(), t.devol ? QVariant(dia(t.devol)) : QVariant(), t.a1,
                              t.a2}));
        // Receivable 9 has no cheque number, and none of the listings below include it.
        ASSERT_TRUE(exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, DT_VENCIMENTO, "
                         "VL_DOCUMENTO) VALUES (9, 'R', 'A', 10, ?, 500)", {dia(3)}));   // not a cheque
    }
};

TEST_F(RecebimentosChequesTest, StatesOfTheReceivedCheques)
{
    // Member pointers to the state radio buttons. Each case checks one of them before the run.
    struct Caso { QRadioButton *Capturada<TrelRecebimentosCheques>::*estado; QVariantList ids; };
    const Caso casos[] = {
        {&TrelRecebimentosCheques::rdbTodos, {4, 2, 3, 1}},
        {&TrelRecebimentosCheques::rdbAberto, {1}},
        // without a return reason, open ones included
        {&TrelRecebimentosCheques::rdbCompensados, {2, 1}},
        {&TrelRecebimentosCheques::rdbDevolvidosPendentes, {3}},
        {&TrelRecebimentosCheques::rdbDevolvidosPagos, {4}},
    };
    for (const Caso &c : casos) {
        Capturada<TrelRecebimentosCheques> j(nullptr, &db.connection());
        (j.*c.estado)->setChecked(true);
        j.btnVisualizarClick();
        EXPECT_TRUE(j.errosLayout.isEmpty()) << j.errosLayout.join('\n').toStdString();
        EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), c.ids);
    }
    Capturada<TrelRecebimentosCheques> j(nullptr, &db.connection());
    j.btnVisualizarClick();
    EXPECT_EQ(j.layout, QStringLiteral("Relatório de Recebimentos de Cheques"));
    QStringList vendedores;
    // Only client 1, on account 10, has a seller. Cheques 4 and 3 on account 11 show an empty
    // seller, in the same due-date order as above.
    for (const QVariant &v : j.coluna(QStringLiteral("TX_VENDEDOR"))) vendedores << v.toString();
    EXPECT_EQ(vendedores, (QStringList{"", "Carla", "", "Carla"}));
    const QString tudo = j.texto();
    // The row of cheque 4: account, bank, agency, number, value, due date, issuer, receipt,
    // return, and the two reason codes joined by a space.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Bruno Lima\n001\n1234\n330011\n40,00\n02/03/2026\nPedro O'Neil\n20/03/2026\n04/03/2026\n11 12\n")))
        << tudo.toStdString();
    // 300 + 120.50 + 75 + 40 = 535.50, with receivable 9 left out.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Valor Total\n%1").arg(ReportFormat::formatNumber(535.50, QStringLiteral("#,0.00;-#,0.00")))));
    EXPECT_EQ(j.paginas.paper.orientation, Orientation::Landscape);
}

TEST_F(RecebimentosChequesTest, SellerClientValueAndTypedPrefixes)
{
    struct Caso { int vendedor; int cliente; const char *valor, *emitente; QVariantList ids; const char *titulo; };
    // Seller 2 has no clients, so nothing lists. Client 11 lists 4 and 3 and sets the title.
    // '120,50' is read with a decimal comma. The issuer prefix keeps its apostrophe, and 'Pedro%'
    // finds nothing.
    const Caso casos[] = {
        {1, 0, "", "", {2, 1}, ""},
        {2, 0, "", "", {}, ""},                       // a seller with no clients
        {0, 11, "", "", {4, 3}, "Cliente: Bruno Lima"},
        {0, 0, "120,50", "", {2}, ""},
        {0, 0, "", "Pedro O'N", {4, 3}, ""},
        {0, 0, "", "Pedro%", {}, ""},                  // a typed % is a character
    };
    for (const Caso &c : casos) {
        Capturada<TrelRecebimentosCheques> j(nullptr, &db.connection());
        if (c.vendedor) {
            ASSERT_TRUE(j.filtroVendedor->Escolher(c.vendedor));
        }
        if (c.cliente) {
            ASSERT_TRUE(j.filtroCliente->Escolher(c.cliente));
        }
        j.edtValor->setText(QString::fromLatin1(c.valor));
        j.edtEmitente->setText(QString::fromUtf8(c.emitente));
        j.btnVisualizarClick();
        EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), c.ids) << c.vendedor << c.cliente << c.valor << c.emitente;
        EXPECT_EQ(j.Titulo, QString::fromUtf8(c.titulo));
    }
    // an unreadable value is refused before anything runs
    Capturada<TrelRecebimentosCheques> j(nullptr, &db.connection());
    // 'doze' is no number, so it is refused and Exibir never runs.
    j.edtValor->setText(QStringLiteral("doze"));
    responder.answerOk();
    j.btnVisualizar->click();
    EXPECT_EQ(j.vezes, 0);
    // after the two filters that matched nothing, each said so
    EXPECT_EQ(responder.texts(), (QStringList{NadaEncontrado, NadaEncontrado, QStringLiteral("Valor: 'doze' não é um valor válido.")}));
}

TEST_F(RelatoriosTeste, TransfersWithTheirOwnLayoutAccountsAndTotal)
{
    // Three current accounts, marked by the last argument 'S', to move money between.
    ASSERT_TRUE(conta(50, QStringLiteral("Banco Um"), "A", "S"));
    ASSERT_TRUE(conta(51, QStringLiteral("Caixa Geral"), "A", "S"));
    ASSERT_TRUE(conta(52, QStringLiteral("Aplicação"), "A", "S"));
    struct T { int id, de, para, dia; const char *descricao, *documento; double valor; };
    const T transferencias[] = {
        {1, 50, 51, 3, "Suprimento do caixa", "DOC-1", 500.00},
        {2, 51, 50, 10, "Depósito d'espécie", "DOC-2", 1250.75},
        {3, 50, 52, 12, "Aplicação", "", 2000.00},
        {4, 50, 51, 1, "Fevereiro", "", 9.00},
    };
    for (const T &t : transferencias)
        ASSERT_TRUE(exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, DT_TRANSFERENCIA, "
                         "TX_DESCRICAO, TX_DOCUMENTO, VL_TRANSFERENCIA) VALUES (?, ?, ?, ?, ?, ?, ?)",
                         {t.id, t.de, t.para, t.id == 4 ? dia(27, 2) : dia(t.dia), QString::fromUtf8(t.descricao),
                          QString::fromLatin1(t.documento), t.valor}));
    const QString f = QStringLiteral("#,0.00;-#,0.00");
    Capturada<TrelTransferencias> j(nullptr, &db.connection());
    j.edtDataInicial->setData(QDate(2026, 3, 1));
    // The end date is cleared, so the period runs to the fixed today, as the Periodo text shows.
    j.edtDataFinal->Limpar();
    j.btnVisualizarClick();
    EXPECT_TRUE(j.errosLayout.isEmpty()) << j.errosLayout.join('\n').toStdString();
    EXPECT_EQ(j.layout, QStringLiteral("Relatório de Transferências"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_TRANSFERENCIA")), (QVariantList{1, 2, 3}));
    EXPECT_EQ(j.Periodo, QStringLiteral("Período: 01/03/2026 a 26/03/2026"));
    const QString tudo = j.texto();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Data\nConta Débito\nConta Crédito\nDescrição\nDocumento\nValor\n"
                                             "03/03/2026\nBanco Um\nCaixa Geral\nSuprimento do caixa\nDOC-1\n500,00\n")))
        << tudo.toStdString();
    // 500 + 1250.75 + 2000 = 3750.75 for the three March transfers.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Valor Total\n%1").arg(ReportFormat::formatNumber(3750.75, f))));

    Capturada<TrelTransferencias> k(nullptr, &db.connection());
    // With the start cleared and both accounts chosen, only the transfers from 50 to 51 remain.
    // They list oldest first: 4 (27 February), then 1 (3 March).
    k.edtDataInicial->Limpar();
    ASSERT_TRUE(k.filtroContaDebito->Escolher(50));
    ASSERT_TRUE(k.filtroContaCredito->Escolher(51));
    k.btnVisualizarClick();
    EXPECT_EQ(k.coluna(QStringLiteral("ID_TRANSFERENCIA")), (QVariantList{4, 1}));
}
