// The supplier registry: confirmation and the chart row, the search page
// ("Exata", "Aproximada", title ordering), the selection page, the delete
// rule, the purchased products, the contacts' mail, the field checks, the
// postal-code lookup and the access codes.
#include "BuscaCep.h"
#include "FornecedoresTeste.h"
#include "mail/DesktopMail.h"
#include "registries/cadFornecedoresProdutos.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBRadioGroup.h"
#include "ui/IncrementalSearch.h"
#include "ui/StatusBar.h"

#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class CadFornecedoresTest : public FornecedoresTeste {};

TEST_F(CadFornecedoresTest, TheMainMenuOpensTheWindow)
{
    EXPECT_TRUE(Janelas::Existe(QStringLiteral("TcadFornecedores")));
    std::unique_ptr<QDialog> j(Janelas::Criar(QStringLiteral("TcadFornecedores"), nullptr));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Fornecedores"));
    EXPECT_EQ(modulos.orvanel->ContextoEdicao, QStringLiteral("C"));
    j->setAttribute(Qt::WA_DeleteOnClose, false);
    j->show();
    // every activation puts the chart context back
    modulos.orvanel->ContextoEdicao.clear();
    static_cast<TcadFornecedores *>(j.get())->Ativar();
    EXPECT_EQ(modulos.orvanel->ContextoEdicao, QStringLiteral("C"));
    j->close();
    EXPECT_TRUE(modulos.orvanel->ContextoEdicao.isEmpty());
}

TEST_F(CadFornecedoresTest, AnEmptyNameRefusesAndANamedSupplierPostsItsChartRow)
{
    abrirFornecedores();
    ASSERT_TRUE(forn->navPrincipal->click(NavButton::Insert));
    EXPECT_EQ(fornecedores().state(), DataSetState::Insert);
    EXPECT_TRUE(forn->PaginasHabilitadas());
    EXPECT_EQ(respostas.count(), 0);  // no document prompt
    EXPECT_FALSE(forn->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Não é possível cadastrar um fornecedor sem o NOME")});
    EXPECT_EQ(fornecedores().state(), DataSetState::Insert);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORNECEDORES").toInt(), 0);

    respostas.clear();
    definirF("TX_NOME", QStringLiteral("DISTRIBUIDORA ALFA"));
    ASSERT_TRUE(forn->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(respostas.count(), 0);  // no warning about blank address fields
    EXPECT_EQ(fornecedores().state(), DataSetState::Browse);
    EXPECT_FALSE(forn->PaginasHabilitadas());
    const QVariant id = campoF("ID_FORNECEDOR");
    const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?", {id});
    ASSERT_FALSE(conta.isNull());
    EXPECT_EQ(valor("SELECT TX_TITULO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toString(),
              QStringLiteral("DISTRIBUIDORA ALFA"));
    EXPECT_EQ(valor("SELECT CD_CLASSIFICACAO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toString(),
              QStringLiteral("2.1.01"));
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?", {id}).toString(),
              QStringLiteral("A"));
}

TEST_F(CadFornecedoresTest, DuplicateNamesWarnOnlyWhileInserting)
{
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, TX_FANTASIA, TP_SITUACAO) "
         "VALUES (1, 'COMERCIAL SÃO JOÃO LTDA', 'Casa do Parafuso', 'A')");
    abrirFornecedores();
    ASSERT_TRUE(forn->navPrincipal->click(NavButton::Insert));
    definirF("TX_NOME", QStringLiteral("comercial sao"));
    definirF("TX_FANTASIA", QStringLiteral("CASA DO"));
    forn->edtNomeExit();
    forn->edtFantasiaExit();
    EXPECT_EQ(respostas.texts(), (QStringList{QStringLiteral("Nome em DUPLICIDADE: COMERCIAL SÃO JOÃO LTDA"),
                                              QStringLiteral("Nome Fantasia em DUPLICIDADE: Casa do Parafuso")}));
    fornecedores().cancel();

    // modifying warns of nothing
    respostas.clear();
    ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), 1));
    ASSERT_TRUE(forn->navPrincipal->click(NavButton::Edit));
    forn->edtNomeExit();
    forn->edtFantasiaExit();
    EXPECT_EQ(respostas.count(), 0);
    fornecedores().cancel();
}

TEST_F(CadFornecedoresTest, ApproximateSearchFiltersByTheTypedTextAsWrittenAndExactClearsIt)
{
    inserir(1, QStringLiteral("Banana Ltda"));
    inserir(2, QStringLiteral("BANCO X"));
    inserir(3, QStringLiteral("Cabana"));
    inserir(4, QStringLiteral("Cem % Pecas"));
    abrirFornecedores();
    forn->pcClientes->setCurrentWidget(forn->TabSheet2);
    forn->rdgTipo->setItemIndex(1);
    forn->rdgTipoClick();

    struct Caso {
        QString digitado;
        QStringList lista;
    };
    const Caso casos[] = {
        {QStringLiteral("an"), {QStringLiteral("Banana Ltda"), QStringLiteral("Cabana")}},
        {QStringLiteral("BAN"), {QStringLiteral("BANCO X")}},
        // typed wildcards are plain characters
        {QStringLiteral("%"), {QStringLiteral("Cem % Pecas")}},
        {QStringLiteral("_"), {}},
        {QStringLiteral("a'n"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        forn->edtProcurar->clear();
        QTest::keyClicks(forn->edtProcurar, c.digitado);
        EXPECT_EQ(nomes(), c.lista);
    }

    forn->edtProcurar->clear();
    QTest::keyClicks(forn->edtProcurar, QStringLiteral("an"));
    forn->rdgTipo->setItemIndex(0);
    forn->rdgTipoClick();
    EXPECT_TRUE(forn->edtProcurar->text().isEmpty());
    EXPECT_EQ(nomes().size(), 4);
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(CadFornecedoresTest, SearchChoicesAndTitlesOrderTheListAndBoldTheOrderingTitle)
{
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, TX_FANTASIA, CD_FORNECEDOR, TP_SITUACAO) VALUES "
         "(1, 'ALFA', 'ZULU', '30', 'A')");
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, TX_FANTASIA, CD_FORNECEDOR, TP_SITUACAO) VALUES "
         "(2, 'BRAVO', 'MIKE', '10', 'A')");
    exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, TX_FANTASIA, CD_FORNECEDOR, TP_SITUACAO) VALUES "
         "(3, 'CHARLIE', 'ALFA', '20', 'A')");
    abrirFornecedores();
    auto titulo = [this](int coluna) {
        return forn->grdProcurar->model()->headerData(coluna, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE")}));
    EXPECT_TRUE(titulo(0));

    // "Código" orders by the code and searches it
    forn->rdgProcurar->setItemIndex(2);
    forn->rdgProcurarClick();
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("BRAVO"), QStringLiteral("CHARLIE"), QStringLiteral("ALFA")}));
    EXPECT_EQ(forn->edtProcurar->searchField(), QStringLiteral("CD_FORNECEDOR"));
    EXPECT_FALSE(titulo(0));

    // the trade-name title
    forn->grdProcurarTitleButtonClick(QStringLiteral("TX_FANTASIA"));
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("CHARLIE"), QStringLiteral("BRAVO"), QStringLiteral("ALFA")}));
    EXPECT_EQ(forn->edtProcurar->searchField(), QStringLiteral("TX_FANTASIA"));
    EXPECT_TRUE(titulo(1));
    EXPECT_FALSE(titulo(0));
    // a title that does not order the list changes nothing
    forn->grdProcurarTitleButtonClick(QStringLiteral("TX_CIDADE"));
    EXPECT_EQ(forn->Ordem(), QStringLiteral("TX_FANTASIA"));

    forn->grdProcurarTitleButtonClick(QStringLiteral("TX_NOME"));
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE")}));
    EXPECT_TRUE(titulo(0));
    EXPECT_FALSE(titulo(1));
}

TEST_F(CadFornecedoresTest, ListingsFilterTheOpenList)
{
    inserir(1, QStringLiteral("ATIVO UM"));
    inserir(2, QStringLiteral("INATIVO"), QStringLiteral("I"));
    inserir(3, QStringLiteral("ATIVO DOIS"));
    exec("UPDATE ORV_FORNECEDORES SET TX_EMAIL = 'a@b.com' WHERE ID_FORNECEDOR = 1");
    const QString sql = fornecedores().sql();
    abrirFornecedores();
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("ATIVO DOIS"), QStringLiteral("ATIVO UM")}));
    EXPECT_EQ(forn->stbStatus->panelText(5), QStringLiteral("Ativos"));
    forn->mnuSelecionarInativosClick();
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("INATIVO")});
    forn->mnuSelecionarTodosClick();
    EXPECT_EQ(nomes().size(), 3);
    EXPECT_EQ(forn->stbStatus->panelText(5), QStringLiteral("Todos"));
    forn->mnuSelecionarEmailClick();
    EXPECT_EQ(nomes().size(), 2);
    EXPECT_EQ(fornecedores().sql(), sql);  // no new statement for a listing
    fecharFornecedores();
    EXPECT_EQ(fornecedores().sql(), sql);
    EXPECT_FALSE(fornecedores().isFiltered());
}

TEST_F(CadFornecedoresTest, TheSelectionPageBindsItsFiltersAndComesBackWhenNothingMatches)
{
    inserir(1, QStringLiteral("PESSOA FISICA"), QStringLiteral("A"), QStringLiteral("529.982.247-25"));
    inserir(2, QStringLiteral("EMPRESA"), QStringLiteral("A"), {}, QStringLiteral("11.222.333/0001-81"),
            QStringLiteral("Parafusos e porcas"));
    inserir(3, QStringLiteral("SEM DOCUMENTO"));
    inserir(4, QStringLiteral("FISICA INATIVA"), QStringLiteral("I"), QStringLiteral("111.444.777-35"));
    inserir(5, QStringLiteral("D'AVILA 100%"), QStringLiteral("A"), QStringLiteral("390.533.447-05"));
    inserir(6, QStringLiteral("PECAS_RAPIDAS"));
    inserir(7, QStringLiteral("ESTRELA"));
    abrirFornecedores();
    forn->pcClientes->setCurrentWidget(forn->tabSelecionar);

    struct Caso {
        QString nome, produtos;
        int tipo;  // "Jurídica ", "Física ", "Sem Classif.", "Todos "
        QStringList lista;
    };
    const Caso casos[] = {
        {{}, {}, 1, {QStringLiteral("D'AVILA 100%"), QStringLiteral("PESSOA FISICA")}},
        {{}, {}, 0, {QStringLiteral("EMPRESA")}},
        {{}, {}, 2, {QStringLiteral("ESTRELA"), QStringLiteral("PECAS_RAPIDAS"), QStringLiteral("SEM DOCUMENTO")}},
        {{}, QStringLiteral("parafuso"), 3, {QStringLiteral("EMPRESA")}},
        // names are accent- and case-blind, typed quotes and wildcards are values
        {QStringLiteral("física"), {}, 3, {QStringLiteral("PESSOA FISICA")}},
        {QStringLiteral("d'avila"), {}, 3, {QStringLiteral("D'AVILA 100%")}},
        {QStringLiteral("0%"), {}, 3, {QStringLiteral("D'AVILA 100%")}},
        {QStringLiteral("s_r"), {}, 3, {QStringLiteral("PECAS_RAPIDAS")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString() + "/" + c.produtos.toStdString());
        respostas.clear();
        forn->edtSelNome->setText(c.nome);
        forn->edtSelProdutos->setText(c.produtos);
        forn->rdgSelTipo->setItemIndex(c.tipo);
        forn->btnSelecionarClick();
        EXPECT_EQ(respostas.count(), 0);
        EXPECT_EQ(nomes(), c.lista);
        EXPECT_EQ(forn->stbStatus->panelText(5), QStringLiteral("Selecionados"));
    }

    // nothing matches: the message, then every active supplier again
    respostas.clear();
    forn->edtSelNome->setText(QStringLiteral("NINGUEM"));
    forn->edtSelProdutos->clear();
    forn->rdgSelTipo->setItemIndex(3);
    forn->btnSelecionarClick();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("NÃO EXISTEM REGISTROS PARA ESTA SELEÇÃO")});
    EXPECT_EQ(nomes().size(), 6);
    EXPECT_EQ(forn->stbStatus->panelText(5), QStringLiteral("Ativos"));
    EXPECT_EQ(forn->cmbSelCentroCusto->currentIndex(), 0);

    // "Selecionar Ativos" after a selection
    forn->edtSelNome->setText(QStringLiteral("EMPRESA"));
    forn->btnSelecionarClick();
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("EMPRESA")});
    forn->btnSelecionarTodos->click();
    EXPECT_EQ(nomes().size(), 6);
    EXPECT_EQ(forn->stbStatus->panelText(5), QStringLiteral("Ativos"));
}

TEST_F(CadFornecedoresTest, MarksOfTheSelectionPage)
{
    inserir(1, QStringLiteral("UM"));
    inserir(2, QStringLiteral("DOIS"));
    abrirFornecedores();
    forn->SpeedButton28Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORNECEDORES WHERE TP_SELECIONADO = 'S'").toInt(), 2);
    ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), 2));
    forn->grdSelecionarDblClick();
    EXPECT_EQ(valor("SELECT TP_SELECIONADO FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = 2").toString(),
              QStringLiteral("N"));
    forn->grdSelecionarDblClick();
    EXPECT_EQ(valor("SELECT TP_SELECIONADO FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = 2").toString(),
              QStringLiteral("S"));
    forn->SpeedButton29Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORNECEDORES WHERE TP_SELECIONADO = 'N'").toInt(), 2);
}

class CadFornecedoresApagarTest : public CadFornecedoresTest {
protected:
    static constexpr const char *Filhos[] = {"ORV_FORNECEDORES_CONTATOS", "ORV_FORNECEDORES_COMERCIAIS",
                                             "ORV_FORNECEDORES_BANCOS", "CRM_FORNECEDORES_HISTORICO",
                                             "PLM_PRODUTOS_FORNECEDORES"};
    int filhos(int id)
    {
        int n = 0;
        for (const char *t : Filhos)
            n += valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_FORNECEDOR = ?").arg(QLatin1String(t)), {id})
                     .toInt();
        return n;
    }
    int comFilhos(const QString &nome)
    {
        const int id = cadastrarF(nome);
        const int chave = 9000 + id * 10;
        exec("INSERT INTO ORV_FORNECEDORES_CONTATOS (ID_CONTATO, ID_FORNECEDOR) VALUES (?, ?)", {chave + 1, id});
        exec("INSERT INTO ORV_FORNECEDORES_COMERCIAIS (ID_REFERENCIA, ID_FORNECEDOR) VALUES (?, ?)", {chave + 2, id});
        exec("INSERT INTO ORV_FORNECEDORES_BANCOS (ID_REFERENCIA, ID_FORNECEDOR) VALUES (?, ?)", {chave + 3, id});
        exec("INSERT INTO CRM_FORNECEDORES_HISTORICO (ID_HISTORICO, ID_FORNECEDOR, DT_HISTORICO) "
             "VALUES (?, ?, CURRENT_DATE)",
             {chave + 4, id});
        exec("INSERT INTO PLM_PRODUTOS_FORNECEDORES (ID_PRODUTO, ID_FORNECEDOR) VALUES (?, ?)", {chave + 5, id});
        return id;
    }
};

// A supplier that any other row points at, directly or through its chart
// row, is refused through the error handler with the integrity message.
TEST_F(CadFornecedoresApagarTest, AReferencedSupplierKeepsItsContactsAndProductLinks)
{
    struct Caso { const char *tabela; const char *chave; const char *coluna; bool pelaConta; };
    const Caso casos[] = {
        {"ORV_PAGAMENTOS", "ID_PAGAMENTO", "ID_CONTA_CREDITO", true},
        {"ORV_CONTRATOS_FORNECEDORES", "ID_CONTRATO", "ID_FORNECEDOR", false},
        {"PLM_COMPRAS", "ID_COMPRA", "ID_FORNECEDOR", false},
        {"PLM_ORDENSCOMPRA", "ID_ORDEMCOMPRA", "ID_FORNECEDOR", false},
    };
    abrirFornecedores();
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tabela);
        const int id = comFilhos(QStringLiteral("CREDOR %1").arg(++n));
        const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?", {id});
        exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                 .arg(QLatin1String(k.tabela), QLatin1String(k.chave), QLatin1String(k.coluna)),
             {n, k.pelaConta ? conta : QVariant(id)});
        ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), id));
        respostas.clear();
        respostas.answerYes();
        forn->navPrincipal->click(NavButton::Delete);
        EXPECT_EQ(respostas.texts(),
                  (QStringList{QStringLiteral("Todos dados desse FORNECEDOR serão apagados. Confirma?"),
                               QStringLiteral("Houve uma violação de integridade no sistema. Não é possível realizar "
                                              "esta operação.")}));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?", {id}).toInt(), 1);
        EXPECT_EQ(filhos(id), 5);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toInt(), 1);
    }
}

TEST_F(CadFornecedoresApagarTest, AnUnreferencedSupplierGoesWithItsChildrenAndChartRow)
{
    abrirFornecedores();
    const int outro = comFilhos(QStringLiteral("OUTRO"));
    const int id = comFilhos(QStringLiteral("SEM VINCULOS"));
    const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?", {id});
    ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), id));

    respostas.answerNo();
    forn->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(filhos(id), 5);

    respostas.clear();
    respostas.answerYes();
    forn->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(respostas.count(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?", {id}).toInt(), 0);
    EXPECT_EQ(filhos(id), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toInt(), 0);
    EXPECT_EQ(filhos(outro), 5);
}

TEST_F(CadFornecedoresApagarTest, ARefusalByTheDatabaseLeavesNothingHalfDeleted)
{
    abrirFornecedores();
    const int id = comFilhos(QStringLiteral("PROTEGIDO"));
    exec("CREATE EXCEPTION E_PROTEGIDO 'protegido'");
    exec("CREATE TRIGGER TR_PROTEGIDO FOR ORV_FORNECEDORES BEFORE DELETE AS BEGIN "
         "IF (OLD.TX_NOME = 'PROTEGIDO') THEN EXCEPTION E_PROTEGIDO; END");
    ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), id));
    RecordingErrorHandler erros;
    sistema->IBODatabase().setErrorHandler(&erros);
    respostas.answerYes();
    forn->navPrincipal->click(NavButton::Delete);
    sistema->IBODatabase().setErrorHandler(nullptr);
    EXPECT_FALSE(erros.errors.empty());
    // the error handler reports it; the window adds nothing of its own
    EXPECT_EQ(respostas.count(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORNECEDORES WHERE ID_FORNECEDOR = ?", {id}).toInt(), 1);
    EXPECT_EQ(filhos(id), 5);
    EXPECT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), id));
}

TEST_F(CadFornecedoresTest, PurchasedProductsListTheLatestItemOfEachProductForItsSupplier)
{
    inserir(1, QStringLiteral("PRIMEIRO"));
    inserir(2, QStringLiteral("SEGUNDO"));
    exec("INSERT INTO PLM_PRODUTOS (ID_PRODUTO, CD_PRODUTO, TX_DESCRICAO) VALUES (10, 'P10', 'PARAFUSO')");
    exec("INSERT INTO PLM_PRODUTOS (ID_PRODUTO, CD_PRODUTO, TX_DESCRICAO) VALUES (20, 'P20', 'PORCA')");
    exec("INSERT INTO PLM_COMPRAS (ID_COMPRA, ID_FORNECEDOR, DT_COMPRA) VALUES (100, 1, '2026-01-10')");
    exec("INSERT INTO PLM_COMPRAS (ID_COMPRA, ID_FORNECEDOR, DT_COMPRA) VALUES (200, 2, '2026-02-10')");
    // the screw bought from the first, then from the second; the nut from the first only
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA, ID_PRODUTO, NR_QUANTIDADE, TX_UNIDADE, VL_UNITARIO) "
         "VALUES (1, 100, 10, 100, 'UN', 0.5)");
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA, ID_PRODUTO, NR_QUANTIDADE, TX_UNIDADE, VL_UNITARIO) "
         "VALUES (2, 100, 20, 30, 'UN', 0.2)");
    exec("INSERT INTO PLM_COMPRAS_PRODUTOS (ID_ITEM, ID_COMPRA, ID_PRODUTO, NR_QUANTIDADE, TX_UNIDADE, VL_UNITARIO) "
         "VALUES (3, 200, 10, 5, 'CX', 3.5)");
    abrirFornecedores();

    struct Caso {
        int fornecedor;
        QStringList produtos;
    };
    for (const Caso &c : {Caso{2, {QStringLiteral("PARAFUSO|5|CX|3.5|2026-02-10")}},
                          Caso{1, {QStringLiteral("PORCA|30|UN|0.2|2026-01-10")}}}) {
        SCOPED_TRACE(c.fornecedor);
        ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), c.fornecedor));
        TcadFornecedoresProdutos j(campoF("ID_FORNECEDOR"));
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Produtos Comprados"));
        j.setAttribute(Qt::WA_DeleteOnClose, false);
        j.show();
        DataSet &q = j.qryProdutos();
        ASSERT_TRUE(q.isActive());
        QStringList lidos;
        for (q.first(); !q.eof(); q.next())
            lidos << QStringList{q.fieldByName(QStringLiteral("TX_DESCRICAO")).asString(),
                                 QString::number(q.fieldByName(QStringLiteral("NR_QUANTIDADE")).asFloat()),
                                 q.fieldByName(QStringLiteral("TX_UNIDADE")).asString(),
                                 QString::number(q.fieldByName(QStringLiteral("VL_UNITARIO")).asFloat()),
                                 q.fieldByName(QStringLiteral("DT_COMPRA")).asDateTime().date().toString(Qt::ISODate)}
                         .join(u'|');
        EXPECT_EQ(lidos, c.produtos);
        j.close();
        EXPECT_FALSE(q.isActive());
    }
}

TEST_F(CadFornecedoresTest, TheContactsMailOpensAMessageInTheDesktopMailProgram)
{
    QTemporaryDir pastaCorreio;
    const QString script = pastaCorreio.filePath(QStringLiteral("mail.sh"));
    const QString saida = pastaCorreio.filePath(QStringLiteral("args"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n").arg(saida).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    DesktopMail::setProgramForTests(script);

    inserir(1, QStringLiteral("FORNECEDOR COM CONTATO"));
    exec("INSERT INTO ORV_FORNECEDORES_CONTATOS (ID_CONTATO, ID_FORNECEDOR, TX_NOME, TX_EMAIL) "
         "VALUES (900, 1, 'ANA', 'ana@exemplo.com.br')");
    abrirFornecedores();
    ASSERT_TRUE(fornecedores().locate(QStringLiteral("ID_FORNECEDOR"), 1));
    forn->SpeedButton1Click();
    DesktopMail::setProgramForTests({});

    QFile lido(saida);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QStringList argumentos = QString::fromUtf8(lido.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(argumentos.contains(QStringLiteral("ana@exemplo.com.br")));
    const int assunto = argumentos.indexOf(QStringLiteral("--subject"));
    ASSERT_GE(assunto, 0);
    EXPECT_TRUE(argumentos.value(assunto + 1).contains(QStringLiteral("FORNECEDOR COM CONTATO")));
    EXPECT_TRUE(argumentos.join(u'\n').contains(QStringLiteral("Prezado(a) ANA,")));
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(CadFornecedoresTest, FieldChecksOnLeavingPutTheFocusBack)
{
    abrirFornecedores();
    forn->activateWindow();
    ASSERT_TRUE(forn->navPrincipal->click(NavButton::Insert));
    definirF("TX_NOME", QStringLiteral("CHECAGENS"));
    definirF("TP_FORNECEDOR", QStringLiteral("J"));
    definirF("TX_ESTADO", QStringLiteral("SP"));
    QCoreApplication::processEvents();
    struct Caso {
        const char *coluna;
        QString valor;
        void (TcadFornecedores::*saida)();
        QString mensagem;
    };
    const Caso casos[] = {
        {"TX_CNPJ", QStringLiteral("11.222.333/0001-80"), &TcadFornecedores::edtCnpjcpfExit,
         QStringLiteral("CNPJ Inválido")},
        {"TX_CNPJ", QStringLiteral("11.222.333/0001-81"), &TcadFornecedores::edtCnpjcpfExit, {}},
        {"TX_IE", QStringLiteral("110.042.490.115"), &TcadFornecedores::edtCiIeExit,
         QStringLiteral("Inscrição Estadual Inválida")},
        {"TX_IE", QStringLiteral("110.042.490.114"), &TcadFornecedores::edtCiIeExit, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        respostas.clear();
        definirF(c.coluna, c.valor);
        forn->edtNome->setFocus();
        (forn.data()->*c.saida)();
        EXPECT_EQ(respostas.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        if (c.mensagem.isEmpty()) continue;
        QWidget *esperado = qstrcmp(c.coluna, "TX_IE") == 0 ? static_cast<QWidget *>(forn->edtCiIe)
                                                             : static_cast<QWidget *>(forn->edtCnpjcpf);
        EXPECT_EQ(forn->focusWidget(), esperado);
    }
    fornecedores().cancel();
}

TEST_F(CadFornecedoresTest, APostalCodeLookupWhileBrowsingModifiesTheSupplier)
{
    cep.respostas[QStringLiteral("/ws/01001000/json/")] = {200, QByteArray(R"({"cep": "01001-000",
        "logradouro": "Praça da Sé", "complemento": "lado ímpar", "bairro": "Sé", "localidade": "São Paulo",
        "uf": "SP", "ibge": "3550308"})")};
    inserir(1, QStringLiteral("DO CENTRO"));
    abrirFornecedores();
    auto buscar = [this](const QString &texto) {
        QSignalSpy pronto(forn->buscaCep(), &BuscaCep::BuscaEfetuada);
        respostas.answerText(texto);
        forn->BuscarCEP1Click();
        if (forn->buscaCep()->Buscando()) {
            ASSERT_TRUE(pronto.wait(10000));
        }
        QCoreApplication::processEvents();
    };
    buscar(QStringLiteral("0100100"));
    EXPECT_EQ(respostas.last().text, QStringLiteral("CEP inválido"));
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    EXPECT_EQ(fornecedores().state(), DataSetState::Browse);

    // an answer for another code than the one asked fills nothing
    cep.respostas[QStringLiteral("/ws/29000000/json/")] = cep.respostas[QStringLiteral("/ws/01001000/json/")];
    const QVariant cepAntes = campoF("TX_CEP"), enderecoAntes = campoF("TX_ENDERECO");
    respostas.clear();
    buscar(QStringLiteral("29000-000"));
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    EXPECT_EQ(respostas.last().text, QStringLiteral("Não foi possível consultar o CEP: o serviço de CEP respondeu com o "
                                                    "CEP 01001-000 para o CEP 29000-000 pedido; a resposta foi recusada "
                                                    "e nada foi alterado"));
    EXPECT_EQ(fornecedores().state(), DataSetState::Browse);
    EXPECT_EQ(campoF("TX_CEP"), cepAntes);
    EXPECT_EQ(campoF("TX_ENDERECO"), enderecoAntes);

    respostas.clear();
    buscar(QStringLiteral("01001000"));
    EXPECT_EQ(respostas.count(), 1);
    EXPECT_EQ(fornecedores().state(), DataSetState::Edit);
    EXPECT_TRUE(forn->PaginasHabilitadas());
    EXPECT_EQ(campoF("TX_CEP").toString(), QStringLiteral("01001-000"));
    EXPECT_EQ(campoF("TX_ENDERECO").toString(), QStringLiteral("Praça da Sé"));
    EXPECT_EQ(campoF("TX_BAIRRO").toString(), QStringLiteral("Sé"));
    EXPECT_EQ(campoF("TX_CIDADE").toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(campoF("TX_ESTADO").toString(), QStringLiteral("SP"));
    fornecedores().cancel();
}

TEST_F(CadFornecedoresTest, AccessCodesByModuleAndTheHistoryPage)
{
    const int grupo = valor("SELECT MIN(ID_GRUPO) FROM SIS_GRUPOS").toInt();
    // the work-orders edition asks "06.02.01.02" for Modificar
    exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (901, '06.02.01.02')");
    exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (902, '07.01.01.03')");
    exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (?, 901, 'N')", {grupo});
    exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (?, 902, 'N')", {grupo});
    sistema->IdGrupo = grupo;
    for (DataSet *d : {&sistema->tblGrupos, &sistema->tblAcessos}) d->close();
    struct Caso {
        const char *modulo;
        bool historico, modificar, apagar;
    };
    for (const Caso c : {Caso{"VISTANE", false, false, true}, Caso{"GRENDALO", false, true, false},
                         Caso{"MIRELDA", true, true, true}}) {
        SCOPED_TRACE(c.modulo);
        sistema->Modulo = QLatin1String(c.modulo);
        TcadFornecedores &j = abrirFornecedores();
        EXPECT_EQ(j.pcClientes->isTabVisible(j.pcClientes->indexOf(j.tabHistorico)), c.historico);
        EXPECT_EQ(j.btnModificar->isVisibleTo(&j), c.modificar);
        EXPECT_EQ(j.btnApagar->isVisibleTo(&j), c.apagar);
        EXPECT_EQ(j.pcClientes->currentIndex(), 0);
        EXPECT_FALSE(j.TabSheet1->isEnabled());
        fecharFornecedores();
    }
}
