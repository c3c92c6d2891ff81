#include "ChavesCarimbos.h"
#include "EscritaGuardada.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "ui/Dialogs.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <algorithm>
#include <vector>

namespace {
std::atomic<int> esperaConflitos{30000};

// Conflicts between computers drawing the same counter: the row held or
// changed by another computer at that moment, and a duplicate insert of a
// new counter.
bool conflito(const DbError &e)
{
    return ErrosAnotados::Simultaneo(e) || ErrosAnotados::Duplicado(e);
}

// A conflict of our own, for a counter that changed between two statements
// (another computer created it, or the update did not take a row that draws):
// the step is drawn again like any other conflict.
DbError ultimoConflito(const QString &texto)
{
    DbError e;
    e.codes = {335544451}; // update conflict
    e.text = texto;
    return e;
}

}

Chaves::ExecucaoLado Chaves::ExecutarNoLado(Connection &lado, const QString &sql, const QVariantList &valores)
{
    ExecucaoLado r;
    // the statement stays prepared on the side connection for the next key
    Query &q = *lado.statement(sql);
    q.setSilent(true);
    if (q.exec(sql, valores)) {
        r.ok = true;
        if (q.columnCount() > 0 && q.next()) { r.temLinha = true; r.valor = q.value(0); }
    } else {
        r.erro = q.lastError();
    }
    q.close();
    q.setSilent(false);
    return r;
}

int Chaves::EsperaConflitosMs()
{
    return esperaConflitos.load();
}

void Chaves::DefinirEsperaConflitosMs(int ms)
{
    esperaConflitos.store(ms);
}

bool Chaves::RepetirNoLado(Connection &conexao, const PassoLado &passo)
{
    Connection *lado = conexao.sideConnection();
    if (!lado) return false;
    QElapsedTimer desde;
    desde.start();
    DbError ultimo;
    for (;;) {
        const std::optional<DbError> erro = passo(*lado);
        if (!erro) return true;
        ultimo = *erro;
        if (!conflito(*erro) || desde.elapsed() >= EsperaConflitosMs()) break;
        // A pause drawn anew at every try, the same for every computer: one
        // that lost many draws in a row waits no longer than the one that won
        // the last (a pause growing with the losses kept a slow computer
        // losing until it gave up while the others drew on).
        QThread::usleep(100 + QRandomGenerator::global()->bounded(900));
    }
    conexao.reportError(ultimo);
    return false;
}

namespace {
// The runs under way, the newest last.
std::vector<Chaves::LoteChaves *> &lotes()
{
    static std::vector<Chaves::LoteChaves *> l;
    return l;
}
}

int Chaves::ReservarCodigos(Connection &conexao, const QString &nome, int quantidade)
{
    if (quantidade <= 0) return 0;
    int primeira = 0;
    RepetirNoLado(conexao, [&](Connection &lado) -> std::optional<DbError> {
        const QDateTime agora = Relogio::Agora();
        ExecucaoLado u = ExecutarNoLado(lado,
                              QStringLiteral("UPDATE SIS_CODIGOS SET ID_CODIGO = COALESCE(ID_CODIGO, 0) + ?, "
                                             "DT_ATUALIZACAO = ? WHERE TX_TABELA = ? RETURNING ID_CODIGO"),
                              {quantidade, agora, nome});
        if (!u.ok) return u.erro;
        if (u.temLinha && !u.valor.isNull()) { primeira = u.valor.toInt() - quantidade + 1; return std::nullopt; }
        ExecucaoLado i = ExecutarNoLado(lado,
                              QStringLiteral("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO, DT_ATUALIZACAO) VALUES (?, ?, ?)"),
                              {nome, quantidade, agora});
        if (!i.ok) return i.erro;
        primeira = 1;
        return std::nullopt;
    });
    return primeira;
}

Chaves::LoteChaves::LoteChaves(Connection &conexao, const QString &nome, int quantidade)
    : m_conexao(conexao), m_nome(nome), m_quantidade(std::max(1, quantidade))
{
    lotes().push_back(this);
}

Chaves::LoteChaves::~LoteChaves()
{
    auto &l = lotes();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

int Chaves::LoteChaves::proxima()
{
    if (m_proxima >= m_fim) {
        const int primeira = ReservarCodigos(m_conexao, m_nome, m_quantidade);
        if (primeira <= 0) return 0;
        m_proxima = primeira;
        m_fim = primeira + m_quantidade;
    }
    ++m_usadas;
    return m_proxima++;
}

int Chaves::GerarCodigo(Connection &conexao, const QString &nome)
{
    const auto &l = lotes();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (&(*it)->m_conexao == &conexao && (*it)->m_nome == nome) return (*it)->proxima();
    int resultado = 0;
    RepetirNoLado(conexao, [&](Connection &lado) -> std::optional<DbError> {
        const QDateTime agora = Relogio::Agora();
        ExecucaoLado u = ExecutarNoLado(lado,
                              QStringLiteral("UPDATE SIS_CODIGOS SET ID_CODIGO = COALESCE(ID_CODIGO, 0) + 1, "
                                             "DT_ATUALIZACAO = ? WHERE TX_TABELA = ? RETURNING ID_CODIGO"),
                              {agora, nome});
        if (!u.ok) return u.erro;
        if (u.temLinha && !u.valor.isNull()) { resultado = u.valor.toInt(); return std::nullopt; }
        ExecucaoLado i = ExecutarNoLado(lado,
                              QStringLiteral("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO, DT_ATUALIZACAO) VALUES (?, 1, ?)"),
                              {nome, agora});
        if (!i.ok) return i.erro;
        resultado = 1;
        return std::nullopt;
    });
    return resultado;
}

QString Chaves::NormalizarNumeracao(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return QString::number(ok ? n : 0).rightJustified(5, u'0');
}

QString Chaves::GerarNumeracao(Connection &conexao, const QString &nome, int idUsuario, bool *ok)
{
    static const QString Numero = QStringLiteral("TRIM(COALESCE(CD_NUMERACAO, '')) SIMILAR TO '[0-9]*'");
    static const QString Proximo = QStringLiteral(
        "CAST(CAST(IIF(TRIM(COALESCE(CD_NUMERACAO, '')) = '', '0', TRIM(CD_NUMERACAO)) AS BIGINT) + 1 AS VARCHAR(19))");
    QString resultado;
    QString naoNumerico;
    bool semNumero = false;
    const bool gravado = RepetirNoLado(conexao, [&](Connection &lado) -> std::optional<DbError> {
        const QDateTime agora = Relogio::Agora();
        // read and increment in one statement; only a number is incremented
        ExecucaoLado u = ExecutarNoLado(lado,
            QStringLiteral("UPDATE SIS_NUMERACAO SET CD_NUMERACAO = LPAD(%1, MAXVALUE(5, CHAR_LENGTH(%1)), '0'), "
                           "ID_USUARIO = ?, DT_ATUALIZACAO = ? "
                           "WHERE TX_TABELA = ? AND TP_AUTOMATICO = 'S' AND %2 RETURNING CD_NUMERACAO")
                .arg(Proximo, Numero),
            {idUsuario, agora, nome});
        if (!u.ok) return u.erro;
        if (u.temLinha && !u.valor.isNull()) { resultado = u.valor.toString(); return std::nullopt; }
        // Nothing incremented: the numbering is manual, its counter holds no
        // number, it does not exist yet, or another computer created it after
        // the update looked (then it is drawn again).  One statement tells
        // which: "M" manual, "X" no number (then the text), "R" drawable.
        ExecucaoLado a = ExecutarNoLado(lado,
            QStringLiteral("SELECT FIRST 1 IIF(COALESCE(TP_AUTOMATICO, 'N') <> 'S', 'M', IIF(%1, 'R', 'X')) "
                           "|| COALESCE(CD_NUMERACAO, '') FROM SIS_NUMERACAO WHERE TX_TABELA = ? "
                           "ORDER BY IIF(TP_AUTOMATICO = 'S', 0, 1)").arg(Numero),
            {nome});
        if (!a.ok) return a.erro;
        if (a.temLinha) {
            const QString estado = a.valor.toString();
            if (estado.startsWith(u'M')) { resultado.clear(); return std::nullopt; } // manual numbering
            if (estado.startsWith(u'X')) { semNumero = true; naoNumerico = estado.mid(1); return std::nullopt; }
            return ultimoConflito(QStringLiteral("counter created by another connection")); // draw again
        }
        ExecucaoLado i = ExecutarNoLado(lado,
            QStringLiteral("INSERT INTO SIS_NUMERACAO (TX_TABELA, TP_AUTOMATICO, CD_NUMERACAO, ID_USUARIO, DT_ATUALIZACAO) "
                           "VALUES (?, 'S', '00001', ?, ?)"),
            {nome, idUsuario, agora});
        if (!i.ok) return i.erro;
        resultado = QStringLiteral("00001");
        return std::nullopt;
    });
    if (semNumero)
        Dialogs::warning(QStringLiteral("A numeração automática de %1 não contém um número (\"%2\").\r\r"
                                        "Corrija o número atual na tabela de numeração para continuar.")
                             .arg(nome, naoNumerico.trimmed()));
    if (ok) *ok = gravado && !semNumero;
    return gravado && !semNumero ? resultado : QString();
}

QString Chaves::ProximoNumeroConta(Connection &conexao, const ContadorConta &contador, const QVariant &conta,
                                  int idUsuario, bool *ok)
{
    const QString coluna = QString::fromLatin1(contador.coluna);
    const QString atual = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(coluna);
    const QString proximo =
        QStringLiteral("CAST(CAST(IIF(%1 SIMILAR TO '[0-9]+', %1, '0') AS BIGINT) + 1 AS VARCHAR(10))").arg(atual);
    const QString onde = QStringLiteral("%1 = ?").arg(QString::fromLatin1(contador.chave))
                         + (contador.tipo ? QStringLiteral(" AND %1 = 'A'").arg(QString::fromLatin1(contador.tipo)) : QString());
    const QString tabela = QString::fromLatin1(contador.tabela);
    const QString atualizar =
        QStringLiteral("UPDATE %1 SET %2 = LPAD(%3, MAXVALUE(%4, CHAR_LENGTH(%3)), '0'), ID_USUARIO = ?, DT_ATUALIZACAO = ? "
                       "WHERE %5 ROWS 1 RETURNING %2")
            .arg(tabela, coluna, proximo, QString::number(contador.digitos), onde);
    const QString numera = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, onde);
    QString numero;
    const bool gravado = RepetirNoLado(conexao, [&](Connection &lado) -> std::optional<DbError> {
        numero.clear();
        const ExecucaoLado u = ExecutarNoLado(lado, atualizar, {idUsuario, Relogio::Agora(), conta});
        if (!u.ok) return u.erro;
        if (u.temLinha && !u.valor.isNull()) {
            numero = u.valor.toString();
            return std::nullopt;
        }
        // No row took a number: the account numbers by hand, or there is
        // none.  While a row that numbers automatically is there, the update
        // that took none is drawn again, like a conflict: a cheque or a
        // document of such an account never goes without its number.
        const ExecucaoLado n = ExecutarNoLado(lado, numera, {conta});
        if (!n.ok) return n.erro;
        if (n.valor.toInt() > 0)
            return ultimoConflito(QStringLiteral("the update took no row of %1 that numbers automatically").arg(tabela));
        return std::nullopt;
    });
    if (ok) *ok = gravado;
    return gravado ? numero : QString();
}

bool Chaves::NumeracaoAutomatica(Connection &conexao, const QString &nome)
{
    return conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_NUMERACAO WHERE TX_TABELA = ? AND TP_AUTOMATICO = 'S'"),
                          {nome}).toInt() > 0;
}

void AplicarChaveCarimbo(DataSet &ds, const RegraChave &regra, Connection &conexao, std::function<int()> idUsuario)
{
    if (!regra.campoChave.isEmpty()) {
        const QString campo = regra.campoChave, contador = regra.contador;
        Connection *c = &conexao;
        ds.addAfterInsertRule([campo, contador, c](DataSet &d) {
            const int chave = Chaves::GerarCodigo(*c, contador);
            if (chave <= 0) Abort(); // the error was shown: no row without its key
            d.fieldByName(campo).setAsInteger(chave);
        });
    }
    if (regra.carimbo == Carimbo::Nenhum) return;
    const Carimbo carimbo = regra.carimbo;
    ds.addBeforePostRule([carimbo, idUsuario](DataSet &d) {
        // (run at every post: the names are found without making strings)
        if (Field *usuario = carimbo == Carimbo::Completo ? d.findField("ID_USUARIO") : nullptr)
            usuario->setAsInteger(idUsuario ? idUsuario() : 0);
        if (Field *atualizacao = d.findField("DT_ATUALIZACAO")) atualizacao->setAsDateTime(Relogio::Agora());
    });
}
