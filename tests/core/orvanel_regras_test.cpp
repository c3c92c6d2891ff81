// Keys and defaults of the code tables, cheque numbers, term bounds and the
// balance a cash or bank sheet leaves on its account.
#include "OrvanelTeste.h"
#include "db/Query.h"
#include <set>

namespace {
// Every date and stamp this file checks is compared with this moment, so changing it moves the
// expected issue, due and update values together.
const QDateTime AgoraRegras(QDate(2024, 5, 10), QTime(11, 0, 0));
}

// Fixture for the code-table rules; its module writes with user 9 and with the moment above as its
// current time.
class RegrasTest : public OrvanelTeste {
protected:
    // The 9 given here comes back as ID_USUARIO in CodeTablesTakeAKeyAndStartActive, both on the
    // code tables and on the remittance.
    RegrasTest() : OrvanelTeste(AgoraRegras, 9) {}
    // Accounts 40 and 50 are the ones the bank accounts and the transfer below point to; the
    // transfer test expects 40 as its debit account.
    void AntesDoModulo() override { contasPlano({40, 50}); }

    // A new cheque of the current bank account, posted.
    static QString novoCheque(TdtmOrvanel &modulo, const QString &digitado = {})
    {
        // Opens the cheques only when closed, so repeated calls keep appending to one open set.
        // The new cheque goes to whatever bank account is current, and the number returned is read
        // after post, so it is the one the module kept.
        DataSet &ch = modulo.tblCheques;
        if (!ch.isActive()) {
            EXPECT_TRUE(ch.open());
        }
        EXPECT_TRUE(ch.append());
        ch["VL_CHEQUE"].setAsFloat(10);
        // An empty digitado leaves CD_CHEQUE blank, so the number is drawn from the account; a
        // typed one shows whether the account's numbering keeps it.
        if (!digitado.isEmpty()) ch["CD_CHEQUE"].setAsString(digitado);
        EXPECT_TRUE(ch.post());
        return ch["CD_CHEQUE"].asString();
    }
};

TEST_F(RegrasTest, ChequesTakeTheAccountsNextNumber)
{
    // Each case gives the numbering type, the account's counter before, the typed number, the
    // expected cheque number and the expected counter after. For example, "000120" gives "000121"
    // and keeps six digits, "999999" grows to "1000000", and an empty or non-numeric counter
    // restarts at "000001". Under "A" a typed number is ignored. Under "M", typed "555" is kept
    // and the counter stays "000120".
    const struct { const char *numeracao, *atual, *digitado, *cheque, *conta; } casos[] = {
        {"A", "000120", "", "000121", "000121"},
        {"A", "999999", "", "1000000", "1000000"},
        {"A", "", "", "000001", "000001"},
        {"A", "12ab", "777", "000001", "000001"},
        {"M", "000120", "555", "555", "000120"},
    };
    // Each case gets its own account, keyed and described by id, so the counters of the cases
    // never mix.
    int id = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.atual);
        ++id;
        // The row is written with plain SQL, not through the set. The close and reopen below are
        // what let the bank accounts set see it before it is located.
        exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_CHEQUE, CD_CHEQUE, ID_PLANOCONTA) "
             "VALUES (?, ?, ?, ?, 40)",
             {id, QString::number(id), QString(k.numeracao), QString(k.atual)});
        DataSet &cb = m->tblContasBancarias;
        cb.close();
        ASSERT_TRUE(cb.open());
        ASSERT_TRUE(cb.locate("ID_CONTABANCARIA", id));
        EXPECT_EQ(novoCheque(*m, k.digitado), k.cheque);
        // The counter must move both in the table and on the open account row. Checking only one
        // would miss a module that updates just one of them.
        EXPECT_EQ(scalar("SELECT CD_CHEQUE FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = ?", {id}).toString(), k.conta);
        EXPECT_EQ(cb["CD_CHEQUE"].asString(), k.conta); // the account on screen holds it too
        EXPECT_EQ(m->tblCheques["ID_CONTABANCARIA"].asInteger(), id);
    }
    // editing a cheque draws no number
    DataSet &ch = m->tblCheques;
    // The current cheque is the last case's, typed as "555" under "M". Posting an edit must leave
    // its number as typed.
    ASSERT_TRUE(ch.edit());
    ch["TX_NOMINAL"].setAsString("Fulano");
    ASSERT_TRUE(ch.post());
    EXPECT_EQ(ch["CD_CHEQUE"].asString(), "555");
}

// Two computers writing cheques of one account in turn: each reads the
// counter from the database, never from the row it has on screen.
TEST_F(RegrasTest, TwoComputersNeverPrintTheSameChequeNumber)
{
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_CHEQUE, CD_CHEQUE) VALUES (1, 'BB', 'A', '000120')");
    // A second module on its own connection works on the same account. Both open the account list
    // before any cheque, so each holds a stale copy of the counter.
    auto outraConexao = db.openAnother();
    TdtmOrvanel outro(*outraConexao, [] { return 2; });
    for (TdtmOrvanel *modulo : {m.get(), &outro})
        ASSERT_TRUE(modulo->tblContasBancarias.open());
    std::set<QString> numeros;
    // The two modules alternate for 20 rounds, giving 40 cheques. Because the counter started at
    // "000120", the numbers must run from "000121" to "000160" with no repeat.
    for (int i = 0; i < 20; ++i) {
        numeros.insert(novoCheque(*m));
        numeros.insert(novoCheque(outro));
    }
    // The set drops duplicates, so a size of 40 means no number was issued twice.
    EXPECT_EQ(numeros.size(), 40u);
    EXPECT_EQ(*numeros.begin(), "000121");
    EXPECT_EQ(*numeros.rbegin(), "000160");
    EXPECT_EQ(scalar("SELECT CD_CHEQUE FROM ORV_CONTASBANCARIAS").toString(), "000160");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT CD_CHEQUE) FROM ORV_CHEQUES").toInt(), 40);
    // The second connection's handler recorded no error while both modules moved the same counter
    // row.
    EXPECT_TRUE(outraConexao->defaultHandler().errors.empty());
}

// A transfer added to a cheque still being inserted posts the cheque first
// (so it has its number) and takes the cheque's date and the account's row.
TEST_F(RegrasTest, ATransferOfANewChequePostsTheChequeFirst)
{
    // Counter "000007", so the cheque drawn below is "000008". Its account 40 becomes the
    // transfer's debit account.
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TP_CHEQUE, CD_CHEQUE, ID_PLANOCONTA) "
         "VALUES (1, 'BB', 'A', '000007', 40)");
    ASSERT_TRUE(m->tblContasBancarias.open());
    DataSet &ch = m->tblCheques;
    ASSERT_TRUE(ch.open());
    ASSERT_TRUE(m->tblChequesTransferencias.open());
    ASSERT_TRUE(ch.append());
    // A new cheque starts with situation "A", and both its issue and due dates set to today.
    EXPECT_EQ(ch["TP_SITUACAO"].asString(), "A");
    EXPECT_EQ(ch["DT_EMISSAO"].asDate(), AgoraRegras.date());
    EXPECT_EQ(ch["DT_VENCIMENTO"].asDate(), AgoraRegras.date());
    // The issue date is moved off today so the transfer's date check below can only pass if the
    // date comes from the cheque.
    ch["DT_EMISSAO"].setAsDate(QDate(2024, 5, 3));
    ch["VL_CHEQUE"].setAsFloat(80);
    DataSet &t = m->tblChequesTransferencias;
    // Appending a transfer while the cheque is still in insert posts the cheque first. The cheque
    // is left in Edit with "000008" already stored, so the transfer has a saved cheque to point
    // to.
    ASSERT_TRUE(t.append());
    EXPECT_EQ(ch.state(), DataSetState::Edit);
    EXPECT_EQ(scalar("SELECT CD_CHEQUE FROM ORV_CHEQUES").toString(), "000008");
    EXPECT_GT(t["ID_TRANSFERENCIA"].asInteger(), 0);
    EXPECT_EQ(t["ID_CHEQUE"].asInteger(), ch["ID_CHEQUE"].asInteger());
    EXPECT_EQ(t["DT_TRANSFERENCIA"].asDate(), QDate(2024, 5, 3));
    // 40 is the current bank account's ID_PLANOCONTA, copied into the debit side.
    EXPECT_EQ(t["ID_CONTA_DEBITO"].asInteger(), 40);
    t["ID_CONTA_CREDITO"].setAsInteger(50);
    t["VL_TRANSFERENCIA"].setAsFloat(80);
    ASSERT_TRUE(t.post());
    // Posting the cheque again from Edit must not draw a second number, which would have been
    // "000009".
    ASSERT_TRUE(ch.post());
    EXPECT_EQ(scalar("SELECT CD_CHEQUE FROM ORV_CHEQUES").toString(), "000008"); // numbered once
    EXPECT_EQ(scalar("SELECT CD_CHEQUE FROM ORV_CONTASBANCARIAS").toString(), "000008");
}

TEST_F(RegrasTest, TermsAreKeptWithinTheirBounds)
{
    // Each case holds a member pointer to a term table, the field, the typed value and the value
    // stored after post. The rows show the bounds: payment instalments 1 to 12, receipt
    // instalments 0 to 12, a first term not below 0, and a fixed day 1 to 31.
    const struct { DataSet TdtmOrvanel::*prazos; const char *campo; int digitado, gravado; } casos[] = {
        {&TdtmOrvanel::tblPrazosPagamentoParc, "NR_PARCELAS", 15, 12},
        {&TdtmOrvanel::tblPrazosPagamentoParc, "NR_PARCELAS", 0, 1},
        {&TdtmOrvanel::tblPrazosPagamentoParc, "NR_PARCELAS", -3, 1},
        {&TdtmOrvanel::tblPrazosPagamentoParc, "NR_PARCELAS", 6, 6},
        {&TdtmOrvanel::tblPrazosPagamentoParc, "NR_PRAZO_1", -5, 0},
        {&TdtmOrvanel::tblPrazosRecebimentoParc, "NR_PARCELAS", 15, 12},
        {&TdtmOrvanel::tblPrazosRecebimentoParc, "NR_PARCELAS", 0, 0},
        {&TdtmOrvanel::tblPrazosRecebimentoParc, "NR_PARCELAS", -3, 0},
        {&TdtmOrvanel::tblPrazosRecebimentoParc, "NR_PRAZO_1", -1, 0},
        {&TdtmOrvanel::tblPrazosPagamentoFixo, "NR_DIA", 0, 1},
        {&TdtmOrvanel::tblPrazosPagamentoFixo, "NR_DIA", 32, 31},
        {&TdtmOrvanel::tblPrazosPagamentoFixo, "NR_DIA", 31, 31},
        {&TdtmOrvanel::tblPrazosRecebimentoFixo, "NR_DIA", -4, 1},
        {&TdtmOrvanel::tblPrazosRecebimentoFixo, "NR_DIA", 45, 31},
    };
    for (const auto &k : casos) {
        // The member pointer is applied to the module, so one loop covers all four term tables.
        DataSet &p = (*m).*k.prazos;
        SCOPED_TRACE(p.name().toStdString() + " " + k.campo + " " + std::to_string(k.digitado));
        if (!p.isActive()) {
            ASSERT_TRUE(p.open());
        }
        ASSERT_TRUE(p.append());
        p["TX_DESCRICAO"].setAsString("Prazo");
        p[k.campo].setAsInteger(k.digitado);
        ASSERT_TRUE(p.post());
        // Each case deletes its row afterwards, so the table holds one row and the unfiltered
        // SELECT reads the one just posted.
        EXPECT_EQ(scalar(QString("SELECT %1 FROM %2").arg(k.campo, p.updateTable())).toInt(), k.gravado);
        exec("DELETE FROM " + p.updateTable());
    }
    // defaults of a new term
    ASSERT_TRUE(m->tblPrazosRecebimentoParc.append());
    // Although a receipt term may store 0 instalments, a new one starts with TP_PRAZO "P", one
    // instalment and a first term of 1.
    EXPECT_EQ(m->tblPrazosRecebimentoParc["TP_PRAZO"].asString(), "P");
    EXPECT_EQ(m->tblPrazosRecebimentoParc["NR_PARCELAS"].asInteger(), 1);
    EXPECT_EQ(m->tblPrazosRecebimentoParc["NR_PRAZO_1"].asInteger(), 1);
    // Cancelled so the defaults are only read and nothing is written.
    m->tblPrazosRecebimentoParc.cancel();
    ASSERT_TRUE(m->tblPrazosPagamentoFixo.append());
    // A new fixed term starts with TP_PRAZO "F" and situation "A".
    EXPECT_EQ(m->tblPrazosPagamentoFixo["TP_PRAZO"].asString(), "F");
    EXPECT_EQ(m->tblPrazosPagamentoFixo["TP_SITUACAO"].asString(), "A");
    m->tblPrazosPagamentoFixo.cancel();
}

// The account keeps the balance of its latest sheet: posting an older day
// again does not move it back.
TEST_F(RegrasTest, SheetsLeaveTheirBalanceOnTheAccount)
{
    // The cash account uses plan account 50. The bank account uses 60 and has an available balance
    // of 77, which sheet posting must leave alone.
    exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'Caixa', 50)");
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, VL_SALDO_DISPONIVEL) "
         "VALUES (1, 'BB', 60, 77)");
    // Each type gives the account set, the sheet set, the account table, the balance column
    // written there, and the sheet's column that links it to its account.
    const struct { DataSet TdtmOrvanel::*contas, TdtmOrvanel::*folhas; const char *tabela, *saldo, *conta; } tipos[] = {
        {&TdtmOrvanel::tblContasCaixa, &TdtmOrvanel::tblCaixa, "ORV_CONTASCAIXA", "VL_SALDO", "ID_CONTACAIXA"},
        {&TdtmOrvanel::tblContasBancarias, &TdtmOrvanel::tblBancario, "ORV_CONTASBANCARIAS", "VL_SALDO_BANCARIO",
         "ID_CONTABANCARIA"},
    };
    // Sheets are posted in this order: day, closing balance, the balance the account then holds,
    // and that balance's day. Day 10 at 500 sets 500. The older day 8 at 300 leaves 500. Day 10
    // again at 550 replaces it with 550. Day 13 at 20 moves the account to 20 on the 13th.
    const struct { int dia; double saldo; double fica; int diaFica; } folhas[] = {
        {10, 500, 500, 10}, {8, 300, 500, 10}, {10, 550, 550, 10}, {13, 20, 20, 13}};
    for (const auto &tipo : tipos) {
        SCOPED_TRACE(tipo.tabela);
        DataSet &contas = (*m).*tipo.contas;
        DataSet &folha = (*m).*tipo.folhas;
        ASSERT_TRUE(contas.open());
        ASSERT_TRUE(folha.open());
        for (const auto &f : folhas) {
            SCOPED_TRACE(f.dia);
            const QDate dia(2024, 5, f.dia);
            // Sheet dates are found as midnight datetimes. The third case therefore edits the
            // day-10 sheet instead of adding a second one.
            if (folha.locate("DT_MOVIMENTO", QDateTime(dia, QTime(0, 0)))) {
                ASSERT_TRUE(folha.edit());
            } else {
                ASSERT_TRUE(folha.append());
                EXPECT_EQ(folha["TP_SITUACAO"].asString(), "A");
                folha["DT_MOVIMENTO"].setAsDate(dia);
            }
            folha["VL_SALDO_ATUAL"].setAsFloat(f.saldo);
            ASSERT_TRUE(folha.post());
            // The open account row already shows the new balance right after the sheet posts, with
            // no refresh in between.
            EXPECT_EQ(contas[tipo.saldo].asFloat(), f.fica);
            EXPECT_EQ(contas["DT_SALDO"].asDate(), QDate(2024, 5, f.diaFica));
            EXPECT_EQ(scalar(QString("SELECT %1 FROM %2").arg(tipo.saldo, tipo.tabela)).toDouble(), f.fica);
        }
        EXPECT_GT(folha["ID_MOVIMENTO"].asInteger(), 0);
        // Each type has only account 1, and every sheet posted above was tied to it.
        EXPECT_EQ(folha[tipo.conta].asInteger(), 1);
    }
    // Bank sheets write VL_SALDO_BANCARIO only, so the available balance keeps its 77.
    EXPECT_EQ(scalar("SELECT VL_SALDO_DISPONIVEL FROM ORV_CONTASBANCARIAS").toDouble(), 77);
}

TEST_F(RegrasTest, CodeTablesTakeAKeyAndStartActive)
{
    // Each case gives the table, its key, and whether a new row starts with TP_SITUACAO "A".
    const struct { DataSet TdtmOrvanel::*tabela; const char *chave; bool ativo; } casos[] = {
        {&TdtmOrvanel::tblFormasPagamento, "ID_FORMAPAGAMENTO", true},
        {&TdtmOrvanel::tblFormasRecebimento, "ID_FORMARECEBIMENTO", true},
        {&TdtmOrvanel::tblTiposDocumentos, "ID_TIPODOCUMENTO", true},
        {&TdtmOrvanel::tblTiposPagamento, "ID_TIPOPAGAMENTO", true},
        {&TdtmOrvanel::tblTiposRecebimento, "ID_TIPORECEBIMENTO", true},
        {&TdtmOrvanel::tblIndices, "ID_INDICE", true},
        {&TdtmOrvanel::tblFinanciamentos, "ID_FINANCIAMENTO", true},
        {&TdtmOrvanel::tblMensagens, "ID_MENSAGEM", false},
        {&TdtmOrvanel::tblAlineas, "ID_ALINEA", false},
        {&TdtmOrvanel::tblTransferencias, "ID_TRANSFERENCIA", false},
        {&TdtmOrvanel::tblConfiguracao, "ID_CONFIGURACAO", false},
    };
    for (const auto &k : casos) {
        DataSet &d = (*m).*k.tabela;
        SCOPED_TRACE(d.name().toStdString());
        ASSERT_TRUE(d.open());
        ASSERT_TRUE(d.append());
        // Every table starts empty, so the first key handed out is 1.
        EXPECT_EQ(d[k.chave].asInteger(), 1);
        // Tables without TP_SITUACAO compare as empty text, just like tables that have the column
        // but give it no default.
        EXPECT_EQ(d.findField("TP_SITUACAO") ? d["TP_SITUACAO"].asString() : QString(), k.ativo ? "A" : "");
        // the payment and receipt forms need a description
        if (d.findField("TX_DESCRICAO")) d["TX_DESCRICAO"].setAsString("PADRAO");
        ASSERT_TRUE(d.post());
        // Every post stamps user 9 and the fixture's moment, which makes the whole-table SELECTs
        // below exact.
        EXPECT_EQ(scalar(QString("SELECT ID_USUARIO FROM %1").arg(d.updateTable())).toInt(), 9);
        EXPECT_EQ(scalar(QString("SELECT DT_ATUALIZACAO FROM %1").arg(d.updateTable())).toDateTime(), AgoraRegras);
    }

    // a remittance: its account, user and creation time
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO) VALUES (4, 'BB')");
    // The bank account list is opened first, and the remittance takes its account from the current
    // row, 4, the only account present.
    ASSERT_TRUE(m->tblContasBancarias.open());
    ASSERT_TRUE(m->tblRemessas.open());
    ASSERT_TRUE(m->tblRemessas.append());
    ASSERT_TRUE(m->tblRemessas.post());
    // The remittance is read back directly from the table to check its key 1, account 4, user 9
    // and creation time.
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT ID_REMESSA, ID_CONTABANCARIA, ID_USUARIO, DT_CRIACAO FROM ORV_REMESSAS"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 4);
    EXPECT_EQ(q.value(2).toInt(), 9);
    EXPECT_EQ(q.value(3).toDateTime(), AgoraRegras);
}
