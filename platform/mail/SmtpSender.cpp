#include "mail/SmtpSender.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <curl/curl.h>
#include <linux/sockios.h>
#include <memory>
#include <mutex>
#include <optional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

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

// A text in quoted-printable, lines of at most 76 characters ending in CRLF.
// Encoded here rather than by libcurl so that the size of the whole message
// is known before it goes: a message is only taken as sent whole when the
// bytes that went out reach that size.  No line starts with a dot, so the
// bytes sent are exactly the bytes counted.
QByteArray quotedPrintable(const QByteArray &texto)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(texto.size() * 3 / 2 + 16);
    qsizetype coluna = 0;
    const auto emitir = [&](const QByteArray &pedaco) {
        // a soft break keeps the line within 76 characters, counting its "="
        if (coluna + pedaco.size() > 75) {
            out += "=\r\n";
            coluna = 0;
        }
        out += pedaco;
        coluna += pedaco.size();
    };
    const auto codificado = [](unsigned char c) {
        QByteArray r(3, '=');
        r[1] = hex[c >> 4];
        r[2] = hex[c & 15];
        return r;
    };
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(texto.at(i));
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && texto.at(i + 1) == '\n')
                ++i;
            out += "\r\n";
            coluna = 0;
            continue;
        }
        const bool fimLinha = i + 1 == n || texto.at(i + 1) == '\r' || texto.at(i + 1) == '\n';
        const bool espaco = c == ' ' || c == '\t';
        const bool literal = (c >= 33 && c <= 126 && c != '=') || (espaco && !fimLinha);
        if (!literal) {
            emitir(codificado(c));
            continue;
        }
        // a dot that would open a line is encoded (it would be doubled on the way)
        if (c == '.' && (coluna == 0 || coluna + 1 > 75))
            emitir(codificado(c));
        else
            emitir(QByteArray(1, char(c)));
    }
    return out;
}

struct ListaCurl {
    curl_slist *lista = nullptr;
    ~ListaCurl() { curl_slist_free_all(lista); }
    void add(const QByteArray &linha) { lista = curl_slist_append(lista, linha.constData()); }
};

// A handle set up with the server's URL, security, login and timeouts
// (libcurl keeps its own copies of the strings).
CURL *abrirSessao(const SmtpConfig &config)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        return nullptr;
    const bool smtps = config.security == SmtpConfig::Security::Ssl
        || (config.security == SmtpConfig::Security::Auto && config.port == 465);
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(smtps ? QStringLiteral("smtps") : QStringLiteral("smtp"), config.host)
                               .arg(config.port)
                               .toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    if (!smtps) {
        // The login never goes in clear by default: STARTTLS is required,
        // and libcurl stops before AUTH when the server does not offer it.
        long uso = CURLUSESSL_ALL;
        if (config.security == SmtpConfig::Security::None)
            uso = CURLUSESSL_NONE;
        else if (config.security == SmtpConfig::Security::Auto && config.allowPlain)
            uso = CURLUSESSL_TRY;
        curl_easy_setopt(curl, CURLOPT_USE_SSL, uso);
    }
    if (!config.verifyPeer) {
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (!config.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, config.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, config.password.toUtf8().constData());
    }
    // Each answer -- the greeting, every command's reply, the reply to the
    // end of the message -- is awaited at most the time limit, and so are
    // the connection and a body that stops moving.
    const long prazo = qMax(1, config.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, prazo);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, prazo);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, prazo);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    return curl;
}

// What the session went through, seen in the commands sent and the replies
// read: whether the server took the DATA command (354) and whether it then
// answered the end of the message; and, seen on the connection itself,
// whether the whole message with its end mark reached the server's side.
struct Andamento {
    bool dadosPedidos = false;     // "DATA" sent
    bool dadosAceitos = false;     // 354 read: the message's bytes follow
    int respostaFinal = 0;         // the reply after the data (0: none)
    bool corpoInteiro = false;     // every byte of the message was written to the connection
    const std::atomic_bool *cancelar = nullptr;
    // When the last byte of the message went (the end mark follows at
    // once): the answer to the end is awaited until `prazo` after it.
    std::optional<std::chrono::steady_clock::time_point> fimDosDados;
    std::chrono::seconds prazo{60};

    // The connections libcurl opened and has not closed yet (more than one
    // only while it tries the server's addresses side by side); the one the
    // message goes through, while it is open; and what that one showed when
    // it was first looked at once the transfer ended (before anything else
    // was sent).
    std::vector<curl_socket_t> abertos;
    curl_socket_t soquete = CURL_SOCKET_BAD;
    bool observada = false;
    bool perdida = false;          // reset by the server: what it had not read was thrown away
    bool pendente = false;         // bytes sent that the server's side never acknowledged
    bool fechadaPeloServidor = false;
};

int estadoTcp(curl_socket_t s)
{
    tcp_info info{};
    socklen_t tamanho = sizeof info;
    return getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &tamanho) == 0 ? info.tcpi_state : -1;
}

// Looks at the connection once, before it is closed on our side.  A reset
// one (the server dropped it with our bytes unread) lost the end of the
// message; bytes still waiting for the other side's acknowledgement never
// arrived there.  A connection the server closed without answering the end
// of a message that went whole tells only by how it ends whether the server
// read the message: a server that closes with bytes unread resets the
// connection, at once or when its program lets go of it.  So such a close is
// watched until the answer's time limit passes: a reset in that time, or
// bytes never acknowledged, mean the message did not arrive.
void observarConexao(Andamento &a, curl_socket_t s)
{
    if (a.observada || s == CURL_SOCKET_BAD)
        return;
    a.observada = true;
    int estado = estadoTcp(s);
    if (estado == TCP_CLOSE_WAIT && a.dadosAceitos && a.respostaFinal == 0 && a.fimDosDados) {
        const auto limite = *a.fimDosDados + a.prazo;
        for (;;) {
            const auto falta = std::chrono::ceil<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
            if (falta.count() <= 0)
                break;
            // no events asked: only a reset (or an error) ends the wait early
            pollfd p{s, 0, 0};
            const int n = ::poll(&p, 1, int(std::min<qint64>(falta.count(), 3600000)));
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
        estado = estadoTcp(s);
    }
    a.perdida = estado == TCP_CLOSE;
    a.fechadaPeloServidor = estado == TCP_CLOSE_WAIT;
    int fila = 0;
    if (ioctl(s, SIOCOUTQ, &fila) == 0)
        a.pendente = fila > 0;
}

int registrarSoquete(void *ctx, curl_socket_t s, curlsocktype tipo)
{
    if (tipo == CURLSOCKTYPE_IPCXN)
        static_cast<Andamento *>(ctx)->abertos.push_back(s);
    return CURL_SOCKOPT_OK;
}

int fecharSoquete(void *ctx, curl_socket_t s)
{
    auto *a = static_cast<Andamento *>(ctx);
    std::erase(a->abertos, s);
    if (s == a->soquete) {
        observarConexao(*a, s);
        a->soquete = CURL_SOCKET_BAD;
    }
    return ::close(s);
}

int acompanharSessao(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *ctx)
{
    auto *a = static_cast<Andamento *>(ctx);
    if (tipo == CURLINFO_HEADER_OUT) {
        if (tamanho >= 4 && qstrnicmp(dados, "DATA", 4) == 0 && (tamanho == 4 || dados[4] == '\r' || dados[4] == '\n')) {
            a->dadosPedidos = true;
            // the connection the message goes through: by now the only one
            // (the address tried beside it, if any, was closed on connecting)
            if (a->abertos.size() == 1)
                a->soquete = a->abertos.front();
        }
    } else if (tipo == CURLINFO_HEADER_IN && tamanho >= 3) {
        int codigo = 0;
        for (int i = 0; i < 3; ++i) {
            if (dados[i] < '0' || dados[i] > '9') return 0;
            codigo = codigo * 10 + (dados[i] - '0');
        }
        // a reply of several lines counts once, on its last line ("250 ")
        if (tamanho > 3 && dados[3] == '-') return 0;
        if (a->dadosAceitos && a->respostaFinal == 0)
            a->respostaFinal = codigo;
        else if (a->dadosPedidos && codigo == 354)
            a->dadosAceitos = true;
    }
    return 0;
}

// Stops the session when the user cancels, but never once the data began:
// a message half-way stays to be finished, so its fate is known.
int verificarCancelamento(void *ctx, curl_off_t, curl_off_t, curl_off_t totalEnvio, curl_off_t enviado)
{
    auto *a = static_cast<Andamento *>(ctx);
    if (!a->fimDosDados && a->dadosAceitos && totalEnvio > 0 && enviado >= totalEnvio)
        a->fimDosDados = std::chrono::steady_clock::now();
    return a->cancelar && a->cancelar->load() && !a->dadosPedidos ? 1 : 0;
}

void acompanhar(CURL *curl, Andamento &a)
{
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, acompanharSessao);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &a);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, verificarCancelamento);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &a);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, registrarSoquete);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &a);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, fecharSoquete);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &a);
}

// Ends the session.  After a failure the connection is dropped at once: the
// goodbye (QUIT) would wait for its answer as long again, and a server that
// let one deadline pass gets no second one.
void encerrar(CURL *curl, Andamento &a, CURLcode rc)
{
    observarConexao(a, a.soquete);
    if (rc != CURLE_OK)
        for (curl_socket_t s : a.abertos)
            ::shutdown(s, SHUT_RDWR);
    curl_easy_cleanup(curl);
}

QString textoErro(CURL *curl, CURLcode rc)
{
    if (rc == CURLE_USE_SSL_FAILED)
        return mensagemSemCriptografia();
    long resposta = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta);
    return resposta > 0 ? QStringLiteral("%1 %2").arg(resposta).arg(QString::fromUtf8(curl_easy_strerror(rc)))
                        : QString::fromUtf8(curl_easy_strerror(rc));
}

} // namespace

QString mensagemNaoConfirmada(int segundos)
{
    return QStringLiteral("Envio não confirmado: a mensagem foi transmitida, mas o servidor não respondeu em %1 s. "
                          "Ela pode ter sido entregue e não será reenviada automaticamente.")
        .arg(segundos);
}

QString mensagemFechadaSemResposta()
{
    return QStringLiteral("Envio não confirmado: a mensagem foi transmitida, mas o servidor fechou a conexão sem "
                          "responder. Ela pode ter sido entregue e não será reenviada automaticamente.");
}

QString mensagemNaoTransmitida()
{
    return QStringLiteral("A conexão com o servidor de e-mail foi perdida antes que a mensagem e o seu fim fossem "
                          "transmitidos: ela não foi entregue e pode ser enviada de novo.");
}

int tempoLimiteEmail(const QString &programFolder)
{
    const IniFile ini(QDir(programFolder).filePath(QStringLiteral("sistema.ini")));
    const int s = ini.readInteger(QStringLiteral("Email"), QStringLiteral("TempoLimite"), 60);
    return s >= 1 && s <= 600 ? s : 60;
}

QString mensagemSemCriptografia()
{
    return QStringLiteral("O servidor de e-mail não oferece conexão segura (STARTTLS); a senha não foi enviada. "
                          "O envio sem criptografia só é feito quando o sistema.ini o permite "
                          "([Email] EnvioSemCriptografia=1).");
}

bool envioSemCriptografiaPermitido(const QString &programFolder)
{
    const IniFile ini(QDir(programFolder).filePath(QStringLiteral("sistema.ini")));
    return ini.readBool(QStringLiteral("Email"), QStringLiteral("EnvioSemCriptografia"), false);
}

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

EnderecosCampo enderecosDoCampo(const QString &campo)
{
    EnderecosCampo r;
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    for (const QString &parte : campo.split(separador)) {
        const QString p = parte.trimmed();
        if (p.isEmpty())
            continue;
        const QString v = enderecoValido(p);
        if (v.isEmpty())
            r.invalidos << p;
        else if (!r.validos.contains(v, Qt::CaseInsensitive))
            r.validos << v;
    }
    return r;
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
        // Only a temporary refusal (4xx) before the data is worth a second
        // try: a permanent one will not change, a message that went whole
        // may have arrived, and a server that let the time pass will let it
        // pass again.
        if (r.accepted || r.naoConfirmado || r.cancelado || !r.error.startsWith(QLatin1String("4")))
            return r;
    }
    return r;
}

SendResult SmtpSender::verificarConexao()
{
    SendResult r;
    if (m_config.host.trimmed().isEmpty()) {
        r.error = QStringLiteral("Servidor de e-mail não informado.");
        return r;
    }
    CURL *curl = abrirSessao(m_config);
    if (!curl) {
        r.error = QStringLiteral("Não foi possível iniciar o envio de e-mail.");
        return r;
    }
    // Only the session's opening: greeting, EHLO, STARTTLS and AUTH; the
    // cleanup says QUIT.
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    Andamento andamento;
    andamento.cancelar = cancelamento();
    acompanhar(curl, andamento);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK)
        r.accepted = true;
    else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        r.cancelado = true;
        r.error = QStringLiteral("Envio cancelado.");
    } else
        r.error = textoErro(curl, rc);
    encerrar(curl, andamento, rc);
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

    CURL *curl = abrirSessao(m_config);
    if (!curl) {
        r.error = QStringLiteral("Não foi possível iniciar o envio de e-mail.");
        return r;
    }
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

    // multipart/mixed
    //   multipart/alternative
    //     text/plain
    //     text/html, or multipart/related with the HTML and its inline parts
    //   attachments
    // The alternative the reader prefers goes last.
    curl_mime *mime = curl_mime_init(curl);
    curl_mime *alternativa = curl_mime_init(curl);
    ListaCurl cabAlt;
    QList<std::shared_ptr<ListaCurl>> cabInline;
    QList<QByteArray> guardados;   // strings libcurl reads while sending
    // The texts go already encoded, so the message's size is known.
    ListaCurl cabTexto;
    cabTexto.add("Content-Transfer-Encoding: quoted-printable");
    const QByteArray texto = quotedPrintable(message.textBody.toUtf8());
    const QByteArray html = quotedPrintable(message.htmlBody.toUtf8());
    if (!texto.isEmpty() || html.isEmpty()) {
        curl_mimepart *p = curl_mime_addpart(alternativa);
        curl_mime_data(p, texto.constData(), static_cast<size_t>(texto.size()));
        curl_mime_type(p, "text/plain; charset=UTF-8");
        curl_mime_headers(p, cabTexto.lista, 0);
    }
    if (!html.isEmpty()) {
        const auto parteHtml = [&](curl_mime *dono) {
            curl_mimepart *p = curl_mime_addpart(dono);
            curl_mime_data(p, html.constData(), static_cast<size_t>(html.size()));
            curl_mime_type(p, "text/html; charset=UTF-8");
            curl_mime_headers(p, cabTexto.lista, 0);
        };
        if (message.inlineParts.isEmpty()) {
            parteHtml(alternativa);
        } else {
            curl_mime *relacionada = curl_mime_init(curl);
            parteHtml(relacionada);
            for (const InlinePart &i : message.inlineParts) {
                curl_mimepart *p = curl_mime_addpart(relacionada);
                curl_mime_data(p, i.data.constData(), static_cast<size_t>(i.data.size()));
                guardados << i.mimeType.toUtf8();
                curl_mime_type(p, guardados.last().constData());
                curl_mime_encoder(p, "base64");
                // The id goes in a header line: nothing that could end it or
                // the angle brackets around it.
                QString id = i.contentId;
                id.remove(QRegularExpression(QStringLiteral("[\\s<>\"]")));
                auto cab = std::make_shared<ListaCurl>();
                cab->add("Content-ID: <" + id.toUtf8() + ">");
                const QString nome = i.fileName.isEmpty() ? QString() : nomeAnexoSeguro(i.fileName);
                cab->add(nome.isEmpty() ? QByteArray("Content-Disposition: inline")
                                        : "Content-Disposition: inline; filename=\"" + nome.toUtf8() + "\"");
                curl_mime_headers(p, cab->lista, 0);
                cabInline << cab;
            }
            curl_mimepart *p = curl_mime_addpart(alternativa);
            curl_mime_subparts(p, relacionada);   // owned by the alternative now
            curl_mime_type(p, "multipart/related; type=\"text/html\"");
        }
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

    Andamento andamento;
    andamento.cancelar = cancelamento();
    andamento.prazo = std::chrono::seconds(qMax(1, m_config.timeoutSeconds));
    acompanhar(curl, andamento);
    const CURLcode rc = curl_easy_perform(curl);
    observarConexao(andamento, andamento.soquete);
    // The message's size, known before it went (every part has a size of
    // its own), against the bytes of it written to the connection.
    curl_off_t tamanho = -1, escrito = 0;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &tamanho) == CURLE_OK
        && curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &escrito) == CURLE_OK)
        andamento.corpoInteiro = tamanho > 0 && escrito >= tamanho;
    if (rc == CURLE_OK) {
        r.accepted = true;
    } else if (andamento.dadosAceitos && andamento.respostaFinal == 0) {
        // The data began to go and its answer never came.  Only a message
        // whose every byte and end mark reached the server's side and were
        // read there may have been delivered; one whose connection was lost
        // (a failed write, a reset that threw away what the server had not
        // read, even one that came after the server closed its side) or
        // whose last bytes were never acknowledged was not, and may go again.
        const bool inteira = andamento.corpoInteiro && rc != CURLE_SEND_ERROR && !andamento.perdida
                             && !andamento.pendente;
        if (inteira) {
            r.naoConfirmado = true;
            r.error = andamento.fechadaPeloServidor ? mensagemFechadaSemResposta()
                                                    : mensagemNaoConfirmada(qMax(1, m_config.timeoutSeconds));
        } else {
            r.error = mensagemNaoTransmitida();
        }
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        r.cancelado = true;
        r.error = QStringLiteral("Envio cancelado.");
    } else {
        r.error = textoErro(curl, rc);
    }
    encerrar(curl, andamento, rc);
    curl_mime_free(mime);
    return r;
}

} // namespace orvanel::mail
