// Writes that must not report success when nothing was written, rules that
// run after a post with the posted row current, nested writes that fail the
// post they belong to, and the state a DataSet keeps through filters,
// calculated fields and cancels.  Each case is a small probe on a fresh
// database.
#include "ChavesCarimbos.h"
#include "ErrosBanco.h"
#include "OrvanelTeste.h"
#include "db/Abort.h"
#include "ui/Dialogs.h"
#include "ui/IncrementalSearch.h"
#include <stdexcept>
#include "support/Valores.h"

namespace {
const QDateTime AgoraSondas(QDate(2024, 5, 10), QTime(14, 30, 0));
const QDate Pagamento(2024, 5, 8);
const QString Simultanea = QStringLiteral("Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado.");
}

class EscritasSondas : public OrvanelTeste {
protected:
    EscritasSondas() : OrvanelTeste(AgoraSondas, 7) {}

    // The messages the errors recorded so far would show, and forget them.
    QStringList mensagens()
    {
        QStringList out;
        for (const DbError &e : c->defaultHandler().errors)
            out << MensagemErroBanco(ErroBancoPorStatus(StatusErroBanco(e)), c->databasePath());
        c->defaultHandler().errors.clear();
        return out;
    }

    // the chart row a title names, made when it is not there yet
    void garantirConta(int id)
    {
        if (scalar("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {id}).toInt() == 0) contasPlano({id});
    }
    int pagamento(const char *documento, const QString &descricao, int credor, const char *situacao = "A")
    {
        garantirConta(credor);
        DataSet &p = m->tblPagamentos;
        if (!p.isActive()) {
            EXPECT_TRUE(p.open());
        }
        EXPECT_TRUE(p.append());
        p["ID_CONTA_CREDITO"].setAsInteger(credor);
        p["TX_DESCRICAO"].setAsString(descricao);
        p["DT_VENCIMENTO"].setAsDate(QDate(2024, 5, 1));
        p["VL_DOCUMENTO"].setAsCurrency(reais(documento));
        p["TP_SITUACAO"].setAsString(QString::fromLatin1(situacao));
        EXPECT_TRUE(p.post());
        return p["ID_PAGAMENTO"].asInteger();
    }
    int recebimento(const char *documento, const QString &descricao)
    {
        garantirConta(41);
        DataSet &r = m->tblRecebimentos;
        if (!r.isActive()) {
            EXPECT_TRUE(r.open());
        }
        EXPECT_TRUE(r.append());
        r["ID_CONTA_DEBITO"].setAsInteger(41);
        r["TX_DESCRICAO"].setAsString(descricao);
        r["DT_VENCIMENTO"].setAsDate(QDate(2024, 5, 1));
        r["VL_DOCUMENTO"].setAsCurrency(reais(documento));
        EXPECT_TRUE(r.post());
        return r["ID_RECEBIMENTO"].asInteger();
    }
};

// A row another user deleted or changed: the update and the delete touch no
// row, the concurrent-change message is given and the row keeps its state.
TEST_F(EscritasSondas, ARowGoneFromTheDatabaseIsNeitherUpdatedNorDeleted)
{
    const int id = pagamento("100,00", "Aluguel", 31);
    DataSet &p = m->tblPagamentos;
    auto outra = db.openAnother();
    ASSERT_TRUE(outra->exec("DELETE FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {id}));

    ASSERT_TRUE(p.locate("ID_PAGAMENTO", id));
    ASSERT_TRUE(p.edit());
    p["TX_DESCRICAO"].setAsString("Aluguel de maio");
    EXPECT_FALSE(p.post());
    EXPECT_EQ(p.state(), DataSetState::Edit);
    EXPECT_EQ(mensagens(), QStringList{Simultanea});
    p.cancel();

    EXPECT_FALSE(p.deleteRecord());
    EXPECT_EQ(mensagens(), QStringList{Simultanea});
    EXPECT_TRUE(p.locate("ID_PAGAMENTO", id)) << "the row stays in the list";
}

// A row read by this user and then saved by another is never overwritten:
// the post writes only while the fields it changes, and the change stamp,
// still hold what was read.  Otherwise the concurrent-change message is
// given, the row stays in edit and, read again, it can be changed.
TEST_F(EscritasSondas, ARowSavedByAnotherUserSinceItWasReadIsNotOverwritten)
{
    const QDateTime depois = AgoraSondas.addSecs(60);
    const struct {
        const char *caso;
        const char *outro;  // what the other user wrote, in SQL
        bool grava;         // whether our change of the description goes through
        const char *descricao, *documento;  // what the row holds at the end
    } casos[] = {
        {"the same field", "UPDATE ORV_PAGAMENTOS SET TX_DESCRICAO = 'Aluguel de abril' WHERE ID_PAGAMENTO = ?",
         false, "Aluguel de abril", "100,00"},
        {"another field, stamped",
         "UPDATE ORV_PAGAMENTOS SET VL_DOCUMENTO = 150, DT_ATUALIZACAO = ? WHERE ID_PAGAMENTO = ?", false, "Aluguel",
         "150,00"},
        {"another field, not stamped", "UPDATE ORV_PAGAMENTOS SET VL_DOCUMENTO = 150 WHERE ID_PAGAMENTO = ?", true,
         "Aluguel de maio", "150,00"},
        {"the row deleted", "DELETE FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", false, nullptr, nullptr},
    };
    DataSet &p = m->tblPagamentos;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        const int id = pagamento("100,00", "Aluguel", 31);
        ASSERT_TRUE(p.locate("ID_PAGAMENTO", id));
        auto outra = db.openAnother();
        QVariantList valores;
        if (QByteArray(k.outro).contains("DT_ATUALIZACAO")) valores << depois;
        valores << id;
        ASSERT_TRUE(outra->exec(k.outro, valores));

        ASSERT_TRUE(p.edit());
        p["TX_DESCRICAO"].setAsString("Aluguel de maio");
        EXPECT_EQ(p.post(), k.grava);
        if (k.grava) {
            EXPECT_EQ(mensagens(), QStringList{});
        } else {
            EXPECT_EQ(mensagens(), QStringList{Simultanea});
            EXPECT_EQ(p.state(), DataSetState::Edit);
            p.cancel();
        }
        if (!k.descricao) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {id}).toInt(), 0);
            continue;
        }
        EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {id}).toString(), k.descricao);
        EXPECT_EQ(Currency::fromDouble(scalar("SELECT VL_DOCUMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {id}).toDouble()),
                  reais(k.documento));
        if (k.grava) continue;
        // read again, this user's change goes through
        ASSERT_TRUE(p.refreshRecord());
        ASSERT_TRUE(p.edit());
        p["TX_DESCRICAO"].setAsString("Aluguel de junho");
        EXPECT_TRUE(p.post());
        EXPECT_EQ(mensagens(), QStringList{});
        EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {id}).toString(),
                  "Aluguel de junho");
    }
}

// The update table is declared: a sub-select in the column list does not
// turn the writes to its table, and a dataset with none writes nothing and
// says so by failing.
TEST_F(EscritasSondas, TheDeclaredTableIsWrittenAndNoneIsGuessed)
{
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Imobiliária', 31)");
    pagamento("100,00", "Aluguel", 31);
    const QString sql = "SELECT P.*, (SELECT F.TX_NOME FROM ORV_FORNECEDORES F WHERE F.ID_PLANOCONTA = P.ID_CONTA_CREDITO) "
                        "AS TX_FORNECEDOR FROM ORV_PAGAMENTOS P";
    const struct {
        const char *tabela;
        bool grava;
    } casos[] = {{"ORV_PAGAMENTOS", true}, {"", false}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tabela);
        DataSet ds(c);
        ds.setSql(sql);
        ds.setUpdateTable(k.tabela);
        ASSERT_TRUE(ds.open());
        EXPECT_EQ(ds["TX_FORNECEDOR"].asString(), "Imobiliária");
        ASSERT_TRUE(ds.edit());
        ds["TX_DESCRICAO"].setAsString(QString("Aluguel ") + k.tabela);
        EXPECT_EQ(ds.post(), k.grava);
        EXPECT_EQ(ds.state(), k.grava ? DataSetState::Browse : DataSetState::Edit);
        // written by the declared table only
        EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM ORV_PAGAMENTOS").toString(), "Aluguel ORV_PAGAMENTOS");
        EXPECT_EQ(scalar("SELECT TX_NOME FROM ORV_FORNECEDORES").toString(), "Imobiliária");
    }
}

// Under the filter of a picker that lists open titles, the settled title
// leaves the list; the rules after its post still read it, not its neighbour.
TEST_F(EscritasSondas, TheRemainderIsMadeFromThePostedTitleUnderAFilter)
{
    const int id = pagamento("100,00", "Aluguel", 31);
    pagamento("70,00", "Energia", 32);
    DataSet &p = m->tblPagamentos;
    p.setFilterText("TP_SITUACAO = 'A'");
    p.setFiltered(true);
    ASSERT_TRUE(p.locate("ID_PAGAMENTO", id));
    ASSERT_TRUE(p.edit());
    p["DT_PAGAMENTO"].setAsDate(Pagamento);
    p["VL_PAGAMENTO"].setAsCurrency(reais("60,00"));
    ASSERT_TRUE(p.post());

    const int resto = scalar("SELECT MAX(ID_PAGAMENTO) FROM ORV_PAGAMENTOS").toInt();
    EXPECT_EQ(scalar("SELECT ID_CONTA_CREDITO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {resto}).toInt(), 31);
    EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {resto}).toString(),
              "Pgtº.Parc. - Aluguel");
    EXPECT_EQ(scalar("SELECT VL_DOCUMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {resto}).toDouble(), 40.0);
    // the filter hid the settled title once the rules had run
    EXPECT_FALSE(p.locate("ID_PAGAMENTO", id));
    EXPECT_TRUE(p.locate("ID_PAGAMENTO", resto));
}

// The card-fee payable of a receivable is settled with it whatever the
// pickers' filters hide: the receivable's list and the payables' list.
TEST_F(EscritasSondas, TheFeePayableIsSettledUnderThePickersFilters)
{
    const int titulo = recebimento("200,00", "Venda no cartão");
    recebimento("80,00", "Outra venda");
    const int taxa = pagamento("6,00", "Taxa do cartão", 31);
    exec("UPDATE ORV_PAGAMENTOS SET ID_RECEBIMENTO = ? WHERE ID_PAGAMENTO = ?", {titulo, taxa});
    DataSet &r = m->tblRecebimentos;
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.refresh());
    p.setFilterText("ID_CONTA_CREDITO = 99");
    p.setFiltered(true);
    r.setFilterText("TP_SITUACAO = 'A'");
    r.setFiltered(true);

    ASSERT_TRUE(r.locate("ID_RECEBIMENTO", titulo));
    ASSERT_TRUE(r.edit());
    r["DT_RECEBIMENTO"].setAsDate(Pagamento);
    r["VL_RECEBIMENTO"].setAsCurrency(reais("200,00"));
    ASSERT_TRUE(r.post());
    EXPECT_EQ(scalar("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {titulo}).toString(), "B");
    EXPECT_EQ(scalar("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {taxa}).toString(), "B");
    EXPECT_EQ(scalar("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {taxa}).toDouble(), 6.0);
    EXPECT_EQ(scalar("SELECT DT_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {taxa}).toDate(), Pagamento);
}

// A remainder the database refuses fails the settlement: the settled title is
// back as it was, nothing owed is lost, and posting again once the cause is
// gone settles it with its remainder.
TEST_F(EscritasSondas, ARefusedRemainderLeavesTheTitleAsItWas)
{
    const int id = pagamento("100,00", "Aluguel", 31);
    exec("UPDATE ORV_PAGAMENTOS SET TP_LANCAMENTO = 'SCP', ID_LANCAMENTO = 501");
    exec("CREATE UNIQUE INDEX UQ_PAGAMENTOS_ORIGEM ON ORV_PAGAMENTOS (TP_LANCAMENTO, ID_LANCAMENTO)");
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.refresh());
    ASSERT_TRUE(p.locate("ID_PAGAMENTO", id));
    ASSERT_TRUE(p.edit());
    p["DT_PAGAMENTO"].setAsDate(Pagamento);
    p["VL_PAGAMENTO"].setAsCurrency(reais("60,00"));
    EXPECT_FALSE(p.post());
    EXPECT_EQ(mensagens(), QStringList{"Não é possível confirmar um registro duplicado. Clique OK para continuar"});
    EXPECT_EQ(p.state(), DataSetState::Edit);
    EXPECT_EQ(p["VL_DOCUMENTO"].asCurrency(), reais("100,00")) << "the row as the user left it";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 1);
    EXPECT_EQ(scalar("SELECT CAST(VL_DOCUMENTO AS NUMERIC(9, 2)) || '|' || TP_SITUACAO || '|' || TX_DESCRICAO || '|' || "
                     "CAST(COALESCE(VL_PAGAMENTO, -1) AS NUMERIC(9, 2)) FROM ORV_PAGAMENTOS")
                  .toString(),
              "100.00|A|Aluguel|-1.00");

    exec("DROP INDEX UQ_PAGAMENTOS_ORIGEM");
    ASSERT_TRUE(p.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 2);
    EXPECT_EQ(scalar("SELECT SUM(VL_DOCUMENTO) FROM ORV_PAGAMENTOS").toDouble(), 100.0);
}

// A receivable settled in part whose remainder is refused: likewise.
TEST_F(EscritasSondas, ARefusedReceivableRemainderKeepsWhatIsOwed)
{
    const int id = recebimento("200,00", "Venda");
    // the remainder takes the settled title's origin: a unique origin refuses it
    exec("CREATE UNIQUE INDEX UQ_RECEBIMENTOS_ORIGEM ON ORV_RECEBIMENTOS (TP_LANCAMENTO, ID_LANCAMENTO)");
    DataSet &r = m->tblRecebimentos;
    ASSERT_TRUE(r.locate("ID_RECEBIMENTO", id));
    ASSERT_TRUE(r.edit());
    m->BaixaParcial = "S";
    m->ValorRestante = reais("50,00");
    r["VL_DOCUMENTO"].setAsCurrency(reais("150,00"));
    r["DT_RECEBIMENTO"].setAsDate(Pagamento);
    r["VL_RECEBIMENTO"].setAsCurrency(reais("150,00"));
    EXPECT_FALSE(r.post());
    EXPECT_EQ(mensagens(), QStringList{"Não é possível confirmar um registro duplicado. Clique OK para continuar"});
    EXPECT_EQ(r.state(), DataSetState::Edit);
    EXPECT_EQ(m->BaixaParcial, "S") << "posting again makes the remainder again";
    EXPECT_EQ(scalar("SELECT CAST(VL_DOCUMENTO AS NUMERIC(9, 2)) || '|' || TP_SITUACAO || '|' || "
                     "CAST(COALESCE(VL_RECEBIMENTO, -1) AS NUMERIC(9, 2)) FROM ORV_RECEBIMENTOS")
                  .toString(),
              "200.00|A|-1.00");
}

// A cash sheet whose balance the account refuses is not written either.
TEST_F(EscritasSondas, ARefusedBalanceFailsTheSheet)
{
    garantirConta(51);
    exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'Caixa', 51)");
    exec("ALTER TABLE ORV_CONTASCAIXA ADD CONSTRAINT CK_SALDO_LIMITE CHECK (VL_SALDO IS NULL OR VL_SALDO < 1000)");
    DataSet &contas = m->tblContasCaixa;
    ASSERT_TRUE(contas.open());
    DataSet &caixa = m->tblCaixa;
    ASSERT_TRUE(caixa.open());
    const struct {
        const char *saldo;
        bool grava;
    } casos[] = {{"5000,00", false}, {"500,00", true}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.saldo);
        if (!caixa.isEditing()) {
            ASSERT_TRUE(caixa.append());
        }
        caixa["DT_MOVIMENTO"].setAsDate(Pagamento);
        caixa["VL_SALDO_ATUAL"].setAsCurrency(reais(k.saldo));
        EXPECT_EQ(caixa.post(), k.grava);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CAIXA").toInt(), k.grava ? 1 : 0);
        EXPECT_EQ(scalar("SELECT COALESCE(VL_SALDO, -1) FROM ORV_CONTASCAIXA").toDouble(), k.grava ? 500.0 : -1.0);
        if (!k.grava) {
            EXPECT_EQ(caixa.state(), DataSetState::Insert);
            EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
            c->defaultHandler().errors.clear();
        }
    }
}

// A key counter the database refuses stops the insert: no row with key 0.
TEST_F(EscritasSondas, AKeyThatCannotBeDrawnStopsTheInsert)
{
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.open());
    exec("ALTER TABLE SIS_CODIGOS ADD CONSTRAINT CK_SEM_CHAVES CHECK (ID_CODIGO < 0)");
    EXPECT_FALSE(p.append());
    EXPECT_EQ(p.state(), DataSetState::Browse);
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
}

// A numbering that holds something else than a number is not restarted.
TEST_F(EscritasSondas, ANonNumericCounterIsRefusedWithAMessage)
{
    RecordingResponder respostas;
    ScopedDialogResponder escopo(respostas);
    exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, TP_AUTOMATICO, CD_NUMERACAO) VALUES ('ORV_CLIENTES', 'S', 'A12')");
    bool ok = true;
    EXPECT_EQ(Chaves::GerarNumeracao(*c, "ORV_CLIENTES", 7, &ok), "");
    EXPECT_FALSE(ok);
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().text,
              "A numeração automática de ORV_CLIENTES não contém um número (\"A12\").\r\r"
              "Corrija o número atual na tabela de numeração para continuar.");
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO").toString(), "A12");

    // a new client is not saved without its code
    DataSet &cl = m->tblClientes;
    ASSERT_TRUE(cl.open());
    ASSERT_TRUE(cl.append());
    cl["TX_NOME"].setAsString("Cliente");
    EXPECT_FALSE(cl.post());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), 0);
    cl.cancel();
}

// A post from inside before-post that failed is not written again by the
// post that called it.
TEST_F(EscritasSondas, ARepostThatFailedIsNotWrittenAgain)
{
    exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'Um')");
    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_GRUPOS");
    ds.setUpdateTable("SIS_GRUPOS");
    bool dentro = false;
    ds.beforePost = [&](DataSet &d) {
        if (dentro) return;
        dentro = true;
        d.post();
        dentro = false;
    };
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.append());
    ds["ID_GRUPO"].setAsInteger(1);
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u) << "one write, one error";
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    c->defaultHandler().errors.clear();
}

// Changing the filter or its function posts the pending edit first; a filter
// that keeps nothing leaves no current row; dates compare as dates.
TEST_F(EscritasSondas, FiltersPostThePendingEditAndCompareDates)
{
    const int a = pagamento("10,00", "Janeiro", 31);
    const int b = pagamento("20,00", "Fevereiro", 31);
    exec("UPDATE ORV_PAGAMENTOS SET DT_VENCIMENTO = ? WHERE ID_PAGAMENTO = ?", {QDateTime(QDate(2024, 1, 20), QTime()), a});
    exec("UPDATE ORV_PAGAMENTOS SET DT_VENCIMENTO = ? WHERE ID_PAGAMENTO = ?", {QDateTime(QDate(2024, 2, 3), QTime()), b});
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.refresh());
    p.setFilterText("TP_SITUACAO = 'A'");
    p.setFiltered(true);

    const struct {
        const char *como;
        std::function<void()> trocar;
    } trocas[] = {
        {"text", [&] { p.setFilterText("DT_VENCIMENTO >= '15/01/2024'"); }},
        {"function", [&] { p.setFilterFunction([](DataSet &d) { return d["VL_DOCUMENTO"].asCurrency() > Currency(); }); }},
    };
    for (const auto &t : trocas) {
        SCOPED_TRACE(t.como);
        ASSERT_TRUE(p.locate("ID_PAGAMENTO", a));
        ASSERT_TRUE(p.edit());
        p["TX_DESCRICAO"].setAsString(QString("Janeiro ") + t.como);
        t.trocar();
        EXPECT_EQ(p.state(), DataSetState::Browse);
        EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {a}).toString(),
                  QString("Janeiro ") + t.como);
    }

    // 03/02/2024 is after 15/01/2024 though its text sorts before it
    p.setFilterText("DT_VENCIMENTO >= '15/01/2024'");
    EXPECT_EQ(p.recordCount(), 2);
    p.setFilterText("DT_VENCIMENTO > '25/01/2024'");
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p["ID_PAGAMENTO"].asInteger(), b);

    p.setFilterText("DT_VENCIMENTO > '01/01/2030'");
    EXPECT_EQ(p.recordCount(), 0);
    EXPECT_EQ(p.recNo(), -1);
    EXPECT_TRUE(p.bof() && p.eof());
    EXPECT_TRUE(p["ID_PAGAMENTO"].isNull());
    p.setFiltered(false);
}

// An exception other than the silent abort, thrown while calculated fields
// are computed or the filter tests a row, leaves no stale row context behind.
TEST_F(EscritasSondas, AnExceptionInCalculatedFieldsOrTheFilterLeavesNoStaleRow)
{
    exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'Um')");
    exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (2, 'Dois')");
    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    ds.setUpdateTable("SIS_GRUPOS");
    ds.addCalculatedField("TX_CALCULO", QMetaType(QMetaType::QString), 20);
    bool falhar = false;
    ds.onCalcFields = [&](DataSet &d) {
        if (falhar) throw std::runtime_error("cálculo");
        d["TX_CALCULO"].setAsString(d["TX_DESCRICAO"].asString());
    };
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.edit());
    falhar = true;
    EXPECT_THROW(ds["TX_DESCRICAO"].setAsString("Um mudado"), std::runtime_error);
    falhar = false;
    ds["TX_DESCRICAO"].setAsString("Um de novo");
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "Um de novo");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), "Um de novo");

    ds.setFilterFunction([](DataSet &d) {
        if (d["ID_GRUPO"].asInteger() == 2) throw std::runtime_error("filtro");
        return true;
    });
    EXPECT_THROW(ds.setFiltered(true), std::runtime_error);
    ds.setFilterFunction({});
    ASSERT_TRUE(ds.first());
    ASSERT_TRUE(ds.edit());
    ds["TX_DESCRICAO"].setAsString("Um outra vez");
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "Um outra vez");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), "Um outra vez");
}

// The silent abort in before-cancel keeps the edit.
TEST_F(EscritasSondas, TheSilentAbortInBeforeCancelKeepsTheEdit)
{
    pagamento("10,00", "Aluguel", 31);
    DataSet &p = m->tblPagamentos;
    ASSERT_TRUE(p.edit());
    p["TX_DESCRICAO"].setAsString("Mudado");
    auto antes = p.beforeCancel;
    p.beforeCancel = [](DataSet &) { Abort(); };
    p.cancel();
    EXPECT_EQ(p.state(), DataSetState::Edit);
    EXPECT_EQ(p["TX_DESCRICAO"].asString(), "Mudado");
    p.beforeCancel = antes;
    p.cancel();
    EXPECT_EQ(p["TX_DESCRICAO"].asString(), "Aluguel");
}

// The incremental search fetches only as far as the row it finds.
TEST_F(EscritasSondas, IncrementalSearchFetchesOnlyAsFarAsTheMatch)
{
    exec("EXECUTE BLOCK AS DECLARE I INT = 1; BEGIN WHILE (I <= 400) DO BEGIN "
         "INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (:I, 'GRUPO ' || LPAD(CAST(:I AS VARCHAR(3)), 3, '0')); I = I + 1; END END");
    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_GRUPOS ORDER BY TX_DESCRICAO");
    ASSERT_TRUE(ds.open());
    IncrementalSearch busca;
    busca.setDataSource(&ds, "TX_DESCRICAO");
    EXPECT_TRUE(busca.search("grupo 07"));
    EXPECT_EQ(ds["ID_GRUPO"].asInteger(), 70);
    EXPECT_FALSE(ds.allFetched());
    EXPECT_LT(ds.fetchedCount(), 400);
    EXPECT_FALSE(busca.search("grupo 9"));
    EXPECT_TRUE(ds.allFetched()) << "a text that is not there reads to the end";
}

// The day views take every title and transfer of the day, whatever time was
// stored with its date.
TEST_F(EscritasSondas, DayViewsTakeTheWholeDay)
{
    garantirConta(51);
    exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'Caixa', 51)");
    exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, DT_MOVIMENTO) VALUES (1, 1, ?)",
         {QDateTime(Pagamento, QTime())});
    const QDateTime comHora(Pagamento, QTime(10, 30));
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DEBITO, DT_PAGAMENTO, VL_PAGAMENTO) VALUES (1, 51, ?, 5)",
         {comHora});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DEBITO, DT_PAGAMENTO, VL_PAGAMENTO) VALUES (2, 51, ?, 5)",
         {comHora.addDays(1)});
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, DT_RECEBIMENTO, VL_RECEBIMENTO) VALUES (1, 51, ?, 7)",
         {comHora});
    exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_DEBITO, DT_TRANSFERENCIA, VL_TRANSFERENCIA) "
         "VALUES (1, 51, ?, 9)",
         {comHora});
    ASSERT_TRUE(m->tblContasCaixa.open());
    ASSERT_TRUE(m->tblCaixa.open());
    for (DataSet *d : {&m->tblCaixaPagamentos, &m->tblCaixaRecebimentos, &m->tblCaixaTransferencias}) {
        SCOPED_TRACE(d->name().toStdString());
        ASSERT_TRUE(d->open());
        EXPECT_EQ(d->recordCount(), 1);
    }
}

// An owner whose chart row cannot be deleted is not deleted either; a chart
// row whose owner cannot be written is not saved.
TEST_F(EscritasSondas, OwnerAndChartRowAreWrittenAndDeletedTogether)
{
    exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA) VALUES (31, '2.1.1', 'Gráfica', 'A')");
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Gráfica', 31)");
    exec("CREATE EXCEPTION SEM_EXCLUIR 'a conta fica'");
    exec("CREATE TRIGGER PLANO_FICA FOR ORV_PLANOCONTAS BEFORE DELETE AS BEGIN EXCEPTION SEM_EXCLUIR; END");
    DataSet &f = m->tblFornecedores;
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.locate("ID_FORNECEDOR", 1));
    EXPECT_FALSE(f.deleteRecord());
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_FORNECEDORES").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PLANOCONTAS").toInt(), 1);
    EXPECT_TRUE(f.locate("ID_FORNECEDOR", 1)) << "the supplier stays in the list";

    // the chart window renames the supplier; the supplier's table refuses
    exec("CREATE EXCEPTION SEM_RENOMEAR 'o nome fica'");
    exec("CREATE TRIGGER NOME_FICA FOR ORV_FORNECEDORES BEFORE UPDATE AS BEGIN EXCEPTION SEM_RENOMEAR; END");
    exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_FORNECEDORES) VALUES (1, '2.1')");
    m->ContextoEdicao = "P";
    DataSet &pc = m->tblPlanoContas;
    ASSERT_TRUE(pc.open());
    ASSERT_TRUE(pc.locate("ID_PLANOCONTA", 31));
    ASSERT_TRUE(pc.edit());
    pc["TX_TITULO"].setAsString("Gráfica Nova");
    EXPECT_FALSE(pc.post());
    EXPECT_EQ(pc.state(), DataSetState::Edit);
    EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
    c->defaultHandler().errors.clear();
    EXPECT_EQ(scalar("SELECT TX_TITULO FROM ORV_PLANOCONTAS").toString(), "Gráfica");
    pc.cancel();
    m->ContextoEdicao.clear();
}

// A settled title reopened by its own post (the settlement date and amount
// emptied) loses the booking date the settlement wrote, so no cash or bank
// day lists it; a title never settled keeps a booking date it was given, and
// one only corrected keeps its settlement.
TEST_F(EscritasSondas, ATitleReopenedByItsPostLeavesEveryDay)
{
    const struct {
        const char *caso;
        bool pagamento;
        const char *dataBaixa, *valorBaixa, *dataLancamento, *contaLancamento;
    } casos[] = {
        {"payable", true, "DT_PAGAMENTO", "VL_PAGAMENTO", "DT_DEBITO", "ID_CONTA_DEBITO"},
        {"receivable", false, "DT_RECEBIMENTO", "VL_RECEBIMENTO", "DT_CREDITO", "ID_CONTA_CREDITO"},
    };
    garantirConta(51);
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        const int id = k.pagamento ? pagamento("100,00", "Aluguel", 31) : recebimento("100,00", "Venda");
        DataSet &d = k.pagamento ? m->tblPagamentos : m->tblRecebimentos;
        const auto situacao = [&] {
            return scalar(QStringLiteral("SELECT TP_SITUACAO || ';' || COALESCE(CAST(%1 AS DATE), '-') || ';' || "
                                         "COALESCE(%4, '-') FROM %2 WHERE %3 = ?")
                              .arg(QLatin1String(k.dataLancamento),
                                   QLatin1String(k.pagamento ? "ORV_PAGAMENTOS" : "ORV_RECEBIMENTOS"),
                                   QLatin1String(k.pagamento ? "ID_PAGAMENTO" : "ID_RECEBIMENTO"),
                                   QLatin1String(k.contaLancamento)),
                          {id})
                .toString();
        };
        // settled on 08/05
        ASSERT_TRUE(d.edit());
        d[k.dataBaixa].setAsDate(Pagamento);
        d[k.valorBaixa].setAsCurrency(reais("100,00"));
        d[k.dataLancamento].setAsDate(Pagamento);
        d[k.contaLancamento].setAsInteger(51);
        ASSERT_TRUE(d.post());
        ASSERT_EQ(situacao(), "B;2024-05-08;51");
        // corrected, still settled: the booking date stays
        ASSERT_TRUE(d.edit());
        d["TX_DESCRICAO"].setAsString("Corrigido");
        ASSERT_TRUE(d.post());
        EXPECT_EQ(situacao(), "B;2024-05-08;51");
        // reopened: date and amount emptied; the account goes with them
        ASSERT_TRUE(d.edit());
        d[k.dataBaixa].clear();
        d[k.valorBaixa].clear();
        ASSERT_TRUE(d.post());
        EXPECT_EQ(situacao(), "A;-;-");
        // an open title given a booking date keeps it
        ASSERT_TRUE(d.edit());
        d[k.dataLancamento].setAsDate(Pagamento);
        ASSERT_TRUE(d.post());
        EXPECT_EQ(situacao(), "A;2024-05-08;-");
    }
}
