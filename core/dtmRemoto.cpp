/*
 * Holds one process-wide client of a web interface. The first instance becomes dtmRemoto, and the
 * destructor clears it only for that instance. Configurar reads the base address from sistema.ini,
 * and Pedido puts a path under it and adds the X-Requested-With header.
 */
#include "dtmRemoto.h"
#include "settings/IniFile.h"
#include <QDir>
#include <QNetworkAccessManager>

TdtmRemoto *dtmRemoto = nullptr;

TdtmRemoto::TdtmRemoto(QObject *parent) : QObject(parent), IdHTTP(new QNetworkAccessManager(this))
{
    if (!dtmRemoto) dtmRemoto = this;
    setObjectName(QStringLiteral("dtmRemoto"));
}

TdtmRemoto::~TdtmRemoto()
{
    if (dtmRemoto == this) dtmRemoto = nullptr;
}

void TdtmRemoto::Configurar(const QString &pastaPrograma)
{
    const IniFile ini(QDir(pastaPrograma).filePath(QStringLiteral("sistema.ini")));
    EnderecoBase = QUrl(ini.readString(QStringLiteral("Remoto"), QStringLiteral("Api")));
}

QNetworkRequest TdtmRemoto::Pedido(const QString &caminho) const
{
    QUrl url = EnderecoBase;
    QString base = url.path();
    if (!base.endsWith(u'/')) base += u'/';
    // Exactly one slash joins the parts: base path /api with /v1/x, or with v1/x, gives /api/v1/x.
    url.setPath(base + (caminho.startsWith(u'/') ? caminho.mid(1) : caminho));
    QNetworkRequest pedido(url);
    pedido.setRawHeader("X-Requested-With", "XMLHttpRequest");
    return pedido;
}
