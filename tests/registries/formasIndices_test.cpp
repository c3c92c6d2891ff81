// The receipt-form details editor and the readjustment indices.
#include "CadastrosTeste.h"
#include "registries/cadFormasRecebimento.h"
#include "registries/cadFormasRecebimentoEditar.h"
#include "registries/cadIndices.h"
#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

class FormasIndices : public CadastrosTeste {
protected:
    void prepararBanco() override
    {
        for (const char *t : {"ORV_FORMASRECEBIMENTO_TAXAS", "ORV_INDICES", "ORV_INDICES_PERCENTUAIS"})
            exec(QStringLiteral("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('%1', 50)").arg(t));
        exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) "
             "VALUES (1, 'CARTAO', 'A')");
        exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_SITUACAO) "
             "VALUES (4, '01', 'LOJA', 'A')");
    }
};

TEST_F(FormasIndices, DetalhesGravamAFormaEAsTaxasPorCentro)
{
    QPointer<TcadFormasRecebimento> j = new TcadFormasRecebimento;
    j->show();
    EXPECT_TRUE(orvanel->tblCentrosCusto.isActive());
    naProximaModal<TcadFormasRecebimentoEditar>([&](TcadFormasRecebimentoEditar &e) {
        e.edtTaxa->setValue(2.5);
        e.navTaxas->click(NavButton::Insert);
        orvanel->tblFormasRecebimentoTaxas["ID_CENTROCUSTO"].setAsInteger(4);
        orvanel->tblFormasRecebimentoTaxas["PR_TAXA_CREDITO"].setAsFloat(3.1);
        e.btnConfirmar->click();
        if (e.isVisible()) e.btnCancelar->click();
    });
    j->btnDetalhes->click();
    EXPECT_EQ(orvanel->tblFormasRecebimento.state(), DataSetState::Browse);
    EXPECT_DOUBLE_EQ(valor("SELECT PR_ADMINISTRACAO FROM ORV_FORMASRECEBIMENTO WHERE ID_FORMARECEBIMENTO = 1").toDouble(),
                     2.5);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORMASRECEBIMENTO_TAXAS WHERE ID_FORMARECEBIMENTO = 1 "
                    "AND ID_CENTROCUSTO = 4 AND ID_ITEM = 51")
                  .toInt(),
              1);
    j->close();
    EXPECT_FALSE(orvanel->tblCentrosCusto.isActive()) << "what the window opened is closed again";
}

TEST_F(FormasIndices, DetalhesCanceladosNaoGravam)
{
    QPointer<TcadFormasRecebimento> j = new TcadFormasRecebimento;
    j->show();
    naProximaModal<TcadFormasRecebimentoEditar>([&](TcadFormasRecebimentoEditar &e) {
        e.edtTaxa->setValue(9);
        e.btnCancelar->click();
    });
    j->btnDetalhes->click();
    EXPECT_EQ(orvanel->tblFormasRecebimento.state(), DataSetState::Browse);
    EXPECT_TRUE(valor("SELECT PR_ADMINISTRACAO FROM ORV_FORMASRECEBIMENTO").isNull());
    j->close();
}

TEST_F(FormasIndices, IndiceNovoComSeuPercentual)
{
    QPointer<TcadIndices> j = new TcadIndices;
    j->show();
    EXPECT_EQ(j->windowTitle(), QString::fromUtf8("Índices de Reajuste"));
    j->btnNovo->click();
    ASSERT_EQ(orvanel->tblIndices.state(), DataSetState::Insert);
    j->edtDescricao->setValue("IGPM");
    j->navPercentuais->click(NavButton::Insert);
    DataSet &perc = orvanel->tblIndicesPercentuais;
    ASSERT_EQ(perc.state(), DataSetState::Insert);
    perc["DT_REFERENCIA"].setAsDate(QDate(2024, 1, 1));
    perc["PR_INDICE"].setAsFloat(4.5);
    ASSERT_TRUE(perc.post());
    j->btnConfirmar->click();
    EXPECT_EQ(orvanel->tblIndices.state(), DataSetState::Browse);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_INDICES WHERE ID_INDICE = 51 AND TX_DESCRICAO = 'IGPM' "
                    "AND TP_SITUACAO = 'A'")
                  .toInt(),
              1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_INDICES_PERCENTUAIS WHERE ID_INDICE = 51 AND PR_INDICE = 4.5").toInt(), 1);
    j->close();
}

}
