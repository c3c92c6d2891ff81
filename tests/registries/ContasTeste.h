#pragma once
// The bank and cash account registries over a started system data module and
// the financial data module, with the chart roots of the owners configured
// and two receipt forms.
#include "core/FormasBase.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

class ContasTeste : public FormasBaseTeste {
protected:
    void prepararBanco() override
    {
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_ATIVO, CD_CONTA_PASSIVO, "
                           "CD_CONTA_RECEITAS, CD_CONTA_DESPESAS, CD_CONTA_CLIENTES, CD_CONTA_FORNECEDORES, "
                           "CD_CONTA_CONTASBANCARIAS, CD_CONTA_CONTASCAIXA) "
                           "VALUES (1, '1', '2', '3', '4', '1.1.03', '2.1.01', '1.1.02', '1.1.01')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) "
                           "VALUES (1, 'BOLETO', 'A')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) "
                           "VALUES (2, 'DÉBITO AUTOMÁTICO', 'A')"));
    }
    void SetUp() override
    {
        FormasBaseTeste::SetUp();
        if (HasFatalFailure()) return;
        sistema->IdUsuario = 7;
        orvanel = std::make_unique<TdtmOrvanel>();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w)) {
                if (auto *ds = orvanel ? &orvanel->tblContasBancarias : nullptr; ds && ds->isEditing()) ds->cancel();
                if (orvanel && orvanel->tblContasCaixa.isEditing()) orvanel->tblContasCaixa.cancel();
                d->close();
            }
        liberar();
        orvanel.reset();
        FormasBaseTeste::TearDown();
    }

    // Shows the window as the menu does (without its modal loop) and activates it.
    template <class T>
    T *abrir()
    {
        auto *j = new T;
        j->show();
        j->Ativar();
        return j;
    }

    // Types over the whole text of an edit, as a user would.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }

    std::unique_ptr<TdtmOrvanel> orvanel;
};
