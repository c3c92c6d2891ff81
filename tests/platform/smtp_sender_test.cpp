#include "support/PortaFechada.h"
#include "support/ServidorSmtp.h"
#include "mail/SmtpSender.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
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
    c.allowPlain = true;   // most of these servers speak in clear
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

TEST(SmtpSender, ServerWithoutStartTlsIsRefusedBeforeTheLoginUnlessAllowed)
{
    ServidorSmtp::Opcoes o;
    o.usuario = QStringLiteral("cobranca");
    o.senha = QStringLiteral("s3nh@");
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    SmtpConfig c = configPara(srv);
    c.user = QStringLiteral("cobranca");
    c.password = QStringLiteral("s3nh@");
    c.allowPlain = false;
    for (const bool verificar : {false, true}) {
        const SendResult r = verificar ? SmtpSender(c).verificarConexao() : SmtpSender(c).send(mensagem());
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.error, mensagemSemCriptografia());
    }
    EXPECT_EQ(srv.logins(), 0);
    EXPECT_TRUE(srv.mensagens().isEmpty());

    c.allowPlain = true;
    const SendResult r = SmtpSender(c).send(mensagem());
    EXPECT_TRUE(r.accepted) << r.error.toStdString();
    EXPECT_EQ(srv.logins(), 1);
    EXPECT_EQ(srv.mensagens().size(), 1);
}

TEST(SmtpSender, PlainSessionIsAllowedOnlyBySistemaIni)
{
    QTemporaryDir pasta;
    EXPECT_FALSE(envioSemCriptografiaPermitido(pasta.path()));
    struct Caso { const char *linha; bool permitido; };
    const Caso casos[] = {{"EnvioSemCriptografia=1", true}, {"EnvioSemCriptografia=0", false}, {"", false}};
    for (const Caso &k : casos) {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("sistema.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Email]\r\n") + k.linha + "\r\n");
        f.close();
        EXPECT_EQ(envioSemCriptografiaPermitido(pasta.path()), k.permitido) << k.linha;
    }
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
    struct CasoCampo { const char *campo; QStringList validos, invalidos; };
    const CasoCampo campos[] = {
        {"ana@ex.com; financeiro@ex.com", {"ana@ex.com", "financeiro@ex.com"}, {}},
        {" ana@ex.com , lixo;;ANA@ex.com ", {"ana@ex.com"}, {"lixo"}},
        {"sem endereço", {}, {"sem endereço"}},
        {"  ", {}, {}},
    };
    for (const CasoCampo &c : campos) {
        const EnderecosCampo e = enderecosDoCampo(QString::fromUtf8(c.campo));
        EXPECT_EQ(e.validos, c.validos) << c.campo;
        EXPECT_EQ(e.invalidos, c.invalidos) << c.campo;
    }
    EXPECT_EQ(nomeAnexoSeguro(QStringLiteral("../../etc/passwd")), QStringLiteral("_.._etc_passwd"));
    EXPECT_EQ(nomeAnexoSeguro(QStringLiteral("Cobrança João.pdf")), QStringLiteral("Cobranca Joao.pdf"));
    EXPECT_EQ(nomeAnexoSeguro(QString()), QStringLiteral("anexo"));
}

namespace {

// A quoted-printable body as a reader decodes it: soft breaks joined, =XX
// turned back into its byte.
QByteArray decodificarQuotedPrintable(const QByteArray &qp)
{
    QByteArray junto = qp;
    junto.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < junto.size(); ++i) {
        if (junto.at(i) == '=' && i + 2 < junto.size()) {
            out += QByteArray::fromHex(junto.mid(i + 1, 2));
            i += 2;
        } else {
            out += junto.at(i);
        }
    }
    return out;
}

} // namespace

// The texts reach the reader as they were written, whatever their lines hold:
// a dot opening a line (which ends the data if sent as is), an equals sign,
// spaces at a line's end, accents, a line longer than a mail line may be.
// The encoded lines keep within 76 characters and none opens with a dot.
TEST(SmtpSender, TheTextsArriveAsWrittenWhateverTheirLinesHold)
{
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    const QString longa = QStringLiteral("Valor devido: R$ 1.234,56 = total. ").repeated(8);
    const QString texto = QStringLiteral(".\n..linha com pontos\r\nfim com espaços   \nação=ok\t\n") + longa
                          + QStringLiteral("\n.");
    Message m;
    m.to << QStringLiteral("joao@cliente.com.br");
    m.subject = QStringLiteral("Teste");
    m.textBody = texto;
    const SendResult r = SmtpSender(configPara(srv)).send(m);
    ASSERT_TRUE(r.accepted) << r.error.toStdString();
    ASSERT_EQ(srv.mensagens().size(), 1);
    const QByteArray eml = srv.mensagens().first();
    const qsizetype cab = eml.indexOf("Content-Type: text/plain; charset=UTF-8");
    ASSERT_GE(cab, 0) << eml.toStdString();
    const qsizetype inicio = eml.indexOf("\r\n\r\n", cab) + 4;
    const qsizetype fim = eml.indexOf("\r\n--", inicio);
    const QByteArray corpo = eml.mid(inicio, fim - inicio);
    EXPECT_TRUE(eml.mid(cab, inicio - cab).contains("Content-Transfer-Encoding: quoted-printable"));
    for (const QByteArray &linha : corpo.split('\n')) {
        EXPECT_LE(linha.trimmed().size(), 76) << linha.toStdString();
        EXPECT_FALSE(linha.startsWith('.')) << linha.toStdString();
    }
    QString esperado = texto;
    esperado.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(QString::fromUtf8(decodificarQuotedPrintable(corpo)), esperado) << corpo.toStdString();
}

namespace {

// The text between the first "--boundary" line of a multipart part named by
// its content type and that boundary's closing line.
QByteArray corpoMultipart(const QByteArray &mensagem, const QByteArray &tipo)
{
    const qsizetype onde = mensagem.indexOf("Content-Type: " + tipo);
    if (onde < 0) return {};
    const qsizetype b = mensagem.indexOf("boundary=", onde);
    const qsizetype fimLinha = mensagem.indexOf('\n', b);
    QByteArray fronteira = mensagem.mid(b + 9, fimLinha - b - 9).trimmed();
    if (fronteira.startsWith('"')) fronteira = fronteira.mid(1, fronteira.size() - 2);
    const qsizetype inicio = mensagem.indexOf("--" + fronteira + "\r\n", fimLinha);
    const qsizetype fim = mensagem.indexOf("--" + fronteira + "--", inicio);
    if (inicio < 0 || fim < 0) return {};
    return mensagem.mid(inicio, fim - inicio);
}

} // namespace

TEST(SmtpSender, InlineImageGoesWithTheHtmlAsMultipartRelatedNamedByContentId)
{
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    Message m = mensagem();
    m.textBody = QStringLiteral("Comunicado importante");
    m.htmlBody = QStringLiteral("<html><body><img src=\"cid:logo\" alt=\"Logo\"><p>Cobrança</p></body></html>");
    const QByteArray imagem("\xFF\xD8\xFF\xE0 imagem de teste \x00\x01\x02 fim", 26);
    m.inlineParts << InlinePart{QStringLiteral("logo"), imagem, QStringLiteral("image/jpeg"), {}};
    const SendResult r = SmtpSender(configPara(srv)).send(m);
    ASSERT_TRUE(r.accepted) << r.error.toStdString();
    ASSERT_EQ(srv.mensagens().size(), 1);
    const QByteArray eml = srv.mensagens().first();

    // mixed > alternative > (plain, related > (html, image)), then the PDF
    const QByteArray alternativa = corpoMultipart(eml, "multipart/alternative");
    ASSERT_FALSE(alternativa.isEmpty()) << eml.toStdString();
    const qsizetype plano = alternativa.indexOf("Content-Type: text/plain");
    const qsizetype relacionada = alternativa.indexOf("Content-Type: multipart/related");
    ASSERT_GE(plano, 0);
    EXPECT_GT(relacionada, plano) << "the HTML, the preferred form, goes last";
    const QByteArray rel = corpoMultipart(eml, "multipart/related");
    ASSERT_FALSE(rel.isEmpty()) << eml.toStdString();
    const qsizetype html = rel.indexOf("Content-Type: text/html; charset=UTF-8");
    const qsizetype img = rel.indexOf("Content-Type: image/jpeg");
    ASSERT_GE(html, 0);
    EXPECT_GT(img, html);
    const QByteArray parteImagem = rel.mid(img);
    EXPECT_TRUE(parteImagem.contains("Content-ID: <logo>")) << rel.toStdString();
    EXPECT_TRUE(parteImagem.contains("Content-Disposition: inline"));
    EXPECT_TRUE(parteImagem.contains("Content-Transfer-Encoding: base64"));
    EXPECT_TRUE(parteImagem.contains(imagem.toBase64()));
    EXPECT_TRUE(rel.contains("cid:logo"));
    EXPECT_FALSE(rel.contains("application/pdf"));   // the attachment stays outside
    EXPECT_TRUE(eml.contains("application/pdf"));
}

TEST(SmtpSender, InlinePartIdCannotBreakItsHeader)
{
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    Message m = mensagem();
    m.inlineParts << InlinePart{QStringLiteral("lo>go\r\nBcc: x@y.com"), QByteArray("abc"), QStringLiteral("image/png"), {}};
    ASSERT_TRUE(SmtpSender(configPara(srv)).send(m).accepted);
    const QByteArray eml = srv.mensagens().value(0);
    EXPECT_TRUE(eml.contains("Content-ID: <logoBcc:x@y.com>")) << eml.toStdString();
    EXPECT_FALSE(eml.contains("\nBcc:"));
}

TEST(SmtpSender, ConnectionCheckReachesTheServerAndItsLogin)
{
    ServidorSmtp::Opcoes o;
    o.usuario = QStringLiteral("cobranca");
    o.senha = QStringLiteral("s3nh@");
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    // a port that refuses every connection while the test runs
    const PortaFechada portaFechada;
    ASSERT_GT(portaFechada.porta(), 0);
    const int fechada = portaFechada.porta();
    struct Caso { const char *nome; int porta; const char *senha; bool aceito; };
    const Caso casos[] = {
        {"right login", srv.porta(), "s3nh@", true},
        {"wrong password", srv.porta(), "errada", false},
        {"closed port", fechada, "s3nh@", false},
    };
    for (const Caso &c : casos) {
        SmtpConfig cfg = configPara(srv);
        cfg.port = c.porta;
        cfg.user = QStringLiteral("cobranca");
        cfg.password = QString::fromUtf8(c.senha);
        cfg.timeoutSeconds = 5;
        const SendResult r = SmtpSender(cfg).verificarConexao();
        EXPECT_EQ(r.accepted, c.aceito) << c.nome << ": " << r.error.toStdString();
        EXPECT_EQ(r.error.isEmpty(), c.aceito) << c.nome;
    }
    EXPECT_TRUE(srv.mensagens().isEmpty());   // a check sends nothing
    SmtpConfig semServidor;
    EXPECT_FALSE(SmtpSender(semServidor).verificarConexao().accepted);
}

// What became of a message whose end the server never answered.  Only one
// whose whole data and end mark reached the server and were read there may
// have been delivered: kept, or read whole, and left unanswered past the time
// limit, or read whole before the server closed the connection, it is not
// confirmed and the attempts do not send it again.  One whose connection the
// server closed with the rest unread or reset after 1 kB of it -- a small
// message the connection took whole before the server threw the rest away,
// or a large one still being written -- was not delivered: a plain failure,
// to be sent again.  The final answer is awaited once, and after it the
// connection is dropped without waiting for a goodbye.
TEST(SmtpSender, AMessageIsNotConfirmedOnlyWhenItsWholeDataAndEndWentOut)
{
    const QByteArray pequeno(4 * 1024, 'p'), grande(2 * 1024 * 1024, 'g');
    // One wait of the limit and two are told apart at twice the limit: the
    // margin above one wait is the limit itself, room for a loaded machine.
    constexpr int limite = 5;
    struct Caso {
        const char *nome;
        ServidorSmtp::Opcoes opcoes;
        QByteArray anexo;
        bool naoConfirmado;
        QString erro;
        int guardadas;   // copies the server kept
        bool aguardou;   // the time limit passed
        int prazo = limite;   // the time limit, in seconds
    };
    ServidorSmtp::Opcoes calar, mudo, fechar, cortar, resetar, semLer;
    calar.calar << QStringLiteral("joao@cliente.com.br");
    mudo.mudo = true;
    fechar.fecharSemResposta = true;
    cortar.cortar = 1024;
    resetar.resetar = 1024;
    semLer.fecharSemLer = 1024;
    const Caso casos[] = {
        {"end kept and never answered", calar, pequeno, true, mensagemNaoConfirmada(limite), 1, true},
        {"end read and never answered", mudo, pequeno, true, mensagemNaoConfirmada(limite), 0, true},
        {"end read and never answered, large message", mudo, grande, true, mensagemNaoConfirmada(limite), 0, true},
        // whether it was read is told by how the connection ends: no reset
        // came within the time limit
        {"closed after the end mark", fechar, pequeno, true, mensagemFechadaSemResposta(), 0, true},
        {"closed after 1 kB, small message", cortar, pequeno, false, mensagemNaoTransmitida(), 0, false},
        {"closed after 1 kB, large message", cortar, grande, false, mensagemNaoTransmitida(), 0, false},
        {"reset after 1 kB, small message", resetar, pequeno, false, mensagemNaoTransmitida(), 0, false},
        {"reset after 1 kB, large message", resetar, grande, false, mensagemNaoTransmitida(), 0, false},
        // the close comes first and the reset after it, well within the limit
        {"closed after 1 kB with the end unread", semLer, pequeno, false, mensagemNaoTransmitida(), 0, false, 30},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ServidorSmtp srv(c.opcoes);
        ASSERT_TRUE(srv.ativo());
        SmtpConfig cfg = configPara(srv);
        cfg.attempts = 3;
        cfg.timeoutSeconds = c.prazo;
        Message m = mensagem();
        m.attachments.append({QStringLiteral("anexo.bin"), c.anexo, QStringLiteral("application/octet-stream")});
        QElapsedTimer relogio;
        relogio.start();
        const SendResult r = SmtpSender(cfg).send(m);
        const qint64 ms = relogio.elapsed();
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.naoConfirmado, c.naoConfirmado);
        EXPECT_EQ(r.error, c.erro);
        EXPECT_EQ(srv.mensagens().size(), c.guardadas);
        if (c.aguardou) {
            EXPECT_GE(ms, c.prazo * 1000 - 500);   // the time limit was awaited
        } else if (c.prazo > limite) {
            EXPECT_LT(ms, c.prazo * 1000 / 2);   // the reset ended the wait
        }
        // one wait of the time limit at most, with no second one for the goodbye
        EXPECT_LT(ms, 2 * c.prazo * 1000);
    }
}

// A server that takes the connection and never greets, or answers nothing
// after its greeting: the send and the connection check end within the time
// limit, as a plain failure (nothing went).
TEST(SmtpSender, AServerThatNeverGreetsFailsWithinTheTimeLimit)
{
    QTcpServer mudo;   // listens; the system accepts for it, and nobody speaks
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    SmtpConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = mudo.serverPort();
    c.fromAddress = QStringLiteral("cobranca@empresa.com.br");
    c.allowPlain = true;
    c.attempts = 3;
    c.timeoutSeconds = 2;
    for (const bool verificar : {false, true}) {
        QElapsedTimer relogio;
        relogio.start();
        const SendResult r = verificar ? SmtpSender(c).verificarConexao() : SmtpSender(c).send(mensagem());
        const qint64 ms = relogio.elapsed();
        EXPECT_FALSE(r.accepted) << verificar;
        EXPECT_FALSE(r.naoConfirmado) << verificar;
        EXPECT_FALSE(r.error.isEmpty()) << verificar;
        EXPECT_LT(ms, 6000) << verificar;   // one wait, not three
    }
}

TEST(SmtpSender, TheTimeLimitComesFromSistemaIni)
{
    QTemporaryDir dir;
    const struct {
        const char *linha;
        int segundos;
    } casos[] = {{"TempoLimite=15", 15}, {"TempoLimite=0", 60}, {"TempoLimite=9999", 60}, {"TempoLimite=x", 60}, {"", 60}};
    for (const auto &k : casos) {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("sistema.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Email]\r\n") + k.linha + "\r\n");
        f.close();
        EXPECT_EQ(tempoLimiteEmail(dir.path()), k.segundos) << k.linha;
    }
}
