// Messages sent one after the other on a thread of their own: the caller's
// thread keeps handling events while a server takes its time, a cancelled
// run stops after the message being sent and says so, and what was reported
// as sent is exactly what the server holds.
#include "support/ServidorSmtp.h"
#include "mail/EnvioLote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvanel::mail;

namespace {

SmtpConfig configLote(int porta)
{
    SmtpConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = porta;
    c.fromAddress = QStringLiteral("cobranca@empresa.com.br");
    c.allowPlain = true;
    c.attempts = 3;
    c.timeoutSeconds = 5;
    return c;
}

QList<Message> mensagens(const QStringList &para)
{
    QList<Message> l;
    for (const QString &p : para) {
        Message m;
        m.to << p;
        m.subject = QStringLiteral("Carta");
        m.textBody = QStringLiteral("Comunicado importante");
        l << m;
    }
    return l;
}

struct Registro {
    QList<SendResult> resultados;
    int inicios = 0;
    bool concluido = false, cancelado = false;
    void ligar(EnvioLote &lote)
    {
        QObject::connect(&lote, &EnvioLote::inicio, [this](int, int) { ++inicios; });
        QObject::connect(&lote, &EnvioLote::resultado, [this](int, const SendResult &r) { resultados << r; });
        QObject::connect(&lote, &EnvioLote::concluido, [this](bool c) { concluido = true, cancelado = c; });
    }
    int aceitos() const { return int(std::count_if(resultados.begin(), resultados.end(), [](const SendResult &r) { return r.accepted; })); }
};

} // namespace

// While a message waits for a server that never answers its end, a timer of
// the caller's thread keeps firing; the message ends as not confirmed within
// the time limit and the next one goes.
TEST(EnvioLote, TheCallersThreadKeepsRunningWhileAMessageWaits)
{
    ServidorSmtp::Opcoes o;
    o.calar << QStringLiteral("mudo@cliente.com.br");
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    EnvioLote lote;
    Registro reg;
    reg.ligar(lote);
    int batidas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++batidas; });
    relogio.start(50);
    QElapsedTimer tempo;
    tempo.start();
    ASSERT_TRUE(lote.iniciar(mensagens({QStringLiteral("mudo@cliente.com.br"), QStringLiteral("ana@cliente.com.br")}),
                             std::make_unique<SmtpSender>(configLote(srv.porta()))));
    EXPECT_TRUE(lote.emAndamento());
    lote.aguardar();
    EXPECT_LT(tempo.elapsed(), 20000);
    EXPECT_GE(batidas, 15);   // the wait of about 5 s went on with events handled
    ASSERT_TRUE(reg.concluido);
    EXPECT_FALSE(reg.cancelado);
    ASSERT_EQ(reg.resultados.size(), 2);
    EXPECT_TRUE(reg.resultados[0].naoConfirmado);
    EXPECT_TRUE(reg.resultados[1].accepted);
    EXPECT_EQ(srv.mensagens().size(), 2);   // one copy each
    EXPECT_FALSE(lote.emAndamento());
}

// "Cancelar" half-way: the message being sent finishes (or stops before its
// data), no other follows, and the run reports exactly what the server got.
TEST(EnvioLote, ACancelledRunStopsAfterTheMessageInHandAndSaysWhatWent)
{
    // The server answers the end of the third message only after the
    // cancel: however late this thread hears that the third one began, the
    // fourth cannot have gone.
    ServidorSmtp::Opcoes o;
    o.segurar = 3;
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    EnvioLote lote;
    Registro reg;
    reg.ligar(lote);
    QObject::connect(&lote, &EnvioLote::inicio, [&lote, &srv](int i, int) {
        if (i == 2) {
            lote.cancelar();
            srv.liberar();
        }
    });
    QStringList para;
    for (int i = 0; i < 6; ++i) para << QStringLiteral("cliente%1@ex.com").arg(i);
    SmtpConfig config = configLote(srv.porta());
    config.timeoutSeconds = 60;   // the message held waits for this thread, not for the server
    ASSERT_TRUE(lote.iniciar(mensagens(para), std::make_unique<SmtpSender>(config)));
    lote.aguardar();
    ASSERT_TRUE(reg.concluido);
    EXPECT_TRUE(reg.cancelado);
    EXPECT_GE(reg.aceitos(), 2);
    EXPECT_LE(reg.aceitos(), 3);
    EXPECT_EQ(srv.mensagens().size(), reg.aceitos());
    EXPECT_LE(reg.inicios, 3);
}

// A connection check against a server that never greets: the caller's
// thread handles its events while it waits, and "cancelar" ends the wait.
TEST(EnvioLote, TheConnectionCheckWaitsWithoutFreezingAndCanBeCancelled)
{
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    SmtpConfig c = configLote(mudo.serverPort());
    c.timeoutSeconds = 30;
    SmtpSender remetente(c);
    EnvioLote lote;
    int batidas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (++batidas == 10) lote.cancelar();
    });
    relogio.start(50);
    QElapsedTimer tempo;
    tempo.start();
    const SendResult r = lote.verificar(remetente);
    EXPECT_LT(tempo.elapsed(), 10000);
    EXPECT_GE(batidas, 10);
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.cancelado);
}
