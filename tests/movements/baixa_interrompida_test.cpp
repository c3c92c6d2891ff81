// A batch settlement ("&Baixar Todos") killed (SIGKILL) while it writes, on
// an embedded database whose engine dies with the process: afterwards gfix's
// full validation finds no fault, and the click is there wholly or not at
// all (every title of the list settled, or none).
//
// The parent starts this same test program as a child
// (BaixaInterrompida.Filho with ORVANEL_MORTE_BAIXA set) that settles every
// title of the list, reopens them all with one statement and starts again,
// printing the database it works on and "EXECUCAO <n>" after each click.
#include "TitulosTeste.h"

#include "movements/movRecebimentosBaixa.h"
#include "support/Interrupcao.h"
#include "ui/DBLookupCombo.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int Titulos = 2000;

class BaixaInterrompida : public TitulosTeste {
protected:
    void prepararBanco() override
    {
        TitulosTeste::prepararBanco();
        if (HasFatalFailure() || !filho()) return;
        ASSERT_TRUE(db.connection().exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, TP_LANCAMENTO, "
            "ID_CONTA_DEBITO, ID_CONTA_RECEITA, VL_DOCUMENTO, DT_VENCIMENTO) VALUES (:I, 'T' || :I, 'A', 'R', 'ORV', "
            "10 + MOD(:I, 2), 30, 10 + :I / 100.0, DATE '2024-05-20'); I = I + 1; END END")
                                             .arg(Titulos)));
    }
    static bool filho() { return qEnvironmentVariableIsSet("ORVANEL_MORTE_BAIXA"); }
};

} // namespace

TEST_F(BaixaInterrompida, Filho)
{
    if (!filho()) GTEST_SKIP() << "run by BaixaInterrompida.MetadeDeUmClique";
    auto *j = abrir<TmovRecebimentosBaixa>();
    j->cmbContaCorrente->setValue(50);
    std::printf("BANCO %s\n", qPrintable(db.path()));
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        ASSERT_TRUE(j->Selecionar());
        ASSERT_EQ(orvanel->tblRecebimentos.recordCount(), Titulos);
        j->BaixarTodos();
        std::printf("EXECUCAO %d\n", n);
        std::fflush(stdout);
        ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET DT_RECEBIMENTO = NULL, VL_RECEBIMENTO = NULL, "
                                     "ID_CONTA_CREDITO = NULL, DT_CREDITO = NULL, TP_SITUACAO = 'A'"));
    }
}

TEST(BaixaInterrompidaPai, MetadeDeUmClique)
{
    PrazoInterrupcao prazo;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("ORVANEL_MORTE_BAIXA"), QStringLiteral("1"));
        const FilhoInterrompido filho = interromperFilho(QStringLiteral("BaixaInterrompida.Filho"), ambiente);
        ASSERT_TRUE(filho.ok) << filho.relato();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("BANCO ([^\\n]+)\\n")).match(QString::fromUtf8(filho.saida));
        ASSERT_TRUE(m.hasMatch()) << filho.saida.toStdString();
        const QString caminho = m.captured(1);
        QString relatorio;
        EXPECT_TRUE(validarBanco(caminho, &relatorio)) << relatorio.toStdString();
        {
            PrazoInterrupcao::passo("opening the database the killed child left");
            Connection c;
            ASSERT_TRUE(c.open(caminho));
            const int baixados =
                c.scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE DT_RECEBIMENTO IS NOT NULL OR TP_SITUACAO = 'B'").toInt();
            EXPECT_TRUE(baixados == 0 || baixados == Titulos) << baixados;
            c.close();
        }
        // the child was killed: its temporary folder is left to us
        QDir(QFileInfo(caminho).absolutePath()).removeRecursively();
    }
}
