/*
 * Opens a CEP connection whose errors go to a silent handler, and prepares three queries on it:
 * streets (a query matching no row), states by SIGLA, and the cities of one state by name.
 */
#include "dtmCep.h"
#include "dtmSistema.h"
#include "dtmTemp.h"

TdtmCep *dtmCep = nullptr;

// The queries are given the connection pointer in the initializer list; m_conexao is declared
// before them, so it already exists.
TdtmCep::TdtmCep(QObject *parent)
    : QObject(parent),
      m_conexao(std::make_unique<Connection>()),
      m_tratador(std::make_unique<TratadorSilencioso>()),
      qryCEP(m_conexao.get()),
      qryEstados(m_conexao.get()),
      qryCidades(m_conexao.get())
{
    if (!dtmCep) dtmCep = this;
    setObjectName(QStringLiteral("dtmCep"));
    m_conexao->setObjectName(QStringLiteral("conCEP"));
    m_conexao->setErrorHandler(m_tratador.get());
    qryCEP.setObjectName(QStringLiteral("qryCEP"));
    qryCEP.setSql(QStringLiteral("SELECT * FROM CADLOGRADOURO WHERE 1=2"));
    qryEstados.setObjectName(QStringLiteral("qryEstados"));
    qryEstados.setSql(QStringLiteral("SELECT * FROM CADESTADO ORDER BY SIGLA"));
    qryCidades.setObjectName(QStringLiteral("qryCidades"));
    qryCidades.setSql(QStringLiteral("SELECT * FROM CADCIDADE WHERE CODESTADO = :CODESTADO ORDER BY NOME"));
    Conectar();
}

TdtmCep::~TdtmCep()
{
    // m_tratador is declared after m_conexao, so it is destroyed first; detaching it here keeps
    // the connection from pointing at a destroyed handler.
    m_conexao->setErrorHandler(nullptr);
    if (dtmCep == this) dtmCep = nullptr;
}

bool TdtmCep::Conectar()
{
    const QString caminho = dtmSistema ? dtmSistema->CaminhoCep : QString();
    // Without dtmSistema or a path, nothing is opened and Conectado() stays false.
    if (caminho.isEmpty()) return false;
    const LoginBanco login = LoginDoBanco(caminho);
    return m_conexao->open(caminho, login.usuario, login.senha);
}
