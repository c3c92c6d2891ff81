#pragma once
// Leitura dos depósitos de um extrato OFX para a tabela do retorno: cada
// transação "DEP" com número de cheque (CHECKNUM) diferente de "0" vira uma
// linha, casada com o recebimento cujo CD_CREDITO é esse número (como está,
// com zeros à esquerda até cinco dígitos, ou como inteiro sem zeros).
//
// Só os títulos da conta bancária do extrato (ID_CONTA_CREDITO) casam, e um
// título baixado (situação "B" ou data de recebimento) fica "BX".
//
// Cada transação começa vazia: uma transação sem CHECKNUM não herda o número
// da anterior e não dá linha.  A data de crédito é a data do lançamento.  Um
// valor ou uma data ilegível encerra a leitura com a linha do arquivo, e nada
// do arquivo fica.
#include "LeitorRetorno.h"

class Connection;

struct ResultadoDepositos {
    QList<LinhaRetorno> linhas;
    std::optional<ErroRetorno> erro;
    // O extrato não traz nenhuma transação (uma resposta de sign-on ou de
    // perfil, um extrato vazio).
    bool semTransacoes = false;
    bool ok() const { return !erro.has_value(); }
};

class DepositosRetorno {
public:
    explicit DepositosRetorno(Connection& conexao) : m_conexao(conexao) {}

    // contaCredito: o ID_PLANOCONTA da conta bancária do extrato.
    ResultadoDepositos ler(const QByteArray& bytes, int contaCredito, int primeiroId = 1) const;

private:
    Connection& m_conexao;
};
