/*
 * Checks the client selection in two ways. A FiltroClientes is filled in code, passed through
 * ValidarFiltroClientes and run through the fixture's nomes(). The TcadClientes window is also
 * driven through its boxes, its select button, its mark buttons and its grid double click. The
 * fixture supplies the seeded clients, the window (abrir), its clients data set (clientes), the
 * marked names (marcados) and the recorded dialogs (respostas). Each test checks the names listed,
 * the messages shown, or what the data set and the history table hold afterwards.
 */
#include "SelecaoClientesTeste.h"
#include "registries/cadClientesRegistro.h"
#include "ui/DBGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include "support/Textos.h"

TEST_F(SelecaoClientesTeste, EachFilterListsItsClients)
{
    // Each case fills only the fields it names on a fresh FiltroClientes, so every other field
    // keeps its default value.
    struct Caso {
        const char *descricao;
        std::function<void(FiltroClientes &)> preencher;
        QStringList esperados;
        bool ordenado;   // the statement's order counts (by birth date)
    };
    // Unordered lists must be written sorted, because the result is sorted before it is compared.
    // The '100%' and '_' cases hold that a typed % or _ matches only that character. The last case
    // holds that a sales period with only its start adds no condition, so it gives the same list
    // as 'Ativos' alone.
    const Caso casos[] = {
        {"everyone", [](FiltroClientes &f) { f.situacao = QStringLiteral("Todos"); },
         {U("ANA D'ÁVILA"), U("BRUNO SÃO PEDRO"), U("CARLA SOUZA"), U("DANIEL 100% COSTA"), U("EDUARDO LIMA"),
          U("FABIANA ROCHA")}, false},
        {"inactive", [](FiltroClientes &f) { f.situacao = QStringLiteral("Inativos"); }, {U("CARLA SOUZA")}, false},
        {"blocked", [](FiltroClientes &f) { f.situacao = QStringLiteral("Bloqueados"); }, {U("DANIEL 100% COSTA")}, false},
        {"name with apostrophe, accent-blind", [](FiltroClientes &f) { f.nome = QStringLiteral("d'avila"); },
         {U("ANA D'ÁVILA")}, false},
        {"percent sign typed is a percent sign", [](FiltroClientes &f) { f.nome = QStringLiteral("100%"); },
         {U("DANIEL 100% COSTA")}, false},
        {"underscore typed matches nothing", [](FiltroClientes &f) { f.nome = QStringLiteral("_"); }, {}, false},
        {"city with apostrophe, accent-blind",
         [](FiltroClientes &f) { f.cidade = U("Santa Bárbara d'Oeste"); },
         {U("ANA D'ÁVILA"), U("FABIANA ROCHA")}, false},
        {"state", [](FiltroClientes &f) { f.estado = QStringLiteral("pr"); },
         {U("DANIEL 100% COSTA"), U("EDUARDO LIMA")}, false},
        {"phone", [](FiltroClientes &f) { f.telefone = QStringLiteral("3455"); },
         {U("ANA D'ÁVILA"), U("FABIANA ROCHA")}, false},
        {"month 5 ordered by birth date", [](FiltroClientes &f) { f.mes = QStringLiteral("5"); },
         {U("BRUNO SÃO PEDRO"), U("ANA D'ÁVILA"), U("CARLA SOUZA")}, true},
        {"month 5 with a profile", [](FiltroClientes &f) { f.mes = QStringLiteral("5"); f.idPerfil = 1; },
         {U("BRUNO SÃO PEDRO"), U("ANA D'ÁVILA")}, true},
        {"days 10 to 20", [](FiltroClientes &f) { f.diaInicio = QStringLiteral("10"); f.diaTermino = QStringLiteral("20"); },
         {U("ANA D'ÁVILA"), U("CARLA SOUZA"), U("DANIEL 100% COSTA")}, false},
        {"sales period over retail movements",
         [](FiltroClientes &f) { f.vendaInicio = QDate(2026, 3, 1); f.vendaFim = QDate(2026, 3, 31); },
         {U("DANIEL 100% COSTA")}, false},
        {"only the start of the sales period adds nothing",
         [](FiltroClientes &f) { f.situacao = QStringLiteral("Ativos"); f.vendaInicio = QDate(2026, 3, 1); },
         {U("ANA D'ÁVILA"), U("BRUNO SÃO PEDRO"), U("EDUARDO LIMA"), U("FABIANA ROCHA")}, false},
    };
    for (const Caso &c : casos) {
        FiltroClientes f;
        c.preencher(f);
        // ASSERT returns from the test body, so a case that fails validation stops every case
        // after it.
        ASSERT_TRUE(ValidarFiltroClientes(f, nullptr)) << c.descricao;
        QStringList r = nomes(f);
        // Ordered cases keep the order the statement returns. For month 5 that is birth-date
        // order: BRUNO, then ANA, then CARLA.
        if (!c.ordenado) r.sort();
        EXPECT_EQ(r, c.esperados) << c.descricao;
    }
}

TEST_F(SelecaoClientesTeste, TypedValuesAreBoundNeverSpliced)
{
    FiltroClientes f;
    // The name holds a quote and an OR clause. It must reach the query as a bound value, so
    // neither piece may appear in the SQL text.
    f.nome = QStringLiteral("x' OR 1=1 --");
    f.mes = QStringLiteral("5");
    const ClausulasFiltro c = ClausulasClientes(f);
    EXPECT_FALSE(c.sql.contains(QStringLiteral("OR 1=1")));
    // The month must be bound as well, so the literal '= 5' never shows in the clauses.
    EXPECT_FALSE(c.sql.contains(QStringLiteral("= 5")));
    // Bound as a value, the whole string is just a name that no client has, so nothing is listed.
    EXPECT_TRUE(nomes(f).isEmpty());
    EXPECT_TRUE(SqlSelecaoClientes(c).endsWith(QStringLiteral(" ORDER BY DT_NASCIMENTO")));
}

TEST_F(SelecaoClientesTeste, UnreadableDayOrMonthIsRefusedBeforeAnyQuery)
{
    TcadClientes &j = abrir();
    DataSet &cli = clientes();
    // The SQL is taken before any click. If it is unchanged after each refused click, no new query
    // was set on the data set.
    const QString sqlAntes = cli.sql();
    struct { QLineEdit *campo; const char *texto; } casos[] = {
        {j.edtSelDiaInicio, "1a"}, {j.edtSelDiaTermino, "32"}, {j.edtSelMes, "13"}, {j.edtSelMes, "0"}};
    for (const auto &c : casos) {
        // The three boxes are cleared first, so only the case's one bad value is present.
        for (QLineEdit *e : {j.edtSelDiaInicio, j.edtSelDiaTermino, j.edtSelMes}) e->clear();
        c.campo->setText(QString::fromLatin1(c.texto));
        const auto antes = respostas.count();
        j.btnSelecionar->click();
        // Exactly one message per click, the refusal. An empty-result notice would make the count
        // two.
        ASSERT_EQ(respostas.count(), antes + 1) << c.texto;
        EXPECT_TRUE(respostas.last().text.contains(QStringLiteral("número inteiro"))) << respostas.last().text.toStdString();
        EXPECT_EQ(cli.sql(), sqlAntes) << c.texto;
    }
}

TEST_F(SelecaoClientesTeste, SelectingMarkingAndBulkHistory)
{
    // Action 3 must exist before the history form is built, so that its action combo can find it
    // by data.
    exec(QStringLiteral("INSERT INTO CRM_ACOES (ID_ACAO, TX_DESCRICAO) VALUES (3, 'VISITA')"));
    TcadClientes &j = abrir();
    DataSet &cli = clientes();

    // an empty selection only informs
    j.edtSelNome->setText(QStringLiteral("ninguem"));
    j.btnSelecionar->click();
    EXPECT_EQ(respostas.last().text, U("NÃO EXISTEM REGISTROS PARA ESTA SELEÇÃO"));
    EXPECT_TRUE(cli.isEmpty());

    // the three clients of Campinas or Curitiba with a profile... here: state SP and Campinas
    j.edtSelNome->clear();
    // The city is typed in lower case and still lists two clients.
    j.cmbSelCidade->setEditText(QStringLiteral("campinas"));
    j.btnSelecionar->click();
    ASSERT_EQ(cli.recordCount(), 2);
    // SpeedButton28 marks every listed client and SpeedButton29 unmarks them all, as marcados()
    // shows.
    j.SpeedButton28->click();
    EXPECT_EQ(marcados(), (QStringList{U("BRUNO SÃO PEDRO"), U("CARLA SOUZA")}));
    j.SpeedButton29->click();
    EXPECT_TRUE(marcados().isEmpty());

    // double click toggles the current client
    j.cmbSelCidade->setEditText(QString());
    j.cmbSelEstado->setEditText(QStringLiteral("SP"));
    j.btnSelecionar->click();
    ASSERT_EQ(cli.recordCount(), 4);
    ASSERT_TRUE(cli.locate(QStringLiteral("ID_CLIENTE"), 1));
    j.grdSelecionarDblClick();
    ASSERT_TRUE(cli.locate(QStringLiteral("ID_CLIENTE"), 3));
    j.grdSelecionarDblClick();
    ASSERT_TRUE(cli.locate(QStringLiteral("ID_CLIENTE"), 6));
    j.grdSelecionarDblClick();
    // Client 6 is toggled twice and ends unmarked, so only clients 1 and 3 stay marked: ANA and
    // CARLA.
    j.grdSelecionarDblClick();
    EXPECT_EQ(marcados(), (QStringList{U("ANA D'ÁVILA"), U("CARLA SOUZA")}));

    // the bulk history runs over the marked clients (the list filtered to them)
    cli.setFilterText(QStringLiteral("TP_SELECIONADO = 'S'"));
    cli.setFiltered(true);
    ASSERT_EQ(cli.recordCount(), 2);
    TcadClientesRegistro r(&j);
    r.edtData->setDate(QDate(2026, 4, 15));
    r.cmbAcao->setCurrentIndex(r.cmbAcao->findData(3));
    r.memObservacoes->setPlainText(QStringLiteral("mala direta"));
    r.btnRegistrar->click();
    // The filter is turned off before the menu choice, so the next count is the new listing and
    // not the marked subset.
    cli.setFiltered(false);
    // the listing choices replace the selection
    j.mnuSelecionarAtivos->trigger();
    EXPECT_EQ(cli.recordCount(), 4);

    DataSet h(&db.connection());
    h.setSql(QStringLiteral("SELECT * FROM CRM_CLIENTES_HISTORICO ORDER BY ID_CLIENTE"));
    ASSERT_TRUE(h.open());
    // The rows are ordered by client, so ids[i] pairs with each row in turn.
    ASSERT_EQ(h.recordCount(), 2);
    const int ids[] = {1, 3};
    int i = 0;
    for (h.first(); !h.eof(); h.next(), ++i) {
        EXPECT_EQ(h.fieldByName(QStringLiteral("ID_CLIENTE")).asInteger(), ids[i]);
        EXPECT_EQ(h.fieldByName(QStringLiteral("DT_HISTORICO")).asDate(), QDate(2026, 4, 15));
        EXPECT_EQ(h.fieldByName(QStringLiteral("ID_ACAO")).asInteger(), 3);
        // The form sets no employee, so ID_FUNCIONARIO stays null. The hour is stored as HH:MM
        // text.
        EXPECT_TRUE(h.fieldByName(QStringLiteral("ID_FUNCIONARIO")).isNull());
        EXPECT_EQ(h.fieldByName(QStringLiteral("TL_OBSERVACOES")).asString(), QStringLiteral("mala direta"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
                        .match(h.fieldByName(QStringLiteral("HR_HISTORICO")).asString())
                        .hasMatch());
    }
}
