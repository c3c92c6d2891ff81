#include "support/ServidorSmtp.h"
#include "mail/SmtpSender.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <gtest/gtest.h>

using namespace orvanel::mail;

namespace {

SmtpConfig configPara(const ServidorSmtp &srv)
{
    SmtpConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = srv.porta();
    c.fromAddress = QStringLiteral("cobranca@empresa.com.br");
    c.fromName = QStringLiteral("Cobrança Empresa");
    c.attempts = 1;
    c.timeoutSeconds = 20;
    return c;
}

Message mensagem()
{
    Message m;
    m.to << QStringLiteral("joao@cliente.com.br");
    m.subject = QStringLiteral("Boleto de cobrança — dezembro");
    m.htmlBody = QStringLiteral("<p>Prezado João, segue o boleto. Ação: não há.</p>");
    m.attachments.append({QStringLiteral("../boleto 001.pdf"), QByteArray("%PDF-1.4 teste"), QStringLiteral("application/pdf")});
    return m;
}

} // namespace

TEST(SmtpSender, DeliversSubjectHtmlBodyAndAttachmentInUtf8)
{
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    SmtpSender envio(configPara(srv));
    const SendResult r = envio.send(mensagem());
    ASSERT_TRUE(r.accepted) << r.error.toStdString();
    const auto recebidas = srv.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const QByteArray m = recebidas.first();
    EXPECT_TRUE(m.contains("X-Envelope-To: joao@cliente.com.br"));
    EXPECT_TRUE(m.contains("Subject: =?UTF-8?B?" + QStringLiteral("Boleto de cobrança — dezembro").toUtf8().toBase64()));
    EXPECT_TRUE(m.contains("text/html; charset=UTF-8"));
    EXPECT_TRUE(m.contains("filename=\"_boleto 001.pdf\"") || m.contains("filename=\"__boleto 001.pdf\""))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QByteArray("%PDF-1.4 teste").toBase64()));
}

TEST(SmtpSender, RefusedRecipientIsNotAccepted)
{
    ServidorSmtp::Opcoes o;
    o.recusar << QStringLiteral("joao@cliente.com.br");
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    SmtpConfig c = configPara(srv);
    c.attempts = 3;
    SmtpSender envio(c);
    const SendResult r = envio.send(mensagem());
    EXPECT_FALSE(r.accepted);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(srv.mensagens().isEmpty());
}

TEST(SmtpSender, StartTlsAndAuthWhenTheServerRequiresThem)
{
    ServidorSmtp::Opcoes o;
    o.starttls = true;
    o.usuario = QStringLiteral("cobranca");
    o.senha = QStringLiteral("s3nh@");
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    SmtpConfig c = configPara(srv);
    c.verifyPeer = false;   // the test's certificate is self-signed
    c.user = QStringLiteral("cobranca");
    c.password = QStringLiteral("errada");
    EXPECT_FALSE(SmtpSender(c).send(mensagem()).accepted);
    c.password = QStringLiteral("s3nh@");
    const SendResult r = SmtpSender(c).send(mensagem());
    EXPECT_TRUE(r.accepted) << r.error.toStdString();
    EXPECT_EQ(srv.mensagens().size(), 1);
}

TEST(SmtpSender, AddressesAndAttachmentNames)
{
    struct Caso { const char *entrada; const char *esperado; };
    const Caso enderecos[] = {
        {" ana@x.com.br ", "ana@x.com.br"},
        {"ana@x", ""},
        {"ana x@y.com", ""},
        {"a@b.com>\r\nRCPT TO:<c@d.com", ""},
        {"", ""},
    };
    for (const Caso &c : enderecos)
        EXPECT_EQ(enderecoValido(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
    EXPECT_EQ(nomeAnexoSeguro(QStringLiteral("../../etc/passwd")), QStringLiteral("_.._etc_passwd"));
    EXPECT_EQ(nomeAnexoSeguro(QStringLiteral("Cobrança João.pdf")), QStringLiteral("Cobranca Joao.pdf"));
    EXPECT_EQ(nomeAnexoSeguro(QString()), QStringLiteral("anexo"));
}
