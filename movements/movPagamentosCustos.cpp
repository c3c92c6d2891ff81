/*
 * Splits the current payable's document value across rows of tblPagamentosCustos, each with a cost
 * centre and an expense account, and keeps those rows adding up to the document. btnCancelarClick
 * replaces all rows with n equal parts in one transaction; Equilibrar makes the last row absorb
 * the difference after each post and each change of grid column; excede refuses a row whose
 * predecessors already pass the document. The constructor hooks beforePost and afterPost of the
 * shared table and FormClose removes them, so these checks run only while the window is open; they
 * do nothing while Suspenso() holds or m_equilibrando is set.
 */
#include "movPagamentosCustos.h"
#include "db/Atalhos.h"

#include "FuncoesGerais.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DataControl.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {
using Atalhos::f;
// Shown whenever the rows would need the last one below zero: from the post hook and from
// Equilibrar.
const QString Excede = QStringLiteral("A soma dos valores ultrapassa o valor do pagamento.");
}  // namespace

TmovPagamentosCustos::TmovPagamentosCustos(QWidget *parent) : TmstMaster(QStringLiteral("movPagamentosCustos"), parent)
{
    setWindowTitle(QStringLiteral("Pagamentos - Apropriação de Custo"));
    resize(640, 380);
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &custos = o.tblPagamentosCustos;
    // The lookups and the split table are opened only if closed; FormClose closes none of them.
    for (DataSet *d : {&o.tblCentrosCusto, &o.tblContasDespesas})
        if (!d->isActive()) d->open();
    if (!custos.isActive()) custos.open();

    auto *v = new QVBoxLayout(pnlCorpo);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Nº de Lançamentos:"), pnlCorpo));
    // Starts at 2 rows; btnCancelarClick reads it as a whole number above zero.
    edtLancamentos = new QLineEdit(QStringLiteral("2"), pnlCorpo);
    edtLancamentos->setObjectName(QStringLiteral("edtLancamentos"));
    edtLancamentos->setMaximumWidth(60);
    topo->addWidget(edtLancamentos);
    btnCancelar = new QPushButton(QStringLiteral("Lançar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    topo->addWidget(btnCancelar);
    topo->addStretch();
    v->addLayout(topo);

    grdProcurar = new DBGrid(pnlCorpo);
    grdProcurar->setObjectName(QStringLiteral("grdProcurar"));
    grdProcurar->setDataSource(&custos);
    grdProcurar->setColumns({f("TX_CENTROCUSTO"), f("TX_CONTA_DESPESA"), f("VL_PAGAMENTO")},
                            {QStringLiteral("Centro de Custo"), QStringLiteral("Conta de Despesa"), QStringLiteral("Valor")});
    grdProcurar->setColumnWidths({200, 260, 100});
    v->addWidget(grdProcurar, 1);

    // the centre and the account of the current row are edited beside the grid
    auto *g = new QGridLayout;
    edtCentroCusto = new DBLookupCombo(pnlCorpo);
    edtCentroCusto->setObjectName(QStringLiteral("edtCentroCusto"));
    edtCentroCusto->setLookup(&o.tblCentrosCusto, f("ID_CENTROCUSTO"), f("TX_TITULO"));
    edtCentroCusto->setDataSource(&custos, f("ID_CENTROCUSTO"));
    edtContaDespesa = new DBLookupCombo(pnlCorpo);
    edtContaDespesa->setObjectName(QStringLiteral("edtContaDespesa"));
    edtContaDespesa->setLookup(&o.tblContasDespesas, f("ID_PLANOCONTA"), f("TX_TITULO"));
    edtContaDespesa->setDataSource(&custos, f("ID_CONTA_DESPESA"));
    edtContaDespesa->setTag(1);  // Enter stays in the lookup
    g->addWidget(new QLabel(QStringLiteral("Centro de Custo"), pnlCorpo), 0, 0);
    g->addWidget(edtCentroCusto, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Conta de Despesa"), pnlCorpo), 1, 0);
    g->addWidget(edtContaDespesa, 1, 1);
    v->addLayout(g);

    connect(btnCancelar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnCancelarClick(); }); });
    // While the centre lookup has focus its list holds only centres with TP_SITUACAO 'A'; the
    // filter holder is made on entering and released on leaving.
    connect(edtCentroCusto, &DBLookupCombo::entered, this, [this] {
        runGuarded([this] {
            DataSet &centros = dtmOrvanel->tblCentrosCusto;
            if (!m_filtroCentros) m_filtroCentros = std::make_unique<FiltroCompartilhado>(centros);
            centros.setFiltered(false);
            centros.setFilterText(QStringLiteral("TP_SITUACAO = 'A' "));
            centros.setFiltered(true);
        });
    });
    connect(edtCentroCusto, &DBLookupCombo::exited, this, [this] { runGuarded([this] { m_filtroCentros.reset(); }); });
    // leaving a grid column balances the rows
    if (auto *sel = grdProcurar->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this,
                [this, voltando = std::make_shared<bool>(false)](const QModelIndex &atual, const QModelIndex &antes) {
            // Moves within one column, the first placement (no previous cell) and the jump made
            // below are ignored; only leaving a column balances.
            if (*voltando || !antes.isValid() || atual.column() == antes.column()) return;
            runGuarded([this] { Equilibrar(); });
            // the balancing re-reads the rows: the cursor goes back to the cell chosen
            const QModelIndex volta = grdProcurar->model()->index(dtmOrvanel->tblPagamentosCustos.recNo(), atual.column());
            if (!volta.isValid() || volta == grdProcurar->currentIndex()) return;
            *voltando = true;
            // voltando is true while the cursor is moved back, so the currentChanged this raises
            // returns at once; the shared_ptr lets the lambda change the flag.
            grdProcurar->setCurrentIndex(volta);
            *voltando = false;
        });

    // every post of a split row made while the window is open balances the rows
    custos.beforePost = [this](DataSet &d) {
        // Abort() stops this post after the message.
        if (Suspenso() || m_equilibrando) return;
        if (excede(d)) {
            Dialogs::information(Excede);
            Abort();
        }
    };
    // The post has gone through, so the rows are balanced at once and the last row takes up the
    // change.
    custos.afterPost = [this](DataSet &) {
        if (!Suspenso() && !m_equilibrando) Equilibrar();
    };
}

TmovPagamentosCustos::~TmovPagamentosCustos()
{
    if (!m_devolvido) FormClose();
}

void TmovPagamentosCustos::FormClose()
{
    if (m_devolvido) return;
    m_devolvido = true;
    TmstMaster::FormClose();
    DataSet &custos = dtmOrvanel->tblPagamentosCustos;
    // The shared table stops calling into this window once it is closed.
    custos.beforePost = nullptr;
    custos.afterPost = nullptr;
    m_filtroCentros.reset();
}

// True when the rows before the last already add up to more than the
// document: the last row would have to become negative.
bool TmovPagamentosCustos::excede(DataSet &custos) const
{
    const Currency documento = dtmOrvanel->tblPagamentos.fieldByName(f("VL_DOCUMENTO")).asCurrency();
    // Every row is fetched first so fetchedCount covers them all and ultima is the true last row.
    custos.fetchAll();
    const int ultima = custos.fetchedCount() - 1;
    const int indice = custos.fieldByName(f("VL_PAGAMENTO")).index();
    // the row being edited counts with its new value
    Currency outros;
    for (int i = 0; i < ultima; ++i) outros += Currency::fromDouble(custos.valueAt(i, indice).toDouble());
    // Example: document 1.000,00 and rows 600,00, 500,00, 0,00: the first two add to 1.100,00, so
    // true; with one row or none the loop adds nothing.
    return outros > documento;
}

void TmovPagamentosCustos::btnCancelarClick()
{
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &t = o.tblPagamentos;
    DataSet &custos = o.tblPagamentosCustos;
    // Needs a title shown or being inserted; otherwise nothing happens.
    if (!t.isActive() || (t.isEmpty() && !t.isEditing())) return;
    // how many rows, read before anything changes: a whole number from 1
    std::optional<Currency> lido;
    // No decimals and above zero; an empty box passes the read but leaves lido empty and is
    // refused below.
    if (!readNumberBox(edtLancamentos, 0, NumberLimit::AboveZero, &lido)) return;
    if (!lido) {
        refuseBox(edtLancamentos, QStringLiteral("Informe o número de lançamentos."));
        return;
    }
    // raw() divided by 10000 is the whole number typed, e.g. 3 gives n = 3.
    const int n = static_cast<int>(lido->raw() / 10000);
    // m_suspenso reads 'S' for the rest of the method; Retomar's destructor sets 'N' on every
    // exit, including through Abort().
    m_suspenso = QStringLiteral("S");
    struct Retomar {
        QString &s;
        ~Retomar() { s = QStringLiteral("N"); }
    } retomar{m_suspenso};

    // the title's change, the old rows' deletion and the new rows are one
    // transaction: a refusal leaves the title and its rows as they were
    Connection &c = o.conexao();
    // Inside an outer transaction nothing is committed or rolled back here; Desfazer then does
    // nothing.
    const bool propria = !c.inTransaction();
    if (propria && !c.beginTransaction()) return;
    bool gravado = false;
    struct Desfazer {
        Connection &c;
        bool propria;
        bool &gravado;
        DataSet &t, &custos;
        // On any exit before gravado is set, the own transaction is rolled back and the title and
        // rows are re-read so the screen matches the database.
        ~Desfazer()
        {
            if (gravado || !propria) return;
            if (custos.isEditing()) custos.cancel();
            if (t.isEditing()) t.cancel();
            c.rollback();
            t.refreshRecord();
            custos.refresh();
        }
    } desfazer{c, propria, gravado, t, custos};

    // the title gives up its own centre and account: the rows carry them now
    const QVariant centro = t.fieldByName(f("ID_CENTROCUSTO")).value();
    const QVariant conta = t.fieldByName(f("ID_CONTA_DESPESA")).value();
    if (!centro.isNull() || !conta.isNull()) {
        if (!t.isEditing() && !t.edit()) return;
        t.fieldByName(f("ID_CENTROCUSTO")).clear();
        t.fieldByName(f("ID_CONTA_DESPESA")).clear();
        if (!t.post()) Abort();
    }

    if (custos.isEditing()) custos.cancel();
    // The rows are re-read so each one the database holds is deleted, first to last, until none
    // remain.
    custos.refresh();
    while (!custos.isEmpty()) {
        custos.first();
        if (!custos.deleteRecord()) Abort();
    }
    // the parts are rounded to cents, as the instalments are; the last takes
    // what is left, so the rows add up to the document exactly (parts cut
    // down instead when rounded ones would leave the last row below zero)
    const Currency documento = t.fieldByName(f("VL_DOCUMENTO")).asCurrency();
    // Example: 100,00 in 3 rows gives 33,33, 33,33 and a last row of 33,34.
    Currency parte = ArredondarValor(documento / n);
    // Example: 0,10 in 12 rows: a part of 0,01 would make 11 rows 0,11, above the document, so the
    // part becomes 10 cents / 12 = 0 and the last row takes 0,10.
    if (parte * (n - 1) > documento) parte = Currency::fromRaw(documento.roundedToCents().raw() / 100 / n * 100);
    const QVariant id = t.fieldByName(f("ID_PAGAMENTO")).value();
    for (int i = 0; i < n; ++i) {
        if (!custos.append()) Abort();
        custos.fieldByName(f("ID_PAGAMENTO")).setValue(id);
        // Each new row starts with the centre and account the title gave up, which may be null.
        custos.fieldByName(f("ID_CENTROCUSTO")).setValue(centro);
        custos.fieldByName(f("ID_CONTA_DESPESA")).setValue(conta);
        custos.fieldByName(f("VL_PAGAMENTO")).setAsCurrency(i == n - 1 ? documento - parte * (n - 1) : parte);
        if (!custos.post()) Abort();
    }
    // gravado is set only after the commit, or after the last post when an outer transaction holds
    // the work.
    if (propria && !c.commit()) Abort();
    gravado = true;
}

bool TmovPagamentosCustos::Equilibrar()
{
    // Re-entry from the afterPost of its own posts returns here at once.
    if (Suspenso() || m_equilibrando) return true;
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &custos = o.tblPagamentosCustos;
    if (!custos.isActive()) return true;
    m_equilibrando = true;
    struct Fim {
        DataSet &d;
        bool &flag;
        // Runs on every return: the flag is cleared and the grid follows the cursor again.
        ~Fim() { flag = false; d.enableControls(); }
    } fim{custos, m_equilibrando};
    custos.disableControls();
    // A pending edit is checked and posted first so the sum below includes it; the hooks stay
    // silent for this post.
    if (custos.isEditing()) {
        if (excede(custos)) {
            custos.cancel();
            Dialogs::information(Excede);
            return false;
        }
        if (!custos.post()) {
            if (custos.isEditing()) custos.cancel();
            return false;
        }
    }
    if (custos.isEmpty()) return true;
    const int atual = custos.recNo();
    Currency soma;
    for (custos.first(); !custos.eof(); custos.next()) soma += custos.fieldByName(f("VL_PAGAMENTO")).asCurrency();
    const Currency documento = o.tblPagamentos.fieldByName(f("VL_DOCUMENTO")).asCurrency();
    bool ok = true;
    if (soma != documento) {
        custos.last();
        // Example: document 1.000,00 and rows 400,00, 300,00, 200,00: the sum 900,00 makes the
        // last 300,00; rows 400,00, 700,00, 200,00 would make it -100,00, refused without a write.
        const Currency ultimo = custos.fieldByName(f("VL_PAGAMENTO")).asCurrency() + (documento - soma);
        if (ultimo < Currency()) {
            Dialogs::information(Excede);
            ok = false;
        } else if (custos.edit()) {
            custos.fieldByName(f("VL_PAGAMENTO")).setAsCurrency(ultimo);
            if (!custos.post()) {
                if (custos.isEditing()) custos.cancel();
                ok = false;
            }
        }
    }
    // The row the user was on becomes current again after the walk.
    custos.setRecNo(atual);
    return ok;
}
