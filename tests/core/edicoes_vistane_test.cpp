// The work-orders data module as this program uses it: the current client's
// equipment, a detail of the financial module's clients.
#include "ModulosEdicaoTeste.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/Plano.h"
#include "db/SingleRow.h"
#include "dtmOrvanel.h"
#include "dtmVistane.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <set>

namespace {
// The fixed clock the fixture is built with; the update stamp, the default emission dates and the
// receivable dates checked below are all compared against it, so changing it moves those
// expectations.
const QDateTime AgoraVistane(QDate(2024, 5, 10), QTime(9, 5, 59));
}

class VistaneTest : public ModulosEdicaoTeste {
protected:
    // The 9 passed with the clock is the value the stamp check expects to find in ID_USUARIO, so
    // the two must change together.
    VistaneTest() : ModulosEdicaoTeste(AgoraVistane, 9) {}
};

TEST_F(VistaneTest, TheClientsEquipmentFollowsTheClientAndTakesKeysAndStamps)
{
    ASSERT_TRUE(m.vistane);
    // Seeds the equipment counter at 40, so the first equipment appended draws key 41, which is
    // what the later key and stamp queries look for.
    ASSERT_TRUE(c->exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('VSN_EQUIPAMENTOS', 40)"));
    DataSet &cli = m.orvanel->tblClientes;
    DataSet &eq = m.vistane->tblClientesEquipamentos;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(eq.open());

    // a client still being inserted is saved first, so the row takes its key
    ASSERT_TRUE(cli.append());
    cli["TX_NOME"].setAsString("Oficina Central");
    // Appending the detail while the client is still in insert mode is what saves the client
    // first; the count on ORV_CLIENTES proves the row exists before cli.post() runs, and the
    // equipment then copies that client's key.
    ASSERT_TRUE(eq.append());
    const QVariant cliente = cli["ID_CLIENTE"].value();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {cliente}).toInt(), 1);
    EXPECT_EQ(eq["ID_EQUIPAMENTO"].asInteger(), 41);
    EXPECT_EQ(eq["ID_CLIENTE"].value(), cliente);
    eq["TX_DESCRICAO"].setAsString("Compressor");
    eq["CD_SERIE"].setAsString("CX-1");
    eq["DT_COMPRA"].setAsDate(QDate(2024, 1, 2));
    // The equipment is posted before the client's own post, which only works because the client
    // row was already written by the append above.
    ASSERT_TRUE(eq.post());
    ASSERT_TRUE(cli.post());
    // Neither ID_USUARIO nor DT_ATUALIZACAO was set by the test; both come from the fixture's user
    // and clock when the row is saved.
    EXPECT_EQ(scalar("SELECT ID_USUARIO FROM VSN_EQUIPAMENTOS WHERE ID_EQUIPAMENTO = 41").toInt(), 9);
    EXPECT_EQ(scalar("SELECT DT_ATUALIZACAO FROM VSN_EQUIPAMENTOS WHERE ID_EQUIPAMENTO = 41").toDateTime(), AgoraVistane);

    // another client shows none of it
    ASSERT_TRUE(cli.append());
    cli["TX_NOME"].setAsString("Outra");
    ASSERT_TRUE(cli.post());
    // After its post the new client is the current row, so the equipment detail, filtered by that
    // client's key, is empty; locating the first client brings its one row back.
    EXPECT_EQ(eq.recordCount(), 0);
    ASSERT_TRUE(cli.locate("ID_CLIENTE", cliente));
    EXPECT_EQ(eq.recordCount(), 1);
    EXPECT_EQ(eq["TX_DESCRICAO"].asString(), QStringLiteral("Compressor"));
}

// ---- work orders, invoices and the start-up numbering ---------------------------------

TEST_F(VistaneTest, StartUpNumberingTakesTheHighestNumericCodeAndLeavesExistingRows)
{
    // the start of the fixture found empty tables: the three rows start at zero
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO || TP_AUTOMATICO || TX_DESCRICAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'VSN_ORDENS'")
                  .toString(),
              QStringLiteral("00000SOrdens de Serviço"));
    // The fixture start also created the numbering rows for estimates and invoices and the single
    // configuration row with key 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SIS_NUMERACAO WHERE TX_TABELA IN ('VSN_ORCAMENTOS', 'VSN_NOTAS')").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VSN_CONFIGURACAO WHERE ID_CONFIGURACAO = 1").toInt(), 1);

    // a database whose last work order is 00157: "99" and "OS-7" sort after it
    // as text, yet the numbering continues from the highest number
    for (const char *codigo : {"00012", "00157", "99", "OS-7"})
        ASSERT_TRUE(c->exec("INSERT INTO VSN_ORDENS (ID_ORDEMSERVICO, CD_ORDEMSERVICO) "
                            "VALUES ((SELECT COALESCE(MAX(ID_ORDEMSERVICO), 100) + 1 FROM VSN_ORDENS), ?)",
                            {QString::fromLatin1(codigo)}));
    // An invoice whose code is not a number; the invoice numbering rebuilt below still starts at
    // 00000, so such codes add nothing to the highest number.
    ASSERT_TRUE(c->exec("INSERT INTO VSN_NOTAS (ID_NOTA, CD_NOTA) VALUES (900, 'NF-A')"));
    // Removing these numbering rows makes the start-up rebuild them from the table data.
    ASSERT_TRUE(c->exec("DELETE FROM SIS_NUMERACAO WHERE TX_TABELA IN ('VSN_ORDENS', 'VSN_NOTAS')"));
    // This row is left in place with a changed value; it still reads 00040 afterwards, so existing
    // numbering rows are kept, not recomputed.
    ASSERT_TRUE(c->exec("UPDATE SIS_NUMERACAO SET CD_NUMERACAO = '00040' WHERE TX_TABELA = 'VSN_ORCAMENTOS'"));
    // A receivable with type SNF, which the start-up rewrites to VSN.
    ASSERT_TRUE(c->exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_LANCAMENTO) VALUES (5, 'SNF')"));

    // Running the start-up again on the same module applies it to the prepared tables. Of the
    // codes 00012, 00157, 99 and OS-7, OS-7 is not a number and 99 is below 157, so the work-order
    // numbering becomes 00157, with 'S' kept as the automatic flag.
    m.vistane->DataModuleCreate();
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO || TP_AUTOMATICO FROM SIS_NUMERACAO WHERE TX_TABELA = 'VSN_ORDENS'").toString(),
              QStringLiteral("00157S"));
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'VSN_NOTAS'").toString(), QStringLiteral("00000"));
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'VSN_ORCAMENTOS'").toString(),
              QStringLiteral("00040"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VSN_CONFIGURACAO").toInt(), 1);
    EXPECT_EQ(scalar("SELECT TP_LANCAMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 5").toString(), QStringLiteral("VSN"));

    // the next work order continues after 00157
    DataSet &os = m.vistane->tblOrdens;
    ASSERT_TRUE(os.open());
    ASSERT_TRUE(os.append());
    // Defaults set on append: status A, the emission date of the fixed clock, and the services
    // status text derived from A.
    EXPECT_EQ(os["TP_SITUACAO"].asString(), QStringLiteral("A"));
    EXPECT_EQ(os["DT_EMISSAO"].asDate(), AgoraVistane.date());
    EXPECT_EQ(os["TX_SITUACAO_SERVICOS"].asString(), QStringLiteral("Aguardando"));
    ASSERT_TRUE(os.post());
    // The code is drawn at post time, not at append: 00157 plus one gives 00158, padded to five
    // digits, and UltimoNumero reports that same drawn code.
    EXPECT_EQ(os["CD_ORDEMSERVICO"].asString(), QStringLiteral("00158"));
    EXPECT_EQ(m.vistane->UltimoNumero(), QStringLiteral("00158"));
}

// The work orders name their clients with their own rows, not through the
// clients' list; a client set in an edit brings its name, and a client
// another user set or renamed shows when the order is read again, alone or
// with the list.
TEST_F(VistaneTest, WorkOrdersNameTheirClientsWithTheirOwnRows)
{
    ASSERT_TRUE(c->exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (1, 'Oficina Central')"));
    ASSERT_TRUE(c->exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (2, 'Auto Pecas Sul')"));
    // Only order 1 has a client; orders 2 and 3 keep a null ID_CLIENTE.
    const std::pair<int, QVariant> ordens[] = {{1, 1}, {2, QVariant()}, {3, QVariant()}};
    for (const auto &[id, cliente] : ordens)
        ASSERT_TRUE(c->exec("INSERT INTO VSN_ORDENS (ID_ORDEMSERVICO, CD_ORDEMSERVICO, ID_CLIENTE) VALUES (?, ?, ?)",
                            {id, QStringLiteral("0000%1").arg(id), cliente}));
    DataSet &os = m.vistane->tblOrdens;
    ASSERT_TRUE(os.open());
    QStringList nomes;
    for (os.first(); !os.eof(); os.next()) nomes << os["TX_CLIENTE"].asString();
    // Orders without a client read an empty name, and the client list stays closed, so the name
    // comes from the orders' own query.
    EXPECT_EQ(nomes, QStringList({"Oficina Central", "", ""}));
    EXPECT_FALSE(m.orvanel->tblClientes.isActive());

    ASSERT_TRUE(os.locate("ID_ORDEMSERVICO", 3));
    ASSERT_TRUE(os.edit());
    // Setting the client during an edit fills TX_CLIENTE at once, before any post.
    os["ID_CLIENTE"].setAsInteger(2);
    EXPECT_EQ(os["TX_CLIENTE"].asString(), QStringLiteral("Auto Pecas Sul"));
    ASSERT_TRUE(os.post());
    EXPECT_EQ(scalar("SELECT ID_CLIENTE FROM VSN_ORDENS WHERE ID_ORDEMSERVICO = 3").toInt(), 2);

    // A second connection from the test database makes changes the open dataset has not read.
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    ASSERT_TRUE(os.locate("ID_ORDEMSERVICO", 1));
    ASSERT_TRUE(outro->exec("UPDATE VSN_ORDENS SET ID_CLIENTE = 2 WHERE ID_ORDEMSERVICO = 1"));
    ASSERT_TRUE(outro->exec("UPDATE ORV_CLIENTES SET TX_NOME = 'Auto Pecas Sul Ltda' WHERE ID_CLIENTE = 2"));
    // refreshRecord rereads only the current order, picking up both its new client and that
    // client's new name.
    ASSERT_TRUE(os.refreshRecord());
    EXPECT_EQ(os["TX_CLIENTE"].asString(), QStringLiteral("Auto Pecas Sul Ltda"));
    ASSERT_TRUE(outro->exec("UPDATE ORV_CLIENTES SET TX_NOME = 'Oficina Norte' WHERE ID_CLIENTE = 2"));
    // A full refresh: orders 1 and 3 now both point at client 2 and show its latest name, while
    // order 2 stays empty.
    ASSERT_TRUE(os.refresh());
    nomes.clear();
    for (os.first(); !os.eof(); os.next()) nomes << os["TX_CLIENTE"].asString();
    EXPECT_EQ(nomes, QStringList({"Oficina Norte", "", "Oficina Norte"}));
    // the name through the client's key; the order read again through its own
    EXPECT_TRUE(Plano::de(*c, os.sql()).contains(QLatin1String("N1 INDEX (PK_ORV_CLIENTES)")));
    // SingleRow::sql narrows the orders' query to one row by the update table's key fields; its
    // plan must use PK_VSN_ORDENS and show no NATURAL step, so rereading one order never walks the
    // whole table. The plan is printed on failure.
    const QString umaLinha = Plano::de(*c, SingleRow::sql(os.sql(), os.updateTable(), os.keyFields()));
    EXPECT_TRUE(umaLinha.contains(QLatin1String("T INDEX (PK_VSN_ORDENS)"))) << umaLinha.toStdString();
    EXPECT_FALSE(umaLinha.contains(QLatin1String("NATURAL"))) << umaLinha.toStdString();
}

TEST_F(VistaneTest, StatusTextsOfTheWorkOrder)
{
    DataSet &os = m.vistane->tblOrdens;
    ASSERT_TRUE(os.open());
    ASSERT_TRUE(os.append());
    // Each status letter with its expected text; Z stands for an unknown letter and must give an
    // empty text.
    const std::pair<const char *, const char *> casos[] = {
        {"A", "Aguardando"}, {"X", "Cancelado"}, {"T", "Faturado Total"}, {"P", "Faturado Parcial"}, {"Z", ""}};
    for (const auto &[letra, texto] : casos) {
        os["TP_SITUACAO_PRODUTOS"].setAsString(QString::fromLatin1(letra));
        os["TP_SITUACAO_SERVICOS"].setAsString(QString::fromLatin1(letra));
        // Each case is posted, then the same row is reopened for edit so the next letter goes into
        // it; the cancel after the loop drops the last open edit.
        ASSERT_TRUE(os.post());
        EXPECT_EQ(os["TX_SITUACAO_PRODUTOS"].asString(), QString::fromUtf8(texto)) << letra;
        EXPECT_EQ(os["TX_SITUACAO_SERVICOS"].asString(), QString::fromUtf8(texto)) << letra;
        ASSERT_TRUE(os.edit());
    }
    os.cancel();
}

TEST_F(VistaneTest, InvoiceKeysFollowTheOrdersAndEachSeriesHasItsNumbering)
{
    DataSet &os = m.vistane->tblOrdens;
    DataSet &nf = m.vistane->tblNotas;
    DataSet &series = m.vistane->tblSeries;
    ASSERT_TRUE(os.open());
    ASSERT_TRUE(nf.open());
    ASSERT_TRUE(series.open());
    for (const char *cd : {"A", "B"}) {
        ASSERT_TRUE(series.append());
        series["CD_SERIE"].setAsString(QString::fromLatin1(cd));
        ASSERT_TRUE(series.post());
    }
    ASSERT_TRUE(series.locate("CD_SERIE", QStringLiteral("B")));
    // Series B is the second series appended, so it gets key 2 and the default status A.
    ASSERT_EQ(series["ID_SERIE"].asInteger(), 2);
    EXPECT_EQ(series["TP_SITUACAO"].asString(), QStringLiteral("A"));

    ASSERT_TRUE(os.append());
    ASSERT_TRUE(os.post());
    const int ordem = os["ID_ORDEMSERVICO"].asInteger();

    // the invoice right after the order takes the next key of the same counter
    ASSERT_TRUE(c->exec("INSERT INTO SIS_NUMERACAO (TX_TABELA, CD_NUMERACAO, TP_AUTOMATICO) VALUES ('VSN_NOTAS_002', '00030', 'S')"));
    ASSERT_TRUE(nf.append());
    // The invoice key is the order's key plus one, so orders and invoices draw from one key
    // counter.
    EXPECT_EQ(nf["ID_NOTA"].asInteger(), ordem + 1);
    // The new invoice takes series 2, the series row left current by the locate above, and a
    // default INSS base of 100.
    EXPECT_EQ(nf["ID_SERIE"].asInteger(), 2);
    EXPECT_EQ(nf["PR_INSS_BASE"].asFloat(), 100.0);
    EXPECT_EQ(nf["TP_SITUACAO"].asString(), QStringLiteral("A"));
    ASSERT_TRUE(nf.post());
    // The code comes from the series' own row, 00030 plus one, while the general invoice numbering
    // stays at 00000.
    EXPECT_EQ(nf["CD_NOTA"].asString(), QStringLiteral("00031"));
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'VSN_NOTAS_002'").toString(),
              QStringLiteral("00031"));
    EXPECT_EQ(scalar("SELECT CD_NUMERACAO FROM SIS_NUMERACAO WHERE TX_TABELA = 'VSN_NOTAS'").toString(),
              QStringLiteral("00000"));
    // a later post of the same invoice draws nothing
    ASSERT_TRUE(nf.edit());
    ASSERT_TRUE(nf.post());
    EXPECT_EQ(nf["CD_NOTA"].asString(), QStringLiteral("00031"));
}

TEST_F(VistaneTest, ReceivablesTakeTheDocumentsOwnClientAndStayInTheirView)
{
    // two clients with their chart rows; the client list stands on the other one
    for (int conta : {501, 300})
        ASSERT_TRUE(c->exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (?, 'Conta', 'A')",
                            {conta}));
    ASSERT_TRUE(c->exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Dono', 501)"));
    ASSERT_TRUE(c->exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (2, 'Outro', 502)"));
    ASSERT_TRUE(m.orvanel->tblClientes.open());
    ASSERT_TRUE(m.orvanel->tblClientes.locate("ID_CLIENTE", 2));

    DataSet &os = m.vistane->tblOrdens;
    DataSet &rec = m.vistane->tblOrdensRecebimentos;
    ASSERT_TRUE(os.open());
    ASSERT_TRUE(rec.open());
    ASSERT_TRUE(os.append());
    os["ID_CLIENTE"].setAsInteger(1);
    os["DT_TERMINO"].setAsDate(QDate(2024, 5, 8));
    // the order still being inserted is saved first
    ASSERT_TRUE(rec.append());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VSN_ORDENS").toInt(), 1);
    EXPECT_EQ(rec["ID_LANCAMENTO"].value(), os["ID_ORDEMSERVICO"].value());
    rec["VL_DOCUMENTO"].setAsFloat(80);
    ASSERT_TRUE(rec.post());
    ASSERT_TRUE(os.post());
    const QVariant id = rec["ID_RECEBIMENTO"].value();
    // Read together, the expected text is the receivable's origin SOS, type R, status A, the debit
    // account 501 from client 1's chart row, and a description built from the order code 00001.
    EXPECT_EQ(scalar("SELECT TP_LANCAMENTO || TP_RECEBIMENTO || TP_SITUACAO || ID_CONTA_DEBITO || ' ' || TX_DESCRICAO "
                     "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?",
                     {id})
                  .toString(),
              QStringLiteral("SOSRA501 Ordem de Serviço nº 00001"));
    // The receivable's emission date is the order's end date, not the clock's date.
    EXPECT_EQ(scalar("SELECT DT_EMISSAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toDate(), QDate(2024, 5, 8));
    // After a refresh the receivable still shows, so the detail's filter matches the origin it was
    // written with.
    ASSERT_TRUE(rec.refresh());
    EXPECT_EQ(rec.recordCount(), 1);

    // an invoice's receivable takes everything from the invoice when added
    DataSet &nf = m.vistane->tblNotas;
    DataSet &nrec = m.vistane->tblNotasRecebimentos;
    ASSERT_TRUE(nf.open());
    ASSERT_TRUE(nrec.open());
    ASSERT_TRUE(nf.append());
    nf["ID_CLIENTE"].setAsInteger(1);
    nf["ID_FORMARECEBIMENTO"].setAsInteger(7);
    nf["ID_CONTA_RECEITA"].setAsInteger(300);
    ASSERT_TRUE(nf.post());
    // Every value the test checks here is copied from the invoice when the receivable is appended:
    // the client's account 501, revenue account 300, form 7 on both sides, the clock's date and
    // the invoice code as description.
    ASSERT_TRUE(nrec.append());
    EXPECT_EQ(nrec["ID_CONTA_DEBITO"].asInteger(), 501);
    EXPECT_EQ(nrec["ID_CONTA_RECEITA"].asInteger(), 300);
    EXPECT_EQ(nrec["ID_FORMA_DEBITO"].asInteger(), 7);
    EXPECT_EQ(nrec["ID_FORMA_CREDITO"].asInteger(), 7);
    EXPECT_EQ(nrec["DT_EMISSAO"].asDate(), AgoraVistane.date());
    EXPECT_EQ(nrec["TX_DESCRICAO"].asString(), nf["CD_NOTA"].asString());
    ASSERT_TRUE(nrec.post());
    EXPECT_EQ(nrec.recordCount(), 1);
}

TEST_F(VistaneTest, EquipmentAddedFromAClientListsOnlyThatClientsRows)
{
    ASSERT_TRUE(c->exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (1, 'Um')"));
    ASSERT_TRUE(c->exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME) VALUES (2, 'Dois')"));
    // Equipment 90 belongs to client 2 and must not show while client 1 is current.
    ASSERT_TRUE(c->exec("INSERT INTO VSN_EQUIPAMENTOS (ID_EQUIPAMENTO, ID_CLIENTE, TX_DESCRICAO) VALUES (90, 2, 'Do outro')"));
    DataSet &cli = m.orvanel->tblClientes;
    DataSet &eq = m.vistane->tblClientesEquipamentos;
    ASSERT_TRUE(cli.open());
    ASSERT_TRUE(eq.open());
    ASSERT_TRUE(cli.locate("ID_CLIENTE", 1));
    EXPECT_EQ(eq.recordCount(), 0);
    for (const char *d : {"Torno", "Fresa"}) {
        // No client is set on these rows; each takes the key of the client current in the list.
        ASSERT_TRUE(eq.append());
        eq["TX_DESCRICAO"].setAsString(QString::fromLatin1(d));
        ASSERT_TRUE(eq.post());
    }
    ASSERT_TRUE(eq.refresh());
    ASSERT_EQ(eq.recordCount(), 2);
    for (eq.first(); !eq.eof(); eq.next()) EXPECT_EQ(eq["ID_CLIENTE"].asInteger(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VSN_EQUIPAMENTOS WHERE ID_CLIENTE = 1").toInt(), 2);

    // vehicles describe themselves by plate and model
    DataSet &v = m.vistane->tblVeiculos;
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.append());
    v["TX_PLACA"].setAsString(QStringLiteral("ABC1D23"));
    v["TX_MODELO"].setAsString(QStringLiteral("Furgão"));
    ASSERT_TRUE(v.post());
    // The vehicle description is built from the plate and the model, joined by " / ".
    EXPECT_EQ(v["TX_DESCRICAO"].asString(), QStringLiteral("ABC1D23 / Furgão"));
}

// The first work order and the first contract share key 1; their
// receivables carry their own origins, so neither lists the other's.  A
// work order's row written with the contracts' origin moves to its own at
// start-up, and a contract's row stays.
TEST_F(VistaneTest, WorkOrdersAndContractsListOnlyTheirOwnReceivables)
{
    ASSERT_TRUE(c->exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (501, 'Conta', 'A')"));
    ASSERT_TRUE(c->exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (1, 'Dono', 501)"));
    DataSet &os = m.vistane->tblOrdens;
    DataSet &osRec = m.vistane->tblOrdensRecebimentos;
    DataSet &ct = m.vistane->tblContratos;
    DataSet &ctRec = m.vistane->tblContratosRecebimentos;
    for (DataSet *d : {&os, &osRec, &ct, &ctRec}) ASSERT_TRUE(d->open());
    ASSERT_TRUE(os.append());
    os["ID_CLIENTE"].setAsInteger(1);
    ASSERT_TRUE(os.post());
    ASSERT_TRUE(osRec.append());
    osRec["VL_DOCUMENTO"].setAsFloat(80);
    ASSERT_TRUE(osRec.post());
    ASSERT_TRUE(ct.append());
    ct["ID_CLIENTE"].setAsInteger(1);
    ASSERT_TRUE(ct.post());
    // This assert fixes the overlap the test depends on: the first contract and the first work
    // order share a key, so only the origin separates their receivables.
    ASSERT_EQ(ct["ID_CONTRATO"].asInteger(), os["ID_ORDEMSERVICO"].asInteger());
    for (double valor : {100.0, 100.0}) {
        ASSERT_TRUE(ctRec.append());
        ctRec["VL_DOCUMENTO"].setAsFloat(valor);
        ASSERT_TRUE(ctRec.post());
    }
    // a work order's row of the older origin, as an earlier version wrote it
    ASSERT_TRUE(c->exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_LANCAMENTO, TP_LANCAMENTO, TP_RECEBIMENTO, "
                        "VL_DOCUMENTO, TX_DESCRICAO) VALUES (9000, ?, 'VSN', 'R', 70, 'Ordem de Serviço nº 00001')",
                        {os["ID_ORDEMSERVICO"].value()}));
    // Refreshes the dataset and collects every VL_DOCUMENTO into a multiset, which keeps
    // duplicates such as the contract's two 100s.
    const auto valores = [](DataSet &d) {
        std::multiset<double> r;
        EXPECT_TRUE(d.refresh());
        for (d.first(); !d.eof(); d.next()) r.insert(d["VL_DOCUMENTO"].asFloat());
        return r;
    };
    // Before the start-up the order lists only its own 80; row 9000 is hidden by its origin.
    EXPECT_EQ(valores(osRec), (std::multiset<double>{80}));

    // After the start-up row 9000 shows under the order. The counts confirm two SOS rows (80 and
    // 70) and two VSN rows (the contract's 100s).
    m.vistane->DataModuleCreate();
    EXPECT_EQ(valores(osRec), (std::multiset<double>{70, 80}));
    EXPECT_EQ(valores(ctRec), (std::multiset<double>{100, 100}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'SOS'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'VSN'").toInt(), 2);
    // a second start moves nothing more
    m.vistane->DataModuleCreate();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'VSN'").toInt(), 2);
}
