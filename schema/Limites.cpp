/*
 * Declares once what each listed column may hold beyond its type, and turns each rule into a CHECK
 * constraint. montar builds the list from fixed entries plus every column the definition
 * statements give the type PR; lista keeps it for the program's life, and a static initializer
 * hands it to the data layer as soon as this code is linked. nome and condicao derive each
 * constraint's name and condition, and ddl joins them for a new database. violacoes runs the
 * negated condition against an existing database, only for rules whose constraint is still missing
 * and whose columns already exist.
 */
#include "Limites.h"
#include "Referencias.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <QSet>

namespace Limites {

namespace {

// Forbids only values below zero; the other helpers start from it. A least of 0 still counts as a
// condition, because temCondicao tests whether least is set, not what it is.
ColumnRule naoNegativo(const char *tabela, const char *coluna)
{
    ColumnRule r;
    r.table = QString::fromLatin1(tabela);
    r.column = QString::fromLatin1(coluna);
    r.least = 0;
    return r;
}

// Counts from one and holds whole numbers. For a numeric rule, condicao gives NR_PARCELA >= 1 AND
// NR_PARCELA = TRUNC(NR_PARCELA).
ColumnRule contaDeUm(const char *tabela, const char *coluna)
{
    ColumnRule r = naoNegativo(tabela, coluna);
    r.least = 1;
    r.places = 0;
    return r;
}

// Not negative, and nonzero only while the named date column is filled. violacoes skips the rule
// when the date column is not in the table yet.
ColumnRule comData(const char *tabela, const char *coluna, const char *data)
{
    ColumnRule r = naoNegativo(tabela, coluna);
    r.withDate = QString::fromLatin1(data);
    return r;
}

// The columns of the domain PR in the definition's tables: "TABELA.COLUNA".
QList<QPair<QString, QString>> colunasDeTaxa()
{
    // Comments are removed before matching, so a PR inside a comment is not taken for a column
    // type.
    static const QRegularExpression comentario(QStringLiteral("--[^\\n]*"));
    static const QRegularExpression tabela(QStringLiteral("^(?:CREATE\\s+TABLE|ALTER\\s+TABLE)\\s+(\\w+)\\s*(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    // A column name after the opening parenthesis, a comma or ADD, then the type PR, then a comma,
    // a closing parenthesis or the end. In CREATE TABLE ORV_X (ID INTEGER, PR_JUROS PR) it yields
    // PR_JUROS.
    static const QRegularExpression coluna(QStringLiteral("(?:^|[(,]|\\bADD)\\s*(\\w+)\\s+PR\\s*(?=[,)]|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QString, QString>> out;
    for (const QString &bruto : SchemaBuilder::definitionStatements()) {
        const QString s = QString(bruto).remove(comentario).trimmed();
        const QRegularExpressionMatch m = tabela.match(s);
        // Statements other than CREATE TABLE or ALTER TABLE declare no columns.
        if (!m.hasMatch()) continue;
        // Uppercased whatever case the statement used, so the names compare equal with the fixed
        // entries.
        const QString t = m.captured(1).toUpper();
        QString corpo = m.captured(2);
        corpo.replace(u'\n', u' ');
        auto it = coluna.globalMatch(corpo);
        while (it.hasNext()) out.append({t, it.next().captured(1).toUpper()});
    }
    return out;
}

QList<ColumnRule> montar()
{
    QList<ColumnRule> out;
    // a title's boleto: the bank fee the payer pays, and the fine, interest
    // and discounts its boleto promises; instalments count from one; a paid
    // amount is kept only with the day it was paid
    for (const char *t : {"ORV_RECEBIMENTOS", "ORV_PAGAMENTOS"}) {
        for (const char *c : {"VL_BOLETO_TAXA", "VL_BOLETO_MULTA", "VL_BOLETO_JUROS", "VL_BOLETO_DESCONTO_DIA",
                              "VL_BOLETO_DESCONTO_FIXO", "NR_PROTESTO"})
            out << naoNegativo(t, c);
        out << contaDeUm(t, "NR_PARCELA") << contaDeUm(t, "NR_PARCELAS");
    }
    out << comData("ORV_RECEBIMENTOS", "VL_RECEBIMENTO", "DT_RECEBIMENTO");
    out << naoNegativo("ORV_PAGAMENTOS", "VL_PAGAMENTO");
    out << contaDeUm("ORV_CONTRATOS_CLIENTES", "NR_PARCELAS") << contaDeUm("ORV_CONTRATOS_FORNECEDORES", "NR_PARCELAS");
    // the fee the bank account adds to each boleto, its remittance number,
    // the financing's opening fee, a cheque's value, the printer's line feed
    out << naoNegativo("ORV_CONTASBANCARIAS", "VL_COBRANCA") << naoNegativo("ORV_CONTASBANCARIAS", "NR_REMESSA")
        << naoNegativo("ORV_FINANCIAMENTOS", "VL_TAC");
    // a street number
    out << naoNegativo("ORV_CLIENTES", "NR_NUMERO");
    // Whole numbers, but zero stays allowed, unlike contaDeUm.
    ColumnRule avanco = naoNegativo("ORV_CONTASCAIXA", "NR_AVANCO");
    avanco.places = 0;
    out << avanco;
    // the settings' check digit: one digit
    ColumnRule digito = naoNegativo("ORV_CONFIGURACAO", "NR_DIGITO_VERIFICADOR");
    // places 0 and length 1 give c = TRUNC(c) and ABS(c) < 10, together with c >= 0: the digits 0
    // to 9.
    digito.places = 0;
    digito.length = 1;
    out << digito;
    // rates: never below zero, four places; an adjustment index or
    // readjustment may fall, and keeps its places only
    static const QSet<QString> podemCair = {QStringLiteral("PR_INDICE"), QStringLiteral("PR_REAJUSTE")};
    // Places 4 alone asks nothing of the database (see temCondicao). PR_INDICE and PR_REAJUSTE
    // therefore get no constraint and only limit the boxes.
    for (const auto &[tabela, coluna] : colunasDeTaxa()) {
        ColumnRule r;
        r.table = tabela;
        r.column = coluna;
        r.places = 4;
        if (!podemCair.contains(coluna)) r.least = 0;
        out << r;
    }
    return out;
}

QString textoLimite(const QVariant &v)
{
    if (v.isNull()) return QStringLiteral("NULL");
    // Doubles print with up to 15 significant digits and a decimal comma: 0.1 gives 0,1.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    return v.toString();
}

// whether the rule asks anything of the database (places other than none are the boxes' only)
bool temCondicao(const ColumnRule &r)
{
    return r.least || r.places == 0 || r.length > 0 || !r.withDate.isEmpty();
}

bool restricaoExiste(Connection &c, const QString &nome)
{
    Query q(c);
    q.setSilent(true);
    // True only when the query succeeds and finds the name. A failing query counts as absent, so
    // violacoes goes on to check the rows.
    return q.exec(QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"), {nome})
           && q.next();
}

} // namespace

const QList<ColumnRule> &lista()
{
    // Built on the first call and shared by every later one.
    static const QList<ColumnRule> regras = montar();
    return regras;
}

void instalar()
{
    ColumnRules::install(&lista());
}

namespace {
// linked with the definition: every DataSet reads the declared limits
[[maybe_unused]] const bool limitesInstalados = [] {
    // Runs while the program's statics are initialized, so each DataSet sees the rules without any
    // explicit call.
    instalar();
    return true;
}();
}

QString nome(const ColumnRule &r)
{
    const QString inteiro = QStringLiteral("CK_%1_%2").arg(r.table, r.column);
    // Longer names keep their first 22 characters, then _ and eight hex digits of a hash of the
    // whole name. CK_ORV_CONFIGURACAO_NR_DIGITO_VERIFICADOR (41 characters) becomes
    // CK_ORV_CONFIGURACAO_NR_ plus the hash: 31 characters.
    if (inteiro.size() <= 31) return inteiro;
    return inteiro.left(22) + QStringLiteral("_")
           + QStringLiteral("%1").arg(Referencias::resumo(inteiro.toLatin1()), 8, 16, QLatin1Char('0')).toUpper();
}

QString condicao(const ColumnRule &r)
{
    const QString &c = r.column;
    QStringList partes;
    // A text rule limits only the character count; the numeric parts below apply to every other
    // rule.
    if (r.text) {
        if (r.length > 0) partes << QStringLiteral("CHAR_LENGTH(%1) <= %2").arg(c).arg(r.length);
    } else {
        if (r.least) partes << QStringLiteral("%1 >= %2").arg(c).arg(*r.least);
        if (r.places == 0) partes << QStringLiteral("%1 = TRUNC(%1)").arg(c);
        if (r.length > 0) {
            // 10 raised to the length, in 64 bits: a length of 3 gives ABS(c) < 1000.
            qint64 limite = 1;
            for (int i = 0; i < r.length; ++i) limite *= 10;
            partes << QStringLiteral("ABS(%1) < %2").arg(c).arg(limite);
        }
    }
    QStringList regras;
    // A NULL value always passes.
    if (!partes.isEmpty()) regras << QStringLiteral("%1 IS NULL OR (%2)").arg(c, partes.join(QStringLiteral(" AND ")));
    // A zero amount passes without a date.
    if (!r.withDate.isEmpty()) regras << QStringLiteral("%1 IS NULL OR %1 = 0 OR %2 IS NOT NULL").arg(c, r.withDate);
    if (regras.size() == 1) return regras.first();
    // Two rules are bracketed. VL_RECEBIMENTO gives (VL_RECEBIMENTO IS NULL OR (VL_RECEBIMENTO >=
    // 0)) AND (VL_RECEBIMENTO IS NULL OR VL_RECEBIMENTO = 0 OR DT_RECEBIMENTO IS NOT NULL).
    return u'(' + regras.join(QStringLiteral(") AND (")) + u')';
}

QString ddl(const ColumnRule &r)
{
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (%3)").arg(r.table, nome(r), condicao(r));
}

QStringList ddl()
{
    QStringList out;
    for (const ColumnRule &r : lista())
        if (temCondicao(r)) out << ddl(r);
    return out;
}

QString Violacao::texto() const
{
    return QStringLiteral("%1 %2: %3 = %4: %5").arg(regra.table, linha, regra.column, valor, motivo);
}

bool violacoes(Connection &c, QList<Violacao> &saida, QString *erro)
{
    for (const ColumnRule &r : lista()) {
        // Nothing is checked where the column or its date is not made yet, or where the constraint
        // already guards the rows.
        if (!temCondicao(r)) continue;
        const TableInfo &info = c.tableInfo(r.table);
        if (!info.exists() || !info.column(r.column)) continue;
        if (!r.withDate.isEmpty() && !info.column(r.withDate)) continue;
        if (restricaoExiste(c, nome(r))) continue;
        // The primary key names each row. A table without one gives an empty name, and the value
        // then sits in column 0.
        const QStringList chave = Referencias::chavePrimaria(c, r.table);
        QStringList colunas;
        for (const QString &k : chave) colunas << k;
        // Selecting NULL when the rule has no date keeps the layout fixed: the key columns, then
        // the value, then the date.
        colunas << r.column << (r.withDate.isEmpty() ? QStringLiteral("NULL") : r.withDate);
        Query q(c);
        q.setSilent(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE NOT (%3) ORDER BY 1")
                                .arg(colunas.join(QStringLiteral(", ")), r.table, condicao(r));
        if (!q.exec(sql)) {
            if (erro) *erro = QStringLiteral("%1.%2: %3").arg(r.table, r.column, q.lastError().fullText());
            // The first failing query ends the run; rows already appended stay in saida.
            return false;
        }
        while (q.next()) {
            QStringList linha;
            for (int i = 0; i < chave.size(); ++i) linha << chave.at(i) + u'=' + textoLimite(q.value(i));
            const QVariant valor = q.value(int(chave.size()));
            // motivo comes from rowFault with the value and the date, so the list says what the
            // data layer says on a post.
            saida.append({r, linha.join(QStringLiteral(", ")), textoLimite(valor),
                          r.rowFault(valor, q.value(int(chave.size()) + 1))});
        }
    }
    return true;
}

}
