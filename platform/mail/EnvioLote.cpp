#include "mail/EnvioLote.h"

#include <QEventLoop>
#include <QPointer>

namespace orvanel::mail {

EnvioLote::EnvioLote(QObject *parent) : QObject(parent) {}

EnvioLote::~EnvioLote()
{
    if (m_thread) {
        m_cancelar = true;
        m_thread->wait();
    }
}

bool EnvioLote::iniciar(QList<Message> mensagens, std::unique_ptr<MailSender> remetente)
{
    if (emAndamento())
        return false;
    if (m_thread)
        m_thread->wait();
    m_cancelar = false;
    m_concluido = false;
    // What the thread reports goes to this object's thread, queued; the
    // object outlives the thread (the destructor waits for it).
    std::shared_ptr<MailSender> dono(std::move(remetente));
    m_thread.reset(QThread::create([this, mensagens = std::move(mensagens), remetente = std::move(dono)] {
        const int total = int(mensagens.size());
        bool interrompido = false;
        for (int i = 0; i < total; ++i) {
            if (m_cancelar) {
                interrompido = true;
                break;
            }
            QMetaObject::invokeMethod(this, [this, i, total] { emit inicio(i, total); }, Qt::QueuedConnection);
            SendResult r;
            if (remetente) {
                remetente->definirCancelamento(&m_cancelar);
                r = remetente->send(mensagens.at(i));
            } else {
                r.error = QStringLiteral("Não foi possível iniciar o envio de e-mail.");
            }
            QMetaObject::invokeMethod(this, [this, i, r] { emit resultado(i, r); }, Qt::QueuedConnection);
            if (r.cancelado) {
                interrompido = true;
                break;
            }
        }
        QMetaObject::invokeMethod(this, [this, interrompido] {
            m_concluido = true;
            if (m_thread) m_thread->wait();
            emit concluido(interrompido);
        }, Qt::QueuedConnection);
    }));
    m_thread->start();
    return true;
}

SendResult EnvioLote::verificar(MailSender &remetente)
{
    SendResult r;
    if (emAndamento()) {
        r.error = QStringLiteral("Há um envio em andamento.");
        return r;
    }
    m_cancelar = false;
    remetente.definirCancelamento(&m_cancelar);
    QEventLoop laco;
    std::unique_ptr<QThread> t(QThread::create([&remetente, &r] { r = remetente.verificarConexao(); }));
    connect(t.get(), &QThread::finished, &laco, &QEventLoop::quit);
    t->start();
    if (!t->isFinished()) laco.exec();
    t->wait();
    remetente.definirCancelamento(nullptr);
    return r;
}

void EnvioLote::aguardar()
{
    if (!m_thread || m_concluido)
        return;
    QEventLoop laco;
    connect(this, &EnvioLote::concluido, &laco, &QEventLoop::quit);
    laco.exec();
}

} // namespace orvanel::mail
