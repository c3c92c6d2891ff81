#include "movBaixaManual.h"
#include "db/Atalhos.h"
#include "Direitos.h"

#include "Baixa.h"
#include "MarcacaoTitulos.h"
#include "Relogio.h"
#include "SeletorBaixaCaixa.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString NaoEncontrado = QStringLiteral("Documento não encontrado.");
const QString JaBaixado = QStringLiteral("Este documento já foi BAIXADO.");
// the real, not cancelled receivables of one document number, an open one first
const QString SqlDocumento = QStringLiteral(
    "SELECT * FROM ORV_RECEBIMENTOS WHERE CD_CREDITO = :DOCUMENTO AND TP_RECEBIMENTO = 'R' "
    "AND COALESCE(TP_SITUACAO, 'A') <> 'X' "
    "ORDER BY IIF(DT_RECEBIMENTO IS NULL AND COALESCE(TP_SITUACAO, 'A') <> 'B', 0, 1), DT_VENCIMENTO, ID_RECEBIMENTO");

using Atalhos::campo;

// What the payer owes when the title is settled on `dia`: the document with
// the fine, interest, fixed discount and bank fee the title stores, by the
// rule of every settlement (the receivable rule compares the amount received
// with the same sum).  A discount is only what this settlement grants.
ValoresBaixa proposta(DataSet &t, const QDate &dia)
{
    ValoresBaixa v = LerValoresBaixa(t, TipoTitulo::Recebimento);
    v.baixa = dia;
    v.desconto = Currency();
    CalcularEncargos(v, TipoTitulo::Recebimento);
    return v;
}

bool baixado(DataSet &t)
{
    return !campo(t, "DT_RECEBIMENTO").isNull() || campo(t, "TP_SITUACAO").asString() == QLatin1String("B");
}

// Still to be settled: neither settled nor cancelled, and a real title.
bool aberto(DataSet &t)
{
    return !baixado(t) && campo(t, "TP_SITUACAO").asString() != QLatin1String("X")
           && campo(t, "TP_RECEBIMENTO").asString() == QLatin1String("R");
}
} // namespace

TmovBaixaManual::TmovBaixaManual(QWidget *parent) : TmstMaster(QStringLiteral("movBaixaManual"), parent)
{
    setWindowTitle(QStringLiteral("Baixa Manual de Recebimentos"));
    resize(560, 420);
    TdtmOrvanel &o = *dtmOrvanel;
    m_recebimentos = std::make_unique<ListaCompartilhada>(o.tblRecebimentos);
    if (!o.tblPlanoContas.isActive()) o.tblPlanoContas.open();

    auto *v = new QVBoxLayout(pnlCorpo);
    auto *g = new QGridLayout;
    edtDataBaixa = CaixaDataFiltro(pnlCorpo, "edtDataBaixa");
    edtDocumento = new QLineEdit(pnlCorpo);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    edtValorRecebido = new QLineEdit(pnlCorpo);
    edtValorRecebido->setObjectName(QStringLiteral("edtValorRecebido"));
    edtValorRecebido->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Data da Baixa"), pnlCorpo), 0, 0);
    g->addWidget(edtDataBaixa, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nº Documento"), pnlCorpo), 1, 0);
    g->addWidget(edtDocumento, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor Recebido"), pnlCorpo), 2, 0);
    g->addWidget(edtValorRecebido, 2, 1);
    btnBaixar = new QPushButton(QStringLiteral("Baixar"), pnlCorpo);
    btnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    btnCancelarBaixa = new QPushButton(QStringLiteral("Cancelar Baixa"), pnlCorpo);
    btnCancelarBaixa->setObjectName(QStringLiteral("btnCancelarBaixa"));
    g->addWidget(btnBaixar, 3, 0);
    g->addWidget(btnCancelarBaixa, 3, 1);
    v->addLayout(g);
    memSaida = new QPlainTextEdit(pnlCorpo);
    memSaida->setObjectName(QStringLiteral("memSaida"));
    memSaida->setReadOnly(true);
    v->addWidget(memSaida, 1);

    edtDocumento->installEventFilter(this);
    connect(btnBaixar, &QPushButton::clicked, this, guarded([this] { Baixar(); }));
}

TmovBaixaManual::~TmovBaixaManual()
{
    if (!m_fechada && dtmOrvanel) FormClose();
}

void TmovBaixaManual::FormClose()
{
    TmstMaster::FormClose();
    if (m_fechada) return;
    m_fechada = true;
    m_recebimentos->Devolver();
}

bool TmovBaixaManual::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtDocumento && evento->type() == QEvent::FocusOut && !edtDocumento->text().trimmed().isEmpty())
        runGuarded([this] { VerificarDocumento(); });
    return TmstMaster::eventFilter(objeto, evento);
}

bool TmovBaixaManual::abrirDocumento(const QString &documento)
{
    m_documentoLido.clear();
    if (!m_recebimentos->Abrir(SqlDocumento, {{QStringLiteral("DOCUMENTO"), documento}})) return false;
    m_documentoLido = documento;
    return true;
}

bool TmovBaixaManual::documentoCabe()
{
    return confirmTextFits(edtDocumento, columnWidth(dtmOrvanel->conexao(), QStringLiteral("ORV_RECEBIMENTOS"),
                                                     QStringLiteral("CD_CREDITO")));
}

bool TmovBaixaManual::VerificarDocumento()
{
    const QString documento = edtDocumento->text().trimmed();
    if (documento.isEmpty() || !documentoCabe()) return false;
    DataSet &t = dtmOrvanel->tblRecebimentos;
    if (!abrirDocumento(documento)) return false;
    QString erro;
    if (t.isEmpty()) erro = NaoEncontrado;
    else if (baixado(t)) erro = JaBaixado;
    if (!erro.isEmpty()) {
        Dialogs::information(erro);
        edtDocumento->setFocus();
        return false;
    }
    // proposed for the day typed in "Data da Baixa" (today while it is empty or unreadable)
    QDate dia = DataDigitada(edtDataBaixa->text());
    if (!dia.isValid()) dia = Relogio::Hoje();
    edtValorRecebido->setText(proposta(t, dia).pago.toString(2, true));
    return true;
}

bool TmovBaixaManual::Baixar()
{
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return false;
    const QString documento = edtDocumento->text().trimmed();
    if (documento.isEmpty()) {
        refuseBox(edtDocumento, QStringLiteral("Informe o número do documento."));
        return false;
    }
    if (!documentoCabe()) return false;
    // a settlement needs an amount above zero, typed as every amount is typed
    std::optional<Currency> lido;
    if (!readNumberBox(edtValorRecebido, 2, NumberLimit::AboveZero, &lido)) return false;
    if (!lido) {
        refuseBox(edtValorRecebido, QStringLiteral("Informe o valor recebido."));
        return false;
    }
    const Currency recebido = *lido;
    QDate data;
    if (!LerDataFiltro(edtDataBaixa, data)) return false;
    if (!data.isValid()) {
        Dialogs::information(QStringLiteral("Informe a DATA DA BAIXA."));
        edtDataBaixa->setFocus();
        return false;
    }
    // The title as it was read when the number was checked (the amount was
    // proposed from it), or read now.  One another user settled, changed or
    // deleted since is left as that user left it, and the user is told.
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &t = o.tblRecebimentos;
    if (t.isEditing()) t.cancel();
    if ((documento != m_documentoLido || !t.isActive()) && !abrirDocumento(documento)) return false;
    // a number not found or already settled was told on leaving its box
    if (t.isEmpty()) return false;
    t.first();
    if (!aberto(t)) return false;
    TitulosPulados pulado("ID_RECEBIMENTO", "CD_CREDITO");
    if (!pulado.Conferir(t, aberto)) {
        m_documentoLido.clear();
        pulado.Mostrar();
        return false;
    }
    // more than is due is taken only when the user says so; the excess is
    // booked as interest, so the title settles at what was received
    const ValoresBaixa v = proposta(t, data);
    const Currency aPagar = v.pago;
    if (recebido > aPagar && !ConfirmarAcimaDoDevido(recebido, aPagar)) {
        edtValorRecebido->setFocus();
        return false;
    }
    if (!t.edit()) return false;
    const Currency documentoValor = campo(t, "VL_DOCUMENTO").asCurrency();
    campo(t, "DT_RECEBIMENTO").setAsDate(data);
    campo(t, "VL_RECEBIMENTO").setAsCurrency(recebido);
    const Currency juros = recebido > aPagar ? v.juros + (recebido - aPagar) : v.juros;
    if (v.multa != campo(t, "VL_MULTA").asCurrency()) campo(t, "VL_MULTA").setAsCurrency(v.multa);
    if (juros != campo(t, "VL_JUROS").asCurrency()) campo(t, "VL_JUROS").setAsCurrency(juros);
    // paid less than the document: the difference is a discount (what is
    // short of the fee, fine or interest leaves the title open, as any short
    // payment does); otherwise the discount is the one the title grants
    // up to its due date, if any
    if (recebido < aPagar && recebido < documentoValor) campo(t, "VL_DESCONTO").setAsCurrency(documentoValor - recebido);
    else if (v.desconto > Currency()) campo(t, "VL_DESCONTO").setAsCurrency(v.desconto);
    else campo(t, "VL_DESCONTO").clear();
    // the post writes only while the title still holds what was read (the
    // update's condition); otherwise the concurrent-change message is given
    if (!t.post()) {
        if (t.isEditing()) t.cancel();
        m_documentoLido.clear();
        return false;
    }
    const QVariant cliente = o.conexao().scalar(
        QStringLiteral("SELECT TX_TITULO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"), {campo(t, "ID_CONTA_DEBITO").value()});
    memSaida->appendPlainText(campo(t, "CD_CREDITO").asString() + QStringLiteral(" - ")
                              + campo(t, "VL_RECEBIMENTO").asCurrency().toString(2, false) + QStringLiteral(" - ")
                              + (cliente.isValid() ? cliente.toString() : QString()));
    return true;
}
