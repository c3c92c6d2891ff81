// The return window reads a file only for its own account: per layout that
// reads returns, a file of another account is refused (or, where the layout
// does not say whose it is, read only when the user says it is the chosen
// account's) and nothing changes; the account's own real file still settles.
// Files that are not regular files are refused before reading, and the real
// Itaú return settles its titles for what the payer paid, the bank fee kept
// on the return line.
#include "billing/frmCobrancaRetorno.h"
#include "registries/ContasTeste.h"
#include "support/AmostrasReais.h"
#include "report/DataPipeline.h"
#include "report/ReportModel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <sys/stat.h>
#include "support/Textos.h"

namespace {

QString pastaRetornos() { return pastaAmostras() + QStringLiteral("/cnab/retorno"); }

class RetornoDaConta : public ContasTeste {
protected:
    void prepararBanco() override
    {
        ContasTeste::prepararBanco();
        Connection& c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (21, 'MARIA DA SILVA')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (60, 'BANCO')"));
    }

    // The bank account (chart row 60) read for, set up as `layout` with its
    // agency, account and agreement.
    void conta(const char* layout, const char* agencia, const char* conta, const char* convenio)
    {
        Connection& c = db.connection();
        ASSERT_TRUE(c.exec("DELETE FROM ORV_CONTASBANCARIAS"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, "
                           "CD_COBRANCA, TP_NUMERACAO, CD_AGENCIA, CD_CONTA, CD_CONVENIO) "
                           "VALUES (1, 'COBRANCA', 60, ?, 'N', ?, ?, ?)",
                           {U(layout), U(agencia), U(conta), U(convenio)}));
    }

    // An open title of the account, found by bank number or registration.
    void titulo(int id, const char* credito, const char* registro, const char* valor, const QDate& vencimento)
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, CD_CREDITO, "
            "CD_REGISTRO, DT_VENCIMENTO, VL_DOCUMENTO, ID_LANCAMENTO, ID_CONTA_CREDITO) "
            "VALUES (?, 'R', 'A', 21, ?, ?, ?, ?, ?, 60)",
            {id, U(credito), U(registro), vencimento, QString::fromLatin1(valor).toDouble(), id}));
    }

    QVariant col(int id, const char* coluna)
    {
        return db.connection().scalar(
            QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?").arg(U(coluna)), {id});
    }

    int abertos()
    {
        return db.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE TP_SITUACAO = 'A' "
                                   "AND DT_RECEBIMENTO IS NULL"))
            .toInt();
    }

    TfrmCobrancaRetorno* janela()
    {
        auto* j = abrir<TfrmCobrancaRetorno>();
        j->edtContaBancaria->setCurrentIndex(0);
        return j;
    }

    QTemporaryDir pasta;
};

// Layouts whose files name their beneficiary: the real file settles for the
// account it names; the same file read for another account is refused.
TEST_F(RetornoDaConta, CadaLayoutComparaOBeneficiario)
{
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    struct Caso {
        const char* arquivo;
        const char* layout;
        const char* agencia;
        const char* conta;
        const char* convenio;
        const char* outraConta;     // the account changed...
        const char* outroConvenio;  // ...or its agreement
        const char* credito;        // the title the file pays
        const char* registro;
        const char* valor;
        QDate vencimento;
    };
    const Caso casos[] = {
        {"brcobranca_CNAB400ITAU.RET", "341-109", "0730", "03511-0", "", "03512-0", "", "", "00000011", "40",
         QDate(2013, 5, 10)},
        {"brcobranca_CNAB400BRADESCO.RET", "237-09", "01467", "0019669-P", "4540691", "0019669-P", "4540692", "",
         "000000000303", "1450", QDate(2015, 5, 25)},
        {"laravel-boleto_tests_Retorno_files_cnab400_banco_brasil.ret", "001-18-7", "3344-8", "1111-3", "1112245",
         "1112-3", "1112245", "00290", "", "25", QDate(2015, 9, 8)},
        {"brcobranca_CNAB240.RET", "001-18-7", "01234-5", "5432-1", "1999957", "5433-1", "1999957", "0000020807",
         "", "321.17", QDate(2011, 12, 29)},
        // another beneficiary of the same Caixa agency
        {"laravel-boleto_tests_Retorno_files_cnab240_caixa.ret", "104-SIGCB-SR", "01234", "", "043210", "",
         "043211", "000000011136997", "", "80", QDate(2014, 1, 2)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        titulo(900, c.credito, c.registro, c.valor, c.vencimento);
        const QString arquivo = QDir(pastaRetornos()).filePath(U(c.arquivo));

        // another account of the same bank: refused, nothing read or changed
        conta(c.layout, c.agencia, c.outraConta, c.outroConvenio);
        auto* j = janela();
        respostas.clear();
        respostas.answerFiles({arquivo}).answerOk();
        j->edtBaixarClick();
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
        EXPECT_TRUE(respostas.last().text.startsWith(U("Este retorno de cobrança é de outra conta: ")))
            << respostas.last().text.toStdString();
        EXPECT_TRUE(respostas.last().text.endsWith(U("\rArquivo: ") + U(c.arquivo)));
        EXPECT_EQ(j->tblRetorno.count(), 0);
        respostas.clear();
        j->Button1Click();
        EXPECT_EQ(abertos(), 1);
        j->close();

        // the account the file names: read without a question and settled
        conta(c.layout, c.agencia, c.conta, c.convenio);
        j = janela();
        respostas.clear();
        respostas.answerFiles({arquivo}).answerOk();
        j->edtBaixarClick();
        for (const DialogRequest& r : respostas.requests())
            EXPECT_NE(r.kind, DialogKind::Error) << r.text.toStdString();
        EXPECT_EQ(respostas.texts().filter(U("Confirma que este arquivo")).size(), 0);
        ASSERT_GT(j->tblRetorno.count(), 0);
        j->Button1Click();
        EXPECT_EQ(col(900, "TP_SITUACAO").toString(), U("B")) << j->edtMensagem->text().toStdString();
        EXPECT_EQ(col(900, "ID_CONTA_CREDITO").toInt(), 60);
        j->close();
    }
}

// Layouts whose positions of the beneficiary no public manual at hand gives:
// the file is read only when the user says it is the chosen account's, and
// a No reads nothing and changes nothing.
TEST_F(RetornoDaConta, SemPosicoesDoBeneficiarioPergunta)
{
    struct Caso {
        const char* layout;
        const char* banco;
        int pagoIni, pagoFim;
        const char* credito;   // the bank number as the layout reads it
    };
    const Caso casos[] = {
        {"033-101", "033", 367, 379, "0000012345"}, {"356-20", "356", 254, 266, "0000012345"},
        {"356-57", "356", 254, 266, "0000000012345"}, {"409-06", "409", 254, 266, "0000012345"},
        {"399-REG", "399", 254, 266, "0000012345"}, {"399-CNR", "399", 254, 266, "0000012345"},
        {"021-01", "021", 254, 266, "0000012345"}, {"389-03", "389", 254, 264, "0000012345"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        conta(c.layout, "1234", "5678-9", "4321");
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        titulo(900, c.credito, "", "100", QDate(2026, 3, 15));

        // header, one payment of 100,00 for bank number 12345, trailer
        QString h(400, u' '), d(400, u' '), t(400, u' ');
        h.replace(0, 19, QStringLiteral("02RETORNO01COBRANCA")).replace(76, 3, U(c.banco));
        d[0] = u'1';
        d.replace(108, 8, QStringLiteral("06200326"));
        const int largura = c.pagoFim - c.pagoIni + 1;
        d.replace(c.pagoIni - 1, largura, QStringLiteral("10000").rightJustified(largura, u'0'));
        // the bank number where each layout reads it
        d.replace(37, 25, QStringLiteral("0000012345").leftJustified(25, u' '));   // 38-62
        if (QByteArray(c.layout) == "356-57")
            d.replace(46, 13, QStringLiteral("0000000012345"));
        if (QByteArray(c.layout) == "399-CNR")
            d.replace(65, 10, QStringLiteral("0000012345"));
        if (QByteArray(c.layout) == "021-01")
            d.replace(116, 10, QStringLiteral("0000012345"));
        if (QByteArray(c.layout) == "389-03")
            d.replace(66, 10, QStringLiteral("0000012345"));
        d.replace(295, 6, QStringLiteral("210326"));
        t[0] = u'9';
        h.replace(394, 6, QStringLiteral("000001"));
        d.replace(394, 6, QStringLiteral("000002"));
        t.replace(394, 6, QStringLiteral("000003"));
        const QString caminho = pasta.filePath(QStringLiteral("banco%1.ret").arg(U(c.banco)));
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write((h + "\r\n" + d + "\r\n" + t + "\r\n").toLatin1());
        }
        const QString pergunta = TfrmCobrancaRetorno::PerguntaConta(U("COBRANCA"), QFileInfo(caminho).fileName());
        EXPECT_TRUE(pergunta.contains(U("\"COBRANCA\""))) << pergunta.toStdString();
        EXPECT_TRUE(pergunta.contains(QFileInfo(caminho).fileName()));

        auto* j = janela();
        respostas.clear();
        respostas.answerFiles({caminho}).answerNo();
        j->edtBaixarClick();
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Confirmation);
        EXPECT_EQ(respostas.last().text, pergunta);
        EXPECT_EQ(j->tblRetorno.count(), 0);
        EXPECT_EQ(j->edtMensagem->text(), U("O arquivo %1 não foi lido.").arg(QFileInfo(caminho).fileName()));
        respostas.clear();
        j->Button1Click();
        EXPECT_EQ(abertos(), 1);

        respostas.clear();
        respostas.answerFiles({caminho}).answerYes();
        j->edtBaixarClick();
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().text, pergunta);
        ASSERT_EQ(j->tblRetorno.count(), 1);
        EXPECT_EQ(j->tblRetorno.at(0).idRecebimento, 900);
        j->Button1Click();
        EXPECT_EQ(col(900, "TP_SITUACAO").toString(), U("B")) << j->edtMensagem->text().toStdString();
        j->close();
    }
}

// A pipe, a device, a folder or a link to them is refused before anything
// is read (a pipe nobody writes to would hold the window forever).
TEST_F(RetornoDaConta, SoArquivosComuns)
{
    conta("341-109", "0730", "03511-0", "");
    const QString fifo = pasta.filePath(QStringLiteral("fila.ret"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = pasta.filePath(QStringLiteral("link.ret"));
    ASSERT_TRUE(QFile::link(fifo, link));
    const QString linkDispositivo = pasta.filePath(QStringLiteral("nulo.ret"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), linkDispositivo));
    const QString dir = pasta.filePath(QStringLiteral("pasta.ret"));
    ASSERT_TRUE(QDir().mkpath(dir));

    auto* j = janela();
    for (const QString& caminho : {fifo, link, linkDispositivo, dir}) {
        SCOPED_TRACE(caminho.toStdString());
        respostas.clear();
        respostas.answerFiles({caminho}).answerOk();
        j->edtBaixarClick();
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
        EXPECT_EQ(respostas.last().text,
                  U("%1 não é um arquivo comum (é uma pasta, um dispositivo ou uma fila); ele não foi lido.")
                      .arg(QFileInfo(caminho).fileName()));
        EXPECT_EQ(j->tblRetorno.count(), 0);
    }
    j->close();
}

// A Banco do Brasil file of another agreement layout than the account's is
// refused, naming both, and nothing is read or settled: the real CNAB 400
// file (agreement of 7 digits, records "7") read for an account of the
// 6-digit layout, and the same file as the 6-digit layout writes it (records
// "1") read for the 7-digit account.
TEST_F(RetornoDaConta, OutroLayoutDoBancoDoBrasilEhRecusado)
{
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    QFile real(QDir(pastaRetornos()).filePath(U("laravel-boleto_tests_Retorno_files_cnab400_banco_brasil.ret")));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    QList<QByteArray> linhas = real.readAll().split('\n');
    ASSERT_GE(linhas.size(), 3);
    QByteArray& detalhe = linhas[1];
    detalhe[0] = '1';
    detalhe.replace(31, 6, "111224");
    detalhe.replace(37, 25, QByteArray(25, ' '));
    detalhe.replace(62, 12, "111224002909");
    const QString seis = pasta.filePath(U("bb_convenio6.ret"));
    QFile f(seis);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(linhas.join('\n'));
    f.close();

    struct Caso {
        QString arquivo;
        const char* layout;
        const char* doArquivo;   // what the message says of the file
        const char* daConta;     // and of the account
    };
    const Caso casos[] = {
        {real.fileName(), "001-18-6", "registro de detalhe \"7\" do layout de convênio de 7 dígitos",
         "do layout 001-18-6, de convênio de 6 dígitos"},
        {seis, "001-18-7", "registro de detalhe \"1\" do layout de convênio de 4 ou 6 dígitos",
         "do layout 001-18-7, de convênio de 7 dígitos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_RECEBIMENTOS"));
        titulo(900, "00290", "", "25", QDate(2015, 9, 8));
        conta(c.layout, "3344-8", "1111-3", "");
        auto* j = janela();
        respostas.clear();
        respostas.answerFiles({c.arquivo}).answerOk();
        j->edtBaixarClick();
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
        const QString texto = respostas.last().text;
        EXPECT_TRUE(texto.startsWith(U("Este retorno de cobrança não é do layout da conta bancária selecionada: "
                                       "a linha 2 do arquivo é um ")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(U(c.doArquivo))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(U(c.daConta))) << texto.toStdString();
        EXPECT_EQ(j->tblRetorno.count(), 0);
        respostas.clear();
        j->Button1Click();
        EXPECT_EQ(abertos(), 1);
        EXPECT_TRUE(col(900, "DT_RECEBIMENTO").isNull());
        j->close();
    }
}

// The real Itaú return: its titles settle for the full amount the payer
// paid (the credit plus Itaú's fee) and the credit date is the one at
// 296-301.  The bank's fee stays on the return line, in the window's totals
// and in the report: the title keeps the fee it was issued with (none, or
// the payer's share), so received = document + fine + interest + fee -
// discount holds, and a later edit and save of each settled title leaves it
// settled.
class JanelaRetornoImpressa : public TfrmCobrancaRetorno {
public:
    QList<QPair<QString, double>> tarifas;   // boleto and VL_TARIFA of each row printed
    QStringList somas;                       // the fields the report's summary adds

protected:
    void Exibir(Report& relatorio, const QList<DataPipeline*>& pipelines) override
    {
        DataPipeline* dados = pipelines.at(0);
        for (dados->first(); !dados->eof(); dados->next())
            tarifas.append({dados->value(QStringLiteral("CD_BOLETO")).toString(),
                            dados->value(QStringLiteral("VL_TARIFA")).toDouble()});
        if (const Band* b = relatorio.main.findBand(BandType::Summary))
            for (const Item& it : b->items)
                if (it.type == ItemType::Aggregate && !it.field.isEmpty())
                    somas << it.field;
    }
};

TEST_F(RetornoDaConta, ItauRealBaixaPeloValorCheioComATarifa)
{
    PULAR_SEM_AMOSTRAS("/cnab/retorno");
    conta("341-109", "0730", "03511-0", "");
    titulo(901, "", "00000011", "40", QDate(2013, 5, 10));      // issued without a fee
    titulo(902, "", "00000541", "100", QDate(2013, 5, 10));     // issued with a fee of 5,00 for the payer
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_TAXA = 5 WHERE ID_RECEBIMENTO = 902"));
    titulo(903, "", "00003136", "48.75", QDate(2013, 5, 10));   // paid with 1,02 of interest
    titulo(904, "", "27714592", "40", QDate(2013, 5, 10));      // written off (09): not paid

    auto* j = abrir<JanelaRetornoImpressa>();
    j->edtContaBancaria->setCurrentIndex(0);
    respostas.answerFiles({QDir(pastaRetornos()).filePath(U("brcobranca_CNAB400ITAU.RET"))}).answerOk();
    j->edtBaixarClick();
    ASSERT_EQ(j->tblRetorno.count(), 52);
    Currency tarifas;
    for (const LinhaRetorno& l : j->tblRetorno.linhas())
        tarifas += l.vlTarifa;
    ASSERT_GT(tarifas, Currency());
    EXPECT_EQ(j->edtValorTarifas->text(), tarifas.toString(2, true));
    j->Button1Click();
    EXPECT_TRUE(j->edtMensagem->text().startsWith(U("Fim do Processamento - Baixas: 3 "))) << j->edtMensagem->text().toStdString();
    EXPECT_EQ(j->edtValorTarifas->text(), tarifas.toString(2, true));

    struct Esperado {
        int id;
        double recebido, juros, taxa;
    };
    const Esperado esperados[] = {{901, 40, 0, 0}, {902, 105, 0, 5}, {903, 49.77, 1.02, 0}};
    int baixadas = 0;
    for (const LinhaRetorno& l : j->tblRetorno.linhas()) {
        if (!l.baixou)
            continue;
        ++baixadas;
        EXPECT_EQ(l.vlTarifa, Currency::fromString(U("2,10")).value()) << l.idRecebimento;
    }
    EXPECT_EQ(baixadas, 3);
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(col(e.id, "TP_SITUACAO").toString(), U("B"));
        EXPECT_DOUBLE_EQ(col(e.id, "VL_RECEBIMENTO").toDouble(), e.recebido);
        EXPECT_DOUBLE_EQ(col(e.id, "VL_JUROS").toDouble(), e.juros);
        EXPECT_DOUBLE_EQ(col(e.id, "VL_BOLETO_TAXA").toDouble(), e.taxa);
        EXPECT_EQ(col(e.id, "DT_CREDITO").toDate(), QDate(2013, 5, 21));
        EXPECT_EQ(col(e.id, "DT_RECEBIMENTO").toDate(), QDate(2013, 5, 20));
        EXPECT_EQ(col(e.id, "ID_CONTA_CREDITO").toInt(), 60);
    }
    EXPECT_EQ(col(904, "TP_SITUACAO").toString(), U("A"));
    EXPECT_TRUE(col(904, "DT_RECEBIMENTO").isNull());
    EXPECT_TRUE(col(904, "VL_BOLETO_TAXA").isNull() || col(904, "VL_BOLETO_TAXA").toDouble() == 0);

    // the report lists the bank's fee of each row and adds it up
    j->btnImprimirRetornoClick(false);
    EXPECT_TRUE(j->somas.contains(U("VL_TARIFA"))) << j->somas.join(u' ').toStdString();
    ASSERT_EQ(j->tarifas.size(), 52);
    double impressas = 0;
    for (const auto& t : j->tarifas)
        impressas += t.second;
    EXPECT_NEAR(impressas, tarifas.toDouble(), 0.001);
    j->close();

    // a later edit of the description, saved through the title rules, leaves
    // every settled title settled with what it received
    DataSet& r = orvanel->tblRecebimentos;
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.id);
        r.close();
        r.setSql(U("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = :ID_RECEBIMENTO"));
        r.setParam(U("ID_RECEBIMENTO"), e.id);
        ASSERT_TRUE(r.open());
        ASSERT_TRUE(r.edit());
        r.fieldByName(U("TX_DESCRICAO")).setAsString(U("MENSALIDADE CORRIGIDA"));
        ASSERT_TRUE(r.post());
        EXPECT_EQ(col(e.id, "TX_DESCRICAO").toString(), U("MENSALIDADE CORRIGIDA"));
        EXPECT_EQ(col(e.id, "TP_SITUACAO").toString(), U("B"));
        EXPECT_DOUBLE_EQ(col(e.id, "VL_RECEBIMENTO").toDouble(), e.recebido);
        EXPECT_FALSE(col(e.id, "DT_RECEBIMENTO").isNull());
    }
    r.close();
}

}  // namespace
