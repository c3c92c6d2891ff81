#include "movContratosClientes.h"
#include "db/Atalhos.h"
#include "ExclusaoTitulos.h"

#include "ChavesCarimbos.h"
#include "FuncoesGerais.h"
#include "ListaCompartilhada.h"
#include "MarcacaoTitulos.h"
#include "Parcelas.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBMemo.h"
#include "ui/DBNavigator.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString SemForma = QStringLiteral("Selecione a Forma de Recebimento");
// The contract's instalments, and the start of the refusal that names those
// the bank knows.
const QString DoContrato = QStringLiteral("TP_LANCAMENTO = 'CNC' AND ID_LANCAMENTO = ?");
const QString RecusaContrato = QStringLiteral("As parcelas deste contrato não podem ser geradas novamente");
const QString SemVencimento = QStringLiteral("Informe o PRIMEIRO VENCIMENTO.");

using Atalhos::campo;
using Atalhos::abrir;

template <class T> T *ligado(QWidget *pai, DataSet *ds, const char *coluna, const char *nome)
{
    auto *e = new T(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(ds, QString::fromLatin1(coluna));
    return e;
}

DBLookupCombo *lista(QWidget *pai, DataSet *ds, const char *coluna, DataSet &origem, const char *chave,
                     const char *texto, const char *nome)
{
    auto *c = ligado<DBLookupCombo>(pai, ds, coluna, nome);
    c->setLookup(&origem, QString::fromLatin1(chave), QString::fromLatin1(texto));
    return c;
}

double taxa(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

} // namespace

TmovContratosClientes::TmovContratosClientes(QWidget *parent)
    : TmstCadastro(QStringLiteral("movContratosClientes"), parent)
{
    setWindowTitle(QStringLiteral("Contratos com Clientes"));
    resize(860, 640);
    TdtmOrvanel &o = *dtmOrvanel;
    if (dtmSistema) {
        abrir(dtmSistema->tblEmpresa);
        abrir(dtmSistema->tblUsuarios);
    }
    // the contracts name their clients with their own rows; the clients are
    // read when the "Cliente" box is first used, and the whole chart and
    // supplier lists, which nothing here shows, are not read at all
    for (DataSet *d : {&o.tblConfiguracao, &o.tblFormasRecebimento, &o.tblContasReceitas, &o.tblCentrosCusto,
                       &o.tblContasCorrente, &o.tblContasBancarias, &o.tblContasCaixa, &o.tblMensagens,
                       &o.tblTiposDocumentos, &o.tblTiposRecebimento, &o.tblContratosClientes,
                       &o.tblContratosRecebimentos})
        abrir(*d);

    DataSet *ds = &o.tblContratosClientes;
    DataSet *parcelas = &o.tblContratosRecebimentos;
    setDataSource(ds);
    edtProcurar->setSearchField(QStringLiteral("CD_CONTRATO"));
    edtProcurar->setDataSource(ds, QStringLiteral("CD_CONTRATO"));
    grdProcurar->setColumns({QStringLiteral("CD_CONTRATO"), QStringLiteral("TX_CLIENTE"), QStringLiteral("TX_DESCRICAO")},
                            {QStringLiteral("Contrato"), QStringLiteral("Cliente"), QStringLiteral("Descrição")});
    grdProcurar->setColumnWidths({100, 320, 320});

    // header
    grpContrato = new QGroupBox(this);
    grpContrato->setObjectName(QStringLiteral("grpContrato"));
    auto *g = new QGridLayout(grpContrato);
    edtContrato = ligado<DBLineEdit>(grpContrato, ds, "CD_CONTRATO", "edtContrato");
    cmbCliente = lista(grpContrato, ds, "ID_CLIENTE", o.tblClientes, "ID_CLIENTE", "TX_NOME", "cmbCliente");
    cmbCliente->setOpenOnUse(QStringLiteral("TX_CLIENTE"));
    cmbSituacao = ligado<DBComboBox>(grpContrato, ds, "TP_SITUACAO", "cmbSituacao");
    cmbSituacao->setItems({QStringLiteral("Ativo\tA"), QStringLiteral("Cancelado\tX"), QStringLiteral("Encerrado\tE")});
    edtDescricao = ligado<DBLineEdit>(grpContrato, ds, "TX_DESCRICAO", "edtDescricao");
    edtInicio = ligado<DBDateEdit>(grpContrato, ds, "DT_INICIO", "edtInicio");
    edtTermino = ligado<DBDateEdit>(grpContrato, ds, "DT_TERMINO", "edtTermino");
    edtValorTotal = ligado<DBCurrencyEdit>(grpContrato, ds, "VL_TOTAL", "edtValorTotal");
    cmbCentroCusto =
        lista(grpContrato, ds, "ID_CENTROCUSTO", o.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO", "cmbCentroCusto");
    const std::pair<const char *, QWidget *> cabecalho[] = {
        {"Nº Contrato", edtContrato},      {"Cliente", cmbCliente},
        {"Situação", cmbSituacao},         {"Descrição", edtDescricao},
        {"Data de Início", edtInicio},     {"Data de Término", edtTermino},
        {"Valor do Contrato", edtValorTotal}, {"Centro de Custo", cmbCentroCusto}};
    int i = 0;
    for (const auto &[rotulo, w] : cabecalho) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), grpContrato), (i / 2), (i % 2) * 2);
        g->addWidget(w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto *v = new QVBoxLayout(TabSheet1);
    v->addWidget(grpContrato);

    pcContrato = new QTabWidget(TabSheet1);
    pcContrato->setObjectName(QStringLiteral("pcContrato"));
    v->addWidget(pcContrato, 1);

    // "&Recebimentos"
    auto *pag = new QWidget(pcContrato);
    auto *pv = new QVBoxLayout(pag);
    auto *gr = new QGridLayout;
    cmbContaCredito =
        lista(pag, ds, "ID_CONTA_CREDITO", o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO", "cmbContaCredito");
    edtParcelas = ligado<DBLineEdit>(pag, ds, "NR_PARCELAS", "edtParcelas");
    edtVencimento = ligado<DBDateEdit>(pag, ds, "DT_VENCIMENTO", "edtVencimento");
    edtValorParcela = ligado<DBCurrencyEdit>(pag, ds, "VL_PARCELA", "edtValorParcela");
    cmbContaReceita =
        lista(pag, ds, "ID_CONTA_RECEITA", o.tblContasReceitas, "ID_PLANOCONTA", "TX_TITULO", "cmbContaReceita");
    cmbFormaRecebimento = lista(pag, ds, "ID_FORMARECEBIMENTO", o.tblFormasRecebimento, "ID_FORMARECEBIMENTO",
                                "TX_DESCRICAO", "cmbFormaRecebimento");
    cmbTipoDocumento = lista(pag, ds, "ID_TIPODOCUMENTO", o.tblTiposDocumentos, "ID_TIPODOCUMENTO", "TX_DESCRICAO",
                             "cmbTipoDocumento");
    chkNotaFiscal = ligado<DBCheckBox>(pag, ds, "TP_NOTAFISCAL", "chkNotaFiscal");
    chkNotaFiscal->setText(QStringLiteral("Nota Fiscal"));
    chkNotaFiscal->setValues(QStringLiteral("S"), QStringLiteral("N"));
    chkCobranca = ligado<DBCheckBox>(pag, ds, "TP_COBRANCA", "chkCobranca");
    chkCobranca->setText(QStringLiteral("Cobrança"));
    chkCobranca->setValues(QStringLiteral("S"), QStringLiteral("N"));
    const std::pair<const char *, QWidget *> recebimentos[] = {
        {"Conta de Recebimento", cmbContaCredito}, {"Parcelas", edtParcelas},
        {"Primeiro Vencimto", edtVencimento},      {"Valor da Parcela", edtValorParcela},
        {"Descrição da Receita", cmbContaReceita}, {"Forma de Recebimento", cmbFormaRecebimento},
        {"Tipo de Documento", cmbTipoDocumento}};
    i = 0;
    for (const auto &[rotulo, w] : recebimentos) {
        gr->addWidget(new QLabel(QString::fromUtf8(rotulo), pag), i / 2, (i % 2) * 2);
        gr->addWidget(w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    gr->addWidget(chkNotaFiscal, 4, 0);
    gr->addWidget(chkCobranca, 4, 1);
    pv->addLayout(gr);
    auto *botoes = new QHBoxLayout;
    btnLancarRecebimentos = new QPushButton(QStringLiteral("Lançar Recebimentos"), pag);
    btnLancarRecebimentos->setObjectName(QStringLiteral("btnLancarRecebimentos"));
    btnImprimirCobranca = new QPushButton(QStringLiteral("Imprimir Cobrança"), pag);
    btnImprimirNota = new QPushButton(QStringLiteral("Imprimir Nota"), pag);
    btnImprimirContrato = new QPushButton(QStringLiteral("Imprimir Contrato"), pag);
    for (QPushButton *b : {btnLancarRecebimentos, btnImprimirCobranca, btnImprimirNota, btnImprimirContrato})
        botoes->addWidget(b);
    botoes->addStretch(1);
    navRecebimentos = new DBNavigator(pag);
    navRecebimentos->setObjectName(QStringLiteral("navRecebimentos"));
    navRecebimentos->setDataSource(parcelas);
    botoes->addWidget(navRecebimentos);
    pv->addLayout(botoes);
    grdRecebimentos = new DBGrid(pag);
    grdRecebimentos->setObjectName(QStringLiteral("grdRecebimentos"));
    grdRecebimentos->setDataSource(parcelas);
    grdRecebimentos->setColumns(
        {QStringLiteral("TX_REFERENCIA"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"),
         QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_RECEBIMENTO"), QStringLiteral("VL_RECEBIMENTO"),
         QStringLiteral("NR_PARCELA"), QStringLiteral("NR_PARCELAS"), QStringLiteral("TP_COBRANCA"),
         QStringLiteral("TP_NOTAFISCAL")},
        {QStringLiteral("Referência"), QStringLiteral("Dt Vencimento"), QStringLiteral("Nº Documento"),
         QStringLiteral("Valor Documento"), QStringLiteral("Dt Recebimento"), QStringLiteral("Valor Recebido"),
         QStringLiteral("Num.Parc."), QStringLiteral("Qtd.Parc."), QStringLiteral("CB"), QStringLiteral("NF")});
    grdRecebimentos->setColumnWidths({160, 100, 110, 120, 110, 110, 75, 75, 40, 40});
    grdRecebimentos->setCheckColumn(QStringLiteral("TP_COBRANCA"));
    grdRecebimentos->setCheckColumn(QStringLiteral("TP_NOTAFISCAL"));
    pv->addWidget(grdRecebimentos, 1);
    pcContrato->addTab(pag, QStringLiteral("&Recebimentos"));

    // "Contrato"
    auto *pagContrato = new QWidget(pcContrato);
    auto *cv = new QVBoxLayout(pagContrato);
    memContrato = ligado<DBMemo>(pagContrato, ds, "TL_CONTRATO", "memContrato");
    cv->addWidget(memContrato);
    pcContrato->addTab(pagContrato, QStringLiteral("Contrato"));

    connect(btnLancarRecebimentos, &QPushButton::clicked, this, guarded([this] { LancarRecebimentos(); }));
    connect(grdRecebimentos, &QAbstractItemView::doubleClicked, this, guarded([this] { grdRecebimentosDblClick(); }));
    connect(ds, &DataSet::stateChanged, this, [this] { atualizarEdicao(); });
    atualizarEdicao();
}

TmovContratosClientes::~TmovContratosClientes()
{
    if (!m_fechada && dtmOrvanel) FormClose();
}

void TmovContratosClientes::FormClose()
{
    TmstCadastro::FormClose();
    if (m_fechada) return;
    m_fechada = true;
    DataSet &p = dtmOrvanel->tblContratosRecebimentos;
    if (p.isEditing()) p.cancel();
}

void TmovContratosClientes::atualizarEdicao()
{
    const bool editando = dtsDB() && dtsDB()->isEditing();
    grpContrato->setEnabled(editando);
}

void TmovContratosClientes::btnNovoClick()
{
    TmstCadastro::btnNovoClick();
    pcClientes->setCurrentWidget(TabSheet1);
}

bool TmovContratosClientes::LancarRecebimentos()
{
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &contrato = o.tblContratosClientes;
    DataSet &parcelas = o.tblContratosRecebimentos;
    Connection &c = o.conexao();
    if (!contrato.isActive() || (contrato.isEmpty() && !contrato.isEditing())) return false;

    // everything read and checked before anything is deleted
    if (campo(contrato, "ID_FORMARECEBIMENTO").asInteger() == 0) {
        Dialogs::information(SemForma);
        cmbFormaRecebimento->setFocus();
        return false;
    }
    // a contract with its value and no instalment value is split into its
    // instalments
    {
        const int n = campo(contrato, "NR_PARCELAS").asInteger();
        const Currency total = campo(contrato, "VL_TOTAL").asCurrency();
        if (n > 0 && total > Currency() && !(campo(contrato, "VL_PARCELA").asCurrency() > Currency())
            && (contrato.isEditing() || contrato.edit()))
            campo(contrato, "VL_PARCELA").setAsCurrency(ArredondarValor(total / n));
    }
    if (contrato.isEditing() && !contrato.post()) return false;
    const QVariant idContrato = campo(contrato, "ID_CONTRATO").value();
    const int quantas = campo(contrato, "NR_PARCELAS").asInteger();
    // a launch of no instalment would only delete the open ones
    if (quantas < 1) {
        refuseBox(edtParcelas, QStringLiteral("O valor deve ser no mínimo 1."));
        return false;
    }
    const QDate primeiro = campo(contrato, "DT_VENCIMENTO").asDate();
    if (quantas > 0 && !primeiro.isValid()) {
        Dialogs::error(SemVencimento);
        edtVencimento->setFocus();
        return false;
    }
    {
        const std::optional<QString> presas = ParcelasPresas(c, DoContrato, {idContrato}, RecusaContrato);
        if (!presas) return false;
        if (!presas->isEmpty()) {
            Dialogs::error(*presas);
            return false;
        }
    }

    const Currency valorParcela = campo(contrato, "VL_PARCELA").asCurrency();
    // when the instalment value is the contract's value split, the parts add
    // up to it: the rounding remainder goes on the last one
    const Currency valorTotal = campo(contrato, "VL_TOTAL").asCurrency();
    const bool dividido = quantas > 0 && valorTotal > Currency() && valorParcela == ArredondarValor(valorTotal / quantas);
    const Currency valorUltima = dividido ? valorTotal - valorParcela * (quantas - 1) : valorParcela;
    const QVariant forma = campo(contrato, "ID_FORMARECEBIMENTO").value();
    const QVariant contaCredito = campo(contrato, "ID_CONTA_CREDITO").value();
    const QString descricao = campo(contrato, "TX_DESCRICAO").asString();
    const QString numeroContrato = campo(contrato, "CD_CONTRATO").asString();

    // the receiving bank account numbers the boletos when it numbers
    // automatically and its boleto form is the contract's
    QVariant contaNumera;
    if (!contaCredito.isNull()) {
        const QVariant conta = c.scalar(QStringLiteral("SELECT FIRST 1 ID_CONTABANCARIA FROM ORV_CONTASBANCARIAS "
                                                       "WHERE ID_PLANOCONTA = ? AND ID_FORMARECEBIMENTO = ? "
                                                       "AND TP_DOCUMENTO = 'A' ORDER BY ID_CONTABANCARIA"),
                                        {contaCredito, forma});
        if (conta.isValid() && !conta.isNull()) contaNumera = conta;
    }
    // the contract's client, for the birthday messages
    const QVariant nascimento = c.scalar(QStringLiteral("SELECT DT_NASCIMENTO FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"),
                                         {campo(contrato, "ID_CLIENTE").value()});
    abrir(o.tblConfiguracao);
    o.tblConfiguracao.refresh();
    const double prJuros = taxa(campo(o.tblConfiguracao, "PR_JUROS").value());
    const double prMulta = taxa(campo(o.tblConfiguracao, "PR_MULTA").value());
    const double prDescontoDia = taxa(campo(o.tblConfiguracao, "PR_DESCONTO_DIA").value());
    const double prDescontoFixo = taxa(campo(o.tblConfiguracao, "PR_DESCONTO_FIXO").value());
    // an instalment numbered from the bank account has its boleto printed
    // with the account's fee added: it stores that fee, as the instalments
    // numbered by the account's counter do, so the settlement charges what
    // the bar code holds
    const QVariant tarifa =
        contaNumera.isValid()
            ? c.scalar(QStringLiteral("SELECT VL_COBRANCA FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = ?"), {contaNumera})
            : QVariant();

    if (parcelas.isEditing()) parcelas.cancel();
    // the instalments' keys reserved at once; all of them in one transaction
    Chaves::LoteChaves chaves(c, QStringLiteral("ORV_RECEBIMENTOS"), quantas);
    ControlesDesligados semControles(parcelas);
    const bool propria = !c.inTransaction();
    if (propria && !c.beginTransaction()) return false;
    auto desfazer = [&] {
        if (parcelas.isEditing()) parcelas.cancel();
        if (propria) c.rollback();
        parcelas.close();
        parcelas.open();
        return false;
    };

    // judged again inside the transaction: an instalment received, or a
    // card fee paid, meanwhile by another user is never deleted
    const QString doContrato =
        QStringLiteral("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'CNC' AND ID_LANCAMENTO = ?");
    if (!c.exec(QStringLiteral("DELETE FROM ORV_RECEBIMENTOS_CUSTOS WHERE ID_RECEBIMENTO IN (") + doContrato
                    + QStringLiteral(")"),
                {idContrato})
        || !c.exec(QStringLiteral("DELETE FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO IN (") + doContrato
                       + QStringLiteral(") AND ") + CondicaoLigadoAberto(),
                   {idContrato}))
        return desfazer();
    QString taxaPaga;
    if (!PagamentoLigadoPago(c, doContrato, {idContrato}, taxaPaga)) return desfazer();
    if (!taxaPaga.isEmpty()) {
        Dialogs::error(QStringLiteral("As parcelas deste contrato não podem ser geradas novamente: %1, ligado a uma "
                                      "delas, já foi pago.")
                           .arg(taxaPaga));
        return desfazer();
    }
    if (!c.exec(QStringLiteral("DELETE FROM ORV_RECEBIMENTOS WHERE ") + DoContrato + QStringLiteral(" AND NOT ")
                    + CondicaoParcelaPresa(),
                {idContrato}))
        return desfazer();
    // what stayed was received or sent to the bank meanwhile
    if (const std::optional<QString> presas = ParcelasPresas(c, DoContrato, {idContrato}, RecusaContrato);
        !presas || !presas->isEmpty()) {
        desfazer();
        if (presas) Dialogs::error(*presas);
        return false;
    }
    parcelas.close();
    if (!parcelas.open()) return desfazer();

    for (int i = 0; i < quantas; ++i) {
        if (!parcelas.append()) return desfazer();
        const QDate vencimento = primeiro.addMonths(i);
        const QString referencia = vencimento.toString(QStringLiteral("MM/yyyy"));
        campo(parcelas, "CD_DEBITO").setAsString(numeroContrato);
        campo(parcelas, "NR_PARCELA").setAsInteger(i + 1);
        campo(parcelas, "NR_PARCELAS").setAsInteger(quantas);
        const Currency documento = i + 1 < quantas ? valorParcela : valorUltima;
        campo(parcelas, "VL_DOCUMENTO").setAsCurrency(documento);
        campo(parcelas, "DT_VENCIMENTO").setAsDate(vencimento);
        campo(parcelas, "TX_REFERENCIA").setAsString(referencia);
        campo(parcelas, "ID_CONTA_CREDITO").setValue(contaCredito);
        if (tarifa.isValid() && !tarifa.isNull()) campo(parcelas, "VL_BOLETO_TAXA").setValue(tarifa);
        if (contaNumera.isValid()) {
            const QString numero =
                ProximoDocumentoConta(o, "ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", contaNumera);
            if (numero.isEmpty()) return desfazer();
            campo(parcelas, "CD_CREDITO").setAsString(numero);
        }
        // interest and discount are charged per day: the title keeps the
        // per-day rates, its amounts are worked from them and the text states
        // the same per-day amounts that are stored
        const double taxas[] = {prJuros / 30, prMulta, prDescontoDia / 30, prDescontoFixo};
        campo(parcelas, "TL_MENSAGENS")
            .setAsString(descricao + u' ' + referencia + u'\r'
                         + o.MensagemBoleto(QStringLiteral("1"), vencimento, nascimento.toDate(), documento, taxas[0],
                                            taxas[1], taxas[2], taxas[3]));
        // the amounts are stored from these rates by the title's rule
        const char *const colunas[] = {"PR_BOLETO_JUROS", "PR_BOLETO_MULTA", "PR_BOLETO_DESCONTO_DIA",
                                       "PR_BOLETO_DESCONTO_FIXO"};
        for (int k = 0; k < 4; ++k)
            if (taxas[k] > 0) campo(parcelas, colunas[k]).setAsFloat(taxas[k]);
        if (!parcelas.post()) return desfazer();
    }
    if (propria && !c.commit()) return desfazer();
    parcelas.close();
    parcelas.open();
    // the bank account on the screen shows the number it now keeps
    if (contaNumera.isValid() && o.tblContasBancarias.isActive() && !o.tblContasBancarias.isEditing())
        o.tblContasBancarias.refresh();
    // the contract stays in edit
    contrato.edit();
    return true;
}

void TmovContratosClientes::grdRecebimentosDblClick()
{
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &parcelas = o.tblContratosRecebimentos;
    if (!parcelas.isActive() || parcelas.isEmpty()) return;
    if (parcelas.isEditing() && !parcelas.post()) return;
    const QVariant id = campo(parcelas, "ID_RECEBIMENTO").value();
    ListaCompartilhada recebimentos(o.tblRecebimentos);
    VisualizarTitulo(this, QStringLiteral("TmovRecebimentos"), o.tblRecebimentos, QStringLiteral("ID_RECEBIMENTO"), id,
                     {});
    recebimentos.Devolver();
    parcelas.refresh();
    parcelas.locate(QStringLiteral("ID_RECEBIMENTO"), id);
}
