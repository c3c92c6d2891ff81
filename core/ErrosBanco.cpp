#include "ErrosBanco.h"
#include "FuncoesGerais.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmSistema.h"
#include <QDir>
#include <QFile>

namespace {
const QString AvisoContato = QStringLiteral("Por favor, contacte o administrador do sistema.");

// Os códigos de situação do Firebird, na ordem da tabela.  Além dos da tabela,
// o duplicado num índice único (isc_no_dup) é respondido como registro
// duplicado; a conexão encerrada pelo servidor (isc_att_shutdown), a perdida
// (isc_conn_lost) e a leitura ou escrita que a rede não completou
// (isc_net_read_err, isc_net_write_err) pela pergunta de reconexão; e o
// usuário recusado (isc_login) diz que foi o de sistema.ini.
const std::vector<ErroBanco> &tabela()
{
    static const std::vector<ErroBanco> linhas = {
        {335544333, {}, DialogKind::Error,
         QStringLiteral("O banco de dados parece estar inconsistente.\r\r") + AvisoContato, DesfechoErro::Encerrar},
        {335544335, {}, DialogKind::Error,
         QStringLiteral("O banco de dados parece estar corrompido.\r\r") + AvisoContato, DesfechoErro::Encerrar},
        // o registro que o servidor não conseguiu ler de novo enquanto outro
        // computador o alterava (isc_no_cur_rec) é o mesmo encontro: nada foi
        // gravado, e o programa continua
        {335544336, {335544348}, DialogKind::Warning,
         QStringLiteral("Este registro está em uso por outro usuário. Clique OK para continuar"), DesfechoErro::Continuar},
        {335544345, {}, DialogKind::Warning,
         QStringLiteral("Ocorreu uma atualização simultânea de registro.\r\r"
                        "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
                        "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
                        "vez) para alterá-lo ou apagá-lo sobre o que está gravado."),
         DesfechoErro::Continuar},
        {335544375, {}, DialogKind::Error,
         QStringLiteral("Servidor de banco de dados Firebird não disponível.\r") + AvisoContato, DesfechoErro::Encerrar},
        {335544404, {}, DialogKind::Error,
         QStringLiteral("O banco de dados está corrompido.\r\r") + AvisoContato, DesfechoErro::Encerrar},
        // a reference or a column's own rule (isc_check_constraint): the row stays in edit
        {335544466, {335544558}, DialogKind::Warning,
         QStringLiteral("Houve uma violação de integridade no sistema. Não é possível realizar esta operação."),
         DesfechoErro::Continuar},
        // o usuário e a senha de sistema.ini recusados pelo servidor
        {335544472, {}, DialogKind::Error,
         QStringLiteral("O servidor de banco de dados recusou o usuário e a senha de sistema.ini "
                        "(seção [Dados], chaves Usuario e Senha) para o banco:"),
         DesfechoErro::Encerrar},
        {335544665, {335544349}, DialogKind::Warning,
         QStringLiteral("Não é possível confirmar um registro duplicado. Clique OK para continuar"), DesfechoErro::Continuar},
        {335544704, {}, DialogKind::Error,
         QStringLiteral("O endereço IP do servidor especificado no arquivo INI não foi encontrado.\r\r"
                        "Por favor, contacte o administrador da rede."),
         DesfechoErro::Encerrar},
        // a mensagem leva o nome do banco entre as duas partes
        {335544721, {}, DialogKind::Error, QStringLiteral("Não foi possível conectar ao banco:"), DesfechoErro::Encerrar},
        {335544741, {335544856, 335544648, 335544726, 335544727}, DialogKind::Confirmation,
         QStringLiteral("A conexão com o banco de dados foi perdida. Deseja reconectar?"), DesfechoErro::Reconectar},
    };
    return linhas;
}

const ErroBanco &naoListado()
{
    static const ErroBanco linha{0, {}, DialogKind::Error,
                                 QStringLiteral("Ocorreu uma inconsistência ao realizar esta operação.\r\r"
                                                "A execução do sistema será interrompida neste momento.\r\r"
                                                "Por favor, comunique esta ocorrência ao administrador do sistema."),
                                 DesfechoErro::Encerrar};
    return linha;
}

bool gravar(const QString &pasta, const QString &nome, const QByteArray &bloco, QString *caminho)
{
    if (pasta.isEmpty() || !QDir().mkpath(pasta)) return false;
    QFile arquivo(QDir(pasta).filePath(nome));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool ok = arquivo.write(bloco) == bloco.size();
    arquivo.close();
    if (ok) *caminho = arquivo.fileName();
    return ok;
}
}

const std::vector<ErroBanco> &TabelaErrosBanco()
{
    return tabela();
}

const ErroBanco &ErroBancoPorStatus(long status)
{
    for (const ErroBanco &e : tabela())
        if (e.status == status) return e;
    return naoListado();
}

long StatusErroBanco(const DbError &erro)
{
    const long principal = erro.status();
    if (principal == 0) return 0;
    for (const ErroBanco &e : tabela()) {
        if (e.status == principal) return e.status;
        for (const long outro : e.equivalentes)
            if (outro == principal) return e.status;
    }
    return 0;
}

QString MensagemErroBanco(const ErroBanco &erro, const QString &nomeBanco)
{
    const Connection::Target alvo = Connection::parseTarget(nomeBanco);
    // o que conferir num servidor da rede
    const QString conferir =
        alvo.embedded() ? QString()
                        : QStringLiteral("\r\rVerifique se o servidor %1 está ligado, com o serviço do Firebird em "
                                         "execução, aceitando conexões da rede (RemoteBindAddress no firebird.conf) "
                                         "e com a porta %2 aberta.")
                              .arg(alvo.host)
                              .arg(alvo.port > 0 ? alvo.port : 3050);
    switch (erro.status) {
    case 335544721:
        return erro.mensagem + nomeBanco + conferir + QStringLiteral("\r\rPor favor, contacte o administrador da rede.");
    case 335544472:
        return erro.mensagem + nomeBanco
               + QStringLiteral("\r\rConfira esse usuário e essa senha com o administrador do servidor.");
    case 335544741:
        if (alvo.embedded()) return erro.mensagem;
        return QStringLiteral("A conexão com o banco de dados foi perdida: o servidor %1 não responde.\r\r"
                              "O que estava sendo gravado não foi gravado; nada ficou pela metade.")
                   .arg(alvo.host)
               + conferir + QStringLiteral("\r\rQuando ele voltar, responda Sim.\r\rDeseja reconectar?");
    default:
        return erro.mensagem;
    }
}

QStringList LinhasErroBanco(const DbError &erro)
{
    return erro.lines();
}

QByteArray BlocoLog(const CabecalhoLog &c, const QStringList &linhas)
{
    const QString fim = QStringLiteral("\r\n");
    QString texto = fim;
    texto += c.dataHora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" - Módulo: ") + c.modulo
             + QStringLiteral(" - Formulário: ") + c.formulario + QStringLiteral(" - Versão: ") + c.versao
             + QStringLiteral(" - Computador: ") + c.computador + QStringLiteral(" - Usuário: ") + c.usuario + fim;
    texto += fim;
    for (const QString &l : linhas) texto += l + fim;
    texto += fim;
    texto += QString(82, u'=') + fim;
    return texto.toUtf8();
}

QString TratadorErrosBanco::GravarLog(const DbError &erro)
{
    const QDateTime agora = Relogio::Agora();
    CabecalhoLog c;
    c.dataHora = agora;
    c.modulo = m_sistema.AppVerInfo.OriginalFilename();
    c.formulario = m_sistema.FormularioAtual;
    c.versao = m_sistema.VersaoPrograma;
    c.computador = NomeComputador();
    c.usuario = m_sistema.NomeUsuario;
    const QByteArray bloco = BlocoLog(c, LinhasErroBanco(erro));
    const QString nome = QStringLiteral("log_") + agora.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
    QString caminho;
    // Na pasta do programa; onde ela não aceita gravação, na pasta de dados do usuário.
    if (gravar(m_sistema.PastaSistema + QStringLiteral("log/"), nome, bloco, &caminho)) return caminho;
    if (gravar(m_sistema.PastaDadosUsuario + QStringLiteral("log/"), nome, bloco, &caminho)) return caminho;
    return {};
}

void TratadorErrosBanco::handleError(Connection &conexao, const DbError &erro)
{
    // Sem log gravado a mensagem ainda é mostrada.
    GravarLog(erro);
    long status = StatusErroBanco(erro);
    // a rede que falha com a conexão já aberta é a conexão perdida, não a
    // que não se fez
    if (status == 335544721 && conexao.isOpen()) status = 335544741;
    const ErroBanco &linha = ErroBancoPorStatus(status);
    const QString mensagem = MensagemErroBanco(linha, conexao.databasePath());
    switch (linha.desfecho) {
    case DesfechoErro::Continuar:
        Dialogs::message(linha.tipo, mensagem, DialogButton::Ok);
        return;
    case DesfechoErro::Encerrar:
        // o que estava sendo gravado é desfeito já, antes da mensagem, e
        // nada mais da operação chega ao banco enquanto o programa encerra
        conexao.stopWriting();
        m_sistema.IBODatabase().stopWriting();
        Dialogs::message(linha.tipo, mensagem, DialogButton::Ok);
        m_sistema.Terminar();
        return;
    case DesfechoErro::Reconectar:
        // a transação em curso morreu com a conexão; nada mais da operação
        // que falhou é gravado, nem depois de reconectar
        conexao.stopWriting();
        m_sistema.IBODatabase().stopWriting();
        // os erros seguintes da mesma queda só vão ao log
        if (m_sistema.ReconexaoPendente()) return;
        if (!Dialogs::confirm(mensagem)) {
            m_sistema.Terminar();
            return;
        }
        m_sistema.Reconectar();
        return;
    }
}
