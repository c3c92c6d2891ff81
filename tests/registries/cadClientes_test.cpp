// The client registry: a new client from its document, the confirmation
// checks, duplicate names, the delete rule, the pages by module code, the
// listings, the letter buttons and the credit summary.
#include "ClientesTeste.h"
#include "FuncoesGerais.h"
#include "ui/DBComboBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBRadioGroup.h"
#include "ui/IncrementalSearch.h"
#include "ui/StatusBar.h"
#include "mail/DesktopMail.h"
#include <QFile>
#include <QColor>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QApplication>
#include <QTest>
#include <functional>

namespace {
const QString CnpjValido = QStringLiteral("11222333000181");
const QString CpfValido = QStringLiteral("52998224725");
}

class CadClientesTest : public ClientesTeste {};

TEST_F(CadClientesTest, TheMainMenuOpensTheWindow)
{
    EXPECT_TRUE(Janelas::Existe(QStringLiteral("TcadClientes")));
    std::unique_ptr<QDialog> j(Janelas::Criar(QStringLiteral("TcadClientes"), nullptr));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Clientes"));
    EXPECT_EQ(modulos.orvanel->ContextoEdicao, QStringLiteral("C"));
    j->setAttribute(Qt::WA_DeleteOnClose, false);
    j->show();
    j->close();
    EXPECT_TRUE(modulos.orvanel->ContextoEdicao.isEmpty());
}

TEST_F(CadClientesTest, NewClientFromItsDocument)
{
    abrir();
    struct Caso {
        QString resposta;
        QString mensagem;      // empty: a client row is appended
        const char *coluna;
        QString documento;
        QString tipo;
    };
    const Caso casos[] = {
        {QStringLiteral("12345"), QStringLiteral("Documento inválido. Digite sem pontos e traços."), nullptr, {}, {}},
        {QStringLiteral("11222333000182"), QStringLiteral("CNPJ Inválido"), nullptr, {}, {}},
        {QStringLiteral("52998224724"), QStringLiteral("CPF Inválido"), nullptr, {}, {}},
        {CnpjValido, {}, "TX_CNPJ", QStringLiteral("11.222.333/0001-81"), QStringLiteral("J")},
        {CpfValido, {}, "TX_CPF", QStringLiteral("529.982.247-25"), QStringLiteral("F")},
        // the alphanumeric CNPJ
        {QStringLiteral("12abc34501de35"), {}, "TX_CNPJ", QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("J")},
        // typed with its punctuation: read by its digits, named by their count
        {QStringLiteral("529.982.247-25"), {}, "TX_CPF", QStringLiteral("529.982.247-25"), QStringLiteral("F")},
        {QStringLiteral(" 529 982 247 25 "), {}, "TX_CPF", QStringLiteral("529.982.247-25"), QStringLiteral("F")},
        {QStringLiteral("11.222.333/0001-81"), {}, "TX_CNPJ", QStringLiteral("11.222.333/0001-81"), QStringLiteral("J")},
        {QStringLiteral("12.abc.345/01de-35"), {}, "TX_CNPJ", QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("J")},
        {QStringLiteral("529.982.247-24"), QStringLiteral("CPF Inválido"), nullptr, {}, {}},
        {QStringLiteral("11.222.333/0001-82"), QStringLiteral("CNPJ Inválido"), nullptr, {}, {}},
        {QStringLiteral("529.982.247-2"), QStringLiteral("Documento inválido. Digite sem pontos e traços."), nullptr, {}, {}},
        {QString(), {}, nullptr, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.resposta.toStdString());
        respostas.clear();
        adicionar(c.resposta);
        ASSERT_GE(respostas.count(), 1);
        EXPECT_EQ(respostas.requests().front().title, QStringLiteral("Novo Cliente"));
        EXPECT_EQ(respostas.requests().front().text, QStringLiteral("Digite sem pontos e traços o CNPJ ou CPF"));
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(respostas.last().text, c.mensagem);
            EXPECT_EQ(clientes().state(), DataSetState::Browse);
            EXPECT_FALSE(janela->PaginasHabilitadas());
            continue;
        }
        EXPECT_EQ(respostas.count(), 1);
        ASSERT_EQ(clientes().state(), DataSetState::Insert);
        EXPECT_TRUE(janela->PaginasHabilitadas());
        if (c.coluna) {
            EXPECT_EQ(campo(c.coluna).toString(), c.documento);
            EXPECT_EQ(campo("TP_CLIENTE").toString(), c.tipo);
        } else {
            EXPECT_TRUE(campo("TX_CNPJ").isNull());
            EXPECT_TRUE(campo("TX_CPF").isNull());
        }
        clientes().cancel();
    }
}

TEST_F(CadClientesTest, TheSameDocumentAgainAfterPostingIsRefused)
{
    abrir();
    cadastrar(QStringLiteral("PRIMEIRA LTDA"), CnpjValido);
    const int antes = valor("SELECT COUNT(*) FROM ORV_CLIENTES").toInt();
    adicionar(CnpjValido);
    EXPECT_EQ(respostas.last().text, QStringLiteral("Este cliente já está cadastrado"));
    EXPECT_EQ(clientes().state(), DataSetState::Browse);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), antes);
}

TEST_F(CadClientesTest, ConfirmWithoutANameRefuses)
{
    abrir();
    adicionar(QString());
    respostas.clear();
    EXPECT_FALSE(janela->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Não é possível cadastrar um cliente sem o NOME")});
    EXPECT_EQ(clientes().state(), DataSetState::Insert);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), 0);
}

TEST_F(CadClientesTest, ConfirmWithAnEmptyPostalCodeWarnsOnceAndPostsTheClientWithItsChartRow)
{
    abrir();
    adicionar(CpfValido);
    definir("TX_NOME", QStringLiteral("MARIA DA SILVA"));
    definir("TX_ENDERECO", QStringLiteral("RUA DAS FLORES"));
    definir("NR_NUMERO", QStringLiteral("12"));
    definir("TX_BAIRRO", QStringLiteral("CENTRO"));
    definir("TX_CIDADE", QStringLiteral("CAMPINAS"));
    definir("TX_ESTADO", QStringLiteral("SP"));
    respostas.clear();
    ASSERT_TRUE(janela->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("ATENÇÃO: existem campos principais em branco, clique OK para prosseguir.")});
    EXPECT_EQ(clientes().state(), DataSetState::Browse);
    EXPECT_FALSE(janela->PaginasHabilitadas());

    const QVariant id = campo("ID_CLIENTE");
    const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id});
    ASSERT_FALSE(conta.isNull());
    EXPECT_EQ(valor("SELECT TX_TITULO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toString(),
              QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(valor("SELECT CD_CLASSIFICACAO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toString(),
              QStringLiteral("1.1.03"));
    EXPECT_EQ(valor("SELECT TX_COB_ENDERECO || '|' || NR_COB_NUMERO || '|' || TX_ENT_CIDADE || '|' || TX_ENT_ESTADO "
                    "FROM ORV_CLIENTES WHERE ID_CLIENTE = ?",
                    {id})
                  .toString(),
              QStringLiteral("RUA DAS FLORES|12|CAMPINAS|SP"));
    EXPECT_EQ(valor("SELECT TX_CPF FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).toString(),
              QStringLiteral("529.982.247-25"));
}

TEST_F(CadClientesTest, DuplicateNamesWarnOnlyWhileInsertingAndMatchAccentBlind)
{
    abrir();
    cadastrar(QStringLiteral("D'ÁVILA COMÉRCIO"));
    cadastrar(QStringLiteral("100% NATURAL"));

    adicionar(QString());
    definir("TX_NOME", QStringLiteral("d'avila"));
    respostas.clear();
    janela->edtNomeExit();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Nome em DUPLICIDADE: D'ÁVILA COMÉRCIO")});

    // what the user types is a value: % matches only itself
    respostas.clear();
    definir("TX_NOME", QStringLiteral("%"));
    janela->edtNomeExit();
    EXPECT_EQ(respostas.count(), 0);
    definir("TX_NOME", QStringLiteral("100%"));
    janela->edtNomeExit();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Nome em DUPLICIDADE: 100% NATURAL")});

    respostas.clear();
    definir("TX_FANTASIA", QStringLiteral("NADA PARECIDO"));
    janela->edtFantasiaExit();
    EXPECT_EQ(respostas.count(), 0);
    clientes().cancel();

    // modifying never warns
    ASSERT_TRUE(clientes().locate(QStringLiteral("TX_NOME"), QStringLiteral("100% NATURAL")));
    ASSERT_TRUE(clientes().edit());
    definir("TX_NOME", QStringLiteral("D'ÁVILA"));
    respostas.clear();
    janela->edtNomeExit();
    EXPECT_EQ(respostas.count(), 0);
    clientes().cancel();
}

TEST_F(CadClientesTest, FieldChecksOnLeaving)
{
    abrir();
    adicionar(CnpjValido);
    struct Caso {
        const char *coluna;
        QString valor;
        void (TcadClientes::*saida)();
        QString mensagem;
    };
    const Caso casos[] = {
        {"TX_CNPJ", QStringLiteral("11.222.333/0001-80"), &TcadClientes::edtDocumentoExit, QStringLiteral("CNPJ Inválido")},
        {"TX_CNPJ", QStringLiteral("11.222.333/0001-81"), &TcadClientes::edtDocumentoExit, {}},
        {"TX_ESTADO", QStringLiteral("XX"), &TcadClientes::edtEstadoExit, QStringLiteral("Estado Inválido")},
        {"TX_ESTADO", QStringLiteral("SP"), &TcadClientes::edtEstadoExit, {}},
        {"TX_IE", QStringLiteral("110.042.490.115"), &TcadClientes::edtCiIeExit, QStringLiteral("Inscrição Estadual Inválida")},
        {"TX_IE", QStringLiteral("110.042.490.114"), &TcadClientes::edtCiIeExit, {}},
        {"TX_IE", QStringLiteral("ISENTO"), &TcadClientes::edtCiIeExit, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        respostas.clear();
        definir(c.coluna, c.valor);
        (janela->*c.saida)();
        EXPECT_EQ(respostas.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    // a person's CPF
    definir("TP_CLIENTE", QStringLiteral("F"));
    definir("TX_CPF", QStringLiteral("529.982.247-24"));
    respostas.clear();
    janela->edtDocumentoExit();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("CPF Inválido")});
    clientes().cancel();
}

TEST_F(CadClientesTest, TheDocumentEditsFollowTheClientType)
{
    abrir();
    adicionar(CpfValido);
    EXPECT_EQ(janela->lblNome->text(), QStringLiteral("Nome"));
    EXPECT_EQ(janela->edtDocumento->dataField(), QStringLiteral("TX_CPF"));
    EXPECT_EQ(janela->edtCiIe->dataField(), QStringLiteral("TX_CI"));
    definir("TP_CLIENTE", QStringLiteral("J"));
    EXPECT_EQ(janela->lblNome->text(), QStringLiteral("Razão Social"));
    EXPECT_EQ(janela->lblDocumento->text(), QStringLiteral("CNPJ"));
    EXPECT_EQ(janela->edtDocumento->dataField(), QStringLiteral("TX_CNPJ"));
    EXPECT_EQ(janela->edtCiIe->dataField(), QStringLiteral("TX_IE"));
    EXPECT_EQ(janela->edtData->dataField(), QStringLiteral("DT_FUNDACAO"));
    EXPECT_FALSE(janela->btnEmail->isEnabled());
    definir("TX_EMAIL", QStringLiteral("a@b.com.br"));
    EXPECT_TRUE(janela->btnEmail->isEnabled());
    clientes().cancel();
}

class CadClientesApagarTest : public CadClientesTest {
protected:
    int filhos(int id)
    {
        int n = 0;
        for (const char *t : {"ORV_CLIENTES_CONTATOS", "ORV_CLIENTES_COMERCIAIS", "ORV_CLIENTES_BANCOS",
                              "CRM_CLIENTES_HISTORICO"})
            n += valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_CLIENTE = ?").arg(QLatin1String(t)), {id}).toInt();
        return n;
    }
    int comFilhos(const QString &nome)
    {
        const int id = cadastrar(nome);
        int chave = 9000 + id * 10;
        for (const char *t : {"ORV_CLIENTES_CONTATOS", "ORV_CLIENTES_COMERCIAIS", "ORV_CLIENTES_BANCOS"}) {
            const char *k = qstrcmp(t, "ORV_CLIENTES_CONTATOS") == 0 ? "ID_CONTATO" : "ID_REFERENCIA";
            exec(QStringLiteral("INSERT INTO %1 (%2, ID_CLIENTE) VALUES (?, ?)").arg(QLatin1String(t), QLatin1String(k)),
                 {++chave, id});
        }
        exec("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, DT_HISTORICO) VALUES (?, ?, CURRENT_DATE)",
             {++chave, id});
        return id;
    }
};

// A client that any other row points at, directly or through its chart row,
// is refused through the error handler with the integrity message, then the
// window's own; its details and chart row stay.
TEST_F(CadClientesApagarTest, AReferencedClientKeepsEverything)
{
    struct Caso { const char *tabela; const char *chave; const char *coluna; bool pelaConta; const char *mais; };
    const Caso casos[] = {
        {"ORV_RECEBIMENTOS", "ID_RECEBIMENTO", "ID_CONTA_DEBITO", true, ""},
        {"ORV_CONTRATOS_CLIENTES", "ID_CONTRATO", "ID_CLIENTE", false, ""},
        {"TBN_CONTRATOS", "ID_CONTRATO", "ID_CLIENTE", false, ""},
        {"ORV_FATURAMENTOS", "ID_FATURAMENTO", "ID_CLIENTE", false, ", CD_REFERENCIA"},
        {"PLM_PEDIDOS", "ID_PEDIDO", "ID_CLIENTE", false, ""},
        {"PLM_VENDAS", "ID_VENDA", "ID_CLIENTE", false, ""},
        {"ORV_CLIENTES_CHEQUES", "ID_CHEQUE", "ID_CLIENTE", false, ""},
        {"VSN_EQUIPAMENTOS", "ID_EQUIPAMENTO", "ID_CLIENTE", false, ""},
    };
    abrir();
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tabela);
        const int id = comFilhos(QStringLiteral("DEVEDOR %1").arg(++n));
        const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id});
        QVariantList v{n, k.pelaConta ? conta : QVariant(id)};
        if (*k.mais) v << QStringLiteral("2026-01");
        exec(QStringLiteral("INSERT INTO %1 (%2, %3%4) VALUES (?, ?%5)")
                 .arg(QLatin1String(k.tabela), QLatin1String(k.chave), QLatin1String(k.coluna), QLatin1String(k.mais),
                      *k.mais ? QStringLiteral(", ?") : QString()),
             v);
        ASSERT_TRUE(clientes().locate(QStringLiteral("ID_CLIENTE"), id));
        respostas.clear();
        respostas.answerYes();
        janela->navPrincipal->click(NavButton::Delete);
        EXPECT_EQ(respostas.texts(),
                  (QStringList{QStringLiteral("Todos dados desse CLIENTE serão apagados. Confirma?"),
                               QStringLiteral("Houve uma violação de integridade no sistema. Não é possível realizar "
                                              "esta operação."),
                               QStringLiteral("Este CLIENTE está sendo referenciado no sistema e não pode ser apagado")}));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).toInt(), 1);
        EXPECT_EQ(filhos(id), 4);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toInt(), 1);
        EXPECT_EQ(clientes()[QStringLiteral("ID_CLIENTE")].asInteger(), id);
    }
}

TEST_F(CadClientesApagarTest, AnUnreferencedClientGoesWithItsChildrenAndChartRow)
{
    abrir();
    const int outro = comFilhos(QStringLiteral("OUTRO"));
    const int id = comFilhos(QStringLiteral("SEM VINCULOS"));
    const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id});
    ASSERT_TRUE(clientes().locate(QStringLiteral("ID_CLIENTE"), id));

    // No keeps everything
    respostas.answerNo();
    janela->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(filhos(id), 4);

    respostas.clear();
    respostas.answerYes();
    janela->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(respostas.count(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).toInt(), 0);
    EXPECT_EQ(filhos(id), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toInt(), 0);
    EXPECT_EQ(filhos(outro), 4);
}

TEST_F(CadClientesApagarTest, ARefusalByTheDatabaseLeavesNothingHalfDeleted)
{
    abrir();
    const int id = comFilhos(QStringLiteral("PROTEGIDO"));
    // the database refuses to delete this client's row
    exec("CREATE EXCEPTION E_PROTEGIDO 'protegido'");
    exec("CREATE TRIGGER TR_PROTEGIDO FOR ORV_CLIENTES BEFORE DELETE AS BEGIN "
         "IF (OLD.TX_NOME = 'PROTEGIDO') THEN EXCEPTION E_PROTEGIDO; END");
    ASSERT_TRUE(clientes().locate(QStringLiteral("ID_CLIENTE"), id));
    RecordingErrorHandler erros;
    sistema->IBODatabase().setErrorHandler(&erros);
    respostas.answerYes();
    janela->navPrincipal->click(NavButton::Delete);
    sistema->IBODatabase().setErrorHandler(nullptr);
    EXPECT_FALSE(erros.errors.empty());
    EXPECT_EQ(respostas.last().text, QStringLiteral("Este CLIENTE está sendo referenciado no sistema e não pode ser apagado"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).toInt(), 1);
    EXPECT_EQ(filhos(id), 4);
    EXPECT_TRUE(clientes().locate(QStringLiteral("ID_CLIENTE"), id));
}

TEST_F(CadClientesTest, ModuleCodesShowAndHideThePages)
{
    const int grupo = valor("SELECT MIN(ID_GRUPO) FROM SIS_GRUPOS").toInt();
    exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (901, '02.01.05.03')");
    exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (902, '06.01.01.01')");
    exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (?, 901, 'N')", {grupo});
    exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (?, 902, 'N')", {grupo});
    sistema->IdGrupo = grupo;
    for (DataSet *d : {&sistema->tblGrupos, &sistema->tblAcessos}) d->close();

    struct Caso {
        const char *modulo;
        bool equipamentos, historico, novo, apagar;
    };
    for (const Caso c : {Caso{"ORVANEL", false, false, true, false}, Caso{"VISTANE", true, false, false, true},
                         Caso{"MIRELDA", false, true, true, true}, Caso{"PELMORA", false, false, true, true}}) {
        SCOPED_TRACE(c.modulo);
        sistema->Modulo = QLatin1String(c.modulo);
        TcadClientes &j = abrir();
        EXPECT_EQ(j.pcInformacoes->isTabVisible(j.pcInformacoes->indexOf(j.tabEquipamentos)), c.equipamentos);
        EXPECT_EQ(j.pcClientes->isTabVisible(j.pcClientes->indexOf(j.tabHistorico)), c.historico);
        EXPECT_EQ(j.btnNovo->isVisibleTo(&j), c.novo);
        EXPECT_EQ(j.btnApagar->isVisibleTo(&j), c.apagar);
        EXPECT_TRUE(j.btnModificar->isVisibleTo(&j));
        // browsing: the editing pages are disabled, billing is not
        EXPECT_FALSE(j.TabSheet1->isEnabled());
        EXPECT_FALSE(j.grpCabecalho->isEnabled());
        EXPECT_TRUE(j.tabFaturamento->isEnabled());
        fechar();
    }
}

TEST_F(CadClientesTest, ListingsLettersAndSearchChoices)
{
    abrir();
    cadastrar(QStringLiteral("BETA"));
    cadastrar(QStringLiteral("ALFA"));
    cadastrar(QStringLiteral("MARTE"));
    ASSERT_TRUE(clientes().edit());
    definir("TP_SITUACAO", QStringLiteral("I"));
    ASSERT_TRUE(clientes().post());
    cadastrar(QStringLiteral("mercurio"));

    janela->mnuSelecionarAtivosClick();
    EXPECT_EQ(clientes().recordCount(), 3);
    janela->SpeedButton2Click(u'M');
    EXPECT_EQ(campo("TX_NOME").toString(), QStringLiteral("mercurio"));
    janela->SpeedButton2Click(u'B');
    EXPECT_EQ(campo("TX_NOME").toString(), QStringLiteral("BETA"));

    janela->mnuSelecionarInativosClick();
    EXPECT_EQ(clientes().recordCount(), 1);
    EXPECT_EQ(campo("TX_NOME").toString(), QStringLiteral("MARTE"));
    EXPECT_TRUE(janela->mnuSelecionarInativos->isChecked());
    EXPECT_FALSE(janela->mnuSelecionarAtivos->isChecked());
    EXPECT_EQ(janela->stbStatus->panelText(5), QStringLiteral("Inativos"));

    janela->mnuSelecionarAtivosClick();
    exec("UPDATE ORV_CLIENTES SET TX_EMAIL = 'beta@x.com' WHERE TX_NOME = 'BETA'");
    clientes().refresh();
    janela->mnuSelecionarEmailClick();
    EXPECT_EQ(clientes().recordCount(), 2);
    EXPECT_EQ(janela->stbStatus->panelText(5), QStringLiteral("Sem E-Mail"));

    janela->rdgProcurar->setItemIndex(4);
    janela->rdgProcurarClick();
    EXPECT_EQ(janela->edtProcurar->searchField(), QStringLiteral("TX_CNPJ"));
}

TEST_F(CadClientesTest, TheWindowPutsTheSharedClientListBack)
{
    DataSet &cli = clientes();
    const QString sql = cli.sql();
    abrir();
    janela->mnuSelecionarInativosClick();
    janela->mnuSelecionarEmailClick();
    fechar();
    EXPECT_EQ(cli.sql(), sql);
    EXPECT_FALSE(cli.isFiltered());
}

TEST_F(CadClientesTest, ANewCreditLimitRunsTheCreditSummary)
{
    abrir();
    cadastrar(QStringLiteral("COMPRADOR"));
    ASSERT_TRUE(clientes().edit());
    definir("VL_LIMITE", 1500.0);
    janela->wwDBEdit3Exit();
    EXPECT_DOUBLE_EQ(campo("VL_DISPONIVEL").toDouble(), 1500.0);
    EXPECT_EQ(campo("DT_SALDO").toDate().isValid(), true);
    clientes().cancel();
}

TEST_F(CadClientesTest, MailGoesToTheDesktopMailProgramForTheClientAndTheContact)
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

    abrir();
    const int id = cadastrar(QStringLiteral("COM CORREIO"));
    exec("UPDATE ORV_CLIENTES SET TX_EMAIL = 'cliente@exemplo.com.br' WHERE ID_CLIENTE = ?", {id});
    exec("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_EMAIL) "
         "VALUES (900, ?, 'ANA', 'ana@exemplo.com.br')",
         {id});
    clientes().refresh();
    modulos.orvanel->tblClientesContatos.refresh();
    janela->btnEmailClick();
    janela->SpeedButton1Click();
    DesktopMail::setProgramForTests({});

    QFile lido(saida);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QStringList argumentos = QString::fromUtf8(lido.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(argumentos.contains(QStringLiteral("cliente@exemplo.com.br")));
    EXPECT_TRUE(argumentos.contains(QStringLiteral("ana@exemplo.com.br")));
    EXPECT_EQ(respostas.count(), 0);
}

TEST_F(CadClientesTest, LeavingTheHistoryGridDropsRowsWithoutADate)
{
    sistema->Modulo = QStringLiteral("MIRELDA");
    abrir();
    const int id = cadastrar(QStringLiteral("COM HISTORICO"));
    for (int i = 0; i < 4; ++i)
        exec(QStringLiteral("INSERT INTO CRM_CLIENTES_HISTORICO (ID_HISTORICO, ID_CLIENTE, DT_HISTORICO) VALUES (?, ?, %1)")
                 .arg(i % 2 ? QStringLiteral("NULL") : QStringLiteral("CURRENT_DATE")),
             {800 + i, id});
    DataSet &h = modulos.mirelda->tblClientesHistorico;
    h.refresh();
    ASSERT_TRUE(h.locate(QStringLiteral("ID_HISTORICO"), 802));
    janela->gridHistoricoExit();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CRM_CLIENTES_HISTORICO WHERE ID_CLIENTE = ?", {id}).toInt(), 2);
    EXPECT_EQ(h.fieldByName(QStringLiteral("ID_HISTORICO")).asInteger(), 802);
}

TEST_F(CadClientesTest, TheCreditSummaryRunsOnlyWhenTheLimitChanged)
{
    abrir();
    cadastrar(QStringLiteral("LIMITADO"));
    ASSERT_TRUE(clientes().edit());
    definir("VL_LIMITE", 100.0);
    ASSERT_TRUE(clientes().post());

    // the same limit again: nothing is recomputed
    ASSERT_TRUE(clientes().edit());
    definir("VL_LIMITE", 100.0);
    janela->wwDBEdit3Exit();
    EXPECT_TRUE(campo("DT_SALDO").isNull());
    clientes().cancel();

    // a limit below zero shows the available limit in red (nothing to summarise)
    ASSERT_TRUE(clientes().edit());
    definir("VL_LIMITE", -5.0);
    janela->wwDBEdit3Exit();
    EXPECT_EQ(janela->edtDisponivel->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(campo("DT_SALDO").isNull());
    clientes().cancel();
}

TEST_F(CadClientesTest, ModifyEnablesTheEditingPagesAndCancelDisablesThem)
{
    abrir();
    cadastrar(QStringLiteral("EDITAVEL"));
    EXPECT_FALSE(janela->PaginasHabilitadas());
    ASSERT_TRUE(janela->navPrincipal->click(NavButton::Edit));
    EXPECT_TRUE(janela->PaginasHabilitadas());
    EXPECT_TRUE(janela->TabSheet1->isEnabled());
    EXPECT_TRUE(janela->tabFinanceiro->isEnabled());
    definir("TX_NOME", QStringLiteral("OUTRO NOME"));
    respostas.answerYes();
    ASSERT_TRUE(janela->navPrincipal->click(NavButton::Cancel));
    EXPECT_EQ(respostas.last().text, QStringLiteral("Deseja cancelar as modificações?"));
    EXPECT_FALSE(janela->PaginasHabilitadas());
    EXPECT_EQ(campo("TX_NOME").toString(), QStringLiteral("EDITAVEL"));
}

TEST_F(CadClientesTest, TheAttendantListShowsActiveAttendantsWhileItsComboHasTheFocus)
{
    exec("INSERT INTO CRM_CONFIGURACAO (ID_CONFIGURACAO, ID_FUNCAO_ATENDENTE) VALUES (1, 3)");
    exec("INSERT INTO KSV_FUNCIONARIOS (ID_FUNCIONARIO, ID_FUNCAO, TX_NOME, TP_SITUACAO) VALUES (1, 3, 'ANA', 'A')");
    exec("INSERT INTO KSV_FUNCIONARIOS (ID_FUNCIONARIO, ID_FUNCAO, TX_NOME, TP_SITUACAO) VALUES (2, 3, 'BIA', 'I')");
    sistema->Modulo = QStringLiteral("MIRELDA");
    abrir();
    DataSet &a = modulos.mirelda->tblAtendentes;
    a.refresh();
    EXPECT_EQ(a.recordCount(), 2);
    janela->edtAtendenteEnter();
    EXPECT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.fieldByName(QStringLiteral("TX_NOME")).asString(), QStringLiteral("ANA"));
    janela->edtAtendenteExit();
    EXPECT_EQ(a.recordCount(), 2);
}

TEST_F(CadClientesTest, TheCodeIsReadOnlyWhileTheNumberingFillsIt)
{
    abrir();
    EXPECT_FALSE(janela->edtCodigo->isReadOnly());
    EXPECT_EQ(janela->edtCodigo->focusPolicy(), Qt::StrongFocus);
    fechar();
    exec("UPDATE OR INSERT INTO SIS_NUMERACAO (TX_TABELA, CD_NUMERACAO, TP_AUTOMATICO) VALUES ('ORV_CLIENTES', '00000', 'S') "
         "MATCHING (TX_TABELA)");
    abrir();
    EXPECT_TRUE(janela->edtCodigo->isReadOnly());
    EXPECT_EQ(janela->edtCodigo->focusPolicy(), Qt::NoFocus);
    cadastrar(QStringLiteral("NUMERADO"));
    EXPECT_EQ(campo("CD_CLIENTE").toString(), QStringLiteral("00001"));
}

// A date or a CEP typed that is no value stops every way the register saves
// the client: "Confirmar", the window's own post of its row, a move that
// posts; closing is refused while the client is pending.  Each way says the
// box's own message, gives the box the focus and writes nothing.
TEST_F(CadClientesTest, ADateOrCepThatIsNoValueStopsEverySave)
{
    abrir();
    QApplication::setActiveWindow(janela);
    const auto data = [this]() -> DBLineEdit * { return janela->edtData; };
    const auto cep = [this]() -> DBLineEdit * { return janela->edtCep; };
    const struct {
        std::function<DBLineEdit *()> caixa;
        const char *digitado, *mensagem;
    } casos[] = {
        {data, "31022027", "'31/02/2027' não é uma data válida."},
        {data, "29022027", "'29/02/2027' não é uma data válida."},
        {data, "00132027", "'00/13/2027' não é uma data válida."},
        {cep, "0131010", "'01310-10' está incompleto."},
    };
    const struct {
        const char *como;
        std::function<void()> salvar;
    } caminhos[] = {
        {"Confirmar", [this] { janela->navPrincipal->click(NavButton::Post); }},
        {"own post", [this] { clientes().post(); }},
        {"move", [this] { clientes().checkBrowseMode(); }},
    };
    for (const auto &c : casos) {
        for (const auto &k : caminhos) {
            SCOPED_TRACE(std::string(c.digitado) + " " + k.como);
            adicionar(CpfValido);
            ASSERT_EQ(clientes().state(), DataSetState::Insert);
            definir("TX_NOME", QStringLiteral("MARIA DA SILVA"));
            DBLineEdit *caixa = c.caixa();
            for (QWidget *p = caixa; p && p->parentWidget(); p = p->parentWidget())
                if (auto *abas = qobject_cast<QTabWidget *>(p->parentWidget()->parentWidget()); abas && abas->indexOf(p) >= 0)
                    abas->setCurrentWidget(p);
            caixa->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), caixa);
            caixa->setCursorPosition(0);
            QTest::keyClicks(caixa, QString::fromLatin1(c.digitado));
            respostas.clear();
            k.salvar();
            EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(QApplication::focusWidget(), caixa);
            EXPECT_EQ(clientes().state(), DataSetState::Insert);
            EXPECT_EQ(contar(QStringLiteral("ORV_CLIENTES")), 0);
            // closing is refused with the client pending
            respostas.clear();
            janela->close();
            EXPECT_TRUE(janela->isVisible());
            EXPECT_EQ(contar(QStringLiteral("ORV_CLIENTES")), 0);
            clientes().cancel();
        }
    }
}

// The module's codes of "Modificar" and "Apagar" hold in their handlers, not
// only in the buttons' visibility: started any other way (the navigator, a
// key) they say "Este usuário não tem acesso a esta opção." and the client
// is neither put in edit nor deleted.
TEST_F(CadClientesApagarTest, ChangingAndDeletingHoldTheirCodesWhateverStartsThem)
{
    abrir();
    const int id = comFilhos(QStringLiteral("GUARDADO"));
    fechar();
    grupoNegado(*sistema, 90, {QStringLiteral("02.01.05.02"), QStringLiteral("02.01.05.03")});
    sistema->Modulo = QStringLiteral("ORVANEL");
    TcadClientes &j = abrir();
    ASSERT_TRUE(clientes().locate(QStringLiteral("ID_CLIENTE"), id));
    respostas.clear();
    j.navPrincipal->click(NavButton::Edit);
    EXPECT_FALSE(clientes().isEditing());
    j.navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(respostas.texts(), QStringList(2, QStringLiteral("Este usuário não tem acesso a esta opção.")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES WHERE ID_CLIENTE = ?", {id}).toInt(), 1);
}
