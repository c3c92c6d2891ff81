#include "movRecebimentosBaixa.h"
#include "Encargos.h"
#include "OrdemTitulos.h"
#include "FuncoesGerais.h"
#include "db/Atalhos.h"
#include "Direitos.h"
#include "Baixa.h"
#include "EscritaGuardada.h"

#include "MarcacaoTitulos.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Atalhos::campo;
using Atalhos::abrir;

// A lookup box over `origem`, keyed by `chave` and showing `texto`, named so it can be found by
// object name.
DBLookupCombo *lista(QWidget *pai, DataSet &origem, const char *chave, const char *texto, const char *nome)
{
    auto *c = new DBLookupCombo(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setLookup(&origem, QString::fromLatin1(chave), QString::fromLatin1(texto));
    return c;
}

// A read-only, right-aligned box for one of the three totals under the grid.
QLineEdit *total(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The chosen key of a lookup whose box shows text, else null.
QVariant escolha(DBLookupCombo *c)
{
    // A box whose text was erased may still hold its last key, so the key is taken only while text
    // shows; with empty text the filter or field is left out.
    return c->text().trimmed().isEmpty() ? QVariant() : c->value();
}

// A real title still open: neither settled, cancelled nor a forecast.
bool aberto(DataSet &t)
{
    // All four must hold: situation empty or "A", type "R", no receipt date and a zero received
    // amount; a forecast or a row with a negative received amount is not open.
    const QString situacao = campo(t, "TP_SITUACAO").asString();
    return (situacao.isEmpty() || situacao == QLatin1String("A")) && campo(t, "TP_RECEBIMENTO").asString() == QLatin1String("R")
           && campo(t, "DT_RECEBIMENTO").isNull() && campo(t, "VL_RECEBIMENTO").asCurrency().isZero();
}

// Columns locked in the grid while this window owns the table, so a settlement cannot also alter
// what was owed.
const QStringList SomenteLeitura = {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_DEBITO"),
                                    QStringLiteral("VL_DOCUMENTO")};

} // namespace

// The shared receivables table is wrapped first so FormClose can hand it back. A pending edit left
// by another screen is cancelled and the table closed, so the grid stays empty until a search.
TmovRecebimentosBaixa::TmovRecebimentosBaixa(QWidget *parent)
    : TmstMaster(QStringLiteral("movRecebimentosBaixa"), parent)
{
    setWindowTitle(QStringLiteral("Baixar Recebimentos"));
    resize(1110, 620);
    TdtmOrvanel &o = *dtmOrvanel;
    m_recebimentos = std::make_unique<ListaCompartilhada>(o.tblRecebimentos);
    m_clientes = std::make_unique<FiltroCompartilhado>(o.tblContasDebito);
    if (o.tblRecebimentos.isEditing()) o.tblRecebimentos.cancel();
    o.tblRecebimentos.close();
    // Lookup tables the filters, the grid's pick list and the settlement boxes read from.
    for (DataSet *d : {&o.tblPagamentos, &o.tblCentrosCusto, &o.tblContasCorrente, &o.tblContasDebito,
                       &o.tblFormasRecebimento, &o.tblTiposRecebimento})
        abrir(*d);
    Connection &c = o.conexao();
    qryFormasRecebimento.setConnection(&c);
    qryFormasRecebimento.setObjectName(QStringLiteral("qryFormasRecebimento"));
    qryFormasRecebimento.setReadOnly(true);
    // Read-only queries of their own feed the settlement form and type boxes.
    qryFormasRecebimento.setSql(
        QStringLiteral("SELECT ID_FORMARECEBIMENTO, TX_DESCRICAO FROM ORV_FORMASRECEBIMENTO ORDER BY TX_DESCRICAO"));
    qryTiposRecebimento.setConnection(&c);
    qryTiposRecebimento.setObjectName(QStringLiteral("qryTiposRecebimento"));
    qryTiposRecebimento.setReadOnly(true);
    qryTiposRecebimento.setSql(
        QStringLiteral("SELECT ID_TIPORECEBIMENTO, TX_DESCRICAO FROM ORV_TIPOSRECEBIMENTO ORDER BY TX_DESCRICAO"));
    qryFormasRecebimento.open();
    qryTiposRecebimento.open();

    auto *v = new QVBoxLayout(pnlCorpo);
    auto *g = new QGridLayout;
    edtDataInicial = CaixaDataFiltro(pnlCorpo, "edtDataInicial");
    edtDataFinal = CaixaDataFiltro(pnlCorpo, "edtDataFinal");
    cmbCliente = lista(pnlCorpo, o.tblContasDebito, "ID_PLANOCONTA", "TX_TITULO", "cmbCliente");
    chkTodos = new QCheckBox(QStringLiteral("Todos"), pnlCorpo);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    chkTodos->setChecked(true);
    cmbFormaRecebimento =
        lista(pnlCorpo, o.tblFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO", "cmbFormaRecebimento");
    cmbCentroCusto = lista(pnlCorpo, o.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO", "cmbCentroCusto");
    edtDocumento = new QLineEdit(pnlCorpo);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), pnlCorpo);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnTodosAbertos = new QPushButton(QStringLiteral("&Todos Abertos"), pnlCorpo);
    btnTodosAbertos->setObjectName(QStringLiteral("btnTodosAbertos"));
    btnBaixarTodos = new QPushButton(QStringLiteral("&Baixar Todos"), pnlCorpo);
    btnBaixarTodos->setObjectName(QStringLiteral("btnBaixarTodos"));
    g->addWidget(new QLabel(QStringLiteral("Período"), pnlCorpo), 0, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(new QLabel(QStringLiteral("até"), pnlCorpo));
    periodo->addWidget(edtDataFinal);
    periodo->addStretch(1);
    g->addLayout(periodo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), pnlCorpo), 1, 0);
    g->addWidget(cmbCliente, 1, 1);
    g->addWidget(chkTodos, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Forma de Recebimento"), pnlCorpo), 2, 0);
    g->addWidget(cmbFormaRecebimento, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Centro de Custo"), pnlCorpo), 3, 0);
    g->addWidget(cmbCentroCusto, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Documento"), pnlCorpo), 4, 0);
    g->addWidget(edtDocumento, 4, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnTodosAbertos);
    botoes->addWidget(btnBaixarTodos);
    g->addLayout(botoes, 5, 1);

    grpBaixa = new QGroupBox(QStringLiteral(" Informações para a Baixa "), pnlCorpo);
    grpBaixa->setObjectName(QStringLiteral("grpBaixa"));
    auto *gb = new QGridLayout(grpBaixa);
    edtDataRecebimento = CaixaDataFiltro(grpBaixa, "edtDataRecebimento");
    cmbContaCorrente = lista(grpBaixa, o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO", "cmbContaCorrente");
    cmbFormaBaixa = lista(grpBaixa, qryFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO", "cmbFormaBaixa");
    cmbTipoBaixa = lista(grpBaixa, qryTiposRecebimento, "ID_TIPORECEBIMENTO", "TX_DESCRICAO", "cmbTipoBaixa");
    // Settlement boxes get a minimum width of 200.
    for (QWidget *w : {static_cast<QWidget *>(cmbContaCorrente), static_cast<QWidget *>(cmbFormaBaixa),
                       static_cast<QWidget *>(cmbTipoBaixa)})
        w->setMinimumWidth(200);
    const std::pair<const char *, QWidget *> baixa[] = {{"Data Recebimento", edtDataRecebimento},
                                                        {"Conta Corrente", cmbContaCorrente},
                                                        {"Forma de Recebimento", cmbFormaBaixa},
                                                        {"Tipo de Recebimento", cmbTipoBaixa}};
    int i = 0;
    for (const auto &[rotulo, w] : baixa) {
        gb->addWidget(new QLabel(QString::fromUtf8(rotulo), grpBaixa), i, 0);
        gb->addWidget(w, i, 1);
        ++i;
    }
    auto *topo = new QHBoxLayout;
    topo->addLayout(g, 1);
    topo->addWidget(grpBaixa);
    v->addLayout(topo);

    DataSet &t = o.tblRecebimentos;
    grdRecebimentos = new DBGrid(pnlCorpo);
    grdRecebimentos->setObjectName(QStringLiteral("grdRecebimentos"));
    grdRecebimentos->setAllowAppend(false);
    grdRecebimentos->setDataSource(&t);
    grdRecebimentos->setColumns(
        {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_DEBITO"), QStringLiteral("TX_CLIENTE"),
         QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_RECEBIMENTO"), QStringLiteral("VL_RECEBIMENTO"),
         QStringLiteral("ID_TIPORECEBIMENTO"), QStringLiteral("TX_CHEQUE")},
        {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Cliente"),
         QStringLiteral("Vlr.Documento"), QStringLiteral("Dt.Recebimento"), QStringLiteral("Vlr.Recebimento"),
         QStringLiteral("Tipo de Recebimento"), QStringLiteral("No Cheque")});
    grdRecebimentos->setColumnWidths({90, 100, 220, 110, 110, 115, 140, 90});
    // The grid stores the type id but lists the types' descriptions to choose from.
    grdRecebimentos->setPickList(QStringLiteral("ID_TIPORECEBIMENTO"),
                                 ItensLista(o.tblTiposRecebimento, QStringLiteral("ID_TIPORECEBIMENTO"),
                                            QStringLiteral("TX_DESCRICAO")));
    v->addWidget(grdRecebimentos, 1);

    auto *totais = new QHBoxLayout;
    edtValorTotal = total(pnlCorpo, "edtValorTotal");
    edtValorReceber = total(pnlCorpo, "edtValorReceber");
    edtValorRecebido = total(pnlCorpo, "edtValorRecebido");
    totais->addStretch(1);
    totais->addWidget(new QLabel(QStringLiteral("Valor Total"), pnlCorpo));
    totais->addWidget(edtValorTotal);
    totais->addWidget(new QLabel(QStringLiteral("Valor a Receber"), pnlCorpo));
    totais->addWidget(edtValorReceber);
    totais->addWidget(new QLabel(QStringLiteral("Valor Recebido"), pnlCorpo));
    totais->addWidget(edtValorRecebido);
    v->addLayout(totais);

    connect(btnSelecionar, &QPushButton::clicked, this, guarded([this] { Selecionar(); }));
    connect(btnTodosAbertos, &QPushButton::clicked, this, guarded([this] { TodosAbertos(); }));
    connect(btnBaixarTodos, &QPushButton::clicked, this, guarded([this] { BaixarTodos(); }));
    // Double-click settles or reopens the current row; see baixarLinha.
    connect(grdRecebimentos, &QAbstractItemView::doubleClicked, this, guarded([this] { grdRecebimentosDblClick(); }));
    // "Todos" and the client box follow each other
    connect(chkTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado) cmbCliente->clear();
        else if (dtmOrvanel->tblContasDebito.isActive() && !dtmOrvanel->tblContasDebito.isEmpty())
            cmbCliente->setValue(dtmOrvanel->tblContasDebito.fieldByName(QStringLiteral("ID_PLANOCONTA")).value());
    });
    connect(cmbCliente, &DBLookupCombo::valueChanged, this,
            [this] { chkTodos->setChecked(cmbCliente->text().trimmed().isEmpty()); });
    // The table is closed here, so this shows zero totals.
    TotalizarSelecao();
}

TmovRecebimentosBaixa::~TmovRecebimentosBaixa()
{
    // Runs the hand-back when the window is destroyed without closing, but only while the data
    // module still exists.
    if (!m_fechada && dtmOrvanel) FormClose();
}

void TmovRecebimentosBaixa::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    // Only the first show fills the receipt date with today; later shows keep what the user typed.
    if (m_mostrada) return;
    m_mostrada = true;
    edtDataRecebimento->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
}

void TmovRecebimentosBaixa::FormClose()
{
    TmstMaster::FormClose();
    // m_fechada makes a second call (close followed by the destructor) do nothing beyond the base
    // class.
    if (m_fechada) return;
    m_fechada = true;
    DataSet &t = dtmOrvanel->tblRecebimentos;
    // A pending edit is posted if it can be, otherwise cancelled, so the shared table is never
    // handed back in edit mode.
    if (t.isEditing() && !t.post() && t.isEditing()) t.cancel();
    // Each locked column gets back the read-only flag it had before protegerColunas.
    for (auto it = m_leituraAntes.cbegin(); it != m_leituraAntes.cend(); ++it)
        if (Field *f = t.findField(it.key())) f->setReadOnly(it.value());
    m_recebimentos->Devolver();
    m_clientes->Devolver();
}

void TmovRecebimentosBaixa::protegerColunas()
{
    DataSet &t = dtmOrvanel->tblRecebimentos;
    for (const QString &c : SomenteLeitura) {
        Field *f = t.findField(c);
        if (!f) continue;
        // Only the first lock of a column records its earlier flag; a second search would
        // otherwise record true and FormClose could no longer unlock it.
        if (!m_leituraAntes.contains(c)) m_leituraAntes.insert(c, f->readOnly());
        f->setReadOnly(true);
    }
}

bool TmovRecebimentosBaixa::Selecionar()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    QDate inicio, fim;
    // A date that fails to read stops the search; an empty date is invalid and simply adds no
    // bound.
    if (!LerDataFiltro(edtDataInicial, inicio) || !LerDataFiltro(edtDataFinal, fim)) return false;
    if (!ConferirPeriodo(QStringLiteral("Período"), inicio, fim, edtDataFinal)) return false;
    // a document number longer than the column is refused naming the box, never cut
    if (!confirmTextFits(edtDocumento, columnWidth(dtmOrvanel->conexao(), QStringLiteral("ORV_RECEBIMENTOS"),
                                                   QStringLiteral("CD_DEBITO"))))
        return false;
    DataSet &t = dtmOrvanel->tblRecebimentos;
    // A row still being edited must post first, or reopening the list would lose it.
    if (t.isEditing() && !t.post()) return false;
    QString sql = QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE 1=1");
    QMap<QString, QVariant> valores;
    if (inicio.isValid()) {
        sql += QStringLiteral(" AND DT_VENCIMENTO >= :INICIO");
        valores.insert(QStringLiteral("INICIO"), inicio);
    }
    if (fim.isValid()) {
        // The end bound is the next day, exclusive, so titles due any time on the last day are
        // included: an end of 31/03 becomes DT_VENCIMENTO < 01/04.
        sql += QStringLiteral(" AND DT_VENCIMENTO < :FIM");
        valores.insert(QStringLiteral("FIM"), fim.addDays(1));
    }
    const QVariant cliente = escolha(cmbCliente);
    if (!chkTodos->isChecked() && cliente.isValid() && !cliente.isNull()) {
        sql += QStringLiteral(" AND ID_CONTA_DEBITO = :CLIENTE");
        valores.insert(QStringLiteral("CLIENTE"), cliente);
    }
    const QVariant forma = escolha(cmbFormaRecebimento);
    if (forma.isValid() && !forma.isNull()) {
        sql += QStringLiteral(" AND ID_FORMA_DEBITO = :FORMA");
        valores.insert(QStringLiteral("FORMA"), forma);
    }
    const QVariant centro = escolha(cmbCentroCusto);
    if (centro.isValid() && !centro.isNull()) {
        sql += QStringLiteral(" AND ID_CENTROCUSTO = :CENTRO");
        valores.insert(QStringLiteral("CENTRO"), centro);
    }
    const QString documento = edtDocumento->text().trimmed();
    if (!documento.isEmpty()) {
        sql += QStringLiteral(" AND CD_DEBITO = :DOCUMENTO");
        valores.insert(QStringLiteral("DOCUMENTO"), documento);
    }
    // Whether a client or a document narrowed the search is passed to OrdemPorVencimento to pick
    // the order.
    sql += OrdemPorVencimento(valores.contains(QStringLiteral("CLIENTE")) || valores.contains(QStringLiteral("DOCUMENTO")));
    const bool ok = m_recebimentos->Abrir(sql, valores);
    if (ok && m_soAbertos) {
        t.setFilterText(QStringLiteral("DT_RECEBIMENTO IS NULL"));
        t.setFiltered(true);
    }
    // Locking follows every search, whether or not the query opened.
    protegerColunas();
    TotalizarSelecao();
    return ok;
}

bool TmovRecebimentosBaixa::TodosAbertos()
{
    // Sets the flag read by Selecionar before running the same search.
    m_soAbertos = true;
    return Selecionar();
}

// Settles the current title, or with `reabrir` reopens it when already received. Returns false,
// leaving the row untouched, when there is no row, the pending edit fails to post, the title is
// neither open nor reopenable, the user lacks the right, no valid receipt date is typed, or the
// edit or post is refused.
bool TmovRecebimentosBaixa::baixarLinha(bool reabrir)
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    DataSet &t = dtmOrvanel->tblRecebimentos;
    if (!t.isActive() || t.isEmpty()) return false;
    if (t.isEditing() && !t.post()) return false;
    // A title counts as received only by a positive received amount; aberto also demands no date
    // and an open situation.
    const bool recebido = campo(t, "VL_RECEBIMENTO").asCurrency() > Currency();
    if (recebido && !reabrir) return false;
    if (!recebido && !aberto(t)) return false;
    // Reopening and settling need different rights.
    if (!Direitos::Permitir(recebido ? Direitos::Acao::AlterarRecebimentoBaixado : Direitos::Acao::BaixarRecebimento))
        return false;
    QDate data;
    if (!recebido) {
        if (!LerDataFiltro(edtDataRecebimento, data)) return false;
        if (!data.isValid()) {
            Dialogs::information(QStringLiteral("Informe a DATA DO RECEBIMENTO."));
            edtDataRecebimento->setFocus();
            return false;
        }
    }
    if (!t.edit()) return false;
    if (recebido) {
        // reopened: what the settlement wrote goes, the credit date too
        for (const char *c : {"DT_RECEBIMENTO", "VL_RECEBIMENTO", "ID_CONTA_CREDITO", "ID_FORMA_CREDITO", "DT_CREDITO"})
            campo(t, c).clear();
    } else {
        campo(t, "DT_RECEBIMENTO").setAsDate(data);
        // what the payer owes on that day: the fine, interest, discount and
        // bank fee the title stores, so the title is settled
        AplicarEncargos(t, TipoTitulo::Recebimento);
        const QVariant conta = escolha(cmbContaCorrente);
        if (conta.isValid() && !conta.isNull()) campo(t, "ID_CONTA_CREDITO").setValue(conta);
        const QVariant forma = escolha(cmbFormaBaixa);
        if (forma.isValid() && !forma.isNull()) campo(t, "ID_FORMA_CREDITO").setValue(forma);
        const QVariant tipo = escolha(cmbTipoBaixa);
        if (tipo.isValid() && !tipo.isNull()) campo(t, "ID_TIPORECEBIMENTO").setValue(tipo);
    }
    if (!t.post()) {
        // A refused post is cancelled so the shared table does not stay in edit mode.
        if (t.isEditing()) t.cancel();
        return false;
    }
    return true;
}

bool TmovRecebimentosBaixa::grdRecebimentosDblClick()
{
    // Totals are refreshed whether or not the row changed.
    const bool ok = baixarLinha(true);
    TotalizarSelecao();
    return ok;
}

void TmovRecebimentosBaixa::BaixarTodos()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    DataSet &t = dtmOrvanel->tblRecebimentos;
    if (!t.isActive()) return;
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return;
    if (t.isEditing() && !t.post()) return;
    // the rows are collected first: a settled row may leave the filtered list
    QVariantList abertos;
    const int chave = t.fieldByName(QStringLiteral("ID_RECEBIMENTO")).index();
    t.disableControls();
    for (t.first(); !t.eof(); t.next())
        if (aberto(t)) abertos << t.valueAt(t.recNo(), chave);
    t.enableControls();
    if (abertos.isEmpty()) {
        TotalizarSelecao();
        return;
    }
    // every row or none: a refusal (or the program stopped half way) leaves
    // the list as it was before the click
    Connection &c = dtmOrvanel->conexao();
    // The batch uses its own transaction only when none is open; inside a caller's transaction,
    // commit and rollback are left to the caller.
    const bool propria = !c.inTransaction();
    if (propria && !c.beginTransaction()) return;
    bool ok = true;
    // the title the database refuses is named, with why, in one message
    ErrosAnotados erros(c, ErrosAnotados::Repassar::SoGraves);
    QString recusado;
    t.disableControls();
    // each title is read again just before it is settled: one another user
    // settled, changed or deleted since the list was read is left as it is
    TitulosPulados pulados("ID_RECEBIMENTO", "CD_DEBITO");
    for (const QVariant &id : abertos) {
        // A title whose id is no longer in the list is passed over.
        if (!t.locate(QStringLiteral("ID_RECEBIMENTO"), id)) continue;
        if (!pulados.Conferir(t, aberto)) continue;
        // Earlier errors are dropped before each title, so a message names the error of the title
        // that failed.
        erros.Esquecer();
        // `false`: a batch never reopens a title, it only settles open ones.
        if (!baixarLinha(false)) {
            recusado = NomeTituloLote(t, "CD_DEBITO", "TX_CLIENTE");
            ok = false;
            // The first refusal ends the loop; the rest are not tried.
            break;
        }
    }
    t.enableControls();
    if (ok && propria) {
        ok = c.commit();
        // A failed commit is reported against the batch rather than one title.
        if (!ok) recusado = QStringLiteral("o lote");
    }
    if (!ok) {
        if (t.isEditing()) t.cancel();
        if (propria) c.rollback();
        // After rollback, the table is read again so the grid matches the database.
        t.refresh();
    }
    TotalizarSelecao();
    // On success, the titles skipped because they changed meanwhile are listed; on failure, the
    // refused title is named only when an error was recorded.
    if (ok) pulados.Mostrar();
    else if (erros.Ultimo() && !recusado.isEmpty()) TituloRecusadoNoLote(recusado, erros);
}

void TmovRecebimentosBaixa::TotalizarSelecao()
{
    DataSet &t = dtmOrvanel->tblRecebimentos;
    m_aReceber = Currency();
    m_recebido = Currency();
    // While a row is being edited nothing is summed, so both totals show zero.
    if (t.isActive() && !t.isEditing()) {
        // The current title's id is kept so the cursor can go back to it after the pass.
        const QVariant onde = t.isEmpty() ? QVariant() : t.fieldByName(QStringLiteral("ID_RECEBIMENTO")).value();
        t.disableControls();
        for (t.first(); !t.eof(); t.next()) {
            const Currency recebido = campo(t, "VL_RECEBIMENTO").asCurrency();
            // A title with a nonzero received amount counts what was received; one with none
            // counts its amount less the fixed discount. For example, 100.00 with 5.00 fixed
            // discount unpaid plus another received for 80.00 gives 95.00 to receive, 80.00
            // received and 175.00 in all.
            if (!recebido.isZero()) m_recebido += recebido;
            else m_aReceber += campo(t, "VL_DOCUMENTO").asCurrency() - campo(t, "VL_BOLETO_DESCONTO_FIXO").asCurrency();
        }
        if (onde.isValid()) t.locate(QStringLiteral("ID_RECEBIMENTO"), onde);
        t.enableControls();
    }
    // negative amounts keep their sign
    edtValorTotal->setText((m_aReceber + m_recebido).toString(2, true));
    edtValorReceber->setText(m_aReceber.toString(2, true));
    edtValorRecebido->setText(m_recebido.toString(2, true));
}
