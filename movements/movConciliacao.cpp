/*
 * Reconciles one bank account against an OFX statement. Each import writes the file's lines into
 * ORV_CONCILIACAO on the scratch connection under a new reading number, and tblConciliacao shows
 * that reading with its status. Meanwhile dtmOrvanel's shared payable, receivable, transfer and
 * cheque lists are saved at construction, replaced by period queries and restored when the window
 * closes or is destroyed. Adicionar turns the current debit or credit line into a settled payable
 * or receivable. The title is posted with a row in ORV_EXTRATO_APLICADO in one transaction, and
 * later imports start that line as reconciled.
 */
#include "movConciliacao.h"
#include "FuncoesGerais.h"
#include "db/Atalhos.h"
#include "Direitos.h"
#include "ChavesCarimbos.h"
#include "EscritaGuardada.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Script.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "dtmTemp.h"
#include "ofx/OfxReader.h"
#include "os/OutsideProgram.h"
#include "settings/IniFile.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include <QCryptographicHash>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <atomic>

namespace {

// The status codes kept in TP_SITUACAO: C for a line already applied to a title, A for one still
// waiting.
const QString Conciliado = QStringLiteral("C");
const QString Aguardando = QStringLiteral("A");
const QString JaConciliado = QStringLiteral("Este lançamento já foi conciliado.");
const QString SemTemporario = QStringLiteral("Arquivo temporário não disponível");
// %1 receives the scratch database path from dtmSistema, or nothing when that module is missing.
const QString SemTabelaTrabalho =
    QStringLiteral("O banco de rascunho %1 não tem a tabela de trabalho da conciliação.\r\r"
                   "Peça ao administrador que atualize o banco de dados (orvanel_criar_banco --atualizar).");

using Atalhos::campo;

// A key no other reading of this program has: the work table's rows belong
// to one connection, and every connection of this program draws from here.
int novaLeitura()
{
    // The counter is shared by every window in the process and is only incremented, so the first
    // reading is 1 and 0 can stand for "no reading" in m_leitura.
    static std::atomic<int> ultima{0};
    return ++ultima;
}

// The name of a statement line within its account, as the unique key of the
// applied lines holds it: the bank's FITID, or where it gives none the date,
// the direction, the amount in cents and the document.
QString chaveLinhaExtrato(const QString &fitId, const QDate &data, bool debito, Currency valor, const QString &documento)
{
    // Example without a FITID: a debit of -150.00 with document " 42 " gives "D" + the yyyyMMdd
    // date + "|D|15000|42". The amount is taken absolute because the D/C letter already carries
    // the sign, and the first arg call fills %1 and %2 before the next two fill %3 and %4.
    QString chave = !fitId.trimmed().isEmpty()
                        ? QStringLiteral("F") + fitId.trimmed()
                        : QStringLiteral("D%1|%2|%3|%4")
                              .arg(data.toString(QStringLiteral("yyyyMMdd")), debito ? QStringLiteral("D") : QStringLiteral("C"))
                              .arg(valor.abs().cents())
                              .arg(documento.trimmed());
    // a name longer than the column keeps its place by a digest
    if (chave.size() > 120)
        chave = QStringLiteral("H") + QString::fromLatin1(QCryptographicHash::hash(chave.toUtf8(), QCryptographicHash::Sha256).toHex());
    // The key is never empty: it always starts with F, D or H, and a digested one is H plus 64 hex
    // digits, 65 characters in all.
    return chave;
}

// Counts applied rows for one account and key; it is used inside the write transaction and again
// after a failed one.
const QString SqlAplicada =
    QStringLiteral("SELECT COUNT(*) FROM ORV_EXTRATO_APLICADO WHERE ID_CONTABANCARIA = ? AND TX_CHAVE = ?");

// Any other code shows as an empty text.
QString situacaoPorExtenso(const QString &s)
{
    if (s == QLatin1String("C")) return QStringLiteral("Conciliado");
    if (s == QLatin1String("A")) return QStringLiteral("Aguardando");
    if (s == QLatin1String("I")) return QStringLiteral("Inconsistente");
    return QString();
}

// Builds the read-only, whole-row-select grids that every list on this screen uses.
DBGrid *grade(QWidget *dono, const char *nome, DataSet *ds, const QStringList &campos, const QStringList &titulos)
{
    auto *g = new DBGrid(dono);
    g->setObjectName(QString::fromLatin1(nome));
    g->setDataSource(ds);
    g->setColumns(campos, titulos);
    g->setReadOnly(true);
    g->setRowSelect(true);
    return g;
}

DBLookupCombo *escolha(QWidget *dono, const char *nome, DataSet &lista, const char *chave, const char *texto)
{
    auto *c = new DBLookupCombo(dono);
    c->setObjectName(QString::fromLatin1(nome));
    c->setLookup(&lista, QString::fromLatin1(chave), QString::fromLatin1(texto));
    return c;
}

}

// The work table's name, used both in every statement on it and in the system-catalogue lookup of
// prepararTabela.
const QString TmovConciliacao::Tabela = QStringLiteral("ORV_CONCILIACAO");

TmovConciliacao::TmovConciliacao(QWidget *parent) : TmstMaster(QStringLiteral("movConciliacao"), parent)
{
    TdtmOrvanel &o = *dtmOrvanel;
    tblConciliacao.setObjectName(QStringLiteral("tblConciliacao"));
    tblConciliacao.addDataField(QStringLiteral("DT_MOVIMENTO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    tblConciliacao.addDataField(QStringLiteral("VL_MOVIMENTO")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // TX_SITUACAO is calculated, not stored: onCalcFields spells out TP_SITUACAO for each row, so
    // filtering and marking work on the one-letter code.
    tblConciliacao.addCalculatedField(QStringLiteral("TX_SITUACAO"), QMetaType(QMetaType::QString), 20);
    tblConciliacao.onCalcFields = [](DataSet &d) {
        campo(d, "TX_SITUACAO").setAsString(situacaoPorExtenso(campo(d, "TP_SITUACAO").asString()));
    };

    // the account chosen in the menu's picker
    DataSet &contas = o.tblContasBancarias;
    // The account is whatever row tblContasBancarias points at now; with that list closed the ids
    // stay null, and escolhasFeitas then refuses every title.
    m_idConta = contas.isActive() ? campo(contas, "ID_CONTABANCARIA").value() : QVariant();
    if (!m_idConta.isNull()) {
        m_contaPlano = campo(contas, "ID_PLANOCONTA").value();
        m_codigoBanco = campo(contas, "CD_BANCO").asString();
        m_descricaoConta = campo(contas, "TX_DESCRICAO").asString();
    }

    // The company and user tables are opened only when the system module exists.
    if (dtmSistema) {
        dtmSistema->tblEmpresa.open();
        dtmSistema->tblUsuarios.open();
    }
    // Must run before the lists are re-queried below, so it records their own SQL, filter and
    // master link and not the empty queries.
    guardarListas();
    // empty lists through the key, which is never null (a condition false by
    // itself, such as 1=2, makes the engine read the whole table)
    const std::pair<DataSet *, const char *> vazias[] = {
        {&o.tblPagamentos, "SELECT * FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO IS NULL"},
        {&o.tblRecebimentos, "SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO IS NULL"},
        {&o.tblTransferencias, "SELECT * FROM ORV_TRANSFERENCIAS WHERE ID_TRANSFERENCIA IS NULL"},
        {&o.tblCheques, "SELECT * FROM ORV_CHEQUES WHERE ID_CHEQUE IS NULL"},
    };
    // Each shared list is unfiltered and reopened empty until a period or an import fills it.
    for (const auto &[lista, sql] : vazias) {
        lista->close();
        lista->setFiltered(false);
        lista->setSql(QString::fromLatin1(sql));
        lista->open();
    }
    // Lookup lists already open are left as they are, so their current rows are kept.
    for (DataSet *d : {&o.tblContasDespesas, &o.tblContasCredito, &o.tblFormasPagamento, &o.tblContasReceitas,
                       &o.tblContasDebito, &o.tblFormasRecebimento, &o.tblConfiguracao})
        if (!d->isActive()) d->open();

    // The combos exist only after montarTela, so the defaults below have to come after it.
    montarTela();

    // the accounts and forms the settings name for the reconciliation come chosen
    const std::pair<DBLookupCombo *, const char *> padroes[] = {
        {cmbContaDespesa, "ID_DESPESAS_CONCILIACAO"},
        {cmbFormaPagamento, "ID_FORMAPAGAMENTO_CONCILIACAO"},
        {cmbContaReceita, "ID_RECEITAS_CONCILIACAO"},
        {cmbFormaRecebimento, "ID_FORMARECEBIMENTO_CONCILIACAO"},
    };
    // A null setting leaves the combo empty, and escolhasFeitas will then ask for it.
    if (o.tblConfiguracao.isActive() && !o.tblConfiguracao.isEmpty())
        for (const auto &[combo, coluna] : padroes) {
            const QVariant v = campo(o.tblConfiguracao, coluna).value();
            if (!v.isNull()) combo->setValue(v);
        }

    setWindowTitle(QStringLiteral("Conciliação Bancária - ") + m_descricaoConta);
}

TmovConciliacao::~TmovConciliacao()
{
    // every way out gives the lists back and leaves no lines behind
    apagarLeitura();
    // Both calls can run again after FormClose: apagarLeitura has already zeroed m_leitura, and
    // devolverListas checks m_devolvidas, so the lists are restored only once.
    devolverListas();
}

void TmovConciliacao::montarTela()
{
    TdtmOrvanel &o = *dtmOrvanel;
    resize(900, 640);

    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    QMenu *conciliacao = mnuPrincipal->addMenu(QStringLiteral("Conciliação"));
    mnuImportarArquivo = conciliacao->addAction(QStringLiteral("Importar Arquivo"));
    mnuImportarArquivo->setObjectName(QStringLiteral("mnuImportarArquivo"));
    QMenu *ferramentas = mnuPrincipal->addMenu(QStringLiteral("Ferramentas"));
    mnuCalculadora = ferramentas->addAction(QStringLiteral("Calculadora"));
    mnuCalculadora->setObjectName(QStringLiteral("mnuCalculadora"));
    // The menu bar is attached to layoutPrincipal rather than laid out with the body.
    layoutPrincipal->setMenuBar(mnuPrincipal);
    connect(mnuImportarArquivo, &QAction::triggered, this, [this] { ImportarArquivoClick(); });
    connect(mnuCalculadora, &QAction::triggered, this, [this] { CalculadoraClick(); });

    auto *raiz = new QVBoxLayout(pnlCorpo);

    grdConciliacao = grade(pnlCorpo, "grdConciliacao", &tblConciliacao,
                           {QStringLiteral("DT_MOVIMENTO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("CD_LANCAMENTO"),
                            QStringLiteral("VL_MOVIMENTO"), QStringLiteral("TP_MOVIMENTO"), QStringLiteral("TX_SITUACAO")},
                           {QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Documento"),
                            QStringLiteral("Valor"), QStringLiteral("Tipo"), QStringLiteral("Situação")});
    raiz->addWidget(grdConciliacao, 1);
    // The tabs follow the current line whether it changes by a click or by moving through the
    // dataset.
    connect(grdConciliacao, &QAbstractItemView::pressed, this, [this] { PaginasDaLinha(); });
    connect(&tblConciliacao, &DataSet::currentChanged, this, [this] { PaginasDaLinha(); });

    auto *barra = new QHBoxLayout;
    auto *periodo = new QGroupBox(QStringLiteral("Período"), pnlCorpo);
    auto *datas = new QHBoxLayout(periodo);
    // Both dates start at today until an import sets them to the statement's range.
    edtDataInicial = new QDateEdit(Relogio::Hoje(), periodo);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new QDateEdit(Relogio::Hoje(), periodo);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    for (QDateEdit *e : {edtDataInicial, edtDataFinal}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        datas->addWidget(e);
    }
    btnSelecionarPeriodo = new QPushButton(QStringLiteral("&Selecionar Período"), periodo);
    datas->addWidget(btnSelecionarPeriodo);
    barra->addWidget(periodo);
    barra->addStretch();
    btnTodos = new QPushButton(QStringLiteral("&Todos"), pnlCorpo);
    btnConciliados = new QPushButton(QStringLiteral("Conciliados"), pnlCorpo);
    btnNaoConciliados = new QPushButton(QStringLiteral("NÃO Conciliados"), pnlCorpo);
    for (QPushButton *b : {btnTodos, btnConciliados, btnNaoConciliados}) barra->addWidget(b);
    raiz->addLayout(barra);
    connect(btnSelecionarPeriodo, &QPushButton::clicked, this, [this] { SelecionarPeriodo(); });
    // An empty status means no filter; the other two buttons show only C or only A lines.
    connect(btnTodos, &QPushButton::clicked, this, [this] { filtrar(QString()); });
    connect(btnConciliados, &QPushButton::clicked, this, [this] { filtrar(Conciliado); });
    connect(btnNaoConciliados, &QPushButton::clicked, this, [this] { filtrar(Aguardando); });

    pgcTitulos = new QTabWidget(pnlCorpo);
    pgcTitulos->setObjectName(QStringLiteral("pgcTitulos"));
    raiz->addWidget(pgcTitulos, 1);

    // payables
    tabPagamentos = new QWidget;
    {
        auto *l = new QVBoxLayout(tabPagamentos);
        grdPagamentos = grade(tabPagamentos, "grdPagamentos", &o.tblPagamentos,
                              {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("TX_FAVORECIDO"), QStringLiteral("TX_DESCRICAO"),
                               QStringLiteral("CD_CREDITO"), QStringLiteral("CD_DEBITO"), QStringLiteral("VL_DOCUMENTO"),
                               QStringLiteral("DT_PAGAMENTO"), QStringLiteral("VL_PAGAMENTO")},
                              {QStringLiteral("Data Vencimento"), QStringLiteral("Favorecido"), QStringLiteral("Descrição"),
                               QStringLiteral("Doc.Crédito"), QStringLiteral("Doc.Débito"), QStringLiteral("Valor"),
                               QStringLiteral("Data Pagamento"), QStringLiteral("Valor Pagamento")});
        l->addWidget(grdPagamentos, 1);
        auto *f = new QFormLayout;
        // These combos are preset from the settings in the constructor, and adicionarPagamento
        // reads them.
        cmbContaDespesa = escolha(tabPagamentos, "cmbContaDespesa", o.tblContasDespesas, "ID_PLANOCONTA", "TX_TITULO_DESPESA");
        cmbFavorecido = escolha(tabPagamentos, "cmbFavorecido", o.tblContasCredito, "ID_PLANOCONTA", "TX_TITULO");
        cmbFormaPagamento = escolha(tabPagamentos, "cmbFormaPagamento", o.tblFormasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO");
        f->addRow(QStringLiteral("Descrição da Despesa"), cmbContaDespesa);
        f->addRow(QStringLiteral("Favorecido"), cmbFavorecido);
        f->addRow(QStringLiteral("Forma de Pagamento"), cmbFormaPagamento);
        btnAdicionarPagamento = new QPushButton(QStringLiteral("Adicionar"), tabPagamentos);
        btnAdicionarPagamento->setObjectName(QStringLiteral("btnAdicionarPagamento"));
        f->addRow(QString(), btnAdicionarPagamento);
        l->addLayout(f);
    }
    // receivables
    tabRecebimentos = new QWidget;
    {
        auto *l = new QVBoxLayout(tabRecebimentos);
        grdRecebimentos = grade(tabRecebimentos, "grdRecebimentos", &o.tblRecebimentos,
                                {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("TX_CLIENTE"), QStringLiteral("TX_DESCRICAO"),
                                 QStringLiteral("CD_CREDITO"), QStringLiteral("CD_DEBITO"), QStringLiteral("VL_DOCUMENTO"),
                                 QStringLiteral("DT_RECEBIMENTO"), QStringLiteral("VL_RECEBIMENTO")},
                                {QStringLiteral("Data Vencimento"), QStringLiteral("Cliente"), QStringLiteral("Descrição"),
                                 QStringLiteral("Doc.Crédito"), QStringLiteral("Doc.Débito"), QStringLiteral("Valor"),
                                 QStringLiteral("Data Recebimento"), QStringLiteral("Valor Recebimento")});
        l->addWidget(grdRecebimentos, 1);
        auto *f = new QFormLayout;
        // The client comes from tblContasDebito because the receivable debits the client's chart
        // row.
        cmbCliente = escolha(tabRecebimentos, "cmbCliente", o.tblContasDebito, "ID_PLANOCONTA", "TX_TITULO");
        cmbContaReceita = escolha(tabRecebimentos, "cmbContaReceita", o.tblContasReceitas, "ID_PLANOCONTA", "TX_TITULO_RECEITA");
        cmbFormaRecebimento = escolha(tabRecebimentos, "cmbFormaRecebimento", o.tblFormasRecebimento, "ID_FORMARECEBIMENTO",
                                      "TX_DESCRICAO");
        f->addRow(QStringLiteral("Cliente"), cmbCliente);
        f->addRow(QStringLiteral("Descrição da Receita"), cmbContaReceita);
        f->addRow(QStringLiteral("Forma de Recebimento"), cmbFormaRecebimento);
        btnAdicionarRecebimento = new QPushButton(QStringLiteral("Adicionar"), tabRecebimentos);
        btnAdicionarRecebimento->setObjectName(QStringLiteral("btnAdicionarRecebimento"));
        f->addRow(QString(), btnAdicionarRecebimento);
        l->addLayout(f);
    }
    tabTransferencias = new QWidget;
    tabCheques = new QWidget;
    {
        auto *l = new QVBoxLayout(tabCheques);
        grdCheques = grade(tabCheques, "grdCheques", &o.tblCheques,
                           {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("TX_DESCRICAO"), QStringLiteral("CD_CHEQUE"),
                            QStringLiteral("DT_COMPENSACAO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("VL_CHEQUE")},
                           {QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Nº Cheque"),
                            QStringLiteral("Dt.Compensação"), QStringLiteral("Dt.Emissão"), QStringLiteral("Valor Cheque")});
        l->addWidget(grdCheques);
    }
    pgcTitulos->addTab(tabPagamentos, QStringLiteral("Pagamentos"));
    pgcTitulos->addTab(tabRecebimentos, QStringLiteral("Recebimentos"));
    pgcTitulos->addTab(tabTransferencias, QStringLiteral("Transferências"));
    pgcTitulos->addTab(tabCheques, QStringLiteral("Cheques"));
    // both buttons decide by the line's type, not by the page they are on
    connect(btnAdicionarPagamento, &QPushButton::clicked, this, [this] { AdicionarClick(); });
    connect(btnAdicionarRecebimento, &QPushButton::clicked, this, [this] { AdicionarClick(); });
}

void TmovConciliacao::FormActivate()
{
    TmstMaster::FormActivate();
    // The title is set again on each activation, always with the description of the account read
    // when the window was built.
    setWindowTitle(QStringLiteral("Conciliação Bancária - ") + m_descricaoConta);
}

void TmovConciliacao::FormClose()
{
    TmstMaster::FormClose();
    // Both calls also run in the destructor, and their guards make the second run harmless.
    apagarLeitura();
    devolverListas();
}

// ---- the shared lists -----------------------------------------------------------------

void TmovConciliacao::guardarListas()
{
    TdtmOrvanel &o = *dtmOrvanel;
    // Only these four lists are replaced by the reconciliation, so only they are saved.
    for (DataSet *d : {&o.tblPagamentos, &o.tblRecebimentos, &o.tblTransferencias, &o.tblCheques}) {
        // The saved state is the SQL, whether the list was open, its filter flag and text, and its
        // master source and links.
        m_guardadas << ListaGuardada{d, d->sql(), d->isActive(), d->isFiltered(), d->filterText(), d->masterSource(),
                                     d->masterLinks()};
        // the cheques of the period are those of every account
        if (d->masterSource()) d->setMasterSource(nullptr, QMap<QString, QString>());
    }
}

void TmovConciliacao::devolverListas()
{
    // m_devolvidas makes the restore run once, whether it is reached from FormClose or from the
    // destructor.
    if (m_devolvidas) return;
    m_devolvidas = true;
    for (const ListaGuardada &g : m_guardadas) {
        DataSet &d = *g.lista;
        // The order matters: closing and clearing first drops the INICIO and FIM parameters
        // SelecionarPeriodo bound, then the SQL, master link and filter are put back before the
        // reopen.
        d.close();
        d.clearParams();
        d.setSql(g.sql);
        d.setMasterSource(g.mestre, g.ligacoes);
        d.setFilterText(g.filtro);
        d.setFiltered(g.filtrada);
        // A list that was closed when the window opened stays closed.
        if (g.ativa) d.open();
    }
}

void TmovConciliacao::SelecionarPeriodo()
{
    // Nothing is re-queried if ConferirPeriodo refuses the two dates.
    if (!ConferirPeriodo(QStringLiteral("Período"), edtDataInicial->date(), edtDataFinal->date(), edtDataFinal)) return;
    Cursor::setBusy();
    TdtmOrvanel &o = *dtmOrvanel;
    // the whole of the last day, whatever time a date carries
    const QDateTime inicio(edtDataInicial->date(), QTime(0, 0));
    // Example: a final date of the 10th makes FIM the 11th at 00:00, so a row dated the 10th at
    // 23:59 is still inside.
    const QDateTime fimExclusivo(edtDataFinal->date().addDays(1), QTime(0, 0));
    const std::pair<DataSet *, const char *> listas[] = {
        {&o.tblPagamentos, "SELECT * FROM ORV_PAGAMENTOS WHERE DT_VENCIMENTO >= :INICIO AND DT_VENCIMENTO < :FIM"},
        {&o.tblRecebimentos, "SELECT * FROM ORV_RECEBIMENTOS WHERE DT_VENCIMENTO >= :INICIO AND DT_VENCIMENTO < :FIM"},
        {&o.tblTransferencias,
         "SELECT * FROM ORV_TRANSFERENCIAS WHERE DT_TRANSFERENCIA >= :INICIO AND DT_TRANSFERENCIA < :FIM"},
        {&o.tblCheques, "SELECT * FROM ORV_CHEQUES WHERE DT_VENCIMENTO >= :INICIO AND DT_VENCIMENTO < :FIM"},
    };
    // Every list is closed, given its period SQL and both bounds, and reopened; master links were
    // already removed by guardarListas.
    for (const auto &[lista, sql] : listas) {
        lista->close();
        lista->setSql(QString::fromLatin1(sql));
        lista->setParam(QStringLiteral("INICIO"), inicio);
        lista->setParam(QStringLiteral("FIM"), fimExclusivo);
        lista->open();
    }
    Cursor::setNormal();
}

// ---- the statement ----------------------------------------------------------------------

void TmovConciliacao::filtrar(const QString &situacao)
{
    if (situacao.isEmpty()) {
        tblConciliacao.setFiltered(false);
        return;
    }
    // The filter compares the stored code, so TX_SITUACAO's spelled-out text plays no part.
    tblConciliacao.setFilterText(QStringLiteral("TP_SITUACAO = '%1'").arg(situacao));
    tblConciliacao.setFiltered(true);
}

void TmovConciliacao::PaginasDaLinha()
{
    // With no statement loaded the tabs keep their current state.
    if (!tblConciliacao.isActive() || tblConciliacao.isEmpty()) return;
    const QString tipo = campo(tblConciliacao, "TP_MOVIMENTO").asString();
    const int pagamentos = pgcTitulos->indexOf(tabPagamentos), recebimentos = pgcTitulos->indexOf(tabRecebimentos),
              transferencias = pgcTitulos->indexOf(tabTransferencias), cheques = pgcTitulos->indexOf(tabCheques);
    // A credit line can only match a receivable or a transfer, and a debit line a payable, a
    // transfer or a cheque; any other type leaves the tabs unchanged.
    if (tipo == QLatin1String("C")) {
        pgcTitulos->setTabVisible(recebimentos, true);
        pgcTitulos->setTabVisible(transferencias, true);
        pgcTitulos->setTabVisible(pagamentos, false);
        pgcTitulos->setTabVisible(cheques, false);
        pgcTitulos->setCurrentIndex(recebimentos);
    } else if (tipo == QLatin1String("D")) {
        pgcTitulos->setTabVisible(recebimentos, false);
        pgcTitulos->setTabVisible(pagamentos, true);
        pgcTitulos->setTabVisible(transferencias, true);
        pgcTitulos->setTabVisible(cheques, true);
        pgcTitulos->setCurrentIndex(pagamentos);
    }
}

void TmovConciliacao::ImportarArquivoClick()
{
    FileDialogOptions opcoes;
    opcoes.filter = QStringLiteral("Arquivos OFX (*.ofx)|*.ofx");
    const QString arquivo = Dialogs::openFileName(opcoes);
    // Cancelling the file dialog re-runs the period query when a statement is already on screen,
    // so the title lists are refreshed.
    if (arquivo.isEmpty()) {
        // nothing read: the period of the statement already open is selected again
        if (tblConciliacao.isActive() && !tblConciliacao.isEmpty()) SelecionarPeriodo();
        return;
    }
    ImportarArquivo(arquivo);
}

// The work table is declared once in the scratch database (by the database
// tool, or by the scratch module on this computer): no import changes the
// database's structure.  Its rows live in the connection's temporary space
// until the connection ends.
bool TmovConciliacao::prepararTabela()
{
    // Returns true only when the scratch database's catalogue lists ORV_CONCILIACAO; a failed
    // count gives an invalid value and so false.
    Connection &c = dtmTemp->conTemp();
    const QVariant tabelas =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {Tabela});
    return tabelas.isValid() && tabelas.toInt() > 0;
}

bool TmovConciliacao::ImportarArquivo(const QString &arquivo)
{
    Cursor::setBusy();
    // The scratch connection is opened on demand; without the module or a connection, nothing is
    // read.
    if (!dtmTemp || (!dtmTemp->Conectado() && !dtmTemp->Conectar())) {
        Cursor::setNormal();
        Dialogs::information(SemTemporario);
        return false;
    }

    // the whole file is read before anything is written: a fault keeps nothing
    const OfxStatement extrato = OfxReader::readFile(arquivo);
    // The bank check comes before the ok() check, so a file from another bank is reported as such
    // even if it also has a read error.
    for (const QString &banco : extrato.bankIds)
        if (!OfxReader::sameBank(banco, m_codigoBanco)) {
            Cursor::setNormal();
            Dialogs::information(QStringLiteral("Este arquivo OFX não corresponde a este BANCO [") + banco + u']');
            return false;
        }
    if (!extrato.ok()) {
        Cursor::setNormal();
        Dialogs::error(extrato.error);
        return false;
    }
    // a sign-on or profile answer, or a statement without lines: nothing to keep
    if (extrato.transactions.isEmpty() && extrato.unterminated.isEmpty()) {
        Cursor::setNormal();
        Dialogs::warning(QStringLiteral("O arquivo OFX %1 não traz nenhum lançamento.").arg(QFileInfo(arquivo).fileName()));
        return false;
    }

    Connection &c = dtmTemp->conTemp();
    if (!prepararTabela()) {
        Cursor::setNormal();
        // An open connection that lacks the table gets the upgrade message; a closed one gets the
        // generic scratch-file message.
        Dialogs::information(c.isOpen() ? SemTabelaTrabalho.arg(dtmSistema ? dtmSistema->CaminhoTemp : QString())
                                        : SemTemporario);
        return false;
    }

    // the lines of this account already applied, by anyone, start reconciled
    QSet<QString> aplicadas;
    // A database without ORV_EXTRATO_APLICADO preloads nothing, and a failed query leaves the set
    // empty; either way every line starts as A.
    if (tabelaAplicadas()) {
        Query q(dtmOrvanel->conexao());
        if (q.exec(QStringLiteral("SELECT TX_CHAVE FROM ORV_EXTRATO_APLICADO WHERE ID_CONTABANCARIA = ?"), {m_idConta}))
            while (q.next()) aplicadas.insert(q.value(0).toString());
    }

    // one transaction: the reading on the screen leaves as the file's lines come in
    const int leitura = novaLeitura();
    // Maps each line's ID_CONCILIACAO to its key; gravarTitulo looks the key up here by the
    // current line's number.
    QHash<int, QString> chaves;
    bool gravado = c.beginTransaction();
    // The previous reading is deleted inside the same transaction, so a failed import rolls back
    // to it untouched.
    if (gravado && m_leitura)
        gravado = c.exec(QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE ID_LEITURA = ?"), {m_leitura});
    // Lines are numbered from 1 in file order, and that number becomes ID_CONCILIACAO, which the
    // screen's ORDER BY follows.
    int linha = 0;
    for (const OfxTransaction &t : extrato.transactions) {
        if (!gravado) break;
        ++linha;
        // A negative amount is a debit; the table stores the absolute value with D or C.
        const bool debito = t.amount < Currency();
        // The document is cut to the same 10 characters that go into CD_LANCAMENTO, so the key
        // built here matches the stored line.
        const QString chave = chaveLinhaExtrato(t.fitId, t.posted, debito, t.amount, t.checkNumber.left(10));
        chaves.insert(linha, chave);
        gravado = c.exec(QStringLiteral("INSERT INTO ") + Tabela
                             + QStringLiteral(" (ID_LEITURA, ID_CONCILIACAO, ID_CONTABANCARIA, DT_MOVIMENTO, CD_LANCAMENTO, "
                                              "TX_DESCRICAO, VL_MOVIMENTO, TP_MOVIMENTO, TP_SITUACAO) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {leitura, linha, m_idConta, QDateTime(t.posted, QTime(0, 0)), t.checkNumber.left(10),
                          t.memo.left(40), t.amount.abs().toDouble(), debito ? QStringLiteral("D") : QStringLiteral("C"),
                          aplicadas.contains(chave) ? Conciliado : Aguardando});
    }
    if (gravado) gravado = c.commit();
    // On any failure the transaction is rolled back and m_leitura is unchanged, so the old reading
    // stays on screen.
    if (!gravado) {
        if (c.isOpen() && c.inTransaction()) c.rollback();
        Cursor::setNormal();
        Dialogs::information(SemTemporario);
        return false;
    }

    // the new reading replaces the one on the screen
    tblConciliacao.close();
    m_leitura = leitura;
    m_chaves = chaves;
    tblConciliacao.setConnection(&c);
    tblConciliacao.setSql(QStringLiteral("SELECT * FROM ") + Tabela
                          + QStringLiteral(" WHERE ID_LEITURA = :ID_LEITURA ORDER BY ID_CONCILIACAO"));
    tblConciliacao.setParam(QStringLiteral("ID_LEITURA"), m_leitura);
    tblConciliacao.setUpdateTable(Tabela);
    // The two-column key lets posts to one line (marcarLinha, desmarcarLinha) update just that row
    // of this reading.
    tblConciliacao.setKeyFields(QStringLiteral("ID_LEITURA;ID_CONCILIACAO"));
    tblConciliacao.setFiltered(false);
    if (!tblConciliacao.open()) {
        Cursor::setNormal();
        Dialogs::information(SemTemporario);
        return false;
    }

    // the period runs from the earliest to the latest line (banks list them either way)
    if (!extrato.transactions.isEmpty()) {
        // A file that has only unterminated lines keeps the current dates, and the period is not
        // re-queried.
        QDate inicio = extrato.transactions.first().posted, fim = inicio;
        for (const OfxTransaction &t : extrato.transactions) {
            inicio = std::min(inicio, t.posted);
            fim = std::max(fim, t.posted);
        }
        edtDataInicial->setDate(inicio);
        edtDataFinal->setDate(fim);
        // The period query runs so the title lists cover the statement's dates.
        SelecionarPeriodo();
    }
    Cursor::setNormal();

    // a transaction cut off before its end tag is not imported, and the user is told
    if (!extrato.unterminated.isEmpty()) {
        QStringList avisos;
        // Each listed number is a line of the OFX file whose transaction was not imported.
        for (int l : extrato.unterminated)
            avisos << QStringLiteral("O lançamento da linha %1 do arquivo OFX não tem o fim </STMTTRN> e não foi importado.")
                          .arg(l);
        Dialogs::warning(avisos.join(u'\r'));
    }
    // The first line becomes current and the tabs are set for its type.
    tblConciliacao.first();
    PaginasDaLinha();
    return true;
}

void TmovConciliacao::apagarLeitura()
{
    // The dataset is always closed; m_leitura is zeroed before the delete, so a second call finds
    // no reading and deletes nothing.
    tblConciliacao.close();
    if (!m_leitura) return;
    const int leitura = m_leitura;
    m_leitura = 0;
    // rows left by a failure here go when the connection ends
    if (dtmTemp && dtmTemp->Conectado())
        dtmTemp->conTemp().exec(QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE ID_LEITURA = ?"), {leitura});
}

// ---- a title from a statement line -------------------------------------------------------

void TmovConciliacao::AdicionarClick()
{
    if (!tblConciliacao.isActive() || tblConciliacao.isEmpty()) return;
    // A line already marked C gets no second title.
    if (campo(tblConciliacao, "TP_SITUACAO").asString() == Conciliado) {
        Dialogs::information(JaConciliado);
        return;
    }
    // the title made from a statement line is born settled
    const QString tipo = campo(tblConciliacao, "TP_MOVIMENTO").asString();
    // Each type needs its own right; a line that is neither D nor C does nothing.
    if (tipo == QLatin1String("D")) {
        if (Direitos::Permitir(Direitos::Acao::BaixarPagamento)) adicionarPagamento();
    } else if (tipo == QLatin1String("C")) {
        if (Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) adicionarRecebimento();
    }
}

// The choices a title from a statement line needs, each asked for in turn,
// and the bank account's chart row it moves through.
bool TmovConciliacao::escolhasFeitas(std::initializer_list<std::pair<DBLookupCombo *, const char *>> exigidas)
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    // The required combos are checked in the order given, and the first empty one is named and
    // focused.
    for (const auto &[combo, aviso] : exigidas)
        if (combo->value().isNull()) {
            Dialogs::information(QString::fromUtf8(aviso));
            combo->setFocus();
            return false;
        }
    // Titles post through the bank account's chart row, so an account without one cannot
    // reconcile.
    if (m_contaPlano.isNull()) {
        Dialogs::information(QStringLiteral("A CONTA BANCÁRIA não tem conta no PLANO DE CONTAS."));
        return false;
    }
    return true;
}

// Whether the main database keeps the applied statement lines (a database made
// before they were kept gets the table from the database tool).
bool TmovConciliacao::tabelaAplicadas()
{
    Query q(dtmOrvanel->conexao());
    // A failed query counts as no table.
    q.setSilent(true);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ORV_EXTRATO_APLICADO'"))
           && q.next() && q.value(0).toInt() > 0;
}

// Posts the title filled in `t` and records the statement line as applied, in
// one transaction: the line is looked up there first, and the unique key of
// the applied lines stops a second title for it even when two users add it at
// once.  Either the title and the record are both written, or neither.
bool TmovConciliacao::gravarTitulo(DataSet &t, const QString &chave)
{
    DataSet &l = tblConciliacao;
    // An empty key means the current line is not one m_chaves holds for this reading.
    const QString linha = m_chaves.value(campo(l, "ID_CONCILIACAO").asInteger());
    if (linha.isEmpty() || !tabelaAplicadas()) {
        t.cancel();
        Dialogs::error(QStringLiteral("O banco de dados não guarda as linhas de extrato conciliadas: atualize-o com "
                                      "\"orvanel_criar_banco --atualizar\". Nada foi gravado."));
        return false;
    }
    Connection &c = dtmOrvanel->conexao();
    // Used when the line turns out applied already: the appended title is dropped and the line is
    // marked C on screen, so it agrees with the database.
    const auto jaAplicada = [&] {
        t.cancel();
        marcarLinha();
        Dialogs::information(JaConciliado);
        return false;
    };
    // the record's key is drawn first, in a short transaction of its own
    const int aplicacao = Chaves::GerarCodigo(c, QStringLiteral("ORV_EXTRATO_APLICADO"));
    if (aplicacao <= 0) {
        t.cancel();
        return false;
    }
    EscritaGuardada g(c);
    const QString nomeLinha = QStringLiteral("o registro da linha do extrato de ") + campo(l, "DT_MOVIMENTO").asDate().toString(
                                  QStringLiteral("dd/MM/yyyy"));
    // A count above zero means the line is already applied, so the transaction is undone before
    // anything is posted.
    if (const auto lido = g.Ler(SqlAplicada, {m_idConta, linha})) {
        if (lido->at(0).toInt() > 0) {
            g.Desfazer();
            return jaAplicada();
        }
    } else {
        // After a failed read the write is no longer active, so the post below is skipped and only
        // the cleanup runs.
        g.Falhou(nomeLinha);
    }
    const QString nomeTitulo = chave == QLatin1String("ID_PAGAMENTO") ? QStringLiteral("o pagamento")
                                                                      : QStringLiteral("o recebimento");
    if (g.Ativa() && !t.post()) g.Falhou(nomeTitulo);
    // The id is read after the post, so it is the key of the posted row, and it goes to
    // ID_PAGAMENTO or ID_RECEBIMENTO with the other left null.
    const QVariant id = t.fieldByName(chave).value();
    const bool pagamento = chave == QLatin1String("ID_PAGAMENTO");
    // The row records the line's key, date, type, value and document, plus the user when the
    // system module exists; the unique key on account and TX_CHAVE refuses a second row for the
    // same line.
    g.Executar(QStringLiteral("INSERT INTO ORV_EXTRATO_APLICADO (ID_APLICACAO, ID_CONTABANCARIA, TX_CHAVE, DT_MOVIMENTO, "
                              "TP_MOVIMENTO, VL_MOVIMENTO, CD_LANCAMENTO, ID_PAGAMENTO, ID_RECEBIMENTO, ID_USUARIO, "
                              "DT_ATUALIZACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {aplicacao, m_idConta, linha, campo(l, "DT_MOVIMENTO").value(), campo(l, "TP_MOVIMENTO").value(),
                campo(l, "VL_MOVIMENTO").value(), campo(l, "CD_LANCAMENTO").value(), pagamento ? id : QVariant(),
                pagamento ? QVariant() : id, dtmSistema ? QVariant(dtmSistema->IdUsuario) : QVariant(), Relogio::Agora()},
               nomeLinha);
    // the line's mark on the screen goes with them: a mark that cannot be
    // written takes the title back (and a commit that fails, the mark)
    if (g.Ativa()) {
        // marcarLinha writes on the scratch connection, outside this transaction, so its failure
        // is handled by undoing the transaction here.
        if (!marcarLinha()) {
            g.Desfazer();
            // A post that went through and was then undone leaves the row in the list, so the list
            // is refreshed from the database.
            if (!t.isEditing()) t.refresh();
            return false;
        }
        if (g.Confirmar()) return true;
        // A commit that fails after the mark was written takes the mark back to A.
        desmarcarLinha();
    }
    // nothing was written: the title the list holds from the undone post goes
    if (t.isEditing()) t.cancel();
    else t.refresh();
    // another user applied the line meanwhile: the key refused the second title
    if (c.isOpen() && !c.writingStopped() && c.scalar(SqlAplicada, {m_idConta, linha}).toInt() > 0) return jaAplicada();
    // Reached when the write failed and the recount outside the transaction finds no applied row
    // for the line, so the failure has another cause, given by Motivo.
    Dialogs::warning(QStringLiteral("O lançamento não foi conciliado: ") + g.Motivo() + QStringLiteral(". Nada foi gravado."));
    return false;
}

bool TmovConciliacao::adicionarPagamento()
{
    // All three choices are needed before a row is appended to the shared tblPagamentos.
    if (!escolhasFeitas({{cmbContaDespesa, "Informe a DESCRIÇÃO DA DESPESA."},
                         {cmbFavorecido, "Informe o FAVORECIDO."},
                         {cmbFormaPagamento, "Informe a FORMA DE PAGAMENTO."}}))
        return false;
    DataSet &p = dtmOrvanel->tblPagamentos;
    DataSet &l = tblConciliacao;
    if (!p.append()) return false;
    const QVariant data = campo(l, "DT_MOVIMENTO").value();
    // The title is issued, due, paid and debited on the statement date, and its document and paid
    // values are both the line's amount.
    for (const char *f : {"DT_EMISSAO", "DT_VENCIMENTO", "DT_PAGAMENTO", "DT_DEBITO"}) campo(p, f).setValue(data);
    campo(p, "DT_LANCAMENTO").setValue(Relogio::Agora());
    campo(p, "VL_DOCUMENTO").setValue(campo(l, "VL_MOVIMENTO").value());
    campo(p, "VL_PAGAMENTO").setValue(campo(l, "VL_MOVIMENTO").value());
    campo(p, "TX_DESCRICAO").setValue(campo(l, "TX_DESCRICAO").value());
    campo(p, "CD_CREDITO").setValue(campo(l, "CD_LANCAMENTO").value());
    campo(p, "ID_CONTA_DESPESA").setValue(cmbContaDespesa->value());
    campo(p, "ID_CONTA_CREDITO").setValue(cmbFavorecido->value());
    // The payable credits the payee and debits the bank account's chart row, so it is born
    // settled.
    campo(p, "ID_CONTA_DEBITO").setValue(m_contaPlano);
    campo(p, "ID_FORMA_DEBITO").setValue(cmbFormaPagamento->value());
    return gravarTitulo(p, QStringLiteral("ID_PAGAMENTO"));
}

bool TmovConciliacao::adicionarRecebimento()
{
    // All three choices are needed before a row is appended to the shared tblRecebimentos.
    if (!escolhasFeitas({{cmbCliente, "Informe o CLIENTE."},
                         {cmbContaReceita, "Informe a DESCRIÇÃO DA RECEITA."},
                         {cmbFormaRecebimento, "Informe a FORMA DE RECEBIMENTO."}}))
        return false;
    DataSet &r = dtmOrvanel->tblRecebimentos;
    DataSet &l = tblConciliacao;
    if (!r.append()) return false;
    const QVariant data = campo(l, "DT_MOVIMENTO").value();
    // The title is issued, due, received and credited on the statement date, and its document and
    // received values are both the line's amount.
    for (const char *f : {"DT_EMISSAO", "DT_VENCIMENTO", "DT_RECEBIMENTO", "DT_CREDITO"}) campo(r, f).setValue(data);
    campo(r, "DT_LANCAMENTO").setValue(Relogio::Agora());
    campo(r, "VL_DOCUMENTO").setValue(campo(l, "VL_MOVIMENTO").value());
    campo(r, "VL_RECEBIMENTO").setValue(campo(l, "VL_MOVIMENTO").value());
    campo(r, "TX_DESCRICAO").setValue(campo(l, "TX_DESCRICAO").value());
    campo(r, "CD_DEBITO").setValue(campo(l, "CD_LANCAMENTO").value());
    campo(r, "ID_CONTA_RECEITA").setValue(cmbContaReceita->value());
    campo(r, "ID_CONTA_DEBITO").setValue(cmbCliente->value());
    // The receivable debits the client and credits the bank account's chart row.
    campo(r, "ID_CONTA_CREDITO").setValue(m_contaPlano);
    campo(r, "ID_FORMA_CREDITO").setValue(cmbFormaRecebimento->value());
    return gravarTitulo(r, QStringLiteral("ID_RECEBIMENTO"));
}

bool TmovConciliacao::marcarLinha()
{
    DataSet &l = tblConciliacao;
    // The mark is C posted on the scratch table; the result tells gravarTitulo whether the title
    // may commit.
    if (l.edit()) {
        campo(l, "TP_SITUACAO").setAsString(Conciliado);
        if (l.post()) return true;
    }
    // A failed edit or post leaves no pending edit behind.
    if (l.isEditing()) l.cancel();
    // the scratch connection fails without a word: say what became of the title
    Dialogs::error(QStringLiteral("Não foi possível marcar o lançamento como conciliado; o título não foi gravado."));
    return false;
}

// Puts the line back to A without any message; a failed post only cancels the edit.
void TmovConciliacao::desmarcarLinha()
{
    DataSet &l = tblConciliacao;
    if (!l.edit()) return;
    campo(l, "TP_SITUACAO").setAsString(Aguardando);
    if (!l.post() && l.isEditing()) l.cancel();
}

// ---- tools ---------------------------------------------------------------------------------

void TmovConciliacao::CalculadoraClick()
{
    // the program and its arguments come from sistema.ini; the program file is
    // taken from the program's folder (or the path given), never searched for
    const QString pasta = dtmSistema ? dtmSistema->PastaSistema : QString();
    const IniFile ini(pasta + QStringLiteral("sistema.ini"));
    // The setting is split like a command line, so quoted parts stay whole: a setting of calc --x
    // gives the program calc and the single argument --x.
    QStringList partes = QProcess::splitCommand(
        ini.readString(QStringLiteral("Sistema"), QStringLiteral("Calculadora"), QStringLiteral("calculadora")));
    // An empty setting falls back to calculadora.
    if (partes.isEmpty()) partes << QStringLiteral("calculadora");
    const QString programa = partes.takeFirst();
    if (!OutsideProgram::start(pasta, programa, partes))
        Dialogs::information(QStringLiteral("Não foi possível iniciar a calculadora (") + programa + u')');
}
