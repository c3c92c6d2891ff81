#pragma once
// Casamento das linhas de um retorno de cobrança com os recebimentos e a
// classificação de cada linha (AG, NE, BX, ER, IN), e os totais da janela.
//
// Cada linha procura os recebimentos não cancelados cujo CD_REGISTRO é o
// número de registro da linha ou cujo CD_CREDITO é o número do boleto; um
// número vazio não procura nada (um título sem registro não casa com uma
// linha sem registro).  Havendo mais de um, vale o de mesmo valor e
// vencimento.  Os valores chegam ao banco sempre como parâmetros.
#include "LeitorRetorno.h"

#include <QList>
#include <functional>

class Connection;

struct OpcoesConciliacao {
    QString layout;               // CD_COBRANCA da conta lida
    bool corrigirJuros = false;   // "Corrigir Juros (Real)"
    double prMulta = 0;           // PR_MULTA da configuração (layouts 237)
};

// Os cinco totais da janela.
struct TotaisRetorno {
    Currency total;        // "Valor Total": VL_RECEBIMENTO de todas as linhas
    Currency baixas;       // "Valor Baixas": VL_RECEBIMENTO das linhas "AG"
    Currency diferenca;    // "Valor Diferença": total - baixas
    Currency confirmados;  // "Confirmados": VL_DOCUMENTO das linhas de código 2
    Currency rejeitados;   // "Rejeitados": VL_DOCUMENTO das linhas de código 3

    void somar(const LinhaRetorno& linha);
    static TotaisRetorno de(const QList<LinhaRetorno>& linhas);
};

class ConciliacaoRetorno {
public:
    explicit ConciliacaoRetorno(Connection& conexao) : m_conexao(conexao) {}

    // Chamado depois de cada linha: posição (1..n) e total de linhas.
    std::function<void(int, int)> progresso;

    // Casa e classifica as linhas; devolve quantas já estavam baixadas ("BX").
    int casar(QList<LinhaRetorno>& linhas, const OpcoesConciliacao& opcoes) const;

    // Situação de uma linha casada: "BX" quando o título já tem recebimento,
    // senão "AG" ou "ER" pela diferença; "IN" quando nada foi pago.
    // taxaTitulo é o VL_BOLETO_TAXA do título, que o pagador paga junto.
    static void classificar(LinhaRetorno& linha, const QDate& recebimentoDoTitulo, Currency taxaTitulo = {});

    static QString TextoNaoEncontrado() { return QStringLiteral("** NÃO ENCONTRADO **"); }

private:
    Connection& m_conexao;
};
