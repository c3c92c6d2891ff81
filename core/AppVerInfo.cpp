#include "AppVerInfo.h"
#include "VersaoPrograma.h"

TAppVerInfo::TAppVerInfo(QObject *owner)
    : QObject(owner)
    , m_companyName(QStringLiteral("Tovarine"))
    , m_fileDescription(QStringLiteral("Gestão Financeira"))
    , m_fileVersion(QStringLiteral(ORVANEL_FILE_VERSION))
    , m_originalFilename(QStringLiteral("Orvanel"))
{
}
