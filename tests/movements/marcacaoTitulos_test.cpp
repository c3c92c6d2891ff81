// The windows that mark open titles: conference of payments and receipts,
// release with its totals and planning, driven without a screen over a real
// database; each one lists what its own selection asks for, whatever another
// window left on the shared list, and gives the list back when it closes.
#include "support/Modais.h"
#include "support/Recomeco.h"
#include "TitulosTeste.h"

#include "Janelas.h"
#include "movements/movConferenciaPagamentos.h"
#include "movements/movConferenciaRecebimentos.h"
#include "movements/movLiberacaoPagamentos.h"
#include "movements/movPlanejamentoPagamentos.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/StatusBar.h"

#include "db/DataSetModel.h"
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <utility>

namespace {

class Marcacao : public TitulosTeste {
protected:
    DataSet &pagamentos() { return orvanel->tblPagamentos; }
    DataSet &recebimentos() { return orvanel->tblRecebimentos; }

    QStringList listados(DataSet &t, const char *coluna)
    {
        QStringList r;
        if (!t.isActive()) return r;
        for (t.first(); !t.eof(); t.next()) r << t.fieldByName(QString::fromLatin1(coluna)).asString();
        return r;
    }
    // A click on the check box of `campo` in row `linha` of the grid.
    static int colunaDe(DBGrid *g, const QString &campo)
    {
        for (int i = 0; i < g->model()->columnCount(); ++i)
            if (g->dataSetModel()->fieldNameAt(i) == campo) return i;
        return -1;
    }
    void marcar(DBGrid *g, int linha, const QString &campo)
    {
        const int coluna = colunaDe(g, campo);
        ASSERT_GE(coluna, 0) << campo.toStdString();
        ASSERT_TRUE(g->model()->setData(g->model()->index(linha, coluna), Qt::Checked, Qt::CheckStateRole));
    }
    void escolher(DBGrid *g, int linha, const QString &campo, const QVariant &valor)
    {
        const int coluna = colunaDe(g, campo);
        ASSERT_GE(coluna, 0) << campo.toStdString();
        ASSERT_TRUE(g->model()->setData(g->model()->index(linha, coluna), valor, Qt::EditRole));
    }
};

TEST_F(Marcacao, ReleaseTotalsTheListAndTheReleasedTitlesWithAllDigits)
{
    pagamento(1, "A1", 100.00, QDate(2024, 6, 1));
    pagamento(2, "A2", 250.50, QDate(2024, 6, 2));
    pagamento(3, "A3", 49.50, QDate(2024, 6, 3));
    pagamento(4, "PAGO", 70.00, QDate(2024, 6, 4), 20, "N", 70.00);        // paid: not listed
    pagamento(5, "PREVISTO", 80.00, QDate(2024, 6, 5), 20, "N", {}, "P");  // forecast: not listed

    auto *j = abrir<TmovLiberacaoPagamentos>();
    EXPECT_FALSE(pagamentos().isActive()) << "the grid is empty until the selection";
    EXPECT_EQ(j->lblValorLiberado->text(), QStringLiteral("Valor Liberado: R$ 0,00"));
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(j->stbStatus->panelText(0), QStringLiteral("Saldo Selecionado: 400,00"));

    marcar(j->grdTitulos, 0, QStringLiteral("TP_LIBERADO"));
    marcar(j->grdTitulos, 1, QStringLiteral("TP_LIBERADO"));
    j->Totalizar();
    EXPECT_EQ(j->stbStatus->panelText(1), QStringLiteral("Valor Liberado: 350,50"));
    EXPECT_EQ(j->lblValorLiberado->text(), QStringLiteral("Valor Liberado: 350,50"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE TP_LIBERADO = 'S'").toInt(), 2);
    // only the released column is written here
    EXPECT_TRUE(pagamentos().fieldByName("TP_CONFERIDO").readOnly());

    // a large total keeps every digit
    pagamento(6, "A6", 1234167.89, QDate(2024, 6, 6));
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(j->stbStatus->panelText(0), QStringLiteral("Saldo Selecionado: 1.234.567,89"));

    // " Aprovados" keeps only the approved ones
    ASSERT_TRUE(principal().exec("UPDATE ORV_PAGAMENTOS SET TP_APROVADO = 'S' WHERE ID_PAGAMENTO = 3"));
    j->chkAprovados->setChecked(true);
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), QStringList{"A3"});
}

// "Totalizar" gives what the database holds when it is pressed: another user
// pays A2 and corrects A1 from 100,00 to 120,00 while the window writes its
// pending tick, and the total counts A1 at 120,00 and no longer A2.  A tick
// the database refuses shows no total and writes nothing.
TEST_F(Marcacao, TheReleasedTotalIsWorkedOutFromTheDatabaseWhenAsked)
{
    pagamento(1, "A1", 100.00, QDate(2024, 6, 1));
    pagamento(2, "A2", 250.50, QDate(2024, 6, 2));
    pagamento(3, "A3", 49.50, QDate(2024, 6, 3));
    // made before the window prepares its statements, which keep the triggers they saw
    ASSERT_TRUE(criarRecusa(principal(), QStringLiteral("ORV_PAGAMENTOS"), QStringLiteral("UPDATE"),
                            QStringLiteral("NEW.ID_PAGAMENTO = 1 AND NEW.TP_LIBERADO = 'N'")));
    auto *j = abrir<TmovLiberacaoPagamentos>();
    ASSERT_TRUE(j->Selecionar());
    marcar(j->grdTitulos, 0, QStringLiteral("TP_LIBERADO"));
    marcar(j->grdTitulos, 1, QStringLiteral("TP_LIBERADO"));
    marcar(j->grdTitulos, 2, QStringLiteral("TP_LIBERADO"));   // still being written when "Totalizar" is pressed

    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    const DataSet::Event antes = pagamentos().afterPost;
    bool vez = false;
    pagamentos().afterPost = [&](DataSet &d) {
        if (antes) antes(d);
        if (std::exchange(vez, true)) return;
        EXPECT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET DT_PAGAMENTO = '2024-05-10', VL_PAGAMENTO = 250.50, "
                                "TP_SITUACAO = 'B' WHERE ID_PAGAMENTO = 2"));
        EXPECT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET VL_DOCUMENTO = 120 WHERE ID_PAGAMENTO = 1"));
    };
    j->Totalizar();
    pagamentos().afterPost = antes;
    EXPECT_TRUE(vez);
    EXPECT_EQ(j->lblValorLiberado->text(), QStringLiteral("Valor Liberado: 169,50"));
    EXPECT_EQ(j->stbStatus->panelText(1), QStringLiteral("Valor Liberado: 169,50"));
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"A1", "A3"}));
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(VL_DOCUMENTO) FROM ORV_PAGAMENTOS WHERE TP_LIBERADO = 'S' AND DT_PAGAMENTO IS NULL")
                         .toDouble(),
                     169.50);

    // the database refuses the next tick: no new total, nothing written
    ASSERT_TRUE(principal().exec("INSERT INTO RECUSA VALUES ('A1')"));
    ASSERT_TRUE(j->Selecionar());
    const int linha = listados(pagamentos(), "CD_CREDITO").indexOf(QStringLiteral("A1"));
    ASSERT_GE(linha, 0);
    ASSERT_TRUE(j->grdTitulos->model()->setData(
        j->grdTitulos->model()->index(linha, colunaDe(j->grdTitulos, QStringLiteral("TP_LIBERADO"))), Qt::Unchecked,
        Qt::CheckStateRole));
    j->Totalizar();
    EXPECT_EQ(j->lblValorLiberado->text(), QStringLiteral("Valor Liberado: 169,50"));
    EXPECT_EQ(valor("SELECT TP_LIBERADO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toString(), QStringLiteral("S"));
    if (pagamentos().isEditing()) pagamentos().cancel();
}

TEST_F(Marcacao, ConferenceListsOnlyUnconferredOpenPayablesWhateverTheListHeld)
{
    pagamento(1, "A1", 100, QDate(2024, 6, 1), 20, "N", {}, "R", QDate(2024, 5, 2));
    pagamento(2, "A2", 200, QDate(2024, 6, 2), 21, "N", {}, "R", QDate(2024, 5, 20));
    pagamento(3, "CONF", 300, QDate(2024, 6, 3), 20, "S");
    pagamento(4, "PAGO", 400, QDate(2024, 6, 4), 20, "N", 400.0);
    // another window left the shared list on the paid titles, filtered
    const QString sqlAntes = QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE DT_PAGAMENTO IS NOT NULL");
    pagamentos().setSql(sqlAntes);
    pagamentos().setFilterText(QStringLiteral("TP_CONFERIDO = 'N'"));
    pagamentos().setFiltered(true);
    ASSERT_TRUE(pagamentos().open());

    auto *j = abrir<TmovConferenciaPagamentos>();
    EXPECT_FALSE(pagamentos().isActive());
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"A1", "A2"}));

    // the entry dates and the supplier narrow it; an empty box adds no bound
    j->edtDataInicial->setText(QStringLiteral("10/05/2024"));
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), QStringList{"A2"});
    j->edtDataInicial->clear();
    j->edtDataFinal->setText(QStringLiteral("02/05/2024"));
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), QStringList{"A1"});
    j->edtDataFinal->clear();
    j->cmbParte->setValue(21);
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), QStringList{"A2"});
    j->cmbParte->clear();

    // a date that cannot be read stops the selection
    j->edtDataInicial->setText(QStringLiteral("31/02/2024"));
    respostas.clear();
    EXPECT_FALSE(j->Selecionar());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("'31/02/2024' não é uma data válida.")});
    j->edtDataInicial->clear();

    // ticked: written, still shown until the next selection
    ASSERT_TRUE(j->Selecionar());
    marcar(j->grdTitulos, 0, QStringLiteral("TP_CONFERIDO"));
    marcar(j->grdTitulos, 0, QStringLiteral("TP_APROVADO"));
    pagamentos().next();
    EXPECT_EQ(valor("SELECT TP_CONFERIDO || TP_APROVADO FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toString(), "SS");
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"A1", "A2"}));
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), QStringList{"A2"});

    // closing gives the list back as it was found
    fechar();
    EXPECT_EQ(pagamentos().sql(), sqlAntes);
    EXPECT_TRUE(pagamentos().isFiltered());
    EXPECT_EQ(pagamentos().filterText(), QStringLiteral("TP_CONFERIDO = 'N'"));
    EXPECT_TRUE(pagamentos().isActive());
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), QStringList{"PAGO"});
    EXPECT_FALSE(pagamentos().fieldByName("VL_DOCUMENTO").readOnly());
}

TEST_F(Marcacao, ConferenceOfReceiptsTicksAndChangesTheClient)
{
    recebimento(1, "R1", 100, QDate(2024, 6, 1), 10);
    recebimento(2, "R2", 200, QDate(2024, 6, 2), 11);
    recebimento(3, "R3", 300, QDate(2024, 6, 3), 10, 300.0, "B");
    auto *j = abrir<TmovConferenciaRecebimentos>();
    j->cmbParte->setValue(10);
    ASSERT_TRUE(j->Selecionar());
    EXPECT_EQ(listados(recebimentos(), "CD_CREDITO"), QStringList{"R1"});
    escolher(j->grdTitulos, 0, QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("11"));
    marcar(j->grdTitulos, 0, QStringLiteral("TP_CONFERIDO"));
    fechar();
    EXPECT_EQ(valor("SELECT ID_CONTA_DEBITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toInt(), 11);
    EXPECT_EQ(valor("SELECT TP_CONFERIDO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(), "S");
    EXPECT_FALSE(recebimentos().isActive());
    EXPECT_FALSE(orvanel->tblContasDebito.isFiltered());
}

TEST_F(Marcacao, PlanningSetsAccountFormAndTypeOfTheReleasedPayables)
{
    pagamento(1, "L1", 100, QDate(2024, 6, 1), 20, "N", {}, "R", QDate(2024, 5, 1), "S");
    pagamento(2, "L2", 150, QDate(2024, 6, 2), 20, "N", {}, "R", QDate(2024, 5, 1), "S");
    pagamento(3, "NAO", 500, QDate(2024, 6, 3));
    const QString sqlAntes = pagamentos().sql();

    auto *j = abrir<TmovPlanejamentoPagamentos>();
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"L1", "L2"}));
    escolher(j->grdTitulos, 0, QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("50"));
    escolher(j->grdTitulos, 0, QStringLiteral("ID_FORMA_CREDITO"), QStringLiteral("7"));
    escolher(j->grdTitulos, 0, QStringLiteral("ID_TIPOPAGAMENTO"), QStringLiteral("4"));
    escolher(j->grdTitulos, 1, QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("51"));
    EXPECT_EQ(valor("SELECT ID_CONTA_DEBITO || '/' || ID_FORMA_CREDITO || '/' || ID_TIPOPAGAMENTO "
                    "FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1").toString(),
              "50/7/4");
    // the form shown is the payment form's name
    ASSERT_TRUE(pagamentos().locate("ID_PAGAMENTO", 1));
    EXPECT_EQ(pagamentos().fieldByName("TX_FORMA_CREDITO").asString(), QStringLiteral("TED"));

    // what each account will pay: a released payable cancelled or suspended
    // on the same account takes nothing from it
    pagamento(4, "CANC", 40, QDate(2024, 6, 4), 20, "N", {}, "R", QDate(2024, 5, 1), "S");
    pagamento(5, "SUSP", 60, QDate(2024, 6, 5), 20, "N", {}, "R", QDate(2024, 5, 1), "S");
    ASSERT_TRUE(principal().exec("UPDATE ORV_PAGAMENTOS SET ID_CONTA_DEBITO = 50, TP_SITUACAO = IIF(ID_PAGAMENTO = 4, "
                                 "'X', 'S') WHERE ID_PAGAMENTO IN (4, 5)"));
    j->AtualizarCalculos();
    ASSERT_TRUE(j->qryContasBancarias.locate("ID_CONTABANCARIA", 1));
    EXPECT_EQ(j->qryContasBancarias.fieldByName("VL_PAGAMENTOS").asCurrency(), Currency(100));
    EXPECT_EQ(j->qryContasBancarias.fieldByName("VL_SALDO_FUTURO").asCurrency(), Currency(900));
    ASSERT_TRUE(j->qryContasCaixa.locate("ID_CONTACAIXA", 1));
    EXPECT_EQ(j->qryContasCaixa.fieldByName("VL_SALDO_FUTURO").asCurrency(), Currency(150));

    // "&Todos" lists every unpaid payable, as its selection is written
    j->Todos();
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"L1", "L2", "NAO", "CANC", "SUSP"}));
    fechar();
    EXPECT_EQ(pagamentos().sql(), sqlAntes);
    EXPECT_FALSE(pagamentos().isFiltered());
    EXPECT_FALSE(pagamentos().isActive());
}

TEST_F(Marcacao, VisualizarOpensTheTitleWindowOverTheChosenTitle)
{
    pagamento(1, "A1", 100, QDate(2024, 6, 1));
    pagamento(2, "A2", 200, QDate(2024, 6, 2));
    const bool existia = Janelas::Existe(QStringLiteral("TmovPagamentos"));
    QStringList vistos;
    Janelas::Registrar(
        QStringLiteral("TmovPagamentos"),
        [this](QWidget *dono) -> QDialog * {
            // the title window takes the list for itself while it is open
            pagamentos().close();
            pagamentos().setSql(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE 1=2"));
            return new QDialog(dono);
        },
        [this, &vistos](QDialog *janela) {
            EXPECT_EQ(janela->parent()->objectName(), QStringLiteral("movLiberacaoPagamentos"));
            EXPECT_FALSE(pagamentos().fieldByName("VL_DOCUMENTO").readOnly());
            vistos << QString::number(pagamentos().recordCount()) + u' ' + pagamentos().fieldByName("CD_CREDITO").asString();
        });

    auto *j = abrir<TmovLiberacaoPagamentos>();
    ASSERT_TRUE(j->Selecionar());
    ASSERT_TRUE(pagamentos().locate("ID_PAGAMENTO", 2));
    j->Visualizar();
    EXPECT_EQ(vistos, QStringList{"1 A2"});
    // back on the window's own selection, on the same title
    EXPECT_EQ(pagamentos()["ID_PAGAMENTO"].asInteger(), 2);
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"A1", "A2"}));
    EXPECT_TRUE(pagamentos().fieldByName("VL_DOCUMENTO").readOnly());

    fechar();
    if (existia) RegistrarJanelas();
    else Janelas::Remover(QStringLiteral("TmovPagamentos"));
}

TEST_F(Marcacao, VisualizarWithTheRealPayablesWindow)
{
    pagamento(1, "A1", 100, QDate(2024, 6, 1));
    pagamento(2, "A2", 200, QDate(2024, 6, 2));
    RegistrarJanelas();
    auto *j = abrir<TmovConferenciaPagamentos>();
    ASSERT_TRUE(j->Selecionar());
    ASSERT_TRUE(pagamentos().locate("ID_PAGAMENTO", 2));
    QString visto;
    Modais::quandoAbrir<QWidget>([this, &visto](QWidget &w) {
        visto = pagamentos().fieldByName("CD_CREDITO").asString();
        w.close();
    });
    j->Visualizar();
    EXPECT_EQ(visto, QStringLiteral("A2"));
    EXPECT_EQ(pagamentos()["ID_PAGAMENTO"].asInteger(), 2);
    EXPECT_EQ(listados(pagamentos(), "CD_CREDITO"), (QStringList{"A1", "A2"}));
}

} // namespace
