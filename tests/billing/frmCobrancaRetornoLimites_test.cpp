// The return window refuses a file larger than any bank sends, return file or
// statement, with a message and before reading it.
#include "billing/frmCobrancaRetorno.h"
#include "ofx/OfxReader.h"
#include "registries/ContasTeste.h"
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Fixture that adds one Itaú collection account to the shared test registries and keeps a
// temporary folder for the oversized files.
class RetornoGrande : public ContasTeste {
protected:
    void prepararBanco() override
    {
        ContasTeste::prepararBanco();
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (61, 'BANCO ITAU')"));
        // The window's account combo lists this account by its description, and the test selects
        // it under that name.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, "
                           "CD_COBRANCA, TP_NUMERACAO) VALUES (1, 'ITAU COBRANCA', 61, '341-109', 'N')"));
    }
    // A file of `tamanho` bytes that takes no room on the disk.
    QString esparso(const QString &nome, qint64 tamanho)
    {
        const QString caminho = arquivos.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // resize grows the empty file to `tamanho` bytes. The contents never matter, because the
        // window has to refuse the file on its size alone.
        EXPECT_TRUE(f.resize(tamanho));
        return caminho;
    }
    // The folder and the files in it are removed when the fixture is destroyed.
    QTemporaryDir arquivos;
};

TEST_F(RetornoGrande, AFileLargerThanAnyBankSendsIsRefusedBeforeReading)
{
    auto *j = abrir<TfrmCobrancaRetorno>();
    j->edtContaBancaria->setCurrentIndex(j->edtContaBancaria->findText(QStringLiteral("ITAU COBRANCA")));
    // 100 × 1024 × 1024 = 104,857,600 bytes, which is above the 64 MB ceiling both refusals quote.
    const qint64 cemMb = 100LL * 1024 * 1024;

    const QString retorno = esparso(QStringLiteral("grande.ret"), cemMb);
    respostas.clear();
    // The first answer goes to the file chooser and the second dismisses the error. A count of
    // exactly two shows no other dialog was raised.
    respostas.answerFiles({retorno}).answerOk();
    j->edtBaixarClick();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    EXPECT_EQ(respostas.last().text, QStringLiteral("O arquivo grande.ret tem 100 MB, mais do que qualquer arquivo de "
                                                    "banco (até 64 MB); ele não foi lido."));
    // Refusing the file leaves the grid empty, so nothing of the file reached it.
    EXPECT_EQ(j->tblRetorno.count(), 0);

    const QString extrato = esparso(QStringLiteral("grande.ofx"), cemMb);
    respostas.clear();
    respostas.answerFile(extrato).answerOk();
    j->Button2Click();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.last().kind, DialogKind::Error);
    // The window shows the reader's own refusal text unchanged. The next check pins that text to
    // the same wording as the return-file refusal.
    EXPECT_EQ(respostas.last().text, OfxReader::sizeRefusal(extrato));
    EXPECT_TRUE(respostas.last().text.startsWith(QStringLiteral("O arquivo grande.ofx tem 100 MB")));
    EXPECT_EQ(j->tblRetorno.count(), 0);
    j->close();
}

} // namespace
