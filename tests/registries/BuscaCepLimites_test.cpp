// The postal-code lookup against a hostile service of the test's own on
// 127.0.0.1: an answer that never ends, and one sent a byte at a time.  The
// lookup ends with its message either way, having kept at most its bound.
#include "BuscaCep.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ServidorHostil : public QObject {
public:
    enum class Modo { SemFim, GotaAGota };
    explicit ServidorHostil(Modo modo) : m_modo(modo)
    {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    if (s->property("respondido").toBool()) return;
                    s->setProperty("respondido", true);
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n{\"cep\":\"");
                    if (m_modo == Modo::SemFim) {
                        // another block each time the last one left
                        connect(s, &QTcpSocket::bytesWritten, s, [this, s] {
                            if (s->bytesToWrite() > 0) return;
                            const QByteArray bloco(16 * 1024, '0');
                            enviados += s->write(bloco);
                        });
                        enviados += s->write(QByteArray(16 * 1024, '0'));
                    } else {
                        auto *gota = new QTimer(s);
                        connect(gota, &QTimer::timeout, s, [this, s] { enviados += s->write("0"); });
                        gota->start(200);
                    }
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/ws/").arg(m_servidor.serverPort()); }
    qint64 enviados = 0;

private:
    Modo m_modo;
    QTcpServer m_servidor;
};

} // namespace

TEST(BuscaCepLimites, AnEndlessOrDrippingAnswerEndsWithItsMessage)
{
    const struct {
        const char *nome;
        ServidorHostil::Modo modo;
        QString erro;
    } casos[] = {
        {"endless", ServidorHostil::Modo::SemFim, QStringLiteral("a resposta do serviço de CEP passou de 64 kB")},
        {"a byte at a time", ServidorHostil::Modo::GotaAGota,
         QStringLiteral("o serviço de CEP não respondeu em 2 segundos")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ServidorHostil servidor(c.modo);
        BuscaCep busca;
        busca.setEnderecoBase(servidor.base());
        busca.setTempoLimite(2000);
        QSignalSpy pronto(&busca, &BuscaCep::BuscaEfetuada);
        busca.BuscarPorCep(QStringLiteral("01001000"));
        ASSERT_TRUE(pronto.wait(30000));
        EXPECT_EQ(busca.Erro, c.erro);
        EXPECT_TRUE(busca.Enderecos.isEmpty());
        EXPECT_FALSE(busca.Buscando());
        if (c.modo == ServidorHostil::Modo::SemFim) {
            EXPECT_GT(servidor.enviados, BuscaCep::MaxResposta);
        }
    }
}
