/*
 * Runs a one-line handshake over a QLocalServer named by serverName. A later start connects,
 * writes the raise request and waits for the acknowledgement line; the listening copy emits
 * raiseRequested for each such line and answers. listen tries the name first, and removes a
 * leftover name and retries only when no copy answers.
 */
#include "SingleInstance.h"
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {
const QByteArray PedidoElevar = "raise\n";
const QByteArray Confirmacao = "ok\n";
// waits of the local handshake; the other side answers from its event loop
constexpr int Espera = 3000;
}

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_name(serverName(key)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &key)
{
    return key + QStringLiteral(".") + QString::number(::getuid());
}

bool SingleInstance::isAnotherRunning() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    const bool running = socket.waitForConnected(Espera);
    // abort closes the connection at once without sending a request, so the running copy only sees
    // a client that disconnects, and it answers nothing.
    socket.abort();
    return running;
}

bool SingleInstance::raiseAnother() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(Espera)) return false;
    socket.write(PedidoElevar);
    if (!socket.waitForBytesWritten(Espera)) return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(Espera)) answer += socket.readAll();
    socket.disconnectFromServer();
    return answer == Confirmacao;
}

bool SingleInstance::listen()
{
    if (m_server && m_server->isListening()) return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        // UserAccessOption limits connections to the same user that created the socket.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = m_server->nextPendingConnection()) {
                connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
                connect(client, &QLocalSocket::readyRead, this, [this, client] {
                    while (client->canReadLine()) {
                        // Lines other than the raise request are read and dropped, so they do not
                        // pile up in the client's buffer.
                        if (client->readLine() != PedidoElevar) continue;
                        emit raiseRequested();
                        client->write(Confirmacao);
                        client->flush();
                    }
                });
            }
        });
    }
    if (m_server->listen(m_name)) return true;
    // A failed listen may come from a name left behind by a crashed copy; it is removed only when
    // nobody answers on it.
    if (isAnotherRunning()) return false;
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}
