// The subscriber cashier on a fresh database: the amount due, the split over
// three forms, the posted amount, the text receipt on the till's printer,
// "Cálculo Proporcional", "Troco", closing without confirming, and the
// access-code prompt.
#include "support/Digitacao.h"
#include "support/Modais.h"
#include "core/FormasBase.h"

#include "Relogio.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "dtmTembrin.h"
#include "movements/ImpressoraTexto.h"
#include <QRegularExpression>
#include "movements/cadAssinantesBaixa.h"
#include "movements/cadAssinantesTroco.h"
#include "movements/frmAutenticacao.h"
#include "text/Cp1252.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QDateTime Agora(QDate(2024, 8, 15), QTime(10, 20));
constexpr int Titulo = 100, Titulo120 = 101, SemBaixa = 102;

// A printer that keeps what it is given, or refuses.
class ImpressoraMemoria : public ImpressoraTexto {
public:
    bool Escrever(const QString &destino, const QByteArray &dados) override
    {
        destinos << destino;
        copias << dados;
        return aceita;
    }
    QStringList destinos;
    QList<QByteArray> copias;
    bool aceita = true;
};
}

class AssinantesBaixa : public FormasBaseTeste {
protected:
    void prepararBanco() override
    {
        Relogio::DefinirParaTestes([] { return Agora; });
        Connection &c = db.connection();
        const char *const linhas[] = {
            "INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME, TX_CIDADE, TX_TELEFONE, TX_CNPJ) "
            "VALUES (1, 'TEVÊ CABO', 'SÃO JOSÉ', '(12) 3456-7890', '11.222.333/0001-81')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
            "VALUES (10, 'ANA SOUZA', 'A', 'A', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
            "VALUES (20, 'MENSALIDADES', 'A', 'R', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
            "VALUES (51, 'CAIXA LOJA', 'A', 'A', 'S', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
            "VALUES (52, 'CAIXA CENTRO', 'A', 'A', 'S', 'A')",
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (900, 'ANA SOUZA ÁVILA', 10)",
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (901, 'OUTRO CLIENTE', 99)",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (1, 'DINHEIRO', 'A')",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (2, 'CARTÃO', 'A')",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (3, 'CHEQUE', 'A')",
            // the till of the receiving account, and another one the list may stand on
            "INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO, NR_AVANCO, TP_CORTAR) "
            "VALUES (1, 'CAIXA LOJA', 51, 'A', 3, 'S')",
            "INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO, TX_IMPRESSORA) "
            "VALUES (2, 'A CAIXA CENTRO', 52, 'A', '/dev/null')",
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, ID_CONTA_RECEITA, "
            "ID_CONTA_CREDITO, CD_CREDITO, DT_VENCIMENTO, DT_RECEBIMENTO, VL_DOCUMENTO, VL_MULTA, VL_JUROS, VL_BOLETO_TAXA) "
            "VALUES (100, 'R', 'A', 10, 20, 51, '000123', '2024-08-10', '2024-08-15', 100, 2, 0.5, 1.5)",
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, ID_CONTA_RECEITA, "
            "ID_CONTA_CREDITO, DT_VENCIMENTO, DT_RECEBIMENTO, VL_DOCUMENTO) "
            "VALUES (101, 'R', 'A', 10, 20, 51, '2024-08-10', '2024-08-15', 120)",
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, DT_VENCIMENTO, "
            "VL_DOCUMENTO) VALUES (102, 'R', 'A', 10, '2024-09-10', 90)",
            "INSERT INTO TBN_CONFIGURACAO (ID_CONFIGURACAO, TP_RECIBO_IMPRIMIR, TP_RECIBO_PERGUNTAR) VALUES (1, 'N', 'N')",
        };
        for (const char *sql : linhas) ASSERT_TRUE(c.exec(QString::fromUtf8(sql))) << sql;
    }
    void SetUp() override
    {
        FormasBaseTeste::SetUp();
        if (HasFatalFailure()) return;
        sistema->IdUsuario = 7;
        sistema->NomeUsuario = QStringLiteral("JOÃO CARLOS SANTOS X"); // 20 characters
        orvanel = std::make_unique<TdtmOrvanel>();
        tembrin = std::make_unique<TdtmTembrin>(principal(), *orvanel);
        tembrin->DataModuleCreate(pasta.path());
        // the cash-account list stands on another till
        ASSERT_TRUE(orvanel->tblContasCaixa.open());
        ASSERT_TRUE(orvanel->tblContasCaixa.first());
        ASSERT_EQ(orvanel->tblContasCaixa["ID_CONTACAIXA"].asInteger(), 2);
    }
    void TearDown() override
    {
        if (j) delete j.data();
        liberar();
        tembrin.reset();
        orvanel.reset();
        FormasBaseTeste::TearDown();
    }
    TcadAssinantesBaixa *abrir(int id, const QDate &baixa = {})
    {
        j = new TcadAssinantesBaixa(id, nullptr, baixa);
        j->DefinirImpressora(&impressora);
        j->show();
        return j.data();
    }
    DataSet &t() { return orvanel->tblRecebimentos; }
    void configurar(const char *imprimir, const char *perguntar)
    {
        DataSet &cfg = tembrin->tblConfiguracao;
        ASSERT_TRUE(cfg.edit());
        cfg["TP_RECIBO_IMPRIMIR"].setAsString(imprimir);
        cfg["TP_RECIBO_PERGUNTAR"].setAsString(perguntar);
        ASSERT_TRUE(cfg.post());
    }
    QStringList mensagens() const
    {
        QStringList m;
        for (const DialogRequest &r : respostas.requests()) m << r.text;
        return m;
    }

    std::unique_ptr<TdtmOrvanel> orvanel;
    std::unique_ptr<TdtmTembrin> tembrin;
    QPointer<TcadAssinantesBaixa> j;
    ImpressoraMemoria impressora;
};

TEST_F(AssinantesBaixa, TheAmountDueIncludesTheFeeAndThePostedAmountSettlesTheTitle)
{
    t().setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO DESC"));
    ASSERT_TRUE(t().open());
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", SemBaixa));
    const QString sqlDaLista = t().sql();

    abrir(Titulo);
    ASSERT_TRUE(j->Carregado());
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Baixa de Recebimentos"));
    EXPECT_TRUE(j->btnConfirmar->isVisible());
    EXPECT_FALSE(j->btnFechar->isVisible());
    EXPECT_TRUE(j->edtValorDevido->isReadOnly());
    EXPECT_EQ(j->CaminhoImpressora(), QString()) << "the till is the receiving account's, not the list's row";

    j->edtValorDesconto->setValue(5.0);
    EXPECT_EQ(j->edtValorDevido->text(), QStringLiteral("99,00"));
    EXPECT_EQ(t()["VL_RECEBIMENTO"].asCurrency(), Currency(99));
    j->cboForma1->setValue(1);
    t()["VL_FORMA_1"].setAsCurrency(Currency(99));
    QPointer<TcadAssinantesBaixa> janela = j;
    j->btnConfirmar->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT VL_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").toDouble(), 99.0);
    EXPECT_EQ(valor("SELECT TP_SITUACAO || ID_FORMA_CREDITO_1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").toString(),
              QStringLiteral("B1"));
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    // the shared list is back as it was found
    EXPECT_EQ(t().sql(), sqlDaLista);
    EXPECT_EQ(t()["ID_RECEBIMENTO"].asInteger(), SemBaixa);
    EXPECT_FALSE(t().isEditing());
}

TEST_F(AssinantesBaixa, TheSplitMustMatchTheAmountDue)
{
    abrir(Titulo120);
    DataSet &r = t();
    // the first value box starts with the amount due
    EXPECT_EQ(r["VL_RECEBIMENTO"].asCurrency(), Currency(120));
    EXPECT_EQ(r["VL_FORMA_1"].asCurrency(), Currency(120));
    r["VL_FORMA_1"].setAsCurrency(Currency(100));
    j->edtValor1Exit();
    EXPECT_EQ(r["VL_FORMA_2"].asCurrency(), Currency(20));
    j->edtValor2Exit();
    EXPECT_EQ(r["VL_FORMA_3"].asCurrency(), Currency());

    struct Caso {
        const char *nome;
        std::function<void(DataSet &)> preparar;
        QString mensagem;
        QWidget *foco;
    } casos[] = {
        {"no revenue account", [](DataSet &d) { d["ID_CONTA_RECEITA"].clear(); }, QStringLiteral("Selecione a Conta de Receita"),
         j->cboContaReceita},
        {"no receiving account", [](DataSet &d) { d["ID_CONTA_CREDITO"].clear(); }, QStringLiteral("Selecione a Conta de Caixa"),
         j->cboContaRecebimento},
        {"no form 1", [](DataSet &d) { d["ID_FORMA_CREDITO"].clear(); }, QStringLiteral("Selecione a Forma de Pagamento 1"),
         j->cboForma1},
        {"no form 2", [](DataSet &d) { d["ID_FORMA_CREDITO_2"].clear(); }, QStringLiteral("Selecione a Forma de Pagamento 2"),
         j->cboForma2},
        {"below", [](DataSet &d) { d["VL_FORMA_2"].setAsCurrency(*Currency::fromString("19,99")); },
         QStringLiteral("O valor do recebimento é MENOR do que o valor TOTAL"), j->edtValor1},
        {"above", [](DataSet &d) { d["VL_FORMA_2"].setAsCurrency(Currency(30)); },
         QStringLiteral("O valor do recebimento é MAIOR do que o valor TOTAL"), j->edtValor1},
    };
    for (const Caso &k : casos) {
        r["ID_CONTA_RECEITA"].setAsInteger(20);
        r["ID_CONTA_CREDITO"].setAsInteger(51);
        r["ID_FORMA_CREDITO"].setAsInteger(1);
        r["ID_FORMA_CREDITO_2"].setAsInteger(2);
        r["VL_FORMA_1"].setAsCurrency(Currency(100));
        r["VL_FORMA_2"].setAsCurrency(Currency(20));
        k.preparar(r);
        respostas.clear();
        EXPECT_FALSE(j->ValidarBaixaAssinante()) << k.nome;
        EXPECT_EQ(mensagens(), QStringList{k.mensagem}) << k.nome;
        QWidget *foco = j->focusWidget();
        EXPECT_TRUE(foco && (foco == k.foco || k.foco->isAncestorOf(foco))) << k.nome;
        EXPECT_TRUE(r.isEditing()) << k.nome;
        EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 101").toString(), QStringLiteral("A"));
    }
    // 100,00 + 20,00 over two forms passes
    r["VL_FORMA_2"].setAsCurrency(Currency(20));
    respostas.clear();
    EXPECT_TRUE(j->ValidarBaixaAssinante());
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_FALSE(j->pnlCampos->isEnabled());
    EXPECT_EQ(valor("SELECT TP_SITUACAO || '|' || VL_FORMA_1 || '|' || VL_FORMA_2 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 101")
                  .toString(),
              QStringLiteral("B|100.0000000000000|20.00000000000000"));
}

// Fine and interest of fractions of a cent (0,335 each on 120,00): the amount posted is the rounded
// total the split was checked against, and the parts posted add up to it,
// so the title settles at what was collected.
TEST_F(AssinantesBaixa, ThePostedAmountIsTheTotalTheSplitWasCheckedAgainst)
{
    abrir(Titulo120);
    DataSet &r = t();
    j->edtValorMulta->setValue(0.335);
    j->edtValorJuros->setValue(0.335);
    EXPECT_EQ(r["VL_RECEBIMENTO"].asCurrency(), *Currency::fromString("120,67"));
    r["ID_FORMA_CREDITO"].setAsInteger(1);
    r["VL_FORMA_1"].setAsCurrency(*Currency::fromString("120,67"));
    respostas.clear();
    EXPECT_TRUE(j->ValidarBaixaAssinante());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    const auto lido = [this](const char *col) {
        return Currency::fromDouble(
            valor(QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 101").arg(QLatin1String(col)))
                .toDouble());
    };
    EXPECT_EQ(lido("VL_RECEBIMENTO"), *Currency::fromString("120,67"));
    EXPECT_EQ(lido("VL_DOCUMENTO") + lido("VL_MULTA") + lido("VL_JUROS"), *Currency::fromString("120,67"));
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 101").toString(), QStringLiteral("B"));
}

TEST_F(AssinantesBaixa, AnAmountThatDoesNotReadIsRefusedNotTakenAsZero)
{
    abrir(Titulo);
    t()["VL_MULTA"].setAsCurrency(Currency(3));
    emit j->edtValorMulta->textEdited(QStringLiteral("1.2.3,x"));
    emit j->edtValorMulta->exited();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Valor Multa: Valor inválido: \"1.2.3,x\".")});
    EXPECT_EQ(t()["VL_MULTA"].asCurrency(), Currency(3));
    EXPECT_EQ(t()["VL_RECEBIMENTO"].asCurrency(), Currency(105));
    // a readable one passes quietly
    respostas.clear();
    emit j->edtValorMulta->textEdited(QStringLiteral("2,00"));
    emit j->edtValorMulta->exited();
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(AssinantesBaixa, WithNoValuesTheSplitChecksAreSkipped)
{
    abrir(Titulo);
    t()["VL_FORMA_1"].setAsCurrency(Currency());
    t()["ID_CONTA_CREDITO"].clear();
    EXPECT_TRUE(j->ValidarBaixaAssinante());
    EXPECT_EQ(valor("SELECT VL_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").toDouble(), 104.0);
}

// The receipt names the day the title was settled (the 14th, printed on the
// 15th) and each form with the amount paid with it.
TEST_F(AssinantesBaixa, TheReceiptIsWrittenToTheTillsPrinterWithItsNumberAndCut)
{
    configurar("S", "N");
    abrir(Titulo);
    t()["DT_RECEBIMENTO"].setAsDate(QDate(2024, 8, 14));
    t()["VL_DESCONTO"].setAsCurrency(Currency(5));
    j->cboForma1->setValue(1);
    t()["VL_FORMA_1"].setAsCurrency(Currency(90));
    j->edtValor1Exit();
    j->cboForma2->setValue(2);
    respostas.answerNo(); // no second copy
    ASSERT_TRUE(j->ValidarBaixaAssinante());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Imprimir segunda via?")});
    EXPECT_EQ(valor("SELECT CD_DEBITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").toString(), QStringLiteral("00001"));
    ASSERT_EQ(impressora.copias.size(), 1);
    EXPECT_EQ(impressora.destinos.value(0), QString()); // the till of account 51 names no printer

    const QString texto = decodeCp1252(impressora.copias[0]);
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n\r\n\r\n\r\n\x1bw"))) << texto.right(20).toStdString();
    const QStringList l = texto.split(QStringLiteral("\r\n"));
    const auto P = [](int largura, const char *texto) { return QString::fromUtf8(texto).rightJustified(largura); };
    const QStringList esperado = {
        QStringLiteral("TEVE CABO - SAO JOSE"),
        QStringLiteral("TEL: (12) 3456-7890 CNPJ: 11.222.333/0001-81"),
        QStringLiteral("FUNCIONARIO") + P(29, "JOAO CARLOS SANTOS X"),
        QStringLiteral("CLIENTE: ANA SOUZA AVILA"),
        QStringLiteral("15/08/2024 10:20 - Caixa:JOÃO CARLOS S"),
        QStringLiteral("    ====================================="),
        QStringLiteral("Data de pagamento: ") + P(29, "14/08/2024"),
        QStringLiteral("Cobranca doc") + P(36, "00001"),
        QStringLiteral("Data de vencimento") + P(30, "10/08/2024"),
        QStringLiteral("Valor dos documentos") + P(26, "100,00"),
        QStringLiteral("Valor da mora diaria") + P(28, "2,00"),
        QStringLiteral("Valor dos juros") + P(33, "0,50"),
        QStringLiteral("Valor desconto") + P(34, "5,00"),
        QStringLiteral("Taxa") + P(44, "1,50"),
        QStringLiteral("Valor total pago") + P(32, "99,00"),
        QStringLiteral("Forma de pagamento") + P(30, "DINHEIRO       90,00"),
        P(48, "CARTÃO        9,00"),
        QStringLiteral("Caixa") + P(43, "CAIXA LOJA"),
        QString(), QString(), QString(), QStringLiteral("\x1bw")};
    EXPECT_EQ(l, esperado);
    EXPECT_EQ(l[2].size(), 40);
    EXPECT_EQ(l[9].size(), 46);
    for (int i : {6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}) EXPECT_EQ(l[i].size(), 48) << i;
}

// A client named with a printer reset (ESC @), a form feed and a line break
// followed by a forged total: the receipt prints the name as text on its own
// line, and the only "Valor total pago" and the only ESC are the layout's.
TEST_F(AssinantesBaixa, AReceiptCarriesNoControlCharacterOfAName)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CLIENTES SET TX_NOME = ? WHERE ID_CLIENTE = 900",
                                 {QStringLiteral("ANA\x1b@\x0c\r\nValor total pago       9.999,99\r\n")}));
    configurar("S", "N");
    abrir(Titulo);
    t()["VL_DESCONTO"].setAsCurrency(Currency(5));
    j->cboForma1->setValue(1);
    t()["VL_FORMA_1"].setAsCurrency(Currency(90));
    j->edtValor1Exit();
    j->cboForma2->setValue(2);
    respostas.answerNo(); // no second copy
    ASSERT_TRUE(j->ValidarBaixaAssinante());
    ASSERT_EQ(impressora.copias.size(), 1);
    const QByteArray bytes = impressora.copias[0];
    // the layout's own: CR LF between lines and the closing cut (ESC w)
    QByteArray resto = bytes;
    resto.replace("\r\n", "");
    ASSERT_TRUE(resto.endsWith("\x1bw"));
    resto.chop(2);
    for (const char ch : resto) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << int(ch);
    const QStringList l = decodeCp1252(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.value(3), QStringLiteral("CLIENTE: ANA@ Valor total pago       9.999,99 "));
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^Valor total pago"))).size(), 1);
    EXPECT_EQ(bytes.count('\x1b'), 1);
    EXPECT_EQ(bytes.count('\x0c'), 0);
}

TEST_F(AssinantesBaixa, ReceiptPathsSecondCopyAndTheQuestion)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("recibo.txt");
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONTASCAIXA SET TX_IMPRESSORA = ? WHERE ID_CONTACAIXA = 1", {arquivo}));

    // asked, and refused: nothing printed, no number drawn
    configurar("S", "S");
    abrir(Titulo);
    j->DefinirImpressora(&ImpressoraArquivo::Padrao());
    EXPECT_EQ(j->CaminhoImpressora(), arquivo);
    t()["VL_FORMA_1"].setAsCurrency(Currency());
    respostas.answerNo();
    ASSERT_TRUE(j->ValidarBaixaAssinante());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Deseja imprimir o comprovante de recibo?")});
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(valor("SELECT CD_DEBITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").isNull());

    // printed again from the same window: the second copy goes to the same file
    respostas.clear();
    respostas.answerYes();
    ASSERT_TRUE(j->ImprimirReciboAssinante());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dados = f.readAll();
    EXPECT_EQ(dados.count("Cobranca doc"), 2);
    EXPECT_EQ(valor("SELECT CD_DEBITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").toString(), QStringLiteral("00001"));

    // a path that cannot be written: the message, and the number stays
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONTASCAIXA SET TX_IMPRESSORA = ? WHERE ID_CONTACAIXA = 1",
                                 {dir.filePath("sem/pasta/recibo.txt")}));
    respostas.clear();
    EXPECT_FALSE(j->ImprimirReciboAssinante());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não foi possível imprimir o recibo.")});
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    EXPECT_EQ(valor("SELECT CD_DEBITO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").toString(), QStringLiteral("00002"));
}

TEST_F(AssinantesBaixa, ProportionalCalculation)
{
    abrir(SemBaixa);
    struct Caso {
        DialogAnswer resposta;
        const char *documento;
        int mensagens;
    } casos[] = {
        {DialogAnswer::withText("15"), "45,00", 1},
        {DialogAnswer::withText("abc"), "45,00", 2},
        {DialogAnswer::withText("0"), "45,00", 2},
        {DialogAnswer::withText("-3"), "45,00", 2},
        {DialogAnswer::withText("1,5"), "45,00", 2},
        {DialogAnswer::cancel(), "45,00", 1},
    };
    for (const Caso &k : casos) {
        respostas.clear();
        respostas.answer(k.resposta);
        j->mnuCalculoProporcional->trigger();
        EXPECT_EQ(respostas.count(), k.mensagens);
        EXPECT_EQ(respostas.requests().front().title, QStringLiteral("Cálculo Proporcional"));
        EXPECT_EQ(respostas.requests().front().text, QStringLiteral("Número de Dias"));
        EXPECT_EQ(respostas.requests().front().defaultValue, QStringLiteral("0"));
        EXPECT_EQ(t()["VL_DOCUMENTO"].asCurrency(), *Currency::fromString(QString::fromLatin1(k.documento)));
    }
    EXPECT_EQ(respostas.last().text, QStringLiteral("Número de Dias"));
}

TEST_F(AssinantesBaixa, ATitleWithoutSettlementDateOpensForRegistration)
{
    abrir(SemBaixa);
    EXPECT_FALSE(j->edtDataVencimento->isReadOnly());
    EXPECT_FALSE(j->edtValorDocumento->isReadOnly());
    EXPECT_TRUE(j->edtValor1->isReadOnly());
    EXPECT_EQ(j->edtValorDesconto->dataField(), QStringLiteral("VL_BOLETO_DESCONTO_FIXO"));
    EXPECT_EQ(j->focusWidget(), static_cast<QWidget *>(j->edtDataVencimento));
    delete j.data();

    // a caller settling it on a day: the settlement path
    abrir(SemBaixa, QDate(2024, 8, 15));
    EXPECT_EQ(j->edtValorDesconto->dataField(), QStringLiteral("VL_DESCONTO"));
    EXPECT_EQ(t()["DT_RECEBIMENTO"].asDate(), QDate(2024, 8, 15));
    EXPECT_EQ(t()["VL_RECEBIMENTO"].asCurrency(), Currency(90));
    EXPECT_EQ(t()["VL_FORMA_1"].asCurrency(), Currency(90));
    t()["ID_CONTA_RECEITA"].setAsInteger(20);
    t()["ID_CONTA_CREDITO"].setAsInteger(51);
    j->cboForma1->setValue(1);
    EXPECT_TRUE(j->ValidarBaixaAssinante());
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 102").toString(), QStringLiteral("B"));
}

TEST_F(AssinantesBaixa, ACallersPendingEditOfTheReceivableIsHandedOver)
{
    ASSERT_TRUE(t().open());
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", SemBaixa));
    ASSERT_TRUE(t().edit());
    t()["DT_RECEBIMENTO"].setAsDate(QDate(2024, 8, 15));
    t()["ID_CONTA_RECEITA"].setAsInteger(20);
    t()["VL_JUROS"].setAsCurrency(Currency(3));
    t()["VL_RECEBIMENTO"].setAsCurrency(Currency(93));
    abrir(SemBaixa);
    EXPECT_TRUE(valor("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 102").isNull()) << "nothing posted";
    EXPECT_EQ(t()["VL_FORMA_1"].asCurrency(), Currency(93));
    EXPECT_EQ(t()["ID_CONTA_RECEITA"].asInteger(), 20);
    t()["ID_CONTA_CREDITO"].setAsInteger(51);
    j->cboForma1->setValue(1);
    EXPECT_TRUE(j->ValidarBaixaAssinante());
    EXPECT_EQ(valor("SELECT TP_SITUACAO || VL_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 102").toString(),
              QStringLiteral("B93.00000000000000"));
}

TEST_F(AssinantesBaixa, CancelLeavesTheReceivableAsItWas)
{
    abrir(Titulo);
    t()["VL_DESCONTO"].setAsCurrency(Currency(50));
    QPointer<TcadAssinantesBaixa> janela = j;
    j->btnCancelar->click();
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    EXPECT_FALSE(t().isEditing());
    EXPECT_TRUE(valor("SELECT VL_DESCONTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 100").isNull());
    EXPECT_FALSE(t().isActive()) << "the list was closed when the window opened it";
}

TEST_F(AssinantesBaixa, ChangeCalculator)
{
    TcadAssinantesTroco troco(Currency(99));
    EXPECT_EQ(troco.windowTitle(), QStringLiteral("Troco"));
    EXPECT_EQ(troco.edtValorBaixado->text(), QStringLiteral("99,00"));
    Digitacao::ativar(&troco);
    Digitacao::digitar(troco.edtValorRecebido, QStringLiteral("100,00"));
    EXPECT_EQ(troco.edtTroco->currency(), Currency(1));
    EXPECT_TRUE(respostas.requests().empty());
    // letters are not taken by an amount box: nothing was handed over, no change
    Digitacao::digitar(troco.edtValorRecebido, QStringLiteral("cem"));
    EXPECT_TRUE(respostas.requests().empty());
    EXPECT_TRUE(troco.edtValorRecebido->text().isEmpty());
    EXPECT_TRUE(troco.edtTroco->isEmpty());
}

TEST_F(AssinantesBaixa, TheAccessCodePromptChecksOnlyWhenConfirmed)
{
    TfrmAutenticacao prompt;
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Autenticação"));
    EXPECT_EQ(prompt.edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(prompt.btnOK->isDefault());
    EXPECT_EQ(TfrmAutenticacao::CodigoAutorizacao(pasta.path()), QStringLiteral("6294"));

    struct Caso {
        const char *digitado;
        bool confirma;
        bool autorizado;
    } casos[] = {{"6294", true, true}, {"6295", true, false}, {"6294", false, false}, {"", true, false}};
    for (const Caso &k : casos) {
        Modais::quandoAbrir<TfrmAutenticacao>([&](TfrmAutenticacao &) {
            prompt.edtSenha->setText(QString::fromLatin1(k.digitado));
            (k.confirma ? prompt.btnOK : prompt.btnCancelar)->click();
        });
        EXPECT_EQ(prompt.Autorizar(), k.autorizado) << k.digitado << k.confirma;
        // hidden, not released: the text can still be read
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(prompt.edtSenha->text(), QString::fromLatin1(k.digitado));
    }

    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Cobranca]\r\nAutorizacao=1357\r\n"));
    EXPECT_EQ(TfrmAutenticacao::CodigoAutorizacao(pasta.path()), QStringLiteral("1357"));
    EXPECT_TRUE(TfrmAutenticacao::CodigosIguais("1357", "1357"));
    EXPECT_FALSE(TfrmAutenticacao::CodigosIguais("135", "1357"));
}

// A caller that hands over only the settlement day gets the amount the
// title's boleto promised: a contract instalment of 150,00 that stores a fine
// of 3,00, 0,15 a day and the bank's 2,50, with no receipt form, paid 20
// days late: 150,00 + 3,00 + 3,00 + 2,50 = 158,50, and that amount settles it.
TEST_F(AssinantesBaixa, TheCashierChargesWhatTheTitleStores)
{
    ASSERT_TRUE(principal().exec(
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, ID_CONTA_RECEITA, "
        "ID_CONTA_CREDITO, CD_CREDITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_BOLETO_MULTA, VL_BOLETO_JUROS, VL_BOLETO_TAXA) "
        "VALUES (103, 'R', 'A', 10, 20, 51, '000124', '2024-07-26', 150, 3, 0.15, 2.5)"));
    abrir(103, Agora.date());
    ASSERT_TRUE(j->Carregado());
    DataSet &r = t();
    EXPECT_EQ(r["VL_MULTA"].asCurrency(), Currency(3));
    EXPECT_EQ(r["VL_JUROS"].asCurrency(), Currency(3));
    EXPECT_EQ(r["VL_RECEBIMENTO"].asCurrency(), *Currency::fromString("158,50"));
    EXPECT_EQ(r["VL_FORMA_1"].asCurrency(), *Currency::fromString("158,50"));
    j->cboForma1->setValue(1);
    j->btnConfirmar->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT TP_SITUACAO || ' ' || CAST(VL_RECEBIMENTO AS NUMERIC(18, 2)) FROM ORV_RECEBIMENTOS "
                    "WHERE ID_RECEBIMENTO = 103").toString(),
              QStringLiteral("B 158.50"));
}
