// Cost centres: the list over the shared dataset, the editor's results,
// the system rows and what the window puts back.
#include "CadastrosTeste.h"
#include "registries/cadCentrosCusto.h"
#include "registries/cadCentrosCustoEditar.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBRadioGroup.h"
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class CadCentrosCusto : public CadastrosTeste {
protected:
    void prepararBanco() override
    {
        configuracaoPadrao();
        exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_SITUACAO, TP_ACESSO, "
             "TP_CONTA) VALUES (1, '01', 'MATRIZ', 'A', 'S', 'S')");
        exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_SITUACAO, TP_ACESSO, "
             "TP_CONTA) VALUES (2, '02', 'FILIAL', 'I', 'N', 'A')");
        exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('ORV_CENTROSCUSTO', 10)");
    }
    void SetUp() override
    {
        CadastrosTeste::SetUp();
        if (HasFatalFailure()) return;
        sqlAntes = cc().sql();
        janela = new TcadCentrosCusto;
        janela->show();
    }
    void TearDown() override
    {
        if (janela) janela->close();
        CadastrosTeste::TearDown();
    }
    DataSet &cc() { return orvanel->tblCentrosCusto; }
    int centros(const QString &onde = "1=1")
    {
        return valor("SELECT COUNT(*) FROM ORV_CENTROSCUSTO WHERE " + onde).toInt();
    }

    QString sqlAntes;
    QPointer<TcadCentrosCusto> janela;
};

TEST_F(CadCentrosCusto, IncluidoEFechadoComEscNaoDeixaLinha)
{
    naProximaModal<TcadCentrosCustoEditar>([&](TcadCentrosCustoEditar &e) {
        e.edtClassificacao->setValue("03");
        e.edtClassificacao->setFocus();
        QTest::keyClick(e.focusWidget(), Qt::Key_Escape);
        if (e.isVisible()) {
            ADD_FAILURE() << "Esc did not close the editor";
            e.btnCancelar->click();
        }
    });
    janela->btnNovo->click();
    EXPECT_EQ(cc().state(), DataSetState::Browse);
    EXPECT_EQ(centros(), 2);
}

TEST_F(CadCentrosCusto, ConfirmarGravaOsPadroesEDiretaDesligaAsContas)
{
    bool rateioLigado = true, despesaLigada = true, rateioDepois = false;
    naProximaModal<TcadCentrosCustoEditar>([&](TcadCentrosCustoEditar &e) {
        rateioLigado = e.cmbContaRateio->isEnabled();
        despesaLigada = e.cmbContaDespesa->isEnabled();
        e.rdgCustos->setItemIndex(1);
        rateioDepois = e.cmbContaRateio->isEnabled() && e.cmbContaDespesa->isEnabled();
        e.rdgCustos->setItemIndex(0);
        e.edtClassificacao->setValue("03");
        e.edtTitulo->setValue("LOJA");
        e.btnConfirmar->click();
        if (e.isVisible()) e.btnCancelar->click();
    });
    janela->btnNovo->click();
    EXPECT_FALSE(rateioLigado);
    EXPECT_FALSE(despesaLigada);
    EXPECT_TRUE(rateioDepois);
    EXPECT_EQ(centros("CD_CLASSIFICACAO = '03' AND TX_TITULO = 'LOJA' AND TP_SITUACAO = 'A' AND TP_CONTABILIZAR = 'S' "
                      "AND TP_CUSTO = 'S' AND TP_APROPRIACAO = 'D' AND ID_CENTROCUSTO = 11 AND ID_USUARIO = 7"),
              1);
}

TEST_F(CadCentrosCusto, CentroDoSistemaEditaTudoMenosOTituloENaoEApagado)
{
    ASSERT_TRUE(cc().locate("ID_CENTROCUSTO", 1));
    bool tituloSomenteLeitura = false;
    naProximaModal<TcadCentrosCustoEditar>([&](TcadCentrosCustoEditar &e) {
        tituloSomenteLeitura = e.edtTitulo->isReadOnly();
        e.edtCodigo->setValue("M1");
        e.btnConfirmar->click();
        if (e.isVisible()) e.btnCancelar->click();
    });
    janela->btnModificar->click();
    EXPECT_TRUE(tituloSomenteLeitura);
    EXPECT_EQ(centros("ID_CENTROCUSTO = 1 AND CD_CENTROCUSTO = 'M1'"), 1);

    ASSERT_TRUE(cc().locate("ID_CENTROCUSTO", 1));
    janela->btnApagar->click();
    EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8("Esta conta é de uso do sistema e não pode ser apagada.")});
    EXPECT_EQ(centros(), 2);
}

// A cost centre that a title, a split or a registry row names is refused
// through the error handler with the integrity message, then the list's own;
// once nothing names it, it goes.
TEST_F(CadCentrosCusto, CentroReferenciadoNaoEApagado)
{
    struct Caso { const char *tabela; const char *chave; };
    const Caso casos[] = {{"ORV_PAGAMENTOS", "ID_PAGAMENTO"}, {"ORV_RECEBIMENTOS_CUSTOS", "ID_CUSTO"},
                          {"ORV_CLIENTES", "ID_CLIENTE"}};
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_SITUACAO, TP_ACESSO, "
         "TP_CONTA) VALUES (3, '03', 'OBRA', 'A', 'N', 'A')");
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tabela);
        exec(QStringLiteral("INSERT INTO %1 (%2, ID_CENTROCUSTO) VALUES (7, 3)")
                 .arg(QLatin1String(k.tabela), QLatin1String(k.chave)));
        cc().refresh();
        ASSERT_TRUE(cc().locate("ID_CENTROCUSTO", 3));
        respostas.clear();
        respostas.answerYes();
        janela->btnApagar->click();
        EXPECT_EQ(respostas.texts(),
                  (QStringList{"Deseja apagar este registro?",
                               QString::fromUtf8("Houve uma violação de integridade no sistema. Não é possível "
                                                 "realizar esta operação."),
                               QString::fromUtf8("Este registro está sendo utilizado pelo sistema e não pode ser "
                                                 "apagado")}));
        EXPECT_EQ(centros("ID_CENTROCUSTO = 3"), 1);
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(k.tabela)));
    }
    ASSERT_TRUE(cc().locate("ID_CENTROCUSTO", 3));
    respostas.clear();
    respostas.answerYes();
    janela->btnApagar->click();
    EXPECT_EQ(respostas.texts(), QStringList{"Deseja apagar este registro?"});
    EXPECT_EQ(centros("ID_CENTROCUSTO = 3"), 0);
}

TEST_F(CadCentrosCusto, SelecoesEOTituloDaLinhaEOSqlDeVoltaAoFechar)
{
    EXPECT_EQ(cc().recordCount(), 1);
    janela->mnuSelecionarInativosClick();
    ASSERT_EQ(cc().recordCount(), 1);
    EXPECT_EQ(cc()["TX_TITULO"].asString(), "FILIAL");
    janela->close();
    EXPECT_EQ(cc().sql(), sqlAntes);
}

}

#include "frmVisualizarRelatorio.h"
#include "report/ReportPreview.h"
#include <QApplication>
#include <QTimer>

namespace {

TEST_F(CadCentrosCusto, RelacaoDosCentrosMostraOsListados)
{
    QString titulo;
    int paginas = -1;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *frm = qobject_cast<TfrmVisualizarRelatorio *>(QApplication::activeModalWidget());
        if (!frm || frm->isBusy() || frm->ppViewer->pageCount() == 0) return;
        titulo = frm->windowTitle();
        paginas = frm->ppViewer->pageCount();
        frm->close();
    });
    vigia.start(5);
    janela->mnuRelCentrosCustoClick();
    vigia.stop();
    EXPECT_EQ(titulo, QString::fromUtf8("Relação de Centros de Custo"));
    EXPECT_EQ(paginas, 1);
}

}
