#pragma once
// Another user's turn in the middle of a window's operation: a responder that,
// when the window asks a box whose text starts with `pergunta`, first runs
// `acao` (the other user's change, through a second connection) and then lets
// the test's own responder answer as scripted.  The turn is taken once.
#include "ui/Dialogs.h"
#include <functional>
#include <utility>

class VezDoOutro : public DialogResponder {
public:
    VezDoOutro(DialogResponder &respostas, QString pergunta, std::function<void()> acao)
        : m_respostas(respostas), m_pergunta(std::move(pergunta)), m_acao(std::move(acao)), m_escopo(*this)
    {
    }
    DialogAnswer respond(const DialogRequest &r) override
    {
        if (m_acao && r.text.startsWith(m_pergunta)) {
            auto acao = std::exchange(m_acao, {});
            acao();
            ++m_vezes;
        }
        return m_respostas.respond(r);
    }
    int vezes() const { return m_vezes; }

private:
    DialogResponder &m_respostas;
    QString m_pergunta;
    std::function<void()> m_acao;
    int m_vezes = 0;
    ScopedDialogResponder m_escopo;
};
