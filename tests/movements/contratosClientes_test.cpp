// The client-contract window: the monthly instalments of "Lançar
// Recebimentos", their numbers from the bank account's counter, the boleto
// text and amounts from the configuration's rates, and a regeneration that
// is refused when an instalment was settled.
#include "support/Digitacao.h"
#include "ui/DBDateEdit.h"
#include "support/Modais.h"
#include "TitulosTeste.h"

#include "Janelas.h"
#include "movements/movContratosClientes.h"
#include "Encargos.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <QApplication>
#include <QTimer>
#include <utility>

namespace {

class Contratos : public TitulosTeste {
protected:
    DataSet &contratos() { return orvanel->tblContratosClientes; }
    DataSet &parcelas() { return orvanel->tblContratosRecebimentos; }

    // A contract of 3 x 150,00 first due 31/01/2024, received by boleto
    // into the bank account.
    TmovContratosClientes *novoContrato(const QVariant &forma = 1)
    {
        auto *j = abrir<TmovContratosClientes>();
        EXPECT_TRUE(contratos().append());
        contratos()["CD_CONTRATO"].setAsString("C-77");
        contratos()["ID_CLIENTE"].setAsInteger(900);
        contratos()["TX_DESCRICAO"].setAsString("MENSALIDADE");
        contratos()["TP_SITUACAO"].setAsString("A");
        contratos()["DT_INICIO"].setAsDate(QDate(2024, 1, 2));
        contratos()["NR_PARCELAS"].setAsInteger(3);
        contratos()["DT_VENCIMENTO"].setAsDate(QDate(2024, 1, 31));
        contratos()["VL_PARCELA"].setAsCurrency(Currency(150));
        contratos()["ID_CONTA_CREDITO"].setAsInteger(50);
        contratos()["ID_CONTA_RECEITA"].setAsInteger(30);
        contratos()["ID_CENTROCUSTO"].setAsInteger(1);
        contratos()["ID_FORMARECEBIMENTO"].setValue(forma);
        return j;
    }
    QStringList coluna(const QString &sql)
    {
        QStringList r;
        Query q(principal());
        if (!q.exec(sql)) return {QStringLiteral("erro")};
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    static QString doContrato(const char *colunas)
    {
        return QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'CNC' ORDER BY NR_PARCELA")
            .arg(QString::fromLatin1(colunas));
    }
};

TEST_F(Contratos, MonthlyInstalmentsNumberedFromTheBankAccount)
{
    auto *j = novoContrato();
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna(doContrato("CAST(DT_VENCIMENTO AS DATE)")),
              (QStringList{"2024-01-31", "2024-02-29", "2024-03-31"}));
    EXPECT_EQ(coluna(doContrato("TX_REFERENCIA")), (QStringList{"01/2024", "02/2024", "03/2024"}));
    EXPECT_EQ(coluna(doContrato("CD_CREDITO")), (QStringList{"00042", "00043", "00044"}));
    EXPECT_EQ(coluna(doContrato("NR_PARCELA || '/' || NR_PARCELAS || ' ' || TP_SITUACAO || TP_RECEBIMENTO || ' ' || CD_DEBITO")),
              (QStringList{"1/3 AR C-77", "2/3 AR C-77", "3/3 AR C-77"}));
    // what the data module's rule takes from the contract
    EXPECT_EQ(coluna(doContrato("ID_CONTA_DEBITO || ' ' || ID_CONTA_RECEITA || ' ' || ID_CENTROCUSTO || ' ' || "
                                "ID_FORMA_CREDITO || ' ' || ID_CONTA_CREDITO || ' ' || TX_DESCRICAO")),
              (QStringList(3, QStringLiteral("10 30 1 1 50 MENSALIDADE"))));
    EXPECT_EQ(coluna(doContrato("ID_LANCAMENTO")), QStringList(3, contratos()["ID_CONTRATO"].asString()));
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00044");
    EXPECT_EQ(parcelas().recordCount(), 3);
    EXPECT_TRUE(contratos().isEditing()) << "the contract stays in edit";

    // a second run replaces the open instalments, with new numbers
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_EQ(coluna(doContrato("CD_CREDITO")), (QStringList{"00045", "00046", "00047"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 3);

    // a settled instalment blocks the run before anything is deleted
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET DT_RECEBIMENTO = '2024-01-31', VL_RECEBIMENTO = 150, "
                                 "TP_SITUACAO = 'B' WHERE CD_CREDITO = '00045'"));
    respostas.clear();
    EXPECT_FALSE(j->LancarRecebimentos());
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Este lançamento possui parcelas BAIXADAS e não pode ser parcelado novamente.")});
    EXPECT_EQ(coluna(doContrato("CD_CREDITO")), (QStringList{"00045", "00046", "00047"}));
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00047");
}

// The contracts name their clients with their own rows: the window opens
// without reading the clients, shows the contract's client in "Cliente", and
// reads the clients when that box is first used; a client typed there is
// written with its name.  A client another user set and renamed shows when
// the contract is read again.
TEST_F(Contratos, TheClientsAreReadWhenTheClientBoxIsFirstUsed)
{
    ASSERT_TRUE(principal().exec(
        "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (901, 'CLIENTE B SA', 11)"));
    ASSERT_TRUE(principal().exec("INSERT INTO ORV_CONTRATOS_CLIENTES (ID_CONTRATO, CD_CONTRATO, ID_CLIENTE, TP_SITUACAO) "
                                 "VALUES (1, 'C-1', 900, 'A')"));
    auto *j = abrir<TmovContratosClientes>();
    Digitacao::ativar(j);
    EXPECT_FALSE(orvanel->tblClientes.isActive());
    EXPECT_EQ(contratos()["TX_CLIENTE"].asString(), QStringLiteral("CLIENTE A LTDA"));
    EXPECT_EQ(j->cmbCliente->text(), QStringLiteral("CLIENTE A LTDA"));

    auto outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    ASSERT_TRUE(outro->exec("UPDATE ORV_CONTRATOS_CLIENTES SET ID_CLIENTE = 901 WHERE ID_CONTRATO = 1"));
    ASSERT_TRUE(outro->exec("UPDATE ORV_CLIENTES SET TX_NOME = 'CLIENTE B S/A' WHERE ID_CLIENTE = 901"));
    ASSERT_TRUE(contratos().refreshRecord());
    EXPECT_EQ(j->cmbCliente->text(), QStringLiteral("CLIENTE B S/A"));
    EXPECT_FALSE(orvanel->tblClientes.isActive());

    // the box reads the clients as it is entered
    j->pcClientes->setCurrentWidget(j->TabSheet1);
    ASSERT_TRUE(contratos().edit());
    Digitacao::digitar(j->cmbCliente->comboBox(), QStringLiteral("CLIENTE A"));
    EXPECT_TRUE(orvanel->tblClientes.isActive());
    EXPECT_EQ(contratos()["ID_CLIENTE"].asInteger(), 900);
    EXPECT_EQ(contratos()["TX_CLIENTE"].asString(), QStringLiteral("CLIENTE A LTDA"));
    EXPECT_EQ(j->cmbCliente->text(), QStringLiteral("CLIENTE A LTDA"));
    ASSERT_TRUE(contratos().post());
    EXPECT_EQ(valor("SELECT ID_CLIENTE FROM ORV_CONTRATOS_CLIENTES WHERE ID_CONTRATO = 1").toInt(), 900);
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
}

// Another user sends an instalment to the bank (or the bank's return
// registers its boleto, or it is received) while the run reads the
// configuration: the run is refused naming it, and the instalments, their
// numbers and the account's counter stay as they were.  With the mark already
// there, the run is refused before anything is read.
TEST_F(Contratos, AnInstalmentTheBankKnowsIsNeverDeletedAndNumberedAgain)
{
    ASSERT_TRUE(principal().exec("INSERT INTO ORV_REMESSAS (ID_REMESSA, TX_ARQUIVO) VALUES (9, 'CB100501.REM')"));
    auto *j = novoContrato();
    ASSERT_TRUE(j->LancarRecebimentos());
    const QStringList chaves = coluna(doContrato("ID_RECEBIMENTO"));
    const QString enviada =
        QStringLiteral("As parcelas deste contrato não podem ser geradas novamente: a parcela 2 (00043) já foi enviada ao banco.");
    const struct {
        const char *caso, *outro;
        QString mensagem;
    } casos[] = {
        {"sent in a remittance", "UPDATE ORV_RECEBIMENTOS SET ID_REMESSA = 9, DT_REMESSA = '2024-05-09' WHERE NR_PARCELA = 2",
         enviada},
        {"registered by the bank's return",
         "UPDATE ORV_RECEBIMENTOS SET CD_REGISTRO = '109000430', TP_OCORRENCIA = '02', DT_RETORNO = '2024-05-09' "
         "WHERE NR_PARCELA = 2",
         enviada},
        {"received", "UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', DT_RECEBIMENTO = '2024-02-29', VL_RECEBIMENTO = 150 "
                     "WHERE NR_PARCELA = 2",
         QStringLiteral("Este lançamento possui parcelas BAIXADAS e não pode ser parcelado novamente.")},
    };
    const QString desfazer = QStringLiteral(
        "UPDATE ORV_RECEBIMENTOS SET ID_REMESSA = NULL, DT_REMESSA = NULL, CD_REGISTRO = NULL, TP_OCORRENCIA = NULL, "
        "DT_RETORNO = NULL, TP_SITUACAO = 'A', DT_RECEBIMENTO = NULL, VL_RECEBIMENTO = NULL");
    DataSet &configuracao = orvanel->tblConfiguracao;
    const DataSet::Event antes = configuracao.afterOpen;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        std::unique_ptr<Connection> outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        bool vez = false;
        configuracao.afterOpen = [&](DataSet &d) {
            if (antes) antes(d);
            if (!std::exchange(vez, true)) {
                EXPECT_TRUE(outro->exec(QString::fromUtf8(k.outro)));
            }
        };
        if (!contratos().isEditing()) {
            ASSERT_TRUE(contratos().edit());
        }
        respostas.clear();
        EXPECT_FALSE(j->LancarRecebimentos());
        configuracao.afterOpen = antes;
        EXPECT_TRUE(vez);
        EXPECT_EQ(respostas.texts(), QStringList{k.mensagem});
        EXPECT_FALSE(principal().inTransaction());
        EXPECT_EQ(coluna(doContrato("ID_RECEBIMENTO")), chaves);
        EXPECT_EQ(coluna(doContrato("CD_CREDITO")), (QStringList{"00042", "00043", "00044"}));
        EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00044");
        EXPECT_EQ(parcelas().recordCount(), 3);

        // pressed again with the mark there: refused before anything is read
        respostas.clear();
        EXPECT_FALSE(j->LancarRecebimentos());
        EXPECT_EQ(respostas.texts(), QStringList{k.mensagem});
        EXPECT_EQ(coluna(doContrato("ID_RECEBIMENTO")), chaves);
        ASSERT_TRUE(principal().exec(desfazer));
    }
    // with every mark gone the run replaces them
    if (!contratos().isEditing()) {
        ASSERT_TRUE(contratos().edit());
    }
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_EQ(coluna(doContrato("CD_CREDITO")), (QStringList{"00045", "00046", "00047"}));
}

class ContratosRecusa : public Contratos {
protected:
    void prepararBanco() override
    {
        Contratos::prepararBanco();
        if (HasFatalFailure()) return;
        // a cost centre that does not exist is refused by the database
        ASSERT_TRUE(db.connection().exec("ALTER TABLE ORV_RECEBIMENTOS ADD CONSTRAINT FK_TESTE_CENTRO FOREIGN KEY "
                                         "(ID_CENTROCUSTO) REFERENCES ORV_CENTROSCUSTO (ID_CENTROCUSTO)"));
    }
};

TEST_F(ContratosRecusa, ARefusedInstalmentLeavesTheFormerOnesInPlace)
{
    auto *j = novoContrato();
    ASSERT_TRUE(j->LancarRecebimentos());
    const QStringList antes = coluna(doContrato("ID_RECEBIMENTO || ' ' || CD_CREDITO"));
    ASSERT_EQ(antes.size(), 3);
    contratos()["ID_CENTROCUSTO"].setAsInteger(99);
    respostas.clear();
    EXPECT_FALSE(j->LancarRecebimentos());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral(
                                     "Houve uma violação de integridade no sistema. Não é possível realizar esta operação.")});
    EXPECT_EQ(coluna(doContrato("ID_RECEBIMENTO || ' ' || CD_CREDITO")), antes);
    EXPECT_EQ(parcelas().recordCount(), 3);
    EXPECT_FALSE(parcelas().isEditing());
    EXPECT_EQ(paradas, 0);
}

TEST_F(Contratos, AFormOtherThanTheAccountsBoletoFormIsNotNumbered)
{
    auto *j = novoContrato(2);
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_EQ(coluna(doContrato("COALESCE(CD_CREDITO, '-')")), (QStringList{"-", "-", "-"}));
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00041");
}

TEST_F(Contratos, WithoutAFormNothingChanges)
{
    auto *j = novoContrato(QVariant());
    EXPECT_FALSE(j->LancarRecebimentos());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Selecione a Forma de Recebimento")});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
}

TEST_F(Contratos, BoletoAmountsAndTextFromTheConfigurationsRates)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET PR_JUROS = 3, PR_MULTA = 2, PR_DESCONTO_DIA = 0.6, "
                                 "PR_DESCONTO_FIXO = 0"));
    auto *j = novoContrato();
    ASSERT_TRUE(j->LancarRecebimentos());
    // interest and discount per day are the monthly rate over 30 days
    EXPECT_EQ(coluna(doContrato("VL_BOLETO_JUROS")), QStringList(3, QStringLiteral("0.15")));
    EXPECT_EQ(coluna(doContrato("VL_BOLETO_MULTA")), QStringList(3, QStringLiteral("3")));
    EXPECT_EQ(coluna(doContrato("VL_BOLETO_DESCONTO_DIA")), QStringList(3, QStringLiteral("0.03")));
    EXPECT_EQ(coluna(doContrato("COALESCE(VL_BOLETO_DESCONTO_FIXO, -1)")), QStringList(3, QStringLiteral("-1")));
    // the boleto says what is charged per day
    const QString texto = valor(doContrato("TL_MENSAGENS")).toString();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("MENSALIDADE 01/2024\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("APÓS VENCIMENTO COBRAR 0,15 POR DIA DE ATRASO\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("APÓS VENCIMENTO COBRAR MULTA DE 3,00\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CONCEDER DESCONTO DE 0,03 POR DIA DE ANTECIPACAO\r")))
        << texto.toStdString();
}

TEST_F(Contratos, DoubleClickOpensTheReceivablesWindowOverTheInstalment)
{
    auto *j = novoContrato();
    ASSERT_TRUE(j->LancarRecebimentos());
    const QString sqlAntes = orvanel->tblRecebimentos.sql();
    RegistrarJanelas();
    ASSERT_TRUE(parcelas().locate("NR_PARCELA", 2));
    QString visto;
    Modais::quandoAbrir<QWidget>([this, &visto](QWidget &w) {
        visto = orvanel->tblRecebimentos.fieldByName("CD_CREDITO").asString();
        w.close();
    });
    j->grdRecebimentosDblClick();
    EXPECT_EQ(visto, QStringLiteral("00043"));
    EXPECT_EQ(parcelas()["NR_PARCELA"].asInteger(), 2);
    EXPECT_EQ(orvanel->tblRecebimentos.sql(), sqlAntes);
}

} // namespace

// The launch reserves its instalments' keys with one counter statement and
// writes them in one transaction: a refused launch keeps the former
// instalments and leaves its block as a gap in the counter.
TEST_F(Contratos, TheLaunchReservesItsKeysAtOnceAndARefusedOneLeavesAGap)
{
    ASSERT_TRUE(principal().exec("CREATE EXCEPTION E_LOTE 'parcela recusada'"));
    ASSERT_TRUE(principal().exec("CREATE TRIGGER TR_LOTE FOR ORV_RECEBIMENTOS BEFORE INSERT AS BEGIN "
                                 "IF (NEW.VL_DOCUMENTO = 666) THEN EXCEPTION E_LOTE; END"));
    const QString contador = "SELECT COALESCE(MAX(ID_CODIGO), 0) FROM SIS_CODIGOS WHERE TX_TABELA = 'ORV_RECEBIMENTOS'";
    const QString chaves = doContrato("ID_RECEBIMENTO");
    auto seguidas = [](int de, int n) {
        QStringList l;
        for (int i = 0; i < n; ++i) l << QString::number(de + i);
        return l;
    };
    auto *j = novoContrato();
    const int antes = valor(contador).toInt();
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_EQ(valor(contador).toInt(), antes + 3);
    EXPECT_EQ(coluna(chaves), seguidas(antes + 1, 3));

    // four instalments the database refuses: the three stay, four keys are a gap
    contratos()["NR_PARCELAS"].setAsInteger(4);
    contratos()["VL_PARCELA"].setAsCurrency(Currency(666));
    respostas.clear();
    EXPECT_FALSE(j->LancarRecebimentos());
    EXPECT_FALSE(respostas.texts().isEmpty());
    EXPECT_FALSE(principal().inTransaction());
    EXPECT_EQ(coluna(chaves), seguidas(antes + 1, 3));
    EXPECT_EQ(parcelas().recordCount(), 3);
    EXPECT_FALSE(parcelas().controlsDisabled());
    EXPECT_EQ(valor(contador).toInt(), antes + 7);
    // the refusal was fatal: the program stopped writing and ended; it is
    // started again on the same database
    EXPECT_EQ(paradas, 1);
    ASSERT_TRUE(principal().reconnect());

    if (!contratos().isEditing()) {
        ASSERT_TRUE(contratos().edit());
    }
    contratos()["VL_PARCELA"].setAsCurrency(Currency(150));
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_EQ(coluna(chaves), seguidas(antes + 8, 4));
    EXPECT_EQ(valor(contador).toInt(), antes + 11);
}

// The contract's value and count typed, the instalment value left empty:
// the instalments add up to the contract, the remainder on the last one.
// A typed instalment value is kept for every instalment.
TEST_F(Contratos, TypedContractValueIsSplitWithTheRemainderOnTheLast)
{
    const struct {
        const char *total, *parcelas, *parcela, *valores;
    } casos[] = {
        {"100,00", "3", "", "33.33 33.33 33.34"},
        {"R$ 1.000", "3", "", "333.33 333.33 333.34"},
        {"100,00", "3", "33,33", "33.33 33.33 33.34"},
        {"100,00", "3", "40", "40 40 40"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.total + std::string(" / ") + k.parcelas + " / " + k.parcela);
        auto *j = novoContrato();
        Digitacao::ativar(j);
        j->pcClientes->setCurrentWidget(j->TabSheet1);
        Digitacao::digitar(j->edtValorTotal, QString::fromUtf8(k.total));
        j->pcContrato->setCurrentIndex(0);
        Digitacao::digitar(j->edtParcelas, QString::fromLatin1(k.parcelas));
        Digitacao::digitar(j->edtValorParcela, QString::fromLatin1(k.parcela));
        respostas.clear();
        Digitacao::pressionar(j->btnLancarRecebimentos);
        EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
        EXPECT_EQ(coluna(doContrato("CAST(VL_DOCUMENTO AS NUMERIC(18, 2))")).join(u' ').remove(QStringLiteral(".00")),
                  QString::fromLatin1(k.valores));
        if (contratos().isEditing()) contratos().cancel();
        fechar();
        ASSERT_TRUE(principal().exec("DELETE FROM ORV_RECEBIMENTOS"));
        ASSERT_TRUE(principal().exec("DELETE FROM ORV_CONTRATOS_CLIENTES"));
    }
}

// "Parcelas" is a count: a count below one, or not whole, is refused naming
// the box, and "Lançar Recebimentos" then deletes nothing.  A contract whose
// end comes before its start is refused naming both boxes.
TEST_F(Contratos, ACountBelowOneOrAReversedPeriodIsRefusedBeforeAnythingIsDeleted)
{
    auto *j = novoContrato();
    ASSERT_TRUE(j->LancarRecebimentos());
    const QString abertas = QStringLiteral("SELECT COUNT(*) || ' ' || CAST(SUM(VL_DOCUMENTO) AS NUMERIC(18, 2)) "
                                           "FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'CNC' AND TP_SITUACAO = 'A'");
    ASSERT_EQ(valor(abertas).toString(), "3 450.00");
    Digitacao::ativar(j);
    const struct {
        const char *digitado, *mensagem;
    } casos[] = {
        {"0", "Parcelas: O valor deve ser no mínimo 1."},
        {"-3", "Parcelas: O valor deve ser no mínimo 1."},
        {"1,5", "Parcelas: O valor deve ser um número inteiro."},
        {"dois", "Parcelas: 'dois' não é um valor válido."},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        j->pcClientes->setCurrentWidget(j->TabSheet1);
        j->pcContrato->setCurrentIndex(0);
        respostas.clear();
        Digitacao::digitar(j->edtParcelas, QString::fromUtf8(k.digitado));
        EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)}) << "said on leaving the box";
        respostas.clear();
        Digitacao::pressionar(j->btnLancarRecebimentos);
        EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_EQ(valor(abertas).toString(), "3 450.00") << "nothing deleted";
        EXPECT_EQ(valor("SELECT NR_PARCELAS FROM ORV_CONTRATOS_CLIENTES").toInt(), 3);
    }
    Digitacao::digitar(j->edtParcelas, QStringLiteral("3"));

    // the end before the start
    respostas.clear();
    j->pcClientes->setCurrentWidget(j->TabSheet1);
    Digitacao::digitar(j->edtTermino, QStringLiteral("01012024"));
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    Digitacao::pressionar(j->btnLancarRecebimentos);
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Data de Início e Data de Término: a data final (01/01/2024) "
                                                            "é anterior à data inicial (02/01/2024).")});
    EXPECT_EQ(valor(abertas).toString(), "3 450.00");
    EXPECT_TRUE(valor("SELECT DT_TERMINO FROM ORV_CONTRATOS_CLIENTES").isNull());
    EXPECT_TRUE(contratos().isEditing());

    // mended, the launch runs
    respostas.clear();
    Digitacao::digitar(j->edtTermino, QStringLiteral("31122024"));
    Digitacao::pressionar(j->btnLancarRecebimentos);
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(abertas).toString(), "3 450.00");
    EXPECT_EQ(valor("SELECT CAST(DT_TERMINO AS DATE) FROM ORV_CONTRATOS_CLIENTES").toString(), "2024-12-31");
}

// A new contract of fewer than one instalment is not saved, whichever way it is posted.
TEST_F(Contratos, ANewContractOfNoInstalmentIsNotSaved)
{
    for (const int n : {0, -3}) {
        SCOPED_TRACE(n);
        novoContrato();
        contratos()["NR_PARCELAS"].setAsInteger(n);
        respostas.clear();
        EXPECT_FALSE(contratos().post());
        EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Parcelas: O valor deve ser no mínimo 1.")});
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CONTRATOS_CLIENTES").toInt(), 0);
        contratos().cancel();
        fechar();
    }
}

// Interest and discount are charged per day: 2 % a month on 100,00 is 0,0667
// a day, stored in cents as the remittance sends it, 0,07, and stated so on
// the boleto (30 days late is 2,10 for the bank and the program alike); the
// discount per day keeps its four places.  A value changed later in the instalments' grid works the
// amounts and the text again.
TEST_F(Contratos, TheBoletoStatesThePerDayAmountsStored)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET PR_JUROS = 2, PR_MULTA = 2, PR_DESCONTO_DIA = 1, "
                                 "PR_DESCONTO_FIXO = 0"));
    auto *j = novoContrato();
    contratos()["VL_PARCELA"].setAsCurrency(Currency(100));
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_EQ(coluna(doContrato("VL_BOLETO_JUROS")), QStringList(3, QStringLiteral("0.07")));
    EXPECT_EQ(coluna(doContrato("VL_BOLETO_DESCONTO_DIA")), QStringList(3, QStringLiteral("0.0333")));
    EXPECT_EQ(coluna(doContrato("VL_BOLETO_MULTA")), QStringList(3, QStringLiteral("2")));
    const QString texto = valor(doContrato("TL_MENSAGENS")).toString();
    EXPECT_TRUE(texto.contains(QStringLiteral("APÓS VENCIMENTO COBRAR 0,07 POR DIA DE ATRASO\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CONCEDER DESCONTO DE 0,0333 POR DIA DE ANTECIPACAO\r")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("APÓS VENCIMENTO COBRAR MULTA DE 2,00\r"))) << texto.toStdString();

    // the first instalment's value typed in the grid: 100,00 becomes 300,00
    if (contratos().isEditing()) {
        ASSERT_TRUE(contratos().post());
    }
    DataSet &p = parcelas();
    ASSERT_TRUE(p.first());
    Digitacao::ativar(j);
    j->pcClientes->setCurrentWidget(j->TabSheet1);
    j->pcContrato->setCurrentIndex(0);
    j->grdRecebimentos->setFocus();
    const int colunaValor = 3;  // "Valor Documento"
    j->grdRecebimentos->setCurrentIndex(j->grdRecebimentos->model()->index(0, colunaValor));
    QTest::keyClick(j->grdRecebimentos, Qt::Key_F2);
    QWidget *editor = j->grdRecebimentos->cellEditor();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("300"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(j->grdRecebimentos, Qt::Key_Down);
    if (p.isEditing()) {
        ASSERT_TRUE(p.post());
    }
    EXPECT_EQ(valor("SELECT CAST(VL_DOCUMENTO AS NUMERIC(18, 4)) || ' ' || CAST(VL_BOLETO_JUROS AS NUMERIC(18, 4)) || ' ' "
                    "|| CAST(VL_BOLETO_MULTA AS NUMERIC(18, 4)) || ' ' || CAST(VL_BOLETO_DESCONTO_DIA AS NUMERIC(18, 4)) "
                    "FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'CNC' AND NR_PARCELA = 1").toString(),
              QStringLiteral("300.0000 0.2000 6.0000 0.1000"));
    const QString novo = valor("SELECT TL_MENSAGENS FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'CNC' AND NR_PARCELA = 1")
                             .toString();
    EXPECT_TRUE(novo.contains(QStringLiteral("APÓS VENCIMENTO COBRAR 0,20 POR DIA DE ATRASO\r"))) << novo.toStdString();
    EXPECT_TRUE(novo.contains(QStringLiteral("APÓS VENCIMENTO COBRAR MULTA DE 6,00\r"))) << novo.toStdString();
    EXPECT_TRUE(novo.startsWith(QStringLiteral("MENSALIDADE 01/2024\r"))) << novo.toStdString();
}

// Instalments numbered from the bank account print a bar code with the
// account's fee added (1,50): they store that fee, so the settlement charges
// what the bar code holds.  Worked by hand, 3 % a month and a 2 % fine on
// 150,00: paid on the due date 151,50; 20 days late 150,00 + 3,00 + 20 x 0,15
// + 1,50 = 157,50.
TEST_F(Contratos, InstalmentsNumberedFromTheBankStoreTheFeeTheirBarCodeHolds)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET PR_JUROS = 3, PR_MULTA = 2, PR_DESCONTO_DIA = 0, "
                                 "PR_DESCONTO_FIXO = 0"));
    auto *j = novoContrato();
    ASSERT_TRUE(j->LancarRecebimentos());
    EXPECT_EQ(coluna(doContrato("CD_CREDITO || ' ' || CAST(VL_BOLETO_TAXA AS NUMERIC(9, 2))")),
              (QStringList{"00042 1.50", "00043 1.50", "00044 1.50"}));
    fechar();

    const auto devido = [this](const QDate &dia) {
        DataSet q(&principal());
        q.setSql(doContrato("*"));
        EXPECT_TRUE(q.open());
        ValoresBaixa v = LerValoresBaixa(q, TipoTitulo::Recebimento);
        v.baixa = dia;
        CalcularEncargos(v, TipoTitulo::Recebimento);
        return v.pago;
    };
    EXPECT_EQ(devido(QDate(2024, 1, 31)), *Currency::fromString("151,50"));
    EXPECT_EQ(devido(QDate(2024, 2, 20)), *Currency::fromString("157,50"));
}

// The instalments' grid: a count of 0, an instalment number below one and a
// received amount below zero are refused naming the column as it is typed; a
// received amount typed without its receipt date is refused when the row is
// saved; the database keeps what it held.
TEST_F(Contratos, TheInstalmentsGridRefusesWhatItsColumnsMayNotHold)
{
    auto *j = novoContrato();
    contratos()["VL_PARCELA"].setAsCurrency(Currency(100));
    ASSERT_TRUE(j->LancarRecebimentos());
    if (contratos().isEditing()) {
        ASSERT_TRUE(contratos().post());
    }
    DataSet &p = parcelas();
    ASSERT_TRUE(p.first());
    const QString antes = valor("SELECT LIST(NR_PARCELA || '/' || NR_PARCELAS || ' ' || COALESCE(VL_RECEBIMENTO, 0), '|') "
                                "FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'CNC'").toString();
    Digitacao::ativar(j);
    j->pcClientes->setCurrentWidget(j->TabSheet1);
    j->pcContrato->setCurrentIndex(0);
    const struct {
        int coluna;
        const char *digitado, *mensagem;
    } casos[] = {
        {7, "0", "Qtd.Parc.: O valor deve ser no mínimo 1."},
        {6, "-5", "Num.Parc.: O valor deve ser no mínimo 1."},
        {5, "-5", "Valor Recebido: O valor não pode ser negativo."},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        respostas.clear();
        respostas.answerOk();
        j->grdRecebimentos->setFocus();
        j->grdRecebimentos->setCurrentIndex(j->grdRecebimentos->model()->index(0, k.coluna));
        Digitacao::digitarCelula(j->grdRecebimentos, QString::fromLatin1(k.digitado));
        ASSERT_FALSE(respostas.texts().isEmpty());
        EXPECT_EQ(respostas.texts().first(), QString::fromUtf8(k.mensagem));
        if (p.isEditing()) {
            EXPECT_FALSE(p.post());
        }
        if (QWidget *e = j->grdRecebimentos->cellEditor()) QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (p.isEditing()) p.cancel();
    }
    // an amount the cell may hold, on an instalment not received: the row is
    // refused when it is saved, and stays in edit for the date
    respostas.clear();
    respostas.answerOk();
    j->grdRecebimentos->setFocus();
    j->grdRecebimentos->setCurrentIndex(j->grdRecebimentos->model()->index(0, 5));
    Digitacao::digitarCelula(j->grdRecebimentos, QStringLiteral("100,00"));
    QCoreApplication::processEvents();
    if (p.isEditing()) {
        EXPECT_FALSE(p.post());
        EXPECT_TRUE(p.isEditing());
    }
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("Valor Recebido: O valor só pode ser gravado junto com a data."));
    if (QWidget *e = j->grdRecebimentos->cellEditor()) QTest::keyClick(e, Qt::Key_Escape);
    QCoreApplication::processEvents();
    if (p.isEditing()) p.cancel();
    EXPECT_EQ(valor("SELECT LIST(NR_PARCELA || '/' || NR_PARCELAS || ' ' || COALESCE(VL_RECEBIMENTO, 0), '|') "
                    "FROM ORV_RECEBIMENTOS WHERE TP_LANCAMENTO = 'CNC'").toString(),
              antes);
}
