// The boleto printing window on a fresh database: which titles a request
// selects, the report each credit account gets, the bank fields of every row
// from its own account, the layouts kept by name, and a boleto page as PDF
// and as a picture whose bars read back to the bar code.
#include "billing/CamposBoleto.h"
#include "billing/ImpressaoCobrancaLayouts.h"
#include "billing/frmCobrancaImpressao.h"
#include "core/PrincipalTeste.h"
#include "frmOrvanel.h"
#include "frmVisualizarRelatorio.h"
#include "report/Barcode.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "ui/DBLookupCombo.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace {

// The window with its preview replaced by a recorder (and, when asked, by the
// preview window's own layout handling without waiting for a click).
class Janela : public TfrmCobrancaImpressao {
public:
    struct Vista {
        QString nome;
        bool guardado = false;
        QStringList documentos, barras, linhas, pagadores, vencimentos, extensos;
        QString nomeDestinatario, emailDestinatario;
        GeneratedReport paginas;
    };
    QList<Vista> vistas;
    bool gerarPaginas = false;

protected:
    void Exibir(Report &layout, bool guardarLayout) override
    {
        Vista v;
        v.nome = layout.name;
        v.guardado = guardarLayout;
        for (bool ok = qryCobranca.first(); ok && !qryCobranca.eof(); ok = qryCobranca.next()) {
            v.documentos << qryCobranca["CD_CREDITO"].asString();
            v.barras << qryCobranca["TX_CODIGO_BARRAS"].asString();
            v.linhas << qryCobranca["TX_REPRESENTACAO"].asString();
            v.pagadores << qryCobranca["TX_COBRANCA_NOME"].asString() + u'|' + qryCobranca["TX_COBRANCA_DOCUMENTO"].asString()
                               + u'|' + qryCobranca["TX_COBRANCA_ENDERECO"].asString() + u'|'
                               + qryCobranca["NR_COBRANCA_NUMERO"].asString();
            v.vencimentos << qryCobranca["TX_VENCIMENTO"].asString();
            v.extensos << qryCobranca["TX_EXTENSO"].asString();
        }
        qryCobranca.first();
        v.nomeDestinatario = dtmSistema->NomeDestinatario;
        v.emailDestinatario = dtmSistema->EmailDestinatario;
        if (gerarPaginas) {
            if (guardarLayout) {
                TfrmVisualizarRelatorio frm(this);
                frm.setRelatorio(&layout, {&pplCobranca(), &pplContasBancarias()});
                frm.tmrShowTimer();
                if (frm.ppViewer->report()) v.paginas = *frm.ppViewer->report();
            } else {
                PipelinesSistema sistema(dtmOrvanel->conexao());
                ReportEngine engine;
                engine.addPipeline(&pplCobranca());
                engine.addPipeline(&pplContasBancarias());
                for (DataPipeline *p : sistema.Lista()) engine.addPipeline(p);
                v.paginas = engine.generate(layout);
            }
        }
        vistas << v;
    }
};

const QString Itau = QStringLiteral("Itau Centro");
const QString Bradesco = QStringLiteral("Bradesco Sul");

} // namespace

class ImpressaoCobranca : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        iniPadrao();
        iniciarModulos();
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 5, 20), QTime(10, 0)); });
        sql("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_CONTASCAIXA, CD_CONTA_CONTASBANCARIAS) "
            "VALUES (1, '1.1.1', '1.1.2')");
        // chart rows: two banks and a cash account (current accounts), a revenue account, two clients
        plano(100, "Itau Centro", "1.1.2.01", "S");
        plano(101, "Bradesco Sul", "1.1.2.02", "S");
        plano(102, "Caixa Loja", "1.1.1", "S");
        plano(103, "Receitas", "3.1", "N");
        plano(104, "Conta Itau Antiga", "1.1.2", "S");
        plano(200, "Ana Souza", "1.2.1.01", "N");
        plano(201, "Bruno Lima", "1.2.1.02", "N");
        // the classification of the bank accounts' rows is the configured one
        sql("UPDATE ORV_PLANOCONTAS SET CD_CLASSIFICACAO = '1.1.2' WHERE ID_PLANOCONTA IN (100, 101)");
        sql("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO, CD_BANCO, CD_BANCO_DV, "
            "TX_BANCO, TX_TITULAR, CD_AGENCIA, CD_AGENCIA_DV, CD_CONTA, CD_CONTA_DV, CD_COBRANCA, TP_COBRANCA, VL_COBRANCA, "
            "TX_LOCALPAGAMENTO_1, TX_LOCALPAGAMENTO_2) VALUES "
            "(1, 'Itau Centro', 100, 'A', '341', '7', 'BANCO ITAU', 'TOVARINE LTDA', '0293', '', '01328', '5', '341-109', 'B', 0, "
            "'ATÉ O VENCIMENTO EM QUALQUER BANCO', 'APÓS O VENCIMENTO SOMENTE NO ITAÚ')");
        sql("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO, CD_BANCO, CD_BANCO_DV, "
            "CD_AGENCIA, CD_AGENCIA_DV, CD_CONTA, CD_CONTA_DV, CD_COBRANCA, TP_COBRANCA, VL_COBRANCA) VALUES "
            "(2, 'Bradesco Sul', 101, 'A', '237', '2', '1172', '0', '403005', '7', '237-09', 'B', 2.5)");
        sql("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO) VALUES (1, 'Caixa Loja', 102, 'A')");
        sql("INSERT INTO ORV_CLIENTES (ID_CLIENTE, CD_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_CLIENTE, TX_CPF, TX_EMAIL, "
            "TX_COB_ENDERECO, NR_COB_NUMERO, TX_COB_BAIRRO, TX_COB_CIDADE, TX_COB_ESTADO, TX_COB_CEP) VALUES "
            "(1, '00001', 'Ana Souza', 200, 'F', '529.982.247-25', 'ana@exemplo.com.br', 'Rua das Flores', 45, 'Centro', "
            "'Vitória', 'ES', '29010-000')");
        sql("INSERT INTO ORV_CLIENTES (ID_CLIENTE, CD_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_CLIENTE, TX_CNPJ, TP_CORRESPONDENCIA, "
            "TX_MAE_NOME, TX_MAE_CPF, TX_MAE_ENDERECO, TX_COB_ENDERECO, NR_COB_NUMERO) VALUES "
            "(2, '00002', 'Bruno Lima', 201, 'F', '11.222.333/0001-81', 'M', 'Carla Lima', '111.444.777-35', 'Av. Norte', "
            "'Rua Sul', 9)");
    }

    void sql(const char *texto, const QVariantList &valores = {})
    {
        ASSERT_TRUE(sistema->IBODatabase().exec(QString::fromUtf8(texto), valores)) << texto;
    }
    void plano(int id, const char *titulo, const char *classificacao, const char *corrente)
    {
        sql("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_CONTACORRENTE, TP_SITUACAO) "
            "VALUES (?, ?, ?, 'A', ?, 'A')",
            {id, QString::fromUtf8(titulo), QString::fromUtf8(classificacao), QString::fromLatin1(corrente)});
    }
    // An open real receivable.
    void titulo(int id, int cliente, int contaCredito, const QVariant &documento, const QDate &vencimento, double valor,
                int lancamento = 0, const char *tpLancamento = "ORV")
    {
        sql("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, CD_CREDITO, DT_EMISSAO, "
            "DT_VENCIMENTO, VL_DOCUMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_LANCAMENTO, TP_LANCAMENTO, NR_PARCELA, NR_PARCELAS, "
            "TX_DESCRICAO) VALUES (?, ?, ?, ?, ?, ?, ?, 'R', 'A', ?, ?, 1, 1, 'Mensalidade')",
            {id, cliente, contaCredito, documento, QDate(2026, 5, 1), vencimento, valor,
             lancamento ? QVariant(lancamento) : QVariant(), QString::fromLatin1(tpLancamento)});
    }
    std::unique_ptr<Janela> janela(const char *selecao = "F", const char *documento = "C")
    {
        auto j = std::make_unique<Janela>();
        j->TipoSelecao = QString::fromLatin1(selecao);
        j->TipoDocumento = QString::fromLatin1(documento);
        return j;
    }
    int layoutsGuardados(const QString &nome)
    {
        return sistema->IBODatabase()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_RELATORIOS WHERE TX_RELATORIO = ?"), {nome})
            .toInt();
    }
};

TEST_F(ImpressaoCobranca, ARequestSelectsOnlyTitlesWithADocumentNumber)
{
    titulo(5, 200, 100, "00005", QDate(2026, 6, 10), 150.0, 9);
    titulo(6, 200, 100, "00006", QDate(2026, 7, 10), 150.0, 9);
    titulo(7, 200, 100, QVariant(), QDate(2026, 8, 10), 150.0, 9);
    titulo(8, 200, 100, QString(), QDate(2026, 9, 10), 150.0, 9);
    titulo(10, 200, 100, "00010", QDate(2026, 6, 10), 150.0, 9, "DEB");

    // the receivable of launch 9, not the launch
    auto j = janela();
    j->IdRecebimento = 5;
    j->IdLancamento = 9;
    j->TpLancamento = QStringLiteral("ORV");
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].documentos, QStringList{"00005"});
    EXPECT_EQ(j->vistas[0].nome, QStringLiteral("Cobrança Boletos Itau Centro"));
    EXPECT_TRUE(j->vistas[0].guardado);
    EXPECT_FALSE(j->qryCobranca.isActive());
    EXPECT_FALSE(j->SqlConsulta().contains(QStringLiteral("00005"))); // values are bound

    // the launch: the numbered titles of that origin only
    j->vistas.clear();
    j->IdRecebimento = 0;
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].documentos, (QStringList{"00005", "00006"}));

    // titles without a number are never selected
    respostas.clear();
    j->vistas.clear();
    j->IdRecebimento = 7;
    j->btnVisualizarClick();
    j->IdRecebimento = 8;
    j->btnVisualizarClick();
    EXPECT_TRUE(j->vistas.isEmpty());
    // the message names the title left out and what it lacks
    const QString cabeca = QStringLiteral("Não existem cobranças para serem impressas.\r\r"
                                          "Títulos sem os dados do boleto, não impressos (preencha-os no Recebimento):\r");
    EXPECT_EQ(respostas.texts(),
              (QStringList{cabeca + "Nº 00007 - Ana Souza, venc. 10/08/2026: falta o Documento (número do boleto)",
                           cabeca + "Nº 00008 - Ana Souza, venc. 10/09/2026: falta o Documento (número do boleto)"}));
}

// All the titles of a launch: those with their bank account and number are
// printed, and the others are named first, each with what it lacks.
TEST_F(ImpressaoCobranca, TheTitlesLeftOutAreNamedWithWhatTheyLack)
{
    titulo(5, 200, 100, "00005", QDate(2026, 6, 10), 150.0, 9);
    titulo(7, 200, 100, QVariant(), QDate(2026, 7, 10), 150.0, 9);
    titulo(11, 201, 100, "00011", QDate(2026, 8, 10), 150.0, 9);
    titulo(12, 201, 100, QString(), QDate(2026, 9, 10), 150.0, 9);
    sql("UPDATE ORV_RECEBIMENTOS SET ID_CONTA_CREDITO = NULL WHERE ID_RECEBIMENTO IN (11, 12)");
    sql("UPDATE ORV_RECEBIMENTOS SET NR_PARCELA = 2, NR_PARCELAS = 4 WHERE ID_RECEBIMENTO = 12");
    auto j = janela();
    j->IdLancamento = 9;
    j->TpLancamento = QStringLiteral("ORV");
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].documentos, QStringList{"00005"});
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral(
                  "Títulos sem os dados do boleto, não impressos (preencha-os no Recebimento):\r"
                  "Nº 00007 - Ana Souza, venc. 10/07/2026: falta o Documento (número do boleto)\r"
                  "Nº 00011 - Bruno Lima, venc. 10/08/2026: falta a Conta Corrente\r"
                  "Nº 00012 parcela 2/4 - Bruno Lima, venc. 10/09/2026: faltam a Conta Corrente e o Documento "
                  "(número do boleto)")});
}

TEST_F(ImpressaoCobranca, ACreditAccountThatIsNotACurrentAccountIsRefused)
{
    titulo(5, 200, 103, "00005", QDate(2026, 6, 10), 150.0);
    auto j = janela();
    j->IdRecebimento = 5;
    j->btnVisualizarClick();
    EXPECT_TRUE(j->vistas.isEmpty());
    EXPECT_EQ(respostas.texts(), QStringList{"Conta de crédito não cadastrada corretamente."});
}

TEST_F(ImpressaoCobranca, EachTitleGetsTheBarCodeOfItsOwnBankAccount)
{
    titulo(11, 200, 100, "157", QDate(2026, 6, 10), 100.0, 30);
    titulo(12, 200, 101, "123456789", QDate(2026, 7, 10), 100.0, 30);
    auto j = janela();
    j->IdLancamento = 30;
    j->TpLancamento = QStringLiteral("ORV");
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    const Janela::Vista &v = j->vistas[0];
    // the report follows the first title's account
    EXPECT_EQ(v.nome, QStringLiteral("Cobrança Boletos Itau Centro"));
    const CamposBoleto itau = CalcularCamposBoleto({"341-109", "0293", "", "01328", "5", "", {}},
                                                   {"", "157", QDate(2026, 6, 10), Currency(100)});
    const CamposBoleto bradesco = CalcularCamposBoleto({"237-09", "1172", "0", "403005", "7", "", *Currency::fromString("2.50")},
                                                       {"", "123456789", QDate(2026, 7, 10), Currency(100)});
    EXPECT_EQ(v.barras, (QStringList{itau.CodigoBarras, bradesco.CodigoBarras}));
    EXPECT_EQ(v.linhas, (QStringList{itau.LinhaDigitavel, bradesco.LinhaDigitavel}));
    EXPECT_EQ(v.barras[0].left(3), QStringLiteral("341"));
    EXPECT_EQ(v.barras[1].left(3), QStringLiteral("237"));
    EXPECT_EQ(v.barras[1].mid(9, 10), QStringLiteral("0000010250")); // the Bradesco fee is in the value
    // a launch request sets no e-mail recipient
    EXPECT_TRUE(v.nomeDestinatario.isEmpty());
}

TEST_F(ImpressaoCobranca, TitlesThatCannotHaveABoletoStopThePrintWithOneMessage)
{
    titulo(13, 200, 100, "12A", QDate(2026, 6, 10), 100.0, 31);
    titulo(14, 200, 100, "157", QDate(2026, 6, 11), 100.0, 31);
    titulo(15, 200, 100, "123456789", QDate(2026, 6, 12), 100.0, 31);
    auto j = janela();
    j->IdLancamento = 31;
    j->TpLancamento = QStringLiteral("ORV");
    j->btnVisualizarClick();
    EXPECT_TRUE(j->vistas.isEmpty());
    EXPECT_EQ(respostas.texts(),
              QStringList{"O boleto do título 12A (Ana Souza) não pode ser gerado: nosso número \"12A\" com caracteres "
                          "que não são dígitos.\rO boleto do título 123456789 (Ana Souza) não pode ser gerado: nosso número "
                          "\"123456789\" com mais de 8 dígitos."});
}

TEST_F(ImpressaoCobranca, PayerTextsAndTheRecipientOfASingleBoleto)
{
    titulo(16, 200, 100, "157", QDate(2026, 6, 10), 1234567.89);
    titulo(17, 201, 100, "158", QDate(2026, 6, 10), 10.0);
    auto j = janela();
    j->IdRecebimento = 16;
    j->chkContraApresentacao->setChecked(true);
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].pagadores, QStringList{"Ana Souza|529.982.247-25|Rua das Flores|45"});
    EXPECT_EQ(j->vistas[0].vencimentos, QStringList{"CONTRA APRESENTAÇÃO"});
    EXPECT_EQ(j->vistas[0].extensos,
              QStringList{"(um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete Reais e oitenta e nove centavos)"});
    // the bar code keeps the real due date's factor
    EXPECT_EQ(j->vistas[0].barras[0].mid(5, 4), QStringLiteral("1473"));
    // the single boleto's recipient is set for its preview and cleared after it
    EXPECT_EQ(j->vistas[0].nomeDestinatario, QStringLiteral("Ana Souza"));
    EXPECT_EQ(j->vistas[0].emailDestinatario, QStringLiteral("ana@exemplo.com.br"));
    EXPECT_TRUE(sistema->NomeDestinatario.isEmpty());
    EXPECT_TRUE(sistema->EmailDestinatario.isEmpty());

    // the mother pays: her name, document and street, no number
    j->vistas.clear();
    j->chkContraApresentacao->setChecked(false);
    j->IdRecebimento = 17;
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].pagadores, QStringList{"Carla Lima|111.444.777-35|Av. Norte|"});
    EXPECT_EQ(j->vistas[0].vencimentos, QStringList{"10/06/2026"});
}

TEST_F(ImpressaoCobranca, TheReportFollowsTheCreditAccount)
{
    titulo(20, 200, 102, "00020", QDate(2026, 6, 10), 50.0);
    titulo(21, 200, 101, "00021", QDate(2026, 6, 10), 50.0);
    auto j = janela();
    j->IdRecebimento = 20;
    j->btnVisualizarClick();
    j->IdRecebimento = 21;
    for (const char *tipo : {"F", "C", "D", "X"}) {
        sql("UPDATE ORV_CONTASBANCARIAS SET TP_COBRANCA = ? WHERE ID_CONTABANCARIA = 2", {QString::fromLatin1(tipo)});
        j->btnVisualizarClick();
    }
    // the duplicata, named after the title's own account
    j->TipoDocumento = QStringLiteral("D");
    j->btnVisualizarClick();
    // the delivery receipt, with its built-in layout and nothing kept
    j->chkComprovante->setChecked(true);
    j->btnVisualizarClick();
    QStringList nomes;
    for (const auto &v : j->vistas) nomes << v.nome + (v.guardado ? QString() : QStringLiteral(" (embutido)"));
    EXPECT_EQ(nomes, (QStringList{"Cobrança Recibo Caixa Loja", "Cobrança Formulário Bradesco Sul",
                                  "Cobrança Carnês Bradesco Sul", "Cobrança Duplicata Bradesco Sul",
                                  "Cobrança Recibo (embutido)"}));
    EXPECT_TRUE(respostas.texts().isEmpty());
}

TEST_F(ImpressaoCobranca, TheWindowsSelectionByAccountAndDueDate)
{
    titulo(22, 200, 100, "00022", QDate(2026, 5, 10), 50.0);
    titulo(23, 200, 100, "00023", QDate(2026, 5, 20), 50.0);
    titulo(24, 201, 100, "00024", QDate(2026, 5, 20), 50.0);
    titulo(25, 200, 101, "00025", QDate(2026, 5, 15), 50.0);
    titulo(26, 200, 100, "00026", QDate(2026, 6, 1), 50.0);
    orvanel->tblContasCorrente.open();
    orvanel->tblClientes.open();
    auto j = janela("S");
    j->show(); // the first current account and this month up to today
    EXPECT_EQ(j->edtContaCorrente->text(), QStringLiteral("Bradesco Sul"));
    EXPECT_EQ(j->edtDataInicial->text(), QStringLiteral("01/05/2026"));
    EXPECT_EQ(j->edtDataFinal->text(), QStringLiteral("20/05/2026"));
    j->edtContaCorrente->setValue(100);
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].documentos, (QStringList{"00022", "00023", "00024"}));

    j->vistas.clear();
    j->chkClientes->setChecked(false);
    j->edtClientes->setValue(2);
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].documentos, QStringList{"00024"});

    // a date that cannot be read is refused before anything runs
    j->vistas.clear();
    j->edtDataFinal->setText(QStringLiteral("31/02/2026"));
    j->btnVisualizarClick();
    EXPECT_TRUE(j->vistas.isEmpty());
    EXPECT_EQ(respostas.texts(), QStringList{"Informe uma data de vencimento válida."});
    j->hide();
}

TEST_F(ImpressaoCobranca, TheFirstPreviewOfAnAccountKeepsItsBoletoLayout)
{
    titulo(27, 200, 100, "157", QDate(2026, 6, 10), 29.80);
    auto j = janela();
    j->gerarPaginas = true;
    j->IdRecebimento = 27;
    EXPECT_EQ(layoutsGuardados(QStringLiteral("Cobrança Boletos Itau Centro")), 0);
    j->btnVisualizarClick();
    EXPECT_EQ(layoutsGuardados(QStringLiteral("Cobrança Boletos Itau Centro")), 1);
    j->btnVisualizarClick();
    EXPECT_EQ(layoutsGuardados(QStringLiteral("Cobrança Boletos Itau Centro")), 1);
    ASSERT_EQ(j->vistas.size(), 2);
    EXPECT_EQ(j->vistas[1].paginas.pageCount(), 1);
    EXPECT_TRUE(j->vistas[1].paginas.pageTexts(0).contains(j->vistas[1].linhas[0]));
}

namespace {

// The element widths of the dark and light runs of one row of the picture,
// from the first dark pixel at or after x0 up to the last dark pixel before x1.
QList<double> larguras(const QImage &img, int linha, int x0, int x1)
{
    QList<double> w;
    bool escuro = false, comecou = false;
    int corrida = 0;
    for (int x = x0; x < x1; ++x) {
        const bool d = qGray(img.pixel(x, linha)) < 128;
        if (!comecou) {
            if (!d) continue;
            comecou = true;
            escuro = true;
            corrida = 0;
        }
        if (d == escuro) { ++corrida; continue; }
        w << corrida;
        escuro = d;
        corrida = 1;
    }
    if (escuro && corrida) w << corrida;
    return w;
}

} // namespace

TEST_F(ImpressaoCobranca, ABoletoPageAsPdfAndAsAPicture)
{
    titulo(28, 200, 100, "157", QDate(2026, 6, 10), 29.80);
    auto j = janela();
    j->gerarPaginas = true;
    j->IdRecebimento = 28;
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    const Janela::Vista &v = j->vistas[0];
    ASSERT_EQ(v.paginas.pageCount(), 1);
    const QString barras = v.barras[0];
    ASSERT_EQ(barras.size(), 44);
    EXPECT_EQ(v.paginas.paper.name, QStringLiteral("A4"));

    // the PDF holds the typeable line as text
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("boleto.pdf"));
    QString erro;
    ASSERT_TRUE(ReportRenderer::writePdf(v.paginas, pdf, &erro)) << erro.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    EXPECT_TRUE(texto.contains(v.linhas[0])) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RECIBO DO SACADO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("109/00000157-")));

    // the bars: narrow 0,267 mm, wide three times, 13,5 mm high, read back from the picture
    double esquerda = 1e9, topo = 0;
    int barrasDesenhadas = 0;
    for (const Primitive &pr : v.paginas.pages[0].items)
        if (pr.kind == Primitive::Fill && std::abs(pr.rect.height() - 13.5) < 1e-6) {
            ++barrasDesenhadas;
            if (pr.rect.left() < esquerda) { esquerda = pr.rect.left(); topo = pr.rect.top(); }
        }
    ASSERT_GT(barrasDesenhadas, 0);
    EXPECT_EQ(barrasDesenhadas, 2 + 44 / 2 * 5 + 2); // start, five bars per pair of digits, stop
    const double dpi = 600, pxMm = dpi / 25.4;
    const QImage img = ReportRenderer::renderPage(v.paginas, 0, dpi);
    const int linha = int((topo + 13.5 / 2) * pxMm);
    const int x0 = int((esquerda - 1) * pxMm);
    const int x1 = int((esquerda + LayoutsImpressaoCobranca::LarguraCaixaBarras + 1) * pxMm);
    const QList<double> w = larguras(img, linha, x0, x1);
    EXPECT_EQ(Interleaved2of5::decode(w), barras);
    const double estreita = 0.267 * pxMm;
    for (double x : w) EXPECT_NEAR(x, x > 2 * estreita ? 3 * estreita : estreita, 1.0);
    // 13,5 mm high: the column of the first bar is dark from its top to its bottom
    const int colunaX = int((esquerda + 0.1) * pxMm);
    int alto = 0;
    for (int y = int((topo - 2) * pxMm); y < int((topo + 16) * pxMm); ++y)
        if (qGray(img.pixel(colunaX, y)) < 128) ++alto;
    EXPECT_NEAR(alto / pxMm, 13.5, 0.1);
}

// What the payer reads: an accented name prints as it was saved, in both
// copies, and each instruction line of the title (its lines end in CR, as the
// boleto text is written) prints on a line of its own.
TEST_F(ImpressaoCobranca, ThePayersNameAndEachInstructionOnALineOfItsOwnOnThePage)
{
    const QString nome = QStringLiteral("JOÃO DA SILVA");
    sql("UPDATE ORV_CLIENTES SET TX_NOME = ? WHERE ID_CLIENTE = 1", {nome});
    sql("UPDATE ORV_PLANOCONTAS SET TX_TITULO = ? WHERE ID_PLANOCONTA = 200", {nome});
    titulo(29, 200, 100, "158", QDate(2026, 6, 10), 300);
    const QStringList instrucoes = {QStringLiteral("VENDA NF 1001"),
                                    QStringLiteral("APÓS VENCIMENTO COBRAR 0,99 POR DIA DE ATRASO"),
                                    QStringLiteral("APÓS VENCIMENTO COBRAR MULTA DE 6,00")};
    sql("UPDATE ORV_RECEBIMENTOS SET TL_MENSAGENS = ? WHERE ID_RECEBIMENTO = 29", {instrucoes.join(u'\r') + u'\r'});
    auto j = janela();
    j->gerarPaginas = true;
    j->IdRecebimento = 29;
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    const GeneratedReport &paginas = j->vistas[0].paginas;
    ASSERT_EQ(paginas.pageCount(), 1);

    // the page's text items: the name in the delivery slip, the receipt and
    // the payment slip; each instruction in both copies, never run together
    const QStringList itens = paginas.pageTexts(0);
    EXPECT_EQ(itens.count(nome), 3) << itens.join(u'|').toStdString();
    for (const QString &linha : instrucoes) EXPECT_EQ(itens.count(linha), 2) << linha.toStdString();

    // and the PDF as a reader's program reads it
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("boleto.pdf"));
    QString erro;
    ASSERT_TRUE(ReportRenderer::writePdf(paginas, pdf, &erro)) << erro.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList linhas;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        linhas << l.simplified();
    const QString texto = linhas.join(u'\n');
    EXPECT_EQ(texto.count(nome), 3) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("JOãO"))) << texto.toStdString();
    for (const QString &linha : instrucoes) EXPECT_EQ(texto.count(linha), 2) << linha.toStdString() << "\n" << texto.toStdString();
    for (const QString &l : linhas) {
        int juntas = 0;
        for (const QString &linha : instrucoes) juntas += l.contains(linha) ? 1 : 0;
        EXPECT_LE(juntas, 1) << l.toStdString();
    }
}

// Every part of a boleto and of a booklet leaf that the payer or the bank
// keeps names the beneficiary with its CNPJ or CPF: the account's holder, or
// the firm where the account leaves it blank.  Read as a PDF reader reads it.
TEST_F(ImpressaoCobranca, EveryPartNamesTheBeneficiaryWithItsDocument)
{
    sql("UPDATE SIS_EMPRESA SET TX_NOME = 'PAPELARIA AVENIDA LTDA', TX_CNPJ = '11.222.333/0001-81'");
    const struct {
        const char *caso;
        int conta;            // chart row of the bank account
        const char *cobranca; // B: boleto, C: booklet
        const char *titular, *documento;
        const char *nome, *identificacao;
        int partes;
    } casos[] = {
        {"boleto, the account's holder and CNPJ", 100, "B", "TOVARINE LTDA", "11444777000161", "TOVARINE LTDA",
         "CNPJ 11.444.777/0001-61", 4},
        {"boleto, an account left blank names the firm", 101, "B", "", "", "PAPELARIA AVENIDA LTDA",
         "CNPJ 11.222.333/0001-81", 4},
        {"booklet, a person's account with a CPF", 100, "C", "JOSE DA SILVA", "529.982.247-25", "JOSE DA SILVA",
         "CPF 529.982.247-25", 3},
        {"booklet, an account left blank names the firm", 101, "C", "", "", "PAPELARIA AVENIDA LTDA",
         "CNPJ 11.222.333/0001-81", 3},
    };
    int id = 40;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql("UPDATE ORV_CONTASBANCARIAS SET TX_TITULAR = ?, TX_CNPJ = ?, TP_COBRANCA = ? WHERE ID_PLANOCONTA = ?",
            {QString::fromUtf8(c.titular), QString::fromUtf8(c.documento), QString::fromLatin1(c.cobranca), c.conta});
        ++id;
        titulo(id, 200, c.conta, QString::number(300 + id), QDate(2026, 6, 10), 80);
        auto j = janela();
        j->gerarPaginas = true;
        j->IdRecebimento = id;
        j->btnVisualizarClick();
        ASSERT_EQ(j->vistas.size(), 1);
        ASSERT_EQ(j->vistas[0].paginas.pageCount(), 1);
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("boleto.pdf"));
        QString erro;
        ASSERT_TRUE(ReportRenderer::writePdf(j->vistas[0].paginas, pdf, &erro)) << erro.toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        QStringList linhas;
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) linhas << l.simplified();
        const QString texto = linhas.join(u'\n');
        EXPECT_EQ(texto.count(QString::fromUtf8(c.nome)), c.partes) << texto.toStdString();
        EXPECT_EQ(texto.count(QString::fromUtf8(c.identificacao)), c.partes) << texto.toStdString();
        // the boxes of the upper parts are headed "Cedente" and hold it
        EXPECT_GE(texto.count(QStringLiteral("Cedente")), c.partes) << texto.toStdString();
    }
}

TEST_F(ImpressaoCobranca, BuiltInLayoutsUseTheirPapers)
{
    using namespace LayoutsImpressaoCobranca;
    const struct { Report r; const char *nome; double w, h; } casos[] = {
        {Boleto(), "Cobrança Boleto", 210, 297},     {Formulario(), "Cobrança Formulário", 172, 102},
        {Carne(), "Cobrança Carnê", 297, 210},       {Recibo(), "Cobrança Recibo", 215.9, 279.4},
        {Duplicata(), "Cobrança Duplicata", 210, 297}, {Comprovante(), "Cobrança Recibo", 215.9, 279.4},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.r.name, QString::fromUtf8(c.nome));
        EXPECT_DOUBLE_EQ(c.r.paper.width, c.w);
        EXPECT_DOUBLE_EQ(c.r.paper.height, c.h);
        EXPECT_EQ(c.r.main.pipeline, QStringLiteral("Cobranca"));
        // kept layouts are read back as they were written
        EXPECT_EQ(Report::fromXml(c.r.toXml()), c.r);
    }
    // the boleto and the booklet carry the bar code with the bank geometry
    for (const Report &r : {Boleto(), Carne()}) {
        const Item *barra = nullptr;
        for (const Band &b : r.main.bands)
            for (const Item &i : b.items)
                if (i.type == ItemType::Barcode) barra = &i;
        ASSERT_NE(barra, nullptr);
        EXPECT_EQ(barra->field, QStringLiteral("TX_CODIGO_BARRAS"));
        EXPECT_DOUBLE_EQ(barra->moduleWidth, 0.267);
        EXPECT_DOUBLE_EQ(barra->ratio, 3.0);
        EXPECT_DOUBLE_EQ(barra->rect.height(), 13.5);
        EXPECT_DOUBLE_EQ(barra->rect.width(), 128.6);
    }
}

TEST_F(ImpressaoCobranca, TheMenuOpensTheWindowForTheUsersSelection)
{
    TfrmOrvanel principal;
    QString selecao, documento, titulo;
    bool contasFiltradas = false;
    naProximaModal<TfrmCobrancaImpressao>([&](TfrmCobrancaImpressao &frm) {
        selecao = frm.TipoSelecao;
        documento = frm.TipoDocumento;
        titulo = frm.windowTitle();
        contasFiltradas = orvanel->tblContasCorrente.isFiltered() && orvanel->tblCentrosCusto.isFiltered();
        frm.close();
    });
    principal.Item("mnuCobrancaImpressao")->trigger();
    EXPECT_EQ(selecao, QStringLiteral("S"));
    EXPECT_EQ(documento, QStringLiteral("C"));
    EXPECT_EQ(titulo, QStringLiteral("Impressão de Cobrança"));
    EXPECT_TRUE(contasFiltradas);
    // closing removes the filters put on the shared lists for the window
    EXPECT_FALSE(orvanel->tblContasCorrente.isFiltered());
    EXPECT_FALSE(orvanel->tblCentrosCusto.isFiltered());
}

// The page states the interest per day the title stores and the remittance
// sends: 0,033 % a day of 150,00 is 0,0495, stated as 0,05 (20 days late the
// payer, the bank and the program all charge 1,00); the fixed discount line
// names the title's own due date.
TEST_F(ImpressaoCobranca, ThePageStatesTheInterestPerDayInCentsAndTheTitlesDueDate)
{
    const QDate vencimento(2026, 7, 10);
    titulo(31, 200, 100, "159", vencimento, 150);
    const QString instrucoes = TdtmOrvanel::InstrucoesBoleto(QStringLiteral("1"), vencimento, Currency(150), 0.033, 2, 0, 2);
    sql("UPDATE ORV_RECEBIMENTOS SET TL_MENSAGENS = ? WHERE ID_RECEBIMENTO = 31", {instrucoes});
    auto j = janela();
    j->gerarPaginas = true;
    j->IdRecebimento = 31;
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("boleto.pdf"));
    QString erro;
    ASSERT_TRUE(ReportRenderer::writePdf(j->vistas[0].paginas, pdf, &erro)) << erro.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList linhas;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) linhas << l.simplified();
    const QString texto = linhas.join(u'\n');
    for (const QString &linha : {QStringLiteral("APÓS VENCIMENTO COBRAR 0,05 POR DIA DE ATRASO"),
                                 QStringLiteral("APÓS VENCIMENTO COBRAR MULTA DE 3,00"),
                                 QStringLiteral("ATÉ 10/07/2026 CONCEDER DESCONTO DE 3,00")})
        EXPECT_EQ(texto.count(linha), 2) << linha.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("0,0495"))) << texto.toStdString();
}

// The account box offers the bank accounts (no cash account, no current
// account that no bank account owns) and starts on the first of them; a
// row picked with the mouse from its list, or reached with Down and taken
// with Enter, is the account the selection uses.  With nothing to print in
// the chosen account, "Visualizar" says which account and period it read and
// where that period's open titles are.
TEST_F(ImpressaoCobranca, TheAccountBoxOffersBankAccountsAndKeepsWhatIsPicked)
{
    plano(105, "AAA Caixa Central", "1.1.1", "S");
    sql("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO) "
        "VALUES (2, 'AAA Caixa Central', 105, 'A')");
    titulo(22, 200, 100, "00022", QDate(2026, 5, 10), 50.0);
    titulo(23, 201, 100, "00023", QDate(2026, 5, 12), 50.0);
    titulo(24, 200, 102, "00024", QDate(2026, 5, 12), 50.0);
    orvanel->tblContasCorrente.open();
    orvanel->tblClientes.open();
    auto j = janela("S");
    j->show();
    QApplication::setActiveWindow(j.get());
    QComboBox *caixa = j->edtContaCorrente->comboBox();
    QStringList oferecidas;
    for (int i = 0; i < caixa->count(); ++i) oferecidas << caixa->itemText(i);
    EXPECT_EQ(oferecidas, (QStringList{Bradesco, Itau}));
    EXPECT_EQ(j->edtContaCorrente->text(), Bradesco);
    EXPECT_EQ(j->edtContaCorrente->value().toInt(), 101);

    // nothing of Bradesco Sul in the period: the message names the account,
    // the period and the accounts that have open titles in it
    respostas.clear();
    j->btnVisualizarClick();
    EXPECT_TRUE(j->vistas.isEmpty());
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Não existem cobranças para serem impressas.\r\r"
                                         "Nenhum título em aberto da conta Bradesco Sul vence de 01/05/2026 a 20/05/2026.\r"
                                         "No mesmo período há títulos em aberto de outras contas: Caixa Loja (1 título), "
                                         "Itau Centro (2 títulos).")});

    // picked with the mouse from the open list
    caixa->setFocus(Qt::MouseFocusReason);
    caixa->showPopup();
    QAbstractItemView *lista = caixa->view();
    ASSERT_TRUE(lista->isVisible());
    const QRect linha = lista->visualRect(lista->model()->index(oferecidas.indexOf(Itau), 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, linha.center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(j->edtContaCorrente->text(), Itau);
    EXPECT_EQ(j->edtContaCorrente->value().toInt(), 100);
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].documentos, (QStringList{"00022", "00023"}));

    // Up, then Down and Enter: the box is never emptied
    j->vistas.clear();
    caixa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(caixa, Qt::Key_Up);
    EXPECT_EQ(j->edtContaCorrente->text(), Bradesco);
    QTest::keyClick(caixa, Qt::Key_Down);
    QTest::keyClick(caixa, Qt::Key_Return);
    EXPECT_EQ(j->edtContaCorrente->text(), Itau);
    EXPECT_EQ(j->edtContaCorrente->value().toInt(), 100);
    j->btnVisualizarClick();
    ASSERT_EQ(j->vistas.size(), 1);
    EXPECT_EQ(j->vistas[0].documentos, (QStringList{"00022", "00023"}));
    j->hide();
}
