// The return window: reading files for the chosen bank account, matching,
// totals and colours, processing into the account the file was read for,
// the report and its difference filter, and the menu entry.
#include "billing/frmCobrancaRetorno.h"
#include "core/Janelas.h"
#include "core/Relogio.h"
#include "registries/ContasTeste.h"
#include "support/AmostrasReais.h"
#include "report/DataPipeline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include "support/Textos.h"

namespace {

// Builds a 400-column blank record and writes each text at its 1-based column. For example, {109,
// "06"} fills indexes 108 and 109. A later entry overwrites an earlier one where they overlap.
QString campos400(std::initializer_list<std::pair<int, const char*>> campos)
{
    QString l(400, u' ');
    for (const auto& [ini, texto] : campos)
        l.replace(ini - 1, int(strlen(texto)), QString::fromLatin1(texto));
    return l;
}

// An Itaú (341) detail: bank number at 117-126, code at 109-110, occurrence
// date at 111-116, due date 147-152, amount 153-165, credited 254-266 (no
// fee here), credit date 296-301.
QString itau(const char* boleto, const char* codigo, const char* pago, const char* valor = "0000000010000")
{
    // Every detail has the same occurrence date (08/05/24) and credit date (09/05/24). That is why
    // the last credit date after reading comes out as 2024-05-09.
    return campos400({{1, "1"}, {109, codigo}, {111, "080524"}, {117, boleto}, {147, "010524"},
                      {153, valor}, {254, pago}, {296, "090524"}});
}

// Fixture with two collection accounts, Itaú (chart 61, agency 0730, account 04444-1) and Real
// (chart 62). It holds three titles for client chart 21: A1 and C3 open, and B2 already settled on
// 2024-05-03.
class JanelaRetorno : public ContasTeste {
protected:
    void prepararBanco() override
    {
        ContasTeste::prepararBanco();
        Connection& c = db.connection();
        ASSERT_TRUE(c.exec("UPDATE ORV_CONFIGURACAO SET PR_MULTA = 2"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (21, 'MARIA DA SILVA')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (61, 'BANCO ITAU')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (62, 'BANCO REAL')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, "
                           "CD_COBRANCA, TP_NUMERACAO, CD_AGENCIA, CD_CONTA) "
                           "VALUES (1, 'ITAU COBRANCA', 61, '341-109', 'N', '0730', '04444-1')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, "
                           "CD_COBRANCA, TP_NUMERACAO) VALUES (2, 'REAL COBRANCA', 62, '356-20', 'N')"));
        // The title id is reused as its ID_LANCAMENTO. B2 has situation 'B' and a receipt date, so
        // a payment read for it shows as already settled.
        titulo(c, 501, "A1", "A", QVariant());
        titulo(c, 502, "B2", "B", QDate(2024, 5, 3));
        titulo(c, 503, "C3", "A", QVariant());
    }
    // A title of the bank account whose chart row is `conta` (61: the Itaú one).
    static void titulo(Connection& c, int id, const char* credito, const char* situacao, const QVariant& recebido,
                       int conta = 61)
    {
        // Each title is a receivable ('R') debited to chart 21, due 2024-05-01, worth 100 and
        // credited to `conta`. The client name shown for a matched line comes from chart 21.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, "
                           "ID_CONTA_DEBITO, CD_CREDITO, DT_VENCIMENTO, VL_DOCUMENTO, DT_RECEBIMENTO, ID_LANCAMENTO, "
                           "ID_CONTA_CREDITO) VALUES (?, 'R', ?, 21, ?, '2024-05-01', 100, ?, ?, ?)",
                           {id, U(situacao), U(credito), recebido, id, conta}));
    }

    // The lines numbered in 395-400 and closed by a trailer, as banks write them.
    QString arquivo(const QString& nome, QStringList linhas)
    {
        // A trailer record (type 9) is appended unless the caller already ended the list with one.
        if (!linhas.last().startsWith(u'9'))
            linhas << campos400({{1, "9201"}});
        // Each full-length line gets its 1-based position as six digits in columns 395-400. For
        // example, the second line ends in "000002". Lines shorter than 400 are left unnumbered.
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].size() >= 400)
                linhas[i].replace(394, 6, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The lines are joined with CRLF, with no line end after the last one, and written as
        // Latin-1 bytes.
        f.write(linhas.join(QStringLiteral("\r\n")).toLatin1());
        return caminho;
    }
    // A header of `banco`; an Itaú one names the Itaú account's agency and account.
    QString header(const char* banco)
    {
        // The header has "02RETORNO01COBRANCA" at column 1, agency 0730 at 27, account 04444 at 33
        // with digit 1 at 38, and the bank number at 77. These match account 1's CD_AGENCIA and
        // CD_CONTA.
        return campos400({{1, "02RETORNO01COBRANCA"}, {27, "0730"}, {31, "00"}, {33, "04444"}, {38, "1"}, {77, banco}});
    }

    // Reads one column of a title straight from the database, so the test can check what
    // processing wrote.
    QVariant col(int id, const char* coluna)
    {
        return db.connection().scalar(
            QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?").arg(U(coluna)), {id});
    }

    // Holds the generated return and statement files for the length of one test.
    QTemporaryDir pasta;
};

// Window that overrides Exibir so the report is captured instead of shown.
class JanelaCapturada : public TfrmCobrancaRetorno {
public:
    QList<QStringList> impressoes;   // per print: the boletos printed
    // The TX_TITULO of the first row of the second pipeline, which is the report's heading.
    QString titulo;

protected:
    void Exibir(Report& relatorio, const QList<DataPipeline*>& pipelines) override
    {
        EXPECT_EQ(relatorio.name, U("Relatório de Retorno Bancário"));
        QStringList boletos;
        DataPipeline* dados = pipelines.at(0);
        // Walks the first pipeline from first to eof and keeps each row's boleto in order.
        for (dados->first(); !dados->eof(); dados->next())
            boletos << dados->value(QStringLiteral("CD_BOLETO")).toString();
        impressoes << boletos;
        pipelines.at(1)->first();
        titulo = pipelines.at(1)->value(QStringLiteral("TX_TITULO")).toString();
    }
};

// Reads five details. A1 paid 100 on an open title, B2 paid 100 on a settled one, ZZ has no title,
// C3 paid 101 against 100, and a code 02 line carries no payment. It then processes the file and
// prints the report both ways.
TEST_F(JanelaRetorno, LeCasaProcessaEImprime)
{
    auto* j = abrir<JanelaCapturada>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("ITAU COBRANCA")));
    EXPECT_EQ(j->windowTitle(), U("Leitura de Arquivo de Retorno"));
    EXPECT_TRUE(j->chkBaixados->isChecked());

    const QString ret = arquivo("cobranca.ret", {header("341"), itau("A1", "06", "0000000010000"),
                                                 itau("B2", "06", "0000000010000"), itau("ZZ", "06", "0000000005000"),
                                                 itau("C3", "06", "0000000010100"), itau("C3", "02", "0000000000000")});
    respostas.answerFiles({ret}).answerOk();
    j->edtBaixarClick();
    // The first text is the file chooser's title. The warning counts the single title (B2) that
    // was already settled.
    ASSERT_EQ(respostas.texts(),
              QStringList({U("Arquivo de Retorno"), U("ATENÇÃO: existem 1 títulos já baixados nesse arquivo de retorno.")}));
    EXPECT_EQ(respostas.requests()[0].kind, DialogKind::OpenFiles);

    ASSERT_EQ(j->tblRetorno.count(), 4);   // the confirmation without payment is not read
    QStringList situacoes;
    for (const LinhaRetorno& l : j->tblRetorno.linhas())
        situacoes << l.tpSituacao;
    // Situations follow file order: A1 matches (AG), B2 is already settled (BX), ZZ has no title
    // (NE), and C3 pays more than its amount (ER).
    EXPECT_EQ(situacoes, QStringList({"AG", "BX", "NE", "ER"}));
    EXPECT_EQ(j->tblRetorno.at(0).txCliente, U("MARIA DA SILVA"));
    // idRetorno numbers the rows read from 1 upwards.
    EXPECT_EQ(j->tblRetorno.at(0).idRetorno, 1);
    EXPECT_EQ(j->tblRetorno.at(3).idRetorno, 4);
    // The total is 100 + 100 + 50 + 101 = 351,00. Settlements count only the AG row (100,00), and
    // 351 − 100 leaves a difference of 251,00.
    EXPECT_EQ(j->edtValorTotal->text(), U("351,00"));
    EXPECT_EQ(j->edtValorBaixas->text(), U("100,00"));
    EXPECT_EQ(j->edtValorDiferenca->text(), U("251,00"));
    EXPECT_TRUE(j->edtMensagem->text().endsWith(U(" - Fim do processamento do arquivo de retorno...")))
        << j->edtMensagem->text().toStdString();
    // The matched row is green and the row without a title is red.
    EXPECT_EQ(j->tblRetorno.corLinha(0), QColor(0x43, 0xCD, 0x80));
    EXPECT_EQ(j->tblRetorno.corLinha(2), QColor(0xFF, 0x63, 0x47));
    // The last credit date comes from column 296 ("090524") of the details.
    EXPECT_EQ(j->dtUltimoCredito, QDate(2024, 5, 9));

    // the account chosen afterwards does not change where the file settles
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("REAL COBRANCA")));
    respostas.clear();
    // Processing raises no dialog. It reports one settlement and one ignored line out of the four
    // rows.
    j->Button1Click();
    EXPECT_TRUE(respostas.texts().isEmpty());
    EXPECT_EQ(j->edtMensagem->text(), U("Fim do Processamento - Baixas: 1 - Registros: 0 - Rejeições: 0 - Ignorados: 1"));
    // A1 is settled into chart 61, the Itaú account the file was read for, even though REAL
    // COBRANCA is selected now.
    EXPECT_EQ(col(501, "TP_SITUACAO").toString(), U("B"));
    EXPECT_EQ(col(501, "ID_CONTA_CREDITO").toInt(), 61);
    EXPECT_EQ(col(501, "ID_USUARIO").toInt(), 7);
    // C3's difference kept it from being settled, and B2 keeps its earlier receipt date.
    EXPECT_TRUE(col(503, "DT_RECEBIMENTO").isNull());
    EXPECT_EQ(col(502, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 3));
    // Once processing is done, the rows lose their status colours.
    EXPECT_EQ(j->tblRetorno.corLinha(0), QColor(Qt::white));
    EXPECT_EQ(j->tblRetorno.corLinha(2), QColor(Qt::white));

    // With the difference filter on, only C3 is printed. With it off, all four rows are printed in
    // file order.
    j->btnImprimirRetornoClick(true);
    j->btnImprimirRetornoClick(false);
    ASSERT_EQ(j->impressoes.size(), 2);
    EXPECT_EQ(j->impressoes[0], QStringList({"C3"}));
    EXPECT_EQ(j->impressoes[1], QStringList({"A1", "B2", "ZZ", "C3"}));
    // The report is headed by the account the file was read for, not by the one selected now.
    EXPECT_EQ(j->titulo, U("Conta: ITAU COBRANCA"));
    // Printing leaves the rows in the grid.
    EXPECT_EQ(j->tblRetorno.count(), 4);
    j->close();
}

TEST_F(JanelaRetorno, RecusasELeituraCancelada)
{
    auto* j = abrir<TfrmCobrancaRetorno>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("ITAU COBRANCA")));

    // Cancelling the chooser ends the reading with no further dialog.
    respostas.answerCancel();
    j->edtBaixarClick();
    EXPECT_EQ(respostas.count(), 1);

    respostas.clear();
    j->Button1Click();
    // Processing with nothing read only tells the user there is nothing to process.
    EXPECT_EQ(respostas.texts(), QStringList{U("Não existe retorno para ser processado.")});

    struct Caso {
        QStringList linhas;
        const char* mensagem;
    };
    // Each case is refused on its header. The first header is 402 columns long, the second names
    // bank 237 for an account of bank 341, and the third says PAGAMENT where COBRANCA is expected.
    const Caso casos[] = {
        {{header("341") + " X", itau("A1", "06", "0000000010000")}, "Tamanho de registro diferente de 240 ou 400 bytes."},
        {{header("237"), itau("A1", "06", "0000000010000")}, "Este retorno de cobrança não é do BANCO selecionado."},
        {{campos400({{1, "02RETORNO01PAGAMENT"}, {77, "341"}})}, "Este arquivo não é um retorno de cobrança."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        respostas.clear();
        respostas.answerFiles({arquivo("x.ret", c.linhas)}).answerOk();
        j->edtBaixarClick();
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().text, U(c.mensagem));
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
        // The refusal also stays in the message field, and the grid is left empty.
        EXPECT_EQ(j->edtMensagem->text(), U(c.mensagem));
        EXPECT_EQ(j->tblRetorno.count(), 0);
    }

    // a broken line: reported with its number, nothing of the file kept
    respostas.clear();
    respostas.answerFiles({arquivo("y.ret", {header("341"), itau("A1", "06", "00000000X0000")})}).answerOk();
    j->edtBaixarClick();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_TRUE(respostas.last().text.startsWith(U("Linha 2 do arquivo de retorno: valor inválido")));
    EXPECT_EQ(j->tblRetorno.count(), 0);
    EXPECT_TRUE(col(501, "DT_RECEBIMENTO").isNull());
    j->close();
}

TEST_F(JanelaRetorno, VariosArquivosNumaLeitura)
{
    auto* j = abrir<TfrmCobrancaRetorno>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("ITAU COBRANCA")));
    // Ticking this box leaves the client column empty for the rows read.
    j->chkCliente->setChecked(true);
    const QString um = arquivo("um.ret", {header("341"), itau("A1", "06", "0000000010000")});
    const QString dois = arquivo("dois.ret", {header("341"), itau("ZZ", "06", "0000000001000"),
                                              itau("C3", "06", "0000000010000")});
    const QString outro = arquivo("outro.ret", {header("237"), itau("C3", "06", "0000000010000")});

    respostas.answerFiles({um, dois});
    j->edtBaixarClick();
    // Rows from both files are numbered continuously, 1 to 3, across the files.
    ASSERT_EQ(j->tblRetorno.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(j->tblRetorno.at(i).idRetorno, i + 1);
    EXPECT_EQ(j->tblRetorno.at(0).txCliente, QString()) << "\"Não Mostrar Cliente\" ticked";
    EXPECT_EQ(j->tblRetorno.at(2).tpSituacao, U("AG"));

    // a file of another bank ends the reading: the rows already read stay,
    // unmatched, and processing applies none of them
    respostas.clear();
    // um.ret is read first and then outro.ret, whose header names bank 237, stops the reading.
    respostas.answerFiles({um, outro}).answerOk();
    j->edtBaixarClick();
    EXPECT_EQ(respostas.last().text, U("Este retorno de cobrança não é do BANCO selecionado.\rArquivo: outro.ret"));
    ASSERT_EQ(j->tblRetorno.count(), 1);
    // The row kept from um.ret has no title attached (idRecebimento 0), so processing settles
    // nothing and A1 stays open.
    EXPECT_EQ(j->tblRetorno.at(0).idRecebimento, 0);
    respostas.clear();
    j->Button1Click();
    EXPECT_EQ(j->edtMensagem->text(), U("Fim do Processamento - Baixas: 0 - Registros: 0 - Rejeições: 0 - Ignorados: 0"));
    EXPECT_TRUE(col(501, "DT_RECEBIMENTO").isNull());
    j->close();
}

// Two Itaú accounts each number their boletos from 00001: a file read for
// the second settles only the second's title, and a file whose header names
// another agency or account is refused before anything is shown.
TEST_F(JanelaRetorno, CadaArquivoSoNaSuaConta)
{
    // Adds a second Itaú account with the same agency 0730 but account 3511-0. Both accounts get a
    // title numbered 00001, 701 on chart 61 and 702 on chart 63.
    Connection& c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (63, 'ITAU DOIS')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, "
                       "CD_COBRANCA, TP_NUMERACAO, CD_AGENCIA, CD_CONTA) "
                       "VALUES (3, 'ITAU DOIS', 63, '341-109', 'N', '0730', '3511-0')"));
    titulo(c, 701, "00001", "A", QVariant(), 61);
    titulo(c, 702, "00001", "A", QVariant(), 63);

    auto* j = abrir<TfrmCobrancaRetorno>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("ITAU DOIS")));
    // This header has no account digit at column 38, and the agency and account are given by the
    // caller.
    auto headerDe = [](const char* agencia, const char* conta) {
        return campos400({{1, "02RETORNO01COBRANCA"}, {27, agencia}, {31, "00"}, {33, conta}, {77, "341"}});
    };

    // Account 09999 is not 3511, so the file is refused before any row is shown.
    respostas.answerFiles({arquivo("outra.ret", {headerDe("0730", "09999"), itau("00001", "06", "0000000010000")})})
        .answerOk();
    j->edtBaixarClick();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    // The message gives the header's agency and account without leading zeros (0730 becomes 730,
    // 09999 becomes 9999), next to the values stored for the selected account.
    EXPECT_EQ(respostas.last().text, U("Este retorno de cobrança é de outra conta: o arquivo traz agência 730, "
                                       "conta 9999; a conta bancária selecionada tem agência 0730, conta 3511-0."
                                       "\rArquivo: outra.ret"));
    EXPECT_EQ(j->tblRetorno.count(), 0);

    respostas.clear();
    // Account 03511 matches 3511-0, so only the chooser appears. Boleto 00001 is matched to 702,
    // the title of the selected account, and not to 701.
    respostas.answerFiles({arquivo("certa.ret", {headerDe("0730", "03511"), itau("00001", "06", "0000000010000")})});
    j->edtBaixarClick();
    EXPECT_EQ(respostas.count(), 1);
    ASSERT_EQ(j->tblRetorno.count(), 1);
    EXPECT_EQ(j->tblRetorno.at(0).idRecebimento, 702);
    EXPECT_EQ(j->tblRetorno.at(0).tpSituacao, U("AG"));
    j->Button1Click();
    EXPECT_EQ(col(702, "TP_SITUACAO").toString(), U("B"));
    EXPECT_EQ(col(702, "ID_CONTA_CREDITO").toInt(), 63);
    EXPECT_EQ(col(701, "TP_SITUACAO").toString(), U("A"));
    EXPECT_TRUE(col(701, "DT_RECEBIMENTO").isNull());
    EXPECT_EQ(col(701, "ID_CONTA_CREDITO").toInt(), 61);
    // the totals tell what was settled
    EXPECT_EQ(j->edtValorTotal->text(), U("100,00"));
    EXPECT_EQ(j->edtValorBaixas->text(), U("100,00"));
    EXPECT_EQ(j->edtValorDiferenca->text(), U("0,00"));
    j->close();
}

// The Itaú account's own statement, unless another account is given.
const char* const ContaItau = "<BANKID>0341\n<BRANCHID>1234\n<ACCTID>56789-0\n";

// Wraps the transactions in one statement for the given account block.
QByteArray extrato(const char* conta, const char* transacoes)
{
    QByteArray b("<STMTTRNRS>\n<STMTRS>\n<BANKACCTFROM>\n");
    b += conta;
    b += "</BANKACCTFROM>\n<BANKTRANLIST>\n";
    b += transacoes;
    b += "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n";
    return b;
}

// Puts an OFX 1.02 SGML header in front of the statements and turns every LF, the statements'
// included, into CRLF.
QByteArray ofxDe(const QByteArray& extratos)
{
    QByteArray b("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nENCODING:USASCII\nCHARSET:1252\n\n<OFX>\n<BANKMSGSRSV1>\n");
    b += extratos;
    b += "</BANKMSGSRSV1>\n</OFX>\n";
    b.replace("\n", "\r\n");
    return b;
}

// A file with a single statement of the Itaú account.
QByteArray ofx(const char* transacoes) { return ofxDe(extrato(ContaItau, transacoes)); }

// The Itaú account of the fixture with its bank, agency and account.
void contaItau(Connection& c)
{
    // Gives account 1 bank 341, agency 1234 and account 56789 with digit 0. These match
    // ContaItau's BANKID 0341, BRANCHID 1234 and ACCTID 56789-0.
    ASSERT_TRUE(c.exec("UPDATE ORV_CONTASBANCARIAS SET CD_BANCO = '341', CD_AGENCIA = '1234', CD_CONTA = '56789', "
                       "CD_CONTA_DV = '0' WHERE ID_CONTABANCARIA = 1"));
}

// The statement holds four deposits with a check number (123, 555, 777, 900) and three other
// transactions. These are two deposits of 40 with no CHECKNUM or with CHECKNUM 0, and one debit.
TEST_F(JanelaRetorno, DepositosDoExtrato)
{
    Connection& c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (1, 'MARIA DA SILVA ME', 21)"));
    titulo(c, 601, "00123", "A", QVariant());
    titulo(c, 602, "555", "B", QDate(2024, 5, 3));
    titulo(c, 603, "900", "A", QVariant());
    titulo(c, 604, "777", "A", QVariant(), 62);   // another account's title
    contaItau(c);

    auto* j = abrir<TfrmCobrancaRetorno>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("ITAU COBRANCA")));
    const QByteArray extrato = ofx(
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240507\n<TRNAMT>100.00\n<CHECKNUM>123\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240507\n<TRNAMT>40.00\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240507\n<TRNAMT>40.00\n<CHECKNUM>0\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240507\n<TRNAMT>-40.00\n<CHECKNUM>900\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240508\n<TRNAMT>100.00\n<CHECKNUM>555\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240508\n<TRNAMT>10.00\n<CHECKNUM>777\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240509\n<TRNAMT>250.00\n<CHECKNUM>900\n</STMTTRN>\n");
    const QString caminho = pasta.filePath("extrato.ofx");
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(extrato);
    }
    respostas.answerFile(caminho);
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().kind, DialogKind::OpenFile);
    // The chooser is given this filter string.
    EXPECT_EQ(respostas.last().file.filter, U("Arquivos OFX (*.ofx)|*.ofx"));

    // Only the four deposits with a check number become rows. The two deposits of 40 and the debit
    // are left out.
    ASSERT_EQ(j->tblRetorno.count(), 4);
    const LinhaRetorno& a = j->tblRetorno.at(0);
    // CHECKNUM 123 matches title 601, whose boleto is "00123", and the client name comes from
    // ORV_CLIENTES.
    EXPECT_EQ(a.cdBoleto, U("123"));
    EXPECT_EQ(a.idRecebimento, 601);
    EXPECT_EQ(a.tpSituacao, U("AG"));
    EXPECT_EQ(a.txCliente, U("MARIA DA SILVA ME"));
    EXPECT_EQ(a.dtCredito, QDate(2024, 5, 7));
    EXPECT_EQ(a.vlDocumento, Currency(100));
    // Deposit 555 belongs to title 602, which is already settled, so its row is BX.
    EXPECT_EQ(j->tblRetorno.at(1).tpSituacao, U("BX"));
    EXPECT_EQ(j->tblRetorno.at(2).tpSituacao, U("NE"));   // 777 is the Real account's
    EXPECT_EQ(j->tblRetorno.at(2).idRecebimento, 0);
    EXPECT_EQ(j->tblRetorno.at(3).idRecebimento, 603);
    // 250,00 for a title of 100,00 cannot settle it: not counted as a settlement
    EXPECT_EQ(j->tblRetorno.at(3).tpSituacao, U("ER"));
    EXPECT_EQ(j->tblRetorno.at(3).vlDiferenca, Currency(150));
    // The total is 100 + 100 + 10 + 250 = 460,00, and only the AG row counts as a settlement.
    EXPECT_EQ(j->edtValorTotal->text(), U("460,00"));
    EXPECT_EQ(j->edtValorBaixas->text(), U("100,00"));

    respostas.clear();
    j->Button1Click();
    // One settlement (601) and one ignored row.
    EXPECT_EQ(j->edtMensagem->text(), U("Fim do Processamento - Baixas: 1 - Registros: 0 - Rejeições: 0 - Ignorados: 1"));
    EXPECT_EQ(col(601, "TP_SITUACAO").toString(), U("B"));
    // The settlement takes the deposit's posting date, 2024-05-07, and the credit goes to the Itaú
    // chart, 61.
    EXPECT_EQ(col(601, "DT_CREDITO").toDate(), QDate(2024, 5, 7));
    EXPECT_EQ(col(601, "ID_CONTA_CREDITO").toInt(), 61);
    // a deposit that does not settle the title leaves it untouched
    EXPECT_EQ(col(603, "TP_SITUACAO").toString(), U("A"));
    EXPECT_TRUE(col(603, "VL_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(603, "DT_RECEBIMENTO").isNull());
    EXPECT_EQ(col(602, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 3));

    // an amount that cannot be read: the line is named and nothing is kept
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The amount "1OO.00" uses letters O in place of zeros.
        f.write(ofx("<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240507\n<TRNAMT>1OO.00\n<CHECKNUM>123\n</STMTTRN>\n"));
    }
    respostas.clear();
    respostas.answerFile(caminho).answerOk();
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    EXPECT_TRUE(respostas.last().text.contains(U("linha")) || respostas.last().text.contains(U("Linha")))
        << respostas.last().text.toStdString();
    EXPECT_EQ(j->tblRetorno.count(), 0);
    // Nothing is kept, so the total falls back to zero.
    EXPECT_EQ(j->edtValorTotal->text(), U("0,00"));

    // a sign-on answer holds no transaction: said, and nothing kept
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file has only a sign-on answer and no bank statement block at all.
        f.write("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n"
                "<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<DTSERVER>20240507120000\r\n"
                "<LANGUAGE>POR\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n</OFX>\r\n");
    }
    respostas.clear();
    respostas.answerFile(caminho).answerOk();
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    EXPECT_EQ(respostas.last().text, U("O arquivo OFX extrato.ofx não traz nenhum lançamento."));
    EXPECT_EQ(j->tblRetorno.count(), 0);
    j->close();
}

// A statement file belongs to its account: another account's statement is
// refused naming the file; of a file with two statements only the chosen
// account's is read; a transaction repeated (the same FITID) is read once; a
// deposit that is not positive or is dated after today is an error line; a
// second deposit for one title is marked, and "Valor Baixas" counts the
// title once.
TEST_F(JanelaRetorno, DepositosSoDaContaEscolhida)
{
    // Today is fixed at 2024-05-10 09:00, which makes the deposit dated 2024-05-11 a future one.
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 5, 10), QTime(9, 0)); });
    struct Volta {
        // The destructor restores the real clock, even when an ASSERT leaves the test early.
        ~Volta() { Relogio::DefinirParaTestes({}); }
    } volta;
    Connection& c = db.connection();
    titulo(c, 601, "00123", "A", QVariant());
    titulo(c, 603, "900", "A", QVariant());
    contaItau(c);
    auto* j = abrir<TfrmCobrancaRetorno>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("ITAU COBRANCA")));
    auto gravar = [this](const char* nome, const QByteArray& bytes) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    };
    // A deposit for boleto 123 with FITID X1. The refused statements use it.
    const char* deposito123 = "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240507\n<TRNAMT>100.00\n<FITID>X1\n"
                              "<CHECKNUM>123\n</STMTTRN>\n";

    // another account of the same bank and agency: refused, nothing read
    respostas.answerFile(gravar("outra.ofx", ofxDe(extrato("<BANKID>0341\n<BRANCHID>1234\n<ACCTID>11111-1\n",
                                                           deposito123))))
        .answerOk();
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    // The message gives the selected account's stored values and then the file's values as
    // written, so the bank appears as 0341.
    EXPECT_EQ(respostas.last().text,
              U("O arquivo OFX outra.ofx não traz o extrato da conta bancária ITAU COBRANCA (banco 341, agência 1234, "
                "conta 56789-0).\rO arquivo traz: banco 0341, agência 1234, conta 11111-1.\rNenhum depósito foi lido."));
    EXPECT_EQ(j->tblRetorno.count(), 0);
    EXPECT_EQ(j->edtValorTotal->text(), U("0,00"));

    // two statements: the other account's deposit for 123 is not read
    const QByteArray nossas =
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240508\n<TRNAMT>100.00\n<FITID>F1\n<CHECKNUM>123\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240508\n<TRNAMT>100.00\n<FITID>F1\n<CHECKNUM>123\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240509\n<TRNAMT>100.00\n<FITID>F2\n<CHECKNUM>00123\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240509\n<TRNAMT>-100.00\n<FITID>F3\n<CHECKNUM>900\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240509\n<TRNAMT>0.00\n<FITID>F4\n<CHECKNUM>900\n</STMTTRN>\n"
        "<STMTTRN>\n<TRNTYPE>DEP\n<DTPOSTED>20240511\n<TRNAMT>100.00\n<FITID>F5\n<CHECKNUM>900\n</STMTTRN>\n";
    respostas.clear();
    // The first statement is another account's and has no BRANCHID. Only the second statement, the
    // Itaú one, is read.
    respostas.answerFile(gravar("dois.ofx", ofxDe(extrato("<BANKID>341\n<ACCTID>11111-1\n", deposito123)
                                                  + extrato(ContaItau, nossas))));
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 1) << respostas.last().text.toStdString();
    // The five rows are F1, F2, F3, F4 and F5, in file order.
    ASSERT_EQ(j->tblRetorno.count(), 5);
    const LinhaRetorno& pago = j->tblRetorno.at(0);
    EXPECT_EQ(pago.idRecebimento, 601);
    // The receipt date is F1's posting date, 2024-05-08.
    EXPECT_EQ(pago.dtRecebimento, QDate(2024, 5, 8));
    EXPECT_EQ(pago.tpSituacao, U("AG"));
    const LinhaRetorno& repetido = j->tblRetorno.at(1);
    EXPECT_EQ(repetido.idRecebimento, 601);
    EXPECT_EQ(repetido.tpSituacao, U("ER"));
    // The repeated deposit points to the file line of the first one that was matched.
    EXPECT_EQ(repetido.txObservacao, QStringLiteral("PAGAMENTO REPETIDO - VER LINHA %1").arg(pago.linhaArquivo));
    struct Erro {
        int linha;
        const char* texto;
    };
    // F3, F4 and F5 all name title 603, which is boleto 900, and each is an error row with its own
    // reason.
    for (const Erro& e : {Erro{2, "DEPÓSITO SEM VALOR POSITIVO"}, Erro{3, "DEPÓSITO SEM VALOR POSITIVO"},
                          Erro{4, "DEPÓSITO COM DATA POSTERIOR A HOJE"}}) {
        SCOPED_TRACE(e.linha);
        EXPECT_EQ(j->tblRetorno.at(e.linha).idRecebimento, 603);
        EXPECT_EQ(j->tblRetorno.at(e.linha).tpSituacao, U("ER"));
        EXPECT_EQ(j->tblRetorno.at(e.linha).txObservacao, U(e.texto));
    }
    EXPECT_EQ(j->edtValorTotal->text(), U("200,00"));
    // Title 601 is counted once, although two deposits were matched to it.
    EXPECT_EQ(j->edtValorBaixas->text(), U("100,00"));

    respostas.clear();
    j->Button1Click();
    // The four ER rows are ignored and only F1 settles its title.
    EXPECT_EQ(j->edtMensagem->text(), U("Fim do Processamento - Baixas: 1 - Registros: 0 - Rejeições: 0 - Ignorados: 4"));
    EXPECT_EQ(col(601, "TP_SITUACAO").toString(), U("B"));
    // 601 is settled for the first deposit's 100 and date. The repeated deposit changes neither.
    EXPECT_EQ(col(601, "VL_RECEBIMENTO").toDouble(), 100.0);
    EXPECT_EQ(col(601, "DT_RECEBIMENTO").toDate(), QDate(2024, 5, 8));
    EXPECT_EQ(col(603, "TP_SITUACAO").toString(), U("A"));
    EXPECT_TRUE(col(603, "DT_RECEBIMENTO").isNull());
    EXPECT_EQ(j->edtValorBaixas->text(), U("100,00"));
    j->close();
}

// The Banco do Brasil statement of the samples (bank 001, account 455000-5):
// read for that account, refused for another of the same bank.
TEST_F(JanelaRetorno, ExtratoRealSoNaSuaConta)
{
    // The test is skipped when the samples folder holds no /ofx files.
    PULAR_SEM_AMOSTRAS("/ofx");
    Connection& c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (71, 'BB DEPOSITOS')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (72, 'BB OUTRA')"));
    // Two BB accounts share bank 001 and agency 3333, one with account 455000-5 and one with
    // 455001-3. Title 801, boleto 252602 for 239,55, belongs to chart 71.
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_COBRANCA, "
                       "TP_NUMERACAO, CD_BANCO, CD_AGENCIA, CD_CONTA, CD_CONTA_DV) VALUES (7, 'BB DEPOSITOS', 71, "
                       "'001-18-7', 'N', '001', '3333', '455000', '5')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_COBRANCA, "
                       "TP_NUMERACAO, CD_BANCO, CD_AGENCIA, CD_CONTA, CD_CONTA_DV) VALUES (8, 'BB OUTRA', 72, "
                       "'001-18-7', 'N', '001', '3333', '455001', '3')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, "
                       "CD_CREDITO, DT_VENCIMENTO, VL_DOCUMENTO, ID_LANCAMENTO, ID_CONTA_CREDITO) "
                       "VALUES (801, 'R', 'A', 21, '252602', '2015-11-01', 239.55, 801, 71)"));
    const QString real = QDir::cleanPath(pastaAmostras() + QStringLiteral("/ofx/asgrim-ofxparser_ofxdata-bb.ofx"));

    auto* j = abrir<TfrmCobrancaRetorno>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("BB OUTRA")));
    respostas.answerFile(real).answerOk();
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 2);
    // The sample's account block has no agency, so the message lists only the file's bank and
    // account.
    EXPECT_EQ(respostas.last().text,
              U("O arquivo OFX asgrim-ofxparser_ofxdata-bb.ofx não traz o extrato da conta bancária BB OUTRA (banco "
                "001, agência 3333, conta 455001-3).\rO arquivo traz: banco 001, conta 455000-5.\rNenhum depósito "
                "foi lido."));
    EXPECT_EQ(j->tblRetorno.count(), 0);

    // The sample is the statement of the account selected now, so it is read without an error
    // dialog.
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("BB DEPOSITOS")));
    respostas.clear();
    respostas.answerFile(real);
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 1) << respostas.last().text.toStdString();
    ASSERT_EQ(j->tblRetorno.count(), 1);
    EXPECT_EQ(j->tblRetorno.at(0).idRecebimento, 801);
    // The posting date is taken from the sample file.
    EXPECT_EQ(j->tblRetorno.at(0).dtRecebimento, QDate(2015, 11, 3));
    EXPECT_EQ(j->tblRetorno.at(0).tpSituacao, U("AG"));
    EXPECT_EQ(j->edtValorBaixas->text(), U("239,55"));
    j->Button1Click();
    EXPECT_EQ(col(801, "TP_SITUACAO").toString(), U("B"));
    // The credit goes to chart 71, the account the statement was read for.
    EXPECT_EQ(col(801, "ID_CONTA_CREDITO").toInt(), 71);
    j->close();
}

TEST_F(JanelaRetorno, MenuAbreAJanela)
{
    // The registry is emptied and refilled, so the check depends only on what RegistrarJanelas
    // registers.
    Janelas::Limpar();
    RegistrarJanelas();
    EXPECT_TRUE(Janelas::Existe(QStringLiteral("TfrmCobrancaRetorno")));
    // The window is built by class name, with no parent, so the test deletes it.
    QDialog* j = Janelas::Criar(QStringLiteral("TfrmCobrancaRetorno"), nullptr);
    ASSERT_NE(qobject_cast<TfrmCobrancaRetorno*>(j), nullptr);
    delete j;
}

}  // namespace
