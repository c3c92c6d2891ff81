#pragma once
// O bloco do programa: procura uma cópia em execução e pergunta antes de
// abrir outra, prepara o motor embarcado do banco, cria os módulos de dados
// e a janela principal na ordem do sistema (com a janela de abertura na tela
// enquanto isso), e roda o laço de mensagens.
//
// main() só chama Executar(); os passos ficam públicos para quem precisa
// rodá-los um a um (os testes de duas cópias do programa).
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class QApplication;
class QCoreApplication;
class SingleInstance;
class TdtmCep;
class QObject;
class TdtmRemoto;
class TdtmSistema;
class TdtmTemp;
class TfrmOrvanel;

class Programa {
public:
    // `argumentos`: os da linha de comando depois do nome do programa;
    // `pastaPrograma`: a pasta do arquivo do programa (onde está sistema.ini);
    // `chaveInstancia`: o nome do canal da cópia única (por padrão, a classe
    // da janela principal).
    Programa(QApplication &app, const QStringList &argumentos, const QString &pastaPrograma,
             const QString &chaveInstancia = ClasseJanelaPrincipal());
    ~Programa();

    // Tudo, do começo ao fim do laço de mensagens; o código de saída.
    int Executar();

    // 1. Outra cópia em execução: pergunta se abre outra; no "Não" traz a
    //    outra para a frente.  Falso quando este programa deve terminar.
    bool VerificarOutraCopia();
    // 2. O motor embarcado no modo que divide o arquivo do banco com outros
    //    processos (antes da primeira conexão).
    void PrepararMotor();
    // 3. Módulos de dados e janela principal, com a abertura na tela.  Falso
    //    quando a abertura parou (o aviso já foi dado).
    bool Criar();
    // 4. Mostra a janela principal maximizada e roda o laço de mensagens.
    int Rodar();

    // A termination request (SIGTERM, SIGINT: a logout, a shutdown) ends the
    // program through its event loops: the window or question on the screen
    // closes, the start stops, the connections are closed in order.  Installed
    // once per process, before the first connection.  Should the ending stall
    // (even with the main thread stuck in its work), the process ends anyway
    // `limite` after the signal, the database engine closed first.
    static void TratarSinaisDeTermino(QCoreApplication &app,
                                      std::chrono::milliseconds limite = std::chrono::seconds(20));
    static bool TerminoPedido();
    // Once the database library is loaded (the first connection): the
    // termination signals come to the program alone.
    static void RetomarSinaisDoMotor();

    SingleInstance &Instancia() { return *m_instancia; }
    TfrmOrvanel *JanelaPrincipal() const { return m_janela.get(); }
    TdtmSistema *Sistema() const { return m_sistema.get(); }

    // O nome da classe da janela principal, que dá nome ao canal da cópia
    // única.
    static QString ClasseJanelaPrincipal() { return QStringLiteral("TfrmOrvanel"); }
    static QString PerguntaOutraCopia() { return QStringLiteral("O ORVANEL já está aberto, deseja abrir novamente?"); }
    // A pasta do motor embarcado do programa.
    static QString PastaMotor();

private:
    QApplication &m_app;
    QStringList m_argumentos;
    QString m_pasta;
    std::unique_ptr<SingleInstance> m_instancia;
    // na ordem de criação; a destruição corre ao contrário
    std::unique_ptr<TdtmRemoto> m_remoto;
    std::unique_ptr<TdtmSistema> m_sistema;
    std::unique_ptr<TdtmCep> m_cep;
    std::unique_ptr<TdtmTemp> m_temp;
    // dono dos módulos das edições e do financeiro (ModulosEdicao)
    std::unique_ptr<QObject> m_modulos;
    std::unique_ptr<TfrmOrvanel> m_janela;
};
