// Every window the menu opens fits a 1366x768 screen: its frame, with the
// title bar the window manager adds, inside the screen, so that its buttons
// can be reached.
#include "ClientesTeste.h"

#include "frmVisualizarRelatorio.h"
#include "report/ReportDesigner.h"
#include "ui/DBDateEdit.h"

#include <QAbstractItemView>
#include <QTableView>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>

namespace {

class JanelasNaTela : public ClientesTeste {};

TEST_F(JanelasNaTela, EveryMenuWindowFitsA1366x768Screen)
{
    // the title bar of a common window manager
    constexpr int BarraTitulo = 30;
    const QSize tela(1366, 768);
    respostas.failOnUnscripted(false);
    respostas.setDefaultAnswer(DialogAnswer::cancel());

    // not opened by the menu: the subscriber cashier (opened over a
    // receivable) and the accounts report (asks for its file, never shown)
    const QStringList foraDoMenu{QStringLiteral("TcadAssinantesBaixa"), QStringLiteral("TrelPrestacaoContas")};
    int medidas = 0;
    for (const QString &classe : Janelas::Registradas()) {
        if (foraDoMenu.contains(classe)) continue;
        SCOPED_TRACE(classe.toStdString());
        QPointer<QDialog> janela = Janelas::Criar(classe, nullptr);
        ASSERT_TRUE(janela);
        janela->show();
        QCoreApplication::processEvents();
        const QSize aberta = janela->frameGeometry().size().expandedTo(janela->minimumSizeHint());
        EXPECT_LE(aberta.width(), tela.width()) << janela->windowTitle().toStdString();
        EXPECT_LE(aberta.height() + BarraTitulo, tela.height()) << janela->windowTitle().toStdString();
        // every grid title and every date whole
        for (const QTableView *grade : janela->findChildren<QTableView *>()) {
            if (!grade->isVisibleTo(janela) || !grade->model()) continue;
            for (int c = 0; c < grade->model()->columnCount(); ++c) {
                if (grade->isColumnHidden(c)) continue;
                EXPECT_GE(grade->columnWidth(c), grade->horizontalHeader()->sectionSizeHint(c))
                    << grade->objectName().toStdString() << " "
                    << grade->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            }
        }
        for (const DBDateEdit *data : janela->findChildren<DBDateEdit *>()) {
            if (!data->isVisibleTo(janela)) continue;
            EXPECT_GE(data->width(), data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16)
                << data->objectName().toStdString();
        }
        ++medidas;
        if (janela) {
            janela->close();
            delete janela.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(medidas, 50);
}

// The report preview (the boleto's among them) and the layout editor it
// opens fit the same screen, title bar included.
TEST_F(JanelasNaTela, ThePreviewsFitA1366x768Screen)
{
    constexpr int BarraTitulo = 30;
    const QSize tela(1366, 768);
    TfrmVisualizarRelatorio previa(nullptr);
    Report relatorio;
    ReportDesigner editor(relatorio, nullptr);
    for (QDialog *janela : std::initializer_list<QDialog *>{&previa, &editor}) {
        SCOPED_TRACE(janela->windowTitle().toStdString());
        janela->show();
        QCoreApplication::processEvents();
        const QRect moldura = janela->frameGeometry();
        EXPECT_LE(moldura.width(), tela.width());
        EXPECT_LE(moldura.height() + BarraTitulo, tela.height());
        EXPECT_GE(moldura.top(), 0);
        EXPECT_LE(moldura.bottom() + BarraTitulo, tela.height());
        janela->hide();
    }
}

}
