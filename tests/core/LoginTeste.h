#pragma once
// The login over a started system data module: the seeded master user and
// group 1, users of our own, the program's end requests recorded, and a
// driver for the modal windows the login opens.
#include "SistemaTeste.h"
#include "Senhas.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

// Answers the modal windows as they open, one step per window, in order.
// A window that opens when no step is left is rejected and reported.
class RoteiroModal : public QObject {
public:
    using Passo = std::function<void(QWidget *janela)>;
    RoteiroModal()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { verificar(); });
        m_timer.start();
    }
    ~RoteiroModal() override
    {
        EXPECT_TRUE(m_passos.empty()) << m_passos.size() << " window(s) expected did not open";
    }
    RoteiroModal &depois(Passo passo)
    {
        m_passos.push_back(std::move(passo));
        return *this;
    }
    QStringList abertas;  // class names of the windows seen, in order

private:
    void verificar()
    {
        QWidget *janela = QApplication::activeModalWidget();
        if (!janela) return;
        for (const QPointer<QWidget> &vista : m_vistas)
            if (vista == janela) return;
        m_vistas << janela;
        abertas << QString::fromLatin1(janela->metaObject()->className());
        if (m_passos.empty()) {
            ADD_FAILURE() << "unexpected window " << abertas.last().toStdString();
            if (auto *d = qobject_cast<QDialog *>(janela)) d->reject();
            return;
        }
        // Run outside the timer's handler: a step that opens another modal
        // window must leave the timer free to see it.
        auto passo = std::make_shared<Passo>(std::move(m_passos.front()));
        m_passos.pop_front();
        QPointer<QWidget> alvo = janela;
        QMetaObject::invokeMethod(this, [passo, alvo] { if (alvo) (*passo)(alvo); }, Qt::QueuedConnection);
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_vistas;  // windows already answered
    std::deque<Passo> m_passos;
};

class LoginTeste : public SistemaTeste {
protected:
    void SetUp() override
    {
        SistemaTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        sistema = novoSistema();
        sistema->Sair = [this] { ++pedidosDeSaida; };
        ASSERT_TRUE(iniciar(*sistema));
        usuario(20, "MARIA DA SILVA", "maria", "segredo");
        usuario(21, "PEDRO", "Pedro", "abc");
        usuario(22, "BLOQUEADO", "BLOQ", "abc", "TP_BLOQUEADA");
        usuario(23, "DESATIVADO", "DESAT", "abc", "TP_DESATIVADA");
        ASSERT_TRUE(sistema->tblUsuarios.refresh());
    }
    void TearDown() override
    {
        sistema.reset();
        SistemaTeste::TearDown();
    }
    // A user of group 1 with the hash of `senha`; `marca` names a column set to "S".
    void usuario(int id, const char *nome, const char *login, const char *senha, const char *marca = nullptr)
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_NOME, TX_USUARIO, TX_SENHA, ID_GRUPO, TP_CENTROSCUSTO, "
            "TP_AVISO_BACKUP, TP_ALTERAR_LOGON) VALUES (?, ?, ?, ?, 1, 'S', 'N', 'N')",
            {id, QString::fromUtf8(nome), QString::fromUtf8(login), HashSenha(QString::fromUtf8(senha))}));
        if (marca) {
            ASSERT_TRUE(db.connection().exec(QStringLiteral("UPDATE SIS_USUARIOS SET %1 = 'S' WHERE ID_USUARIO = ?")
                                                 .arg(QString::fromLatin1(marca)),
                                             {id}));
        }
    }
    bool terminou() const { return sistema->EncerramentoPedido(); }

    std::unique_ptr<TdtmSistema> sistema;
    int pedidosDeSaida = 0;
};
