/*
 * Builds the plain dialog: an empty body panel for descendants above a single-panel status bar. A
 * key preview hands each key to FormKeyDown before the focused control sees it. Activation and
 * closing restore the normal cursor, and done() closes only when BaseForm::Fechar accepts
 * FormCloseQuery. MontarEscolha fills the body with a read-only row-select grid plus OK and Cancel
 * buttons for windows that pick one row. ListarSelecionados walks a dataset against a check list
 * and joins the ticked rows' values with TextoDelimitado.
 */
#include "mstMaster.h"

#include "db/DataSet.h"
#include "dtmSistema.h"
#include "mstComum.h"
#include "ui/CheckListBox.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/EventGuard.h"
#include "ui/KeyPreview.h"
#include "ui/StatusBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TmstMaster::TmstMaster(const QString &nome, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Master "));
    setSizeGripEnabled(false);

    layoutPrincipal = new QVBoxLayout(this);
    layoutPrincipal->setContentsMargins(0, 0, 0, 0);
    layoutPrincipal->setSpacing(0);
    pnlCorpo = new QWidget(this);
    pnlCorpo->setObjectName(QStringLiteral("pnlCorpo"));
    layoutPrincipal->addWidget(pnlCorpo, 1);
    stbStatus = new StatusBar(this);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setSimplePanel(true);
    layoutPrincipal->addWidget(stbStatus);

    // The preview runs the virtual FormKeyDown before the focused control sees the key, and a true
    // result swallows it.
    m_teclas = BaseForm::PreverTeclas(this, [this](QKeyEvent *e, QWidget *foco) { return FormKeyDown(e, foco); });

    if (dtmSistema) dtmSistema->FormularioAtual = nome;
}

TmstMaster::~TmstMaster() = default;

void TmstMaster::FormActivate()
{
    Cursor::setNormal();
}

bool TmstMaster::FormKeyDown(QKeyEvent *e, QWidget *foco)
{
    // Only Enter and Esc are handled. Any other key goes on to the control, and so does either of
    // these when BaseForm::TeclaDoControle says the focused control keeps it.
    const bool enter = isEnterKey(e), esc = e->key() == Qt::Key_Escape;
    if (!enter && !esc) return false;
    if (BaseForm::TeclaDoControle(foco)) return false;
    if (enter) {
        // Enter presses the focused button when there is one, and otherwise moves the focus on as
        // Tab would.
        if (!BaseForm::PressionarBotaoFocado(foco)) focusNextChild();
    } else {
        close();
    }
    return true;
}

bool TmstMaster::FormCloseQuery()
{
    return true;
}

void TmstMaster::FormClose()
{
    Cursor::setNormal();
}

TmstMaster::Escolha TmstMaster::MontarEscolha(DataSet *ds, const QStringList &campos, const QStringList &titulos,
                                              const QList<int> &larguras,
                                              const std::function<void(QHBoxLayout *)> &antesDosBotoes)
{
    Escolha e;
    // The layout becomes pnlCorpo's own, so the grid and the button row fill the whole body.
    auto *raiz = new QVBoxLayout(pnlCorpo);
    e.grade = new DBGrid(pnlCorpo);
    e.grade->setObjectName(QStringLiteral("grdContas"));
    e.grade->setDataSource(ds);
    e.grade->setColumns(campos, titulos);
    e.grade->setColumnWidths(larguras);
    e.grade->setReadOnly(true);
    e.grade->setRowSelect(true);
    raiz->addWidget(e.grade);

    auto *rodape = new QHBoxLayout;
    // Called before OK and Cancel are added, so whatever it adds lands to their left. It must hold
    // a callable, since calling an empty std::function throws.
    antesDosBotoes(rodape);
    e.ok = new QPushButton(QStringLiteral("OK"), pnlCorpo);
    e.ok->setObjectName(QStringLiteral("btnOK"));
    e.ok->setDefault(true);
    e.cancelar = new QPushButton(QStringLiteral("&Cancelar"), pnlCorpo);
    e.cancelar->setObjectName(QStringLiteral("btnCancelar"));
    rodape->addWidget(e.ok);
    rodape->addWidget(e.cancelar);
    raiz->addLayout(rodape);

    connect(e.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(e.cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a row in the grid accepts the window the same way OK does.
    connect(e.grade, &DBGrid::rowChosen, this, &QDialog::accept);
    return e;
}

QString TmstMaster::ListarSelecionados(CheckListBox *lista, DataSet *ds, const QString &campo)
{
    QStringList itens;
    // Without a list or a dataset the result is the join of nothing, an empty string.
    if (!lista || !ds) return TextoDelimitado(itens);
    // Each row's recNo picks the list item tested, from the first row to end of file, so the
    // dataset is left at eof rather than where it was.
    ds->first();
    while (!ds->eof()) {
        if (lista->isChecked(ds->recNo())) itens << ds->fieldByName(campo).asString();
        ds->next();
    }
    return TextoDelimitado(itens);
}

void TmstMaster::ativar()
{
    runGuarded([this] { FormActivate(); });
}

bool TmstMaster::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) ativar();
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) BaseForm::MarcarLeituras();
    return QDialog::event(e);
}

void TmstMaster::keyPressEvent(QKeyEvent *e)
{
    // Keys the controls left alone go no further: the window has no default
    // or cancel button of its own.
    QWidget::keyPressEvent(e);
}

void TmstMaster::done(int resultado)
{
    if (BaseForm::Fechar([this] { return FormCloseQuery(); }, [this] { FormClose(); })) QDialog::done(resultado);
}

QString TextoDelimitado(const QStringList &itens)
{
    QStringList partes;
    for (const QString &item : itens) {
        bool aspas = false;
        for (const QChar ch : item)
            if (ch.unicode() <= u' ' || ch == u'"' || ch == u',') { aspas = true; break; }
        // For example, the items AB, X,Y and a"b give AB,"X,Y","a""b". An empty item is not
        // quoted, so it leaves nothing between two commas.
        if (aspas) {
            QString s = item;
            s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            partes << QLatin1Char('"') + s + QLatin1Char('"');
        } else {
            partes << item;
        }
    }
    return partes.join(u',');
}
