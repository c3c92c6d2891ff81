#include "cadIndices.h"
#include "dtmOrvanel.h"
#include "ui/DataControls.h"
#include "ui/IncrementalSearch.h"
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TcadIndices::TcadIndices(QWidget *parent) : TmstCadastro(QStringLiteral("cadIndices"), parent)
{
    setWindowTitle(QStringLiteral("Índices de Reajuste"));
    resize(560, 460);
    DataSet &ind = dtmOrvanel->tblIndices;
    DataSet &perc = dtmOrvanel->tblIndicesPercentuais;

    pcClientes->setTabText(pcClientes->indexOf(TabSheet1), QStringLiteral("&Índices"));
    auto *raiz = new QVBoxLayout(TabSheet1);
    auto *form = new QFormLayout;
    edtDescricao = new DBLineEdit(TabSheet1);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setDataSource(&ind, QStringLiteral("TX_DESCRICAO"));
    form->addRow(QStringLiteral("Descrição"), edtDescricao);
    raiz->addLayout(form);
    rdgSituacao = new DBRadioGroup(QStringLiteral("Situação"), TabSheet1);
    rdgSituacao->setObjectName(QStringLiteral("rdgSituacao"));
    rdgSituacao->setItems({QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI"), QStringLiteral("Bloqueado\tB")});
    rdgSituacao->setColumns(3);
    rdgSituacao->setDataSource(&ind, QStringLiteral("TP_SITUACAO"));
    raiz->addWidget(rdgSituacao);

    navPercentuais = new DBNavigator(TabSheet1);
    navPercentuais->setObjectName(QStringLiteral("navPercentuais"));
    navPercentuais->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                       NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    navPercentuais->setDataSource(&perc);
    raiz->addWidget(navPercentuais);
    grdPercentuais = new DBGrid(TabSheet1);
    grdPercentuais->setObjectName(QStringLiteral("grdPercentuais"));
    grdPercentuais->setDataSource(&perc);
    grdPercentuais->setColumns({QStringLiteral("DT_REFERENCIA"), QStringLiteral("PR_INDICE")},
                               {QStringLiteral("Referência"), QStringLiteral("Índice")});
    grdPercentuais->setColumnWidths({110, 100});
    raiz->addWidget(grdPercentuais, 1);
    lblNota = new QLabel(QStringLiteral("O índice a ser cadastrado se refere ao acumulado dos últimos 12 meses."),
                         TabSheet1);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    raiz->addWidget(lblNota);

    edtProcurar->setSearchField(QStringLiteral("TX_DESCRICAO"));
    grdProcurar->setColumns({QStringLiteral("TX_DESCRICAO"), QStringLiteral("TP_SITUACAO")},
                            {QStringLiteral("Descrição"), QStringLiteral("Situação")});

    // only the two tables
    if (!ind.isActive()) ind.open();
    if (!perc.isActive()) perc.open();
    setDataSource(&ind);
}
