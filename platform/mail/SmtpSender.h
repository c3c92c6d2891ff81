#pragma once
// Sends messages straight to an SMTP server through libcurl: AUTH when a user
// is given, over TLS only (STARTTLS, or SMTPS on port 465) unless the
// configuration explicitly allows a session in clear, an HTML body in UTF-8 with a plain-text alternative, images the HTML
// shows inline (multipart/related, named by Content-ID), file attachments,
// and a few attempts before giving up.  The password is never logged.
//
// Every answer of the server is awaited at most `timeoutSeconds`: the
// greeting, each command's reply and the reply to the end of the message,
// once; after a failure the connection is dropped without waiting for a
// goodbye.  A message is sent only when its whole data and end mark reached
// the server and were read there: one whose connection was lost before (a
// failed write, a reset that threw away what the server had not read, bytes
// never acknowledged) was not delivered and is reported as a plain failure,
// to be sent again.  A reset is told from a close by what the connection
// reports: a server that closes with bytes unread resets the connection, at
// once or when its program lets go of it, so a close that comes before the
// final answer is watched until the time limit passes, and a reset within it
// means not delivered.  A message that went whole and was read, and whose
// final answer never came (the time limit passed, or the server closed the
// connection and no reset followed), may have been delivered: it is reported
// as not confirmed (`naoConfirmado`) and never sent again by the attempts, as
// is nothing after the server took the message's data.
//
// `MailSender` is the interface the windows hold, so a test can put a sender of
// its own in place (one that refuses a given recipient, for instance) while the
// real one is tested against a local SMTP server.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace orvanel::mail {

struct SmtpConfig {
    QString host;
    int port = 25;
    QString user;              // empty: no AUTH
    QString password;
    enum class Security { Auto, None, StartTls, Ssl };
    // Auto: SMTPS on 465, otherwise STARTTLS, which the server must offer;
    // a server without it is refused before the login is sent, unless
    // `allowPlain` says a session in clear is acceptable.  None: always in
    // clear (only for a configuration that asked for it).
    Security security = Security::Auto;
    bool allowPlain = false;   // sistema.ini [Email] EnvioSemCriptografia=1
    bool verifyPeer = true;    // tests against a self-signed server turn it off
    QString fromAddress;
    QString fromName;
    int attempts = 3;          // only a temporary refusal (4xx) before the data is tried again
    int timeoutSeconds = 60;   // sistema.ini [Email] TempoLimite
};

struct Attachment {
    QString fileName;          // name shown to the reader; made safe on sending
    QByteArray data;
    QString mimeType = QStringLiteral("application/octet-stream");
};

// A part the HTML body refers to as "cid:<contentId>" (a logo, for instance):
// sent next to the HTML inside a multipart/related part.
struct InlinePart {
    QString contentId;         // without angle brackets: "logo"
    QByteArray data;
    QString mimeType = QStringLiteral("image/jpeg");
    QString fileName;          // optional name shown by the reader
};

struct Message {
    QStringList to;
    QStringList cc;
    QString subject;
    QString htmlBody;          // may be empty
    QString textBody;          // may be empty
    QList<InlinePart> inlineParts;   // only sent with an HTML body
    QList<Attachment> attachments;
};

struct SendResult {
    bool accepted = false;     // the server took the message for delivery
    // The whole message went to the server but its answer never came: it may
    // have been delivered, and it is not sent again.
    bool naoConfirmado = false;
    bool cancelado = false;    // stopped by the user before its data was sent
    QString error;             // why not, in words for the log or the user
};

class MailSender {
public:
    virtual ~MailSender() = default;
    virtual SendResult send(const Message &message) = 0;
    // Opens a session with the server (greeting, EHLO, STARTTLS and AUTH as
    // configured) and closes it, sending nothing.  `accepted` tells whether
    // the server could be reached and took the login.
    virtual SendResult verificarConexao() { return {true, false, false, {}}; }
    // A flag another thread raises to stop: a message whose data has not yet
    // gone stops at once (reported `cancelado`); one already in its data
    // phase is finished, so that its fate is known.
    void definirCancelamento(const std::atomic_bool *cancelar) { m_cancelar = cancelar; }

protected:
    const std::atomic_bool *cancelamento() const { return m_cancelar; }

private:
    const std::atomic_bool *m_cancelar = nullptr;
};

class SmtpSender : public MailSender {
public:
    explicit SmtpSender(SmtpConfig config);
    SendResult send(const Message &message) override;
    SendResult verificarConexao() override;
    const SmtpConfig &config() const { return m_config; }

private:
    SendResult sendOnce(const Message &message);
    SmtpConfig m_config;
};

// The words of a message whose end the server did not answer within
// `segundos`, or answered by closing the connection.
QString mensagemNaoConfirmada(int segundos);
QString mensagemFechadaSemResposta();

// The words of a message whose connection was lost before its whole data
// and end mark were sent: not delivered, it may be sent again.
QString mensagemNaoTransmitida();

// The refusal given when the server offers no STARTTLS and the session in
// clear is not allowed.
QString mensagemSemCriptografia();

// Whether sistema.ini in `programFolder` allows sending in clear to a server
// without STARTTLS ([Email] EnvioSemCriptografia=1; absent: no).
bool envioSemCriptografiaPermitido(const QString &programFolder);

// How long an answer of the mail server is awaited, in seconds: sistema.ini
// in `programFolder`, [Email] TempoLimite (absent or not a number from 1 to
// 600: 60).
int tempoLimiteEmail(const QString &programFolder);

// An attachment name with nothing that could act as a path or break a header.
QString nomeAnexoSeguro(const QString &name);

// A mail address as a recipient: trimmed, one address, no spaces or angle
// brackets or line breaks.  Returns an empty string when it is not usable.
QString enderecoValido(const QString &address);

// The addresses of a field that may hold several, separated by ";" or ","
// ("ana@ex.com; financeiro@ex.com"): the valid ones, once each and in order,
// and the parts that are not an address.
struct EnderecosCampo {
    QStringList validos;
    QStringList invalidos;
};
EnderecosCampo enderecosDoCampo(const QString &campo);

} // namespace orvanel::mail
