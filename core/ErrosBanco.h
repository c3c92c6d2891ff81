#pragma once
// Erros do banco de dados na conexão principal: a tabela dos códigos de
// situação do Firebird com a mensagem e o desfecho de cada um, a escolha da
// linha pelo código de situação do erro, o bloco do arquivo de log e o
// tratador instalado na conexão principal pelo dtmSistema.
#include "db/DbError.h"
#include "ui/Dialogs.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TdtmSistema;

enum class DesfechoErro {
    Continuar,   // avisa; a chamada que falhou devolve falha a quem chamou
    Reconectar,  // pergunta se reconecta: Não encerra, Sim conecta de novo
    Encerrar,    // mostra a mensagem e encerra o programa
};

struct ErroBanco {
    long status = 0;         // código de situação do Firebird (0: código não listado)
    // outros códigos respondidos por esta linha (o duplicado num índice
    // único, a conexão encerrada pelo servidor)
    std::vector<long> equivalentes;
    DialogKind tipo = DialogKind::Error;
    QString mensagem;        // o que o usuário vê
    DesfechoErro desfecho = DesfechoErro::Encerrar;
};

// A tabela inteira, na ordem do código de situação.
const std::vector<ErroBanco> &TabelaErrosBanco();
// A linha de um código de situação; a linha dos códigos não listados quando
// o código não está na tabela.
const ErroBanco &ErroBancoPorStatus(long status);
// O código da tabela que responde ao erro: o código de situação principal
// do erro, ou o da linha que o tem entre os equivalentes; 0 quando a tabela
// não o lista.
long StatusErroBanco(const DbError &erro);
// A mensagem a mostrar (a de conexão recusada leva o nome do banco).
QString MensagemErroBanco(const ErroBanco &erro, const QString &nomeBanco);

// As linhas da mensagem do servidor, como o servidor as deu.
QStringList LinhasErroBanco(const DbError &erro);

// Um bloco do log, em UTF-8 com CR LF (os nomes e as mensagens do servidor
// chegam em UTF-8 e assim ficam inteiros).
struct CabecalhoLog {
    QDateTime dataHora;
    QString modulo, formulario, versao, computador, usuario;
};
QByteArray BlocoLog(const CabecalhoLog &cabecalho, const QStringList &linhas);

// O tratador de erros da conexão principal.  Grava o bloco no log do dia,
// mostra a mensagem do código e age: segue, pergunta pela reconexão ou
// encerra o programa pelo dtmSistema.
class TratadorErrosBanco : public ErrorHandler {
public:
    explicit TratadorErrosBanco(TdtmSistema &sistema) : m_sistema(sistema) {}
    void handleError(Connection &conexao, const DbError &erro) override;

    // Grava o bloco do erro; o caminho do arquivo gravado, vazio quando não
    // foi possível gravar em lugar nenhum.
    QString GravarLog(const DbError &erro);

private:
    TdtmSistema &m_sistema;
};
