/*
 * Implements a scoped write that runs several statements in one transaction and stops at the first
 * refusal, plus the error handler that records the connection's errors for it. The EscritaGuardada
 * constructor installs an ErrosAnotados on the connection and begins a transaction only when none
 * is open. Each read or write clears the last recorded error, runs its statement, and on failure
 * turns ErrosAnotados::Porque into the refusal kept in m_motivo. Once m_motivo is set, Ativa is
 * false and later calls return false without touching the database. Confirmar commits only a
 * transaction the scope began; the destructor rolls back anything unconfirmed and then removes the
 * handler.
 */
#include "EscritaGuardada.h"

#include "ErrosBanco.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"

#include <QStringList>

// The handler already in place is saved before this one replaces it. clearRefusal keeps Porque
// from reporting a refusal left over from before this scope.
ErrosAnotados::ErrosAnotados(Connection &c, Repassar repassar)
    : m_conexao(c), m_anterior(c.errorHandler()), m_repassar(repassar)
{
    m_conexao.setErrorHandler(this);
    m_conexao.clearRefusal();
}

ErrosAnotados::~ErrosAnotados()
{
    // The previous handler goes back, except that the connection's default handler is given back
    // as nullptr.
    m_conexao.setErrorHandler(m_anterior == &m_conexao.defaultHandler() ? nullptr : m_anterior);
}

void ErrosAnotados::handleError(Connection &c, const DbError &error)
{
    // Every error is kept, even one passed on, so Porque and Duplicado always see the last one in
    // either mode.
    m_erro = error;
    // In SoGraves mode, an error whose table row says Continuar is not passed on. It is only
    // logged, and only when the previous handler is a TratadorErrosBanco.
    if (m_repassar == Repassar::SoGraves && ErroBancoPorStatus(StatusErroBanco(error)).desfecho == DesfechoErro::Continuar) {
        // logged as every error is; the message is the operation's
        if (auto *tratador = dynamic_cast<TratadorErrosBanco *>(m_anterior)) tratador->GravarLog(error);
        return;
    }
    if (m_anterior) m_anterior->handleError(c, error);
}

bool ErrosAnotados::Duplicado(const DbError &e)
{
    // A duplicate is recognised by either of two codes, checked through hasCode rather than only
    // as the main status.
    return e.hasCode(335544665) || e.hasCode(335544349);
}

bool ErrosAnotados::Simultaneo(const DbError &e)
{
    // Returns true on the first listed code the error carries; any other error gives false.
    for (const long codigo : {335544336L /* deadlock */, 335544451L /* update conflict */,
                              335544345L /* lock conflict */, 335544510L /* lock time-out */,
                              335544878L /* concurrent transaction */, 335545096L /* read conflict */,
                              335544348L /* no current record for fetch */})
        if (e.hasCode(codigo)) return true;
    return false;
}

bool ErrosAnotados::ConexaoPerdida(const DbError &e)
{
    // The error table decides what counts as a lost connection: any code whose row has the
    // Reconectar outcome.
    return ErroBancoPorStatus(StatusErroBanco(e)).desfecho == DesfechoErro::Reconectar;
}

void ErrosAnotados::Esquecer()
{
    // Called before each statement, so a refusal is explained by that statement's error and not an
    // earlier one.
    m_erro.reset();
    m_conexao.clearRefusal();
}

bool ErrosAnotados::Duplicado() const { return m_erro && Duplicado(*m_erro); }
bool ErrosAnotados::ConexaoPerdida() const { return m_erro && ConexaoPerdida(*m_erro); }

QString ErrosAnotados::Porque() const
{
    // With no error recorded, either the data layer refused a value before sending it, or the
    // statement ran but matched no row, which callers report as a change by another user.
    if (!m_erro) {
        // refused by the data layer before it was sent: what its column may not hold
        if (!m_conexao.lastRefusal().isEmpty()) return QStringLiteral("foi recusado (%1)").arg(m_conexao.lastRefusal());
        return QStringLiteral("foi alterado por outro usuário");
    }
    const DbError &e = *m_erro;
    // the transaction died with the connection: nothing of it was written
    if (ConexaoPerdida(e)) return QStringLiteral("não foi gravado: a conexão com o banco de dados foi perdida");
    // a write that found no row to change: deleted or changed since it was read
    if (e.codes.size() == 1 && e.status() == 335544345) return QStringLiteral("foi alterado por outro usuário");
    // locked or being changed by another user's transaction
    if (Simultaneo(e)) return QStringLiteral("está em uso por outro usuário");
    return QStringLiteral("foi recusado pelo banco de dados");
}

EscritaGuardada::EscritaGuardada(Connection &conexao) : m_conexao(conexao)
{
    m_anotador = new ErrosAnotados(conexao);
    // A transaction already open belongs to the caller. The scope joins it and never commits or
    // rolls it back.
    m_propria = !conexao.inTransaction();
    // Active when joining; otherwise active only if beginTransaction succeeded.
    m_ativa = !m_propria || conexao.beginTransaction();
    if (!m_ativa) m_motivo = QStringLiteral("o banco de dados não pôde começar a gravação");
}

EscritaGuardada::~EscritaGuardada()
{
    // Rolls back unless Confirmar already cleared m_ativa. The annotator is deleted afterwards,
    // which restores the previous handler.
    Desfazer();
    delete m_anotador;
}

bool EscritaGuardada::recusar(const QString &linha, const QString &porque)
{
    // Only the first refusal is kept, so the message names the row that failed first. It always
    // returns false, so callers can write `return recusar(...)`.
    if (!m_motivo.isEmpty()) return false;
    // a row named in the feminine ("a transferência ...") agrees with it; a
    // reason quoted after it (" (Valor: ...)") keeps its own words
    const qsizetype citacao = porque.indexOf(QLatin1String(" ("));
    // Example: linha "a transferência 12" with porque "foi recusado (Valor: x)". The part before
    // the quote becomes "foi recusada", the quote is appended unchanged, and the result is "a
    // transferência 12 foi recusada (Valor: x)".
    QString texto = citacao < 0 ? porque : porque.left(citacao);
    if (linha.startsWith(QLatin1String("a ")) || linha.startsWith(QLatin1String("as ")))
        texto.replace(QLatin1String("alterado"), QLatin1String("alterada"))
            .replace(QLatin1String("recusado"), QLatin1String("recusada"))
            .replace(QLatin1String("gravado"), QLatin1String("gravada"));
    if (citacao >= 0) texto += porque.mid(citacao);
    m_motivo = linha + u' ' + texto;
    return false;
}

bool EscritaGuardada::Recusar(const QString &linha, const QString &porque)
{
    return recusar(linha, porque);
}

bool EscritaGuardada::Executar(const QString &sql, const QVariantList &valores, const QString &linha, int linhas)
{
    if (!Ativa()) return false;
    m_anotador->Esquecer();
    if (!m_conexao.exec(sql, valores)) return recusar(linha, m_anotador->Porque());
    // Example: with linhas 1, an UPDATE whose timestamp condition matched 0 rows is refused as
    // changed by another user. A negative linhas skips this check.
    if (linhas >= 0 && m_conexao.rowsAffected() != linhas) return recusar(linha, QStringLiteral("foi alterado por outro usuário"));
    return true;
}

std::optional<QList<QVariantList>> EscritaGuardada::ler(const QString &sql, const QVariantList &valores, const QString *linha,
                                                         bool todas)
{
    if (!Ativa()) return std::nullopt;
    m_anotador->Esquecer();
    Query q(m_conexao);
    if (!q.exec(sql, valores)) {
        if (linha) recusar(*linha, m_anotador->Porque());
        return std::nullopt;
    }
    QList<QVariantList> lidas;
    // With todas false the loop stops after the first row, so Ler fetches (and locks) at most one
    // row.
    while ((todas || lidas.isEmpty()) && q.next()) {
        QVariantList r;
        for (int i = 0; i < q.columnCount(); ++i) r << q.value(i);
        lidas << r;
    }
    // a lock is taken as the row is fetched: a row another user holds fails
    // here, and is never taken for a row that is gone
    if (q.hasError()) {
        if (linha) recusar(*linha, m_anotador->Porque());
        return std::nullopt;
    }
    return lidas;
}

std::optional<QVariantList> EscritaGuardada::Ler(const QString &sql, const QVariantList &valores)
{
    const auto lidas = ler(sql, valores, nullptr, false);
    // A missing row and a refusal both give nullopt; callers tell them apart by Ativa.
    if (!lidas || lidas->isEmpty()) return std::nullopt;
    return lidas->first();
}

std::optional<QVariantList> EscritaGuardada::Ler(const QString &sql, const QVariantList &valores, const QString &linha)
{
    const auto lidas = ler(sql, valores, &linha, false);
    if (!lidas || lidas->isEmpty()) return std::nullopt;
    return lidas->first();
}

std::optional<QList<QVariantList>> EscritaGuardada::LerTodas(const QString &sql, const QVariantList &valores,
                                                              const QString &linha)
{
    return ler(sql, valores, &linha, true);
}

EscritaGuardada::LinhaVista EscritaGuardada::Vista(const DataSet &visao, const QString &tabela, const QString &colunaChave,
                                                   const QString &nome)
{
    // The key is kept apart from vistos, so it appears only in the WHERE clause. If visao has no
    // field with that name, chave stays an invalid QVariant.
    LinhaVista v{tabela, colunaChave, QVariant(), {}, nome};
    if (const Field *k = visao.findField(colunaChave)) v.chave = k->value();
    for (int i = 0; i < visao.fieldCount(); ++i) {
        const Field &f = visao.field(i);
        // Only writable fields other than the key are compared, so computed and lookup columns
        // never make a row look changed.
        if (f.isWritable() && f.name() != colunaChave) v.vistos.append({f.name(), f.value()});
    }
    return v;
}

bool EscritaGuardada::Conferir(const LinhaVista &linha, const QStringList &outras, QVariantList *atual)
{
    if (!Ativa()) return false;
    QStringList colunas;
    for (const auto &[coluna, visto] : linha.vistos) colunas << coluna;
    colunas << outras;
    // With nothing to compare and no extra columns, the key itself is selected. The read still
    // checks that the row exists and locks it.
    if (colunas.isEmpty()) colunas << linha.colunaChave;
    // travada: ninguém a muda nem a apaga entre a comparação e a escrita
    const auto lida = Ler(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? WITH LOCK")
                              .arg(colunas.join(QStringLiteral(", ")), linha.tabela, linha.colunaChave),
                          {linha.chave}, linha.nome);
    // If Ler already refused the row (a lock conflict, say), that motivo stands. Only a row that
    // is simply gone becomes "alterada".
    if (!Ativa()) return false;
    if (!lida) return Alterada(linha.nome);
    // Values are compared in vistos order, which is the order of the SELECT columns. The outras
    // columns come after them and are not compared.
    for (int i = 0; i < linha.vistos.size(); ++i)
        if (!MesmoValor(lida->at(i), linha.vistos.at(i).second)) return Alterada(linha.nome);
    if (atual) *atual = *lida;
    return true;
}

bool EscritaGuardada::Apagar(const LinhaVista &linha)
{
    // Conferir locks the row first, so the delete cannot act on a row someone changed between the
    // check and the write.
    return Conferir(linha)
           && Executar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(linha.tabela, linha.colunaChave), {linha.chave},
                       linha.nome);
}

bool EscritaGuardada::Atualizar(const LinhaVista &linha, const QString &atribuicoes, const QVariantList &valores)
{
    return Conferir(linha)
           && Executar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(linha.tabela, atribuicoes, linha.colunaChave),
                       QVariantList(valores) << linha.chave, linha.nome);
}

QString EscritaGuardada::MotivoFrase() const
{
    if (m_motivo.isEmpty()) return m_motivo;
    // Example: "o pagamento NF-2 foi..." becomes "O pagamento NF-2 foi...".
    return m_motivo.left(1).toUpper() + m_motivo.mid(1);
}

bool EscritaGuardada::Alterada(const QString &linha)
{
    return recusar(linha, QStringLiteral("foi alterado por outro usuário"));
}

bool EscritaGuardada::Falhou(const QString &linha)
{
    return recusar(linha, m_anotador->Porque());
}

bool EscritaGuardada::Confirmar()
{
    // After a refusal it still rolls back the scope's own transaction and returns false, keeping
    // the first motivo.
    if (!Ativa()) {
        Desfazer();
        return false;
    }
    m_anotador->Esquecer();
    if (m_propria) {
        // Cleared before the commit, so after a failed commit and the explicit rollback below, the
        // destructor's Desfazer does nothing.
        m_ativa = false;
        if (!m_conexao.commit()) {
            m_conexao.rollback();
            // m_motivo is still empty here, so recusar stores the commit failure as the motivo.
            return recusar(QStringLiteral("a gravação"), m_anotador->Porque());
        }
    }
    // When the scope joined the caller's transaction, nothing is committed here; the scope just
    // ends.
    m_ativa = false;
    return true;
}

void EscritaGuardada::Desfazer()
{
    if (!m_ativa) return;
    m_ativa = false;
    if (m_propria && m_conexao.inTransaction()) m_conexao.rollback();
}

bool EscritaGuardada::MesmoValor(const QVariant &a, const QVariant &b)
{
    // Null and invalid count as the same empty value, and an empty value equals only another empty
    // one.
    const bool nulo = a.isNull() || !a.isValid(), nuloB = b.isNull() || !b.isValid();
    if (nulo || nuloB) return nulo == nuloB;
    auto data = [](const QVariant &v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; };
    // A QDate and a QDateTime at midnight of that day compare equal, since both are converted to
    // QDateTime.
    if (data(a) || data(b)) return a.toDateTime() == b.toDateTime();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().trimmed() == b.toString().trimmed();
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    // Example: an int 5 and a double 5.0 are equal as doubles.
    if (na && nb) return da == db;
    return a == b;
}
