#include "mail/SmtpSender.h"

#include <QRegularExpression>
#include <curl/curl.h>
#include <mutex>

namespace orvanel::mail {

namespace {

void iniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value in UTF-8, encoded word by word only when it needs it.
QByteArray cabecalhoCodificado(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n') { ascii = false; break; }
    if (ascii)
        return utf8;
    QString limpo = value;
    limpo.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return "=?UTF-8?B?" + limpo.toUtf8().toBase64() + "?=";
}

QByteArray caixaPostal(const QString &name, const QString &address)
{
    if (name.trimmed().isEmpty())
        return "<" + address.toUtf8() + ">";
    QString nome = name;
    nome.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    QByteArray cod = cabecalhoCodificado(nome);
    if (cod == nome.toUtf8())
        cod = "\"" + cod + "\"";
    return cod + " <" + address.toUtf8() + ">";
}

struct ListaCurl {
    curl_slist *lista = nullptr;
    ~ListaCurl() { curl_slist_free_all(lista); }
    void add(const QByteArray &linha) { lista = curl_slist_append(lista, linha.constData()); }
};

} // namespace

QString nomeAnexoSeguro(const QString &name)
{
    QString n = name.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : n) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const ushort u = c.unicode();
        if (u < 0x20 || u >= 0x7f || QStringLiteral("/\\:*?\"<>|;").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    if (out.isEmpty())
        out = QStringLiteral("anexo");
    return out.left(120);
}

QString enderecoValido(const QString &address)
{
    const QString a = address.trimmed();
    static const QRegularExpression forma(QStringLiteral("^[^\\s<>,;\"()]+@[^\\s<>,;\"()@]+\\.[^\\s<>,;\"()@]+$"));
    return forma.match(a).hasMatch() ? a : QString();
}

SmtpSender::SmtpSender(SmtpConfig config) : m_config(std::move(config))
{
    iniciarCurl();
}

SendResult SmtpSender::send(const Message &message)
{
    SendResult r;
    const int tentativas = qMax(1, m_config.attempts);
    for (int i = 0; i < tentativas; ++i) {
        r = sendOnce(message);
        if (r.accepted)
            return r;
        // A permanent refusal (5xx) will not change on a second try.
        if (r.error.startsWith(QLatin1String("5")))
            return r;
    }
    return r;
}

SendResult SmtpSender::sendOnce(const Message &message)
{
    SendResult r;
    const QString remetente = enderecoValido(m_config.fromAddress);
    if (remetente.isEmpty()) {
        r.error = QStringLiteral("Endereço do remetente inválido: %1").arg(m_config.fromAddress);
        return r;
    }
    QStringList destinos;
    for (const QString &a : message.to + message.cc) {
        const QString v = enderecoValido(a);
        if (v.isEmpty()) {
            r.error = QStringLiteral("Endereço de destino inválido: %1").arg(a);
            return r;
        }
        destinos << v;
    }
    if (destinos.isEmpty()) {
        r.error = QStringLiteral("Mensagem sem destinatário.");
        return r;
    }

    CURL *curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("Não foi possível iniciar o envio de e-mail.");
        return r;
    }
    const bool smtps = m_config.security == SmtpConfig::Security::Ssl
        || (m_config.security == SmtpConfig::Security::Auto && m_config.port == 465);
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(smtps ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    m_config.host)
                               .arg(m_config.port)
                               .toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    if (!smtps) {
        long uso = CURLUSESSL_TRY;
        if (m_config.security == SmtpConfig::Security::None)
            uso = CURLUSESSL_NONE;
        else if (m_config.security == SmtpConfig::Security::StartTls)
            uso = CURLUSESSL_ALL;
        curl_easy_setopt(curl, CURLOPT_USE_SSL, uso);
    }
    if (!m_config.verifyPeer) {
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    const QByteArray usuario = m_config.user.toUtf8();
    const QByteArray senha = m_config.password.toUtf8();
    if (!m_config.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(qMax(5, m_config.timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const QByteArray from = "<" + remetente.toUtf8() + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    ListaCurl rcpt;
    for (const QString &d : destinos)
        rcpt.add("<" + d.toUtf8() + ">");
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.lista);

    ListaCurl cab;
    cab.add("From: " + caixaPostal(m_config.fromName, remetente));
    QList<QByteArray> para;
    for (const QString &a : message.to)
        para << "<" + enderecoValido(a).toUtf8() + ">";
    if (!para.isEmpty())
        cab.add("To: " + para.join(", "));
    QList<QByteArray> copia;
    for (const QString &a : message.cc)
        copia << "<" + enderecoValido(a).toUtf8() + ">";
    if (!copia.isEmpty())
        cab.add("Cc: " + copia.join(", "));
    cab.add("Subject: " + cabecalhoCodificado(message.subject));
    cab.add("MIME-Version: 1.0");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cab.lista);

    curl_mime *mime = curl_mime_init(curl);
    curl_mime *alternativa = curl_mime_init(curl);
    ListaCurl cabTexto, cabHtml, cabAlt;
    const QByteArray texto = message.textBody.toUtf8();
    const QByteArray html = message.htmlBody.toUtf8();
    if (!html.isEmpty()) {
        curl_mimepart *p = curl_mime_addpart(alternativa);
        curl_mime_data(p, html.constData(), static_cast<size_t>(html.size()));
        curl_mime_type(p, "text/html; charset=UTF-8");
        curl_mime_encoder(p, "quoted-printable");
    }
    if (!texto.isEmpty() || html.isEmpty()) {
        curl_mimepart *p = curl_mime_addpart(alternativa);
        curl_mime_data(p, texto.constData(), static_cast<size_t>(texto.size()));
        curl_mime_type(p, "text/plain; charset=UTF-8");
        curl_mime_encoder(p, "quoted-printable");
    }
    curl_mimepart *corpo = curl_mime_addpart(mime);
    curl_mime_subparts(corpo, alternativa);   // owned by the outer message now
    curl_mime_type(corpo, "multipart/alternative");
    cabAlt.add("Content-Disposition: inline");
    curl_mime_headers(corpo, cabAlt.lista, 0);

    QList<QByteArray> nomes;
    for (const Attachment &a : message.attachments) {
        curl_mimepart *p = curl_mime_addpart(mime);
        curl_mime_data(p, a.data.constData(), static_cast<size_t>(a.data.size()));
        nomes << nomeAnexoSeguro(a.fileName).toUtf8();
        curl_mime_filename(p, nomes.last().constData());
        const QByteArray tipo = a.mimeType.toUtf8();
        curl_mime_type(p, tipo.constData());
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

    const CURLcode rc = curl_easy_perform(curl);
    long resposta = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta);
    if (rc == CURLE_OK) {
        r.accepted = true;
    } else {
        r.error = resposta > 0
            ? QStringLiteral("%1 %2").arg(resposta).arg(QString::fromUtf8(curl_easy_strerror(rc)))
            : QString::fromUtf8(curl_easy_strerror(rc));
    }
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
    return r;
}

} // namespace orvanel::mail
