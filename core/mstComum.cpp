/*
 * Holds the helpers the base forms share: routing of Enter between the control and the window,
 * access to the main connection, committing and re-reading open datasets, and guarded wrappers for
 * the key preview and for closing. The reading mark and the move counter are file-level state that
 * MarcarLeituras updates, and an event filter installed for the whole application also updates
 * them. Releitura captures the mark when it is built, and its first aoAtivar re-reads only the
 * datasets read up to that mark.
 */
#include "mstComum.h"
#include <algorithm>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "ui/DataControl.h"
#include "ui/EventGuard.h"
#include "ui/KeyPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>

namespace BaseForm {

bool TeclaDoControle(QWidget *focus)
{
    if (!focus) return false;
    // The walk goes up to the window, so a child of a text edit, such as its viewport, also counts
    // as the text edit.
    for (QWidget *w = focus; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) return true;
    DataControl *controle = DataControl::of(focus);
    if (!controle) return false;
    switch (controle->controlKind()) {
    case DataControlKind::Grid:
    case DataControlKind::Memo:
        return true;
    case DataControlKind::Edit:
    case DataControlKind::ComboBox:
    case DataControlKind::LookupCombo:
    case DataControlKind::DateEdit:
        // On these controls, Tag 1 is what hands Enter and Esc over to the control.
        return controle->tag() == 1;
    default:
        return false;
    }
}

QAbstractButton *BotaoFocado(QWidget *focus)
{
    auto *botao = qobject_cast<QAbstractButton *>(focus);
    // Check boxes and radio buttons give no button, so Enter on them moves the focus instead of
    // toggling them.
    if (!botao || qobject_cast<QCheckBox *>(botao) || qobject_cast<QRadioButton *>(botao)) return nullptr;
    return botao;
}

bool PressionarBotaoFocado(QWidget *focus)
{
    QAbstractButton *botao = BotaoFocado(focus);
    if (!botao) return false;
    // A disabled button is not clicked, but true is still returned, so Enter is swallowed and the
    // focus stays.
    if (botao->isEnabled()) botao->click();
    return true;
}

Connection *ConexaoPrincipal()
{
    if (!dtmSistema) return nullptr;
    Connection &c = dtmSistema->IBODatabase();
    // A closed connection is reported as nullptr, so every caller skips its work.
    return c.isOpen() ? &c : nullptr;
}

void ConfirmarERecarregar(quint64 lidosAte)
{
    Connection *c = ConexaoPrincipal();
    if (!c) return;
    if (c->inTransaction()) c->commit();
    // QPointer lets a dataset destroyed while earlier ones refresh be seen as null and skipped.
    QList<QPointer<DataSet>> abertos;
    for (DataSet *ds : DataSet::openDataSets(c))
        if (ds->readAt() <= lidosAte) abertos << ds;
    // masters first: a list already read again here (the details of a
    // master read again) is not read a second time
    const auto profundidade = [](const DataSet *ds) {
        int n = 0;
        // Depth is the length of the master chain, capped at 16 so that a cycle cannot loop
        // forever; a detail of a detail has depth 2 and is refreshed after depths 0 and 1.
        for (const DataSet *m = ds->masterSource(); m && n < 16; m = m->masterSource()) ++n;
        return n;
    };
    // The stable sort keeps the datasets' original order among equal depths.
    std::stable_sort(abertos.begin(), abertos.end(), [&](const QPointer<DataSet> &a, const QPointer<DataSet> &b) {
        return profundidade(a.data()) < profundidade(b.data());
    });
    // A dataset whose readAt passed this start, because refreshing its master already re-read it,
    // is skipped in the loop below.
    const quint64 inicio = DataSet::readClock();
    for (const QPointer<DataSet> &ds : abertos)
        if (ds && ds->isActive() && !ds->isEditing() && ds->readAt() <= inicio) ds->refresh();
}

namespace {
quint64 marcaDeLeitura = 0;
quint64 movimentosDoUsuario = 0;

// A key or a mouse button pressed in any window is a move of the user's too:
// a window opened by it counts as fresh only what was read after it.
class MarcadorDeLeituras : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Every press in any window counts as a move and moves the mark; the event is then
            // passed on unchanged.
            ++movimentosDoUsuario;
            MarcarLeituras();
            break;
        default:
            break;
        }
        return QObject::eventFilter(objeto, evento);
    }
};
}

quint64 MovimentosDoUsuario() { return movimentosDoUsuario; }

void MarcarLeituras()
{
    marcaDeLeitura = DataSet::readClock();
}

quint64 UltimaMarcaDeLeitura()
{
    return marcaDeLeitura;
}

Releitura::Releitura() : m_desde(UltimaMarcaDeLeitura())
{
    // The static lambda runs only once, so the filter is installed at most once; a Releitura built
    // before the application object exists leaves it uninstalled.
    static const bool instalado = [] {
        if (!qApp) return false;
        qApp->installEventFilter(new MarcadorDeLeituras(qApp));
        return true;
    }();
    Q_UNUSED(instalado);
}

void Releitura::aoAtivar()
{
    // The first activation limits the re-read to the mark captured at construction; later
    // activations pass the largest value, so every open dataset qualifies.
    ConfirmarERecarregar(m_ativada ? ~quint64(0) : m_desde);
    m_ativada = true;
}

DataSet *UsuariosAbertos()
{
    return dtmSistema && dtmSistema->tblUsuarios.isActive() ? &dtmSistema->tblUsuarios : nullptr;
}

bool UltimaAlteracao(DataSet &ds, QString &texto, int tamanhoNome)
{
    DataSet *usuarios = UsuariosAbertos();
    if (!usuarios || !usuarios->isActive()) return false;
    Field *data = ds.findField(QStringLiteral("DT_ATUALIZACAO"));
    const QString quando = data ? data->asString() : QString();
    Field *usuario = ds.findField(QStringLiteral("ID_USUARIO"));
    QVariant nome;
    if (usuario && !usuario->isNull())
        nome = usuarios->lookup(QStringLiteral("ID_USUARIO"), {usuario->value()}, QStringLiteral("TX_NOME"));
    // With no ID_USUARIO field, a null ID_USUARIO or no matching user, the text is the date alone,
    // and true is still returned.
    if (!nome.isValid()) {
        texto = quando;
        return true;
    }
    QString n = nome.toString();
    // A tamanhoNome of zero or less keeps the whole name.
    if (tamanhoNome > 0) n = n.left(tamanhoNome).trimmed();
    texto = n + QStringLiteral(" - ") + quando;
    return true;
}

void LigarNavegador(DBNavigator *nav, std::initializer_list<BotaoNavegador> botoes)
{
    for (const BotaoNavegador &b : botoes) {
        QToolButton *t = nav->button(b.botao);
        t->setObjectName(QString::fromLatin1(b.nome));
        *b.destino = t;
        nav->setHandler(b.botao, b.clique);
    }
}

bool EdicaoPendente(const DBNavigator *nav)
{
    DataSet *ds = nav->dataSet();
    return ds && ds->isEditing();
}

KeyPreview *PreverTeclas(QWidget *janela, std::function<bool(QKeyEvent *, QWidget *)> tratar)
{
    return new KeyPreview(janela, [tratar = std::move(tratar)](QKeyEvent *e, QWidget *foco) {
        bool engolir = false;
        // A handler stopped by Abort() or an error leaves engolir false, so the key passes on to
        // the control.
        runGuarded([&] { engolir = tratar(e, foco); });
        return engolir;
    });
}

bool Fechar(const std::function<bool()> &podeFechar, const std::function<void()> &fechar)
{
    bool pode = false;
    // An error in podeFechar leaves pode false, and the window stays open.
    runGuarded([&] { pode = podeFechar(); });
    if (!pode) return false;
    runGuarded(fechar);
    // Closing counts as a user move for the reading clock.
    MarcarLeituras();
    return true;
}

}
