#include "movLiberacaoPagamentos.h"
#include "db/DataSet.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/EventGuard.h"
#include "ui/StatusBar.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Totals are written with all their digits ("1.234.567,89").
QString valor(Currency v) { return v.toString(2, true); }
}

TmovLiberacaoPagamentos::TmovLiberacaoPagamentos(QWidget *parent)
    : TMarcacaoTitulos(QStringLiteral("movLiberacaoPagamentos"), Tipo::LiberacaoPagamentos, parent)
{
    setWindowTitle(QStringLiteral("Liberação de Pagamentos"));
    resize(960, 500);
    Colunas({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"), QStringLiteral("TX_FAVORECIDO"),
             QStringLiteral("VL_DOCUMENTO"), QStringLiteral("TP_CONFERIDO"), QStringLiteral("TP_APROVACAO"),
             QStringLiteral("TP_APROVADO"), QStringLiteral("TP_LIBERADO")},
            {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Favorecido"),
             QStringLiteral("Valor Documento"), QStringLiteral("Conferido"), QStringLiteral("Aprovação"),
             QStringLiteral("Aprovado"), QStringLiteral("Liberado")},
            {QStringLiteral("TP_LIBERADO")});
    for (const char *c : {"TP_CONFERIDO", "TP_APROVACAO", "TP_APROVADO", "TP_LIBERADO"})
        grdTitulos->setCheckColumn(QString::fromLatin1(c));

    chkAprovados = new QCheckBox(QStringLiteral(" Aprovados"), pnlCorpo);
    chkAprovados->setObjectName(QStringLiteral("chkAprovados"));
    linhaFiltros->insertWidget(linhaFiltros->count() - 1, chkAprovados);

    btnTotalizar = new QPushButton(QStringLiteral("Totalizar"), pnlCorpo);
    btnTotalizar->setObjectName(QStringLiteral("btnTotalizar"));
    lblValorLiberado = new QLabel(QStringLiteral("Valor Liberado: R$ 0,00"), pnlCorpo);
    lblValorLiberado->setObjectName(QStringLiteral("lblValorLiberado"));
    QFont f = lblValorLiberado->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblValorLiberado->setFont(f);
    linhaBotoes->insertWidget(0, lblValorLiberado);
    linhaBotoes->insertWidget(0, btnTotalizar);
    // Tab follows the screen: the check box before "Selecionar", "Totalizar"
    // before "Visualizar Pagamento"
    setTabOrder(cmbParte, chkAprovados);
    setTabOrder(chkAprovados, btnSelecionar);
    setTabOrder(grdTitulos, btnTotalizar);
    setTabOrder(btnTotalizar, btnVisualizar);

    stbStatus->setSimplePanel(false);
    stbStatus->setPanelCount(3);
    stbStatus->setPanelWidth(0, 260);
    stbStatus->setPanelWidth(1, 260);

    connect(btnTotalizar, &QPushButton::clicked, this, guarded([this] { Totalizar(); }));
}

QString TmovLiberacaoPagamentos::CondicaoPropria() const
{
    return chkAprovados->isChecked() ? QStringLiteral(" AND TP_APROVADO = 'S'") : QString();
}

void TmovLiberacaoPagamentos::DepoisDeSelecionar()
{
    DataSet &t = Titulos();
    m_selecionado = Currency();
    if (t.isActive()) {
        t.disableControls();
        for (t.first(); !t.eof(); t.next()) m_selecionado += t.fieldByName(QStringLiteral("VL_DOCUMENTO")).asCurrency();
        t.enableControls();
    }
    stbStatus->setPanelText(0, QStringLiteral("Saldo Selecionado: ") + valor(m_selecionado));
}

void TmovLiberacaoPagamentos::Totalizar()
{
    DataSet &t = Titulos();
    m_liberado = Currency();
    if (t.isActive()) {
        if (t.isEditing() && !t.post()) return;
        // the total a user acts on is what the database holds now: the list
        // is read again (a title paid meanwhile leaves it, a corrected
        // amount comes in) and summed as read
        if (!t.refresh()) return;
        t.disableControls();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("TP_LIBERADO")).asString() == QLatin1String("S"))
                m_liberado += t.fieldByName(QStringLiteral("VL_DOCUMENTO")).asCurrency();
        t.enableControls();
    }
    const QString texto = QStringLiteral("Valor Liberado: ") + valor(m_liberado);
    stbStatus->setPanelText(1, texto);
    lblValorLiberado->setText(texto);
}
