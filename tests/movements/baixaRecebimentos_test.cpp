// Quick settlement by document number and batch settlement of receivables:
// only open titles are settled, the quick one books a shortfall as discount,
// the batch one keeps its totals and gives the shared lists back.
#include "TitulosTeste.h"

#include "movements/movBaixaManual.h"
#include "movements/movRecebimentosBaixa.h"
#include "ui/DBLookupCombo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class BaixaRecebimentos : public TitulosTeste {
protected:
    DataSet &t() { return orvanel->tblRecebimentos; }
    QString situacao(int id)
    {
        return valor("SELECT TP_SITUACAO || ' ' || CAST(COALESCE(VL_RECEBIMENTO, 0) AS NUMERIC(18, 2)) || ' ' || "
                     "CAST(COALESCE(VL_DESCONTO, 0) AS NUMERIC(18, 2)) || ' ' || COALESCE(CAST(DT_RECEBIMENTO AS DATE), '-') "
                     "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?",
                     {id})
            .toString();
    }
};

TEST_F(BaixaRecebimentos, QuickSettlementByDocumentNumber)
{
    recebimento(1, "00077", 250, QDate(2024, 5, 20));
    recebimento(2, "00078", 250, QDate(2024, 5, 20));
    recebimento(3, "00079", 90, QDate(2024, 5, 1), 10, 90.0, "B");
    const QString sqlAntes = t().sql();
    auto *j = abrir<TmovBaixaManual>();
    EXPECT_TRUE(j->edtDataBaixa->text().remove(u'/').trimmed().isEmpty());

    // leaving the box fills the amount
    j->edtDocumento->setText(QStringLiteral("00077"));
    ASSERT_TRUE(j->VerificarDocumento());
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("250,00"));
    // no settlement date: refused
    EXPECT_FALSE(j->Baixar());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Informe a DATA DA BAIXA.")});
    EXPECT_EQ(situacao(1), "A 0.00 0.00 -");

    j->edtDataBaixa->setText(QStringLiteral("10/05/2024"));
    ASSERT_TRUE(j->Baixar());
    EXPECT_EQ(situacao(1), "B 250.00 0.00 2024-05-10");
    EXPECT_EQ(j->memSaida->toPlainText(), QStringLiteral("00077 - 250,00 - CLIENTE A"));

    // paid less: the difference is a discount and the title is settled
    j->edtDocumento->setText(QStringLiteral("00078"));
    ASSERT_TRUE(j->VerificarDocumento());
    j->edtValorRecebido->setText(QStringLiteral("240,00"));
    ASSERT_TRUE(j->Baixar());
    EXPECT_EQ(situacao(2), "B 240.00 10.00 2024-05-10");
    EXPECT_EQ(j->memSaida->toPlainText().split(u'\n').last(), QStringLiteral("00078 - 240,00 - CLIENTE A"));

    const struct {
        const char *documento, *valorRecebido;
        QString caixa;
    } casos[] = {
        {"12345", "10,00", QStringLiteral("Documento não encontrado.")},
        {"00079", "10,00", QStringLiteral("Este documento já foi BAIXADO.")},
        {"00077", "10,00", QStringLiteral("Este documento já foi BAIXADO.")},
    };
    for (const auto &c : casos) {
        respostas.clear();
        j->edtDocumento->setText(QString::fromLatin1(c.documento));
        EXPECT_FALSE(j->VerificarDocumento()) << c.documento;
        EXPECT_EQ(respostas.texts(), QStringList{c.caixa}) << c.documento;
        // "Baixar" leaves them as they are, without a second message
        j->edtValorRecebido->setText(QString::fromLatin1(c.valorRecebido));
        respostas.clear();
        EXPECT_FALSE(j->Baixar()) << c.documento;
        EXPECT_TRUE(respostas.texts().isEmpty()) << c.documento;
    }
    EXPECT_EQ(situacao(3), "B 90.00 0.00 2024-05-01");
    EXPECT_EQ(situacao(1), "B 250.00 0.00 2024-05-10");

    // of two titles with one number, the open one is settled
    recebimento(4, "00080", 60, QDate(2024, 4, 1), 10, 60.0, "B");
    recebimento(5, "00080", 70, QDate(2024, 6, 1));
    j->edtDocumento->setText(QStringLiteral("00080"));
    ASSERT_TRUE(j->VerificarDocumento());
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("70,00"));
    ASSERT_TRUE(j->Baixar());
    EXPECT_EQ(situacao(5), "B 70.00 0.00 2024-05-10");
    EXPECT_EQ(situacao(4), "B 60.00 0.00 2024-04-01");

    // a boleto's bank fee is part of what is owed: the proposal settles it
    recebimento(6, "00081", 250, QDate(2024, 6, 1));
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_TAXA = 1.5 WHERE ID_RECEBIMENTO = 6"));
    j->edtDocumento->setText(QStringLiteral("00081"));
    ASSERT_TRUE(j->VerificarDocumento());
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("251,50"));
    ASSERT_TRUE(j->Baixar());
    EXPECT_EQ(situacao(6), "B 251.50 0.00 2024-05-10");
    // the discount is only what is short of the document: paying the
    // document without the fee leaves the title open, as a short payment
    recebimento(7, "00082", 250, QDate(2024, 6, 1));
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_TAXA = 1.5 WHERE ID_RECEBIMENTO = 7"));
    j->edtDocumento->setText(QStringLiteral("00082"));
    ASSERT_TRUE(j->VerificarDocumento());
    j->edtValorRecebido->setText(QStringLiteral("250,00"));
    ASSERT_TRUE(j->Baixar());
    EXPECT_EQ(situacao(7).left(1), "A");
    EXPECT_EQ(situacao(7).mid(2), "250.00 0.00 2024-05-10");

    // an amount that cannot be read is refused
    j->edtDocumento->setText(QStringLiteral("00077"));
    j->edtValorRecebido->setText(QStringLiteral("12x"));
    respostas.clear();
    EXPECT_FALSE(j->Baixar());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Valor Recebido: '12x' não é um valor válido.")});

    fechar();
    EXPECT_EQ(t().sql(), sqlAntes);
    EXPECT_FALSE(t().isActive());
}

TEST_F(BaixaRecebimentos, BatchSettlesOnlyTheOpenRowsAndKeepsItsTotals)
{
    recebimento(1, "D1", 80, QDate(2024, 5, 20));
    recebimento(2, "D2", 120, QDate(2024, 5, 21));
    recebimento(3, "D3", 50, QDate(2024, 5, 22), 10, 50.0, "B");
    recebimento(4, "D4", 30, QDate(2024, 5, 23), 10, {}, "X");
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET DT_CREDITO = DT_RECEBIMENTO, ID_CONTA_CREDITO = 51 "
                                 "WHERE ID_RECEBIMENTO = 3"));
    orvanel->tblContasDebito.setFilterText(QStringLiteral("TP_SITUACAO = 'A'"));
    orvanel->tblContasDebito.setFiltered(true);
    auto *j = abrir<TmovRecebimentosBaixa>();
    EXPECT_EQ(j->edtDataRecebimento->text(), QStringLiteral("10/05/2024"));
    j->cmbContaCorrente->setValue(50);
    j->cmbFormaBaixa->setValue(1);
    j->cmbTipoBaixa->setValue(5);
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(t().recordCount(), 4);
    EXPECT_EQ(j->edtValorReceber->text(), QStringLiteral("230,00"));
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("50,00"));
    EXPECT_EQ(j->edtValorTotal->text(), QStringLiteral("280,00"));

    // one double click settles the open row, a second reopens it
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 1));
    ASSERT_TRUE(j->grdRecebimentosDblClick());
    EXPECT_EQ(situacao(1), "B 80.00 0.00 2024-05-10");
    EXPECT_EQ(valor("SELECT ID_CONTA_CREDITO || ' ' || ID_FORMA_CREDITO || ' ' || ID_TIPORECEBIMENTO || ' ' || "
                    "CAST(DT_CREDITO AS DATE) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(),
              "50 1 5 2024-05-10");
    EXPECT_EQ(j->edtValorReceber->text(), QStringLiteral("150,00"));
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("130,00"));
    EXPECT_EQ(t()["ID_RECEBIMENTO"].asInteger(), 1) << "the row stays current";
    ASSERT_TRUE(j->grdRecebimentosDblClick());
    EXPECT_EQ(situacao(1), "A 0.00 0.00 -");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1 AND ID_CONTA_CREDITO IS NULL "
                    "AND ID_FORMA_CREDITO IS NULL AND DT_CREDITO IS NULL").toInt(),
              1);
    // a cancelled row is left as it is
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 4));
    EXPECT_FALSE(j->grdRecebimentosDblClick());
    EXPECT_EQ(situacao(4), "X 0.00 0.00 -");

    // "&Baixar Todos": the two open rows; the settled and cancelled ones stay as they were
    j->BaixarTodos();
    EXPECT_EQ(situacao(1), "B 80.00 0.00 2024-05-10");
    EXPECT_EQ(situacao(2), "B 120.00 0.00 2024-05-10");
    EXPECT_EQ(situacao(3), "B 50.00 0.00 2024-05-22");
    EXPECT_EQ(valor("SELECT ID_CONTA_CREDITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 3").toInt(), 51);
    EXPECT_EQ(situacao(4), "X 0.00 0.00 -");
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("250,00"));
    EXPECT_EQ(j->edtValorReceber->text(), QStringLiteral("30,00"));

    // a boleto with the bank's fee is settled at what its payer owes
    recebimento(7, "D7", 40, QDate(2024, 5, 26));
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_TAXA = 1.5 WHERE ID_RECEBIMENTO = 7"));
    ASSERT_TRUE(j->Selecionar());
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 7));
    ASSERT_TRUE(j->grdRecebimentosDblClick());
    EXPECT_EQ(situacao(7), "B 41.50 0.00 2024-05-10");

    // "&Todos Abertos": only rows without a settlement date, totals of those
    recebimento(5, "D5", 100, QDate(2024, 5, 24));
    recebimento(6, "D6", -20, QDate(2024, 5, 25));
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_DESCONTO_FIXO = 5 WHERE ID_RECEBIMENTO = 5"));
    ASSERT_TRUE(j->TodosAbertos());
    EXPECT_EQ(t().recordCount(), 3);
    EXPECT_EQ(j->edtValorReceber->text(), QStringLiteral("105,00"));  // 30 + 95 - 20
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("0,00"));
    // and still after a later selection
    j->edtDocumento->setText(QStringLiteral("D6"));
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(t().recordCount(), 1);
    EXPECT_EQ(j->edtValorReceber->text(), QStringLiteral("-20,00"));

    // the client box narrows the selection unless "Todos" is ticked
    j->edtDocumento->clear();
    j->cmbCliente->setValue(11);
    j->chkTodos->setChecked(false);
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(t().recordCount(), 0);

    fechar();
    EXPECT_FALSE(t().isFiltered());
    EXPECT_FALSE(t().isActive());
    EXPECT_TRUE(orvanel->tblContasDebito.isFiltered());
    EXPECT_EQ(orvanel->tblContasDebito.filterText(), QStringLiteral("TP_SITUACAO = 'A'"));
    EXPECT_FALSE(t().fieldByName("VL_DOCUMENTO").readOnly());
}

const QString Pulados = QStringLiteral("Os títulos abaixo não foram baixados: foram alterados por outro usuário "
                                       "depois que a lista foi lida.\r\r");
const QString Simultanea = QStringLiteral("Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado.");

// What another user writes, on a second connection, to the title `id`.
struct OutroUsuario {
    const char *caso;
    const char *sql;    // with the title's key as its one parameter
    const char *motivo; // how the skipped title is named
};
const OutroUsuario OutrosUsuarios[] = {
    {"settled", "UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', DT_RECEBIMENTO = '2024-05-08', VL_RECEBIMENTO = 95, "
                "VL_DESCONTO = 5, ID_CONTA_CREDITO = 51 WHERE ID_RECEBIMENTO = ?",
     "baixado ou mudado de situação por outro usuário"},
    {"amount changed", "UPDATE ORV_RECEBIMENTOS SET VL_DOCUMENTO = 130 WHERE ID_RECEBIMENTO = ?",
     "alterado por outro usuário"},
    {"deleted", "DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", "excluído por outro usuário"},
    {"cancelled", "UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'X' WHERE ID_RECEBIMENTO = ?",
     "baixado ou mudado de situação por outro usuário"},
};

// The whole row, to see it is exactly as the other user left it.
const QString LinhaInteira = QStringLiteral(
    "SELECT TP_SITUACAO || ' ' || CAST(VL_DOCUMENTO AS NUMERIC(18, 2)) || ' ' || "
    "COALESCE(CAST(VL_RECEBIMENTO AS NUMERIC(18, 2)), '-') || ' ' || COALESCE(CAST(VL_DESCONTO AS NUMERIC(18, 2)), '-') "
    "|| ' ' || COALESCE(CAST(DT_RECEBIMENTO AS DATE), '-') || ' ' || COALESCE(ID_CONTA_CREDITO, '-') || ' ' || "
    "COALESCE(CAST(DT_CREDITO AS DATE), '-') || ' ' || COALESCE(ID_FORMA_CREDITO, '-') "
    "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?");

// The quick settlement settles the title as it was read when its number was
// checked: one another user settled, changed, deleted or cancelled since is
// left exactly as that user left it and named in a message; one saved by
// another user while it is being written is not overwritten either (the
// post's condition), and read again it shows what was saved.
TEST_F(BaixaRecebimentos, QuickSettlementLeavesWhatAnotherUserSavedSinceTheTitleWasRead)
{
    auto outro = db.openAnother();
    auto *j = abrir<TmovBaixaManual>();
    j->edtDataBaixa->setText(QStringLiteral("10/05/2024"));
    int id = 0;
    for (const OutroUsuario &k : OutrosUsuarios) {
        SCOPED_TRACE(k.caso);
        ++id;
        const QString numero = QStringLiteral("0009%1").arg(id);
        recebimento(id, qPrintable(numero), 100, QDate(2024, 5, 20));
        j->edtDocumento->setText(numero);
        ASSERT_TRUE(j->VerificarDocumento());
        EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("100,00"));
        ASSERT_TRUE(outro->exec(QString::fromUtf8(k.sql), {id}));
        const QVariant deixado = valor(LinhaInteira, {id});
        respostas.clear();
        EXPECT_FALSE(j->Baixar());
        EXPECT_EQ(respostas.texts(), QStringList{Pulados + numero + QStringLiteral(" - ") + QString::fromUtf8(k.motivo)});
        EXPECT_EQ(valor(LinhaInteira, {id}), deixado);
        EXPECT_FALSE(t().isEditing());
    }
    EXPECT_TRUE(j->memSaida->toPlainText().isEmpty());

    // saved by another user between the last reading and the write
    recebimento(9, "00099", 100, QDate(2024, 5, 20));
    bool escreveu = false;
    t().addBeforePostRule([&](DataSet &) {
        if (escreveu) return;
        escreveu = true;
        EXPECT_TRUE(outro->exec(QString::fromUtf8(OutrosUsuarios[0].sql), {9}));
    });
    j->edtDocumento->setText(QStringLiteral("00099"));
    ASSERT_TRUE(j->VerificarDocumento());
    respostas.clear();
    EXPECT_FALSE(j->Baixar());
    EXPECT_TRUE(escreveu);
    EXPECT_EQ(respostas.texts(), QStringList{Simultanea});
    EXPECT_EQ(valor(LinhaInteira, {9}).toString(), "B 100.00 95.00 5.00 2024-05-08 51 - -");
    EXPECT_FALSE(t().isEditing());
    EXPECT_TRUE(j->memSaida->toPlainText().isEmpty());
    // read again, the title shows the other user's settlement
    respostas.clear();
    EXPECT_FALSE(j->VerificarDocumento());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Este documento já foi BAIXADO.")});
    EXPECT_FALSE(j->Baixar());
    EXPECT_EQ(valor(LinhaInteira, {9}).toString(), "B 100.00 95.00 5.00 2024-05-08 51 - -");

    // a title nobody touched is settled as before
    recebimento(10, "00100", 100, QDate(2024, 5, 20));
    j->edtDocumento->setText(QStringLiteral("00100"));
    ASSERT_TRUE(j->VerificarDocumento());
    respostas.clear();
    ASSERT_TRUE(j->Baixar());
    EXPECT_TRUE(respostas.texts().isEmpty());
    EXPECT_EQ(situacao(10), "B 100.00 0.00 2024-05-10");
    EXPECT_EQ(j->memSaida->toPlainText(), QStringLiteral("00100 - 100,00 - CLIENTE A"));
}

// "&Baixar Todos" over a list read before another user settled, changed,
// deleted or cancelled some of its titles: those are left exactly as the
// other user left them and named at the end, the rest are settled.
TEST_F(BaixaRecebimentos, BatchOverAStaleListLeavesWhatAnotherUserSaved)
{
    const int intocado = int(std::size(OutrosUsuarios)) + 1;
    for (int id = 1; id < intocado; ++id)
        recebimento(id, qPrintable(QStringLiteral("D%1").arg(id)), 100, QDate(2024, 5, 20).addDays(id));
    recebimento(intocado, "D9", 60, QDate(2024, 5, 30));
    auto *j = abrir<TmovRecebimentosBaixa>();
    j->cmbContaCorrente->setValue(50);
    j->cmbFormaBaixa->setValue(1);
    ASSERT_TRUE(j->Selecionar());
    ASSERT_EQ(t().recordCount(), intocado);

    auto outro = db.openAnother();
    QStringList linhas;
    std::vector<QVariant> deixados;
    int id = 0;
    for (const OutroUsuario &k : OutrosUsuarios) {
        ++id;
        ASSERT_TRUE(outro->exec(QString::fromUtf8(k.sql), {id})) << k.caso;
        deixados.push_back(valor(LinhaInteira, {id}));
        linhas << QStringLiteral("D%1 - %2").arg(id).arg(QString::fromUtf8(k.motivo));
    }
    respostas.clear();
    j->BaixarTodos();
    EXPECT_EQ(respostas.texts(), QStringList{Pulados + linhas.join(u'\r')});
    for (id = 1; id < intocado; ++id) EXPECT_EQ(valor(LinhaInteira, {id}), deixados[size_t(id - 1)]) << OutrosUsuarios[id - 1].caso;
    EXPECT_EQ(valor(LinhaInteira, {intocado}).toString(), "B 60.00 60.00 - 2024-05-10 50 2024-05-10 1");
    fechar();
}

// A title another user saves while "&Baixar Todos" writes it (after it was
// read again) is not overwritten: the post's condition fails, the click is
// undone as a whole, and one message names the title and why.
TEST_F(BaixaRecebimentos, BatchMeetingAWriteOfAnotherUserIsUndoneWhole)
{
    recebimento(1, "D1", 80, QDate(2024, 5, 20));
    recebimento(2, "D2", 120, QDate(2024, 5, 21));
    auto *j = abrir<TmovRecebimentosBaixa>();
    j->cmbContaCorrente->setValue(50);
    ASSERT_TRUE(j->Selecionar());
    auto outro = db.openAnother();
    bool escreveu = false;
    t().addBeforePostRule([&](DataSet &d) {
        if (escreveu || d["ID_RECEBIMENTO"].asInteger() != 2) return;
        escreveu = true;
        EXPECT_TRUE(outro->exec(QString::fromUtf8(OutrosUsuarios[0].sql), {2}));
    });
    respostas.clear();
    j->BaixarTodos();
    EXPECT_TRUE(escreveu);
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Nenhum título foi baixado: o título D2 (CLIENTE A) foi "
                                                            "alterado por outro usuário. Todos continuam em aberto.")});
    EXPECT_EQ(valor(LinhaInteira, {1}).toString(), "A 80.00 - - - - - -");
    EXPECT_EQ(valor(LinhaInteira, {2}).toString(), "B 120.00 95.00 5.00 2024-05-08 51 - -");
    EXPECT_FALSE(t().isEditing());
    fechar();
}

// A title another user holds (its row locked by a write not yet ended)
// while "&Baixar Todos" writes: every title of the click stays open, and one
// message names the held title; the other user's write goes through after.
TEST_F(BaixaRecebimentos, BatchMeetingATitleAnotherUserHoldsNamesItAndLeavesAllOpen)
{
    recebimento(1, "D1", 80, QDate(2024, 5, 20));
    recebimento(2, "D2", 120, QDate(2024, 5, 21));
    recebimento(3, "D3", 50, QDate(2024, 5, 22));
    auto *j = abrir<TmovRecebimentosBaixa>();
    j->cmbContaCorrente->setValue(50);
    ASSERT_TRUE(j->Selecionar());
    auto outro = db.openAnother();
    ASSERT_TRUE(outro && outro->beginTransaction());
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET TX_DESCRICAO = 'em uso' WHERE ID_RECEBIMENTO = 2"));
    orvanel->conexao().setLockTimeout(1);
    respostas.clear();
    j->BaixarTodos();
    orvanel->conexao().setLockTimeout(5);
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Nenhum título foi baixado: o título D2 (CLIENTE A) está em "
                                                            "uso por outro usuário. Todos continuam em aberto.")});
    for (int id : {1, 2, 3}) EXPECT_EQ(situacao(id), "A 0.00 0.00 -") << id;
    EXPECT_FALSE(orvanel->conexao().inTransaction());
    EXPECT_FALSE(t().isEditing());
    EXPECT_TRUE(outro->commit());
    EXPECT_EQ(valor("SELECT TX_DESCRICAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 2").toString(), "em uso");
    fechar();
}

} // namespace

// "&Baixar Todos" is one unit: a row the database refuses leaves every row
// of the click open, and the list shows them as they are.
TEST_F(BaixaRecebimentos, BatchRefusedHalfWayLeavesEveryRowOpen)
{
    recebimento(1, "D1", 80, QDate(2024, 5, 20));
    recebimento(2, "D2", 120, QDate(2024, 5, 21));
    recebimento(3, "D3", 50, QDate(2024, 5, 22));
    ASSERT_TRUE(principal().exec("CREATE EXCEPTION E_RECUSA_TESTE 'recusado pelo teste'"));
    ASSERT_TRUE(principal().exec("CREATE TRIGGER TR_RECUSA_TESTE FOR ORV_RECEBIMENTOS BEFORE UPDATE AS BEGIN "
                                 "IF (NEW.ID_RECEBIMENTO = 2 AND NEW.DT_RECEBIMENTO IS NOT NULL) THEN "
                                 "EXCEPTION E_RECUSA_TESTE; END"));
    auto *j = abrir<TmovRecebimentosBaixa>();
    j->cmbContaCorrente->setValue(50);
    ASSERT_TRUE(j->Selecionar());
    ASSERT_EQ(t().recordCount(), 3);
    j->BaixarTodos();
    EXPECT_FALSE(respostas.texts().isEmpty()) << "the refusal is shown";
    for (int id : {1, 2, 3}) EXPECT_EQ(situacao(id).left(1), "A") << id;
    EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("0,00"));
    EXPECT_EQ(j->edtValorReceber->text(), QStringLiteral("250,00"));
    for (t().first(); !t().eof(); t().next()) EXPECT_TRUE(t()["DT_RECEBIMENTO"].isNull());
    fechar();
}
