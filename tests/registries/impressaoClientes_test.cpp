#include "support/Modais.h"
#include "SelecaoClientesTeste.h"
#include "registries/FerramentasClientes.h"
#include "registries/cadClientesRegistro.h"
#include "frmVisualizarRelatorio.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"

#include <QApplication>
#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "support/Textos.h"

// The reports rendered as the preview would, kept for the test, and as PDF.
class ImpressaoClientesTeste : public SelecaoClientesTeste {
protected:
    void SetUp() override
    {
        SelecaoClientesTeste::SetUp();
        if (HasFatalFailure()) return;
        FerramentasClientes::DefinirExibicao([this](Report &r, const QList<DataPipeline *> &pipelines) {
            ReportEngine e;
            for (DataPipeline *p : pipelines) e.addPipeline(p);
            paginas = e.generate(r);
            erros = e.errors();
            nome = r.name;
        });
    }
    void TearDown() override
    {
        FerramentasClientes::DefinirExibicao({});
        SelecaoClientesTeste::TearDown();
    }
    void marcar(std::initializer_list<int> ids)
    {
        for (int id : ids) exec(QStringLiteral("UPDATE ORV_CLIENTES SET TP_SELECIONADO = 'S' WHERE ID_CLIENTE = ?"), {id});
    }
    // The text of the PDF's first page.
    QString pdf(int *paginasPdf)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("r.pdf"));
        EXPECT_TRUE(ReportRenderer::writePdf(paginas, arquivo));
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {arquivo});
        EXPECT_TRUE(p.waitForFinished(120000)) << p.program().toStdString() << " did not finish";
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        *paginasPdf = m.hasMatch() ? m.captured(1).toInt() : -1;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), arquivo, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(120000)) << p.program().toStdString() << " did not finish";
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    GeneratedReport paginas;
    QStringList erros;
    QString nome;
    QTemporaryDir pasta;
};

TEST_F(ImpressaoClientesTeste, LabelsFromPositionThreeStartWithTwoBlankLabels)
{
    TcadClientes &j = abrir();
    marcar({2, 6});
    respostas.answerText(QStringLiteral("3"));
    j.mnuImpEtiquetasNome->trigger();
    EXPECT_EQ(respostas.requests().front().text, U("Posição de Impressão"));
    EXPECT_EQ(nome, QStringLiteral("Etiquetas de Clientes"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(paginas.pageCount(), 1);
    const QStringList t = paginas.pageTexts(0);
    // the first line of labels: two blank, then Bruno; the second line: Fabiana
    ASSERT_FALSE(t.isEmpty());
    EXPECT_EQ(t.first(), U("BRUNO SÃO PEDRO"));
    // Bruno's name stands in the third column of the first line, Fabiana's in the first of the second
    auto onde = [&](const QString &texto) {
        for (const Primitive &p : paginas.pages[0].items)
            if (p.kind == Primitive::Text && p.text == texto) return p.rect.topLeft();
        return QPointF(-1, -1);
    };
    const QPointF bruno = onde(U("BRUNO SÃO PEDRO")), fabiana = onde(QStringLiteral("FABIANA ROCHA"));
    EXPECT_GT(bruno.x(), 2 * 69.6);
    EXPECT_LT(fabiana.x(), 69.6);
    EXPECT_NEAR(fabiana.y() - bruno.y(), 25.4, 0.01);
    EXPECT_TRUE(t.contains(QStringLiteral("RUA DAS FLORES, 10 SALA 2")));
    EXPECT_TRUE(t.contains(QStringLiteral("FABIANA ROCHA")));
    EXPECT_FALSE(t.contains(U("ANA D'ÁVILA")));
    EXPECT_FALSE(clientes().isFiltered());
    EXPECT_EQ(clientes().recordCount(), 4);   // the active clients, unfiltered again

    int n = 0;
    const QString texto = pdf(&n);
    if (n < 0) GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(texto.contains(U("BRUNO SÃO PEDRO")));
}

TEST_F(ImpressaoClientesTeste, LabelsByContactsOnlyForPrintableContacts)
{
    exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_SETOR, TP_IMPRESSAO) "
                        "VALUES (1, 2, 'MARTA', 'COMPRAS', 'S')"));
    exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_SETOR, TP_IMPRESSAO) "
                        "VALUES (2, 2, 'JOSE', 'FINANCEIRO', 'N')"));
    exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_SETOR, TP_IMPRESSAO) "
                        "VALUES (3, 6, 'PAULO', 'DIRETORIA', NULL)"));
    TcadClientes &j = abrir();
    marcar({2, 6});
    respostas.answerText(QStringLiteral("1"));
    j.mnuImpEtiquetasContatos->trigger();
    ASSERT_EQ(paginas.pageCount(), 1);
    const QStringList t = paginas.pageTexts(0);
    EXPECT_TRUE(t.contains(QStringLiteral("MARTA - COMPRAS")));
    EXPECT_FALSE(t.join(u'|').contains(QStringLiteral("JOSE")));
    EXPECT_FALSE(t.join(u'|').contains(QStringLiteral("PAULO")));
    EXPECT_FALSE(t.contains(QStringLiteral("FABIANA ROCHA")));   // no printable contact, no label
    EXPECT_EQ(t.count(U("BRUNO SÃO PEDRO")), 1);
}

TEST_F(ImpressaoClientesTeste, AnUnreadablePositionStopsBeforeAnythingAndLeavesTheListUnfiltered)
{
    TcadClientes &j = abrir();
    marcar({2});
    const struct {
        const char *posicao, *mensagem;
    } casos[] = {{"abc", "Posição de Impressão: 'abc' não é um valor válido."},
                 {"0", "Posição de Impressão: O valor deve ser no mínimo 1."},
                 {"1,5", "Posição de Impressão: O valor deve ser um número inteiro."}};
    for (const auto &[posicao, mensagem] : casos) {
        respostas.answerText(QString::fromLatin1(posicao));
        j.mnuImpEtiquetasNome->trigger();
        EXPECT_EQ(respostas.last().text, U(mensagem));
        EXPECT_EQ(paginas.pageCount(), 0);
        EXPECT_FALSE(clientes().isFiltered());
        EXPECT_EQ(clientes().recordCount(), 4);
    }
}

TEST_F(ImpressaoClientesTeste, ClientListRendersWithItsColumnsAndPages)
{
    TcadClientes &j = abrir();
    j.mnuImpressaoRelacaoClientes->trigger();
    EXPECT_EQ(nome, U("Relação de Clientes"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(paginas.pageCount(), 1);
    const QStringList t = paginas.pageTexts(0);
    for (const char *c : {"Relação de Clientes", "Código", "Nome", "Endereço", "Bairro", "Cidade", "Estado", "Telefone",
                          "E-Mail", "Contato", "Página 1 de 1", "ANA D'ÁVILA", "FABIANA ROCHA"})
        EXPECT_TRUE(t.contains(U(c))) << c;
    EXPECT_FALSE(t.contains(U("CARLA SOUZA")));   // inactive: not listed

    int n = 0;
    const QString texto = pdf(&n);
    if (n < 0) GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(texto.contains(U("Relação de Clientes")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EDUARDO LIMA")));
}

class FichasClientesTeste : public ImpressaoClientesTeste {
protected:
    void prepararBanco() override
    {
        ImpressaoClientesTeste::prepararBanco();
        exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA) VALUES (500, 'ANA', 'A')"));
        exec(QStringLiteral("UPDATE ORV_CLIENTES SET ID_PLANOCONTA = 500 WHERE ID_CLIENTE = 1"));
        exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_SETOR) "
                            "VALUES (1, 1, 'MARTA', 'COMPRAS')"));
        exec(QStringLiteral("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, DT_HISTORICO, HR_HISTORICO, "
                            "TL_OBSERVACOES, TP_SELECIONADO) VALUES (1, 1, '2026-02-03', '14:25', 'visita impressa', 'S')"));
        exec(QStringLiteral("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, DT_HISTORICO, HR_HISTORICO, "
                            "TL_OBSERVACOES, TP_SELECIONADO) VALUES (2, 1, '2026-02-04', '09:00', 'nota interna', 'N')"));
        exec(QStringLiteral("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO, TP_RECEBIMENTO, CD_DEBITO, "
                            "DT_EMISSAO, VL_DOCUMENTO, DT_VENCIMENTO, DT_RECEBIMENTO, TX_DESCRICAO) VALUES "
                            "(1, 500, 'R', 'NF-77', '2026-01-05', 1234.5, '2026-02-10', '2026-02-15', 'MENSALIDADE')"));
        exec(QStringLiteral("INSERT INTO PLM_CLIENTES_MOVIMENTO (ID_ITEM, ID_CLIENTE, DT_VENDA, VL_VENDA, TX_VENDEDOR) "
                            "VALUES (3, 1, '2026-04-02', 88.9, 'RITA')"));
    }
    void primeiroCliente()
    {
        ASSERT_TRUE(clientes().locate(QStringLiteral("ID_CLIENTE"), 1));
    }
};

TEST_F(FichasClientesTeste, RegistrationFormPrintsOnlyTheMarkedHistoryAndDropsTheFilter)
{
    TcadClientes &j = abrir();
    primeiroCliente();
    j.mnuImpressaoFormularioCliente->trigger();
    EXPECT_EQ(nome, QStringLiteral("Ficha Cadastral de Cliente"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    const QString t = paginas.textForm();
    EXPECT_TRUE(t.contains(U("ANA D'ÁVILA")));
    EXPECT_TRUE(t.contains(QStringLiteral("MARTA")));
    EXPECT_TRUE(t.contains(QStringLiteral("visita impressa")));
    EXPECT_FALSE(t.contains(QStringLiteral("nota interna")));
    EXPECT_FALSE(modulos.mirelda->tblClientesHistorico.isFiltered());
    EXPECT_EQ(campo("ID_CLIENTE").toInt(), 1);
}

TEST_F(FichasClientesTeste, ClientAndFinancialForms)
{
    TcadClientes &j = abrir();
    primeiroCliente();
    j.FichadeCliente1->trigger();
    EXPECT_EQ(nome, QStringLiteral("Ficha de Cliente"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    QString t = paginas.textForm();
    EXPECT_TRUE(t.contains(QStringLiteral("nota interna")));   // every history row
    EXPECT_TRUE(t.contains(QStringLiteral("RITA")));            // the retail movement
    EXPECT_TRUE(t.contains(QStringLiteral("88,90")));

    j.FichaFinanceira1->trigger();
    EXPECT_EQ(nome, QStringLiteral("Ficha Financeira de Cliente"));
    t = paginas.textForm();
    EXPECT_TRUE(t.contains(QStringLiteral("NF-77\n05/01/2026\n1.234,50\n10/02/2026\n15/02/2026\n5\nMENSALIDADE")))
        << t.toStdString();
}

TEST_F(ImpressaoClientesTeste, InTheClientRelationsEditionTheLabelsAskForTheHistoryOfTheLabelledClients)
{
    sistema->Modulo = QStringLiteral("MIRELDA");
    TcadClientes &j = abrir();
    marcar({1, 6});
    respostas.answerText(QStringLiteral("1"));
    int vistos = -1;
    Modais::quandoAbrir<TcadClientesRegistro>([&](TcadClientesRegistro &r) {
        vistos = clientes().recordCount();   // the list holds the labelled clients only
        r.edtData->setDate(QDate(2026, 6, 1));
        r.btnRegistrar->click();
    });
    j.mnuImpEtiquetasNome->trigger();
    EXPECT_EQ(vistos, 2);
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT LIST(ID_CLIENTE, ',') FROM (SELECT ID_CLIENTE FROM "
                                                    "CRM_CLIENTES_HISTORICO WHERE DT_HISTORICO = '2026-06-01' "
                                                    "ORDER BY ID_CLIENTE)")).toString(),
              QStringLiteral("1,6"));
    EXPECT_FALSE(clientes().isFiltered());
}

TEST_F(ImpressaoClientesTeste, TheBuiltInLayoutIsKeptOnFirstUse)
{
    FerramentasClientes::DefinirExibicao({});
    TcadClientes &j = abrir();
    // the preview is closed once it is on the screen and has read (or kept)
    // its layout, however long that takes
    QTimer vigia;
    bool vista = false;
    QObject::connect(&vigia, &QTimer::timeout, &vigia, [&] {
        auto *previa = qobject_cast<TfrmVisualizarRelatorio *>(QApplication::activeModalWidget());
        if (!previa || previa->resultadoLayout() == LayoutsRelatorio::Resultado::Ausente) return;
        vista = true;
        vigia.stop();
        previa->close();
    });
    vigia.start(5);
    j.mnuImpressaoRelacaoClientes->trigger();
    EXPECT_TRUE(vista);
    // nothing went wrong behind the preview's back
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_RELATORIOS WHERE TX_RELATORIO = ?"),
                                     {U("Relação de Clientes")}).toInt(), 1);
}
