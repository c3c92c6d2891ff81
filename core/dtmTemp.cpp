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
    // The scratch database holds only the work tables it declares.  On this
    // computer the program owns it: when it is missing it is created, and the
    // work tables it lacks (an older one) are made.  On a server it is the
    // database tool's: the program only opens it.
    const bool embarcado = Connection::parseTarget(caminho).embedded();
    if (embarcado && !QFileInfo::exists(caminho)) {
        QString erro;
        if (!SchemaBuilder::createEmptyDatabase(caminho, login.usuario, login.senha, &erro)) return false;
    }
    if (!m_conexao->open(caminho, login.usuario, login.senha)) return false;
    if (embarcado) SchemaBuilder::prepareScratch(*m_conexao, nullptr);
    return m_conexao->isOpen();
}
