#pragma once
// Six clients with birth dates, profiles, cities and retail sales, and
// helpers for the selection page of the client window.
#include "ClientesTeste.h"
#include "registries/FiltroClientes.h"

class SelecaoClientesTeste : public ClientesTeste {
protected:
    void prepararBanco() override
    {
        // id, name, situation, birth, profile, city, state, phone, e-mail
        struct C { int id; const char *nome; const char *sit; const char *nasc; QVariant perfil; const char *cidade;
                   const char *uf; const char *fone; const char *email; };
        const C cs[] = {
            {1, "ANA D'ÁVILA", "A", "1980-05-20", 1, "Santa Bárbara d'Oeste", "SP", "19 3455-1000", "ana@ex.com.br"},
            {2, "BRUNO SÃO PEDRO", "A", "1975-05-03", 1, "Campinas", "SP", "19 3200-2000", "bruno@ex.com.br"},
            {3, "CARLA SOUZA", "I", "1990-05-10", 2, "Campinas", "SP", "11 4000-3000", "carla@ex.com.br"},
            {4, "DANIEL 100% COSTA", "B", "1985-07-15", QVariant(), "Curitiba", "PR", "41 3000-4000", ""},
            {5, "EDUARDO LIMA", "A", nullptr, 2, "Curitiba", "PR", "41 3100-5000", "edu@ex.com.br"},
            {6, "FABIANA ROCHA", "A", "1970-12-31", QVariant(), "Santa Barbara d'Oeste", "SP", "19 3455-6000", ""}};
        for (int perfil : {1, 2})
            exec(QStringLiteral("INSERT INTO CRM_PERFISCLIENTES (ID_PERFIL, TX_DESCRICAO) VALUES (?, ?)"),
                 {perfil, QStringLiteral("PERFIL %1").arg(perfil)});
        for (const C &c : cs)
            exec(QStringLiteral("INSERT INTO ORV_CLIENTES (ID_CLIENTE, CD_CLIENTE, TX_NOME, TX_FANTASIA, TP_SITUACAO, "
                                "DT_NASCIMENTO, ID_PERFIL, TX_ENDERECO, NR_NUMERO, TX_COMPLEMENTO, TX_BAIRRO, TX_CIDADE, "
                                "TX_ESTADO, TX_CEP, TX_TELEFONE, TX_EMAIL, TX_CONTATO, TP_SELECIONADO, TP_CLIENTE) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, 'RUA DAS FLORES', 10, 'SALA 2', 'CENTRO', ?, ?, "
                                "'13450-000', ?, ?, 'RECEPCAO', 'N', 'J')"),
                 {c.id, QString::number(c.id), QString::fromUtf8(c.nome), QString::fromUtf8(c.nome).left(10),
                  QString::fromLatin1(c.sit), c.nasc ? QVariant(QDate::fromString(QLatin1String(c.nasc), Qt::ISODate)) : QVariant(),
                  c.perfil, QString::fromUtf8(c.cidade), QString::fromLatin1(c.uf), QString::fromLatin1(c.fone),
                  QString::fromLatin1(c.email)});
        // retail sales: Daniel in March, Eduardo in May
        exec(QStringLiteral("INSERT INTO PLM_CLIENTES_MOVIMENTO (ID_ITEM, ID_CLIENTE, DT_VENDA, VL_VENDA) VALUES "
                            "(1, 4, '2026-03-10', 100)"));
        exec(QStringLiteral("INSERT INTO PLM_CLIENTES_MOVIMENTO (ID_ITEM, ID_CLIENTE, DT_VENDA, VL_VENDA) VALUES "
                            "(2, 5, '2026-05-01', 50)"));
    }

    // The names a filter lists, in the statement's order.
    QStringList nomes(const FiltroClientes &f)
    {
        const ClausulasFiltro c = ClausulasClientes(f);
        DataSet q(&db.connection());
        q.setSql(SqlSelecaoClientes(c));
        for (auto it = c.valores.begin(); it != c.valores.end(); ++it) q.setParam(it.key(), it.value());
        EXPECT_TRUE(q.open()) << q.sql().toStdString();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) r << q.fieldByName(QStringLiteral("TX_NOME")).asString();
        return r;
    }
    QStringList marcados()
    {
        DataSet q(&db.connection());
        q.setSql(QStringLiteral("SELECT TX_NOME FROM ORV_CLIENTES WHERE TP_SELECIONADO = 'S' ORDER BY TX_NOME"));
        EXPECT_TRUE(q.open());
        QStringList r;
        for (q.first(); !q.eof(); q.next()) r << q.fieldByName(QStringLiteral("TX_NOME")).asString();
        return r;
    }
};
