// Importar Recibos: a second Firebird database made by the test with the two
// tables the window reads, the receipts of a period (the last day's with a
// time of day), the settled receivables they become on the mapped accounts,
// a second run that imports nothing twice, the receipts left out (unmapped
// cashier, no client, a number that is not a number, an amount the receivable
// may not hold), the cash map and preference files, a name that does not
// open, and the menu item.
#include "support/Recomeco.h"
#include "core/PrincipalTeste.h"
#include "billing/frmImportarCobranca.h"
#include "frmOrvanel.h"
#include "relPadrao.h"
#include "ui/DBLookupCombo.h"
#include "db/Query.h"
#include "ui/StatusBar.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

QDateTime dia(int d, int m = 3, int h = 0, int min = 0) { return QDateTime(QDate(2025, m, d), QTime(h, min)); }

struct Recibo {
    int id;
    const char *numero, *nome, *cpf, *cnpj;
    int caixa;
    QDateTime impressao;
    double corrigido, juros = 0, multa = 0, descontos = 0, encargos = 0;
    const char *cancelado = "N";
};

} // namespace

class ImportarCobranca : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2025, 4, 2), QTime(10, 0)); });
        criarOrigem();
        if (HasFatalFailure()) return;
        escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n[Integracao]\r\nDir=") + origem
                    + QStringLiteral("\r\n"));

        Connection &c = db.connection();
        const struct {
            int id;
            const char *titulo, *grupo, *corrente;
        } contas[] = {{10, "CAIXA LOJA", "A", "S"}, {11, "BANCO DO BRASIL", "A", "S"}, {20, "RECEITA DE COBRANCA", "R", "N"},
                      {40, "MARIA SOUZA", "A", "N"}, {41, "COMERCIO AVILA", "A", "N"}};
        for (const auto &k : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {k.id, QString::fromLatin1(k.titulo), QString::number(k.id), QString::fromLatin1(k.grupo),
                                QString::fromLatin1(k.corrente)}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_SITUACAO, TX_CPF) "
                           "VALUES (1, 'Maria Souza', 40, 'A', '123.456.789-09')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_SITUACAO, TX_CNPJ) "
                           "VALUES (2, 'Comércio Ávila', 41, 'A', '11.222.333/0001-81')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (5, 'COBRANCA', 'A')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO) VALUES (3, 'DINHEIRO')"));
    }
    void TearDown() override
    {
        delete janela.data();
        PrincipalTeste::TearDown();
    }

    // The collection application's database: its users and receipts.
    void criarOrigem()
    {
        origem = pastaOrigem.filePath(QStringLiteral("cobranca.fdb"));
        QString erro;
        ASSERT_TRUE(Connection::createDatabase(origem, QStringLiteral("SYSDBA"), QString(), &erro)) << erro.toStdString();
        Connection o;
        ASSERT_TRUE(o.open(origem));
        ASSERT_TRUE(o.execDirect(QStringLiteral(
            "CREATE TABLE SYS_USUARIOS (ID_USUARIO INTEGER NOT NULL PRIMARY KEY, TX_NOME VARCHAR(60), TX_SENHA VARCHAR(20))")));
        ASSERT_TRUE(o.execDirect(QStringLiteral(
            "CREATE TABLE SYS_RECIBOS (ID_RECIBO INTEGER NOT NULL PRIMARY KEY, NR_RECIBO VARCHAR(20), TX_NOME VARCHAR(255), "
            "TX_CPF VARCHAR(14), TX_CNPJ VARCHAR(18), ID_DEVEDOR INTEGER, VL_TOTAL DOUBLE PRECISION, "
            "VL_PRINCIPAL DOUBLE PRECISION, VL_JUROS DOUBLE PRECISION, VL_MULTA DOUBLE PRECISION, "
            "VL_ENCARGOS DOUBLE PRECISION, VL_DESCONTOS DOUBLE PRECISION, VL_CORRIGIDO DOUBLE PRECISION, "
            "TX_CREDOR VARCHAR(200), TX_NOMETITULOS VARCHAR(255), TX_VENCIMENTOS VARCHAR(255), TP_RECEBIMENTO VARCHAR(2), "
            "NR_CHEQUE VARCHAR(20), ID_BANCO INTEGER, TX_PRACA VARCHAR(200), ID_USUARIO INTEGER, DT_IMPRESSAO TIMESTAMP, "
            "TX_CAMINHO VARCHAR(255), TP_CANCELADO CHAR(1))")));
        ASSERT_TRUE(o.exec(QStringLiteral("INSERT INTO SYS_USUARIOS (ID_USUARIO, TX_NOME) VALUES (1, 'CAIXA JOAO')")));
        ASSERT_TRUE(o.exec(QStringLiteral("INSERT INTO SYS_USUARIOS (ID_USUARIO, TX_NOME) VALUES (2, 'CAIXA PEDRO')")));
        const Recibo recibos[] = {
            {1, "42", "Maria Souza", "123.456.789-09", nullptr, 1, dia(10, 3, 9), 150, 2.5, 3, 0.5, 1.25},
            {2, "43", "Comércio Ávila", nullptr, "11222333000181", 1, dia(31, 3, 18, 45), 80},
            {3, "44", "Maria Souza", "12345678909", nullptr, 2, dia(12), 30},
            {4, "4A5", "Maria Souza", "123.456.789-09", nullptr, 1, dia(13), 40},
            {5, "46", "Sem Documento", nullptr, nullptr, 1, dia(14), 50},
            {6, "47", "Cancelado", "123.456.789-09", nullptr, 1, dia(15), 60, 0, 0, 0, 0, "S"},
            {7, "48", "Depois do Período", "123.456.789-09", nullptr, 1, dia(1, 4), 70},
            {8, "49", "Antes do Período", "123.456.789-09", nullptr, 1, dia(28, 2, 23, 59), 70},
        };
        for (const Recibo &r : recibos)
            ASSERT_TRUE(o.exec(QStringLiteral("INSERT INTO SYS_RECIBOS (ID_RECIBO, NR_RECIBO, TX_NOME, TX_CPF, TX_CNPJ, ID_USUARIO, "
                                              "DT_IMPRESSAO, VL_CORRIGIDO, VL_JUROS, VL_MULTA, VL_DESCONTOS, VL_ENCARGOS, "
                                              "NR_CHEQUE, TP_CANCELADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '000123', ?)"),
                               {r.id, QString::fromLatin1(r.numero), QString::fromUtf8(r.nome),
                                r.cpf ? QVariant(QString::fromLatin1(r.cpf)) : QVariant(),
                                r.cnpj ? QVariant(QString::fromLatin1(r.cnpj)) : QVariant(), r.caixa, r.impressao,
                                r.corrigido, r.juros, r.multa, r.descontos, r.encargos, QString::fromLatin1(r.cancelado)}));
        o.close();
    }

    TfrmImportarCobranca &abrir()
    {
        iniciarModulos();
        janela = new TfrmImportarCobranca;
        janela->edtDataInicial->setData(QDate(2025, 3, 1));
        janela->edtDataFinal->setData(QDate(2025, 3, 31));
        return *janela;
    }
    // Cashier 1 mapped to the till, the defaults chosen, the period listed.
    void padroesELista(TfrmImportarCobranca &j)
    {
        ASSERT_TRUE(j.GravarCaixa(1, 10));
        j.edtReceita->setValue(20);
        j.edtCentroCusto->setValue(5);
        j.edtFormaRecebimento->setValue(3);
        ASSERT_TRUE(j.btnVisualizarClick());
    }
    // The listed receipts: number, document, cashier, "Dest.".
    QStringList listados()
    {
        QStringList r;
        DataSet &t = janela->tblTitulos;
        for (t.first(); !t.eof(); t.next())
            r << QStringList{t[QStringLiteral("NR_RECIBO")].asString(), t[QStringLiteral("TX_DOCUMENTO")].asString(),
                             t[QStringLiteral("TX_USUARIO")].asString(), t[QStringLiteral("TP_CONCILIADO")].asString()}
                     .join(u'|');
        return r;
    }
    QString arquivoLocal(const char *nome) { return QDir(pasta.path()).filePath(QString::fromLatin1(nome)); }
    // The imported receivables, one line each.
    QStringList importados()
    {
        QStringList r;
        Query q(db.connection());
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT CD_RECIBO, CD_CREDITO, TX_DESCRICAO, TP_SITUACAO, TP_RECEBIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, VL_JUROS, "
            "VL_MULTA, VL_DESCONTO, VL_COMPLEMENTO, TX_CHEQUE, DT_RECEBIMENTO, DT_VENCIMENTO, DT_CREDITO, DT_EMISSAO, "
            "ID_CONTA_CREDITO, ID_CONTA_DEBITO, ID_CONTA_RECEITA, ID_CENTROCUSTO, ID_FORMA_CREDITO "
            "FROM ORV_RECEBIMENTOS ORDER BY CD_RECIBO")));
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QVariant v = q.value(i);
                l << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                                                         : v.toString());
            }
            r << l.join(u'|');
        }
        return r;
    }

    QTemporaryDir pastaOrigem;
    QString origem;
    QPointer<TfrmImportarCobranca> janela;
};

TEST_F(ImportarCobranca, ReceiptsOfThePeriodBecomeSettledReceivablesOnceEach)
{
    TfrmImportarCobranca &j = abrir();
    EXPECT_EQ(j.edtBanco->text(), origem);
    EXPECT_EQ(orvanel->ContextoEdicao, QStringLiteral("C"));
    ASSERT_TRUE(j.GravarCaixa(1, 10));
    j.edtReceita->setValue(20);
    j.edtCentroCusto->setValue(5);
    j.edtFormaRecebimento->setValue(3);

    ASSERT_TRUE(j.btnVisualizarClick());
    EXPECT_EQ(listados(), (QStringList{"42|123.456.789-09|CAIXA JOAO|S", "44|12345678909|CAIXA PEDRO|N",
                                       "4A5|123.456.789-09|CAIXA JOAO|S", "46|NÃO INFORMADO|CAIXA JOAO|S",
                                       "43|11222333000181|CAIXA JOAO|S"}));

    respostas.clear();
    j.btnProcessarClick();
    EXPECT_EQ(j.stbStatus->simpleText(), QStringLiteral("2 Recibos inseridos |  0 recibos atualizados"));
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Recibos não importados:\r"
                                         "Recibo 44 (Maria Souza): o caixa \"CAIXA PEDRO\" não tem caixa de destino.\r"
                                         "Recibo 4A5 (Maria Souza): o número do recibo não é um número inteiro.\r"
                                         "Recibo 46 (Sem Documento): o recibo não tem CPF/CNPJ para achar o cliente.")});
    // the amount received settles the title: the document is that amount less
    // interest and fine, plus the discount
    const QStringList esperados = {
        "00042|42|Maria Souza|B|R|145|150|2.5|3|0.5|1.25|000123|10/03/2025 09:00|10/03/2025 09:00|10/03/2025 09:00|"
        "10/03/2025 09:00|10|40|20|5|3",
        "00043|43|Comércio Ávila|B|R|80|80|0|0|0|0|000123|31/03/2025 18:45|31/03/2025 18:45|31/03/2025 18:45|"
        "31/03/2025 18:45|10|41|20|5|3",
    };
    EXPECT_EQ(importados(), esperados);

    // a second run over the same period updates the same rows
    ASSERT_TRUE(j.btnVisualizarClick());
    EXPECT_EQ(j.stbStatus->simpleText(), QString());
    respostas.clear();
    j.btnProcessarClick();
    EXPECT_EQ(j.stbStatus->simpleText(), QStringLiteral("0 Recibos inseridos |  2 recibos atualizados"));
    EXPECT_EQ(j.ProgressBar->value(), 5);
    EXPECT_EQ(importados(), esperados);

    // the shared receivables get their own selection back
    EXPECT_EQ(orvanel->tblRecebimentos.sql(),
              QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO"));
    EXPECT_TRUE(orvanel->tblRecebimentos.isActive());
}

TEST_F(ImportarCobranca, TheCashMapFileFollowsItsRowsAndTheListFollowsTheMap)
{
    TfrmImportarCobranca &j = abrir();
    ASSERT_TRUE(j.btnVisualizarClick());
    EXPECT_FALSE(QFile::exists(arquivoLocal("caixas.xml")));
    ASSERT_TRUE(j.GravarCaixa(2, 11));
    ASSERT_TRUE(j.GravarCaixa(1, 10));
    EXPECT_TRUE(QFile::exists(arquivoLocal("caixas.xml")));
    EXPECT_EQ(listados().value(1), QStringLiteral("44|12345678909|CAIXA PEDRO|S"));
    EXPECT_EQ(j.grdCaixas->rowCount(), 2);

    // a new window reads the map back
    delete janela.data();
    janela = new TfrmImportarCobranca;
    EXPECT_EQ(janela->DestinoDoCaixa(2).toInt(), 11);
    EXPECT_EQ(janela->DestinoDoCaixa(1).toInt(), 10);
    EXPECT_TRUE(janela->DestinoDoCaixa(3).isNull());

    ASSERT_TRUE(janela->ExcluirCaixa(2));
    EXPECT_TRUE(QFile::exists(arquivoLocal("caixas.xml")));
    ASSERT_TRUE(janela->ExcluirCaixa(1));
    EXPECT_FALSE(QFile::exists(arquivoLocal("caixas.xml")));
}

TEST_F(ImportarCobranca, ClosingSavesTheChosenDefaults)
{
    TfrmImportarCobranca &j = abrir();
    EXPECT_FALSE(QFile::exists(arquivoLocal("preferencia.xml")));
    j.edtReceita->setValue(20);
    j.edtFormaRecebimento->setValue(3);
    j.reject();
    EXPECT_TRUE(QFile::exists(arquivoLocal("preferencia.xml")));
    EXPECT_TRUE(orvanel->ContextoEdicao.isEmpty());
    EXPECT_FALSE(orvanel->tblRecebimentos.isActive());

    delete janela.data();
    janela = new TfrmImportarCobranca;
    EXPECT_EQ(janela->edtReceita->value().toInt(), 20);
    EXPECT_TRUE(janela->edtCentroCusto->value().isNull());
    EXPECT_EQ(janela->edtFormaRecebimento->value().toInt(), 3);
}

TEST_F(ImportarCobranca, ADatabaseNameThatDoesNotOpenLeavesTheWindowAsItWas)
{
    TfrmImportarCobranca &j = abrir();
    ASSERT_TRUE(j.btnVisualizarClick());
    j.edtBanco->setText(pastaOrigem.filePath(QStringLiteral("outro.fdb")));
    respostas.clear();
    EXPECT_FALSE(j.btnConectarClick());
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Falha ao conectar no banco de dados\rVerifique se o nome foi digitado corretamente")});
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    EXPECT_TRUE(j.tblTitulos.isActive());
    EXPECT_EQ(j.tblTitulos.recordCount(), 5);
}

TEST_F(ImportarCobranca, TheMenuItemOpensTheWindowOnTheDatabaseOfSistemaIni)
{
    iniciarModulos();
    TfrmOrvanel principal;
    principal.AposLogin();
    ASSERT_TRUE(principal.Item(QStringLiteral("mnuImportarCobranca"))->isVisible());
    bool aberta = false;
    naProximaModal<TfrmImportarCobranca>([&](TfrmImportarCobranca &j) {
        aberta = true;
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Importar Recibos"));
        EXPECT_EQ(j.edtBanco->text(), origem);
        EXPECT_EQ(j.tblUsuarios.recordCount(), 2);
        EXPECT_EQ(j.edtDataInicial->Data(), QDate(2025, 4, 2));
        EXPECT_EQ(j.edtDataFinal->Data(), QDate(2025, 4, 2));
        j.close();
    });
    principal.Item(QStringLiteral("mnuImportarCobranca"))->trigger();
    EXPECT_TRUE(aberta);
}

TEST_F(ImportarCobranca, TheCashMapPageChoosesByNameAndTitle)
{
    TfrmImportarCobranca &j = abrir();
    respostas.clear();
    j.btnGravarCaixa->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Escolha o caixa de origem e o caixa de destino.")});
    EXPECT_FALSE(QFile::exists(arquivoLocal("caixas.xml")));

    j.edtCaixaOrigem->setValue(2);
    j.edtCaixaDestino->setValue(11);
    EXPECT_EQ(j.edtCaixaOrigem->text(), QStringLiteral("CAIXA PEDRO"));
    j.btnGravarCaixa->click();
    ASSERT_EQ(j.grdCaixas->rowCount(), 1);
    EXPECT_EQ(j.grdCaixas->item(0, 0)->text(), QStringLiteral("CAIXA PEDRO"));
    EXPECT_EQ(j.grdCaixas->item(0, 1)->text(), QStringLiteral("BANCO DO BRASIL"));

    // the same cashier again changes its row
    j.edtCaixaDestino->setValue(10);
    j.btnGravarCaixa->click();
    ASSERT_EQ(j.grdCaixas->rowCount(), 1);
    EXPECT_EQ(j.grdCaixas->item(0, 1)->text(), QStringLiteral("CAIXA LOJA"));
    EXPECT_EQ(j.DestinoDoCaixa(2).toInt(), 10);

    j.grdCaixas->setCurrentCell(0, 0);
    j.btnExcluirCaixa->click();
    EXPECT_EQ(j.grdCaixas->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(arquivoLocal("caixas.xml")));
}

// The run is one unit: the keys of its new receivables reserved by one
// counter statement, every row in one transaction.  A receipt the database
// refuses undoes the whole run (its keys stay a gap); the next run imports
// them all with keys after the gap.
TEST_F(ImportarCobranca, ARefusedReceiptUndoesTheWholeRunAndLeavesAGapInTheCounter)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("CREATE TABLE TESTE_RECUSA (ID INTEGER)"));
    ASSERT_TRUE(c.exec("INSERT INTO TESTE_RECUSA (ID) VALUES (1)"));
    ASSERT_TRUE(c.exec("CREATE EXCEPTION E_RECUSA 'recibo recusado'"));
    ASSERT_TRUE(c.exec("CREATE TRIGGER TR_RECUSA FOR ORV_RECEBIMENTOS BEFORE INSERT AS BEGIN "
                       "IF (NEW.CD_RECIBO = '00043' AND EXISTS (SELECT 1 FROM TESTE_RECUSA)) THEN EXCEPTION E_RECUSA; END"));
    auto contador = [&] {
        return valor("SELECT COALESCE(MAX(ID_CODIGO), 0) FROM SIS_CODIGOS WHERE TX_TABELA = 'ORV_RECEBIMENTOS'").toInt();
    };
    TfrmImportarCobranca &j = abrir();
    padroesELista(j);
    if (HasFatalFailure()) return;
    const int antes = contador();

    respostas.clear();
    j.btnProcessarClick();
    EXPECT_EQ(j.stbStatus->simpleText(),
              QStringLiteral("Importação interrompida: 0 Recibos inseridos |  0 recibos atualizados"));
    EXPECT_GE(respostas.count(), 1); // the database's refusal is shown
    EXPECT_FALSE(c.inTransaction());
    EXPECT_TRUE(importados().isEmpty());
    EXPECT_EQ(contador(), antes + 5); // one block for the five listed receipts, left as a gap
    EXPECT_FALSE(orvanel->tblRecebimentos.controlsDisabled());

    // the refusal ended the program: it is started again on the same database
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DELETE FROM TESTE_RECUSA"));
    j.btnProcessarClick();
    EXPECT_EQ(j.stbStatus->simpleText(), QStringLiteral("2 Recibos inseridos |  0 recibos atualizados"));
    EXPECT_EQ(valor("SELECT LIST(ID_RECEBIMENTO, ',') FROM (SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS ORDER BY 1)")
                  .toString(),
              QStringLiteral("%1,%2").arg(antes + 6).arg(antes + 7));
    EXPECT_EQ(contador(), antes + 10);
}

// Two users import the same period at once.  Each receipt is looked up in the
// database inside the run's transaction, at the moment the run comes to it:
// receipt 43, imported by the other user while this run was under way, is
// updated, not added again; the other user's attempt at receipt 42, which
// this run has written and not yet confirmed, is refused by the key on
// origin and number.  Two rows and 230,00 in the till, not four and 460,00;
// and the key refuses a repeat written past the program.
TEST_F(ImportarCobranca, TwoUsersImportingAtOnceImportEachReceiptOnce)
{
    TfrmImportarCobranca &j = abrir();
    padroesELista(j);
    if (HasFatalFailure()) return;

    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    outro->setLockTimeout(1);
    const QString insercao = QStringLiteral(
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, TP_ORIGEM_RECIBO, "
        "CD_RECIBO, CD_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO) "
        "VALUES (?, 'R', 'B', 'ORV', 'COB', ?, ?, ?, ?, ?, 10, ?)");
    bool recusado = false;
    const QMetaObject::Connection turnos = QObject::connect(j.ProgressBar, &QProgressBar::valueChanged, &j, [&](int passo) {
        // the other user's run, at this run's turns
        if (passo == 1) {
            ASSERT_TRUE(outro->exec(insercao, {9001, "00043", "43", 80, 80, dia(31, 3, 18, 45), 41}));
        }
        if (passo == 2) recusado = !outro->exec(insercao, {9002, "00042", "42", 145, 150, dia(10, 3, 9), 40});
    });
    respostas.clear();
    j.btnProcessarClick();
    QObject::disconnect(turnos);
    EXPECT_TRUE(recusado);
    EXPECT_EQ(j.stbStatus->simpleText(), QStringLiteral("1 Recibos inseridos |  1 recibos atualizados"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 2);
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(VL_RECEBIMENTO) FROM ORV_RECEBIMENTOS WHERE ID_CONTA_CREDITO = 10").toDouble(), 230);
    EXPECT_EQ(valor("SELECT LIST(CD_RECIBO || '/' || TP_ORIGEM_RECIBO, ',') FROM "
                    "(SELECT CD_RECIBO, TP_ORIGEM_RECIBO FROM ORV_RECEBIMENTOS ORDER BY CD_RECIBO)")
                  .toString(),
              QStringLiteral("00042/COB,00043/COB"));
    // the row the other user imported is the one this run updated
    EXPECT_EQ(valor("SELECT ID_CONTA_RECEITA FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 9001").toInt(), 20);

    // a repeat written past the program is refused by the key; a receipt
    // number typed at the cashier (no origin) may repeat
    EXPECT_FALSE(outro->exec(insercao, {9003, "00042", "42", 145, 150, dia(10, 3, 9), 40}));
    EXPECT_TRUE(outro->exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, CD_RECIBO) VALUES (9004, 'R', '00042')"));
    EXPECT_TRUE(outro->exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, CD_RECIBO) VALUES (9005, 'R', '00042')"));
    // and the next run finds the two imported rows, not the cashier's
    respostas.clear();
    j.btnProcessarClick();
    EXPECT_EQ(j.stbStatus->simpleText(), QStringLiteral("0 Recibos inseridos |  2 recibos atualizados"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 4);
}

// A receipt whose amount the receivable's column may not hold: a negative
// amount received is left out by name, with the rule's own words, in the one
// list of receipts not imported (never a second box naming a column, never a
// run reported as interrupted by another user); a receipt without its date
// of issue belongs to no period and is never listed.  The rest of the run is
// imported, and nothing of the bad receipt is stored.
TEST_F(ImportarCobranca, AReceiptWithAnAmountItsReceivableMayNotHoldIsLeftOutByName)
{
    const QString outros = QStringLiteral("Recibo 44 (Maria Souza): o caixa \"CAIXA PEDRO\" não tem caixa de destino.\r"
                                          "Recibo 4A5 (Maria Souza): o número do recibo não é um número inteiro.\r"
                                          "Recibo 46 (Sem Documento): o recibo não tem CPF/CNPJ para achar o cliente.");
    const struct {
        const char *caso, *alteracao;
        QStringList listados;
        QString aviso;
    } casos[] = {
        {"negative amount received", "UPDATE SYS_RECIBOS SET VL_CORRIGIDO = -5 WHERE ID_RECIBO = 1",
         {"42|123.456.789-09|CAIXA JOAO|S", "44|12345678909|CAIXA PEDRO|N", "4A5|123.456.789-09|CAIXA JOAO|S",
          "46|NÃO INFORMADO|CAIXA JOAO|S", "43|11222333000181|CAIXA JOAO|S"},
         QStringLiteral("Recibos não importados:\rRecibo 42 (Maria Souza): Valor Recebido: O valor não pode ser negativo.\r")
             + outros},
        {"amount received without its date", "UPDATE SYS_RECIBOS SET DT_IMPRESSAO = NULL WHERE ID_RECIBO = 1",
         {"44|12345678909|CAIXA PEDRO|N", "4A5|123.456.789-09|CAIXA JOAO|S", "46|NÃO INFORMADO|CAIXA JOAO|S",
          "43|11222333000181|CAIXA JOAO|S"},
         QStringLiteral("Recibos não importados:\r") + outros},
    };
    TfrmImportarCobranca &j = abrir();
    padroesELista(j);
    if (HasFatalFailure()) return;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        {
            Connection o;
            ASSERT_TRUE(o.open(origem));
            ASSERT_TRUE(o.exec("UPDATE SYS_RECIBOS SET VL_CORRIGIDO = 150, DT_IMPRESSAO = ? WHERE ID_RECIBO = 1",
                               {dia(10, 3, 9)}));
            ASSERT_TRUE(o.exec(QString::fromLatin1(k.alteracao)));
            o.close();
        }
        ASSERT_TRUE(j.btnVisualizarClick());
        EXPECT_EQ(listados(), k.listados);

        respostas.clear();
        j.btnProcessarClick();
        EXPECT_EQ(respostas.texts(), QStringList{k.aviso});
        EXPECT_EQ(j.stbStatus->simpleText(), QStringLiteral("1 Recibos inseridos |  0 recibos atualizados"));
        EXPECT_FALSE(db.connection().inTransaction());
        // read back: the rest of the run only, nothing of receipt 42
        EXPECT_EQ(valor("SELECT LIST(CD_RECIBO || '=' || CAST(VL_RECEBIMENTO AS NUMERIC(18, 2)), ',') FROM ORV_RECEBIMENTOS")
                      .toString(),
                  QStringLiteral("00043=80.00"));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE VL_RECEBIMENTO < 0 OR DT_RECEBIMENTO IS NULL").toInt(), 0);
    }
}
