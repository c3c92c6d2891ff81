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
// Uma linha que a tela mostrou é escrita ou apagada pela mesma regra: lida
// e travada dentro da transação, comparada com o que a lista mostrou, e só
// então escrita:
//
//   EscritaGuardada::LinhaVista v = EscritaGuardada::Vista(visao, "ORV_TRANSFERENCIAS", "ID_TRANSFERENCIA", nome);
//   g.Apagar(v);                                // ou g.Atualizar(v, "TP_EXPORTADO = 'S'", {})
//
// Os erros do banco continuam indo ao tratador da conexão (que mostra a sua
// mensagem); o escopo só os anota para dizer o motivo.  Sem Confirmar, o
// destrutor desfaz a transação.
#include "db/DbError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class Connection;
class DataSet;

// While it lives, every error of the connection goes on to the handler that
// was there (which shows its message) and the last one is kept, so the
// operation can tell the user which record was refused and why.  Made and
// ended in one scope (it puts the previous handler back).
class ErrosAnotados : public ErrorHandler {
public:
    // What the handler that was there is given.  Todos: every error (it
    // shows its message).  SoGraves: a refusal after which the program goes
    // on (a duplicate, a row in use, a concurrent change) is only logged:
    // the operation tells it itself, naming the record, in one message; a
    // lost connection or an error that ends the program still goes to it.
    enum class Repassar { Todos, SoGraves };
    explicit ErrosAnotados(Connection &conexao, Repassar repassar = Repassar::Todos);
    ~ErrosAnotados() override;
    ErrosAnotados(const ErrosAnotados &) = delete;
    ErrosAnotados &operator=(const ErrosAnotados &) = delete;
    void handleError(Connection &c, const DbError &error) override;

    const std::optional<DbError> &Ultimo() const { return m_erro; }
    void Esquecer();
    // Why a row was refused, from the last error: "foi recusado (Valor
    // Recebido: O valor não pode ser negativo.)" (a value the data layer
    // refused before sending it), "foi alterado por outro usuário" (no row
    // found, or no error at all), "está em uso por outro
    // usuário" (locked), "não foi gravado: a conexão com o banco de dados foi
    // perdida" (the transaction died with the connection), "foi recusado
    // pelo banco de dados".
    QString Porque() const;
    // The last error is a duplicate key, or a lost connection.
    bool Duplicado() const;
    bool ConexaoPerdida() const;
    static bool Duplicado(const DbError &erro);
    static bool ConexaoPerdida(const DbError &erro);
    // Another computer holds or is changing the same row at this moment: a
    // deadlock, an update, lock or read conflict, a lock wait that timed
    // out, a concurrent transaction, or a row the server could not read
    // again because another computer was changing it ("no current record
    // for fetch operation").  Nothing of the failed statement was written;
    // done again a moment later, it goes through.
    static bool Simultaneo(const DbError &erro);

private:
    Connection &m_conexao;
    ErrorHandler *m_anterior;
    Repassar m_repassar;
    std::optional<DbError> m_erro;
};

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
    // O mesmo, mas um erro do banco é recusa de `linha` (nula e o escopo
    // inativo); nula com o escopo ativo quando a linha não existe.
    std::optional<QVariantList> Ler(const QString &sql, const QVariantList &valores, const QString &linha);
    // Todas as linhas da leitura, dentro da transação; um erro é recusa de
    // `linha`.
    std::optional<QList<QVariantList>> LerTodas(const QString &sql, const QVariantList &valores, const QString &linha);

    // Uma linha como a tela a mostrou: a tabela, a sua chave e os valores
    // vistos (coluna e valor), com o nome que as mensagens dão a ela ("o
    // pagamento NF-2 (Papelaria)").
    struct LinhaVista {
        QString tabela, colunaChave;
        QVariant chave;
        QList<QPair<QString, QVariant>> vistos;
        QString nome;
    };
    // A linha corrente de `visao` (as colunas que vêm da tabela, carimbo
    // incluído, não as calculadas nem as de consulta).
    static LinhaVista Vista(const DataSet &visao, const QString &tabela, const QString &colunaChave, const QString &nome);
    // Lê a linha travada até o fim da transação e compara com o que foi
    // visto: sumida ou mudada é recusa de `nome` como alterada por outro
    // usuário.  `atual`, quando dado, recebe os valores lidos (na ordem de
    // `vistos`, depois as `outras` colunas pedidas).
    bool Conferir(const LinhaVista &linha, const QStringList &outras = {}, QVariantList *atual = nullptr);
    // Conferir, e então apagar a linha pela chave.
    bool Apagar(const LinhaVista &linha);
    // Conferir, e então "UPDATE tabela SET <atribuicoes> WHERE chave = ?",
    // os `valores` para as atribuições.
    bool Atualizar(const LinhaVista &linha, const QString &atribuicoes, const QVariantList &valores);
    // A linha lida não guarda o que o usuário viu.
    bool Alterada(const QString &linha);
    // Recusa de `linha` por outro motivo ("está ligada ao cheque 000121").
    bool Recusar(const QString &linha, const QString &porque);
    // Uma escrita de `linha` feita por um DataSet falhou: o motivo vem do
    // último erro anotado (sem erro, alterada por outro usuário).
    bool Falhou(const QString &linha);

    // Grava a transação; falso (e nada gravado) depois de uma recusa.
    bool Confirmar();
    // Desfaz o que foi escrito (também feito pelo destrutor).
    void Desfazer();

    // "o pagamento NF-2 foi alterado por outro usuário", "... está em uso por
    // outro usuário", "... foi recusado pelo banco de dados" ("a transferência
    // ... foi alterada"); vazio sem recusa.
    QString Motivo() const { return m_motivo; }
    // O motivo como começo de frase ("O pagamento NF-2 foi alterado...").
    QString MotivoFrase() const;

    // O mesmo valor, qualquer que seja a forma em que a linha o guarde (uma
    // data num campo de data e hora, um número de outra largura, um texto
    // com brancos).
    static bool MesmoValor(const QVariant &a, const QVariant &b);

private:
    bool recusar(const QString &linha, const QString &porque);
    // The rows read (the first only, unless `todas`); an error refuses
    // `linha` when given.
    std::optional<QList<QVariantList>> ler(const QString &sql, const QVariantList &valores, const QString *linha, bool todas);

    Connection &m_conexao;
    bool m_propria = false;
    bool m_ativa = false;
    QString m_motivo;
    ErrosAnotados *m_anotador = nullptr;
};
