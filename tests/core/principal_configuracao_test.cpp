// The settings window: the one row of ORV_CONFIGURACAO in edit while the
// window is up, Confirmar posts it, every other way out cancels; the add
// buttons beside the pickers follow the registry windows that exist.
#include "PrincipalTeste.h"
#include "cadConfiguracao.h"
#include "ui/DataControls.h"
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

class Configuracao : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        iniPadrao();
        iniciarModulos();
    }
    DataSet &cfg() { return orvanel->tblConfiguracao; }
    static void liberar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void digitar(QWidget *w, const QString &texto)
    {
        w->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(w)) e->selectAll();
        QTest::keyClicks(w, texto);
    }
};

TEST_F(Configuracao, ConfirmarOnAnEmptyTableLeavesOneStampedRow)
{
    // the root named below is a classification the chart holds
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA) "
                                     "VALUES (50, 'CLIENTES', '1.1.2', 'S')"));
    QPointer<TcadConfiguracao> j = new TcadConfiguracao;
    TcadConfiguracao &janela = *j;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Configuração do Orvanel"));
    EXPECT_EQ(janela.pgcConfiguracao->count(), 3);
    janela.show();
    ASSERT_EQ(cfg().state(), DataSetState::Insert);
    digitar(janela.edtJuros, QStringLiteral("0,0330"));
    digitar(janela.edtMulta, QStringLiteral("2,0"));
    digitar(janela.edtContaClientes, QStringLiteral("1.1.2"));
    janela.rdgMensagemDesconto->setItemIndex(1);
    janela.btnConfirmar->click();

    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(cfg().state(), DataSetState::Browse);
    EXPECT_EQ(contar("ORV_CONFIGURACAO"), 1);
    EXPECT_EQ(valor("SELECT CAST(PR_JUROS AS NUMERIC(9, 4)) || '|' || CAST(PR_MULTA AS NUMERIC(9, 1)) || '|' || "
                    "CD_CONTA_CLIENTES || '|' || TP_MENSAGEM_DESCONTO || '|' || ID_USUARIO || '|' || ID_CONFIGURACAO "
                    "FROM ORV_CONFIGURACAO").toString(),
              "0.0330|2.0|1.1.2|2|7|1");
    EXPECT_EQ(contar("ORV_CONFIGURACAO WHERE DT_ATUALIZACAO IS NOT NULL"), 1);
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    // the amounts show as the configuration's formats have them
    EXPECT_EQ(janela.edtJuros->text(), QStringLiteral("0,0330%"));
    EXPECT_EQ(janela.edtMulta->text(), QStringLiteral("2,0%"));
    liberar();
    EXPECT_TRUE(j.isNull());
}

TEST_F(Configuracao, EveryOtherWayOutLeavesTheRowAsItWas)
{
    const struct {
        const char *como;
        std::function<void(TcadConfiguracao &)> sair;
    } casos[] = {
        {"Esc", [](TcadConfiguracao &j) { QTest::keyClick(j.focusWidget(), Qt::Key_Escape); }},
        {"Cancelar", [](TcadConfiguracao &j) { j.btnCancelar->click(); }},
        {"close box", [](TcadConfiguracao &j) { j.close(); }},
    };
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS, PR_MULTA) VALUES (1, 0.05, 1)"));
    for (const auto &c : casos) {
        QPointer<TcadConfiguracao> j = new TcadConfiguracao;
        TcadConfiguracao &janela = *j;
        janela.show();
        ASSERT_EQ(cfg().state(), DataSetState::Edit) << c.como;
        digitar(janela.edtJuros, QStringLiteral("9"));
        EXPECT_EQ(cfg()["PR_JUROS"].asFloat(), 9.0) << c.como;
        c.sair(janela);
        EXPECT_FALSE(janela.isVisible()) << c.como;
        EXPECT_EQ(cfg().state(), DataSetState::Browse) << c.como;
        EXPECT_DOUBLE_EQ(cfg()["PR_JUROS"].asFloat(), 0.05) << c.como;
        EXPECT_DOUBLE_EQ(valor("SELECT PR_JUROS FROM ORV_CONFIGURACAO").toDouble(), 0.05) << c.como;
        EXPECT_EQ(contar("ORV_CONFIGURACAO WHERE ID_USUARIO IS NULL"), 1) << c.como;
        liberar();
        EXPECT_TRUE(j.isNull()) << c.como;
    }
}

TEST_F(Configuracao, AddButtonsFollowTheRegistryWindowsAndTheNewRowIsListed)
{
    for (const char *classe : {"TcadFormasPagamento", "TcadFormasRecebimento", "TcadPlanoContas"})
        Janelas::Remover(QString::fromLatin1(classe));
    {
        std::unique_ptr<TcadConfiguracao> janela(new TcadConfiguracao);
        for (DBLookupCombo *c : janela->findChildren<DBLookupCombo *>())
            EXPECT_TRUE(c->addButton()->isHidden()) << c->objectName().toStdString();
    }

    registrarFalsa(QStringLiteral("TcadFormasPagamento"), [this](JanelaFalsa &) {
        DataSet &formas = orvanel->tblFormasPagamento;
        ASSERT_TRUE(formas.append());
        formas["TX_DESCRICAO"].setAsString(QStringLiteral("PIX"));
        ASSERT_TRUE(formas.post());
    });
    QPointer<TcadConfiguracao> j = new TcadConfiguracao;
    TcadConfiguracao &janela = *j;
    janela.show();
    const QList<DBLookupCombo *> comBotao = {janela.cmbFormaPagamentoCaixa, janela.cmbFormaPagamentoCheque,
                                             janela.cmbFormaPagamentoInternet, janela.cmbFormaPagamentoConciliacao};
    for (DBLookupCombo *c : janela.findChildren<DBLookupCombo *>())
        EXPECT_EQ(!c->addButton()->isHidden(), comBotao.contains(c)) << c->objectName().toStdString();

    EXPECT_EQ(janela.cmbFormaPagamentoCaixa->comboBox()->findText(QStringLiteral("PIX")), -1);
    janela.cmbFormaPagamentoCaixa->addButton()->click();
    EXPECT_EQ(abertas, QStringList{"TcadFormasPagamento"});
    EXPECT_TRUE(cfg().isEditing());
    EXPECT_GE(janela.cmbFormaPagamentoCaixa->comboBox()->findText(QStringLiteral("PIX")), 0);
    EXPECT_GE(janela.cmbFormaPagamentoCheque->comboBox()->findText(QStringLiteral("PIX")), 0);

    // the new form chosen and confirmed
    janela.cmbFormaPagamentoCaixa->comboBox()->setCurrentIndex(janela.cmbFormaPagamentoCaixa->comboBox()->findText("PIX"));
    janela.cmbFormaPagamentoCaixa->commitText();
    janela.btnConfirmar->click();
    EXPECT_EQ(valor("SELECT F.TX_DESCRICAO FROM ORV_CONFIGURACAO C JOIN ORV_FORMASPAGAMENTO F "
                    "ON F.ID_FORMAPAGAMENTO = C.ID_FORMAPAGAMENTO_CAIXA").toString(),
              "PIX");
    liberar();
}

// A change saved by another copy of the program is seen when the window is
// opened again.
TEST_F(Configuracao, ReopenedTheWindowShowsWhatAnotherCopySaved)
{
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_JUROS) VALUES (1, 0.033)"));
    {
        QPointer<TcadConfiguracao> j = new TcadConfiguracao;
        j->show();
        EXPECT_EQ(j->edtJuros->text(), QStringLiteral("0,0330%"));
        j->btnCancelar->click();
        liberar();
    }
    auto outraCopia = db.openAnother();
    ASSERT_TRUE(outraCopia->exec("UPDATE ORV_CONFIGURACAO SET PR_JUROS = 0.05"));
    QPointer<TcadConfiguracao> j = new TcadConfiguracao;
    j->show();
    EXPECT_EQ(j->edtJuros->text(), QStringLiteral("0,0500%"));
    j->btnCancelar->click();
    liberar();
}

// The chart made before its roots were named (the README's order): naming
// the roots gives the rows their group with the configuration, so the
// revenue accounts are listed at once.  A root box takes only a
// classification the chart holds; a name is refused and nothing is saved.
TEST_F(Configuracao, NamingTheRootsGivesTheChartRowsTheirGroup)
{
    const struct {
        int id;
        const char *titulo, *classificacao, *tipo;
    } contas[] = {{1, "ATIVO", "1", "S"},      {2, "PASSIVO", "2", "S"},    {3, "RECEITAS", "3", "S"},
                  {4, "DESPESAS", "4", "S"},   {31, "VENDAS", "3.1", "A"}, {41, "ALUGUEL", "4.1", "A"},
                  {11, "BANCOS", "1.1.2", "S"}, {9, "OUTRAS", "9", "A"}};
    for (const auto &c : contas)
        ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, "
                                         "TP_CONTA, TP_SITUACAO) VALUES (?, ?, ?, ?, 'A')",
                                         {c.id, c.titulo, c.classificacao, c.tipo}));
    const auto grupos = [this] {
        return valor("SELECT LIST(CD_CLASSIFICACAO || '=' || COALESCE(TP_GRUPO, '-'), ' ') FROM "
                     "(SELECT CD_CLASSIFICACAO, TP_GRUPO FROM ORV_PLANOCONTAS ORDER BY CD_CLASSIFICACAO)")
            .toString();
    };
    EXPECT_EQ(grupos(), "1=- 1.1.2=- 2=- 3=- 3.1=- 4=- 4.1=- 9=-");
    // the database refuses an expense group for the rent account while it is so named
    ASSERT_TRUE(db.connection().exec("CREATE EXCEPTION E_TESTE 'recusado'"));
    ASSERT_TRUE(db.connection().exec("CREATE TRIGGER T_TESTE FOR ORV_PLANOCONTAS BEFORE UPDATE AS BEGIN "
                                     "IF (NEW.TP_GRUPO = 'D' AND NEW.TX_TITULO = 'ALUGUEL') THEN EXCEPTION E_TESTE; END"));

    QPointer<TcadConfiguracao> j = new TcadConfiguracao;
    j->show();
    QApplication::setActiveWindow(j);
    // a name where a classification belongs
    digitar(j->edtContaReceitas, QStringLiteral("Receitas"));
    respostas.clear();
    j->btnConfirmar->click();
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("'Receitas' não é uma classificação do plano de contas.\r\rInforme a "
                                         "classificação da conta (por exemplo 3 ou 1.1.2), como aparece em \"Plano de "
                                         "Contas\".")});
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), j->edtContaReceitas);
    EXPECT_EQ(contar("ORV_CONFIGURACAO"), 0);

    // a refusal by the database while the groups are written: nothing of it stays
    digitar(j->edtContaAtivo, QStringLiteral("1"));
    digitar(j->edtContaPassivo, QStringLiteral("2"));
    digitar(j->edtContaReceitas, QStringLiteral("3"));
    digitar(j->edtContaDespesas, QStringLiteral("4"));
    digitar(j->edtContaBancarias, QStringLiteral("1.1.2"));
    respostas.failOnUnscripted(false);
    j->btnConfirmar->click();
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(cfg().isEditing());
    EXPECT_EQ(contar("ORV_CONFIGURACAO"), 0);
    EXPECT_EQ(grupos(), "1=- 1.1.2=- 2=- 3=- 3.1=- 4=- 4.1=- 9=-");
    // the refusal was fatal: the program stopped writing and ended; it is
    // started again on the same database
    ASSERT_TRUE(db.connection().reconnect());
    if (&dtmSistema->IBODatabase() != &db.connection()) {
        ASSERT_TRUE(dtmSistema->IBODatabase().reconnect());
    }

    // renamed by another user, the row takes its group
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'ALUGUEL LOJA' WHERE ID_PLANOCONTA = 41"));
    respostas.clear();
    j->btnConfirmar->click();
    EXPECT_FALSE(j->isVisible()) << respostas.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(valor("SELECT CD_CONTA_RECEITAS FROM ORV_CONFIGURACAO").toString(), "3");
    EXPECT_EQ(grupos(), "1=A 1.1.2=A 2=P 3=R 3.1=R 4=D 4.1=D 9=-");
    // the revenue account is listed where titles and forms choose it
    DataSet &receitas = orvanel->tblContasReceitas;
    ASSERT_TRUE(receitas.isActive() || receitas.open());
    EXPECT_TRUE(receitas.locate(QStringLiteral("ID_PLANOCONTA"), 31));
    liberar();
}

// "Digito Verificador" holds one digit, however the row went into edit: two
// digits or a fraction are refused naming the box when it is left and again
// at Confirmar, and nothing is written; one digit is written.
TEST_F(Configuracao, TheCheckDigitHoldsOneDigit)
{
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, NR_DIGITO_VERIFICADOR) VALUES (1, 3)"));
    for (const char *digitado : {"12", "1,5"}) {
        SCOPED_TRACE(digitado);
        QPointer<TcadConfiguracao> j = new TcadConfiguracao;
        j->show();
        QApplication::setActiveWindow(j);
        ASSERT_TRUE(cfg().isEditing());
        j->pgcConfiguracao->setCurrentIndex(1);
        respostas.clear();
        respostas.answerOk();
        digitar(j->edtDigitoVerificador, QString::fromLatin1(digitado));
        EXPECT_EQ(j->edtDigitoVerificador->text(), QString::fromLatin1(digitado)) << "nothing typed is cut";
        QTest::keyClick(j->edtDigitoVerificador, Qt::Key_Tab);
        ASSERT_FALSE(respostas.texts().isEmpty());
        EXPECT_TRUE(respostas.texts().first().startsWith(QStringLiteral("Digito Verificador: ")))
            << respostas.texts().join(u'|').toStdString();
        j->btnConfirmar->click();
        EXPECT_EQ(valor("SELECT NR_DIGITO_VERIFICADOR FROM ORV_CONFIGURACAO").toInt(), 3);
        j->btnCancelar->click();
        liberar();
    }
    QPointer<TcadConfiguracao> j = new TcadConfiguracao;
    j->show();
    respostas.clear();
    digitar(j->edtDigitoVerificador, QStringLiteral("7"));
    j->btnConfirmar->click();
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT NR_DIGITO_VERIFICADOR FROM ORV_CONFIGURACAO").toInt(), 7);
    liberar();
}
