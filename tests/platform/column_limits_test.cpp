// What the database definition declares a column may hold, met by a value
// typed into a box or a grid cell (Tab and keys, as staff type), by a value a
// rule writes itself (the post refuses it naming the box or cell that shows
// the column, and the row stays in edit), and by a plain UPDATE (the
// database's own check).  The database is read afterwards.
#include "EscritaGuardada.h"
#include "db/DataSet.h"
#include "support/TestDatabase.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class LimitesColunas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        ASSERT_TRUE(c->exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, VL_DOCUMENTO, VL_BOLETO_TAXA, NR_PARCELA, "
                            "NR_PARCELAS, PR_BOLETO_JUROS) VALUES (1, 100, 2.5, 1, 3, 1)"));
        ds.setConnection(c);
        ds.setSql("SELECT * FROM ORV_RECEBIMENTOS ORDER BY ID_RECEBIMENTO");
        ds.setUpdateTable("ORV_RECEBIMENTOS");
        ASSERT_TRUE(ds.open());
        auto *l = new QVBoxLayout(&janela);
        taxa = new DBCurrencyEdit;
        taxa->setAccessibleName(QStringLiteral("Tx.Banc."));
        taxa->setDataSource(&ds, "VL_BOLETO_TAXA");
        juros = new DBPercentEdit;
        juros->setAccessibleName(QStringLiteral("Juros"));
        juros->setDataSource(&ds, "PR_BOLETO_JUROS");
        parcela = new DBLineEdit;
        parcela->setAccessibleName(QStringLiteral("Nº Parc."));
        parcela->setDataSource(&ds, "NR_PARCELA");
        documento = new DBCurrencyEdit;
        documento->setAccessibleName(QStringLiteral("Valor Documento"));
        documento->setDataSource(&ds, "VL_DOCUMENTO");
        grade = new DBGrid;
        grade->setDataSource(&ds);
        grade->setColumns({"NR_PARCELAS", "VL_RECEBIMENTO", "DT_RECEBIMENTO"}, {"Qtd.Parc.", "Valor Recebido", "Dt Recebimento"});
        for (QWidget *w : std::initializer_list<QWidget *>{taxa, juros, parcela, documento, grade}) l->addWidget(w);
        janela.resize(500, 400);
        janela.show();
        QApplication::setActiveWindow(&janela);
    }
    QVariant gravado(const char *coluna)
    {
        return c->scalar(QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").arg(QLatin1String(coluna)));
    }
    static void assentar()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestDatabase db;
    Connection *c = nullptr;
    DataSet ds;
    QWidget janela;
    DBCurrencyEdit *taxa = nullptr;
    DBPercentEdit *juros = nullptr;
    DBLineEdit *parcela = nullptr;
    DBCurrencyEdit *documento = nullptr;
    DBGrid *grade = nullptr;
};

} // namespace

// Typed into a box and left with Tab: refused naming the box, the text kept,
// and nothing reaches the database.  A document value may be below zero.
TEST_F(LimitesColunas, ABoxRefusesWhatItsColumnMayNotHold)
{
    const struct {
        DBLineEdit *caixa;
        const char *digitado;
        const char *mensagem;
        const char *coluna;
        double antes;
    } casos[] = {
        {taxa, "-5", "Tx.Banc.: O valor não pode ser negativo.", "VL_BOLETO_TAXA", 2.5},
        {juros, "-1", "Juros: O valor não pode ser negativo.", "PR_BOLETO_JUROS", 1},
        {parcela, "0", "Nº Parc.: O valor deve ser no mínimo 1.", "NR_PARCELA", 1},
        {parcela, "-5", "Nº Parc.: O valor deve ser no mínimo 1.", "NR_PARCELA", 1},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        RecordingResponder caixas;
        caixas.answerOk();
        ScopedDialogResponder guarda(caixas);
        k.caixa->setFocus();
        k.caixa->selectAll();
        QTest::keyClicks(k.caixa, QString::fromLatin1(k.digitado));
        QTest::keyClick(k.caixa, Qt::Key_Tab);
        EXPECT_EQ(caixas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_EQ(k.caixa->text(), QString::fromLatin1(k.digitado)) << "the text typed stays";
        // the value was never written: a post (the row in edit or not) writes nothing
        if (ds.isEditing()) {
            EXPECT_FALSE(ds.post());
            EXPECT_EQ(caixas.texts().last(), QString::fromUtf8(k.mensagem));
        }
        EXPECT_DOUBLE_EQ(gravado(k.coluna).toDouble(), k.antes);
        if (ds.isEditing()) ds.cancel();
    }
    // a document value below zero is a credit: it is kept
    RecordingResponder nada;
    ScopedDialogResponder guarda(nada);
    documento->setFocus();
    documento->selectAll();
    QTest::keyClicks(documento, "-5");
    QTest::keyClick(documento, Qt::Key_Tab);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(nada.count(), 0) << nada.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(gravado("VL_DOCUMENTO").toDouble(), -5);
}

// A value set by a rule, not typed: the post refuses it before anything is
// sent, naming the column as the box or the grid cell that shows it, and the
// row stays in edit with the value, for the user to mend.
TEST_F(LimitesColunas, ThePostRefusesWhatARuleWroteNamingTheBoxOrCell)
{
    const struct {
        const char *coluna;
        QVariant valor;
        const char *mensagem;
    } casos[] = {
        {"VL_BOLETO_TAXA", -5.0, "Tx.Banc.: O valor não pode ser negativo."},
        {"NR_PARCELAS", 0, "Qtd.Parc.: O valor deve ser no mínimo 1."},
        // a received amount only with its date
        {"VL_RECEBIMENTO", 95.0, "Valor Recebido: O valor só pode ser gravado junto com a data."},
        {"VL_RECEBIMENTO", -5.0, "Valor Recebido: O valor não pode ser negativo."},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.coluna);
        RecordingResponder caixas;
        ScopedDialogResponder guarda(caixas);
        ASSERT_TRUE(ds.edit());
        ds[k.coluna].setValue(k.valor);
        EXPECT_FALSE(ds.post());
        EXPECT_TRUE(ds.isEditing());
        EXPECT_EQ(caixas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_EQ(ds[k.coluna].value().toDouble(), k.valor.toDouble());
        ds.cancel();
    }
    EXPECT_DOUBLE_EQ(gravado("VL_BOLETO_TAXA").toDouble(), 2.5);
    EXPECT_EQ(gravado("NR_PARCELAS").toInt(), 3);
    EXPECT_TRUE(gravado("VL_RECEBIMENTO").isNull());

    // with its date the received amount is written
    ASSERT_TRUE(ds.edit());
    ds["VL_RECEBIMENTO"].setAsFloat(95);
    ds["DT_RECEBIMENTO"].setAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    EXPECT_TRUE(ds.post());
    EXPECT_DOUBLE_EQ(gravado("VL_RECEBIMENTO").toDouble(), 95);
}

// Typed into a grid cell: a count of 0 and an instalment below one are
// refused naming the column; the row stays in edit and nothing is written.
TEST_F(LimitesColunas, AGridCellRefusesWhatItsColumnMayNotHold)
{
    for (const char *digitado : {"0", "-5", "1,5"}) {
        SCOPED_TRACE(digitado);
        RecordingResponder caixas;
        caixas.answerOk();
        ScopedDialogResponder guarda(caixas);
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 0));
        QTest::keyClick(grade, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(grade->cellEditor());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(digitado));
        QTest::keyClick(editor, Qt::Key_Return);
        assentar();
        ASSERT_FALSE(caixas.texts().isEmpty());
        EXPECT_TRUE(caixas.texts().first().startsWith(QStringLiteral("Qtd.Parc.: "))) << caixas.texts().first().toStdString();
        if (ds.isEditing()) {
            EXPECT_FALSE(ds.post());
        }
        EXPECT_EQ(gravado("NR_PARCELAS").toInt(), 3);
        if (QWidget *e = grade->cellEditor()) QTest::keyClick(e, Qt::Key_Escape);
        assentar();
        if (ds.isEditing()) ds.cancel();
    }
}

// The database's own rule: a plain UPDATE (a tool, an import) is refused.
TEST_F(LimitesColunas, APlainUpdateIsRefusedByTheDatabase)
{
    for (const char *sql : {"UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_TAXA = -5",
                            "UPDATE ORV_RECEBIMENTOS SET NR_PARCELA = 0",
                            "UPDATE ORV_RECEBIMENTOS SET VL_RECEBIMENTO = 95",
                            "UPDATE ORV_CONTASBANCARIAS SET VL_COBRANCA = -5",
                            "UPDATE ORV_CONFIGURACAO SET NR_DIGITO_VERIFICADOR = 12"}) {
        SCOPED_TRACE(sql);
        if (QString::fromLatin1(sql).contains(QLatin1String("CONTASBANCARIAS"))) {
            ASSERT_TRUE(c->exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, VL_COBRANCA) VALUES (1, 3)"));
        }
        if (QString::fromLatin1(sql).contains(QLatin1String("CONFIGURACAO"))) {
            ASSERT_TRUE(c->exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, NR_DIGITO_VERIFICADOR) VALUES (1, 7)"));
        }
        EXPECT_FALSE(c->exec(QString::fromLatin1(sql)));
    }
    EXPECT_DOUBLE_EQ(gravado("VL_BOLETO_TAXA").toDouble(), 2.5);
    EXPECT_EQ(gravado("NR_PARCELA").toInt(), 1);
    EXPECT_DOUBLE_EQ(c->scalar("SELECT VL_COBRANCA FROM ORV_CONTASBANCARIAS").toDouble(), 3);
    EXPECT_EQ(c->scalar("SELECT NR_DIGITO_VERIFICADOR FROM ORV_CONFIGURACAO").toInt(), 7);
    // and what it may hold goes through
    EXPECT_TRUE(c->exec("UPDATE ORV_RECEBIMENTOS SET VL_RECEBIMENTO = 95, DT_RECEBIMENTO = CURRENT_TIMESTAMP"));
    EXPECT_TRUE(c->exec("UPDATE ORV_RECEBIMENTOS SET VL_DOCUMENTO = -5"));
}

// A write refused by the data layer inside a guarded run is told by what the
// column may not hold, not as a change by another user; a row that another
// user changed is still told so.
TEST_F(LimitesColunas, AGuardedRunNamesTheLimitThatRefusedItsRow)
{
    RecordingResponder caixas;
    ScopedDialogResponder guarda(caixas);
    {
        EscritaGuardada g(*c);
        ASSERT_TRUE(ds.edit());
        ds["VL_RECEBIMENTO"].setAsFloat(95);
        EXPECT_FALSE(ds.post());
        g.Falhou(QStringLiteral("a parcela 1"));
        EXPECT_EQ(g.Motivo(), QStringLiteral("a parcela 1 foi recusada (Valor Recebido: O valor só pode ser gravado junto "
                                             "com a data.)"));
        EXPECT_FALSE(g.Confirmar());
        ds.cancel();
    }
    EXPECT_TRUE(gravado("VL_RECEBIMENTO").isNull());
    {
        EscritaGuardada g(*c);
        EXPECT_FALSE(g.Executar(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET VL_DOCUMENTO = 90 WHERE ID_RECEBIMENTO = 2"), {},
                                QStringLiteral("o título 2"), 1));
        EXPECT_EQ(g.Motivo(), QStringLiteral("o título 2 foi alterado por outro usuário"));
    }
}
