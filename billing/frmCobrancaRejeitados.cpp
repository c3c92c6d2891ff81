#include "frmCobrancaRejeitados.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString SqlRejeitados = QStringLiteral(
    "SELECT R.ID_RECEBIMENTO, R.ID_CONTA_CREDITO, R.ID_CONTA_DEBITO, R.CD_CREDITO, R.VL_DOCUMENTO, R.DT_VENCIMENTO, "
    "R.TP_OCORRENCIA, R.DT_OCORRENCIA, "
    "(SELECT FIRST 1 B.TX_DESCRICAO FROM ORV_CONTASBANCARIAS B WHERE B.ID_PLANOCONTA = R.ID_CONTA_CREDITO "
    "ORDER BY B.ID_CONTABANCARIA) AS TX_CONTA_CREDITO "
    "FROM ORV_RECEBIMENTOS R WHERE R.TP_OCORRENCIA = '03' AND R.TP_SITUACAO = 'A' ORDER BY R.CD_CREDITO");

const QString Id = QStringLiteral("ID_RECEBIMENTO");

// Troca o texto do conjunto compartilhado de recebimentos por um título só e
// o devolve como estava, aberto no mesmo título, em qualquer saída.
class RecebimentoPorId {
public:
    explicit RecebimentoPorId(DataSet &ds) : m_ds(ds), m_sql(ds.sql()), m_ativo(ds.isActive())
    {
        if (m_ativo) m_id = ds.fieldByName(Id).value();
        m_ds.close();
        m_ds.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = :ID_RECEBIMENTO"));
    }
    ~RecebimentoPorId()
    {
        if (m_ds.isEditing()) m_ds.cancel();
        m_ds.close();
        m_ds.clearParams();
        m_ds.setSql(m_sql);
        if (m_ativo && m_ds.open() && !m_id.isNull()) m_ds.locate(Id, m_id);
    }

private:
    DataSet &m_ds;
    QString m_sql;
    bool m_ativo;
    QVariant m_id;
};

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

bool TfrmCobrancaRejeitados::escreverTitulo(const QVariant &id, const std::function<void(DataSet &)> &alterar)
{
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &r = o.tblRecebimentos;
    RecebimentoPorId troca(r);
    // uma troca de conta nunca abre um título restante
    o.BaixaParcial = QStringLiteral("N");
    r.setParam(Id, id);
    if (!r.open()) return false;
    if (r.isEmpty()) return true;   // apagado por outra pessoa depois da leitura
    if (!r.edit()) return false;
    alterar(r);
    return r.post();
}

bool TfrmCobrancaRejeitados::Button1Click()
{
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
    QVariantList ids;
    for (tblRejeitados.first(); !tblRejeitados.eof(); tblRejeitados.next()) ids << tblRejeitados.fieldByName(Id).value();

    // todas as trocas ou nenhuma
    bool gravado = c.beginTransaction();
    for (const QVariant &id : ids) {
        if (!gravado) break;
        gravado = escreverTitulo(id, [&conta](DataSet &r) {
            r.fieldByName(QStringLiteral("ID_CONTA_CREDITO")).setValue(conta);
        });
    }
    if (gravado) gravado = c.commit();
    else if (c.inTransaction()) c.rollback();
    tblRejeitados.refresh();
    tblRejeitados.first();
    return gravado;
}

bool TfrmCobrancaRejeitados::Button2Click()
{
    if (!tblRejeitados.isActive() || tblRejeitados.isEmpty()) return false;
    if (!Dialogs::confirm(QStringLiteral("Tem certeza que deseja retirar esse título da lista de rejeitados?"))) return false;
    const bool gravado = escreverTitulo(tblRejeitados.fieldByName(Id).value(), [](DataSet &r) {
        r.fieldByName(QStringLiteral("TP_OCORRENCIA")).setAsString(QString());
        r.fieldByName(QStringLiteral("DT_OCORRENCIA")).setValue(QVariant());
    });
    tblRejeitados.refresh();
    stbStatus->setSimpleText(QStringLiteral("Títulos Rejeitados: %1").arg(tblRejeitados.recordCount()));
    return gravado;
}
