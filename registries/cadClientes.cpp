#include "cadClientes.h"
#include "money/TypedNumber.h"
#include "Direitos.h"

#include "BuscaCep.h"
#include "MontagemCadastro.h"
#include "FuncoesGerais.h"
#include "InscricaoEstadual.h"
#include "Janelas.h"
#include "Referencias.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmSistema.h"
#include "dtmVistane.h"
#include "mail/DesktopMail.h"
#include "SelecaoClientes.h"
#include "FerramentasClientes.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const TextoReferenciado = "Este CLIENTE está sendo referenciado no sistema e não pode ser apagado";

QString S(const char *texto) { return QString::fromUtf8(texto); }

QStringList Estados()
{
    return {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"),
            QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
            QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MT"), QStringLiteral("MS"),
            QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"),
            QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
            QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"),
            QStringLiteral("SP"), QStringLiteral("SE"), QStringLiteral("TO")};
}

} // namespace

using namespace MontagemCadastro;

TcadClientes::TcadClientes(QWidget *parent) : TmstCadastro(QStringLiteral("cadClientes"), parent)
{
    setWindowTitle(QStringLiteral("Clientes"));
    resize(860, 620);
    m_cep = new BuscaCep(this);
    m_cep->setObjectName(QStringLiteral("ACBrCEP"));
    if (dtmSistema) m_cep->setEnderecoBase(BuscaCep::EnderecoConfigurado(dtmSistema->PastaSistema));
    connect(m_cep, &BuscaCep::BuscaEfetuada, this, [this] { runGuarded([this] { ACBrCEPBuscaEfetuada(); }); });

    DataSet &cli = dtmOrvanel->tblClientes;
    m_sqlClientes = cli.sql();
    m_filtradoClientes = cli.isFiltered();
    m_filtroClientes = cli.filterText();

    montarMenus();
    montarCabecalho();
    montarCadastro();
    montarInformacoes();
    montarEnderecos();
    montarFinanceiro();
    montarFaturamento();
    montarHistorico();
    montarProcurar();
    montarSelecionar();

    setDataSource(&cli);
    stbStatus->setPanelCount(6);  // panel 5: which clients are listed
    grdProcurar->setColumns({QStringLiteral("TX_NOME"), QStringLiteral("TX_FANTASIA"), QStringLiteral("CD_CLIENTE"),
                             QStringLiteral("TX_CPF"), QStringLiteral("TX_CNPJ"), QStringLiteral("TX_CIDADE")},
                            {QStringLiteral("Nome"), QStringLiteral("Fantasia"), S("Código"), QStringLiteral("CPF"),
                             QStringLiteral("CNPJ"), QStringLiteral("Cidade")});
    connect(navPrincipal, &DBNavigator::actionDone, this, [this](NavButton b) {
        if (b == NavButton::Post && !dtsDB()->isEditing()) HabilitarPaginas(false);
    });

    abrirDataSets();
    dtmOrvanel->ContextoEdicao = QStringLiteral("C");
    HabilitarPaginas(false);
}

// The history grid follows the application's focus; while the children are
// deleted the focus still moves, and this window is no longer whole.
TcadClientes::~TcadClientes()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---------------------------------------------------------------- building

void TcadClientes::montarMenus()
{
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    layoutPrincipal->insertWidget(0, mnuPrincipal);

    QMenu *selecionar = mnuPrincipal->addMenu(QStringLiteral("Selecionar"));
    auto item = [this](QMenu *m, const QString &texto, const char *nome, void (TcadClientes::*h)()) {
        QAction *a = m->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, h] { runGuarded([this, h] { (this->*h)(); }); });
        return a;
    };
    mnuSelecionarAtivos = item(selecionar, QStringLiteral("Ativos"), "mnuSelecionarAtivos",
                               &TcadClientes::mnuSelecionarAtivosClick);
    mnuSelecionarInativos = item(selecionar, QStringLiteral("Inativos"), "mnuSelecionarInativos",
                                 &TcadClientes::mnuSelecionarInativosClick);
    mnuSelecionarBloqueados = item(selecionar, QStringLiteral("Bloqueados"), "mnuSelecionarBloqueados",
                                   &TcadClientes::mnuSelecionarBloqueadosClick);
    mnuSelecionarEmail = item(selecionar, QStringLiteral("Clientes sem E-Mail"), "mnuSelecionarEmail",
                              &TcadClientes::mnuSelecionarEmailClick);
    for (QAction *a : {mnuSelecionarAtivos, mnuSelecionarInativos, mnuSelecionarBloqueados, mnuSelecionarEmail})
        a->setCheckable(true);

    QMenu *opcoesMenu = mnuPrincipal->addMenu(S("Opções"));
    mnuBuscarpeloCEP = item(opcoesMenu, QStringLiteral("Buscar pelo CEP"), "mnuBuscarpeloCEP",
                            &TcadClientes::mnuBuscarpeloCEPClick);
    mnuBuscarpeloCEP->setShortcut(QKeySequence(Qt::Key_F2));
    mnuBuscarpeloCEP->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuBuscarpeloCEP);

    QMenu *exportar = mnuPrincipal->addMenu(QStringLiteral("Exportar"));
    ExportarClientesExcel1 = exportar->addAction(QStringLiteral("Lista de Clientes"));
    ExportarClientesExcel1->setObjectName(QStringLiteral("ExportarClientesExcel1"));
    connect(ExportarClientesExcel1, &QAction::triggered, this,
            guarded([this] { AbrirLista(QStringLiteral("TfrmExportarClientes")); }));

    auto acao = [this](QMenu *m, const QString &texto, const char *nome, std::function<void()> h) {
        QAction *a = m->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, guarded(std::move(h)));
        return a;
    };
    QMenu *impressao = mnuPrincipal->addMenu(S("Impressão"));
    mnuImpressaoRelacaoClientes = acao(impressao, S("Relação de Clientes"), "mnuImpressaoRelacaoClientes",
                                       [] { FerramentasClientes::RelacaoClientes(); });
    FichadeCliente1 = acao(impressao, QStringLiteral("Ficha do Cliente"), "FichadeCliente1",
                           [] { FerramentasClientes::FichaCliente(FerramentasClientes::Ficha::Cliente); });
    mnuImpressaoFormularioCliente = acao(impressao, QStringLiteral("Ficha Cadastral"), "mnuImpressaoFormularioCliente",
                                         [] { FerramentasClientes::FichaCliente(FerramentasClientes::Ficha::Cadastral); });
    FichaFinanceira1 = acao(impressao, QStringLiteral("Ficha Financeira"), "FichaFinanceira1",
                            [] { FerramentasClientes::FichaCliente(FerramentasClientes::Ficha::Financeira); });
    impressao->addSeparator();
    mnuImpEtiquetasNome = acao(impressao, QStringLiteral("Etiquetas para Mala Direta (Nome)"), "mnuImpEtiquetasNome",
                               [this] { FerramentasClientes::Etiquetas(false, this); });
    mnuImpEtiquetasContatos = acao(impressao, QStringLiteral("Etiquetas para Mala Direta (Contatos)"),
                                   "mnuImpEtiquetasContatos", [this] { FerramentasClientes::Etiquetas(true, this); });
    QMenu *operacoes = mnuPrincipal->addMenu(S("Operações"));
    ConverterClienteparaPotencial1 = acao(operacoes, QStringLiteral("Converter Cliente para Potencial"),
                                          "ConverterClienteparaPotencial1",
                                          [] { FerramentasClientes::ConverterParaPotencial(); });
    QMenu *ferramentas = mnuPrincipal->addMenu(QStringLiteral("Ferramentas"));
    VerificarCdigos1 = acao(ferramentas, S("Verificar Códigos IBGE"), "VerificarCdigos1",
                            [] { FerramentasClientes::VerificarCodigosIbge(); });
    MostrarClientessemCodigoIBGE1 = acao(ferramentas, QStringLiteral("Mostrar Clientes sem Codigo IBGE"),
                                         "MostrarClientessemCodigoIBGE1",
                                         [] { FerramentasClientes::ClientesSemCodigoIbge(); });
}

void TcadClientes::montarSelecionar()
{
    tabSelecionar = new QWidget;
    tabSelecionar->setObjectName(QStringLiteral("tabSelecionar"));
    pcClientes->addTab(tabSelecionar, QStringLiteral("Selecionar"));
    auto *v = new QVBoxLayout(tabSelecionar);
    auto *g = new QGridLayout;
    v->addLayout(g);
    auto texto = [](const char *nome) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    auto combo = [](const char *nome, bool editavel) {
        auto *c = new QComboBox;
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(editavel);
        return c;
    };
    cmbSelSituacao = combo("cmbSelSituacao", false);
    cmbSelSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos"),
                              QStringLiteral("Bloqueados")});
    edtSelNome = texto("edtSelNome");
    edtSelEndereco = texto("edtSelEndereco");
    edtSelTelefone = texto("edtSelTelefone");
    cmbSelBairro = combo("cmbSelBairro", true);
    cmbSelCidade = combo("cmbSelCidade", true);
    cmbSelEstado = combo("cmbSelEstado", true);
    edtSelDiaInicio = texto("edtSelDiaInicio");
    edtSelDiaTermino = texto("edtSelDiaTermino");
    edtSelMes = texto("edtSelMes");
    cmbSelPerfil = combo("cmbSelPerfil", false);
    cmbSelVendedor = combo("cmbSelVendedor", false);
    cmbSelLoja = combo("cmbSelLoja", false);
    cmbSelSegmento = combo("cmbSelSegmento", false);
    edtSelVendaInicio = texto("edtSelVendaInicio");
    edtSelVendaFim = texto("edtSelVendaFim");
    for (QLineEdit *e : {edtSelVendaInicio, edtSelVendaFim}) e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    const std::pair<QString, QWidget *> linhas[] = {
        {S("Situação"), cmbSelSituacao}, {QStringLiteral("Nome"), edtSelNome},
        {S("Endereço"), edtSelEndereco}, {QStringLiteral("Telefone"), edtSelTelefone},
        {QStringLiteral("Bairro"), cmbSelBairro}, {QStringLiteral("Cidade"), cmbSelCidade},
        {QStringLiteral("Estado"), cmbSelEstado}, {QStringLiteral("Dia Inicio"), edtSelDiaInicio},
        {S("Dia Término"), edtSelDiaTermino}, {S("Mês Nascimento"), edtSelMes},
        {QStringLiteral("Perfil"), cmbSelPerfil}, {QStringLiteral("Vendedor"), cmbSelVendedor},
        {QStringLiteral("Loja"), cmbSelLoja}, {QStringLiteral("Segmento"), cmbSelSegmento},
        {S("Período de Venda"), edtSelVendaInicio}, {S("até"), edtSelVendaFim}};
    int i = 0;
    for (const auto &[rotulo, w] : linhas) {
        g->addWidget(new QLabel(rotulo), i / 2, (i % 2) * 2);
        g->addWidget(w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto *botoes = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"));
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    SpeedButton28 = new QToolButton;
    SpeedButton28->setObjectName(QStringLiteral("SpeedButton28"));
    SpeedButton28->setText(QStringLiteral("Marcar Todos"));
    SpeedButton29 = new QToolButton;
    SpeedButton29->setObjectName(QStringLiteral("SpeedButton29"));
    SpeedButton29->setText(QStringLiteral("Desmarcar Todos"));
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(SpeedButton28);
    botoes->addWidget(SpeedButton29);
    botoes->addStretch();
    v->addLayout(botoes);
    grdSelecionar = grade(tabSelecionar, &dtmOrvanel->tblClientes,
                          {QStringLiteral("TX_NOME"), QStringLiteral("TX_FANTASIA"), QStringLiteral("TP_SELECIONADO")},
                          {QStringLiteral("Nome"), QStringLiteral("Nome Fantasia"), QStringLiteral("Sel.")},
                          "grdSelecionar");
    grdSelecionar->setReadOnly(true);
    v->addWidget(grdSelecionar, 1);
    connect(btnSelecionar, &QPushButton::clicked, this, guarded([this] { btnSelecionarClick(); }));
    connect(SpeedButton28, &QToolButton::clicked, this, guarded([this] { SpeedButton28Click(); }));
    connect(SpeedButton29, &QToolButton::clicked, this, guarded([this] { SpeedButton29Click(); }));
    connect(grdSelecionar, &QAbstractItemView::doubleClicked, this, guarded([this] { grdSelecionarDblClick(); }));
}

void TcadClientes::CarregarListasSelecao()
{
    // the choice lists of the page: the key of each row as the item's data
    auto encher = [](QComboBox *c, DataSet &ds, const char *chave, const char *texto) {
        c->clear();
        c->addItem(QString(), QVariant());
        if (!ds.isActive()) ds.open();
        const DataSet::Bookmark b = ds.bookmark();
        for (ds.first(); !ds.eof(); ds.next())
            c->addItem(ds.fieldByName(QLatin1String(texto)).asString(), ds.fieldByName(QLatin1String(chave)).value());
        if (ds.bookmarkValid(b)) ds.gotoBookmark(b);
    };
    encher(cmbSelPerfil, dtmMirelda->tblPerfisClientes, "ID_PERFIL", "TX_DESCRICAO");
    encher(cmbSelVendedor, dtmPelmora->tblVendedores, "ID_VENDEDOR", "TX_NOME");
    encher(cmbSelLoja, dtmOrvanel->tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO");
    encher(cmbSelSegmento, dtmMirelda->tblSegmentos, "ID_SEGMENTO", "TX_DESCRICAO");
    auto textos = [](QComboBox *c, DataSet &ds) {
        c->clear();
        c->addItem(QString());
        if (!ds.isActive()) ds.open();
        for (ds.first(); !ds.eof(); ds.next()) c->addItem(ds.fieldByName(QStringLiteral("TX_NOME")).asString());
    };
    textos(cmbSelBairro, dtmMirelda->tblBairros);
    textos(cmbSelCidade, dtmMirelda->tblCidades);
    textos(cmbSelEstado, dtmMirelda->tblEstados);
}

bool TcadClientes::FiltroSelecao(FiltroClientes *f, QString *mensagem) const
{
    f->situacao = cmbSelSituacao->currentText();
    f->nome = edtSelNome->text().trimmed();
    f->endereco = edtSelEndereco->text().trimmed();
    f->telefone = edtSelTelefone->text().trimmed();
    f->bairro = cmbSelBairro->currentText().trimmed();
    f->cidade = cmbSelCidade->currentText().trimmed();
    f->estado = cmbSelEstado->currentText().trimmed();
    f->diaInicio = edtSelDiaInicio->text();
    f->diaTermino = edtSelDiaTermino->text();
    f->mes = edtSelMes->text();
    f->idPerfil = cmbSelPerfil->currentData();
    f->idVendedor = cmbSelVendedor->currentData();
    f->idCentroCusto = cmbSelLoja->currentData();
    f->idSegmento = cmbSelSegmento->currentData();
    for (auto [e, d] : {std::pair{edtSelVendaInicio, &f->vendaInicio}, std::pair{edtSelVendaFim, &f->vendaFim}}) {
        const QString t = e->text().trimmed();
        *d = t.isEmpty() ? QDate() : readTypedDate(t).value_or(QDate());
        if (!t.isEmpty() && !d->isValid()) {
            if (mensagem) *mensagem = S("Data inválida no \"Período de Venda\": %1").arg(t);
            return false;
        }
    }
    return ValidarFiltroClientes(*f, mensagem);
}

void TcadClientes::btnSelecionarClick()
{
    RecusarSePendente();
    FiltroClientes f;
    QString mensagem;
    if (!FiltroSelecao(&f, &mensagem)) {
        Dialogs::warning(mensagem);
        return;
    }
    const ClausulasFiltro c = ClausulasClientes(f);
    DataSet &ds = dtmOrvanel->tblClientes;
    ds.setFiltered(false);
    ds.disableControls();
    ds.close();
    ds.setSql(SqlSelecaoClientes(c));
    ds.clearParams();
    for (auto it = c.valores.begin(); it != c.valores.end(); ++it) ds.setParam(it.key(), it.value());
    ds.open();
    ds.enableControls();
    marcarSelecao(nullptr);
    if (ds.isActive() && ds.isEmpty()) Dialogs::information(S("NÃO EXISTEM REGISTROS PARA ESTA SELEÇÃO"));
    stbStatus->setPanelText(5, QStringLiteral("Selecionados"));
}

void TcadClientes::SpeedButton28Click()
{
    RecusarSePendente();
    SelecaoClientes::MarcarTodos(dtmOrvanel->tblClientes, true);
}

void TcadClientes::SpeedButton29Click()
{
    RecusarSePendente();
    SelecaoClientes::MarcarTodos(dtmOrvanel->tblClientes, false);
}

void TcadClientes::grdSelecionarDblClick()
{
    RecusarSePendente();
    SelecaoClientes::AlternarMarca(dtmOrvanel->tblClientes);
}

void TcadClientes::montarCabecalho()
{
    DataSet *ds = &dtmOrvanel->tblClientes;
    grpCabecalho = new QGroupBox(this);
    grpCabecalho->setObjectName(QStringLiteral("grpCabecalho"));
    auto *g = new QGridLayout(grpCabecalho);
    lblNome = new QLabel(S("Nome / Razão Social"));
    edtNome = new DBLineEdit;
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setDataSource(ds, QStringLiteral("TX_NOME"));
    cmbSituacao = new DBComboBox;
    cmbSituacao->setObjectName(QStringLiteral("cmbSituacao"));
    cmbSituacao->setItems({QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI"), QStringLiteral("Bloqueado\tB")});
    cmbSituacao->setDataSource(ds, QStringLiteral("TP_SITUACAO"));
    edtFantasia = new DBLineEdit;
    edtFantasia->setObjectName(QStringLiteral("edtFantasia"));
    edtFantasia->setDataSource(ds, QStringLiteral("TX_FANTASIA"));
    edtCodigo = new DBLineEdit;
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setDataSource(ds, QStringLiteral("CD_CLIENTE"));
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

void TcadClientes::montarCadastro()
{
    DataSet *ds = &dtmOrvanel->tblClientes;
    auto *v = new QVBoxLayout(TabSheet1);
    auto *colunas = new QHBoxLayout;
    auto *f1 = new QFormLayout;
    auto *f2 = new QFormLayout;
    colunas->addLayout(f1);
    colunas->addLayout(f2);
    v->addLayout(colunas);

    edtEndereco = campo<DBLineEdit>(f1, S("Endereço"), ds, "TX_ENDERECO", "edtEndereco");
    edtNumero = campo<DBLineEdit>(f1, S("Número"), ds, "NR_NUMERO", "edtNumero");
    edtComplemento = campo<DBLineEdit>(f1, QStringLiteral("Complemento"), ds, "TX_COMPLEMENTO", "edtComplemento");
    edtBairro = opcoes(f1, QStringLiteral("Bairro"), ds, "TX_BAIRRO", {}, "edtBairro");
    edtCidade = opcoes(f1, QStringLiteral("Cidade"), ds, "TX_CIDADE", {}, "edtCidade");
    edtEstado = opcoes(f1, QStringLiteral("Estado"), ds, "TX_ESTADO", {}, "edtEstado");
    for (DBComboBox *c : {edtBairro, edtCidade, edtEstado}) c->setEditable(true);
    edtBairro->onNotInList = [this](const QString &t) { return edtBairroNotInList(t); };
    edtCidade->onNotInList = [this](const QString &t) { return edtCidadeNotInList(t); };
    edtEstado->onNotInList = [this](const QString &t) { return edtEstadoNotInList(t); };
    connect(edtEstado, &DBComboBox::exited, this, guarded([this] { edtEstadoExit(); }));
    for (DBComboBox *c : {edtBairro, edtCidade, edtEstado})
        connect(c, &DBComboBox::entered, this, guarded([this, c] { CarregarListaDistinta(c); }));
    connect(edtCidade, &DBComboBox::exited, this, guarded([this] { edtCidadeExit(); }));

    cmbPais = lista(f1, S("País"), ds, "TX_PAIS", &dtmMirelda->tblPaises, "TX_NOME", "TX_NOME", "cmbPais");
    cmbPais->onNotInList = [this](const QString &t) { return edtPaisNotInList(t); };
    edtCodigoPais = campo<DBLineEdit>(f1, S("Código País"), ds, "CD_PAIS", "edtCodigoPais");
    edtCep = campo<DBMaskEdit>(f1, QStringLiteral("CEP"), ds, "TX_CEP", "edtCep");
    edtCep->setEditMask(QStringLiteral("#####-###"));

    edtEmail = campo<DBLineEdit>(f2, QStringLiteral("E-Mail"), ds, "TX_EMAIL", "edtEmail");
    edtEmail->setCharCase(DBLineEdit::CharCase::Lower);
    edtWebsite = campo<DBLineEdit>(f2, QStringLiteral("Website"), ds, "TX_WEBSITE", "edtWebsite");
    edtWebsite->setCharCase(DBLineEdit::CharCase::Lower);
    edtTelefone = campo<DBLineEdit>(f2, QStringLiteral("Telefone"), ds, "TX_TELEFONE", "edtTelefone");
    edtCelular = campo<DBLineEdit>(f2, QStringLiteral("Celular"), ds, "TX_CELULAR", "edtCelular");
    edtFax = campo<DBLineEdit>(f2, QStringLiteral("Fax"), ds, "TX_FAX", "edtFax");

    rdgTipo = new DBRadioGroup(QStringLiteral(" Tipo "));
    rdgTipo->setObjectName(QStringLiteral("rdgTipo"));
    rdgTipo->setItems({S("Física"), S("Jurídica")});
    rdgTipo->setValues({QStringLiteral("F"), QStringLiteral("J")});
    rdgTipo->setDataSource(ds, QStringLiteral("TP_CLIENTE"));
    f2->addRow(rdgTipo);

    lblDocumento = new QLabel(QStringLiteral("CNPJ"));
    edtDocumento = new DBMaskEdit;
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    f2->addRow(lblDocumento, edtDocumento);
    lblCiIe = new QLabel(S("Inscrição Estadual"));
    edtCiIe = new DBLineEdit;
    edtCiIe->setObjectName(QStringLiteral("edtCiIe"));
    f2->addRow(lblCiIe, edtCiIe);
    edtIm = campo<DBLineEdit>(f2, S("Inscrição Municipal"), ds, "TX_IM", "edtIm");
    lblData = new QLabel(S("Data de Fundação"));
    edtData = new DBDateEdit;
    edtData->setObjectName(QStringLiteral("edtData"));
    f2->addRow(lblData, edtData);
    connect(edtDocumento, &DBLineEdit::exited, this, guarded([this] { edtDocumentoExit(); }));
    connect(edtCiIe, &DBLineEdit::exited, this, guarded([this] { edtCiIeExit(); }));

    auto *perfil = new QHBoxLayout;
    cmbPerfil = new DBLookupCombo;
    cmbPerfil->setObjectName(QStringLiteral("cmbPerfil"));
    cmbPerfil->setDataSource(ds, QStringLiteral("ID_PERFIL"));
    cmbPerfil->setLookup(&dtmMirelda->tblPerfisClientes, QStringLiteral("ID_PERFIL"), QStringLiteral("TX_DESCRICAO"));
    btnPerfil = DBLookupCombo::registryButton(nullptr, QStringLiteral("btnPerfil"));
    perfil->addWidget(cmbPerfil, 1);
    perfil->addWidget(btnPerfil);
    f2->addRow(QStringLiteral("Perfil"), perfil);
    edtCadastro = campo<DBLineEdit>(f2, QStringLiteral("Cadastro"), ds, "DT_CADASTRO", "edtCadastro");
    edtCadastro->setReadOnly(true);

    auto *emails = new QHBoxLayout;
    btnEmail = new QToolButton;
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail->setText(QStringLiteral("E-Mail Cliente"));
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("E-Mail Contato"));
    emails->addWidget(btnEmail);
    emails->addWidget(SpeedButton1);
    emails->addStretch();
    v->addLayout(emails);
    connect(btnEmail, &QToolButton::clicked, this, guarded([this] { btnEmailClick(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(btnPerfil, &QToolButton::clicked, this,
            guarded([this] { AbrirLista(QStringLiteral("TcadPerfisClientes")); }));

    DataSet *ct = &dtmOrvanel->tblClientesContatos;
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
    v->addWidget(navContatos);
    v->addWidget(gridContatos, 1);
}

void TcadClientes::montarInformacoes()
{
    DataSet *ds = &dtmOrvanel->tblClientes;
    tabInformacoes = new QWidget;
    tabInformacoes->setObjectName(QStringLiteral("tabInformacoes"));
    pcClientes->insertTab(1, tabInformacoes, S("Informações"));
    auto *v = new QVBoxLayout(tabInformacoes);
    pcInformacoes = new QTabWidget;
    pcInformacoes->setObjectName(QStringLiteral("pcInformacoes"));
    v->addWidget(pcInformacoes);

    tabAdicionais = new QWidget;
    tabAdicionais->setObjectName(QStringLiteral("tabAdicionais"));
    pcInformacoes->addTab(tabAdicionais, QStringLiteral("Adicionais"));
    auto *f = new QFormLayout(tabAdicionais);
    memSocios = campo<DBMemo>(f, S("Sócios"), ds, "TL_SOCIOS", "memSocios");
    cmbSegmento = lista(f, QStringLiteral("Segmento"), ds, "ID_SEGMENTO", &dtmMirelda->tblSegmentos, "ID_SEGMENTO",
                        "TX_DESCRICAO", "cmbSegmento");
    cmbAtividade = lista(f, QStringLiteral("Atividade"), ds, "ID_ATIVIDADE", &dtmMirelda->tblAtividades,
                         "ID_ATIVIDADE", "TX_DESCRICAO", "cmbAtividade");
    // the small buttons beside the segment and activity lists open their registries
    const std::pair<DBLookupCombo *, const char *> registros[] = {{cmbSegmento, "TcadSegmentos"},
                                                                   {cmbAtividade, "TcadAtividades"}};
    for (const auto &[combo, classe] : registros) {
        combo->setAddButtonVisible(true);
        combo->addButton()->setObjectName(combo == cmbSegmento ? QStringLiteral("RxSpeedButton1")
                                                               : QStringLiteral("RxSpeedButton2"));
        connect(combo, &DBLookupCombo::addClicked, this,
                guarded([this, classe = QString::fromLatin1(classe)] { AbrirLista(classe); }));
    }
    memObservacoes1 = campo<DBMemo>(f, S("Observações"), ds, "TL_OBSERVACOES_1", "memObservacoes1");
    auto *acesso = new QGroupBox(QStringLiteral(" Acesso On-Line "));
    auto *fa = new QFormLayout(acesso);
    edtLogin = campo<DBLineEdit>(fa, QStringLiteral("Login"), ds, "TX_LOGIN", "edtLogin");
    edtSenha = campo<DBLineEdit>(fa, QStringLiteral("Senha"), ds, "TX_SENHA", "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    chkInternet = new DBCheckBox(QStringLiteral("Acesso On-Line"));
    chkInternet->setObjectName(QStringLiteral("chkInternet"));
    chkInternet->setValues(QStringLiteral("S"), QStringLiteral("N"));
    chkInternet->setDataSource(ds, QStringLiteral("TP_INTERNET"));
    fa->addRow(chkInternet);
    f->addRow(acesso);

    tabComerciais = new QWidget;
    tabComerciais->setObjectName(QStringLiteral("tabComerciais"));
    pcInformacoes->addTab(tabComerciais, QStringLiteral("Comerciais"));
    auto *c = new QVBoxLayout(tabComerciais);
    auto *fc = new QFormLayout;
    memObservacoes2 = campo<DBMemo>(fc, S("Observações"), ds, "TL_OBSERVACOES_2", "memObservacoes2");
    c->addLayout(fc);
    DataSet *rc = &dtmOrvanel->tblClientesComerciais;
    gridComerciais = grade(tabComerciais, rc,
                           {QStringLiteral("TX_EMPRESA"), QStringLiteral("TX_TELEFONE"), QStringLiteral("TX_CONTATO"),
                            QStringLiteral("TX_DESDE"), QStringLiteral("TX_OBSERVACOES")},
                           {QStringLiteral("Empresa"), QStringLiteral("Telefone"), QStringLiteral("Contato"),
                            QStringLiteral("Desde"), S("Observações")},
                           "gridComerciais");
    navComerciais = navegadorDetalhe(rc, gridComerciais, "navComerciais", "btnRefComInserir");
    c->addWidget(new QLabel(S("Referências Comerciais")));
    c->addWidget(navComerciais);
    c->addWidget(gridComerciais, 1);
    DataSet *rb = &dtmOrvanel->tblClientesBancos;
    gridBancos = grade(tabComerciais, rb,
                       {QStringLiteral("TX_BANCO"), QStringLiteral("CD_BANCO"), QStringLiteral("CD_AGENCIA"),
                        QStringLiteral("CD_CONTA"), QStringLiteral("TP_CHEQUE"), QStringLiteral("TX_DESDE"),
                        QStringLiteral("TX_CONTATO")},
                       {QStringLiteral("Banco"), S("Nº"), S("Agência"), QStringLiteral("Conta"),
                        QStringLiteral("Cheque"), QStringLiteral("Desde"), QStringLiteral("Contato")},
                       "gridBancos");
    navBancos = navegadorDetalhe(rb, gridBancos, "navBancos", "btnRefBncInserir");
    c->addWidget(new QLabel(S("Referências Bancárias")));
    c->addWidget(navBancos);
    c->addWidget(gridBancos, 1);

    tabEquipamentos = new QWidget;
    tabEquipamentos->setObjectName(QStringLiteral("tabEquipamentos"));
    pcInformacoes->addTab(tabEquipamentos, QStringLiteral("Equipamentos"));
    auto *e = new QVBoxLayout(tabEquipamentos);
    DataSet *eq = &dtmVistane->tblClientesEquipamentos;
    gridEquipamentos = grade(tabEquipamentos, eq,
                             {QStringLiteral("TX_DESCRICAO"), QStringLiteral("CD_SERIE"), QStringLiteral("DT_COMPRA"),
                              QStringLiteral("DT_GARANTIA")},
                             {S("Descrição"), S("Nº Série"), QStringLiteral("Compra"), QStringLiteral("Garantia")},
                             "gridEquipamentos");
    navEquipamentos = navegadorDetalhe(eq, gridEquipamentos, "navEquipamentos", "btnEquipInserir");
    e->addWidget(navEquipamentos);
    e->addWidget(gridEquipamentos, 1);
}

void TcadClientes::montarEnderecos()
{
    DataSet *ds = &dtmOrvanel->tblClientes;
    tabEnderecos = new QWidget;
    tabEnderecos->setObjectName(QStringLiteral("tabEnderecos"));
    pcClientes->insertTab(2, tabEnderecos, S("&Endereços"));
    auto *h = new QHBoxLayout(tabEnderecos);
    auto grupo = [&](const QString &titulo, const QString &sufixo) {
        auto *g = new QGroupBox(titulo);
        auto *f = new QFormLayout(g);
        const QByteArray endereco = QByteArray("TX_") + sufixo.toLatin1() + "_ENDERECO";
        const QByteArray numero = QByteArray("NR_") + sufixo.toLatin1() + "_NUMERO";
        campo<DBLineEdit>(f, S("Endereço"), ds, endereco.constData(), "edt" + sufixo + "Endereco");
        campo<DBLineEdit>(f, S("Número"), ds, numero.constData(), "edt" + sufixo + "Numero");
        for (const char *c : {"COMPLEMENTO", "BAIRRO", "CIDADE"}) {
            const QByteArray coluna = QByteArray("TX_") + sufixo.toLatin1() + "_" + c;
            QString rotulo = QString::fromLatin1(c).toLower();
            rotulo[0] = rotulo[0].toUpper();
            campo<DBLineEdit>(f, rotulo, ds, coluna.constData(), "edt" + sufixo + rotulo);
        }
        const QByteArray estado = QByteArray("TX_") + sufixo.toLatin1() + "_ESTADO";
        DBComboBox *uf = opcoes(f, QStringLiteral("Estado"), ds, estado.constData(), Estados(),
                                "cmb" + sufixo + "Estado");
        const QByteArray cep = QByteArray("TX_") + sufixo.toLatin1() + "_CEP";
        auto *edtCepGrupo = campo<DBMaskEdit>(f, QStringLiteral("CEP"), ds, cep.constData(),
                                              "edt" + sufixo + "Cep");
        edtCepGrupo->setEditMask(QStringLiteral("#####-###"));
        const QByteArray contato = QByteArray("TX_") + sufixo.toLatin1() + "_CONTATO";
        campo<DBLineEdit>(f, QStringLiteral("Contato"), ds, contato.constData(), "edt" + sufixo + "Contato");
        auto *igual = new DBCheckBox(S("Igual ao endereço principal"));
        igual->setObjectName("chk" + sufixo + "Principal");
        igual->setValues(QStringLiteral("S"), QStringLiteral("N"));
        igual->setDataSource(ds, QStringLiteral("TP_") + sufixo + QStringLiteral("_PRINCIPAL"));
        f->addRow(igual);
        h->addWidget(g);
        return uf;
    };
    cmbCobEstado = grupo(S(" Cobrança "), QStringLiteral("COB"));
    cmbEntEstado = grupo(QStringLiteral(" Entrega "), QStringLiteral("ENT"));
}

void TcadClientes::montarFinanceiro()
{
    DataSet *ds = &dtmOrvanel->tblClientes;
    tabFinanceiro = new QWidget;
    tabFinanceiro->setObjectName(QStringLiteral("tabFinanceiro"));
    pcClientes->insertTab(3, tabFinanceiro, QStringLiteral("&Financeiro"));
    auto *v = new QVBoxLayout(tabFinanceiro);
    auto *f = new QFormLayout;
    v->addLayout(f);
    wwDBEdit3 = campo<DBCurrencyEdit>(f, S("Limite de Crédito"), ds, "VL_LIMITE", "wwDBEdit3");
    edtDisponivel = campo<DBCurrencyEdit>(f, S("Limite Disponível"), ds, "VL_DISPONIVEL", "edtDisponivel");
    edtDisponivel->setReadOnly(true);
    const std::pair<const char *, const char *> leitura[] = {
        {"VL_COMPRAS_TOTAL", "Total de Compras"}, {"VL_COMPRAS_MEDIO", "Compra Média"}, {"VL_SALDO", "Saldo"},
        {"VL_COMPRAS_ULTIMA", "Última Compra"}};
    for (const auto &[coluna, rotulo] : leitura)
        campo<DBCurrencyEdit>(f, S(rotulo), ds, coluna, coluna)->setReadOnly(true);
    campo<DBDateEdit>(f, QStringLiteral("Data da Compra"), ds, "DT_COMPRA", "edtDataCompra")->setReadOnly(true);
    campo<DBDateEdit>(f, QStringLiteral("Data do Saldo"), ds, "DT_SALDO", "edtDataSaldo")->setReadOnly(true);
    connect(wwDBEdit3, &DBLineEdit::entered, this, [this] {
        m_limiteAntes = dtmOrvanel->tblClientes.fieldByName(QStringLiteral("VL_LIMITE")).value();
    });
    connect(wwDBEdit3, &DBLineEdit::exited, this, guarded([this] { wwDBEdit3Exit(); }));

    gridRecebimentos = grade(tabFinanceiro, &dtmOrvanel->tblClientesRecebimentos,
                             {QStringLiteral("CD_DOCUMENTO"), QStringLiteral("DT_VENCIMENTO"),
                              QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_RECEBIMENTO"),
                              QStringLiteral("VL_RECEBIMENTO"), QStringLiteral("TP_SITUACAO")},
                             {QStringLiteral("Documento"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                              QStringLiteral("Recebimento"), QStringLiteral("Recebido"), S("Situação")},
                             "gridRecebimentos");
    gridRecebimentos->setReadOnly(true);
    v->addWidget(gridRecebimentos, 1);
}

void TcadClientes::montarFaturamento()
{
    DataSet *ds = &dtmOrvanel->tblClientes;
    tabFaturamento = new QWidget;
    tabFaturamento->setObjectName(QStringLiteral("tabFaturamento"));
    pcClientes->insertTab(4, tabFaturamento, QStringLiteral("Faturamento"));
    auto *h = new QHBoxLayout(tabFaturamento);
    auto *f1 = new QFormLayout;
    auto *f2 = new QFormLayout;
    h->addLayout(f1);
    h->addLayout(f2);
    opcoes(f1, QStringLiteral("Venda"), ds, "TP_VENDA", {QStringLiteral("Consumidor\tC"), QStringLiteral("Revenda\tR")},
           "cmbVenda");
    opcoes(f1, QStringLiteral("Beneficiamento"), ds, "TP_BENEFICIAMENTO",
           {QStringLiteral("Total por Nota\tN"), QStringLiteral("Total por Quantidade\tQ")}, "cmbBeneficiamento");
    lista(f1, QStringLiteral("Ponto de Venda"), ds, "ID_PONTOVENDA", &dtmPelmora->tblPontosVenda, "ID_PONTOVENDA",
          "TX_NOME", "cmbPontoVenda");
    lista(f1, QStringLiteral("Forma de Recebimento"), ds, "ID_FORMARECEBIMENTO", &dtmOrvanel->tblFormasRecebimento,
          "ID_FORMARECEBIMENTO", "TX_DESCRICAO", "cmbFormaRecebimento");
    cmbTabela = opcoes(f1, QStringLiteral("Tabela de Preço"), ds, "TP_TABELA", {}, "cmbTabela");
    lista(f1, QStringLiteral("Vendedor"), ds, "ID_VENDEDOR", &dtmPelmora->tblVendedores, "ID_VENDEDOR", "TX_NOME",
          "cmbVendedor");
    lista(f1, QStringLiteral("Prazo de Recebimento"), ds, "ID_PRAZORECEBIMENTO", &dtmOrvanel->tblPrazosRecebimento,
          "ID_PRAZORECEBIMENTO", "TX_DESCRICAO", "cmbPrazoRecebimento");
    lista(f1, QStringLiteral("Centro de Custo"), ds, "ID_CENTROCUSTO", &dtmOrvanel->tblCentrosCusto, "ID_CENTROCUSTO",
          "TX_TITULO", "cmbCentroCusto");
    lista(f2, QStringLiteral("Rota"), ds, "ID_ROTA", &dtmPelmora->tblRotas, "ID_ROTA", "TX_DESCRICAO", "cmbRota");
    campo<DBLineEdit>(f2, S("Código Cidade IBGE"), ds, "CD_CIDADE", "edtCodigoCidade");
    lista(f2, QStringLiteral("CFOP"), ds, "ID_CFOP", &dtmPelmora->tblCFOP, "ID_CFOP", "CD_CFOP", "cmbCFOP");
    lista(f2, QStringLiteral("Conta de Receita"), ds, "ID_CONTA_RECEITA", &dtmOrvanel->tblContasReceitas,
          "ID_PLANOCONTA", "TX_TITULO", "cmbContaReceita");
    lista(f2, QStringLiteral("Conta Corrente"), ds, "ID_CONTA_CREDITO", &dtmOrvanel->tblContasCorrente,
          "ID_PLANOCONTA", "TX_TITULO", "cmbContaCorrente");
    lista(f2, S("Indicação"), ds, "ID_INDICACAO", &dtmPelmora->tblIndicacoes, "ID_INDICACAO", "TX_NOME",
          "cmbIndicacao");
    auto *cobranca = new DBCheckBox(S("Cobrança Mensal"));
    cobranca->setObjectName(QStringLiteral("chkCobranca"));
    cobranca->setValues(QStringLiteral("S"), QStringLiteral("N"));
    cobranca->setDataSource(ds, QStringLiteral("TP_COBRANCA"));
    f2->addRow(cobranca);
    campo<DBLineEdit>(f2, QStringLiteral("Dia Vencimento"), ds, "NR_VENCIMENTO_1", "edtDiaVencimento");
    campo<DBCurrencyEdit>(f2, QStringLiteral("Valor Mensal"), ds, "VL_MENSALIDADE_1", "edtValorMensal");
}

void TcadClientes::montarHistorico()
{
    DataSet *h = &dtmMirelda->tblClientesHistorico;
    tabHistorico = new QWidget;
    tabHistorico->setObjectName(QStringLiteral("tabHistorico"));
    pcClientes->insertTab(5, tabHistorico, S("&Histórico"));
    auto *v = new QVBoxLayout(tabHistorico);
    gridHistorico = grade(tabHistorico, h,
                          {QStringLiteral("DT_HISTORICO"), QStringLiteral("HR_HISTORICO"), QStringLiteral("TX_ACAO"),
                           QStringLiteral("TX_ATENDENTE"), QStringLiteral("TX_CONTATO"), QStringLiteral("TX_SITUACAO"),
                           QStringLiteral("TP_SELECIONADO")},
                          {QStringLiteral("Data"), QStringLiteral("Hora"), S("Ação"), QStringLiteral("Atendente"),
                           QStringLiteral("Contato"), S("Situação"), QStringLiteral("Imp")},
                          "gridHistorico");
    gridHistorico->setCheckColumn(QStringLiteral("TP_SELECIONADO"));
    v->addWidget(gridHistorico, 1);
    auto *f = new QFormLayout;
    v->addLayout(f);
    lista(f, S("Ação"), h, "ID_ACAO", &dtmMirelda->tblAcoes, "ID_ACAO", "TX_DESCRICAO", "cmbAcao");
    edtAtendente = lista(f, QStringLiteral("Atendente"), h, "ID_FUNCIONARIO", &dtmMirelda->tblAtendentes,
                         "ID_FUNCIONARIO", "TX_NOME", "edtAtendente");
    lista(f, S("Situação"), h, "ID_SITUACAO", &dtmMirelda->tblSituacoes, "ID_SITUACAO", "TX_DESCRICAO",
          "cmbSituacaoHistorico");
    campo<DBDateEdit>(f, QStringLiteral("Data"), h, "DT_HISTORICO", "edtDataHistorico");
    campo<DBMemo>(f, S("Observações"), h, "TL_OBSERVACOES", "memHistorico");
    connect(edtAtendente, &DBLookupCombo::entered, this, guarded([this] { edtAtendenteEnter(); }));
    connect(edtAtendente, &DBLookupCombo::exited, this, guarded([this] { edtAtendenteExit(); }));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        if (antes && (antes == gridHistorico || gridHistorico->isAncestorOf(antes))
            && !(agora && (agora == gridHistorico || gridHistorico->isAncestorOf(agora))))
            runGuarded([this] { gridHistoricoExit(); });
    });
}

void TcadClientes::montarProcurar()
{
    auto *v = qobject_cast<QVBoxLayout *>(TabSheet2->layout());
    rdgProcurar = new DBRadioGroup(QStringLiteral(" Procurar por: "));
    rdgProcurar->setObjectName(QStringLiteral("rdgProcurar"));
    rdgProcurar->setItems({QStringLiteral("Nome"), QStringLiteral("Fantasia"), S("Código"), QStringLiteral("CPF"),
                           QStringLiteral("CNPJ")});
    rdgProcurar->setItemIndex(0);
    v->insertWidget(0, rdgProcurar);
    connect(rdgProcurar, &DBRadioGroup::clicked, this, guarded([this] { rdgProcurarClick(); }));

    v->insertLayout(1, MontagemCadastro::letrasProcura(this, botoesLetras, [this](QChar letra) { SpeedButton2Click(letra); }));
    connect(edtProcurar, &QLineEdit::returnPressed, this, [this] { pcClientes->setCurrentIndex(0); });
    connect(pcClientes, &QTabWidget::currentChanged, this, [this] {
        if (pcClientes->currentWidget() == TabSheet2) runGuarded([this] { rdgProcurarClick(); });
    });
}

void TcadClientes::abrirDataSets()
{
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&dtmSistema->tblEmpresa, &dtmSistema->tblRelatorios, &dtmSistema->tblUsuarios})
        if (!d->isActive()) d->open();
    m_sqlPlanoContas = o.tblPlanoContas.sql();
    if (m_sqlPlanoContas != u"SELECT * FROM ORV_PLANOCONTAS") {
        const bool aberto = o.tblPlanoContas.isActive();
        o.tblPlanoContas.close();
        o.tblPlanoContas.setSql(QStringLiteral("SELECT * FROM ORV_PLANOCONTAS"));
        if (aberto) o.tblPlanoContas.open();
    }
    for (DataSet *d : {&o.tblConfiguracao, &o.tblPlanoContas, &o.tblCentrosCusto, &o.tblContasDebito,
                       &o.tblContasCredito, &o.tblContasCorrente, &o.tblContasReceitas, &o.tblContasDespesas,
                       &o.tblPrazosRecebimento, &o.tblFormasRecebimento})
        if (!d->isActive()) d->open();
    TdtmPelmora &p = *dtmPelmora;
    for (DataSet *d : {&p.tblConfiguracao, &p.tblVendedores, &p.tblPontosVenda, &p.tblCFOP, &p.tblRotas,
                       &p.tblIndicacoes})
        if (!d->isActive()) d->open();
    TdtmMirelda &m = *dtmMirelda;
    for (DataSet *d : {&m.tblConfiguracao, &m.tblAtendentes, &m.tblPerfisClientes, &m.tblAcoes, &m.tblSituacoes,
                       &m.tblSegmentos, &m.tblAtividades, &m.tblRegioes, &m.tblPaises, &m.tblEstados, &m.tblCidades,
                       &m.tblBairros})
        if (!d->isActive()) d->open();
    // the client list itself is chosen by FormShow ("Ativos"), which opens
    // its details; the distinct-value lists are read when their combo is
    // first entered, so the window shows its rows at once over many clients
}

void TcadClientes::CarregarListaDistinta(DBComboBox *combo)
{
    if (m_listasCarregadas.contains(combo)) return;
    m_listasCarregadas.insert(combo);
    Connection &c = dtmOrvanel->conexao();
    const std::pair<DBComboBox *, const char *> listas[] = {
        {edtBairro, "TX_BAIRRO"}, {edtCidade, "TX_CIDADE"}, {edtEstado, "TX_ESTADO"}};
    for (const auto &[lista, coluna] : listas) {
        if (lista != combo) continue;
        DataSet q(&c);
        q.setSql(QStringLiteral("SELECT DISTINCT %1, COUNT(*) AS NR_QUANTIDADE FROM ORV_CLIENTES GROUP BY %1 ORDER BY %1")
                     .arg(QLatin1String(coluna)));
        QStringList itens;
        if (q.open())
            for (q.first(); !q.eof(); q.next()) {
                const QString v = q.fieldByName(QLatin1String(coluna)).asString();
                if (!v.isEmpty()) itens << v;
            }
        combo->setItems(itens);
        combo->reload();
    }
}

void TcadClientes::AbrirLista(const QString &classe)
{
    if (!Janelas::Existe(classe)) {
        Dialogs::information(S("Opção em Desenvolvimento"));
        return;
    }
    if (QDialog *j = Janelas::Criar(classe, this)) {
        j->exec();
        // the list may have grown
        for (DataSet *d : {&dtmMirelda->tblPerfisClientes, &dtmMirelda->tblSegmentos, &dtmMirelda->tblAtividades})
            if (d->isActive()) d->refresh();
    }
}

// ---------------------------------------------------------------- show and close

void TcadClientes::FormShow()
{
    TmstCadastro::FormShow();

    const bool automatico = dtmSistema->NumeracaoAutomatica(QStringLiteral("ORV_CLIENTES"));
    edtCodigo->setReadOnly(automatico);
    edtCodigo->setFocusPolicy(automatico ? Qt::NoFocus : Qt::StrongFocus);
    // grey while the numbering fills it; the usual look (white when editable) otherwise
    edtCodigo->setStyleSheet(automatico ? QStringLiteral("background-color: silver;") : QString());

    QStringList tabelas;
    DataSet &cfg = dtmPelmora->tblConfiguracao;
    for (char l = 'A'; l <= 'F'; ++l) {
        const QString nome = QStringLiteral("TX_TABELA_") + QLatin1Char(l);
        const Field *f = cfg.isActive() ? cfg.findField(nome) : nullptr;
        const QString texto = f && !cfg.isEmpty() ? f->asString() : QString();
        if (!texto.isEmpty()) tabelas << texto + u'\t' + QLatin1Char(l);
    }
    cmbTabela->setItems(tabelas);
    cmbTabela->reload();

    const QString modulo = dtmSistema->Modulo;
    pcInformacoes->setTabVisible(pcInformacoes->indexOf(tabEquipamentos), modulo == u"VISTANE");
    pcClientes->setTabVisible(pcClientes->indexOf(tabHistorico), modulo == u"MIRELDA");

    CarregarListasSelecao();
    mnuSelecionarAtivosClick();
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&o.tblClientesContatos, &o.tblClientesComerciais, &o.tblClientesBancos,
                       &o.tblClientesRecebimentos, &dtmMirelda->tblClientesHistorico,
                       &dtmVistane->tblClientesEquipamentos})
        if (!d->isActive()) d->open();

    const QStringList codigos = Direitos::CodigosBotoesCadastro(QStringLiteral("ORV_CLIENTES"));
    QToolButton *botoes[3] = {btnNovo, btnModificar, btnApagar};
    for (int i = 0; i < 3; ++i) {
        m_codigosAcao[i] = codigos.at(i);
        if (!m_codigosAcao[i].isEmpty()) botoes[i]->setVisible(dtmSistema->TemAcesso(m_codigosAcao[i]));
    }
}

void TcadClientes::ConferirAcao(int acao) const
{
    if (!m_codigosAcao[acao].isEmpty() && !Direitos::Permitir(QStringList{m_codigosAcao[acao]})) Abort();
}

void TcadClientes::FormClose()
{
    TmstCadastro::FormClose();
    // the shared datasets as the window found them
    DataSet &cli = dtmOrvanel->tblClientes;
    if (cli.sql() != m_sqlClientes) {
        const bool aberto = cli.isActive();
        cli.close();
        cli.clearParams();
        cli.setSql(m_sqlClientes);
        if (aberto) cli.open();
    }
    DataSet &pc = dtmOrvanel->tblPlanoContas;
    if (pc.sql() != m_sqlPlanoContas) {
        const bool aberto = pc.isActive();
        pc.close();
        pc.setSql(m_sqlPlanoContas);
        if (aberto) pc.open();
    }
    cli.setFilterText(m_filtroClientes);
    cli.setFiltered(m_filtradoClientes);
    dtmOrvanel->ContextoEdicao.clear();
}

// ---------------------------------------------------------------- pages and record

bool TcadClientes::PaginasHabilitadas() const
{
    return m_paginasHabilitadas;
}

void TcadClientes::HabilitarPaginas(bool sim)
{
    m_paginasHabilitadas = sim;
    for (QWidget *w : {static_cast<QWidget *>(grpCabecalho), TabSheet1, tabInformacoes, tabEnderecos, tabFinanceiro,
                       tabHistorico})
        w->setEnabled(sim);
}

void TcadClientes::dtsDBDataChange()
{
    TmstCadastro::dtsDBDataChange();
    DataSet *ds = dtsDB();
    if (!ds || !ds->isActive()) return;
    const QString tipo = ds->fieldByName(QStringLiteral("TP_CLIENTE")).asString() == u"F" ? QStringLiteral("F")
                                                                                         : QStringLiteral("J");
    if (tipo != m_tipoLigado) {
        m_tipoLigado = tipo;
        MontagemCadastro::ligarTipoPessoa(ds, tipo == u"F", lblNome, lblDocumento, lblCiIe, lblData, edtDocumento, edtCiIe,
                                          edtData);
    }
    btnEmail->setEnabled(!ds->fieldByName(QStringLiteral("TX_EMAIL")).asString().isEmpty());
    DataSet &h = dtmMirelda->tblClientesHistorico;
    if (h.isActive() && !h.isEditing()) h.last();
}

void TcadClientes::btnNovoClick()
{
    ConferirAcao(0);
    TmstCadastro::btnNovoClick();
    HabilitarPaginas(true);
    bool ok = false;
    QString documento =
        Dialogs::inputText(QStringLiteral("Novo Cliente"), S("Digite sem pontos e traços o CNPJ ou CPF"), {}, &ok);
    // the digits (and the letters of an alphanumeric CNPJ) whatever the
    // punctuation typed with them: "529.982.247-25" is the CPF 52998224725
    documento = ok ? documento.toUpper() : QString();
    documento.removeIf([](QChar ch) { return !(ch.isDigit() || (ch >= u'A' && ch <= u'Z')); });
    DataSet &ds = dtmOrvanel->tblClientes;
    Connection &c = dtmOrvanel->conexao();

    auto recusar = [this](const QString &texto) {
        Dialogs::warning(texto);
        HabilitarPaginas(false);
        Abort();
    };
    if (!documento.isEmpty() && documento.size() != 11 && documento.size() != 14)
        recusar(S("Documento inválido. Digite sem pontos e traços."));

    QString coluna, formatado, tipo;
    if (documento.size() == 14) {
        coluna = QStringLiteral("TX_CNPJ");
        formatado = FormatarCNPJ(documento);
        tipo = QStringLiteral("J");
    } else if (documento.size() == 11) {
        coluna = QStringLiteral("TX_CPF");
        formatado = FormatarCPF(documento);
        tipo = QStringLiteral("F");
    }
    if (!coluna.isEmpty()) {
        const QVariant existe =
            c.scalar(QStringLiteral("SELECT FIRST 1 1 FROM ORV_CLIENTES WHERE %1 = ?").arg(coluna), {formatado});
        if (existe.isValid() && !existe.isNull()) recusar(QStringLiteral("Este cliente já está cadastrado"));
        const bool valido = tipo == u"J" ? ValidarCNPJ(formatado) : ValidarCPF(formatado);
        if (!valido) recusar(tipo == u"J" ? S("CNPJ Inválido") : S("CPF Inválido"));
    }
    if (!ds.append()) {
        HabilitarPaginas(false);
        Abort();
    }
    if (!coluna.isEmpty()) {
        ds.fieldByName(coluna).setValue(formatado);
        ds.fieldByName(QStringLiteral("TP_CLIENTE")).setValue(tipo);
    }
    pcClientes->setCurrentWidget(TabSheet1);
    edtNome->setFocus();
    Abort();
}

void TcadClientes::btnModificarClick()
{
    ConferirAcao(1);
    TmstCadastro::btnModificarClick();
    HabilitarPaginas(true);
    edtNome->setFocus();
}

void TcadClientes::btnConfirmarClick()
{
    TmstCadastro::btnConfirmarClick();
    DataSet &ds = dtmOrvanel->tblClientes;
    if (ds.fieldByName(QStringLiteral("TX_NOME")).asString().trimmed().isEmpty()) {
        Dialogs::warning(S("Não é possível cadastrar um cliente sem o NOME"));
        edtNome->setFocus();
        Abort();
    }
    for (const char *c : {"TX_ENDERECO", "TX_BAIRRO", "TX_CIDADE", "TX_ESTADO", "TX_CEP"})
        if (ds.fieldByName(QLatin1String(c)).asString().trimmed().isEmpty()) {
            Dialogs::warning(S("ATENÇÃO: existem campos principais em branco, clique OK para prosseguir."));
            break;
        }
    // the pages are disabled once the post has gone through (actionDone)
}

void TcadClientes::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
    HabilitarPaginas(false);
}

void TcadClientes::btnApagarClick()
{
    ConferirAcao(2);
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblClientes;
    if (!ds.isActive() || ds.isEmpty()) Abort();
    // its chart row goes with it: the chart's own right to delete too
    if (!ds.fieldByName(QStringLiteral("ID_PLANOCONTA")).isNull()
        && !Direitos::PermitirCadastro(QStringLiteral("ORV_PLANOCONTAS"), Direitos::Operacao::Apagar))
        Abort();
    if (!Dialogs::confirm(S("Todos dados desse CLIENTE serão apagados. Confirma?"))) Abort();

    const QVariant id = ds.fieldByName(QStringLiteral("ID_CLIENTE")).value();
    const QVariant conta = ds.fieldByName(QStringLiteral("ID_PLANOCONTA")).value();

    // children, the client and its chart row go together or not at all; a
    // client that other rows point at is refused through the error handler,
    // as the database's own integrity rule refuses it
    Connection &c = dtmOrvanel->conexao();
    bool ok = c.beginTransaction();
    ok = ok && !Referencias::recusarSeReferenciado(c, QStringLiteral("ORV_CLIENTES"), id, conta);
    for (const char *tabela : {"ORV_CLIENTES_CONTATOS", "ORV_CLIENTES_COMERCIAIS", "ORV_CLIENTES_BANCOS",
                               "CRM_CLIENTES_HISTORICO"})
        ok = ok && c.exec(QStringLiteral("DELETE FROM %1 WHERE ID_CLIENTE = ?").arg(QLatin1String(tabela)), {id});
    ok = ok && ds.deleteRecord();
    ok = ok && c.exec(QStringLiteral("DELETE FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"), {conta});
    if (ok) ok = c.commit();
    if (!ok) {
        if (c.inTransaction()) c.rollback();
        ds.refresh();
        ds.locate(QStringLiteral("ID_CLIENTE"), id);
        Dialogs::warning(S(TextoReferenciado));
    }
    for (DataSet *d : {&dtmOrvanel->tblClientesContatos, &dtmOrvanel->tblClientesComerciais,
                       &dtmOrvanel->tblClientesBancos, &dtmMirelda->tblClientesHistorico})
        if (d->isActive()) d->refresh();
    Abort();
}

// ---------------------------------------------------------------- field checks

void TcadClientes::edtDocumentoExit()
{
    DataSet &ds = dtmOrvanel->tblClientes;
    const QString tipo = ds.fieldByName(QStringLiteral("TP_CLIENTE")).asString();
    if (tipo == u"F") {
        const QString cpf = ds.fieldByName(QStringLiteral("TX_CPF")).asString();
        if (!cpf.isEmpty() && !ValidarCPF(FormatarCPF(cpf))) {
            Dialogs::warning(S("CPF Inválido"));
            edtDocumento->setFocus();
        }
    } else if (tipo == u"J") {
        const QString cnpj = ds.fieldByName(QStringLiteral("TX_CNPJ")).asString();
        if (!cnpj.isEmpty() && !ValidarCNPJ(FormatarCNPJ(cnpj))) {
            Dialogs::warning(S("CNPJ Inválido"));
            edtDocumento->setFocus();
        }
    }
}

void TcadClientes::edtCiIeExit()
{
    DataSet &ds = dtmOrvanel->tblClientes;
    if (ds.fieldByName(QStringLiteral("TP_CLIENTE")).asString() != u"J") return;
    const QString ie = ds.fieldByName(QStringLiteral("TX_IE")).asString();
    if (ie.isEmpty()) return;
    if (!ValidarInscricaoEstadual(ds.fieldByName(QStringLiteral("TX_ESTADO")).asString(), ie))
        Dialogs::warning(S("Inscrição Estadual Inválida"));
}

void TcadClientes::edtEstadoExit()
{
    const QString uf = dtmOrvanel->tblClientes.fieldByName(QStringLiteral("TX_ESTADO")).asString();
    if (!uf.isEmpty() && !ValidarUF(uf)) {
        Dialogs::warning(S("Estado Inválido"));
        edtEstado->setFocus();
    }
}

void TcadClientes::edtCidadeExit()
{
    // the typed city is looked up by name: state and IBGE code come only from
    // a single match
    DataSet &ds = dtmOrvanel->tblClientes;
    const QString cidade = ds.fieldByName(QStringLiteral("TX_CIDADE")).asString().trimmed();
    if (cidade.isEmpty()) return;
    const bool semEstado = ds.fieldByName(QStringLiteral("TX_ESTADO")).asString().isEmpty();
    const bool semCodigo = ds.fieldByName(QStringLiteral("CD_CIDADE")).asString().isEmpty();
    if (!semEstado && !semCodigo) return;
    DataSet q(&dtmOrvanel->conexao());
    q.setSql(QStringLiteral("SELECT FIRST 2 TX_ESTADO, CD_IBGE FROM CRM_CIDADES "
                            "WHERE TX_NOME COLLATE UNICODE_CI_AI = :NOME"));
    q.setParam(QStringLiteral("NOME"), cidade);
    if (!q.open() || q.recordCount() != 1) return;
    const QString uf = q.fieldByName(QStringLiteral("TX_ESTADO")).asString();
    const QString ibge = q.fieldByName(QStringLiteral("CD_IBGE")).asString();
    if (semEstado && !uf.isEmpty()) ds.fieldByName(QStringLiteral("TX_ESTADO")).setValue(uf);
    if (semCodigo && !ibge.isEmpty()) ds.fieldByName(QStringLiteral("CD_CIDADE")).setValue(ibge);
}

void TcadClientes::avisarDuplicidade(const char *coluna, const QString &texto, const QString &mensagem)
{
    DataSet &ds = dtmOrvanel->tblClientes;
    if (ds.state() != DataSetState::Insert || texto.isEmpty()) return;
    DataSet q(&dtmOrvanel->conexao());
    // a prefix search taken literally (% and _ are plain characters), which
    // the accent-blind index of the column answers
    q.setSql(QStringLiteral("SELECT FIRST 1 CD_CLIENTE, %1 FROM ORV_CLIENTES WHERE (%1 COLLATE UNICODE_CI_AI) "
                            "STARTING WITH :TEXTO")
                 .arg(QLatin1String(coluna)));
    q.setParam(QStringLiteral("TEXTO"), texto);
    if (q.open() && !q.isEmpty()) Dialogs::warning(mensagem + q.fieldByName(QLatin1String(coluna)).asString());
}

void TcadClientes::edtNomeExit()
{
    avisarDuplicidade("TX_NOME", dtmOrvanel->tblClientes.fieldByName(QStringLiteral("TX_NOME")).asString(),
                      QStringLiteral("Nome em DUPLICIDADE: "));
}

void TcadClientes::edtFantasiaExit()
{
    avisarDuplicidade("TX_FANTASIA", dtmOrvanel->tblClientes.fieldByName(QStringLiteral("TX_FANTASIA")).asString(),
                      QStringLiteral("Nome Fantasia em DUPLICIDADE: "));
}

// ---------------------------------------------------------------- values not in a list

bool TcadClientes::acrescentarGeografia(DataSet &tabela, const QString &texto, DBComboBox *combo)
{
    const QString nome = texto.trimmed();
    if (nome.isEmpty()) return true;
    // only a name the table does not have yet becomes a row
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
    if (combo) combo->addItem(nome, nome);
    return true;
}

bool TcadClientes::edtBairroNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblBairros, texto, edtBairro);
}

bool TcadClientes::edtCidadeNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblCidades, texto, edtCidade);
}

bool TcadClientes::edtEstadoNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblEstados, texto, edtEstado);
}

bool TcadClientes::edtPaisNotInList(const QString &texto)
{
    return acrescentarGeografia(dtmMirelda->tblPaises, texto, nullptr);
}

// ---------------------------------------------------------------- postal code

void TcadClientes::mnuBuscarpeloCEPClick()
{
    // the address found is written into the client: a change of the record
    if (!dtmOrvanel->tblClientes.isEditing()) ConferirAcao(1);
    bool ok = false;
    const QString texto = Dialogs::inputText(QStringLiteral("Busca de CEP"), S("Informe o CEP (somente números)"),
                                             {}, &ok);
    if (!ok) return;
    const QString cep = SomenteNumeros(texto);
    if (cep.size() != 8) {
        Dialogs::warning(S("CEP inválido"));
        return;
    }
    m_cep->BuscarPorCep(cep);
}

void TcadClientes::ACBrCEPBuscaEfetuada()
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
    DataSet &ds = dtmOrvanel->tblClientes;
    if (!ds.isEditing() && !ds.edit()) return;
    const std::pair<const char *, QString> valores[] = {
        {"TX_CEP", e.CEP},         {"TX_ENDERECO", e.Logradouro}, {"TX_COMPLEMENTO", e.Complemento},
        {"TX_BAIRRO", e.Bairro},   {"TX_CIDADE", e.Municipio},    {"TX_ESTADO", e.UF},
        {"CD_CIDADE", e.IBGE_Municipio}};
    // each field cut to its own column; the others keep what they hold
    for (const auto &[coluna, valor] : valores) {
        Field &campo = ds.fieldByName(QLatin1String(coluna));
        const QString limpo = BuscaCep::TextoSeguro(valor);
        campo.setValue(campo.isText() && campo.size() > 0 ? limpo.left(campo.size()) : limpo);
    }
    btnModificarClick();
    if (pcClientes->currentWidget() == TabSheet1) edtNumero->setFocus();
}

// ---------------------------------------------------------------- search page and letters

void TcadClientes::SpeedButton2Click(QChar letra)
{
    RecusarSePendente();
    dtmOrvanel->tblClientes.locate(QStringLiteral("TX_NOME"), QString(letra),
                                   LocateCaseInsensitive | LocatePartialKey);
}

void TcadClientes::rdgProcurarClick()
{
    static const char *const ordens[] = {"TX_NOME", "TX_FANTASIA", "CD_CLIENTE", "TX_NOME", "TX_NOME"};
    static const char *const campos[] = {"TX_NOME", "TX_FANTASIA", "CD_CLIENTE", "TX_CPF", "TX_CNPJ"};
    const int i = std::clamp(rdgProcurar->itemIndex(), 0, 4);
    if (!EdicaoPendente()) dtmOrvanel->OrdenarClientes(QLatin1String(ordens[i]));
    edtProcurar->setSearchField(QLatin1String(campos[i]));
    edtProcurar->setFocus();
}

// ---------------------------------------------------------------- mail

void TcadClientes::enviarEmail(const QString &endereco)
{
    if (endereco.trimmed().isEmpty()) return;
    DesktopMail::Message m;
    m.address = endereco.trimmed();
    const int r = DesktopMail::send(m);
    if (r != DesktopMail::Success && r != DesktopMail::UserAbort)
        Dialogs::error(QStringLiteral("Ocorreu um erro inesperado! (%1)").arg(r));
}

void TcadClientes::btnEmailClick()
{
    enviarEmail(dtmOrvanel->tblClientes.fieldByName(QStringLiteral("TX_EMAIL")).asString());
}

void TcadClientes::SpeedButton1Click()
{
    DataSet &ct = dtmOrvanel->tblClientesContatos;
    if (ct.isActive() && !ct.isEmpty()) enviarEmail(ct.fieldByName(QStringLiteral("TX_EMAIL")).asString());
}

// ---------------------------------------------------------------- credit and history

void TcadClientes::wwDBEdit3Exit()
{
    DataSet &ds = dtmOrvanel->tblClientes;
    const Field &limite = ds.fieldByName(QStringLiteral("VL_LIMITE"));
    const QVariant antes = ds.isEditing() ? limite.oldValue() : m_limiteAntes;
    if (ds.isEditing() && limite.asFloat() != antes.toDouble()) dtmPelmora->ResumoCreditoCliente();
    QPalette p = edtDisponivel->palette();
    p.setColor(QPalette::Text, limite.asFloat() < 0 ? Qt::red : palette().color(QPalette::Text));
    edtDisponivel->setPalette(p);
}

void TcadClientes::gridHistoricoExit()
{
    MontagemCadastro::limparHistorico(dtmMirelda->tblClientesHistorico);
}

void TcadClientes::edtAtendenteEnter()
{
    DataSet &a = dtmMirelda->tblAtendentes;
    a.setFilterText(QStringLiteral("TP_SITUACAO = 'A'"));
    a.setFiltered(true);
}

void TcadClientes::edtAtendenteExit()
{
    dtmMirelda->tblAtendentes.setFiltered(false);
}

// ---------------------------------------------------------------- listing

void TcadClientes::marcarSelecao(QAction *item)
{
    for (QAction *a : {mnuSelecionarAtivos, mnuSelecionarInativos, mnuSelecionarBloqueados, mnuSelecionarEmail})
        a->setChecked(a == item);
}

void TcadClientes::Listar(const QString &situacao, QAction *item, const QString &texto)
{
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblClientes;
    ds.setFiltered(false);
    ds.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE TP_SITUACAO = :SITUACAO ORDER BY TX_NOME"));
    ds.clearParams();   // a selection may have left its own
    ds.setParam(QStringLiteral("SITUACAO"), situacao);
    // the bound controls follow once, when the new listing is open
    ds.disableControls();
    ds.close();
    ds.open();
    ds.enableControls();
    marcarSelecao(item);
    stbStatus->setPanelText(5, texto);
}

void TcadClientes::mnuSelecionarAtivosClick()
{
    Listar(QStringLiteral("A"), mnuSelecionarAtivos, QStringLiteral("Ativos"));
}

void TcadClientes::mnuSelecionarInativosClick()
{
    Listar(QStringLiteral("I"), mnuSelecionarInativos, QStringLiteral("Inativos"));
}

void TcadClientes::mnuSelecionarBloqueadosClick()
{
    Listar(QStringLiteral("B"), mnuSelecionarBloqueados, QStringLiteral("Bloqueados"));
}

void TcadClientes::mnuSelecionarEmailClick()
{
    RecusarSePendente();
    DataSet &ds = dtmOrvanel->tblClientes;
    ds.setFilterText(QStringLiteral("(TX_EMAIL = '') OR (TX_EMAIL IS NULL)"));
    ds.setFiltered(true);
    marcarSelecao(mnuSelecionarEmail);
    stbStatus->setPanelText(5, QStringLiteral("Sem E-Mail"));
}
