// The HSBC, Banco Real, Unibanco, Banestes and Mercantil remittance writers
// checked field by field with a file of two titles, plus a table over every
// code that has a writer: each line has exactly its width in Windows-1252
// bytes and ends in CR LF, with an accented name and accented messages.
#include "billing/EscritoresRemessa.h"
#include "billing/EscritoresRemessaBancos.h"
#include "text/Cp1252.h"

#include <gtest/gtest.h>
#include "support/LinhasArquivo.h"

namespace {

// Checks one fixed-width line against a table of 1-based, inclusive ranges (de..ate). The ranges
// must follow each other from position 1 to the line's end with no gap or overlap. Each slice is
// decoded from Windows-1252 and compared with the expected text after it is widened. For example,
// {63, 107, "0"} expects 45 zeros, {45, 46, " "} expects two spaces, and {38, 62, "1001"} expects
// "1001" followed by 21 spaces. Expected text longer than its range is not cut, so it fails the
// comparison.
void conferirPreenchido(const QByteArray &linha, std::initializer_list<Campo> campos, const char *registro)
{
    // Positions are 1-based, so the first range must start at 1. After each range this holds the
    // position where the next one must begin.
    int proxima = 1;
    for (const Campo &c : campos) {
        // A hole or overlap is reported, but checking goes on so that every field's mismatch still
        // shows.
        EXPECT_EQ(c.de, proxima) << registro << ": the table leaves a hole before " << c.de;
        proxima = c.ate + 1;
        // mid takes a 0-based offset, hence de - 1. For example, {395, 400} reads the six bytes
        // from offset 394.
        const QString real = decodeCp1252(linha.mid(c.de - 1, c.ate - c.de + 1));
        QString esperado = QString::fromUtf8(c.esperado);
        const int largura = c.ate - c.de + 1;
        // Widening "0" and " " is tested before general padding. A lone "0" in a one-wide field is
        // left as it is, and any other short text is padded on the right with spaces.
        if (esperado == QLatin1String("0") && largura > 1) esperado = QString(largura, u'0');
        else if (esperado == QLatin1String(" ")) esperado = QString(largura, u' ');
        else if (esperado.size() < largura) esperado += QString(largura - esperado.size(), u' ');
        // Both sides are compared as std::string so that gtest prints them on failure, with the
        // record name and the range.
        EXPECT_EQ(real.toStdString(), esperado.toStdString()) << registro << " " << c.de << "-" << c.ate;
    }
    // When the last range ends at 400 on a 400-byte line, proxima is 401, which is size + 1. A
    // smaller value means the table stops short of the line's end.
    EXPECT_EQ(proxima, linha.size() + 1) << registro << ": the table does not reach the end";
}

// Agency of four digits, account of six.
ValoresRemessa execucaoBanco(const char *codigo)
{
    // All tests derive from these values. Tests that need a different account, type or remittance
    // number overwrite single fields afterwards.
    ValoresRemessa r;
    // Writers are looked up by this code together with tpRemessa.
    r.codigo = QString::fromLatin1(codigo);
    r.tpRemessa = QStringLiteral("400");
    // The agency is given with surrounding spaces, and the headers expect a bare "1234", so the
    // writers must trim it. The accented company name comes out as "ACUCAR TEXTIL LTDA":
    // uppercased, with accents removed.
    r.DefinirConta(QStringLiteral("Açúcar Têxtil Ltda"), QStringLiteral("12.345.678/0001-95"), QStringLiteral(" 1234 "),
                   QStringLiteral("5"), QStringLiteral("123456"), QStringLiteral("7"), QStringLiteral("7654321"),
                   QStringLiteral("123456789"), QStringLiteral("19"));
    // This date shows as "140725" in six-digit fields and "14072025" in eight-digit ones.
    r.dataArquivo = QDate(2025, 7, 14);
    r.horaArquivo = QTime(16, 15, 5);
    // The 409 layouts write 42 as "042".
    r.numeroRemessa = 42;
    return r;
}

// An individual with fine, interest, discount and accented messages, and a
// company with a long address and no message.
QList<ValoresTitulo> doisTitulosAcentuados()
{
    // Title a exercises every optional amount and a five-line message.
    ValoresTitulo a;
    a.idRecebimento = 101;
    a.documento = QStringLiteral("1001");
    a.vencimento = QDate(2025, 8, 20);
    // The raw unit is 1/10000. 12345000 / 10000 = 1234.50, which the layouts write in cents as
    // 123450, zero-padded to the field, e.g. "0000000123450".
    a.valor = Currency::fromRaw(12345000);   // 1.234,50
    a.juros = Currency::fromRaw(4100);       // 0,41
    // 246900 raw = 24.69. Layout 356-20 writes it as "0000000002469" at 76-88.
    a.multa = Currency::fromRaw(246900);     // 24,69
    // A whole-currency constructor: 10.00, written as "0000000001000" at 180-192 in several
    // layouts.
    a.descontoFixo = Currency(10);
    a.percentualMulta = 2.0;
    a.idCliente = 5;
    a.nome = QStringLiteral("José da Silva");
    a.tipoCliente = QStringLiteral("F");
    // Punctuation is stripped before writing. Most layouts expect "00012345678909", while layout
    // 356 rewrites it; see CpfRewrite.
    a.cpf = QStringLiteral("123.456.789-09");
    a.endereco = QStringLiteral("Rua das Flores");
    a.numero = QStringLiteral("120");
    a.complemento = QStringLiteral("apto 3");
    a.bairro = QStringLiteral("Centro");
    a.cidade = QStringLiteral("São Paulo");
    // The lowercase state "sp" is expected as "SP", so writers uppercase it.
    a.estado = QStringLiteral("sp");
    a.cep = QStringLiteral("01310-100");
    // Five lines separated by CR LF. Depending on the layout, only the first line is kept, all
    // five fill one message record, or four fit and the fifth is dropped.
    a.DefinirMensagens(QStringLiteral("Não receber após o vencimento\r\nMulta de 2%\r\nLinha três\r\nLinha quatro\r\nLinha cinco"));

    // Title b has no interest, fine, discount or message. The 356 trailers sum the two values:
    // 1234.50 + 10.00 = 1244.50, expected as "0000000124450".
    ValoresTitulo b;
    b.idRecebimento = 102;
    b.documento = QStringLiteral("1002");
    b.vencimento = QDate(2025, 8, 31);
    b.valor = Currency(10);
    b.idCliente = 6;
    b.nome = QStringLiteral("Comércio Ávila ME");
    b.tipoCliente = QStringLiteral("J");
    b.cnpj = QStringLiteral("11.222.333/0001-81");
    // This address is longer than any address field, so each layout shortens it differently while
    // keeping number and complement.
    b.endereco = QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira");
    b.numero = QStringLiteral("1500");
    b.complemento = QStringLiteral("sala 12");
    b.bairro = QStringLiteral("Jardim Paulistano Sul");
    b.cidade = QStringLiteral("Ribeirão das Neves Grande");
    b.estado = QStringLiteral("MG");
    b.cep = QStringLiteral("33805-000");
    return {a, b};
}

// Returns a default-constructed Resultado when no writer exists for the code and type. The test
// then goes on with empty bytes, after the failed EXPECT_TRUE has been reported.
EscritorArquivoRemessa::Resultado gerarBanco(const ValoresRemessa &r, const QList<ValoresTitulo> &t)
{
    auto e = EscritoresRemessa::Criar(r.codigo, r.tpRemessa);
    EXPECT_TRUE(e) << r.codigo.toStdString();
    if (!e) return {};
    return e->Gerar(r, t);
}

// Requires a run with no problems. On failure it prints the first problem's text, then splits the
// bytes into 400-wide lines.
QList<QByteArray> gerarLinhas(const char *codigo, const QList<ValoresTitulo> &t)
{
    const auto res = gerarBanco(execucaoBanco(codigo), t);
    EXPECT_TRUE(res.problemas.isEmpty()) << codigo << " " << (res.problemas.isEmpty() ? "" : res.problemas[0].Texto().toStdString());
    return linhas(res.bytes, 400);
}

// Flattens each problem to "id|field|start", so a test can check membership with one string.
// File-level problems carry id 0, as the expected "0|Agência e conta|34" shows, and title problems
// carry their idRecebimento.
QStringList campos(const QList<ProblemaRemessa> &problemas)
{
    QStringList r;
    for (const ProblemaRemessa &p : problemas) r << QStringLiteral("%1|%2|%3").arg(p.idRecebimento).arg(p.campo).arg(p.inicio);
    return r;
}

// The record type expected at position 1 of the trailers checked through it.
const char *Trailer9 = "9";

}  // namespace

// ------------------------------------------------------------------ HSBC

TEST(RemessaHsbc, RegisteredFileOfTwoTitlesFieldByField)
{
    const auto l = gerarLinhas("399-REG", doisTitulosAcentuados());
    // The 399-REG layout has no message record, so two titles give exactly four lines.
    ASSERT_EQ(l.size(), 4);   // header, two details, trailer: no message record
    // The agency is zero-padded to five digits and followed by the six-digit account in one
    // 11-wide field: "01234" + "123456".
    conferirPreenchido(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA"}, {27, 27, "0"},
                    {28, 31, "1234"}, {32, 33, "55"}, {34, 44, "01234123456"}, {45, 46, " "},
                    {47, 76, "ACUCAR TEXTIL LTDA"}, {77, 79, "399"}, {80, 94, "HSBC"}, {95, 100, "140725"},
                    {101, 105, "01600"}, {106, 108, "BPI"}, {109, 110, " "}, {111, 117, "LANCV08"}, {118, 394, " "},
                    {395, 400, "000001"}},
             "header");
    // Amounts are in cents. Interest 0.41 appears as "0000000000041" and discount 10.00 as
    // "0000000001000". The CPF is preceded by kind "01", and the CEP is split into 5 + 3 digits.
    conferirPreenchido(l[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 18, "0"}, {19, 22, "1234"},
                    {23, 24, "55"}, {25, 35, "01234123456"}, {36, 37, " "}, {38, 62, "1001"}, {63, 107, "0"},
                    {108, 108, "1"}, {109, 110, "01"}, {111, 120, "1001"}, {121, 126, "200825"},
                    {127, 139, "0000000123450"}, {140, 142, "399"}, {143, 147, "0"}, {148, 149, "01"}, {150, 150, "N"},
                    {151, 156, "140725"}, {157, 158, "67"}, {159, 160, "68"}, {161, 173, "0000000000041"},
                    {174, 179, "200825"}, {180, 192, "0000000001000"}, {193, 218, "0"}, {219, 220, "01"},
                    {221, 234, "00012345678909"}, {235, 274, "JOSE DA SILVA"}, {275, 312, "RUA DAS FLORES 120 APTO 3"},
                    {313, 314, "00"}, {315, 326, "CENTRO"}, {327, 331, "01310"}, {332, 334, "100"},
                    {335, 349, "SAO PAULO"}, {350, 351, "SP"}, {352, 390, " "}, {391, 391, "S"}, {392, 393, "00"},
                    {394, 394, "9"}, {395, 400, "000002"}},
             "detail");
    // the company's address is shortened to 38 so that number and complement survive
    EXPECT_EQ(l[2].mid(274, 38), "AVENIDA PRESIDENTE JUSCEL 1500 SALA 12");
    // For the company the kind becomes "02", followed by the 14 CNPJ digits at positions 219-234.
    EXPECT_EQ(l[2].mid(218, 16), "0211222333000181");
    // The trailer's sequence equals the line count: 4.
    conferirPreenchido(l[3], {{1, 1, Trailer9}, {2, 394, " "}, {395, 400, "000004"}}, "trailer");
}

TEST(RemessaHsbc, CnrFileOfTwoTitlesFieldByFieldWithItsMessageRecord)
{
    auto t = doisTitulosAcentuados();
    // Eight LF-separated lines. The message record has seven 42-wide slots (2-43 up to 254-295),
    // so "oitava não vai" is dropped, and accents are removed in every slot.
    t[0].DefinirMensagens(QStringLiteral("Não receber após o vencimento\n1\n2\n3\n4\n5\nsétima\noitava não vai"));
    const auto l = gerarLinhas("399-CNR", t);
    // The message record follows its own title's detail, not the end of the file.
    ASSERT_EQ(l.size(), 5);   // header, detail, message, detail, trailer
    // The 7654321 from the run values appears zero-padded to ten digits, and the file date is
    // written with eight digits here.
    conferirPreenchido(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA CNR"},
                    {27, 36, "0007654321"}, {37, 46, " "}, {47, 76, "ACUCAR TEXTIL LTDA"}, {77, 79, "399"},
                    {80, 94, "HSBC"}, {95, 102, "14072025"}, {103, 107, "01600"}, {108, 110, "BPI"},
                    {111, 116, "094934"}, {117, 120, "0110"}, {121, 121, "0"}, {122, 122, " "}, {123, 124, "09"},
                    {125, 125, "0"}, {126, 126, "2"}, {127, 127, "0"}, {128, 347, " "}, {348, 350, "Y2K"},
                    {351, 394, " "}, {395, 400, "000001"}},
             "header");
    // This detail has a 12-wide value ("000000123450"), an eight-digit CEP at 227-234 and a
    // 40-wide address, unlike the 399-REG layout.
    conferirPreenchido(l[1], {{1, 1, "1"}, {2, 3, "99"}, {4, 13, "0007654321"}, {14, 37, " "}, {38, 40, "000"},
                    {41, 53, "1001"}, {54, 107, " "}, {108, 108, "0"}, {109, 110, "01"}, {111, 113, "001"},
                    {114, 116, "001"}, {117, 119, "001"}, {120, 120, " "}, {121, 128, "20082025"},
                    {129, 140, "000000123450"}, {141, 143, "399"}, {144, 147, " "}, {148, 149, "99"}, {150, 150, "N"},
                    {151, 180, " "}, {181, 200, "0"}, {201, 218, " "}, {219, 220, "98"}, {221, 226, " "},
                    {227, 234, "01310100"}, {235, 274, "JOSE DA SILVA"}, {275, 314, "RUA DAS FLORES 120 APTO 3"},
                    {315, 329, "CENTRO"}, {330, 334, " "}, {335, 349, "SAO PAULO"}, {350, 351, "SP"},
                    {352, 393, " "}, {394, 394, "2"}, {395, 400, "000002"}},
             "detail");
    conferirPreenchido(l[2], {{1, 1, "2"}, {2, 43, "Nao receber apos o vencimento"}, {44, 85, "1"}, {86, 127, "2"},
                    {128, 169, "3"}, {170, 211, "4"}, {212, 253, "5"}, {254, 295, "setima"}, {296, 394, " "},
                    {395, 400, "000003"}},
             "message");
    // the second title has no message: no record after its detail
    EXPECT_EQ(l[3].left(1), "1");
    // The message record took sequence 3, so the second detail is number 4.
    EXPECT_EQ(l[3].mid(394), "000004");
    conferirPreenchido(l[4], {{1, 1, Trailer9}, {2, 394, " "}, {395, 400, "000005"}}, "trailer");
}

TEST(RemessaHsbc, CnrWithAnEmptyFirstLineGetsNoMessageRecord)
{
    // The first line holds only spaces. It counts as empty, and no message record is written even
    // though later lines have text: header, detail and trailer make 3 lines.
    auto t = doisTitulosAcentuados().mid(0, 1);
    t[0].DefinirMensagens(QStringLiteral("  \nsegunda\nterceira"));
    EXPECT_EQ(gerarLinhas("399-CNR", t).size(), 3);
}

TEST(RemessaHsbc, AgencyAndAccountThatDoNotFitAreRefused)
{
    // Agency and account together no longer fit in 11 digits.
    auto r = execucaoBanco("399-REG");
    r.conta = QStringLiteral("12345678");   // 4 + 8 digits in a field of 11
    // The failure is reported twice: once for the header field at 34 under id 0, and once for
    // title 101's detail field at 25.
    const auto res = gerarBanco(r, doisTitulosAcentuados());
    EXPECT_TRUE(campos(res.problemas).contains(QStringLiteral("0|Agência e conta|34")));
    EXPECT_TRUE(campos(res.problemas).contains(QStringLiteral("101|Agência e conta|25")));
}

// ------------------------------------------------------------------ Banco Real

TEST(RemessaBancoReal, Layout20FileOfTwoTitlesFieldByField)
{
    auto t = doisTitulosAcentuados();
    // lines 0-4, 10-14 and 15-19 filled, 5 empty: records 1, 3 and 4
    QStringList m;
    for (int i = 0; i < 20; ++i) m << (i >= 5 && i < 10 ? QString() : QStringLiteral("Lição %1").arg(i));
    t[0].DefinirMensagens(m.join(u'\n'));
    const auto l = gerarLinhas("356-20", t);
    // Header, detail, three message records for title a, title b's detail and the trailer: 7
    // lines.
    ASSERT_EQ(l.size(), 7);   // header, detail, 3 messages, detail, trailer
    // Here the account is zero-padded to seven digits ("0123456") after agency "1234" and a "0".
    conferirPreenchido(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA"}, {27, 27, "0"},
                    {28, 31, "1234"}, {32, 32, "0"}, {33, 39, "0123456"}, {40, 46, " "}, {47, 76, "ACUCAR TEXTIL LTDA"},
                    {77, 79, "356"}, {80, 94, "BANCO REAL"}, {95, 100, "140725"}, {101, 105, "01600"},
                    {106, 108, "BPI"}, {109, 394, " "}, {395, 400, "000001"}},
             "header");
    // The fine 24.69 sits at 76-88, and interest uses only 12 digits (162-173) after a "0". The
    // CPF at 221-234 is the rewritten form from DocumentoSacado, not the plain digits.
    conferirPreenchido(l[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 18, "0"}, {19, 22, "1234"},
                    {23, 23, "0"}, {24, 30, "0123456"}, {31, 37, " "}, {38, 62, "1001"}, {63, 71, "0"}, {72, 72, "0"},
                    {73, 74, "00"}, {75, 75, "0"}, {76, 88, "0000000002469"}, {89, 95, " "}, {96, 104, "007654321"},
                    {105, 107, " "}, {108, 108, "5"}, {109, 110, "01"}, {111, 120, "1001"}, {121, 126, "200825"},
                    {127, 139, "0000000123450"}, {140, 142, "356"}, {143, 147, "0"}, {148, 149, "99"}, {150, 150, "N"},
                    {151, 156, "140725"}, {157, 158, "00"}, {159, 160, " "}, {161, 161, "0"},
                    {162, 173, "000000000041"}, {174, 179, "200825"}, {180, 192, "0000000001000"}, {193, 218, "0"},
                    {219, 220, "01"}, {221, 234, "12345678900009"}, {235, 274, "JOSE DA SILVA"},
                    {275, 314, "RUA DAS FLORES 120 APTO 3"}, {315, 326, "CENTRO"}, {327, 331, "01310"},
                    {332, 334, "100"}, {335, 349, "SAO PAULO"}, {350, 351, "SP"}, {352, 391, " "}, {392, 392, "0"},
                    {393, 394, "07"}, {395, 400, "000002"}},
             "detail");
    // Record 1 holds the title's document at 16-25, then five 69-wide slots, each followed by "3".
    // In record 1 the accents are removed ("Licao 0").
    conferirPreenchido(l[2], {{1, 1, "8"}, {2, 2, "1"}, {3, 3, "0"}, {4, 7, "1234"}, {8, 8, "0"}, {9, 15, "0123456"},
                    {16, 25, "1001"}, {26, 94, "Licao 0"}, {95, 95, "3"}, {96, 164, "Licao 1"}, {165, 165, "3"},
                    {166, 234, "Licao 2"}, {235, 235, "3"}, {236, 304, "Licao 3"}, {305, 305, "3"},
                    {306, 374, "Licao 4"}, {375, 375, "3"}, {376, 394, " "}, {395, 400, "000003"}},
             "message 1");
    // record 3 follows record 1; record 4 keeps the accents as typed
    EXPECT_EQ(l[3].left(2), "83");
    // Record 3 is also written without accents.
    EXPECT_EQ(decodeCp1252(l[3].mid(25, 9)), QStringLiteral("Licao 10 "));
    EXPECT_EQ(l[4].left(2), "84");
    // Record 4 keeps "ç" and "ã" and writes each as one Windows-1252 byte, 0xE7 and 0xE3, as the
    // raw check below confirms.
    EXPECT_EQ(decodeCp1252(l[4].mid(25, 9)), QStringLiteral("Lição 15 "));
    EXPECT_EQ(l[4].mid(25, 9), QByteArray("Li\xE7\xE3o 15 "));
    // Record 4's last slot flag at 375 is "3", like record 1's.
    EXPECT_EQ(l[4].mid(374, 1), "3");
    // the company: CNPJ unchanged
    EXPECT_EQ(l[5].mid(218, 16), "0211222333000181");
    // Three message records come before it, so title b's detail is number 6.
    EXPECT_EQ(l[5].mid(394), "000006");
    // The trailer carries the title count (2), the sum of values in cents (1244.50 ->
    // "0000000124450") and its own sequence.
    conferirPreenchido(l[6], {{1, 1, "9"}, {2, 7, "000002"}, {8, 20, "0000000124450"}, {21, 394, " "}, {395, 400, "000007"}},
             "trailer");
}

TEST(RemessaBancoReal, Layout57FileOfTwoTitlesFieldByField)
{
    auto r = execucaoBanco("356-57");
    // Only the last four digits, 12345 -> "2345", appear at 391-394 of the header.
    r.numeroRemessa = 12345;   // only the last four digits
    const auto res = gerarBanco(r, doisTitulosAcentuados());
    ASSERT_TRUE(res.problemas.isEmpty());
    const auto l = linhas(res.bytes, 400);
    ASSERT_EQ(l.size(), 5);   // header, detail, message 1 (lines 0-4, line 5 empty), detail, trailer
    // In this layout the header is blank from 109 to 390.
    EXPECT_EQ(l[0].mid(108, 282), QByteArray(282, ' '));
    EXPECT_EQ(l[0].mid(390, 10), "2345000001");
    // Here 38-62 is blank, and the 13-digit field at 65-77 holds "0000000001001". Position 150 is
    // blank, where 356-20 writes "N".
    conferirPreenchido(l[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 18, "0"}, {19, 22, "1234"},
                    {23, 23, "0"}, {24, 30, "0123456"}, {31, 62, " "}, {63, 64, "00"}, {65, 77, "0000000001001"},
                    {78, 108, " "}, {109, 110, "01"}, {111, 120, " "}, {121, 126, "200825"},
                    {127, 139, "0000000123450"}, {140, 142, "356"}, {143, 147, "0"}, {148, 149, "99"}, {150, 150, " "},
                    {151, 156, "140725"}, {157, 160, " "}, {161, 173, "0000000000041"}, {174, 179, "200825"},
                    {180, 192, "0000000001000"}, {193, 218, "0"}, {219, 220, "01"}, {221, 234, "12345678900009"},
                    {235, 274, "JOSE DA SILVA"}, {275, 314, "RUA DAS FLORES 120 APTO 3"}, {315, 326, "CENTRO"},
                    {327, 331, "01310"}, {332, 334, "100"}, {335, 349, "SAO PAULO"}, {350, 351, "SP"},
                    {352, 392, " "}, {393, 393, "7"}, {394, 394, "7"}, {395, 400, "000002"}},
             "detail");
    // Record type "7" instead of "8": agency and account without the separating "0", then five
    // 69-wide slots with flag "3". Title a's five lines fill exactly one record.
    conferirPreenchido(l[2], {{1, 1, "7"}, {2, 2, "1"}, {3, 6, "1234"}, {7, 13, "0123456"}, {14, 15, "00"},
                    {16, 28, "0000000001001"}, {29, 97, "Nao receber apos o vencimento"}, {98, 98, "3"},
                    {99, 167, "Multa de 2%"}, {168, 168, "3"}, {169, 237, "Linha tres"}, {238, 238, "3"},
                    {239, 307, "Linha quatro"}, {308, 308, "3"}, {309, 377, "Linha cinco"}, {378, 378, "3"},
                    {379, 394, " "}, {395, 400, "000003"}},
             "message 1");
    // no discount on the second title: the deadline is zeros
    EXPECT_EQ(l[3].mid(173, 6), "000000");
    // Same count and sum as layout 356-20. Sequence 5, because only one message record was
    // written.
    conferirPreenchido(l[4], {{1, 1, "9"}, {2, 7, "000002"}, {8, 20, "0000000124450"}, {21, 394, " "}, {395, 400, "000005"}},
             "trailer");
}

TEST(RemessaBancoReal, CpfRewrite)
{
    // Each case is a CPF and the digits DocumentoSacado is expected to return before zero-padding.
    const struct {
        const char *cpf, *esperado;
    } casos[] = {{"123.456.789-09", "12345678900009"},   // eleven digits: "000" after the ninth
                 // shorter: the first nine, "000", then the 10th and 11th it has; zeros on the left
                 {"1234567890", "01234567890000"},
                 {"12345", "00000012345000"},
                 {"", ""}};
    // Traced: "1234567890" gives the first nine digits "123456789", then "000", then its tenth
    // digit "0", which is "1234567890000". Zero-padded to 14 it becomes "01234567890000". "12345"
    // gives "12345" + "000" = "12345000", padded to "00000012345000".
    for (const auto &c : casos) {
        ValoresTitulo t;
        t.tipoCliente = QStringLiteral("F");
        t.cpf = QString::fromLatin1(c.cpf);
        // The result is written through a 14-wide numeric field, so short results get zeros on the
        // left. The empty CPF therefore yields 14 zeros.
        RegistroArquivo reg(14);
        reg.N(1, 14, EscritorBancoReal400::DocumentoSacado(t));
        EXPECT_EQ(reg.Montar().toStdString(), QString::fromLatin1(c.esperado).rightJustified(14, u'0').toStdString()) << c.cpf;
    }
    ValoresTitulo j;
    j.tipoCliente = QStringLiteral("J");
    j.cnpj = QStringLiteral("11.222.333/0001-81");
    // For kind "J" only the 14 CNPJ digits are returned, with no rewrite.
    EXPECT_EQ(EscritorBancoReal400::DocumentoSacado(j), QStringLiteral("11222333000181"));
}

TEST(RemessaBancoReal, FiveLinesGiveExactlyOneMessageRecordPerLayout)
{
    // Title a's five lines must yield exactly one message record in each of the three 356 layouts:
    // 4 lines per file.
    for (const char *codigo : {"356-20", "356-42", "356-57"}) {
        auto t = doisTitulosAcentuados().mid(0, 1);
        const auto l = gerarLinhas(codigo, t);
        ASSERT_EQ(l.size(), 4) << codigo;
        // Layout 356-57 uses record type 7 and the others type 8, each followed by record number
        // 1.
        EXPECT_EQ(l[2].left(2), QByteArray(codigo == QByteArray("356-57") ? "71" : "81")) << codigo;
    }
}

// ------------------------------------------------------------------ Unibanco

TEST(RemessaUnibanco, SpecialCollectionFileOfTwoTitlesFieldByField)
{
    // Layout 409-20 writes a message record after every detail.
    const auto l = gerarLinhas("409-20", doisTitulosAcentuados());
    // header, detail, message, detail, message, trailer
    ASSERT_EQ(l.size(), 6);
    // The remittance number 42 appears as "042" at 392-394, and 225-391 are zeros.
    conferirPreenchido(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "03"}, {12, 26, "COBR.  ESPECIAL"},
                    {27, 30, "1234"}, {31, 36, "123456"}, {37, 37, "7"}, {38, 41, "0"}, {42, 42, "2"}, {43, 43, "1"},
                    {44, 44, "1"}, {45, 51, "7654321"}, {52, 53, "02"}, {54, 94, " "}, {95, 100, "140725"},
                    {101, 105, "01600"}, {106, 108, "BPI"}, {109, 224, " "}, {225, 391, "0"}, {392, 394, "042"},
                    {395, 400, "000001"}},
             "header");
    // Detail type "2" with a 30-wide name, 20-wide district and city, and an eight-digit CEP.
    // Value and discount use 15 digits, interest and fine 12. The full 60-wide address sits at
    // 332-391.
    conferirPreenchido(l[1], {{1, 1, "2"}, {2, 15, "00000000001001"}, {16, 16, "0"}, {17, 22, "200825"}, {23, 26, "1234"},
                    {27, 30, "1234"}, {31, 36, "123456"}, {37, 37, "7"}, {38, 67, "JOSE DA SILVA"}, {68, 97, " "},
                    {98, 117, "CENTRO"}, {118, 137, "SAO PAULO"}, {138, 139, "SP"}, {140, 147, "01310100"},
                    {148, 153, "140725"}, {154, 155, " "}, {156, 165, "0"}, {166, 180, "000000000123450"},
                    {181, 195, "000000000001000"}, {196, 207, "000000000041"}, {208, 219, "000000002469"},
                    {220, 222, "001"}, {223, 264, " "}, {265, 282, "000000000000001001"}, {283, 288, "MERCAN"},
                    {289, 290, "N"}, {291, 296, "140725"}, {297, 298, "20"}, {299, 299, "1"}, {300, 305, "200825"},
                    {306, 311, "200825"}, {312, 314, "000"}, {315, 318, "R$14"}, {319, 331, " "},
                    {332, 391, "RUA DAS FLORES 120 APTO 3"}, {392, 394, " "}, {395, 400, "000002"}},
             "detail");
    // Four 80-wide slots (13-92 through 253-332), so "Linha cinco" is dropped. Accents are
    // removed, and position 394 is "0".
    conferirPreenchido(l[2], {{1, 1, "5"}, {2, 5, "1234"}, {6, 11, "123456"}, {12, 12, "7"},
                    {13, 92, "Nao receber apos o vencimento"}, {93, 172, "Multa de 2%"}, {173, 252, "Linha tres"},
                    {253, 332, "Linha quatro"}, {333, 393, " "}, {394, 394, "0"}, {395, 400, "000003"}},
             "message");
    // the title without messages still gets its message record, blank
    conferirPreenchido(l[4], {{1, 1, "5"}, {2, 5, "1234"}, {6, 11, "123456"}, {12, 12, "7"}, {13, 393, " "}, {394, 394, "0"},
                    {395, 400, "000005"}},
             "blank message");
    // the long address fills 60 positions
    EXPECT_EQ(l[3].mid(331, 60), "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIV 1500 SALA 12");
    // The trailer repeats agency and account, then the title count "000002" and the 1244.50 sum in
    // 17 digits.
    conferirPreenchido(l[5], {{1, 1, "9"}, {2, 26, " "}, {27, 30, "1234"}, {31, 36, "123456"}, {37, 37, "7"}, {38, 371, " "},
                    {372, 377, "000002"}, {378, 394, "00000000000124450"}, {395, 400, "000006"}},
             "trailer");
}

TEST(RemessaUnibanco, Portfolio06FileOfTwoTitlesFieldByField)
{
    // No message records in layout 409-06: two titles give four lines.
    const auto l = gerarLinhas("409-06", doisTitulosAcentuados());
    ASSERT_EQ(l.size(), 4);
    conferirPreenchido(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 19, "COBRANCA"}, {20, 21, "00"},
                    {22, 26, " "}, {27, 30, "1234"}, {31, 36, "123456"}, {37, 37, "7"}, {38, 46, "0"},
                    {47, 76, "ACUCAR TEXTIL LTDA"}, {77, 79, "409"}, {80, 87, "UNIBANCO"}, {88, 94, " "},
                    {95, 100, "140725"}, {101, 105, "01600"}, {106, 108, "BPI"}, {109, 394, "0"}, {395, 400, "000001"}},
             "header");
    // The first message line keeps its accents in the 30-wide slot at 74-103. Positions 111-120
    // hold 5 here and 6 for the second title, the same as their idCliente values.
    conferirPreenchido(l[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 21, "1234"}, {22, 27, "123456"},
                    {28, 28, "7"}, {29, 29, "0"}, {30, 37, "0"}, {38, 62, "1001"}, {63, 72, "0"}, {73, 73, "0"},
                    {74, 103, "Não receber após o vencimento"}, {104, 107, "R$14"}, {108, 108, "6"}, {109, 110, "01"},
                    {111, 120, "0000000005"}, {121, 126, "200825"}, {127, 139, "0000000123450"}, {140, 142, "409"},
                    {143, 143, "0"}, {144, 147, "1234"}, {148, 149, "99"}, {150, 150, "N"}, {151, 156, "140725"},
                    {157, 158, "01"}, {159, 160, "05"}, {161, 173, "0000000000041"}, {174, 179, "200825"},
                    {180, 192, "0000000001000"}, {193, 205, " "}, {206, 218, "0"}, {219, 220, "01"},
                    {221, 234, "00012345678909"}, {235, 264, "JOSE DA SILVA"}, {265, 274, " "},
                    {275, 314, "RUA DAS FLORES 120 APTO 3"}, {315, 326, "CENTRO"}, {327, 334, "01310100"},
                    {335, 349, "SAO PAULO"}, {350, 351, "SP"}, {352, 381, " "}, {382, 393, "0"}, {394, 394, "0"},
                    {395, 400, "000002"}},
             "detail");
    // The second title's field at 111-120, matching its idCliente 6.
    EXPECT_EQ(l[2].mid(110, 10), "0000000006");
    // The trailer is all zeros except the three-digit remittance number and the sequence.
    conferirPreenchido(l[3], {{1, 1, "9"}, {2, 391, "0"}, {392, 394, "042"}, {395, 400, "000004"}}, "trailer");
}

TEST(RemessaUnibanco, RemittanceNumbersPast999KeepTheirLastThreeDigits)
{
    for (const char *codigo : {"409-20", "409-06"}) {
        auto r = execucaoBanco(codigo);
        r.numeroRemessa = 1007;
        // Only the company title is used, so the file total is 10.00.
        const auto res = gerarBanco(r, doisTitulosAcentuados().mid(1));
        EXPECT_TRUE(res.problemas.isEmpty());
        const auto l = linhas(res.bytes, 400);
        if (QByteArray(codigo) == "409-20") {
            // The 409-20 header keeps 1007 as "007".
            EXPECT_EQ(l.first().mid(391, 3), "007");
        }
        // In 409-20, positions 392-394 of the trailer are the end of the 17-digit total 10.00
        // ("...01000"), hence "000". In 409-06 they hold the remittance number, hence "007".
        EXPECT_EQ(l.last().mid(391, 3), codigo == QByteArray("409-06") ? "007" : "000") << codigo;
    }
}

// ------------------------------------------------------------------ Banestes

TEST(RemessaBanestes, FileOfTwoTitlesFieldByFieldWithTheSecondRecord)
{
    const auto l = gerarLinhas("021-03", doisTitulosAcentuados());
    // Only title a has more than one message line, so only it gets the second record.
    ASSERT_EQ(l.size(), 5);   // header, detail, second record, detail, trailer
    // The account is zero-padded to 11 digits, with no agency.
    conferirPreenchido(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 26, "COBRANCA"},
                    {27, 37, "00000123456"}, {38, 46, " "}, {47, 76, "ACUCAR TEXTIL LTDA"}, {77, 79, "021"},
                    {80, 87, "BANESTES"}, {88, 94, " "}, {95, 100, "140725"}, {101, 394, " "}, {395, 400, "000001"}},
             "header");
    // The value is split into "000" at 127-129 and ten digits at 130-139; larger amounts are
    // refused. The CPF appears at 93-107 after kind "1", and the first message line keeps its
    // accents at 352-391.
    conferirPreenchido(l[1], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 28, "00000123456"}, {29, 37, " "},
                    {38, 62, "1001"}, {63, 72, "0"}, {73, 88, " "}, {89, 92, "0"}, {93, 93, "1"},
                    {94, 107, "00012345678909"}, {108, 108, "3"}, {109, 110, "01"}, {111, 120, "1001"},
                    {121, 126, "200825"}, {127, 129, "000"}, {130, 139, "0000123450"}, {140, 142, "021"},
                    {143, 147, "00501"}, {148, 149, "99"}, {150, 150, "N"}, {151, 156, "140725"}, {157, 158, "00"},
                    {159, 160, "00"}, {161, 161, "0"}, {162, 173, "000000000041"}, {174, 179, "200825"},
                    {180, 192, "0000000001000"}, {193, 218, "0"}, {219, 220, "01"}, {221, 234, "00012345678909"},
                    {235, 274, "JOSE DA SILVA"}, {275, 314, "RUA DAS FLORES 120 APTO 3"}, {315, 326, "CENTRO"},
                    {327, 334, "01310100"}, {335, 349, "SAO PAULO"}, {350, 351, "SP"},
                    {352, 391, "Não receber após o vencimento"}, {392, 393, "00"}, {394, 394, "0"},
                    {395, 400, "000002"}},
             "detail");
    conferirPreenchido(l[2], {{1, 1, "1"}, {2, 3, "02"}, {4, 17, "12345678000195"}, {18, 28, "00000123456"}, {29, 37, " "},
                    {38, 62, "123456789"}, {63, 72, "0"}, {73, 88, " "}, {89, 92, "0"}, {93, 107, " "},
                    {108, 108, "3"}, {109, 110, "76"}, {111, 120, "1001"}, {121, 126, "200825"},
                    {127, 139, "0000000123450"}, {140, 205, "Multa de 2%"}, {206, 271, "Linha três"},
                    {272, 337, "Linha quatro"}, {338, 394, " "}, {395, 400, "000003"}},
             "second record");
    // the company: kind "2", CEP written A, no discount deadline
    EXPECT_EQ(l[3].mid(92, 15), "211222333000181");
    // Title b has no discount, so its discount date is zeros.
    EXPECT_EQ(l[3].mid(173, 6), "000000");
    EXPECT_EQ(l[3].mid(326, 8), "33805000");
    EXPECT_EQ(l[3].mid(394), "000004");
    // The trailer holds only its type and its sequence.
    conferirPreenchido(l[4], {{1, 1, "9"}, {2, 394, " "}, {395, 400, "000005"}}, "trailer");
}

TEST(RemessaBanestes, SecondRecordFollowsTheLineCountOfTheMessage)
{
    const struct {
        const char *texto;
        int linhas;   // lines of a one-title file
    } casos[] = {{"", 3}, {"uma linha", 3}, {"uma linha\r\n", 3}, {"uma linha\r\n\r\n", 4}, {"a\nb", 4}};
    for (const auto &c : casos) {
        auto t = doisTitulosAcentuados().mid(0, 1);
        t[0].DefinirMensagens(QString::fromUtf8(c.texto));
        const auto l = gerarLinhas("021-01", t);
        ASSERT_EQ(l.size(), c.linhas) << c.texto;
        // With code 021-01, position 108 of the detail is "1", where 021-03 wrote "3".
        EXPECT_EQ(l[1].mid(107, 1), "1");
        if (c.linhas == 4) {
            EXPECT_EQ(l[2].mid(108, 2), "76");
            if (QByteArray(c.texto).startsWith("uma")) {
                // An empty second line still gives a second record whose three message slots,
                // 140-337, are all spaces.
                EXPECT_EQ(l[2].mid(139, 198), QByteArray(198, ' '));
            }
        }
    }
}

TEST(RemessaBanestes, AmountsPastTenDigitsAreRefusedNotCut)
{
    auto t = doisTitulosAcentuados();
    // 100,000,000.00 is 10,000,000,000 cents: eleven digits for the ten-digit field at 130-139.
    // The writer reports a problem for title 101 at 130 instead of writing the number cut short.
    t[0].valor = Currency(100000000);   // 100.000.000,00: eleven digits of cents
    const auto res = gerarBanco(execucaoBanco("021-03"), t);
    EXPECT_TRUE(campos(res.problemas).contains(QStringLiteral("101|Valor do título|130"))) << campos(res.problemas).join(u';').toStdString();
    // 99,999,999.99 is 9,999,999,999 cents: exactly ten digits, so no problem.
    t[0].valor = Currency(99999999) + Currency::fromRaw(9900);   // 99.999.999,99 fits
    EXPECT_TRUE(gerarBanco(execucaoBanco("021-03"), t).problemas.isEmpty());
}

// ------------------------------------------------------------------ Mercantil

TEST(RemessaMercantil, FileOfTwoTitlesFieldByField)
{
    auto r = execucaoBanco("389-03");
    r.numeroRemessa = 123456;   // five digits reach the header
    const auto res = gerarBanco(r, doisTitulosAcentuados());
    ASSERT_TRUE(res.problemas.isEmpty());
    const auto l = linhas(res.bytes, 400);
    ASSERT_EQ(l.size(), 4);
    // The CNPJ's 14 digits follow the agency in the header, and the remittance number's last five
    // digits fill 390-394.
    conferirPreenchido(l[0], {{1, 1, "0"}, {2, 2, "1"}, {3, 9, "REMESSA"}, {10, 11, "01"}, {12, 19, "COBRANCA"}, {20, 26, " "},
                    {27, 30, "1234"}, {31, 44, "12345678000195"}, {45, 46, " "}, {47, 76, "ACUCAR TEXTIL LTDA"},
                    {77, 79, "389"}, {80, 94, "BANCANTIL"}, {95, 100, "140725"}, {101, 381, " "}, {382, 386, "01600"},
                    {387, 389, " "}, {390, 394, "23456"}, {395, 400, "000001"}},
             "header");
    // Positions 5-17 hold 200 for title a, whose percentualMulta is 2.0, and 18-23 hold 21/08/25,
    // one day after its due date. The CNPJ is 15 digits at 83-97, and the first message line keeps
    // its accents at 352-381.
    conferirPreenchido(l[1], {{1, 1, "1"}, {2, 3, "09"}, {4, 4, "2"}, {5, 17, "0000000000200"}, {18, 23, "210825"},
                    {24, 28, " "}, {29, 37, "123456789"}, {38, 62, "1001"}, {63, 66, "1234"}, {67, 76, "0"},
                    {77, 77, "0"}, {78, 82, " "}, {83, 97, "012345678000195"}, {98, 107, "0"}, {108, 108, "3"},
                    {109, 110, "01"}, {111, 120, "1001"}, {121, 126, "200825"}, {127, 139, "0000000123450"},
                    {140, 142, "389"}, {143, 147, "01234"}, {148, 149, "01"}, {150, 150, "N"}, {151, 156, "140725"},
                    {157, 158, "26"}, {159, 160, "00"}, {161, 173, "0000000000041"}, {174, 179, "200825"},
                    {180, 192, "0000000001000"}, {193, 218, "0"}, {219, 220, "01"}, {221, 234, "00012345678909"},
                    {235, 274, "JOSE DA SILVA"}, {275, 314, "RUA DAS FLORES 120 APTO 3"}, {315, 326, "CENTRO"},
                    {327, 331, "01310"}, {332, 334, "100"}, {335, 349, "SAO PAULO"}, {350, 351, "SP"},
                    {352, 381, "Não receber após o vencimento"}, {382, 393, " "}, {394, 394, "1"},
                    {395, 400, "000002"}},
             "detail");
    // Title b sets no fine percentage, so this field is zeros.
    EXPECT_EQ(l[2].mid(4, 13), "0000000000000");
    // Title b has no message, so its message slot is blank.
    EXPECT_EQ(l[2].mid(351, 30), QByteArray(30, ' '));
    conferirPreenchido(l[3], {{1, 1, "9"}, {2, 394, " "}, {395, 400, "000004"}}, "trailer");
}

// ------------------------------------------------------------------ every writer

TEST(RemessaEscritores, EveryCodeWithAWriterWritesWholeWindows1252LinesWithCrLf)
{
    auto titulos = doisTitulosAcentuados();
    QStringList m;
    // 25 lines with accents, an em dash and "nº". All of these exist in Windows-1252, so none of
    // them may become "?".
    for (int i = 0; i < 25; ++i) m << QStringLiteral("Atenção: não aceitar após %1 dias — ação nº %1").arg(i);
    for (ValoresTitulo &t : titulos) {
        t.nome = QStringLiteral("Ângela Conceição Müller");
        t.DefinirMensagens(m.join(QStringLiteral("\r\n")));
    }
    // the same titles with their accents typed as separate combining marks
    // ("e" + U+0301): the files come out byte for byte the same
    auto decompostos = titulos;
    for (ValoresTitulo &t : decompostos) {
        for (QString *texto : {&t.nome, &t.endereco, &t.complemento, &t.bairro, &t.cidade})
            *texto = texto->normalized(QString::NormalizationForm_D);
        t.DefinirMensagens(m.join(QStringLiteral("\r\n")).normalized(QString::NormalizationForm_D));
    }
    // Makes sure the decomposition changed the name, so the byte-for-byte comparison below tests
    // something.
    ASSERT_NE(decompostos[0].nome, titulos[0].nome);
    int servidos = 0;
    // Every layout with remittance is tried with both record types. FormatoRemessa returning 0
    // means the writer factory must refuse that pair.
    for (const LayoutCobranca &layout : LayoutsCobranca::Todos()) {
        if (!layout.TemRemessa()) continue;
        for (const char *tp : {"400", "240"}) {
            auto r = execucaoBanco("");
            r.codigo = layout.Codigo();
            r.conta = QStringLiteral("12345");   // five digits: the narrowest account field (Itaú)
            r.tpRemessa = QString::fromLatin1(tp);
            const int formato = LayoutsCobranca::FormatoRemessa(r.codigo, r.tpRemessa);
            auto e = EscritoresRemessa::Criar(r.codigo, r.tpRemessa);
            if (formato == 0) {
                EXPECT_FALSE(e) << layout.codigo << " " << tp;
                continue;
            }
            ASSERT_TRUE(e) << "no writer serves " << layout.codigo << " " << tp;
            // The writer's line width must match the width the layout table gives.
            EXPECT_EQ(e->Tamanho(), formato);
            ++servidos;
            const auto res = e->Gerar(r, titulos);
            EXPECT_TRUE(res.problemas.isEmpty()) << layout.codigo;
            const auto l = linhas(res.bytes, formato);
            // The splitter's line count must equal the record count the writer reports.
            EXPECT_EQ(l.size(), res.registros) << layout.codigo;
            // one byte per character: no UTF-8 sequence and no replaced character
            EXPECT_FALSE(res.bytes.contains("\xC3")) << layout.codigo;
            EXPECT_FALSE(res.bytes.contains('?')) << layout.codigo;
            // One CR LF per record; a break left inside a field would raise the count.
            EXPECT_EQ(res.bytes.count("\r\n"), res.registros) << layout.codigo;
            // Decomposed input must produce exactly the same bytes, so writers compose accents
            // before encoding.
            EXPECT_EQ(e->Gerar(r, decompostos).bytes, res.bytes) << layout.codigo;
        }
    }
    // At least 20 code and type pairs must have been served, so the loop cannot pass while
    // skipping most layouts.
    EXPECT_GE(servidos, 20);
}
