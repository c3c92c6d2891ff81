#include "cadSegmentos.h"
#include "db/Connection.h"
#include "dtmMirelda.h"
#include "frmGauge.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

TcadSegmentos::TcadSegmentos(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadSegmentos"), QStringLiteral("Segmentos"), dtmMirelda->tblSegmentos,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 380, {}, false}}, parent)
{
    txtSegmentos = MemTable(QStringLiteral("txtSegmentos"));
    txtSegmentos.addText(QStringLiteral("TX_DESCRICAO"), 60);

    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    mnuPrincipal->setNativeMenuBar(false);
    layoutPrincipal->insertWidget(0, mnuPrincipal);
    QMenu *fer = mnuPrincipal->addMenu(QStringLiteral("Ferramentas"));
    mnuImportarSegmentos = fer->addAction(QStringLiteral("Importar Segmentos"));
    mnuImportarSegmentos->setObjectName(QStringLiteral("mnuImportarSegmentos"));
    connect(mnuImportarSegmentos, &QAction::triggered, this, guarded([this] { mnuImportarSegmentosClick(); }));
}

void TcadSegmentos::mnuImportarSegmentosClick()
{
    FileDialogOptions o;
    o.title = QStringLiteral("Importar Recebimentos");
    o.filter = QStringLiteral("Arquivo Texto (*.txt)|*.txt");
    o.defaultSuffix = QStringLiteral("txt");
    const QString arquivo = Dialogs::openFileName(o);
    if (arquivo.isEmpty()) return;

    QPointer<TfrmGauge> progresso = new TfrmGauge(this);
    progresso->setWindowTitle(QStringLiteral("Importação de Segmentos"));
    progresso->setMensagem(QStringLiteral("Importando Segmentos"));
    progresso->show();
    QApplication::processEvents();

    txtSegmentos.open();
    txtSegmentos.emptyTable();
    QString erro;
    if (!txtSegmentos.loadFromFile(arquivo, &erro)) {
        delete progresso.data();
        Dialogs::error(erro);
        return;
    }
    progresso->setMaximo(txtSegmentos.recordCount());
    progresso->setPosicao(0);

    DataSet &seg = tabela();
    if (seg.isEditing()) seg.cancel();
    Connection *c = seg.connection();
    for (txtSegmentos.first(); !txtSegmentos.eof(); txtSegmentos.next()) {
        const QString descricao = txtSegmentos.asString(QStringLiteral("TX_DESCRICAO"));
        if (!descricao.isEmpty()) {
            // case and accents as written
            const QVariant existe =
                c->scalar(QStringLiteral("SELECT COUNT(*) FROM CRM_SEGMENTOS WHERE TX_DESCRICAO = ?"), {descricao});
            if (existe.isValid() && existe.toInt() == 0) {
                if (!seg.append()) break;
                seg[QStringLiteral("TX_DESCRICAO")].setAsString(descricao);
                if (!seg.post()) {
                    seg.cancel();
                    break;
                }
            }
        }
        if (progresso) progresso->Avancar(descricao);
        QApplication::processEvents();
    }
    delete progresso.data();
}
