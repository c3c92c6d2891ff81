#pragma once
#include <QDate>
#include <QString>
#include <functional>

class DataSet;

// A data de uma folha ainda em inclusão.  "Adicionar" põe na folha o dia
// seguinte ao último da conta; o usuário pode digitar outro dia depois dele
// (começar na data de hoje sem passar por cada dia do meio), nunca antes dele
// (os dias já lançados ficam como estão) e nunca depois de hoje, a não ser o
// próprio dia seguinte.  A folha gravada não muda mais de data.
class DataNovaFolha {
public:
    // A folha acabou de ser acrescentada com `data`, o menor dia que aceita.
    void Iniciar(const QDate &data);
    // A data que está na folha em inclusão, quando difere da aceita: recusada
    // com uma mensagem (a folha volta à data aceita), ou aceita e então
    // `abrir` põe na folha o saldo do início dela e relê as listas do dia
    // (falso quando não pôde ler: a folha volta à data aceita).  `diasUteis`:
    // só de segunda a sexta.  Falso quando a data não ficou.
    bool Aplicar(DataSet &dia, bool diasUteis, const std::function<bool(const QDate &)> &abrir);
    // A mensagem que recusa `data` (vazia quando a aceita).
    QString Recusa(const QDate &data, bool diasUteis) const;

private:
    QDate m_menor, m_aceita;
};
