// The remittance writers without a window or a database: every field of the
// records of each layout checked against the banks' tables with a file of two
// titles, the records written per layout code, the sequence numbers, the
// Windows-1252 bytes and CR LF, values that do not fit, and the real files of
// the shared data folder compared position by position where our layouts and
// theirs meet.
#include "billing/EscritoresRemessa.h"
#include "support/AmostrasReais.h"
#include "text/Cp1252.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include "support/LinhasArquivo.h"

namespace {

// Checks one record against a bank table of 1-based inclusive ranges with their expected text. The
// ranges must follow each other with no hole or overlap and must end at the record's last byte, so
// a table that skips or repeats a position fails even when every listed field matches.
void conferir(const QByteArray &linha, std::initializer_list<Campo> campos, const char *registro)
{
    // proxima holds the position where the next range must start: after {1, 1} it is 2, after {3,
    // 9} it is 10.
    int proxima = 1;
    for (const Campo &c : campos) {
        EXPECT_EQ(c.de, proxima) << registro << ": the table leaves a hole before " << c.de;
        proxima = c.ate + 1;
        // Converts the inclusive 1-based range into Qt's 0-based offset and length, so {395, 400}
        // reads mid(394, 6). Decoding from Windows-1252 lets expected strings written in UTF-8
        // source carry accents, as the message records need.
        const QString real = decodeCp1252(linha.mid(c.de - 1, c.ate - c.de + 1));
        QString esperado = QString::fromUtf8(c.esperado);
        // a lone "0" or blank stands for the whole field
        const int largura = c.ate - c.de + 1;
        // For {63, 70, "0"} the expected text becomes "00000000". The largura > 1 test leaves
        // one-wide fields as written, where a single "0" already fills the field.
        if (esperado == QLatin1String("0") && largura > 1) esperado = QString(largura, u'0');
        else if (esperado == QLatin1String(" ")) esperado = QString(largura, u' ');
        EXPECT_EQ(real.toStdString(), esperado.toStdString()) << registro << " " << c.de << "-" << c.ate;
    }
    // With every range contiguous, proxima ends one past the last position, so a 400-byte record
    // needs a final range ending at 400 to reach 401 here.
    EXPECT_EQ(proxima, linha.size() + 1) << registro << ": the table does not reach the end";
}

// Builds the run settings shared by the layout tests: the layout code, an optional file type, one
// fixed account, file date 14/07/2025, time 16:15:05 and remittance number 42. These reappear in
// the records as "140725", "14072025", "161505", "000042" or "0000042", depending on the field
// width.
ValoresRemessa execucao(const char *codigo, const char *tpRemessa = "")
{
    ValoresRemessa r;
    r.codigo = QString::fromLatin1(codigo);
    r.tpRemessa = QString::fromLatin1(tpRemessa);
    // The inputs carry accents, punctuation and surrounding spaces on purpose. The headers expect
    // "ACUCAR TEXTIL LTDA", "12345678000195" and "1234", so the writers drop accents, uppercase
    // the name, keep only the CNPJ digits and trim " 1234 " and " 19" before padding.
    r.DefinirConta(QStringLiteral("Açúcar Têxtil Ltda"), QStringLiteral("12.345.678/0001-95"), QStringLiteral(" 1234 "),
                   QStringLiteral("5"), QStringLiteral("12345"), QStringLiteral("6"), QStringLiteral("7654321"),
                   QStringLiteral("1234567890"), QStringLiteral(" 19"));
    r.dataArquivo = QDate(2025, 7, 14);
    r.horaArquivo = QTime(16, 15, 5);
    r.numeroRemessa = 42;
    return r;
}

// Two titles: an individual with fine, interest, discount and messages, and a
// company with a long address and nothing else.
QList<ValoresTitulo> doisTitulos()
{
    // fromRaw takes four decimal places, as the comments beside it show: 12345000 raw is 1.234,50,
    // which the details write as the 13-digit cents field "0000000123450".
    ValoresTitulo a;
    a.idRecebimento = 101;
    a.documento = QStringLiteral("1001");
    a.vencimento = QDate(2025, 8, 20);
    a.valor = Currency::fromRaw(12345000);      // 1.234,50
    a.juros = Currency::fromRaw(4100);          // 0,41
    a.multa = Currency::fromRaw(246900);        // 24,69
    // Currency(10) is ten whole units, written in the discount field as "0000000001000".
    a.descontoFixo = Currency(10);
    // Santander and Bradesco write this 2.0 in hundredths as "0200". Title b leaves it unset and
    // gets "0000".
    a.percentualMulta = 2.0;
    a.idCliente = 5;
    a.nome = QStringLiteral("José da Silva");
    a.tipoCliente = QStringLiteral("F");
    a.cpf = QStringLiteral("123.456.789-09");
    a.cnpj = QStringLiteral("99.999.999/9999-99");
    a.endereco = QStringLiteral("Rua das Flores");
    a.numero = QStringLiteral("120");
    a.complemento = QStringLiteral("apto 3");
    a.bairro = QStringLiteral("Centro");
    a.cidade = QStringLiteral("São Paulo");
    a.estado = QStringLiteral("sp");
    a.cep = QStringLiteral("01310-100");
    // Five lines separated by CR LF. Santander turns each line into its own message record,
    // Bradesco packs the first four into one record, and the Itaú and Banco do Brasil files carry
    // no message records.
    a.DefinirMensagens(QStringLiteral("Não receber após o vencimento\r\nMulta de 2%\r\nLinha três\r\nLinha quatro\r\nLinha cinco"));

    ValoresTitulo b;
    b.idRecebimento = 102;
    b.documento = QStringLiteral("1002");
    b.vencimento = QDate(2025, 8, 31);
    b.valor = Currency(10);
    b.idCliente = 6;
    // a line break typed into the name never breaks the record
    b.nome = QStringLiteral("Comércio\r\nÁvila ME");
    b.tipoCliente = QStringLiteral("J");
    b.cnpj = QStringLiteral("11.222.333/0001-81");
    // The street is longer than any address field, so each layout cuts it to keep " 1500 SALA 12".
    // The district and city overflow Santander's 12 and 15 positions and are cut at the end.
    b.endereco = QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira");
    b.numero = QStringLiteral("1500");
    b.complemento = QStringLiteral("sala 12");
    b.bairro = QStringLiteral("Jardim Paulistano Sul");
    b.cidade = QStringLiteral("Ribeirão das Neves Grande");
    b.estado = QStringLiteral("MG");
    b.cep = QStringLiteral("33805-000");
    return {a, b};
}

// Creates the writer for the run's code and file type and generates the file. An unknown pair
// fails the expectation and returns an empty Resultado, so the caller's line-count assertion fails
// instead of the test using a null writer.
EscritorArquivoRemessa::Resultado gerar(const ValoresRemessa &r, const QList<ValoresTitulo> &t)
{
    auto e = EscritoresRemessa::Criar(r.codigo, r.tpRemessa);
    EXPECT_TRUE(e);
    if (!e) return {};
    return e->Gerar(r, t);
}

// Puts each problem's text on its own line so that a failing assertion on res.problemas shows all
// of them.
std::string textos(const QList<ProblemaRemessa> &problemas)
{
    QStringList t;
    for (const ProblemaRemessa &p : problemas) t << p.Texto();
    return t.join(u'\n').toStdString();
}

}  // namespace

// ------------------------------------------------------------------ Santander

TEST(RemessaSantander, FileOfTwoTitlesFieldByField)
{
    const auto res = gerar(execucao("033-101"), doisTitulos());
    ASSERT_TRUE(res.problemas.isEmpty()) << textos(res.problemas);
    // linhas is given the expected record width, and the tests index the returned records from 0.
    const auto l = linhas(res.bytes, 400);
    // header, detail + 5 messages, detail, trailer
    ASSERT_EQ(l.size(), 9);
    // Positions 31-38 and 39-46 take the seventh and the fifth account arguments, zero-padded to
    // eight digits. Positions 101-116 and 392-394 are zero fields, and 395-400 starts the sequence
    // at 1.
    conferir(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA       "},
                    {27, 30, "1234"}, {31, 38, "07654321"}, {39, 46, "00012345"},
                    {47, 76, "ACUCAR TEXTIL LTDA            "}, {77, 79, "033"}, {80, 94, "SANTANDER      "},
                    {95, 100, "140725"}, {101, 116, "0"}, {117, 391, " "}, {392, 394, "000"}, {395, 400, "000001"}},
             "header");
    // For title a, 79-82 "0200" is the fine percentage, 102-107 "210825" is the day after the
    // 20/08/2025 due date, 151-156 is the file date, and 221-234 is the CPF padded to 14 digits
    // because tipoCliente "F" selects cpf over cnpj. 384-385 carries the trimmed " 19".
    conferir(l[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 21, "1234"}, {22, 29, "07654321"},
                    {30, 37, "00012345"}, {38, 62, "1001                     "}, {63, 70, "0"}, {71, 76, "0"},
                    {77, 77, " "}, {78, 78, "4"}, {79, 82, "0200"}, {83, 97, "0"}, {98, 101, " "}, {102, 107, "210825"},
                    {108, 108, "1"}, {109, 110, "01"}, {111, 120, "1001      "}, {121, 126, "200825"},
                    {127, 139, "0000000123450"}, {140, 142, "033"}, {143, 147, "0"}, {148, 149, "01"}, {150, 150, "N"},
                    {151, 156, "140725"}, {157, 160, "0"}, {161, 173, "0000000000041"}, {174, 179, "0"},
                    {180, 192, "0000000001000"}, {193, 218, "0"}, {219, 220, "01"}, {221, 234, "00012345678909"},
                    {235, 274, "JOSE DA SILVA                           "},
                    {275, 314, "RUA DAS FLORES 120 APTO 3               "}, {315, 326, "CENTRO      "},
                    {327, 331, "01310"}, {332, 334, "100"}, {335, 349, "SAO PAULO      "}, {350, 351, "SP"},
                    {352, 382, " "}, {383, 383, "I"}, {384, 385, "19"}, {386, 391, " "}, {392, 393, "00"},
                    {394, 394, " "}, {395, 400, "000002"}},
             "detail");
    // message records: one per non-empty line, numbered by position, as typed
    conferir(l[2], {{1, 1, "2"}, {2, 17, " "}, {18, 21, "1234"}, {22, 29, "07654321"}, {30, 37, "00012345"},
                    {38, 47, " "}, {48, 49, "01"}, {50, 99, "Não receber após o vencimento                     "},
                    {100, 382, " "}, {383, 383, "I"}, {384, 385, "19"}, {386, 394, " "}, {395, 400, "000003"}},
             "message 1");
    // l[6] is the fifth message record. Its 48-49 still carry "05", and its sequence is 7: header
    // 1, detail 2, messages 3 to 7.
    EXPECT_EQ(l[6].mid(47, 2), "05");
    EXPECT_EQ(l[6].mid(394), "000007");
    // the second title: no fine (code "0", percentage still written), a
    // company payer, the street cut so that number and complement survive
    const QByteArray &d2 = l[7];
    // These offsets are 0-based, so mid(77, 1) is position 78, the fine code: "0" for title b
    // against "4" for title a.
    EXPECT_EQ(d2.mid(77, 1), "0");
    EXPECT_EQ(d2.mid(78, 4), "0000");
    EXPECT_EQ(d2.mid(218, 2), "02");
    // The CR LF typed into the name became two spaces, so 235-254 holds "COMERCIO  AVILA ME"
    // padded with blanks.
    EXPECT_EQ(d2.mid(234, 20), "COMERCIO  AVILA ME  ");
    EXPECT_EQ(d2.mid(220, 14), "11222333000181");
    // Forty positions: the street is cut to its first 27 characters, and " 1500 SALA 12" fills the
    // remaining 13.
    EXPECT_EQ(d2.mid(274, 40), "AVENIDA PRESIDENTE JUSCELIN 1500 SALA 12");
    EXPECT_EQ(d2.mid(314, 12), "JARDIM PAULI");
    EXPECT_EQ(d2.mid(334, 15), "RIBEIRAO DAS NE");
    EXPECT_EQ(d2.mid(394), "000008");
    // The trailer counts all 9 records, itself included, in 2-7. In 8-20 it sums the titles:
    // 1.234,50 + 10,00 = 1.244,50, written as "0000000124450".
    conferir(l[8], {{1, 1, "9"}, {2, 7, "000009"}, {8, 20, "0000000124450"}, {21, 394, "0"}, {395, 400, "000009"}},
             "trailer");
}

TEST(RemessaSantander, MessagesKeepTheirLinePositionAndStopAtTen)
{
    // mid(0, 1) keeps only title a, so each file below has one detail record.
    auto t = doisTitulos().mid(0, 1);
    // The empty second line yields no record, but "C" keeps position 03. The file is therefore
    // header, detail, two messages and trailer.
    t[0].DefinirMensagens(QStringLiteral("A\n\nC"));
    auto l = linhas(gerar(execucao("033-101"), t).bytes, 400);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[2].mid(47, 3), "01A");
    EXPECT_EQ(l[3].mid(47, 3), "03C");
    EXPECT_EQ(l[4].mid(1, 6), "000005");

    QStringList onze;
    for (int i = 1; i <= 11; ++i) onze << QStringLiteral("linha %1").arg(i);
    // Eleven lines give only ten message records: 1 header + 1 detail + 10 messages + 1 trailer =
    // 13 records, and l[11] is the tenth message.
    t[0].DefinirMensagens(onze.join(u'\n'));
    l = linhas(gerar(execucao("033-101"), t).bytes, 400);
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(l[11].mid(47, 10), "10linha 10");

    // one title without messages: the trailer counts three records
    t[0].DefinirMensagens(QString());
    l = linhas(gerar(execucao("033-101"), t).bytes, 400);
    ASSERT_EQ(l.size(), 3);
    // With no messages, the count at 2-7 and the trailer's own sequence at 395-400 are both 3.
    EXPECT_EQ(l[2].mid(1, 6), "000003");
    EXPECT_EQ(l[2].mid(394), "000003");
}

TEST(RemessaSantander, CodesWithoutHeaderWriteDetailsAndMessagesWithTheirPortfolio)
{
    const struct {
        const char *codigo, *carteira;
    } casos[] = {{"033-RCREG", "4"}, {"033-SREG", "4"}, {"033-CREG", "0"}};
    for (const auto &c : casos) {
        const auto l = linhas(gerar(execucao(c.codigo), doisTitulos()).bytes, 400);
        // Seven records: the detail of title a, its five messages, and the detail of title b.
        ASSERT_EQ(l.size(), 7) << c.codigo;
        EXPECT_EQ(l[0].left(1), "1");
        EXPECT_EQ(l[0].mid(107, 1), c.carteira) << c.codigo;
        // the first record of a file is number 1
        EXPECT_EQ(l[0].mid(394), "000001");
        EXPECT_EQ(l[6].left(1), "1");
        EXPECT_EQ(l[6].mid(394), "000007");
    }
}

// ------------------------------------------------------------------ Itaú

TEST(RemessaItau, FileOfTwoTitlesFieldByField)
{
    const auto res = gerar(execucao("341-175"), doisTitulos());
    ASSERT_TRUE(res.problemas.isEmpty()) << textos(res.problemas);
    const auto l = linhas(res.bytes, 400);
    ASSERT_EQ(l.size(), 4);
    // The Itaú header splits the account into 31-32 zeros, 33-37 the five-digit fifth argument and
    // 38 its digit, with 39-46 blank. The bank name at 80-94 is fixed text.
    conferir(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA       "},
                    {27, 30, "1234"}, {31, 32, "00"}, {33, 37, "12345"}, {38, 38, "6"}, {39, 46, " "},
                    {47, 76, "ACUCAR TEXTIL LTDA            "}, {77, 79, "341"}, {80, 94, "BANCO ITAU SA  "},
                    {95, 100, "140725"}, {101, 394, " "}, {395, 400, "000001"}},
             "header");
    // In this detail, 63-70 repeats the document zero-padded to eight digits and 84-86 "175" is
    // the portfolio taken from the code. 174-179 uses the due date as the discount deadline. The
    // name gets 30 positions (235-264) and the address 38 (275-312), narrower than Santander's 40.
    conferir(l[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 21, "1234"}, {22, 23, "00"},
                    {24, 28, "12345"}, {29, 29, "6"}, {30, 33, " "}, {34, 37, "0"}, {38, 62, "1001                     "},
                    {63, 70, "00001001"}, {71, 83, "0"}, {84, 86, "175"}, {87, 107, " "}, {108, 108, "I"},
                    {109, 110, "01"}, {111, 120, "1001      "}, {121, 126, "200825"}, {127, 139, "0000000123450"},
                    {140, 142, "341"}, {143, 147, "0"}, {148, 149, "08"}, {150, 150, "N"}, {151, 156, "140725"},
                    {157, 160, "0"}, {161, 173, "0000000000041"}, {174, 179, "200825"}, {180, 192, "0000000001000"},
                    {193, 218, "0"}, {219, 220, "01"}, {221, 234, "00012345678909"},
                    {235, 264, "JOSE DA SILVA                 "}, {265, 274, " "},
                    {275, 312, "RUA DAS FLORES 120 APTO 3             "}, {313, 314, "00"}, {315, 326, "CENTRO      "},
                    {327, 331, "01310"}, {332, 334, "100"}, {335, 349, "SAO PAULO      "}, {350, 351, "SP"},
                    {352, 385, " "}, {386, 391, "200825"}, {392, 393, "00"}, {394, 394, " "}, {395, 400, "000002"}},
             "detail");
    // Width 38: 25 characters of street plus " 1500 SALA 12".
    EXPECT_EQ(l[2].mid(274, 38), "AVENIDA PRESIDENTE JUSCEL 1500 SALA 12");
    EXPECT_EQ(l[2].mid(394), "000003");
    // The Itaú trailer carries only its type and sequence, with no count or total as in
    // Santander's trailer.
    conferir(l[3], {{1, 1, "9"}, {2, 394, " "}, {395, 400, "000004"}}, "trailer");
}

TEST(RemessaItau, OneTitleGivesThreeLinesAndThePortfolioFollowsTheCode)
{
    for (const char *codigo : {"341-109", "341-112", "341-175", "341-198"}) {
        const auto l = linhas(gerar(execucao(codigo), doisTitulos().mid(0, 1)).bytes, 400);
        // One title and no message records give header, detail and trailer, numbered 1 to 3.
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(l[0].mid(394), "000001");
        EXPECT_EQ(l[1].mid(394), "000002");
        EXPECT_EQ(l[2].mid(394), "000003");
        // codigo + 4 skips the "341-" prefix, so the portfolio at 84-86 is the code's last three
        // characters.
        EXPECT_EQ(l[1].mid(83, 3), QByteArray(codigo + 4));
    }
}

// ------------------------------------------------------------------ Bradesco

TEST(RemessaBradesco, FileOfTwoTitlesFieldByField)
{
    const auto res = gerar(execucao("237-09"), doisTitulos());
    ASSERT_TRUE(res.problemas.isEmpty()) << textos(res.problemas);
    const auto l = linhas(res.bytes, 400);
    // header, detail + message, detail, trailer
    ASSERT_EQ(l.size(), 5);
    // The Bradesco header puts the seventh account argument zero-padded to 20 digits at 27-46, and
    // remittance number 42 over seven digits at 111-117.
    conferir(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA       "},
                    {27, 46, "00000000000007654321"}, {47, 76, "ACUCAR TEXTIL LTDA            "}, {77, 79, "237"},
                    {80, 94, "BRADESCO       "}, {95, 100, "140725"}, {101, 108, " "}, {109, 110, "MX"},
                    {111, 117, "0000042"}, {118, 394, " "}, {395, 400, "000001"}},
             "header");
    // 22-24 "009" is the portfolio from "237-09" padded to three digits, and 25-29, 30-36 and 37
    // are agency, account and digit. 66 "2" with 67-70 "0200" carries the fine percentage. 335-394
    // holds a 60-character sentence that no input of this test supplies.
    conferir(l[1], {{1, 1, "1"}, {2, 6, "0"}, {7, 7, "0"}, {8, 19, "0"}, {20, 20, "0"}, {21, 21, "0"},
                    {22, 24, "009"}, {25, 29, "01234"}, {30, 36, "0012345"}, {37, 37, "6"},
                    {38, 62, "1001                     "}, {63, 65, "000"}, {66, 66, "2"}, {67, 70, "0200"},
                    {71, 81, "0"}, {82, 82, "0"}, {83, 92, "0"}, {93, 93, "1"}, {94, 94, "N"}, {95, 105, " "},
                    {106, 106, "2"}, {107, 108, " "}, {109, 110, "01"}, {111, 120, "1001      "},
                    {121, 126, "200825"}, {127, 139, "0000000123450"}, {140, 147, "0"}, {148, 149, "99"},
                    {150, 150, "N"}, {151, 156, "140725"}, {157, 160, "0"}, {161, 173, "0000000000041"},
                    {174, 179, "200825"}, {180, 192, "0000000001000"}, {193, 218, "0"}, {219, 220, "01"},
                    {221, 234, "00012345678909"}, {235, 274, "JOSE DA SILVA                           "},
                    {275, 314, "RUA DAS FLORES 120 APTO 3               "}, {315, 326, " "}, {327, 331, "01310"},
                    {332, 334, "100"}, {335, 394, "O corte do sinal ocorrerá com 15 dias de atraso no pagamento"},
                    {395, 400, "000002"}},
             "detail");
    // Only the first four message lines are kept, 80 positions each, with accents and case as
    // typed, and the fifth line is dropped. The record closes with portfolio, agency, account and
    // digit, the document over 11 digits, and at 394 the digit "4" that DigitoDocumento gives for
    // "1001".
    conferir(l[2], {{1, 1, "2"}, {2, 81, "Não receber após o vencimento                                                   "},
                    {82, 161, "Multa de 2%                                                                     "},
                    {162, 241, "Linha três                                                                      "},
                    {242, 321, "Linha quatro                                                                    "},
                    {322, 366, " "}, {367, 369, "009"}, {370, 374, "01234"}, {375, 381, "0012345"}, {382, 382, "6"},
                    {383, 393, "00000001001"}, {394, 394, "4"}, {395, 400, "000003"}},
             "message");
    // no discount: the discount deadline is zeros
    EXPECT_EQ(l[3].mid(173, 6), "000000");
    // The second detail is record 4 because title a's message record sits between the two details.
    EXPECT_EQ(l[3].mid(394), "000004");
    conferir(l[4], {{1, 1, "9"}, {2, 394, " "}, {395, 400, "000005"}}, "trailer");
}

TEST(RemessaBradesco, TheAccentIsOneWindows1252Byte)
{
    const QByteArray bytes = gerar(execucao("237-09"), doisTitulos()).bytes;
    // The first detail starts at byte 402, after the 400-byte header and its CR LF.
    const QByteArray detalhe = bytes.mid(402, 400);
    // "ocorrerá": the á is the single byte 0xE1
    EXPECT_EQ(detalhe.mid(334 + 23, 2), QByteArray("r\xE1"));
    EXPECT_EQ(detalhe.size(), 400);
}

TEST(RemessaBradesco, RecordsPerCodeAndMessageOnlyWithLineZero)
{
    auto t = doisTitulos();
    // The messages begin with an empty line, so Bradesco writes no message record for title a even
    // though lines two and three have text.
    t[0].DefinirMensagens(QStringLiteral("\nsegunda\nterceira"));
    // 237-06: details and messages only; 237-19: the header alone
    auto l = linhas(gerar(execucao("237-06"), t).bytes, 400);
    // Only two details: 237-06 writes no header or trailer, and title a's empty first line drops
    // its message record. Positions 22-24 carry "006" from the code.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].mid(21, 3), "006");
    EXPECT_EQ(l[1].left(1), "1");
    l = linhas(gerar(execucao("237-19"), t).bytes, 400);
    // 237-19 writes the header and nothing for the titles.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].left(1), "0");
}

// ------------------------------------------------------------------ Banco do Brasil 240

TEST(RemessaBancoBrasil240, FileOfTwoTitlesFieldByField)
{
    const auto res = gerar(execucao("001-17-7", "240"), doisTitulos());
    ASSERT_TRUE(res.problemas.isEmpty()) << textos(res.problemas);
    const auto l = linhas(res.bytes, 240);
    // Ten lines: file header, batch header, segments P, Q and R for each of the two titles, batch
    // trailer and file trailer.
    ASSERT_EQ(l.size(), 10);
    // 144-151 and 152-157 carry the full run date and time, and 158-163 carries remittance number
    // 42. 46-47 holds the portfolio "17" from the code, and 48-50 the trimmed " 19" padded to
    // "019". Agency and account are padded to 5 and 12 digits, with their digits at 58 and 71.
    conferir(l[0], {{1, 3, "001"}, {4, 7, "0000"}, {8, 8, "0"}, {9, 17, " "}, {18, 18, "2"}, {19, 32, "12345678000195"},
                    {33, 41, "007654321"}, {42, 45, "0014"}, {46, 47, "17"}, {48, 50, "019"}, {51, 52, "TS"},
                    {53, 57, "01234"}, {58, 58, "5"}, {59, 70, "000000012345"}, {71, 71, "6"}, {72, 72, " "},
                    {73, 102, "ACUCAR TEXTIL LTDA            "}, {103, 132, "BANCO DO BRASIL S.A.          "},
                    {133, 142, " "}, {143, 143, "1"}, {144, 151, "14072025"}, {152, 157, "161505"},
                    {158, 163, "000042"}, {164, 166, "083"}, {167, 171, "0"}, {172, 240, " "}},
             "file header");
    // 184-191 repeats the remittance number over eight digits, and 192-199 holds the file date.
    conferir(l[1], {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "1"}, {9, 9, "R"}, {10, 11, "01"}, {12, 13, " "},
                    {14, 16, "042"}, {17, 17, " "}, {18, 18, "2"}, {19, 33, "012345678000195"}, {34, 42, "007654321"},
                    {43, 46, "0014"}, {47, 48, "17"}, {49, 51, "019"}, {52, 53, " "}, {54, 58, "01234"}, {59, 59, "5"},
                    {60, 71, "000000012345"}, {72, 72, "6"}, {73, 73, " "}, {74, 103, "ACUCAR TEXTIL LTDA            "},
                    {104, 183, " "}, {184, 191, "00000042"}, {192, 199, "14072025"}, {200, 207, "0"}, {208, 240, " "}},
             "batch header");
    // 9-13 numbers the segment inside the batch. 38-57 joins "7654321" with the document padded to
    // ten digits. 78-85 is the due date, 101-105 repeats the agency, and 230-239 takes the eighth
    // account argument as given.
    conferir(l[2], {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "3"}, {9, 13, "00001"}, {14, 14, "P"}, {15, 15, " "},
                    {16, 17, "01"}, {18, 22, "01234"}, {23, 23, "5"}, {24, 35, "000000012345"}, {36, 36, "6"},
                    {37, 37, " "}, {38, 57, "76543210000001001   "}, {58, 58, "1"}, {59, 59, "1"}, {60, 60, "2"},
                    {61, 61, "2"}, {62, 62, "2"}, {63, 77, "1001           "}, {78, 85, "20082025"},
                    {86, 100, "000000000123450"}, {101, 105, "01234"}, {106, 106, " "}, {107, 108, "02"},
                    {109, 109, "N"}, {110, 117, "14072025"}, {118, 118, "1"}, {119, 126, "0"},
                    {127, 141, "000000000000041"}, {142, 142, "0"}, {143, 195, "0"},
                    {196, 220, "1001                     "}, {221, 221, "3"}, {222, 223, "00"}, {224, 224, "0"},
                    {225, 227, "000"}, {228, 229, "09"}, {230, 239, "1234567890"}, {240, 240, " "}},
             "segment P");
    // Segment Q carries the payer. Position 18 holds "1" for a CPF, which fills 19-33 over 15
    // digits, followed by name, address and district at 40, 40 and 15 positions.
    conferir(l[3], {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "3"}, {9, 13, "00002"}, {14, 14, "Q"}, {15, 15, " "},
                    {16, 17, "01"}, {18, 18, "1"}, {19, 33, "000012345678909"},
                    {34, 73, "JOSE DA SILVA                           "},
                    {74, 113, "RUA DAS FLORES 120 APTO 3               "}, {114, 128, "CENTRO         "},
                    {129, 133, "01310"}, {134, 136, "100"}, {137, 151, "SAO PAULO      "}, {152, 153, "SP"},
                    {154, 154, "0"}, {155, 169, "0"}, {170, 209, " "}, {210, 212, "000"}, {213, 240, " "}},
             "segment Q");
    // Fine code 1 comes with the due date itself, "20082025", as the fine date, not Santander's
    // day after. 75-89 holds the fixed fine 24,69 from multa rather than the percentage.
    conferir(l[4], {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "3"}, {9, 13, "00003"}, {14, 14, "R"}, {15, 15, " "},
                    {16, 17, "01"}, {18, 18, "0"}, {19, 41, "0"}, {42, 42, "0"}, {43, 65, "0"}, {66, 66, "1"},
                    {67, 74, "20082025"}, {75, 89, "000000000002469"}, {90, 199, " "}, {200, 215, "0"},
                    {216, 216, "0"}, {217, 228, "0"}, {229, 229, "0"}, {230, 230, "0"}, {231, 231, "0"},
                    {232, 240, " "}},
             "segment R");
    // the second title: segments 4, 5 and 6, a company payer
    EXPECT_EQ(l[5].mid(8, 6), "00004P");
    // Segment numbers continue across titles within the batch.
    EXPECT_EQ(l[6].mid(8, 6), "00005Q");
    // Positions 18-33: kind "2" for a company, then the CNPJ over 15 digits.
    EXPECT_EQ(l[6].mid(17, 16), "2011222333000181");
    EXPECT_EQ(l[7].mid(8, 6), "00006R");
    // The batch trailer counts the batch's records: its header, six segments and itself make 8.
    conferir(l[8], {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "5"}, {9, 17, " "}, {18, 23, "000008"}, {24, 240, " "}},
             "batch trailer");
    // The file trailer counts one batch in 18-23 and all ten records in 24-29.
    conferir(l[9], {{1, 3, "001"}, {4, 7, "9999"}, {8, 8, "9"}, {9, 17, " "}, {18, 23, "000001"},
                    {24, 29, "000010"}, {30, 240, " "}},
             "file trailer");
}

TEST(RemessaBancoBrasil240, OneTitleGivesSevenLines)
{
    // One title: file header, batch header, P, Q, R, batch trailer and file trailer.
    const auto l = linhas(gerar(execucao("001-11-7", "240"), doisTitulos().mid(0, 1)).bytes, 240);
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0].mid(45, 2), "11");
    // The batch trailer counts 1 + 3 + 1 = 5, and the file trailer's 24-29 counts all 7.
    EXPECT_EQ(l[5].mid(17, 6), "000005");
    EXPECT_EQ(l[6].mid(23, 6), "000007");
}

// ------------------------------------------------------------------ Banco do Brasil 400

TEST(RemessaBancoBrasil400, FileOfTwoTitlesFieldByField)
{
    const auto res = gerar(execucao("001-11-7", "400"), doisTitulos());
    ASSERT_TRUE(res.problemas.isEmpty()) << textos(res.problemas);
    const auto l = linhas(res.bytes, 400);
    ASSERT_EQ(l.size(), 4);
    // Agency and digit sit at 27-31, account and digit at 32-40, the remittance number at 101-107,
    // and the seventh argument "7654321" at 130-136.
    conferir(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA       "},
                    {27, 30, "1234"}, {31, 31, "5"}, {32, 39, "00012345"}, {40, 40, "6"}, {41, 46, "0"},
                    {47, 76, "ACUCAR TEXTIL LTDA            "}, {77, 79, "001"}, {80, 94, "BANCODOBRASIL  "},
                    {95, 100, "140725"}, {101, 107, "0000042"}, {108, 129, " "}, {130, 136, "7654321"},
                    {137, 394, " "}, {395, 400, "000001"}},
             "header");
    // The detail has type "7". 64-80 holds the document as text, 92-94 the padded "019", and
    // 107-108 the portfolio "11" from the code. 327-334 holds the whole eight-digit CEP, which
    // Santander and Itaú split into 327-331 and 332-334.
    conferir(l[1], {{1, 1, "7"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 21, "1234"}, {22, 22, "5"},
                    {23, 30, "00012345"}, {31, 31, "6"}, {32, 38, "7654321"}, {39, 63, "1001                     "},
                    {64, 80, "1001             "}, {81, 84, "0"}, {85, 91, " "}, {92, 94, "019"}, {95, 95, "0"},
                    {96, 101, "0"}, {102, 106, " "}, {107, 108, "11"}, {109, 110, "01"}, {111, 120, "1001      "},
                    {121, 126, "200825"}, {127, 139, "0000000123450"}, {140, 142, "001"}, {143, 147, "01234"},
                    {148, 149, "01"}, {150, 150, "N"}, {151, 156, "140725"}, {157, 160, "0"},
                    {161, 173, "0000000000041"}, {174, 179, "200825"}, {180, 192, "0000000001000"}, {193, 218, "0"},
                    {219, 220, "01"}, {221, 234, "00012345678909"}, {235, 271, "JOSE DA SILVA                        "},
                    {272, 274, " "}, {275, 311, "RUA DAS FLORES 120 APTO 3            "}, {312, 326, " "},
                    {327, 334, "01310100"}, {335, 349, "SAO PAULO      "}, {350, 351, "SP"}, {352, 391, " "},
                    {392, 393, "00"}, {394, 394, " "}, {395, 400, "000002"}},
             "detail");
    // the discount deadline is the due date even without a discount
    EXPECT_EQ(l[2].mid(173, 6), "310825");
    // Width 37: 24 characters of street plus " 1500 SALA 12".
    EXPECT_EQ(l[2].mid(274, 37), "AVENIDA PRESIDENTE JUSCE 1500 SALA 12");
    conferir(l[3], {{1, 1, "9"}, {2, 394, " "}, {395, 400, "000004"}}, "trailer");
}

// ------------------------------------------------------------------ framework

TEST(RemessaEscritores, EveryBankWithAWriterAndTheRightFormat)
{
    const struct {
        const char *codigo, *tp;
        int tamanho;   // 0: no writer
    } casos[] = {{"001-11-7", "240", 240}, {"001-11-7", "400", 400}, {"001-17-7", "", 0}, {"001-17-7", "300", 0},
                 {"033-101", "", 400},     {"237-06", "240", 400},    {"341-198", "", 400}, {"356-20", "", 400},
                 {"399-REG", "", 400},       {"001-18-7", "400", 0},    {"033-101 ", "", 0}};
    // Banco do Brasil needs tp "240" or "400", and an empty or other tp, or portfolio 18, gives no
    // writer. Codes of other banks ignore tp, so 237-06 with "240" still builds 400-byte records.
    // A trailing space in the code does not match.
    for (const auto &c : casos) {
        auto e = EscritoresRemessa::Criar(QString::fromLatin1(c.codigo), QString::fromLatin1(c.tp));
        EXPECT_EQ(e ? e->Tamanho() : 0, c.tamanho) << c.codigo << " " << c.tp;
    }
}

TEST(RemessaEscritores, ValuesWiderThanTheirFieldAreReportedNotCut)
{
    auto t = doisTitulos();
    t[0].valor = Currency(100000000000LL);              // 100.000.000.000,00: 14 digits of cents
    t[1].documento = QStringLiteral("12345678901");     // 11 digits in a field of 10
    // Problems are matched by title id, field name and start position, and the trailer's overflow
    // carries idRecebimento 0 because it belongs to no title.
    const auto res = gerar(execucao("033-101"), t);
    QStringList vistos;
    for (const ProblemaRemessa &p : res.problemas) vistos << QStringLiteral("%1|%2|%3").arg(p.idRecebimento).arg(p.campo).arg(p.inicio);
    EXPECT_TRUE(vistos.contains(QStringLiteral("101|Valor do título|127"))) << vistos.join(u';').toStdString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("102|Número do documento|111"))) << vistos.join(u';').toStdString();
    // the trailer's total does not fit either
    EXPECT_TRUE(vistos.contains(QStringLiteral("0|Total da remessa|8"))) << vistos.join(u';').toStdString();
    // The text names the title and its document, the field with its range, the length of the value
    // and the width allowed, here 14 against 13.
    for (const ProblemaRemessa &p : res.problemas)
        if (p.idRecebimento == 101) {
            EXPECT_EQ(p.Texto().toStdString(), QStringLiteral("Título 101 (documento 1001): Valor do título (127-139) tem 14 "
                                                "caracteres e o campo aceita 13").toStdString());
        }
}

TEST(RemessaEscritores, AFieldTableWithAHoleIsAProgramError)
{
    // Fields must be added in order without gaps: after 1-3, a field starting at 5 leaves position
    // 4 unset and throws std::logic_error.
    RegistroArquivo r(10);
    r.N(1, 3, "1");
    EXPECT_THROW(r.A(5, 10, "x"), std::logic_error);
    RegistroArquivo curto(10);
    curto.N(1, 3, "1");
    // Montar also throws when the fields stop short of the record width, here after 3 of 10
    // positions.
    EXPECT_THROW(curto.Montar(), std::logic_error);
}

// ------------------------------------------------------------------ valores

TEST(RemessaValores, FormationOfTheTitleValues)
{
    ValoresTitulo t;
    t.vencimento = QDate(2025, 12, 31);
    t.valor = Currency::fromRaw(12344950);   // 1.234,495 -> 1.234,50
    // Valor gives cents without padding, and each layout pads them to its own width.
    EXPECT_EQ(t.Valor(), "123450");
    t.valor = Currency::fromDouble(0.1 + 0.2);
    // fromDouble of 0.30000000000000004 still comes out as 30 cents.
    EXPECT_EQ(t.Valor(), "30");
    t.percentualMulta = 2.5;
    EXPECT_EQ(t.PercentualMulta(), "250");
    // DataMulta6 is the day after the due date, so 31/12/2025 rolls into the next year as
    // "010126".
    EXPECT_EQ(t.DataMulta6(), "010126");
    // LimiteDesconto6 stays zeros until there is a discount, and a single cent of discount turns
    // it into the due date.
    EXPECT_EQ(t.LimiteDesconto6(), "000000");
    t.descontoFixo = Currency::fromRaw(100);   // one cent
    EXPECT_EQ(t.LimiteDesconto6(), "311225");
    t.tipoCliente = QStringLiteral("F");
    t.cpf = QStringLiteral("123.456.789-09");
    t.cnpj = QStringLiteral("11.222.333/0001-81");
    // tipoCliente picks the document although both are set: "F" gives "01" with the 11 CPF digits,
    // and "J" gives "02" with the 14 CNPJ digits.
    EXPECT_EQ(t.TipoSacado2() + t.DocumentoSacado(), "0112345678909");
    t.tipoCliente = QStringLiteral("J");
    EXPECT_EQ(t.TipoSacado2() + t.DocumentoSacado(), "0211222333000181");
    t.cep = QStringLiteral("30.130-010");
    // The dot and hyphen are dropped before the CEP is split into five and three digits.
    EXPECT_EQ(t.CepPrefixo() + u'|' + t.CepSufixo(), "30130|010");
    t.documento = QStringLiteral("1001");
    EXPECT_EQ(t.DigitoDocumento(), "4");   // 1*2 + 0*3 + 0*4 + 1*5 = 7; 11 - 7
}

TEST(RemessaValores, AddressKeepsNumberAndComplementForEachWidth)
{
    // Endereco(largura) cuts only the street, so that street, number and complement fill the
    // width: "AVENIDA BRIG" (12) + " 3477 CONJUNTO 142 BLOCO B" (26) = 38. An empty number or
    // complement adds no space. When number and complement alone reach the width, the result is
    // just them, 43 characters against 38 in the last case.
    const struct {
        const char *rua, *numero, *complemento;
        int largura;
        const char *esperado;
    } casos[] = {
        {"Rua das Acácias", "10", "", 38, "RUA DAS ACACIAS 10"},
        {"Rua das Acácias", "", "", 38, "RUA DAS ACACIAS"},
        {"Avenida Brigadeiro Faria Lima Jardim Paulistano", "3477", "conjunto 142 bloco B", 38,
         "AVENIDA BRIG 3477 CONJUNTO 142 BLOCO B"},
        {"Avenida Brigadeiro Faria Lima Jardim Paulistano", "3477", "bloco B", 37, "AVENIDA BRIGADEIRO FARIA 3477 BLOCO B"},
        {"Avenida Brigadeiro Faria Lima Jardim Paulistano", "3477", "bloco B", 40,
         "AVENIDA BRIGADEIRO FARIA LI 3477 BLOCO B"},
        // number and complement of 37 characters or more: they alone
        {"Rua A", "1", "complemento muito longo de trinta e cinco", 38, "1 COMPLEMENTO MUITO LONGO DE TRINTA E CINCO"},
    };
    for (const auto &c : casos) {
        ValoresTitulo t;
        t.endereco = QString::fromUtf8(c.rua);
        t.numero = QString::fromUtf8(c.numero);
        t.complemento = QString::fromUtf8(c.complemento);
        const QString e = t.Endereco(c.largura);
        EXPECT_EQ(e, QString::fromUtf8(c.esperado)) << c.rua << " " << c.largura;
    }
}

// ------------------------------------------------------------------ real files

namespace {

// Reads a sample from the cnab/remessa folder under pastaAmostras(). A file that cannot be opened
// fails the expectation and yields empty bytes.
QByteArray arquivoReal(const char *nome)
{
    QFile f(pastaAmostras() + QStringLiteral("/cnab/remessa/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The title and account as the library that wrote the real files was given
// them (INPUTS.jsonl): amount 199,90 due on the file date 14/07/2015, the
// payer's long name, address, district and city with accents and signs.
ValoresTitulo tituloReal(const char *documento)
{
    ValoresTitulo t;
    t.idRecebimento = 1;
    t.documento = QString::fromLatin1(documento);
    t.vencimento = QDate(2015, 7, 14);
    t.valor = Currency::fromRaw(1999000);
    t.tipoCliente = QStringLiteral("F");
    t.cpf = QStringLiteral("12345678901");
    t.nome = QStringLiteral("PABLO DIEGO JOSÉ FRANCISCO DE PAULA JUAN NEPOMUCENO MARÍA DE LOS REMEDIOS");
    t.endereco = QStringLiteral("RUA RIO GRANDE DO SUL São paulo Minas caçapa da silva junior");
    t.bairro = QStringLiteral("São josé dos quatro apostolos magros");
    t.cidade = QStringLiteral("Santa rita de cássia maria da silva");
    t.estado = QStringLiteral("SP");
    t.cep = QStringLiteral("12345678");
    return t;
}

// The positions compared are those where the real file carries what our
// layout carries.  Left out, because our layouts write something else there:
// the beneficiary kind (always CNPJ for us, CPF in theirs) and document; the
// bank number fields (theirs write the "nosso número" 123, ours the title's
// document number or zeros); the payer's name and address (the library drops
// signs such as ",!^.?" as well as accents; we drop accents only); the
// portfolio (ours from the layout code); their fine and protest instructions;
// the Banco do Brasil 240 "TS" and collecting agency, and the remittance
// number (theirs 0).  Their files end lines with LF alone; ours with CR LF
// (the comparison is made line by line).
void mesmasPosicoes(const QByteArray &nosso, const QByteArray &real, std::initializer_list<std::pair<int, int>> campos,
                    const char *registro)
{
    // Each pair is an inclusive 1-based range, compared byte for byte as std::string so that a
    // failure prints both texts.
    for (const auto &[de, ate] : campos)
        EXPECT_EQ(nosso.mid(de - 1, ate - de + 1).toStdString(), real.mid(de - 1, ate - de + 1).toStdString()) << registro << " " << de << "-" << ate;
}

QList<QByteArray> linhasReais(const char *nome)
{
    // Splitting on '\n' and dropping the trailing empty entries left by the final newline makes
    // the count equal the number of records, so it can be compared with ours.
    QList<QByteArray> r = arquivoReal(nome).split('\n');
    while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
}

}  // namespace

TEST(RemessaArquivosReais, SantanderMeetsTheRealFile)
{
    PULAR_SEM_AMOSTRAS("/cnab/remessa");
    const auto real = linhasReais("brcobranca_remessa-santander-cnab400.rem");
    ValoresRemessa r = execucao("033-101");
    // its transmission code 17777751042700080112 is agency, agreement and account
    r.DefinirConta(QStringLiteral("Sociedade Brasileira de Zoologia Ltda"), QString(), QStringLiteral("1777"), QString(),
                   QStringLiteral("00080112"), QString(), QStringLiteral("77510427"), QString(), QStringLiteral("78"));
    // The file date is moved to theirs so that header 95-100 and detail 151-156 agree. Interest of
    // 8 and the 2.0 fine percentage match their detail's fields.
    r.dataArquivo = QDate(2015, 7, 14);
    ValoresTitulo t = tituloReal("6969");
    t.percentualMulta = 2.0;
    t.juros = Currency(8);
    const auto l = linhas(gerar(r, {t}).bytes, 400);
    // Both files hold header, one detail and trailer, since the title has no messages.
    ASSERT_EQ(l.size(), real.size());
    mesmasPosicoes(l[0], real[0], {{1, 26}, {27, 46}, {47, 76}, {77, 116}, {117, 391}, {395, 400}}, "header");
    mesmasPosicoes(l[1], real[1],
                   {{1, 1}, {18, 37}, {38, 62}, {71, 101}, {108, 110}, {121, 156}, {161, 218}, {219, 234}, {315, 383},
                    {384, 385}, {395, 400}},
                   "detail");
    // The whole trailer is compared, so the count and the 199,90 total must agree.
    mesmasPosicoes(l[2], real[2], {{1, 400}}, "trailer");
}

TEST(RemessaArquivosReais, ItauMeetsTheRealFile)
{
    PULAR_SEM_AMOSTRAS("/cnab/remessa");
    const auto real = linhasReais("brcobranca_remessa-itau-cnab400.rem");
    ValoresRemessa r = execucao("341-109");
    r.DefinirConta(QStringLiteral("Sociedade Brasileira de Zoologia Ltda"), QStringLiteral("12345678910"),
                   QStringLiteral("1234"), QString(), QStringLiteral("12345"), QStringLiteral("1"), QString(),
                   QString(), QString());
    r.dataArquivo = QDate(2015, 7, 14);
    const auto l = linhas(gerar(r, {tituloReal("6969")}).bytes, 400);
    ASSERT_EQ(l.size(), 3);
    // Their file holds at least the three records indexed here, and one more whose last line is
    // the trailer.
    ASSERT_GE(real.size(), 3);
    mesmasPosicoes(l[0], real[0], {{1, 400}}, "header");
    mesmasPosicoes(l[1], real[1],
                   {{1, 1}, {4, 37}, {38, 62}, {71, 83}, {87, 110}, {121, 147}, {150, 173}, {180, 234}, {265, 274},
                    {315, 385}},
                   "detail");
    // their file has a fine record between detail and trailer; the trailer
    // is the same record apart from its sequence number
    mesmasPosicoes(l[2], real.last(), {{1, 394}}, "trailer");
}

TEST(RemessaArquivosReais, BradescoMeetsTheRealFile)
{
    PULAR_SEM_AMOSTRAS("/cnab/remessa");
    const auto real = linhasReais("brcobranca_remessa-bradesco-cnab400.rem");
    ValoresRemessa r = execucao("237-09");
    r.DefinirConta(QStringLiteral("Sociedade Brasileira de Zoologia Ltda"), QString(), QStringLiteral("12345"), QString(),
                   QStringLiteral("1234567"), QStringLiteral("1"), QStringLiteral("123"), QString(), QString());
    r.dataArquivo = QDate(2015, 7, 14);
    // Remittance number 1 matches theirs, so the header can be compared in full, including
    // 111-117.
    r.numeroRemessa = 1;
    ValoresTitulo t = tituloReal("6969");
    t.percentualMulta = 2.0;
    const auto l = linhas(gerar(r, {t}).bytes, 400);
    ASSERT_EQ(l.size(), real.size());
    mesmasPosicoes(l[0], real[0], {{1, 400}}, "header");
    mesmasPosicoes(l[1], real[1],
                   {{1, 21}, {25, 70}, {83, 92}, {94, 110}, {121, 139}, {150, 274}, {327, 334}, {395, 400}}, "detail");
    mesmasPosicoes(l[2], real[2], {{1, 400}}, "trailer");
}

TEST(RemessaArquivosReais, BancoBrasilMeetsTheRealFiles)
{
    PULAR_SEM_AMOSTRAS("/cnab/remessa");
    ValoresRemessa r = execucao("001-11-7", "400");
    r.DefinirConta(QStringLiteral("Sociedade Brasileira de Zoologia Ltda"), QStringLiteral("12345678910"),
                   QStringLiteral("1234"), QStringLiteral("3"), QStringLiteral("1234"), QStringLiteral("3"),
                   QStringLiteral("7654321"), QString(), QStringLiteral("123"));
    r.dataArquivo = QDate(2015, 7, 14);
    r.numeroRemessa = 1;
    auto real = linhasReais("brcobranca_remessa-banco-brasil-cnab400.rem");
    auto l = linhas(gerar(r, {tituloReal("123")}).bytes, 400);
    ASSERT_EQ(l.size(), real.size());
    mesmasPosicoes(l[0], real[0], {{1, 400}}, "header");
    mesmasPosicoes(l[1], real[1],
                   {{1, 1}, {4, 31}, {81, 101}, {109, 110}, {121, 142}, {148, 173}, {180, 234}, {272, 311}, {327, 400}}, "detail");
    mesmasPosicoes(l[2], real[2], {{1, 400}}, "trailer");

    // CNAB 240: the library computes the agency and account digits ("3" and
    // "5"); ours are the account's own, given here the same.
    r.tpRemessa = QStringLiteral("240");
    r.DefinirConta(QStringLiteral("Sociedade Brasileira de Zoologia Ltda"), QStringLiteral("12345678901"),
                   QStringLiteral("1234"), QStringLiteral("3"), QStringLiteral("12345"), QStringLiteral("5"),
                   QStringLiteral("1234567"), QString(), QStringLiteral("123"));
    // tipoBeneficiario "1" writes the CPF kind at position 18 of both headers as their file does.
    // The time 16:15:15 matches theirs at 152-157.
    r.tipoBeneficiario = QStringLiteral("1");
    r.horaArquivo = QTime(16, 15, 15);
    real = linhasReais("brcobranca_remessa-banco_brasil-cnab240.rem");
    l = linhas(gerar(r, {tituloReal("123")}).bytes, 240);
    ASSERT_EQ(l.size(), real.size());
    mesmasPosicoes(l[0], real[0], {{1, 45}, {48, 50}, {53, 102}, {143, 157}, {164, 171}}, "file header");
    mesmasPosicoes(l[1], real[1], {{1, 46}, {49, 183}, {192, 240}}, "batch header");
    mesmasPosicoes(l[2], real[2], {{1, 57}, {78, 100}, {106, 117}, {119, 195}, {221, 229}, {240, 240}}, "segment P");
    mesmasPosicoes(l[3], real[3], {{1, 73}, {114, 240}}, "segment Q");
    mesmasPosicoes(l[4], real[4], {{1, 65}, {90, 215}, {217, 228}, {232, 240}}, "segment R");
    // Only 1-23 of the batch trailer is compared, which includes the record count 1 + 3 + 1 at
    // 18-23.
    mesmasPosicoes(l[5], real[5], {{1, 23}}, "batch trailer");
    mesmasPosicoes(l[6], real[6], {{1, 240}}, "file trailer");
}
