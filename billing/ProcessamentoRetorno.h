#pragma once
// Aplicação das linhas de um retorno (ou de um arquivo de depósitos) aos
// recebimentos: registra os títulos confirmados ("02"), marca os rejeitados
// ("03") e baixa os pagos na conta bancária em que o arquivo foi lido.
//
// As escritas passam pelas regras dos recebimentos do módulo financeiro
// (carimbo de usuário e hora, direitos, situação pela diferença entre o
// recebido e o devido, pagamento vinculado), num conjunto próprio que relê
// cada título só com as colunas que a baixa e essas regras usam; o conjunto
// compartilhado tblRecebimentos não é tocado.  Um pagamento que não baixa o
// título (menor ou maior que o devido, pela regra da situação perguntada
// antes de gravar) não é gravado nele: o título fica em aberto, sem data nem
// valor recebido, e a linha diz o que foi recebido.  Um título baixado
// (situação "B" ou data de recebimento) nunca é baixado de novo, e um
// pagamento sem data nunca baixa.  Cada título é relido dentro da transação
// antes de qualquer escrita: um título apagado ou cancelado ("X") depois da
// leitura não recebe nada, nem o pagamento de um título que outra pessoa
// baixou depois da leitura; a linha diz por quê (e não entra em "Valor
// Baixas").
#include "LeitorRetorno.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <functional>

class DataSet;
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

    // Textos das linhas cujo título mudou entre a leitura e o processamento
    // (nada é gravado nele, e a linha conta como ignorada).
    static QString TextoExcluido() { return QStringLiteral("TÍTULO EXCLUÍDO APÓS A LEITURA"); }
    static QString TextoCancelado() { return QStringLiteral("TÍTULO CANCELADO APÓS A LEITURA"); }
    static QString TextoBaixadoDepois(const QDate& recebimento);

private:
    // O título relido na transação (vazio quando foi apagado) não é mais o
    // que a leitura viu: apagado ("NE"), cancelado ("ER") ou, para um
    // pagamento, baixado por outro ("BX"); a linha diz por quê.
    static bool MudouDesdeALeitura(LinhaRetorno& linha, DataSet& titulo, const QSet<int>& baixadosAqui);

    TdtmOrvanel& m_dtm;
};
