#include "Atualizacao.h"
#include "ChavesUnicas.h"
#include "Limites.h"
#include "Referencias.h"
#include "SchemaBuilder.h"
#include "UsuarioPrograma.h"
#include "db/Connection.h"
#include "db/Query.h"
#include <QRegularExpression>
#include <QSet>

namespace Atualizacao {

namespace {

enum class Tipo { Dominio, Tabela, Coluna, Indice, Restricao };

// One object of the definition: its kind, its name, the statement that makes
// it and whether it belongs to the first transaction (what holds rows: domains,
// tables, columns) or to the second (what is built over the rows).
struct Objeto {
    Tipo tipo;
    QString nome; // "TABELA.COLUNA" for a column
    QString tabela;
    QString sql;
    bool dentroDaTabela = false; // a constraint written in its table's CREATE TABLE
    bool primeira() const { return tipo == Tipo::Dominio || tipo == Tipo::Tabela || tipo == Tipo::Coluna; }
    QString texto() const
    {
        static const char *const nomes[] = {"Domínio", "Tabela", "Coluna", "Índice", "Restrição"};
        return QString::fromUtf8(nomes[int(tipo)]) + QStringLiteral(": ") + nome;
    }
};

// What the database holds, by name.
struct Existentes {
    QSet<QString> dominios, tabelas, colunas, indices, restricoes;
};

QSet<QString> ler(Connection &c, const QString &sql)
{
    QSet<QString> out;
    Query q(c);
    q.setSilent(true);
    if (!q.exec(sql)) return out;
    while (q.next()) out.insert(q.value(0).toString());
    return out;
}

Existentes existentes(Connection &c)
{
    Existentes e;
    e.dominios = ler(c, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$FIELDS WHERE RDB$FIELD_NAME NOT STARTING 'RDB$'"));
    e.tabelas = ler(c, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"));
    e.colunas = ler(c, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"));
    e.indices = ler(c, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"));
    e.restricoes = ler(c, QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS"));
    return e;
}

// The items of a list at its top level: "A INTEGER, B NUMERIC(15, 2)" gives two.
QStringList itens(const QString &lista)
{
    QStringList out;
    int nivel = 0;
    bool aspas = false;
    QString atual;
    for (const QChar ch : lista) {
        if (ch == u'\'') aspas = !aspas;
        if (!aspas && ch == u'(') ++nivel;
        if (!aspas && ch == u')') --nivel;
        if (!aspas && nivel == 0 && ch == u',') {
            out << atual.trimmed();
            atual.clear();
            continue;
        }
        atual += ch;
    }
    if (!atual.trimmed().isEmpty()) out << atual.trimmed();
    return out;
}

QString primeiraPalavra(const QString &s)
{
    return s.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
}

bool ehRestricao(const QString &item)
{
    static const QSet<QString> palavras = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                           QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"), QStringLiteral("CHECK")};
    return palavras.contains(primeiraPalavra(item));
}

// Every object of the definition, in the order the definition makes them;
// the columns and named constraints of each table are listed too, for a table
// that exists without them.  `erro` names a statement of a kind not known.
QList<Objeto> definicao(QString *erro)
{
    static const QRegularExpression comentario(QStringLiteral("--[^\\n]*"));
    static const QRegularExpression dominio(QStringLiteral("^CREATE\\s+DOMAIN\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // a work table is declared once as a global temporary table
    static const QRegularExpression tabela(QStringLiteral("^CREATE\\s+(?:GLOBAL\\s+TEMPORARY\\s+)?TABLE\\s+(\\w+)\\s*\\((.*)\\)"
                                                          "(?:\\s*ON\\s+COMMIT\\s+(?:PRESERVE|DELETE)\\s+ROWS)?$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression indice(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression restricao(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+CONSTRAINT\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colunas(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+(ADD\\s.*)$"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    QList<Objeto> out;
    for (const QString &bruto : SchemaBuilder::statements()) {
        const QString s = QString(bruto).remove(comentario).trimmed();
        QRegularExpressionMatch m;
        if ((m = dominio.match(s)).hasMatch()) {
            out.append({Tipo::Dominio, m.captured(1).toUpper(), {}, s});
        } else if ((m = tabela.match(s)).hasMatch()) {
            const QString t = m.captured(1).toUpper();
            out.append({Tipo::Tabela, t, t, s});
            for (const QString &item : itens(m.captured(2))) {
                if (!ehRestricao(item)) {
                    out.append({Tipo::Coluna, t + u'.' + primeiraPalavra(item), t,
                                QStringLiteral("ALTER TABLE %1 ADD %2").arg(t, item)});
                } else if (primeiraPalavra(item) == QLatin1String("CONSTRAINT")) {
                    out.append({Tipo::Restricao, item.section(QRegularExpression(QStringLiteral("\\s+")), 1, 1).toUpper(),
                                t, QStringLiteral("ALTER TABLE %1 ADD %2").arg(t, item), true});
                }
            }
        } else if ((m = indice.match(s)).hasMatch()) {
            out.append({Tipo::Indice, m.captured(1).toUpper(), m.captured(2).toUpper(), s});
        } else if ((m = restricao.match(s)).hasMatch()) {
            out.append({Tipo::Restricao, m.captured(2).toUpper(), m.captured(1).toUpper(), s});
        } else if ((m = colunas.match(s)).hasMatch()) {
            const QString t = m.captured(1).toUpper();
            for (QString item : itens(m.captured(2))) {
                item.remove(QRegularExpression(QStringLiteral("^ADD\\s+"), QRegularExpression::CaseInsensitiveOption));
                out.append({Tipo::Coluna, t + u'.' + primeiraPalavra(item), t,
                            QStringLiteral("ALTER TABLE %1 ADD %2").arg(t, item)});
            }
        } else if (erro) {
            *erro = QStringLiteral("instrução da definição não reconhecida: ") + s.left(60);
        }
    }
    return out;
}

// What the database lacks, in the definition's order.  The columns and
// constraints written inside a missing table come with the table.
QList<Objeto> faltantes(Connection &c, QString *erro)
{
    const Existentes e = existentes(c);
    QList<Objeto> out;
    QSet<QString> tabelasNovas;
    for (const Objeto &o : definicao(erro)) {
        switch (o.tipo) {
        case Tipo::Dominio:
            if (!e.dominios.contains(o.nome)) out << o;
            break;
        case Tipo::Tabela:
            if (!e.tabelas.contains(o.nome)) {
                out << o;
                tabelasNovas.insert(o.nome);
            }
            break;
        case Tipo::Coluna:
            if (!tabelasNovas.contains(o.tabela) && !e.colunas.contains(o.nome)) out << o;
            break;
        case Tipo::Indice:
            if (!e.indices.contains(o.nome)) out << o;
            break;
        case Tipo::Restricao:
            // a constraint written inside a new table's CREATE TABLE comes with it
            if (!e.restricoes.contains(o.nome) && !(o.dentroDaTabela && tabelasNovas.contains(o.tabela))) out << o;
            break;
        }
    }
    return out;
}

// Runs a statement in the open transaction; false with the error in `erro`.
bool executar(Connection &c, const QString &sql, QString *erro, int *linhas = nullptr)
{
    if (linhas) {
        Query q(c);
        q.setSilent(true);
        if (!q.exec(sql)) {
            *erro = q.lastError().fullText();
            return false;
        }
        *linhas = q.rowsAffected();
        return true;
    }
    DbError e;
    if (c.execDirect(sql, &e)) return true;
    *erro = e.fullText();
    return false;
}

// Commits the open transaction; a refusal (a table in use by another
// attachment) is returned in `erro`.
bool confirmar(Connection &c, QString *erro)
{
    RecordingErrorHandler gravador;
    ErrorHandler *antes = c.errorHandler() == &c.defaultHandler() ? nullptr : c.errorHandler();
    c.setErrorHandler(&gravador);
    const bool ok = c.commit();
    c.setErrorHandler(antes);
    if (!ok) {
        *erro = gravador.errors.empty() ? QStringLiteral("a transação não pôde ser confirmada")
                                        : gravador.errors.back().fullText();
        if (c.inTransaction()) c.rollback();
    }
    c.clearMetadataCache();
    return ok;
}

// Drops what the first transaction made, newest first.
bool desfazer(Connection &c, const QList<Objeto> &feitos, QString *erro)
{
    if (!c.beginTransaction()) return false;
    for (auto it = feitos.crbegin(); it != feitos.crend(); ++it) {
        QString sql;
        if (it->tipo == Tipo::Coluna)
            sql = QStringLiteral("ALTER TABLE %1 DROP %2").arg(it->tabela, it->nome.section(u'.', 1));
        else if (it->tipo == Tipo::Tabela)
            sql = QStringLiteral("DROP TABLE ") + it->nome;
        else
            sql = QStringLiteral("DROP DOMAIN ") + it->nome;
        if (!executar(c, sql, erro)) {
            c.rollback();
            return false;
        }
    }
    return confirmar(c, erro);
}

} // namespace

QStringList faltando(Connection &c)
{
    QStringList out;
    QString erro;
    for (const Objeto &o : faltantes(c, &erro)) out << o.texto();
    return out;
}

bool atualizar(Connection &c, Resultado &r)
{
    QString erro;
    const QList<Objeto> falta = faltantes(c, &erro);
    if (!erro.isEmpty()) {
        r.erro = erro;
        return false;
    }
    if (falta.isEmpty()) return true;
    QSet<QString> faltam;
    for (const Objeto &o : falta) faltam.insert(o.nome);

    // 1. Everything is checked before anything changes.
    QList<Referencias::Orfa> orfas;
    if (!Referencias::orfas(c, orfas, &erro)) {
        r.erro = erro;
        return false;
    }
    for (const Referencias::Orfa &o : orfas)
        if (faltam.contains(o.referencia.nome())) r.bloqueios << o.texto();
    QList<const ChavesUnicas::ChaveUnica *> chaves;
    for (const ChavesUnicas::ChaveUnica &k : ChavesUnicas::lista()) {
        if (!faltam.contains(k.nome)) continue;
        chaves << &k;
        if (faltam.contains(k.tabela)) continue; // a new table holds no rows
        bool colunasExistem = true;
        for (const auto &m : k.marcas) colunasExistem = colunasExistem && !faltam.contains(k.tabela + u'.' + m.coluna);
        QList<ChavesUnicas::Repetida> repetidas;
        if (!ChavesUnicas::listarRepetidas(c, k, colunasExistem, repetidas, &erro)) {
            r.erro = erro;
            return false;
        }
        for (const ChavesUnicas::Repetida &rep : repetidas) {
            r.bloqueios << rep.texto();
            for (const QString &f : ChavesUnicas::folhasQueContaram(c, rep))
                r.bloqueios << QStringLiteral("    contado na folha fechada: ") + f;
        }
    }
    // values a column may not hold (what the constraints it lacks declare)
    QList<Limites::Violacao> violacoes;
    if (!Limites::violacoes(c, violacoes, &erro)) {
        r.erro = erro;
        return false;
    }
    for (const Limites::Violacao &v : violacoes)
        if (faltam.contains(Limites::nome(v.regra))) r.bloqueios << v.texto();
    if (!r.bloqueios.isEmpty()) return false;

    // 2. Domains, tables and columns, in one transaction.
    QList<Objeto> primeiros;
    if (!c.beginTransaction()) {
        r.erro = QStringLiteral("não foi possível iniciar a transação");
        return false;
    }
    for (const Objeto &o : falta) {
        if (!o.primeira()) continue;
        if (!executar(c, o.sql, &erro)) {
            c.rollback();
            r.erro = o.texto() + QStringLiteral(": ") + erro;
            return false;
        }
        primeiros << o;
    }
    if (!primeiros.isEmpty() && !confirmar(c, &erro)) {
        r.erro = erro;
        return false;
    }
    if (primeiros.isEmpty()) c.rollback();

    // 3. The marks of older rows, the indexes, keys and references, and the
    // new tables granted to the program's users, in a second one.
    QStringList feitas;
    for (const Objeto &o : primeiros) feitas << o.texto();
    bool ok = c.beginTransaction();
    if (!ok) erro = QStringLiteral("não foi possível iniciar a transação");
    for (const ChavesUnicas::ChaveUnica *k : std::as_const(chaves)) {
        for (const QString &sql : k->preparo()) {
            int linhas = 0;
            if (!ok || !(ok = executar(c, sql, &erro, &linhas))) break;
            if (linhas > 0)
                feitas << QStringLiteral("%1: %2 registro(s) anteriores à chave marcados").arg(k->descricao).arg(linhas);
        }
    }
    for (const Objeto &o : falta) {
        if (!ok) break;
        if (o.primeira()) continue;
        if (!(ok = executar(c, o.sql, &erro))) erro = o.texto() + QStringLiteral(": ") + erro;
        else feitas << o.texto();
    }
    const QStringList usuarios = UsuarioPrograma::usuarios(c);
    for (const Objeto &o : std::as_const(primeiros)) {
        if (o.tipo != Tipo::Tabela) continue;
        for (const QString &u : usuarios) {
            if (!ok) break;
            if ((ok = executar(c, UsuarioPrograma::concessaoTabela(o.nome, u), &erro)))
                feitas << QStringLiteral("Acesso a %1 concedido a %2").arg(o.nome, u);
        }
    }
    if (ok) ok = confirmar(c, &erro);
    else if (c.inTransaction()) c.rollback();
    if (ok) {
        r.feitas = feitas;
        return true;
    }

    // 4. The second one failed: what the first made goes too.
    r.erro = erro;
    QString erroDesfazer;
    if (!desfazer(c, primeiros, &erroDesfazer)) {
        for (const Objeto &o : std::as_const(primeiros)) r.ficaram << o.texto();
        r.erro += QStringLiteral("\n(ao desfazer: %1)").arg(erroDesfazer);
    }
    return false;
}

QStringList descrever(Connection &c)
{
    QStringList out;
    const auto linhas = [&](const QString &sql) {
        Query q(c);
        q.setSilent(true);
        if (!q.exec(sql)) {
            out << QStringLiteral("ERRO: ") + q.lastError().fullText();
            return;
        }
        while (q.next()) {
            QStringList partes;
            for (int i = 0; i < q.columnCount(); ++i) partes << q.value(i).toString().trimmed();
            out << partes.join(u' ');
        }
    };
    // a name given by Firebird itself (RDB$nnn, INTEG_nnn, RDB$PRIMARYnnn) says nothing
    const QString nome = QStringLiteral("IIF(%1 STARTING 'RDB$' OR %1 STARTING 'INTEG_', '*', TRIM(%1))");
    linhas(QStringLiteral("SELECT 'DOMINIO', TRIM(F.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                          "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), F.RDB$FIELD_SCALE, "
                          "COALESCE(F.RDB$NULL_FLAG, 0), COALESCE(F.RDB$CHARACTER_SET_ID, -1) "
                          "FROM RDB$FIELDS F WHERE F.RDB$FIELD_NAME NOT STARTING 'RDB$' AND F.RDB$FIELD_NAME NOT STARTING 'MON$' "
                          "AND F.RDB$FIELD_NAME NOT STARTING 'SEC$'"));
    linhas(QStringLiteral("SELECT 'COLUNA', TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), "
                          "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
                          "F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                          "COALESCE(F.RDB$CHARACTER_SET_ID, -1), %1 "
                          "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                          "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0")
               .arg(nome.arg(QStringLiteral("RF.RDB$FIELD_SOURCE"))));
    linhas(QStringLiteral("SELECT 'INDICE', %1, TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                          "COALESCE(I.RDB$INDEX_TYPE, 0), "
                          "COALESCE((SELECT CAST(LIST(TRIM(S.RDB$FIELD_NAME), ',') AS VARCHAR(2000)) FROM (SELECT S2.RDB$FIELD_NAME FROM "
                          "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY S2.RDB$FIELD_POSITION) S), "
                          "CAST(SUBSTRING(I.RDB$EXPRESSION_SOURCE FROM 1 FOR 2000) AS VARCHAR(2000))) "
                          "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0")
               .arg(nome.arg(QStringLiteral("I.RDB$INDEX_NAME"))));
    linhas(QStringLiteral("SELECT 'RESTRICAO', %1, TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(RC.RDB$RELATION_NAME), "
                          "COALESCE((SELECT CAST(LIST(TRIM(S.RDB$FIELD_NAME), ',') AS VARCHAR(2000)) FROM (SELECT S2.RDB$FIELD_NAME FROM "
                          "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = RC.RDB$INDEX_NAME ORDER BY S2.RDB$FIELD_POSITION) S), ''), "
                          "COALESCE((SELECT TRIM(I2.RDB$RELATION_NAME) FROM RDB$REF_CONSTRAINTS F "
                          "JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME = F.RDB$CONST_NAME_UQ "
                          "JOIN RDB$INDICES I2 ON I2.RDB$INDEX_NAME = U.RDB$INDEX_NAME "
                          "WHERE F.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME), ''), "
                          "COALESCE((SELECT TRIM(F.RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS F "
                          "WHERE F.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME), '') "
                          "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
                          "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND RC.RDB$CONSTRAINT_TYPE <> 'NOT NULL'")
               .arg(nome.arg(QStringLiteral("RC.RDB$CONSTRAINT_NAME"))));
    out.sort();
    return out;
}

}
