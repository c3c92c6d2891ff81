// Conciliação Bancária on a main and a scratch database: the statement read
// into the work table, each reading seen only by its window and connection,
// the bank check, the faults of a file, the period lists,
// the title made from a line, the filters and pages, the calculator and what
// the window leaves behind when it closes.
#include "core/PrincipalTeste.h"
#include "dtmTemp.h"
#include "frmOrvanel.h"
#include "movements/movChequesContasBancarias.h"
#include "movements/movConciliacao.h"
#include "db/Query.h"
#include "support/Interrupcao.h"
#include "support/Recomeco.h"
#include "ui/DBLookupCombo.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <utility>
#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

QByteArray crlf(const char *text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

// the title of the open dialog, as the responder sees it
const QString Abrir = QStringLiteral("Abrir");

const char *const Cabecalho = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
                              "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n";

// A statement of the bank `banco` with the transactions given, each closed
// by </STMTTRN> unless the text leaves it open.
QByteArray extrato(const char *banco, const char *transacoes)
{
    return crlf(Cabecalho) + crlf("<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<CURDEF>BRL\n<BANKACCTFROM>\n<BANKID>")
           + QByteArray(banco) + crlf("\n<ACCTID>12345-6\n</BANKACCTFROM>\n<BANKTRANLIST>\n") + crlf(transacoes)
           + crlf("</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n");
}

// three lines of one day: a debit, a zero credit and a credit, the first
// with a memo over two lines
const char *const TresLinhas =
    "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240315120000[-3:BRT]\n<TRNAMT>-150.25\n<CHECKNUM>000123\n"
    "<MEMO>PAGTO FORNECEDOR\nREF MARCO\n</STMTTRN>\n"
    "<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>20240315120000[-3:BRT]\n<TRNAMT>0.00\n<MEMO>TARIFA ESTORNADA\n</STMTTRN>\n"
    "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240315120000[-3:BRT]\n<TRNAMT>1.200,00\n<CHECKNUM>777\n<MEMO>DEPOSITO\n"
    "</STMTTRN>\n";

}

class Conciliacao : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        // rascunho must be running before the ini is written, because its path goes into the
        // [Temp] Dir entry that TdtmTemp connects to.
        ASSERT_DB_OK(rascunho);
        escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Temp]\r\nDir=") + rascunho.path()
                    + QStringLiteral("\r\n[Sistema]\r\nAjustarDataHora=0\r\n"));
        // The clock is fixed at 20/03/2024 10:30:05. That instant is what later appears as
        // DT_LANCAMENTO on the titles the window creates.
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 3, 20), QTime(10, 30, 5)); });
        Connection &c = db.connection();
        const struct {
            int id;
            const char *titulo, *grupo, *corrente;
        } contas[] = {{10, "BANCO ITAU", "A", "S"},     {11, "BANCO BRADESCO", "A", "S"}, {20, "FORNECEDOR X", "P", "N"},
                      {30, "TARIFAS", "D", "N"},        {40, "CLIENTE Y", "A", "N"},      {50, "RECEITAS DIVERSAS", "R", "N"}};
        // Only plan accounts 10 and 11 are marked TP_CONTACORRENTE 'S', and they back the two bank
        // accounts. 20 (group P) is the supplier, 30 (D) the expense, 40 the client and 50 (R) the
        // revenue used when lines become titles.
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {p.id, QString::fromLatin1(p.titulo), QString::number(p.id), QString::fromLatin1(p.grupo),
                                QString::fromLatin1(p.corrente)}));
        // ITAU is bank account 4 on plan 10 with code 341, and BRADESCO is account 5 on plan 11
        // with code 237. The import compares these codes with the file's BANKID.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO) VALUES (4, 'ITAU', 10, '341', 'A')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO) VALUES (5, 'BRADESCO', 11, '237', 'A')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO) VALUES (1, 'DEBITO EM CONTA')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO) VALUES (2, 'DEPOSITO')"));
        // The modules start only after the seeding, so their lists read the rows above.
        iniciarModulos();
        if (HasFatalFailure()) return;
        // The fixture builds the scratch module itself rather than leaving it to the modules. This
        // lets a test drop it or point it at another file.
        temp = std::make_unique<TdtmTemp>();
        ASSERT_TRUE(temp->Conectado());
        ASSERT_TRUE(orvanel->tblContasBancarias.open());
        // The window takes its account from the current row of tblContasBancarias, so every window
        // opened later is the ITAU window unless a test moves the list.
        conta(4);
    }
    void TearDown() override
    {
        // janela is a QPointer, so this is a no-op delete of null when the window already closed
        // itself. The window is deleted before the scratch module, because closing removes its
        // reading's lines through the scratch connection.
        delete janela.data();
        temp.reset();
        PrincipalTeste::TearDown();
    }

    // An ASSERT inside a void helper ends only the helper; the caller carries on after a failed
    // locate.
    void conta(int id) { ASSERT_TRUE(orvanel->tblContasBancarias.locate(QStringLiteral("ID_CONTABANCARIA"), id)); }

    TmovConciliacao &abrir()
    {
        // Held in a QPointer so that a window which deletes itself on close leaves janela null
        // instead of dangling.
        janela = new TmovConciliacao;
        return *janela;
    }
    QString arquivo(const QByteArray &conteudo)
    {
        // Each call writes a new file: extrato1.ofx, extrato2.ofx and so on. quantos keeps the
        // number of the last one, which the no-transaction warning quotes by name.
        const QString nome = arquivos.filePath(QStringLiteral("extrato%1.ofx").arg(++quantos));
        QFile f(nome);
        // EXPECT rather than ASSERT, because the helper returns a value. A failed open still hands
        // back the name.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return nome;
    }
    // "Importar Arquivo" answered with the file
    void importar(const QByteArray &conteudo)
    {
        // The answer is queued before the trigger because the open dialog is modal. The responder
        // hands the path back when the window asks, and that dialog is recorded as the first entry
        // of respostas.
        respostas.answerFile(arquivo(conteudo));
        janela->mnuImportarArquivo->trigger();
    }
    bool existeNoRascunho(const QString &tabela)
    {
        // Queried through a connection of its own. The table's definition shows in RDB$RELATIONS
        // to every connection, even where its rows do not.
        return rascunho.connection()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {tabela})
                   .toInt()
               > 0;
    }
    // lines of the reading `leitura` that the window's connection sees
    int linhasDaLeitura(int leitura)
    {
        // Counted through the window's scratch connection, the one that sees the rows of its
        // readings.
        return temp->conTemp()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_CONCILIACAO WHERE ID_LEITURA = ?"), {leitura})
            .toInt();
    }
    // Counts rows in the main database through the fixture's valor.
    int titulos(const char *tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).toInt(); }
    void linha(int id) { ASSERT_TRUE(janela->tblConciliacao.locate(QStringLiteral("ID_CONCILIACAO"), id)); }
    void escolherPagamento(bool despesa, bool favorecido, bool forma)
    {
        // 30 is TARIFAS, 20 is FORNECEDOR X and 1 is DEBITO EM CONTA. A false flag clears the
        // combo, so the matching required-field message can be checked.
        janela->cmbContaDespesa->setValue(despesa ? QVariant(30) : QVariant());
        janela->cmbFavorecido->setValue(favorecido ? QVariant(20) : QVariant());
        janela->cmbFormaPagamento->setValue(forma ? QVariant(1) : QVariant());
    }

    TestDatabase rascunho;
    std::unique_ptr<TdtmTemp> temp;
    QPointer<TmovConciliacao> janela;
    QTemporaryDir arquivos;
    int quantos = 0;
};

TEST_F(Conciliacao, TheStatementBecomesLinesWaitingForReconciliation)
{
    TmovConciliacao &j = abrir();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Conciliação Bancária - ITAU"));
    // On opening, the payables list is narrowed to no rows and the cheques list is open but empty,
    // until a statement gives a period.
    EXPECT_EQ(orvanel->tblPagamentos.sql(), QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO IS NULL"));
    EXPECT_TRUE(orvanel->tblCheques.isActive() && orvanel->tblCheques.isEmpty());

    importar(extrato("0341", TresLinhas));
    // A good import asks nothing beyond the file: no warning and no confirmation.
    EXPECT_EQ(respostas.texts(), QStringList{Abrir});   // only the open dialog
    EXPECT_EQ(respostas.requests()[0].file.filter, QStringLiteral("Arquivos OFX (*.ofx)|*.ofx"));
    DataSet &l = j.tblConciliacao;
    ASSERT_TRUE(l.isActive());
    EXPECT_EQ(j.TabelaTrabalho(), QStringLiteral("ORV_CONCILIACAO"));
    EXPECT_TRUE(existeNoRascunho(j.TabelaTrabalho()));
    EXPECT_FALSE(db.connection().tableInfo(j.TabelaTrabalho()).exists());
    EXPECT_EQ(linhasDaLeitura(j.Leitura()), 3);
    // the lines belong to the window's connection: another one sees none of them
    EXPECT_EQ(rascunho.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_CONCILIACAO")).toInt(), 0);
    ASSERT_EQ(l.recordCount(), 3);
    // Amounts are stored unsigned, with four decimals in the raw value. -150.25 becomes D with raw
    // 1502500. 1.200,00 (dot for thousands, comma for decimals) becomes C with 12000000. A zero
    // amount counts as a credit, a missing CHECKNUM leaves the document empty, and the two-line
    // memo is joined by one space.
    const struct {
        const char *tipo;
        int64_t valor;
        const char *documento, *descricao;
    } esperadas[] = {{"D", 1502500, "000123", "PAGTO FORNECEDOR REF MARCO"},
                     {"C", 0, "", "TARIFA ESTORNADA"},
                     {"C", 12000000, "777", "DEPOSITO"}};
    l.first();
    for (int i = 0; i < 3; ++i, l.next()) {
        // Line ids start at 1 within each reading.
        EXPECT_EQ(l["ID_CONCILIACAO"].asInteger(), i + 1);
        EXPECT_EQ(l["ID_CONTABANCARIA"].asInteger(), 4);
        // The time and the [-3:BRT] zone of DTPOSTED are dropped; only the day is kept.
        EXPECT_EQ(l["DT_MOVIMENTO"].displayText(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(l["TP_MOVIMENTO"].asString(), QLatin1String(esperadas[i].tipo)) << i;
        EXPECT_EQ(l["VL_MOVIMENTO"].asCurrency().raw(), esperadas[i].valor) << i;
        EXPECT_EQ(l["CD_LANCAMENTO"].asString(), QLatin1String(esperadas[i].documento)) << i;
        EXPECT_EQ(l["TX_DESCRICAO"].asString(), QLatin1String(esperadas[i].descricao)) << i;
        EXPECT_EQ(l["TP_SITUACAO"].asString(), QStringLiteral("A")) << i;
        EXPECT_EQ(l["TX_SITUACAO"].asString(), QStringLiteral("Aguardando")) << i;
    }
    l.last();
    EXPECT_EQ(l["VL_MOVIMENTO"].displayText(), QStringLiteral("1.200,00"));
    // Both date edits take the period from the lines read, here a single day.
    EXPECT_EQ(j.edtDataInicial->date(), QDate(2024, 3, 15));
    EXPECT_EQ(j.edtDataFinal->date(), QDate(2024, 3, 15));
}

TEST_F(Conciliacao, BankIdsAreComparedAsNumbers)
{
    // BANKID and CD_BANCO are matched as numbers, so 0341 and 341 both fit code 341. A mismatch
    // quotes the id as the file wrote it, leading zeros included, and leaves no work table and no
    // reading.
    const struct {
        int conta;
        const char *bankId;
        const char *mensagem;
    } casos[] = {
        {4, "0341", nullptr},
        {4, "341", nullptr},
        {5, "341", "Este arquivo OFX não corresponde a este BANCO [341]"},
        {4, "0237", "Este arquivo OFX não corresponde a este BANCO [0237]"},
    };
    for (const auto &c : casos) {
        conta(c.conta);
        TmovConciliacao &j = abrir();
        // Cleared after the window opens, so each case sees only the answers of its own import.
        respostas.clear();
        importar(extrato(c.bankId, TresLinhas));
        if (c.mensagem) {
            EXPECT_EQ(respostas.texts(), (QStringList{Abrir, QString::fromUtf8(c.mensagem)})) << c.bankId;
            EXPECT_FALSE(j.tblConciliacao.isActive()) << c.bankId;
            EXPECT_TRUE(j.TabelaTrabalho().isEmpty()) << c.bankId;
        } else {
            EXPECT_EQ(respostas.count(), 1) << c.bankId;
            EXPECT_EQ(j.tblConciliacao.recordCount(), 3) << c.bankId;
        }
        // Each case's window is deleted before the next case moves the account and opens another.
        delete janela.data();
    }
}

TEST_F(Conciliacao, AFileWithAFaultKeepsNothingAndAnOpenTransactionIsLeftOut)
{
    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    // primeira is kept to show that a failed import leaves the earlier reading both on screen and
    // in the work table.
    const int primeira = j.Leitura();

    // an amount that does not read: the line is named and nothing of the file is kept
    respostas.clear();
    // The line count works like this: ten header lines, then the envelope tags down to
    // BANKTRANLIST at 20. The first transaction fills 21 to 24, the second opens at 25, and its
    // TRNAMT 12,3x sits on 27. The valid first transaction is dropped along with the bad one.
    importar(extrato("341", "<STMTTRN>\n<DTPOSTED>20240316\n<TRNAMT>-10.00\n</STMTTRN>\n"
                            "<STMTTRN>\n<DTPOSTED>20240317\n<TRNAMT>12,3x\n</STMTTRN>\n"));
    EXPECT_EQ(respostas.texts(), (QStringList{Abrir, QStringLiteral("Valor inválido na linha 27 do arquivo OFX: 12,3x")}));
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    // the statement read before stays on the screen
    EXPECT_EQ(j.Leitura(), primeira);
    EXPECT_EQ(j.tblConciliacao.recordCount(), 3);
    EXPECT_EQ(linhasDaLeitura(primeira), 3);

    // the last transaction lost its end tag: it is not kept, and the user is told
    respostas.clear();
    // Here the two closed transactions fill 21 to 28, so the open third one begins at 29. The two
    // closed lines are kept and replace the earlier reading.
    importar(extrato("341", "<STMTTRN>\n<DTPOSTED>20240318\n<TRNAMT>-10.00\n</STMTTRN>\n"
                            "<STMTTRN>\n<DTPOSTED>20240316\n<TRNAMT>5.00\n</STMTTRN>\n"
                            "<STMTTRN>\n<DTPOSTED>20240319\n<TRNAMT>99.00\n"));
    EXPECT_EQ(respostas.texts(),
              (QStringList{Abrir, QStringLiteral("O lançamento da linha 29 do arquivo OFX não tem o fim </STMTTRN> e não "
                                                     "foi importado.")}));
    EXPECT_EQ(j.tblConciliacao.recordCount(), 2);
    // the reading it replaced is gone from the work table
    EXPECT_NE(j.Leitura(), primeira);
    EXPECT_EQ(linhasDaLeitura(primeira), 0);
    EXPECT_EQ(linhasDaLeitura(j.Leitura()), 2);
    // the period runs from the earliest line to the latest, whatever their order
    EXPECT_EQ(j.edtDataInicial->date(), QDate(2024, 3, 16));
    EXPECT_EQ(j.edtDataFinal->date(), QDate(2024, 3, 18));
}

// A sign-on answer, a profile answer or a statement without lines holds no
// transaction: the user is told which file, and the reading on the screen
// stays as it was.
TEST_F(Conciliacao, AFileWithoutTransactionsSaysSoAndKeepsNothing)
{
    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    const int primeira = j.Leitura();
    // The first file is only a sign-on answer with no bank message; it is written with CRLF by
    // hand, since it does not go through extrato. The second is a bank statement whose transaction
    // list is empty.
    const QByteArray semLancamentos[] = {
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n"
        "<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<DTSERVER>20240320\r\n<LANGUAGE>POR\r\n</SONRS>\r\n"
        "</SIGNONMSGSRSV1>\r\n</OFX>\r\n",
        extrato("341", ""),
    };
    for (const QByteArray &conteudo : semLancamentos) {
        respostas.clear();
        importar(conteudo);
        // Two answers: the open dialog and then the warning.
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
        EXPECT_EQ(respostas.last().text,
                  QStringLiteral("O arquivo OFX extrato%1.ofx não traz nenhum lançamento.").arg(quantos));
        EXPECT_EQ(j.Leitura(), primeira);
        EXPECT_EQ(j.tblConciliacao.recordCount(), 3);
        EXPECT_EQ(linhasDaLeitura(primeira), 3);
    }

    // the real files without a transaction
    const QString pasta = qEnvironmentVariable("ORVANEL_SHARED_DATA") + QStringLiteral("/ofx");
    const QString real = pasta + QStringLiteral("/jseutter-ofxparse_bank_small.ofx");
    if (!QFile::exists(real)) GTEST_SKIP() << "real OFX files not found in " << pasta.toStdString();
    respostas.clear();
    respostas.answerFile(real);
    j.mnuImportarArquivo->trigger();
    EXPECT_EQ(respostas.last().text,
              QStringLiteral("O arquivo OFX jseutter-ofxparse_bank_small.ofx não traz nenhum lançamento."));
    EXPECT_EQ(j.Leitura(), primeira);
}

TEST_F(Conciliacao, TwoWindowsInOneProgramSeeOnlyTheirOwnLines)
{
    TmovConciliacao &itau = abrir();
    importar(extrato("341", TresLinhas));
    // The second window is built while the list is on account 5, so it is the BRADESCO window and
    // expects bank 237.
    conta(5);
    auto bradesco = std::make_unique<TmovConciliacao>();
    respostas.clear();
    respostas.answerFile(arquivo(extrato("237", "<STMTTRN>\n<DTPOSTED>20240316\n<TRNAMT>-10.00\n</STMTTRN>\n"
                                                "<STMTTRN>\n<DTPOSTED>20240317\n<TRNAMT>-20.00\n</STMTTRN>\n")));
    bradesco->mnuImportarArquivo->trigger();
    EXPECT_EQ(respostas.count(), 1) << respostas.texts().join(u'|').toStdString();
    // Each window gets its own reading id on the one shared work table.
    ASSERT_NE(bradesco->Leitura(), itau.Leitura());
    EXPECT_EQ(itau.tblConciliacao.recordCount(), 3);
    EXPECT_EQ(bradesco->tblConciliacao.recordCount(), 2);

    // line 1 of both is a debit: the one reconciled in one window stays waiting in the other
    ASSERT_TRUE(bradesco->tblConciliacao.locate(QStringLiteral("ID_CONCILIACAO"), 1));
    bradesco->cmbContaDespesa->setValue(30);
    bradesco->cmbFavorecido->setValue(20);
    bradesco->cmbFormaPagamento->setValue(1);
    respostas.clear();
    bradesco->btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 1);
    // The payable's debit account is the plan account behind the window's bank account: 11 for
    // BRADESCO, not ITAU's 10.
    EXPECT_EQ(valor("SELECT ID_CONTA_DEBITO FROM ORV_PAGAMENTOS").toInt(), 11);
    auto situacao = [this](int leitura) {
        return temp->conTemp()
            .scalar(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CONCILIACAO WHERE ID_LEITURA = ? AND ID_CONCILIACAO = 1"),
                    {leitura})
            .toString();
    };
    EXPECT_EQ(situacao(bradesco->Leitura()), QStringLiteral("C"));
    EXPECT_EQ(situacao(itau.Leitura()), QStringLiteral("A"));

    // the window that closes takes only its own lines with it
    const int leituraBradesco = bradesco->Leitura();
    // Destroying the window directly runs the same cleanup of its reading as closing it.
    bradesco.reset();
    EXPECT_EQ(linhasDaLeitura(leituraBradesco), 0);
    EXPECT_EQ(linhasDaLeitura(itau.Leitura()), 3);
    // refresh reads the work table again, so the count reflects the rows still stored for the ITAU
    // reading.
    ASSERT_TRUE(itau.tblConciliacao.refresh());
    EXPECT_EQ(itau.tblConciliacao.recordCount(), 3);
}

namespace {
// Names and formats of the scratch database's own tables and indexes: what
// metadata work changes.
QString estrutura(Connection &c)
{
    // Lists each user table by name, relation id and format, and each user index by name and id.
    // The format grows on each ALTER, and a table dropped and created again gets a new id. Equal
    // strings therefore mean no table or index was made, dropped or altered in between.
    Query q(c);
    QStringList partes;
    if (!q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || ':' || RDB$RELATION_ID || ':' || COALESCE(RDB$FORMAT, 0) "
                               "FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                               "UNION ALL SELECT TRIM(RDB$INDEX_NAME) || ':' || RDB$INDEX_ID FROM RDB$INDICES "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        return QStringLiteral("?");
    while (q.next()) partes << q.value(0).toString();
    // Sorting makes the result independent of the order the rows come back in.
    partes.sort();
    return partes.join(u' ');
}
}

TEST_F(Conciliacao, TheWorkTableIsMadeOnceAndImportsLeaveTheStructureAsItIs)
{
    // the scratch database the module creates empty when it is missing (none
    // of our domains), with a work table an earlier version left behind
    QTemporaryDir pastaRascunho;
    // The old module goes first. CaminhoTemp then points at a file that does not exist yet, so the
    // new TdtmTemp creates the scratch database from nothing.
    temp.reset();
    sistema->CaminhoTemp = pastaRascunho.filePath(QStringLiteral("temp.gdb"));
    temp = std::make_unique<TdtmTemp>();
    ASSERT_TRUE(temp->Conectado());
    Connection &c = temp->conTemp();
    // A leftover ORV_CON_ table holding one row, which the module must leave as it is.
    ASSERT_TRUE(c.execDirect(QStringLiteral("CREATE TABLE ORV_CON_150324101010 (ID_CONCILIACAO INTEGER NOT NULL, "
                                            "TX_DESCRICAO VARCHAR(40), CONSTRAINT XPKORV_CON_150324101010 "
                                            "PRIMARY KEY (ID_CONCILIACAO))")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_CON_150324101010 VALUES (1, 'ANTIGA')")));
    // the module made the work table when it created the database
    const QString comATabela = estrutura(c);

    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    ASSERT_EQ(j.tblConciliacao.recordCount(), 3);
    // one table of the connection's own rows, in the types that stand for our domains
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT RDB$RELATION_TYPE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                       {TmovConciliacao::Tabela})
                  .toInt(),
              4);   // GLOBAL_TEMPORARY_PRESERVE
    const TableInfo &info = c.tableInfo(TmovConciliacao::Tabela);
    ASSERT_TRUE(info.exists());
    // The description column keeps length 40, and rows are keyed by reading and line.
    EXPECT_EQ(info.column(QStringLiteral("TX_DESCRICAO"))->length, 40);
    EXPECT_EQ(info.primaryKey, (QStringList{"ID_LEITURA", "ID_CONCILIACAO"}));
    EXPECT_EQ(estrutura(c), comATabela);

    // a line reconciled, more readings, the window closed and another one: no metadata work
    linha(1);
    escolherPagamento(true, true, true);
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("C"));
    importar(extrato("341", "<STMTTRN>\n<DTPOSTED>20240318\n<TRNAMT>-10.00\n</STMTTRN>\n"));
    EXPECT_EQ(j.tblConciliacao.recordCount(), 1);
    delete janela.data();
    TmovConciliacao &outra = abrir();
    importar(extrato("341", TresLinhas));
    EXPECT_EQ(outra.tblConciliacao.recordCount(), 3);
    EXPECT_EQ(estrutura(c), comATabela);
    // what the earlier version left stays as it was
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT TX_DESCRICAO FROM ORV_CON_150324101010")).toString(), QStringLiteral("ANTIGA"));
    delete janela.data();
    temp.reset();
}

TEST_F(Conciliacao, ThePeriodSelectsTheTitlesOfEveryAccountAndTheListsComeBackOnClose)
{
    Connection &c = db.connection();
    const struct {
        int id;
        QDate vencimento;
        int conta;
    } pagamentos[] = {{901, QDate(2024, 3, 14), 10}, {902, QDate(2024, 3, 15), 11}, {903, QDate(2024, 3, 16), 10},
                      {904, QDate(2024, 3, 17), 10}};
    // Four days, 14 to 17 March, with one row of each kind per day. 902 sits on plan 11 and bank
    // 5; the others are on plan 10 and bank 4.
    for (const auto &p : pagamentos) {
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, DT_VENCIMENTO, "
                           "VL_DOCUMENTO, ID_CONTA_DEBITO) VALUES (?, 'R', 'A', ?, 10, ?)",
                           {p.id, QDateTime(p.vencimento, QTime(0, 0)), p.conta}));
        // Receipts fall due at 17:00, so their selection shows that the final date takes in the
        // whole day.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, DT_VENCIMENTO, "
                           "VL_DOCUMENTO) VALUES (?, 'R', 'A', ?, 10)",
                           {p.id, QDateTime(p.vencimento, QTime(17, 0))}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, DT_VENCIMENTO, VL_CHEQUE) VALUES (?, ?, ?, 1)",
                           {p.id, p.conta == 10 ? 4 : 5, QDateTime(p.vencimento, QTime(0, 0))}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA) "
                           "VALUES (?, ?, 1)",
                           {p.id, QDateTime(p.vencimento, QTime(0, 0))}));
    }
    // what the lists hold before the window opens
    orvanel->tblPagamentos.setFilterText(QStringLiteral("TP_SITUACAO = 'A'"));
    orvanel->tblPagamentos.setFiltered(true);
    orvanel->tblPagamentos.open();
    const QString sqlCheques = orvanel->tblCheques.sql();

    TmovConciliacao &j = abrir();
    // Dates 16 and 15 give the period 15 to 16, so 902 and 903 are chosen on every list whatever
    // their account. While the window is open, cheques do not follow the bank account.
    importar(extrato("341", "<STMTTRN>\n<DTPOSTED>20240316\n<TRNAMT>-10.00\n</STMTTRN>\n"
                            "<STMTTRN>\n<DTPOSTED>20240315\n<TRNAMT>5.00\n</STMTTRN>\n"));
    // Ids are sorted, so the comparisons do not depend on the list order.
    auto chaves = [](DataSet &d, const char *chave) {
        QList<int> ids;
        for (d.first(); !d.eof(); d.next()) ids << d.fieldByName(QString::fromLatin1(chave)).asInteger();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const QList<int> doPeriodo{902, 903};
    EXPECT_EQ(chaves(orvanel->tblPagamentos, "ID_PAGAMENTO"), doPeriodo);
    EXPECT_EQ(chaves(orvanel->tblRecebimentos, "ID_RECEBIMENTO"), doPeriodo);
    EXPECT_EQ(chaves(orvanel->tblCheques, "ID_CHEQUE"), doPeriodo);
    EXPECT_EQ(chaves(orvanel->tblTransferencias, "ID_TRANSFERENCIA"), doPeriodo);

    // the dates typed select again
    j.edtDataInicial->setDate(QDate(2024, 3, 1));
    j.edtDataFinal->setDate(QDate(2024, 3, 31));
    // The button re-selects with the typed dates, 1 to 31 March, which take in all four payables.
    j.btnSelecionarPeriodo->click();
    EXPECT_EQ(chaves(orvanel->tblPagamentos, "ID_PAGAMENTO"), (QList<int>{901, 902, 903, 904}));

    const int leitura = j.Leitura();
    ASSERT_EQ(linhasDaLeitura(leitura), 2);
    // close schedules the window's deletion. Delivering the deferred deletes runs its destructor
    // here, so the cleanup can be checked at once.
    j.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    // the reading's lines are gone (the work table stays for the next one)
    // and the lists are as they were found
    EXPECT_EQ(linhasDaLeitura(leitura), 0);
    EXPECT_TRUE(existeNoRascunho(TmovConciliacao::Tabela));
    // The payables list gets its own SQL back, with the filter text and flag set above. The
    // receipts list, closed before, is closed again.
    EXPECT_EQ(orvanel->tblPagamentos.sql(),
              QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' ORDER BY DT_VENCIMENTO"));
    EXPECT_TRUE(orvanel->tblPagamentos.isActive());
    EXPECT_TRUE(orvanel->tblPagamentos.isFiltered());
    EXPECT_EQ(orvanel->tblPagamentos.filterText(), QStringLiteral("TP_SITUACAO = 'A'"));
    EXPECT_FALSE(orvanel->tblRecebimentos.isActive());
    EXPECT_EQ(orvanel->tblCheques.sql(), sqlCheques);
    EXPECT_EQ(orvanel->tblCheques.masterSource(), &orvanel->tblContasBancarias);
    // the cheques follow the bank account again
    ASSERT_TRUE(orvanel->tblCheques.open());
    EXPECT_EQ(chaves(orvanel->tblCheques, "ID_CHEQUE"), (QList<int>{901, 903, 904}));
}

TEST_F(Conciliacao, AddingADebitLineCreatesASettledPayableAndMarksTheLine)
{
    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    respostas.clear();
    linha(1);

    // every choice is required, the supplier among them
    escolherPagamento(true, false, true);
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Informe o FAVORECIDO.")});
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 0);
    EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("A"));
    respostas.clear();
    escolherPagamento(false, true, true);
    j.btnAdicionarPagamento->click();
    escolherPagamento(true, true, false);
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.texts(), (QStringList{QStringLiteral("Informe a DESCRIÇÃO DA DESPESA."),
                                               QStringLiteral("Informe a FORMA DE PAGAMENTO.")}));
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 0);

    respostas.clear();
    escolherPagamento(true, true, true);
    // the button of the other page does the same: the line's type decides
    j.btnAdicionarRecebimento->click();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    ASSERT_EQ(titulos("ORV_PAGAMENTOS"), 1);
    EXPECT_EQ(titulos("ORV_RECEBIMENTOS"), 0);
    DataSet &p = orvanel->tblPagamentos;
    // The payables list is left browsing the new row, so its fields can be read straight from it.
    ASSERT_EQ(p.state(), DataSetState::Browse);
    // All four dates take the statement date, while DT_LANCAMENTO takes the fixed clock.
    for (const char *f : {"DT_EMISSAO", "DT_VENCIMENTO", "DT_PAGAMENTO", "DT_DEBITO"})
        EXPECT_EQ(p[f].asDate(), QDate(2024, 3, 15)) << f;
    EXPECT_EQ(p["DT_LANCAMENTO"].asDateTime(), QDateTime(QDate(2024, 3, 20), QTime(10, 30, 5)));
    EXPECT_EQ(p["VL_DOCUMENTO"].asCurrency(), Currency::fromRaw(1502500));
    EXPECT_EQ(p["VL_PAGAMENTO"].asCurrency(), Currency::fromRaw(1502500));
    EXPECT_EQ(p["TX_DESCRICAO"].asString(), QStringLiteral("PAGTO FORNECEDOR REF MARCO"));
    // The document goes to CD_CREDITO and the supplier to ID_CONTA_CREDITO; the bank account's
    // plan account 10 is the debit side.
    EXPECT_EQ(p["CD_CREDITO"].asString(), QStringLiteral("000123"));
    EXPECT_EQ(p["ID_CONTA_DESPESA"].asInteger(), 30);
    EXPECT_EQ(p["ID_CONTA_CREDITO"].asInteger(), 20);
    EXPECT_EQ(p["ID_CONTA_DEBITO"].asInteger(), 10);
    EXPECT_EQ(p["ID_FORMA_DEBITO"].asInteger(), 1);
    // The settled state B is read from the database itself, not from the list.
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_PAGAMENTOS").toString(), QStringLiteral("B"));
    EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("C"));
    // The C mark is written to the work-table row as well as to the data set.
    EXPECT_EQ(temp->conTemp()
                  .scalar(QStringLiteral("SELECT TP_SITUACAO FROM ORV_CONCILIACAO WHERE ID_LEITURA = ? AND ID_CONCILIACAO = 1"),
                          {j.Leitura()})
                  .toString(),
              QStringLiteral("C"));

    // a second time: one title only
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Este lançamento já foi conciliado.")});
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 1);
}

TEST_F(Conciliacao, AddingACreditLineCreatesASettledReceivable)
{
    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    respostas.clear();
    linha(3);
    // With nothing chosen, the first message names the client.
    j.btnAdicionarRecebimento->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Informe o CLIENTE.")});
    respostas.clear();
    j.cmbCliente->setValue(40);
    j.cmbContaReceita->setValue(50);
    j.cmbFormaRecebimento->setValue(2);
    // The payments button on a credit line makes a receivable.
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    ASSERT_EQ(titulos("ORV_RECEBIMENTOS"), 1);
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 0);
    DataSet &r = orvanel->tblRecebimentos;
    for (const char *f : {"DT_EMISSAO", "DT_VENCIMENTO", "DT_RECEBIMENTO", "DT_CREDITO"})
        EXPECT_EQ(r[f].asDate(), QDate(2024, 3, 15)) << f;
    // Currency(1200) is the same amount that 1.200,00 was read as.
    EXPECT_EQ(r["VL_DOCUMENTO"].asCurrency(), Currency(1200));
    EXPECT_EQ(r["VL_RECEBIMENTO"].asCurrency(), Currency(1200));
    // For receipts the sides swap: the document goes to CD_DEBITO, the client to ID_CONTA_DEBITO
    // and the bank's plan account 10 to ID_CONTA_CREDITO.
    EXPECT_EQ(r["CD_DEBITO"].asString(), QStringLiteral("777"));
    EXPECT_EQ(r["ID_CONTA_RECEITA"].asInteger(), 50);
    EXPECT_EQ(r["ID_CONTA_DEBITO"].asInteger(), 40);
    EXPECT_EQ(r["ID_CONTA_CREDITO"].asInteger(), 10);
    EXPECT_EQ(r["ID_FORMA_CREDITO"].asInteger(), 2);
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS").toString(), QStringLiteral("B"));
    EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("C"));
}

TEST_F(Conciliacao, TheMarkThatFailsTakesTheTitleBack)
{
    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    respostas.clear();
    linha(1);
    escolherPagamento(true, true, true);
    // the scratch database is lost under the window
    temp->conTemp().close();
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Não foi possível marcar o lançamento como conciliado; o título não foi gravado.")});
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 0);
}

namespace {
// the debit line of TresLinhas with the bank's id of the transaction
const char *const ComFitId =
    "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240315\n<TRNAMT>-150.25\n<FITID>ABC123\n<CHECKNUM>000123\n"
    "<MEMO>PAGTO FORNECEDOR\n</STMTTRN>\n";
}  // namespace

// Two users apply the same statement line: the other one's line is found
// inside the transaction that would write the title, or, when it comes while
// the title is being written, the unique key of the applied lines refuses
// the second; either way one payable for the one bank debit, and the line
// shows reconciled.
TEST_F(Conciliacao, AStatementLineAppliedByAnotherUserMakesNoSecondTitle)
{
    const struct {
        const char *caso;
        bool durante;   // the other user acts while the title is written
        QStringList mensagens;
    } casos[] = {
        {"before the title is written", false, {QStringLiteral("Este lançamento já foi conciliado.")}},
        {"while the title is written", true,
         {QStringLiteral("Não é possível confirmar um registro duplicado. Clique OK para continuar"),
          QStringLiteral("Este lançamento já foi conciliado.")}},
    };
    DataSet &p = orvanel->tblPagamentos;
    // The list's current handlers are kept, so the hooks below can chain to them and put them back
    // afterwards.
    const DataSet::Event inserir = p.afterInsert, gravar = p.afterPost;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // Records applied in the previous case are cleared, so each case starts with only the
        // other user's insert to come.
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_EXTRATO_APLICADO"));
        TmovConciliacao &j = abrir();
        importar(extrato("341", ComFitId));
        respostas.clear();
        linha(1);
        escolherPagamento(true, true, true);
        // A separate connection plays the other user.
        std::unique_ptr<Connection> outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        bool vez = false;
        // std::exchange lets the insert run once, even if the hook fires again.
        const auto aplicar = [&] {
            if (std::exchange(vez, true)) return;
            // FABC123 is the key the window builds from the line's FITID ABC123, so it collides
            // with the window's own record.
            EXPECT_TRUE(outro->exec("INSERT INTO ORV_EXTRATO_APLICADO (ID_APLICACAO, ID_CONTABANCARIA, TX_CHAVE, "
                                    "VL_MOVIMENTO) VALUES (9001, 4, 'FABC123', 150.25)"));
        };
        // With durante set, the other user acts after the payable is posted; otherwise it acts
        // right after the insert, before anything is posted.
        if (k.durante)
            p.afterPost = [&](DataSet &d) {
                if (gravar) gravar(d);
                aplicar();
            };
        else
            p.afterInsert = [&](DataSet &d) {
                if (inserir) inserir(d);
                aplicar();
            };
        j.btnAdicionarPagamento->click();
        // The handlers are put back right after the click, before any check can fail, so no hook
        // reaches the next case.
        p.afterInsert = inserir;
        p.afterPost = gravar;
        // vez shows the hook really fired.
        EXPECT_TRUE(vez);
        EXPECT_EQ(respostas.texts(), k.mensagens);
        // Either way there is no payable, only the other user's record, no transaction left open
        // on the main connection, and the line marked C.
        EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 0);
        EXPECT_EQ(titulos("ORV_EXTRATO_APLICADO"), 1);
        EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
        EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("C"));
        delete janela.data();
    }
}

// The database refusing the record of the line half-way: no title and no
// record; started again, one title and one record, and a new reading of the
// same file shows the line reconciled.  Without a FITID the line is known by
// its date, amount and document.
TEST_F(Conciliacao, TheTitleAndTheRecordOfTheLineAreOneUnit)
{
    Connection &c = db.connection();
    // Inserts into the applied-lines table are refused while RECUSA holds a row; the DELETE before
    // the retry is what lets it through.
    ASSERT_TRUE(criarRecusa(c, QStringLiteral("ORV_EXTRATO_APLICADO"), QStringLiteral("INSERT"), QStringLiteral("1 = 1")));
    ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('LINHA')"));
    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    respostas.clear();
    linha(1);
    escolherPagamento(true, true, true);
    j.btnAdicionarPagamento->click();
    ASSERT_FALSE(respostas.texts().isEmpty());
    // The message names the refused statement line by its date, 15/03/2024.
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("O lançamento não foi conciliado: o registro da linha do extrato de "
                                                       "15/03/2024 foi recusado pelo banco de dados. Nada foi gravado."));
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 0);
    EXPECT_EQ(titulos("ORV_EXTRATO_APLICADO"), 0);
    EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("A"));

    // the refusal ended the program: it is started again on the same database
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));
    respostas.clear();
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 1);
    // Without a FITID the key is D followed by the date, the type, the amount in cents (150,25
    // gives 15025) and the document, separated by bars. The record also carries the id of the
    // payable it produced.
    EXPECT_EQ(valor("SELECT TX_CHAVE || ' ' || ID_PAGAMENTO FROM ORV_EXTRATO_APLICADO").toString(),
              QStringLiteral("D20240315|D|15025|000123 ") + valor("SELECT ID_PAGAMENTO FROM ORV_PAGAMENTOS").toString());
    EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("C"));

    // the same file read again: the line comes reconciled, and stays one title
    importar(extrato("341", TresLinhas));
    respostas.clear();
    linha(1);
    EXPECT_EQ(j.tblConciliacao["TP_SITUACAO"].asString(), QStringLiteral("C"));
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Este lançamento já foi conciliado.")});
    EXPECT_EQ(titulos("ORV_PAGAMENTOS"), 1);
}

TEST_F(Conciliacao, FiltersAndPagesFollowTheLines)
{
    TmovConciliacao &j = abrir();
    importar(extrato("341", TresLinhas));
    linha(2);
    j.cmbCliente->setValue(40);
    j.cmbContaReceita->setValue(50);
    j.cmbFormaRecebimento->setValue(2);
    j.btnAdicionarRecebimento->click();

    const struct {
        QPushButton *botao;
        QList<int> linhas;
    } filtros[] = {{j.btnConciliados, {2}}, {j.btnNaoConciliados, {1, 3}}, {j.btnTodos, {1, 2, 3}}};
    for (const auto &f : filtros) {
        f.botao->click();
        QList<int> vistas;
        for (j.tblConciliacao.first(); !j.tblConciliacao.eof(); j.tblConciliacao.next())
            vistas << j.tblConciliacao["ID_CONCILIACAO"].asInteger();
        EXPECT_EQ(vistas, f.linhas) << f.botao->text().toStdString();
    }

    QTabWidget *p = j.pgcTitulos;
    // Only visible tab titles are collected, in tab order.
    auto visiveis = [&] {
        QStringList v;
        for (int i = 0; i < p->count(); ++i)
            if (p->isTabVisible(i)) v << p->tabText(i);
        return v;
    };
    // A debit line shows the payment, transfer and cheque tabs and selects payments. A credit line
    // shows receipts and transfers and selects receipts.
    linha(1);
    EXPECT_EQ(visiveis(), (QStringList{"Pagamentos", "Transferências", "Cheques"}));
    EXPECT_EQ(p->currentWidget(), j.tabPagamentos);
    linha(3);
    EXPECT_EQ(visiveis(), (QStringList{"Recebimentos", "Transferências"}));
    EXPECT_EQ(p->currentWidget(), j.tabRecebimentos);
}

TEST_F(Conciliacao, CancellingTheOpenDialogReadsNothing)
{
    // The scratch structure is taken before the window opens, to show that a cancelled import
    // changes nothing there.
    const QString antes = estrutura(rascunho.connection());
    TmovConciliacao &j = abrir();
    // The cancel is still recorded as one answer. Nothing is read, no ORV_CON_ table appears in
    // the main database, and the scratch structure is unchanged.
    respostas.answerCancel();
    j.mnuImportarArquivo->trigger();
    EXPECT_FALSE(j.tblConciliacao.isActive());
    EXPECT_EQ(respostas.count(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'ORV_CON_'").toInt(), 0);
    EXPECT_EQ(estrutura(rascunho.connection()), antes);
}

TEST_F(Conciliacao, WithoutTheScratchDatabaseNothingIsCreated)
{
    TmovConciliacao &j = abrir();
    // The scratch module is dropped after the window opened, so the import finds no scratch
    // database. It says so after the open dialog and opens no list.
    temp.reset();
    importar(extrato("341", TresLinhas));
    EXPECT_EQ(respostas.texts(), (QStringList{Abrir, QStringLiteral("Arquivo temporário não disponível")}));
    EXPECT_FALSE(j.tblConciliacao.isActive());
}

TEST_F(Conciliacao, TheCalculatorIsStartedFromTheProgramFolderWithItsArguments)
{
    TmovConciliacao &j = abrir();
    // The first call runs with the fixture's ini, which names no calculator, so calculadora starts
    // with no arguments. The ini is read again at the next call.
    j.mnuCalculadora->trigger();
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nCalculadora=calc --modo \"a b\"\r\n"));
    j.mnuCalculadora->trigger();
    // iniciados records each start as program and arguments split by a bar, with the arguments
    // joined by spaces. The quoted "a b" arrives as one argument, and both programs are taken from
    // PastaSistema.
    EXPECT_EQ(iniciados, (QStringList{sistema->PastaSistema + QStringLiteral("calculadora|"),
                                      sistema->PastaSistema + QStringLiteral("calc|--modo a b")}));
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(Conciliacao, TheMainMenuOpensTheWindowForTheChosenAccount)
{
    TfrmOrvanel principal;
    // The account chooser is answered here: the list is set to account 4 before OK, and the
    // conciliation window is closed as soon as it opens, so the menu trigger returns with it gone.
    naProximaModal<TmovChequesContasBancarias>([this](TmovChequesContasBancarias &s) {
        conta(4);
        quandoAbrir<TmovConciliacao>([](TmovConciliacao &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Conciliação Bancária - ITAU"));
            w.close();
        });
        s.btnOK->click();
    });
    principal.Item(QStringLiteral("mnuConciliacao"))->trigger();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    // the window is gone and has put the lists back
    EXPECT_EQ(orvanel->tblPagamentos.sql(),
              QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' ORDER BY DT_VENCIMENTO"));
}

// ---- the import killed while it writes ---------------------------------------------------

namespace {
// The big statement has 3000 lines, so each import writes many rows.
constexpr int LinhasGrandes = 3000;
QByteArray extratoGrande()
{
    QByteArray t;
    for (int i = 1; i <= LinhasGrandes; ++i)
        t += QStringLiteral("<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240315120000[-3:BRT]\n<TRNAMT>-%1.25\n"
                            "<CHECKNUM>%2\n<MEMO>PAGAMENTO %2\n</STMTTRN>\n").arg(i).arg(i).toLatin1();
    return extrato("341", t.constData());
}
}

// The child of ConciliacaoInterrompida: the same statement imported again and
// again into its scratch database, whose path it prints first.
TEST_F(Conciliacao, ImportacaoRepetidaAteSerMorta)
{
    // The test runs only as the child process with ORVANEL_MORTE_FILHO set, and never ends by
    // itself.
    if (qEnvironmentVariableIsEmpty("ORVANEL_MORTE_FILHO")) GTEST_SKIP() << "run by ConciliacaoInterrompida";
    TmovConciliacao &j = abrir();
    const QString nome = arquivo(extratoGrande());
    // The path is printed and flushed before the loop, so the parent has it even if the kill lands
    // during the first import.
    std::printf("RASCUNHO %s\n", qPrintable(rascunho.path()));
    std::fflush(stdout);
    // Each finished import is reported with its number and flushed at once, so the parent can tell
    // how many completed.
    for (int n = 1;; ++n) {
        ASSERT_TRUE(j.ImportarArquivo(nome));
        std::printf("EXECUCAO %d\n", n);
        std::fflush(stdout);
    }
}

// Killed (SIGKILL) while it imports: the scratch database passes gfix's full
// validation, the killed connection's lines went with it (a new connection
// finds the work table empty: the import is absent as a whole, never in
// part) and the work table takes the next import.
class ConciliacaoInterrompida : public Conciliacao {
protected:
    void TearDown() override
    {
        // The base teardown runs first, then the killed child's folder is removed. pastaMorta
        // stays empty if the test stopped before reading the path.
        Conciliacao::TearDown();
        if (!pastaMorta.isEmpty()) QDir(pastaMorta).removeRecursively();
    }
    QString pastaMorta;   // the scratch database the child left
};

TEST_F(ConciliacaoInterrompida, ImportacaoMortaNoMeio)
{
    PrazoInterrupcao prazo;
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("ORVANEL_MORTE_FILHO"), QStringLiteral("1"));
    // The named test is run in a child process with ORVANEL_MORTE_FILHO set and then killed. Its
    // output is in filho.saida.
    const FilhoInterrompido filho = interromperFilho(QStringLiteral("Conciliacao.ImportacaoRepetidaAteSerMorta"), ambiente);
    ASSERT_TRUE(filho.ok) << filho.relato();
    // 9 is the length of "RASCUNHO ", so the path runs from there to the end of that output line.
    const int inicio = int(filho.saida.indexOf("RASCUNHO ")) + 9;
    const QString caminho = QString::fromLocal8Bit(filho.saida.mid(inicio, filho.saida.indexOf('\n', inicio) - inicio));
    ASSERT_TRUE(QFile::exists(caminho)) << filho.saida.toStdString();
    pastaMorta = QFileInfo(caminho).absolutePath();

    QString relatorio;
    EXPECT_TRUE(validarBanco(caminho, &relatorio)) << relatorio.toStdString();
    {
        PrazoInterrupcao::passo("opening the database the killed child left");
        Connection c;
        ASSERT_TRUE(c.open(caminho));
        // A new connection finds the work table still global temporary with preserved rows (type
        // 4), no ORV_CON_ table and no rows at all.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT RDB$RELATION_TYPE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                           {TmovConciliacao::Tabela})
                      .toInt(),
                  4);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'ORV_CON_'"))
                      .toInt(),
                  0);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_CONCILIACAO")).toInt(), 0);
        c.close();
    }

    // the program started again on that scratch database imports the statement whole
    temp.reset();
    sistema->CaminhoTemp = caminho;
    temp = std::make_unique<TdtmTemp>();
    ASSERT_TRUE(temp->Conectado());
    TmovConciliacao &j = abrir();
    // The same 3000-line statement is imported whole on the database the kill left behind.
    ASSERT_TRUE(j.ImportarArquivo(arquivo(extratoGrande())));
    EXPECT_EQ(j.tblConciliacao.recordCount(), LinhasGrandes);
    EXPECT_EQ(linhasDaLeitura(j.Leitura()), LinhasGrandes);
    // At least one import was reported finished in the child before it was killed.
    EXPECT_GE(filho.execucoes, 1);
}
