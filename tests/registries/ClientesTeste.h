/*
 * Sets up the client registry window against a fresh database with configuration row 1 (its chart
 * roots) and user 7. It also runs a local HTTP server that answers GET paths from a table and is
 * named as the postal-code service in the written ini. SetUp seeds the rows, calls prepararBanco
 * for a test's own rows, writes the ini, and then builds the system module, the edition modules
 * owned by dono, and the registered windows. Tests open the window with abrir, insert clients
 * through the navigator with adicionar or cadastrar, and read or set fields of the clients table
 * directly. TearDown closes the window before releasing the modules and the system.
 */
#pragma once
// The client registry over a started system data module and the edition
// data modules on a fresh database, with a configuration that gives clients
// their chart rows, a small postal-code service of the test's own on
// 127.0.0.1 named in sistema.ini, and helpers to drive the window.
#include "../core/SistemaTeste.h"
#include "Janelas.h"
#include "ModulosEdicao.h"
#include "db/DataSet.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmVistane.h"
#include "registries/cadClientes.h"
#include "ui/DBNavigator.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// Answers GET requests from a table of paths; every path asked is recorded.
class ServidorCep : public QObject {
public:
    ServidorCep()
    {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                // Each connection buffers what arrives until the blank line that ends the headers,
                // and frees the buffer once it has answered.
                auto *recebido = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, recebido] {
                    recebido->append(s->readAll());
                    if (!recebido->contains("\r\n\r\n")) return;
                    // The path is the second word of the request line, so "GET /ws/01001000/json/
                    // HTTP/1.1" gives "/ws/01001000/json/".
                    const QList<QByteArray> linha = recebido->left(recebido->indexOf("\r\n")).split(' ');
                    const QString caminho = QString::fromLatin1(linha.value(1));
                    pedidos << caminho;
                    // An unknown path gets status 404 with body "{}". The reason phrase is "OK"
                    // for 200, "Bad Request" for 400 and "Not Found" for any other code.
                    const auto r = respostas.value(caminho, {404, QByteArray("{}")});
                    const QByteArray texto = r.first == 200 ? "OK" : (r.first == 400 ? "Bad Request" : "Not Found");
                    s->write("HTTP/1.1 " + QByteArray::number(r.first) + " " + texto +
                             "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                             QByteArray::number(r.second.size()) + "\r\nConnection: close\r\n\r\n" + r.second);
                    s->disconnectFromHost();
                    delete recebido;
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 porta() const { return m_servidor.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/ws/").arg(porta()); }

    // Keyed by path: the status code and the JSON body to send.
    QHash<QString, QPair<int, QByteArray>> respostas;
    QStringList pedidos;

private:
    QTcpServer m_servidor;
};

class ClientesTeste : public SistemaTeste {
protected:
    void SetUp() override
    {
        SistemaTeste::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_ATIVO, CD_CONTA_PASSIVO, CD_CONTA_RECEITAS, "
            "CD_CONTA_DESPESAS, CD_CONTA_CLIENTES, CD_CONTA_FORNECEDORES, CD_CONTA_CONTASBANCARIAS, "
            "CD_CONTA_CONTASCAIXA) VALUES (1, '1', '2', '3', '4', '1.1.03', '2.1.01', '1.1.02', '1.1.01')"));
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_NOME, TX_USUARIO) VALUES (7, 'JOAO CARLOS SANTOS', 'JOAO')"));
        prepararBanco();
        if (HasFatalFailure()) return;
        // The ini uses CRLF lines and points the Cep Url at this fixture's server, so the window's
        // lookups reach cep.
        escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n[Cep]\r\nUrl=") +
                    cep.base() + QStringLiteral("\r\n"));
        sistema = sistemaDoPrograma();
        ASSERT_TRUE(sistema);
        dono = std::make_unique<QObject>();
        modulos = CriarModulosEdicao(dono.get());
        Janelas::Limpar();
        RegistrarJanelas();
    }
    void TearDown() override
    {
        fechar();
        Janelas::Limpar();
        dono.reset();
        sistema.reset();
        SistemaTeste::TearDown();
    }
    // Rows the test needs before the modules start.
    virtual void prepararBanco() {}

    // The window as the menu opens it, shown.
    TcadClientes &abrir()
    {
        // The window has no parent, and janela is a QPointer, so it reads null once the window is
        // deleted; processEvents lets the show finish before the test drives it.
        janela = new TcadClientes(nullptr);
        janela->show();
        QCoreApplication::processEvents();
        return *janela;
    }
    void fechar()
    {
        if (!janela) return;
        DataSet *ds = janela->dtsDB();
        // A pending edit is cancelled first, so the window closes from a browsing state.
        if (ds && ds->isEditing()) ds->cancel();
        janela->close();
        delete janela.data();
        // This flushes deferred deletions queued while closing, so they run before the modules and
        // the system are released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void exec(const QString &sql, const QVariantList &v = {})
    {
        ASSERT_TRUE(db.connection().exec(sql, v)) << sql.toStdString();
    }

    DataSet &clientes() { return modulos.orvanel->tblClientes; }
    QVariant campo(const char *nome) { return clientes().fieldByName(QLatin1String(nome)).value(); }
    void definir(const char *nome, const QVariant &v) { clientes().fieldByName(QLatin1String(nome)).setValue(v); }

    // "Adicionar" answering the document prompt with `documento`.
    void adicionar(const QString &documento)
    {
        // The document is queued as the answer to the prompt that the Insert click opens.
        respostas.answerText(documento);
        janela->navPrincipal->click(NavButton::Insert);
    }
    // A client posted through the window with that name (and document).
    int cadastrar(const QString &nome, const QString &documento = {})
    {
        adicionar(documento);
        definir("TX_NOME", nome);
        // Only address fields still null get a filler: "SP" for TX_ESTADO, "X" for the others.
        // Values the test or the insert already set are kept.
        for (const char *c : {"TX_ENDERECO", "TX_BAIRRO", "TX_CIDADE", "TX_ESTADO", "TX_CEP"})
            if (clientes().fieldByName(QLatin1String(c)).isNull())
                definir(c, qstrcmp(c, "TX_ESTADO") == 0 ? QStringLiteral("SP") : QStringLiteral("X"));
        EXPECT_TRUE(janela->navPrincipal->click(NavButton::Post));
        // The queued answer is cleared, so it can't answer a later prompt.
        respostas.clear();
        // This returns the ID_CLIENTE of the row just posted.
        return campo("ID_CLIENTE").toInt();
    }

    ServidorCep cep;
    std::unique_ptr<TdtmSistema> sistema;
    std::unique_ptr<QObject> dono;
    ModulosEdicao modulos;
    QPointer<TcadClientes> janela;
};
