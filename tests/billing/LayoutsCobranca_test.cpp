// The layout-code table against the four billing paths: remittance writer and
// its records, return formats, boleto fields and the e-mail boleto model.
#include "billing/LayoutsCobranca.h"

#include <gtest/gtest.h>

namespace {

// One expected row per layout code. The loop in CadaCodigoNosQuatroCaminhos checks each field
// against one LayoutsCobranca lookup, so a changed layout needs its row changed to the same
// values.
struct CasoLayout {
    const char* codigo;
    bool oferecido;
    // Besides Escritor, this field decides the expected TemRemessa and all four FormatoRemessa
    // results: Nenhum means the code writes no remittance at all.
    EscritorRemessa escritor;
    const char* registros;   // letters H D M T of the records written
    // Expected CarteiraRemessa. It can be empty even where a writer is mapped, as in the 356, 389,
    // 399 and 409 rows.
    const char* carteira;
    const char* retorno;     // "240", "400", "240+400" or ""
    // Expected CalculaBoleto result. The email field that follows is the expected
    // ModeloBoletoEmail, Nenhum where no e-mail model applies.
    bool boleto;
    ModeloEmail email;
};

using E = EscritorRemessa;
using M = ModeloEmail;

const CasoLayout kCasos[] = {
    {"001-11-7", true, E::BancoBrasil, "HDT", "11", "240", false, M::Nenhum},
    {"001-16-6-17", true, E::Nenhum, "", "", "", false, M::Nenhum},
    {"001-17-7", true, E::BancoBrasil, "HDT", "17", "", true, M::Nenhum},
    {"001-18-4", true, E::Nenhum, "", "", "", true, M::Nenhum},
    {"001-18-6-17", true, E::Nenhum, "", "", "", false, M::Nenhum},
    {"001-18-6", true, E::Nenhum, "", "", "", true, M::Nenhum},
    {"001-18-7", true, E::Nenhum, "", "", "240+400", true, M::BancoBrasil},
    {"021-01", false, E::Banestes, "HDMT", "1", "400", false, M::Banestes},
    {"021-03", true, E::Banestes, "HDMT", "3", "400", false, M::Banestes},
    {"033-101", true, E::Santander, "HDMT", "1", "400", true, M::Santander},
    {"033-102", true, E::Nenhum, "", "", "", true, M::Nenhum},
    {"033-RCREG", false, E::Santander, "DM", "4", "", false, M::Nenhum},
    {"033-SREG", false, E::Santander, "DM", "4", "", false, M::Nenhum},
    {"033-CREG", false, E::Santander, "DM", "0", "", false, M::Nenhum},
    {"033-ECREG", true, E::Nenhum, "", "", "", false, M::Nenhum},
    {"104-SIGCB-CR", true, E::Nenhum, "", "", "", true, M::Nenhum},
    {"104-SIGCB-SR", true, E::Nenhum, "", "", "240", true, M::Nenhum},
    {"237-06", true, E::Bradesco, "DM", "06", "400", true, M::Bradesco},
    {"237-09", true, E::Bradesco, "HDMT", "09", "400", true, M::Bradesco},
    {"237-19", false, E::Bradesco, "H", "19", "", false, M::Nenhum},
    {"341-109", true, E::Itau, "HDT", "109", "400", true, M::Itau},
    {"341-112", true, E::Itau, "HDT", "112", "400", true, M::Itau},
    {"341-175", true, E::Itau, "HDT", "175", "400", true, M::Itau},
    {"341-198", true, E::Itau, "HDT", "198", "400", true, M::Itau},
    {"356-20", true, E::BancoReal, "HDMT", "", "400", true, M::Santander},
    {"356-42", true, E::BancoReal, "HDMT", "", "400", true, M::Santander},
    {"356-57", true, E::BancoReal, "HDMT", "", "400", true, M::Santander},
    {"389-03", true, E::Mercantil, "HDT", "", "400", false, M::Mercantil},
    {"399-REG", true, E::Hsbc, "HDT", "", "400", true, M::Hsbc},
    {"399-CNR", true, E::Hsbc, "HDMT", "", "400", true, M::Hsbc},
    {"409-06", true, E::Unibanco, "HDT", "", "400", true, M::Itau},
    {"409-20", true, E::Unibanco, "HDMT", "", "400", true, M::Itau},
};

// Renders a RegistroRemessa bit set as letters in the fixed order H, D, M, T, so the table names
// records without depending on bit values. Cabecalho|Detalhe|Trailer gives "HDT", and 0 gives "",
// as for codes with no writer.
QString Letras(unsigned registros)
{
    QString r;
    if (registros & RegistroRemessa::Cabecalho) r += 'H';
    if (registros & RegistroRemessa::Detalhe) r += 'D';
    if (registros & RegistroRemessa::Mensagem) r += 'M';
    if (registros & RegistroRemessa::Trailer) r += 'T';
    return r;
}

// Asks LeRetorno for 240 first, then 400, and joins the hits with '+'. A code that reads both
// gives "240+400"; one that reads neither gives the empty text the table uses.
QString Retornos(const QString& codigo)
{
    QStringList r;
    if (LayoutsCobranca::LeRetorno(codigo, 240)) r << "240";
    if (LayoutsCobranca::LeRetorno(codigo, 400)) r << "400";
    return r.join('+');
}

}  // namespace

// Walks every row of kCasos through the lookup, remittance, return, boleto and e-mail calls. An
// ASSERT failure ends the whole test; EXPECT failures are reported with the code from
// SCOPED_TRACE, and the loop goes on.
TEST(LayoutsCobranca, CadaCodigoNosQuatroCaminhos)
{
    // Ties the table to the registry: a layout added to LayoutsCobranca without a row here fails
    // before any row is checked.
    ASSERT_EQ(LayoutsCobranca::Todos().size(), qsizetype(std::size(kCasos)));
    for (const CasoLayout& c : kCasos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        SCOPED_TRACE(c.codigo);
        const LayoutCobranca* l = LayoutsCobranca::Procurar(codigo);
        // Every code in the table must be found; a null stops the test here instead of being
        // dereferenced below.
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Codigo(), codigo);
        EXPECT_EQ(l->Oferecido(), c.oferecido);
        EXPECT_EQ(LayoutsCobranca::Escritor(codigo), c.escritor);
        // A layout reports TemRemessa exactly when a writer is mapped to its code.
        EXPECT_EQ(l->TemRemessa(), c.escritor != E::Nenhum);
        EXPECT_EQ(Letras(LayoutsCobranca::RegistrosRemessa(codigo)), QString::fromLatin1(c.registros));
        EXPECT_EQ(LayoutsCobranca::CarteiraRemessa(codigo), QString::fromLatin1(c.carteira));
        EXPECT_EQ(Retornos(codigo), QString::fromLatin1(c.retorno));
        EXPECT_EQ(LayoutsCobranca::CalculaBoleto(codigo), c.boleto);
        EXPECT_EQ(LayoutsCobranca::ModeloBoletoEmail(codigo), c.email);
        // The bank is the code's first three characters, e.g. "104-SIGCB-SR" gives "104".
        EXPECT_EQ(LayoutsCobranca::BancoDoCodigo(codigo), codigo.left(3));
        // Only Banco do Brasil depends on TP_REMESSA; the others always write 400.
        const int esperado400 = c.escritor == E::Nenhum ? 0 : 400;
        // Worked for an E::BancoBrasil row such as "001-11-7": "400" gives 400, "240" gives 240,
        // and any other text gives 0. Any other row with a writer gives 400 for all four texts,
        // and a row without one gives 0 for all.
        const int esperado240 = c.escritor == E::BancoBrasil ? 240 : esperado400;
        const int esperadoOutro = c.escritor == E::BancoBrasil ? 0 : esperado400;
        EXPECT_EQ(LayoutsCobranca::FormatoRemessa(codigo, "400"), esperado400);
        EXPECT_EQ(LayoutsCobranca::FormatoRemessa(codigo, "240"), esperado240);
        EXPECT_EQ(LayoutsCobranca::FormatoRemessa(codigo, ""), esperadoOutro);
        // "24" is close to "240" but is not it, so it is treated like the empty text.
        EXPECT_EQ(LayoutsCobranca::FormatoRemessa(codigo, "24"), esperadoOutro);
    }
}

// Descricoes holds only the offered layouts, 27 labels, sorted as text. "Cart 05" comes before
// "Cart 101", and "Cart 11" before "Cart 16", because characters are compared one by one, not as
// numbers.
TEST(LayoutsCobranca, ListaDaJanelaOrdenadaPeloRotulo)
{
    const QStringList esperadas = {
        "001 - Banco do Brasil - Cart 11 - Conv 7 díg - CNAB 400",
        "001 - Banco do Brasil - Cart 16 - Conv 6 díg - Bol 17 Díg - Sem Reg",
        "001 - Banco do Brasil - Cart 17 - Conv 7 díg",
        "001 - Banco do Brasil - Cart 18 - Conv 4 díg - CNAB 400",
        "001 - Banco do Brasil - Cart 18 - Conv 6 díg - Bol 17 Díg - Sem Reg",
        "001 - Banco do Brasil - Cart 18 - Conv 6 díg - CNAB 400",
        "001 - Banco do Brasil - Cart 18 - Conv 7 díg - CNAB 400",
        "021 - Banestes - Cart 03 - CNAB 400",
        "033 - Santander - Cart 05 - CNAB 400",
        "033 - Santander - Cart 101 - com registro - CNAB 400 ",
        "033 - Santander - Cart 102 - sem registro - CNAB 400",
        "104 - Caixa Econômica - SIGCB com reg - CNAB 240",
        "104 - Caixa Econômica - SIGCB sem reg - CNAB 240",
        "237 - Bradesco - Cart 06 - CNAB 400",
        "237 - Bradesco - Cart 09 - CNAB 400",
        "341 - Itaú - Cart 109 - CNAB 400",
        "341 - Itaú - Cart 112 - CNAB 400",
        "341 - Itaú - Cart 175 - CNAB 400",
        "341 - Itaú - Cart 198 - CNAB 400",
        "356 - Banco Real - Cart 20 - CNAB 400",
        "356 - Banco Real - Cart 42 - CNAB 400",
        "356 - Banco Real - Cart 57 - CNAB 400",
        "389 - Mercantil - Cart 03 CNAB 400",
        "399 - HSBC - com Registro - CNAB 400",
        "399 - HSBC - sem Registro - CNAB 400",
        "409 - Unibanco - Cart 06 - CNAB 400",
        "409 - Unibanco - Cart 20 - CNAB 400",
    };
    EXPECT_EQ(LayoutsCobranca::Descricoes(), esperadas);
    EXPECT_EQ(LayoutsCobranca::Oferecidos().size(), 27);

    // The Santander 101 label keeps its trailing blank, and only the exact
    // label gives the code back.
    EXPECT_EQ(LayoutsCobranca::CodigoDaDescricao("033 - Santander - Cart 101 - com registro - CNAB 400 "),
              QString("033-101"));
    // Lookup by label is exact: the same text without its last blank returns an empty QString, so
    // labels must be kept character for character.
    EXPECT_EQ(LayoutsCobranca::CodigoDaDescricao("033 - Santander - Cart 101 - com registro - CNAB 400"), QString());
    EXPECT_EQ(LayoutsCobranca::DescricaoDoCodigo("033-101"),
              QString("033 - Santander - Cart 101 - com registro - CNAB 400 "));
    // 021-01 is in the table with oferecido false and has no label, which matches its absence from
    // the list above.
    EXPECT_EQ(LayoutsCobranca::DescricaoDoCodigo("021-01"), QString());
}

// These codes differ from real ones by blanks, letter case, a dropped or added zero or a missing
// part, or are empty. None of them matches a layout, and every lookup returns its neutral value
// (null, Nenhum, 0, false or empty) rather than a nearest match.
TEST(LayoutsCobranca, CodigoQuaseIgualNaoCasaComNada)
{
    for (const char* quase : {"033-101 ", " 033-101", "237-6", "033-rcreg", "001-18-07", "399-reg", "", "033"}) {
        SCOPED_TRACE(quase);
        const QString codigo = QString::fromLatin1(quase);
        EXPECT_EQ(LayoutsCobranca::Procurar(codigo), nullptr);
        EXPECT_EQ(LayoutsCobranca::Escritor(codigo), E::Nenhum);
        EXPECT_EQ(LayoutsCobranca::RegistrosRemessa(codigo), 0u);
        EXPECT_EQ(LayoutsCobranca::FormatoRemessa(codigo, "400"), 0);
        EXPECT_FALSE(LayoutsCobranca::LeRetorno(codigo, 400));
        EXPECT_FALSE(LayoutsCobranca::LeRetorno(codigo, 240));
        EXPECT_FALSE(LayoutsCobranca::CalculaBoleto(codigo));
        EXPECT_EQ(LayoutsCobranca::ModeloBoletoEmail(codigo), M::Nenhum);
        EXPECT_EQ(LayoutsCobranca::DescricaoDoCodigo(codigo), QString());
    }
}
