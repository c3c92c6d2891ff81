#include "movLancamentoRecebimentos.h"
#include "db/Atalhos.h"
#include "ExclusaoTitulos.h"

#include "ChavesCarimbos.h"
#include "FuncoesGerais.h"
#include "MarcacaoTitulos.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// an empty list through the key, which is never null (1=2 would make the
// engine read the whole table)
const QString SqlVazio = QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO IS NULL");
const QString SemParcelas = QStringLiteral("Prazo de Recebimento sem o NÚMERO DE PARCELAS");
const QString TextoOrigem = QStringLiteral("Este recebimento não foi lançado pelo ORVANEL e não pode ser apagado");
const QString TextoBaixado = QStringLiteral("Este recebimento foi BAIXADO e não pode ser apagado");
const QString TextoCancelado = QStringLiteral("Este recebimento foi CANCELADO e não pode ser apagado");

using Atalhos::campo;
using Atalhos::abrir;
QString numero(Currency v) { return v.toString(2, false); }

DBLookupCombo *lista(QWidget *pai, DataSet &origem, const char *chave, const char *texto, const char *nome)
{
    auto *c = new DBLookupCombo(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setLookup(&origem, QString::fromLatin1(chave), QString::fromLatin1(texto));
    return c;
}

// The chosen row of a lookup; empty (after the message) when none was chosen.
QVariant escolhido(DBLookupCombo *c, const QString &mensagem)
{
    const QVariant v = c->value();
    if (!c->text().trimmed().isEmpty() && v.isValid() && !v.isNull()) return v;
    Dialogs::information(mensagem);
    c->setFocus();
    return {};
}

} // namespace

TmovLancamentoRecebimentos::TmovLancamentoRecebimentos(QWidget *parent)
    : TmstMaster(QStringLiteral("movLancamentoRecebimentos"), parent)
{
    setWindowTitle(QStringLiteral("Lançamento de Recebimentos"));
    resize(640, 560);
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&o.tblCentrosCusto, &o.tblFormasRecebimento, &o.tblPrazosRecebimento, &o.tblTiposDocumentos,
                       &o.tblContasDebito, &o.tblContasReceitas, &o.tblContasCorrente, &o.tblConfiguracao})
        abrir(*d);
    // the shared receivables, for the rules of their posts; put back on closing
    m_recebimentos = std::make_unique<ListaCompartilhada>(o.tblRecebimentos);
    m_recebimentos->Abrir(SqlVazio);

    auto *v = new QVBoxLayout(pnlCorpo);
    auto *g = new QGridLayout;
    cmbFormaRecebimento =
        lista(pnlCorpo, o.tblFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO", "cmbFormaRecebimento");
    cmbPrazoRecebimento =
        lista(pnlCorpo, o.tblPrazosRecebimento, "ID_PRAZORECEBIMENTO", "TX_DESCRICAO", "cmbPrazoRecebimento");
    edtDataVenda = CaixaDataFiltro(pnlCorpo, "edtDataVenda");
    cmbCentroCusto = lista(pnlCorpo, o.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO", "cmbCentroCusto");
    edtValor = new QLineEdit(pnlCorpo);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setAlignment(Qt::AlignRight);
    cmbTipoDocumento = lista(pnlCorpo, o.tblTiposDocumentos, "ID_TIPODOCUMENTO", "TX_DESCRICAO", "cmbTipoDocumento");
    cmbCliente = lista(pnlCorpo, o.tblContasDebito, "ID_PLANOCONTA", "TX_TITULO", "cmbCliente");
    cmbContaReceita = lista(pnlCorpo, o.tblContasReceitas, "ID_PLANOCONTA", "TX_TITULO", "cmbContaReceita");
    cmbContaCorrente = lista(pnlCorpo, o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO", "cmbContaCorrente");
    const std::pair<const char *, QWidget *> linhas[] = {
        {"Forma de Recebimento", cmbFormaRecebimento}, {"Prazo de Recebimento", cmbPrazoRecebimento},
        {"Data da Venda", edtDataVenda},               {"Centro de Custo", cmbCentroCusto},
        {"Valor", edtValor},                           {"Tipo de Documento", cmbTipoDocumento},
        {"Cliente", cmbCliente},                       {"Descrição da Receita", cmbContaReceita},
        {"Conta de Recebimento", cmbContaCorrente}};
    int i = 0;
    for (const auto &[rotulo, w] : linhas) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pnlCorpo), i, 0);
        g->addWidget(w, i, 1);
        ++i;
    }
    v->addLayout(g);
    btnLancar = new QPushButton(QStringLiteral("Lançar"), pnlCorpo);
    btnLancar->setObjectName(QStringLiteral("btnLancar"));
    v->addWidget(btnLancar);
    memSaida = new QPlainTextEdit(pnlCorpo);
    memSaida->setObjectName(QStringLiteral("memSaida"));
    memSaida->setReadOnly(true);
    v->addWidget(memSaida, 1);
    auto *h = new QHBoxLayout;
    edtNumero = new QLineEdit(QStringLiteral("0"), pnlCorpo);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    // the box has no caption on the screen: messages name it so
    edtNumero->setAccessibleName(QStringLiteral("Número"));
    btnApagar = new QPushButton(QStringLiteral("Apagar"), pnlCorpo);
    btnApagar->setObjectName(QStringLiteral("btnApagar"));
    h->addWidget(edtNumero);
    h->addWidget(btnApagar);
    h->addStretch(1);
    v->addLayout(h);

    connect(btnLancar, &QPushButton::clicked, this, guarded([this] { Lancar(); }));
    connect(btnApagar, &QPushButton::clicked, this, guarded([this] { Apagar(); }));
}

TmovLancamentoRecebimentos::~TmovLancamentoRecebimentos()
{
    if (!m_fechada && dtmOrvanel) FormClose();
}

void TmovLancamentoRecebimentos::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    edtDataVenda->setFocus();
}

void TmovLancamentoRecebimentos::FormClose()
{
    TmstMaster::FormClose();
    if (m_fechada) return;
    m_fechada = true;
    m_recebimentos->Devolver();
}

void TmovLancamentoRecebimentos::escrever(const QString &linha)
{
    m_saida << linha;
    memSaida->setPlainText(m_saida.join(u'\n'));
    memSaida->moveCursor(QTextCursor::End);
}

bool TmovLancamentoRecebimentos::Lancar()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    TdtmOrvanel &o = *dtmOrvanel;
    Connection &c = o.conexao();
    DataSet &t = o.tblRecebimentos;
    auto fim = [this](bool ok) {
        escrever(QString());
        edtDataVenda->setFocus();
        return ok;
    };

    // every choice read and checked before anything is written
    const QVariant forma = escolhido(cmbFormaRecebimento, QStringLiteral("Selecione a Forma de Recebimento"));
    if (!forma.isValid()) return false;
    const QVariant prazo = escolhido(cmbPrazoRecebimento, QStringLiteral("Selecione o Prazo de Recebimento"));
    if (!prazo.isValid()) return false;
    DataSet termo(&c);
    termo.setReadOnly(true);
    termo.setSql(QStringLiteral("SELECT * FROM ORV_PRAZOSRECEBIMENTO WHERE ID_PRAZORECEBIMENTO = :ID"));
    termo.setParam(QStringLiteral("ID"), prazo);
    if (!termo.open() || termo.isEmpty()) return false;
    if (campo(termo, "TP_PRAZO").asString() != QLatin1String("P")) return fim(false);
    const int parcelas = campo(termo, "NR_PARCELAS").asInteger();
    if (parcelas <= 0) {
        Dialogs::information(SemParcelas);
        cmbPrazoRecebimento->setFocus();
        return false;
    }
    if (parcelas > 12) return fim(false);
    QDate venda;
    if (!LerDataFiltro(edtDataVenda, venda)) return false;
    if (!venda.isValid()) {
        Dialogs::information(QStringLiteral("Informe a DATA DA VENDA."));
        edtDataVenda->setFocus();
        return false;
    }
    std::optional<Currency> lido;
    if (!readNumberBox(edtValor, 2, NumberLimit::AboveZero, &lido)) return false;
    if (!lido) {
        refuseBox(edtValor, QStringLiteral("Informe o valor da venda."));
        return false;
    }
    const Currency total = *lido;
    const QVariant centro = escolhido(cmbCentroCusto, QStringLiteral("Selecione o Centro de Custo"));
    if (!centro.isValid()) return false;
    const QVariant cliente = escolhido(cmbCliente, QStringLiteral("Selecione o Cliente"));
    if (!cliente.isValid()) return false;
    const QVariant receita = escolhido(cmbContaReceita, QStringLiteral("Selecione a Descrição da Receita"));
    if (!receita.isValid()) return false;
    const QVariant conta = escolhido(cmbContaCorrente, QStringLiteral("Selecione a Conta de Recebimento"));
    if (!conta.isValid()) return false;
    const QVariant tipoDocumento =
        cmbTipoDocumento->text().trimmed().isEmpty() ? QVariant() : cmbTipoDocumento->value();

    // the card fee of the form for the chosen cost centre
    const QVariant linhasTaxa =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_FORMASRECEBIMENTO_TAXAS WHERE ID_FORMARECEBIMENTO = ?"), {forma});
    if (!linhasTaxa.isValid()) return false;
    const bool temTaxa = linhasTaxa.toInt() > 0;
    double taxa = 0;
    if (temTaxa) {
        const QVariant v = c.scalar(
            parcelas >= 2 ? QStringLiteral("SELECT FIRST 1 PR_TAXA_PARCELADO FROM ORV_FORMASRECEBIMENTO_TAXAS "
                                           "WHERE ID_FORMARECEBIMENTO = ? AND ID_CENTROCUSTO = ? ORDER BY ID_ITEM")
                          : QStringLiteral("SELECT FIRST 1 PR_TAXA_CREDITO FROM ORV_FORMASRECEBIMENTO_TAXAS "
                                           "WHERE ID_FORMARECEBIMENTO = ? AND ID_CENTROCUSTO = ? ORDER BY ID_ITEM"),
            {forma, centro});
        if (v.isValid() && !v.isNull()) taxa = v.toDouble();
    }

    // the parts add up to the sale: the remainder goes on the last one
    const Currency parte = ArredondarValor(total / parcelas);
    QStringList saida;
    if (t.isEditing()) t.cancel();
    if (!t.isActive() && !m_recebimentos->Abrir(SqlVazio)) return false;
    // the keys of the instalments reserved at once; all of them in one transaction
    Chaves::LoteChaves chaves(c, QStringLiteral("ORV_RECEBIMENTOS"), parcelas);
    ControlesDesligados semControles(t);
    const bool propria = !c.inTransaction();
    if (propria && !c.beginTransaction()) return false;
    auto desfazer = [&] {
        if (t.isEditing()) t.cancel();
        if (propria) c.rollback();
        m_recebimentos->Abrir(SqlVazio);
        return false;
    };
    for (int i = 1; i <= parcelas; ++i) {
        const Currency valor = i < parcelas ? parte : total - parte * (parcelas - 1);
        const int dias = campo(termo, QStringLiteral("NR_PRAZO_%1").arg(i).toLatin1().constData()).asInteger();
        const QDate vencimento = venda.addDays(dias);
        if (!t.append()) return desfazer();
        campo(t, "NR_PARCELA").setAsInteger(i);
        campo(t, "NR_PARCELAS").setAsInteger(parcelas);
        campo(t, "VL_DOCUMENTO").setAsCurrency(valor);
        campo(t, "DT_EMISSAO").setAsDate(venda);
        campo(t, "DT_VENCIMENTO").setAsDate(vencimento);
        campo(t, "ID_CENTROCUSTO").setValue(centro);
        campo(t, "ID_FORMA_DEBITO").setValue(forma);
        campo(t, "ID_FORMA_CREDITO").setValue(forma);
        campo(t, "ID_PRAZORECEBIMENTO").setValue(prazo);
        campo(t, "ID_TIPODOCUMENTO").setValue(tipoDocumento);
        campo(t, "ID_CONTA_DEBITO").setValue(cliente);
        campo(t, "ID_CONTA_RECEITA").setValue(receita);
        campo(t, "ID_CONTA_CREDITO").setValue(conta);
        if (dias == 0) {
            // due on the day of the sale: received at once
            campo(t, "VL_RECEBIMENTO").setAsCurrency(valor);
            campo(t, "DT_RECEBIMENTO").setAsDate(venda);
            campo(t, "TP_SITUACAO").setAsString(QStringLiteral("B"));
        }
        // the fee's rate; the title's rule stores the amount from it
        if (temTaxa) campo(t, "PR_BOLETO_DESCONTO_FIXO").setValue(taxa);
        if (!t.post()) return desfazer();
        const double pr = campo(t, "PR_BOLETO_DESCONTO_FIXO").isNull()
                              ? 0.0
                              : campo(t, "PR_BOLETO_DESCONTO_FIXO").value().toDouble();
        saida << QStringLiteral("%1 - %2 - %3 - %4 - %5")
                     .arg(campo(t, "ID_RECEBIMENTO").asString(), vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                          numero(Currency::fromDouble(pr)), numero(valor),
                          numero(valor - campo(t, "VL_BOLETO_DESCONTO_FIXO").asCurrency()));
    }
    if (propria && !c.commit()) return desfazer();
    for (const QString &l : saida) escrever(l);
    return fim(true);
}

bool TmovLancamentoRecebimentos::Apagar()
{
    TdtmOrvanel &o = *dtmOrvanel;
    Connection &c = o.conexao();
    // the entry's number: a whole number from 1, read as every box reads
    std::optional<Currency> numero;
    if (!readNumberBox(edtNumero, 0, NumberLimit::AboveZero, &numero)) return false;
    if (!numero) {
        refuseBox(edtNumero, QStringLiteral("Informe o número do lançamento."));
        return false;
    }
    const qlonglong id = numero->raw() / 10000;
    if (!Dialogs::confirm(QStringLiteral("Confirma a exclusão do recebimento %1?").arg(id))) {
        edtNumero->setFocus();
        return false;
    }

    // the rules of the receivables window's deletion, judged on the row as
    // the database holds it inside the deletion's transaction
    const QVariant existe = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {id});
    if (!existe.isValid() || existe.toInt() == 0) {
        edtNumero->setFocus();
        return false;
    }
    RegrasExclusao regras;
    regras.somenteOrigemOrv = true;
    regras.textoOrigem = TextoOrigem;
    regras.textoBaixado = TextoBaixado;
    regras.textoCancelado = TextoCancelado;
    // a number typed, not a row read before: the row is judged as it is now
    TituloLido lido{id, {}};
    lido.conferirCarimbo = false;
    const bool apagado = ApagarRecebimento(c, lido, regras);
    if (apagado) {
        escrever(QString());
        escrever(QStringLiteral("Apagado: %1").arg(id));
        escrever(QString());
        DataSet &t = o.tblRecebimentos;
        if (t.isActive() && !t.isEditing()) t.refresh();
    }
    edtNumero->setFocus();
    return apagado;
}
