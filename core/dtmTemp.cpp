#include "dtmTemp.h"
#include "dtmSistema.h"
#include "SchemaBuilder.h"
#include "settings/IniFile.h"
#include <QFileInfo>

TdtmTemp *dtmTemp = nullptr;

void TratadorSilencioso::handleError(Connection &conexao, const DbError &)
{
    if (conexao.isOpen()) conexao.close();
}

LoginBanco LoginDoBanco(const QString &caminho)
{
    LoginBanco l;
    if (Connection::parseTarget(caminho).embedded() || !dtmSistema) return l;
    const IniFile ini(dtmSistema->PastaSistema + QStringLiteral("sistema.ini"));
    l.usuario = ini.readString(QStringLiteral("Dados"), QStringLiteral("Usuario"));
    l.senha = ini.readString(QStringLiteral("Dados"), QStringLiteral("Senha"));
    return l;
}

TdtmTemp::TdtmTemp(QObject *parent)
    : QObject(parent),
      m_conexao(std::make_unique<Connection>()),
      m_tratador(std::make_unique<TratadorSilencioso>()),
      IB_Script(*m_conexao),
      qryCons(m_conexao.get())
{
    if (!dtmTemp) dtmTemp = this;
    setObjectName(QStringLiteral("dtmTemp"));
    m_conexao->setObjectName(QStringLiteral("conTemp"));
    m_conexao->setErrorHandler(m_tratador.get());
    qryCons.setObjectName(QStringLiteral("qryCons"));
    Conectar();
}

TdtmTemp::~TdtmTemp()
{
    m_conexao->setErrorHandler(nullptr);
    if (dtmTemp == this) dtmTemp = nullptr;
}

bool TdtmTemp::Conectar()
{
    const QString caminho = dtmSistema ? dtmSistema->CaminhoTemp : QString();
    if (caminho.isEmpty()) return false;
    const LoginBanco login = LoginDoBanco(caminho);
    // The scratch database holds only work tables made at run time: when it
    // is missing it is created empty, never looked for on a server.
    if (Connection::parseTarget(caminho).embedded() && !QFileInfo::exists(caminho)) {
        QString erro;
        if (!SchemaBuilder::createEmptyDatabase(caminho, login.usuario, login.senha, &erro)) return false;
    }
    return m_conexao->open(caminho, login.usuario, login.senha);
}
