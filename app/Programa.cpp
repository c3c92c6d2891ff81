#include "Programa.h"
#include "db/EmbeddedEngine.h"
#include "dtmCep.h"
#include "ModulosEdicao.h"
#include "dtmRemoto.h"
#include "dtmSistema.h"
#include "dtmTemp.h"
#include "frmOrvanel.h"
#include "frmSplash.h"
#include "os/SingleInstance.h"
#include "ui/Dialogs.h"
#include "ui/QtTranslations.h"
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <cstdlib>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
int g_sinal[2] = {-1, -1};
std::atomic<bool> g_terminoPedido{false};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_sinal[0], &c, 1);
}

void instalarTratador()
{
    if (g_sinal[0] < 0) return;
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}
}

void Programa::TratarSinaisDeTermino(QCoreApplication &app, std::chrono::milliseconds limite)
{
    if (g_sinal[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0) return;
    auto *aviso = new QSocketNotifier(g_sinal[1], QSocketNotifier::Read, &app);
    QObject::connect(aviso, &QSocketNotifier::activated, &app, [limite] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_sinal[1], &c, 1);
        if (g_terminoPedido.exchange(true)) return;
        // o último recurso: nada espera para sempre
        EmbeddedEngine::endProcessAfter(limite, EXIT_FAILURE);
        // os laços terminam e as janelas abertas depois voltam na hora
        if (dtmSistema) dtmSistema->PedirEncerramento();
        else QCoreApplication::exit(0);
    });
    instalarTratador();
    // Um sinal entregue a uma linha de execução do motor do banco
    // interrompe as esperas dela, e o motor depois gira sem fim ao fechar a
    // conexão.  As linhas criadas daqui em diante (as do motor também) nascem
    // com os sinais de término bloqueados, e uma linha só os recebe.
    sigset_t termino;
    sigemptyset(&termino);
    sigaddset(&termino, SIGTERM);
    sigaddset(&termino, SIGINT);
    pthread_sigmask(SIG_BLOCK, &termino, nullptr);
    // O último recurso conta daqui, não do laço de mensagens: um programa
    // preso num trabalho longo também termina dentro do limite.
    std::thread([termino, limite] {
        for (;;) {
            int sinal = 0;
            if (sigwait(&termino, &sinal) != 0) continue;
            EmbeddedEngine::endProcessAfter(limite, EXIT_FAILURE);
            aoSinal(sinal);
        }
    }).detach();
}

void Programa::RetomarSinaisDoMotor()
{
    // A biblioteca do banco, ao carregar, pôs o tratador dela na frente do
    // nosso: num sinal ela começava a fechar as conexões numa linha de
    // execução própria enquanto o programa ainda as usava (e o fechamento
    // do programa girava no motor).  O tratador volta a ser só o nosso, e a
    // biblioteca recusa o fechamento que um sinal pedir.
    EmbeddedEngine::leaveSignalsToProgram();
    instalarTratador();
}

bool Programa::TerminoPedido() { return g_terminoPedido; }

Programa::Programa(QApplication &app, const QStringList &argumentos, const QString &pastaPrograma,
                   const QString &chaveInstancia)
    : m_app(app), m_argumentos(argumentos), m_pasta(pastaPrograma),
      m_instancia(std::make_unique<SingleInstance>(chaveInstancia))
{
    // as janelas do próprio Qt (impressão, arquivos, cores) em português
    installQtTranslations();
}

Programa::~Programa()
{
    // a janela antes dos módulos cujos dados ela mostra
    m_janela.reset();
    m_modulos.reset();
    m_temp.reset();
    m_cep.reset();
    m_sistema.reset();
    m_remoto.reset();
}

int Programa::Executar()
{
    if (!VerificarOutraCopia()) return 0;
    PrepararMotor();
    if (!Criar()) return 1;
    return Rodar();
}

bool Programa::VerificarOutraCopia()
{
    if (!m_instancia->isAnotherRunning()) return true;
    if (Dialogs::confirm(PerguntaOutraCopia())) return true;
    m_instancia->raiseAnother();
    return false;
}

QString Programa::PastaMotor()
{
    const QString dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dados.isEmpty() && QDir().mkpath(dados))
        return QDir(dados).filePath(QStringLiteral("Tovarine/Orvanel/firebird"));
    return QDir::temp().filePath(QStringLiteral("orvanel-firebird-%1").arg(::getuid()));
}

void Programa::PrepararMotor()
{
    if (!EmbeddedEngine::prepareSharedEngine(PastaMotor()).isEmpty()) return;
    // sem a pasta de dados do usuário, a pasta temporária
    EmbeddedEngine::prepareSharedEngine(QDir::temp().filePath(QStringLiteral("orvanel-firebird-%1").arg(::getuid())));
}

bool Programa::Criar()
{
    m_remoto = std::make_unique<TdtmRemoto>();
    m_remoto->Configurar(m_pasta);

    // the start-up window, shown early only while the database is awaited
    TfrmSplash abertura;
    m_sistema = std::make_unique<TdtmSistema>();
    m_sistema->AoEsperarBanco = [this, &abertura](bool esperando) {
        abertura.MostrarEspera(esperando ? TfrmSplash::TextoEsperaBanco() : QString());
        if (!esperando) {
            abertura.hide();
            return;
        }
        abertura.show();
        abertura.repaint();
        m_app.processEvents();
    };
    const bool iniciado = m_sistema->Iniciar(m_argumentos, m_pasta);
    m_sistema->AoEsperarBanco = nullptr;
    RetomarSinaisDoMotor();
    if (!iniciado) return false;

    m_cep = std::make_unique<TdtmCep>();
    m_temp = std::make_unique<TdtmTemp>();

    m_janela = std::make_unique<TfrmOrvanel>();
    QObject::connect(m_instancia.get(), &SingleInstance::raiseRequested, m_janela.get(), &TfrmOrvanel::Elevar);
    m_instancia->listen();

    abertura.show();
    abertura.repaint();
    m_app.processEvents();

    // dtmMirelda, dtmOrvanel, dtmPelmora (e os das edições que vierem
    // depois), cada um com as suas linhas iniciais e correções
    m_modulos = std::make_unique<QObject>();
    CriarModulosEdicao(m_modulos.get());

    abertura.hide();
    return !m_sistema->Encerrado();
}

int Programa::Rodar()
{
    // um pedido de término durante a abertura: o laço não começa
    if (TerminoPedido()) return 0;
    if (m_sistema->Encerrado()) return EXIT_FAILURE;
    // sem gerenciador de janelas que a maximize, ocupa a tela assim mesmo
    if (const QScreen *tela = QGuiApplication::primaryScreen()) m_janela->setGeometry(tela->availableGeometry());
    m_janela->showMaximized();
    const int codigo = m_sistema->Encerrado() ? EXIT_FAILURE : m_app.exec();
    // parado por um erro do banco (Encerrar): termina em ordem, com falha
    return m_sistema->Encerrado() ? EXIT_FAILURE : codigo;
}
