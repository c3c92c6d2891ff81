// A return file of nothing but line ends is refused by counting its lines,
// without making one text of each.
#include "billing/LeitorRetorno.h"
#include <gtest/gtest.h>

TEST(LeitorRetornoLimites, MoreLinesThanAnyBankSendsAreRefusedBeforeSplitting)
{
    const struct {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"CR only", QByteArray(2000001, '\r')},
        {"CR LF pairs", QByteArray(1000001, '\n').replace("\n", "\r\n")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRetorno r = LeitorRetorno().ler(c.bytes, QStringLiteral("341-109"), QStringLiteral("N"), OpcoesRetorno{});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro->mensagem, QStringLiteral("O arquivo de retorno tem mais de 1.000.000 linhas, mais do que "
                                                   "qualquer banco envia; ele não foi lido."));
        EXPECT_EQ(r.erro->linha, 1);
        EXPECT_TRUE(r.linhas.isEmpty());
    }
    // a few blank lines are still read by the usual rules
    const ResultadoRetorno poucas = LeitorRetorno().ler(QByteArray(1000, '\r'), QStringLiteral("341-109"), QStringLiteral("N"), OpcoesRetorno{});
    ASSERT_FALSE(poucas.ok());
    EXPECT_EQ(poucas.erro->mensagem, LeitorRetorno::MsgTamanho);
}
