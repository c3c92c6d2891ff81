#include "frmOrvanel.h"
#include "Janelas.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "frmSplash.h"
#include "os/OutsideProgram.h"
#include "settings/IniFile.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"
#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

TfrmOrvanel *frmOrvanel = nullptr;

namespace {
const QString OpcaoEmDesenvolvimento = QStringLiteral("Opção em Desenvolvimento");
const QString FiltroAtivas = QStringLiteral("TP_SITUACAO = 'A'");

// As listas de contas que os inícios de dia, de cheques e da conciliação
// percorrem são lidas de novo quando já estavam abertas: uma conta criada
// por outro computador entra na escolha.
bool abrirOuLer(DataSet &ds)
{
    return ds.isActive() ? ds.refresh() : ds.open();
}

void removerFiltro(DataSet &ds)
{
    ds.setFiltered(false);
    ds.setFilterText(QString());
}
}

// ---- fundo ------------------------------------------------------------------------

ImagemFundo::ImagemFundo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgFundo"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void ImagemFundo::setPixmap(const QPixmap &figura)
{
    m_figura = figura;
    update();
}

void ImagemFundo::paintEvent(QPaintEvent *)
{
    if (m_figura.isNull()) return;
    QPainter g(this);
    QSize tamanho = m_figura.size();
    if (tamanho.width() > width() || tamanho.height() > height()) tamanho.scale(size(), Qt::KeepAspectRatio);
    const QRect alvo(QPoint((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2), tamanho);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawPixmap(alvo, m_figura);
}

// ---- janela ------------------------------------------------------------------------

TfrmOrvanel::TfrmOrvanel(QWidget *parent) : QMainWindow(parent)
{
    if (!frmOrvanel) frmOrvanel = this;
    setObjectName(QStringLiteral("frmOrvanel"));
    setWindowTitle(QStringLiteral("Orvanel"));
    setWindowIcon(QIcon(TfrmSplash::Figura(QSize(64, 64)).copy(0, 0, 64, 64)));
    resize(1024, 700);

    imgFundo = new ImagemFundo(this);
    setCentralWidget(imgFundo);

    stbStatus = new StatusBar(this);
    stbStatus->setObjectName(QStringLiteral("StatusBar"));
    stbStatus->setPanelCount(2);
    stbStatus->setPanelWidth(0, 150);
    setStatusBar(stbStatus);

    tmrLogin = new QTimer(this);
    tmrLogin->setObjectName(QStringLiteral("tmrLogin"));
    tmrLogin->setInterval(1);
    tmrLogin->setSingleShot(true);
    connect(tmrLogin, &QTimer::timeout, this, &TfrmOrvanel::tmrLoginTimer);

    criarMenu();
    criarAtalhos();
    FormCreate();
}

TfrmOrvanel::~TfrmOrvanel()
{
    if (frmOrvanel == this) frmOrvanel = nullptr;
}

QAction *TfrmOrvanel::Item(const QString &nome) const
{
    for (const ItemMenu &i : m_itens)
        if (i.acao->objectName() == nome) return i.acao;
    return nullptr;
}

bool TfrmOrvanel::AtalhoVisivel(QToolButton *botao) const
{
    const QAction *a = m_acaoDoBotao.value(botao);
    return a && a->isVisible();
}

QMenu *TfrmOrvanel::menuDeCima(const char *nome, const QString &titulo, const char *codigo, bool visivel)
{
    QMenu *m = menuBar()->addMenu(titulo);
    m->setObjectName(QString::fromLatin1(nome));
    m->menuAction()->setObjectName(QString::fromLatin1(nome));
    m->menuAction()->setVisible(visivel);
    m_itens.append({m->menuAction(), QString::fromLatin1(codigo), visivel, nullptr, false});
    return m;
}

QAction *TfrmOrvanel::item(QMenu *menu, const char *nome, const QString &titulo, const char *codigo, bool visivel,
                           std::function<void()> acao)
{
    QAction *a = menu->addAction(titulo);
    a->setObjectName(QString::fromLatin1(nome));
    a->setVisible(visivel);
    const bool temAcao = bool(acao);
    if (acao) connect(a, &QAction::triggered, this, [acao = std::move(acao)] { acao(); });
    m_itens.append({a, QString::fromLatin1(codigo), visivel, menu, temAcao});
    return a;
}

void TfrmOrvanel::criarMenu()
{
    auto abrir = [this](const char *classe) {
        return [this, classe] { AbrirJanela(QString::fromLatin1(classe)); };
    };
    auto mostrar = [this](const char *classe) {
        return [this, classe] { AbrirJanela(QString::fromLatin1(classe), false); };
    };
    const std::function<void()> nada;

    QMenu *m = mnuCadastro = menuDeCima("mnuCadastro", QStringLiteral("Cadastro"), "ORV.01", true);
    item(m, "mnuPlanoContas", QStringLiteral("&Plano de Contas"), "ORV.01.01", true, [this] { mnuPlanoContasClick(); });
    item(m, "mnuCentrosCusto", QStringLiteral("&Centros de Custo"), "ORV.01.02", true, abrir("TcadCentrosCusto"));
    item(m, "mnuContasCaixa", QStringLiteral("Contas de Caixa"), "ORV.01.03", true, abrir("TcadContasCaixa"));
    item(m, "mnuContasBancarias", QStringLiteral("Contas &Bancárias"), "ORV.01.04", true, abrir("TcadContasBancarias"));
    m->addSeparator();
    item(m, "mnuClientes", QStringLiteral("Clientes"), "ORV.01.05", true, abrir("TcadClientes"));
    item(m, "mnuFornecedores", QStringLiteral("&Fornecedores"), "ORV.01.06", true, abrir("TcadFornecedores"));
    m->addSeparator();
    item(m, "mnuFormasRecebimento", QStringLiteral("Formas de Recebimento"), "ORV.01.11", true,
         abrir("TcadFormasRecebimento"));
    item(m, "mnuPrazosRecebimento", QStringLiteral("Prazos de Recebimento"), "ORV.01.13", true,
         abrir("TcadPrazosRecebimento"));
    item(m, "mnuTiposRecebimento", QStringLiteral("Tipos de Recebimento"), "ORV.01.12", true,
         abrir("TcadTiposRecebimento"));
    m->addSeparator();
    item(m, "mnuFormasPagamento", QStringLiteral("Formas de Pagamento"), "ORV.01.08", true, abrir("TcadFormasPagamento"));
    item(m, "mnuPrazosPagamento", QStringLiteral("Prazos de Pagamento"), "ORV.01.10", true, abrir("TcadPrazosPagamento"));
    item(m, "mnuTiposPagamento", QStringLiteral("Tipos de Pagamento"), "ORV.01.09", true, abrir("TcadTiposPagamento"));
    m->addSeparator();
    item(m, "mnuIndices", QStringLiteral("Índices de Reajuste"), "", true, abrir("TcadIndices"));
    item(m, "mnuFinanciamentos", QStringLiteral("Índices de Financiamento"), "", false, abrir("TcadFinanciamentos"));
    item(m, "mnuAlineas", QStringLiteral("Alíneas Bancárias"), "", false, abrir("TcadAlineas"));
    item(m, "mnuTiposDocumentos", QStringLiteral("Tipos de Documentos"), "ORV.01.14", true, abrir("TcadTiposDocumentos"));
    item(m, "mnuMensagens", QStringLiteral("&Mensagens de Cobrança"), "ORV.01.16", true, abrir("TcadMensagens"));
    m->addSeparator();
    item(m, "mnuConfiguracao", QStringLiteral("Configuração"), "ORV.01.70", true, abrir("TcadConfiguracao"));
    m->addSeparator();
    item(m, "mnuLogoff", QStringLiteral("Efetuar Logoff"), "", true, [this] { mnuLogoffClick(); });
    item(m, "mnuSair", QStringLiteral("&Sair"), "", true, [this] { mnuSairClick(); });

    m = mnuMovimento = menuDeCima("mnuMovimento", QStringLiteral("&Movimento"), "ORV.02", true);
    item(m, "mnuContratosClientes", QStringLiteral("Contratos com Clientes"), "ORV.02.01", false,
         abrir("TmovContratosClientes"));
    item(m, "mnuContratosFornecedores", QStringLiteral("Contratos com Fornecedores"), "", false, nada);
    item(m, "mnuOrcamentoAnual", QStringLiteral("Orçamento Anual"), "", false, nada);
    m->addSeparator();
    item(m, "mnuRecebimentos", QStringLiteral("&Recebimentos"), "ORV.02.21", true, abrir("TmovRecebimentos"));
    item(m, "mnuPagamentos", QStringLiteral("&Pagamentos"), "ORV.02.20", true, abrir("TmovPagamentos"));
    m->addSeparator();
    item(m, "mnuConferenciaRecebimentos", QStringLiteral("Conferência de Recebimentos"), "ORV.02.08", true,
         mostrar("TmovConferenciaRecebimentos"));
    item(m, "mnuConferenciaPagamentos", QStringLiteral("Conferência de Pagamentos"), "ORV.02.07", true,
         mostrar("TmovConferenciaPagamentos"));
    item(m, "mnuLiberacaoPagamentos", QStringLiteral("Liberação de Pagamentos"), "ORV.02.09", true,
         mostrar("TmovLiberacaoPagamentos"));
    item(m, "mnuPlanejamentoPagamentos", QStringLiteral("Planejamento de Pagamentos"), "", false,
         mostrar("TmovPlanejamentoPagamentos"));
    m->addSeparator();
    item(m, "mnuCaixa", QStringLiteral("Movimento de Caixa"), "ORV.01.30", true, [this] { mnuCaixaClick(); });
    item(m, "mnuBancario", QStringLiteral("Movimento Bancário"), "ORV.01.31", true, [this] { mnuBancarioClick(); });
    item(m, "mnuConciliacao", QStringLiteral("Conciliação Bancária"), "", true, [this] { mnuConciliacaoClick(); });
    item(m, "mnuCheques", QStringLiteral("Emissão de Cheques"), "ORV.01.40", true, [this] { mnuChequesClick(); });
    m->addSeparator();
    item(m, "mnuLancamentoRecebimentos", QStringLiteral("Lançamento de Recebimentos"), "", true,
         abrir("TmovLancamentoRecebimentos"));
    item(m, "mnuBaixaManual", QStringLiteral("Baixa de Recebimentos por Documento"), "ORV.01.51", false,
         abrir("TmovBaixaManual"));
    item(m, "mnuRecebimentosBaixa", QStringLiteral("Baixa de Recebimentos Manual"), "", false,
         abrir("TmovRecebimentosBaixa"));

    m = mnuCobranca = menuDeCima("mnuCobranca", QStringLiteral("Cobrança"), "", true);
    item(m, "mnuCobrancaImpressao", QStringLiteral("Impressão de Boletos"), "ORV.01.50", true,
         [this] { mnuCobrancaImpressaoClick(); });
    item(m, "mnuCobrancaRetorno", QStringLiteral("Leitura de Arquivo de Retorno"), "ORV.01.52", true,
         abrir("TfrmCobrancaRetorno"));
    item(m, "mnuCobrancaRemessa", QStringLiteral("Geração do Arquivo de Remessa"), "", true,
         abrir("TfrmCobrancaRemessa"));
    item(m, "mnuCobrancaRejeitados", QStringLiteral("Remanejar Títulos Rejeitados"), "", true,
         abrir("TfrmCobrancaRejeitados"));
    item(m, "mnuCobrancaIntegridade", QStringLiteral("Verificar Integridade dos Sacados"), "", false,
         [this] { mnuCobrancaIntegridadeClick(); });
    m->addSeparator();
    item(m, "mnuCobrancaFaturamento", QStringLiteral("Faturamento"), "", true, abrir("TfrmCobrancaFaturamento"));
    item(m, "mnuCobrancaInternet", QStringLiteral("Integrar Cobrança com Internet"), "", false, nada);
    item(m, "mnuDispararEmails", QStringLiteral("Disparar Emails Cobrança"), "", true, nada);
    item(m, "mnuEnviarBoletos", QStringLiteral("Enviar Boletos por Email"), "", true, abrir("TmovEnviarRectoEmail"));
    m->addSeparator();
    item(m, "mnuRelatorioCobranca", QStringLiteral("Relatório de Cobrança"), "", true, abrir("TrelCobranca"));
    item(m, "mnuCobrancaTelefonica", QStringLiteral("Cobrança Telefônica"), "", true,
         [this] { mnuCobrancaTelefonicaClick(); });

    m = mnuRelatorios = menuDeCima("mnuRelatorios", QStringLiteral("Relatórios"), "ORV.05", true);
    item(m, "mnuRelRecebimentos", QStringLiteral("&Recebimentos"), "ORV.05.02", true, abrir("TrelRecebimentos"));
    item(m, "mnuRelPagamentos", QStringLiteral("Pa&gamentos"), "ORV.05.01", true, abrir("TrelPagamentos"));
    item(m, "mnuRelTransferencias", QStringLiteral("Transferências"), "", true, abrir("TrelTransferencias"));
    item(m, "mnuRelRecebimentosCheques", QStringLiteral("Recebimentos em Cheques"), "", true,
         abrir("TrelRecebimentosCheques"));
    item(m, "mnuRelCheques", QStringLiteral("Emissão de C&heques"), "ORV.05.03", true, abrir("TrelCheques"));
    m->addSeparator();
    item(m, "mnuRelMovimentoDiario", QStringLiteral("Movimento Diário"), "ORV.05.10", true,
         abrir("TrelMovimentoDiario"));
    item(m, "mnuRelAnaliseFinanceira", QStringLiteral("Análise Financeira"), "", true, abrir("TrelAnaliseFinanceira"));
    item(m, "mnuRelFluxoCaixa", QStringLiteral("Fluxo de Caixa"), "ORV.05.20", true, abrir("TrelFluxoCaixa"));
    item(m, "mnuRelDemonstrativo", QStringLiteral("Demonstrativo de Resultados"), "ORV.05.11", true,
         [this] { mnuRelDemonstrativoClick(); });
    item(m, "mnuRelPrestacaoContas", QStringLiteral("Prestação de Contas"), "", true,
         [this] { mnuRelPrestacaoContasClick(); });

    m = mnuFerramentas = menuDeCima("mnuFerramentas", QStringLiteral("Ferramentas"), "", false);
    item(m, "mnuConciliarRecebimentos", QStringLiteral("Conciliar Recebimentos Baixados"), "", true,
         [this] { mnuConciliarRecebimentosClick(); });

    m = mnuIntegracao = menuDeCima("mnuIntegracao", QStringLiteral("Integração"), "", true);
    item(m, "mnuAlterdata", QStringLiteral("Exportar para Alterdata"), "", true, abrir("TfrmAlterdataWContExportar"));
    item(m, "mnuImportarCobranca", QStringLiteral("Importar de Cobrança"), "", true, mostrar("TfrmImportarCobranca"));

    m = mnuAjuda = menuDeCima("mnuAjuda", QStringLiteral("Ajuda"), "", true);
    item(m, "mnuSuporteRemoto", QStringLiteral("Suporte Remoto"), "", true, [this] { mnuSuporteRemotoClick(); });
    item(m, "mnuSobre", QStringLiteral("Sobre"), "", true, [this] { mnuSobreClick(); });
}

QToolButton *TfrmOrvanel::atalho(const char *nome, const QString &titulo, const char *nomeItem, int icone)
{
    auto *b = new QToolButton(Toolbar971);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(titulo);
    b->setToolTip(titulo);
    b->setFixedSize(81, 70);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icone)));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    QFont f = b->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    b->setFont(f);
    QAction *doItem = Item(QString::fromLatin1(nomeItem));
    connect(b, &QToolButton::clicked, this, [doItem] { doItem->trigger(); });
    m_acaoDoBotao.insert(b, Toolbar971->addWidget(b));
    m_atalhos.append({b, doItem});
    return b;
}

void TfrmOrvanel::criarAtalhos()
{
    Toolbar971 = new QToolBar(this);
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    Toolbar971->setMovable(false);
    Toolbar971->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, Toolbar971);
    btnClientes = atalho("btnClientes", QStringLiteral("Clientes"), "mnuClientes", QStyle::SP_DirHomeIcon);
    btnFornecedores = atalho("btnFornecedores", QStringLiteral("Fornecedores"), "mnuFornecedores", QStyle::SP_DriveNetIcon);
    Toolbar971->addSeparator();
    btnRecebimentos = atalho("btnRecebimentos", QStringLiteral("Recebimentos"), "mnuRecebimentos", QStyle::SP_ArrowDown);
    btnPagamentos = atalho("btnPagamentos", QStringLiteral("Pagamentos"), "mnuPagamentos", QStyle::SP_ArrowUp);
    Toolbar971->addSeparator();
    btnBancario = atalho("btnBancario", QStringLiteral("Movimento Bancário"), "mnuBancario", QStyle::SP_ComputerIcon);
    btnCaixa = atalho("btnCaixa", QStringLiteral("Movimento de Caixa"), "mnuCaixa", QStyle::SP_DriveHDIcon);
    Toolbar971->addSeparator();
    btnCheques = atalho("btnCheques", QStringLiteral("Emissão de Cheques"), "mnuCheques", QStyle::SP_FileDialogDetailedView);
    // os títulos longos quebram em duas linhas no botão
    btnBancario->setText(QStringLiteral("Movimento\nBancário"));
    btnCaixa->setText(QStringLiteral("Movimento\nde Caixa"));
    btnCheques->setText(QStringLiteral("Emissão de\nCheques"));
}

// ---- criação, exibição e fechamento ---------------------------------------------------

void TfrmOrvanel::FormCreate()
{
    if (!dtmSistema) return;
    dtmSistema->Modulo = QStringLiteral("ORVANEL");
    ArquivoAjuda = dtmSistema->PastaSistema + QStringLiteral("Orvanel.chm");
}

void TfrmOrvanel::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_mostrada || event->spontaneous()) return;
    m_mostrada = true;
    FormShow();
}

void TfrmOrvanel::FormShow()
{
    if (!dtmSistema) return;
    DataSet &versao = dtmSistema->tblVersao;
    if (versao.open()) {
        stbStatus->setPanelText(1, QStringLiteral("Dados: ") + dtmSistema->IBODatabase().databasePath() + QStringLiteral(" (")
                                       + versao.fieldByName(QStringLiteral("CD_VERSAO")).asString() + u')');
        versao.close();
    }

    DataSet &empresa = dtmSistema->tblEmpresa;
    if (empresa.open()) {
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + empresa.fieldByName(QStringLiteral("TX_NOME")).asString());
        QPixmap logo;
        const QByteArray bytes = empresa.fieldByName(QStringLiteral("BL_LOGOMARCA")).value().toByteArray();
        if (!bytes.isEmpty()) logo.loadFromData(bytes);
        imgFundo->setPixmap(logo);
        empresa.close();
    }

    // o login roda quando o temporizador disparar, com a janela já na tela
    tmrLogin->start();
}

void TfrmOrvanel::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TfrmOrvanel::FormClose()
{
    if (dtmSistema && dtmSistema->AvisoBackup == QLatin1String("S")
        && Dialogs::confirm(QStringLiteral("Deseja realizar o BACKUP agora?")))
        OutsideProgram::start(dtmSistema->PastaSistema, QStringLiteral("backup"), {QStringLiteral("manual")});
    return true;
}

void TfrmOrvanel::Elevar()
{
    if (!isVisible() || isMinimized()) {
        if (isMaximized() || windowState() & Qt::WindowMaximized) showMaximized();
        else showNormal();
    }
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

// ---- login e acessos -----------------------------------------------------------------------

void TfrmOrvanel::tmrLoginTimer()
{
    tmrLogin->stop();
    if (!dtmSistema) return;
    const ResultadoLogin resultado = Login ? Login() : ExecutarLogin(this, stbStatus);
    // sem usuários não há mudança no menu; um programa que vai terminar não a precisa
    if (resultado == ResultadoLogin::Entrou) AposLogin();
}

void TfrmOrvanel::AposLogin()
{
    AplicarAcessos([](const QString &codigo) { return dtmSistema->TemAcesso(codigo); });
    AplicarSistemaIni();
}

void TfrmOrvanel::AplicarAcessos(const std::function<bool(const QString &codigo)> &temAcesso)
{
    for (const ItemMenu &i : m_itens)
        if (!i.codigo.isEmpty()) i.acao->setVisible(temAcesso(i.codigo));

    for (const auto &[botao, doItem] : m_atalhos) {
        bool visivel = doItem->isVisible();
        for (const ItemMenu &i : m_itens)
            if (i.acao == doItem) visivel = visivel && i.menu && i.menu->menuAction()->isVisible();
        m_acaoDoBotao.value(botao)->setVisible(visivel);
    }
}

void TfrmOrvanel::AplicarSistemaIni()
{
    const IniFile ini(dtmSistema->PastaSistema + QStringLiteral("sistema.ini"));
    Item(QStringLiteral("mnuImportarCobranca"))->setVisible(ini.valueExists(QStringLiteral("Integracao"), QStringLiteral("Dir")));
    Item(QStringLiteral("mnuRelPrestacaoContas"))
        ->setVisible(ini.readBool(QStringLiteral("Relatorio"), QStringLiteral("PrestacaoContas"), false));
}

// ---- janelas de trabalho ----------------------------------------------------------------------

bool TfrmOrvanel::AbrirJanela(const QString &classe, bool ampulheta, const std::function<void(QDialog *)> &antes)
{
    if (!Janelas::Existe(classe)) {
        Cursor::setNormal();
        Dialogs::information(OpcaoEmDesenvolvimento);
        return false;
    }
    if (ampulheta) Cursor::setBusy();
    QPointer<QDialog> janela = Janelas::Criar(classe, this);
    if (!janela) {
        Cursor::setNormal();
        return false;
    }
    if (antes) antes(janela);
    if (janela) Janelas::Exibir(classe, janela);
    // toda janela aberta pelo menu é liberada ao fechar
    delete janela.data();
    Cursor::setNormal();
    return true;
}

int TfrmOrvanel::ExecutarSeletor(const QString &classe)
{
    if (!Janelas::Existe(classe)) {
        Cursor::setNormal();
        Dialogs::information(OpcaoEmDesenvolvimento);
        return -1;
    }
    QPointer<QDialog> janela = Janelas::Criar(classe, this);
    if (!janela) return -1;
    const int resultado = janela->exec();
    delete janela.data();
    return resultado;
}

// ---- itens que verificam antes de abrir -----------------------------------------------------------

void TfrmOrvanel::mnuPlanoContasClick()
{
    DataSet &plano = dtmOrvanel->tblPlanoContas;
    plano.setSql(QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='A' ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
    plano.open();
    AbrirJanela(QStringLiteral("TcadPlanoContas"));
}

struct TfrmOrvanel::InicioDia {
    DataSet *contas;
    DataSet *dias;
    QString seletor;
    QString semConta;
    QString semSaldo;
    QString chave;                          // chave da conta, copiada para o dia
    QList<QPair<QString, QString>> copias;  // campo do dia <- campo da conta
    QString janela;
};

void TfrmOrvanel::iniciarDia(const InicioDia &dia)
{
    DataSet &contas = *dia.contas;
    DataSet &dias = *dia.dias;
    Cursor::setBusy();
    if (!abrirOuLer(contas)) {
        Cursor::setNormal();
        return;
    }
    contas.setFilterText(FiltroAtivas);
    contas.setFiltered(true);
    // a lista de contas sai sempre sem o filtro, por qualquer caminho
    auto desistir = [&] {
        Cursor::setNormal();
        contas.close();
        removerFiltro(contas);
    };
    if (contas.isEmpty()) {
        desistir();
        Dialogs::information(dia.semConta);
        return;
    }
    if (ExecutarSeletor(dia.seletor) != QDialog::Accepted) {
        desistir();
        return;
    }

    Cursor::setBusy();
    if (dias.isActive()) dias.refresh();
    else dias.open();
    if (!dtmOrvanel->tblPlanoContas.isActive()) dtmOrvanel->tblPlanoContas.open();
    if (!dias.isActive()) {
        desistir();
        return;
    }
    if (dias.isEmpty()) {
        if (contas.fieldByName(QStringLiteral("DT_SALDO")).isNull()) {
            Cursor::setNormal();
            Dialogs::information(dia.semSaldo);
            dias.close();
            removerFiltro(contas);
            return;
        }
        // o primeiro dia parte do saldo informado no cadastro da conta; sem
        // movimento ainda, fecha com o mesmo saldo, que a conta conserva
        if (!dias.append()) {
            desistir();
            return;
        }
        dias.fieldByName(dia.chave).setValue(contas.fieldByName(dia.chave).value());
        dias.fieldByName(QStringLiteral("DT_MOVIMENTO")).setValue(contas.fieldByName(QStringLiteral("DT_SALDO")).value());
        for (const auto &[campoDia, campoConta] : dia.copias)
            dias.fieldByName(campoDia).setValue(contas.fieldByName(campoConta).value());
        if (!dias.post()) {
            // o erro já foi mostrado; nada se abre sobre um dia que não foi gravado
            dias.cancel();
            Cursor::setNormal();
            removerFiltro(contas);
            return;
        }
    }
    AbrirJanela(dia.janela);
    removerFiltro(contas);
}

void TfrmOrvanel::mnuCaixaClick()
{
    iniciarDia({&dtmOrvanel->tblContasCaixa, &dtmOrvanel->tblCaixa, QStringLiteral("TmovCaixaContasCaixa"),
                QStringLiteral("Você deve cadastrar uma CONTA DE CAIXA."),
                QStringLiteral("Para inicializar o MOVIMENTO DE CAIXA é necessário informar o\r\r"
                               "SALDO INICIAL no cadastro de CONTAS DE CAIXA."),
                QStringLiteral("ID_CONTACAIXA"),
                {{QStringLiteral("VL_SALDO_ANTERIOR"), QStringLiteral("VL_SALDO")},
                 {QStringLiteral("VL_SALDO_ATUAL"), QStringLiteral("VL_SALDO")}},
                QStringLiteral("TmovCaixa")});
}

void TfrmOrvanel::mnuBancarioClick()
{
    iniciarDia({&dtmOrvanel->tblContasBancarias, &dtmOrvanel->tblBancario, QStringLiteral("TmovChequesContasBancarias"),
                QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA"),
                QStringLiteral("Para inicializar o MOVIMENTO BANCÁRIO é necessário informar o\r\r"
                               "SALDO INICIAL no cadastro de CONTAS BANCÁRIAS."),
                QStringLiteral("ID_CONTABANCARIA"),
                {{QStringLiteral("VL_SALDO_ANTERIOR"), QStringLiteral("VL_SALDO_BANCARIO")},
                 {QStringLiteral("VL_DISPONIVEL_ANTERIOR"), QStringLiteral("VL_SALDO_DISPONIVEL")},
                 {QStringLiteral("VL_SALDO_ATUAL"), QStringLiteral("VL_SALDO_BANCARIO")},
                 {QStringLiteral("VL_DISPONIVEL_ATUAL"), QStringLiteral("VL_SALDO_DISPONIVEL")}},
                QStringLiteral("TmovBancario")});
}

void TfrmOrvanel::mnuChequesClick()
{
    DataSet &contas = dtmOrvanel->tblContasBancarias;
    if (!abrirOuLer(contas)) return;
    if (contas.isEmpty()) {
        Cursor::setNormal();
        Dialogs::information(QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA antes de emitir CHEQUES"));
        return;
    }
    contas.setFilterText(FiltroAtivas);
    contas.setFiltered(true);
    if (ExecutarSeletor(QStringLiteral("TmovChequesContasBancarias")) != QDialog::Accepted) {
        Cursor::setNormal();
        contas.close();
        removerFiltro(contas);
        return;
    }
    removerFiltro(contas);
    AbrirJanela(QStringLiteral("TmovCheques"));
}

void TfrmOrvanel::mnuConciliacaoClick()
{
    DataSet &contas = dtmOrvanel->tblContasBancarias;
    if (!abrirOuLer(contas)) return;
    if (contas.isEmpty()) {
        Cursor::setNormal();
        Dialogs::information(QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA"));
        return;
    }
    if (ExecutarSeletor(QStringLiteral("TmovChequesContasBancarias")) == QDialog::Accepted)
        AbrirJanela(QStringLiteral("TmovConciliacao"), false);
    else
        contas.close();
}

void TfrmOrvanel::mnuCobrancaImpressaoClick()
{
    Cursor::setBusy();
    dtmSistema->tblEmpresa.open();
    dtmSistema->tblUsuarios.open();
    dtmSistema->tblRelatorios.open();
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&o.tblContasCaixa, &o.tblContasBancarias, &o.tblContasCorrente, &o.tblFormasRecebimento,
                       &o.tblCentrosCusto, &o.tblConfiguracao})
        if (!d->isActive()) d->open();
    o.tblClientes.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES ORDER BY TX_NOME "));
    o.tblClientes.open();
    AbrirJanela(QStringLiteral("TfrmCobrancaImpressao"), true, [&o](QDialog *) {
        for (DataSet *d : {&o.tblContasCorrente, &o.tblCentrosCusto}) {
            d->setFilterText(FiltroAtivas);
            d->setFiltered(true);
        }
    });
}

// ---- demais itens ------------------------------------------------------------------------------------

void TfrmOrvanel::mnuCobrancaIntegridadeClick()
{
    Dialogs::information(OpcaoEmDesenvolvimento);
    AbrirJanela(QStringLiteral("TfrmCobrancaIntegridade"));
}

void TfrmOrvanel::mnuCobrancaTelefonicaClick()
{
    AbrirJanela(QStringLiteral("TmovCobranca"), true, [](QDialog *janela) { janela->setWindowTitle(QStringLiteral("Cobrança")); });
}

void TfrmOrvanel::mnuRelDemonstrativoClick()
{
    // a tabela de janelas cria o demonstrativo no modo "R"
    AbrirJanela(QStringLiteral("TrelDemonstrativoResultados"));
}

void TfrmOrvanel::mnuRelPrestacaoContasClick()
{
    // a tabela de janelas roda o relatório direto, sem mostrar a janela
    AbrirJanela(QStringLiteral("TrelPrestacaoContas"));
}

void TfrmOrvanel::mnuConciliarRecebimentosClick()
{
    DataSet &q = dtmSistema->qryConsulta;
    q.close();
    q.setSql(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B' "
                            "WHERE DT_RECEBIMENTO IS NOT NULL AND TP_SITUACAO = 'A'"));
    if (q.execSql()) Dialogs::information(QStringLiteral("FIM DA CONCILIAÇÃO"));
}

void TfrmOrvanel::mnuLogoffClick()
{
    tmrLogin->start();
}

void TfrmOrvanel::mnuSairClick()
{
    close();
}

void TfrmOrvanel::mnuSuporteRemotoClick()
{
    OutsideProgram::start(dtmSistema->PastaSistema, QStringLiteral("remoto"));
}

void TfrmOrvanel::mnuSobreClick()
{
    TfrmSplash sobre(this);
    sobre.tmrClose->start();
    sobre.exec();
}
