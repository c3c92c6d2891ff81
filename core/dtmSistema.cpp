#include "dtmSistema.h"

TdtmSistema *dtmSistema = nullptr;

TdtmSistema::TdtmSistema(QObject *parent) : QObject(parent), m_conexao(std::make_unique<Connection>())
{
    if (!dtmSistema) dtmSistema = this;
}

TdtmSistema::~TdtmSistema()
{
    if (dtmSistema == this) dtmSistema = nullptr;
}
