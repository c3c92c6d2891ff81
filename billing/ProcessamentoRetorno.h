#pragma once
// Aplicação das linhas de um retorno (ou de um arquivo de depósitos) aos
// recebimentos: registra os títulos confirmados ("02"), marca os rejeitados
// ("03") e baixa os pagos na conta bancária em que o arquivo foi lido.
//
// As escritas passam pelo conjunto de recebimentos do módulo financeiro, com
// as suas regras (carimbo de usuário e hora, situação pela diferença entre o
// recebido e o devido).  Um pagamento que não baixa o título (menor ou maior
// que o devido) não é gravado nele: o título fica em aberto, sem data nem
// valor recebido, e a linha diz o que foi recebido.  Um título baixado
// (situação "B" ou data de recebimento) nunca é baixado de novo, e um
// pagamento sem data nunca baixa.  O texto
// SQL do conjunto compartilhado é devolvido como estava ao terminar.
#include "LeitorRetorno.h"

#include <QList>
#include <functional>

class TdtmOrvanel;

struct ContagemProcessamento {
    int baixas = 0;
    int registros = 0;
    int rejeicoes = 0;
    int ignorados = 0;
    // "Fim do Processamento - Baixas: n - Registros: n - Rejeições: n - Ignorados: n"
    QString texto() const;
};

class ProcessamentoRetorno {
public:
    explicit ProcessamentoRetorno(TdtmOrvanel& dtm) : m_dtm(dtm) {}

    // Chamado depois de cada linha: posição (1..n) e total de linhas.
    std::function<void(int, int)> progresso;

    // Aplica as linhas; idContaCredito é o ID_PLANOCONTA da conta bancária do
    // arquivo.  Todas as escritas numa transação: false quando uma foi
    // recusada pelo banco (o erro já foi mostrado), e então nada fica gravado
    // e as linhas e a contagem voltam como estavam.
    bool processar(QList<LinhaRetorno>& linhas, int idContaCredito, ContagemProcessamento& contagem);

private:
    TdtmOrvanel& m_dtm;
};
