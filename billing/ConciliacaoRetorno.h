#pragma once
// Casamento das linhas de um retorno de cobrança com os recebimentos e a
// classificação de cada linha (AG, NE, BX, ER, IN), e os totais da janela.
//
// Cada linha procura, entre os recebimentos não cancelados da conta bancária
// lida (ID_CONTA_CREDITO, o mesmo elo que escolhe os títulos de uma conta para
// os boletos e a remessa: cada conta numera os seus boletos desde 00001), os
// que têm CD_REGISTRO igual ao número de registro da linha ou CD_CREDITO
// igual ao número do boleto; um
// número vazio não procura nada (um título sem registro não casa com uma
// linha sem registro).  Havendo mais de um, vale o de mesmo valor e
// vencimento.  Os valores chegam ao banco sempre como parâmetros.
#include "LeitorRetorno.h"

#include <QList>
#include <functional>

class Connection;

struct OpcoesConciliacao {
    QString layout;               // CD_COBRANCA da conta lida
    int contaCredito = 0;         // ID_PLANOCONTA da conta lida: só os seus títulos casam
    bool corrigirJuros = false;   // "Corrigir Juros (Real)"
    double prMulta = 0;           // PR_MULTA da configuração (layouts 237)
};

// Os cinco totais da janela.
struct TotaisRetorno {
    Currency total;        // "Valor Total": VL_RECEBIMENTO de todas as linhas
    Currency baixas;       // "Valor Baixas": VL_RECEBIMENTO das linhas "AG" e das que o processamento baixou
    Currency diferenca;    // "Valor Diferença": total - baixas
    Currency confirmados;  // "Confirmados": VL_DOCUMENTO das linhas de código 2
    Currency rejeitados;   // "Rejeitados": VL_DOCUMENTO das linhas de código 3
    Currency tarifas;      // "Tarifas": VL_TARIFA de todas as linhas, a tarifa que o banco cobrou

    void somar(const LinhaRetorno& linha);
    static TotaisRetorno de(const QList<LinhaRetorno>& linhas);
};

class ConciliacaoRetorno {
public:
    explicit ConciliacaoRetorno(Connection& conexao) : m_conexao(conexao) {}

    // Chamado depois de cada linha: posição (1..n) e total de linhas.
    std::function<void(int, int)> progresso;

    // As consultas de um título pela linha do retorno: pelo nosso número e
    // pelo número do boleto juntos, só pelo nosso número (CD_REGISTRO), só
    // pelo número do boleto (CD_CREDITO); parâmetros :ID_CONTA_CREDITO,
    // :CD_REGISTRO e :CD_BOLETO.
    struct Consultas {
        QString porAmbos, porRegistro, porBoleto;
    };
    static const Consultas& consultas();

    // Casa e classifica as linhas; devolve quantas já estavam baixadas ("BX").
    int casar(QList<LinhaRetorno>& linhas, const OpcoesConciliacao& opcoes) const;

    // Situação de uma linha casada: "IN" quando nada foi pago; "ER" quando o
    // pagamento não traz data (nem de ocorrência nem de crédito); "BX" quando
    // o título já está baixado (situação "B" ou data de recebimento), senão
    // "AG" ou "ER" pela diferença.  taxaTitulo é o VL_BOLETO_TAXA do título,
    // que o pagador paga junto.
    static void classificar(LinhaRetorno& linha, const QDate& recebimentoDoTitulo, Currency taxaTitulo = {},
                            bool tituloBaixado = false);

    // "ER" de um pagamento sem data, com a linha do arquivo no texto; false
    // quando a linha tem data ou nada foi pago.
    static bool PagamentoSemData(LinhaRetorno& linha);

    static QString TextoNaoEncontrado() { return QStringLiteral("** NÃO ENCONTRADO **"); }

    // Um pagamento, uma baixa: a linha "AG" de um título que uma linha
    // anterior da mesma leitura já paga ("AG") vira "ER", com o texto que
    // aponta a linha do arquivo da primeira.  Assim "Valor Baixas" conta o
    // título uma vez já antes do processamento.  Devolve quantas marcou.
    static int MarcarRepetidos(QList<LinhaRetorno>& linhas);
    static QString TextoRepetido(int linhaDoArquivo);

private:
    Connection& m_conexao;
};
