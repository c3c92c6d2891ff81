// Amounts typed with real keys into the quick settlement, the sale-term
// window and the cashier's change calculator: each box reads a number the one
// way every box reads it, refuses what it cannot hold naming the box, and the
// database holds afterwards only what was typed.
#include "TitulosTeste.h"

#include "support/Digitacao.h"

#include "db/Query.h"
#include "movements/cadAssinantesTroco.h"
#include "movements/movBaixaManual.h"
#include "movements/movLancamentoRecebimentos.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Digitacao;

namespace {

class ValoresDigitados : public TitulosTeste {
protected:
    QString titulo(int id)
    {
        return valor("SELECT TP_SITUACAO || ' ' || CAST(COALESCE(VL_RECEBIMENTO, 0) AS NUMERIC(18, 2)) || ' ' || "
                     "CAST(COALESCE(VL_DESCONTO, 0) AS NUMERIC(18, 2)) || ' ' || "
                     "CAST(COALESCE(VL_JUROS, 0) AS NUMERIC(18, 2)) || ' ' || COALESCE(CAST(DT_RECEBIMENTO AS DATE), '-') "
                     "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?",
                     {id})
            .toString();
    }
};

// "Baixa Manual": the date, the document and the amount typed, Tab between
// them, "Baixar" pressed from the keyboard.  A settlement needs an amount
// above zero; above what is due it asks, naming both amounts.
TEST_F(ValoresDigitados, QuickSettlementTakesOnlyAnAmountThatCanBe)
{
    const QString Devido = QStringLiteral("O valor recebido (%1) é maior do que o valor devido (100,00). Confirma a baixa?");
    const struct {
        const char *digitado;
        bool resposta;      // to the question, when one is asked
        QString mensagem;   // the one message expected ("" none)
        const char *titulo; // what the database holds afterwards
    } casos[] = {
        {"-5", true, QStringLiteral("Valor Recebido: O valor não pode ser negativo."), "A 0.00 0.00 0.00 -"},
        {"0", true, QStringLiteral("Valor Recebido: O valor deve ser maior que zero."), "A 0.00 0.00 0.00 -"},
        {"0,00", true, QStringLiteral("Valor Recebido: O valor deve ser maior que zero."), "A 0.00 0.00 0.00 -"},
        {"", true, QStringLiteral("Valor Recebido: Informe o valor recebido."), "A 0.00 0.00 0.00 -"},
        {"10,555", true, QStringLiteral("Valor Recebido: O valor tem mais de duas casas decimais."), "A 0.00 0.00 0.00 -"},
        {"cem", true, QStringLiteral("Valor Recebido: 'cem' não é um valor válido."), "A 0.00 0.00 0.00 -"},
        {"99999999999,99", false, Devido.arg(QStringLiteral("99.999.999.999,99")), "A 0.00 0.00 0.00 -"},
        {"R$ 100,00", true, QString(), "B 100.00 0.00 0.00 2024-05-10"},
        {"1.5", true, QString(), "B 1.50 98.50 0.00 2024-05-10"},
        {"60", true, QString(), "B 60.00 40.00 0.00 2024-05-10"},
        {"150,00", true, Devido.arg(QStringLiteral("150,00")), "B 150.00 0.00 50.00 2024-05-10"},
        {"1.000", true, Devido.arg(QStringLiteral("1.000,00")), "B 1000.00 0.00 900.00 2024-05-10"},
    };
    auto *j = abrir<TmovBaixaManual>();
    ativar(j);
    int id = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        ++id;
        const QByteArray documento = QByteArray("D") + QByteArray::number(id);
        recebimento(id, documento.constData(), 100, QDate(2024, 5, 20));
        digitar(j->edtDataBaixa, QStringLiteral("10052024"));
        digitar(j->edtDocumento, QString::fromLatin1(documento));
        // leaving the number proposed what is due, and the focus is on the amount
        EXPECT_EQ(j->edtValorRecebido->text(), QStringLiteral("100,00"));
        EXPECT_EQ(QApplication::focusWidget(), j->edtValorRecebido);
        digitar(j->edtValorRecebido, QString::fromUtf8(k.digitado));
        respostas.clear();
        respostas.setDefaultAnswer(k.resposta ? DialogAnswer::yes() : DialogAnswer::no());
        pressionar(j->btnBaixar);
        EXPECT_EQ(respostas.texts(), k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem});
        EXPECT_EQ(titulo(id), QString::fromLatin1(k.titulo));
    }
    respostas.setDefaultAnswer(DialogAnswer::yes());
}

// "Baixa Manual": a document number longer than the title's column is never
// cut to find another title: it is refused naming the box, nothing settled.
TEST_F(ValoresDigitados, QuickSettlementRefusesADocumentLongerThanItsColumn)
{
    recebimento(1, "12345678901234567890", 100, QDate(2024, 5, 20));
    auto *j = abrir<TmovBaixaManual>();
    ativar(j);
    digitar(j->edtDataBaixa, QStringLiteral("10052024"));
    respostas.clear();
    digitar(j->edtDocumento, QStringLiteral("123456789012345678901"));
    QStringList aoSair = respostas.texts();
    aoSair.removeDuplicates();
    EXPECT_EQ(aoSair, QStringList{QStringLiteral("Nº Documento: O texto tem mais de 20 caracteres.")});
    EXPECT_EQ(j->edtDocumento->text(), QStringLiteral("123456789012345678901"));
    digitar(j->edtValorRecebido, QStringLiteral("100"));
    respostas.clear();
    pressionar(j->btnBaixar);
    QStringList ditas = respostas.texts();
    ditas.removeDuplicates();
    EXPECT_EQ(ditas, QStringList{QStringLiteral("Nº Documento: O texto tem mais de 20 caracteres.")});
    EXPECT_EQ(titulo(1), QStringLiteral("A 0.00 0.00 0.00 -"));
}

// "Lançamento de Recebimentos": the sale's value typed; what cannot be a
// sale is refused naming the box and nothing is written.
TEST_F(ValoresDigitados, SaleValueIsReadOneWay)
{
    ASSERT_TRUE(principal().exec("INSERT INTO ORV_PRAZOSRECEBIMENTO (ID_PRAZORECEBIMENTO, TX_DESCRICAO, TP_PRAZO, "
                                 "NR_PARCELAS, NR_PRAZO_1, NR_PRAZO_2, NR_PRAZO_3, TP_SITUACAO) "
                                 "VALUES (1, '30/60/90', 'P', 3, 30, 60, 90, 'A')"));
    const struct {
        const char *digitado;
        QString mensagem;
        const char *parcelas;
    } casos[] = {
        {"100,555", QStringLiteral("Valor: O valor tem mais de duas casas decimais."), ""},
        {"-100", QStringLiteral("Valor: O valor não pode ser negativo."), ""},
        {"0", QStringLiteral("Valor: O valor deve ser maior que zero."), ""},
        {"R$ 100,00", QString(), "33.33 33.33 33.34"},
        {"1.000", QString(), "333.33 333.33 333.34"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        ASSERT_TRUE(principal().exec("DELETE FROM ORV_RECEBIMENTOS"));
        auto *j = abrir<TmovLancamentoRecebimentos>();
        ativar(j);
        j->cmbFormaRecebimento->setValue(1);
        j->cmbPrazoRecebimento->setValue(1);
        j->cmbCentroCusto->setValue(1);
        j->cmbCliente->setValue(10);
        j->cmbContaReceita->setValue(30);
        j->cmbContaCorrente->setValue(51);
        digitar(j->edtDataVenda, QStringLiteral("10052024"));
        digitar(j->edtValor, QString::fromUtf8(k.digitado));
        respostas.clear();
        pressionar(j->btnLancar);
        EXPECT_EQ(respostas.texts(), k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem});
        QStringList parcelas;
        Query q(principal());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(VL_DOCUMENTO AS NUMERIC(18, 2)) FROM ORV_RECEBIMENTOS "
                                          "ORDER BY NR_PARCELA")));
        while (q.next()) parcelas << q.value(0).toString();
        EXPECT_EQ(parcelas.join(u' '), QString::fromLatin1(k.parcelas));
        fechar();
    }
}

// "Troco": what the subscriber hands over, typed.  Short of the amount
// settled it is said so naming both amounts, no negative change is shown
// and "OK" keeps the window open.
TEST_F(ValoresDigitados, ChangeWindowNeverShowsANegativeChange)
{
    const struct {
        const char *digitado;
        QString mensagem;
        const char *troco;
        bool fecha;
    } casos[] = {
        {"90,00", QStringLiteral("Valor Recebido: O valor recebido (90,00) é menor do que o valor baixado (99,00): faltam 9,00."), "",
         false},
        {"100,555", QStringLiteral("Valor Recebido: O valor tem mais de duas casas decimais."), "", false},
        {"99", QString(), "0,00", true},
        {"R$ 100,00", QString(), "1,00", true},
        {"", QString(), "", true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        TcadAssinantesTroco troco(Currency(99));
        ativar(&troco);
        respostas.clear();
        digitar(troco.edtValorRecebido, QString::fromUtf8(k.digitado));
        EXPECT_EQ(troco.edtTroco->text(), QString::fromLatin1(k.troco));
        pressionar(troco.btnOK);
        // the message is given on leaving the box and again when "OK" is refused
        const QStringList esperado = k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem, k.mensagem};
        EXPECT_EQ(respostas.texts(), esperado);
        EXPECT_EQ(troco.result() == QDialog::Accepted, k.fecha);
        EXPECT_EQ(troco.edtTroco->text(), QString::fromLatin1(k.troco));
    }
}

}
