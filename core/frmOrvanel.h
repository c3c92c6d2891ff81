#pragma once
// A janela principal: maximizada, com o menu, a barra de sete atalhos, a
// barra de status (usuário e banco de dados) e a logomarca da empresa ao
// fundo.  Faz o login quando é mostrada e a cada Logoff, mostra os itens do
// menu conforme os códigos de acesso do grupo do usuário, abre as janelas de
// trabalho e, ao fechar, oferece o backup.
#include "frmLogin.h"
#include <QMainWindow>
#include <QList>
#include <QPixmap>
#include <functional>

class DataSet;
class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class StatusBar;

// O fundo da área da janela: a figura centralizada, reduzida na proporção
// quando não cabe; sem figura, branco.
class ImagemFundo : public QWidget {
    Q_OBJECT
public:
    explicit ImagemFundo(QWidget *parent = nullptr);
    void setPixmap(const QPixmap &figura);
    QPixmap pixmap() const { return m_figura; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_figura;
};

class TfrmOrvanel : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmOrvanel(QWidget *parent = nullptr);
    ~TfrmOrvanel() override;

    // Um item do menu com o seu código de acesso (vazio: nenhum) e a
    // visibilidade que tem no desenho da janela.
    struct ItemMenu {
        QAction *acao = nullptr;
        QString codigo;
        bool visivelNoFormulario = true;
        QMenu *menu = nullptr;        // o menu de cima a que pertence (nullptr: é um menu de cima)
        bool temAcao = false;         // um clique executa alguma coisa
    };

    // ---- componentes ----
    ImagemFundo *imgFundo;
    QToolBar *Toolbar971;
    QToolButton *btnClientes, *btnFornecedores, *btnRecebimentos, *btnPagamentos, *btnBancario, *btnCaixa, *btnCheques;
    StatusBar *stbStatus;
    QTimer *tmrLogin;
    QMenu *mnuCadastro, *mnuMovimento, *mnuCobranca, *mnuRelatorios, *mnuFerramentas, *mnuIntegracao, *mnuAjuda;
    QString ArquivoAjuda;

    // O item pelo nome do componente ("mnuClientes", "mnuCadastro").
    QAction *Item(const QString &nome) const;
    const QList<ItemMenu> &ItensMenu() const { return m_itens; }
    // O atalho da barra está visível (a ação da barra que o mostra).
    bool AtalhoVisivel(QToolButton *botao) const;

    // ---- login e acessos ----
    // A sequência de login do temporizador (tmrLogin): notas da versão,
    // login, usuário na barra de status, acesso ao módulo; depois os itens do
    // menu e dos atalhos por código de acesso e os que dependem de
    // sistema.ini.
    void tmrLoginTimer();
    // O que vem depois de aceito o usuário: os itens do menu e dos atalhos
    // pelos códigos de acesso do grupo (TemAcesso do dtmSistema) e os itens
    // que dependem de sistema.ini.
    void AposLogin();
    // Cada item com código fica visível exatamente quando `temAcesso`
    // permite; cada atalho, quando o seu item e o menu de cima do item estão
    // visíveis.
    void AplicarAcessos(const std::function<bool(const QString &codigo)> &temAcesso);
    // "Importar de Cobrança" e "Prestação de Contas" conforme sistema.ini.
    void AplicarSistemaIni();
    // O login que o temporizador roda (por padrão, ExecutarLogin com esta
    // janela e a sua barra de status).
    std::function<ResultadoLogin()> Login;

    // ---- janelas de trabalho ----
    // Abre a janela da classe (criada com esta janela por dona e mostrada como
    // o registro manda).  Uma classe ainda não construída mostra "Opção em
    // Desenvolvimento".  `antes` roda entre a criação e a exibição.
    bool AbrirJanela(const QString &classe, bool ampulheta = true,
                     const std::function<void(QDialog *)> &antes = {});
    // Mostra um seletor de conta; QDialog::Accepted, Rejected, ou -1 quando a
    // janela ainda não existe (o aviso já foi dado).
    int ExecutarSeletor(const QString &classe);

    // ---- menu ----
    void mnuPlanoContasClick();
    void mnuCaixaClick();
    void mnuBancarioClick();
    void mnuChequesClick();
    void mnuConciliacaoClick();
    void mnuCobrancaImpressaoClick();
    void mnuCobrancaIntegridadeClick();
    void mnuCobrancaTelefonicaClick();
    void mnuRelDemonstrativoClick();
    void mnuRelPrestacaoContasClick();
    void mnuConciliarRecebimentosClick();
    void mnuLogoffClick();
    void mnuSairClick();
    void mnuSuporteRemotoClick();
    void mnuSobreClick();

    // Traz a janela para a frente (pedido de uma segunda cópia do programa).
    void Elevar();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormClose();
    void criarMenu();
    void criarAtalhos();
    QAction *item(QMenu *menu, const char *nome, const QString &titulo, const char *codigo, bool visivel,
                  std::function<void()> acao);
    QMenu *menuDeCima(const char *nome, const QString &titulo, const char *codigo, bool visivel);
    QToolButton *atalho(const char *nome, const QString &titulo, const char *item, int icone);
    // Início de Movimento de Caixa e Movimento Bancário (o primeiro dia).
    struct InicioDia;
    void iniciarDia(const InicioDia &dia);

    QList<ItemMenu> m_itens;
    QList<QPair<QToolButton *, QAction *>> m_atalhos; // botão e o item que ele executa
    QHash<QToolButton *, QAction *> m_acaoDoBotao;   // a ação da barra que mostra o botão
    bool m_mostrada = false;
};

extern TfrmOrvanel *frmOrvanel;
