#pragma once
// Uma operação que escreve várias linhas (a compensação de um cheque, a
// reabertura de um título do dia, a confirmação de um acordo) numa transação
// só, inteira ou ausente.  Cada linha é escrita só enquanto guarda, no banco e
// dentro da transação, o que o usuário viu: a instrução leva as condições
// (a chave, o carimbo, os valores lidos) e uma linha que não muda nada é
// recusada como alterada por outro usuário.  A primeira recusa desfaz tudo e
// guarda qual linha foi e por quê, para a mensagem da janela.
//
//   EscritaGuardada g(conexao);
//   if (!g.Executar("UPDATE ... WHERE ID = ? AND DT_ATUALIZACAO = ?", {...}, "o pagamento NF-2")) ...
//   if (!g.Confirmar()) Dialogs::warning("O CHEQUE não foi confirmado: " + g.Motivo() + ".");
//
// Os erros do banco continuam indo ao tratador da conexão (que mostra a sua
// mensagem); o escopo só os anota para dizer o motivo.  Sem Confirmar, o
// destrutor desfaz a transação.
#include "db/DbError.h"

#include <QString>
#include <QVariant>
#include <optional>

class Connection;
class DataSet;

class EscritaGuardada {
public:
    explicit EscritaGuardada(Connection &conexao);
    ~EscritaGuardada();
    EscritaGuardada(const EscritaGuardada &) = delete;
    EscritaGuardada &operator=(const EscritaGuardada &) = delete;

    // Falso quando a transação não começou ou uma escrita já foi recusada.
    bool Ativa() const { return m_ativa && m_motivo.isEmpty(); }

    // Uma instrução guardada: deve mudar exatamente `linhas` linhas (qualquer
    // número quando negativo, para uma escrita que pode não achar nada).  Menos
    // (ou mais) é recusa de `linha` como alterada por outro usuário; um erro
    // do banco é recusa com o motivo do erro.  Falso depois de uma recusa.
    bool Executar(const QString &sql, const QVariantList &valores, const QString &linha, int linhas = 1);
    // Lê uma linha dentro da transação (nula quando não há).
    std::optional<QVariantList> Ler(const QString &sql, const QVariantList &valores);
    // A linha lida não guarda o que o usuário viu.
    bool Alterada(const QString &linha);
    // Uma escrita de `linha` feita por um DataSet falhou: o motivo vem do
    // último erro anotado (sem erro, alterada por outro usuário).
    bool Falhou(const QString &linha);

    // Grava a transação; falso (e nada gravado) depois de uma recusa.
    bool Confirmar();
    // Desfaz o que foi escrito (também feito pelo destrutor).
    void Desfazer();

    // "o pagamento NF-2 foi alterado por outro usuário", "... está em uso por
    // outro usuário", "... foi recusado pelo banco de dados"; vazio sem recusa.
    QString Motivo() const { return m_motivo; }

    // O mesmo valor, qualquer que seja a forma em que a linha o guarde (uma
    // data num campo de data e hora, um número de outra largura, um texto
    // com brancos).
    static bool MesmoValor(const QVariant &a, const QVariant &b);

private:
    class Anotador;
    bool recusar(const QString &linha, const QString &porque);
    QString porqueDoErro() const;

    Connection &m_conexao;
    bool m_propria = false;
    bool m_ativa = false;
    QString m_motivo;
    std::optional<DbError> m_erro;
    Anotador *m_anotador = nullptr;
};
