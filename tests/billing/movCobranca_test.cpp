// Cobrança Telefônica on an embedded database: the client selection (days
// late, a city with an apostrophe, typed amounts), marking debts, the
// agreement arithmetic and its simulation, confirmation with the down payment
// through the cashier hook, the authorisation code, document numbers of a
// second agreement, and the history rows left empty.
#include "support/Recomeco.h"
#include "core/PrincipalTeste.h"
#include "billing/movCobranca.h"
#include "Encargos.h"
#include "movements/cadAssinantesBaixa.h"
#include "Janelas.h"
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include "dtmMirelda.h"
#include "report/DataSetPipeline.h"
#include "report/ReportEngine.h"
#include "report/ReportModel.h"
#include "support/Digitacao.h"
#include "ui/DBDateEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QDate Hoje(2025, 6, 30);
}

class Cobranca : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        // Pins the clock at 14:00 on Hoje. Days late, the down payment's due date and its receipt
        // date therefore all come out as the fixed values the tests assert.
        Relogio::DefinirParaTestes([] { return QDateTime(Hoje, QTime(14, 0)); });
        Connection &c = db.connection();
        // The fine of 2 % set here is what the agreement tests expect: 2 % of 102,00 is 2,04, and
        // 2 % of 150,00 is 3,00. PR_JUROS is stored alongside it.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS, PR_MULTA) VALUES (1, 0.0667, 2)"));
        // Plan accounts used below: 10 is the bank account's. The agreement page selects 20, since
        // edtReceita and ID_CONTA_RECEITA are both asserted as 20. Accounts 40 to 42 belong to
        // ANA, BETO and CAIO, in that order.
        const struct {
            int id;
            const char *titulo, *grupo;
        } contas[] = {{10, "BANCO", "A"}, {20, "Acordo", "R"}, {21, "Mensalidade", "R"},
                      {40, "ANA", "A"},  {41, "BETO", "A"},  {42, "CAIO", "A"}};
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO, "
                               "TP_CONTACORRENTE) VALUES (?, ?, 'A', ?, 'A', 'N')",
                               {p.id, QString::fromLatin1(p.titulo), QString::fromLatin1(p.grupo)}));
        // One active bank account over plan account 10. Its document counter stands at '00100' and
        // its VL_COBRANCA is 2. With TP_DOCUMENTO switched to 'A', tests expect instalments 00101
        // and 00102 and a fee of 2,00.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, TP_DOCUMENTO, CD_DOCUMENTO, VL_COBRANCA) "
                           "VALUES (1, 'BANCO COBRANCA', 10, '341', 'A', 'M', '00100', 2)"));
        // ANA's city has an accent and an apostrophe so the city filter can be tried on it. CAIO's
        // short code '42' shows up zero-padded to six digits, 000042, inside agreement document
        // numbers.
        const struct {
            int id, conta;
            const char *codigo, *nome, *cidade;
        } clientes[] = {{1, 40, "000001", "ANA", "Santa Bárbara d'Oeste"},
                        {2, 41, "000002", "BETO", "Campinas"},
                        {3, 42, "42", "CAIO", "Campinas"}};
        // Only the city goes through fromUtf8, because its literal holds a non-ASCII letter; the
        // other text fields are plain Latin-1.
        for (const auto &k : clientes)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, CD_CLIENTE, TX_NOME, ID_PLANOCONTA, TX_CIDADE, "
                               "TP_SITUACAO) VALUES (?, ?, ?, ?, ?, 'A')",
                               {k.id, QString::fromLatin1(k.codigo), QString::fromLatin1(k.nome), k.conta,
                                QString::fromUtf8(k.cidade)}));
    }
    void TearDown() override
    {
        // The QPointer is null once the window has been destroyed elsewhere, and deleting null
        // does nothing. A test that deletes the window itself therefore does not cause a second
        // delete here.
        delete janela.data();
        PrincipalTeste::TearDown();
    }
    // Inserts one open receivable ('A' by default) for the given plan account, due diasAtraso days
    // before Hoje; a negative count means not yet due. TP_LANCAMENTO 'ORV' is how later queries
    // tell debts from agreement rows ('DEB'). TP_PRIORIDADE 'N' means the debt starts unmarked.
    void debito(int id, int conta, int diasAtraso, double valor, const char *situacao = "A")
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, TP_LANCAMENTO, "
            "ID_LANCAMENTO, ID_CONTA_DEBITO, VL_DOCUMENTO, DT_VENCIMENTO, TX_DESCRICAO, TP_PRIORIDADE) "
            "VALUES (?, ?, ?, 'R', 'ORV', ?, ?, ?, ?, 'MENSALIDADE', 'N')",
            {id, QString::number(id), QString::fromLatin1(situacao), id, conta, valor,
             QDateTime(Hoje.addDays(-diasAtraso), QTime())}));
    }
    // Moves the ORV_RECEBIMENTOS key counter to 1000 so the keys the window reserves lie above the
    // small ids tests insert. It then creates the window and zeroes its interest and fine boxes,
    // so marked totals equal plain amounts unless a test types rates.
    TmovCobranca &abrir()
    {
        iniciarModulos();
        db.connection().exec("UPDATE OR INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('ORV_RECEBIMENTOS', 1000) "
                             "MATCHING (TX_TABELA)");
        janela = new TmovCobranca;
        janela->edtJuros->setText(QStringLiteral("0"));
        janela->edtMulta->setText(QStringLiteral("0"));
        return *janela;
    }
    // Names of the clients in the shared client list, in the list's own order, read from first to
    // eof.
    QStringList clientesListados()
    {
        QStringList r;
        DataSet &cl = orvanel->tblClientes;
        for (cl.first(); !cl.eof(); cl.next()) r << cl[QStringLiteral("TX_NOME")].asString();
        return r;
    }
    // The client's debts marked and the agreement page shown.
    void prepararAcordo(TmovCobranca &j, const QString &nome)
    {
        ASSERT_TRUE(j.btnVisualizarClick());
        ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), nome));
        ASSERT_TRUE(j.btnTodosClick(false));
        // Marks every listed debt of the current client and fills edtValorAcordo with their total.
        // For example, three debts of 100,00 give 300,00, as MarkingDebtsGivesTheAgreementAmount
        // checks.
        j.Button1Click();
        j.pageCobranca->setCurrentIndex(3);
    }
    // One agreement row as read back: CD_CREDITO, TX_REFERENCIA and TP_RECEBIMENTO ('S' while
    // simulated, 'R' once confirmed in these tests). It also carries TP_SITUACAO, the amount and
    // the due date.
    struct Linha {
        QString documento, referencia, tipo, situacao;
        double valor;
        QDate vencimento;
    };
    // Agreement rows ('DEB') of one client id, optionally limited to one TP_RECEBIMENTO. NULLS
    // FIRST puts the down payment, which has no NR_PARCELA, ahead of the instalments, then sorts
    // by instalment number and key.
    QList<Linha> acordo(int cliente, const char *tipo = nullptr)
    {
        DataSet q(&db.connection());
        q.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' AND ID_LANCAMENTO = :C %1 "
                                "ORDER BY NR_PARCELA NULLS FIRST, ID_RECEBIMENTO")
                     .arg(tipo ? QStringLiteral("AND TP_RECEBIMENTO = '%1'").arg(QLatin1String(tipo)) : QString()));
        q.setParam(QStringLiteral("C"), cliente);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; a failed open then yields an empty list.
        EXPECT_TRUE(q.open());
        QList<Linha> r;
        for (q.first(); !q.eof(); q.next())
            r << Linha{q[QStringLiteral("CD_CREDITO")].asString(), q[QStringLiteral("TX_REFERENCIA")].asString(),
                       q[QStringLiteral("TP_RECEBIMENTO")].asString(), q[QStringLiteral("TP_SITUACAO")].asString(),
                       q[QStringLiteral("VL_DOCUMENTO")].asFloat(), q[QStringLiteral("DT_VENCIMENTO")].asDate()};
        return r;
    }
    // One scalar from a query on the test's own connection, with positional parameters.
    QVariant valor(const QString &sql, const QVariantList &v = {}) { return db.connection().scalar(sql, v); }
    // Confirms an agreement of 350,00 with 50,00 down, the down payment going
    // through the real cashier window, which is confirmed or cancelled; gives
    // the down payment's situation afterwards.
    QString entradaPeloCaixaReal(bool confirmar)
    {
        // Empties the window registry and refills it with the program's own windows, so the down
        // payment opens the real cashier window; the registry is emptied again after the
        // confirmation.
        Janelas::Limpar();
        RegistrarJanelas();
        EXPECT_TRUE(db.connection().exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO) VALUES (1, 'DINHEIRO')"));
        // One debt of 350,00 for CAIO: 50,00 down leaves 300,00, i.e. three instalments of 100,00.
        debito(1, 42, 40, 350);
        TmovCobranca &j = abrir();
        prepararAcordo(j, QStringLiteral("CAIO"));
        j.edtParcelas->setText(QStringLiteral("3"));
        j.edtPercJuros->setText(QStringLiteral("0"));
        j.edtValorEntrada->setText(QStringLiteral("50"));
        EXPECT_TRUE(j.btnRecebimentosClick());
        QString documento;
        bool vista = false;
        // Runs when the cashier window is shown modally. It records that it ran and which document
        // the cashier was opened on, then confirms or cancels.
        Modais::quandoAbrir<TcadAssinantesBaixa>([&](TcadAssinantesBaixa &janelaCaixa) {
            TcadAssinantesBaixa *caixa = &janelaCaixa;
            vista = true;
            documento = caixa->edtDocumento->text();
            if (confirmar) {
                // paid in one form into the bank account
                DataSet &r = orvanel->tblRecebimentos;
                r[QStringLiteral("ID_CONTA_CREDITO")].setValue(10);
                r[QStringLiteral("ID_FORMA_CREDITO")].setValue(1);
                r[QStringLiteral("VL_FORMA_1")].setValue(50);
            }
            (confirmar ? caixa->btnConfirmar : caixa->btnCancelar)->click();
            // If the click left the cashier open, rejecting it ends its modal loop so
            // SpeedButton3Click can return.
            if (caixa->isVisible()) caixa->reject();
        });
        // Queued answer to the 'Deseja CONFIRMAR este ACORDO?' question.
        respostas.answerYes();
        EXPECT_TRUE(j.SpeedButton3Click());
        Janelas::Limpar();
        EXPECT_TRUE(vista);
        EXPECT_EQ(documento, QStringLiteral("ENTRADA ACORDO"));
        EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ACORDO CONFIRMADO"));
        // 'A' after a cancelled cashier and 'B' after an accepted one, as the two tests built on
        // this helper expect.
        return valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE CD_CREDITO = 'ENTRADA ACORDO'").toString();
    }
    // Window under test; TearDown deletes it if it still exists.
    QPointer<TmovCobranca> janela;
};

TEST_F(Cobranca, SelectionByDaysLateCityAndTypedTotal)
{
    debito(1, 40, 45, 1000.50);   // ANA: 45 days late
    debito(2, 41, 10, 100);       // BETO: 10 days
    debito(3, 42, 90, 200);       // CAIO: 90 days
    debito(4, 42, -5, 50);        // CAIO: not yet due
    TmovCobranca &j = abrir();
    ASSERT_TRUE(j.btnVisualizarClick());
    // With no filter, every client with an overdue debt is listed in name order. CAIO is listed
    // through his 90-day debt, not the one due in five days.
    EXPECT_EQ(clientesListados(), (QStringList{"ANA", "BETO", "CAIO"}));

    // A range of 30 to 60 days keeps ANA (45) and drops BETO (10) and CAIO (90).
    j.edtDiasInicial->setText(QStringLiteral("30"));
    j.edtDiasFinal->setText(QStringLiteral("60"));
    ASSERT_TRUE(j.btnVisualizarClick());
    EXPECT_EQ(clientesListados(), QStringList{"ANA"});
    j.edtDiasInicial->clear();
    j.edtDiasFinal->clear();

    // a city with an apostrophe, matched without accents
    j.chkTodasCidades->setChecked(false);
    j.edtCidade->setCurrentText(QStringLiteral("santa barbara d'oeste"));
    ASSERT_TRUE(j.btnVisualizarClick());
    EXPECT_EQ(clientesListados(), QStringList{"ANA"});
    j.chkTodasCidades->setChecked(true);

    // a typed amount with thousands and decimal comma
    j.edtValorInicial->setText(QStringLiteral("1.000,50"));
    // '1.000,50' is read as 1000,50. Only ANA's total of 1000,50 reaches that start.
    ASSERT_TRUE(j.btnVisualizarClick());
    EXPECT_EQ(clientesListados(), QStringList{"ANA"});
    j.edtValorInicial->clear();
    // An end of 150 keeps BETO's 100,00, while ANA's 1000,50 and CAIO's overdue 200,00 are above
    // it.
    j.edtValorFinal->setText(QStringLiteral("150"));
    ASSERT_TRUE(j.btnVisualizarClick());
    EXPECT_EQ(clientesListados(), QStringList{"BETO"});

    // debts not yet due come in when asked for
    j.edtValorFinal->clear();
    // With debts not yet due included, CAIO's debt list holds both the 90-day debt and the one due
    // in five days.
    j.chkIncluirAVencer->setChecked(true);
    ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QStringLiteral("CAIO")) || j.btnVisualizarClick());
    ASSERT_TRUE(j.btnVisualizarClick());
    ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QStringLiteral("CAIO")));
    EXPECT_EQ(orvanel->tblClientesRecebimentos.recordCount(), 2);

    // unreadable filters are refused before anything runs
    j.edtDiasInicial->setText(QStringLiteral("abc"));
    EXPECT_FALSE(j.btnVisualizarClick());
    j.edtDiasInicial->clear();
    j.edtValorInicial->setText(QStringLiteral("mil"));
    EXPECT_FALSE(j.btnVisualizarClick());
    EXPECT_EQ(respostas.texts(), (QStringList{QStringLiteral("Dias em Atraso: 'abc' não é um valor válido."),
                                              QStringLiteral("Valor Total: 'mil' não é um valor válido.")}));
}

// The client selection refuses a range of days late or of amounts whose end
// is below its start, and days that are not whole or below zero, naming the
// range, before anything is listed.
TEST_F(Cobranca, ReversedRangesOfDaysOrAmountsAreRefusedNamingThem)
{
    debito(1, 40, 45, 1000.50);
    TmovCobranca &j = abrir();
    // Digitacao drives the window with key events, typing into boxes and pressing buttons as a
    // user would.
    Digitacao::ativar(&j);
    // Each case says whether days or amounts are typed, the start, the end and the one message
    // expected. '1,5' and '-2' fail on their own start, with the end left empty.
    const struct {
        bool dias;
        const char *inicio, *fim, *mensagem;
    } casos[] = {
        {true, "60", "30", "Dias em Atraso: o valor final (30) é menor que o valor inicial (60)."},
        {true, "1,5", "", "Dias em Atraso: O valor deve ser um número inteiro."},
        {true, "-2", "", "Dias em Atraso: O valor não pode ser negativo."},
        {false, "R$ 500,00", "100", "Valor Total: o valor final (100,00) é menor que o valor inicial (500,00)."},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.inicio) + " / " + k.fim);
        QLineEdit *de = k.dias ? j.edtDiasInicial : j.edtValorInicial;
        QLineEdit *ate = k.dias ? j.edtDiasFinal : j.edtValorFinal;
        Digitacao::digitar(de, QString::fromUtf8(k.inicio));
        Digitacao::digitar(ate, QString::fromUtf8(k.fim));
        // The client list is reopened empty before each press, so an empty list afterwards shows
        // that the refused selection listed nothing, rather than showing an earlier result.
        respostas.clear();
        orvanel->tblClientes.close();
        orvanel->tblClientes.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE 1=0"));
        ASSERT_TRUE(orvanel->tblClientes.open());
        Digitacao::pressionar(j.btnVisualizar);
        EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_TRUE(clientesListados().isEmpty()) << "nothing listed";
        // Both boxes are emptied so the next case starts from blank filters.
        Digitacao::digitar(de, QString());
        Digitacao::digitar(ate, QString());
    }
    respostas.clear();
    // A valid range of 30 to 60 afterwards raises no message and lists ANA, so the refusals left
    // nothing behind.
    Digitacao::digitar(j.edtDiasInicial, QStringLiteral("30"));
    Digitacao::digitar(j.edtDiasFinal, QStringLiteral("60"));
    Digitacao::pressionar(j.btnVisualizar);
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(clientesListados(), QStringList{"ANA"});
}

TEST_F(Cobranca, MarkingDebtsGivesTheAgreementAmount)
{
    debito(1, 42, 40, 100);
    debito(2, 42, 35, 100);
    debito(3, 42, 20, 100);
    TmovCobranca &j = abrir();
    ASSERT_TRUE(j.btnVisualizarClick());
    ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QStringLiteral("CAIO")));
    j.tabCobrancaEnter();
    // Three debts are listed and none is marked yet, so the marked total is zero.
    EXPECT_EQ(j.lblDebitos->text(), QStringLiteral("3"));
    EXPECT_EQ(j.lblValorDebitos->text(), QStringLiteral("0,00"));
    orvanel->tblClientesRecebimentos.first();
    // Double-clicking the current debt toggles its mark: TP_PRIORIDADE goes to 'S' and the total
    // to 100,00. A second double-click puts it back to 'N'.
    j.grdDebitosDblClick();
    EXPECT_EQ(j.lblValorDebitos->text(), QStringLiteral("100,00"));
    EXPECT_EQ(valor("SELECT TP_PRIORIDADE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(), "S");
    j.grdDebitosDblClick();
    EXPECT_EQ(valor("SELECT TP_PRIORIDADE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(), "N");
    // Marks all three: 300,00 both as the marked total and as the agreement amount.
    j.Button1Click();
    EXPECT_EQ(j.lblValorDebitos->text(), QStringLiteral("300,00"));
    EXPECT_EQ(j.edtValorAcordo->text(), QStringLiteral("300,00"));
    // with interest per day and fine the marked debts carry them
    j.edtJuros->setText(QStringLiteral("0,1"));
    j.edtMulta->setText(QStringLiteral("2"));
    // Leaving the interest box recomputes the marked total with the rates now typed.
    j.edtJurosExit();
    // 100 x (40 + 35 + 20) days x 0.1 % = 9.50; fine 3 x 2.00
    EXPECT_EQ(j.lblValorDebitos->text(), QStringLiteral("315,50"));
}

// Marking all of a client's debts is all or none: a debt another user
// deleted after the list was read, or a mark the database refuses half-way,
// is named and no debt is marked.
TEST_F(Cobranca, MarkingAllDebtsIsWholeOrNamesTheRefusedOne)
{
    // Sets a refusal on the update that marks debt 2 (TP_PRIORIDADE to 'S'). The second case
    // inserts into RECUSA before the marking runs.
    ASSERT_TRUE(criarRecusa(db.connection(), QStringLiteral("ORV_RECEBIMENTOS"), QStringLiteral("UPDATE"),
                            QStringLiteral("NEW.ID_RECEBIMENTO = 2 AND NEW.TP_PRIORIDADE = 'S'")));
    const struct {
        const char *caso, *sql;   // the other user's change after the list was read
        QString mensagem;
    } casos[] = {
        {"deleted meanwhile", "DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 2",
         "Os débitos não foram marcados: o título 2 foi alterado por outro usuário."},
        {"refused by the database", "INSERT INTO RECUSA VALUES ('MARCA')",
         "Os débitos não foram marcados: o título 2 foi recusado pelo banco de dados."},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // Each pass starts from an empty RECUSA table and three fresh debts, so one case's state
        // does not carry into the next.
        ASSERT_TRUE(db.connection().exec("DELETE FROM RECUSA"));
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        debito(1, 42, 40, 100);
        debito(2, 42, 35, 100);
        debito(3, 42, 20, 100);
        // The window is opened on the first pass only and reused; its client and debt lists are
        // reread below.
        if (!janela) abrir();
        TmovCobranca &j = *janela;
        ASSERT_TRUE(j.btnVisualizarClick());
        ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QStringLiteral("CAIO")));
        j.tabCobrancaEnter();
        ASSERT_EQ(orvanel->tblClientesRecebimentos.recordCount(), 3);
        {
            // The change comes from a second connection, as another user's would, after the window
            // has read the list. Leaving the block drops that connection before the marking runs.
            auto outro = db.openAnother();
            ASSERT_TRUE(outro && outro->isOpen());
            ASSERT_TRUE(outro->exec(QString::fromLatin1(k.sql)));
        }
        respostas.clear();
        j.Button1Click();
        ASSERT_FALSE(respostas.texts().isEmpty());
        EXPECT_EQ(respostas.texts().last(), k.mensagem);
        // No debt stays marked, and the window's connection is left with no open transaction.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_PRIORIDADE = 'S'").toInt(), 0);
        EXPECT_FALSE(orvanel->conexao().inTransaction());
        // The program is restarted on the same database after the stop the failure caused, so the
        // next pass runs on a fresh program.
        ASSERT_TRUE(recomecarAposParada({&db.connection(), &orvanel->conexao()}));
    }
}

TEST_F(Cobranca, ThreeInstalmentsAtTwoPercentAndTheirDocuments)
{
    debito(1, 42, 40, 100);
    debito(2, 42, 35, 100);
    debito(3, 42, 20, 100);
    debito(9, 41, 20, 70);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    EXPECT_EQ(j.edtValorAcordo->text(), QStringLiteral("300,00"));
    // The agreement page selects plan account 20 by default.
    EXPECT_EQ(j.edtReceita->value().toInt(), 20);
    j.edtParcelas->setText(QStringLiteral("3"));
    j.edtPercJuros->setText(QStringLiteral("2"));
    j.edtPrimeiroVencimento->setDate(QDate(2025, 7, 10));
    // the simulation's keys are reserved by one counter statement for its rows
    const QString contador = QStringLiteral(
        "SELECT COALESCE(MAX(ID_CODIGO), 0) FROM SIS_CODIGOS WHERE TX_TABELA = 'ORV_RECEBIMENTOS'");
    // Counter before simulating. The three instalments must take exactly the next three keys.
    const int antes = valor(contador).toInt();
    ASSERT_TRUE(j.btnRecebimentosClick());
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ACORDO EM SIMULAÇÃO"));
    EXPECT_EQ(valor(contador).toInt(), antes + 3);
    // Exactly three distinct keys lie above the old counter, one for each instalment.
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT ID_RECEBIMENTO) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO > ?", {antes})
                  .toInt(), 3);
    const QList<Linha> l = acordo(3);
    ASSERT_EQ(l.size(), 3);
    // 100,00 per instalment at 2 % times the instalment's order: 100 x 1,02 = 102, x 1,04 = 104, x
    // 1,06 = 106.
    const double valores[] = {102, 104, 106};
    const QDate vencimentos[] = {QDate(2025, 7, 10), QDate(2025, 8, 10), QDate(2025, 9, 10)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(l[i].valor, valores[i]);
        EXPECT_EQ(l[i].vencimento, vencimentos[i]);
        EXPECT_EQ(l[i].referencia, QStringLiteral("Parcela %1/3").arg(i + 1));
        EXPECT_EQ(l[i].tipo, QStringLiteral("S"));
        // Document = '99' + instalment number in two digits + client code padded to six digits.
        // Instalment 1 of CAIO gives 9901000042.
        EXPECT_EQ(l[i].documento, QStringLiteral("99") + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("000042"));
    }
    EXPECT_EQ(j.tblParcelas.recordCount(), 3);
    // Simulated rows are painted white in the instalments grid.
    EXPECT_EQ(j.grdParcelas->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // each instalment stores the fine its boleto states: 2 % of 102, 104, 106
    EXPECT_EQ(valor("SELECT LIST(CAST(PR_BOLETO_MULTA AS NUMERIC(9, 2)) || '/' || CAST(VL_BOLETO_MULTA AS NUMERIC(9, 2)), ' ') FROM "
                    "(SELECT PR_BOLETO_MULTA, VL_BOLETO_MULTA FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO > ? "
                    "ORDER BY DT_VENCIMENTO)",
                    {antes})
                  .toString(),
              QStringLiteral("2.00/2.04 2.00/2.08 2.00/2.12"));

    // simulating again replaces the simulation and nothing else
    j.edtParcelas->setText(QStringLiteral("2"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    const QList<Linha> l2 = acordo(3);
    ASSERT_EQ(l2.size(), 2);
    // Two more keys for the two new instalments, so the counter stands at antes + 5; 300,00 in two
    // at 0 % is 150,00 each.
    EXPECT_EQ(valor(contador).toInt(), antes + 5);
    EXPECT_DOUBLE_EQ(l2[0].valor, 150);
    // The four debts ('ORV' rows, BETO's included) are untouched by simulating.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'ORV'").toInt(), 4);
    // apagarAcordo removes the simulation's rows and leaves the four debts in place.
    ASSERT_TRUE(j.apagarAcordo());
    EXPECT_TRUE(acordo(3).isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 4);
}

TEST_F(Cobranca, DownPaymentGoesThroughTheCashierAndStaysOpenWhenItIsCancelled)
{
    debito(1, 42, 40, 100);
    debito(2, 42, 35, 100);
    debito(3, 42, 20, 150);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    // 100 + 100 + 150 = 350,00.
    EXPECT_EQ(j.edtValorAcordo->text(), QStringLiteral("350,00"));
    // confirming before simulating would cancel the debts with nothing in their place
    EXPECT_FALSE(j.SpeedButton3Click());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Simule o acordo antes de confirmá-lo.")});
    // The refused confirmation cancelled no debt ('X').
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_SITUACAO = 'X'").toInt(), 0);
    respostas.clear();
    j.edtParcelas->setText(QStringLiteral("3"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    j.edtValorEntrada->setText(QStringLiteral("50"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    QList<Linha> l = acordo(3);
    // Down payment plus three instalments. The 50,00 down is due today, and (350 - 50) / 3 =
    // 100,00 each.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].documento, QStringLiteral("ENTRADA ACORDO"));
    EXPECT_DOUBLE_EQ(l[0].valor, 50);
    EXPECT_EQ(l[0].vencimento, Hoje);
    for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(l[i].valor, 100);

    // the cashier sees the down payment in edit, with what it owes, and cancels
    bool chamada = false;
    // Stands in for the cashier. It checks that the down payment is held in edit, owing 50,00 and
    // dated today, then returns false as a cancelled cashier would.
    j.BaixarEntrada = [&] {
        chamada = true;
        DataSet &r = orvanel->tblRecebimentos;
        EXPECT_TRUE(r.isEditing());
        EXPECT_EQ(r[QStringLiteral("CD_CREDITO")].asString(), QStringLiteral("ENTRADA ACORDO"));
        EXPECT_DOUBLE_EQ(r[QStringLiteral("VL_RECEBIMENTO")].asFloat(), 50);
        EXPECT_EQ(r[QStringLiteral("DT_RECEBIMENTO")].asDate(), Hoje);
        return false;
    };
    respostas.answerYes();
    // The agreement is confirmed even though the cashier was cancelled; the only message shown is
    // the confirmation question.
    ASSERT_TRUE(j.SpeedButton3Click());
    EXPECT_TRUE(chamada);
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ACORDO CONFIRMADO"));
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Deseja CONFIRMAR este ACORDO?")});
    // Each old debt is cancelled ('X') and '(Liquidado por Acordo)' is appended to its
    // description.
    for (int id : {1, 2, 3}) {
        EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toString(), "X");
        EXPECT_EQ(valor("SELECT TX_DESCRICAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toString(),
                  QStringLiteral("MENSALIDADE (Liquidado por Acordo)"));
    }
    l = acordo(3);
    ASSERT_EQ(l.size(), 4);
    // All four rows turn from 'S' to 'R'. The down payment stays open with no receipt date.
    for (const Linha &x : l) EXPECT_EQ(x.tipo, QStringLiteral("R"));
    EXPECT_EQ(l[0].situacao, QStringLiteral("A"));
    EXPECT_TRUE(valor("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE CD_CREDITO = 'ENTRADA ACORDO'").isNull());
    // The second instalment carries plan account 20 as ID_CONTA_RECEITA.
    EXPECT_EQ(valor("SELECT ID_CONTA_RECEITA FROM ORV_RECEBIMENTOS WHERE NR_PARCELA = 2").toInt(), 20);
    EXPECT_EQ(j.tblParcelas.recordCount(), 4);

    // "Apagar Simulação" leaves the confirmed agreement alone
    ASSERT_TRUE(j.apagarAcordo());
    // The confirmed agreement still has its four rows.
    EXPECT_EQ(acordo(3).size(), 4);
}

TEST_F(Cobranca, DownPaymentAcceptedByTheCashierIsSettled)
{
    debito(1, 42, 40, 350);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("3"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    j.edtValorEntrada->setText(QStringLiteral("50"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    // An accepting cashier: the down payment becomes 'B' with 50,00 received.
    j.BaixarEntrada = [] { return true; };
    respostas.answerYes();
    ASSERT_TRUE(j.SpeedButton3Click());
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE CD_CREDITO = 'ENTRADA ACORDO'").toString(), "B");
    EXPECT_DOUBLE_EQ(valor("SELECT VL_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE CD_CREDITO = 'ENTRADA ACORDO'").toDouble(), 50);
}

// The down payment of an account that numbers its boletos carries the bank's
// fee: the amount it hands to the cashier is the document plus the fee, every
// part in cents, so the accepted down payment settles.
TEST_F(Cobranca, DownPaymentWithTheBankFeeIsDueWithItAndSettles)
{
    // TP_DOCUMENTO 'A' is the setting under which this account numbers its boletos, and that
    // brings in its VL_COBRANCA of 2 as fee.
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET TP_DOCUMENTO = 'A' WHERE ID_CONTABANCARIA = 1"));
    debito(1, 42, 40, 350);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("3"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    j.edtValorEntrada->setText(QStringLiteral("50"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    Currency devido;
    j.BaixarEntrada = [&] {
        // Records what the cashier is told the down payment owes.
        devido = orvanel->tblRecebimentos[QStringLiteral("VL_RECEBIMENTO")].asCurrency();
        return true;
    };
    respostas.answerYes();
    ASSERT_TRUE(j.SpeedButton3Click());
    // 50,00 document plus the 2,00 fee = 52,00.
    EXPECT_EQ(devido, Currency(52));
    // The down payment is the agreement row with no instalment number.
    const QString entrada = QStringLiteral("FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' AND NR_PARCELA IS NULL");
    EXPECT_EQ(valor("SELECT TP_SITUACAO " + entrada).toString(), "B");
    EXPECT_DOUBLE_EQ(valor("SELECT VL_RECEBIMENTO " + entrada).toDouble(), 52);
    EXPECT_DOUBLE_EQ(valor("SELECT VL_BOLETO_TAXA " + entrada).toDouble(), 2);
}

// With the program's own window table, the down payment opens the real
// subscriber cashier over the receivable the desk holds in edit; closing it
// either way must leave the desk standing (the cashier frees itself).
TEST_F(Cobranca, DownPaymentCancelledInTheRealCashierStaysOpen)
{
    // Cancelled in the real cashier, the down payment stays 'A'.
    EXPECT_EQ(entradaPeloCaixaReal(false), QStringLiteral("A"));
}

TEST_F(Cobranca, DownPaymentConfirmedInTheRealCashierIsSettled)
{
    // Confirmed in the real cashier, with 50,00 into account 10 in form 1, the down payment
    // becomes 'B'.
    EXPECT_EQ(entradaPeloCaixaReal(true), QStringLiteral("B"));
}

TEST_F(Cobranca, DiscountNeedsAuthorisationAndAJustification)
{
    debito(1, 42, 40, 300);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    // The discount box starts read-only until an authorisation code is accepted.
    EXPECT_TRUE(j.edtValorDesconto->isReadOnly());
    // a wrong code, then the right code in a cancelled prompt: still read-only
    j.PedirSenha = [] { return std::optional<QString>(QStringLiteral("1111")); };
    j.SenhadeAutorizao1Click();
    EXPECT_TRUE(j.edtValorDesconto->isReadOnly());
    // Cleared, so the code is asked through the dialog responder. A Cancel answer still leaves the
    // box read-only even though it carries '6294'.
    j.PedirSenha = {};
    respostas.answer(DialogAnswer{DialogButton::Cancel, QStringLiteral("6294"), {}});
    j.SenhadeAutorizao1Click();
    EXPECT_TRUE(j.edtValorDesconto->isReadOnly());
    // Typed '6294' and confirmed, the code opens the box for editing.
    respostas.answerText(QStringLiteral("6294"));
    j.SenhadeAutorizao1Click();
    EXPECT_FALSE(j.edtValorDesconto->isReadOnly());
    // the code is typed in a masked prompt (then "Autorizado!" is shown)
    ASSERT_GE(respostas.requests().size(), 2u);
    // The second-to-last request is the code prompt; the last is the 'Autorizado!' box.
    const DialogRequest &pedido = respostas.requests()[respostas.requests().size() - 2];
    EXPECT_EQ(pedido.kind, DialogKind::Input);
    EXPECT_TRUE(pedido.masked);

    j.edtValorDesconto->setText(QStringLiteral("30"));
    // 30,00 off 300,00 leaves 270,00, which is 10,00 %.
    j.edtValorDescontoExit();
    EXPECT_EQ(j.edtValorAcordo->text(), QStringLiteral("270,00"));
    EXPECT_EQ(j.edtPercDesconto->text(), QStringLiteral("10,00"));
    j.edtPercDesconto->setText(QStringLiteral("20"));
    // 20 % of 300,00 is 60,00 off, leaving 240,00.
    j.edtPercDescontoExit();
    EXPECT_EQ(j.edtValorDesconto->text(), QStringLiteral("60,00"));
    EXPECT_EQ(j.edtValorAcordo->text(), QStringLiteral("240,00"));

    ASSERT_TRUE(j.btnRecebimentosClick());
    // No justification was given, so the confirmation is refused, debt 1 stays open and the
    // refusal is the last message.
    EXPECT_FALSE(j.SpeedButton3Click());
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(), "A");
    const QStringList textos = respostas.texts();
    EXPECT_EQ(textos.mid(textos.size() - 1), QStringList{QStringLiteral("Justifique o desconto!")});
    EXPECT_TRUE(textos.contains(QStringLiteral("Autorizado!")));
}

TEST_F(Cobranca, ASecondAgreementOfTheClientGetsOtherDocuments)
{
    debito(1, 42, 40, 100);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("2"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    respostas.answerYes();
    ASSERT_TRUE(j.SpeedButton3Click());
    // A new debt after the first agreement was confirmed. The client's second agreement must get
    // documents different from the first one's.
    debito(2, 42, 10, 80);
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("2"));
    ASSERT_TRUE(j.btnRecebimentosClick()) << respostas.texts().join(QStringLiteral(" / ")).toStdString();
    respostas.answerYes();
    ASSERT_TRUE(j.SpeedButton3Click());
    const QList<Linha> l = acordo(3);
    ASSERT_EQ(l.size(), 4);
    QSet<QString> documentos;
    for (const Linha &x : l) documentos.insert(x.documento);
    // Four rows with four different documents, and no two 'DEB' rows anywhere share a CD_CREDITO.
    EXPECT_EQ(documentos.size(), 4);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT CD_CREDITO) FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB'").toInt(), 4);
}

TEST_F(Cobranca, LeavingTheHistoryDeletesOnlyRowsLeftEmpty)
{
    debito(1, 42, 40, 100);
    Connection &c = db.connection();
    // CAIO (client 3) has rows 1 and 3 holding a date or a contact, and row 2 holding neither. Row
    // 4 is empty too but belongs to BETO (client 2).
    ASSERT_TRUE(c.exec("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, DT_HISTORICO, TX_CONTATO) "
                       "VALUES (1, 3, '2025-06-01', 'Mãe')"));
    ASSERT_TRUE(c.exec("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE) VALUES (2, 3)"));
    ASSERT_TRUE(c.exec("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, TX_CONTATO) VALUES (3, 3, 'Filho')"));
    ASSERT_TRUE(c.exec("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE) VALUES (4, 2)"));
    TmovCobranca &j = abrir();
    ASSERT_TRUE(j.btnVisualizarClick());
    ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QStringLiteral("CAIO")));
    // Leaving the history grid removes CAIO's empty row 2 only; BETO's empty row 4 stays.
    j.gridHistoricoExit();
    EXPECT_EQ(valor("SELECT LIST(ID_HISTORICO) FROM (SELECT ID_HISTORICO FROM CRM_CLIENTES_HISTORICO ORDER BY 1)").toString(),
              QStringLiteral("1,3,4"));
}

TEST_F(Cobranca, TheAgreementReportAndTheSharedListsPutBack)
{
    debito(1, 42, 40, 300);
    TmovCobranca &j = abrir();
    // SQL of the shared lists before the window changes them, compared once the window closes.
    const QString sqlRecebimentos = orvanel->tblRecebimentos.sql();
    const QString sqlDebitos = orvanel->tblClientesRecebimentos.sql();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("2"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    QString nome;
    int linhas = 0;
    // Visualizar stands in for the preview and receives the report and the instalment list.
    j.Visualizar = [&](Report &r, DataSet &parcelas) {
        nome = r.name;
        linhas = parcelas.recordCount();
    };
    j.SpeedButton5Click();
    EXPECT_EQ(nome, QStringLiteral("Formulário de Acordo"));
    EXPECT_EQ(linhas, 2);
    // the built-in layout over the window's lists
    ReportEngine engine;
    DataSetPipeline parcelas(QStringLiteral("Parcelas"), &j.tblParcelas);
    DataSetPipeline debitos(QStringLiteral("Debitos"), &orvanel->tblClientesRecebimentos);
    DataSetPipeline cliente(QStringLiteral("Cliente"), &orvanel->tblClientes, DataSetPipeline::Mode::CurrentRow);
    // Answers every company field with a null value.
    CallbackPipeline empresa(QStringLiteral("Empresa"), [](const QString &) { return QVariant(); });
    for (DataPipeline *p : std::initializer_list<DataPipeline *>{&parcelas, &debitos, &cliente, &empresa})
        engine.addPipeline(p);
    // 153,00 and 156,00 are 150,00 plus 2 % and plus 4 %, with the interest box as the window left
    // it. 309,00 is their sum and 300,00 the debts' total.
    const QString texto = engine.generate(TmovCobranca::RelatorioAcordo()).textForm();
    EXPECT_TRUE(engine.errors().isEmpty()) << engine.errors().join(u'\n').toStdString();
    for (const char *t : {"ACORDO DE PAGAMENTO", "CAIO", "42", "Valor e Data de Vencimento das parcelas do acordo",
                          "153,00", "156,00", "309,00", "300,00", "(Assinatura)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    j.grdDebitosDblClick();   // edits go through the shared receivables list
    // Closing the window puts the client list back to its name order and both receivable lists
    // back to their SQL at opening, with the receivables list closed.
    j.reject();
    EXPECT_EQ(orvanel->tblClientes.sql(), QStringLiteral("SELECT * FROM ORV_CLIENTES ORDER BY TX_NOME"));
    EXPECT_EQ(orvanel->tblRecebimentos.sql(), sqlRecebimentos);
    EXPECT_FALSE(orvanel->tblRecebimentos.isActive());
    EXPECT_EQ(orvanel->tblClientesRecebimentos.sql(), sqlDebitos);
}

TEST_F(Cobranca, TheAuthorisationCodeComesFromTheSettings)
{
    // one key holds the code, the one the cashier's prompt reads too; the old
    // second key is not read
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n[Cobranca]\r\nAutorizacao=4321\r\n"
                               "SenhaAutorizacao=9999\r\n"));
    debito(1, 42, 40, 300);
    TmovCobranca &j = abrir();
    // The window reads CodigoAutorizacao from the Autorizacao key when it opens.
    EXPECT_EQ(j.CodigoAutorizacao, QStringLiteral("4321"));
    // '6294' opens the box under the default settings
    // (DiscountNeedsAuthorisationAndAJustification) but is refused once Autorizacao holds 4321.
    j.PedirSenha = [] { return std::optional<QString>(QStringLiteral("6294")); };
    j.SenhadeAutorizao1Click();
    EXPECT_TRUE(j.edtValorDesconto->isReadOnly());
    j.PedirSenha = [] { return std::optional<QString>(QStringLiteral("4321")); };
    j.SenhadeAutorizao1Click();
    EXPECT_FALSE(j.edtValorDesconto->isReadOnly());
}

namespace {
// Answers every box and keeps the module code in force when it was shown.
class ModuloNaCaixa : public DialogResponder {
public:
    // Each box's text joined by ' | ' to the module code current when it was shown.
    QStringList vistos;
    DialogAnswer respond(const DialogRequest &r) override
    {
        vistos << r.text + QStringLiteral(" | ") + dtmSistema->Modulo;
        // Every box gets OK, so the window goes on as if the user accepted.
        return DialogAnswer::ok();
    }
};
}  // namespace

TEST_F(Cobranca, BoletosArePrintedUnderTheCollectionModuleCode)
{
    debito(1, 42, 40, 300);
    TmovCobranca &j = abrir();
    ASSERT_TRUE(j.btnVisualizarClick());
    ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QStringLiteral("CAIO")));
    ModuloNaCaixa caixa;
    // Installed for this scope only, so boxes go to caixa instead of the shared responder.
    ScopedDialogResponder escopo(caixa);
    j.SpeedButton2Click();   // no agreement titles of the client yet
    // The box was shown while the module code was 'COBRANÇA'.
    EXPECT_EQ(caixa.vistos, QStringList{QStringLiteral("Não existem cobranças para serem impressas. | COBRANÇA")});
    // After the printing attempt, the module code in force before it is back.
    EXPECT_EQ(sistema->Modulo, QStringLiteral("ORVANEL"));
}

TEST_F(Cobranca, ScheduledClientsBySituationAndPeriod)
{
    Connection &c = db.connection();
    // Two situations; only 5 is searched for below.
    ASSERT_TRUE(c.exec("INSERT INTO CRM_SITUACOES (ID_SITUACAO, TX_DESCRICAO) VALUES (5, 'RETORNAR LIGAÇÃO')"));
    ASSERT_TRUE(c.exec("INSERT INTO CRM_SITUACOES (ID_SITUACAO, TX_DESCRICAO) VALUES (6, 'PROMESSA')"));
    const struct {
        int id, cliente, situacao;
        QDate data;
    } historico[] = {{1, 1, 5, QDate(2025, 6, 10)}, {2, 2, 5, QDate(2025, 5, 1)}, {3, 3, 6, QDate(2025, 6, 12)}};
    for (const auto &h : historico)
        ASSERT_TRUE(c.exec("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, ID_SITUACAO, DT_HISTORICO) "
                           "VALUES (?, ?, ?, ?)", {h.id, h.cliente, h.situacao, h.data}));
    // Built by hand instead of through abrir, with a data module over the program's database kept
    // for the test's life.
    iniciarModulos();
    TdtmMirelda mirelda(sistema->IBODatabase());
    janela = new TmovCobranca;
    TmovCobranca &j = *janela;
    // With no situation chosen, the search is refused with a message.
    EXPECT_FALSE(j.SpeedButton1Click());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("SELECIONE A SITUAÇÃO")});
    j.edtSituacao->setValue(5);
    ASSERT_TRUE(j.SpeedButton1Click());
    EXPECT_EQ(clientesListados(), (QStringList{"ANA", "BETO"}));
    // Limited to June, BETO's 1 May entry falls out and only ANA remains.
    j.edtAgendaInicial->setDate(QDate(2025, 6, 1));
    j.edtAgendaFinal->setDate(QDate(2025, 6, 30));
    ASSERT_TRUE(j.SpeedButton1Click());
    EXPECT_EQ(clientesListados(), QStringList{"ANA"});
    // Deleted while the local data module still exists. The QPointer is then null, so TearDown
    // deletes nothing more.
    delete janela.data();
}

TEST_F(Cobranca, AutomaticNumberingOfTheBankAccountAndTheRemittanceChoice)
{
    // The account numbers its boletos ('A').
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET TP_DOCUMENTO = 'A' WHERE ID_CONTABANCARIA = 1"));
    debito(1, 42, 40, 200);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("2"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    DataSet q(&db.connection());
    q.setSql(QStringLiteral("SELECT CD_CREDITO, VL_BOLETO_TAXA, ID_CONTA_CREDITO, TX_DESCRICAO FROM ORV_RECEBIMENTOS "
                            "WHERE TP_LANCAMENTO = 'DEB' ORDER BY NR_PARCELA"));
    ASSERT_TRUE(q.open());
    ASSERT_EQ(q.recordCount(), 2);
    // Counter '00100' gives 00101 and 00102, and the account keeps 00102 as its last number.
    EXPECT_EQ(q[QStringLiteral("CD_CREDITO")].asString(), QStringLiteral("00101"));
    // Fee of 2,00 from VL_COBRANCA, credit account 10 of the bank, and the account's description.
    EXPECT_DOUBLE_EQ(q[QStringLiteral("VL_BOLETO_TAXA")].asFloat(), 2);
    EXPECT_EQ(q[QStringLiteral("ID_CONTA_CREDITO")].asInteger(), 10);
    EXPECT_EQ(q[QStringLiteral("TX_DESCRICAO")].asString(), QStringLiteral("BANCO COBRANCA"));
    q.next();
    EXPECT_EQ(q[QStringLiteral("CD_CREDITO")].asString(), QStringLiteral("00102"));
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00102");

    // outside the remittance: no bank account, described as an agreement
    j.edtIncluirRemessa->setChecked(false);
    // Unchecking the remittance disables the bank account box.
    EXPECT_FALSE(j.edtContaCorrente->isEnabled());
    ASSERT_TRUE(j.btnRecebimentosClick());
    q.close();
    ASSERT_TRUE(q.open());
    ASSERT_EQ(q.recordCount(), 2);
    // Simulated again, the instalments carry no credit account and the description 'Acordo'.
    EXPECT_TRUE(q[QStringLiteral("ID_CONTA_CREDITO")].isNull());
    EXPECT_EQ(q[QStringLiteral("TX_DESCRICAO")].asString(), QStringLiteral("Acordo"));
}

// The database refuses making the second instalment real: the debts and the
// whole simulation stay as they were, the user reads the refusal, and the
// same agreement confirms once the refusal is gone.
TEST_F(Cobranca, AConfirmationRefusedHalfWayChangesNothing)
{
    debito(1, 42, 40, 100);
    debito(2, 42, 35, 200);
    Connection &c = db.connection();
    // The trigger below raises this exception when an update makes instalment 2 real ('R'), so
    // confirming fails part-way.
    ASSERT_TRUE(c.exec("CREATE EXCEPTION E_RECUSA 'parcela recusada'"));
    ASSERT_TRUE(c.exec("CREATE TRIGGER TR_RECUSA FOR ORV_RECEBIMENTOS BEFORE UPDATE AS BEGIN "
                       "IF (NEW.NR_PARCELA = 2 AND NEW.TP_RECEBIMENTO = 'R') THEN EXCEPTION E_RECUSA; END"));
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("3"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    // 30,00 down out of 300,00.
    j.edtValorEntrada->setText(QStringLiteral("30"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    bool caixa = false;
    j.BaixarEntrada = [&] { caixa = true; return true; };
    respostas.answerYes();
    // Refused: the cashier hook is never reached and no transaction stays open.
    EXPECT_FALSE(j.SpeedButton3Click());
    EXPECT_FALSE(caixa);
    EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
    const QStringList textos = respostas.texts();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_EQ(textos[0], QStringLiteral("Deseja CONFIRMAR este ACORDO?"));
    EXPECT_FALSE(textos[1].isEmpty()); // the error handler's message
    // Both debts are still open and keep their original descriptions.
    for (int id : {1, 2}) {
        EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toString(), "A");
        EXPECT_EQ(valor("SELECT TX_DESCRICAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toString(),
                  QStringLiteral("MENSALIDADE"));
    }
    // Down payment and three instalments are all still 'S', and none carries a revenue account.
    const QList<Linha> l = acordo(3);
    ASSERT_EQ(l.size(), 4);
    for (const Linha &x : l) EXPECT_EQ(x.tipo, QStringLiteral("S"));
    EXPECT_TRUE(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' AND ID_CONTA_RECEITA IS NOT NULL")
                    .toInt() == 0);
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ACORDO EM SIMULAÇÃO"));
    EXPECT_EQ(j.tblParcelas.recordCount(), 4);
    // The window still shows the simulation, its four rows and the 300,00 total.
    EXPECT_EQ(j.lblValorDebitos->text(), QStringLiteral("300,00"));

    // the refusal ended the program: it is started again on the same database
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DROP TRIGGER TR_RECUSA"));
    respostas.clear();
    respostas.answerYes();
    // With the trigger gone, the same simulation confirms: the cashier is called and both debts
    // are cancelled.
    ASSERT_TRUE(j.SpeedButton3Click()) << respostas.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(caixa);
    for (const Linha &x : acordo(3)) EXPECT_EQ(x.tipo, QStringLiteral("R"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_SITUACAO = 'X'").toInt(), 2);
}

// A box changed after simulating: the confirmation is refused until the
// agreement is simulated again, and nothing is written or sent to the cashier.
TEST_F(Cobranca, ABoxChangedAfterSimulatingIsRefused)
{
    const struct {
        const char *caso;
        std::function<void(TmovCobranca &)> mudar;
    } casos[] = {
        {"down payment", [](TmovCobranca &j) { j.edtValorEntrada->setText(QStringLiteral("50")); }},
        {"instalments", [](TmovCobranca &j) { j.edtParcelas->setText(QStringLiteral("4")); }},
        {"interest", [](TmovCobranca &j) { j.edtPercJuros->setText(QStringLiteral("1")); }},
        {"first due date", [](TmovCobranca &j) { j.edtPrimeiroVencimento->setDate(QDate(2025, 8, 1)); }},
        {"agreement amount", [](TmovCobranca &j) { j.edtValorAcordo->setText(QStringLiteral("250")); }},
        {"simulation replaced in another window",
         [this](TmovCobranca &) {
             // Moves the simulation's rows to other keys, as a new simulation from another window
             // would leave them.
             ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET ID_RECEBIMENTO = ID_RECEBIMENTO + 5000 "
                                              "WHERE TP_LANCAMENTO = 'DEB' AND TP_RECEBIMENTO = 'S'"));
         }},
    };
    debito(1, 42, 40, 300);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    // Each case rebuilds the same simulation (300,00 in three at 0 %, first due 10 July), changes
    // one thing and tries to confirm. The refusal comes before any question, so no 'Yes' is
    // queued.
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        respostas.clear();
        j.edtValorEntrada->clear();
        j.edtParcelas->setText(QStringLiteral("3"));
        j.edtPercJuros->setText(QStringLiteral("0"));
        j.edtValorAcordo->setText(QStringLiteral("300,00"));
        j.edtPrimeiroVencimento->setDate(QDate(2025, 7, 10));
        ASSERT_TRUE(j.btnRecebimentosClick());
        k.mudar(j);
        bool caixa = false;
        j.BaixarEntrada = [&] { caixa = true; return true; };
        EXPECT_FALSE(j.SpeedButton3Click());
        EXPECT_FALSE(caixa);
        EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral(
                                         "O acordo foi alterado depois da simulação. Simule o acordo novamente antes de "
                                         "confirmá-lo.")});
        // Debt 1 stays open and every agreement row stays simulated.
        EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(), "A");
        for (const Linha &x : acordo(3)) EXPECT_EQ(x.tipo, QStringLiteral("S"));
    }
    // simulated again, what is confirmed is what was simulated
    respostas.clear();
    // Simulated again with the boxes as the last case left them; that simulation confirms as three
    // 'R' instalments from 10 July.
    ASSERT_TRUE(j.btnRecebimentosClick());
    respostas.answerYes();
    ASSERT_TRUE(j.SpeedButton3Click());
    const QList<Linha> l = acordo(3, "R");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].vencimento, QDate(2025, 7, 10));
}

// 100,00 in three at 0 %: the last instalment takes the rounding remainder;
// simulating again keeps the agreement's number, so the first agreement's
// documents keep their ten digits.
TEST_F(Cobranca, InstalmentsAddUpAndASecondSimulationKeepsTheNumber)
{
    debito(1, 42, 40, 100);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("3"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    QList<Linha> l = acordo(3);
    ASSERT_EQ(l.size(), 3);
    // 100,00 / 3 rounds to 33,33 and the last instalment takes the remainder: 100 - 66,66 = 33,34.
    EXPECT_DOUBLE_EQ(l[0].valor, 33.33);
    EXPECT_DOUBLE_EQ(l[1].valor, 33.33);
    EXPECT_DOUBLE_EQ(l[2].valor, 33.34);
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(VL_DOCUMENTO) FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB'").toDouble(), 100);
    // with a down payment, the rest splits exactly too
    j.edtValorEntrada->setText(QStringLiteral("10"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    // Simulated twice; the second run keeps the agreement's number, so each document stays at ten
    // digits: '990' + instalment digit + '000042'.
    ASSERT_TRUE(j.btnRecebimentosClick());
    l = acordo(3);
    ASSERT_EQ(l.size(), 4);
    EXPECT_DOUBLE_EQ(l[0].valor, 10);
    // The 90,00 left after 10,00 down splits exactly over three instalments.
    EXPECT_DOUBLE_EQ(l[1].valor + l[2].valor + l[3].valor, 90);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(l[i].documento.size(), 10);
        EXPECT_EQ(l[i].documento, QStringLiteral("990%1").arg(i) + QStringLiteral("000042"));
    }
    respostas.answerYes();
    // A cancelled cashier; the agreement is still confirmed.
    j.BaixarEntrada = [] { return false; };
    ASSERT_TRUE(j.SpeedButton3Click());
    // the client's next agreement is told apart by its number
    debito(2, 42, 10, 80);
    // Second agreement for CAIO over the new 80,00 debt.
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtValorEntrada->clear();
    j.edtParcelas->setText(QStringLiteral("2"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    ASSERT_TRUE(j.btnRecebimentosClick());
    const QList<Linha> s = acordo(3, "S");
    ASSERT_EQ(s.size(), 2);
    // The second agreement's documents end in '02' after the client code, twelve digits each.
    EXPECT_EQ(s[0].documento, QStringLiteral("990100004202"));
    EXPECT_EQ(s[1].documento, QStringLiteral("990200004202"));
}

// Another user holds the third instalment locked: the confirmation waits its
// turn, is refused, and leaves the debts and the simulation as they were.
TEST_F(Cobranca, AConfirmationMeetingARowLockedByAnotherUserChangesNothing)
{
    debito(1, 42, 40, 100);
    debito(2, 42, 35, 200);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("3"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    ASSERT_TRUE(j.btnRecebimentosClick());

    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    // The other connection updates instalment 3 in an open transaction, holding that row locked
    // until its rollback.
    ASSERT_TRUE(outro->beginTransaction());
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET TL_OBSERVACAO = 'em uso' WHERE TP_LANCAMENTO = 'DEB' "
                            "AND NR_PARCELA = 3"));
    // Short lock timeout on the window's connection, so its wait ends in a refusal inside the
    // test.
    dtmOrvanel->conexao().setLockTimeout(1);
    respostas.answerYes();
    EXPECT_FALSE(j.SpeedButton3Click());
    // Lock released only after the refusal; the window's connection must have no open transaction.
    outro->rollback();
    EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
    EXPECT_EQ(respostas.texts().size(), 2); // the question, then the error handler's message
    for (int id : {1, 2})
        EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toString(), "A");
    for (const Linha &x : acordo(3)) EXPECT_EQ(x.tipo, QStringLiteral("S"));
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ACORDO EM SIMULAÇÃO"));
}

// Another user received a debt at the counter, or raised it, after the
// agreement was simulated: the confirmation is refused with the usual text,
// the debts keep what the other user wrote and the simulation stays; simulated
// again over the debts as they now are, the agreement is confirmed.
TEST_F(Cobranca, ADebtReceivedOrChangedAfterTheSimulationRefusesTheConfirmation)
{
    const struct {
        const char *caso;
        const char *sql;
        int restantes;      // debts the new simulation covers
        double acordo;      // what the new agreement is worth
    } casos[] = {
        {"received at the counter",
         "UPDATE ORV_RECEBIMENTOS SET DT_RECEBIMENTO = '2025-06-30', VL_RECEBIMENTO = 100, TP_SITUACAO = 'B', "
         "DT_ATUALIZACAO = '2025-06-30 14:05:00' WHERE ID_RECEBIMENTO = 1",
         1, 200},
        {"raised from 100,00 to 150,00",
         "UPDATE ORV_RECEBIMENTOS SET VL_DOCUMENTO = 150, DT_ATUALIZACAO = '2025-06-30 14:05:00' WHERE ID_RECEBIMENTO = 1",
         2, 350},
        {"changed without a stamp", "UPDATE ORV_RECEBIMENTOS SET VL_DOCUMENTO = 150 WHERE ID_RECEBIMENTO = 1", 2, 350},
    };
    TmovCobranca &j = abrir();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        Connection &c = db.connection();
        // Each case starts from the same two debts of 100,00 and 200,00 with the same window.
        ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS"));
        debito(1, 42, 40, 100);
        debito(2, 42, 35, 200);
        prepararAcordo(j, QStringLiteral("CAIO"));
        j.edtParcelas->setText(QStringLiteral("2"));
        j.edtPercJuros->setText(QStringLiteral("0"));
        ASSERT_TRUE(j.btnRecebimentosClick());
        // Documents and amounts of the simulation before the other user acts, to compare after the
        // refusal.
        const QList<Linha> simulado = acordo(3, "S");
        ASSERT_EQ(simulado.size(), 2);

        std::unique_ptr<Connection> outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        ASSERT_TRUE(outro->exec(QString::fromLatin1(k.sql)));
        // Every debt's key, situation, amount, amount received and description, proving the
        // refused confirmation wrote nothing over the other user's change.
        const auto debitos = [&] {
            return valor("SELECT LIST(ID_RECEBIMENTO || ':' || TP_SITUACAO || ':' || VL_DOCUMENTO || ':' || "
                         "COALESCE(VL_RECEBIMENTO, 0) || ':' || TX_DESCRICAO, ',') FROM ORV_RECEBIMENTOS "
                         "WHERE TP_LANCAMENTO = 'ORV'")
                .toString();
        };
        const QString antes = debitos();
        bool caixa = false;
        j.BaixarEntrada = [&] { caixa = true; return true; };
        respostas.clear();
        respostas.answerYes();
        // Refused with the question and then the alteration message, including the case with no
        // DT_ATUALIZACAO stamp.
        EXPECT_FALSE(j.SpeedButton3Click());
        EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
        EXPECT_EQ(respostas.texts(),
                  (QStringList{QStringLiteral("Deseja CONFIRMAR este ACORDO?"),
                               QStringLiteral("O acordo foi alterado depois da simulação. Simule o acordo novamente antes de "
                                              "confirmá-lo.")}));
        EXPECT_EQ(debitos(), antes);
        const QList<Linha> depois = acordo(3);
        ASSERT_EQ(depois.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(depois[i].tipo, QStringLiteral("S"));
            EXPECT_EQ(depois[i].documento, simulado[i].documento);
            EXPECT_DOUBLE_EQ(depois[i].valor, simulado[i].valor);
        }
        EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ACORDO EM SIMULAÇÃO"));

        // simulated again over what the debts now hold
        EXPECT_EQ(orvanel->tblClientesRecebimentos.recordCount(), k.restantes);
        respostas.clear();
        ASSERT_TRUE(j.btnRecebimentosClick());
        respostas.answerYes();
        ASSERT_TRUE(j.SpeedButton3Click()) << respostas.texts().join(u'/').toStdString();
        const QList<Linha> real = acordo(3, "R");
        ASSERT_EQ(real.size(), 2);
        // Received case: debt 2 alone, 200,00; raised cases: 150 + 200 = 350,00.
        EXPECT_DOUBLE_EQ(real[0].valor + real[1].valor, k.acordo);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_SITUACAO = 'X'").toInt(), k.restantes);
        if (k.restantes == 1) {
            EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(),
                      QStringLiteral("B"));
        }
    }
}

// The agreement's boxes typed with real keys, Tab between them, "Simular
// Acordo" pressed from the keyboard: interest, down payment and count are
// read the one way every box reads a number; what an agreement cannot hold is
// refused naming the box and no instalment is written.
TEST_F(Cobranca, TypedAgreementBoxesAreReadOneWayOrRefusedByName)
{
    debito(1, 42, 40, 100);
    debito(2, 42, 35, 100);
    debito(3, 42, 20, 100);
    TmovCobranca &j = abrir();
    Digitacao::ativar(&j);
    prepararAcordo(j, QStringLiteral("CAIO"));
    ASSERT_EQ(j.edtValorAcordo->text(), QStringLiteral("300,00"));
    j.edtPrimeiroVencimento->setDate(QDate(2025, 7, 10));
    // '1.5' and '1,5' both read as 1,5 %: 100 x 1,015 = 101,5, x 1,03 = 103, x 1,045 = 104,5. With
    // 60,00 down, 240 / 3 = 80 gives 81,2, 82,4, 83,6.
    const struct {
        const char *juros, *entrada, *parcelas;
        QString mensagem;
        QList<double> titulos;  // the down payment first, then the instalments
    } casos[] = {
        {"1.5", "", "3", QString(), {101.5, 103, 104.5}},
        {"1,5", "R$ 60,00", "3", QString(), {60, 81.2, 82.4, 83.6}},
        {"0", "1.500", "3", QStringLiteral("Valor Entrada: A entrada (1.500,00) é maior do que o valor do acordo (300,00)."), {}},
        {"0", "400", "3", QStringLiteral("Valor Entrada: A entrada (400,00) é maior do que o valor do acordo (300,00)."), {}},
        {"-1", "", "3", QStringLiteral("(%) Juros: O valor não pode ser negativo."), {}},
        {"0,00005", "", "3", QStringLiteral("(%) Juros: O valor tem mais de quatro casas decimais."), {}},
        {"0", "10,555", "3", QStringLiteral("Valor Entrada: O valor tem mais de duas casas decimais."), {}},
        {"0", "", "-3", QStringLiteral("Nº Parc: O valor não pode ser negativo."), {}},
        {"0", "", "0", QStringLiteral("Nº Parc: O valor deve ser no mínimo 1."), {}},
        {"0", "", "1,5", QStringLiteral("Nº Parc: O valor deve ser um número inteiro."), {}},
        {"0", "", "", QStringLiteral("Nº Parc: Informe o número de parcelas."), {}},
        {"0", "300", "3",
         QStringLiteral("Nº Parc: As parcelas do acordo ficariam sem valor: o valor do acordo (300,00) menos a entrada "
                        "(300,00) não cobre 3 parcela(s)."),
         {}},
        {"0", "0,01", "1", QString(), {0.01, 299.99}},
    };
    // '1.500' reads as 1500,00, above the 300,00 agreement. 300,00 down leaves nothing for three
    // instalments. 0,01 down with one instalment leaves 299,99.
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.juros) + " | " + k.entrada + " | " + k.parcelas);
        // Each case starts with no simulation, so a refused case shows no rows left from the one
        // before.
        ASSERT_TRUE(j.apagarAcordo());
        Digitacao::digitar(j.edtParcelas, QString::fromUtf8(k.parcelas));
        Digitacao::digitar(j.edtValorEntrada, QString::fromUtf8(k.entrada));
        Digitacao::digitar(j.edtPercJuros, QString::fromUtf8(k.juros));
        respostas.clear();
        // The button is pressed from the keyboard after Tab has left the last box typed.
        Digitacao::pressionar(j.btnRecebimentos);
        EXPECT_EQ(respostas.texts(), k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem});
        QList<double> titulos;
        for (const Linha &l : acordo(3, "S")) titulos << l.valor;
        EXPECT_EQ(titulos, k.titulos);
        // Neither typing nor refusals change the agreement amount.
        EXPECT_EQ(j.edtValorAcordo->text(), QStringLiteral("300,00"));
    }
}

// The desk's "Imprimir Boletos" prints only for a group holding "Impressão de
// Boletos": another gets "Este usuário não tem acesso a esta opção." and the
// selection never runs.
TEST_F(Cobranca, TheBoletoButtonHoldsTheBoletoPrintingCode)
{
    debito(1, 42, 40, 300);
    const struct {
        const char *grupo;
        QStringList negados;
        QString mensagem;
    } casos[] = {
        {"todos os direitos", {}, QStringLiteral("Não existem cobranças para serem impressas.")},
        {"sem Impressão de Boletos", {"ORV.01.50"}, QStringLiteral("Este usuário não tem acesso a esta opção.")},
        {"sem o menu Relatórios", {"ORV.05"}, QStringLiteral("Não existem cobranças para serem impressas.")},
    };
    TmovCobranca &j = abrir();
    ASSERT_TRUE(j.btnVisualizarClick());
    ASSERT_TRUE(orvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QStringLiteral("CAIO")));
    // Each case gets its own group number, from 90 up, denied the listed codes.
    int grupo = 90;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.grupo);
        grupoNegado(*sistema, grupo++, caso.negados);
        respostas.clear();
        // No modal window opens in any case. The single message tells whether the selection ran
        // ('Não existem...') or access was refused; denying only the reports menu does not block
        // printing.
        EXPECT_TRUE(Modais::abertasDurante([&] { j.SpeedButton2->click(); }).isEmpty());
        EXPECT_EQ(respostas.texts(), QStringList{caso.mensagem});
    }
}

// Agreement instalments store what their boleto promises: the fine of the
// configuration (2 % of 150,00 = 3,00) and the fee of the account their boleto
// is printed from (BANCO COBRANCA, 2,00), so that, with no receipt form, 20
// days late they owe 150,00 + 3,00 + 2,00 = 155,00.  A "Condição de
// Recebimento" that bears no fine is stored with the instalments, and so is
// their fine, as 0.
TEST_F(Cobranca, AgreementInstalmentsStoreTheirPromiseAndTheFormChosen)
{
    // Form 7 bears no fine and no interest ('N').
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, "
                                     "TP_JUROS, TP_SITUACAO) VALUES (7, 'CARNE', 'N', 'N', 'A')"));
    debito(1, 42, 40, 300);
    TmovCobranca &j = abrir();
    prepararAcordo(j, QStringLiteral("CAIO"));
    j.edtParcelas->setText(QStringLiteral("2"));
    j.edtPercJuros->setText(QStringLiteral("0"));
    ASSERT_TRUE(j.btnRecebimentosClick());
    const QString promessa = QStringLiteral(
        "SELECT LIST(M || '/' || T || '/' || F, ' ') FROM (SELECT CAST(COALESCE(VL_BOLETO_MULTA, 0) AS NUMERIC(9, 2)) AS M, "
        "CAST(COALESCE(VL_BOLETO_TAXA, 0) AS NUMERIC(9, 2)) AS T, COALESCE(ID_FORMA_DEBITO, 0) AS F "
        "FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' ORDER BY NR_PARCELA)");
    // Fine 2 % of 150,00 = 3,00, fee 2,00 from the account, and no form for each instalment.
    EXPECT_EQ(valor(promessa).toString(), QStringLiteral("3.00/2.00/0 3.00/2.00/0"));

    // settled 20 days after the first due date, by the rule of every settlement
    DataSet q(&db.connection());
    q.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'DEB' ORDER BY NR_PARCELA"));
    ASSERT_TRUE(q.open());
    // Reads the first instalment as a settlement reads it, then settles it 20 days after its due
    // date.
    ValoresBaixa v = LerValoresBaixa(q, TipoTitulo::Recebimento);
    v.baixa = v.vencimento.addDays(20);
    CalcularEncargos(v, TipoTitulo::Recebimento);
    // 150,00 + 3,00 + 2,00 = 155,00.
    EXPECT_EQ(v.pago, Currency(155));

    // With form 7 chosen and simulated again, each instalment stores fine 0, fee 2,00 and form 7.
    j.edtFormaRecebimento->setValue(7);
    ASSERT_TRUE(j.btnRecebimentosClick());
    EXPECT_EQ(valor(promessa).toString(), QStringLiteral("0.00/2.00/7 0.00/2.00/7"));
}
