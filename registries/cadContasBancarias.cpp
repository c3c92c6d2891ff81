#include "cadContasBancarias.h"

#include "Janelas.h"
#include "billing/LayoutsCobranca.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "MontagemCadastro.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBImage.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBRadioGroup.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const SemDescricao = "Não é possível cadastrar uma Conta Bancária sem a DESCRIÇÃO";
const char *const ArquivoNaoImagem = "O arquivo selecionado não é uma imagem válida e não pode ser usado como logo.";

using MontagemCadastro::editor;
using MontagemCadastro::exigirDescricao;

DBLineEdit *maiusculas(DBLineEdit *e)
{
    e->setCharCase(DBLineEdit::CharCase::Upper);
    return e;
}

QLabel *rotulo(const QString &texto, QWidget *pai) { return new QLabel(texto, pai); }

using MontagemCadastro::abrir;

}  // namespace

TcadContasBancarias::TcadContasBancarias(QWidget *parent) : TmstCadastro(QStringLiteral("cadContasBancarias"), parent)
{
    setWindowTitle(QStringLiteral("Contas Bancárias"));
    resize(640, 560);

    DataSet *ds = &dtmOrvanel->tblContasBancarias;
    setDataSource(ds);
    edtProcurar->setSearchField(QStringLiteral("TX_DESCRICAO"));
    edtProcurar->setDataSource(ds, QStringLiteral("TX_DESCRICAO"));
    grdProcurar->setColumns({QStringLiteral("TX_DESCRICAO"), QStringLiteral("TX_BANCO")},
                            {QStringLiteral("Descrição"), QStringLiteral("Banco")});

    montarCabecalho();
    montarCadastro();
    montarCobranca();
    montarRemessas();
    abrirTabelas();

    connect(ds, &DataSet::stateChanged, this, [this] { atualizarEdicao(); });
    connect(ds, &DataSet::layoutReset, this, [this] { atualizarEdicao(); });
    atualizarEdicao();
}

void TcadContasBancarias::montarCabecalho()
{
    DataSet *ds = dtsDB();
    grpCabecalho = new QGroupBox(this);
    grpCabecalho->setObjectName(QStringLiteral("grpCabecalho"));
    auto *g = new QGridLayout(grpCabecalho);
    edtDescricao = maiusculas(editor<DBLineEdit>(grpCabecalho, ds, "TX_DESCRICAO", "edtDescricao"));
    g->addWidget(rotulo(QStringLiteral("Descrição da Conta"), grpCabecalho), 0, 0, 1, 2);
    g->addWidget(edtDescricao, 1, 0, 1, 2);

    rdgSituacao = editor<DBRadioGroup>(grpCabecalho, ds, "TP_SITUACAO", "rdgSituacao");
    rdgSituacao->setTitle(QStringLiteral(" Situação "));
    rdgSituacao->setItems({QStringLiteral("Ativa\tA"), QStringLiteral("Inativa\tI"), QStringLiteral("Encerrada\tE")});
    rdgSituacao->setColumns(3);
    rdgTipoConta = editor<DBRadioGroup>(grpCabecalho, ds, "TP_CONTA", "rdgTipoConta");
    rdgTipoConta->setTitle(QStringLiteral(" Tipo de Conta "));
    rdgTipoConta->setItems({QStringLiteral("Corrente\tC"), QStringLiteral("Investimento\tI")});
    rdgTipoConta->setColumns(2);
    g->addWidget(rdgSituacao, 2, 0);
    g->addWidget(rdgTipoConta, 2, 1);

    layoutPrincipal->insertWidget(layoutPrincipal->indexOf(pcClientes), grpCabecalho);
}

void TcadContasBancarias::montarCadastro()
{
    DataSet *ds = dtsDB();
    QWidget *p = TabSheet1;
    auto *v = new QVBoxLayout(p);

    auto *dados = new QGridLayout;
    edtBanco = maiusculas(editor<DBLineEdit>(p, ds, "TX_BANCO", "edtBanco"));
    edtNumeroBanco = maiusculas(editor<DBLineEdit>(p, ds, "CD_BANCO", "edtNumeroBanco"));
    edtNumeroBancoDV = maiusculas(editor<DBLineEdit>(p, ds, "CD_BANCO_DV", "edtNumeroBancoDV"));
    edtAgencia = maiusculas(editor<DBLineEdit>(p, ds, "CD_AGENCIA", "edtAgencia"));
    edtAgenciaDV = maiusculas(editor<DBLineEdit>(p, ds, "CD_AGENCIA_DV", "edtAgenciaDV"));
    edtConta = maiusculas(editor<DBLineEdit>(p, ds, "CD_CONTA", "edtConta"));
    edtContaDV = maiusculas(editor<DBLineEdit>(p, ds, "CD_CONTA_DV", "edtContaDV"));
    edtGerente = maiusculas(editor<DBLineEdit>(p, ds, "TX_GERENTE", "edtGerente"));
    edtTelefone = maiusculas(editor<DBLineEdit>(p, ds, "TX_TELEFONE", "edtTelefone"));
    edtEmail = maiusculas(editor<DBLineEdit>(p, ds, "TX_EMAIL", "edtEmail"));
    edtTitular = maiusculas(editor<DBLineEdit>(p, ds, "TX_TITULAR", "edtTitular"));
    edtCNPJ = editor<DBMaskEdit>(p, ds, "TX_CNPJ", "edtCNPJ");
    // CNPJ numérico ou alfanumérico: os doze primeiros caracteres podem ser
    // letras (em maiúsculas); os dígitos verificadores são sempre números.
    edtCNPJ->setEditMask(QStringLiteral("!!.!!!.!!!/!!!!-##"));
    maiusculas(edtCNPJ);

    int l = 0;
    dados->addWidget(rotulo(QStringLiteral("Nome do Banco"), p), l, 0);
    dados->addWidget(edtBanco, l, 1, 1, 3);
    dados->addWidget(rotulo(QStringLiteral("Nº do Banco"), p), l, 4);
    dados->addWidget(edtNumeroBanco, l, 5);
    dados->addWidget(edtNumeroBancoDV, l, 6);
    ++l;
    dados->addWidget(rotulo(QStringLiteral("Agência"), p), l, 0);
    dados->addWidget(edtAgencia, l, 1);
    dados->addWidget(edtAgenciaDV, l, 2);
    dados->addWidget(rotulo(QStringLiteral("Conta Corrente"), p), l, 4);
    dados->addWidget(edtConta, l, 5);
    dados->addWidget(edtContaDV, l, 6);
    ++l;
    dados->addWidget(rotulo(QStringLiteral("Gerente"), p), l, 0);
    dados->addWidget(edtGerente, l, 1, 1, 3);
    dados->addWidget(rotulo(QStringLiteral("Telefones"), p), l, 4);
    dados->addWidget(edtTelefone, l, 5, 1, 2);
    ++l;
    dados->addWidget(rotulo(QStringLiteral("E-mail"), p), l, 0);
    dados->addWidget(edtEmail, l, 1, 1, 6);
    ++l;
    dados->addWidget(rotulo(QStringLiteral("Titular"), p), l, 0);
    dados->addWidget(edtTitular, l, 1, 1, 3);
    dados->addWidget(rotulo(QStringLiteral("CNPJ"), p), l, 4);
    dados->addWidget(edtCNPJ, l, 5, 1, 2);
    v->addLayout(dados);

    auto *grupos = new QGridLayout;
    auto *grpSaldo = new QGroupBox(QStringLiteral(" Saldo "), p);
    auto *gs = new QGridLayout(grpSaldo);
    edtSaldoBancario = editor<DBCurrencyEdit>(grpSaldo, ds, "VL_SALDO_BANCARIO", "edtSaldoBancario");
    edtDataSaldo = editor<DBDateEdit>(grpSaldo, ds, "DT_SALDO", "edtDataSaldo");
    edtSaldoDisponivel = editor<DBCurrencyEdit>(grpSaldo, ds, "VL_SALDO_DISPONIVEL", "edtSaldoDisponivel");
    gs->addWidget(rotulo(QStringLiteral("Bancário"), grpSaldo), 0, 0);
    gs->addWidget(edtSaldoBancario, 0, 1);
    gs->addWidget(rotulo(QStringLiteral("Data Atualização"), grpSaldo), 1, 0);
    gs->addWidget(edtDataSaldo, 1, 1);
    gs->addWidget(rotulo(QStringLiteral("Disponível"), grpSaldo), 2, 0);
    gs->addWidget(edtSaldoDisponivel, 2, 1);
    grupos->addWidget(grpSaldo, 0, 0);

    auto *grpCheques = new QGroupBox(QStringLiteral(" Nº dos Cheques "), p);
    auto *gc = new QGridLayout(grpCheques);
    edtCheque = maiusculas(editor<DBLineEdit>(grpCheques, ds, "CD_CHEQUE", "edtCheque"));
    chkChequeAutomatico = editor<DBCheckBox>(grpCheques, ds, "TP_CHEQUE", "chkChequeAutomatico");
    chkChequeAutomatico->setText(QStringLiteral("Automático"));
    chkChequeAutomatico->setValues(QStringLiteral("A"), QStringLiteral("M"));
    gc->addWidget(edtCheque, 0, 0);
    gc->addWidget(chkChequeAutomatico, 1, 0);
    grupos->addWidget(grpCheques, 0, 1);

    auto *grpEspecial = new QGroupBox(QStringLiteral(" Cheque Especial "), p);
    auto *ge = new QGridLayout(grpEspecial);
    edtValorEspecial = editor<DBCurrencyEdit>(grpEspecial, ds, "VL_ESPECIAL", "edtValorEspecial");
    edtTaxaEspecial = editor<DBPercentEdit>(grpEspecial, ds, "PR_ESPECIAL", "edtTaxaEspecial");
    ge->addWidget(rotulo(QStringLiteral("Valor"), grpEspecial), 0, 0);
    ge->addWidget(edtValorEspecial, 0, 1);
    ge->addWidget(rotulo(QStringLiteral("Taxa"), grpEspecial), 1, 0);
    ge->addWidget(edtTaxaEspecial, 1, 1);
    grupos->addWidget(grpEspecial, 1, 0);

    auto *grpEmprestimo = new QGroupBox(QStringLiteral(" Limite Pré-Aprovado "), p);
    auto *gm = new QGridLayout(grpEmprestimo);
    edtValorEmprestimo = editor<DBCurrencyEdit>(grpEmprestimo, ds, "VL_EMPRESTIMO", "edtValorEmprestimo");
    edtTaxaEmprestimo = editor<DBPercentEdit>(grpEmprestimo, ds, "PR_EMPRESTIMO", "edtTaxaEmprestimo");
    gm->addWidget(rotulo(QStringLiteral("Valor"), grpEmprestimo), 0, 0);
    gm->addWidget(edtValorEmprestimo, 0, 1);
    gm->addWidget(rotulo(QStringLiteral("Taxa"), grpEmprestimo), 1, 0);
    gm->addWidget(edtTaxaEmprestimo, 1, 1);
    grupos->addWidget(grpEmprestimo, 1, 1);
    v->addLayout(grupos);

    auto *grpImpressao = new QGroupBox(QStringLiteral(" Impressão dos Cheques"), p);
    auto *gi = new QGridLayout(grpImpressao);
    cmbImpressora = editor<DBComboBox>(grpImpressao, ds, "TP_IMPRESSAO_CHEQUES", "cmbImpressora");
    // "Elgin Schalter" e "Schalter" gravam a mesma letra: a conta com "H"
    // mostra o primeiro dos dois.
    cmbImpressora->setItems({QStringLiteral("Bematech\tB"), QStringLiteral("Chronos\tC"),
                             QStringLiteral("Elgin Schalter\tH"), QStringLiteral("Perto\tP"),
                             QStringLiteral("Schalter\tH"), QStringLiteral("Sotodata\tS"),
                             QStringLiteral("Windows\tW")});
    cmbPorta = editor<DBComboBox>(grpImpressao, ds, "TP_PORTA_SERIAL", "cmbPorta");
    cmbPorta->addItem(QString(), QString());
    for (int i = 1; i <= 5; ++i) cmbPorta->addItem(QStringLiteral("COM%1").arg(i), QString::number(i));
    edtLocalEmissao = maiusculas(editor<DBLineEdit>(grpImpressao, ds, "TX_LOCAL_EMISSAO", "edtLocalEmissao"));
    gi->addWidget(rotulo(QStringLiteral("Tipo de Impressora"), grpImpressao), 0, 0);
    gi->addWidget(cmbImpressora, 0, 1);
    gi->addWidget(rotulo(QStringLiteral("Porta"), grpImpressao), 0, 2);
    gi->addWidget(cmbPorta, 0, 3);
    gi->addWidget(rotulo(QStringLiteral("Local de Emissão"), grpImpressao), 1, 0);
    gi->addWidget(edtLocalEmissao, 1, 1, 1, 3);
    v->addWidget(grpImpressao);
    v->addStretch();
}

void TcadContasBancarias::montarCobranca()
{
    DataSet *ds = dtsDB();
    tbsCobranca = new QWidget;
    tbsCobranca->setObjectName(QStringLiteral("tbsCobranca"));
    pcClientes->insertTab(1, tbsCobranca, QStringLiteral("Cobrança"));
    QWidget *p = tbsCobranca;
    auto *g = new QGridLayout(p);

    cmbCobranca = editor<DBComboBox>(p, ds, "CD_COBRANCA", "cmbCobranca");
    // A lista dos códigos de layout, pelo rótulo; o código é o valor gravado.
    for (const LayoutCobranca *l : LayoutsCobranca::Oferecidos()) cmbCobranca->addItem(l->Descricao(), l->Codigo());
    edtConvenio = editor<DBLineEdit>(p, ds, "CD_CONVENIO", "edtConvenio");
    edtVariacao = editor<DBLineEdit>(p, ds, "CD_VARIACAO", "edtVariacao");
    edtContrato = editor<DBLineEdit>(p, ds, "CD_CONTRATO", "edtContrato");
    rdgTipoCobranca = editor<DBRadioGroup>(p, ds, "TP_COBRANCA", "rdgTipoCobranca");
    rdgTipoCobranca->setTitle(QStringLiteral(" Tipo de Impressão "));
    rdgTipoCobranca->setItems({QStringLiteral("Boleto\tB"), QStringLiteral("Carnê\tC"), QStringLiteral("Duplicata\tD"),
                               QStringLiteral("Formulário Contínuo\tF")});
    rdgTipoCobranca->setColumns(4);
    cmbRemessa = editor<DBComboBox>(p, ds, "TP_REMESSA", "cmbRemessa");
    cmbRemessa->setItems({QStringLiteral("CNAB 240\t240"), QStringLiteral("CNAB 400\t400")});
    edtNumeroRemessa = editor<DBLineEdit>(p, ds, "NR_REMESSA", "edtNumeroRemessa");
    edtLocalPagamento1 = editor<DBLineEdit>(p, ds, "TX_LOCALPAGAMENTO_1", "edtLocalPagamento1");
    edtLocalPagamento2 = editor<DBLineEdit>(p, ds, "TX_LOCALPAGAMENTO_2", "edtLocalPagamento2");

    DataSet *formas = &dtmOrvanel->tblFormasRecebimento;
    edtFormaRecebimento = editor<DBLookupCombo>(p, ds, "ID_FORMARECEBIMENTO", "edtFormaRecebimento");
    edtFormaRecebimento->setLookup(formas, QStringLiteral("ID_FORMARECEBIMENTO"), QStringLiteral("TX_DESCRICAO"));
    edtFormaDebito = editor<DBLookupCombo>(p, ds, "ID_FORMA_DEBITO", "edtFormaDebito");
    edtFormaDebito->setLookup(formas, QStringLiteral("ID_FORMARECEBIMENTO"), QStringLiteral("TX_DESCRICAO"));
    RxSpeedButton5 = DBLookupCombo::registryButton(p, QStringLiteral("RxSpeedButton5"));
    RxSpeedButton6 = DBLookupCombo::registryButton(p, QStringLiteral("RxSpeedButton6"));
    for (QToolButton *b : {RxSpeedButton5, RxSpeedButton6})
        connect(b, &QToolButton::clicked, this, [this] { runGuarded([this] { RxSpeedButton5Click(); }); });

    chkDocumentoAutomatico = editor<DBCheckBox>(p, ds, "TP_DOCUMENTO", "chkDocumentoAutomatico");
    chkDocumentoAutomatico->setText(QStringLiteral("Nº Automático"));
    chkDocumentoAutomatico->setValues(QStringLiteral("A"), QStringLiteral("M"));
    edtDocumento = editor<DBLineEdit>(p, ds, "CD_DOCUMENTO", "edtDocumento");
    edtValorCobranca = editor<DBCurrencyEdit>(p, ds, "VL_COBRANCA", "edtValorCobranca");
    cmbNumeracao = editor<DBComboBox>(p, ds, "TP_NUMERACAO", "cmbNumeracao");
    cmbNumeracao->setItems({QStringLiteral("Mensalidade (10 dígitos)\tM"), QStringLiteral("Xqv\tR"),
                            QStringLiteral("Sequencial (5 dígitos)\tS")});

    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Descrição"), p), l, 0);
    g->addWidget(cmbCobranca, l, 1, 1, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Convênio"), p), l, 0);
    g->addWidget(edtConvenio, l, 1);
    g->addWidget(rotulo(QStringLiteral("Variação"), p), l, 2);
    g->addWidget(edtVariacao, l, 3);
    g->addWidget(rotulo(QStringLiteral("Contrato"), p), l, 4);
    g->addWidget(edtContrato, l, 5);
    ++l;
    g->addWidget(rdgTipoCobranca, l, 0, 1, 6);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Formato Remessa"), p), l, 0);
    g->addWidget(cmbRemessa, l, 1);
    g->addWidget(rotulo(QStringLiteral("Nº Remessa"), p), l, 2);
    g->addWidget(edtNumeroRemessa, l, 3);
    g->addWidget(rotulo(QStringLiteral("Formato Documento"), p), l, 4);
    g->addWidget(cmbNumeracao, l, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Local de Pagamento"), p), l, 0);
    g->addWidget(edtLocalPagamento1, l, 1, 1, 5);
    ++l;
    g->addWidget(edtLocalPagamento2, l, 1, 1, 5);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Forma de Recebimento Boleto"), p), l, 0);
    g->addWidget(edtFormaRecebimento, l, 1, 1, 4);
    g->addWidget(RxSpeedButton5, l, 5, Qt::AlignLeft);
    ++l;
    g->addWidget(rotulo(QStringLiteral("Forma de Recebimento Débito Automático"), p), l, 0);
    g->addWidget(edtFormaDebito, l, 1, 1, 4);
    g->addWidget(RxSpeedButton6, l, 5, Qt::AlignLeft);
    ++l;
    g->addWidget(chkDocumentoAutomatico, l, 0);
    g->addWidget(edtDocumento, l, 1);
    g->addWidget(rotulo(QStringLiteral("Valor Cobrança"), p), l, 2);
    g->addWidget(edtValorCobranca, l, 3);
    ++l;

    grpLogo = new QGroupBox(QStringLiteral(" Logo do Boleto (149 x 38 px)  "), p);
    grpLogo->setObjectName(QStringLiteral("grpLogo"));
    auto *gl = new QHBoxLayout(grpLogo);
    imgLogo = editor<DBImage>(grpLogo, ds, "BL_LOGO", "imgLogo");
    imgLogo->setFixedSize(149, 38);
    imgLogo->setFrameShape(QFrame::Box);
    RxSpeedButton2 = new QToolButton(grpLogo);
    RxSpeedButton2->setObjectName(QStringLiteral("RxSpeedButton2"));
    RxSpeedButton2->setText(QStringLiteral("Selecionar Foto do Arquivo"));
    RxSpeedButton3 = new QToolButton(grpLogo);
    RxSpeedButton3->setObjectName(QStringLiteral("RxSpeedButton3"));
    RxSpeedButton3->setText(QStringLiteral("Limpar Foto"));
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { runGuarded([this] { RxSpeedButton2Click(); }); });
    connect(RxSpeedButton3, &QToolButton::clicked, this, [this] { runGuarded([this] { RxSpeedButton3Click(); }); });
    gl->addWidget(imgLogo);
    gl->addWidget(RxSpeedButton2);
    gl->addWidget(RxSpeedButton3);
    gl->addStretch();
    g->addWidget(grpLogo, l, 0, 1, 6);
    g->setRowStretch(l + 1, 1);
}

void TcadContasBancarias::montarRemessas()
{
    tbsRemessas = new QWidget;
    tbsRemessas->setObjectName(QStringLiteral("tbsRemessas"));
    pcClientes->insertTab(2, tbsRemessas, QStringLiteral("Remessas"));
    auto *v = new QVBoxLayout(tbsRemessas);
    grdRemessas = new DBGrid(tbsRemessas);
    grdRemessas->setObjectName(QStringLiteral("grdRemessas"));
    grdRemessas->setDataSource(&dtmOrvanel->tblRemessas);
    grdRemessas->setColumns({QStringLiteral("TX_ARQUIVO"), QStringLiteral("VL_TOTAL"), QStringLiteral("DT_CRIACAO")},
                            {QStringLiteral("Arquivo"), QStringLiteral("Valor"), QStringLiteral("Gerado em")});
    grdRemessas->setColumnWidths({360, 90, 110});
    grdRemessas->setReadOnly(true);
    grdRemessas->setRowSelect(true);
    v->addWidget(grdRemessas);
}

void TcadContasBancarias::abrirTabelas()
{
    if (dtmSistema) {
        for (DataSet *d : {&dtmSistema->tblEmpresa, &dtmSistema->tblUsuarios, &dtmSistema->tblRelatorios}) abrir(*d);
    }
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&o.tblConfiguracao, &o.tblContasBancarias, &o.tblRemessas, &o.tblPlanoContas, &o.tblCentrosCusto,
                       &o.tblFormasRecebimento})
        abrir(*d);
}

void TcadContasBancarias::atualizarEdicao()
{
    const bool editando = dtsDB() && dtsDB()->isEditing();
    grpCabecalho->setEnabled(editando);
    TabSheet1->setEnabled(editando);
    tbsCobranca->setEnabled(editando);
}

void TcadContasBancarias::iniciarEdicao()
{
    grpCabecalho->setEnabled(true);
    TabSheet1->setEnabled(true);
    tbsCobranca->setEnabled(true);
    pcClientes->setCurrentWidget(TabSheet1);
    edtDescricao->setFocus();
}

void TcadContasBancarias::FormActivate()
{
    TmstCadastro::FormActivate();
    dtmOrvanel->ContextoEdicao = QStringLiteral("C");
}

void TcadContasBancarias::btnNovoClick()
{
    TmstCadastro::btnNovoClick();
    iniciarEdicao();
}

void TcadContasBancarias::btnModificarClick()
{
    TmstCadastro::btnModificarClick();
    iniciarEdicao();
}

void TcadContasBancarias::btnConfirmarClick()
{
    TmstCadastro::btnConfirmarClick();
    exigirDescricao(dtsDB(), QString::fromUtf8(SemDescricao), pcClientes, TabSheet1, edtDescricao);
}

void TcadContasBancarias::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
}

void TcadContasBancarias::RxSpeedButton2Click()
{
    DataSet *ds = dtsDB();
    if (!ds || !ds->isEditing()) return;
    FileDialogOptions opcoes;
    opcoes.title = QStringLiteral("Selecionar a Foto");
    opcoes.filter = QStringLiteral("JPEG Bitmap (JPG;JPEG;JPE)|*.jpg;*.jpeg;*.jpe");
    opcoes.defaultSuffix = QStringLiteral("*.jpg");
    const QString arquivo = Dialogs::openFileName(opcoes);
    if (arquivo.isEmpty()) return;
    if (!imgLogo->loadFromFile(arquivo)) Dialogs::warning(QString::fromUtf8(ArquivoNaoImagem));
}

void TcadContasBancarias::RxSpeedButton3Click()
{
    DataSet *ds = dtsDB();
    if (!ds || !ds->isEditing()) return;
    imgLogo->clearImage();
}

void TcadContasBancarias::RxSpeedButton5Click()
{
    const QString classe = QStringLiteral("TcadFormasRecebimento");
    QPointer<QDialog> janela = Janelas::Criar(classe, this);
    if (!janela) {
        if (!Janelas::Existe(classe)) Dialogs::information(QStringLiteral("Opção em Desenvolvimento"));
        return;
    }
    Janelas::Exibir(classe, janela);
    DataSet &formas = dtmOrvanel->tblFormasRecebimento;
    if (formas.isActive() && !formas.isEditing()) formas.refresh();
}
