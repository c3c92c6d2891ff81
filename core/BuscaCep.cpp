/*
 * Runs one CEP lookup at a time against a JSON web service. BuscarPorCep drops any reply in
 * flight, clears the results and starts a GET guarded by a single-shot timer, a redirect check and
 * a size check. Each guard goes through interromper, which records its reason and aborts the
 * reply, so the reply's finished signal still reaches terminou. terminou ignores replies that are
 * no longer current, then fills Erro or Enderecos and emits BuscaEfetuada.
 */
#include "BuscaCep.h"
#include "settings/IniFile.h"
#include "text/TextoImpressora.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

BuscaCep::BuscaCep(QObject *parent)
    : QObject(parent), m_rede(new QNetworkAccessManager(this)), m_prazo(new QTimer(this)), m_base(EnderecoPadrao())
{
    m_prazo->setSingleShot(true);
    connect(m_prazo, &QTimer::timeout, this, [this] {
        // The limit is rounded up to whole seconds in the message: 8000 ms gives 8, 8500 ms gives
        // 9.
        interromper(QStringLiteral("o serviço de CEP não respondeu em %1 segundos").arg((m_tempoLimite + 999) / 1000));
    });
}

BuscaCep::~BuscaCep()
{
    if (m_resposta) {
        // Disconnecting first keeps the finished signal that abort emits from reaching terminou on
        // an object being destroyed.
        m_resposta->disconnect(this);
        m_resposta->abort();
    }
}

QString BuscaCep::TextoSeguro(const QString &texto)
{
    return CampoImpressora(texto).trimmed();
}

QString BuscaCep::MensagemOutroCep(const QString &pedido, const QString &respondido)
{
    const auto formatado = [](const QString &cep) {
        QString d;
        for (QChar c : cep)
            if (c.isDigit()) d += c;
        // Only exactly eight digits are formatted: "01001000" becomes "01001-000"; anything else
        // is shown filtered and cut to 40 characters.
        return d.size() == 8 ? QString(d.left(5) + u'-' + d.mid(5)) : TextoSeguro(cep).left(40);
    };
    const QString outro =
        respondido.trimmed().isEmpty() ? QStringLiteral("nenhum CEP") : QStringLiteral("o CEP ") + formatado(respondido);
    return QStringLiteral("o serviço de CEP respondeu com %1 para o CEP %2 pedido; a resposta foi recusada e nada foi "
                          "alterado")
        .arg(outro, formatado(pedido));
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
    // The old reply is disconnected before abort so its finished signal cannot overwrite the state
    // of the new lookup, and no BuscaEfetuada is emitted for it.
    if (m_resposta) {
        QNetworkReply *antiga = m_resposta;
        m_resposta = nullptr;
        antiga->disconnect(this);
        antiga->abort();
        antiga->deleteLater();
    }
    Enderecos.clear();
    Erro.clear();
    m_interrupcao.clear();
    // terminou compares this with the digits of the answer's "cep", so a caller passing anything
    // but the bare digits gets a mismatch refusal.
    m_cepPedido = cep;
    QNetworkRequest pedido(QUrl(m_base + cep + QStringLiteral("/json/")));
    // The transfer timeout only catches a stalled transfer; m_prazo, started at the end, bounds
    // the whole lookup.
    pedido.setTransferTimeout(m_tempoLimite);
    pedido.setRawHeader("Accept", "application/json");
    // a redirect is followed only on the service's own host, never to a less
    // safe scheme; anything else ends the lookup with its reason
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_resposta = m_rede->get(pedido);
    QNetworkReply *r = m_resposta;
    connect(r, &QNetworkReply::redirected, this, [this, r](const QUrl &destino) {
        // Signals from a reply that is no longer current are ignored; the size check and terminou
        // keep the same guard.
        if (r != m_resposta) return;
        const QUrl origem = r->request().url();
        const QUrl alvo = origem.resolved(destino);
        const bool mesmoHost = alvo.host().compare(origem.host(), Qt::CaseInsensitive) == 0;
        // A move from https to http on the same host is refused; http to https is allowed.
        const bool rebaixa = origem.scheme() == u"https" && alvo.scheme() != u"https";
        if (mesmoHost && !rebaixa) {
            emit r->redirectAllowed();
            return;
        }
        interromper(QStringLiteral("o serviço de CEP mandou buscar o endereço em outro servidor (%1); "
                                   "o redirecionamento foi recusado")
                        .arg(TextoSeguro(alvo.host().isEmpty() ? alvo.toString() : alvo.host()).left(60)));
    });
    // o que o servidor mandar além do limite nem chega à memória
    r->setReadBufferSize(MaxResposta + 1);
    // The read buffer of MaxResposta + 1 bytes lets the overflow be seen here; a declared total
    // above the limit aborts before the body arrives.
    connect(r, &QNetworkReply::downloadProgress, this, [this, r](qint64 recebido, qint64 total) {
        if (r == m_resposta && (recebido > MaxResposta || total > MaxResposta))
            interromper(QStringLiteral("a resposta do serviço de CEP passou de %1 kB").arg(MaxResposta / 1024));
    });
    connect(r, &QNetworkReply::finished, this, [this, r] { terminou(r); });
    m_prazo->start(m_tempoLimite);
}

void BuscaCep::interromper(const QString &motivo)
{
    // After terminou cleared m_resposta, a late timeout or check does nothing.
    if (!m_resposta) return;
    m_interrupcao = motivo;
    m_resposta->abort();   // emite finished: terminou() dá o motivo
}

void BuscaCep::terminou(QNetworkReply *r)
{
    // Clearing m_resposta and stopping the timer first turns every later guard into a no-op;
    // deleteLater is used because the reply is still emitting finished.
    if (r != m_resposta) return;
    m_resposta = nullptr;
    m_prazo->stop();
    r->deleteLater();
    if (!m_interrupcao.isEmpty()) {
        Erro = m_interrupcao;
        emit BuscaEfetuada();
        return;
    }

    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray corpo = r->readAll();
    // 400 and 404 fall through as "not found": only a 200 reply must hold valid JSON, and no other
    // status appends an address.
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
    // The service's "erro" flag is accepted both as a boolean and as the text "true".
    const bool naoEncontrado = erro.toBool() || erro.toString() == u"true";
    if (status == 200 && !o.isEmpty() && !naoEncontrado) {
        // only text: no control character of the answer reaches a field
        auto t = [&o](const char *chave) { return TextoSeguro(o.value(QLatin1String(chave)).toVariant().toString()); };
        // an answer for another code than the one asked fills nothing
        QString respondido;
        for (QChar c : t("cep"))
            if (c.isDigit()) respondido += c;
        // Asking "01001000" and getting cep "01001-000" gives the digits 01001000, which match and
        // are accepted.
        if (respondido != m_cepPedido) {
            Erro = MensagemOutroCep(m_cepPedido, t("cep"));
            emit BuscaEfetuada();
            return;
        }
        Enderecos.append({t("cep"), t("logradouro"), t("complemento"), t("bairro"), t("localidade"), t("uf"),
                          t("ibge")});
    }
    // A not-found answer arrives here with Enderecos empty and Erro empty.
    emit BuscaEfetuada();
}
