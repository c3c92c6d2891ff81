/*
 * Declares each foreign key as a row of a fixed table: the referencing table and column, the
 * target table and key, and the delete rule. It turns these rows into a Referencia list kept for
 * the program's life, whose names and ALTER TABLE statements serve a new database. The same list
 * drives a check made before a delete. referenciadoPor looks for rows still pointing at the row,
 * also through the chart row its owner carries, and recusarSeReferenciado reports a hit as a
 * foreign key error. orfas, run against an existing database for each key it lacks, lists the rows
 * whose value has no target.
 */
#include "Referencias.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace Referencias {

namespace {

// One foreign key as plain literals, so the whole table can be constexpr; lista turns each row
// into a Referencia.
struct Linha {
    const char *tabela;
    const char *coluna;
    const char *alvo;
    const char *chave;
    AoApagar regra;
};

// Short names that keep each row of the table readable on one line.
constexpr AoApagar R = AoApagar::Recusar;
constexpr AoApagar C = AoApagar::Cascata;

// The owners' details that the client and supplier windows delete with their
// owner go with it (cascade); everything else holds the row it points at.
// A chart row is deleted with its owner, so what points at the chart row of
// a client, supplier or account holds the owner too.
constexpr Linha Tabela[] = {
    // clients: contacts, references and history go with the client
    {"ORV_CLIENTES_CONTATOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", C},
    {"ORV_CLIENTES_COMERCIAIS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", C},
    {"ORV_CLIENTES_BANCOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", C},
    {"CRM_CLIENTES_HISTORICO", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", C},
    {"ORV_CLIENTES_CHEQUES", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"ORV_CLIENTES_RELACOES", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"ORV_CLIENTES_SPC", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"ORV_CONTRATOS_CLIENTES", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"ORV_FATURAMENTOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"TBN_CONTRATOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"TBN_ATENDIMENTOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"TBN_ORDENS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"TBN_NOTAS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"TBN_OBSERVACOES", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"TBN_AJUSTES", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"PLM_VENDAS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"PLM_PEDIDOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"PLM_ORCAMENTOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"PLM_DEVOLUCOES", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"PLM_CLIENTES_MOVIMENTO", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"PLM_CLIENTES_PRODUTOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"PLM_PONTOSVENDA", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"VSN_EQUIPAMENTOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"VSN_ORDENS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"VSN_ORCAMENTOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"VSN_NOTAS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"VSN_CONTRATOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},
    {"VSN_VEICULOS", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", R},

    // suppliers: contacts, references, history and product links go with it
    {"ORV_FORNECEDORES_CONTATOS", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", C},
    {"ORV_FORNECEDORES_COMERCIAIS", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", C},
    {"ORV_FORNECEDORES_BANCOS", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", C},
    {"CRM_FORNECEDORES_HISTORICO", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", C},
    {"PLM_PRODUTOS_FORNECEDORES", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", C},
    {"ORV_CONTRATOS_FORNECEDORES", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", R},
    {"PLM_COMPRAS", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", R},
    {"PLM_COTACOES", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", R},
    {"PLM_ORDENSCOMPRA", "ID_FORNECEDOR", "ORV_FORNECEDORES", "ID_FORNECEDOR", R},

    // titles, their cost splits, transfers and contracts to their chart rows
    {"ORV_RECEBIMENTOS", "ID_CONTA_DEBITO", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_RECEBIMENTOS", "ID_CONTA_CREDITO", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_RECEBIMENTOS", "ID_CONTA_RECEITA", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_PAGAMENTOS", "ID_CONTA_CREDITO", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_PAGAMENTOS", "ID_CONTA_DEBITO", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_PAGAMENTOS", "ID_CONTA_DESPESA", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_PAGAMENTOS_CUSTOS", "ID_CONTA_DESPESA", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_RECEBIMENTOS_CUSTOS", "ID_CONTA_RECEITA", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_TRANSFERENCIAS", "ID_CONTA_DEBITO", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_TRANSFERENCIAS", "ID_CONTA_CREDITO", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_CONTRATOS_CLIENTES", "ID_CONTA_RECEITA", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},
    {"ORV_CONTRATOS_CLIENTES", "ID_CONTA_CREDITO", "ORV_PLANOCONTAS", "ID_PLANOCONTA", R},

    // cash and bank sheets, cheques and remittances to their accounts
    {"ORV_CAIXA", "ID_CONTACAIXA", "ORV_CONTASCAIXA", "ID_CONTACAIXA", R},
    {"ORV_BANCARIO", "ID_CONTABANCARIA", "ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", R},
    {"ORV_CHEQUES", "ID_CONTABANCARIA", "ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", R},
    {"ORV_REMESSAS", "ID_CONTABANCARIA", "ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", R},

    // cost centres
    {"ORV_RECEBIMENTOS", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"ORV_PAGAMENTOS", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"ORV_PAGAMENTOS_CUSTOS", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"ORV_RECEBIMENTOS_CUSTOS", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"ORV_CLIENTES", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"ORV_FORNECEDORES", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"ORV_CONTASBANCARIAS", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"ORV_CONTRATOS_CLIENTES", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},
    {"PLM_VENDAS", "ID_CENTROCUSTO", "ORV_CENTROSCUSTO", "ID_CENTROCUSTO", R},

    // code tables
    {"ORV_RECEBIMENTOS", "ID_TIPODOCUMENTO", "ORV_TIPOSDOCUMENTOS", "ID_TIPODOCUMENTO", R},
    {"ORV_PAGAMENTOS", "ID_TIPODOCUMENTO", "ORV_TIPOSDOCUMENTOS", "ID_TIPODOCUMENTO", R},
    {"ORV_RECEBIMENTOS", "ID_TIPORECEBIMENTO", "ORV_TIPOSRECEBIMENTO", "ID_TIPORECEBIMENTO", R},
    {"ORV_PAGAMENTOS", "ID_TIPOPAGAMENTO", "ORV_TIPOSPAGAMENTO", "ID_TIPOPAGAMENTO", R},
    {"ORV_TRANSFERENCIAS", "ID_TIPOPAGAMENTO", "ORV_TIPOSPAGAMENTO", "ID_TIPOPAGAMENTO", R},
    {"ORV_RECEBIMENTOS", "ID_PRAZORECEBIMENTO", "ORV_PRAZOSRECEBIMENTO", "ID_PRAZORECEBIMENTO", R},
    {"ORV_PAGAMENTOS", "ID_PRAZOPAGAMENTO", "ORV_PRAZOSPAGAMENTO", "ID_PRAZOPAGAMENTO", R},
    {"ORV_CLIENTES", "ID_PERFIL", "CRM_PERFISCLIENTES", "ID_PERFIL", R},
    {"ORV_CLIENTES", "ID_SEGMENTO", "CRM_SEGMENTOS", "ID_SEGMENTO", R},
    {"ORV_CLIENTES", "ID_ATIVIDADE", "CRM_ATIVIDADES", "ID_ATIVIDADE", R},
    {"ORV_CLIENTES", "ID_FORMARECEBIMENTO", "ORV_FORMASRECEBIMENTO", "ID_FORMARECEBIMENTO", R},
    {"ORV_CLIENTES", "ID_PRAZORECEBIMENTO", "ORV_PRAZOSRECEBIMENTO", "ID_PRAZORECEBIMENTO", R},
    {"ORV_FORNECEDORES", "ID_PERFIL", "CRM_PERFISFORNECEDORES", "ID_PERFIL", R},
    {"ORV_FORNECEDORES", "ID_SEGMENTO", "CRM_SEGMENTOS", "ID_SEGMENTO", R},
    {"ORV_FORNECEDORES", "ID_ATIVIDADE", "CRM_ATIVIDADES", "ID_ATIVIDADE", R},
    {"ORV_FORNECEDORES", "ID_FORMAPAGAMENTO", "ORV_FORMASPAGAMENTO", "ID_FORMAPAGAMENTO", R},
    {"ORV_FORNECEDORES", "ID_PRAZOPAGAMENTO", "ORV_PRAZOSPAGAMENTO", "ID_PRAZOPAGAMENTO", R},
    {"ORV_CLIENTES_CHEQUES", "ID_ALINEA_1", "ORV_ALINEAS", "ID_ALINEA", R},
    {"ORV_CLIENTES_CHEQUES", "ID_ALINEA_2", "ORV_ALINEAS", "ID_ALINEA", R},
    {"ORV_RECEBIMENTOS", "ID_ALINEA_1", "ORV_ALINEAS", "ID_ALINEA", R},
    {"ORV_RECEBIMENTOS", "ID_ALINEA_2", "ORV_ALINEAS", "ID_ALINEA", R},
};

// The owners of a chart row: deleting one deletes its row.
constexpr const char *DonosPlanoContas[] = {"ORV_CLIENTES", "ORV_FORNECEDORES", "ORV_CONTASBANCARIAS",
                                            "ORV_CONTASCAIXA"};

// NULL shows as the word NULL, not as an empty string, in the listed rows.
QString texto(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

} // namespace

QString Referencia::nome() const
{
    const QString inteiro = QStringLiteral("FK_%1_%2").arg(tabela, coluna);
    // Names of up to 31 characters are used whole. FK_ORV_CLIENTES_CONTATOS_ID_CLIENTE (35
    // characters) becomes FK_ORV_CLIENTES_CONTAT, then _, then eight hex digits of resumo of the
    // whole name.
    if (inteiro.size() <= 31) return inteiro;
    // The hash keeps apart names that share their first 22 characters.
    // FK_ORV_RECEBIMENTOS_ID_CONTA_DEBITO and FK_ORV_RECEBIMENTOS_ID_CONTA_CREDITO both cut to
    // FK_ORV_RECEBIMENTOS_ID.
    return inteiro.left(22) + QStringLiteral("_") +
           QStringLiteral("%1").arg(resumo(inteiro.toLatin1()), 8, 16, QLatin1Char('0')).toUpper();
}

QString Referencia::descricao() const
{
    return QStringLiteral("%1.%2 -> %3").arg(tabela, coluna, alvo);
}

QString Referencia::ddl() const
{
    QString s = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                    .arg(tabela, nome(), coluna, alvo, chave);
    // Recusar adds no clause, leaving the engine's default action on delete.
    if (regra == AoApagar::Cascata) s += QStringLiteral(" ON DELETE CASCADE");
    return s;
}

const QList<Referencia> &lista()
{
    // Built once, on the first call, in the table's order, which is also the order of the
    // statements.
    static const QList<Referencia> l = [] {
        QList<Referencia> out;
        for (const Linha &r : Tabela)
            out.append({QLatin1String(r.tabela), QLatin1String(r.coluna), QLatin1String(r.alvo),
                        QLatin1String(r.chave), r.regra});
        return out;
    }();
    return l;
}

QStringList ddl()
{
    QStringList out;
    for (const Referencia &r : lista()) out << r.ddl();
    return out;
}

QString referenciadoPor(Connection &c, const QString &tabela, const QVariant &id, const QVariant &planoConta)
{
    // Compared uppercased, as the list's names are written.
    const QString t = tabela.toUpper();
    bool dono = false;
    for (const char *d : DonosPlanoContas) dono = dono || t == QLatin1String(d);
    // The owner's chart row is deleted with it, so whatever points at that chart row holds the
    // owner too. A chart id of NULL or 0 means the owner has none.
    const bool comConta = dono && !planoConta.isNull() && planoConta.toLongLong() != 0;
    for (const Referencia &r : lista()) {
        // Cascade references are skipped: the database deletes their rows along with the target.
        if (r.regra != AoApagar::Recusar) continue;
        QVariant valor;
        // Deleting a client whose ID_PLANOCONTA is 40, while a receivable has ID_CONTA_DEBITO =
        // 40, returns ORV_RECEBIMENTOS.ID_CONTA_DEBITO.
        if (r.alvo == t && !id.isNull())
            valor = id;
        else if (comConta && r.alvo == QLatin1String("ORV_PLANOCONTAS"))
            valor = planoConta;
        else
            continue;
        // a query that fails (its error goes to the handler) holds the row
        // too: nothing is deleted on a guess
        Query q(c);
        // Unlike the other queries here, this one is not silent. The first reference that holds
        // the row ends the search.
        if (!q.exec(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = ?").arg(r.tabela, r.coluna), {valor}) ||
            q.next())
            return r.tabela + QLatin1Char('.') + r.coluna;
    }
    // Empty: no reference holds the row.
    return {};
}

bool recusarSeReferenciado(Connection &c, const QString &tabela, const QVariant &id, const QVariant &planoConta)
{
    const QString por = referenciadoPor(c, tabela, id, planoConta);
    if (por.isEmpty()) return false;
    // what Firebird says when a foreign key holds the row
    DbError e;
    e.codes = {335544466, 335544838};
    e.sqlCode = -530;
    e.text = QStringLiteral("violation of FOREIGN KEY constraint on table \"%1\"\n"
                            "Foreign key references are present for the record\n"
                            "Problematic key value (\"%2\")")
                 .arg(por.section(QLatin1Char('.'), 0, 0), por);
    e.driverText = QStringLiteral("Delete refused: the row of %1 is referenced").arg(tabela.toUpper());
    c.reportError(e);
    // True: the delete is refused, and the error has already gone to the connection's handler.
    return true;
}

bool recusarSeReferenciado(DataSet &ds)
{
    Connection *c = ds.connection();
    const QStringList chave = ds.keyFields();
    // Only an active, non-empty dataset with an update table and exactly one key field is checked;
    // any other dataset gets false.
    if (!c || ds.updateTable().isEmpty() || chave.size() != 1 || !ds.isActive() || ds.isEmpty()) return false;
    const Field *id = ds.findField(chave.first());
    if (!id) return false;
    // ID_PLANOCONTA is read only if the dataset has that field; without it the chart path is never
    // tried.
    const Field *conta = ds.findField(QStringLiteral("ID_PLANOCONTA"));
    return recusarSeReferenciado(*c, ds.updateTable(), id->value(), conta ? conta->value() : QVariant());
}

QString Orfa::texto() const
{
    return QStringLiteral("%1 %2: %3 = %4 não existe em %5")
        .arg(referencia.tabela, linha, referencia.coluna, valor, referencia.alvo);
}

bool existe(Connection &c, const Referencia &r)
{
    Query q(c);
    q.setSilent(true);
    // Any foreign key on that column counts, whatever its name or target. A failing query counts
    // as absent.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS RC "
                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                               "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND RC.RDB$RELATION_NAME = ? "
                               "AND S.RDB$FIELD_NAME = ?"),
                {r.tabela, r.coluna}) ||
        !q.next())
        return false;
    return q.value(0).toInt() > 0;
}

quint32 resumo(const QByteArray &b)
{
    // A 32-bit hash: each byte is XORed in, then the value is multiplied, wrapping modulo 2^32.
    // The same name always gives the same value, so a shortened name is stable from run to run.
    quint32 h = 2166136261u;
    for (char ch : b) {
        h ^= quint8(ch);
        h *= 16777619u;
    }
    return h;
}

QStringList chavePrimaria(Connection &c, const QString &tabela)
{
    QStringList out;
    Query q(c);
    q.setSilent(true);
    // Columns come in key order and are trimmed, since the system tables pad names. The result is
    // empty when the table has no primary key or the query fails.
    if (!q.exec(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                               "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME = ? "
                               "ORDER BY S.RDB$FIELD_POSITION"),
                {tabela}))
        return out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

bool orfas(Connection &c, QList<Orfa> &saida, QString *erro)
{
    for (const Referencia &r : lista()) {
        // A key already in the database keeps its rows pointing at existing targets, so there is
        // nothing to list.
        if (existe(c, r)) continue;
        // a table or column still to be made holds no row that points
        if (!c.tableInfo(r.tabela).column(r.coluna) || !c.tableInfo(r.alvo).exists()) continue;
        QStringList chave = chavePrimaria(c, r.tabela);
        // The reference column is removed from the key list so it appears once, last, even when it
        // is part of the primary key.
        chave.removeAll(r.coluna);
        QStringList colunas;
        for (const QString &k : chave) colunas << QStringLiteral("R.") + k;
        colunas << QStringLiteral("R.") + r.coluna;
        Query q(c);
        q.setSilent(true);
        // A NULL points at nothing and is allowed; only a filled value with no target row is an
        // orphan.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 R WHERE R.%3 IS NOT NULL AND NOT EXISTS "
                                           "(SELECT 1 FROM %4 A WHERE A.%5 = R.%3) ORDER BY 1")
                                .arg(colunas.join(QStringLiteral(", ")), r.tabela, r.coluna, r.alvo, r.chave);
        if (!q.exec(sql)) {
            if (erro) *erro = r.descricao() + QStringLiteral(": ") + q.lastError().fullText();
            // The first failing query ends the run; rows already appended stay in saida.
            return false;
        }
        while (q.next()) {
            QStringList linha;
            for (int i = 0; i < chave.size(); ++i) linha << chave.at(i) + QLatin1Char('=') + texto(q.value(i));
            // The value is read at the position right after the key columns.
            saida.append({r, linha.join(QStringLiteral(", ")), texto(q.value(chave.size()))});
        }
    }
    return true;
}

}
