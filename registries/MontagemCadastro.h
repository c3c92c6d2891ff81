#pragma once
// Small builders shared by the registry windows: a labelled bound control in
// a form layout, a lookup list, a code combo, a grid and a detail navigator
// whose "Inserir" puts the focus in its grid.
#include "db/DataSet.h"
#include "ui/DBComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBNavigator.h"

#include <QFormLayout>
#include <QString>
#include <QStringList>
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

} // namespace MontagemCadastro
