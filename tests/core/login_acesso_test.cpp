// Access rights by code for the current group.
#include "SistemaTeste.h"
#include "Janelas.h"
#include <QDialog>

namespace {

class TemAcessoTeste : public SistemaTeste {
protected:
    void SetUp() override
    {
        SistemaTeste::SetUp();
        if (HasFatalFailure()) return;
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (5, 'CAIXA')"));
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (6, 'GERENCIA')"));
        const char *codigos[] = {"ORV", "ORV.01.05", "ORV.02", "ORV.03", "ORV.04"};
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(c.exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (?, ?)",
                               {i + 1, QString::fromLatin1(codigos[i])}));
        // group 5: ORV.01.05 refused, ORV.02 allowed, ORV.03 third state; ORV.04 without a row
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (5, 2, 'N')"));
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (5, 3, 'S')"));
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (5, 4, 'C')"));
        // group 6 may do everything listed for group 5
        for (int id : {2, 3, 4})
            ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (6, ?, 'S')", {id}));
        iniPadrao();
        sistema = novoSistema();
        ASSERT_TRUE(iniciar(*sistema));
    }
    void TearDown() override
    {
        sistema.reset();
        SistemaTeste::TearDown();
    }
    std::unique_ptr<TdtmSistema> sistema;
};

TEST_F(TemAcessoTeste, RegrasDoCatalogoEDosDireitos)
{
    const struct {
        int grupo;
        const char *codigo;
        bool permitido;
    } casos[] = {
        {5, "ORV.99", true},      // not in the catalogue
        {5, "orv.01.05", true},   // codes are compared exactly
        {5, "ORV.04", true},      // listed, no right row for the group
        {5, "ORV", true},
        {5, "ORV.02", true},      // "S"
        {5, "ORV.01.05", false},  // "N"
        {5, "ORV.03", false},     // "C"
        {6, "ORV.01.05", true},   // another group, its own rights
        {5, "ORV.03", false},     // and back
        {42, "ORV.01.05", false}, // a user whose group is not there is denied
        {42, "ORV.99", false},
        {0, "ORV", false},        // nor is a user without a group allowed
    };
    for (const auto &caso : casos) {
        sistema->IdGrupo = caso.grupo;
        EXPECT_EQ(sistema->TemAcesso(QString::fromLatin1(caso.codigo)), caso.permitido)
            << "group " << caso.grupo << ", " << caso.codigo;
    }
    EXPECT_TRUE(respostas.texts().isEmpty());
}

// Every opening of a window with an access code checks it, whoever opens
// it; a window without a code of its own needs the code of its menu.
TEST_F(TemAcessoTeste, JanelasComCodigoSoAbremComOAcesso)
{
    for (const char *classe : {"TcadClientes", "TcadIndices"})
        Janelas::Registrar(QString::fromLatin1(classe), [](QWidget *dono) -> QDialog * { return new QDialog(dono); });
    EXPECT_EQ(Janelas::CodigoAcesso(QStringLiteral("TcadClientes")), QStringLiteral("ORV.01.05"));
    const struct {
        int grupo;
        const char *classe;
        bool abre;
    } casos[] = {
        {5, "TcadClientes", false}, {6, "TcadClientes", true}, {42, "TcadClientes", false},
        // no code of its own, but it sits in the "Cadastro" menu (ORV.01),
        // which a user without a group does not hold either
        {5, "TcadIndices", true},   {42, "TcadIndices", false},
    };
    for (const auto &caso : casos) {
        sistema->IdGrupo = caso.grupo;
        respostas.clear();
        std::unique_ptr<QDialog> janela(Janelas::Criar(QString::fromLatin1(caso.classe), nullptr));
        EXPECT_EQ(janela != nullptr, caso.abre) << "group " << caso.grupo << ", " << caso.classe;
        EXPECT_EQ(respostas.texts(), caso.abre ? QStringList() : QStringList{Janelas::MsgSemAcesso})
            << "group " << caso.grupo << ", " << caso.classe;
    }
    Janelas::Limpar();
}

// Every door where a window opens another (each Janelas::Criar of a window),
// by the window that opens and the one opened.  A group refused a top menu
// opens none of the menu's windows through any door; a group holding every
// code opens them all.  The codes each door asks are the menu's own: the
// item's and its top menu's, read from the main window's menu.
TEST_F(TemAcessoTeste, AWindowOpenedFromAnotherNeedsTheCodesOfItsWholeMenuChain)
{
    const struct {
        const char *porta, *janela;
        QStringList cadeia;
    } portas[] = {
        {"TmovRecebimentos, conta de débito", "TcadClientes", {"ORV.01", "ORV.01.05"}},
        {"TmovRecebimentos, conta de receita", "TcadPlanoContas", {"ORV.01", "ORV.01.01"}},
        {"TmovPagamentos, tipo de documento", "TcadTiposDocumentos", {"ORV.01", "ORV.01.14"}},
        {"TmovPagamentos, forma de crédito ou débito", "TcadFormasPagamento", {"ORV.01", "ORV.01.08"}},
        {"TmovPagamentos, favorecido", "TcadFornecedores", {"ORV.01", "ORV.01.06"}},
        {"TmovPagamentos, centro de custo", "TcadCentrosCusto", {"ORV.01", "ORV.01.02"}},
        {"TmovPagamentos, conta de despesa", "TcadPlanoContas", {"ORV.01", "ORV.01.01"}},
        {"TmovPagamentos e TmovCheques, tipo de pagamento", "TcadTiposPagamento", {"ORV.01", "ORV.01.09"}},
        {"TcadContasBancarias, forma de recebimento", "TcadFormasRecebimento", {"ORV.01", "ORV.01.11"}},
        {"TcadConfiguracao, formas e contas", "TcadFormasRecebimento", {"ORV.01", "ORV.01.11"}},
        {"TmovCaixa, TmovBancario, marcação e contratos", "TmovRecebimentos", {"ORV.02", "ORV.02.21"}},
        {"TmovCaixa, TmovBancario e marcação", "TmovPagamentos", {"ORV.02", "ORV.02.20"}},
        {"TcadClientes, perfis", "TcadPerfisClientes", {}},
        {"TcadFornecedores, perfis", "TcadPerfisFornecedores", {}},
        {"TcadClientes, registro", "TcadClientesRegistro", {}},
        {"TmovCobranca, baixa do acordo", "TcadAssinantesBaixa", {}},
    };
    Connection &c = db.connection();
    // ORV.01 (Cadastro), ORV.02 (Movimento) and the item codes of the doors
    QStringList codigos;
    for (const auto &p : portas) codigos << p.cadeia;
    codigos.removeDuplicates();
    codigos.removeAll(QStringLiteral("ORV.01.05"));   // already in the catalogue
    codigos.removeAll(QStringLiteral("ORV.02"));
    int id = 100;
    for (const QString &codigo : codigos)
        ASSERT_TRUE(c.exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (?, ?)", {++id, codigo}));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (7, 'SEM CADASTRO')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (8, 'SEM MOVIMENTO')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (9, 'TUDO')"));
    const struct {
        int grupo;
        const char *recusado;
    } grupos[] = {{7, "ORV.01"}, {8, "ORV.02"}, {9, ""}};
    for (const auto &g : grupos)
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) "
                           "SELECT ?, ID_ACESSO, IIF(CD_ACESSO = ?, 'N', 'S') FROM SIS_ACESSOS",
                           {g.grupo, QString::fromLatin1(g.recusado)}));
    sistema->tblGrupos.close();
    sistema->tblAcessos.close();
    sistema->tblGruposAcessos.close();

    for (const auto &p : portas)
        Janelas::Registrar(QString::fromLatin1(p.janela), [](QWidget *dono) -> QDialog * { return new QDialog(dono); });
    for (const auto &p : portas)
        EXPECT_EQ(Janelas::CadeiaAcesso(QString::fromLatin1(p.janela)), p.cadeia) << p.porta;
    for (const auto &g : grupos) {
        sistema->IdGrupo = g.grupo;
        for (const auto &p : portas) {
            respostas.clear();
            const bool abre = !p.cadeia.contains(QString::fromLatin1(g.recusado));
            std::unique_ptr<QDialog> janela(Janelas::Criar(QString::fromLatin1(p.janela), nullptr));
            EXPECT_EQ(janela != nullptr, abre) << "group " << g.grupo << ": " << p.porta << " -> " << p.janela;
            EXPECT_EQ(respostas.texts(), abre ? QStringList() : QStringList{Janelas::MsgSemAcesso})
                << "group " << g.grupo << ": " << p.porta;
        }
    }
    Janelas::Limpar();
}

TEST_F(TemAcessoTeste, AbreOsDadosQuandoEstaoFechados)
{
    sistema->tblGrupos.close();
    sistema->tblAcessos.close();
    sistema->tblGruposAcessos.close();
    sistema->IdGrupo = 5;
    EXPECT_FALSE(sistema->TemAcesso("ORV.01.05"));
    EXPECT_EQ(sistema->tblGrupos.fieldByName("ID_GRUPO").asInteger(), 5);
}

}
