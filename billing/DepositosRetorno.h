#pragma once
// Leitura dos depósitos de um extrato OFX para a tabela do retorno: cada
// transação "DEP" com número de cheque (CHECKNUM) diferente de "0" vira uma
// linha, casada com o recebimento cujo CD_CREDITO é esse número (como está,
// com zeros à esquerda até cinco dígitos, ou como inteiro sem zeros).
//
// Só o extrato da conta escolhida é lido: o banco e a conta do extrato
// (BANKID, BRANCHID, ACCTID) são comparados com os da conta como a
// conciliação compara os bancos (OfxReader::sameAccount).  Num arquivo com
// vários extratos os das outras contas ficam de fora; sem nenhum da conta o
// arquivo é recusado com uma mensagem que o nomeia.  Uma transação repetida
// (o mesmo FITID) é lida uma vez.
//
// Só os títulos da conta bancária do extrato (ID_CONTA_CREDITO) casam, e um
// título baixado (situação "B" ou data de recebimento) fica "BX".  Um
// depósito sem valor positivo, ou com data depois de hoje, é uma linha "ER"
// com o motivo: nunca "AG", nunca baixa.  Dois depósitos para o mesmo título
// dão uma baixa só (o segundo é marcado repetido).
//
// Cada transação começa vazia: uma transação sem CHECKNUM não herda o número
// da anterior e não dá linha.  A data de crédito é a data do lançamento.  Um
// valor ou uma data ilegível encerra a leitura com a linha do arquivo, e nada
// do arquivo fica.
#include "LeitorRetorno.h"
#include "ofx/OfxReader.h"

class Connection;

struct ResultadoDepositos {
    QList<LinhaRetorno> linhas;
    std::optional<ErroRetorno> erro;
    // O extrato da conta não traz nenhuma transação (uma resposta de sign-on
    // ou de perfil, um extrato vazio).
    bool semTransacoes = false;
    bool ok() const { return !erro.has_value(); }
};

struct ContaDepositos {
    int planoConta = 0;   // ID_PLANOCONTA da conta: só os seus títulos casam
    OfxAccountKey conta;  // banco, agência e conta, comparados com os do extrato
    QString descricao;    // TX_DESCRICAO, para as mensagens
};

class DepositosRetorno {
public:
    explicit DepositosRetorno(Connection& conexao) : m_conexao(conexao) {}

    // arquivo: o nome do arquivo, para as mensagens.
    ResultadoDepositos ler(const QByteArray& bytes, const ContaDepositos& conta, const QString& arquivo,
                           int primeiroId = 1) const;

    static QString TextoValorNaoPositivo() { return QStringLiteral("DEPÓSITO SEM VALOR POSITIVO"); }
    static QString TextoDataFutura() { return QStringLiteral("DEPÓSITO COM DATA POSTERIOR A HOJE"); }

private:
    Connection& m_conexao;
};
