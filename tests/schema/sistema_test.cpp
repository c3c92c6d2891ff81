// The system tables as a new database has them: every table, column, type and
// width the data modules' datasets expect, and their keys.
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QMap>
#include "db/Query.h"
#include <QStringList>
#include <vector>

namespace {

struct ExpectedSystemColumn {
    const char *name;
    const char *type; // as describeType() writes it
};

struct ExpectedSystemTable {
    const char *name;
    std::vector<const char *> primaryKey; // empty: the table has none
    std::vector<ExpectedSystemColumn> columns;
};

const char *const INT = "INTEGER";
const char *const DATETIME = "TIMESTAMP";
const char *const MEMO = "BLOB TEXT";
const char *const BINARY = "BLOB BINARY";

const std::vector<ExpectedSystemTable> &expectedSystemTables()
{
    static const std::vector<ExpectedSystemTable> tables = {
        {"SIS_EMPRESA", {"ID_EMPRESA"}, {
            {"ID_EMPRESA", INT},
            {"TX_NOME", "VARCHAR(100)"},
            {"TX_FANTASIA", "VARCHAR(40)"},
            {"TX_ENDERECO", "VARCHAR(100)"},
            {"NR_NUMERO", INT},
            {"TX_COMPLEMENTO", "VARCHAR(20)"},
            {"TX_BAIRRO", "VARCHAR(60)"},
            {"TX_CIDADE", "VARCHAR(60)"},
            {"CD_CIDADE", "VARCHAR(10)"},
            {"TX_ESTADO", "VARCHAR(2)"},
            {"TX_CEP", "VARCHAR(9)"},
            {"TX_TELEFONE", "VARCHAR(20)"},
            {"TX_EMAIL", "VARCHAR(60)"},
            {"TX_WEBSITE", "VARCHAR(60)"},
            {"TX_CNPJ", "VARCHAR(18)"},
            {"TX_IE", "VARCHAR(20)"},
            {"TX_IM", "VARCHAR(20)"},
            {"BL_LOGOMARCA", BINARY},
            {"TX_LOGOMARCA", "VARCHAR(40)"},
            {"TX_EMAIL_CONTA", "VARCHAR(40)"},
            {"TX_EMAIL_USUARIO", "VARCHAR(40)"},
            {"TX_EMAIL_SENHA", "VARCHAR(40)"},
            {"TX_EMAIL_SMTP", "VARCHAR(40)"},
            {"TX_EMAIL_SMTP_PORTA", INT},
            {"TX_EMAIL_POP", "VARCHAR(40)"},
            {"TX_EMAIL_POP_PORTA", INT},
            {"TL_EMAIL_ASSINATURA", MEMO},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_CODIGOS", {"TX_TABELA"}, {
            {"TX_TABELA", "VARCHAR(60)"},
            {"ID_CODIGO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_NUMERACAO", {}, {
            {"TX_TABELA", "VARCHAR(60)"},
            {"TX_DESCRICAO", "VARCHAR(60)"},
            {"CD_NUMERACAO", "VARCHAR(10)"},
            {"TP_AUTOMATICO", "VARCHAR(1)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_USUARIOS", {"ID_USUARIO"}, {
            {"ID_USUARIO", INT},
            {"TX_NOME", "VARCHAR(60)"},
            {"TX_USUARIO", "VARCHAR(20)"},
            {"TX_DESCRICAO", "VARCHAR(100)"},
            // wide enough for a salted PBKDF2-SHA256 hash
            {"TX_SENHA", "VARCHAR(200)"},
            {"TX_SENHA2", "VARCHAR(200)"},
            {"ID_GRUPO", INT},
            {"ID_FUNCIONARIO", INT},
            {"TP_DESATIVADA", "VARCHAR(1)"},
            {"TP_BLOQUEADA", "VARCHAR(1)"},
            {"TP_ALTERAR_LOGON", "VARCHAR(1)"},
            {"TP_ALTERAR_SENHA", "VARCHAR(1)"},
            {"TP_AVISO_BACKUP", "VARCHAR(1)"},
            {"TP_AVISO_ATUALIZACAO", "VARCHAR(1)"},
            {"TP_VALIDADE", "VARCHAR(1)"},
            {"TP_CENTROSCUSTO", "VARCHAR(1)"},
            {"TP_USUARIO", "VARCHAR(1)"},
            {"TX_EMAIL_NOME", "VARCHAR(60)"},
            {"TX_EMAIL_CONTA", "VARCHAR(60)"},
            {"TX_EMAIL_POP", "VARCHAR(60)"},
            {"TX_EMAIL_SMTP", "VARCHAR(60)"},
            {"TX_EMAIL_USUARIO", "VARCHAR(40)"},
            {"TX_EMAIL_SENHA", "VARCHAR(40)"},
            {"TX_EMAIL_COPIA", "VARCHAR(60)"},
            {"TX_EMAIL_POP_PORTA", "VARCHAR(10)"},
            {"TX_EMAIL_SMTP_PORTA", "VARCHAR(10)"},
            {"TP_EMAIL_SSL", "VARCHAR(1)"},
            {"DT_SENHA", DATETIME},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_GRUPOS", {"ID_GRUPO"}, {
            {"ID_GRUPO", INT},
            {"TX_DESCRICAO", "VARCHAR(60)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_ACESSOS", {"ID_ACESSO"}, {
            {"ID_ACESSO", INT},
            {"ID_PARENT", INT},
            {"CD_ACESSO", "VARCHAR(20)"},
            {"TP_DESCRICAO", "VARCHAR(1)"},
            {"TX_DESCRICAO", "VARCHAR(100)"},
            {"TP_ACESSO", "VARCHAR(1)"},
        }},
        {"SIS_GRUPOS_ACESSOS", {"ID_GRUPO", "ID_ACESSO"}, {
            {"ID_GRUPO", INT},
            {"ID_ACESSO", INT},
            {"TP_ACESSO", "VARCHAR(1)"},
            {"TP_SENHA", "VARCHAR(1)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_USUARIOS_CENTROSCUSTO", {}, {
            {"ID_USUARIO", INT},
            {"ID_CENTROCUSTO", INT},
        }},
        {"SIS_RELATORIOS", {"ID_RELATORIO"}, {
            {"ID_RELATORIO", INT},
            {"CD_RELATORIO", "VARCHAR(100)"},
            {"TX_RELATORIO", "VARCHAR(100)"},
            {"TL_RELATORIO", MEMO},
            {"TP_PADRAO", "VARCHAR(1)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_VERSAO", {}, {
            {"CD_VERSAO", "VARCHAR(10)"},
            {"CD_ANTERIOR", "VARCHAR(10)"},
            {"CD_ATUALIZAR", "VARCHAR(10)"},
        }},
        {"SIS_IMPRESSORAS", {"ID_IMPRESSORA"}, {
            {"ID_IMPRESSORA", INT},
            {"TX_DESCRICAO", "VARCHAR(60)"},
            {"TX_PORTA", "VARCHAR(60)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_INTERNET", {"ID_INTERNET"}, {
            {"ID_INTERNET", INT},
            {"TP_PROXY", "VARCHAR(1)"},
            {"TX_PROXY_SERVIDOR", "VARCHAR(40)"},
            {"TX_PROXY_PORTA", "VARCHAR(10)"},
            {"TX_PROXY_USUARIO", "VARCHAR(40)"},
            {"TX_PROXY_SENHA", "VARCHAR(40)"},
            {"TX_EMAIL_CONTA", "VARCHAR(40)"},
            {"TX_EMAIL_USUARIO", "VARCHAR(40)"},
            {"TX_EMAIL_SENHA", "VARCHAR(40)"},
            {"TX_EMAIL_SMTP", "VARCHAR(40)"},
            {"TX_EMAIL_POP", "VARCHAR(40)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_BACKUP", {"ID_BACKUP"}, {
            {"ID_BACKUP", INT},
            {"HR_BACKUP_1", "VARCHAR(5)"},
            {"HR_BACKUP_2", "VARCHAR(5)"},
            {"HR_BACKUP_3", "VARCHAR(5)"},
            {"HR_BACKUP_4", "VARCHAR(5)"},
            {"TX_DIR_HDD", "VARCHAR(200)"},
            {"TX_DIR_CDR", "VARCHAR(200)"},
            {"TP_COMPACTAR", "VARCHAR(1)"},
            {"TX_SENHA", "VARCHAR(20)"},
            {"TX_FTP_SERVIDOR", "VARCHAR(60)"},
            {"TX_FTP_PORTA", "VARCHAR(10)"},
            {"TX_FTP_USUARIO", "VARCHAR(40)"},
            {"TX_FTP_SENHA", "VARCHAR(40)"},
            {"TX_FTP_DIRETORIO", "VARCHAR(200)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
        {"SIS_USUARIOS_ACESSOS", {}, {
            {"ID_ITEM", INT},
            {"ID_USUARIO", INT},
            {"TX_FORMULARIO", "VARCHAR(40)"},
            {"TX_HISTORICO", "VARCHAR(255)"},
            {"TX_COMPUTADOR", "VARCHAR(40)"},
            {"TX_MODULO", "VARCHAR(40)"},
            {"DT_ENTRADA", DATETIME},
            {"DT_SAIDA", DATETIME},
        }},
        {"QLT_IDENTIFICACOES", {"ID_IDENTIFICACAO"}, {
            {"ID_IDENTIFICACAO", INT},
            {"TX_FORMULARIO", "VARCHAR(60)"},
            {"TX_IDENTIFICACAO", "VARCHAR(100)"},
            {"ID_USUARIO", INT},
            {"DT_ATUALIZACAO", DATETIME},
        }},
    };
    return tables;
}

const int UTF8_CHARSET_ID = 4;

QString describeType(int fieldType, int subType, int charLength, int charsetId)
{
    QString text;
    switch (fieldType) {
    case 7: text = QStringLiteral("SMALLINT"); break;
    case 8: text = QStringLiteral("INTEGER"); break;
    case 16: text = QStringLiteral("BIGINT"); break;
    case 27: text = QStringLiteral("DOUBLE PRECISION"); break;
    case 12: text = QStringLiteral("DATE"); break;
    case 13: text = QStringLiteral("TIME"); break;
    case 35: text = QStringLiteral("TIMESTAMP"); break;
    case 14: text = QStringLiteral("CHAR(%1)").arg(charLength); break;
    case 37: text = QStringLiteral("VARCHAR(%1)").arg(charLength); break;
    case 261: text = subType == 1 ? QStringLiteral("BLOB TEXT") : QStringLiteral("BLOB BINARY"); break;
    default: text = QStringLiteral("TYPE %1").arg(fieldType); break;
    }
    const bool holdsText = fieldType == 14 || fieldType == 37 || (fieldType == 261 && subType == 1);
    if (holdsText && charsetId != UTF8_CHARSET_ID) text += QStringLiteral(" CHARSET %1").arg(charsetId);
    return text;
}

// Column name -> type as describeType() writes it.
QMap<QString, QString> actualColumns(Connection &c, const QString &table)
{
    QMap<QString, QString> out;
    Query q(c);
    const bool ok = q.exec(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$CHARACTER_SET_ID, 0) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ?"), {table});
    EXPECT_TRUE(ok) << "reading the columns of " << table.toStdString();
    while (q.next())
        out.insert(q.value(0).toString(),
                   describeType(q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()));
    return out;
}

QStringList constraintColumns(Connection &c, const QString &table, const QString &kind)
{
    QStringList out;
    Query q(c);
    q.exec(QStringLiteral(
        "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = ? ORDER BY S.RDB$FIELD_POSITION"),
        {table, kind});
    while (q.next()) out << q.value(0).toString();
    return out;
}

QStringList userTables(Connection &c, const QString &prefix)
{
    QStringList out;
    Query q(c);
    q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME STARTING WITH ? "
                          "ORDER BY 1"),
           {prefix});
    while (q.next()) out << q.value(0).toString();
    return out;
}

} // namespace

TEST(SchemaSistema, TablesHaveTheirColumnsTypesWidthsAndKeys)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();

    for (const ExpectedSystemTable &table : expectedSystemTables()) {
        const QString name = QString::fromLatin1(table.name);
        QMap<QString, QString> actual = actualColumns(c, name);
        if (actual.isEmpty()) {
            ADD_FAILURE() << name.toStdString() << ": table missing";
            continue;
        }
        for (const ExpectedSystemColumn &col : table.columns) {
            const QString column = QString::fromLatin1(col.name);
            const QString where = name + QLatin1Char('.') + column;
            if (!actual.contains(column)) {
                ADD_FAILURE() << where.toStdString() << ": column missing (expected " << col.type << ")";
                continue;
            }
            const QString found = actual.take(column);
            if (found != QLatin1String(col.type))
                ADD_FAILURE() << where.toStdString() << ": expected " << col.type << ", found " << found.toStdString();
        }
        for (auto it = actual.cbegin(); it != actual.cend(); ++it)
            ADD_FAILURE() << name.toStdString() << '.' << it.key().toStdString() << ": unexpected column ("
                          << it.value().toStdString() << ")";

        QStringList key;
        for (const char *k : table.primaryKey) key << QString::fromLatin1(k);
        const QStringList foundKey = constraintColumns(c, name, QStringLiteral("PRIMARY KEY"));
        EXPECT_EQ(foundKey, key) << name.toStdString() << ": primary key is (" << foundKey.join(u',').toStdString()
                                 << "), expected (" << key.join(u',').toStdString() << ")";
    }
}

TEST(SchemaSistema, SystemTablesAreExactlyTheExpectedOnes)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    QStringList expected;
    for (const ExpectedSystemTable &t : expectedSystemTables())
        if (QString::fromLatin1(t.name).startsWith(QLatin1String("SIS_"))) expected << QString::fromLatin1(t.name);
    expected.sort();
    EXPECT_EQ(userTables(db.connection(), QStringLiteral("SIS_")), expected);
}

TEST(SchemaSistema, NoForeignKeysOnSystemTables)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    for (const ExpectedSystemTable &t : expectedSystemTables()) {
        const QString name = QString::fromLatin1(t.name);
        EXPECT_TRUE(constraintColumns(db.connection(), name, QStringLiteral("FOREIGN KEY")).isEmpty())
            << name.toStdString() << " has a foreign key";
    }
}

// The version row is first written with no values at all, and a second
// connect must still find exactly what was written.
TEST(SchemaSistema, VersionRowTakesNoValuesAndTableHasNoKey)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    EXPECT_TRUE(constraintColumns(c, QStringLiteral("SIS_VERSAO"), QStringLiteral("PRIMARY KEY")).isEmpty());
    EXPECT_TRUE(constraintColumns(c, QStringLiteral("SIS_VERSAO"), QStringLiteral("UNIQUE")).isEmpty());
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO SIS_VERSAO (CD_VERSAO) VALUES (NULL)")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_VERSAO WHERE CD_VERSAO IS NULL")).toInt(), 1);
}

// Numbering rows are found by name: a second row with the same name must be
// refused so that two computers creating it at once cannot both succeed.
TEST(SchemaSistema, NumberingNameIsUnique)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    const QString insert = QStringLiteral(
        "INSERT INTO SIS_NUMERACAO (TX_TABELA, CD_NUMERACAO, TP_AUTOMATICO) VALUES (?, ?, 'S')");
    ASSERT_TRUE(c.exec(insert, {QStringLiteral("ORV_CLIENTES"), QStringLiteral("00001")}));
    EXPECT_FALSE(c.exec(insert, {QStringLiteral("ORV_CLIENTES"), QStringLiteral("00001")}));
    // names differing only in case are different numberings
    EXPECT_TRUE(c.exec(insert, {QStringLiteral("orv_clientes"), QStringLiteral("00001")}));
}

