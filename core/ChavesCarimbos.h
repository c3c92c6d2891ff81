#pragma once
// Keys, document numbering and record stamps.  Keys come from the counters of
// SIS_CODIGOS, document numbers from SIS_NUMERACAO; both are drawn in one
// statement on a connection of their own and committed at once, so two
// computers never receive the same value.  Every dataset declares its key
// column, counter and stamp kind once through AplicarChaveCarimbo.
#include "db/DbError.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Connection;
class DataSet;

namespace Chaves {

// The next key of the counter `nome` (1 for a new counter); 0 when the
// database refused (the error went to the connection's handler).
int GerarCodigo(Connection &conexao, const QString &nome);

// Reserves `quantidade` consecutive keys of the counter `nome` with one
// statement (the counter advances by the count at once, committed) and
// returns the first; 0 when the database refused.  Keys a run does not use
// stay a gap: a key is never given twice.
int ReservarCodigos(Connection &conexao, const QString &nome, int quantidade);

// A run that posts many rows (billing, instalments, imports, returns):
// while it lives, GerarCodigo of the counter `nome` on `conexao` (and so the
// key rule of AplicarChaveCarimbo) hands out keys from blocks reserved with
// ReservarCodigos, the first for `quantidade` keys and another of the same
// size whenever one is used up.  The run writes its rows in one transaction
// of `conexao`; the reservations are committed on their own, so a run that
// fails leaves a gap in the counter, never a duplicate.
class LoteChaves {
public:
    LoteChaves(Connection &conexao, const QString &nome, int quantidade);
    ~LoteChaves();
    LoteChaves(const LoteChaves &) = delete;
    LoteChaves &operator=(const LoteChaves &) = delete;
    // Keys handed out by this run so far.
    int usadas() const { return m_usadas; }

private:
    friend int GerarCodigo(Connection &conexao, const QString &nome);
    int proxima();
    Connection &m_conexao;
    QString m_nome;
    int m_quantidade;
    int m_proxima = 0, m_fim = 0; // the block reserved: [m_proxima, m_fim)
    int m_usadas = 0;
};

// The next five-digit number of the numbering `nome` ("00001" for a new one,
// then created automatic); "" when that numbering is manual.  When the
// database refuses, or the number held is not a number (a message says so:
// the numbering never restarts by itself), "" and *ok false.
QString GerarNumeracao(Connection &conexao, const QString &nome, int idUsuario, bool *ok = nullptr);

// A counter kept as text in a column of an account's row (the next cheque of
// a bank account, the next document of a bank or cash account).
struct ContadorConta {
    const char *tabela;   // "ORV_CONTASBANCARIAS"
    const char *chave;    // the column that names the account: "ID_CONTABANCARIA"
    const char *coluna;   // the number: "CD_CHEQUE"
    const char *tipo;     // "TP_CHEQUE": only a row holding 'A' numbers; nullptr: any row
    int digitos;          // the least number of digits: 6 gives "000101"
};

// The account's number plus one (text that is not a number counts as zero),
// written back with the user and the time in one statement on the side
// connection and committed at once, so two computers never receive the same
// number.  "" when no row of the account numbers automatically (the account
// numbers by hand, or there is none).  A row that numbers automatically never
// gives "": when the update did not take it, the number is drawn again.  ""
// and *ok false when the database refused (the error went to the connection's
// handler).
QString ProximoNumeroConta(Connection &conexao, const ContadorConta &contador, const QVariant &conta, int idUsuario,
                           bool *ok = nullptr);

// True only when the numbering exists and is automatic.
bool NumeracaoAutomatica(Connection &conexao, const QString &nome);

// A typed number as SIS_NUMERACAO keeps it: "42" -> "00042", "abc" -> "00000",
// 100000 in full.
QString NormalizarNumeracao(const QString &texto);

// What one statement on the side connection gave: the first column of its
// first row when it returns one (UPDATE ... RETURNING, SELECT).
struct ExecucaoLado {
    bool ok = false;
    bool temLinha = false;
    QVariant valor;
    DbError erro;
};
ExecucaoLado ExecutarNoLado(Connection &lado, const QString &sql, const QVariantList &valores);

// Runs `passo` on the side connection of `conexao` (each statement commits on
// its own) until it returns no error, retrying while the error is a conflict
// with another computer (update or lock conflict, deadlock, duplicate of a new
// row).  Any other error, or conflicts that never end, go to the main
// connection's handler and false is returned.  Conflicts are retried for as
// long as EsperaConflitosMs() allows, counted from the first try (a lock wait
// counts in it), however many tries that takes.
using PassoLado = std::function<std::optional<DbError>(Connection &lado)>;
bool RepetirNoLado(Connection &conexao, const PassoLado &passo);

// How long conflicts are retried before the step gives up: 30 s.
int EsperaConflitosMs();
void DefinirEsperaConflitosMs(int ms); // for tests

}

enum class Carimbo {
    Completo,     // ID_USUARIO and DT_ATUALIZACAO
    SomenteData,  // DT_ATUALIZACAO only
    Nenhum
};

struct RegraChave {
    QString campoChave;  // "ID_CLIENTE"; empty when the dataset draws no key
    QString contador;    // "ORV_CLIENTES"
    Carimbo carimbo = Carimbo::Completo;
};

// Installs the convention on a dataset: in after-insert the key column takes
// the next key of its counter (a counter the database refuses stops the insert) (before the dataset's own after-insert handler
// sets its defaults); in before-post, after the dataset's own handler, the row
// is stamped with the current user and the local date and time.
// `conexao` draws the keys; `idUsuario` gives the user of the stamp.
void AplicarChaveCarimbo(DataSet &ds, const RegraChave &regra, Connection &conexao,
                         std::function<int()> idUsuario);
