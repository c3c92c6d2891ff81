#include "frmOrvanel.h"
#include "Direitos.h"
#include "MenuPrincipal.h"
#include "Janelas.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "frmSplash.h"
#include "mstComum.h"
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
    // o que os itens de abertura própria fazem (verificações antes de abrir)
    const QHash<QString, std::function<void()>> proprias{
        {QStringLiteral("mnuPlanoContas"), [this] { mnuPlanoContasClick(); }},
        {QStringLiteral("mnuLogoff"), [this] { mnuLogoffClick(); }},
        {QStringLiteral("mnuSair"), [this] { mnuSairClick(); }},
        {QStringLiteral("mnuCaixa"), [this] { mnuCaixaClick(); }},
        {QStringLiteral("mnuBancario"), [this] { mnuBancarioClick(); }},
        {QStringLiteral("mnuConciliacao"), [this] { mnuConciliacaoClick(); }},
        {QStringLiteral("mnuCheques"), [this] { mnuChequesClick(); }},
        {QStringLiteral("mnuCobrancaImpressao"), [this] { mnuCobrancaImpressaoClick(); }},
        {QStringLiteral("mnuCobrancaIntegridade"), [this] { mnuCobrancaIntegridadeClick(); }},
        {QStringLiteral("mnuCobrancaTelefonica"), [this] { mnuCobrancaTelefonicaClick(); }},
        {QStringLiteral("mnuRelDemonstrativo"), [this] { mnuRelDemonstrativoClick(); }},
        {QStringLiteral("mnuRelPrestacaoContas"), [this] { mnuRelPrestacaoContasClick(); }},
        {QStringLiteral("mnuConciliarRecebimentos"), [this] { mnuConciliarRecebimentosClick(); }},
        {QStringLiteral("mnuSuporteRemoto"), [this] { mnuSuporteRemotoClick(); }},
        {QStringLiteral("mnuSobre"), [this] { mnuSobreClick(); }},
    };
    QMenu **menus[] = {&mnuCadastro, &mnuMovimento, &mnuCobranca, &mnuRelatorios, &mnuFerramentas, &mnuIntegracao, &mnuAjuda};
    int n = 0;
    for (const MenuPrincipal::Menu &dm : MenuPrincipal::Menus()) {
        QMenu *m = menuDeCima(dm.nome, QString::fromUtf8(dm.titulo), dm.codigo, dm.visivel);
        if (n < int(std::size(menus))) *menus[n++] = m;
        for (const MenuPrincipal::Item &i : dm.itens) {
            if (i.separadorAntes) m->addSeparator();
            const QString classe = QString::fromLatin1(i.classe);
            std::function<void()> acao;
            switch (i.abertura) {
            case MenuPrincipal::Abertura::Nenhuma: break;
            case MenuPrincipal::Abertura::Janela: acao = [this, classe] { AbrirJanela(classe); }; break;
            case MenuPrincipal::Abertura::Mostrar: acao = [this, classe] { AbrirJanela(classe, false); }; break;
            case MenuPrincipal::Abertura::Propria: acao = proprias.value(QString::fromLatin1(i.nome)); break;
            }
            item(m, i.nome, QString::fromUtf8(i.titulo), i.codigo, i.visivel, std::move(acao));
        }
    }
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

bool TfrmOrvanel::event(QEvent *event)
{
    // the windows opened from here re-read, as they open, only what was read
    // before the user came back to this window
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        BaseForm::MarcarLeituras();
    return QMainWindow::event(event);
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
    // the rights before the account picker and the first day are written
    if (!Janelas::Permitida(dia.janela)) return;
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
    // the newest sheets first, whatever an earlier opening read
    TdtmOrvanel::LerFolhasRecentes(dias);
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
    if (!Janelas::Permitida(QStringLiteral("TmovCheques"))) return;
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
    if (!Janelas::Permitida(QStringLiteral("TfrmCobrancaImpressao"))) return;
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
    // it marks as settled every title that holds a settlement date
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return;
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
