// The pickers of one row, worked by keyboard as a clerk does: Enter on the
// highlighted row takes it (as "OK" or a double click), Tab leaves the list
// for "OK", and Enter there presses it; Esc in the list does not close it.
#include "core/PrincipalTeste.h"
#include "movements/movCaixaContasCaixa.h"
#include "movements/movChequesContasBancarias.h"
#include "ui/DBGrid.h"
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class EscolhaPorTeclado : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        Connection &c = db.connection();
        for (int id : {10, 11, 12, 13})
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, "
                               "TP_SITUACAO) VALUES (?, ?, 'A', 'A', 'S', 'A')",
                               {id, QStringLiteral("CONTA %1").arg(id)}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, TP_SITUACAO, ID_PLANOCONTA, VL_SALDO, "
                           "DT_SALDO) VALUES (1, 'CAIXA A', 'A', 10, 100, '2026-03-02')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, TP_SITUACAO, ID_PLANOCONTA, VL_SALDO, "
                           "DT_SALDO) VALUES (2, 'CAIXA B', 'A', 11, 50, '2026-03-02')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO) VALUES (4, 'BANCO A', 12, '341', 'A')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO) VALUES (5, 'BANCO B', 13, '237', 'A')"));
        iniciarModulos();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(orvanel->tblContasCaixa.open());
        ASSERT_TRUE(orvanel->tblContasBancarias.open());
    }

    // The picker opened modally; `teclas` run on it once it is on the
    // screen.  The result it closed with, and the account it left current.
    template <class T>
    std::pair<int, QString> escolher(DataSet &contas, const std::function<void(T &)> &teclas)
    {
        contas.first();
        QPointer<T> janela = new T;
        naProximaModal<T>([teclas](T &s) {
            s.grdContas->setFocus();
            teclas(s);
            // a picker the keys left open is closed here, as not taken
            if (s.isVisible()) s.reject();
        });
        const int resultado = janela->exec();
        return {resultado, contas.fieldByName(QStringLiteral("TX_DESCRICAO")).asString()};
    }
};

TEST_F(EscolhaPorTeclado, EnterOnTheHighlightedRowTakesItAndTabGoesToOk)
{
    const auto abaixoEnter = [](QDialog &s) {
        QTest::keyClick(s.focusWidget(), Qt::Key_Down);
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
    };
    const auto tabEnter = [](QDialog &s) {
        QTest::keyClick(s.focusWidget(), Qt::Key_Down);
        QTest::keyClick(s.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(s.focusWidget()->objectName(), QStringLiteral("btnOK"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
    };
    const auto esc = [](QDialog &s) {
        QTest::keyClick(s.focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(s.isVisible());
    };
    const struct {
        const char *caso;
        std::function<void(QDialog &)> teclas;
        int resultado;
        QString caixa, banco;
    } casos[] = {
        {"Down, Enter", abaixoEnter, QDialog::Accepted, QStringLiteral("CAIXA B"), QStringLiteral("BANCO B")},
        {"Down, Tab, Enter on OK", tabEnter, QDialog::Accepted, QStringLiteral("CAIXA B"), QStringLiteral("BANCO B")},
        {"Esc in the list", esc, QDialog::Rejected, QStringLiteral("CAIXA A"), QStringLiteral("BANCO A")},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        const auto caixa = escolher<TmovCaixaContasCaixa>(orvanel->tblContasCaixa,
                                                          [&k](TmovCaixaContasCaixa &s) { k.teclas(s); });
        EXPECT_EQ(caixa, std::make_pair(k.resultado, k.caixa));
        const auto banco = escolher<TmovChequesContasBancarias>(orvanel->tblContasBancarias,
                                                                [&k](TmovChequesContasBancarias &s) { k.teclas(s); });
        EXPECT_EQ(banco, std::make_pair(k.resultado, k.banco));
    }
}

} // namespace
