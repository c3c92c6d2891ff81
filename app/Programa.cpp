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
#include <QStandardPaths>
#include <unistd.h>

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

    m_sistema = std::make_unique<TdtmSistema>();
    if (!m_sistema->Iniciar(m_argumentos, m_pasta)) return false;

    m_cep = std::make_unique<TdtmCep>();
    m_temp = std::make_unique<TdtmTemp>();

    m_janela = std::make_unique<TfrmOrvanel>();
    QObject::connect(m_instancia.get(), &SingleInstance::raiseRequested, m_janela.get(), &TfrmOrvanel::Elevar);
    m_instancia->listen();

    {
        TfrmSplash abertura;
        abertura.show();
        abertura.repaint();
        m_app.processEvents();

        // dtmMirelda, dtmOrvanel, dtmPelmora (e os das edições que vierem
        // depois), cada um com as suas linhas iniciais e correções
        m_modulos = std::make_unique<QObject>();
        CriarModulosEdicao(m_modulos.get());

        abertura.hide();
    }
    return !m_sistema->Encerrado();
}

int Programa::Rodar()
{
    // sem gerenciador de janelas que a maximize, ocupa a tela assim mesmo
    if (const QScreen *tela = QGuiApplication::primaryScreen()) m_janela->setGeometry(tela->availableGeometry());
    m_janela->showMaximized();
    return m_app.exec();
}
