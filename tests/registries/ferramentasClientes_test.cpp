/*
 * Tests the tools in the TcadClientes menu: converting a client into a prospect, binding city
 * codes by name, and listing clients without a code. They also cover how these tools behave for
 * groups that are refused rights. ClientesTeste runs the conversion tests, and IbgeClientesTeste
 * adds three cities whose names make one match unique and another ambiguous. Results are read back
 * with SQL on the same connection, not through the window's datasets.
 */
#include "SelecaoClientesTeste.h"
#include "registries/FerramentasClientes.h"
#include "registries/SelecaoClientes.h"
#include "Direitos.h"

#include <QAction>
#include "support/Textos.h"

TEST_F(ClientesTeste, ConversionToProspectCopiesClientContactsAndHistoryInOneStep)
{
    abrir();
    const int id = cadastrar(QStringLiteral("MERCADO BOA VISTA"));
    ASSERT_GT(id, 0);
    const QVariant conta = campo("ID_PLANOCONTA");
    ASSERT_FALSE(conta.isNull());
    // The country is 60 characters long; the prospect keeps the first 40 (see the TX_PAIS check),
    // so the conversion cuts it to that width.
    const QString pais = QString(60, u'P');
    exec(QStringLiteral("UPDATE ORV_CLIENTES SET TX_PAIS = ?, TX_EMAIL = 'mbv@ex.com.br', TP_CLIENTE = 'J' "
                        "WHERE ID_CLIENTE = ?"), {pais, id});
    exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_SETOR, TP_IMPRESSAO) "
                        "VALUES (901, ?, 'MARTA', 'COMPRAS', 'S')"), {id});
    exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_SETOR, TP_IMPRESSAO) "
                        "VALUES (902, ?, 'JOSE', 'FINANCEIRO', 'N')"), {id});
    exec(QStringLiteral("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, DT_HISTORICO, HR_HISTORICO, "
                        "TL_OBSERVACOES) VALUES (903, ?, '2026-02-03', '14:25', 'primeira visita')"), {id});
    // The rows above were written by SQL, so the record is refreshed before the action, which
    // works on the current client.
    clientes().refreshRecord();

    janela->ConverterClienteparaPotencial1->trigger();

    Connection &c = db.connection();
    // Converting deactivates both the client and its chart-of-accounts row.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"), {id}).toString(),
              QStringLiteral("I"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT TP_SITUACAO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"), {conta}).toString(),
              QStringLiteral("I"));
    DataSet p(&c);
    p.setSql(QStringLiteral("SELECT * FROM CRM_POTENCIAIS"));
    ASSERT_TRUE(p.open());
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.fieldByName(QStringLiteral("TX_NOME")).asString(), QStringLiteral("MERCADO BOA VISTA"));
    EXPECT_EQ(p.fieldByName(QStringLiteral("TX_PAIS")).asString(), QString(40, u'P'));
    EXPECT_EQ(p.fieldByName(QStringLiteral("TX_EMAIL")).asString(), QStringLiteral("mbv@ex.com.br"));
    // The client type 'J' is carried into TP_POTENCIAL.
    EXPECT_EQ(p.fieldByName(QStringLiteral("TP_POTENCIAL")).asString(), QStringLiteral("J"));
    const QVariant idPot = p.fieldByName(QStringLiteral("ID_POTENCIAL")).value();
    // The subquery's ORDER BY makes the LIST order fixed, and both impression flags, 'S' and 'N',
    // are checked as copied.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT LIST(TX_NOME || '/' || TX_SETOR || '/' || TP_IMPRESSAO, ',') FROM "
                                      "(SELECT * FROM CRM_POTENCIAIS_CONTATOS WHERE ID_POTENCIAL = ? ORDER BY TX_NOME)"),
                       {idPot}).toString(),
              QStringLiteral("JOSE/FINANCEIRO/N,MARTA/COMPRAS/S"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT HR_HISTORICO || ' ' || TL_OBSERVACOES FROM CRM_POTENCIAIS_HISTORICO "
                                      "WHERE ID_POTENCIAL = ? AND DT_HISTORICO = '2026-02-03'"), {idPot}).toString(),
              QStringLiteral("14:25 primeira visita"));
    // the client keeps its own contacts and history
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_CLIENTES_CONTATOS WHERE ID_CLIENTE = ?"), {id}).toInt(), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CRM_CLIENTES_HISTORICO WHERE ID_CLIENTE = ?"), {id}).toInt(), 1);
}

TEST_F(ClientesTeste, ARefusedConversionLeavesNoProspect)
{
    abrir();
    const int id = cadastrar(QStringLiteral("MERCADO BOA VISTA"));
    exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME) VALUES (901, ?, 'MARTA')"), {id});
    // the contact copy is refused by the database
    exec(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"));
    // The trigger makes the contact copy fail after the prospect row would have been written;
    // finding no prospect and the client still 'A' shows that the earlier writes are undone as
    // well.
    exec(QStringLiteral("CREATE TRIGGER T_RECUSA FOR CRM_POTENCIAIS_CONTATOS BEFORE INSERT AS BEGIN "
                        "EXCEPTION E_RECUSA; END"));
    // OK answers any message box that the failure raises.
    respostas.setDefaultAnswer(DialogAnswer::ok());
    janela->ConverterClienteparaPotencial1->trigger();
    Connection &c = db.connection();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CRM_POTENCIAIS")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"), {id}).toString(),
              QStringLiteral("A"));
}

class IbgeClientesTeste : public SelecaoClientesTeste {
protected:
    void prepararBanco() override
    {
        SelecaoClientesTeste::prepararBanco();
        // The name holds an apostrophe and an accent, so it is bound as a parameter.
        exec(QStringLiteral("INSERT INTO CRM_CIDADES (ID_CIDADE, TX_NOME, TX_ESTADO, CD_IBGE) VALUES (?, ?, 'SP', '3545803')"),
             {1, U("Santa Bárbara d'Oeste")});
        exec(QStringLiteral("INSERT INTO CRM_CIDADES (ID_CIDADE, TX_NOME, TX_ESTADO, CD_IBGE) VALUES (2, 'Campinas', 'SP', '3509502')"));
        // A second CAMPINAS in another state, differing only in case, makes that name ambiguous,
        // so client 2 receives no code.
        exec(QStringLiteral("INSERT INTO CRM_CIDADES (ID_CIDADE, TX_NOME, TX_ESTADO, CD_IBGE) VALUES (3, 'CAMPINAS', 'XX', '9999999')"));
    }
    // Reads CD_CIDADE straight from the table, so it sees what the tool wrote; a NULL comes back
    // as an empty string.
    QString codigo(int id)
    {
        return db.connection().scalar(QStringLiteral("SELECT CD_CIDADE FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"), {id}).toString();
    }
};

TEST_F(IbgeClientesTeste, OnlyACityNamedOnceGivesItsCode)
{
    TcadClientes &j = abrir();
    j.VerificarCdigos1->trigger();
    EXPECT_EQ(codigo(1), QStringLiteral("3545803"));   // "Santa Bárbara d'Oeste", bound
    // Client 6 matches although its city lacks the accent, so the name match ignores accents.
    EXPECT_EQ(codigo(6), QStringLiteral("3545803"));   // written without the accent
    EXPECT_EQ(codigo(2), QString());                   // two cities of that name
    EXPECT_EQ(codigo(5), QString());                   // none

    j.MostrarClientessemCodigoIBGE1->trigger();
    QStringList nomes;
    for (clientes().first(); !clientes().eof(); clientes().next())
        nomes << clientes().fieldByName(QStringLiteral("TX_NOME")).asString();
    // The list is sorted because only membership is checked, not the dataset's order.
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{U("BRUNO SÃO PEDRO"), U("CARLA SOUZA"), U("DANIEL 100% COSTA"), U("EDUARDO LIMA")}));
}

// "Verificar Códigos IBGE" and "Converter Cliente para Potencial" change
// clients, so they hold the clients' "Modificar": a group refused it is told
// so once per tool and no client, chart row or prospect changes; a group
// refused only "Adicionar" runs both.  Marking clients for labels is not a
// change of the registry: both groups mark them.
TEST_F(IbgeClientesTeste, ToolsThatChangeClientsHoldTheModifyCode)
{
    // Chart row 500 is tied to client 1 so that the conversion's deactivation of the account can
    // be observed.
    exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_SITUACAO) "
                        "VALUES (500, '1.1.03.01', 'ANA', 'A', 'A')"));
    exec(QStringLiteral("UPDATE ORV_CLIENTES SET ID_PLANOCONTA = 500 WHERE ID_CLIENTE = 1"));
    const struct {
        const char *grupo;
        QStringList negados;
        bool muda;
    } casos[] = {
        {"sem modificar", {QStringLiteral("02.01.05.02")}, false},
        {"sem adicionar", {QStringLiteral("02.01.05.01")}, true},
    };
    TcadClientes &j = abrir();
    Connection &c = db.connection();
    // Each case gets a new group id, 51 and then 52, so the rights refused in one case do not
    // carry into the next.
    int grupo = 50;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        grupoNegado(*sistema, ++grupo, k.negados);
        respostas.clear();
        j.VerificarCdigos1->trigger();
        // Client 1 is made current because the conversion works on the current record.
        ASSERT_TRUE(clientes().locate(QStringLiteral("ID_CLIENTE"), 1));
        j.ConverterClienteparaPotencial1->trigger();
        // A refused group gets the no-access message once per tool, two in all.
        EXPECT_EQ(respostas.texts(), k.muda ? QStringList() : QStringList(2, Direitos::MsgSemAcesso));
        EXPECT_EQ(codigo(1), k.muda ? QStringLiteral("3545803") : QString());
        EXPECT_EQ(codigo(6), k.muda ? QStringLiteral("3545803") : QString());
        const QString situacao = k.muda ? QStringLiteral("I") : QStringLiteral("A");
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CLIENTES WHERE ID_CLIENTE = 1")).toString(), situacao);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT TP_SITUACAO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = 500")).toString(),
                  situacao);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CRM_POTENCIAIS")).toInt(), k.muda ? 1 : 0);

        respostas.clear();
        // The flag alternates, true for the first case and false for the second, so a refused mark
        // in the second case would leave 'S' and fail the check.
        EXPECT_TRUE(SelecaoClientes::MarcarTodos(clientes(), !k.muda));
        EXPECT_EQ(respostas.texts(), QStringList());
        // Only active clients are checked; client 1 is inactive after the second case's
        // conversion.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT LIST(DISTINCT TP_SELECIONADO) FROM ORV_CLIENTES WHERE TP_SITUACAO = 'A'"))
                      .toString(),
                  k.muda ? QStringLiteral("N") : QStringLiteral("S"));
    }
}
