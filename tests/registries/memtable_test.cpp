// The in-memory table and its tab-delimited text files.
#include "db/MemTable.h"
#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

MemTable tabelaPlano()
{
    MemTable t(QStringLiteral("txtPlanoContas"));
    t.addText("CD_CLASSIFICACAO", 20).addText("TP_CONTA", 1).addText("TX_TITULO", 60).addText("CD_PLANOCONTA", 20)
        .addText("TP_SITUACAO", 1);
    return t;
}

MemTable tabelaTipada()
{
    MemTable t;
    t.addText("TX_NOME", 10).addInteger("NR_PARCELA").addAmount("VL_DOCUMENTO").addDate("DT_VENCIMENTO");
    t.addField("TX_CALCULADO", MemFieldType::Text, 5, MemFieldKind::Calculated);
    t.addField("BL_FOTO", MemFieldType::Text, 0, MemFieldKind::Blob);
    return t;
}

QStringList linhas(MemTable &t, const QString &campo)
{
    QStringList v;
    for (t.first(); !t.eof(); t.next()) v << t.asString(campo);
    return v;
}

TEST(MemTable, DuasLinhasGravamOsBytesDoFormato)
{
    MemTable t = tabelaPlano();
    t.open();
    t.append();
    t.setValue("CD_CLASSIFICACAO", "3");
    t.setValue("TP_CONTA", "S");
    t.setValue("TX_TITULO", QString::fromUtf8("RECEITAS E ÍNDICES"));
    t.setValue("TP_SITUACAO", "A");
    t.append();
    t.setValue("CD_CLASSIFICACAO", "3.1.01");
    t.setValue("TP_CONTA", "A");
    t.setValue("TX_TITULO", QString::fromUtf8("VENDAS À VISTA"));
    t.setValue("CD_PLANOCONTA", "301");
    t.setValue("TP_SITUACAO", "A");
    t.first();
    t.next();

    const QByteArray esperado = "CD_CLASSIFICACAO\tTP_CONTA\tTX_TITULO\tCD_PLANOCONTA\tTP_SITUACAO\r\n"
                                "3\tS\tRECEITAS E \xCDNDICES\t\tA\r\n"
                                "3.1.01\tA\tVENDAS \xC0 VISTA\t301\tA\r\n";
    EXPECT_EQ(t.saveToText(), esperado);
    EXPECT_EQ(t.recNo(), 1) << "the current row comes back";

    QTemporaryDir dir;
    const QString arquivo = dir.filePath("planocontas.txt");
    ASSERT_TRUE(t.saveToFile(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), esperado);
}

TEST(MemTable, CamposTipadosEscrevemOTextoDeEdicaoEDeixamDeForaCalculadosEBlobs)
{
    MemTable t = tabelaTipada();
    t.append();
    t.setValue("TX_NOME", "ANA");
    t.setValue("NR_PARCELA", 3);
    t.setValue("VL_DOCUMENTO", 1234.5);
    t.setValue("DT_VENCIMENTO", QDate(2024, 3, 5));
    t.setValue("TX_CALCULADO", "X");
    t.append();
    EXPECT_EQ(t.saveToText(), QByteArray("TX_NOME\tNR_PARCELA\tVL_DOCUMENTO\tDT_VENCIMENTO\r\n"
                                         "ANA\t3\t1234,50\t05/03/2024\r\n"
                                         "\t\t\t\r\n"));

    MemTable lida = tabelaTipada();
    ASSERT_TRUE(lida.loadFromText(t.saveToText()));
    ASSERT_EQ(lida.recordCount(), 2);
    EXPECT_EQ(lida.recNo(), 0);
    EXPECT_EQ(lida.value("NR_PARCELA"), QVariant(3));
    EXPECT_DOUBLE_EQ(lida.value("VL_DOCUMENTO").toDouble(), 1234.5);
    EXPECT_EQ(lida.value("DT_VENCIMENTO").toDate(), QDate(2024, 3, 5));
}

TEST(MemTable, FechadaNaoGravaNada)
{
    MemTable t = tabelaPlano();
    QTemporaryDir dir;
    EXPECT_TRUE(t.saveToText().isEmpty());
    EXPECT_FALSE(t.saveToFile(dir.filePath("x.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.txt")));
}

struct CasoLeitura {
    const char *nome;
    QByteArray arquivo;
    bool ok;
    QStringList classificacoes;
    QStringList titulos;
    QStringList codigos;
};

class LeituraTexto : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeituraTexto, Le)
{
    const CasoLeitura &c = GetParam();
    MemTable t = tabelaPlano();
    // a row that only an empty file leaves in place
    t.append();
    t.setValue("CD_CLASSIFICACAO", "ANTIGA");
    QString erro;
    EXPECT_EQ(t.loadFromText(c.arquivo, &erro), c.ok) << erro.toStdString();
    EXPECT_EQ(linhas(t, "CD_CLASSIFICACAO"), c.classificacoes);
    EXPECT_EQ(linhas(t, "TX_TITULO"), c.titulos);
    EXPECT_EQ(linhas(t, "CD_PLANOCONTA"), c.codigos);
}

const QString Titulo70 = QString(70, u'T');

INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraTexto,
    ::testing::Values(
        CasoLeitura{"ColunaDesconhecidaIgnorada",
                    "CD_CLASSIFICACAO\tXX_OUTRA\ttx_titulo\r\n1\tLIXO\tATIVO\r\n", true, {"1"}, {"ATIVO"}, {""}},
        CasoLeitura{"LinhaCurtaDeixaCamposVazios",
                    "CD_CLASSIFICACAO\tTX_TITULO\tCD_PLANOCONTA\r\n1.1\tCAIXA\r\n1.2\r\n", true, {"1.1", "1.2"},
                    {"CAIXA", ""}, {"", ""}},
        CasoLeitura{"UltimoCampoVazio", "CD_CLASSIFICACAO\tCD_PLANOCONTA\r\n1\t\r\n", true, {"1"}, {""}, {""}},
        CasoLeitura{"ValorLongoRecusado", "TX_TITULO\r\n" + Titulo70.toLatin1() + "\r\n", false, {}, {}, {}},
        CasoLeitura{"ArquivoVazioDeixaATabela", "", true, {"ANTIGA"}, {""}, {""}},
        CasoLeitura{"SoCabecalhoEsvazia", "CD_CLASSIFICACAO\r\n", true, {}, {}, {}},
        CasoLeitura{"SemCrNoFim", "CD_CLASSIFICACAO\n2\n3", true, {"2", "3"}, {"", ""}, {"", ""}}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(MemTable, ErroDeConversaoParaALeituraEGuardaAsLinhasAnteriores)
{
    MemTable t = tabelaTipada();
    QString erro;
    EXPECT_FALSE(t.loadFromText("TX_NOME\tNR_PARCELA\r\nANA\t1\r\nBIA\t2\r\nCAIO\tabc\r\nDORA\t4\r\n", &erro));
    EXPECT_EQ(erro, QStringLiteral("Linha 4: 'abc' não é um valor inteiro válido"));
    EXPECT_EQ(linhas(t, "TX_NOME"), (QStringList{"ANA", "BIA"}));

    EXPECT_FALSE(t.loadFromText("VL_DOCUMENTO\r\n1,5\r\n1x\r\n", &erro));
    EXPECT_EQ(erro, QStringLiteral("Linha 3: '1x' não é um valor numérico válido"));
    EXPECT_EQ(t.errorLine(), 3);
    // money is read to the cent, never rounded
    EXPECT_FALSE(t.loadFromText("VL_DOCUMENTO\r\n1,5\r\n300,555\r\n", &erro));
    EXPECT_EQ(erro, QStringLiteral("Linha 3: '300,555' tem mais de duas casas decimais"));
    EXPECT_EQ(t.errorLine(), 3);
    EXPECT_FALSE(t.loadFromText("DT_VENCIMENTO\r\n31/02/2024\r\n", &erro));
    EXPECT_EQ(erro, QStringLiteral("Linha 2: '31/02/2024' não é uma data válida"));
    EXPECT_EQ(t.recordCount(), 0);
}

}

// A text longer than its field, read from a file or typed, is refused naming
// the line and the field, never cut; one that fits (counted in characters,
// accents included) is read whole.  A value the program puts for printing is
// fitted to the field.
TEST(MemTable, TextoMaiorQueOCampoLidoOuDigitadoERecusado)
{
    const struct {
        const char *nome;
        QByteArray arquivo;
        bool ok;
        const char *erro;
        QStringList nomes;
    } casos[] = {
        {"cabe", "TX_NOME\r\nABCDEFGHIJ\r\n", true, "", {"ABCDEFGHIJ"}},
        {"acentos contam uma vez", "TX_NOME\r\nJO\xC3O \xC1VILA\r\n", true, "", {QString::fromUtf8("JOÃO ÁVILA")}},
        {"longo", "TX_NOME\r\nANA\r\nJOAO DA SILVA\r\nBIA\r\n", false,
         "Linha 3: TX_NOME 'JOAO DA SILVA' tem mais de 10 caracteres", {"ANA"}},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        MemTable t = tabelaTipada();
        QString erro;
        EXPECT_EQ(t.loadFromText(k.arquivo, &erro), k.ok);
        EXPECT_EQ(erro, QString::fromUtf8(k.erro));
        EXPECT_EQ(linhas(t, "TX_NOME"), k.nomes);
    }

    MemTable t = tabelaTipada();
    t.append();
    QString erro;
    ASSERT_TRUE(t.setEditText(0, QStringLiteral("ANA"), &erro));
    EXPECT_FALSE(t.setEditText(0, QStringLiteral("JOAO DA SILVA"), &erro));
    EXPECT_EQ(erro, QStringLiteral("TX_NOME 'JOAO DA SILVA' tem mais de 10 caracteres"));
    EXPECT_EQ(t.asString("TX_NOME"), QStringLiteral("ANA")) << "the field keeps what it held";
    ASSERT_TRUE(t.setValue("TX_NOME", QStringLiteral("JOAO DA SILVA")));
    EXPECT_EQ(t.asString("TX_NOME"), QStringLiteral("JOAO DA SI"));
}
