// The items that check before opening their window: the cash and bank days
// (an account to choose, the first day from the account's balance), the
// cheques, the reconciliation and the boleto printing.
#include "PrincipalTeste.h"
#include "frmOrvanel.h"
#include "movements/movCaixaContasCaixa.h"
#include "movements/movChequesContasBancarias.h"
#include "ui/DBGrid.h"
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QAction>

namespace {
// The tests compare each box's whole text, so these strings must match the window's messages
// character for character, including the pair of carriage returns inside the two balance messages.
const QString SemCaixa = QStringLiteral("Você deve cadastrar uma CONTA DE CAIXA.");
const QString SaldoCaixa = QStringLiteral("Para inicializar o MOVIMENTO DE CAIXA é necessário informar o\r\r"
                                          "SALDO INICIAL no cadastro de CONTAS DE CAIXA.");
const QString SemBanco = QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA");
const QString SaldoBanco = QStringLiteral("Para inicializar o MOVIMENTO BANCÁRIO é necessário informar o\r\r"
                                          "SALDO INICIAL no cadastro de CONTAS BANCÁRIAS.");
}

// Each test gets a main window built after the standard ini and the modules, with the five windows
// these items open registered as fakes. An item that passes its checks adds its class name to
// `abertas` instead of showing the real window. One that stops at a check leaves `abertas` empty
// and its box in `respostas`.
class Inicios : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        iniPadrao();
        iniciarModulos();
        janela = std::make_unique<TfrmOrvanel>();
        for (const char *classe : {"TmovCaixa", "TmovBancario", "TmovCheques", "TmovConciliacao", "TfrmCobrancaImpressao"})
            registrarFalsa(QString::fromLatin1(classe));
    }
    // The window goes first, so it is destroyed while the state the base fixture tears down
    // afterwards still exists.
    void TearDown() override
    {
        janela.reset();
        PrincipalTeste::TearDown();
    }

    // Inserts one cash account. The tests pass "A" for an account the pickers offer and "I" for
    // one they leave out, and a null QDateTime variant as `data` leaves DT_SALDO null, which gives
    // an account without a balance date. ASSERT_TRUE here returns only from this helper, so a
    // failed insert is reported and the test goes on.
    void caixa(int id, const char *descricao, const char *situacao, const QVariant &saldo, const QVariant &data)
    {
        ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, TP_SITUACAO, VL_SALDO, "
                                         "DT_SALDO) VALUES (?, ?, ?, ?, ?)",
                                         {id, QString::fromLatin1(descricao), QString::fromLatin1(situacao), saldo, data}));
    }
    // The same for a bank account, whose two balances (bank and available) are both copied into
    // the first bank day.
    void banco(int id, const char *descricao, const char *situacao, const QVariant &saldo, const QVariant &disponivel,
               const QVariant &data)
    {
        ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_SITUACAO, "
                                         "VL_SALDO_BANCARIO, VL_SALDO_DISPONIVEL, DT_SALDO) VALUES (?, ?, ?, ?, ?, ?)",
                                         {id, QString::fromLatin1(descricao), QString::fromLatin1(situacao), saldo,
                                          disponivel, data}));
    }

    // The picker answers with OK on the account `id` (0: Cancel).
    template <class Seletor>
    void escolher(DataSet &contas, const char *chave, int id, QStringList *vistas = nullptr, QString *total = nullptr)
    {
        // The handler runs on the next modal of type Seletor, that is when the item shows its
        // picker. It captures `contas`, `vistas` and `total` by reference or pointer, so they must
        // outlive the trigger that follows. `vistas` gets the description of every row the data
        // set holds at that moment, which is the list the picker offers after the item's filter.
        naProximaModal<Seletor>([&contas, chave, id, vistas, total](Seletor &s) {
            (void)total;   // read only by the cash picker
            if (vistas) {
                for (int i = 0; i < contas.recordCount(); ++i)
                    *vistas << contas.valueAt(i, contas.fieldByName("TX_DESCRICAO").index()).toString();
            }
            // This branch is compiled only for TmovCaixaContasCaixa, so the bank picker type needs
            // no lblSaldoTotal member.
            if constexpr (std::is_same_v<Seletor, TmovCaixaContasCaixa>) {
                if (total) *total = s.lblSaldoTotal->text();
            }
            // An id of 0 answers Cancel without moving the current row.
            if (id == 0) {
                s.btnCancelar->click();
                return;
            }
            // locate makes the account the current row, which OK then takes. The expectation fails
            // when the id is not among the rows the picker shows, for example an inactive account.
            EXPECT_TRUE(contas.locate(QString::fromLatin1(chave), id));
            s.btnOK->click();
        });
    }

    std::unique_ptr<TfrmOrvanel> janela;
};

// With only an inactive account, the item finds no account. It shows SemCaixa, adds no day, and
// leaves the accounts table closed and unfiltered, with the cursor not busy.
TEST_F(Inicios, CashDayWithoutAnActiveAccountOpensNothing)
{
    caixa(1, "CAIXA ANTIGO", "I", 10.0, QDate(2024, 1, 2));
    janela->Item("mnuCaixa")->trigger();
    EXPECT_EQ(respostas.texts(), QStringList{SemCaixa});
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(contar("ORV_CAIXA"), 0);
    EXPECT_FALSE(orvanel->tblContasCaixa.isActive());
    EXPECT_FALSE(orvanel->tblContasCaixa.isFiltered());
    EXPECT_FALSE(Cursor::isBusy());
}

TEST_F(Inicios, CashDayOfAnAccountWithoutBalanceDateAsksForTheOpeningBalance)
{
    // A null DT_SALDO lets the choice go through, then stops at the opening-balance message with
    // no day row.
    caixa(1, "CAIXA LOJA", "A", 10.0, QVariant(QMetaType(QMetaType::QDateTime)));
    escolher<TmovCaixaContasCaixa>(orvanel->tblContasCaixa, "ID_CONTACAIXA", 1);
    janela->Item("mnuCaixa")->trigger();
    EXPECT_EQ(respostas.texts(), QStringList{SaldoCaixa});
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(contar("ORV_CAIXA"), 0);
    EXPECT_FALSE(orvanel->tblCaixa.isActive());
    EXPECT_FALSE(orvanel->tblContasCaixa.isFiltered());
    EXPECT_FALSE(Cursor::isBusy());
}

// Accounts 1 and 2 are active and account 3 is inactive, so the picker lists two names and the
// total adds only the active balances: 250.00 + 1,234,567.89 = 1,234,817.89. It is shown with dots
// between thousands and a comma before the cents.
TEST_F(Inicios, CashDayStartsTheChosenAccountsFirstDayFromItsBalance)
{
    caixa(1, "CAIXA LOJA", "A", 250.0, QDate(2024, 3, 1));
    caixa(2, "CAIXA MATRIZ", "A", 1234567.89, QDate(2024, 5, 10));
    caixa(3, "CAIXA FECHADO", "I", 99.0, QDate(2024, 5, 10));
    QStringList vistas;
    QString total;
    escolher<TmovCaixaContasCaixa>(orvanel->tblContasCaixa, "ID_CONTACAIXA", 2, &vistas, &total);
    janela->Item("mnuCaixa")->trigger();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(vistas, (QStringList{"CAIXA LOJA", "CAIXA MATRIZ"}));
    EXPECT_EQ(total, QStringLiteral("Saldo Total: 1.234.817,89"));
    EXPECT_EQ(abertas, QStringList{"TmovCaixa"});
    // The first day of account 2 takes the account's DT_SALDO as its date and its VL_SALDO as both
    // previous and current balance, with situation A and user 7.
    EXPECT_EQ(contar("ORV_CAIXA"), 1);
    EXPECT_EQ(valor("SELECT ID_CONTACAIXA || '|' || CAST(DT_MOVIMENTO AS DATE) || '|' || "
                    "CAST(VL_SALDO_ANTERIOR AS NUMERIC(18, 2)) || '|' || CAST(VL_SALDO_ATUAL AS NUMERIC(18, 2)) || '|' || "
                    "TP_SITUACAO || '|' || ID_USUARIO FROM ORV_CAIXA").toString(),
              "2|2024-05-10|1234567.89|1234567.89|A|7");
    // the account keeps its balance
    EXPECT_DOUBLE_EQ(valor("SELECT VL_SALDO FROM ORV_CONTASCAIXA WHERE ID_CONTACAIXA = 2").toDouble(), 1234567.89);
    // Once the window is open the accounts filter is gone, and the chart of accounts is left open.
    EXPECT_FALSE(orvanel->tblContasCaixa.isFiltered());
    EXPECT_TRUE(orvanel->tblPlanoContas.isActive());

    // the next opening finds the day and adds none
    escolher<TmovCaixaContasCaixa>(orvanel->tblContasCaixa, "ID_CONTACAIXA", 2);
    janela->Item("mnuCaixa")->trigger();
    EXPECT_EQ(contar("ORV_CAIXA"), 1);
    EXPECT_EQ(abertas, (QStringList{"TmovCaixa", "TmovCaixa"}));
}

TEST_F(Inicios, CancellingTheCashPickerOpensNothing)
{
    caixa(1, "CAIXA LOJA", "A", 250.0, QDate(2024, 3, 1));
    escolher<TmovCaixaContasCaixa>(orvanel->tblContasCaixa, "ID_CONTACAIXA", 0);
    // The toolbar button runs the same check as the menu item, and Cancel leaves the accounts
    // table closed.
    janela->btnCaixa->click();
    EXPECT_EQ(respostas.count(), 0);
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(contar("ORV_CAIXA"), 0);
    EXPECT_FALSE(orvanel->tblContasCaixa.isActive());
    EXPECT_FALSE(orvanel->tblContasCaixa.isFiltered());
    EXPECT_FALSE(Cursor::isBusy());
}

TEST_F(Inicios, BankDayStartsTheFirstDayFromBothBalances)
{
    // Account 4's bank balance of 800.50 and available balance of 700.25 both become the previous
    // and the current values of its first day, dated 2024-04-30. The account keeps its own
    // balance.
    banco(4, "BANCO A", "A", 800.5, 700.25, QDate(2024, 4, 30));
    escolher<TmovChequesContasBancarias>(orvanel->tblContasBancarias, "ID_CONTABANCARIA", 4);
    janela->Item("mnuBancario")->trigger();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(abertas, QStringList{"TmovBancario"});
    EXPECT_EQ(valor("SELECT ID_CONTABANCARIA || '|' || CAST(DT_MOVIMENTO AS DATE) || '|' || "
                    "CAST(VL_SALDO_ANTERIOR AS NUMERIC(18, 2)) || '|' || CAST(VL_DISPONIVEL_ANTERIOR AS NUMERIC(18, 2)) || '|' || "
                    "CAST(VL_SALDO_ATUAL AS NUMERIC(18, 2)) || '|' || CAST(VL_DISPONIVEL_ATUAL AS NUMERIC(18, 2)) "
                    "FROM ORV_BANCARIO").toString(),
              "4|2024-04-30|800.50|700.25|800.50|700.25");
    EXPECT_DOUBLE_EQ(valor("SELECT VL_SALDO_BANCARIO FROM ORV_CONTASBANCARIAS").toDouble(), 800.5);
    EXPECT_FALSE(orvanel->tblContasBancarias.isFiltered());
}

TEST_F(Inicios, BankDayMessages)
{
    // With only an inactive bank account no picker appears, so none is registered before this
    // trigger.
    banco(4, "BANCO INATIVO", "I", 1.0, 1.0, QDate(2024, 4, 30));
    janela->Item("mnuBancario")->trigger();
    EXPECT_EQ(respostas.texts(), QStringList{SemBanco});

    // An active account with a null balance date passes the picker and then stops at the
    // opening-balance message.
    banco(5, "BANCO SEM SALDO", "A", 1.0, 1.0, QVariant(QMetaType(QMetaType::QDateTime)));
    respostas.clear();
    escolher<TmovChequesContasBancarias>(orvanel->tblContasBancarias, "ID_CONTABANCARIA", 5);
    janela->Item("mnuBancario")->trigger();
    EXPECT_EQ(respostas.texts(), QStringList{SaldoBanco});
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(contar("ORV_BANCARIO"), 0);
}

TEST_F(Inicios, ChequesChooseAnActiveAccountAndOpenWithTheListWhole)
{
    // An empty accounts table gives the cheques item its own message, different from the bank-day
    // one.
    janela->Item("mnuCheques")->trigger();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA antes de emitir CHEQUES")});

    banco(4, "BANCO A", "A", 1.0, 1.0, QDate(2024, 4, 30));
    banco(5, "BANCO B", "I", 1.0, 1.0, QDate(2024, 4, 30));
    respostas.clear();
    QStringList vistas;
    // Only the active BANCO A is offered. After the window opens the filter is off, and the table,
    // still open, holds both rows.
    escolher<TmovChequesContasBancarias>(orvanel->tblContasBancarias, "ID_CONTABANCARIA", 4, &vistas);
    janela->btnCheques->click();
    EXPECT_EQ(respostas.count(), 0);
    EXPECT_EQ(vistas, QStringList{"BANCO A"});
    EXPECT_EQ(abertas, QStringList{"TmovCheques"});
    EXPECT_FALSE(orvanel->tblContasBancarias.isFiltered());
    EXPECT_EQ(orvanel->tblContasBancarias.recordCount(), 2);

    // Cancel opens no second window and closes the accounts table.
    escolher<TmovChequesContasBancarias>(orvanel->tblContasBancarias, "ID_CONTABANCARIA", 0);
    janela->btnCheques->click();
    EXPECT_EQ(abertas, QStringList{"TmovCheques"});
    EXPECT_FALSE(orvanel->tblContasBancarias.isActive());
    EXPECT_FALSE(orvanel->tblContasBancarias.isFiltered());
}

TEST_F(Inicios, ReconciliationChoosesAmongEveryAccount)
{
    janela->Item("mnuConciliacao")->trigger();
    EXPECT_EQ(respostas.texts(), QStringList{SemBanco});

    banco(4, "BANCO A", "A", 1.0, 1.0, QDate(2024, 4, 30));
    banco(5, "BANCO B", "I", 1.0, 1.0, QDate(2024, 4, 30));
    respostas.clear();
    QStringList vistas;
    // The reconciliation picker offers both the active and the inactive account, and the chosen
    // account 5 stays the current row after the window opens.
    escolher<TmovChequesContasBancarias>(orvanel->tblContasBancarias, "ID_CONTABANCARIA", 5, &vistas);
    janela->Item("mnuConciliacao")->trigger();
    EXPECT_EQ(vistas, (QStringList{"BANCO A", "BANCO B"}));
    EXPECT_EQ(abertas, QStringList{"TmovConciliacao"});
    EXPECT_EQ(orvanel->tblContasBancarias["ID_CONTABANCARIA"].asInteger(), 5);

    // Cancel adds no window and closes the table.
    escolher<TmovChequesContasBancarias>(orvanel->tblContasBancarias, "ID_CONTABANCARIA", 0);
    janela->Item("mnuConciliacao")->trigger();
    EXPECT_EQ(abertas, QStringList{"TmovConciliacao"});
    EXPECT_FALSE(orvanel->tblContasBancarias.isActive());
}

TEST_F(Inicios, BoletoPrintingOpensWhatTheWindowReads)
{
    // The fake's callback runs while the window is being opened, so `filtros` records whether both
    // tables are filtered at that moment, not afterwards.
    bool filtros = false;
    registrarFalsa(QStringLiteral("TfrmCobrancaImpressao"), [&](JanelaFalsa &) {
        filtros = orvanel->tblContasCorrente.isFiltered() && orvanel->tblCentrosCusto.isFiltered();
    });
    janela->Item("mnuCobrancaImpressao")->trigger();
    EXPECT_EQ(abertas, QStringList{"TfrmCobrancaImpressao"});
    EXPECT_TRUE(filtros);
    // Every data set the printing window reads is open when the trigger returns.
    for (DataSet *d : {&sistema->tblEmpresa, &sistema->tblUsuarios, &sistema->tblRelatorios, &orvanel->tblContasCaixa,
                       &orvanel->tblContasBancarias, &orvanel->tblContasCorrente, &orvanel->tblFormasRecebimento,
                       &orvanel->tblCentrosCusto, &orvanel->tblConfiguracao, &orvanel->tblClientes})
        EXPECT_TRUE(d->isActive()) << d->name().toStdString();
    // The clients query is compared exactly, trailing space included.
    EXPECT_EQ(orvanel->tblClientes.sql(), QStringLiteral("SELECT * FROM ORV_CLIENTES ORDER BY TX_NOME "));
}
