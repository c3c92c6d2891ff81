// The accounting export on an embedded database: a period with a plain
// payable, a payable split over two cost centres, a receipt and a transfer
// gives the three files byte for byte (Windows-1252, CR LF, doubled quotes,
// dd/mm/yyyy and the decimal comma under any locale); the log; the marks and
// a second run; "Contabilizados"; a folder that cannot take the files; the
// window and its menu item.
#include "core/PrincipalTeste.h"
#include "billing/ArquivoAoLado.h"
#include "billing/frmAlterdataWContExportar.h"
#include "frmOrvanel.h"
#include "relPadrao.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Builds a 2024 date-time with March as the default month, the month the fixture exports; for
// example dia(6, 3, 14, 30) gives 6 March 2024 at 14:30, and dia(1, 4) falls on 1 April, outside
// the period.
QDateTime dia(int d, int m = 3, int h = 0, int min = 0) { return QDateTime(QDate(2024, m, d), QTime(h, min)); }

QByteArray ler(const QString &arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened reads as this marker, so a missing file never compares equal to
    // an empty one; the tests that expect QByteArray() thereby prove the file was written and left
    // empty.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<sem arquivo>");
    return f.readAll();
}

// Expected payments file: nine comma-separated fields per row, quotes doubled inside fields, CR LF
// line ends, and an unquoted row id last. Payable 502 gives two rows, one per cost split: 1000,00
// on centre 10 and 234,50 on centre 20. The second split's account field is empty because account
// 5 has no code, yet the row is still written. Row 505 has no payee, so its history starts with "
// - ".
const QByteArray Baixas =
    "\"\",\"3101\",\"112\",\"05/03/2024\",\"1234,50\",\"\",\"PAPELARIA CENTRAL - PAGO DOC. N\xBA 4471 - MATERIAL DE "
    "ESCRIT\xD3RIO\",\"\",501\r\n"
    "\"\",\"3102\",\"112\",\"06/03/2024\",\"1000,00\",\"10\",\"PAPELARIA CENTRAL - PAGO DOC. N\xBA 88 - CADEIRA "
    "\"\"GAMER\"\"\",\"\",502\r\n"
    "\"\",\"\",\"112\",\"06/03/2024\",\"234,50\",\"20\",\"PAPELARIA CENTRAL - PAGO DOC. N\xBA 88 - CADEIRA "
    "\"\"GAMER\"\"\",\"\",502\r\n"
    "\"\",\"3101\",\"111\",\"31/03/2024\",\"80,10\",\"10\",\" - PAGO DOC. N\xBA 7 - GASOLINA\",\"\",505\r\n";
// Only receipt 601 appears; 602 has a zero amount. Its second account field is empty because
// account 7's code is an empty string.
const QByteArray Recebimentos =
    "\"\",\"111\",\"\",\"15/03/2024\",\"300,00\",\"\",\"CLIENTE ANA RCTO DOC. N\xBA 0015\",\"\",601\r\n";
// The history is not the stored description 'Suprimento'. Account 3 (112) and account 8 (111)
// appear in the order shown.
const QByteArray Transferencias =
    "\"\",\"111\",\"112\",\"20/03/2024\",\"500,75\",\"\",\"TRANSFERENCIA CONTA CORRENTE\",\"\",701\r\n";

// gtest builds a new fixture for each test, so every test starts from these rows and an empty
// temporary folder.
class ExportacaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        // The chart of accounts, with codes that test trimming and absence: " 3101 " must come out
        // as "3101", a null code and an empty code must both leave the field empty, and the payee
        // title's trailing space must not reach the history.
        const struct {
            int id;
            const char *titulo, *codigo, *classificacao;
        } contas[] = {
            {1, "Papelaria Central ", nullptr, "2.1.01.001"},
            {2, "Material de Escritório", " 3101 ", "3.1.01"},
            {3, "Banco Itaú", "112", "1.1.02.001"},
            {4, "Aluguel", "3102", "3.1.02"},
            {5, "Manutenção", nullptr, "3.1.09"},
            {7, "Cliente Ana", "", "1.1.03.001"},
            {8, "Caixa Loja", "111", "1.1.01.001"},
        };
        // A null code pointer becomes SQL NULL, which is kept apart from account 7's empty string
        // so both kinds of missing code are covered.
        for (const auto &k : contas)
            exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_PLANOCONTA, CD_CLASSIFICACAO) VALUES (?, ?, ?, ?)",
                 {k.id, QString::fromUtf8(k.titulo), k.codigo ? QVariant(QString::fromLatin1(k.codigo)) : QVariant(),
                  QString::fromLatin1(k.classificacao)});
        // The trailing space in '10 ' is what the file's "10" field shows trimmed.
        exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, CD_CENTROCUSTO) VALUES (1, 'Loja', '10 ')");
        exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, CD_CENTROCUSTO) VALUES (2, 'Oficina', '20')");

        // Each payable tests one rule. 501 is plain. 502 is paid at 14:30 and is split. 503 is
        // paid in April, outside the period. 504 pays zero. 505 is paid at 23:10 on the last day,
        // has no payee and is marked 'N' for accounting.
        const struct {
            int id;
            QDateTime pago;
            double valor;
            int despesa, conta, favorecido;
            QDateTime vencimento, lancamento;
            const char *documento, *descricao, *contabilizar;
        } pags[] = {
            {501, dia(5), 1234.5, 2, 3, 1, dia(10), dia(1), "4471", "material de escritório", "S"},
            {502, dia(6, 3, 14, 30), 1234.5, 2, 3, 1, dia(6), dia(6), "88", "cadeira \"gamer\"", "S"},
            {503, dia(1, 4), 10, 2, 3, 1, dia(1), dia(1), "1", "fora do período", "S"},
            {504, dia(9), 0, 2, 3, 1, dia(1), dia(1), "2", "nada pago", "S"},
            {505, dia(31, 3, 23, 10), 80.1, 2, 8, 0, dia(31), dia(31), "7", "gasolina", "N"}, // no payee
        };
        // Every payable is stored as settled ('B'), with cost centre 1 and a document value equal
        // to the amount paid. A favorecido of 0 becomes a NULL payee.
        for (const auto &p : pags)
            exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, DT_PAGAMENTO, VL_PAGAMENTO, "
                 "ID_CONTA_DESPESA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, ID_CENTROCUSTO, DT_VENCIMENTO, DT_LANCAMENTO, "
                 "CD_CREDITO, TX_DESCRICAO, TP_CONTABILIZAR, VL_DOCUMENTO) VALUES (?, 'R', 'B', ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)",
                 {p.id, p.pago, p.valor, p.despesa, p.conta, p.favorecido ? QVariant(p.favorecido) : QVariant(), p.vencimento, p.lancamento,
                  QString::fromLatin1(p.documento), QString::fromUtf8(p.descricao), QString::fromLatin1(p.contabilizar),
                  p.valor});
        // The splits are inserted out of id order (2 before 1), and their amounts add up to 502's
        // 1234.5: 1000 + 234.5. The file still lists cost 1 before cost 2.
        exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
             "VALUES (2, 502, 5, 2, 234.5)");
        exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
             "VALUES (1, 502, 4, 1, 1000)");

        // Receipt 601 is marked for accounting. Receipt 602, below, has no TP_CONTABILIZAR and a
        // zero amount, so it is never exported.
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, DT_RECEBIMENTO, VL_RECEBIMENTO, "
             "ID_CONTA_CREDITO, ID_CONTA_DEBITO, CD_DEBITO, TP_CONTABILIZAR) VALUES (601, 'R', 'B', ?, 300, 8, 7, '0015', 'S')",
             {dia(15)});
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, DT_RECEBIMENTO, VL_RECEBIMENTO, "
             "ID_CONTA_CREDITO, ID_CONTA_DEBITO, CD_DEBITO) VALUES (602, 'R', 'B', ?, 0, 8, 7, '0016')",
             {dia(16)});
        // The transfer is inserted without any accounting flag, which the Contabilizados test
        // relies on.
        exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, "
             "ID_CONTA_CREDITO, TX_DESCRICAO) VALUES (701, ?, 500.75, 3, 8, 'Suprimento')",
             {dia(20)});
    }
    // On failure the SQL text is printed. Because ASSERT_TRUE inside a void helper only leaves the
    // helper, the calling test carries on.
    void exec(const char *sql, const QVariantList &v = {}) { ASSERT_TRUE(db.connection().exec(QString::fromUtf8(sql), v)) << sql; }
    QVariant valor(const char *sql) { return db.connection().scalar(QString::fromUtf8(sql)); }

    // Fixes the run's clock and user so the marks can be compared exactly: the export time must
    // equal agora, and the user 7 shows up in ORV_TRANSFERENCIAS.ID_USUARIO.
    ExportacaoWCont::Opcoes opcoes()
    {
        ExportacaoWCont::Opcoes o;
        o.inicio = QDate(2024, 3, 1);
        o.fim = QDate(2024, 3, 31);
        o.pasta = pasta.path();
        o.agora = QDateTime(QDate(2024, 4, 2), QTime(9, 15, 30));
        o.idUsuario = 7;
        return o;
    }
    // For example, arquivo("_wcont_baixas.txt") gives
    // <pasta>/2024-03-01-2024-03-31_wcont_baixas.txt, the start and end of opcoes() in ISO form.
    QString arquivo(const char *sufixo) { return pasta.filePath(QStringLiteral("2024-03-01-2024-03-31") + QString::fromLatin1(sufixo)); }

    TestDatabase db;
    QTemporaryDir pasta;
};

} // namespace

TEST_F(ExportacaoTeste, ThePeriodGivesTheThreeFilesByteForByte)
{
    // the machine's locale plays no part
    const QLocale antes;
    // Under the English (US) locale a locale-aware format would give "1234.50", so the expected
    // "1234,50" shows the comma is fixed.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ExportacaoWCont::Resultado r = ExportacaoWCont::Exportar(db.connection(), opcoes());
    // Restored before any ASSERT can return early, so a failure never leaves the changed locale
    // for later tests.
    QLocale::setDefault(antes);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // The missing-code problems reach only the run's log, never the connection's error handler.
    EXPECT_TRUE(db.connection().defaultHandler().errors.empty());

    EXPECT_EQ(ler(arquivo("_wcont_baixas.txt")), Baixas);
    EXPECT_EQ(ler(arquivo("_wcont_recebimentos.txt")), Recebimentos);
    EXPECT_EQ(ler(arquivo("_wcont_transferencias.txt")), Transferencias);

    // The log uses title case where the files use capitals. Each missing-code error follows the
    // line of the row it belongs to. The rows for 503, 504 and 602 produce no line at all.
    const QStringList log = {
        "Inicializando a Exportação", "", "", "Exportando BAIXAS", "",
        "Baixa: 05/03/2024 - 1234,50 - Papelaria Central - Pago Doc. Nº 4471 - material de escritório",
        "Baixa Rateada: 06/03/2024 - 1000,00 - Papelaria Central - Pago Doc. Nº 88 - cadeira \"gamer\"",
        "Baixa Rateada: 06/03/2024 - 234,50 - Papelaria Central - Pago Doc. Nº 88 - cadeira \"gamer\"",
        "   Erro: 3.1.09 - Conta de débito sem o código reduzido.",
        "Baixa: 31/03/2024 - 80,10 -  - Pago Doc. Nº 7 - gasolina",
        "", "Exportando Recebimentos", "",
        "Recebimento: 15/03/2024 - 300,00 - Cliente Ana Rcto Doc. Nº 0015",
        "   Erro: 1.1.03.001 - Conta de crédito sem o código reduzido.",
        "", "Exportando Tranferências", "",
        "Transferência: 20/03/2024 - 500,75 - Transferencia Conta Corrente",
        "", "Fim da Exportação",
    };
    EXPECT_EQ(r.log, log) << r.log.join(u'\n').toStdString();

    // every exported row is marked with the time of the export; the others are not
    EXPECT_EQ(valor("SELECT LIST(ID_PAGAMENTO) FROM (SELECT ID_PAGAMENTO FROM ORV_PAGAMENTOS WHERE TP_EXPORTADO_BAIXA = 'S' "
                    "ORDER BY ID_PAGAMENTO)").toString(),
              QStringLiteral("501,502,505"));
    EXPECT_EQ(valor("SELECT DT_EXPORTACAO_BAIXA FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 502").toDateTime(), opcoes().agora);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_EXPORTADO_BAIXA = 'S'").toInt(), 1);
    // Concatenating the flag and the user checks both in one value: 'S' and 7 give "S7".
    EXPECT_EQ(valor("SELECT TP_EXPORTADO || ID_USUARIO FROM ORV_TRANSFERENCIAS").toString(), QStringLiteral("S7"));
    EXPECT_EQ(valor("SELECT DT_EXPORTACAO FROM ORV_TRANSFERENCIAS").toDateTime(), opcoes().agora);
}

TEST_F(ExportacaoTeste, NaoExportadosFindsNothingTheSecondTimeAndEmptiesTheFiles)
{
    ExportacaoWCont::Opcoes o = opcoes();
    // With nothing marked yet, this run takes every row, so the file matches the full export.
    o.somenteNaoExportados = true;
    ASSERT_TRUE(ExportacaoWCont::Exportar(db.connection(), o).ok);
    EXPECT_EQ(ler(arquivo("_wcont_baixas.txt")), Baixas); // never exported: no mark at all, taken

    // A day later, so the check at 182 can tell whether the second run touched the marks.
    o.agora = o.agora.addDays(1);
    const ExportacaoWCont::Resultado r = ExportacaoWCont::Exportar(db.connection(), o);
    ASSERT_TRUE(r.ok);
    // All three files are rewritten empty rather than left from the first run or removed; ler
    // would return the marker for a missing file.
    for (const char *s : {"_wcont_baixas.txt", "_wcont_recebimentos.txt", "_wcont_transferencias.txt"})
        EXPECT_EQ(ler(arquivo(s)), QByteArray()) << s;
    EXPECT_EQ(r.log, (QStringList{"Inicializando a Exportação", "", "", "Exportando BAIXAS", "", "", "Exportando Recebimentos", "",
                                  "", "Exportando Tranferências", "", "", "Fim da Exportação"}));
    // Still the first run's time: rows skipped as already exported keep their mark.
    EXPECT_EQ(valor("SELECT DT_EXPORTACAO_BAIXA FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 501").toDateTime(), opcoes().agora);

    // "Todos" writes them again and renews the time
    o.somenteNaoExportados = false;
    ASSERT_TRUE(ExportacaoWCont::Exportar(db.connection(), o).ok);
    EXPECT_EQ(ler(arquivo("_wcont_transferencias.txt")), Transferencias);
    EXPECT_EQ(valor("SELECT DT_EXPORTACAO_BAIXA FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 501").toDateTime(), o.agora);
}

TEST_F(ExportacaoTeste, ContabilizadosLeavesOutPayablesAndReceiptsNotToBeAccountedButNotTransfers)
{
    // A NULL flag must count as "not to be accounted", so the receipts file comes out empty.
    exec("UPDATE ORV_RECEBIMENTOS SET TP_CONTABILIZAR = NULL");
    ExportacaoWCont::Opcoes o = opcoes();
    o.somenteContabilizados = true;
    ASSERT_TRUE(ExportacaoWCont::Exportar(db.connection(), o).ok);
    // The expected file is Baixas cut just before row 505 (flagged 'N'), which leaves the three
    // rows of 501 and 502.
    EXPECT_EQ(ler(arquivo("_wcont_baixas.txt")), Baixas.left(Baixas.indexOf("\"\",\"3101\",\"111\"")));
    EXPECT_EQ(ler(arquivo("_wcont_recebimentos.txt")), QByteArray());
    EXPECT_EQ(ler(arquivo("_wcont_transferencias.txt")), Transferencias);
    // Only 501 and 502 are marked; 505, left out of the file, keeps no mark.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE TP_EXPORTADO_BAIXA = 'S'").toInt(), 2);
}

TEST_F(ExportacaoTeste, AFolderThatCannotTakeTheFilesMarksNothing)
{
    ExportacaoWCont::Opcoes o = opcoes();
    // A folder two levels deep that does not exist under the temporary folder.
    o.pasta = pasta.filePath(QStringLiteral("nao/existe"));
    const ExportacaoWCont::Resultado r = ExportacaoWCont::Exportar(db.connection(), o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo"))) << r.erro.toStdString();
    // The failed write leaves no payable or transfer marked, so a later run still finds them.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE TP_EXPORTADO_BAIXA IS NOT NULL").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_TRANSFERENCIAS WHERE TP_EXPORTADO IS NOT NULL").toInt(), 0);
}

TEST(ExportacaoCampos, HistoryAmountsAndFileNames)
{
    // Accented letters are uppercased too, and "nº" becomes "Nº".
    EXPECT_EQ(ExportacaoWCont::Maiusculas(QStringLiteral("açúcar nº 5 - Ítem")), QStringLiteral("AÇÚCAR Nº 5 - ÍTEM"));
    // Two decimals with a comma and no thousands separator, as in 1234,50.
    EXPECT_EQ(ExportacaoWCont::Valor(1234.5), QStringLiteral("1234,50"));
    // The half cent rounds up to ,01.
    EXPECT_EQ(ExportacaoWCont::Valor(1234567.005), QStringLiteral("1234567,01"));
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet it prints as 0,30.
    EXPECT_EQ(ExportacaoWCont::Valor(0.1 + 0.2), QStringLiteral("0,30"));
    // The folder's trailing slash is kept without a second one being added.
    EXPECT_EQ(ExportacaoWCont::NomeArquivo(QStringLiteral("/tmp/x/"), QDate(2024, 1, 2), QDate(2024, 12, 31),
                                           QStringLiteral("_wcont_baixas.txt")),
              QStringLiteral("/tmp/x/2024-01-02-2024-12-31_wcont_baixas.txt"));
    // A worked row: an empty first field, a quote doubled in a non-history field ("2\"" becomes
    // "2\"\""), 29/02/2024 from a leap day, 7 becoming "7,00", an empty QString becoming "", a
    // history uppercased with its quote doubled ("a\"b" becomes "A\"\"B"), and the id 9 unquoted.
    EXPECT_EQ(ExportacaoWCont::Linha(QStringLiteral("1"), QStringLiteral("2\""), QDate(2024, 2, 29), 7, QString(),
                                     QStringLiteral("a\"b"), 9),
              QStringLiteral("\"\",\"1\",\"2\"\"\",\"29/02/2024\",\"7,00\",\"\",\"A\"\"B\",\"\",9"));
}

// ---- the window and its menu item ----------------------------------------------------------

class ExportacaoJanela : public PrincipalTeste {};

TEST_F(ExportacaoJanela, TheMenuItemOpensTheWindowWhichChecksItsChoicesAndShowsTheLog)
{
    iniPadrao();
    iniciarModulos();
    // Accounts without a classification are enough for a transfer, since the export reads only
    // their codes here.
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_PLANOCONTA) VALUES (8, 'Caixa', '111')"));
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_PLANOCONTA) VALUES (3, 'Banco', '112')"));
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, "
                                     "ID_CONTA_DEBITO, ID_CONTA_CREDITO) VALUES (1, '2024-03-20', 10, 3, 8)"));
    QTemporaryDir saida;
    bool aberta = false;
    TfrmOrvanel principal;
    // Registers the checks to run against the window once it opens as a modal; aberta records that
    // they ran.
    naProximaModal<TfrmAlterdataWContExportar>([&](TfrmAlterdataWContExportar &j) {
        aberta = true;
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Alterdata Exportação WCONT - Compras, Pagamentos e Recebimentos"));
        EXPECT_TRUE(j.rdbSelecaoTodos->isChecked());
        EXPECT_TRUE(j.rdbExportarTodos->isChecked());

        // the period and the folder are checked before anything runs
        j.edtDataInicial->setData(QDate(2024, 3, 1));
        // With the final date cleared, the click refuses to run; its message is checked at 266.
        j.edtDataFinal->Limpar();
        EXPECT_FALSE(j.btnExportarClick());
        j.edtDataFinal->setData(QDate(2024, 3, 31));
        // A folder that does not exist is refused before any file or mark is made.
        j.edtDestino->setText(saida.filePath(QStringLiteral("falta")));
        EXPECT_FALSE(j.btnExportarClick());

        // Queues the folder the chooser opened by btnDestinoClick will return.
        respostas.answerFile(saida.path());
        j.btnDestinoClick();
        EXPECT_EQ(j.edtDestino->text(), saida.path());
        EXPECT_TRUE(j.btnExportarClick());
        // The run's log is shown in memLog, with the amount 10 formatted as 10,00.
        EXPECT_TRUE(j.memLog->toPlainText().contains(QStringLiteral("Transferência: 20/03/2024 - 10,00 - Transferencia Conta Corrente")));
        j.close();
    });
    principal.Item(QStringLiteral("mnuAlterdata"))->trigger();
    EXPECT_TRUE(aberta);
    // The first two messages are the two refusals, in the order the clicks made them.
    EXPECT_EQ(respostas.texts().mid(0, 2),
              (QStringList{"Informe as duas datas do período.",
                           QStringLiteral("A pasta de destino \"%1\" não existe.").arg(saida.filePath(QStringLiteral("falta")))}));
    EXPECT_EQ(ler(saida.filePath(QStringLiteral("2024-03-01-2024-03-31_wcont_transferencias.txt"))),
              QByteArray("\"\",\"111\",\"112\",\"20/03/2024\",\"10,00\",\"\",\"TRANSFERENCIA CONTA CORRENTE\",\"\",1\r\n"));
    // The window marks the transfer with user 7 without the test passing any Opcoes.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_USUARIO FROM ORV_TRANSFERENCIAS")).toInt(), 7);
}

// Another user changes, reopens, deletes or holds a row after the run read it
// (at the moment the run lets the window repaint), or the database refuses
// a mark half-way: the run stops naming the row, nothing is marked, no file
// of the period is left and the file of an earlier export is as it was.
TEST_F(ExportacaoTeste, ARowChangedDuringTheRunStopsItWithNoMarkAndNoFile)
{
    // The exception, table and trigger let a case make the database refuse the transfer mark: an
    // update of ORV_TRANSFERENCIAS fails while RECUSA has any row.
    exec("CREATE EXCEPTION E_RECUSA 'recusado'");
    exec("CREATE TABLE RECUSA (ALVO VARCHAR(20))");
    ASSERT_TRUE(db.connection().execDirect("CREATE TRIGGER TR_RECUSA FOR ORV_TRANSFERENCIAS BEFORE UPDATE AS BEGIN "
                                           "IF (EXISTS (SELECT 1 FROM RECUSA)) THEN EXCEPTION E_RECUSA; END"));
    const QString pagamento = QStringLiteral("O pagamento 4471 (material de escritório) ");
    const QString alterado = QStringLiteral("foi alterado por outro usuário durante a exportação. Exporte novamente.");
    // Each case changes one row from a second connection while the run is under way, and names the
    // message the run must stop with.
    const struct {
        const char *caso;
        QDate inicio, fim;     // the period (a day of its own reaches the receipt or the transfer)
        const char *sql;       // another user's change, at the run's first turn
        bool segura = false;   // ...held in a transaction that does not end
        QString erro;
        int marcadosPeloOutro = 0;  // payables the other user's own change marks exported
    } casos[] = {
        {"payable amount", QDate(2024, 3, 1), QDate(2024, 3, 31),
         "UPDATE ORV_PAGAMENTOS SET VL_PAGAMENTO = 1500 WHERE ID_PAGAMENTO = 501", false, pagamento + alterado},
        {"payable account", QDate(2024, 3, 1), QDate(2024, 3, 31),
         "UPDATE ORV_PAGAMENTOS SET ID_CONTA_DEBITO = 8 WHERE ID_PAGAMENTO = 501", false, pagamento + alterado},
        {"payable date", QDate(2024, 3, 1), QDate(2024, 3, 31),
         "UPDATE ORV_PAGAMENTOS SET DT_PAGAMENTO = '2024-03-07' WHERE ID_PAGAMENTO = 501", false, pagamento + alterado},
        {"payable reopened", QDate(2024, 3, 1), QDate(2024, 3, 31),
         "UPDATE ORV_PAGAMENTOS SET DT_PAGAMENTO = NULL, VL_PAGAMENTO = NULL, TP_SITUACAO = 'A' WHERE ID_PAGAMENTO = 501",
         false, pagamento + alterado},
        {"payable split afterwards", QDate(2024, 3, 1), QDate(2024, 3, 31),
         "INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
         "VALUES (9, 501, 4, 1, 1234.5)",
         false, pagamento + alterado},
        {"payable exported by another run", QDate(2024, 3, 1), QDate(2024, 3, 31),
         "UPDATE ORV_PAGAMENTOS SET TP_EXPORTADO_BAIXA = 'S' WHERE ID_PAGAMENTO = 501", false, pagamento + alterado, 1},
        {"payable held by another user", QDate(2024, 3, 1), QDate(2024, 3, 31),
         "UPDATE ORV_PAGAMENTOS SET TX_DESCRICAO = 'em uso' WHERE ID_PAGAMENTO = 501", true,
         pagamento + QStringLiteral("está em uso por outro usuário durante a exportação. Exporte novamente.")},
        {"receipt amount", QDate(2024, 3, 15), QDate(2024, 3, 15),
         "UPDATE ORV_RECEBIMENTOS SET VL_RECEBIMENTO = 350 WHERE ID_RECEBIMENTO = 601", false,
         QStringLiteral("O recebimento 0015 ") + alterado},
        {"transfer amount", QDate(2024, 3, 20), QDate(2024, 3, 20),
         "UPDATE ORV_TRANSFERENCIAS SET VL_TRANSFERENCIA = 600", false,
         QStringLiteral("A transferência 701 (500,75) foi alterada por outro usuário durante a exportação. Exporte novamente.")},
        {"transfer deleted", QDate(2024, 3, 20), QDate(2024, 3, 20), "DELETE FROM ORV_TRANSFERENCIAS", false,
         QStringLiteral("A transferência 701 (500,75) foi alterada por outro usuário durante a exportação. Exporte novamente.")},
        {"transfer mark refused by the database", QDate(2024, 3, 1), QDate(2024, 3, 31), "INSERT INTO RECUSA VALUES ('X')",
         false,
         QStringLiteral("A transferência 701 (500,75) foi recusada pelo banco de dados durante a exportação. "
                        "Exporte novamente.")},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        // A fresh folder per case, so the file check at 362 sees only what this case left.
        QTemporaryDir destino;
        ExportacaoWCont::Opcoes o = opcoes();
        o.inicio = k.inicio;
        o.fim = k.fim;
        o.pasta = destino.path();
        // the payments file of an earlier export of the same period
        const QString anterior = ExportacaoWCont::NomeArquivo(o.pasta, o.inicio, o.fim, QStringLiteral("_wcont_baixas.txt"));
        {
            QFile f(anterior);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("exportado antes\r\n");
        }
        std::unique_ptr<Connection> outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        // Shortened so the case where another user holds the row fails quickly instead of waiting;
        // it is set back to 5 after the run.
        db.connection().setLockTimeout(1);
        bool agiu = false;
        // A zero-delay timer fires only when the event loop runs, that is, while the run lets the
        // window repaint; agiu proves the change really happened during the run.
        QTimer::singleShot(0, [&] {
            agiu = true;
            // The transaction is left open, so the row stays locked until the rollback at 352.
            if (k.segura) {
                ASSERT_TRUE(outro->beginTransaction());
            }
            ASSERT_TRUE(outro->exec(QString::fromUtf8(k.sql)));
        });
        const ExportacaoWCont::Resultado r = ExportacaoWCont::Exportar(db.connection(), o);
        EXPECT_TRUE(agiu);
        // Releases the held row so the clean-up statements below are not blocked.
        if (outro->inTransaction()) outro->rollback();
        db.connection().setLockTimeout(5);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro, k.erro);
        // A failed run must not leave a transaction open on the main connection.
        EXPECT_FALSE(db.connection().inTransaction());
        // Only the other user's own flag on 501 may remain (1 in the "exported by another run"
        // case); the run itself marks nothing.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE TP_EXPORTADO_BAIXA IS NOT NULL").toInt(),
                  k.marcadosPeloOutro);
        // No row carries an export time, even where the other user set the flag.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE DT_EXPORTACAO_BAIXA IS NOT NULL").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_EXPORTADO_BAIXA IS NOT NULL").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_TRANSFERENCIAS WHERE TP_EXPORTADO IS NOT NULL").toInt(), 0);
        // Hidden files are listed too, so any temporary file left behind by the run would make
        // this fail.
        EXPECT_EQ(QDir(o.pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(anterior).fileName()});
        EXPECT_EQ(ler(anterior), QByteArray("exportado antes\r\n"));

        // the rows as the test made them, for the next case
        exec("DELETE FROM RECUSA");
        exec("DELETE FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_CUSTO = 9");
        exec("UPDATE ORV_PAGAMENTOS SET VL_PAGAMENTO = 1234.5, ID_CONTA_DEBITO = 3, DT_PAGAMENTO = '2024-03-05', "
             "TP_SITUACAO = 'B', TP_EXPORTADO_BAIXA = NULL WHERE ID_PAGAMENTO = 501");
        exec("UPDATE ORV_RECEBIMENTOS SET VL_RECEBIMENTO = 300 WHERE ID_RECEBIMENTO = 601");
        exec("DELETE FROM ORV_TRANSFERENCIAS");
        exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, "
             "ID_CONTA_CREDITO, TX_DESCRICAO) VALUES (701, ?, 500.75, 3, 8, 'Suprimento')",
             {dia(20)});
    }
    // with nobody in the way the same run writes all and marks all
    const ExportacaoWCont::Resultado r = ExportacaoWCont::Exportar(db.connection(), opcoes());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(ler(arquivo("_wcont_baixas.txt")), Baixas);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_TRANSFERENCIAS WHERE TP_EXPORTADO = 'S'").toInt(), 1);
}

// A file placed beside an older one of the same name: undone (or dropped
// without being kept) the older file is back and nothing else is left; kept,
// the new file stays alone.
TEST(ArquivoAoLadoTeste, AFilePlacedAndUndoneLeavesTheOlderOneAsItWas)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath(QStringLiteral("arquivo.txt"));
    auto escrever = [&](const QByteArray &b) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    escrever("antigo");
    // Three runs: 0 drops the object without deciding, 1 undoes, 2 keeps. Runs 0 and 1 each
    // restore "antigo", so every run starts from the older file.
    for (int manter = 0; manter < 3; ++manter) {
        SCOPED_TRACE(manter);
        {
            ArquivoAoLado a(nome);
            // Writing beside the file leaves the name still holding the older contents.
            ASSERT_TRUE(a.Gravar("novo"));
            EXPECT_EQ(ler(nome), QByteArray("antigo"));
            // Only PorNoLugar puts the new file under the name.
            ASSERT_TRUE(a.PorNoLugar());
            EXPECT_EQ(ler(nome), QByteArray("novo"));
            if (manter == 1) a.Desfazer();
            if (manter == 2) a.Manter();
        }
        // Without Manter, destroying the object brings back the older file.
        EXPECT_EQ(ler(nome), manter == 2 ? QByteArray("novo") : QByteArray("antigo"));
        // No backup or side file is left in the folder in any of the three runs.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("arquivo.txt")});
    }
}
