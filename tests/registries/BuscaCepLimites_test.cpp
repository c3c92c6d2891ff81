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

// A local server that answers the first request badly in one of two ways. SemFim streams zeros
// without end. GotaAGota sends one '0' every 200 ms. enviados adds up the bytes handed to the
// socket.
class ServidorHostil : public QObject {
public:
    enum class Modo { SemFim, GotaAGota };
    explicit ServidorHostil(Modo modo) : m_modo(modo)
    {
        // Port 0 lets the system pick a free port, which base() reads back with serverPort().
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    // The "respondido" property makes only the first readyRead answer; later bytes
                    // of the request are read and dropped.
                    if (s->property("respondido").toBool()) return;
                    s->setProperty("respondido", true);
                    // No Content-Length is sent and the body opens a JSON string that never
                    // closes, so only the client's own limits can end the lookup.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n{\"cep\":\"");
                    if (m_modo == Modo::SemFim) {
                        // another block each time the last one left
                        connect(s, &QTcpSocket::bytesWritten, s, [this, s] {
                            // A new 16 kB block is written only once nothing is left to write, so
                            // at most one block waits in the socket buffer instead of an unbounded
                            // queue.
                            if (s->bytesToWrite() > 0) return;
                            const QByteArray bloco(16 * 1024, '0');
                            enviados += s->write(bloco);
                        });
                        enviados += s->write(QByteArray(16 * 1024, '0'));
                    } else {
                        // The timer is a child of the socket, so it dies with the socket when the
                        // client disconnects and deleteLater runs.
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
    // The endless answer must end on the 64 kB bound. The drip keeps bytes coming every 200 ms,
    // and the expected message says it ends on the 2 seconds set by setTempoLimite(2000).
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ServidorHostil servidor(c.modo);
        BuscaCep busca;
        busca.setEnderecoBase(servidor.base());
        busca.setTempoLimite(2000);
        QSignalSpy pronto(&busca, &BuscaCep::BuscaEfetuada);
        busca.BuscarPorCep(QStringLiteral("01001000"));
        // 30 s is only a ceiling for a hung lookup; each case is expected to end within its own
        // limits.
        ASSERT_TRUE(pronto.wait(30000));
        EXPECT_EQ(busca.Erro, c.erro);
        EXPECT_TRUE(busca.Enderecos.isEmpty());
        EXPECT_FALSE(busca.Buscando());
        if (c.modo == ServidorHostil::Modo::SemFim) {
            // More bytes sent than BuscaCep::MaxResposta shows the lookup stopped at its bound
            // while the server was still sending, not because the answer ran out.
            EXPECT_GT(servidor.enviados, BuscaCep::MaxResposta);
        }
    }
}

namespace {

// A service that answers each path with the raw HTTP text given for it.
class ServidorRespostas : public QObject {
public:
    // Each readyRead is taken as the whole request. The path is its second space-separated word,
    // and it is recorded. The reply is the canned text for that path, or a 404 if none is given,
    // and the connection is then closed.
    ServidorRespostas()
    {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray pedido = s->readAll();
                    const QByteArray caminho = pedido.split(' ').value(1);
                    pedidos << QString::fromLatin1(caminho);
                    s->write(respostas.value(caminho, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The root has no trailing slash, so tests append paths beginning with '/'.
    QByteArray raiz() const { return "http://127.0.0.1:" + QByteArray::number(m_servidor.serverPort()); }
    static QByteArray json(const QByteArray &corpo)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
               + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
    }
    static QByteArray redirecionar(const QByteArray &destino)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + destino + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    QMap<QByteArray, QByteArray> respostas;
    QStringList pedidos;

private:
    QTcpServer m_servidor;
};

// A well-formed lookup answer, used as the body of the followed redirect.
const QByteArray Se = R"({"cep":"01001-000","logradouro":"Praça da Sé","bairro":"Sé","localidade":"São Paulo","uf":"SP","ibge":"3550308"})";

} // namespace

// A redirect to another host is refused with its reason and nothing is asked
// there; one on the service's own host is followed.
TEST(BuscaCepLimites, ARedirectToAnotherHostIsRefused)
{
    ServidorRespostas servidor;
    servidor.respostas["/ws/01001000/json/"] = ServidorRespostas::redirecionar("http://127.0.0.2:9/ws/01001000/json/");
    servidor.respostas["/ws/01002000/json/"] = ServidorRespostas::redirecionar(servidor.raiz() + "/novo/01002000/json/");
    servidor.respostas["/novo/01002000/json/"] = ServidorRespostas::json(QByteArray(Se).replace("01001-000", "01002-000"));
    const struct {
        const char *cep;
        QString erro;
        int enderecos;
    } casos[] = {
        {"01001000",
         QStringLiteral("o serviço de CEP mandou buscar o endereço em outro servidor (127.0.0.2); o redirecionamento foi recusado"),
         0},
        {"01002000", QString(), 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cep);
        BuscaCep busca;
        busca.setEnderecoBase(QString::fromLatin1(servidor.raiz() + "/ws/"));
        busca.setTempoLimite(5000);
        QSignalSpy pronto(&busca, &BuscaCep::BuscaEfetuada);
        busca.BuscarPorCep(QString::fromLatin1(c.cep));
        ASSERT_TRUE(pronto.wait(10000));
        EXPECT_EQ(busca.Erro, c.erro);
        EXPECT_EQ(busca.Enderecos.size(), c.enderecos);
    }
    // Exactly three paths reach this server: the two first requests and the /novo/ path of the
    // same-host redirect it followed.
    EXPECT_EQ(servidor.pedidos, (QStringList{"/ws/01001000/json/", "/ws/01002000/json/", "/novo/01002000/json/"}));
}

// Control characters of the answer never reach a field: a break between
// words leaves a space, any other control goes.
TEST(BuscaCepLimites, ControlCharactersOfTheAnswerAreRemovedFromEveryField)
{
    ServidorRespostas servidor;
    // The JSON escapes decode to NUL, CR LF, ESC, form feed, bell, U+0085, tab and a zero-width
    // space inside the fields.
    servidor.respostas["/ws/01001000/json/"] = ServidorRespostas::json(
        R"({"cep":"01001-000\u0000","logradouro":"Praça\r\nda Sé\u001b@","complemento":"\f\u0007lado ímpar",)"
        R"("bairro":"S\u0085é","localidade":"São\tPaulo","uf":"S\u200bP","ibge":"3550308\u001b"})");
    BuscaCep busca;
    busca.setEnderecoBase(QString::fromLatin1(servidor.raiz() + "/ws/"));
    QSignalSpy pronto(&busca, &BuscaCep::BuscaEfetuada);
    busca.BuscarPorCep(QStringLiteral("01001000"));
    ASSERT_TRUE(pronto.wait(10000));
    ASSERT_TRUE(busca.Erro.isEmpty()) << busca.Erro.toStdString();
    ASSERT_EQ(busca.Enderecos.size(), 1);
    const EnderecoCep &e = busca.Enderecos.first();
    const QStringList lidos{e.CEP, e.Logradouro, e.Complemento, e.Bairro, e.Municipio, e.UF, e.IBGE_Municipio};
    EXPECT_EQ(lidos, (QStringList{"01001-000", "Praça da Sé@", "lado ímpar", "S é", "São Paulo", "SP", "3550308"}));
}
