// Return file reader: refusals, the columns of every layout, the numbering
// rewrites, the filter of rows, broken lines and the real return files.
#include "billing/LeitorRetorno.h"
#include "support/AmostrasReais.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include "support/Textos.h"

namespace {

// Parses test amounts written in the Brazilian form with a decimal comma, such as "1,5" or
// "104,3"; the expected values are compared against this result.
Currency V(const char* t) { return *Currency::fromString(QString::fromUtf8(t)); }
// Takes day, month, year in the order the expected dates are written and hands them to QDate in
// its year, month, day order.
QDate D(int d, int m, int a) { return QDate(a, m, d); }

// A value put at columns ini..fim (1-based); digits are filled with zeros on
// the left to the field's width, other text (and text after a leading "'")
// with blanks on the right.
struct Pos {
    // Column span counted from 1 with both ends included, as in the bank layout tables: {153, 165}
    // is 13 columns wide.
    int ini, fim;
    const char* texto;
};

// Writes each Pos over a line of largura blanks, or over a copy of base when one is given (largura
// is then not used). Worked: {153, 165, "10000"} becomes "0000000010000", while {38, 62, "'12345"}
// becomes "12345" followed by 20 blanks, since the quote keeps the digits as text. Text longer
// than its span is cut to fit.
QString montar(int largura, std::initializer_list<Pos> campos, QString base = {})
{
    QString l = base.isEmpty() ? QString(largura, u' ') : base;
    for (const Pos& p : campos) {
        const int w = p.fim - p.ini + 1;
        QString t = U(p.texto);
        // Empty text counts as text, so its span is filled with blanks rather than zeros.
        bool digitos = !t.isEmpty() && !t.startsWith(u'\'');
        if (t.startsWith(u'\''))
            t.remove(0, 1);
        for (QChar c : t)
            digitos = digitos && c.isDigit();
        t = digitos ? t.rightJustified(w, u'0') : t.leftJustified(w, u' ');
        // Columns are 1-based, so the span starts at index ini - 1; left(w) keeps the line length
        // unchanged.
        l.replace(p.ini - 1, w, t.left(w));
    }
    return l;
}

// Minimal CNAB 400 return header: the return and collection marks at 1-19 and the bank number at
// 77-79, which the reader compares with the layout's bank.
QString header400(const char* banco)
{
    return montar(400, {{1, 19, "02RETORNO01COBRANCA"}, {77, 79, banco}});
}

// Joins with CR LF, adds one after the last record too, and encodes as Latin-1, one byte per
// character.
QByteArray juntar(const QStringList& linhas)
{
    return linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// A CNAB 400 file as banks write it: every record numbered in 395-400 and
// a trailer at the end.
QStringList completar400(QStringList linhas)
{
    // A trailer "9" is added only when the caller did not give one, so tests that write their own
    // trailer keep it.
    if (!linhas.last().startsWith(u'9'))
        linhas << montar(400, {{1, 1, "9"}, {2, 4, "201"}});
    // Numbers each 400-column line at 395-400 by its position from 1: header 000001, first detail
    // 000002, and so on up to the trailer. Lines shorter than 400 are left unnumbered, which keeps
    // a short line as the test wrote it.
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() >= 400)
            linhas[i].replace(394, 6, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
    return linhas;
}

// A CNAB 240 file as banks write it: the records after the header in one lot
// (lot header, records "3" numbered from 1, lot trailer with its count) and
// the file trailer with the counts.
QStringList completar240(const QStringList& linhas)
{
    // The bank of the lot and trailer records is copied from the header's columns 1-3.
    const QString banco = linhas.first().left(3);
    QStringList r{linhas.first()};
    r << montar(240, {{1, 3, qPrintable(banco)}, {4, 7, "0001"}, {8, 8, "1"}, {9, 9, "T"}});
    int seq = 0;
    for (int i = 1; i < linhas.size(); ++i) {
        // A line that already looks like a lot or file trailer is dropped, because the trailers
        // are rebuilt with the right counts below. That means type 9 at column 8, or 99999 at 4-8
        // as in the SegmentoTSemU trailer.
        if (linhas[i].mid(7, 1) == u"9" || linhas[i].mid(3, 5) == u"99999")
            continue;   // the trailer is made below
        QString l = linhas[i];
        // Puts the record in lot 0001 with type 3 (columns 4-8 become "00013") and numbers it at
        // 9-13 from 1, overwriting whatever the test wrote there.
        l.replace(3, 5, QStringLiteral("00013"));
        l.replace(8, 5, QStringLiteral("%1").arg(++seq, 5, 10, QLatin1Char('0')));
        r << l;
    }
    // The lot trailer counts the lot header, the segments and itself: a T and a U give seq 2 and a
    // count of 4.
    r << montar(240, {{1, 3, qPrintable(banco)}, {4, 7, "0001"}, {8, 8, "5"},
                      {18, 23, qPrintable(QString::number(seq + 2))}});
    // The file trailer gives one lot at 18-23 and the number of records at 24-29, itself included.
    // Header, lot header, T, U and lot trailer make 5, so the count is 6.
    r << montar(240, {{1, 3, qPrintable(banco)}, {4, 7, "9999"}, {8, 8, "9"}, {18, 23, "1"},
                      {24, 29, qPrintable(QString::number(r.size() + 1))}});
    return r;
}

// The lines given (header and details) completed to a whole file.
QByteArray arquivo(const QStringList& linhas)
{
    // No lines give no bytes at all, which is the empty-file refusal case.
    if (linhas.isEmpty())
        return {};
    // The width of the first line picks the format: 240 columns build a CNAB 240 file, and any
    // other width builds a CNAB 400 one.
    const bool cnab240 = linhas.first().size() == 240;
    return juntar(cnab240 ? completar240(linhas) : completar400(linhas));
}

// Options that keep every kind of row, so the column and refusal tests see each detail.
OpcoesRetorno todas()
{
    OpcoesRetorno o;
    o.baixados = o.registrados = o.rejeitados = true;
    return o;
}

// ------------------------------------------------------------ refusals

struct CasoRecusa {
    const char* nome;
    QByteArray bytes;
    const char* layout;
    const char* mensagem;   // nullptr: accepted
    // Expected error line: 0 for an accepted file, and also for a refusal tied to no line, such as
    // the layout with no CNAB 400 detail.
    int linha;
};

// Each case is a whole file that must be accepted, or refused with an exact message and line; a
// refused file must yield no rows.
TEST(LeitorRetorno, RecusasDoArquivo)
{
    // A minimal detail: record type 1, occurrence 06 at 109-110 and 100,00 paid at 254-266.
    const QString det = montar(400, {{1, 1, "1"}, {109, 110, "06"}, {254, 266, "10000"}});
    // CNAB 240 header of bank 104 with lot 00000 and 2 at column 143. remessa240 differs only by a
    // 1 there and is refused as not being a return.
    QString curta240 = montar(240, {{1, 3, "104"}, {4, 8, "00000"}, {143, 143, "2"}});
    const QString remessa240 = montar(240, {{1, 3, "104"}, {4, 8, "00000"}, {143, 143, "1"}});
    // A single blank past 400 columns is tolerated on the header, and several on a detail, but one
    // other character refuses the file at that line. Header bank 275 is accepted under layout
    // 356-20, while 237 is refused under 341-109.
    const CasoRecusa casos[] = {
        {"401 bytes, not a blank", arquivo({header400("341") + "X", det}), "341-109", "Tamanho de registro diferente de 240 ou 400 bytes.", 1},
        {"header with a trailing blank", arquivo({header400("341") + " ", det}), "341-109", nullptr, 0},
        {"detail with trailing blanks", arquivo({header400("341"), det + "   "}), "341-109", nullptr, 0},
        {"empty file", QByteArray(), "341-109", "Tamanho de registro diferente de 240 ou 400 bytes.", 1},
        {"no collection header", arquivo({montar(400, {{1, 19, "02REMESSA01COBRANCA"}, {77, 79, "341"}}), det}),
         "341-109", "Este arquivo não é um retorno de cobrança.", 1},
        {"275 read as 356", arquivo({header400("275"), det}), "356-20", nullptr, 0},
        {"237 for 341", arquivo({header400("237"), det}), "341-109", "Este retorno de cobrança não é do BANCO selecionado.", 1},
        {"CNAB 240 of another bank", arquivo({curta240}), "001-18-7", "Este retorno de cobrança não é do BANCO selecionado.", 1},
        {"CNAB 240 of its bank", arquivo({curta240}), "104-SIGCB-SR", nullptr, 0},
        {"CNAB 240 remittance", arquivo({remessa240}), "104-SIGCB-SR", "Este arquivo não é um retorno de cobrança.", 1},
        {"detail line too long", arquivo({header400("341"), det + "X"}), "341-109",
         "Linha 2 do arquivo de retorno: registro com 401 caracteres, diferente de 400.", 2},
        {"layout with no CNAB 400 detail", arquivo({header400("104")}), "104-SIGCB-SR",
         "O layout de cobrança 104-SIGCB-SR não lê arquivos de retorno CNAB 400.", 0},
    };
    LeitorRetorno leitor;
    for (const CasoRecusa& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRetorno r = leitor.ler(c.bytes, U(c.layout), U("N"), todas());
        if (!c.mensagem) {
            // Prints the refusal message when an accepted case fails, and prints nothing when
            // there is no error to show.
            EXPECT_TRUE(r.ok()) << (r.erro ? r.erro->mensagem.toStdString() : "");
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro->mensagem, U(c.mensagem));
        EXPECT_EQ(r.erro->linha, c.linha);
        EXPECT_TRUE(r.linhas.isEmpty());
    }
}

TEST(LeitorRetorno, LinhaIlegivelDizONumeroENadaFica)
{
    const QString bom = montar(400, {{1, 1, "1"}, {109, 110, "06"}, {254, 266, "10000"}});
    // Copies bom and overwrites only the paid amount, so the bad value is the only difference from
    // the line before.
    const QString valorRuim = montar(400, {{254, 266, "00000001X0000"}}, bom);
    // Read as day, month, year, 310226 is day 31 of month 02, a date that does not exist.
    const QString dataRuim = montar(400, {{111, 116, "310226"}}, bom);
    LeitorRetorno leitor;

    ResultadoRetorno r = leitor.ler(arquivo({header400("341"), bom, valorRuim}), U("341-109"), U("N"), todas());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro->linha, 3);
    EXPECT_TRUE(r.erro->mensagem.startsWith(U("Linha 3 do arquivo de retorno: valor inválido '00000001X0000'")))
        << r.erro->mensagem.toStdString();
    EXPECT_TRUE(r.linhas.isEmpty());

    r = leitor.ler(arquivo({header400("341"), dataRuim}), U("341-109"), U("N"), todas());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro->linha, 2);
    EXPECT_TRUE(r.erro->mensagem.contains(U("data inválida '310226'")));
}

TEST(LeitorRetorno, SegmentoTSemU)
{
    const QString h = montar(240, {{1, 3, "001"}, {4, 8, "00000"}, {143, 143, "2"}});
    // T carries the bank number at 45-54, zero-filled by montar to "0000000777"; U carries
    // occurrence 06 and 5000 paid, read as 50,00.
    const QString t = montar(240, {{1, 3, "001"}, {14, 14, "T"}, {45, 54, "777"}});
    const QString u = montar(240, {{1, 3, "001"}, {14, 14, "U"}, {16, 17, "06"}, {78, 92, "5000"}});
    const QString trailer = montar(240, {{1, 3, "001"}, {4, 8, "99999"}});
    LeitorRetorno leitor;

    // the lot header is line 2
    ResultadoRetorno r = leitor.ler(arquivo({h, t, u, t, trailer}), U("001-18-7"), U("N"), todas());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro->linha, 5);
    EXPECT_EQ(r.erro->mensagem, U("Linha 5 do arquivo de retorno: segmento T sem o segmento U."));

    r = leitor.ler(arquivo({h, t, u, t}), U("001-18-7"), U("N"), todas());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro->linha, 5);

    // A complete T-U pair gives one row, whose occurrence text is the code followed by its
    // description.
    r = leitor.ler(arquivo({h, t, u, trailer}), U("001-18-7"), U("N"), todas());
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_EQ(r.linhas[0].cdBoleto, U("0000000777"));
    EXPECT_EQ(r.linhas[0].vlRecebimento, V("50,00"));
    EXPECT_EQ(r.linhas[0].txOcorrencia, U("06 - Liquidação"));
}

// A Banco do Brasil CNAB 240 file whose lot header carries one blank past
// its 240 columns is read; a line longer by another character is refused
// with its number.
TEST(LeitorRetorno, BrancosDepoisDoRegistro)
{
    // Built by hand and joined with juntar instead of arquivo, which would write its own lot
    // header and lose the extra blank under test.
    const QString h = montar(240, {{1, 3, "001"}, {4, 8, "00000"}, {143, 143, "2"}});
    const QString lote = montar(240, {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "1"}, {9, 9, "T"}}) + " ";
    // Type 3 records numbered 1 and 2 in lot 0001, the same numbering completar240 writes.
    const QString t = montar(240, {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "3"}, {9, 13, "1"}, {14, 14, "T"},
                                   {45, 54, "777"}});
    const QString u = montar(240, {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "3"}, {9, 13, "2"}, {14, 14, "U"},
                                   {16, 17, "06"}, {78, 92, "5000"}, {138, 145, "20032026"}});
    // Lot trailer count 4: lot header, T, U and itself. The file trailer below counts 6 records.
    const QString fimLote = montar(240, {{1, 3, "001"}, {4, 7, "0001"}, {8, 8, "5"}, {18, 23, "4"}});
    const QString trailer = montar(240, {{1, 3, "001"}, {4, 7, "9999"}, {8, 8, "9"}, {18, 23, "1"}, {24, 29, "6"}});
    LeitorRetorno leitor;

    ResultadoRetorno r = leitor.ler(juntar({h, lote, t, u, fimLote, trailer}), U("001-18-7"), U("N"), todas());
    ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_EQ(r.linhas[0].vlRecebimento, V("50,00"));
    EXPECT_EQ(r.linhas[0].linhaArquivo, 3);

    r = leitor.ler(juntar({h, lote + "  x", t, u, fimLote, trailer}), U("001-18-7"), U("N"), todas());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro->linha, 2);
    EXPECT_EQ(r.erro->mensagem, U("Linha 2 do arquivo de retorno: registro com 244 caracteres, diferente de 240."));
}

// The agency and account of the file's header against the chosen account.
TEST(LeitorRetorno, ContaDoHeader)
{
    // Bank 001 header: agency 53-57 with its digit at 58, account 59-70 with its digit at 71. Bank
    // 104 header: agency 53-57 and a code at 59-64, which BeneficiarioDosDetalhes compares with
    // the agreement.
    const QString bb240 = montar(240, {{1, 3, "001"}, {4, 8, "00000"}, {143, 143, "2"}, {53, 57, "01234"},
                                       {58, 58, "5"}, {59, 70, "000000005432"}, {71, 71, "1"}});
    const QString caixa240 = montar(240, {{1, 3, "104"}, {4, 8, "00000"}, {143, 143, "2"}, {53, 57, "01234"},
                                          {59, 64, "043210"}});
    // CNAB 400 headers place the account fields per bank. Bank 001 has agency 27-30, digit 31,
    // account 32-39 and digit 40. Bank 341 has agency 27-30, account 33-37 and digit 38. Bank 237
    // has a 20-digit agreement at 27-46.
    const QString bb400 = montar(400, {{27, 30, "3344"}, {31, 31, "8"}, {32, 39, "00001111"}, {40, 40, "3"}},
                                 header400("001"));
    const QString itau400 = montar(400, {{27, 30, "0730"}, {31, 32, "00"}, {33, 37, "03511"}, {38, 38, "0"}},
                                   header400("341"));
    const QString bradesco400 = montar(400, {{27, 46, "00000000000004540691"}}, header400("237"));
    const char* outra = "Este retorno de cobrança é de outra conta: o arquivo traz ";
    struct Caso {
        const char* nome;
        QString header;
        const char* layout;
        const char* agencia;
        const char* conta;
        const char* convenio;
        const char* mensagem;   // "" when accepted; else what follows "o arquivo traz "
    };
    // Leading zeros and a check digit given with the account are ignored: "01234" equals 1234, and
    // "5432-1" equals 5432. Empty agency and account leave nothing to compare. For 104 only the
    // agency is compared when no agreement is given, and for 237 only the agreement.
    const Caso casos[] = {
        {"BB 240, same", bb240, "001-18-7", "1234", "5432", "", ""},
        {"BB 240, account with its digit", bb240, "001-18-7", "01234", "5432-1", "", ""},
        {"BB 240, other account", bb240, "001-18-7", "1234", "5433", "",
         "agência 1234, conta 5432; a conta bancária selecionada tem agência 1234, conta 5433."},
        {"BB 240, other agency", bb240, "001-11-7", "4321", "5432", "",
         "agência 1234, conta 5432; a conta bancária selecionada tem agência 4321, conta 5432."},
        {"account without agency and account", bb240, "001-18-7", "", "", "", ""},
        {"Caixa 240: agency only", caixa240, "104-SIGCB-SR", "1235", "999", "",
         "agência 1234; a conta bancária selecionada tem agência 1235."},
        {"Caixa 240, same agency", caixa240, "104-SIGCB-SR", "1234", "999", "", ""},
        {"BB 400, same", bb400, "001-18-7", "3344-8", "1111", "", ""},
        {"BB 400, other", bb400, "001-18-7", "3344", "1112", "",
         "agência 3344, conta 1111; a conta bancária selecionada tem agência 3344, conta 1112."},
        {"Itaú 400, same", itau400, "341-109", "730", "3511", "", ""},
        {"Itaú 400, other", itau400, "341-112", "730", "3512", "",
         "agência 730, conta 3511; a conta bancária selecionada tem agência 730, conta 3512."},
        {"Bradesco 400, same agreement", bradesco400, "237-09", "1234", "99", "4540691", ""},
        {"Bradesco 400, other agreement", bradesco400, "237-06", "1234", "99", "4540692",
         "convênio 4540691; a conta bancária selecionada tem convênio 4540692."},
    };
    LeitorRetorno leitor;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the header is given and arquivo adds the trailer records; the file must read
        // without error before OutraConta can compare.
        const ResultadoRetorno r = leitor.ler(arquivo({c.header}), U(c.layout), U("N"), todas());
        ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
        // OutraConta returns an empty text when the file matches; otherwise it returns the fixed
        // prefix followed by what the file carries and what the account has.
        EXPECT_EQ(LeitorRetorno::OutraConta(r, U(c.agencia), U(c.conta), U(c.convenio)),
                  *c.mensagem ? U(outra) + U(c.mensagem) : QString());
    }

    // the real files name their accounts
    const QDir pasta(qEnvironmentVariable("ORVANEL_SHARED_DATA") + QStringLiteral("/cnab/retorno"));
    QFile bb(pasta.filePath(U("laravel-boleto_tests_Retorno_files_cnab400_banco_brasil.ret")));
    if (!bb.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "real return files not found in " << pasta.path().toStdString();
    const ResultadoRetorno r = leitor.ler(bb.readAll(), U("001-18-7"), U("N"), todas());
    ASSERT_TRUE(r.ok());
    // Called with agency and account only, matching the real file's 3344 and 1111.
    EXPECT_EQ(LeitorRetorno::OutraConta(r, U("3344"), U("1111")), QString());
    EXPECT_FALSE(LeitorRetorno::OutraConta(r, U("3344"), U("2222")).isEmpty());
}

// ------------------------------------------------------------ extraction

struct Esperado {
    // Expected values of one row. Amounts are text for V, and a date is QDate() where the layout
    // carries none. codigo is the expected tpOcorrencia, and txOcorrencia is that code with its
    // description.
    const char* boleto;
    const char* documento;
    const char* registro;
    QDate vencimento;
    const char* valor;
    const char* pago;
    const char* desconto;
    const char* juros;
    const char* multa;
    const char* tarifa;
    QDate dtOcorrencia;
    QDate dtCredito;
    const char* codigo;
    const char* txOcorrencia;
    const char* observacao;
};

// A layout, the bank number its header carries, the columns written into the detail, and the row
// the reader must return from them.
struct CasoExtracao {
    const char* layout;
    const char* banco;
    std::initializer_list<Pos> campos;
    Esperado e;
};

// Values used throughout: due 15/03/2026, amount 100,00, paid 102,00,
// discounts 1,00 + 2,00, interest 1,50, fine 0,50, fee 2,30, occurrence
// 20/03/2026, credit 21/03/2026.
TEST(LeitorRetorno, ColunasDeCadaLayout)
{
    const QDate venc = D(15, 3, 2026), oc = D(20, 3, 2026), cr = D(21, 3, 2026);
    // Columns differ by layout: 033-101 reads the paid amount at 367-379, and 021-03 and 237-09
    // read the amount due at 156-165. The discounts at 228-240 and 241-253 are summed (1,00 + 2,00
    // = 3). Where no credit date is filled, as in 409-06 and 021-03, the occurrence date is used.
    // 389-03 uses 11-column amounts. Layouts with no due-date column give QDate() and 0 due.
    const CasoExtracao casos[] = {
        {"033-101", "033",
         {{38, 62, "'12345"}, {117, 126, "DOC987"}, {63, 70, "REG55"}, {147, 152, "150326"}, {153, 165, "10000"},
          {367, 379, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {215, 227, "50"},
          {176, 188, "230"}, {111, 116, "200326"}, {296, 301, "210326"}, {109, 110, "06"}},
         {"0000012345", "DOC987", "REG55", venc, "100", "102", "3", "1,5", "0,5", "2,3", oc, cr, "06",
          "06 - Liquidação normal", ""}},
        {"356-57", "356",
         {{47, 59, "ABCDEFGHIJKLM"}, {254, 266, "10200"}, {241, 253, "200"}, {267, 279, "150"},
          {111, 116, "200326"}, {296, 301, "210326"}, {109, 110, "17"}},
         {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM", "", QDate(), "0", "102", "2", "1,5", "0", "0", oc, cr, "17",
          "17 - Pago em cartório", ""}},
        {"356-20", "275",
         {{38, 62, "ABCD-EFGHIXYZ"}, {63, 71, "REG9"}, {147, 152, "150326"}, {153, 165, "10000"},
          {254, 266, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {215, 227, "50"},
          {176, 188, "230"}, {111, 116, "200326"}, {296, 301, "210326"}, {109, 110, "98"}, {342, 391, "OBS REAL"}},
         {"ABCD-EFGHIXYZ", "ABCDEFGHI", "REG9", venc, "100", "102", "3", "1,5", "0,5", "2,3", oc, cr, "98",
          "98 - Amortização", "OBS REAL"}},
        {"409-06", "409",
         {{38, 62, "B409"}, {63, 73, "12345678901"}, {147, 152, "150326"}, {334, 346, "10000"},
          {254, 266, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {176, 188, "230"},
          {111, 116, "200326"}, {109, 110, "93"}},
         {"B409", "", "12345678901", venc, "100", "102", "3", "1,5", "0", "2,3", oc, oc, "93",
          "93 - Pendente de qualificação", ""}},
        {"409-20", "409",
         {{38, 51, "XXXX0000123456"}, {63, 77, "REG409"}, {147, 152, "150326"}, {153, 165, "10000"},
          {254, 266, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {176, 188, "230"},
          {111, 116, "200326"}, {109, 110, "06"}},
         {"0509123456", "0509123456", "REG409         ", venc, "100", "102", "3", "1,5", "0", "2,3", oc, oc, "06",
          "06 - Liquidação normal", ""}},
        {"399-REG", "399",
         {{38, 62, "HSBC1"}, {127, 137, "12345678901"}, {147, 152, "150326"}, {153, 165, "10000"},
          {254, 266, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {176, 188, "230"},
          {111, 116, "200326"}, {109, 110, "31"}, {342, 391, "OBS HSBC"}},
         {"HSBC1", "", "12345678901", venc, "100", "102", "3", "1,5", "0", "2,3", oc, oc, "31",
          "31 - Liquidação normal em cheque/compensação", "OBS HSBC"}},
        {"399-CNR", "399",
         {{38, 53, "CNR77"}, {63, 75, "ABC1234567890"}, {254, 266, "10200"}, {241, 253, "200"},
          {267, 279, "150"}, {111, 116, "200326"}, {83, 88, "210326"}},
         {"1234567890", "ABC1234567890", "CNR77", QDate(), "0", "102", "2", "1,5", "0", "0", oc, cr, "", "", ""}},
        {"341-175", "341",
         {{117, 126, "ITAU1"}, {127, 134, "12345678"}, {147, 152, "150326"}, {153, 165, "10000"},
          {254, 266, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {176, 188, "230"},
          {111, 116, "200326"}, {296, 301, "210326"}, {109, 110, "08"}},
         // a settlement: Itaú credits 102,00 net of its fee, the payer paid 104,30
         {"ITAU1", "", "12345678", venc, "100", "104,3", "3", "1,5", "0", "2,3", oc, cr, "08",
          "07 - Liquidação em cartório", ""}},
        {"021-03", "021",
         {{117, 126, "BAN1"}, {63, 72, "REG021"}, {147, 152, "150326"}, {156, 165, "10000"},
          {254, 266, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {176, 188, "230"},
          {111, 116, "200326"}, {109, 110, "09"}},
         {"BAN1", "", "REG021", venc, "100", "102", "3", "1,5", "0", "2,3", oc, oc, "09", "09 - Baixa simples", ""}},
        {"237-09", "237",
         {{38, 62, "BRAD1"}, {71, 82, "R1234567890S"}, {147, 152, "150326"}, {156, 165, "10000"},
          {254, 266, "10200"}, {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {176, 188, "230"},
          {111, 116, "200326"}, {296, 301, "210326"}, {109, 110, "24"}},
         {"BRAD1", "1234567890", "R1234567890S", venc, "100", "102", "3", "1,5", "0", "2,3", oc, cr, "24",
          "24 - CEP irregular", ""}},
        {"001-18-7", "001",
         {{76, 80, "BB1"}, {117, 126, "REGBB"}, {147, 152, "150326"}, {153, 165, "10000"}, {254, 266, "10200"},
          {228, 240, "100"}, {241, 253, "200"}, {267, 279, "150"}, {182, 188, "230"}, {189, 201, "9999999999999"},
          {111, 116, "200326"}, {176, 181, "210326"}, {109, 110, "02"}},
         {"BB1", "", "REGBB", venc, "100", "102", "3", "1,5", "0", "2,3", oc, cr, "02",
          "02 - Confirmação de entrada", ""}},
        {"389-03", "389",
         {{67, 76, "MERC1"}, {117, 126, "REG389"}, {147, 152, "150326"}, {153, 163, "10000"},
          {254, 264, "10200"}, {228, 238, "100"}, {241, 251, "200"}, {202, 214, "150"}, {176, 186, "230"},
          {111, 116, "200326"}, {296, 301, "210326"}, {109, 110, "85"}},
         {"MERC1", "", "REG389", venc, "100", "102", "3", "1,5", "0", "2,3", oc, cr, "85",
          "85 - Baixa de título protestado", ""}},
    };

    LeitorRetorno leitor;
    for (const CasoExtracao& c : casos) {
        SCOPED_TRACE(c.layout);
        QString det = montar(400, c.campos);
        det[0] = U(c.layout) == u"001-18-7" ? u'7' : u'1';   // the agreement of 7 digits has records "7"
        const ResultadoRetorno r = leitor.ler(arquivo({header400(c.banco), det}), U(c.layout), U("N"), todas());
        ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
        ASSERT_EQ(r.linhas.size(), 1);
        const LinhaRetorno& l = r.linhas[0];
        const Esperado& e = c.e;
        // With no id passed to ler the first row gets id 1; OpcoesEscolhemOsRegistros passes 7.
        EXPECT_EQ(l.idRetorno, 1);
        EXPECT_EQ(l.cdBoleto, U(e.boleto));
        EXPECT_EQ(l.cdDocumento, U(e.documento));
        EXPECT_EQ(l.cdRegistro, U(e.registro));
        EXPECT_EQ(l.dtVencimento, e.vencimento);
        EXPECT_EQ(l.vlDocumento, V(e.valor));
        EXPECT_EQ(l.vlRecebimento, V(e.pago));
        EXPECT_EQ(l.vlDesconto, V(e.desconto));
        EXPECT_EQ(l.vlJuros, V(e.juros));
        EXPECT_EQ(l.vlMulta, V(e.multa));
        EXPECT_EQ(l.vlTarifa, V(e.tarifa));
        EXPECT_EQ(l.dtOcorrencia, e.dtOcorrencia);
        EXPECT_EQ(l.dtCredito, e.dtCredito);
        // In each of these layouts the received date is the occurrence date, including those that
        // also read a separate credit date.
        EXPECT_EQ(l.dtRecebimento, e.dtOcorrencia);
        EXPECT_EQ(l.tpOcorrencia, U(e.codigo));
        EXPECT_EQ(l.txOcorrencia, U(e.txOcorrencia));
        EXPECT_EQ(l.txObservacao, U(e.observacao));
        EXPECT_EQ(l.linhaArquivo, 2);
    }
}

// Two CNAB 240 layouts that differ only in where segment T holds the bank number; the other
// columns of T and U are shared.
TEST(LeitorRetorno, SegmentosTeUDoCnab240)
{
    struct Caso {
        const char* layout;
        const char* banco;
        Pos boleto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"001-11-7", "001", {45, 54, "BB240"}, "BB240"},
        {"104-SIGCB-SR", "104", {42, 56, "CX240"}, "CX240"},
    };
    LeitorRetorno leitor;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        const QString h = montar(240, {{1, 3, c.banco}, {4, 8, "00000"}, {143, 143, "2"}});
        // T: document 59-69, due date as ddmmyyyy at 74-81, amount 82-96, fee 199-213.
        const QString t = montar(240, {{1, 3, c.banco}, {14, 14, "T"}, c.boleto, {59, 69, "DOC240"},
                                       {74, 81, "15032026"}, {82, 96, "10000"}, {199, 213, "230"}});
        // U: occurrence 16-17 and interest 18-32 (1,50). Two discounts at 33-47 and 48-62 sum to
        // 3,00, and the amount paid is at 78-92 (102,00). The occurrence date is at 138-145 and
        // the credit date at 146-153.
        const QString u = montar(240, {{1, 3, c.banco}, {14, 14, "U"}, {16, 17, "06"}, {18, 32, "150"},
                                       {33, 47, "100"}, {48, 62, "200"}, {78, 92, "10200"}, {138, 145, "20032026"},
                                       {146, 153, "21032026"}});
        const ResultadoRetorno r = leitor.ler(arquivo({h, t, u}), U(c.layout), U("N"), todas());
        ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
        ASSERT_EQ(r.linhas.size(), 1);
        const LinhaRetorno& l = r.linhas[0];
        EXPECT_EQ(l.cdBoleto, U(c.esperado));
        EXPECT_EQ(l.cdDocumento, U("DOC240"));
        // CNAB 240 rows carry no registration code and no fine; both stay empty.
        EXPECT_EQ(l.cdRegistro, QString());
        EXPECT_EQ(l.dtVencimento, D(15, 3, 2026));
        EXPECT_EQ(l.vlDocumento, V("100"));
        EXPECT_EQ(l.vlTarifa, V("2,30"));
        EXPECT_EQ(l.vlRecebimento, V("102"));
        EXPECT_EQ(l.vlDesconto, V("3"));
        EXPECT_EQ(l.vlJuros, V("1,50"));
        EXPECT_EQ(l.vlMulta, Currency());
        EXPECT_EQ(l.dtOcorrencia, D(20, 3, 2026));
        EXPECT_EQ(l.dtCredito, D(21, 3, 2026));
        EXPECT_EQ(l.txOcorrencia, U("06 - Liquidação"));
    }
}

// ------------------------------------------------------------ rules

struct CasoRegra {
    const char* nome;
    const char* layout;
    const char* banco;
    // The numbering mode passed as the third argument to ler; N keeps the numbers as read.
    const char* numeracao;
    std::initializer_list<Pos> campos;
    const char* boleto;
    const char* documento;
    const char* juros;
};

TEST(LeitorRetorno, RegrasDeNumeracaoEJuros)
{
    // Worked rewrites. S turns an integer bank number into five digits ("0000000042" becomes
    // "00042") and a non-number into "00000". M on 356-57 turns "9001234567890" into "1234567890",
    // while the document keeps all 13 characters. R on 356-20 drops the letter from "1234X56789".
    // On 237 the document from 71-82 replaces the bank number under M, or under N when the bank
    // number is empty. A 341 confirmation (02) reads no interest, while a payment (06) keeps 1,50.
    const CasoRegra casos[] = {
        {"S: integer filled to five", "341-109", "341", "S", {{117, 126, "0000000042"}, {254, 266, "100"}}, "00042", "", "0"},
        {"S: text counts as 0", "341-109", "341", "S", {{117, 126, "AB12"}, {254, 266, "100"}}, "00000", "", "0"},
        {"356-57 M: second char 0", "356-57", "356", "M", {{47, 59, "9001234567890"}, {254, 266, "100"}},
         "1234567890", "9001234567890", "0"},
        {"356-57 N keeps it", "356-57", "356", "N", {{47, 59, "9001234567890"}, {254, 266, "100"}},
         "9001234567890", "9001234567890", "0"},
        {"356-20 R", "356-20", "356", "R", {{38, 62, "1234X56789"}, {254, 266, "100"}}, "123456789", "123456789", "0"},
        {"237 M takes the document", "237-06", "237", "M", {{38, 62, "B1"}, {71, 82, "R000000777 S"}, {254, 266, "100"}},
         "000000777", "000000777", "0"},
        {"empty bank number takes the document", "237-06", "237", "N", {{71, 82, "R000000777 S"}, {254, 266, "100"}},
         "000000777", "000000777", "0"},
        {"341 confirmation has no interest", "341-112", "341", "N",
         {{117, 126, "I1"}, {109, 110, "02"}, {267, 279, "150"}}, "I1", "", "0"},
        {"341 payment keeps interest", "341-112", "341", "N",
         {{117, 126, "I1"}, {109, 110, "06"}, {254, 266, "100"}, {267, 279, "150"}}, "I1", "", "1,5"},
    };
    LeitorRetorno leitor;
    for (const CasoRegra& c : casos) {
        SCOPED_TRACE(c.nome);
        QString det = montar(400, c.campos);
        det[0] = U(c.layout) == u"001-18-7" ? u'7' : u'1';   // the agreement of 7 digits has records "7"
        const ResultadoRetorno r = leitor.ler(arquivo({header400(c.banco), det}), U(c.layout), U(c.numeracao), todas());
        ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
        ASSERT_EQ(r.linhas.size(), 1);
        EXPECT_EQ(r.linhas[0].cdBoleto, U(c.boleto));
        EXPECT_EQ(r.linhas[0].cdDocumento, U(c.documento));
        EXPECT_EQ(r.linhas[0].vlJuros, V(c.juros));
    }
}

// The options pick rows by occurrence code: 02 is kept by registrados, 03 and 24 by rejeitados, 06
// by baixados, and 09 by none of them. The detail count r.registros is 5 whatever is kept.
TEST(LeitorRetorno, OpcoesEscolhemOsRegistros)
{
    auto det = [](const char* codigo, const char* pago, const char* boleto) {
        QString l = montar(400, {{109, 110, codigo}, {254, 266, pago}, {38, 62, boleto}});
        l[0] = u'1';
        return l;
    };
    // An explicit trailer "9" is given, so completar400 only numbers the lines.
    const QStringList linhas = {header400("237"), det("02", "0", "A"), det("03", "0", "B"), det("24", "0", "C"),
                                det("06", "500", "D"), det("09", "0", "E"),
                                montar(400, {{1, 1, "9"}})};
    const QByteArray bytes = arquivo(linhas);
    struct Caso {
        bool baixados, registrados, rejeitados;
        const char* boletos;
    };
    const Caso casos[] = {
        {true, false, false, "D"},
        {false, true, false, "A"},
        {false, false, true, "BC"},
        {true, true, true, "ABCD"},
    };
    LeitorRetorno leitor;
    for (const Caso& c : casos) {
        OpcoesRetorno o;
        o.baixados = c.baixados;
        o.registrados = c.registrados;
        o.rejeitados = c.rejeitados;
        // The fifth argument is the id of the first kept row, checked below as 7.
        const ResultadoRetorno r = leitor.ler(bytes, U("237-06"), U("N"), o, 7);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.registros, 5);
        QString boletos;
        for (const LinhaRetorno& l : r.linhas)
            boletos += l.cdBoleto;
        EXPECT_EQ(boletos, U(c.boletos));
        ASSERT_FALSE(r.linhas.isEmpty());
        EXPECT_EQ(r.linhas.first().idRetorno, 7);
    }
}

// Bytes above 127 are decoded as Windows-1252. Offset 402 skips the header and its CR LF, and
// index 118 is column 119 of the detail, so the span 117-126 reads X, a blank and the euro sign.
TEST(LeitorRetorno, Windows1252)
{
    QString det = montar(400, {{1, 1, "1"}, {109, 110, "06"}, {254, 266, "100"}, {117, 126, "X"}});
    QByteArray bytes = arquivo({header400("341"), det});
    bytes[402 + 118] = char(0x80);   // euro sign in Windows-1252, in the detail after the header's CR LF
    const ResultadoRetorno r = LeitorRetorno().ler(bytes, U("341-109"), U("N"), todas());
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_EQ(r.linhas[0].cdBoleto, U("X €"));
}

// ------------------------------------------------------------ real files

struct CasoReal {
    const char* arquivo;
    const char* layout;
    // Expected r.formato, 240 or 400, as detected from the file.
    int formato;
    int registros;   // detail records of the file
    int mantidos;    // rows kept with every option ticked
};

TEST(LeitorRetorno, ArquivosReais)
{
    // Where mantidos is below registros, some details produce no row even with every option
    // ticked.
    const CasoReal casos[] = {
        {"brcobranca_CNAB240.RET", "001-18-7", 240, 35, 35},
        {"brcobranca_CNAB400BRADESCO.RET", "237-09", 400, 6, 5},
        {"brcobranca_CNAB400ITAU.RET", "341-109", 400, 52, 52},
        {"brcobranca_CNAB400SANTANDER.RET", "033-101", 400, 52, 0},
        {"laravel-boleto_tests_Retorno_files_cnab240_caixa.ret", "104-SIGCB-SR", 240, 9, 9},
        {"laravel-boleto_tests_Retorno_files_cnab400_banco_brasil.ret", "001-18-7", 400, 1, 1},
    };
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    const QDir pasta(pastaAmostras() + QStringLiteral("/cnab/retorno"));
    LeitorRetorno leitor;
    for (const CasoReal& c : casos) {
        SCOPED_TRACE(c.arquivo);
        QFile f(pasta.filePath(U(c.arquivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ResultadoRetorno r = leitor.ler(f.readAll(), U(c.layout), U("N"), todas());
        ASSERT_TRUE(r.ok()) << r.erro->linha << ": " << r.erro->mensagem.toStdString();
        EXPECT_EQ(r.formato, c.formato);
        EXPECT_EQ(r.registros, c.registros);
        EXPECT_EQ(r.linhas.size(), c.mantidos);
    }
}

// Real remittance files, one CNAB 240 and one CNAB 400, must be refused as not being returns under
// a layout of their own bank.
TEST(LeitorRetorno, RemessasReaisNaoSaoRetornos)
{
    PULAR_SEM_AMOSTRAS("/cnab/remessa");
    const QDir pasta(pastaAmostras() + QStringLiteral("/cnab/remessa"));
    const std::pair<const char*, const char*> casos[] = {
        {"brcobranca_remessa-banco_brasil-cnab240.rem", "001-11-7"},
        {"brcobranca_remessa-itau-cnab400.rem", "341-109"},
    };
    for (const auto& [nome, layout] : casos) {
        SCOPED_TRACE(nome);
        QFile f(pasta.filePath(U(nome)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ResultadoRetorno r = LeitorRetorno().ler(f.readAll(), U(layout), U("N"), todas());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro->mensagem, U("Este arquivo não é um retorno de cobrança."));
    }
}


// ------------------------------------------------------------ damaged files

QByteArray lerReal(const char* nome)
{
    // Uses EXPECT instead of ASSERT because this helper returns a value: a missing file records a
    // failure and yields empty bytes.
    QFile f(QDir(pastaAmostras() + QStringLiteral("/cnab/retorno")).filePath(U(nome)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The file's records (without their line ends) and the line end it uses.
QList<QByteArray> registrosDe(const QByteArray& bytes, QByteArray* fim)
{
    *fim = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    // Splitting on LF and then chopping a CR makes CR LF and LF files give the same records; the
    // empty piece after a final line end is dropped.
    QList<QByteArray> r = bytes.split('\n');
    if (r.last().isEmpty())
        r.removeLast();
    for (QByteArray& l : r)
        if (l.endsWith('\r'))
            l.chop(1);
    return r;
}

// Every record, the last one included, is followed by fim, the way the sample files end.
QByteArray montarArquivo(const QList<QByteArray>& registros, const QByteArray& fim)
{
    QByteArray b;
    for (const QByteArray& l : registros)
        b += l + fim;
    return b;
}

// Every real return file, damaged the ways a file is damaged on its way, is
// refused with the line where the damage shows, and no row comes out of it.
TEST(LeitorRetorno, ArquivosReaisDanificados)
{
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    const struct {
        const char* arquivo;
        const char* layout;
        int k;         // index of the damaged record (a detail; a U segment in CNAB 240)
        int coluna;    // where the record is split or cut
    } arquivos[] = {
        {"brcobranca_CNAB400ITAU.RET", "341-109", 10, 200},
        {"brcobranca_CNAB400BRADESCO.RET", "237-09", 2, 200},
        {"brcobranca_CNAB400SANTANDER.RET", "033-101", 5, 300},
        {"laravel-boleto_tests_Retorno_files_cnab400_banco_brasil.ret", "001-18-7", 1, 100},
        {"brcobranca_CNAB240.RET", "001-18-7", 5, 100},
        {"laravel-boleto_tests_Retorno_files_cnab240_caixa.ret", "104-SIGCB-SR", 5, 100},
    };

    LeitorRetorno leitor;
    for (const auto& a : arquivos) {
        QByteArray fim;
        // fim keeps the original line end, so each rebuilt file differs from the real one only by
        // its damage.
        const QList<QByteArray> originais = registrosDe(lerReal(a.arquivo), &fim);
        // n counts header, details and trailer; record k is line k + 1, where each damage to it
        // must be reported.
        const int n = int(originais.size());
        const int linha = a.k + 1;
        struct Caso {
            const char* dano;
            QList<QByteArray> registros;
            QByteArray bytes;   // when the damage is in the line ends
            int linha;
        };
        QList<Caso> casos;
        {
            // a stray CR or LF splits the record in two lines
            for (const char* quebra : {"\r", "\n"}) {
                // Walks k line ends to reach the start of record k, then inserts the stray byte
                // coluna characters into it, so that record becomes two short lines.
                QList<QByteArray> r = originais;
                QByteArray b = montarArquivo(r, fim);
                qsizetype inicio = 0;
                for (int i = 0; i < a.k; ++i)
                    inicio = b.indexOf('\n', inicio) + 1;
                b.insert(inicio + a.coluna, quebra);
                // These cases carry bytes because rebuilding from the record list would undo
                // damage that lies in the line ends.
                casos.append({*quebra == '\r' ? "split by CR" : "split by LF", {}, b, linha});
            }
            QList<QByteArray> cortado = originais;
            // Shortens the record to coluna characters, e.g. 200 of the 400 for the 341 file.
            cortado[a.k].truncate(a.coluna);
            casos.append({"cut short", cortado, {}, linha});
            QList<QByteArray> falta = originais;
            // With record k removed, the next record moves up to line k + 1, which is where the
            // refusal is expected.
            falta.removeAt(a.k);
            casos.append({"a record missing", falta, {}, linha});
            QList<QByteArray> semFim = originais;
            // Without the trailer the refusal falls on line n - 1, the last line left.
            semFim.removeLast();
            casos.append({"trailer missing", semFim, {}, n - 1});
            // the trailer's count: the record count of a CNAB 240 file, the
            // detail count of an Itaú file, else the trailer's own sequence number
            QList<QByteArray> contagem = originais;
            // Changes the trailer's count in place. In 240 files the record count at 24-29 is set
            // to n + 1. In the 341 file the field at 213-220 is set to 51, one below its 52
            // details. In other 400 files the sequence at 395-400 is set to n + 1 instead of n.
            QByteArray& t = contagem.last();
            if (originais.first().size() != 400)
                t.replace(23, 6, QByteArray::number(n + 1).rightJustified(6, '0'));
            else if (QByteArray(a.layout).startsWith("341"))
                t.replace(212, 8, "00000051");
            else
                t.replace(394, 6, QByteArray::number(n + 1).rightJustified(6, '0'));
            // The wrong count is reported on line n, the trailer itself.
            casos.append({"trailer count wrong", contagem, {}, n});
        }
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(a.arquivo) + ": " + c.dano);
            // Split cases use their own bytes; the others are rebuilt from the damaged record
            // list.
            const QByteArray bytes = c.bytes.isEmpty() ? montarArquivo(c.registros, fim) : c.bytes;
            const ResultadoRetorno r = leitor.ler(bytes, U(a.layout), U("N"), todas());
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.erro->linha, c.linha) << r.erro->mensagem.toStdString();
            EXPECT_TRUE(r.erro->mensagem.startsWith(QStringLiteral("Linha %1 do arquivo de retorno: ").arg(c.linha)))
                << r.erro->mensagem.toStdString();
            EXPECT_TRUE(r.linhas.isEmpty());
            // A refused file also reports a detail count of 0.
            EXPECT_EQ(r.registros, 0);
        }
    }
}

// What the real files do on their way is still read: a missing final line
// end, blank lines at the end, CR LF for LF and back.
TEST(LeitorRetorno, ArquivosReaisComoChegam)
{
    // Each variant must read as the stored file does, with the same detail count and the same
    // number of rows.
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    const std::pair<const char*, const char*> arquivos[] = {
        {"brcobranca_CNAB400ITAU.RET", "341-109"},
        {"brcobranca_CNAB400BRADESCO.RET", "237-09"},
        {"brcobranca_CNAB240.RET", "001-18-7"},
        {"laravel-boleto_tests_Retorno_files_cnab240_caixa.ret", "104-SIGCB-SR"},
        {"laravel-boleto_tests_Retorno_files_cnab400_banco_brasil.ret", "001-18-7"},
    };
    LeitorRetorno leitor;
    for (const auto& [nome, layout] : arquivos) {
        QByteArray fim;
        const QByteArray original = lerReal(nome);
        const QList<QByteArray> registros = registrosDe(original, &fim);
        // The reference result, read from the file exactly as stored.
        const ResultadoRetorno esperado = leitor.ler(original, U(layout), U("N"), todas());
        ASSERT_TRUE(esperado.ok()) << nome;
        const QByteArray inteiro = montarArquivo(registros, fim);
        const std::pair<const char*, QByteArray> variantes[] = {
            {"no final line end", inteiro.left(inteiro.size() - fim.size())},
            {"blank lines at the end", inteiro + fim + fim + "   " + fim},
            {"Ctrl-Z at the end", inteiro + "\x1a"},
            {"CR LF", montarArquivo(registros, "\r\n")},
            {"LF", montarArquivo(registros, "\n")},
        };
        for (const auto& [variante, bytes] : variantes) {
            SCOPED_TRACE(std::string(nome) + ": " + variante);
            const ResultadoRetorno r = leitor.ler(bytes, U(layout), U("N"), todas());
            ASSERT_TRUE(r.ok()) << r.erro->linha << ": " << r.erro->mensagem.toStdString();
            EXPECT_EQ(r.registros, esperado.registros);
            EXPECT_EQ(r.linhas.size(), esperado.linhas.size());
        }
    }
}

// In Itaú's returns the credit date is at 296-301 and the amount at 254-266
// is what was credited, net of the fee at 176-188: a settlement reads what the
// payer paid, the credit plus the fee.
TEST(LeitorRetorno, ItauComoOItauEscreve)
{
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    const ResultadoRetorno r =
        LeitorRetorno().ler(lerReal("brcobranca_CNAB400ITAU.RET"), U("341-109"), U("N"), todas());
    ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
    ASSERT_EQ(r.linhas.size(), 52);
    const LinhaRetorno& primeira = r.linhas.first();   // 40,00 billed, 37,90 credited, fee 2,10
    EXPECT_EQ(primeira.cdRegistro, U("00000011"));
    EXPECT_EQ(primeira.vlDocumento, V("40"));
    // 40,00 is read for this settlement: the 37,90 credited at 254-266 plus the 2,10 fee.
    // tarifaDescontada is set on this row and not on the write-off below.
    EXPECT_EQ(primeira.vlRecebimento, V("40"));
    EXPECT_EQ(primeira.vlTarifa, V("2,10"));
    EXPECT_TRUE(primeira.tarifaDescontada);
    // The credit date comes from 296-301, one day after the occurrence date that becomes the
    // received date.
    EXPECT_EQ(primeira.dtCredito, D(21, 5, 2013));
    EXPECT_EQ(primeira.dtRecebimento, D(20, 5, 2013));
    // with interest: 47,67 credited + 2,10 = 48,75 + 1,02
    const auto juros = std::find_if(r.linhas.begin(), r.linhas.end(),
                                    [](const LinhaRetorno& l) { return l.cdRegistro == u"00003136"; });
    ASSERT_NE(juros, r.linhas.end());
    EXPECT_EQ(juros->vlRecebimento, V("49,77"));
    EXPECT_EQ(juros->vlJuros, V("1,02"));
    EXPECT_EQ(juros->vlDocumento, V("48,75"));
    // a write-off is no payment: its amount is not a credit
    const LinhaRetorno& baixa = r.linhas.last();
    EXPECT_EQ(baixa.tpOcorrencia, U("09"));
    EXPECT_FALSE(baixa.tarifaDescontada);
    // The write-off's 2,10 is returned as read, with no fee added and no credit date.
    EXPECT_EQ(baixa.vlRecebimento, V("2,10"));
    EXPECT_TRUE(baixa.dtCredito.isNull());
}

// The beneficiary of the details is checked as well as the header's: a
// detail of another account refuses the file, naming its line.
TEST(LeitorRetorno, BeneficiarioDosDetalhes)
{
    // Each case reads a file, then checks OutraConta and ContaConferida with the same account
    // data.
    struct Caso {
        const char* nome;
        const char* layout;
        QStringList linhas;
        const char* agencia;
        const char* conta;
        const char* convenio;
        const char* outra;   // "" when the file is the account's
        bool conferida;      // ContaConferida
    };
    // 341 details: agency 18-21, account 24-28.
    auto itau = [](const char* agencia, const char* conta) {
        return montar(400, {{1, 1, "1"}, {18, 21, agencia}, {24, 28, conta}, {109, 110, "06"}, {254, 266, "100"}});
    };
    const QString itauH = montar(400, {{27, 30, "0730"}, {33, 37, "03511"}}, header400("341"));
    // 237 details: agency 25-29, account 30-36.
    auto bradesco = [](const char* agencia, const char* conta) {
        return montar(400, {{1, 1, "1"}, {25, 29, agencia}, {30, 36, conta}, {109, 110, "06"}, {254, 266, "100"}});
    };
    // Zero-filled by montar to the same 20 columns as the bank 237 header in ContaDoHeader.
    const QString bradescoH = montar(400, {{27, 46, "4540691"}}, header400("237"));
    // 001 records "7": agency 18-21, agreement 32-38.
    auto bb = [](const char* convenio) {
        return montar(400, {{1, 1, "7"}, {18, 21, "3344"}, {32, 38, convenio}, {109, 110, "06"}, {254, 266, "100"}});
    };
    const QString bbH = montar(400, {{27, 30, "3344"}, {32, 39, "1111"}}, header400("001"));
    const QString caixaH = montar(240, {{1, 3, "104"}, {4, 8, "00000"}, {143, 143, "2"}, {53, 57, "01234"},
                                        {59, 64, "043210"}});
    // 104 segment T: beneficiary 24-29 and bank number 42-56, followed by its U segment.
    auto caixa = [](const char* beneficiario) {
        return QStringList{montar(240, {{1, 3, "104"}, {14, 14, "T"}, {24, 29, beneficiario}, {42, 56, "77"}}),
                           montar(240, {{1, 3, "104"}, {14, 14, "U"}, {16, 17, "06"}, {78, 92, "5000"}})};
    };
    // A mismatch in a detail names its line ("a linha 3 do arquivo traz"), and one in the header
    // says "o arquivo traz". Account "3511-0" matches 03511, and "19669-P" matches 0019669.
    // ContaConferida is false when the account lacks what the layout compares, and for 033-101 and
    // 399-REG, where the reader knows no positions.
    const Caso casos[] = {
        {"Itaú, same", "341-109", {itauH, itau("0730", "03511")}, "730", "3511-0", "", "", true},
        {"Itaú, a detail of another account", "341-109", {itauH, itau("0730", "03511"), itau("0730", "03512")},
         "730", "3511-0", "",
         "a linha 3 do arquivo traz agência 730, conta 3512; a conta bancária selecionada tem agência 730, "
         "conta 3511-0.", true},
        {"Itaú, account without agency and account", "341-109", {itauH, itau("0730", "03511")}, "", "", "", "",
         false},
        {"Bradesco, detail's agency and account", "237-09", {bradescoH, bradesco("01467", "0019669")}, "1467",
         "19669-P", "4540691", "", true},
        {"Bradesco, another account in a detail", "237-06", {bradescoH, bradesco("01467", "0019670")}, "1467",
         "19669-P", "4540691",
         "a linha 2 do arquivo traz agência 1467, conta 19670; a conta bancária selecionada tem agência 1467, "
         "conta 19669-P.", true},
        {"BB 400, another agreement in a detail", "001-18-7", {bbH, bb("1112245"), bb("1112246")}, "3344", "1111",
         "1112245",
         "a linha 3 do arquivo traz agência 3344, convênio 1112246; a conta bancária selecionada tem agência "
         "3344, convênio 1112245.", true},
        {"Caixa, same beneficiary", "104-SIGCB-SR", QStringList{caixaH} + caixa("043210"), "1234", "", "43210", "",
         true},
        {"Caixa, another beneficiary at the same agency", "104-SIGCB-SR", QStringList{caixaH} + caixa("043210"),
         "1234", "", "43211",
         "o arquivo traz agência 1234, convênio 43210; a conta bancária selecionada tem agência 1234, convênio "
         "43211.", true},
        {"Caixa, a T segment of another beneficiary", "104-SIGCB-SR", QStringList{caixaH} + caixa("043299"),
         "1234", "", "43210",
         "a linha 3 do arquivo traz convênio 43299; a conta bancária selecionada tem convênio 43210.", true},
        {"Caixa, account without its beneficiary code", "104-SIGCB-SR", QStringList{caixaH} + caixa("043210"),
         "1234", "", "", "", false},
        {"Santander: no known positions", "033-101",
         {header400("033"), montar(400, {{1, 1, "1"}, {109, 110, "06"}, {367, 379, "100"}})}, "730", "3511", "99",
         "", false},
        {"HSBC: no known positions", "399-REG", {header400("399")}, "730", "3511", "99", "", false},
    };
    LeitorRetorno leitor;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRetorno r = leitor.ler(arquivo(c.linhas), U(c.layout), U("N"), todas());
        ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
        EXPECT_EQ(LeitorRetorno::OutraConta(r, U(c.agencia), U(c.conta), U(c.convenio)),
                  *c.outra ? U("Este retorno de cobrança é de outra conta: ") + U(c.outra) : QString());
        EXPECT_EQ(LeitorRetorno::ContaConferida(r, U(c.agencia), U(c.conta), U(c.convenio)), c.conferida);
    }
}

}  // namespace

// Banco do Brasil writes one CNAB 400 layout per agreement length: records
// "7" with an agreement of 7 digits at 32-38, records "1" with one of up to
// 6 at 32-37; in CNAB 240 the header carries the agreement (33-41).  A file
// of another layout than the account's is refused naming both, before any
// bank number is read from the wrong columns.  The real files are read for
// an account of the other layout, and the real CNAB 400 file rewritten as
// the 6-digit layout writes it is read for the 7-digit account.
TEST(LeitorRetorno, LayoutDoConvenioDoBancoDoBrasil)
{
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    QByteArray fim;
    // The real CNAB 400 file has three records: header, one detail of type 7, and trailer.
    const QList<QByteArray> real = registrosDe(lerReal("laravel-boleto_tests_Retorno_files_cnab400_banco_brasil.ret"), &fim);
    ASSERT_EQ(real.size(), 3);
    // the same title as the 6-digit layout writes it: record "1", agreement
    // 123456 at 32-37, the participant's text at 38-62, our number at 63-73
    QList<QByteArray> seis = real;
    // Turns the real detail into a 6-digit-layout record: type 1, agreement at index 31 (column
    // 32), blanks over the participant text, then the bank number.
    seis[1][0] = '1';
    seis[1].replace(31, 6, "123456");
    seis[1].replace(37, 25, QByteArray(25, ' '));
    seis[1].replace(62, 12, "123456002909");
    // records "7" whose agreement has 6 digits
    QList<QByteArray> curto = real;
    // Seven columns with a leading zero make a records "7" detail whose agreement has only 6
    // significant digits, which is refused too.
    curto[1].replace(31, 7, "0123456");

    // Every refusal message is this start, then the case's text, then this end.
    const QString inicio = U("Este retorno de cobrança não é do layout da conta bancária selecionada: ");
    const QString fimTexto = U(" O arquivo não foi lido.");
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* layout;
        int linha;              // 0: read
        const char* mensagem;   // between the start and the end above
    };
    const Caso casos[] = {
        {"real 7-digit file, 7-digit account", montarArquivo(real, fim), "001-18-7", 0, ""},
        {"real 7-digit file, 6-digit account", montarArquivo(real, fim), "001-18-6", 2,
         "a linha 2 do arquivo é um registro de detalhe \"7\" do layout de convênio de 7 dígitos, com o convênio "
         "1112245 (7 dígitos); a conta bancária selecionada é do layout 001-18-6, de convênio de 6 dígitos "
         "(registros de detalhe \"1\")."},
        {"6-digit file, 7-digit account", montarArquivo(seis, fim), "001-18-7", 2,
         "a linha 2 do arquivo é um registro de detalhe \"1\" do layout de convênio de 4 ou 6 dígitos, com o "
         "convênio 123456 (6 dígitos); a conta bancária selecionada é do layout 001-18-7, de convênio de 7 "
         "dígitos (registros de detalhe \"7\")."},
        {"records \"7\" with a 6-digit agreement", montarArquivo(curto, fim), "001-18-7", 2,
         "a linha 2 do arquivo é um registro de detalhe \"7\" do layout de convênio de 7 dígitos, com o convênio "
         "123456 (6 dígitos); a conta bancária selecionada é do layout 001-18-7, de convênio de 7 dígitos "
         "(registros de detalhe \"7\")."},
        {"real CNAB 240 file, 6-digit account", lerReal("brcobranca_CNAB240.RET"), "001-18-6", 1,
         "o header do arquivo traz o convênio 1999957, de 7 dígitos; a conta bancária selecionada é do layout "
         "001-18-6, de convênio de 6 dígitos."},
        {"real CNAB 240 file, 7-digit account", lerReal("brcobranca_CNAB240.RET"), "001-11-7", 0, ""},
    };
    LeitorRetorno leitor;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRetorno r = leitor.ler(c.bytes, U(c.layout), U("N"), todas());
        // Accepted cases must also produce rows, so a read that returned no details would fail.
        if (c.linha == 0) {
            ASSERT_TRUE(r.ok()) << r.erro->mensagem.toStdString();
            EXPECT_FALSE(r.linhas.isEmpty());
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro->linha, c.linha);
        EXPECT_EQ(r.erro->mensagem, inicio + U(c.mensagem) + fimTexto);
        EXPECT_TRUE(r.linhas.isEmpty());
    }
}
