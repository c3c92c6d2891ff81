#include "BuscaCep.h"
#include "settings/IniFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

BuscaCep::BuscaCep(QObject *parent) : QObject(parent), m_rede(new QNetworkAccessManager(this)), m_base(EnderecoPadrao())
{
}

BuscaCep::~BuscaCep()
{
    if (m_resposta) {
        m_resposta->disconnect(this);
        m_resposta->abort();
    }
}

QString BuscaCep::EnderecoPadrao()
{
    return QStringLiteral("https://viacep.com.br/ws/");
}

QString BuscaCep::EnderecoConfigurado(const QString &pastaPrograma)
{
    const IniFile ini(pastaPrograma + QStringLiteral("sistema.ini"));
    const QString url = ini.readString(QStringLiteral("Cep"), QStringLiteral("Url")).trimmed();
    return url.isEmpty() ? EnderecoPadrao() : url;
}

void BuscaCep::setEnderecoBase(const QString &url)
{
    m_base = url.trimmed();
    if (!m_base.endsWith(u'/')) m_base += u'/';
}

void BuscaCep::BuscarPorCep(const QString &cep)
{
    if (m_resposta) {
        QNetworkReply *antiga = m_resposta;
        m_resposta = nullptr;
        antiga->disconnect(this);
        antiga->abort();
        antiga->deleteLater();
    }
    Enderecos.clear();
    Erro.clear();
    QNetworkRequest pedido(QUrl(m_base + cep + QStringLiteral("/json/")));
    pedido.setTransferTimeout(m_tempoLimite);
    pedido.setRawHeader("Accept", "application/json");
    m_resposta = m_rede->get(pedido);
    QNetworkReply *r = m_resposta;
    connect(r, &QNetworkReply::finished, this, [this, r] { terminou(r); });
}

void BuscaCep::terminou(QNetworkReply *r)
{
    if (r != m_resposta) return;
    m_resposta = nullptr;
    r->deleteLater();

    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray corpo = r->readAll();
    if (r->error() != QNetworkReply::NoError && status != 400 && status != 404) {
        Erro = r->errorString();
        emit BuscaEfetuada();
        return;
    }
    // 400 (formato recusado) e 404 não trazem endereço: o CEP não foi encontrado
    QJsonParseError erroJson{};
    const QJsonDocument doc = QJsonDocument::fromJson(corpo, &erroJson);
    if (status == 200 && erroJson.error != QJsonParseError::NoError) {
        Erro = QStringLiteral("Resposta do serviço de CEP ilegível");
        emit BuscaEfetuada();
        return;
    }
    const QJsonObject o = doc.object();
    const QJsonValue erro = o.value(QStringLiteral("erro"));
    const bool naoEncontrado = erro.toBool() || erro.toString() == u"true";
    if (status == 200 && !o.isEmpty() && !naoEncontrado) {
        auto t = [&o](const char *chave) { return o.value(QLatin1String(chave)).toVariant().toString(); };
        Enderecos.append({t("cep"), t("logradouro"), t("complemento"), t("bairro"), t("localidade"), t("uf"),
                          t("ibge")});
    }
    emit BuscaEfetuada();
}
