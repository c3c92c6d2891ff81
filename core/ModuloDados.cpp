#include "ModuloDados.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include <QStringList>
#include "dtmSistema.h"

void ModuloDados::definir(DataSet &ds, Connection &c, const char *nome, const char *tabela, const QString &sql)
{
    ds.setConnection(&c);
    ds.setObjectName(QString::fromLatin1(nome));
    ds.setUpdateTable(QString::fromLatin1(tabela));
    ds.setSql(sql);
}

void ModuloDados::formato(DataSet &ds, const char *campo, const char *mascara)
{
    ds.addDataField(QString::fromLatin1(campo)).setDisplayFormat(QString::fromLatin1(mascara));
}

std::function<int()> ModuloDados::usuarioDoSistema(std::function<int()> idUsuario)
{
    if (idUsuario) return idUsuario;
    return [] { return dtmSistema ? dtmSistema->IdUsuario : 0; };
}

QString ModuloDados::visaoComNomes(const char *tabela, const char *colunas, std::initializer_list<Nome> nomes,
                                   const char *onde, const char *ordem)
{
    QStringList lidas;
    for (const QString &c : QString::fromLatin1(colunas).split(u',')) lidas << QStringLiteral("T.") + c.trimmed();
    QString juncoes;
    int n = 0;
    for (const Nome &x : nomes) {
        const QString a = QStringLiteral("N%1").arg(++n);
        lidas << QStringLiteral("%1.%2 AS %3").arg(a, QString::fromLatin1(x.valor), QString::fromLatin1(x.nome));
        juncoes += QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3 = T.%4")
                       .arg(QString::fromLatin1(x.tabela), a, QString::fromLatin1(x.chaveTabela), QString::fromLatin1(x.chave));
        if (!x.condicao.isEmpty()) juncoes += QStringLiteral(" AND ") + x.condicao.arg(a + u'.');
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 T%3").arg(lidas.join(QStringLiteral(", ")), QString::fromLatin1(tabela), juncoes);
    if (onde && *onde) sql += QStringLiteral(" WHERE ") + QString::fromLatin1(onde);
    if (ordem && *ordem) sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(ordem);
    return sql;
}

QString ModuloDados::comNomes(const char *tabela, std::initializer_list<Nome> nomes, const char *onde, const char *ordem)
{
    return visaoComNomes(tabela, "*", nomes, onde, ordem);
}

void ModuloDados::nomesPelaChave(DataSet &ds, std::initializer_list<Nome> nomes)
{
    for (const Nome &n : nomes) {
        const QString nome = QString::fromLatin1(n.nome);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                                .arg(QString::fromLatin1(n.valor), QString::fromLatin1(n.tabela),
                                     QString::fromLatin1(n.chaveTabela),
                                     n.condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + n.condicao.arg(QString()));
        ds.addDataField(QString::fromLatin1(n.chave)).onChange = [&ds, nome, sql](Field &chave) {
            const QVariant lido = chave.isNull() ? QVariant() : ds.connection()->scalar(sql, {chave.value()});
            ds.fieldByName(nome).setValue(lido.isValid() ? lido : QVariant());
        };
    }
}
