// Bank statements in OFX: tag events, text rules, amounts, dates, encodings,
// sloppy files, and every statement of the collected samples.
#include "ofx/OfxReader.h"
#include "support/AmostrasReais.h"
#include "text/Cp1252.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace {

// Turns each LF into CRLF so a test file has the line ends banks send. A CRLF then counts as one
// line, which is what the expected line numbers below assume. The text passed in must hold no CR
// already, or it would come out as CR CR LF.
QByteArray crlf(const char *text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

const char *const Cabecalho = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
                              "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n";

// three transactions of one day, as Brazilian banks send them
QByteArray extratoExemplo()
{
    return crlf(Cabecalho) + crlf("<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n<BANKID>0341\n"
                                  "<ACCTID>12345-6\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
                                  "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240315120000[-3:BRT]\n<TRNAMT>-150.25\n"
                                  "<CHECKNUM>000123\n<MEMO>PAGTO FORNECEDOR\nREF MARCO\n</STMTTRN>\n"
                                  "<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>20240315120000[-3:BRT]\n<TRNAMT>0.00\n"
                                  "<MEMO>TARIFA ESTORNADA\n</STMTTRN>\n"
                                  "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240315120000[-3:BRT]\n<TRNAMT>1200.00\n"
                                  "<MEMO>DEPOSITO\n</STMTTRN>\n"
                                  "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n");
}

QString dadosOfx()
{
    // The trailing slash lets a file name from entryList be appended directly.
    return pastaAmostras() + QStringLiteral("/ofx/");
}

}

TEST(OfxReader, ReadsTheStatementOfOneDay)
{
    const OfxStatement s = OfxReader::read(extratoExemplo());
    ASSERT_TRUE(s.ok()) << s.error.toStdString();
    EXPECT_EQ(s.bankIds, QStringList{QStringLiteral("0341")});
    EXPECT_EQ(s.bankIdLines, QList<int>{16});
    ASSERT_EQ(s.transactions.size(), 3);
    const OfxTransaction &d = s.transactions[0];
    // A transaction's line is the line of its STMTTRN start tag, not of its first field.
    EXPECT_EQ(d.line, 20);
    EXPECT_EQ(d.type, QStringLiteral("DEBIT"));
    EXPECT_EQ(d.posted, QDate(2024, 3, 15));
    // Amounts are kept in ten-thousandths: -150.25 gives a raw value of -1502500.
    EXPECT_EQ(d.amount, -Currency::fromRaw(1502500));
    EXPECT_EQ(d.checkNumber, QStringLiteral("000123"));
    // a memo over two lines is one text with a blank where the line broke
    EXPECT_EQ(d.memo, QStringLiteral("PAGTO FORNECEDOR REF MARCO"));
    // A TRNAMT of 0.00 compares equal to a default Currency, and a transaction with no CHECKNUM
    // keeps an empty check number.
    EXPECT_EQ(s.transactions[1].amount, Currency());
    EXPECT_EQ(s.transactions[1].checkNumber, QString());
    EXPECT_EQ(s.transactions[2].amount, Currency(1200));
    EXPECT_EQ(s.transactions[2].type, QStringLiteral("DEP"));
    // Every STMTTRN here has its end tag, so no line is reported as unterminated.
    EXPECT_TRUE(s.unterminated.isEmpty());
}

TEST(OfxScanner, DeliversStartTagsEndTagsAndTextsInFileOrder)
{
    QStringList eventos;
    OfxScanner::scan(QStringLiteral("OFXHEADER:100\r\n<ofx><Code>0</code>\r\n<MEMO>A &amp; B &lt;1&gt; & C\r\n"
                                    "  segunda\tlinha\r\n<TAG/><!-- nada --><?PI x?>< solto\n</OFX>"),
                     [&](const OfxEvent &e) {
                         // The table makes start, end and text events print as S, E and T, read as
                         // e.kind 0, 1 and 2.
                         const char *tipo[] = {"S", "E", "T"};
                         eventos << QStringLiteral("%1%2:%3:%4").arg(QLatin1String(tipo[e.kind])).arg(e.line).arg(e.name, e.text);
                         // Returning true asks the scanner for the next event.
                         return true;
                     });
    // <TAG/> yields both a start and an end. The comment and the processing instruction yield
    // nothing. "< solto" is text, because a blank follows the <. It has no tag name because the
    // last event before it closed TAG.
    EXPECT_EQ(eventos, (QStringList{
                           "T1::OFXHEADER:100",          // the header has no current tag
                           "S2:OFX:", "S2:CODE:", "T2:CODE:0", "E2:CODE:",
                           "S3:MEMO:", "T3:MEMO:A & B <1> & C segunda linha",
                           "S5:TAG:", "E5:TAG:", "T5::< solto", "E6:OFX:"}));

    // the handler stops the scan
    int vistos = 0;
    // The first call makes vistos 1 and returns true. The second makes it 2 and returns false (2 <
    // 2 fails), so the scan ends after start A and text 1, before B is seen.
    OfxScanner::scan(QStringLiteral("<A>1<B>2<C>3"), [&](const OfxEvent &) { return ++vistos < 2; });
    EXPECT_EQ(vistos, 2);
}

// A CR, LF or CRLF each become a single blank. Runs of blanks and tabs collapse to one, both ends
// are trimmed, and a text that is only a line end becomes empty.
TEST(OfxScanner, TextRules)
{
    const struct {
        const char *bruto, *esperado;
    } casos[] = {
        {"LINHA UM\r\nLINHA DOIS", "LINHA UM LINHA DOIS"},
        {"LINHA UM\rLINHA DOIS", "LINHA UM LINHA DOIS"},
        {"LINHA UM\nLINHA DOIS", "LINHA UM LINHA DOIS"},
        {"  A \t  B  \r\n", "A B"},
        {"\r\n", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(OfxScanner::normalize(QString::fromLatin1(c.bruto)), QString::fromLatin1(c.esperado)) << c.bruto;
}

// Either "." or "," can be the decimal mark. When both appear, "1.200,00" and "1,200.00" read as
// the same 1200. A mark repeated alone, as in "1.200.000", is read as grouping. Extra places are
// rounded to four: 0.123456 gives 1235. Blanks at the ends are dropped, but an inner blank, a
// doubled sign or a lone sign or mark is refused.
TEST(OfxReader, Amounts)
{
    const struct {
        const char *texto;
        // std::nullopt means parseAmount must refuse the text.
        std::optional<int64_t> bruto;   // ten-thousandths
    } casos[] = {
        {"-150.25", -1502500}, {"-150,25", -1502500}, {"0.00", 0},        {"0,00", 0},
        {"1.200,00", 12000000}, {"1,200.00", 12000000}, {"1200", 12000000}, {"+5.5", 55000},
        {" -33.3 ", -333000}, {".5", 5000},         {"1.200.000", 12000000000}, {"-1.234.567,89", -12345678900},
        {"0.123456", 1235},  {"3444.80", 34448000},
        {"", std::nullopt},  {"abc", std::nullopt},  {"12a", std::nullopt}, {"1.2.3,4", std::nullopt},
        {"1,2,3.4,5", std::nullopt}, {"--5", std::nullopt}, {"1 000", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto &c : casos) {
        const std::optional<Currency> v = OfxReader::parseAmount(QString::fromLatin1(c.texto));
        // Presence is checked first with ASSERT, so *c.bruto is only read for a case that was
        // meant to be accepted.
        ASSERT_EQ(v.has_value(), c.bruto.has_value()) << c.texto;
        if (v) {
            EXPECT_EQ(v->raw(), *c.bruto) << c.texto;
        }
    }
}

// Only the first eight digits, as YYYYMMDD, give the date. A time, a fraction, a zone in brackets
// or ":014" after them are ignored. Seven digits, month 13, an empty text or a date with slashes
// give an invalid QDate.
TEST(OfxReader, DatesAndBanks)
{
    const struct {
        const char *texto;
        QDate data;
    } datas[] = {
        {"20240315120000[-3:BRT]", QDate(2024, 3, 15)}, {"20240315", QDate(2024, 3, 15)},
        {"20071015021529.000[-8:PST]", QDate(2007, 10, 15)}, {"20180804093914:014", QDate(2018, 8, 4)},
        {"2024031", QDate()}, {"20241315", QDate()}, {"", QDate()}, {"15/03/2024", QDate()},
    };
    for (const auto &c : datas) EXPECT_EQ(OfxReader::parseDate(QString::fromLatin1(c.texto)), c.data) << c.texto;

    // sameBank ignores leading zeros ("1" matches "001") and letter case ("npbs" matches "NPBS").
    // "0341" against "034" differs, and an empty bank on either side does not match.
    const struct {
        const char *id, *banco;
        bool igual;
    } bancos[] = {
        {"0341", "341", true}, {"341", "341", true}, {"1", "001", true}, {"341", "237", false},
        {"0341", "034", false}, {"XXXXX", "341", false}, {"341", "", false}, {"npbs", "NPBS", true},
    };
    for (const auto &c : bancos)
        EXPECT_EQ(OfxReader::sameBank(QString::fromLatin1(c.id), QString::fromLatin1(c.banco)), c.igual) << c.id << " " << c.banco;
}

// Tags in any letter case, leaves with and without end tags, fields in any order and "," as the
// decimal mark are all read.
TEST(OfxReader, SloppyStatements)
{
    // lower-case tags, closed and open leaves mixed, "," as the decimal mark
    const OfxStatement s = OfxReader::read(crlf(
        "<ofx><banktranlist>\n<stmttrn><trntype>DEBIT</trntype><dtposted>20240102</dtposted><trnamt>-10,50</trnamt>\n"
        "<memo>um</memo></stmttrn>\n<StmtTrn><TrnAmt>7.25<DtPosted>20240103[0:GMT]<Memo>dois\n</StmtTrn>\n"
        "</banktranlist></ofx>"));
    ASSERT_TRUE(s.ok()) << s.error.toStdString();
    ASSERT_EQ(s.transactions.size(), 2);
    // -10,50 gives a raw value of -105000, and 7,25 written as 7.25 gives 72500.
    EXPECT_EQ(s.transactions[0].amount, -Currency::fromRaw(105000));
    EXPECT_EQ(s.transactions[0].memo, QStringLiteral("um"));
    // The date comes out right even though TRNAMT came before DTPOSTED and the date carries a
    // [0:GMT] zone.
    EXPECT_EQ(s.transactions[1].posted, QDate(2024, 1, 3));
    EXPECT_EQ(s.transactions[1].amount, Currency::fromRaw(72500));
}

// A STMTTRN dropped for lacking its end tag is not an error, so s.ok() still holds.
TEST(OfxReader, ATransactionWithoutItsEndTagIsNotKept)
{
    // the last one is cut off by the end of the file; the first lost its end
    // tag before the next one started
    const OfxStatement s = OfxReader::read(crlf("<OFX><BANKTRANLIST>\n"
                                                "<STMTTRN><DTPOSTED>20240101<TRNAMT>1.00\n"
                                                "<STMTTRN><DTPOSTED>20240102<TRNAMT>2.00</STMTTRN>\n"
                                                "<STMTTRN><DTPOSTED>20240103<TRNAMT>3.00\n"));
    ASSERT_TRUE(s.ok()) << s.error.toStdString();
    ASSERT_EQ(s.transactions.size(), 1);
    EXPECT_EQ(s.transactions[0].amount, Currency(2));
    EXPECT_EQ(s.unterminated, (QList<int>{2, 4}));
}

TEST(OfxReader, AnUnreadableFieldStopsTheReadingAndKeepsNothing)
{
    const struct {
        const char *transacao;
        int linha;
        const char *erro;
    } casos[] = {
        {"<STMTTRN>\n<DTPOSTED>20240102\n<TRNAMT>12,3x\n</STMTTRN>", 5,
         "Valor inválido na linha 5 do arquivo OFX: 12,3x"},
        {"<STMTTRN>\n<DTPOSTED>2024-01-02\n<TRNAMT>1.00\n</STMTTRN>", 4,
         "Data inválida na linha 4 do arquivo OFX: 2024-01-02"},
        {"<STMTTRN>\n<DTPOSTED>\n<TRNAMT>1.00\n</STMTTRN>", 3,
         "Transação sem data (DTPOSTED) na linha 3 do arquivo OFX"},
        {"<STMTTRN>\n<DTPOSTED>20240102\n<TRNAMT></TRNAMT>\n</STMTTRN>", 3,
         "Transação sem valor (TRNAMT) na linha 3 do arquivo OFX"},
    };
    for (const auto &c : casos) {
        const QByteArray arquivo = crlf("<OFX>\n<STMTTRN><DTPOSTED>20240101<TRNAMT>5.00</STMTTRN>\n") + crlf(c.transacao)
                                   + crlf("\n<STMTTRN><DTPOSTED>20240103<TRNAMT>5.00\n");
        const OfxStatement s = OfxReader::read(arquivo);
        EXPECT_EQ(s.error, QString::fromUtf8(c.erro)) << c.transacao;
        EXPECT_EQ(s.errorLine, c.linha) << c.transacao;
        EXPECT_TRUE(s.transactions.isEmpty()) << c.transacao;
        EXPECT_TRUE(s.unterminated.isEmpty()) << c.transacao;
    }
    const OfxStatement semArquivo = OfxReader::readFile(QStringLiteral("/nao/existe.ofx"));
    // The message names only the file, without its folder.
    EXPECT_EQ(semArquivo.error, QStringLiteral("O arquivo existe.ofx não existe."));
}

// The declared encoding is not taken on trust. Bytes that are valid UTF-8 are read as UTF-8 even
// under CHARSET:1252, and code-page bytes under a UTF-8 declaration are read as Windows-1252.
// s.encoding tells which one was used.
TEST(OfxReader, EncodingsByTheHeader)
{
    const QString memo = QStringLiteral("CRÉDITO São João");
    // MEMO is left open, and the </STMTTRN> in fim ends its text.
    const QByteArray corpo = "<OFX><STMTTRN><DTPOSTED>20240101<TRNAMT>1<MEMO>";
    const QByteArray fim = "</STMTTRN></OFX>";
    const struct {
        const char *nome;
        QByteArray arquivo;
        const char *codificacao;
    } casos[] = {
        {"SGML 1252", QByteArray(Cabecalho) + corpo + encodeCp1252(memo) + fim, "Windows-1252"},
        {"SGML UTF-8", QByteArray("OFXHEADER:100\nENCODING:UTF-8\nCHARSET:NONE\n\n") + corpo + memo.toUtf8() + fim, "UTF-8"},
        // declared 1252, written in UTF-8 (as some banks do)
        {"SGML 1252 em UTF-8", QByteArray(Cabecalho) + corpo + memo.toUtf8() + fim, "UTF-8"},
        // declared UTF-8, written in the code page
        {"SGML UTF-8 em 1252", QByteArray("ENCODING:UTF-8\n") + corpo + encodeCp1252(memo) + fim, "Windows-1252"},
        {"XML UTF-8", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + corpo + memo.toUtf8() + fim, "UTF-8"},
        {"XML sem codificação", QByteArray("<?xml version=\"1.0\"?>\n") + corpo + memo.toUtf8() + fim, "UTF-8"},
        {"XML 1252", QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n") + corpo + encodeCp1252(memo) + fim,
         "Windows-1252"},
        {"BOM", QByteArray("\xEF\xBB\xBF") + corpo + memo.toUtf8() + fim, "UTF-8"},
    };
    for (const auto &c : casos) {
        const OfxStatement s = OfxReader::read(c.arquivo);
        ASSERT_TRUE(s.ok()) << c.nome << ": " << s.error.toStdString();
        ASSERT_EQ(s.transactions.size(), 1) << c.nome;
        EXPECT_EQ(s.transactions[0].memo, memo) << c.nome;
        EXPECT_EQ(s.encoding, QLatin1String(c.codificacao)) << c.nome;
    }
}

// Every statement collected from other programs, with the number of
// transactions SAMPLES.tsv gives for it.
TEST(OfxReader, EverySampleStatementIsRead)
{
    PULAR_SEM_AMOSTRAS("/ofx");
    QFile indice(pastaAmostras() + QStringLiteral("/SAMPLES.tsv"));
    ASSERT_TRUE(indice.open(QIODevice::ReadOnly)) << indice.fileName().toStdString();
    QHash<QString, int> esperado;
    // Tab-separated index: a row counts only if it has at least five columns and its first begins
    // with "ofx/". The file name is that column without the four-character prefix, and the fifth
    // column is the expected count. Any other row is skipped.
    for (const QByteArray &linha : indice.readAll().split('\n')) {
        const QList<QByteArray> c = linha.split('\t');
        if (c.size() >= 5 && c[0].startsWith("ofx/")) esperado.insert(QString::fromUtf8(c[0].mid(4)), c[4].toInt());
    }
    // Both cases of the extension are listed, sorted by name, so failures come out in a fixed
    // order.
    const QStringList todos = QDir(dadosOfx()).entryList({QStringLiteral("*.ofx"), QStringLiteral("*.OFX")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(todos.isEmpty());
    for (const QString &arquivo : todos) {
        const std::string nome = arquivo.toStdString();
        const OfxStatement s = OfxReader::readFile(dadosOfx() + arquivo);
        EXPECT_TRUE(s.ok()) << nome << ": " << s.error.toStdString();
        // A sample missing from the index must still read without error, but its count is not
        // checked.
        if (esperado.contains(arquivo)) {
            EXPECT_EQ(s.transactions.size(), esperado.value(arquivo)) << nome;
        }
        EXPECT_TRUE(s.unterminated.isEmpty()) << nome;
        // Every kept transaction must have a valid date and a non-empty TRNTYPE.
        for (const OfxTransaction &t : s.transactions) {
            EXPECT_TRUE(t.posted.isValid()) << nome << " line " << t.line;
            EXPECT_FALSE(t.type.isEmpty()) << nome << " line " << t.line;
        }
    }

    // what some of them hold
    const OfxStatement bb = OfxReader::readFile(dadosOfx() + QStringLiteral("asgrim-ofxparser_ofxdata-bb.ofx"));
    ASSERT_EQ(bb.transactions.size(), 1);
    EXPECT_EQ(bb.bankIds, QStringList{QStringLiteral("001")});
    EXPECT_EQ(bb.transactions[0].memo, QStringLiteral("DOC CRÉDITO EM CONTA"));
    EXPECT_EQ(bb.transactions[0].checkNumber, QStringLiteral("252602"));
    // A raw value of 2395500 is 239.55.
    EXPECT_EQ(bb.transactions[0].amount, Currency::fromRaw(2395500));

    const OfxStatement kamino = OfxReader::readFile(dadosOfx() + QStringLiteral("kamino-OfxSharp_bb.ofx"));
    ASSERT_EQ(kamino.transactions.size(), 3);
    EXPECT_EQ(kamino.encoding, QStringLiteral("Windows-1252"));
    EXPECT_EQ(kamino.transactions[0].memo, QStringLiteral("Transferência Agendada"));
    EXPECT_EQ(kamino.transactions[0].posted, QDate(2014, 3, 5));
    // Currency(-100) is a whole amount, a raw value of -1000000.
    EXPECT_EQ(kamino.transactions[2].amount, Currency(-100));

    const OfxStatement amp = OfxReader::readFile(dadosOfx() + QStringLiteral("asgrim-ofxparser_ofxdata-memoWithAmpersand.ofx"));
    ASSERT_EQ(amp.transactions.size(), 16);
    EXPECT_EQ(amp.transactions[0].memo, QStringLiteral("Amazon.Com.Br Amazon & Cloud 3/3"));
    EXPECT_EQ(amp.transactions[0].amount, -Currency::fromRaw(333000));
    // This file holds no BANKID, so bankIds stays empty.
    EXPECT_TRUE(amp.bankIds.isEmpty());

    const OfxStatement xml = OfxReader::readFile(dadosOfx() + QStringLiteral("asgrim-ofxparser_ofxdata-xml.ofx"));
    ASSERT_EQ(xml.transactions.size(), 3);
    EXPECT_EQ(xml.transactions[2].checkNumber, QStringLiteral("1025"));
    EXPECT_EQ(xml.transactions[2].line, 54);
}

// Each statement with its own account; the account a transfer goes to
// (BANKACCTTO inside a transaction) is not the statement's.
TEST(OfxReader, StatementsAndTheirAccounts)
{
    // Two STMTTRNRS blocks, each with its own BANKACCTFROM. The first transaction holds a
    // BANKACCTTO with bank 237, which must not become an account.
    const QByteArray dois = crlf(Cabecalho) + crlf(
        "<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n<BANKID>0341\n<BRANCHID>1234\n"
        "<ACCTID>12345-6\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
        "<STMTTRN>\n<TRNTYPE>XFER\n<DTPOSTED>20240315\n<TRNAMT>-10.00\n<FITID>A1\n"
        "<BANKACCTTO>\n<BANKID>237\n<ACCTID>999-9\n</BANKACCTTO>\n</STMTTRN>\n"
        "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n<BANKID>341\n"
        "<ACCTID>77777-7\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240316\n<TRNAMT>5.00\n<FITID>B1\n</STMTTRN>\n"
        "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n");
    const OfxStatement s = OfxReader::read(dois);
    ASSERT_TRUE(s.ok()) << s.error.toStdString();
    // Two accounts, not three: the BANKACCTTO inside the transfer is not counted.
    ASSERT_EQ(s.accounts.size(), 2);
    EXPECT_EQ(s.accounts[0].bankId, QStringLiteral("0341"));
    EXPECT_EQ(s.accounts[0].branchId, QStringLiteral("1234"));
    EXPECT_EQ(s.accounts[0].accountId, QStringLiteral("12345-6"));
    EXPECT_EQ(s.accounts[1].accountId, QStringLiteral("77777-7"));
    EXPECT_TRUE(s.accounts[1].branchId.isEmpty());
    ASSERT_EQ(s.transactions.size(), 2);
    // statement is the index into accounts of the block the transaction came from.
    EXPECT_EQ(s.transactions[0].statement, 0);
    EXPECT_EQ(s.transactions[0].fitId, QStringLiteral("A1"));
    EXPECT_EQ(s.transactions[1].statement, 1);
    // describe gives bank, branch and account in that order, as they were read.
    EXPECT_EQ(OfxReader::describe(s.accounts[0]), QStringLiteral("banco 0341, agência 1234, conta 12345-6"));
}

// The real Banco do Brasil statement of the samples: bank 001, account 455000-5.
TEST(OfxReader, TheRealBancoDoBrasilStatementNamesItsAccount)
{
    PULAR_SEM_AMOSTRAS("/ofx");
    QFile bb(dadosOfx() + QStringLiteral("asgrim-ofxparser_ofxdata-bb.ofx"));
    ASSERT_TRUE(bb.open(QIODevice::ReadOnly));
    // The same file, read from its bytes through read() instead of readFile().
    const OfxStatement real = OfxReader::read(bb.readAll());
    ASSERT_EQ(real.accounts.size(), 1);
    // The key holds bank, branch, branch digit, account and account digit, as the aggregate order
    // in SameAccount shows. The second check differs only in the account, 455001.
    EXPECT_TRUE(OfxReader::sameAccount(real.accounts[0], {QStringLiteral("001"), QStringLiteral("3333"), {},
                                                          QStringLiteral("455000"), QStringLiteral("5")}));
    EXPECT_FALSE(OfxReader::sameAccount(real.accounts[0], {QStringLiteral("001"), QStringLiteral("3333"), {},
                                                           QStringLiteral("455001"), QStringLiteral("5")}));
}

TEST(OfxReader, SameAccount)
{
    struct Caso {
        const char *banco, *agencia, *conta;   // of the statement
        const char *nossoBanco, *nossaAgencia, *agenciaDv, *nossaConta, *contaDv;
        bool mesma;
    };
    // A match tolerates a missing dash, leading zeros, the digit typed into the account and the
    // branch written before the account, even with zeros between. A branch in the statement must
    // equal ours, and "1234-5" matches branch 1234 with digit 5. Other digits in front ("99"), an
    // empty account or an empty bank never match.
    const Caso casos[] = {
        {"0341", "1234", "12345-6", "341", "1234", "", "12345", "6", true},
        {"341", "", "123456", "341", "1234", "", "12345", "6", true},        // digit without a dash
        {"341", "", "0012345", "341", "1234", "", "12345", "6", true},       // without the digit, zeros before
        {"341", "", "12345-6", "341", "1234", "", "12345-6", "", true},      // the digit typed in the account
        {"341", "", "1234123456", "341", "1234", "", "12345", "6", true},    // agency before the account
        {"341", "", "1234000123456", "341", "1234", "", "12345", "6", true},
        {"001", "1234-5", "455000-5", "1", "1234", "5", "455000", "5", true},
        {"341", "", "12345-6", "237", "1234", "", "12345", "6", false},      // another bank
        {"341", "9999", "12345-6", "341", "1234", "", "12345", "6", false},  // another branch
        {"341", "", "54321-6", "341", "1234", "", "12345", "6", false},      // another account
        {"341", "", "9912345-6", "341", "1234", "", "12345", "6", false},    // ends the same, not ours
        {"341", "", "", "341", "1234", "", "12345", "6", false},             // no account
        {"", "", "12345-6", "341", "1234", "", "12345", "6", false},         // no bank
        {"341", "", "XXXXXXXX", "341", "1234", "", "12345", "6", false},
    };
    for (const Caso &c : casos) {
        // Labels any failure with the statement's bank, branch and account, and the account it was
        // compared with.
        SCOPED_TRACE(std::string(c.banco) + "/" + c.agencia + "/" + c.conta + " x " + c.nossaConta);
        OfxAccount extrato;
        extrato.bankId = QString::fromLatin1(c.banco);
        extrato.branchId = QString::fromLatin1(c.agencia);
        extrato.accountId = QString::fromLatin1(c.conta);
        const OfxAccountKey nossa{QString::fromLatin1(c.nossoBanco), QString::fromLatin1(c.nossaAgencia),
                                  QString::fromLatin1(c.agenciaDv), QString::fromLatin1(c.nossaConta),
                                  QString::fromLatin1(c.contaDv)};
        EXPECT_EQ(OfxReader::sameAccount(extrato, nossa), c.mesma);
    }
}
