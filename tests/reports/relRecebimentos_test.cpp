// The receivables report: its five formats over a small set of titles, with
// the overdue fine and interest up to a fixed today, and the filters typed
// or chosen by the user.
#include "RelatoriosTeste.h"
#include "relRecebimentos.h"
#include "report/ReportFormat.h"
#include <QCheckBox>
#include <QComboBox>
#include "support/TextoReais.h"

class RecebimentosTest : public RelatoriosTeste {
protected:
    // Plan accounts 10 and 11 belong to the two clients, and accounts 20 and 21 serve as the
    // titles' receita accounts. There are eight titles. Today is 26/03, which is why title 2 is
    // not late and an empty end date gives 26/03/2026.
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        // An ASSERT inside the base SetUp returns only from that function, so this check stops the
        // fixture from building on a failed setup.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(conta(10, QStringLiteral("Ana D'Ávila")));
        ASSERT_TRUE(conta(11, QStringLiteral("Bruno Lima")));
        ASSERT_TRUE(conta(20, QStringLiteral("Mensalidades"), "R"));
        ASSERT_TRUE(conta(21, QStringLiteral("Serviços"), "R"));
        // Name and city go in as bound parameters because both contain an apostrophe.
        ASSERT_TRUE(exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, CD_CLIENTE, ID_PLANOCONTA, TX_CIDADE, TX_ESTADO) VALUES "
                         "(1, ?, '000001', 10, ?, 'SP')",
                         {QStringLiteral("Ana D'Ávila"), QStringLiteral("Santa Bárbara d'Oeste")}));
        ASSERT_TRUE(exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, CD_CLIENTE, ID_PLANOCONTA, TX_CIDADE, TX_ESTADO) VALUES "
                         "(2, 'Bruno Lima', '000002', 11, 'Vitória', 'ES')"));
        // venc and receb are days passed to dia(). A receb of 0 stores a NULL receipt date, for a
        // title not yet received.
        struct T { int id; const char *tipo, *sit; int conta; int venc; double doc, juros, multa; int receb; double vlReceb, vlJuros; int receita; };
        const T titulos[] = {
            {1, "R", "A", 10, 10, 100.00, 0.10, 2.00, 0, 0, 0, 20},
            {2, "R", "A", 11, 26, 200.00, 0.20, 4.00, 0, 0, 0, 20},   // due today: not late
            {3, "R", "B", 11, 20, 50.00, 0.05, 1.00, 21, 51.00, 1.00, 20},
            {4, "R", "B", 10, 5, 80.00, 0.08, 1.60, 6, 80.00, 0, 21},
            {5, "R", "A", 10, 27, 30.00, 0.03, 0.60, 0, 0, 0, 21},    // due tomorrow
            {6, "R", "X", 10, 10, 999.00, 0, 0, 0, 0, 0, 20},         // cancelled
            {7, "P", "A", 10, 12, 888.00, 0, 0, 0, 0, 0, 20},         // forecast
            {8, "R", "A", 11, 3, 70.00, 0.07, 1.40, 0, 0, 0, 21},
        };
        for (const T &t : titulos)
            ASSERT_TRUE(exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, "
                             "CD_DEBITO, CD_CREDITO, TX_DESCRICAO, DT_VENCIMENTO, VL_DOCUMENTO, VL_BOLETO_JUROS, VL_BOLETO_MULTA, "
                             "DT_RECEBIMENTO, VL_RECEBIMENTO, VL_JUROS, ID_CONTA_RECEITA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             {t.id, QString::fromLatin1(t.tipo), QString::fromLatin1(t.sit), t.conta, QStringLiteral("A%1").arg(t.id),
                              QStringLiteral("B%1").arg(t.id), QStringLiteral("Título %1").arg(t.id), dia(t.venc), t.doc, t.juros,
                              t.multa, t.receb ? QVariant(dia(t.receb)) : QVariant(), t.vlReceb, t.vlJuros, t.receita}));
    }

    // Runs the report in a format over March.
    void rodar(Capturada<TrelRecebimentos> &j, const QString &formato)
    {
        // Fixes the period to all of March. A run is expected to preview exactly once and to
        // report no layout errors.
        j.edtDataInicial->setData(QDate(2026, 3, 1));
        j.edtDataFinal->setData(QDate(2026, 3, 31));
        ASSERT_TRUE(j.EscolherFormato(formato));
        j.btnVisualizarClick();
        ASSERT_EQ(j.vezes, 1);
        EXPECT_TRUE(j.errosLayout.isEmpty()) << j.errosLayout.join('\n').toStdString();
    }
};

TEST_F(RecebimentosTest, EachFormatListsItsTitlesInItsOrderWithItsLayoutAndTotals)
{
    struct Caso {
        const char *formato, *layout;
        QVariantList ids;
        QStringList total;   // the texts after "Total" on the last page
    };
    // Excluding cancelled title 6 and forecast title 7 leaves titles 1 to 5 and 8, ordered by due
    // day: 8 (3), 4 (5), 1 (10), 3 (20), 2 (26), 5 (27). Their documents total 530, the received
    // amounts 51 + 80 = 131 and the interest received 1. The open titles 1, 2, 5 and 8 total 400.
    // The late titles are 8 (23 days) and 1 (16 days): documents 170, fines 1,40 + 2,00 = 3,40,
    // interest 1,61 + 1,60 = 3,21.
    const Caso casos[] = {
        {"Todos os Recebimentos", "Relatório de Recebimentos", {8, 4, 1, 3, 2, 5},
         {textoReais(530), textoReais(131), textoReais(1)}},
        {"Recebimentos em Aberto", "Relatório de Recebimentos em Aberto", {8, 1, 2, 5}, {textoReais(400)}},
        // only titles due before today, with the fine and the interest of their days late
        {"Recebimentos em Atraso", "Relatório de Recebimentos em Atraso", {8, 1},
         {textoReais(170), textoReais(3.40), textoReais(0.07 * 23 + 0.10 * 16), textoReais(170 + 3.40 + 0.07 * 23 + 0.10 * 16)}},
        {"Recebimentos Realizados", "Relatório de Recebimentos Realizados", {4, 3}, {textoReais(130), textoReais(131), textoReais(1)}},
        {"Recebimentos por Receita", "Relatório de Recebimentos por Conta de Receita", {3, 4},
         {ReportFormat::formatNumber(131.0, QStringLiteral("$#,0.00;($#,0.00)"))}},
    };
    for (const Caso &c : casos) {
        Capturada<TrelRecebimentos> j(nullptr, &db.connection());
        rodar(j, QString::fromUtf8(c.formato));
        EXPECT_EQ(j.layout, QString::fromUtf8(c.layout)) << c.formato;
        EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), c.ids) << c.formato;
        const QStringList ultima = j.paginas.pageTexts(j.paginas.pageCount() - 1);
        // The last "Total" on the last page is used, and the texts right after it are compared in
        // order with the expected totals.
        const qsizetype t = ultima.lastIndexOf(QStringLiteral("Total"));
        ASSERT_GE(t, 0) << c.formato;
        EXPECT_EQ(ultima.mid(t + 1, c.total.size()), c.total) << c.formato;
        EXPECT_EQ(j.Titulo, QStringLiteral("Referência: Data de Vencimento"));
        EXPECT_EQ(j.Periodo, QStringLiteral("Período: 01/03/2026 a 31/03/2026"));
        EXPECT_FALSE(j.qryRecebimentos.isActive());
    }
}

TEST_F(RecebimentosTest, OverdueLineCarriesFineInterestAndTotalDue)
{
    // a name with a capital accented letter prints as it was saved
    ASSERT_TRUE(exec("UPDATE ORV_PLANOCONTAS SET TX_TITULO = ? WHERE ID_PLANOCONTA = 11", {QStringLiteral("JOÃO DA SILVA")}));
    Capturada<TrelRecebimentos> j(nullptr, &db.connection());
    rodar(j, QStringLiteral("Recebimentos em Atraso"));
    ASSERT_EQ(j.linhas.size(), 2);
    // Late titles print in the order 8, 1. Title 1 is 26 − 10 = 16 days late: interest 0,10 × 16 =
    // 1,60, fine 2,00, total due 100 + 2 + 1,60 = 103,60.
    const QVariantMap &l = j.linhas[1]; // title 1, due 10/03: 16 days late
    EXPECT_EQ(l.value(QStringLiteral("NR_DIAS_ATRASO")).toInt(), 16);
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("VL_CALC_MULTA")).toDouble(), 2.00);
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("VL_CALC_JUROS")).toDouble(), 1.60);
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("VL_CALC_RECEBIMENTO")).toDouble(), 103.60);
    const QString tudo = j.texto();
    EXPECT_TRUE(tudo.contains(QStringLiteral("10/03/2026\nAna D'Ávila\nA1\n%1\n%2\n%3\n%4\n")
                                  .arg(textoReais(100), textoReais(2), textoReais(1.60), textoReais(103.60))))
        << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("\nJOÃO DA SILVA\nA8\n"))) << tudo.toStdString();
    // A title not yet due owes no interest (the open list shows it).
    Capturada<TrelRecebimentos> a(nullptr, &db.connection());
    rodar(a, QStringLiteral("Recebimentos em Aberto"));
    // The last open line is title 5, due on the 27th, so it is not late and owes no interest.
    EXPECT_DOUBLE_EQ(a.linhas.last().value(QStringLiteral("VL_CALC_JUROS")).toDouble(), 0.0);
}

TEST_F(RecebimentosTest, CityTypedWithAQuoteFindsItsClientsTitles)
{
    Capturada<TrelRecebimentos> j(nullptr, &db.connection());
    // Only client 1 lives in that city. Its account 10 holds titles 4, 1 and 5 in due order once 6
    // and 7 are left out. The title repeats the city exactly as typed.
    j.filtroCidade->Escolher(QStringLiteral("santa barbara d'oeste"));   // accents and case do not matter
    rodar(j, QStringLiteral("Todos os Recebimentos"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), (QVariantList{4, 1, 5}));
    EXPECT_EQ(j.Titulo, QStringLiteral("Referência: Data de Vencimento Cidade: santa barbara d'oeste"));

    // set back to "Todas", the next run no longer filters nor shows the city
    Capturada<TrelRecebimentos> k(nullptr, &db.connection());
    k.filtroCidade->Escolher(QStringLiteral("Vitória"));
    // After MarcarTodos the earlier choice of Vitória no longer filters, so all six titles of the
    // full list come back.
    k.filtroCidade->MarcarTodos();
    rodar(k, QStringLiteral("Todos os Recebimentos"));
    EXPECT_EQ(k.linhas.size(), 6);
    EXPECT_EQ(k.Titulo, QStringLiteral("Referência: Data de Vencimento"));
}

TEST_F(RecebimentosTest, PresetDocumentPrefixesAndFiltersNarrowTheRun)
{
    // The stored code holds the same % and _ characters that are then typed as the accepted
    // document.
    ASSERT_TRUE(exec("UPDATE ORV_RECEBIMENTOS SET CD_DEBITO = 'X_1%' WHERE ID_RECEBIMENTO = 1"));
    Capturada<TrelRecebimentos> j(nullptr, &db.connection());
    j.DocumentoAceite = QStringLiteral("X_1%");   // typed wildcards match only themselves
    rodar(j, QStringLiteral("Todos os Recebimentos"));
    EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), QVariantList{1});

    Capturada<TrelRecebimentos> k(nullptr, &db.connection());
    // Account 11 has one received title, title 3 (received on the 21st). With the reference set to
    // Recebimento, the filter applies to the receipt date.
    ASSERT_TRUE(k.filtroCliente->Escolher(11));
    ASSERT_TRUE(k.EscolherReferencia(QStringLiteral("Recebimento")));
    k.edtDataFinal->Limpar();   // an empty end ends today
    k.edtDataInicial->setData(QDate(2026, 3, 1));
    ASSERT_TRUE(k.EscolherFormato(QStringLiteral("Todos os Recebimentos")));
    k.btnVisualizarClick();
    EXPECT_EQ(k.coluna(QStringLiteral("ID_RECEBIMENTO")), QVariantList{3});
    EXPECT_EQ(k.Titulo, QStringLiteral("Referência: Data de Recebimento Cliente: Bruno Lima"));
    EXPECT_EQ(k.Periodo, QStringLiteral("Período: 01/03/2026 a 26/03/2026"));
}

// The receivables listings never join the cost split (no window splits a
// receivable's cost): a title with split lines is listed once, whole.
TEST_F(RecebimentosTest, ATitleWithCostLinesIsListedOnce)
{
    // Two cost lines of 25 each are added to title 3, one for receita account 20 and one for
    // account 21.
    for (int i = 1; i <= 2; ++i)
        ASSERT_TRUE(exec("INSERT INTO ORV_RECEBIMENTOS_CUSTOS (ID_CUSTO, ID_RECEBIMENTO, ID_CONTA_RECEITA, VL_RECEBIMENTO) "
                         "VALUES (?, 3, ?, 25)",
                         {i, 19 + i}));
    for (const char *formato : {"Todos os Recebimentos", "Recebimentos Realizados", "Recebimentos por Receita"}) {
        Capturada<TrelRecebimentos> j(nullptr, &db.connection());
        rodar(j, QString::fromUtf8(formato));
        EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")).count(QVariant(3)), 1) << formato;
        double documentos = 0, recebidos = 0;
        for (const QVariantMap &l : j.linhas) {
            documentos += l.value(QStringLiteral("VL_DOCUMENTO")).toDouble();
            recebidos += l.value(QStringLiteral("VL_RECEBIMENTO")).toDouble();
        }
        EXPECT_DOUBLE_EQ(recebidos, 131) << formato;
        // Only the full list includes the open titles, so its documents total 530. The realized
        // list and the list by receita hold only titles 3 and 4, 50 + 80 = 130. The received total
        // is 131 in all three, since open titles have no received amount.
        EXPECT_DOUBLE_EQ(documentos, QByteArray(formato) == "Todos os Recebimentos" ? 530 : 130) << formato;
    }
}
