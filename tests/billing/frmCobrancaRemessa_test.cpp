// Envio de Arquivo de Remessa on an embedded database: the selection of the
// titles, an empty selection and a cancelled save dialog, the run as one unit
// (number, remittance row with its total, marks and file together, or none of
// them), the values read from the titles and clients into the file, the
// controls while it runs, the shared lists put back, and the main menu.
#include "core/PrincipalTeste.h"
#include "billing/frmCobrancaRemessa.h"
#include "billing/frmCobrancaRejeitados.h"
#include "Encargos.h"
#include "dtmOrvanel.h"
#include "frmOrvanel.h"
#include "ui/DBDateEdit.h"
#include "ui/DBLookupCombo.h"
#include "support/Recomeco.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <sys/file.h>

namespace {

// One receivable of the test database.
struct Titulo {
    // The fields are filled in order by brace lists such as {id, documento, situacao, tipo,
    // remessa, ocorrencia, contaCredito, valor, cliente}. Omitted trailing fields keep these
    // defaults.
    int id;
    const char *documento;   // nullptr: NULL
    const char *situacao = "A";
    const char *tipo = "R";
    int remessa = 0;         // ID_REMESSA; 0: NULL
    const char *ocorrencia = nullptr;
    int contaCredito = 10;   // chart row of the bank account
    double valor = 100.0;
    // Written as ID_CONTA_DEBITO. Row 40 belongs to client 1 ('F', with CPF and billing address),
    // and row 41 to client 2 ('J', CNPJ only).
    int cliente = 40;        // chart row of the client
};

}  // namespace

// Fixture over a fixed clock. Chart rows 10 and 11 are bank rows and 40 and 41 are client rows.
// Account 4 (CD_COBRANCA 341-109, type 400, NR_REMESSA 7) and account 5 exist. Remittance 900
// already exists, so titles pointing to it count as already sent.
class CobrancaRemessa : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        // The ASSERTs below can only end SetUp itself, so a fatal failure in the base class stops
        // here, before seeding.
        if (HasFatalFailure()) return;
        iniPadrao();
        // "Today" is 2025-07-14, so the window's default range is July 1 to 14. That range holds
        // none of the August due dates that titulos writes.
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2025, 7, 14), QTime(16, 15, 5)); });
        Connection &c = db.connection();
        const struct {
            int id;
            const char *titulo, *grupo, *corrente;
        } contas[] = {{10, "BANCO ITAU", "A", "S"}, {11, "BANCO SANTANDER", "A", "S"}, {40, "JOSE DA SILVA", "A", "N"},
                      {41, "COMERCIO AVILA", "A", "N"}};
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {p.id, QString::fromLatin1(p.titulo), QString::number(p.id), QString::fromLatin1(p.grupo),
                                QString::fromLatin1(p.corrente)}));
        ASSERT_TRUE(c.exec(
            "INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, TP_SITUACAO, "
            "TX_TITULAR, TX_CNPJ, CD_AGENCIA, CD_CONTA, CD_CONTA_DV, CD_COBRANCA, TP_REMESSA, NR_REMESSA) "
            "VALUES (4, 'ITAU COBRANCA', 10, '341', 'A', 'Açúcar Têxtil Ltda', '12.345.678/0001-95', '1234', '12345', "
            "'6', '341-109', '400', 7)"));
        ASSERT_TRUE(c.exec(
            "INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, TP_SITUACAO, "
            "CD_AGENCIA, CD_CONTA, CD_COBRANCA, NR_REMESSA) VALUES (5, 'SANTANDER', 11, '033', 'A', '8888', '2997', "
            "'033-101', 0)"));
        ASSERT_TRUE(c.exec(
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_CLIENTE, TP_SITUACAO, TX_CPF, TX_COB_ENDERECO, "
            "NR_COB_NUMERO, TX_COB_COMPLEMENTO, TX_COB_BAIRRO, TX_COB_CIDADE, TX_COB_ESTADO, TX_COB_CEP, TX_ENDERECO) "
            "VALUES (1, 'José da Silva', 40, 'F', 'A', '123.456.789-09', 'Avenida Presidente Juscelino Kubitschek', '120', "
            "'apto 3', 'Centro', 'São Paulo', 'SP', '01310-100', 'Endereço principal que não vai')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_CLIENTE, TP_SITUACAO, TX_CNPJ) "
                           "VALUES (2, 'Comércio Ávila', 41, 'J', 'A', '11.222.333/0001-81')"));
        // The existing remittance 900 makes the starting state nr=7 remessas=1 marcas=0. estado()
        // leaves 900 out of the mark count.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_REMESSAS (ID_REMESSA, ID_CONTABANCARIA, TX_ARQUIVO) VALUES (900, 4, 'antiga.rem')"));
    }
    void TearDown() override
    {
        // janela is a QPointer. It is null when a test never opened the window or already deleted
        // it, so this delete is then a no-op.
        delete janela.data();
        PrincipalTeste::TearDown();
    }

    void titulos(std::initializer_list<Titulo> lista)
    {
        // Every title gets due date 2025-08-20, issue date July 1, PR_BOLETO_MULTA 2 and
        // VL_BOLETO_JUROS 0.41. A remessa of 0 and a null document or occurrence are written as
        // NULL. Only situation "B" gets a receipt date.
        for (const Titulo &t : lista)
            ASSERT_TRUE(db.connection().exec(
                "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, ID_REMESSA, "
                "TP_OCORRENCIA, ID_CONTA_CREDITO, ID_CONTA_DEBITO, VL_DOCUMENTO, DT_VENCIMENTO, DT_EMISSAO, "
                "DT_RECEBIMENTO, PR_BOLETO_MULTA, VL_BOLETO_JUROS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 0.41)",
                {t.id, t.documento ? QVariant(QString::fromLatin1(t.documento)) : QVariant(), QString::fromLatin1(t.situacao),
                 QString::fromLatin1(t.tipo), t.remessa ? QVariant(t.remessa) : QVariant(),
                 t.ocorrencia ? QVariant(QString::fromLatin1(t.ocorrencia)) : QVariant(), t.contaCredito, t.cliente,
                 t.valor, QDateTime(QDate(2025, 8, 20), QTime(0, 0)), QDateTime(QDate(2025, 7, 1), QTime(0, 0)),
                 QString::fromLatin1(t.situacao) == QLatin1String("B") ? QVariant(QDateTime(QDate(2025, 7, 10), QTime()))
                                                                       : QVariant()}));
    }

    TfrmCobrancaRemessa &abrir()
    {
        // Modules are started before the window, whose constructor reads the shared datasets.
        iniciarModulos();
        janela = new TfrmCobrancaRemessa;
        return *janela;
    }
    // the due dates of the tests are in August: the range is opened
    void semDatas()
    {
        janela->edtDataInicial->setDate(QDate());
        janela->edtDataFinal->setDate(QDate());
    }
    QStringList selecionados()
    {
        // Selecionar must succeed. The codes are returned in the dataset's order, which is text
        // order, so "0999" comes before "1001" and "999" last.
        EXPECT_TRUE(janela->Selecionar());
        QStringList r;
        for (janela->tblCobranca.first(); !janela->tblCobranca.eof(); janela->tblCobranca.next())
            r << janela->tblCobranca.fieldByName(QStringLiteral("CD_CREDITO")).asString();
        return r;
    }
    // What a run leaves in the database.
    QString estado()
    {
        // For example, a successful run from the seeded state gives "nr=8 remessas=2 marcas=N",
        // with N titles pointing to the new remittance.
        return QStringLiteral("nr=%1 remessas=%2 marcas=%3")
            .arg(valor(QStringLiteral("SELECT NR_REMESSA FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 4")).toInt())
            .arg(contar(QStringLiteral("ORV_REMESSAS")))
            .arg(valor(QStringLiteral("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_REMESSA IS NOT NULL AND ID_REMESSA <> 900"))
                     .toInt());
    }
    QStringList arquivosNaPasta() { return QDir(saida.path()).entryList(QDir::Files); }
    // Files go in a temporary folder, which is removed with the fixture, so every test starts with
    // an empty folder.
    QString arquivo(const char *nome = "341.rem") { return saida.filePath(QString::fromLatin1(nome)); }

    QPointer<TfrmCobrancaRemessa> janela;
    QTemporaryDir saida;
};

TEST_F(CobrancaRemessa, SelectionByStateDocumentMarksAndAccount)
{
    // Each line adds one title whose field breaks exactly one selection condition, or none. The
    // cases below show which conditions each pair of checks lifts.
    titulos({
        {1, "1001"},
        {2, "1002", "B"},                       // settled
        {3, "1003", "X"},                       // cancelled
        {4, "1004", "A", "P"},                  // forecast
        {5, nullptr},                           // no document
        {6, ""},                                // empty document
        {7, "1007", "A", "R", 900},             // already sent
        {8, "1008", "A", "R", 900, "03"},       // sent and rejected
        {9, "0999", "A", "R", 0, "03"},         // rejected, not sent
        {10, "1010", "A", "R", 0, nullptr, 11},  // another account
        {11, "999"},                            // text order: after "1010"
    });
    abrir();
    semDatas();
    const struct {
        bool rejeitados, reenviar;
        QStringList esperados;
    } casos[] = {
        {false, false, {"0999", "1001", "999"}},
        {true, false, {"0999", "1008"}},
        {false, true, {"0999", "1001", "1007", "1008", "999"}},
        {true, true, {"0999", "1008"}},
    };
    for (const auto &c : casos) {
        janela->chkRejeitados->setChecked(c.rejeitados);
        janela->chkReenviar->setChecked(c.reenviar);
        EXPECT_EQ(selecionados(), c.esperados) << c.rejeitados << c.reenviar;
    }
}

TEST_F(CobrancaRemessa, ClientsCostCentresAndDates)
{
    titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, 100.0, 41}});
    abrir();
    semDatas();
    // entering the list unticks "Todos"; with no client chosen nothing is selected
    emit janela->edtClientes->entered();
    EXPECT_FALSE(janela->chkClientes->isChecked());
    emit janela->edtCentrosCusto->entered();
    EXPECT_FALSE(janela->chkCentrosCusto->isChecked());
    // The client check is made before the cost-centre check, so only the client message shows
    // until a client is picked.
    EXPECT_FALSE(janela->Selecionar());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Escolha o cliente da remessa ou marque \"Todos\".")});
    // Client 2 has chart row 41, so only title 1002, whose debit row is 41, can match.
    janela->edtClientes->setValue(2);
    respostas.clear();
    EXPECT_FALSE(janela->Selecionar());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Escolha o centro de custo da remessa ou marque \"Todos\".")});
    janela->chkCentrosCusto->click();
    EXPECT_EQ(selecionados(), QStringList{"1002"});
    // ticking "Todos" clears the pick
    janela->chkClientes->click();
    EXPECT_TRUE(janela->edtClientes->value().isNull());
    EXPECT_EQ(selecionados(), (QStringList{"1001", "1002"}));
    // the default range, this month up to today, leaves out August
    janela->edtDataInicial->setDate(QDate(2025, 7, 1));
    janela->edtDataFinal->setDate(QDate(2025, 7, 14));
    EXPECT_EQ(janela->edtDataInicial->date(), QDate(2025, 7, 1));
    EXPECT_TRUE(selecionados().isEmpty());
    janela->edtDataFinal->setDate(QDate(2025, 8, 20));
    EXPECT_EQ(selecionados().size(), 2);
}

// "Todos" unticked with no client or cost centre picked refuses the run:
// no file, no number, no row, no marks.
TEST_F(CobrancaRemessa, NothingPickedRefusesTheRun)
{
    titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, 100.0, 41}});
    abrir();
    semDatas();
    const QString antes = estado();
    const struct {
        QCheckBox *todos;
        const char *mensagem;
    } casos[] = {
        {janela->chkClientes, "Escolha o cliente da remessa ou marque \"Todos\"."},
        {janela->chkCentrosCusto, "Escolha o centro de custo da remessa ou marque \"Todos\"."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        c.todos->click();
        ASSERT_FALSE(c.todos->isChecked());
        respostas.clear();
        respostas.answerFile(arquivo());
        janela->Button1->click();
        // Two dialogs: the save dialog is answered first, and only then does the selection refuse
        // with a warning. So even an answered file name leaves nothing behind.
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
        EXPECT_EQ(respostas.last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(arquivosNaPasta().isEmpty());
        EXPECT_TRUE(janela->Button1->isEnabled());
        c.todos->click();
    }
}

TEST_F(CobrancaRemessa, TheWindowOpensOnTheFirstAccountWithThisMonth)
{
    auto &j = abrir();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Envio de Arquivo de Remessa"));
    // The window starts on account 4 and on the month of the fixed clock.
    EXPECT_EQ(j.edtContaCorrente->value().toInt(), 4);
    EXPECT_EQ(j.edtDataInicial->date(), QDate(2025, 7, 1));
    EXPECT_EQ(j.edtDataFinal->date(), QDate(2025, 7, 14));
    EXPECT_TRUE(j.chkClientes->isChecked());
    EXPECT_TRUE(j.chkCentrosCusto->isChecked());
    // The progress bar stays hidden until a run starts.
    EXPECT_FALSE(j.ProgressBar->isVisibleTo(&j));
}

TEST_F(CobrancaRemessa, EmptySelectionAndCancelledDialogChangeNothing)
{
    titulos({{1, "1001"}});
    abrir();
    const QString antes = estado();
    // the due range of this month holds no title
    respostas.answerFile(arquivo());
    janela->Button1->click();
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("Não existem cobranças para envio de remessa."));
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(arquivosNaPasta().isEmpty());

    respostas.clear();
    semDatas();
    // With the range opened, the save dialog is reached and cancelled. The proposed name joins
    // CD_BANCO 341 and CD_CONTA 12345, giving "34112345.rem".
    respostas.answerCancel();
    janela->Button1->click();
    ASSERT_EQ(respostas.count(), 1);
    const DialogRequest &d = respostas.requests().front();
    EXPECT_EQ(d.kind, DialogKind::SaveFile);
    EXPECT_EQ(d.file.fileName, QStringLiteral("34112345.rem"));
    EXPECT_EQ(d.file.filter, QStringLiteral("Arquivos de Remessa (*.rem)|*.rem"));
    EXPECT_EQ(d.file.directory, QStringLiteral("./"));
    EXPECT_EQ(estado(), antes);
    // The progress text is set before the save dialog opens, so it stays even though the run was
    // cancelled.
    EXPECT_EQ(janela->txtProgresso->text(), QStringLiteral("Gerando o arquivo de remessa..."));
}

TEST_F(CobrancaRemessa, TwoTitlesMakeOneRemittance)
{
    titulos({{1, "1001", "A", "R", 0, nullptr, 10, 1234.5}, {2, "1002", "A", "R", 0, nullptr, 10, 10.0, 41}});
    abrir();
    semDatas();
    QList<bool> habilitado;
    // aoProgredir runs during the run. One call for these two titles records that the run button
    // and "Reenviar" are both disabled while it works.
    janela->aoProgredir = [this, &habilitado](int) {
        habilitado << janela->Button1->isEnabled() << janela->chkReenviar->isEnabled();
    };
    respostas.answerFile(arquivo());
    janela->Button1->click();
    // A successful run asks only for the file, with no closing message.
    EXPECT_EQ(respostas.count(), 1) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(estado(), QStringLiteral("nr=8 remessas=2 marcas=2"));
    const int id = valor(QStringLiteral("SELECT MAX(ID_REMESSA) FROM ORV_REMESSAS WHERE ID_REMESSA <> 900")).toInt();
    // The total is 1234.50 + 10.00 = 1244.50, and the run moves NR_REMESSA from 7 to 8.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VL_TOTAL FROM ORV_REMESSAS WHERE ID_REMESSA = ?"), {id}).toDouble(), 1244.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT TX_ARQUIVO FROM ORV_REMESSAS WHERE ID_REMESSA = ?"), {id}).toString(), arquivo());
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_CONTABANCARIA FROM ORV_REMESSAS WHERE ID_REMESSA = ?"), {id}).toInt(), 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_USUARIO FROM ORV_REMESSAS WHERE ID_REMESSA = ?"), {id}).toInt(), 7);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_REMESSA = ?"), {id}).toInt(), 2);
    EXPECT_EQ(janela->memSaida->toPlainText(), QStringLiteral("Número de Títulos: 2\nValor Total: 1.244,50"));
    EXPECT_EQ(janela->txtProgresso->text(), QStringLiteral("Fim da criação do arquivo de remessa."));
    EXPECT_EQ(habilitado, (QList<bool>{false, false}));
    EXPECT_TRUE(janela->Button1->isEnabled());
    // the file alone in the folder: nothing left aside
    EXPECT_EQ(arquivosNaPasta(), QStringList{"341.rem"});

    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> l = f.readAll().split('\n');
    // Four 401-byte records: header, two details, trailer. The split leaves an empty piece after
    // the last newline.
    ASSERT_EQ(l.size(), 5);   // four records and the empty end
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l[i].size(), 401) << i;
    // the values of the titles and their clients' billing addresses
    const QByteArray &d1 = l[1];
    EXPECT_EQ(d1.mid(37, 4), "1001");
    // 1234.50 is written in cents, 123450, zero-padded to 13 digits. Offset 160 holds
    // VL_BOLETO_JUROS 0.41 as 41 cents.
    EXPECT_EQ(d1.mid(126, 13), "0000000123450");
    EXPECT_EQ(d1.mid(160, 13), "0000000000041");
    // The CPF digits without punctuation, zero-padded. The first two bytes differ between the 'F'
    // client here and the 'J' client on the next record.
    EXPECT_EQ(d1.mid(218, 16), "0100012345678909");
    EXPECT_EQ(d1.mid(234, 30), "JOSE DA SILVA                 ");
    // The billing address is used, not TX_ENDERECO. The street is cut to 27 characters so that "
    // 120 APTO 3" still fits in the 38, all upper case.
    EXPECT_EQ(d1.mid(274, 38), "AVENIDA PRESIDENTE JUSCELIN 120 APTO 3");
    // The district is padded to 12, the CEP keeps only its 8 digits, and the city is padded to 15
    // and loses its accent, followed by the state.
    EXPECT_EQ(d1.mid(314, 37), "CENTRO      01310100SAO PAULO      SP");
    EXPECT_EQ(l[2].mid(218, 16), "0211222333000181");
    EXPECT_EQ(l[2].mid(126, 13), "0000000001000");
    // the file date is the server's
    const QDate servidor = valor(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).toDate();
    EXPECT_EQ(l[0].mid(94, 6), servidor.toString(QStringLiteral("ddMMyy")).toLatin1());

    // a second run without "Reenviar" finds nothing
    respostas.clear();
    // Both titles now point to the new remittance, so without "Reenviar" nothing is selected and
    // the state stays at nr=8.
    respostas.answerFile(arquivo("outra.rem"));
    janela->Button1->click();
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("Não existem cobranças para envio de remessa."));
    EXPECT_EQ(estado(), QStringLiteral("nr=8 remessas=2 marcas=2"));
}

TEST_F(CobrancaRemessa, ARefusedRunChangesNothing)
{
    // Each case must fail with exactly two dialogs, the save dialog and a message containing the
    // given text. No number, row, mark or file may be kept.
    const struct {
        const char *nome;
        std::function<void()> preparar;
        const char *mensagem;   // part of the message shown
    } casos[] = {
        {"document NF-55", [this] { titulos({{1, "1001"}, {2, "NF-55"}}); },
         "Título 2: documento \"NF-55\""},
        {"amount too wide", [this] { titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, 1e11}}); },
         "Título 2 (documento 1002): Valor do título (127-139) tem 14 caracteres e o campo aceita 13"},
        {"code without writer",
         [this] {
             titulos({{1, "1001"}});
             // A code for which no file writer exists is refused before anything is written.
             ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET CD_COBRANCA = '104-SIGCB-CR' WHERE ID_CONTABANCARIA = 4"));
         },
         "O código de cobrança \"104-SIGCB-CR\" da conta não tem arquivo de remessa."},
        {"remittance type no writer fits",
         [this] {
             titulos({{1, "1001"}});
             // This code has a writer, but its remittance type 300 does not fit any of its
             // layouts.
             ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET CD_COBRANCA = '001-17-7', TP_REMESSA = '300' "
                                              "WHERE ID_CONTABANCARIA = 4"));
         },
         "O tipo de remessa \"300\" da conta não serve ao código de cobrança \"001-17-7\""},
        {"unwritable file", [this] { titulos({{1, "1001"}}); }, "Não foi possível gravar o arquivo"},
        // what the bank refuses, named before anything is written
        {"amount 0,00", [this] { titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, 0.0}}); },
         "Título 2 (documento 1002, José da Silva): valor 0,00"},
        {"amount below a cent", [this] { titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, 0.004}}); },
         "Título 2 (documento 1002, José da Silva): valor 0,00"},
        {"negative amount", [this] { titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, -5.0}}); },
         "Título 2 (documento 1002, José da Silva): valor -5,00"},
        {"payer without CPF",
         [this] {
             titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, 10.0, 41}});
             ASSERT_TRUE(db.connection().exec("UPDATE ORV_CLIENTES SET TX_CPF = NULL WHERE ID_CLIENTE = 1"));
         },
         "Título 1 (documento 1001, José da Silva): sem CPF"},
        {"payer with an invalid CNPJ",
         [this] {
             titulos({{1, "1001"}, {2, "1002", "A", "R", 0, nullptr, 10, 10.0, 41}});
             ASSERT_TRUE(db.connection().exec("UPDATE ORV_CLIENTES SET TX_CNPJ = '11.222.333/0001-82' WHERE ID_CLIENTE = 2"));
         },
         "Título 2 (documento 1002, Comércio Ávila): CNPJ \"11.222.333/0001-82\" inválido"},
        {"company payer without CNPJ, amount 0,00",
         [this] {
             titulos({{1, "1001", "A", "R", 0, nullptr, 10, 0.0, 41}});
             // One title can carry several faults, all listed in one message joined by commas.
             ASSERT_TRUE(db.connection().exec("UPDATE ORV_CLIENTES SET TX_CNPJ = '' WHERE ID_CLIENTE = 2"));
         },
         "Título 1 (documento 1001, Comércio Ávila): valor 0,00, sem CNPJ"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        c.preparar();
        // The window is opened once and reused across cases. Only the first iteration finds the
        // QPointer null.
        if (!janela) abrir();
        semDatas();
        const QString antes = estado();
        respostas.clear();
        const bool semPasta = QString::fromLatin1(c.nome) == QLatin1String("unwritable file");
        // The "unwritable" case points the file into folders that do not exist, so writing fails
        // after the file name was accepted.
        const QString nome = semPasta ? saida.filePath(QStringLiteral("nao/existe/341.rem")) : arquivo();
        respostas.answerFile(nome);
        janela->Button1->click();
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_TRUE(respostas.texts().last().contains(QString::fromUtf8(c.mensagem)))
            << respostas.texts().last().toStdString();
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(arquivosNaPasta().isEmpty());
        EXPECT_TRUE(janela->Button1->isEnabled());
        // The account's code and type and both clients' documents are reset after each case, so
        // one case's damage never reaches the next.
        ASSERT_TRUE(db.connection().exec(
            "UPDATE ORV_CONTASBANCARIAS SET CD_COBRANCA = '341-109', TP_REMESSA = '400' WHERE ID_CONTABANCARIA = 4"));
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_CLIENTES SET TX_CPF = '123.456.789-09' WHERE ID_CLIENTE = 1"));
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_CLIENTES SET TX_CNPJ = '11.222.333/0001-81' WHERE ID_CLIENTE = 2"));
    }
}

// 1 200 titles are marked a batch at a time; after the first batch another
// user saves a change to a title of a later one.  The title is marked only while it
// still holds, locked inside the marking transaction, what the run read and
// wrote into the file: changed, settled, deleted, sent in another remittance
// or moved to another account, it is named, the run is refused, no file is
// kept and nothing is marked; the title keeps what the other user saved.  A
// refusal by the database half-way (a trigger on that title's mark) does the
// same; untouched, all 1 200 go.
TEST_F(CobrancaRemessa, ATitleChangedWhileTheRunMarksStopsTheRun)
{
    Connection &c = db.connection();
    // Only marking title 1100 can be refused, and only while RECUSA holds a row. The "refused by
    // the database" case adds that row between batches.
    ASSERT_TRUE(criarRecusa(c, QStringLiteral("ORV_RECEBIMENTOS"), QStringLiteral("UPDATE"),
                            QStringLiteral("NEW.ID_RECEBIMENTO = 1100 AND NEW.ID_REMESSA IS NOT NULL")));
    // LPAD(1100, 5, '0') gives document "01100", which every message names.
    const QString titulo = QStringLiteral("o título 1100 (documento 01100) ");
    const struct {
        const char *caso;
        const char *sql;     // the other user's save, between the batches
        const char *porque;  // empty: the run goes through
    } casos[] = {
        {"untouched", nullptr, ""},
        {"amount corrected", "UPDATE ORV_RECEBIMENTOS SET VL_DOCUMENTO = 150 WHERE ID_RECEBIMENTO = 1100",
         "foi alterado por outro usuário"},
        {"saved again", "UPDATE ORV_RECEBIMENTOS SET DT_ATUALIZACAO = '2025-07-14 16:00:00' WHERE ID_RECEBIMENTO = 1100",
         "foi alterado por outro usuário"},
        {"in another remittance", "UPDATE ORV_RECEBIMENTOS SET ID_REMESSA = 900 WHERE ID_RECEBIMENTO = 1100",
         "foi posto na remessa 900 por outro usuário"},
        {"moved to another account", "UPDATE ORV_RECEBIMENTOS SET ID_CONTA_CREDITO = 11 WHERE ID_RECEBIMENTO = 1100",
         "foi passado para outra conta por outro usuário"},
        {"settled", "UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', DT_RECEBIMENTO = '2025-07-14' WHERE ID_RECEBIMENTO = 1100",
         "foi baixado ou cancelado por outro usuário"},
        {"deleted", "DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1100", "foi apagado por outro usuário"},
        {"refused by the database", "INSERT INTO RECUSA VALUES ('MARCA')", "foi recusado pelo banco de dados"},
    };
    // Snapshot of every column of title 1100. It is empty when the row was deleted, so the
    // comparison also covers the deleted case.
    const auto linha1100 = [&] {
        QVariantList r;
        Query q(c);
        if (q.exec("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1100") && q.next())
            for (int i = 0; i < q.columnCount(); ++i) r << q.value(i);
        return r;
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));
        ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS"));
        // One server-side block inserts all 1200 titles. The fixed DT_ATUALIZACAO lets the "saved
        // again" case change only that stamp.
        ASSERT_TRUE(c.execDirect(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1200) DO BEGIN "
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, ID_CONTA_CREDITO, "
            "ID_CONTA_DEBITO, VL_DOCUMENTO, DT_VENCIMENTO, DT_EMISSAO, PR_BOLETO_MULTA, VL_BOLETO_JUROS, DT_ATUALIZACAO) "
            "VALUES (:I, LPAD(:I, 5, '0'), 'A', 'R', 10, 40, 100, '2025-08-20', '2025-07-01', 2, 0.41, "
            "'2025-07-14 09:00:00'); I = I + 1; END END"));
        if (!janela) abrir();
        semDatas();
        QVariantList depoisDoOutro;
        int vezes = 0;
        // Only the first progress call, after the first batch, runs the other user's statement on
        // its own connection. The row is then recorded as they left it.
        janela->aoProgredir = [&](int) {
            if (vezes++ > 0 || !k.sql) return;
            std::unique_ptr<Connection> outro = db.openAnother();
            ASSERT_TRUE(outro && outro->isOpen());
            ASSERT_TRUE(outro->exec(QString::fromLatin1(k.sql)));
            depoisDoOutro = linha1100();
        };
        respostas.clear();
        respostas.answerFile(arquivo());
        janela->Button1->click();
        EXPECT_FALSE(orvanel->conexao().inTransaction());
        // Every case ends with no open transaction. The restart is needed because a refused run
        // ends the program.
        ASSERT_TRUE(recomecarAposParada({&c, &orvanel->conexao()}));
        if (!*k.porque) {
            EXPECT_EQ(respostas.count(), 1) << respostas.texts().join(u'|').toStdString();
            // 1200 titles at 100 each give a total of 120000. The cleanup below puts the number
            // back to 7 and removes the file for the next case.
            EXPECT_EQ(estado(), QStringLiteral("nr=8 remessas=2 marcas=1200"));
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VL_TOTAL FROM ORV_REMESSAS WHERE ID_REMESSA <> 900")).toDouble(),
                             120000);
            EXPECT_EQ(arquivosNaPasta(), QStringList{"341.rem"});
            ASSERT_TRUE(c.exec("DELETE FROM ORV_RECEBIMENTOS"));
            ASSERT_TRUE(c.exec("DELETE FROM ORV_REMESSAS WHERE ID_REMESSA <> 900"));
            ASSERT_TRUE(c.exec("UPDATE ORV_CONTASBANCARIAS SET NR_REMESSA = 7 WHERE ID_CONTABANCARIA = 4"));
            ASSERT_TRUE(QFile::remove(arquivo()));
            continue;
        }
        ASSERT_FALSE(respostas.texts().isEmpty());
        // The message joins the title, the reason and a fixed tail separated by "\r".
        EXPECT_EQ(respostas.texts().last(), QStringLiteral("A remessa não foi gerada: ") + titulo + QString::fromUtf8(k.porque)
                                                + QStringLiteral(". Selecione os títulos novamente.\rNenhum arquivo foi "
                                                                 "gerado."));
        // The refused run keeps the seeded state: number still 7, only remittance 900, and no
        // marks, not even from the first batch.
        EXPECT_EQ(estado(), QStringLiteral("nr=7 remessas=1 marcas=0"));
        EXPECT_TRUE(arquivosNaPasta().isEmpty());
        EXPECT_EQ(linha1100(), depoisDoOutro);   // as the other user left it (gone, when deleted)
        EXPECT_TRUE(janela->Button1->isEnabled());
    }
}

// A title another user is saving while the run marks it (their change not
// yet committed): the batch that holds it waits for it no longer than the
// connection's lock timeout, the title is named as in use, the run is
// refused and nothing is kept; the other user's change goes through.
TEST_F(CobrancaRemessa, ATitleInUseByAnotherUserStopsTheRun)
{
    Connection &c = db.connection();
    ASSERT_TRUE(c.execDirect(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200) DO BEGIN "
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, ID_CONTA_CREDITO, "
        "ID_CONTA_DEBITO, VL_DOCUMENTO, DT_VENCIMENTO, DT_EMISSAO, PR_BOLETO_MULTA, VL_BOLETO_JUROS) "
        "VALUES (:I, LPAD(:I, 5, '0'), 'A', 'R', 10, 40, 100, '2025-08-20', '2025-07-01', 2, 0.41); "
        "I = I + 1; END END"));
    abrir();
    semDatas();
    // The run's connection gets a lock timeout of 1, so the wait for the held row ends quickly.
    orvanel->conexao().setLockTimeout(1);
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    // The second connection's uncommitted update holds title 130 while the run tries to mark it.
    ASSERT_TRUE(outro->beginTransaction());
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET TX_DESCRICAO = 'em uso' WHERE ID_RECEBIMENTO = 130"));
    respostas.answerFile(arquivo());
    janela->Button1->click();
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("A remessa não foi gerada: o título 130 (documento 00130) está em uso "
                                                       "por outro usuário. Selecione os títulos novamente.\rNenhum arquivo "
                                                       "foi gerado."));
    EXPECT_FALSE(orvanel->conexao().inTransaction());
    ASSERT_TRUE(recomecarAposParada({&c, &orvanel->conexao()}));
    EXPECT_EQ(estado(), QStringLiteral("nr=7 remessas=1 marcas=0"));
    EXPECT_TRUE(arquivosNaPasta().isEmpty());
    // The other user's transaction is committed only after the refused run, and its change is
    // kept.
    ASSERT_TRUE(outro->commit());
    EXPECT_EQ(valor(QStringLiteral("SELECT TX_DESCRICAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 130")).toString(),
              QStringLiteral("em uso"));
}

// Names and addresses outside the file's character set: Ł becomes L, ’ an
// apostrophe, ß (made upper case) SS, and an emoji, which has no Latin form,
// is dropped; nothing is written as "?".
TEST_F(CobrancaRemessa, TextOutsideTheCharacterSetIsTransliterated)
{
    // Name, street and district carry characters outside the file's set, including two emoji.
    ASSERT_TRUE(db.connection().exec(
        "UPDATE ORV_CLIENTES SET TX_NOME = ?, TX_COB_ENDERECO = ?, TX_COB_BAIRRO = ? WHERE ID_CLIENTE = 1",
        {QString::fromUtf8("Łukasz D’Ávila Straße 😀"), QString::fromUtf8("Rua D’Ouro Łódź"),
         QString::fromUtf8("Jardim 🌳 Éden")}));
    titulos({{1, "1001"}});
    abrir();
    semDatas();
    respostas.answerFile(arquivo());
    janela->Button1->click();
    EXPECT_EQ(respostas.count(), 1) << respostas.texts().join(u'|').toStdString();
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> l = bytes.split('\n');
    ASSERT_EQ(l.size(), 4);
    const QByteArray &d = l[1];
    ASSERT_EQ(d.size(), 401);
    EXPECT_EQ(d.mid(234, 30), "LUKASZ D'AVILA STRASSE        ");
    EXPECT_EQ(d.mid(274, 38), "RUA D'OURO LODZ 120 APTO 3            ");
    // The emoji sat between two spaces, so dropping it leaves "JARDIM  EDEN" with two spaces.
    EXPECT_EQ(d.mid(314, 12), "JARDIM  EDEN");
    EXPECT_FALSE(bytes.contains('?'));
    // Every byte of the file is below 0x80.
    for (char b : bytes) EXPECT_LT(static_cast<unsigned char>(b), 0x80);
}

TEST_F(CobrancaRemessa, BancoDoBrasilTakesTheLayoutOfTheAccountsRemittanceType)
{
    titulos({{1, "1001"}});
    // Type 240 switches this code to its other layout, whose records are 241 bytes: seven of them,
    // plus the empty end piece.
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET CD_COBRANCA = '001-17-7', TP_REMESSA = '240', "
                                     "CD_CONVENIO = '7654321', CD_VARIACAO = ' 19' WHERE ID_CONTABANCARIA = 4"));
    abrir();
    semDatas();
    respostas.answerFile(arquivo("bb.rem"));
    janela->Button1->click();
    EXPECT_EQ(respostas.count(), 1) << respostas.texts().join(u'|').toStdString();
    QFile f(arquivo("bb.rem"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> l = f.readAll().split('\n');
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0].size(), 241);
    EXPECT_EQ(l[0].mid(45, 5), "17019");
    // The header carries 8, the number the run takes after the account's 7.
    EXPECT_EQ(l[0].mid(157, 6), "000008");
    EXPECT_EQ(l[6].mid(23, 6), "000007");
}

TEST_F(CobrancaRemessa, EveryNewBankCodeIsServedByTheRun)
{
    const struct {
        const char *codigo;
        const char *banco;   // bank number in the header (77-79), empty where the header has none
        int linhas;          // header, one title with its records, trailer
    } casos[] = {{"399-REG", "399", 3}, {"399-CNR", "399", 3}, {"356-20", "356", 3}, {"356-42", "356", 3},
                 {"356-57", "356", 3},  {"409-20", "", 4},     {"409-06", "409", 3}, {"021-01", "021", 3},
                 {"021-03", "021", 3},  {"389-03", "389", 3}};
    abrir();
    semDatas();
    int id = 1;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        // Each case adds one new title. Earlier titles already point to a remittance, so only the
        // new one is selected.
        titulos({{id, QByteArray::number(1000 + id).constData()}});
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET CD_COBRANCA = ? WHERE ID_CONTABANCARIA = 4",
                                         {QString::fromLatin1(c.codigo)}));
        const QString nome = arquivo((QByteArray(c.codigo) + ".rem").constData());
        // GerarRemessa takes the file name directly, skipping the save dialog. It must succeed for
        // each code.
        ASSERT_TRUE(janela->GerarRemessa(nome)) << respostas.texts().join(u'|').toStdString();
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QList<QByteArray> l = bytes.split('\n');
        ASSERT_EQ(l.size(), c.linhas + 1);
        // Each record is 401 bytes plus its newline, 402 in all. "409-20" writes one more record
        // than the others and has no bank number in its header.
        EXPECT_EQ(bytes.size(), c.linhas * 402);
        if (*c.banco) {
            EXPECT_EQ(l[0].mid(76, 3), QByteArray(c.banco));
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_REMESSA FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {id}).isNull(), false);
        ++id;
    }
    // Ten successful runs take the account's number from 7 to 17.
    EXPECT_EQ(valor(QStringLiteral("SELECT NR_REMESSA FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 4")).toInt(), 17);
}

TEST_F(CobrancaRemessa, RejectedTitlesMovedToThisAccountAreSentAgain)
{
    // rejected by the Santander account, moved to the Itaú one
    titulos({{1, "1001", "A", "R", 900, "03", 11}, {2, "1002", "A", "R", 900, "03", 11}, {3, "1003", "A", "R", 0, nullptr, 11}});
    abrir();
    {
        auto *rejeitados = new TfrmCobrancaRejeitados;
        // Calling the timer slot loads the rejected list without showing the window.
        rejeitados->tmrInicioTimer();
        rejeitados->edtContaCorrente->setValue(10);
        respostas.answerYes();
        ASSERT_TRUE(rejeitados->Button1Click());
        delete rejeitados;
    }
    semDatas();
    janela->chkRejeitados->setChecked(true);
    // With "Rejeitados", the moved titles are selected although they still point to remittance 900
    // and "Reenviar" is off. Title 3 stays on row 11.
    EXPECT_EQ(selecionados(), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
}

TEST_F(CobrancaRemessa, AnOldFileOfTheSameNameIsReplacedOnlyBySuccess)
{
    // Document "NF-55" makes the first run fail, and the old file of the same name must survive
    // it.
    titulos({{1, "1001"}, {2, "NF-55"}});
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    abrir();
    semDatas();
    respostas.answerFile(arquivo());
    janela->Button1->click();
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "antigo");
    f.close();
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET CD_CREDITO = '1002' WHERE ID_RECEBIMENTO = 2"));
    respostas.clear();
    respostas.answerFile(arquivo());
    janela->Button1->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After the document is fixed, the second run replaces the file with four 402-byte records.
    EXPECT_EQ(f.readAll().size(), 4 * 402);
    EXPECT_EQ(arquivosNaPasta(), QStringList{"341.rem"});
}

// A run that was killed left its temporary copy beside the chosen file; the
// next run in that folder removes it, but not the copy another run is still
// writing (it holds a lock on it) nor files that only look alike.
TEST_F(CobrancaRemessa, TheNextRunRemovesTheCopyAKilledRunLeft)
{
    titulos({{1, "1001"}});
    // Each helper file is closed when its QFile leaves the lambda.
    const auto criar = [this](const char *nome) {
        QFile f(arquivo(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia de uma execucao interrompida");
    };
    criar("341.rem.tmp0123abcd");
    criar("outra.rem.tmpfe01dc23");
    criar("notas.tmp");
    criar("341.rem.tmp0123");
    criar("emAndamento.rem.tmp89abcdef");
    QFile emAndamento(arquivo("emAndamento.rem.tmp89abcdef"));
    ASSERT_TRUE(emAndamento.open(QIODevice::ReadWrite));
    // The exclusive lock is held for the whole test because emAndamento stays open.
    ASSERT_EQ(::flock(emAndamento.handle(), LOCK_EX | LOCK_NB), 0);

    abrir();
    semDatas();
    respostas.answerFile(arquivo());
    janela->Button1->click();
    EXPECT_EQ(estado(), QStringLiteral("nr=8 remessas=2 marcas=1"));
    // The two files with eight hex characters after ".tmp" are removed. The four-character one,
    // the plain ".tmp" and the locked one stay.
    EXPECT_EQ(arquivosNaPasta(), (QStringList{"341.rem", "341.rem.tmp0123", "emAndamento.rem.tmp89abcdef", "notas.tmp"}));
}

TEST_F(CobrancaRemessa, TheSharedListsGetTheirFiltersBack)
{
    iniciarModulos();
    TdtmOrvanel &o = *orvanel;
    ASSERT_TRUE(o.tblClientes.open());
    // The client list has a filter text, but the filter is off. The window must give back both
    // exactly.
    ASSERT_TRUE(o.tblClientes.setFilterText(QStringLiteral("TP_CLIENTE = 'J'")));
    o.tblClientes.setFiltered(false);
    janela = new TfrmCobrancaRemessa;
    // While the window exists, clients and bank accounts are filtered, clients on TP_SITUACAO 'A'.
    EXPECT_TRUE(o.tblClientes.isFiltered());
    EXPECT_EQ(o.tblClientes.filterText(), QStringLiteral("TP_SITUACAO = 'A'"));
    EXPECT_TRUE(o.tblContasBancarias.isFiltered());
    delete janela.data();
    EXPECT_FALSE(o.tblClientes.isFiltered());
    EXPECT_EQ(o.tblClientes.filterText(), QStringLiteral("TP_CLIENTE = 'J'"));
    EXPECT_FALSE(o.tblContasBancarias.isFiltered());
    EXPECT_FALSE(o.tblCentrosCusto.isFiltered());
}

TEST_F(CobrancaRemessa, TheMainMenuOpensTheWindow)
{
    iniciarModulos();
    TfrmOrvanel principal;
    // The window opens modally from the menu, so it is closed as soon as it appears. No message
    // may be shown on the way.
    naProximaModal<TfrmCobrancaRemessa>([](TfrmCobrancaRemessa &w) { w.close(); });
    principal.Item(QStringLiteral("mnuCobrancaRemessa"))->trigger();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
}

// The interest per day is stored in cents as the file sends it: 0,033 % a day
// of 150,00 is 0,0495, kept as 0,05; the boleto text states 0,05, the file's
// interest field holds 5 cents, and 20 days late the settlement charges 20 x
// 0,05 = 1,00, as the bank does.
TEST_F(CobrancaRemessa, TheInterestPerDayStoredIsTheOneTheFileSendsAndTheBoletoStates)
{
    // The multa of 2 % on 150,00 gives VL_BOLETO_MULTA 3,00.
    const QVariantMap boleto = TdtmOrvanel::ColunasValoresBoleto(Currency(150), 0.033, 2, 0, 0);
    EXPECT_EQ(Currency::fromDouble(boleto.value(QStringLiteral("VL_BOLETO_JUROS")).toDouble()), Currency::fromDouble(0.05));
    EXPECT_EQ(Currency::fromDouble(boleto.value(QStringLiteral("VL_BOLETO_MULTA")).toDouble()), Currency(3));
    const QString texto =
        TdtmOrvanel::InstrucoesBoleto(QStringLiteral("1"), QDate(2025, 8, 20), Currency(150), 0.033, 2, 0, 0);
    EXPECT_EQ(texto, QStringLiteral("APÓS VENCIMENTO COBRAR 0,05 POR DIA DE ATRASO\rAPÓS VENCIMENTO COBRAR MULTA DE 3,00\r"));

    titulos({{1, "1001", "A", "R", 0, nullptr, 10, 150.0}});
    ASSERT_TRUE(db.connection().exec(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_JUROS = ?, VL_BOLETO_MULTA = ?, "
                                                    "TL_MENSAGENS = ? WHERE ID_RECEBIMENTO = 1"),
                                     {boleto.value(QStringLiteral("VL_BOLETO_JUROS")),
                                      boleto.value(QStringLiteral("VL_BOLETO_MULTA")), texto}));
    abrir();
    semDatas();
    respostas.answerFile(arquivo());
    janela->Button1->click();
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> l = f.readAll().split('\n');
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[1].mid(160, 13), "0000000000005");   // interest per day, in cents

    ValoresBaixa v;
    v.vencimento = QDate(2025, 8, 20);
    v.baixa = v.vencimento.addDays(20);
    v.documento = Currency(150);
    v.boletoJuros = Currency::fromDouble(valor(QStringLiteral("SELECT VL_BOLETO_JUROS FROM ORV_RECEBIMENTOS")).toDouble());
    v.boletoMulta = Currency::fromDouble(valor(QStringLiteral("SELECT VL_BOLETO_MULTA FROM ORV_RECEBIMENTOS")).toDouble());
    CalcularEncargos(v, TipoTitulo::Recebimento);
    EXPECT_EQ(v.juros, Currency(1));
    // 150,00 + 1,00 interest + 3,00 multa = 154,00.
    EXPECT_EQ(v.pago, Currency(154));
}
