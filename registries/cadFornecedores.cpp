#include "cadFornecedores.h"
#include "Direitos.h"

#include "BuscaCep.h"
#include "FuncoesGerais.h"
#include "InscricaoEstadual.h"
#include "Janelas.h"
#include "MontagemCadastro.h"
#include "cadFornecedoresProdutos.h"
#include "Referencias.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "mail/DesktopMail.h"
#include "ImpressaoFornecedores.h"
#include "ui/Cursor.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBMemo.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"
#include "ui/StatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace MontagemCadastro;

namespace {

QString S(const char *texto) { return QString::fromUtf8(texto); }

// A typed piece of text as a LIKE pattern that finds it anywhere, with its
// own % and _ taken literally (escape character '\').
QString PadraoContem(const QString &texto)
{
    QString t = texto;
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

// A plain combo over the rows of a table: an empty first item (no choice),
// then one item per row with its key as the item's data.
void EncherCombo(QComboBox *combo, DataSet &ds, const char *chave, const char *texto)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    if (!ds.isActive() && !ds.open()) return;
    for (int i = 0; i < ds.recordCount(); ++i) {
        const QVariant k = ds.valueAt(i, ds.fieldByName(QLatin1String(chave)).index());
        const QVariant t = ds.valueAt(i, ds.fieldByName(QLatin1String(texto)).index());
        combo->addItem(t.toString(), k);
    }
}

} // namespace

TcadFornecedores::TcadFornecedores(QWidget *parent) : TmstCadastro(QStringLiteral("cadFornecedores"), parent)
{
    setWindowTitle(QStringLiteral("Fornecedores"));
    resize(860, 620);
    m_cep = new BuscaCep(this);
    m_cep->setObjectName(QStringLiteral("ACBrCEP"));
    if (dtmSistema) m_cep->setEnderecoBase(BuscaCep::EnderecoConfigurado(dtmSistema->PastaSistema));
    connect(m_cep, &BuscaCep::BuscaEfetuada, this, [this] { runGuarded([this] { ACBrCEPBuscaEfetuada(); }); });

    DataSet &forn = dtmOrvanel->tblFornecedores;
    m_sqlFornecedores = forn.sql();
    m_filtradoFornecedores = forn.isFiltered();
    m_filtroFornecedores = forn.filterText();

    montarMenus();
    montarCabecalho();
    montarCadastro();
    montarInformacoes();
    montarFinanceiro();
    montarProdutos();
    montarDescricao();
    montarHistorico();
    montarSelecionar();
    montarProcurar();

    setDataSource(&forn);
    stbStatus->setPanelCount(6);  // panel 5: which suppliers are listed
    grdProcurar->setColumns({QStringLiteral("TX_NOME"), QStringLiteral("TX_FANTASIA"), QStringLiteral("CD_FORNECEDOR"),
                             QStringLiteral("TX_CPF"), QStringLiteral("TX_CNPJ"), QStringLiteral("TX_CIDADE")},
                            {QStringLiteral("Nome"), QStringLiteral("Fantasia"), S("Código"), QStringLiteral("CPF"),
                             QStringLiteral("CNPJ"), QStringLiteral("Cidade")});
    // a title orders the list by its column through the data module
    grdProcurar->setTitleSort(false);
    connect(grdProcurar, &DBGrid::titleClicked, this,
            [this](int, const QString &campo) { runGuarded([this, campo] { grdProcurarTitleButtonClick(campo); }); });
    connect(navPrincipal, &DBNavigator::actionDone, this, [this](NavButton b) {
        if (b == NavButton::Post && !dtsDB()->isEditing()) HabilitarPaginas(false);
        if (b == NavButton::Insert && dtsDB()->isEditing()) edtNome->setFocus();
    });

    abrirDataSets();
    dtmOrvanel->ContextoEdicao = QStringLiteral("C");
    HabilitarPaginas(false);
}

// The history grid follows the application's focus; while the children are
// deleted the focus still moves, and this window is no longer whole.
TcadFornecedores::~TcadFornecedores()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---------------------------------------------------------------- building

void TcadFornecedores::montarMenus()
{
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    layoutPrincipal->insertWidget(0, mnuPrincipal);

    auto item = [this](QMenu *m, const QString &texto, const char *nome, void (TcadFornecedores::*h)()) {
        QAction *a = m->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, h] { runGuarded([this, h] { (this->*h)(); }); });
        return a;
    };
    QMenu *selecionar = mnuPrincipal->addMenu(QStringLiteral("Selecionar"));
    mnuSelecionarAtivos = item(selecionar, QStringLiteral("Ativos"), "mnuSelecionarAtivos",
                               &TcadFornecedores::mnuSelecionarAtivosClick);
    mnuSelecionarInativos = item(selecionar, QStringLiteral("Inativos"), "mnuSelecionarInativos",
                                 &TcadFornecedores::mnuSelecionarInativosClick);
    mnuSelecionarTodos = item(selecionar, QStringLiteral("Todos"), "mnuSelecionarTodos",
                              &TcadFornecedores::mnuSelecionarTodosClick);
    mnuSelecionarEmail = item(selecionar, QStringLiteral("Fornecedores sem E-Mail"), "mnuSelecionarEmail",
                              &TcadFornecedores::mnuSelecionarEmailClick);
    for (QAction *a : {mnuSelecionarAtivos, mnuSelecionarInativos, mnuSelecionarTodos, mnuSelecionarEmail})
        a->setCheckable(true);

    QMenu *impressao = mnuPrincipal->addMenu(S("Impressão"));
    RelaodeClientes1 = item(impressao, S("Relação de Fornecedores"), "RelaodeClientes1",
                            &TcadFornecedores::RelaodeClientes1Click);
    FichadoCliente1 = item(impressao, QStringLiteral("Ficha do Fornecedor"), "FichadoCliente1",
                           &TcadFornecedores::FichadoCliente1Click);
    QMenu *etiquetas = impressao->addMenu(QStringLiteral("Etiquetas"));
    mnuImpEtiquetasNome = item(etiquetas, QStringLiteral("Nome do Fornecedor"), "mnuImpEtiquetasNome",
                               &TcadFornecedores::mnuImpEtiquetasNomeClick);
    mnuImpEtiquetasContato = item(etiquetas, QStringLiteral("Nome do Contato"), "mnuImpEtiquetasContato",
                                  &TcadFornecedores::mnuImpEtiquetasContatoClick);

    QMenu *consulta = mnuPrincipal->addMenu(QStringLiteral("Consulta"));
    ProdutosComprados1 = item(consulta, QStringLiteral("Produtos Comprados"), "ProdutosComprados1",
                              &TcadFornecedores::ProdutosComprados1Click);

    QMenu *opcoesMenu = mnuPrincipal->addMenu(S("Opções"));
    BuscarCEP1 = item(opcoesMenu, QStringLiteral("Buscar CEP"), "BuscarCEP1", &TcadFornecedores::BuscarCEP1Click);
    BuscarCEP1->setShortcut(QKeySequence(Qt::Key_F2));
    BuscarCEP1->setShortcutContext(Qt::WindowShortcut);
    addAction(BuscarCEP1);
}

void TcadFornecedores::montarCabecalho()
{
    DataSet *ds = &dtmOrvanel->tblFornecedores;
    grpCabecalho = new QGroupBox(this);
    grpCabecalho->setObjectName(QStringLiteral("grpCabecalho"));
    auto *g = new QGridLayout(grpCabecalho);
    lblNome = new QLabel(S("Razão Social"));
    edtNome = new DBLineEdit;
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setDataSource(ds, QStringLiteral("TX_NOME"));
    cmbSituacao = new DBComboBox;
    cmbSituacao->setObjectName(QStringLiteral("cmbSituacao"));
    cmbSituacao->setItems({QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI")});
    cmbSituacao->setDataSource(ds, QStringLiteral("TP_SITUACAO"));
    edtFantasia = new DBLineEdit;
    edtFantasia->setObjectName(QStringLiteral("edtFantasia"));
    edtFantasia->setDataSource(ds, QStringLiteral("TX_FANTASIA"));
    edtCodigo = new DBLineEdit;
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setDataSource(ds, QStringLiteral("CD_FORNECEDOR"));
    g->addWidget(lblNome, 0, 0);
    g->addWidget(edtNome, 0, 1);
    g->addWidget(new QLabel(S("Situação")), 0, 2);
    g->addWidget(cmbSituacao, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Nome Fantasia")), 1, 0);
    g->addWidget(edtFantasia, 1, 1);
    g->addWidget(new QLabel(S("Código")), 1, 2);
    g->addWidget(edtCodigo, 1, 3);
    layoutPrincipal->insertWidget(layoutPrincipal->indexOf(pcClientes), grpCabecalho);

    connect(edtNome, &DBLineEdit::exited, this, guarded([this] { edtNomeExit(); }));
    connect(edtFantasia, &DBLineEdit::exited, this, guarded([this] { edtFantasiaExit(); }));
}

void TcadFornecedores::montarCadastro()
{
    DataSet *ds = &dtmOrvanel->tblFornecedores;
    auto *v = new QVBoxLayout(TabSheet1);
    auto *colunas = new QHBoxLayout;
    auto *f1 = new QFormLayout;
    auto *f2 = new QFormLayout;
    colunas->addLayout(f1);
    colunas->addLayout(f2);
    v->addLayout(colunas);

    edtEndereco = campo<DBLineEdit>(f1, S("Endereço"), ds, "TX_ENDERECO", "edtEndereco");
    // the geography lists of the client-relations tables, by name
    edtBairro = lista(f1, QStringLiteral("Bairro"), ds, "TX_BAIRRO", &dtmMirelda->tblBairros, "TX_NOME", "TX_NOME",
                      "edtBairro");
    edtCidade = lista(f1, QStringLiteral("Cidade"), ds, "TX_CIDADE", &dtmMirelda->tblCidades, "TX_NOME", "TX_NOME",
                      "edtCidade");
    edtEstado = lista(f1, QStringLiteral("Estado"), ds, "TX_ESTADO", &dtmMirelda->tblEstados, "TX_NOME", "TX_NOME",
                      "edtEstado");
    edtPais = lista(f1, S("País"), ds, "TX_PAIS", &dtmMirelda->tblPaises, "TX_NOME", "TX_NOME", "edtPais");
    edtBairro->onNotInList = [this](const QString &t) { return edtBairroNotInList(t); };
    edtCidade->onNotInList = [this](const QString &t) { return edtCidadeNotInList(t); };
    edtEstado->onNotInList = [this](const QString &t) { return edtEstadoNotInList(t); };
    edtPais->onNotInList = [this](const QString &t) { return edtPaisNotInList(t); };
    edtCep = campo<DBMaskEdit>(f1, QStringLiteral("CEP"), ds, "TX_CEP", "edtCep");
    edtCep->setEditMask(QStringLiteral("#####-###"));
    edtTelefone = campo<DBLineEdit>(f1, QStringLiteral("Telefone"), ds, "TX_TELEFONE", "edtTelefone");
    edtFax = campo<DBLineEdit>(f1, QStringLiteral("Fax"), ds, "TX_FAX", "edtFax");
    edtContato = campo<DBLineEdit>(f1, QStringLiteral("Contato"), ds, "TX_CONTATO", "edtContato");

    edtEmail = campo<DBLineEdit>(f2, QStringLiteral("E-Mail"), ds, "TX_EMAIL", "edtEmail");
    edtEmail->setCharCase(DBLineEdit::CharCase::Lower);
    edtWebsite = campo<DBLineEdit>(f2, QStringLiteral("Website"), ds, "TX_WEBSITE", "edtWebsite");
    edtWebsite->setCharCase(DBLineEdit::CharCase::Lower);

    rdgTipoFornecedor = new DBRadioGroup(QStringLiteral(" Tipo "));
    rdgTipoFornecedor->setObjectName(QStringLiteral("rdgTipoFornecedor"));
    rdgTipoFornecedor->setItems({S("Física"), S("Jurídica")});
    rdgTipoFornecedor->setValues({QStringLiteral("F"), QStringLiteral("J")});
    rdgTipoFornecedor->setDataSource(ds, QStringLiteral("TP_FORNECEDOR"));
    f2->addRow(rdgTipoFornecedor);

    lblDocumento = new QLabel(QStringLiteral("CNPJ"));
    edtCnpjcpf = new DBMaskEdit;
    edtCnpjcpf->setObjectName(QStringLiteral("edtCnpjcpf"));
    f2->addRow(lblDocumento, edtCnpjcpf);
    lblCiIe = new QLabel(S("Inscrição Estadual"));
    edtCiIe = new DBLineEdit;
    edtCiIe->setObjectName(QStringLiteral("edtCiIe"));
    f2->addRow(lblCiIe, edtCiIe);
    edtIm = campo<DBLineEdit>(f2, S("Inscrição Municipal"), ds, "TX_IM", "edtIm");
    lblData = new QLabel(S("Data de Fundação"));
    edtData = new DBDateEdit;
    edtData->setObjectName(QStringLiteral("edtData"));
    f2->addRow(lblData, edtData);
    connect(edtCnpjcpf, &DBLineEdit::exited, this, guarded([this] { edtCnpjcpfExit(); }));
    connect(edtCiIe, &DBLineEdit::exited, this, guarded([this] { edtCiIeExit(); }));

    auto *perfil = new QHBoxLayout;
    cmbPerfil = new DBLookupCombo;
    cmbPerfil->setObjectName(QStringLiteral("cmbPerfil"));
    cmbPerfil->setDataSource(ds, QStringLiteral("ID_PERFIL"));
    cmbPerfil->setLookup(&dtmMirelda->tblPerfisFornecedores, QStringLiteral("ID_PERFIL"),
                         QStringLiteral("TX_DESCRICAO"));
    btnPerfil = DBLookupCombo::registryButton(nullptr, QStringLiteral("btnPerfil"));
    perfil->addWidget(cmbPerfil, 1);
    perfil->addWidget(btnPerfil);
    f2->addRow(QStringLiteral("Perfil"), perfil);
    connect(btnPerfil, &QToolButton::clicked, this,
            guarded([this] { AbrirLista(QStringLiteral("TcadPerfisFornecedores")); }));
    cmbSegmento = lista(f2, QStringLiteral("Segmento"), ds, "ID_SEGMENTO", &dtmMirelda->tblSegmentos, "ID_SEGMENTO",
                        "TX_DESCRICAO", "cmbSegmento");
    cmbAtividade = lista(f2, QStringLiteral("Atividade"), ds, "ID_ATIVIDADE", &dtmMirelda->tblAtividades,
                         "ID_ATIVIDADE", "TX_DESCRICAO", "cmbAtividade");
    const std::pair<DBLookupCombo *, const char *> registros[] = {{cmbSegmento, "TcadSegmentos"},
                                                                   {cmbAtividade, "TcadAtividades"}};
    for (const auto &[combo, classe] : registros) {
        combo->setAddButtonVisible(true);
        combo->addButton()->setObjectName(combo == cmbSegmento ? QStringLiteral("RxSpeedButton1")
                                                               : QStringLiteral("RxSpeedButton2"));
        connect(combo, &DBLookupCombo::addClicked, this,
                guarded([this, classe = QString::fromLatin1(classe)] { AbrirLista(classe); }));
    }
    edtCadastro = campo<DBLineEdit>(f2, QStringLiteral("Cadastro"), ds, "DT_CADASTRO", "edtCadastro");
    edtCadastro->setReadOnly(true);

    auto *emails = new QHBoxLayout;
    btnEmail = new QToolButton;
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail->setText(QStringLiteral("E-Mail Fornecedor"));
    emails->addWidget(btnEmail);
    emails->addStretch();
    v->addLayout(emails);
    connect(btnEmail, &QToolButton::clicked, this, guarded([this] { btnEmailClick(); }));

    DataSet *ct = &dtmOrvanel->tblFornecedoresContatos;
    gridContatos = grade(TabSheet1, ct,
                         {QStringLiteral("TX_NOME"), QStringLiteral("TX_SETOR"), QStringLiteral("TX_COMERCIAL"),
                          QStringLiteral("TX_CELULAR"), QStringLiteral("TX_EMAIL"), QStringLiteral("DT_NASCIMENTO"),
                          QStringLiteral("TP_IMPRESSAO"), QStringLiteral("TP_PRINCIPAL")},
                         {QStringLiteral("Contato"), QStringLiteral("Setor"), QStringLiteral("Telefone"),
                          QStringLiteral("Celular"), QStringLiteral("E-Mail"), QStringLiteral("Nascimento"),
                          QStringLiteral("Impr."), QStringLiteral("Princ.")},
                         "gridContatos");
    gridContatos->setCheckColumn(QStringLiteral("TP_IMPRESSAO"));
    gridContatos->setCheckColumn(QStringLiteral("TP_PRINCIPAL"));
    navContatos = navegadorDetalhe(ct, gridContatos, "navContatos", "btnContInserir");
    auto *contatos = new QHBoxLayout;
    contatos->addWidget(navContatos);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Enviar e-mail"));
    contatos->addWidget(SpeedButton1);
    contatos->addStretch();
    v->addLayout(contatos);
    v->addWidget(gridContatos, 1);
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
}

void TcadFornecedores::montarInformacoes()
{
    DataSet *ds = &dtmOrvanel->tblFornecedores;
    tabInformacoes = new QWidget;
    tabInformacoes->setObjectName(QStringLiteral("tabInformacoes"));
    pcClientes->insertTab(1, tabInformacoes, S("Informações"));
    auto *v = new QVBoxLayout(tabInformacoes);
    auto *f = new QFormLayout;
    v->addLayout(f);
    memSocios = campo<DBMemo>(f, S("Sócios"), ds, "TL_SOCIOS", "memSocios");
    memObservacoes = campo<DBMemo>(f, S("Observações"), ds, "TL_OBSERVACOES", "memObservacoes");

    DataSet *rc = &dtmOrvanel->tblFornecedoresComerciais;
    gridComerciais = grade(tabInformacoes, rc,
                           {QStringLiteral("TX_EMPRESA"), QStringLiteral("TX_TELEFONE"), QStringLiteral("TX_CONTATO")},
                           {QStringLiteral("Empresa"), QStringLiteral("Telefone"), QStringLiteral("Contato")},
                           "gridComerciais");
    navComerciais = navegadorDetalhe(rc, gridComerciais, "navComerciais", "btnRefComInserir");
    v->addWidget(new QLabel(S("Referências Comerciais")));
    v->addWidget(navComerciais);
    v->addWidget(gridComerciais, 1);
    DataSet *rb = &dtmOrvanel->tblFornecedoresBancos;
    gridBancos = grade(tabInformacoes, rb,
                       {QStringLiteral("TX_BANCO"), QStringLiteral("CD_BANCO"), QStringLiteral("CD_AGENCIA"),
                        QStringLiteral("CD_AGENCIA_DV"), QStringLiteral("CD_CONTA"), QStringLiteral("CD_CONTA_DV"),
                        QStringLiteral("TX_CONTATO")},
                       {QStringLiteral("Banco"), S("Nº"), S("Agência"), QStringLiteral("DV"), QStringLiteral("Conta"),
                        QStringLiteral("DV"), QStringLiteral("Contato")},
                       "gridBancos");
    navBancos = navegadorDetalhe(rb, gridBancos, "navBancos", "btnRefBncInserir");
    v->addWidget(new QLabel(S("Referências Bancárias")));
    v->addWidget(navBancos);
    v->addWidget(gridBancos, 1);

    auto *acesso = new QGroupBox(QStringLiteral(" Acesso On-Line "));
    auto *fa = new QFormLayout(acesso);
    edtLogin = campo<DBLineEdit>(fa, QStringLiteral("Login"), ds, "TX_LOGIN", "edtLogin");
    edtSenha = campo<DBLineEdit>(fa, QStringLiteral("Senha"), ds, "TX_SENHA", "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    edtLembrete = campo<DBLineEdit>(fa, QStringLiteral("Lembrete da Senha"), ds, "TX_LEMBRETE", "edtLembrete");
    chkExtranet = new DBCheckBox(QStringLiteral("Acesso On-Line"));
    chkExtranet->setObjectName(QStringLiteral("chkExtranet"));
    chkExtranet->setValues(QStringLiteral("S"), QStringLiteral("N"));
    chkExtranet->setDataSource(ds, QStringLiteral("TP_EXTRANET"));
    fa->addRow(chkExtranet);
    v->addWidget(acesso);
}

void TcadFornecedores::montarFinanceiro()
{
    tabFinanceiro = new QWidget;
    tabFinanceiro->setObjectName(QStringLiteral("tabFinanceiro"));
    pcClientes->insertTab(2, tabFinanceiro, QStringLiteral("Financeiro"));
    auto *v = new QVBoxLayout(tabFinanceiro);
    gridPagamentos = grade(tabFinanceiro, &dtmOrvanel->tblFornecedoresPagamentos,
                           {QStringLiteral("CD_CREDITO"), QStringLiteral("TX_DESCRICAO"),
                            QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_DEBITO"),
                            QStringLiteral("DT_PAGAMENTO"), QStringLiteral("VL_DOCUMENTO"),
                            QStringLiteral("TX_FORMA_CREDITO")},
                           {QStringLiteral("Documento"), S("Descrição"), QStringLiteral("Vencimento"),
                            S("Documento Crédito"), QStringLiteral("Pagamento"), QStringLiteral("Valor"),
                            QStringLiteral("Forma de Pagamento")},
                           "gridPagamentos");
    gridPagamentos->setReadOnly(true);
    v->addWidget(gridPagamentos, 1);
}

void TcadFornecedores::montarProdutos()
{
    tabProdutos = new QWidget;
    tabProdutos->setObjectName(QStringLiteral("tabProdutos"));
    pcClientes->insertTab(3, tabProdutos, QStringLiteral("Produtos"));
    auto *v = new QVBoxLayout(tabProdutos);
    gridProdutos = grade(tabProdutos, &dtmOrvanel->tblFornecedoresProdutos,
                         {QStringLiteral("TX_DESCRICAO"), QStringLiteral("CD_PRODUTO_FORNECEDOR"),
                          QStringLiteral("DT_COMPRA"), QStringLiteral("VL_COMPRA")},
                         {QStringLiteral("Produto"), S("Código no Fornecedor"), S("Última Compra"),
                          QStringLiteral("Valor")},
                         "gridProdutos");
    gridProdutos->setReadOnly(true);
    v->addWidget(gridProdutos, 1);
}

void TcadFornecedores::montarDescricao()
{
    tabDescricao = new QWidget;
    tabDescricao->setObjectName(QStringLiteral("tabDescricao"));
    pcClientes->insertTab(4, tabDescricao, S("Descrição"));
    auto *v = new QVBoxLayout(tabDescricao);
    v->addWidget(new QLabel(S("Descrição dos Produtos e Serviços:")));
    memDescricao = new DBMemo;
    memDescricao->setObjectName(QStringLiteral("memDescricao"));
    memDescricao->setDataSource(&dtmOrvanel->tblFornecedores, QStringLiteral("TL_DESCRICAO"));
    v->addWidget(memDescricao, 1);
}

void TcadFornecedores::montarHistorico()
{
    DataSet *h = &dtmMirelda->tblFornecedoresHistorico;
    tabHistorico = new QWidget;
    tabHistorico->setObjectName(QStringLiteral("tabHistorico"));
    pcClientes->insertTab(5, tabHistorico, S("&Histórico"));
    auto *v = new QVBoxLayout(tabHistorico);
    gridHistorico = grade(tabHistorico, h,
                          {QStringLiteral("DT_HISTORICO"), QStringLiteral("HR_HISTORICO"), QStringLiteral("TX_ACAO"),
                           QStringLiteral("TX_ATENDENTE"), QStringLiteral("TX_CONTATO"),
                           QStringLiteral("TP_SELECIONADO")},
                          {QStringLiteral("Data"), QStringLiteral("Hora"), S("Ação"), QStringLiteral("Atendente"),
                           QStringLiteral("Contato"), QStringLiteral("Imp")},
                          "gridHistorico");
    gridHistorico->setCheckColumn(QStringLiteral("TP_SELECIONADO"));
    v->addWidget(gridHistorico, 1);
    auto *f = new QFormLayout;
    v->addLayout(f);
    lista(f, S("Ação"), h, "ID_ACAO", &dtmMirelda->tblAcoes, "ID_ACAO", "TX_DESCRICAO", "cmbAcao");
    lista(f, QStringLiteral("Atendente"), h, "ID_FUNCIONARIO", &dtmMirelda->tblAtendentes, "ID_FUNCIONARIO", "TX_NOME",
          "edtAtendente");
    lista(f, S("Situação"), h, "ID_SITUACAO", &dtmMirelda->tblSituacoes, "ID_SITUACAO", "TX_DESCRICAO",
          "cmbSituacaoHistorico");
    campo<DBDateEdit>(f, QStringLiteral("Data"), h, "DT_HISTORICO", "edtDataHistorico");
    campo<DBMemo>(f, S("Observações"), h, "TL_OBSERVACOES", "memHistorico");
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        if (antes && (antes == gridHistorico || gridHistorico->isAncestorOf(antes))
            && !(agora && (agora == gridHistorico || gridHistorico->isAncestorOf(agora))))
            runGuarded([this] { gridHistoricoExit(); });
    });
}

void TcadFornecedores::montarSelecionar()
{
    tabSelecionar = new QWidget;
    tabSelecionar->setObjectName(QStringLiteral("tabSelecionar"));
    pcClientes->insertTab(6, tabSelecionar, QStringLiteral("&Selecionar"));
    auto *v = new QVBoxLayout(tabSelecionar);
    auto *h = new QHBoxLayout;
    v->addLayout(h);
    auto *f1 = new QFormLayout;
    auto *f2 = new QFormLayout;
    h->addLayout(f1);
    h->addLayout(f2);
    auto texto = [](QFormLayout *f, const QString &rotulo, const char *nome) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nome));
        f->addRow(rotulo, e);
        return e;
    };
    auto combo = [](QFormLayout *f, const QString &rotulo, const char *nome, bool editavel) {
        auto *c = new QComboBox;
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(editavel);
        f->addRow(rotulo, c);
        return c;
    };
    edtSelNome = texto(f1, QStringLiteral("Nome"), "edtSelNome");
    cmbSelBairro = combo(f1, QStringLiteral("Bairro"), "cmbSelBairro", true);
    cmbSelCidade = combo(f1, QStringLiteral("Cidade"), "cmbSelCidade", true);
    cmbSelEstado = combo(f1, QStringLiteral("Estado"), "cmbSelEstado", true);
    edtSelProdutos = texto(f1, QStringLiteral("Produtos"), "edtSelProdutos");
    cmbSelCentroCusto = combo(f2, QStringLiteral("Centro de Custo"), "cmbSelCentroCusto", false);
    cmbSelSegmento = combo(f2, QStringLiteral("Segmento"), "cmbSelSegmento", false);
    cmbSelAtividade = combo(f2, QStringLiteral("Atividade"), "cmbSelAtividade", false);
    rdgSelTipo = new DBRadioGroup(QStringLiteral(" Tipo Fornecedor "));
    rdgSelTipo->setObjectName(QStringLiteral("rdgSelTipo"));
    rdgSelTipo->setItems({S("Jurídica "), S("Física "), QStringLiteral("Sem Classif."), QStringLiteral("Todos ")});
    rdgSelTipo->setItemIndex(3);
    f2->addRow(rdgSelTipo);

    auto *botoes = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"));
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionarTodos = new QPushButton(QStringLiteral("Selecionar &Ativos"));
    btnSelecionarTodos->setObjectName(QStringLiteral("btnSelecionarTodos"));
    SpeedButton28 = new QToolButton;
    SpeedButton28->setObjectName(QStringLiteral("SpeedButton28"));
    SpeedButton28->setText(QStringLiteral("Marcar Todos"));
    SpeedButton29 = new QToolButton;
    SpeedButton29->setObjectName(QStringLiteral("SpeedButton29"));
    SpeedButton29->setText(QStringLiteral("Desmarcar Todos"));
    for (QWidget *w : {static_cast<QWidget *>(btnSelecionar), static_cast<QWidget *>(btnSelecionarTodos),
                       static_cast<QWidget *>(SpeedButton28), static_cast<QWidget *>(SpeedButton29)})
        botoes->addWidget(w);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(btnSelecionar, &QPushButton::clicked, this, guarded([this] { btnSelecionarClick(); }));
    connect(btnSelecionarTodos, &QPushButton::clicked, this, guarded([this] { btnSelecionarTodosClick(); }));
    connect(SpeedButton28, &QToolButton::clicked, this, guarded([this] { SpeedButton28Click(); }));
    connect(SpeedButton29, &QToolButton::clicked, this, guarded([this] { SpeedButton29Click(); }));

    grdSelecionar = grade(tabSelecionar, &dtmOrvanel->tblFornecedores,
                          {QStringLiteral("TX_NOME"), QStringLiteral("TX_FANTASIA"), QStringLiteral("TP_SELECIONADO")},
                          {QStringLiteral("Nome"), QStringLiteral("Nome Fantasia"), QStringLiteral("Sel.")},
                          "grdSelecionar");
    grdSelecionar->setReadOnly(true);
    grdSelecionar->setRowSelect(true);
    v->addWidget(grdSelecionar, 1);
    connect(grdSelecionar, &QAbstractItemView::doubleClicked, this, guarded([this] { grdSelecionarDblClick(); }));
}

void TcadFornecedores::montarProcurar()
{
    auto *v = qobject_cast<QVBoxLayout *>(TabSheet2->layout());
    auto *escolhas = new QHBoxLayout;
    rdgProcurar = new DBRadioGroup(QStringLiteral(" Procurar por: "));
    rdgProcurar->setObjectName(QStringLiteral("rdgProcurar"));
    rdgProcurar->setItems({QStringLiteral("Nome"), QStringLiteral("Fantasia"), S("Código"), QStringLiteral("CPF"),
                           QStringLiteral("CNPJ")});
    rdgProcurar->setItemIndex(0);
    rdgTipo = new DBRadioGroup(QStringLiteral(" Tipo "));
    rdgTipo->setObjectName(QStringLiteral("rdgTipo"));
    rdgTipo->setItems({QStringLiteral("Exata"), QStringLiteral("Aproximada")});
    rdgTipo->setItemIndex(0);
    escolhas->addWidget(rdgProcurar, 1);
    escolhas->addWidget(rdgTipo);
    v->insertLayout(0, escolhas);
    connect(rdgProcurar, &DBRadioGroup::clicked, this, guarded([this] { rdgProcurarClick(); }));
    connect(rdgTipo, &DBRadioGroup::clicked, this, guarded([this] { rdgTipoClick(); }));

    v->insertLayout(1, MontagemCadastro::letrasProcura(this, botoesLetras, [this](QChar letra) { SpeedButton2Click(letra); }));
    edtProcurar->installEventFilter(this);
    connect(edtProcurar, &QLineEdit::returnPressed, this, [this] { pcClientes->setCurrentIndex(0); });
    connect(pcClientes, &QTabWidget::currentChanged, this, [this] {
        if (pcClientes->currentWidget() == TabSheet2 && rdgTipo->itemIndex() == 0)
            runGuarded([this] { rdgProcurarClick(); });
    });
}

bool TcadFornecedores::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtProcurar && evento->type() == QEvent::KeyRelease)
        runGuarded([this] { edtProcurarKeyUp(); });
    return TmstCadastro::eventFilter(objeto, evento);
}

void TcadFornecedores::abrirDataSets()
{
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&dtmSistema->tblEmpresa, &dtmSistema->tblRelatorios, &dtmSistema->tblUsuarios})
        if (!d->isActive()) d->open();
    for (DataSet *d : {&o.tblConfiguracao, &o.tblPlanoContas, &o.tblCentrosCusto, &o.tblContasDebito,
                       &o.tblContasCredito, &o.tblContasCorrente, &o.tblContasReceitas, &o.tblContasDespesas,
                       &o.tblFormasPagamento})
        if (!d->isActive()) d->open();
    TdtmMirelda &m = *dtmMirelda;
    for (DataSet *d : {&m.tblConfiguracao, &m.tblAtendentes, &m.tblPerfisFornecedores, &m.tblAcoes, &m.tblSituacoes,
                       &m.tblSegmentos, &m.tblAtividades, &m.tblRegioes, &m.tblPaises, &m.tblEstados, &m.tblCidades,
                       &m.tblBairros})
        if (!d->isActive()) d->open();
    // the supplier list itself is opened by FormShow ("Ativos"), with its details
}

void TcadFornecedores::encherListasSelecao()
{
    const std::pair<QComboBox *, DataSet *> nomes[] = {{cmbSelBairro, &dtmMirelda->tblBairros},
                                                       {cmbSelCidade, &dtmMirelda->tblCidades},
                                                       {cmbSelEstado, &dtmMirelda->tblEstados}};
    for (const auto &[combo, ds] : nomes) {
        EncherCombo(combo, *ds, "TX_NOME", "TX_NOME");
        combo->setCurrentIndex(0);
    }
    // active cost centres only
    DataSet centros(&dtmOrvanel->conexao());
    centros.setSql(QStringLiteral("SELECT ID_CENTROCUSTO, TX_TITULO FROM ORV_CENTROSCUSTO "
                                  "WHERE TP_SITUACAO = 'A' OR TP_SITUACAO IS NULL ORDER BY TX_TITULO"));
    EncherCombo(cmbSelCentroCusto, centros, "ID_CENTROCUSTO", "TX_TITULO");
    EncherCombo(cmbSelSegmento, dtmMirelda->tblSegmentos, "ID_SEGMENTO", "TX_DESCRICAO");
    EncherCombo(cmbSelAtividade, dtmMirelda->tblAtividades, "ID_ATIVIDADE", "TX_DESCRICAO");
}

void TcadFornecedores::AbrirLista(const QString &classe)
{
    if (!Janelas::Existe(classe)) {
        Dialogs::information(S("Opção em Desenvolvimento"));
        return;
    }
    if (QDialog *j = Janelas::Criar(classe, this)) {
        j->exec();
        for (DataSet *d : {&dtmMirelda->tblPerfisFornecedores, &dtmMirelda->tblSegmentos, &dtmMirelda->tblAtividades})
            if (d->isActive()) d->refresh();
    }
}

// ---------------------------------------------------------------- show, activation and close

void TcadFornecedores::FormShow()
{
    const bool automatico = dtmSistema->NumeracaoAutomatica(QStringLiteral("ORV_FORNECEDORES"));
    edtCodigo->setReadOnly(automatico);
    edtCodigo->setFocusPolicy(automatico ? Qt::NoFocus : Qt::StrongFocus);
    edtCodigo->setStyleSheet(automatico ? QStringLiteral("background-color: silver;") : QString());

    TdtmOrvanel &o = *dtmOrvanel;
    if (!o.tblFornecedores.isActive()) o.tblFornecedores.open();
    mnuSelecionarAtivosClick();
    for (DataSet *d : {&o.tblFornecedoresContatos, &o.tblFornecedoresComerciais, &o.tblFornecedoresBancos,
                       &o.tblFornecedoresPagamentos, &o.tblFornecedoresProdutos, &dtmMirelda->tblFornecedoresHistorico})
        if (!d->isActive()) d->open();
    encherListasSelecao();

    const QString modulo = dtmSistema->Modulo;
    pcClientes->setTabVisible(pcClientes->indexOf(tabHistorico), modulo == u"MIRELDA");

    const QStringList codigos = Direitos::CodigosBotoesCadastro(QStringLiteral("ORV_FORNECEDORES"));
    QToolButton *botoes[3] = {btnNovo, btnModificar, btnApagar};
    for (int i = 0; i < 3; ++i) {
        m_codigosAcao[i] = codigos.at(i);
        if (!m_codigosAcao[i].isEmpty()) botoes[i]->setVisible(dtmSistema->TemAcesso(m_codigosAcao[i]));
    }
    grdProcurarCalcTitleAttributes();

    TmstCadastro::FormShow();  // the first page, last
}

void TcadFornecedores::FormActivate()
{
    TmstCadastro::FormActivate();
    dtmOrvanel->ContextoEdicao = QStringLiteral("C");
}

void TcadFornecedores::FormClose()
{
    TmstCadastro::FormClose();
    // the shared supplier list as the window found it
    DataSet &forn = dtmOrvanel->tblFornecedores;
    if (forn.sql() != m_sqlFornecedores) {
        const bool aberto = forn.isActive();
        forn.close();
        forn.clearParams();
        forn.setSql(m_sqlFornecedores);
        if (aberto) forn.open();
    }
    forn.setFilterText(m_filtroFornecedores);
    forn.setFiltered(m_filtradoFornecedores);
    dtmOrvanel->ContextoEdicao.clear();
}

// ---------------------------------------------------------------- pages and record

void TcadFornecedores::HabilitarPaginas(bool sim)
{
    m_paginasHabilitadas = sim;
    for (QWidget *w : {static_cast<QWidget *>(grpCabecalho), TabSheet1, tabInformacoes, tabFinanceiro, tabHistorico})
        w->setEnabled(sim);
}

void TcadFornecedores::dtsDBDataChange()
{
    TmstCadastro::dtsDBDataChange();
    DataSet *ds = dtsDB();
    if (!ds || !ds->isActive()) return;
    const QString tipo = ds->fieldByName(QStringLiteral("TP_FORNECEDOR")).asString() == u"F" ? QStringLiteral("F")
                                                                                             : QStringLiteral("J");
    if (tipo != m_tipoLigado) {
        m_tipoLigado = tipo;
        MontagemCadastro::ligarTipoPessoa(ds, tipo == u"F", lblNome, lblDocumento, lblCiIe, lblData, edtCnpjcpf, edtCiIe,
                                          edtData);
    }
    btnEmail->setEnabled(!ds->fieldByName(QStringLiteral("TX_EMAIL")).asString().isEmpty());
    DataSet &h = dtmMirelda->tblFornecedoresHistorico;
    if (h.isActive() && !h.isEditing()) h.last();
}

void TcadFornecedores::ConferirAcao(int acao) const
{
    if (!m_codigosAcao[acao].isEmpty() && !Direitos::Permitir(QStringList{m_codigosAcao[acao]})) Abort();
}

void TcadFornecedores::btnNovoClick()
{
    ConferirAcao(0);
    // the navigator inserts the row; the name gets the focus once it is there
    HabilitarPaginas(true);
    pcClientes->setCurrentWidget(TabSheet1);
}

void TcadFornecedores::btnModificarClick()
{
    ConferirAcao(1);
    TmstCadastro::btnModificarClick();
    HabilitarPaginas(true);
}

void TcadFornecedores::btnConfirmarClick()
{
    TmstCadastro::btnConfirmarClick();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (ds.fieldByName(QStringLiteral("TX_NOME")).asString().trimmed().isEmpty()) {
        Dialogs::warning(S("Não é possível cadastrar um fornecedor sem o NOME"));
        edtNome->setFocus();
        Abort();
    }
    // the pages are disabled once the post has gone through (actionDone)
}

void TcadFornecedores::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
    HabilitarPaginas(false);
}

void TcadFornecedores::btnApagarClick()
{
    ConferirAcao(2);
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (!ds.isActive() || ds.isEmpty()) Abort();
    // its chart row goes with it: the chart's own right to delete too
    if (!ds.fieldByName(QStringLiteral("ID_PLANOCONTA")).isNull()
        && !Direitos::PermitirCadastro(QStringLiteral("ORV_PLANOCONTAS"), Direitos::Operacao::Apagar))
        Abort();
    if (!Dialogs::confirm(S("Todos dados desse FORNECEDOR serão apagados. Confirma?"))) Abort();

    const QVariant id = ds.fieldByName(QStringLiteral("ID_FORNECEDOR")).value();
    const QVariant conta = ds.fieldByName(QStringLiteral("ID_PLANOCONTA")).value();

    // children, the supplier and its chart row go together or not at all; a
    // supplier that other rows point at, like any refusal, is reported by the
    // database error handler
    Connection &c = dtmOrvanel->conexao();
    bool ok = c.beginTransaction();
    ok = ok && !Referencias::recusarSeReferenciado(c, QStringLiteral("ORV_FORNECEDORES"), id, conta);
    for (const char *tabela : {"ORV_FORNECEDORES_CONTATOS", "ORV_FORNECEDORES_COMERCIAIS", "ORV_FORNECEDORES_BANCOS",
                               "CRM_FORNECEDORES_HISTORICO", "PLM_PRODUTOS_FORNECEDORES"})
        ok = ok && c.exec(QStringLiteral("DELETE FROM %1 WHERE ID_FORNECEDOR = ?").arg(QLatin1String(tabela)), {id});
    ok = ok && ds.deleteRecord();
    if (ok && !conta.isNull())
        ok = c.exec(QStringLiteral("DELETE FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"), {conta});
    if (ok) ok = c.commit();
    if (!ok) {
        if (c.inTransaction()) c.rollback();
        ds.refresh();
        ds.locate(QStringLiteral("ID_FORNECEDOR"), id);
    }
    for (DataSet *d : {&dtmOrvanel->tblFornecedoresContatos, &dtmOrvanel->tblFornecedoresComerciais,
                       &dtmOrvanel->tblFornecedoresBancos, &dtmOrvanel->tblFornecedoresProdutos,
                       &dtmMirelda->tblFornecedoresHistorico})
        if (d->isActive()) d->refresh();
    Abort();
}

// ---------------------------------------------------------------- field checks

void TcadFornecedores::edtCnpjcpfExit()
{
    DataSet &ds = dtmOrvanel->tblFornecedores;
    const QString tipo = ds.fieldByName(QStringLiteral("TP_FORNECEDOR")).asString();
    if (tipo == u"F") {
        const QString cpf = ds.fieldByName(QStringLiteral("TX_CPF")).asString();
        if (!cpf.isEmpty() && !ValidarCPF(FormatarCPF(cpf))) {
            Dialogs::warning(S("CPF Inválido"));
            edtCnpjcpf->setFocus();
        }
    } else if (tipo == u"J") {
        const QString cnpj = ds.fieldByName(QStringLiteral("TX_CNPJ")).asString();
        if (!cnpj.isEmpty() && !ValidarCNPJ(FormatarCNPJ(cnpj))) {
            Dialogs::warning(S("CNPJ Inválido"));
            edtCnpjcpf->setFocus();
        }
    }
}

void TcadFornecedores::edtCiIeExit()
{
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (ds.fieldByName(QStringLiteral("TP_FORNECEDOR")).asString() != u"J") return;
    const QString ie = ds.fieldByName(QStringLiteral("TX_IE")).asString();
    if (ie.isEmpty()) return;
    if (!ValidarInscricaoEstadual(ds.fieldByName(QStringLiteral("TX_ESTADO")).asString(), ie)) {
        Dialogs::warning(S("Inscrição Estadual Inválida"));
        edtCiIe->setFocus();
    }
}

void TcadFornecedores::avisarDuplicidade(const char *coluna, const QString &texto, const QString &mensagem)
{
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (ds.state() != DataSetState::Insert || texto.isEmpty()) return;
    DataSet q(&dtmOrvanel->conexao());
    // a prefix search taken literally (% and _ are plain characters), accent-blind
    q.setSql(QStringLiteral("SELECT FIRST 1 CD_FORNECEDOR, %1 FROM ORV_FORNECEDORES WHERE (%1 COLLATE UNICODE_CI_AI) "
                            "STARTING WITH :TEXTO")
                 .arg(QLatin1String(coluna)));
    q.setParam(QStringLiteral("TEXTO"), texto);
    if (q.open() && !q.isEmpty()) Dialogs::warning(mensagem + q.fieldByName(QLatin1String(coluna)).asString());
}

void TcadFornecedores::edtNomeExit()
{
    avisarDuplicidade("TX_NOME", dtmOrvanel->tblFornecedores.fieldByName(QStringLiteral("TX_NOME")).asString(),
                      QStringLiteral("Nome em DUPLICIDADE: "));
}

void TcadFornecedores::edtFantasiaExit()
{
    avisarDuplicidade("TX_FANTASIA",
                      dtmOrvanel->tblFornecedores.fieldByName(QStringLiteral("TX_FANTASIA")).asString(),
                      QStringLiteral("Nome Fantasia em DUPLICIDADE: "));
}

// ---------------------------------------------------------------- values not in a list

bool TcadFornecedores::acrescentarGeografia(DataSet &tabela, const QString &texto)
{
    const QString nome = texto.trimmed();
    if (nome.isEmpty()) return true;
    const QVariant existe = dtmOrvanel->conexao().scalar(
        QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE TX_NOME COLLATE UNICODE_CI_AI = ?").arg(tabela.updateTable()),
        {nome});
    if (!existe.isValid() || existe.isNull()) {
        if (!tabela.isActive()) tabela.open();
        if (!tabela.append()) return false;
        tabela.fieldByName(QStringLiteral("TX_NOME")).setValue(nome);
        if (!tabela.post()) {
            tabela.cancel();
            return false;
        }
        tabela.refresh();
    }
    return true;
}

bool TcadFornecedores::edtBairroNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblBairros, texto);
}

bool TcadFornecedores::edtCidadeNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblCidades, texto);
}

bool TcadFornecedores::edtEstadoNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblEstados, texto);
}

bool TcadFornecedores::edtPaisNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblPaises, texto);
}

// ---------------------------------------------------------------- postal code

void TcadFornecedores::BuscarCEP1Click()
{
    // the address found is written into the supplier: a change of the record
    if (!dtmOrvanel->tblFornecedores.isEditing()) ConferirAcao(1);
    bool ok = false;
    const QString texto = Dialogs::inputText(QStringLiteral("Busca de CEP"), S("Informe o CEP (somente números)"),
                                             {}, &ok);
    if (!ok) return;
    const QString cep = SomenteNumeros(texto);
    if (cep.size() != 8) {
        Dialogs::error(S("CEP inválido"));
        return;
    }
    m_cep->BuscarPorCep(cep);
}

void TcadFornecedores::ACBrCEPBuscaEfetuada()
{
    if (!m_cep->Erro.isEmpty()) {
        Dialogs::error(S("Não foi possível consultar o CEP: ") + m_cep->Erro);
        return;
    }
    if (m_cep->Enderecos.isEmpty()) {
        Dialogs::message(DialogKind::Error, S("CEP não encontrado"), DialogButton::Ok);
        return;
    }
    const EnderecoCep &e = m_cep->Enderecos.first();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (!ds.isEditing()) {
        btnModificarClick();
        if (!ds.edit()) return;
    }
    const std::pair<const char *, QString> valores[] = {{"TX_CEP", e.CEP},
                                                        {"TX_ENDERECO", e.Logradouro},
                                                        {"TX_BAIRRO", e.Bairro},
                                                        {"TX_CIDADE", e.Municipio},
                                                        {"TX_ESTADO", e.UF}};
    for (const auto &[coluna, valor] : valores) ds.fieldByName(QLatin1String(coluna)).setValue(valor);
}

// ---------------------------------------------------------------- search page and letters

void TcadFornecedores::SpeedButton2Click(QChar letra)
{
    RecusarSePendente();
    dtmOrvanel->tblFornecedores.locate(QStringLiteral("TX_NOME"), QString(letra),
                                       LocateCaseInsensitive | LocatePartialKey);
}

void TcadFornecedores::Ordenar(const QString &campo)
{
    if (!EdicaoPendente() && dtmOrvanel->OrdenarFornecedores(campo)) m_ordem = campo;
    grdProcurarCalcTitleAttributes();
}

void TcadFornecedores::rdgProcurarClick()
{
    static const char *const ordens[] = {"TX_NOME", "TX_FANTASIA", "CD_FORNECEDOR", "TX_NOME", "TX_NOME"};
    static const char *const campos[] = {"TX_NOME", "TX_FANTASIA", "CD_FORNECEDOR", "TX_CPF", "TX_CNPJ"};
    const int i = std::clamp(rdgProcurar->itemIndex(), 0, 4);
    if (rdgTipo->itemIndex() == 0) {
        Ordenar(QLatin1String(ordens[i]));
        edtProcurar->setSearchField(QLatin1String(campos[i]));
        if (!EdicaoPendente()) dtmOrvanel->tblFornecedores.first();
    }
    edtProcurar->setFocus();
}

void TcadFornecedores::rdgTipoClick()
{
    DataSet &ds = dtmOrvanel->tblFornecedores;
    const bool exata = rdgTipo->itemIndex() == 0;
    if (exata) ds.setFiltered(false);
    // the approximate search keeps the text as typed (no completion by the first match)
    edtProcurar->setShowMatchText(exata);
    edtProcurar->clear();
    edtProcurar->setFocus();
}

void TcadFornecedores::edtProcurarKeyUp()
{
    if (rdgTipo->itemIndex() != 1) return;
    DataSet &ds = dtmOrvanel->tblFornecedores;
    // the typed text is a value, taken as written (case and wildcards)
    const QString texto = edtProcurar->text();
    ds.setFilterFunction([texto](DataSet &d) {
        return d.fieldByName(QStringLiteral("TX_NOME")).asString().contains(texto, Qt::CaseSensitive);
    });
    ds.setFiltered(true);
}

void TcadFornecedores::grdProcurarTitleButtonClick(const QString &campo)
{
    const QString c = campo.toUpper();
    if (c != u"TX_NOME" && c != u"TX_FANTASIA") return;
    Ordenar(c);
    edtProcurar->setSearchField(c);
    rdgProcurar->setItemIndex(c == u"TX_NOME" ? 0 : 1);
}

void TcadFornecedores::grdProcurarCalcTitleAttributes()
{
    grdProcurar->setBoldTitle(m_ordem);
}

// ---------------------------------------------------------------- mail

void TcadFornecedores::btnEmailClick()
{
    const QString endereco = dtmOrvanel->tblFornecedores.fieldByName(QStringLiteral("TX_EMAIL")).asString().trimmed();
    if (endereco.isEmpty()) return;
    DesktopMail::Message m;
    m.address = endereco;
    const int r = DesktopMail::send(m);
    if (r != DesktopMail::Success && r != DesktopMail::UserAbort)
        Dialogs::error(QStringLiteral("Ocorreu um erro inesperado! (%1)").arg(r));
}

void TcadFornecedores::SpeedButton1Click()
{
    DataSet &ct = dtmOrvanel->tblFornecedoresContatos;
    if (!ct.isActive() || ct.isEmpty()) return;
    const QString endereco = ct.fieldByName(QStringLiteral("TX_EMAIL")).asString().trimmed();
    if (endereco.isEmpty()) return;
    // a message ready for the user to complete and send in the mail program
    const QString contato = ct.fieldByName(QStringLiteral("TX_NOME")).asString().trimmed();
    const QString fornecedor = dtmOrvanel->tblFornecedores.fieldByName(QStringLiteral("TX_NOME")).asString().trimmed();
    QString empresa;
    DataSet &emp = dtmSistema->tblEmpresa;
    if (emp.isActive() && !emp.isEmpty())
        if (const Field *f = emp.findField(QStringLiteral("TX_NOME"))) empresa = f->asString().trimmed();
    DesktopMail::Message m;
    m.address = endereco;
    m.subject = empresa.isEmpty() ? fornecedor : empresa + QStringLiteral(" - ") + fornecedor;
    m.body = (contato.isEmpty() ? QStringLiteral("Prezado(a),") : S("Prezado(a) ") + contato + u',')
             + QStringLiteral("\n\n\n") + (empresa.isEmpty() ? QString() : QStringLiteral("\n") + empresa);
    const int r = DesktopMail::send(m);
    if (r != DesktopMail::Success && r != DesktopMail::UserAbort)
        Dialogs::error(QStringLiteral("Ocorreu um erro inesperado! (%1)").arg(r));
}

// ---------------------------------------------------------------- history

void TcadFornecedores::gridHistoricoExit()
{
    MontagemCadastro::limparHistorico(dtmMirelda->tblFornecedoresHistorico);
}

// ---------------------------------------------------------------- listing

void TcadFornecedores::marcarSelecao(QAction *item)
{
    for (QAction *a : {mnuSelecionarAtivos, mnuSelecionarInativos, mnuSelecionarTodos, mnuSelecionarEmail})
        a->setChecked(a == item);
}

void TcadFornecedores::Filtrar(const QString &situacao, QAction *item, const QString &texto)
{
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (situacao.isEmpty()) {
        ds.setFiltered(false);
    } else {
        ds.setFilterText(QStringLiteral("TP_SITUACAO = '%1'").arg(situacao));
        ds.setFiltered(true);
    }
    marcarSelecao(item);
    stbStatus->setPanelText(5, texto);
}

void TcadFornecedores::mnuSelecionarAtivosClick()
{
    Filtrar(QStringLiteral("A"), mnuSelecionarAtivos, QStringLiteral("Ativos"));
}

void TcadFornecedores::mnuSelecionarInativosClick()
{
    Filtrar(QStringLiteral("I"), mnuSelecionarInativos, QStringLiteral("Inativos"));
}

void TcadFornecedores::mnuSelecionarTodosClick()
{
    Filtrar(QString(), mnuSelecionarTodos, QStringLiteral("Todos"));
}

void TcadFornecedores::mnuSelecionarEmailClick()
{
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    ds.setFilterText(QStringLiteral("(TX_EMAIL = '') OR (TX_EMAIL IS NULL)"));
    ds.setFiltered(true);
    marcarSelecao(mnuSelecionarEmail);
    stbStatus->setPanelText(5, QStringLiteral("Sem E-Mail"));
}

// ---------------------------------------------------------------- selection page

void TcadFornecedores::ReabrirAtivos()
{
    DataSet &ds = dtmOrvanel->tblFornecedores;
    ds.disableControls();
    ds.close();
    ds.clearParams();
    ds.setSql(m_sqlFornecedores);
    ds.open();
    ds.enableControls();
    Ordenar(m_ordem);  // the ordering the user chose stays
    mnuSelecionarAtivosClick();
}

void TcadFornecedores::btnSelecionarClick()
{
    RecusarSePendente();
    mnuSelecionarAtivosClick();
    // fixed clauses of our own; every typed or chosen value is a parameter
    QString sql = QStringLiteral("SELECT * FROM ORV_FORNECEDORES WHERE TP_SITUACAO = 'A'");
    QList<std::pair<QString, QVariant>> valores;
    auto contem = [&](const QString &texto, const char *coluna, const char *parametro) {
        if (texto.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND %1 COLLATE UNICODE_CI_AI LIKE :%2 ESCAPE '\\'")
                   .arg(QLatin1String(coluna), QLatin1String(parametro));
        valores.append({QLatin1String(parametro), PadraoContem(texto.trimmed())});
    };
    contem(edtSelNome->text(), "TX_NOME", "NOME");
    contem(cmbSelBairro->currentText(), "TX_BAIRRO", "BAIRRO");
    contem(cmbSelCidade->currentText(), "TX_CIDADE", "CIDADE");
    const QString estado = cmbSelEstado->currentText().trimmed();
    if (!estado.isEmpty()) {
        sql += QStringLiteral(" AND TX_ESTADO COLLATE UNICODE_CI_AI = :ESTADO");
        valores.append({QStringLiteral("ESTADO"), estado});
    }
    contem(edtSelProdutos->text(), "TL_DESCRICAO", "PRODUTOS");
    const std::tuple<QComboBox *, const char *, const char *> chaves[] = {
        {cmbSelCentroCusto, "ID_CENTROCUSTO", "CENTROCUSTO"},
        {cmbSelSegmento, "ID_SEGMENTO", "SEGMENTO"},
        {cmbSelAtividade, "ID_ATIVIDADE", "ATIVIDADE"}};
    for (const auto &[combo, coluna, parametro] : chaves) {
        const QVariant chave = combo->currentData();
        if (!chave.isValid() || chave.isNull()) continue;
        sql += QStringLiteral(" AND %1 = :%2").arg(QLatin1String(coluna), QLatin1String(parametro));
        valores.append({QLatin1String(parametro), chave});
    }
    switch (rdgSelTipo->itemIndex()) {
    case 0: sql += QStringLiteral(" AND TX_CNPJ IS NOT NULL"); break;
    case 1: sql += QStringLiteral(" AND TX_CPF IS NOT NULL"); break;
    case 2: sql += QStringLiteral(" AND TX_CPF IS NULL AND TX_CNPJ IS NULL"); break;
    default: break;
    }
    sql += QStringLiteral(" ORDER BY ") + m_ordem;

    DataSet &ds = dtmOrvanel->tblFornecedores;
    ds.disableControls();
    ds.close();
    ds.clearParams();
    ds.setSql(sql);
    for (const auto &[nome, valor] : valores) ds.setParam(nome, valor);
    ds.open();
    ds.enableControls();
    if (ds.isEmpty()) {
        Dialogs::information(S("NÃO EXISTEM REGISTROS PARA ESTA SELEÇÃO"));
        cmbSelCentroCusto->setCurrentIndex(0);
        ReabrirAtivos();
        return;
    }
    stbStatus->setPanelText(5, QStringLiteral("Selecionados"));
}

void TcadFornecedores::btnSelecionarTodosClick()
{
    RecusarSePendente();
    ReabrirAtivos();
}

void TcadFornecedores::marcarTodos(const QString &valor)
{
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    BusyCursor espera;
    ds.disableControls();
    for (ds.first(); !ds.eof(); ds.next()) {
        if (ds.fieldByName(QStringLiteral("TP_SELECIONADO")).asString() == valor) continue;
        if (!ds.edit()) break;
        ds.fieldByName(QStringLiteral("TP_SELECIONADO")).setValue(valor);
        if (!ds.post()) {
            ds.cancel();
            break;
        }
    }
    ds.first();
    ds.enableControls();
}

void TcadFornecedores::SpeedButton28Click()
{
    marcarTodos(QStringLiteral("S"));
}

void TcadFornecedores::SpeedButton29Click()
{
    marcarTodos(QStringLiteral("N"));
}

void TcadFornecedores::grdSelecionarDblClick()
{
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (!ds.isActive() || ds.isEmpty() || !ds.edit()) return;
    Field &f = ds.fieldByName(QStringLiteral("TP_SELECIONADO"));
    f.setValue(f.asString() == u"S" ? QStringLiteral("N") : QStringLiteral("S"));
    if (!ds.post()) ds.cancel();
}

// ---------------------------------------------------------------- purchased products and prints

void TcadFornecedores::ProdutosComprados1Click()
{
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblFornecedores;
    if (!ds.isActive() || ds.isEmpty()) return;
    auto *j = new TcadFornecedoresProdutos(ds.fieldByName(QStringLiteral("ID_FORNECEDOR")).value(), this);
    j->exec();
}

void TcadFornecedores::RelaodeClientes1Click()
{
    RecusarSePendente();
    ImpressaoFornecedores::ImprimirRelacao(this);
}

void TcadFornecedores::FichadoCliente1Click()
{
    RecusarSePendente();
    ImpressaoFornecedores::ImprimirFicha(this);
}

void TcadFornecedores::imprimirEtiquetas(bool contatos)
{
    RecusarSePendente();
    ImpressaoFornecedores::ImprimirEtiquetas(contatos, this);
}

void TcadFornecedores::mnuImpEtiquetasNomeClick()
{
    imprimirEtiquetas(false);
}

void TcadFornecedores::mnuImpEtiquetasContatoClick()
{
    imprimirEtiquetas(true);
}
