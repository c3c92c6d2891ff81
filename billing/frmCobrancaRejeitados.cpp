#include "frmCobrancaRejeitados.h"
#include "db/Connection.h"
#include "EscritaGuardada.h"
#include "Relogio.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

namespace {

const QString SqlRejeitados = QStringLiteral(
    "SELECT R.ID_RECEBIMENTO, R.ID_CONTA_CREDITO, R.ID_CONTA_DEBITO, R.CD_CREDITO, R.VL_DOCUMENTO, R.DT_VENCIMENTO, "
    "R.TP_OCORRENCIA, R.DT_OCORRENCIA, "
    "(SELECT FIRST 1 B.TX_DESCRICAO FROM ORV_CONTASBANCARIAS B WHERE B.ID_PLANOCONTA = R.ID_CONTA_CREDITO "
    "ORDER BY B.ID_CONTABANCARIA) AS TX_CONTA_CREDITO "
    "FROM ORV_RECEBIMENTOS R WHERE R.TP_OCORRENCIA = '03' AND R.TP_SITUACAO = 'A' ORDER BY R.CD_CREDITO");

const QString Id = QStringLiteral("ID_RECEBIMENTO");

// What puts a title on the list, asked of the row as the database holds it.
const QString SqlAindaRejeitado = QStringLiteral("TP_OCORRENCIA = '03' AND TP_SITUACAO = 'A'");

QVariant usuario() { return dtmSistema ? QVariant(dtmSistema->IdUsuario) : QVariant(); }

}  // namespace

TfrmCobrancaRejeitados::TfrmCobrancaRejeitados(QWidget *parent) : TmstMaster(QStringLiteral("frmCobrancaRejeitados"), parent)
{
    setWindowTitle(QStringLiteral("Títulos Rejeitados"));
    TdtmOrvanel &o = *dtmOrvanel;
    resize(640, 420);

    tblRejeitados.setObjectName(QStringLiteral("tblRejeitados"));
    tblRejeitados.setConnection(&o.conexao());
    tblRejeitados.setReadOnly(true);   // as escritas vão pelo conjunto de recebimentos
    tblRejeitados.setUpdateTable(QStringLiteral("ORV_RECEBIMENTOS"));

    if (!o.tblContasBancarias.isActive()) o.tblContasBancarias.open();

    auto *raiz = new QVBoxLayout(pnlCorpo);
    grdRejeitados = new DBGrid(pnlCorpo);
    grdRejeitados->setObjectName(QStringLiteral("grdRejeitados"));
    grdRejeitados->setDataSource(&tblRejeitados);
    grdRejeitados->setColumns({QStringLiteral("TX_CONTA_CREDITO"), QStringLiteral("CD_CREDITO"),
                               QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_VENCIMENTO"),
                               QStringLiteral("TP_OCORRENCIA"), QStringLiteral("DT_OCORRENCIA")},
                              {QStringLiteral("Conta de Crédito"), QStringLiteral("Documento"), QStringLiteral("Valor"),
                               QStringLiteral("Vencimento"), QStringLiteral("Ocorr."), QStringLiteral("Data Ocorrência")});
    grdRejeitados->setColumnWidths({200, 100, 80, 80, 45, 95});
    grdRejeitados->setReadOnly(true);
    grdRejeitados->setRowSelect(true);
    raiz->addWidget(grdRejeitados, 1);

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Conta de Crédito"), pnlCorpo));
    edtContaCorrente = new DBLookupCombo(pnlCorpo);
    edtContaCorrente->setObjectName(QStringLiteral("edtContaCorrente"));
    edtContaCorrente->setLookup(&o.tblContasBancarias, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_DESCRICAO"));
    linha->addWidget(edtContaCorrente, 1);
    Button1 = new QPushButton(QStringLiteral("Trocar Conta de Crédito"), pnlCorpo);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Desmarcar Rejeitado"), pnlCorpo);
    Button2->setObjectName(QStringLiteral("Button2"));
    linha->addWidget(Button1);
    linha->addWidget(Button2);
    raiz->addLayout(linha);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    stbStatus->setSimplePanel(true);

    tmrInicio = new QTimer(this);
    tmrInicio->setObjectName(QStringLiteral("tmrInicio"));
    tmrInicio->setSingleShot(true);
    tmrInicio->setInterval(1);
    connect(tmrInicio, &QTimer::timeout, this, &TfrmCobrancaRejeitados::tmrInicioTimer);
}

TfrmCobrancaRejeitados::~TfrmCobrancaRejeitados() = default;

void TfrmCobrancaRejeitados::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    tmrInicio->start();
}

void TfrmCobrancaRejeitados::tmrInicioTimer()
{
    tmrInicio->stop();
    Cursor::setBusy();
    stbStatus->setSimpleText(QStringLiteral("Selecionado os títulos rejeitados, aguarde..."));
    TdtmOrvanel &o = *dtmOrvanel;
    if (!o.tblContasCorrente.isActive()) o.tblContasCorrente.open();
    tblRejeitados.close();
    tblRejeitados.setSql(SqlRejeitados);
    tblRejeitados.open();
    stbStatus->setSimpleText(QStringLiteral("Títulos Rejeitados: %1").arg(tblRejeitados.isActive() ? tblRejeitados.recordCount() : 0));
    Cursor::setNormal();
}

bool TfrmCobrancaRejeitados::Button1Click()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    if (!tblRejeitados.isActive() || tblRejeitados.isEmpty()) return false;
    const QVariant conta = edtContaCorrente->value();
    if (conta.isNull()) {
        Dialogs::warning(QStringLiteral("Escolha a Conta de Crédito para a qual os títulos listados passarão."));
        edtContaCorrente->setFocus();
        return false;
    }
    TdtmOrvanel &o = *dtmOrvanel;
    Connection &c = o.conexao();
    const QString nomeConta = c.scalar(QStringLiteral("SELECT FIRST 1 TX_DESCRICAO FROM ORV_CONTASBANCARIAS "
                                                      "WHERE ID_PLANOCONTA = ? ORDER BY ID_CONTABANCARIA"),
                                       {conta})
                                  .toString();
    if (!Dialogs::confirm(QStringLiteral("Os títulos listados passarão para a conta %1. Confirma?").arg(nomeConta)))
        return false;

    BusyCursor ampulheta;
    struct Listado {
        QVariant id;
        QString documento;
    };
    std::vector<Listado> listados;
    for (tblRejeitados.first(); !tblRejeitados.eof(); tblRejeitados.next())
        listados.push_back({tblRejeitados.fieldByName(Id).value(), documentoAtual()});

    // All the moves or none; each title is moved only while, in the database
    // and inside the transaction, it is still open and still rejected, as the
    // list required.  The others are left as they are and named.
    EscritaGuardada g(c);
    const QDateTime agora = Relogio::Agora();
    QStringList deixados;
    for (const Listado &l : listados) {
        if (!g.Executar(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET ID_CONTA_CREDITO = ?, ID_USUARIO = ?, DT_ATUALIZACAO = ? "
                                       "WHERE ID_RECEBIMENTO = ? AND ") + SqlAindaRejeitado,
                        {conta, usuario(), agora, l.id}, QStringLiteral("o título ") + l.documento, -1))
            break;
        if (c.rowsAffected() == 0) deixados << l.documento;
    }
    const bool gravado = g.Confirmar();
    tblRejeitados.refresh();
    tblRejeitados.first();
    stbStatus->setSimpleText(QStringLiteral("Títulos Rejeitados: %1").arg(tblRejeitados.isActive() ? tblRejeitados.recordCount() : 0));
    if (!gravado) {
        Dialogs::warning(QStringLiteral("A conta de crédito não foi trocada: ") + g.Motivo()
                         + QStringLiteral(". Nada foi alterado."));
        return false;
    }
    if (!deixados.isEmpty())
        Dialogs::information(QStringLiteral("Estes títulos não estão mais em aberto e rejeitados e ficaram como estavam: ")
                             + deixados.join(QStringLiteral(", ")) + u'.');
    return deixados.size() < qsizetype(listados.size());
}

QString TfrmCobrancaRejeitados::documentoAtual()
{
    const QString documento = tblRejeitados.fieldByName(QStringLiteral("CD_CREDITO")).asString().trimmed();
    return documento.isEmpty() ? tblRejeitados.fieldByName(Id).asString() : documento;
}

bool TfrmCobrancaRejeitados::Button2Click()
{
    if (!tblRejeitados.isActive() || tblRejeitados.isEmpty()) return false;
    if (!Dialogs::confirm(QStringLiteral("Tem certeza que deseja retirar esse título da lista de rejeitados?"))) return false;
    // taken off only while it is still on the list, as the database holds it
    const QString documento = documentoAtual();
    EscritaGuardada g(dtmOrvanel->conexao());
    g.Executar(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_OCORRENCIA = '', DT_OCORRENCIA = NULL, ID_USUARIO = ?, "
                              "DT_ATUALIZACAO = ? WHERE ID_RECEBIMENTO = ? AND ") + SqlAindaRejeitado,
               {usuario(), Relogio::Agora(), tblRejeitados.fieldByName(Id).value()}, QStringLiteral("o título ") + documento);
    const bool gravado = g.Confirmar();
    if (!gravado) Dialogs::warning(QStringLiteral("O título não foi retirado da lista: ") + g.Motivo() + u'.');
    tblRejeitados.refresh();
    stbStatus->setSimpleText(QStringLiteral("Títulos Rejeitados: %1").arg(tblRejeitados.recordCount()));
    return gravado;
}
