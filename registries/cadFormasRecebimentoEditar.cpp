#include "cadFormasRecebimentoEditar.h"
#include "db/Abort.h"
#include "dtmOrvanel.h"
#include "ui/DataControls.h"
#include "ui/EventGuard.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
DataSet &formas() { return dtmOrvanel->tblFormasRecebimento; }

// "text<TAB>key" items of a lookup dataset, for a grid's choice list.
QStringList Escolhas(DataSet &ds, const QString &chave, const QString &texto)
{
    QStringList itens;
    if (!ds.isActive()) return itens;
    const int n = ds.recordCount();
    const int k = ds[chave].index(), t = ds[texto].index();
    for (int i = 0; i < n; ++i) itens << ds.valueAt(i, t).toString() + u'\t' + ds.valueAt(i, k).toString();
    return itens;
}
}

TcadFormasRecebimentoEditar::TcadFormasRecebimentoEditar(QWidget *parent)
    : TmstMaster(QStringLiteral("cadFormasRecebimentoEditar"), parent)
{
    setWindowTitle(QStringLiteral("Formas de Recebimento"));
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet *f = &formas();
    auto *raiz = new QVBoxLayout(pnlCorpo);
    auto *form = new QFormLayout;
    auto conta = [&](const char *nome, const char *campo, DataSet &lista, const char *chave, const char *texto) {
        auto *c = new DBLookupCombo(pnlCorpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setDataSource(f, QString::fromLatin1(campo));
        c->setLookup(&lista, QString::fromLatin1(chave), QString::fromLatin1(texto));
        return c;
    };
    cmbContaReceita = conta("cmbContaReceita", "ID_CONTA_RECEITA", o.tblReceitasSinteticas, "ID_PLANOCONTA", "TX_TITULO");
    cmbContaDespesa = conta("cmbContaDespesa", "ID_CONTA_DESPESA", o.tblContasDespesas, "ID_PLANOCONTA", "TX_TITULO");
    edtTaxa = new DBPercentEdit(pnlCorpo);
    edtTaxa->setObjectName(QStringLiteral("edtTaxa"));
    edtTaxa->setDataSource(f, QStringLiteral("PR_ADMINISTRACAO"));
    cmbPrazo = conta("cmbPrazo", "ID_PRAZORECEBIMENTO", o.tblPrazosRecebimento, "ID_PRAZORECEBIMENTO", "TX_DESCRICAO");
    cmbContaCredito = conta("cmbContaCredito", "ID_CONTA_CREDITO", o.tblContasCredito, "ID_PLANOCONTA", "TX_TITULO");
    cmbContaCorrente = conta("cmbContaCorrente", "ID_CONTA_CORRENTE", o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
    edtDesconto = new DBPercentEdit(pnlCorpo);
    edtDesconto->setObjectName(QStringLiteral("edtDesconto"));
    edtDesconto->setDataSource(f, QStringLiteral("PR_DESCONTO"));
    form->addRow(QStringLiteral("Conta de Receita"), cmbContaReceita);
    form->addRow(QStringLiteral("Descrição da Despesa da Taxa Administrativa"), cmbContaDespesa);
    form->addRow(QStringLiteral("Taxa (%)"), edtTaxa);
    form->addRow(QStringLiteral("Prazo de Recebimento Padrão"), cmbPrazo);
    form->addRow(QStringLiteral("Favorecido da Taxa Administrativa"), cmbContaCredito);
    form->addRow(QStringLiteral("Conta de Crédito/Débito Padrão"), cmbContaCorrente);
    form->addRow(QStringLiteral("Desconto"), edtDesconto);
    raiz->addLayout(form);

    auto *marcas = new QHBoxLayout;
    auto marca = [&](const char *nome, const QString &texto, const char *campo) {
        auto *c = new DBCheckBox(texto, pnlCorpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setValues(QStringLiteral("S"), QStringLiteral("N"));
        c->setDataSource(f, QString::fromLatin1(campo));
        marcas->addWidget(c);
        return c;
    };
    chkImpressao = marca("chkImpressao", QStringLiteral("Imprimir na Venda"), "TP_IMPRESSAO");
    chkCliente = marca("chkCliente", QStringLiteral("Vincular a Cliente"), "TP_CLIENTE");
    chkJuros = marca("chkJuros", QStringLiteral("Aplicar Juros"), "TP_JUROS");
    chkMulta = marca("chkMulta", QStringLiteral("Aplicar Multa"), "TP_MULTA");
    raiz->addLayout(marcas);

    auto detalhe = [&](const QString &titulo, DataSet &ds, DBGrid *&grade, DBNavigator *&nav, const char *nomeGrade,
                       const char *nomeNav) {
        auto *g = new QGroupBox(titulo, pnlCorpo);
        auto *l = new QVBoxLayout(g);
        nav = new DBNavigator(g);
        nav->setObjectName(QString::fromLatin1(nomeNav));
        nav->setVisibleButtons({NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
        nav->setDataSource(&ds);
        grade = new DBGrid(g);
        grade->setObjectName(QString::fromLatin1(nomeGrade));
        grade->setDataSource(&ds);
        l->addWidget(nav);
        l->addWidget(grade);
        return g;
    };
    auto *detalhes = new QHBoxLayout;
    detalhes->addWidget(detalhe(QStringLiteral(" Taxas por Centro de Custo  (%) "), o.tblFormasRecebimentoTaxas, grdTaxas,
                                navTaxas, "grdTaxas", "navTaxas"));
    detalhes->addWidget(detalhe(QStringLiteral(" Prazos de Recebimento "), o.tblFormasRecebimentoPrazos, grdPrazos,
                                navPrazos, "grdPrazos", "navPrazos"));
    raiz->addLayout(detalhes, 1);
    grdTaxas->setColumns({QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("PR_TAXA_CREDITO"),
                          QStringLiteral("PR_TAXA_PARCELADO")},
                         {QStringLiteral("Centro de Custo"), QStringLiteral("Crédito"), QStringLiteral("Parcelado")});
    grdTaxas->setPickList(QStringLiteral("ID_CENTROCUSTO"),
                          Escolhas(o.tblCentrosCusto, QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO")));
    grdPrazos->setColumns({QStringLiteral("ID_PRAZORECEBIMENTO")}, {QStringLiteral("Prazo de Recebimento")});
    grdPrazos->setPickList(QStringLiteral("ID_PRAZORECEBIMENTO"),
                           Escolhas(o.tblPrazosRecebimento, QStringLiteral("ID_PRAZORECEBIMENTO"),
                                    QStringLiteral("TX_DESCRICAO")));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), pnlCorpo);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, guarded([this] { btnConfirmarClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, guarded([this] { btnCancelarClick(); }));
}

void TcadFormasRecebimentoEditar::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    runGuarded([] {
        DataSet &f = formas();
        if (f.state() != DataSetState::Edit && f.state() != DataSetState::Insert) f.edit();
    });
}

void TcadFormasRecebimentoEditar::btnConfirmarClick()
{
    DataSet &f = formas();
    for (DataSet *d : {&dtmOrvanel->tblFormasRecebimentoTaxas, &dtmOrvanel->tblFormasRecebimentoPrazos})
        if (d->isEditing() && !d->post()) Abort();
    if (f.isEditing() && !f.post()) Abort();
    m_confirmado = true;
    accept();
}

void TcadFormasRecebimentoEditar::btnCancelarClick()
{
    reject();
}

void TcadFormasRecebimentoEditar::FormClose()
{
    for (DataSet *d : {&dtmOrvanel->tblFormasRecebimentoTaxas, &dtmOrvanel->tblFormasRecebimentoPrazos})
        if (d->isEditing()) d->cancel();
    DataSet &f = formas();
    if (!m_confirmado && f.isEditing()) f.cancel();
    TmstMaster::FormClose();
}
