// The README's first steps, done as a newcomer does them on a fresh
// database: the windows opened from the main menu, every box typed with the
// keys (Tab between boxes, keys into masks and grids, Enter on buttons), in
// the README's order, up to a late instalment settled on today's cash sheet
// with the fine and interest its condition carries, and a supplier's payable
// paid by cheque.  What the
// database holds is checked after each step.
#include "core/PrincipalTeste.h"
#include "ModulosEdicao.h"
#include "frmOrvanel.h"
#include "movements/movCaixa.h"
#include "movements/movCaixaRecebimentos.h"
#include "movements/movCheques.h"
#include "movements/movChequesPagamentos.h"
#include "movements/movCaixaContasCaixa.h"
#include "movements/movPagamentos.h"
#include "movements/movRecebimentos.h"
#include "movements/movRecebimentosParcelas.h"
#include "cadConfiguracao.h"
#include "registries/cadClientes.h"
#include "registries/cadContasBancarias.h"
#include "registries/cadContasCaixa.h"
#include "registries/cadFornecedores.h"
#include "registries/cadFormasPagamento.h"
#include "registries/cadFormasRecebimento.h"
#include "registries/cadFormasRecebimentoEditar.h"
#include "registries/cadPlanoContas.h"
#include "registries/cadPlanoContasEditar.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QDate HojePrimeirosPassos(2026, 4, 15);

class PrimeirosPassos : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        Relogio::DefinirParaTestes([] { return QDateTime(HojePrimeirosPassos, QTime(9, 0)); });
        // the data modules as the program starts them, the editions' included
        sistema = sistemaDoPrograma();
        ASSERT_TRUE(sistema);
        dono = std::make_unique<QObject>();
        modulos = CriarModulosEdicao(dono.get());
        o = modulos.orvanel;
        ASSERT_NE(o, nullptr);
        respostas.setDefaultAnswer(DialogAnswer::ok());
    }
    void TearDown() override
    {
        dono.reset();
        Relogio::DefinirParaTestes({});
        PrincipalTeste::TearDown();
    }

    // The text of a box typed over, as a user does: the box takes the
    // focus, its text is selected and typed over with the keys.
    static void digitar(QWidget *caixa, const QString &texto)
    {
        QWidget *alvo = caixa;
        if (auto *lk = qobject_cast<DBLookupCombo *>(caixa)) alvo = lk->comboBox()->lineEdit();
        else if (auto *cb = qobject_cast<QComboBox *>(caixa); cb && cb->lineEdit()) alvo = cb->lineEdit();
        QApplication::setActiveWindow(caixa->window());
        alvo->setFocus(Qt::TabFocusReason);
        if (auto *e = qobject_cast<QLineEdit *>(alvo)) {
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            e->setCursorPosition(0);
        }
        QTest::keyClicks(alvo, texto);
    }
    // Typed, then Tab to the next box (the box's own exit rules run).
    static void digitarETab(QWidget *caixa, const QString &texto)
    {
        digitar(caixa, texto);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caixa, Qt::Key_Tab);
    }
    // A button reached with the focus and pressed with Enter.
    static void enter(QAbstractButton *botao)
    {
        QApplication::setActiveWindow(botao->window());
        botao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(botao, Qt::Key_Return);
    }
    // Typing in a grid register: the first key opens the cell editor with it.
    static void digitarNaGrade(DBGrid *grade, const QString &texto)
    {
        for (const QChar ch : texto) {
            QWidget *alvo = grade->cellEditor() ? grade->cellEditor() : static_cast<QWidget *>(grade);
            QTest::keyClicks(alvo, QString(ch));
        }
    }
    // Closes a window opened from the menu; one that refuses to close (a
    // step above failed) is hidden, so the menu call returns and the test
    // goes on to report what failed.
    static void fechar(QWidget &j)
    {
        j.close();
        if (j.isVisible()) j.hide();
    }
    QString texto(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toString(); }
    std::string mensagens() const { return respostas.texts().join(QStringLiteral(" | ")).toStdString(); }

    std::unique_ptr<QObject> dono;
    ModulosEdicao modulos;
    TdtmOrvanel *o = nullptr;
};

TEST_F(PrimeirosPassos, DoBancoNovoAteAParcelaAtrasadaBaixadaEUmCheque)
{
    TfrmOrvanel principal;

    // 1. the company, as the README sets it
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_EMPRESA SET TX_NOME = 'MINHA EMPRESA LTDA', "
                                     "TX_CNPJ = '11.222.333/0001-81' WHERE ID_EMPRESA = 1"));

    // 2. the chart of accounts, one "Adicionar" an account
    const struct {
        const char *classificacao, *titulo;
        bool sintetica;
    } contas[] = {
        {"1", "ATIVO", true},       {"2", "PASSIVO", true},         {"3", "RECEITAS", true},
        {"4", "DESPESAS", true},    {"1.1.1", "CAIXAS", true},      {"1.1.2", "BANCOS", true},
        {"1.1.3", "CLIENTES", true}, {"2.1.1", "FORNECEDORES", true}, {"3.1", "VENDAS", false},
        {"4.1", "DESPESAS GERAIS", false},
    };
    naProximaModal<TcadPlanoContas>([&](TcadPlanoContas &plano) {
        for (const auto &c : contas) {
            naProximaModal<TcadPlanoContasEditar>([&c](TcadPlanoContasEditar &e) {
                digitarETab(e.edtClassificacao, QString::fromLatin1(c.classificacao));
                digitarETab(e.edtTitulo, QString::fromLatin1(c.titulo));
                e.rdgTipo->button(c.sintetica ? 0 : 1)->click();
                enter(e.Button1);
                if (e.isVisible()) e.Button2->click();
                if (e.isVisible()) e.hide();
            });
            plano.btnNovo->click();
        }
        fechar(plano);
    });
    principal.Item("mnuPlanoContas")->trigger();
    EXPECT_EQ(contar("ORV_PLANOCONTAS"), 10) << mensagens();

    // 3. the configuration: the roots by their classification, the fine and
    // the daily interest
    respostas.clear();
    naProximaModal<TcadConfiguracao>([&](TcadConfiguracao &cfg) {
        digitarETab(cfg.edtContaAtivo, QStringLiteral("1"));
        digitarETab(cfg.edtContaPassivo, QStringLiteral("2"));
        digitarETab(cfg.edtContaReceitas, QStringLiteral("3"));
        digitarETab(cfg.edtContaDespesas, QStringLiteral("4"));
        digitarETab(cfg.edtContaClientes, QStringLiteral("1.1.3"));
        digitarETab(cfg.edtContaFornecedores, QStringLiteral("2.1.1"));
        digitarETab(cfg.edtContaBancarias, QStringLiteral("1.1.2"));
        digitarETab(cfg.edtContaCaixa, QStringLiteral("1.1.1"));
        cfg.pgcConfiguracao->setCurrentIndex(1);
        digitarETab(cfg.edtJuros, QStringLiteral("0,1"));
        digitarETab(cfg.edtMulta, QStringLiteral("2"));
        enter(cfg.btnConfirmar);
        if (cfg.isVisible()) cfg.btnCancelar->click();
        if (cfg.isVisible()) cfg.hide();
    });
    principal.Item("mnuConfiguracao")->trigger();
    EXPECT_EQ(texto("SELECT CD_CONTA_RECEITAS || '|' || CD_CONTA_CONTASBANCARIAS FROM ORV_CONFIGURACAO"), "3|1.1.2")
        << mensagens();
    EXPECT_EQ(texto("SELECT TP_GRUPO FROM ORV_PLANOCONTAS WHERE CD_CLASSIFICACAO = '3.1'"), "R");

    // 4 and 5. payment and receipt forms, typed in their grids
    const auto formas = [&](const char *item, auto tipo, const QStringList &nomes) {
        using Janela = std::remove_pointer_t<decltype(tipo)>;
        naProximaModal<Janela>([&nomes](Janela &j) {
            for (const QString &nome : nomes) {
                j.btnNovo->click();
                digitarNaGrade(j.grdLista, nome);
                j.btnConfirmar->click();
            }
            fechar(j);
        });
        principal.Item(QString::fromLatin1(item))->trigger();
    };
    formas("mnuFormasPagamento", static_cast<TcadFormasPagamento *>(nullptr), {"DINHEIRO", "CHEQUE"});
    formas("mnuFormasRecebimento", static_cast<TcadFormasRecebimento *>(nullptr), {"DINHEIRO", "BOLETO ITAU"});
    EXPECT_EQ(texto("SELECT LIST(TX_DESCRICAO, ',') FROM (SELECT TX_DESCRICAO FROM ORV_FORMASPAGAMENTO "
                    "ORDER BY TX_DESCRICAO)"),
              "CHEQUE,DINHEIRO")
        << mensagens();
    // the boleto's condition carries the fine and the interest: "Detalhes"
    naProximaModal<TcadFormasRecebimento>([&](TcadFormasRecebimento &j) {
        EXPECT_TRUE(o->tblFormasRecebimento.locate(QStringLiteral("TX_DESCRICAO"), QStringLiteral("BOLETO ITAU")));
        naProximaModal<TcadFormasRecebimentoEditar>([](TcadFormasRecebimentoEditar &e) {
            for (DBCheckBox *c : {e.chkMulta, e.chkJuros}) {
                c->setFocus(Qt::TabFocusReason);
                QTest::keyClick(c, Qt::Key_Space);
            }
            enter(e.btnConfirmar);
            if (e.isVisible()) e.btnCancelar->click();
            if (e.isVisible()) e.hide();
        });
        enter(j.btnDetalhes);
        fechar(j);
    });
    principal.Item("mnuFormasRecebimento")->trigger();
    EXPECT_EQ(texto("SELECT TP_MULTA || TP_JUROS FROM ORV_FORMASRECEBIMENTO WHERE TX_DESCRICAO = 'BOLETO ITAU'"), "SS")
        << mensagens();

    // 6. the bank account, after its boleto form; the cash account
    respostas.clear();
    naProximaModal<TcadContasBancarias>([&](TcadContasBancarias &j) {
        EXPECT_TRUE(j.navPrincipal->click(NavButton::Insert));
        digitarETab(j.edtDescricao, QStringLiteral("ITAU"));
        digitarETab(j.edtCheque, QStringLiteral("850000"));
        j.chkChequeAutomatico->setFocus(Qt::TabFocusReason);
        QTest::keyClick(j.chkChequeAutomatico, Qt::Key_Space);
        digitarETab(j.edtFormaRecebimento, QStringLiteral("BOLETO ITAU"));
        EXPECT_TRUE(j.navPrincipal->click(NavButton::Post)) << mensagens();
        fechar(j);
    });
    principal.Item("mnuContasBancarias")->trigger();
    EXPECT_EQ(texto("SELECT B.TX_DESCRICAO || '|' || F.TX_DESCRICAO || '|' || P.CD_CLASSIFICACAO FROM ORV_CONTASBANCARIAS B "
                    "JOIN ORV_FORMASRECEBIMENTO F ON F.ID_FORMARECEBIMENTO = B.ID_FORMARECEBIMENTO "
                    "JOIN ORV_PLANOCONTAS P ON P.ID_PLANOCONTA = B.ID_PLANOCONTA"),
              "ITAU|BOLETO ITAU|1.1.2")
        << mensagens();
    naProximaModal<TcadContasCaixa>([&](TcadContasCaixa &j) {
        EXPECT_TRUE(j.navPrincipal->click(NavButton::Insert));
        digitarETab(j.edtDescricao, QStringLiteral("CAIXA LOJA"));
        digitarETab(j.edtSaldo, QStringLiteral("500,00"));
        digitarETab(j.edtDataSaldo, QStringLiteral("30032026"));
        EXPECT_TRUE(j.navPrincipal->click(NavButton::Post)) << mensagens();
        fechar(j);
    });
    principal.Item("mnuContasCaixa")->trigger();
    EXPECT_EQ(texto("SELECT TX_DESCRICAO || '|' || CAST(VL_SALDO AS NUMERIC(9, 2)) || '|' || CAST(DT_SALDO AS DATE) "
                    "FROM ORV_CONTASCAIXA"),
              "CAIXA LOJA|500.00|2026-03-30")
        << mensagens();

    // 7. the client, its CPF typed with its punctuation
    respostas.clear();
    naProximaModal<TcadClientes>([&](TcadClientes &j) {
        respostas.answerText(QStringLiteral("529.982.247-25"));
        j.btnNovo->click();
        digitarETab(j.edtNome, QStringLiteral("MARIA DA SILVA"));
        respostas.answerOk();
        EXPECT_TRUE(j.navPrincipal->click(NavButton::Post)) << mensagens();
        fechar(j);
    });
    principal.Item("mnuClientes")->trigger();
    EXPECT_EQ(texto("SELECT C.TX_CPF || '|' || P.TX_TITULO FROM ORV_CLIENTES C "
                    "JOIN ORV_PLANOCONTAS P ON P.ID_PLANOCONTA = C.ID_PLANOCONTA"),
              "529.982.247-25|MARIA DA SILVA")
        << mensagens();

    // the receivable: "Valor Documento" is each instalment's value
    respostas.clear();
    naProximaModal<TmovRecebimentos>([&](TmovRecebimentos &j) {
        // "Novo" starts the title itself (the navigator's own insert is not needed)
        j.btnNovo->click();
        EXPECT_EQ(o->tblRecebimentos.state(), DataSetState::Insert) << mensagens();
        j.pcClientes->setCurrentWidget(j.tbsRecebimento);
        digitarETab(j.edtCliente, QStringLiteral("MARIA DA SILVA"));
        digitarETab(j.edtContaReceita, QStringLiteral("VENDAS (3.1)"));
        digitarETab(j.edtDescricao, QStringLiteral("VENDA DA GELADEIRA"));
        digitarETab(j.edtCondicaoRecebimento, QStringLiteral("BOLETO ITAU"));
        digitarETab(j.edtDataEmissao, QStringLiteral("01022026"));
        digitarETab(j.edtDataVencimento, QStringLiteral("01032026"));
        digitarETab(j.edtValorDocumento, QStringLiteral("300,00"));
        digitarETab(j.edtParcelas, QStringLiteral("3"));
        naProximaModal<TmovRecebimentosParcelas>([](TmovRecebimentosParcelas &p) {
            enter(p.btnConfirmar);
            fechar(p);
        });
        enter(j.btnParcelas);
        fechar(j);
    });
    principal.Item("mnuRecebimentos")->trigger();
    EXPECT_EQ(texto("SELECT LIST(L, ' ') FROM (SELECT NR_PARCELA || '/' || NR_PARCELAS || '=' || "
                    "CAST(VL_DOCUMENTO AS NUMERIC(9, 2)) || '@' || CAST(DT_VENCIMENTO AS DATE) AS L "
                    "FROM ORV_RECEBIMENTOS "
                    "ORDER BY NR_PARCELA)"),
              "1/3=300.00@2026-03-01 2/3=300.00@2026-04-01 3/3=300.00@2026-05-01")
        << mensagens();

    // 8. the supplier
    respostas.clear();
    naProximaModal<TcadFornecedores>([&](TcadFornecedores &j) {
        EXPECT_TRUE(j.navPrincipal->click(NavButton::Insert));
        digitarETab(j.edtNome, QStringLiteral("PAPELARIA CENTRAL"));
        EXPECT_TRUE(j.navPrincipal->click(NavButton::Post)) << mensagens();
        fechar(j);
    });
    principal.Item("mnuFornecedores")->trigger();
    EXPECT_EQ(texto("SELECT P.TX_TITULO || '|' || P.CD_CLASSIFICACAO FROM ORV_FORNECEDORES F "
                    "JOIN ORV_PLANOCONTAS P ON P.ID_PLANOCONTA = F.ID_PLANOCONTA"),
              "PAPELARIA CENTRAL|2.1.1")
        << mensagens();

    // 9. the payable, to be paid by cheque
    respostas.clear();
    naProximaModal<TmovPagamentos>([&](TmovPagamentos &j) {
        j.btnNovo->click();
        EXPECT_EQ(o->tblPagamentos.state(), DataSetState::Insert) << mensagens();
        j.pcClientes->setCurrentIndex(0);
        digitarETab(j.cmbFavorecido, QStringLiteral("PAPELARIA CENTRAL"));
        digitarETab(j.cmbContaDespesa, QStringLiteral("DESPESAS GERAIS (4.1)"));
        digitarETab(j.edtDescricao, QStringLiteral("PAPEL A4"));
        digitarETab(j.cmbFormaCredito, QStringLiteral("CHEQUE"));
        digitarETab(j.edtDataEmissao, QStringLiteral("01042026"));
        digitarETab(j.edtDataVencimento, QStringLiteral("20042026"));
        digitarETab(j.edtValorDocumento, QStringLiteral("120,00"));
        enter(j.btnConfirmar);
        EXPECT_FALSE(o->tblPagamentos.isEditing()) << mensagens();
        fechar(j);
    });
    principal.Item("mnuPagamentos")->trigger();
    EXPECT_EQ(texto("SELECT P.TX_DESCRICAO || '|' || CAST(P.VL_DOCUMENTO AS NUMERIC(9, 2)) || '|' || "
                    "CAST(P.DT_VENCIMENTO AS DATE) || '|' || P.TP_SITUACAO || '|' || F.TX_TITULO || '|' || D.TX_TITULO "
                    "FROM ORV_PAGAMENTOS P JOIN ORV_PLANOCONTAS F ON F.ID_PLANOCONTA = P.ID_CONTA_CREDITO "
                    "JOIN ORV_PLANOCONTAS D ON D.ID_PLANOCONTA = P.ID_CONTA_DESPESA"),
              "PAPEL A4|120.00|2026-04-20|A|PAPELARIA CENTRAL|DESPESAS GERAIS")
        << mensagens();

    // 10. the cash day: its first sheet is the balance's date; "Adicionar"
    // offers the next day, and today's date typed over it starts today's
    // sheet with the balance at the start of today.  Then the first
    // instalment, 45 days late, with the fine and the interest its condition
    // carries, shown before it is written.
    respostas.clear();
    QString mostrado;
    QDate oferecida;
    QStringList recusas;
    naProximaModal<TmovCaixaContasCaixa>([&](TmovCaixaContasCaixa &s) {
        EXPECT_TRUE(o->tblContasCaixa.locate(QStringLiteral("TX_DESCRICAO"), QStringLiteral("CAIXA LOJA")));
        naProximaModal<TmovCaixa>([&](TmovCaixa &caixa) {
            enter(caixa.btnNovo);
            oferecida = o->tblCaixa.fieldByName("DT_MOVIMENTO").asDate();
            // a day after today is refused, and the offered day stays
            digitarETab(caixa.edtDataCaixa, QStringLiteral("16042026"));
            recusas = respostas.texts();
            EXPECT_EQ(o->tblCaixa.fieldByName("DT_MOVIMENTO").asDate(), oferecida);
            respostas.clear();
            digitarETab(caixa.edtDataCaixa, QStringLiteral("15042026"));
            EXPECT_EQ(o->tblCaixa.fieldByName("DT_MOVIMENTO").asDate(), HojePrimeirosPassos) << mensagens();
            EXPECT_EQ(o->tblCaixa.fieldByName("VL_SALDO_ANTERIOR").asCurrency(), Currency::fromDouble(500));
            naProximaModal<TmovCaixaRecebimentos>([&](TmovCaixaRecebimentos &r) {
                EXPECT_TRUE(o->tblRecebimentos.locate(QStringLiteral("NR_PARCELA"), 1));
                respostas.answerYes();
                EXPECT_TRUE(r.Baixar());
                if (!respostas.texts().isEmpty()) mostrado = respostas.texts().last();
                r.reject();
            });
            enter(caixa.btnBaixarRecebimento);
            enter(caixa.btnConfirmar);
            EXPECT_FALSE(o->tblCaixa.isEditing()) << mensagens();
            fechar(caixa);
        });
        s.btnOK->click();
    });
    principal.Item("mnuCaixa")->trigger();
    EXPECT_EQ(oferecida, QDate(2026, 3, 31));
    EXPECT_EQ(recusas, QStringList{QStringLiteral("A data do movimento não pode ser posterior a 15/04/2026.")});
    EXPECT_TRUE(mostrado.contains(QStringLiteral("Multa: 6,00\nJuros: 13,50\n"))) << mostrado.toStdString();
    EXPECT_TRUE(mostrado.contains(QStringLiteral("Valor Recebido: 319,50"))) << mostrado.toStdString();
    EXPECT_EQ(texto("SELECT TP_SITUACAO || '|' || CAST(VL_MULTA AS NUMERIC(9, 2)) || '|' || "
                    "CAST(VL_JUROS AS NUMERIC(9, 2)) || '|' || CAST(VL_RECEBIMENTO AS NUMERIC(9, 2)) || '|' || "
                    "CAST(DT_RECEBIMENTO AS DATE) FROM ORV_RECEBIMENTOS WHERE NR_PARCELA = 1"),
              "B|6.00|13.50|319.50|2026-04-15")
        << mensagens();
    EXPECT_EQ(contar("ORV_RECEBIMENTOS WHERE DT_RECEBIMENTO IS NULL"), 2);
    // two sheets: the balance's day and today, nothing in between
    EXPECT_EQ(texto("SELECT LIST(L, ' ') FROM (SELECT CAST(DT_MOVIMENTO AS DATE) || '=' || "
                    "CAST(VL_SALDO_ANTERIOR AS NUMERIC(9, 2)) || '>' || CAST(VL_SALDO_ATUAL AS NUMERIC(9, 2)) AS L "
                    "FROM ORV_CAIXA ORDER BY DT_MOVIMENTO)"),
              "2026-03-30=500.00>500.00 2026-04-15=500.00>819.50")
        << mensagens();

    // the payable paid by a cheque of the bank account: the cheque takes it
    // from the open payables, and "Confirmar" saves the cheque
    respostas.clear();
    ASSERT_TRUE(o->tblContasBancarias.isActive() || o->tblContasBancarias.open());
    ASSERT_TRUE(o->tblContasBancarias.locate(QStringLiteral("TX_DESCRICAO"), QStringLiteral("ITAU")));
    {
        TmovCheques cheques;
        cheques.show();
        QApplication::setActiveWindow(&cheques);
        cheques.btnNovo->click();
        EXPECT_TRUE(o->tblCheques.isEditing()) << mensagens();
        naProximaModal<TmovChequesPagamentos>([&](TmovChequesPagamentos &s) {
            // it opens on the payables due today; the due dates typed and
            // "Selecionar" list those due in April
            digitarETab(s.edtVencimentoInicial, QStringLiteral("01042026"));
            digitarETab(s.edtVencimentoFinal, QStringLiteral("30042026"));
            enter(s.btnSelecionar);
            EXPECT_TRUE(s.qryPagamentos.locate(QStringLiteral("TX_DESCRICAO"), QStringLiteral("PAPEL A4"))) << mensagens();
            emit s.grdPagamentos->doubleClicked(s.grdPagamentos->currentIndex());
            s.reject();
        });
        enter(cheques.btnAdicionarPagamento);
        enter(cheques.btnConfirmar);
        EXPECT_FALSE(o->tblCheques.isEditing()) << mensagens();
        cheques.close();
    }
    EXPECT_EQ(texto("SELECT CD_CHEQUE || '|' || CAST(VL_CHEQUE AS NUMERIC(9, 2)) || '|' || COALESCE(TX_NOMINAL, '-') || '|' || "
                    "CAST(DT_EMISSAO AS DATE) FROM ORV_CHEQUES"),
              "850001|120.00|PAPELARIA CENTRAL|2026-04-15")
        << mensagens();
    EXPECT_EQ(texto("SELECT P.TP_SITUACAO || '|' || CAST(P.VL_PAGAMENTO AS NUMERIC(9, 2)) || '|' || "
                    "CAST(P.DT_PAGAMENTO AS DATE) || '|' || C.CD_CHEQUE FROM ORV_PAGAMENTOS P "
                    "JOIN ORV_CHEQUES C ON C.ID_CHEQUE = P.ID_CHEQUE"),
              "B|120.00|2026-04-15|850001")
        << mensagens();
}

}
