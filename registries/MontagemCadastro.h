#pragma once
// Small builders shared by the registry windows: a labelled bound control in
// a form layout, a lookup list, a code combo, a grid and a detail navigator
// whose "Inserir" puts the focus in its grid.
#include "db/Atalhos.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QList>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>

namespace MontagemCadastro {

// Small builders of the pages: a labelled control in a form layout.
template <class T>
T *campo(QFormLayout *f, const QString &rotulo, DataSet *ds, const char *coluna, const QString &nome)
{
    auto *c = new T;
    c->setObjectName(nome);
    c->setDataSource(ds, QString::fromLatin1(coluna));
    f->addRow(rotulo, c);
    return c;
}

inline DBLookupCombo *lista(QFormLayout *f, const QString &rotulo, DataSet *ds, const char *coluna, DataSet *origem,
                     const char *chave, const char *texto, const char *nome)
{
    auto *c = new DBLookupCombo;
    c->setObjectName(QString::fromLatin1(nome));
    c->setDataSource(ds, QString::fromLatin1(coluna));
    c->setLookup(origem, QString::fromLatin1(chave), QString::fromLatin1(texto));
    f->addRow(rotulo, c);
    return c;
}

inline DBComboBox *opcoes(QFormLayout *f, const QString &rotulo, DataSet *ds, const char *coluna, const QStringList &itens,
                   const QString &nome)
{
    auto *c = new DBComboBox;
    c->setObjectName(nome);
    c->setItems(itens);
    c->setDataSource(ds, QString::fromLatin1(coluna));
    f->addRow(rotulo, c);
    return c;
}

inline DBGrid *grade(QWidget *pai, DataSet *ds, const QStringList &campos, const QStringList &titulos, const char *nome)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setDataSource(ds);
    g->setColumns(campos, titulos);
    return g;
}

// A detail navigator whose "Inserir" puts the focus in its grid.
inline DBNavigator *navegadorDetalhe(DataSet *ds, DBGrid *g, const char *nome, const char *nomeInserir)
{
    auto *n = new DBNavigator;
    n->setObjectName(QString::fromLatin1(nome));
    n->setDataSource(ds);
    n->button(NavButton::Insert)->setObjectName(QString::fromLatin1(nomeInserir));
    QObject::connect(n, &DBNavigator::actionDone, g, [g](NavButton b) {
        if (b == NavButton::Insert) g->setFocus();
    });
    return n;
}

// A bound control of type T.
template <class T>
T *editor(QWidget *pai, DataSet *ds, const char *coluna, const char *nome)
{
    auto *e = new T(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(ds, QString::fromLatin1(coluna));
    return e;
}

// Opens a table the window reads unless it is open already.
using Atalhos::abrir;

// Refuses to confirm a row without "TX_DESCRICAO": warns, brings the page of
// the description to the front, puts the focus there and aborts.
inline void exigirDescricao(DataSet *ds, const QString &mensagem, QTabWidget *abas, QWidget *pagina, QWidget *campo)
{
    if (ds && ds->fieldByName(QStringLiteral("TX_DESCRICAO")).asString().trimmed().isEmpty()) {
        Dialogs::warning(mensagem);
        abas->setCurrentWidget(pagina);
        campo->setFocus();
        Abort();
    }
}

// A bound radio group with its "texto\tvalor" items.
inline DBRadioGroup *escolha(QWidget *pai, DataSet *ds, const char *coluna, const QString &titulo, const QStringList &itens,
                             const char *nome)
{
    auto *r = new DBRadioGroup(titulo, pai);
    r->setObjectName(QString::fromLatin1(nome));
    r->setItems(itens);
    r->setDataSource(ds, QString::fromLatin1(coluna));
    return r;
}

// A bound "S"/"N" check box.
inline DBCheckBox *marca(QWidget *pai, DataSet *ds, const char *coluna, const QString &texto, const char *nome)
{
    auto *c = new DBCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setValues(QStringLiteral("S"), QStringLiteral("N"));
    c->setDataSource(ds, QString::fromLatin1(coluna));
    return c;
}

// Binds the document, identity and date edits (and relabels them) for a
// natural person ("F": CPF, identity card, birth date) or a company (CNPJ,
// state registration, foundation date).
inline void ligarTipoPessoa(DataSet *ds, bool fisica, QLabel *lblNome, QLabel *lblDocumento, QLabel *lblCiIe,
                            QLabel *lblData, DBMaskEdit *edtDocumento, DBLineEdit *edtCiIe, DBDateEdit *edtData)
{
    if (!fisica) {
        lblNome->setText(QString::fromUtf8("Razão Social"));
        lblDocumento->setText(QStringLiteral("CNPJ"));
        lblCiIe->setText(QString::fromUtf8("Inscrição Estadual"));
        lblData->setText(QString::fromUtf8("Data de Fundação"));
        // the alphanumeric CNPJ takes letters in its first twelve places
        edtDocumento->setEditMask(QStringLiteral("!!.!!!.!!!/!!!!-##"));
        edtDocumento->setDataSource(ds, QStringLiteral("TX_CNPJ"));
        edtCiIe->setDataSource(ds, QStringLiteral("TX_IE"));
        edtData->setDataSource(ds, QStringLiteral("DT_FUNDACAO"));
    } else {
        lblNome->setText(QStringLiteral("Nome"));
        lblDocumento->setText(QStringLiteral("CPF"));
        lblCiIe->setText(QStringLiteral("Carteira Identidade"));
        lblData->setText(QStringLiteral("Data Nascimento"));
        edtDocumento->setEditMask(QStringLiteral("###.###.###-##"));
        edtDocumento->setDataSource(ds, QStringLiteral("TX_CPF"));
        edtCiIe->setDataSource(ds, QStringLiteral("TX_CI"));
        edtData->setDataSource(ds, QStringLiteral("DT_NASCIMENTO"));
    }
}

// Leaving the history grid: posts the row being edited, deletes the rows left
// without a date and goes back to the row that was current.
inline void limparHistorico(DataSet &h)
{
    if (!h.isActive()) return;
    if (h.isEditing() && !h.post()) return;
    const QVariant atual = h.isEmpty() ? QVariant() : h.fieldByName(QStringLiteral("ID_HISTORICO")).value();
    bool apagou = true;
    while (apagou) {
        apagou = false;
        for (h.first(); !h.eof(); h.next())
            if (h.fieldByName(QStringLiteral("DT_HISTORICO")).isNull()) {
                // a row the database refuses ends the walk
                if (!h.deleteRecord()) return;
                apagou = true;
                break;
            }
    }
    if (atual.isValid()) h.locate(QStringLiteral("ID_HISTORICO"), atual);
}

// The row of letter buttons "A".."Z" over the search grid; each click calls
// clique with its letter.
inline QHBoxLayout *letrasProcura(QObject *dono, QList<QToolButton *> &botoes, const std::function<void(QChar)> &clique)
{
    auto *letras = new QHBoxLayout;
    letras->setSpacing(1);
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("SpeedButton2_") + QLatin1Char(c));
        b->setText(QString(QLatin1Char(c)));
        b->setFocusPolicy(Qt::NoFocus);
        const QChar letra = QLatin1Char(c);
        QObject::connect(b, &QToolButton::clicked, dono, guarded([clique, letra] { clique(letra); }));
        letras->addWidget(b);
        botoes << b;
    }
    return letras;
}

} // namespace MontagemCadastro
