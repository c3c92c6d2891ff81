// A remittance run killed (SIGKILL) while it writes, on an embedded database
// whose engine dies with the process: afterwards gfix's full validation finds
// no fault, and the database holds each run wholly or not at all (the number,
// the ORV_REMESSAS row and the marks of every title together).
//
// The parent test fills a database and starts this same test program as a
// child (RemessaInterrompida.Filho, with ORVANEL_MORTE_BANCO naming the file)
// that runs the remittance over and over, and kills it in the middle of a run.
// The temporary copy a killed run left beside the file is gone after the next
// child's first run.
#include "Relogio.h"
#include "SchemaBuilder.h"
#include "billing/frmCobrancaRemessa.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "support/Interrupcao.h"
#include "support/TestDatabase.h"
#include "ui/DBDateEdit.h"
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>

namespace {
constexpr int Titulos = 3000;

void preencher(Connection &c)
{
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                       "VALUES (10, 'BANCO ITAU', 'A', 'A', 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                       "TP_SITUACAO, TX_TITULAR, TX_CNPJ, CD_AGENCIA, CD_CONTA, CD_CONTA_DV, CD_COBRANCA, NR_REMESSA) "
                       "VALUES (4, 'ITAU', 10, '341', 'A', 'Empresa Teste Ltda', '12.345.678/0001-95', '1234', "
                       "'12345', '6', '341-109', 0)"));
    ASSERT_TRUE(c.exec(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
        "VALUES (1000 + :I, 'CLIENTE ' || :I, 'A', 'A', 'A'); "
        "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_CLIENTE, TP_SITUACAO, TX_CPF, TX_COB_ENDERECO, "
        "NR_COB_NUMERO, TX_COB_BAIRRO, TX_COB_CIDADE, TX_COB_ESTADO, TX_COB_CEP) VALUES (:I, 'Cliente ' || :I, "
        "1000 + :I, 'F', 'A', '123.456.789-09', 'Rua Um', '12', 'Centro', 'São Paulo', 'SP', '01310-100'); "
        "I = I + 1; END END"));
    ASSERT_TRUE(c.exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, ID_CONTA_CREDITO, "
        "ID_CONTA_DEBITO, VL_DOCUMENTO, DT_VENCIMENTO) VALUES (:I, 100000 + :I, 'A', 'R', 10, 1001 + MOD(:I, 20), "
        "100 + :I / 100.0, DATE '2025-08-20'); I = I + 1; END END").arg(Titulos)));
}

}

// The child: the remittance of every open title of the account, again and
// again; "EXECUCAO <n>" after each committed run.
TEST(RemessaInterrompida, Filho)
{
    const QString caminho = qEnvironmentVariable("ORVANEL_MORTE_BANCO");
    if (caminho.isEmpty()) GTEST_SKIP() << "run by RemessaInterrompida.MetadeDeUmaExecucao";
    Connection conn;
    ASSERT_TRUE(conn.open(caminho));
    TdtmOrvanel orvanel(conn, [] { return 1; });
    auto *janela = new TfrmCobrancaRemessa;
    janela->edtDataInicial->setDate(QDate());
    janela->edtDataFinal->setDate(QDate());
    janela->chkReenviar->setChecked(true);
    const QString pasta = qEnvironmentVariable("ORVANEL_MORTE_PASTA");
    std::printf("INICIO\n");
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        ASSERT_TRUE(janela->GerarRemessa(QDir(pasta).filePath(QStringLiteral("remessa.rem"))));
        std::printf("EXECUCAO %d\n", n);
        std::fflush(stdout);
    }
}

TEST(RemessaInterrompida, MetadeDeUmaExecucao)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    preencher(db.connection());
    db.connection().close();
    // below CTest's timeout even on a loaded machine
    PrazoInterrupcao prazo;
    int feitas = 0; // runs committed by the children so far
    QTemporaryDir pasta;
    const auto copiasTemporarias = [&pasta] {
        return QDir(pasta.path()).entryList({QStringLiteral("remessa.rem.tmp*")}, QDir::Files);
    };

    // killed at a different moment of a run each time
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("ORVANEL_MORTE_BANCO"), db.path());
        ambiente.insert(QStringLiteral("ORVANEL_MORTE_PASTA"), pasta.path());
        const FilhoInterrompido filho = interromperFilho(QStringLiteral("RemessaInterrompida.Filho"), ambiente);
        ASSERT_TRUE(filho.ok) << filho.relato();
        // at most the copy of the run this child was killed in
        EXPECT_LE(copiasTemporarias().size(), 1) << copiasTemporarias().join(u' ').toStdString();

        QString relatorio;
        EXPECT_TRUE(validarBanco(db.path(), &relatorio)) << relatorio.toStdString();

        PrazoInterrupcao::passo("opening the database the killed child left");
        Connection c;
        ASSERT_TRUE(c.open(db.path()));
        const int numero = c.scalar("SELECT NR_REMESSA FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 4").toInt();
        const int remessas = c.scalar("SELECT COUNT(*) FROM ORV_REMESSAS WHERE ID_CONTABANCARIA = 4").toInt();
        const int ultima = c.scalar("SELECT MAX(ID_REMESSA) FROM ORV_REMESSAS WHERE ID_CONTABANCARIA = 4").toInt();
        // the runs of this child it reported are there, and at most the one it was killed in
        EXPECT_GE(numero, feitas + filho.execucoes);
        EXPECT_LE(numero, feitas + filho.execucoes + 1);
        feitas = numero;
        EXPECT_EQ(remessas, numero);
        // every title carries the last run's mark: none of a run that was cut off
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_REMESSA = ?", {ultima}).toInt(), Titulos);
        c.close();
    }
}
