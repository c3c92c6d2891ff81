#include "cadContasCaixa.h"

#include "db/Abort.h"
#include "db/DataSet.h"
#include "MontagemCadastro.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/IncrementalSearch.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const SemDescricaoCaixa = "Não é possível cadastrar uma Conta de Caixa sem a DESCRIÇÃO";

using MontagemCadastro::editor;
using MontagemCadastro::exigirDescricao;

using MontagemCadastro::abrir;

}  // namespace

TcadContasCaixa::TcadContasCaixa(QWidget *parent) : TmstCadastro(QStringLiteral("cadContasCaixa"), parent)
{
    setWindowTitle(QStringLiteral("Contas de Caixa"));
    resize(520, 420);

    DataSet *ds = &dtmOrvanel->tblContasCaixa;
    setDataSource(ds);
    edtProcurar->setSearchField(QStringLiteral("TX_DESCRICAO"));
    edtProcurar->setDataSource(ds, QStringLiteral("TX_DESCRICAO"));
    grdProcurar->setColumns({QStringLiteral("TX_DESCRICAO")}, {QStringLiteral("Descrição")});

    // cabeçalho
    grpCabecalho = new QGroupBox(this);
    grpCabecalho->setObjectName(QStringLiteral("grpCabecalho"));
    auto *gc = new QGridLayout(grpCabecalho);
    edtDescricao = editor<DBLineEdit>(grpCabecalho, ds, "TX_DESCRICAO", "edtDescricao");
    edtDescricao->setCharCase(DBLineEdit::CharCase::Upper);
    rdgSituacao = editor<DBRadioGroup>(grpCabecalho, ds, "TP_SITUACAO", "rdgSituacao");
    rdgSituacao->setTitle(QStringLiteral(" Situação "));
    rdgSituacao->setItems({QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI")});
    rdgSituacao->setColumns(2);
    gc->addWidget(new QLabel(QStringLiteral("Descrição"), grpCabecalho), 0, 0);
    gc->addWidget(edtDescricao, 1, 0);
    gc->addWidget(rdgSituacao, 1, 1);
    layoutPrincipal->insertWidget(layoutPrincipal->indexOf(pcClientes), grpCabecalho);

    // "&Cadastro"
    QWidget *p = TabSheet1;
    auto *v = new QVBoxLayout(p);

    auto *grpSaldo = new QGroupBox(QStringLiteral(" Saldo "), p);
    auto *gs = new QGridLayout(grpSaldo);
    edtSaldo = editor<DBCurrencyEdit>(grpSaldo, ds, "VL_SALDO", "edtSaldo");
    edtDataSaldo = editor<DBDateEdit>(grpSaldo, ds, "DT_SALDO", "edtDataSaldo");
    gs->addWidget(new QLabel(QStringLiteral("Valor "), grpSaldo), 0, 0);
    gs->addWidget(edtSaldo, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("Data Atualização"), grpSaldo), 0, 2);
    gs->addWidget(edtDataSaldo, 0, 3);
    v->addWidget(grpSaldo);

    auto *grpCobranca = new QGroupBox(QStringLiteral(" Cobrança "), p);
    auto *gb = new QGridLayout(grpCobranca);
    chkDocumentoAutomatico = editor<DBCheckBox>(grpCobranca, ds, "TP_DOCUMENTO", "chkDocumentoAutomatico");
    chkDocumentoAutomatico->setText(QStringLiteral("Nº Automático"));
    chkDocumentoAutomatico->setValues(QStringLiteral("A"), QStringLiteral("M"));
    edtDocumento = editor<DBLineEdit>(grpCobranca, ds, "CD_DOCUMENTO", "edtDocumento");
    edtDocumento->setCharCase(DBLineEdit::CharCase::Upper);
    gb->addWidget(chkDocumentoAutomatico, 0, 0);
    gb->addWidget(edtDocumento, 0, 1);
    v->addWidget(grpCobranca);

    auto *grpImpressora = new QGroupBox(QStringLiteral(" Impressora do Recibo (40 colunas) "), p);
    auto *gi = new QGridLayout(grpImpressora);
    edtImpressora = editor<DBLineEdit>(grpImpressora, ds, "TX_IMPRESSORA", "edtImpressora");
    edtImpressora->setCharCase(DBLineEdit::CharCase::Upper);
    chkCortar = editor<DBCheckBox>(grpImpressora, ds, "TP_CORTAR", "chkCortar");
    chkCortar->setText(QStringLiteral("Cortar"));
    edtAvanco = editor<DBLineEdit>(grpImpressora, ds, "NR_AVANCO", "edtAvanco");
    gi->addWidget(new QLabel(QStringLiteral("Caminho da Impressora"), grpImpressora), 0, 0);
    gi->addWidget(edtImpressora, 0, 1, 1, 3);
    gi->addWidget(chkCortar, 1, 1);
    gi->addWidget(new QLabel(QStringLiteral("Avanço"), grpImpressora), 1, 2);
    gi->addWidget(edtAvanco, 1, 3);
    v->addWidget(grpImpressora);

    auto *grpUsuario = new QGroupBox(QStringLiteral(" Usuário do Caixa "), p);
    auto *gu = new QGridLayout(grpUsuario);
    edtUsuarioCaixa = editor<DBLookupCombo>(grpUsuario, ds, "ID_USUARIO_CAIXA", "edtUsuarioCaixa");
    if (dtmSistema)
        edtUsuarioCaixa->setLookup(&dtmSistema->tblUsuarios, QStringLiteral("ID_USUARIO"), QStringLiteral("TX_NOME"));
    gu->addWidget(edtUsuarioCaixa, 0, 0);
    v->addWidget(grpUsuario);
    v->addStretch();

    if (dtmSistema) abrir(dtmSistema->tblUsuarios);
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&o.tblConfiguracao, &o.tblContasCaixa, &o.tblPlanoContas, &o.tblCentrosCusto}) abrir(*d);

    connect(ds, &DataSet::stateChanged, this, [this] { atualizarEdicao(); });
    connect(ds, &DataSet::layoutReset, this, [this] { atualizarEdicao(); });
    atualizarEdicao();
}

void TcadContasCaixa::atualizarEdicao()
{
    const bool editando = dtsDB() && dtsDB()->isEditing();
    grpCabecalho->setEnabled(editando);
    TabSheet1->setEnabled(editando);
}

void TcadContasCaixa::iniciarEdicao()
{
    grpCabecalho->setEnabled(true);
    TabSheet1->setEnabled(true);
    pcClientes->setCurrentWidget(TabSheet1);
    edtDescricao->setFocus();
}

void TcadContasCaixa::FormActivate()
{
    TmstCadastro::FormActivate();
    dtmOrvanel->ContextoEdicao = QStringLiteral("C");
}

void TcadContasCaixa::btnNovoClick()
{
    TmstCadastro::btnNovoClick();
    iniciarEdicao();
}

void TcadContasCaixa::btnModificarClick()
{
    TmstCadastro::btnModificarClick();
    iniciarEdicao();
}

void TcadContasCaixa::btnConfirmarClick()
{
    TmstCadastro::btnConfirmarClick();
    exigirDescricao(dtsDB(), QString::fromUtf8(SemDescricaoCaixa), pcClientes, TabSheet1, edtDescricao);
}

void TcadContasCaixa::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
}
