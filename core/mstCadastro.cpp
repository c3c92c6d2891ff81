/*
 * Builds the record editor's widgets and ties each navigator button to a virtual handler that runs
 * before the button's action and can stop it with Abort(). A data source set later feeds the
 * navigator, the search box and the grid, and each change of that dataset updates the last-change
 * panel. Between beforeAction and actionDone of a "Confirmar", an ErrosAnotados collects the
 * connection's errors, so a refused post is reported with the record's name. Activation re-reads
 * lists through Releitura and shows the identification; done() closes only when BaseForm::Fechar
 * accepts FormCloseQuery, after running FormClose.
 */
#include "mstCadastro.h"

#include "Referencias.h"
#include "EscritaGuardada.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "mstComum.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/KeyPreview.h"
#include "ui/IncrementalSearch.h"
#include "ui/StatusBar.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Shared by the refusal to move, delete or refresh and by the refusal to close; it is kept as
// UTF-8 bytes, so each use converts it with fromUtf8.
const char *const TextoPendente = "Existem alterações pendentes, clique em CONFIRMAR ou CANCELAR.";
}

TmstCadastro::TmstCadastro(const QString &nome, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(nome);
    // Qt deletes the dialog after it closes, so a pointer to it cannot be used once done() has
    // finished.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cadastro"));

    layoutPrincipal = new QVBoxLayout(this);
    layoutPrincipal->setContentsMargins(0, 0, 0, 0);
    layoutPrincipal->setSpacing(0);

    navPrincipal = new DBNavigator(this);
    navPrincipal->setObjectName(QStringLiteral("navPrincipal"));
    layoutPrincipal->addWidget(navPrincipal);

    pcClientes = new QTabWidget(this);
    pcClientes->setObjectName(QStringLiteral("pcClientes"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pcClientes->addTab(TabSheet1, QStringLiteral("&Cadastro"));
    pcClientes->addTab(TabSheet2, QStringLiteral("&Procurar"));
    layoutPrincipal->addWidget(pcClientes, 1);

    auto *procurar = new QVBoxLayout(TabSheet2);
    edtProcurar = new IncrementalSearch(TabSheet2);
    edtProcurar->setObjectName(QStringLiteral("edtProcurar"));
    // The search box and the grid's only column both work on TX_NOME; setDataSource names the
    // field again when it binds the search.
    edtProcurar->setSearchField(QStringLiteral("TX_NOME"));
    edtProcurar->setShowMatchText(true);
    procurar->addWidget(edtProcurar);
    grdProcurar = new DBGrid(TabSheet2);
    grdProcurar->setObjectName(QStringLiteral("grdProcurar"));
    grdProcurar->setReadOnly(true);
    grdProcurar->setRowSelect(true);
    grdProcurar->setTitleSort(true);
    procurar->addWidget(grdProcurar, 1);

    stbStatus = new StatusBar(this);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    // Panel 1 takes the last-change text from dtsDBDataChange and panel 4 takes the identification
    // from identificar.
    stbStatus->setPanelCount(5);
    layoutPrincipal->addWidget(stbStatus);

    // Each entry stores the navigator's button in the named member pointer, gives it its object
    // name and installs the handler that runs before the button's action.
    BaseForm::LigarNavegador(navPrincipal, {
        {NavButton::First, &btnPrimeiro, "btnPrimeiro", [this] { btnPrimeiroClick(); }},
        {NavButton::Prior, &btnAnterior, "btnAnterior", [this] { btnAnteriorClick(); }},
        {NavButton::Next, &btnProximo, "btnProximo", [this] { btnProximoClick(); }},
        {NavButton::Last, &btnUltimo, "btnUltimo", [this] { btnUltimoClick(); }},
        {NavButton::Insert, &btnNovo, "btnNovo", [this] { btnNovoClick(); }},
        {NavButton::Edit, &btnModificar, "btnModificar", [this] { btnModificarClick(); }},
        {NavButton::Post, &btnConfirmar, "btnConfirmar", [this] { btnConfirmarClick(); }},
        {NavButton::Cancel, &btnCancelar, "btnCancelar", [this] { btnCancelarClick(); }},
        {NavButton::Delete, &btnApagar, "btnApagar", [this] { btnApagarClick(); }},
        {NavButton::Refresh, &btnAtualizar, "btnAtualizar", [this] { btnAtualizarClick(); }},
    });

    // a "Confirmar" the database refuses is never silent: its errors are
    // kept while it runs, and the record and the reason are told
    navPrincipal->beforeAction = [this](NavButton b) {
        // A collector left by an earlier action is dropped first, so actionDone only ever sees the
        // one made for this post.
        m_erros.reset();
        // Errors are collected only for a post on a dataset with a connection; in every other case
        // actionDone returns at once.
        if (b == NavButton::Post && m_ds && m_ds->connection()) m_erros = std::make_unique<ErrosAnotados>(*m_ds->connection());
    };
    connect(navPrincipal, &DBNavigator::actionDone, this, [this](NavButton b) {
        if (b != NavButton::Post || !m_erros) return;
        // The post counts as refused only when an error was recorded and the dataset is still in
        // edit; an error after which the row left edit mode is not reported here.
        const bool recusado = m_erros->Ultimo().has_value() && m_ds && m_ds->isEditing();
        const QString porque = m_erros->Porque();
        const bool perdida = m_erros->ConexaoPerdida();
        // The collector is released before any dialog opens; porque and perdida already hold what
        // the messages need.
        m_erros.reset();
        if (!recusado) return;
        // the reconnection was asked already: what the post met is told as it was
        if (perdida)
            Dialogs::warning(QStringLiteral("A conexão com o banco de dados foi perdida e nada foi gravado: ")
                             + NomeRegistro() + QStringLiteral(" continua em edição; clique em Confirmar de novo."));
        else
            Dialogs::warning(QStringLiteral("Não foi gravado: ") + NomeRegistro() + u' ' + porque + u'.');
    });

    // The tab change runs guarded, so an Abort() or error inside pcClientesChange stops there.
    connect(pcClientes, &QTabWidget::currentChanged, this, [this] { runGuarded([this] { pcClientesChange(); }); });

    // Keys reach FormKeyDown before the focused control; true from it swallows the key.
    m_teclas = BaseForm::PreverTeclas(this, [this](QKeyEvent *e, QWidget *foco) { return FormKeyDown(e, foco); });

    if (dtmSistema) dtmSistema->FormularioAtual = nome;
}

TmstCadastro::~TmstCadastro() = default;

QString TmstCadastro::NomeRegistro() const
{
    return QStringLiteral("o registro");
}

void TmstCadastro::setDataSource(DataSet *ds)
{
    // Only the old dataset's connections to this window are removed, so switching datasets leaves
    // no second set of refresh hooks.
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    navPrincipal->setDataSource(ds);
    edtProcurar->setDataSource(ds, QStringLiteral("TX_NOME"));
    grdProcurar->setDataSource(ds);
    grdProcurar->setColumns({QStringLiteral("TX_NOME")}, {QStringLiteral("Nome")});
    if (ds) {
        // All four dataset signals lead to the same guarded refresh of the status bar.
        const auto mudou = [this] { runGuarded([this] { dtsDBDataChange(); }); };
        connect(ds, &DataSet::currentChanged, this, mudou);
        connect(ds, &DataSet::fieldChanged, this, mudou);
        connect(ds, &DataSet::layoutReset, this, mudou);
        connect(ds, &DataSet::rowUpdated, this, mudou);
        // When the dataset is destroyed, m_ds is cleared, so every handler that tests m_ds stops
        // using it.
        connect(ds, &QObject::destroyed, this, [this] { m_ds = nullptr; });
    }
    // Runs once at once, so the status bar reflects the new dataset before any signal arrives.
    runGuarded([this] { dtsDBDataChange(); });
}

bool TmstCadastro::EdicaoPendente() const
{
    return BaseForm::EdicaoPendente(navPrincipal);
}

void TmstCadastro::RecusarSePendente()
{
    if (!EdicaoPendente()) return;
    Dialogs::message(DialogKind::Confirmation, QString::fromUtf8(TextoPendente), DialogButton::Ok);
    // Abort() after the message cancels the navigator action this handler runs in front of.
    Abort();
}

void TmstCadastro::FormShow()
{
    // Each show that the program asks for starts on the "&Cadastro" page.
    pcClientes->setCurrentIndex(0);
}

void TmstCadastro::FormActivate()
{
    Cursor::setNormal();
    // The first activation re-reads only the lists read before the move that opened the window;
    // later activations re-read them all.
    m_releitura.aoAtivar();
    identificar();
}

void TmstCadastro::identificar()
{
    Connection *c = BaseForm::ConexaoPrincipal();
    if (!c) return;
    // Takes the row with the lowest ID_IDENTIFICACAO whose TX_FORMULARIO equals the window title,
    // which is "Cadastro" unless a descendant changes it.
    const QVariant texto = c->scalar(
        QStringLiteral("SELECT FIRST 1 TX_IDENTIFICACAO FROM QLT_IDENTIFICACOES WHERE TX_FORMULARIO = ? "
                       "ORDER BY ID_IDENTIFICACAO"),
        {windowTitle()});
    // Only a valid result overwrites panel 4; otherwise the panel keeps its text.
    if (texto.isValid()) stbStatus->setPanelText(4, texto.toString());
}

bool TmstCadastro::FormKeyDown(QKeyEvent *e, QWidget *foco)
{
    // A key other than Enter, or an Enter that belongs to the focused grid, memo or edit with Tag
    // 1, is returned unswallowed to the control.
    if (!isEnterKey(e) || BaseForm::TeclaDoControle(foco)) return false;
    // A focused button is clicked; from anything else, Enter moves the focus forward as Tab does.
    if (!BaseForm::PressionarBotaoFocado(foco)) focusNextChild();
    return true;
}

// Moving through the rows or adding a row is refused while an edit is pending.
void TmstCadastro::btnPrimeiroClick() { RecusarSePendente(); }
void TmstCadastro::btnAnteriorClick() { RecusarSePendente(); }
void TmstCadastro::btnProximoClick() { RecusarSePendente(); }
void TmstCadastro::btnUltimoClick() { RecusarSePendente(); }
void TmstCadastro::btnNovoClick() { RecusarSePendente(); }

void TmstCadastro::btnConfirmarClick()
{
    // A box holding typed text that is no value (an impossible date) stops
    // here, before the descendant's own checks, with its own message and
    // the focus.  Then the control being typed in hands its text over.
    if (m_ds && !m_ds->confirmControls()) Abort();
    focusNextChild();
}

void TmstCadastro::btnCancelarClick()
{
    // Declining the question aborts the cancel, and the typed changes stay.
    if (!Dialogs::confirm(QStringLiteral("Deseja cancelar as modificações?"))) Abort();
}

void TmstCadastro::btnApagarClick()
{
    RecusarSePendente();
    if (Dialogs::confirm(QStringLiteral("Deseja apagar este registro?"))) {
        // a row others point at is refused through the error handler, as the
        // database's integrity rule refuses it
        if (!m_ds || Referencias::recusarSeReferenciado(*m_ds) || !m_ds->deleteRecord())
            Dialogs::warning(QStringLiteral(
                "Este registro está sendo utilizado pelo sistema ou contém dependências e não pode ser apagado"));
    }
    // Abort() runs on every path, so the navigator's own delete never runs; a row is deleted only
    // by deleteRecord above.
    Abort();
}

void TmstCadastro::btnAtualizarClick()
{
    // The commit and re-read come first, even when an edit is pending (the dataset in edit is
    // skipped), and only then is the button's action refused.
    BaseForm::ConfirmarERecarregar();
    RecusarSePendente();
}

void TmstCadastro::pcClientesChange()
{
    // the search page lists and searches every row: a list read from its
    // latest rows reads the others now
    if (pcClientes->currentWidget() == TabSheet2 && m_ds) m_ds->readEarlier();
    // Focus is given only when the search box is visible; a hidden widget cannot take it.
    if (pcClientes->currentWidget() == TabSheet2 && !edtProcurar->isHidden()) edtProcurar->setFocus();
}

void TmstCadastro::dtsDBDataChange()
{
    if (!m_ds) return;
    try {
        QString alteracao;
        // The user's name is cut to 12 characters: "Administrador do Sistema" becomes
        // "Administrado", giving "Administrado - " followed by the date.
        if (BaseForm::UltimaAlteracao(*m_ds, alteracao, 12)) stbStatus->setPanelText(1, alteracao);
    } catch (...) {
    }
}

bool TmstCadastro::FormCloseQuery()
{
    if (EdicaoPendente()) {
        Dialogs::message(DialogKind::Confirmation, QString::fromUtf8(TextoPendente), DialogButton::Ok);
        // False keeps the window open: Fechar then returns false and done() does not finish the
        // dialog.
        return false;
    }
    return true;
}

void TmstCadastro::FormClose()
{
    if (m_ds) {
        // The dataset is left unfiltered and out of edit as the window closes.
        m_ds->setFiltered(false);
        if (m_ds->isEditing()) m_ds->cancel();
    }
    // Work still open on the main connection is committed, not dropped.
    if (Connection *c = BaseForm::ConexaoPrincipal(); c && c->inTransaction()) c->commit();
    Cursor::setNormal();
}

void TmstCadastro::ativar()
{
    runGuarded([this] { FormActivate(); });
}

bool TmstCadastro::event(QEvent *e)
{
    // Activation runs FormActivate guarded, so an Abort() in a descendant's FormActivate does not
    // escape the event.
    if (e->type() == QEvent::WindowActivate) ativar();
    // Moving the reading mark on both activation and deactivation lets the next window opened
    // count as fresh only what is read after this move.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) BaseForm::MarcarLeituras();
    return QDialog::event(e);
}

void TmstCadastro::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) runGuarded([this] { FormShow(); });
}

void TmstCadastro::keyPressEvent(QKeyEvent *e)
{
    // Esc does not close the record editor; nothing here is a default button.
    QWidget::keyPressEvent(e);
}

void TmstCadastro::done(int resultado)
{
    // QDialog::done runs only when Fechar reports that the window may close; otherwise the window
    // stays open.
    if (BaseForm::Fechar([this] { return FormCloseQuery(); }, [this] { FormClose(); })) QDialog::done(resultado);
}
