#pragma once
// Sends a list of messages, one after the other, on a thread of its own, so
// the window that asked stays responsive while a server takes its time.
//
// The window builds every message first and keeps everything else (the
// database above all: a connection is not shared between threads) on its
// own thread: `inicio` and `resultado` arrive there, in order, one of each
// per message tried, and `concluido` once at the end.  `cancelar` stops the
// run: a message whose data has not gone is not sent, one already in its
// data phase is finished so that its fate is known, and no other follows.
#include "mail/SmtpSender.h"
#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

namespace orvanel::mail {

class EnvioLote : public QObject {
    Q_OBJECT
public:
    explicit EnvioLote(QObject *parent = nullptr);
    ~EnvioLote() override;

    // Starts sending `mensagens` through `remetente`, which the sending
    // thread uses from now on.  False when a run is still going.
    bool iniciar(QList<Message> mensagens, std::unique_ptr<MailSender> remetente);
    // Opens and closes a session (MailSender::verificarConexao) on a thread
    // of its own, handling events while it waits; `cancelar` stops it too.
    SendResult verificar(MailSender &remetente);
    void cancelar() { m_cancelar = true; }
    bool cancelado() const { return m_cancelar; }
    bool emAndamento() const { return m_thread && !m_concluido; }
    // Waits, handling events, until `concluido` was emitted.
    void aguardar();

signals:
    void inicio(int indice, int total);
    void resultado(int indice, const orvanel::mail::SendResult &r);
    // `cancelado`: the run stopped before its last message.
    void concluido(bool cancelado);

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_cancelar{false};
    bool m_concluido = true;
};

} // namespace orvanel::mail
