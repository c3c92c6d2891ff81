#include "movCheques.h"
#include "db/Atalhos.h"
#include "Direitos.h"

#include "Janelas.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "EscritaGuardada.h"
#include "LinhaRelida.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ImpressoraCheque.h"
#include "movChequesPagamentos.h"
#include "report/DataSetPipeline.h"
#include "ui/Cursor.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Atalhos::f;
using Atalhos::campo;
using Atalhos::texto;

TdtmOrvanel &mod() { return *dtmOrvanel; }
DataSet &cheques() { return dtmOrvanel->tblCheques; }

const QString Encerrado = QStringLiteral("Este CHEQUE está CANCELADO ou COMPENSADO.");

// What attaching a payable wrote, cleared again so the title is open as before.
const QString SqlSoltar = QStringLiteral(
    "UPDATE ORV_PAGAMENTOS SET ID_CHEQUE = NULL, ID_CONTA_DEBITO = NULL, ID_FORMA_DEBITO = NULL, "
    "ID_TIPOPAGAMENTO = NULL, VL_PAGAMENTO = NULL, VL_MULTA = NULL, VL_JUROS = NULL, DT_PAGAMENTO = NULL, "
    "DT_DEBITO = NULL, CD_DEBITO = '', TP_SITUACAO = 'A', ID_USUARIO = ?, DT_ATUALIZACAO = ? "
    "WHERE ID_PAGAMENTO = ? AND ID_CHEQUE = ? AND DT_ATUALIZACAO IS NOT DISTINCT FROM ? "
    "AND VL_PAGAMENTO IS NOT DISTINCT FROM ?");

QVariant usuario() { return dtmSistema ? QVariant(dtmSistema->IdUsuario) : QVariant(); }

// "o pagamento NF-2": the attached payable of the list's current row.
QString nomePagamento(DataSet &p)
{
    const QString documento = texto(p, "CD_CREDITO").trimmed();
    return QStringLiteral("o pagamento ") + (documento.isEmpty() ? texto(p, "ID_PAGAMENTO") : documento);
}

}  // namespace

bool GravarValorCheque(EscritaGuardada &g, const QVariant &id, const QString &nome)
{
    const auto lido = g.Ler(QStringLiteral("SELECT (SELECT COALESCE(SUM(VL_PAGAMENTO), 0) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ?), "
                                           "(SELECT COALESCE(SUM(VL_TRANSFERENCIA), 0) FROM ORV_TRANSFERENCIAS "
                                           "WHERE ID_CHEQUE = ?) FROM RDB$DATABASE"),
                            {id, id});
    if (!lido) return g.Falhou(nome);
    const Currency total = (Currency::fromDouble(lido->at(0).toDouble()) + Currency::fromDouble(lido->at(1).toDouble()))
                               .roundedToCents();
    if (total <= Currency()) return g.Ativa();
    return g.Executar(QStringLiteral("UPDATE ORV_CHEQUES SET VL_CHEQUE = ?, ID_USUARIO = ?, DT_ATUALIZACAO = ? "
                                     "WHERE ID_CHEQUE = ?"),
                      {total.toDouble(), usuario(), Relogio::Agora(), id}, nome);
}

TmovCheques::TmovCheques(QWidget *parent) : TmstCadastro(QStringLiteral("movCheques"), parent)
{
    setWindowTitle(QStringLiteral("Cheques"));
    resize(860, 600);
    TdtmOrvanel &o = mod();
    DataSet *ds = &o.tblCheques;
    if (dtmSistema) {
        if (!dtmSistema->tblUsuarios.isActive()) dtmSistema->tblUsuarios.open();
        if (!dtmSistema->tblEmpresa.isActive()) dtmSistema->tblEmpresa.open();
    }
    // what a cheque paid names its payees and accounts with its own rows: the
    // chart lists are not read (the picker reads the suppliers when its
    // "Favorecido" box is used)
    for (DataSet *d : {&o.tblContasBancarias, &o.tblContasCorrente, &o.tblTiposPagamento, &o.tblConfiguracao,
                       &o.tblCheques, &o.tblChequesPagamentos, &o.tblChequesTransferencias})
        if (!d->isActive()) d->open();

    setDataSource(ds);
    edtProcurar->setSearchField(f("CD_CHEQUE"));
    edtProcurar->setDataSource(ds, f("CD_CHEQUE"));
    grdProcurar->setColumns({f("CD_CHEQUE"), f("DT_EMISSAO"), f("DT_VENCIMENTO"), f("VL_CHEQUE"), f("TX_DESCRICAO")},
                            {QStringLiteral("Nº Cheque"), QStringLiteral("Emissão"), QStringLiteral("Vencimento"),
                             QStringLiteral("Valor Cheque"), QStringLiteral("Descrição")});
    grdProcurar->setColumnWidths({90, 90, 90, 110, 400});

    // menus
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    auto acao = [this](QMenu *m, const char *nome, const QString &rotulo, void (TmovCheques::*metodo)()) {
        QAction *a = m->addAction(rotulo);
        a->setObjectName(f(nome));
        connect(a, &QAction::triggered, this, [this, metodo] { runGuarded([this, metodo] { (this->*metodo)(); }); });
        return a;
    };
    QMenu *op = mnuPrincipal->addMenu(QStringLiteral("Operações"));
    mnuCancelarCheque = op->addAction(QStringLiteral("Cancelar Cheque"));
    mnuCancelarCheque->setObjectName(QStringLiteral("mnuCancelarCheque"));
    connect(mnuCancelarCheque, &QAction::triggered, this, [this] { runGuarded([this] { CancelarCheque(); }); });
    QMenu *imp = mnuPrincipal->addMenu(QStringLiteral("Impressão"));
    mnuChequeAtual = acao(imp, "mnuChequeAtual", QStringLiteral("Cheque Atual"), &TmovCheques::ImprimirCheque);
    mnuCopiaCheque = acao(imp, "mnuCopiaCheque", QStringLiteral("Cópia do Cheque Atual"), &TmovCheques::ImprimirCopia);
    mnuReciboPagamento = acao(imp, "mnuReciboPagamento", QStringLiteral("Recibo de Pagamento"), &TmovCheques::ImprimirRecibo);
    mnuListaPagamentos =
        acao(imp, "mnuListaPagamentos", QStringLiteral("Lista de Pagamentos"), &TmovCheques::ImprimirListaPagamentos);
    layoutPrincipal->setMenuBar(mnuPrincipal);

    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), navPrincipal);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    if (auto *l = navPrincipal->layout()) l->addWidget(btnImprimir);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { ImprimirCheque(); }); });

    // header
    grpCabecalho = new QGroupBox(TabSheet1);
    grpCabecalho->setObjectName(QStringLiteral("grpCabecalho"));
    auto *g = new QGridLayout(grpCabecalho);
    auto linha = [&](const char *nome, auto *e, const char *campoCheque) {
        e->setObjectName(f(nome));
        e->setDataSource(ds, f(campoCheque));
        return e;
    };
    edtNumero = linha("edtNumero", new DBLineEdit(grpCabecalho), "CD_CHEQUE");
    edtDataEmissao = linha("edtDataEmissao", new DBDateEdit(grpCabecalho), "DT_EMISSAO");
    edtDataVencimento = linha("edtDataVencimento", new DBDateEdit(grpCabecalho), "DT_VENCIMENTO");
    edtValor = linha("edtValor", new DBCurrencyEdit(grpCabecalho), "VL_CHEQUE");
    edtNominal = linha("edtNominal", new DBLineEdit(grpCabecalho), "TX_NOMINAL");
    edtDataCompensacao = linha("edtDataCompensacao", new DBDateEdit(grpCabecalho), "DT_COMPENSACAO");
    edtDescricao = linha("edtDescricao", new DBLineEdit(grpCabecalho), "TX_DESCRICAO");
    rdgSituacao = new DBRadioGroup(grpCabecalho);
    rdgSituacao->setObjectName(QStringLiteral("rdgSituacao"));
    rdgSituacao->setTitle(QStringLiteral("Situação"));
    rdgSituacao->setItems({QStringLiteral("Aguardando\tA"), QStringLiteral("Emitido\tE"), QStringLiteral("Cancelado\tX"),
                           QStringLiteral("Compensado\tC")});
    rdgSituacao->setColumns(4);
    rdgSituacao->setDataSource(ds, f("TP_SITUACAO"));
    cmbTipoPagamento = new DBLookupCombo(grpCabecalho);
    cmbTipoPagamento->setObjectName(QStringLiteral("cmbTipoPagamento"));
    cmbTipoPagamento->setLookup(&o.tblTiposPagamento, f("ID_TIPOPAGAMENTO"), f("TX_DESCRICAO"));
    cmbTipoPagamento->setDataSource(ds, f("ID_TIPOPAGAMENTO"));
    btnTiposPagamento = DBLookupCombo::registryButton(grpCabecalho, QStringLiteral("btnTiposPagamento"));
    const QList<QPair<QString, QWidget *>> campos = {
        {QStringLiteral("Nº Cheque"), edtNumero},           {QStringLiteral("Data Emissão"), edtDataEmissao},
        {QStringLiteral("Data Vencimento"), edtDataVencimento}, {QStringLiteral("Valor do Cheque"), edtValor},
        {QStringLiteral("Favorecido"), edtNominal},         {QStringLiteral("Data Compensação"), edtDataCompensacao},
        {QStringLiteral("Descrição"), edtDescricao}};
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(campos[i].first, grpCabecalho), i / 4 * 2, i % 4);
        g->addWidget(campos[i].second, i / 4 * 2 + 1, i % 4);
    }
    g->addWidget(rdgSituacao, 4, 0, 1, 2);
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel(QStringLiteral("Informação do Tipo de Pagamento"), grpCabecalho));
    tipo->addWidget(cmbTipoPagamento, 1);
    tipo->addWidget(btnTiposPagamento);
    g->addLayout(tipo, 4, 2, 1, 2);
    auto *pagina = new QVBoxLayout(TabSheet1);
    pagina->addWidget(grpCabecalho);

    // debits: payables and transfers paid by the cheque
    tabDebitos = new QWidget;
    tabDebitos->setObjectName(QStringLiteral("tabDebitos"));
    auto *debitos = new QTabWidget(TabSheet1);
    debitos->addTab(tabDebitos, QStringLiteral("&Débitos"));
    pagina->addWidget(debitos, 1);
    auto *d = new QHBoxLayout(tabDebitos);
    auto *grpPag = new QGroupBox(QStringLiteral(" Pagamentos "), tabDebitos);
    auto *vp = new QVBoxLayout(grpPag);
    grdPagamentos = new DBGrid(grpPag);
    grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
    grdPagamentos->setReadOnly(true);
    grdPagamentos->setRowSelect(true);
    grdPagamentos->setDataSource(&o.tblChequesPagamentos);
    grdPagamentos->setColumns({f("DT_VENCIMENTO"), f("CD_CREDITO"), f("VL_PAGAMENTO"), f("TX_FAVORECIDO")},
                              {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Valor"),
                               QStringLiteral("Favorecido")});
    grdPagamentos->setColumnWidths({85, 90, 95, 150});
    vp->addWidget(grdPagamentos, 1);
    auto *bp = new QHBoxLayout;
    btnAdicionarPagamento = new QPushButton(QStringLiteral("&Adicionar"), grpPag);
    btnAdicionarPagamento->setObjectName(QStringLiteral("btnAdicionarPagamento"));
    btnCancelarPagamento = new QPushButton(QStringLiteral("&Cancelar"), grpPag);
    btnCancelarPagamento->setObjectName(QStringLiteral("btnCancelarPagamento"));
    bp->addWidget(btnAdicionarPagamento);
    bp->addWidget(btnCancelarPagamento);
    bp->addStretch();
    vp->addLayout(bp);
    d->addWidget(grpPag, 3);

    auto *grpTrf = new QGroupBox(QStringLiteral(" Transferências "), tabDebitos);
    auto *vt = new QVBoxLayout(grpTrf);
    grdTransferencias = new DBGrid(grpTrf);
    grdTransferencias->setObjectName(QStringLiteral("grdTransferencias"));
    grdTransferencias->setReadOnly(true);
    grdTransferencias->setRowSelect(true);
    grdTransferencias->setDataSource(&o.tblChequesTransferencias);
    grdTransferencias->setColumns({f("TX_CONTA_CREDITO"), f("VL_TRANSFERENCIA")},
                                  {QStringLiteral("Conta Crédito"), QStringLiteral("Valor")});
    grdTransferencias->setColumnWidths({200, 100});
    vt->addWidget(grdTransferencias, 1);
    cmbContaTransferencia = new DBLookupCombo(grpTrf);
    cmbContaTransferencia->setObjectName(QStringLiteral("cmbContaTransferencia"));
    cmbContaTransferencia->setLookup(&o.tblContasCorrente, f("ID_PLANOCONTA"), f("TX_TITULO"));
    cmbContaTransferencia->setDataSource(&o.tblChequesTransferencias, f("ID_CONTA_CREDITO"));
    edtValorTransferencia = new DBCurrencyEdit(grpTrf);
    edtValorTransferencia->setObjectName(QStringLiteral("edtValorTransferencia"));
    edtValorTransferencia->setDataSource(&o.tblChequesTransferencias, f("VL_TRANSFERENCIA"));
    auto *et = new QHBoxLayout;
    et->addWidget(cmbContaTransferencia, 1);
    et->addWidget(edtValorTransferencia);
    vt->addLayout(et);
    auto *bt = new QHBoxLayout;
    btnAdicionarTransferencia = new QPushButton(QStringLiteral("&Adicionar"), grpTrf);
    btnAdicionarTransferencia->setObjectName(QStringLiteral("btnAdicionarTransferencia"));
    btnCancelarTransferencia = new QPushButton(QStringLiteral("&Cancelar"), grpTrf);
    btnCancelarTransferencia->setObjectName(QStringLiteral("btnCancelarTransferencia"));
    btnGravarTransferencia = new QPushButton(QStringLiteral("Confirmar"), grpTrf);
    btnGravarTransferencia->setObjectName(QStringLiteral("btnGravarTransferencia"));
    btnDesistirTransferencia = new QPushButton(QStringLiteral("Desistir"), grpTrf);
    btnDesistirTransferencia->setObjectName(QStringLiteral("btnDesistirTransferencia"));
    for (QPushButton *b : {btnAdicionarTransferencia, btnCancelarTransferencia, btnGravarTransferencia, btnDesistirTransferencia})
        bt->addWidget(b);
    vt->addLayout(bt);
    d->addWidget(grpTrf, 2);

    connect(btnAdicionarPagamento, &QPushButton::clicked, this, [this] { runGuarded([this] { AdicionarPagamentos(); }); });
    connect(btnCancelarPagamento, &QPushButton::clicked, this, [this] { runGuarded([this] { CancelarPagamento(); }); });
    connect(btnAdicionarTransferencia, &QPushButton::clicked, this, [this] { runGuarded([this] { AdicionarTransferencia(); }); });
    connect(btnCancelarTransferencia, &QPushButton::clicked, this, [this] { runGuarded([this] { CancelarTransferencia(); }); });
    connect(btnGravarTransferencia, &QPushButton::clicked, this, [this] { runGuarded([this] { GravarTransferencia(); }); });
    connect(btnDesistirTransferencia, &QPushButton::clicked, this, [] {
        runGuarded([] {
            DataSet &t = mod().tblChequesTransferencias;
            if (t.isEditing()) t.cancel();
        });
    });
    connect(btnTiposPagamento, &QToolButton::clicked, this, [this] {
        runGuarded([this] {
            const QString classe = QStringLiteral("TcadTiposPagamento");
            QPointer<QDialog> janela = Janelas::Criar(classe, this);
            if (janela) Janelas::Exibir(classe, janela);
            delete janela.data();
            DataSet &tipos = mod().tblTiposPagamento;
            if (tipos.isActive()) tipos.refresh();
            DataSet &c = cheques();
            if (c.isEditing() && tipos.isActive() && !tipos.isEmpty())
                campo(c, "ID_TIPOPAGAMENTO").setValue(campo(tipos, "ID_TIPOPAGAMENTO").value());
        });
    });

    connect(ds, &DataSet::stateChanged, this, [this] { atualizarEdicao(); });
    connect(ds, &DataSet::currentChanged, this, [this] { atualizarEdicao(); });
    connect(ds, &DataSet::fieldChanged, this, [this] { atualizarEdicao(); });
    atualizarEdicao();
}

TmovCheques::~TmovCheques() = default;

bool TmovCheques::numeracaoAutomatica() const
{
    return mod().tblContasBancarias.fieldByName(f("TP_CHEQUE")).asString() == QLatin1String("A");
}

bool TmovCheques::chequeEncerrado() const
{
    const QString s = cheques().fieldByName(f("TP_SITUACAO")).asString();
    return s == QLatin1String("X") || s == QLatin1String("C");
}

void TmovCheques::atualizarEdicao()
{
    DataSet &c = cheques();
    const bool editando = c.isEditing();
    grpCabecalho->setEnabled(editando);
    tabDebitos->setEnabled(editando);
    const bool automatica = numeracaoAutomatica();
    edtNumero->setReadOnly(automatica);
    edtNumero->setFocusPolicy(automatica ? Qt::NoFocus : Qt::StrongFocus);
    QPalette p = rdgSituacao->palette();
    p.setColor(QPalette::Window, texto(c, "TP_SITUACAO") == QLatin1String("X") ? QColor(Qt::red) : palette().color(QPalette::Window));
    rdgSituacao->setAutoFillBackground(true);
    rdgSituacao->setPalette(p);
}

void TmovCheques::atualizar(DataSet &d)
{
    if (d.isActive()) d.refresh();
    else d.open();
}

void TmovCheques::FormShow()
{
    TmstCadastro::FormShow();
    setWindowTitle(QStringLiteral("Cheques - ") + texto(mod().tblContasBancarias, "TX_DESCRICAO"));
    atualizarEdicao();
    cheques().last();
}

void TmovCheques::FormClose()
{
    DataSet &t = mod().tblChequesTransferencias;
    if (t.isEditing()) t.cancel();
    TmstCadastro::FormClose();
}

// ---- navigator ------------------------------------------------------------------------------

void TmovCheques::btnNovoClick()
{
    TmstCadastro::btnNovoClick();
    DataSet &c = cheques();
    if (!c.append()) Abort();
    atualizarEdicao();
    (numeracaoAutomatica() ? static_cast<QWidget *>(edtDataEmissao) : edtNumero)->setFocus();
    Abort();  // the row is added here, not by the navigator
}

void TmovCheques::btnModificarClick()
{
    TmstCadastro::btnModificarClick();
    DataSet &c = cheques();
    if (!c.isActive() || c.isEmpty()) Abort();
    if (!c.edit()) Abort();
    atualizarEdicao();
    (numeracaoAutomatica() ? static_cast<QWidget *>(edtDataEmissao) : edtNumero)->setFocus();
    Abort();
}

void TmovCheques::btnConfirmarClick()
{
    TmstCadastro::btnConfirmarClick();
    Confirmar();
    Abort();
}

void TmovCheques::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
    if (!m_provisorio.isValid()) return;
    DescartarProvisorio();
    Abort();  // given up here, not by the navigator
}

void TmovCheques::btnApagarClick()
{
    RecusarSePendente();
    ApagarCheque();
    Abort();
}

bool TmovCheques::Confirmar()
{
    TdtmOrvanel &o = mod();
    DataSet &c = cheques();
    if (!c.isEditing()) return false;
    CalcularValorCheque();
    if (!ChequePossivel()) return false;
    DataSet &p = o.tblChequesPagamentos;
    DataSet &t = o.tblChequesTransferencias;
    if (t.isEditing()) t.cancel();
    const bool novo = c.state() == DataSetState::Insert;
    const QVariant id = campo(c, "ID_CHEQUE").value();
    const QVariant tipo = campo(c, "ID_TIPOPAGAMENTO").value();
    const QVariant compensacao = campo(c, "DT_COMPENSACAO").value();
    const QDateTime agora = Relogio::Agora();

    // The cheque and the booking date of every payable it pays are one unit:
    // each payable is written only while it holds what the list shows, and
    // the cheque's value must still be what it pays as the database holds it.
    EscritaGuardada g(o.conexao());
    Currency total;
    int pagamentos = 0, transferencias = 0;
    if (!novo) {
        if (p.isActive()) {
            ControlesDesligados parados(p);
            for (p.first(); g.Ativa() && !p.eof() && !p.isEmpty(); p.next()) {
                ++pagamentos;
                total += campo(p, "VL_PAGAMENTO").asCurrency();
                g.Executar(QStringLiteral("UPDATE ORV_PAGAMENTOS SET ID_TIPOPAGAMENTO = ?, DT_DEBITO = ?, ID_USUARIO = ?, "
                                          "DT_ATUALIZACAO = ? WHERE ID_PAGAMENTO = ? AND ID_CHEQUE = ? "
                                          "AND VL_PAGAMENTO IS NOT DISTINCT FROM ? AND TP_SITUACAO IS NOT DISTINCT FROM ? "
                                          "AND DT_ATUALIZACAO IS NOT DISTINCT FROM ?"),
                           {tipo, compensacao, usuario(), agora, campo(p, "ID_PAGAMENTO").value(), id,
                            campo(p, "VL_PAGAMENTO").value(), campo(p, "TP_SITUACAO").value(),
                            campo(p, "DT_ATUALIZACAO").value()},
                           nomePagamento(p));
            }
        }
        if (t.isActive()) {
            ControlesDesligados parados(t);
            for (t.first(); !t.eof() && !t.isEmpty(); t.next()) {
                ++transferencias;
                total += campo(t, "VL_TRANSFERENCIA").asCurrency();
            }
        }
        // what the cheque pays, read inside the transaction: a payable or a
        // transfer attached, detached or changed by another user meanwhile
        // makes the value shown wrong
        if (const auto lido = g.Ler(QStringLiteral("SELECT (SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ?), "
                                                   "(SELECT COALESCE(SUM(VL_PAGAMENTO), 0) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ?), "
                                                   "(SELECT COUNT(*) FROM ORV_TRANSFERENCIAS WHERE ID_CHEQUE = ?), "
                                                   "(SELECT COALESCE(SUM(VL_TRANSFERENCIA), 0) FROM ORV_TRANSFERENCIAS "
                                                   "WHERE ID_CHEQUE = ?) FROM RDB$DATABASE"),
                                    {id, id, id, id})) {
            const Currency banco = Currency::fromDouble(lido->at(1).toDouble()) + Currency::fromDouble(lido->at(3).toDouble());
            if (lido->at(0).toInt() != pagamentos || lido->at(2).toInt() != transferencias || banco != total)
                g.Alterada(QStringLiteral("a lista de pagamentos e transferências do cheque"));
        } else if (g.Ativa()) {
            g.Falhou(QStringLiteral("a lista de pagamentos e transferências do cheque"));
        }
    }
    if (g.Ativa() && !c.post()) g.Falhou(QStringLiteral("o cheque ") + texto(c, "CD_CHEQUE").trimmed());
    if (g.Confirmar()) m_provisorio = QVariant();
    else {
        // nothing was written: the cheque stays as the user left it, uncleared
        if (!c.isEditing()) {
            c.refresh();
            c.locate(f("ID_CHEQUE"), id);
        }
        atualizar(p);
        atualizar(t);
        Dialogs::warning(QStringLiteral("O CHEQUE não foi confirmado: ") + g.Motivo()
                         + QStringLiteral(". Nada foi alterado."));
        atualizarEdicao();
        return false;
    }
    atualizar(p);
    atualizarEdicao();
    return true;
}

void TmovCheques::CalcularValorCheque()
{
    TdtmOrvanel &o = mod();
    DataSet &c = cheques();
    if (!c.isActive() || (c.isEmpty() && !c.isEditing())) return;
    Currency total;
    if (c.state() != DataSetState::Insert) {
        // the paid amount already holds the fine and the interest
        for (DataSet *d : {&o.tblChequesPagamentos, &o.tblChequesTransferencias}) {
            if (!d->isActive()) continue;
            const char *valor = d == &o.tblChequesPagamentos ? "VL_PAGAMENTO" : "VL_TRANSFERENCIA";
            d->disableControls();
            for (d->first(); !d->eof() && !d->isEmpty(); d->next()) total += campo(*d, valor).asCurrency();
            d->enableControls();
        }
    }
    if (total > Currency()) {
        if (!c.isEditing() && !c.edit()) return;
        campo(c, "VL_CHEQUE").setAsCurrency(total);
    }
}

void TmovCheques::recarregarCheque()
{
    RelerLinhaEmEdicao(cheques(), {QStringLiteral("VL_CHEQUE"), QStringLiteral("ID_USUARIO"), QStringLiteral("DT_ATUALIZACAO")});
}

// A cheque on file takes payables and transfers as it stands, in its edit.
// A new one is written when it takes its first (they point at it; with
// automatic numbering it takes its number then), but only provisionally:
// "Cancelar" takes it away again with what it took, and only "Confirmar"
// keeps it.
bool TmovCheques::gravarEVoltarAEdicao()
{
    DataSet &c = cheques();
    if (c.state() != DataSetState::Insert) return true;
    if (!c.post()) return false;
    m_provisorio = campo(c, "ID_CHEQUE").value();
    return c.edit();
}

// The new cheque written only to take payables or transfers, given up: its
// payables are released, its transfers and the cheque deleted and its number
// given back (while still the account's last), all or nothing.
bool TmovCheques::DescartarProvisorio()
{
    if (!m_provisorio.isValid()) return true;
    const QVariant id = m_provisorio;
    m_provisorio = QVariant();
    TdtmOrvanel &o = mod();
    DataSet &c = cheques();
    if (c.isEditing()) c.cancel();
    Connection &con = o.conexao();
    const QVariant numeroLido =
        con.scalar(QStringLiteral("SELECT CD_CHEQUE FROM ORV_CHEQUES WHERE ID_CHEQUE = ?"), {id});
    const QVariant conta = con.scalar(QStringLiteral("SELECT ID_CONTABANCARIA FROM ORV_CHEQUES WHERE ID_CHEQUE = ?"), {id});
    if (!conta.isValid() || conta.isNull()) return true;
    const QString numero = numeroLido.toString().trimmed();
    if (!c.locate(f("ID_CHEQUE"), id)) c.refresh();
    c.locate(f("ID_CHEQUE"), id);
    DataSet &p = o.tblChequesPagamentos;
    atualizar(p);
    EscritaGuardada g(con);
    soltarPagamentos(g, {});
    g.Executar(QStringLiteral("DELETE FROM ORV_TRANSFERENCIAS WHERE ID_CHEQUE = ?"), {id},
               QStringLiteral("a lista de transferências do cheque"), -1);
    g.Executar(QStringLiteral("DELETE FROM ORV_CHEQUES WHERE ID_CHEQUE = ? "
                              "AND NOT EXISTS (SELECT 1 FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ?)"),
               {id, id}, QStringLiteral("o cheque ") + numero);
    devolverNumero(g, numero, conta);
    const bool ok = g.Confirmar();
    if (!ok) Dialogs::warning(QStringLiteral("O CHEQUE não foi desfeito: ") + g.Motivo() + u'.');
    DataSet &contas = o.tblContasBancarias;
    if (contas.isActive() && contas.state() == DataSetState::Browse) contas.refreshRecord();
    c.refresh();
    atualizar(p);
    atualizar(o.tblChequesTransferencias);
    atualizarEdicao();
    return ok;
}

// With automatic numbering the number of a deleted cheque goes back only
// while it is still the account's last one.
void TmovCheques::devolverNumero(EscritaGuardada &g, const QString &numero, const QVariant &conta)
{
    bool ehNumero = false;
    const qlonglong n = numero.toLongLong(&ehNumero);
    if (!g.Ativa() || !numeracaoAutomatica() || !ehNumero || n <= 0) return;
    const QString anterior = QString::number(n - 1).rightJustified(6, QLatin1Char('0'));
    g.Executar(QStringLiteral("UPDATE ORV_CONTASBANCARIAS SET CD_CHEQUE = ? WHERE ID_CONTABANCARIA = ? AND CD_CHEQUE = ?"),
               {anterior, conta, numero}, QStringLiteral("a conta"), -1);
}

// What a cheque must be to be written: worth more than zero (unless it is
// cancelled) and cleared, when it is, on or after the day it was issued.
bool TmovCheques::ChequePossivel()
{
    DataSet &c = cheques();
    if (!edtValor->confirmReadable() || !edtDataCompensacao->confirmReadable()) return false;
    if (texto(c, "TP_SITUACAO") != QLatin1String("X") && !(campo(c, "VL_CHEQUE").asCurrency() > Currency())) {
        refuseBox(edtValor, QStringLiteral("O valor do cheque deve ser maior que zero."));
        return false;
    }
    const QDate emissao = campo(c, "DT_EMISSAO").asDate(), compensacao = campo(c, "DT_COMPENSACAO").asDate();
    if (emissao.isValid() && compensacao.isValid() && compensacao < emissao) {
        refuseBox(edtDataCompensacao, QStringLiteral("A data de compensação (%1) é anterior à data de emissão (%2).")
                                          .arg(compensacao.toString(QStringLiteral("dd/MM/yyyy")),
                                               emissao.toString(QStringLiteral("dd/MM/yyyy"))));
        return false;
    }
    return true;
}

// ---- payables -------------------------------------------------------------------------------

void TmovCheques::AdicionarPagamentos()
{
    TdtmOrvanel &o = mod();
    DataSet &c = cheques();
    if (!c.isActive() || (c.isEmpty() && !c.isEditing())) return;
    if (chequeEncerrado()) {
        Dialogs::information(Encerrado);
        return;
    }
    // the picker settles each payable it attaches
    if (!Direitos::Permitir(Direitos::Acao::BaixarPagamento)) return;
    if (!gravarEVoltarAEdicao()) return;
    {
        QPointer<TmovChequesPagamentos> janela = new TmovChequesPagamentos(this);
        janela->exec();
        delete janela.data();
    }
    DataSet &p = o.tblChequesPagamentos;
    // each payable was attached with the cheque's value in one transaction
    recarregarCheque();
    atualizar(p);
    if (!c.isEditing() && !c.edit()) return;
    CalcularValorCheque();
    if (texto(c, "TX_NOMINAL").trimmed().isEmpty() && p.isActive() && !p.isEmpty()) {
        p.first();
        campo(c, "TX_NOMINAL").setAsString(texto(p, "TX_FAVORECIDO"));
    }
}

// Detaches the payables of the list's rows `linhas` (all when empty): each
// only while it is still attached to this cheque and holds what the list shows.
bool TmovCheques::soltarPagamentos(EscritaGuardada &g, const QList<int> &linhas)
{
    DataSet &p = mod().tblChequesPagamentos;
    const QVariant cheque = campo(cheques(), "ID_CHEQUE").value();
    const QDateTime agora = Relogio::Agora();
    ControlesDesligados parados(p);
    const int atual = p.recNo();
    int i = 0;
    for (p.first(); g.Ativa() && !p.eof() && !p.isEmpty(); p.next(), ++i) {
        if (!linhas.isEmpty() && !linhas.contains(i)) continue;
        g.Executar(SqlSoltar,
                   {usuario(), agora, campo(p, "ID_PAGAMENTO").value(), cheque, campo(p, "DT_ATUALIZACAO").value(),
                    campo(p, "VL_PAGAMENTO").value()},
                   nomePagamento(p));
    }
    if (atual >= 0) p.setRecNo(atual);
    return g.Ativa();
}

bool TmovCheques::CancelarPagamento()
{
    DataSet &p = mod().tblChequesPagamentos;
    if (!p.isActive() || p.isEmpty()) return false;
    // detaching reopens the payable the cheque paid
    if (!Direitos::Permitir(Direitos::Acao::AlterarPagamentoBaixado)) return false;
    if (!Dialogs::confirm(QStringLiteral("Este PAGAMENTO será CANCELADO. Confirma?"))) return false;
    // the payable detached and the cheque's value, together
    EscritaGuardada g(mod().conexao());
    soltarPagamentos(g, {p.recNo()});
    if (g.Ativa())
        GravarValorCheque(g, campo(cheques(), "ID_CHEQUE").value(), QStringLiteral("o cheque ") + texto(cheques(), "CD_CHEQUE").trimmed());
    const bool ok = g.Confirmar();
    if (!ok) Dialogs::warning(QStringLiteral("O PAGAMENTO não foi cancelado: ") + g.Motivo() + QStringLiteral(". Nada foi alterado."));
    else recarregarCheque();
    atualizar(p);
    CalcularValorCheque();
    return ok;
}

// ---- transfers ------------------------------------------------------------------------------

void TmovCheques::AdicionarTransferencia()
{
    DataSet &c = cheques();
    if (!c.isActive() || (c.isEmpty() && !c.isEditing())) return;
    if (!gravarEVoltarAEdicao()) return;
    DataSet &t = mod().tblChequesTransferencias;
    if (!t.isActive()) t.open();
    if (t.append()) cmbContaTransferencia->setFocus();
}

bool TmovCheques::GravarTransferencia()
{
    DataSet &t = mod().tblChequesTransferencias;
    if (!t.isEditing()) return false;
    // the transfer and the cheque's value, together
    const QString nome = QStringLiteral("o cheque ") + texto(cheques(), "CD_CHEQUE").trimmed();
    EscritaGuardada g(mod().conexao());
    if (!t.post()) g.Falhou(QStringLiteral("a transferência"));
    else GravarValorCheque(g, campo(cheques(), "ID_CHEQUE").value(), nome);
    if (!g.Confirmar()) {
        // a post undone with the transaction: the list is read again
        if (!t.isEditing()) atualizar(t);
        Dialogs::warning(QStringLiteral("A TRANSFERÊNCIA não foi gravada: ") + g.Motivo() + QStringLiteral(". Nada foi alterado."));
        return false;
    }
    recarregarCheque();
    CalcularValorCheque();
    return true;
}

bool TmovCheques::CancelarTransferencia()
{
    DataSet &t = mod().tblChequesTransferencias;
    if (!t.isActive() || t.isEmpty()) return false;
    if (!Dialogs::confirm(QStringLiteral("Esta TRANSFERÊNCIA será CANCELADA. Confirma?"))) return false;
    const QString nome = QStringLiteral("o cheque ") + texto(cheques(), "CD_CHEQUE").trimmed();
    EscritaGuardada g(mod().conexao());
    if (!t.deleteRecord()) g.Falhou(QStringLiteral("a transferência"));
    else GravarValorCheque(g, campo(cheques(), "ID_CHEQUE").value(), nome);
    if (!g.Confirmar()) {
        atualizar(t);
        Dialogs::warning(QStringLiteral("A TRANSFERÊNCIA não foi cancelada: ") + g.Motivo() + QStringLiteral(". Nada foi alterado."));
        return false;
    }
    recarregarCheque();
    CalcularValorCheque();
    return true;
}

// ---- cancel and delete ----------------------------------------------------------------------

bool TmovCheques::CancelarCheque()
{
    TdtmOrvanel &o = mod();
    DataSet &c = cheques();
    if (!c.isActive() || c.isEmpty() || c.state() == DataSetState::Insert) return false;
    if (!Dialogs::confirm(QStringLiteral("Deseja CANCELAR este CHEQUE?"))) return false;
    // every question is asked before anything changes: a No leaves it all as it was
    DataSet &p = o.tblChequesPagamentos;
    atualizar(p);
    if (p.isActive() && !p.isEmpty() && !Direitos::Permitir(Direitos::Acao::AlterarPagamentoBaixado)) return false;
    for (p.first(); !p.eof() && !p.isEmpty(); p.next())
        if (!Dialogs::confirm(QStringLiteral("Este PAGAMENTO será CANCELADO. Confirma?"))) return false;
    if (c.isEditing()) c.cancel();
    const QVariant id = campo(c, "ID_CHEQUE").value();
    DataSet &t = o.tblChequesTransferencias;
    atualizar(t);
    const int transferencias = t.isActive() ? t.recordCount() : 0;
    // the payables, the transfers and the cheque as the window shows them, or nothing
    EscritaGuardada g(o.conexao());
    soltarPagamentos(g, {});
    g.Executar(QStringLiteral("DELETE FROM ORV_TRANSFERENCIAS WHERE ID_CHEQUE = ?"), {id},
               QStringLiteral("a lista de transferências do cheque"), transferencias);
    g.Executar(QStringLiteral("UPDATE ORV_CHEQUES SET VL_CHEQUE = 0, TX_NOMINAL = NULL, TX_DESCRICAO = NULL, "
                              "TP_SITUACAO = 'X', ID_USUARIO = ?, DT_ATUALIZACAO = ? WHERE ID_CHEQUE = ? "
                              "AND DT_ATUALIZACAO IS NOT DISTINCT FROM ? AND TP_SITUACAO IS NOT DISTINCT FROM ? "
                              "AND NOT EXISTS (SELECT 1 FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ?)"),
               {usuario(), Relogio::Agora(), id, campo(c, "DT_ATUALIZACAO").value(), campo(c, "TP_SITUACAO").value(), id},
               QStringLiteral("o cheque ") + texto(c, "CD_CHEQUE").trimmed());
    if (!g.Confirmar()) {
        Dialogs::warning(QStringLiteral("O CHEQUE não foi cancelado: ") + g.Motivo() + QStringLiteral(". Nada foi alterado."));
        atualizar(p);
        atualizar(t);
        return false;
    }
    c.refresh();
    c.locate(f("ID_CHEQUE"), id);
    atualizar(p);
    atualizar(o.tblChequesTransferencias);
    return true;
}

bool TmovCheques::ApagarCheque()
{
    TdtmOrvanel &o = mod();
    DataSet &c = cheques();
    if (!c.isActive() || c.isEmpty()) return false;
    const QVariant id = campo(c, "ID_CHEQUE").value();
    // the cheque as the user saw it: the list may be read again below
    const QVariant carimbo = campo(c, "DT_ATUALIZACAO").value();
    const QVariant situacao = campo(c, "TP_SITUACAO").value();
    Connection &con = o.conexao();
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ?"), {id}).toInt() > 0) {
        Dialogs::information(QStringLiteral("Antes de apagar o CHEQUE cancele os PAGAMENTOS realizados."));
        return false;
    }
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_TRANSFERENCIAS WHERE ID_CHEQUE = ?"), {id}).toInt() > 0) {
        Dialogs::information(QStringLiteral("Antes de apagar o CHEQUE cancele as TRANSFERÊNCIAS realizadas."));
        return false;
    }
    const QString numero = texto(c, "CD_CHEQUE").trimmed();
    const QVariant conta = campo(c, "ID_CONTABANCARIA").value();
    const bool automatica = numeracaoAutomatica();
    if (automatica) {
        c.refresh();
        c.locate(f("ID_CHEQUE"), id);
        const int depois = con.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_CHEQUES WHERE ID_CONTABANCARIA = ? "
                                                     "AND CD_CHEQUE > ?"),
                                      {conta, numero})
                               .toInt();
        if (depois > 0) {
            Dialogs::information(QStringLiteral("Este CHEQUE não pode mais ser apagado, somente CANCELADO."));
            return false;
        }
    }
    if (!Dialogs::confirm(QStringLiteral("Este CHEQUE será apagado. Confirma?"))) return false;
    // deleted only while it holds what was read and still pays nothing
    EscritaGuardada g(con);
    g.Executar(QStringLiteral("DELETE FROM ORV_CHEQUES WHERE ID_CHEQUE = ? AND DT_ATUALIZACAO IS NOT DISTINCT FROM ? "
                              "AND TP_SITUACAO IS NOT DISTINCT FROM ? "
                              "AND NOT EXISTS (SELECT 1 FROM ORV_PAGAMENTOS WHERE ID_CHEQUE = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM ORV_TRANSFERENCIAS WHERE ID_CHEQUE = ?)"),
               {id, carimbo, situacao, id, id}, QStringLiteral("o cheque ") + numero);
    devolverNumero(g, numero, conta);
    if (!g.Confirmar()) {
        Dialogs::warning(QStringLiteral("O CHEQUE não foi apagado: ") + g.Motivo() + u'.');
        c.refresh();
        return false;
    }
    DataSet &contas = o.tblContasBancarias;
    if (contas.isActive() && contas.state() == DataSetState::Browse) contas.refreshRecord();
    c.refresh();
    return true;
}

// ---- printing -------------------------------------------------------------------------------

QList<DataPipeline *> TmovCheques::PipelinesRelatorio()
{
    TdtmOrvanel &o = mod();
    m_pipelines.clear();
    m_pipelines.push_back(std::make_unique<DataSetPipeline>(QStringLiteral("Cheque"), &o.tblCheques, DataSetPipeline::Mode::CurrentRow));
    m_pipelines.push_back(
        std::make_unique<DataSetPipeline>(QStringLiteral("Conta"), &o.tblContasBancarias, DataSetPipeline::Mode::CurrentRow));
    m_pipelines.push_back(std::make_unique<DataSetPipeline>(QStringLiteral("Pagamentos"), &o.tblChequesPagamentos));
    QList<DataPipeline *> l;
    for (auto &p : m_pipelines) l << p.get();
    return l;
}

void TmovCheques::visualizar(const Report &r)
{
    Report copia = r;
    if (dtmSistema) dtmSistema->VisualizarRelatorio(copia, PipelinesRelatorio(), this);
}

void TmovCheques::ImprimirCheque()
{
    DataSet &c = cheques();
    if (!c.isActive() || (c.isEmpty() && !c.isEditing())) return;
    const QString tipo = texto(mod().tblContasBancarias, "TP_IMPRESSAO_CHEQUES").trimmed();
    if (tipo.isEmpty()) {
        Dialogs::information(QStringLiteral("Antes de imprimir o cheque você deve configurar o tipo de impressão."));
        return;
    }
    if (chequeEncerrado()) {
        Dialogs::information(Encerrado);
        return;
    }
    if (tipo == QLatin1String("W")) ImprimirChequeFormulario();
    else ImprimirChequeImpressora();
}

bool TmovCheques::ImprimirChequeFormulario()
{
    DataSet &c = cheques();
    if (campo(c, "DT_EMISSAO").isNull()) {
        Dialogs::information(QStringLiteral("Não é possível imprimir um cheque sem a data de emissão."));
        return false;
    }
    if (!ValorImprimivel()) return false;
    if (c.isEditing() && !Confirmar()) return false;
    visualizar(LayoutCheque(QStringLiteral("Cheque ") + texto(mod().tblContasBancarias, "TX_DESCRICAO")));
    if (!c.edit()) return false;
    campo(c, "TP_SITUACAO").setAsString(QStringLiteral("E"));
    if (!c.post()) {
        if (c.isEditing()) c.cancel();
        return false;
    }
    return true;
}

bool TmovCheques::ValorImprimivel() const
{
    const Currency valor = campo(cheques(), "VL_CHEQUE").asCurrency();
    if (valor.isZero()) {
        Dialogs::information(QStringLiteral("Não é possível imprimir um cheque sem valor."));
        return false;
    }
    if (valor < Currency()) {
        Dialogs::information(QStringLiteral("Não é possível imprimir um cheque de valor negativo."));
        return false;
    }
    return true;
}

bool TmovCheques::ImprimirChequeImpressora()
{
    DataSet &conta = mod().tblContasBancarias;
    DataSet &c = cheques();
    // before the port is opened: nothing reaches the printer
    if (!ValorImprimivel()) return false;
    if (texto(conta, "CD_BANCO").trimmed().isEmpty()) {
        Dialogs::information(QStringLiteral("PARA REALIZAR A IMPRESSÃO É NECESSÁRIO INFORMAR\r\r"
                                            "O NÚMERO DO BANCO NO CADASTRO DA CONTA BANCÁRIA"));
        return false;
    }
    const QString porta = texto(conta, "TP_PORTA_SERIAL").trimmed();
    if (porta.isEmpty()) {
        Dialogs::information(QStringLiteral("PARA REALIZAR A IMPRESSÃO É NECESSÁRIO INFORMAR\r\r"
                                            "A PORTA DE COMUNICAÇÃO DA IMPRESSORA"));
        return false;
    }
    const QString modelo = texto(conta, "TP_IMPRESSAO_CHEQUES").trimmed();
    std::unique_ptr<ImpressoraCheque> impressora = CriarImpressoraCheque(modelo.isEmpty() ? QChar() : modelo.at(0));
    if (!impressora) {
        Dialogs::information(QStringLiteral("Antes de imprimir o cheque você deve configurar o tipo de impressão."));
        return false;
    }
    QString erro;
    const QString nomePorta = QStringLiteral("COM") + porta;
    if (!impressora->Ativar(nomePorta, &erro)) {
        Dialogs::error(QStringLiteral("Não foi possível abrir a porta ") + nomePorta + QStringLiteral(".\r") + erro);
        return false;
    }
    // the port is released on every way out
    struct Liberar {
        ImpressoraCheque &i;
        ~Liberar() { i.Desativar(); }
    } liberar{*impressora};
    if (!impressora->ChequePosicionado()) {
        impressora->Desativar();
        Dialogs::error(QStringLiteral("O cheque não está posicionado na impressora"));
        return false;
    }
    DadosCheque d;
    d.banco = texto(conta, "CD_BANCO").trimmed();
    d.valor = campo(c, "VL_CHEQUE").asCurrency();
    d.data = campo(c, "DT_VENCIMENTO").asDate();
    d.favorecido = texto(c, "TX_NOMINAL");
    d.cidade = texto(conta, "TX_LOCAL_EMISSAO");
    if (!impressora->ImprimirCheque(d)) {
        // the port refused the commands or took only part of them: the
        // cheque stays as it was
        Dialogs::error(QStringLiteral("Não foi possível enviar o cheque à impressora na porta ") + nomePorta
                       + QStringLiteral(".\rO cheque não foi impresso."));
        return false;
    }
    return true;
}

void TmovCheques::ImprimirCopia()
{
    if (cheques().isActive() && !cheques().isEmpty()) visualizar(LayoutCopiaCheque());
}

void TmovCheques::ImprimirRecibo()
{
    if (cheques().isActive() && !cheques().isEmpty()) visualizar(LayoutReciboCheque());
}

void TmovCheques::ImprimirListaPagamentos()
{
    if (cheques().isActive() && !cheques().isEmpty()) visualizar(LayoutRelacaoPagamentos());
}

// ---- layouts --------------------------------------------------------------------------------

Report TmovCheques::LayoutCheque(const QString &nome)
{
    Report r(nome);
    r.paper = Paper::custom(175, 76);
    r.paper.setMargins(0, 0, 0, 0);
    r.main.pipeline = QStringLiteral("Cheque");
    Band &b = r.main.addBand(BandType::Detail, 76);
    const QString cheque = QStringLiteral("Cheque");
    b.addField(f("VL_CHEQUE"), {143.9, 2.1, 24.6, 4.2}, cheque).setFormat(QStringLiteral("#,##0.00")).setFontSize(10);
    b.addField(f("TX_EXTENSO"), {10.6, 14.8, 153.5, 9.3}, cheque).setFontSize(10);
    b.addField(f("TX_NOMINAL"), {10.6, 29.6, 154.0, 4.2}, cheque).setFontSize(10);
    b.addField(f("TX_LOCAL_EMISSAO"), {51.6, 52.9, 55.6, 4.2}, QStringLiteral("Conta")).setFontSize(10);
    b.addField(f("DT_VENCIMENTO"), {107.4, 52.9, 30.2, 4.2}, cheque)
        .setFormat(QStringLiteral(",   dd             mmmm              yyyy"))
        .setFontSize(10);
    return r;
}

Report TmovCheques::LayoutCopiaCheque()
{
    Report r(QStringLiteral("Cópia de Cheque"));
    r.paper = Paper::custom(175, 76);
    r.paper.setMargins(0, 0, 0, 0);
    r.main.pipeline = QStringLiteral("Cheque");
    const QString cheque = QStringLiteral("Cheque");
    Band &b = r.main.addBand(BandType::Detail, 76);
    b.addLabel(QStringLiteral("Cópia de Cheque"), {4, 2, 60, 6}).setBold().setFontSize(12);
    b.addLabel(QStringLiteral(" nº"), {64, 2, 8, 6}).setFontSize(10);
    b.addField(f("CD_CHEQUE"), {72, 2, 30, 6}, cheque).setBold().setFontSize(10);
    b.addShape(ShapeKind::Rectangle, {120, 2, 22, 6});
    b.addLabel(QStringLiteral("Visado"), {121, 2.5, 20, 5}).setFontSize(8);
    b.addShape(ShapeKind::Rectangle, {146, 2, 22, 6});
    b.addLabel(QStringLiteral("Cruzado"), {147, 2.5, 20, 5}).setFontSize(8);
    const struct {
        const char *rotulo, *campo;
        double y;
        const char *formato;
    } linhas[] = {{" Do banco:", "TX_CONTABANCARIA", 12, nullptr},
                  {" Utilizado Para:", "TX_DESCRICAO", 18, nullptr},
                  {" Nominal à:", "TX_NOMINAL", 24, nullptr},
                  {" Valor:", "VL_CHEQUE", 30, "#,##0.00"},
                  {" Data Emissão:", "DT_EMISSAO", 42, "dd/mm/yyyy"},
                  {" Data Compensação:", "DT_COMPENSACAO", 48, "dd/mm/yyyy"}};
    for (const auto &l : linhas) {
        b.addLabel(QString::fromUtf8(l.rotulo), {4, l.y, 36, 5}).setFontSize(9);
        Item &it = b.addField(f(l.campo), {40, l.y, 120, 5}, cheque).setFontSize(9);
        if (l.formato) it.setFormat(QString::fromLatin1(l.formato));
    }
    b.addField(f("TX_EXTENSO"), {40, 35, 130, 6}, cheque).setFontSize(8);
    const char *assinaturas[] = {"Vistos", "Contador", "Assinado por"};
    for (int i = 0; i < 3; ++i) {
        b.addShape(ShapeKind::Rectangle, {4 + i * 57.0, 56, 54, 16});
        b.addLabel(QString::fromLatin1(assinaturas[i]), {5 + i * 57.0, 57, 50, 4}).setFontSize(7);
    }
    return r;
}

Report TmovCheques::LayoutReciboCheque()
{
    Report r(QStringLiteral("Recibo de Pagamento em Cheque"));
    r.paper = Paper::a4();
    r.paper.setMargins(6, 6, 6, 6);
    r.main.pipeline = QStringLiteral("Cheque");
    const QString cheque = QStringLiteral("Cheque");
    Band &d = r.main.addBand(BandType::Detail, 150);
    d.addLabel(QStringLiteral("RECIBO DE PAGAMENTO"), {0, 4, 198, 9}).setBold().setFontSize(16).setAlign(Align::Center);
    d.addLabel(QStringLiteral("Valor total:"), {0, 18, 25, 6}).setFontSize(10);
    d.addField(f("VL_CHEQUE"), {25, 18, 50, 6}, cheque).setFormat(QStringLiteral("#,##0.00")).setBold().setFontSize(10);
    d.addLabel(QStringLiteral("Recebi da"), {0, 28, 20, 6}).setFontSize(10);
    d.addField(f("TX_NOMINAL"), {20, 28, 100, 6}, cheque).setBold().setFontSize(10);
    d.addLabel(QStringLiteral(", o valor confome descrito abaixo:"), {120, 28, 78, 6}).setFontSize(10);
    d.addField(f("TX_EXTENSO"), {0, 36, 198, 12}, cheque).setFontSize(10);
    d.addLabel(QStringLiteral("Referente a :"), {0, 50, 25, 6}).setFontSize(10);
    d.addField(f("TX_DESCRICAO"), {25, 50, 173, 6}, cheque).setFontSize(10);
    d.addLabel(QStringLiteral("Local"), {60, 66, 30, 6}).setFontSize(10).setAlign(Align::Right);
    d.addLabel(QStringLiteral(", "), {90, 66, 4, 6}).setFontSize(10);
    d.addField(f("DT_EMISSAO"), {94, 66, 80, 6}, cheque).setFormat(QStringLiteral("dd 'de' mmmm 'de' yyyy.")).setFontSize(10);
    d.addLine({50, 92, 100, 0});
    d.addShape(ShapeKind::Rectangle, {0, 104, 198, 22});
    d.addLabel(QStringLiteral("FORMA DE PAGAMENTO"), {0, 105, 198, 5}).setBold().setFontSize(9).setAlign(Align::Center);
    const struct {
        const char *titulo, *campo;
        double x, w;
        const char *formato;
    } colunas[] = {{"CONTA CORRENTE", "TX_CONTABANCARIA", 2, 70, nullptr},
                   {"Nº DOCUMENTO", "CD_CHEQUE", 74, 40, nullptr},
                   {"VALOR - R$", "VL_CHEQUE", 116, 40, "#,##0.00"},
                   {"VENCIMENTO", "DT_VENCIMENTO", 158, 38, "dd/mm/yyyy"}};
    for (const auto &c : colunas) {
        d.addLabel(QString::fromUtf8(c.titulo), {c.x, 112, c.w, 5}).setBold().setFontSize(8);
        Item &it = d.addField(f(c.campo), {c.x, 118, c.w, 6}, cheque).setFontSize(9);
        if (c.formato) it.setFormat(QString::fromLatin1(c.formato));
    }
    return r;
}

Report TmovCheques::LayoutRelacaoPagamentos()
{
    Report r(QStringLiteral("Relação de Pagamentos em Cheque"));
    r.paper = Paper::a4();
    r.paper.setMargins(6, 6, 6, 6);
    const double w = r.paper.width - 12;
    r.main.pipeline = QStringLiteral("Pagamentos");
    Band &cab = r.main.addBand(BandType::PageHeader, 24);
    cab.addField(f("TX_NOME"), {0, 0, w, 6}, QStringLiteral("Empresa")).setBold().setFontSize(11);
    cab.addLabel(QStringLiteral("Relação de Pagamentos"), {0, 7, w, 6}).setAlign(Align::Center).setBold().setFontSize(12);
    const struct {
        const char *titulo, *campo;
        double x, w;
        bool valor;
    } colunas[] = {{"Data Pgto", "DT_PAGAMENTO", 0, 20, false},  {"Nome", "TX_FAVORECIDO", 21, 50, false},
                   {"Descrição", "TX_DESCRICAO", 72, 50, false}, {"Vl.Documento", "VL_DOCUMENTO", 123, 24, true},
                   {"Vencimento", "DT_VENCIMENTO", 149, 20, false}, {"Vl.Pagamento", "VL_PAGAMENTO", 174, 24, true}};
    Band &det = r.main.addBand(BandType::Detail, 5);
    for (const auto &c : colunas) {
        cab.addLabel(QString::fromUtf8(c.titulo), {c.x, 17, c.w, 5}).setBold().setFontSize(8).setAlign(c.valor ? Align::Right : Align::Left);
        Item &it = det.addField(f(c.campo), {c.x, 0, c.w, 5}).setFontSize(8);
        if (c.valor) it.setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right);
        else if (QByteArray(c.campo).startsWith("DT_")) it.setFormat(QStringLiteral("dd/mm/yyyy"));
    }
    cab.addLine({0, 23, w, 0});
    Band &soma = r.main.addBand(BandType::Summary, 8);
    soma.addLine({0, 0.5, w, 0});
    soma.addLabel(QStringLiteral("Total"), {72, 1.5, 50, 5}).setBold().setFontSize(9);
    soma.addSum(f("VL_DOCUMENTO"), {123, 1.5, 24, 5}).setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right).setBold().setFontSize(9);
    soma.addSum(f("VL_PAGAMENTO"), {174, 1.5, 24, 5}).setFormat(QStringLiteral("#,##0.00")).setAlign(Align::Right).setBold().setFontSize(9);
    return r;
}
