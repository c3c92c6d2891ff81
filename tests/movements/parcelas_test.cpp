// Geração de parcelas: o botão "Parcelas" das telas de títulos, o lançamento
// que apaga e refaz o lançamento, a numeração dos documentos e as janelas de
// parcelas, sobre um banco novo e as regras do dtmOrvanel.
#include "core/OrvanelTeste.h"
#include "movements/Parcelas.h"
#include "movements/movPagamentosParcelas.h"
#include "movements/movRecebimentosParcelas.h"
#include "ui/Dialogs.h"
#include <QApplication>
#include <QTest>
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include "support/Digitacao.h"
#include "support/Valores.h"

namespace {
const QDateTime AgoraParcelas(QDate(2024, 1, 10), QTime(9, 0, 0));
using T = TipoTitulo;

const QString MinimoParcelas = "A quantidade de parcelas informada deve ser maior ou igual a 2";
const QString ParcelasBaixadas = "Este lançamento possui parcelas BAIXADAS e não pode ser parcelado novamente.";

PedidoParcelas pedido(const char *total, const QDate &primeiro, TipoVencimento vencimento = TipoVencimento::TodoDia,
                      const char *intervalo = "", bool automatica = false)
{
    PedidoParcelas p;
    p.totalParcelas = QString::fromLatin1(total);
    p.primeiroVencimento = primeiro;
    p.vencimento = vencimento;
    p.intervaloDias = QString::fromLatin1(intervalo);
    p.sequenciaAutomatica = automatica;
    return p;
}
}

class ParcelasTest : public OrvanelTeste {
protected:
    ParcelasTest() : OrvanelTeste(AgoraParcelas, 7) {}
    void AntesDoModulo() override { contasPlano({31, 41, 50, 51, 60}); }

    DataSet &titulos(T tipo) { return tipo == T::Pagamento ? m->tblPagamentos : m->tblRecebimentos; }
    static QString tabela(T tipo) { return tipo == T::Pagamento ? "ORV_PAGAMENTOS" : "ORV_RECEBIMENTOS"; }
    static QString chave(T tipo) { return tipo == T::Pagamento ? "ID_PAGAMENTO" : "ID_RECEBIMENTO"; }

    // Um título de 1.000,00 gravado pela tela, com `parcelas` no "Qtd.Parc".
    int novoTitulo(T tipo, const QDate &vencimento, int parcelas = 3, const std::function<void(DataSet &)> &preencher = {})
    {
        DataSet &t = titulos(tipo);
        if (!t.isActive()) {
            EXPECT_TRUE(t.open());
        }
        EXPECT_TRUE(t.append());
        t["TX_DESCRICAO"].setAsString("Aluguel");
        t["DT_EMISSAO"].setAsDate(QDate(2024, 1, 5));
        t["DT_VENCIMENTO"].setAsDate(vencimento);
        t["VL_DOCUMENTO"].setAsCurrency(reais("1.000,00"));
        t["NR_PARCELAS"].setAsInteger(parcelas);
        t[tipo == T::Pagamento ? "ID_CONTA_CREDITO" : "ID_CONTA_DEBITO"].setAsInteger(31);
        if (preencher) preencher(t);
        EXPECT_TRUE(t.post());
        return t[chave(tipo)].asInteger();
    }

    // As parcelas de uma tabela: "parcela;vencimento;documento;total" em ordem.
    QString parcelas(T tipo)
    {
        return scalar("SELECT LIST(L, ' | ') FROM (SELECT NR_PARCELA || ';' || CAST(DT_VENCIMENTO AS DATE) || ';' || "
                      "COALESCE(CD_CREDITO, '') || ';' || COALESCE(NR_PARCELAS, '') AS L FROM "
                      + tabela(tipo) + " ORDER BY NR_PARCELA, " + chave(tipo) + ")")
            .toString();
    }
    // Tudo o que identifica as linhas de uma tabela, para ver que nada mudou.
    QString retrato(T tipo)
    {
        return scalar("SELECT LIST(L, ' | ') FROM (SELECT " + chave(tipo) + " || ';' || COALESCE(ID_LANCAMENTO, '') || "
                      "';' || COALESCE(NR_PARCELA, '') || ';' || COALESCE(CAST(DT_VENCIMENTO AS DATE), '') || ';' || "
                      "COALESCE(CD_CREDITO, '') || ';' || COALESCE(TP_SITUACAO, '') AS L FROM " + tabela(tipo)
                      + " ORDER BY " + chave(tipo) + ")")
            .toString();
    }
    // "Parcelas" e depois o lançamento, com as caixas respondidas por OK.
    bool gerar(T tipo, const PedidoParcelas &p)
    {
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        if (!PrepararParcelas(*m, tipo)) return false;
        const bool ok = LancarParcelas(*m, tipo, p);
        EXPECT_EQ(r.count(), 0) << r.texts().join(" / ").toStdString();
        return ok;
    }
};

// 1.000,00 em 3 parcelas a partir de 31/01/2024, todo dia: o dia que o mês não
// tem vira o último dia dele; o título feito à mão ganha seu lançamento.
TEST_F(ParcelasTest, PayableMonthlyInstalmentsKeepTheDayOrTheMonthEnd)
{
    const int id = novoTitulo(T::Pagamento, QDate(2024, 1, 31), 3, [](DataSet &t) {
        t["ID_CONTA_DESPESA"].setAsInteger(41);
        t["VL_BOLETO_MULTA"].setAsCurrency(reais("20,00"));
        t["TX_REFERENCIA"].setAsString("REF-1");
    });
    EXPECT_TRUE(scalar("SELECT ID_LANCAMENTO FROM ORV_PAGAMENTOS").isNull());

    RecordingResponder r(nullptr, false);
    ScopedDialogResponder escopo(r);
    ASSERT_TRUE(PrepararParcelas(*m, T::Pagamento));
    // o lançamento carimbado com a própria chave e listado
    EXPECT_EQ(scalar("SELECT ID_LANCAMENTO FROM ORV_PAGAMENTOS").toInt(), id);
    EXPECT_EQ(scalar("SELECT TP_LANCAMENTO FROM ORV_PAGAMENTOS").toString(), "ORV");
    EXPECT_EQ(scalar("SELECT NR_PARCELA FROM ORV_PAGAMENTOS").toInt(), 1);
    EXPECT_EQ(m->tblPagamentos.recordCount(), 1);

    ASSERT_TRUE(LancarParcelas(*m, T::Pagamento, pedido("3", QDate(2024, 1, 31))));
    EXPECT_EQ(r.count(), 0);
    EXPECT_EQ(parcelas(T::Pagamento), "1;2024-01-31;00001;3 | 2;2024-02-29;00001;3 | 3;2024-03-31;00001;3");
    // cada parcela é um título inteiro, com chave nova e o valor todo
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO <= ?", {id}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE VL_DOCUMENTO = 1000 AND ID_LANCAMENTO = ? AND "
                     "TP_LANCAMENTO = 'ORV' AND TP_SITUACAO = 'A' AND ID_CONTA_CREDITO = 31 AND ID_CONTA_DESPESA = 41 "
                     "AND VL_BOLETO_MULTA = 20 AND TX_REFERENCIA = 'REF-1' AND TX_DESCRICAO = 'Aluguel' "
                     "AND ID_USUARIO = 7 AND DT_PAGAMENTO IS NULL",
                     {id})
                  .toInt(),
              3);
    // a tela lista o novo lançamento, parada na primeira parcela
    EXPECT_EQ(m->tblPagamentos.recordCount(), 3);
    EXPECT_EQ(m->tblPagamentos["NR_PARCELA"].asInteger(), 1);
    // a tela que troca o SQL depois lê o que pedir
    m->tblPagamentos.close();
    m->tblPagamentos.setSql("SELECT * FROM ORV_PAGAMENTOS WHERE NR_PARCELA > 1");
    ASSERT_TRUE(m->tblPagamentos.open());
    EXPECT_EQ(m->tblPagamentos.recordCount(), 2);
}

TEST_F(ParcelasTest, PayableDocumentNumbersInSequenceOrRepeated)
{
    const struct {
        const char *documento;
        bool automatica;
        const char *esperado;
    } casos[] = {
        {"00017", true, "00017,00018,00019"},
        {"00017", false, "00017,00017,00017"},
        {"", true, "00001,00002,00003"},
        {"", false, "00001,00001,00001"},
        {"NF12", true, "00000,00001,00002"}, // o texto não é número: conta zero
        {"NF12", false, "NF12,NF12,NF12"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.documento) + (k.automatica ? " Automática" : " Nenhuma"));
        novoTitulo(T::Pagamento, QDate(2024, 2, 10), 3, [&](DataSet &t) { t["CD_CREDITO"].setAsString(k.documento); });
        ASSERT_TRUE(gerar(T::Pagamento, pedido("3", QDate(2024, 2, 10), TipoVencimento::TodoDia, "", k.automatica)));
        EXPECT_EQ(scalar("SELECT LIST(CD_CREDITO) FROM (SELECT CD_CREDITO FROM ORV_PAGAMENTOS ORDER BY NR_PARCELA)")
                      .toString(),
                  k.esperado);
        exec("DELETE FROM ORV_PAGAMENTOS");
        m->tblPagamentos.close();
    }
}

TEST_F(ParcelasTest, ReceivableDueDatesEveryFifteenDaysOrOnOneDate)
{
    novoTitulo(T::Recebimento, QDate(2024, 3, 1), 4);
    ASSERT_TRUE(gerar(T::Recebimento, pedido("4", QDate(2024, 3, 1), TipoVencimento::ACada, "15")));
    EXPECT_EQ(parcelas(T::Recebimento),
              "1;2024-03-01;;4 | 2;2024-03-16;;4 | 3;2024-03-31;;4 | 4;2024-04-15;;4");

    // o mesmo lançamento de novo, todas no mesmo vencimento
    ASSERT_TRUE(LancarParcelas(*m, T::Recebimento, pedido("3", QDate(2024, 3, 5), TipoVencimento::MesmoVencimento)));
    EXPECT_EQ(parcelas(T::Recebimento), "1;2024-03-05;;3 | 2;2024-03-05;;3 | 3;2024-03-05;;3");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ID_LANCAMENTO) FROM ORV_RECEBIMENTOS").toInt(), 1);
}

// Refeito a partir da parcela 3 de 5: pagamentos vencem no primeiro vencimento
// e depois; recebimentos contam os meses desde a parcela 1.
TEST_F(ParcelasTest, RebuildFromTheThirdOfFive)
{
    for (T tipo : {T::Pagamento, T::Recebimento}) {
        SCOPED_TRACE(tipo == T::Pagamento ? "pagamentos" : "recebimentos");
        novoTitulo(tipo, QDate(2024, 1, 10), 5);
        ASSERT_TRUE(gerar(tipo, pedido("5", QDate(2024, 1, 10))));
        DataSet &t = titulos(tipo);
        ASSERT_TRUE(t.locate("NR_PARCELA", 3));
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        ASSERT_TRUE(LancarParcelas(*m, tipo, pedido("5", QDate(2024, 6, 10))));
        EXPECT_EQ(parcelas(tipo), tipo == T::Pagamento
                                      ? "3;2024-06-10;00001;5 | 4;2024-07-10;00001;5 | 5;2024-08-10;00001;5"
                                      : "3;2024-08-10;;5 | 4;2024-09-10;;5 | 5;2024-10-10;;5");
        EXPECT_EQ(t["NR_PARCELA"].asInteger(), 3);
    }
}

// Recebimentos numerados pelo contador da conta: a conta bancária da mesma
// forma de recebimento dá o número e a tarifa; a de caixa, só o número.
TEST_F(ParcelasTest, ReceivableDocumentsFromTheAccountCounter)
{
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, ID_PLANOCONTA, ID_FORMARECEBIMENTO, TP_DOCUMENTO, "
         "CD_DOCUMENTO, VL_COBRANCA) VALUES (1, 50, 3, 'A', '00041', 2.35)");
    exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, ID_PLANOCONTA, ID_FORMARECEBIMENTO, TP_DOCUMENTO, "
         "CD_DOCUMENTO, VL_COBRANCA) VALUES (2, 51, 3, 'M', '00100', 1)");
    exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, ID_PLANOCONTA, TP_DOCUMENTO, CD_DOCUMENTO) "
         "VALUES (1, 60, 'A', 'X')");
    const struct {
        int conta, forma;
        const char *documentos, *tarifa, *contador;
    } casos[] = {
        {50, 3, "00042,00043,00044", "2,35", "00044"},
        {50, 4, ",,", "0", "00044"},              // outra forma: a conta não numera
        {51, 3, ",,", "0", "00100"},              // numeração manual
        {60, 3, "00001,00002,00003", "0", "00003"}, // caixa: texto que não é número conta zero
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.conta * 10 + k.forma);
        novoTitulo(T::Recebimento, QDate(2024, 2, 1), 3, [&](DataSet &t) {
            t["ID_CONTA_CREDITO"].setAsInteger(k.conta);
            t["ID_FORMA_CREDITO"].setAsInteger(k.forma);
        });
        ASSERT_TRUE(gerar(T::Recebimento, pedido("3", QDate(2024, 2, 1))));
        EXPECT_EQ(scalar("SELECT LIST(COALESCE(CD_CREDITO, '')) FROM (SELECT CD_CREDITO FROM ORV_RECEBIMENTOS "
                         "ORDER BY NR_PARCELA)")
                      .toString(),
                  k.documentos);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE COALESCE(VL_BOLETO_TAXA, 0) = ?",
                         {reais(k.tarifa).toDouble()})
                      .toInt(),
                  3);
        const char *contador = k.conta == 60 ? "SELECT CD_DOCUMENTO FROM ORV_CONTASCAIXA WHERE ID_PLANOCONTA = ?"
                                             : "SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_PLANOCONTA = ?";
        EXPECT_EQ(scalar(contador, {k.conta}).toString(), k.contador);
        exec("DELETE FROM ORV_RECEBIMENTOS");
        m->tblRecebimentos.close();
    }
    EXPECT_EQ(scalar("SELECT ID_USUARIO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toInt(), 7);
}

// "Parcelas" recusado: a mensagem, o campo a focar e o título como estava.
TEST_F(ParcelasTest, PrepareRefusalsLeaveTheTitleUntouched)
{
    const struct {
        T tipo;
        int parcelas;
        const char *documento;
        bool semVencimento;
        DialogKind caixa;
        QString texto, foco;
    } casos[] = {
        {T::Pagamento, 1, "1.000,00", false, DialogKind::Information, MinimoParcelas, "NR_PARCELAS"},
        {T::Pagamento, 3, "0", false, DialogKind::Error, "Não é possível gerar parcelas de um PAGAMENTO SEM VALOR.", ""},
        {T::Pagamento, 3, "-5,00", false, DialogKind::Error, "Não é possível gerar parcelas de um PAGAMENTO NEGATIVO.", ""},
        {T::Pagamento, 3, "1.000,00", true, DialogKind::Error,
         "Não é possível gerar parcelas de um PAGAMENTO SEM DATA DE VENCIMENTO.", ""},
        // a count of 0 is no count a title can hold: one is the least below two
        {T::Recebimento, 1, "1.000,00", false, DialogKind::Information, MinimoParcelas, "NR_PARCELAS"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.texto.toStdString());
        novoTitulo(k.tipo, QDate(2024, 2, 1), k.parcelas, [&](DataSet &t) {
            t["VL_DOCUMENTO"].setAsCurrency(reais(k.documento));
            if (k.semVencimento) t["DT_VENCIMENTO"].clear();
        });
        const QString antes = retrato(k.tipo);
        const QString sqlAntes = titulos(k.tipo).sql();
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        QString foco = "x";
        EXPECT_FALSE(PrepararParcelas(*m, k.tipo, &foco));
        ASSERT_EQ(r.count(), 1);
        EXPECT_EQ(r.last().kind, k.caixa);
        EXPECT_EQ(r.last().text, k.texto);
        EXPECT_EQ(foco, k.foco);
        EXPECT_EQ(retrato(k.tipo), antes);
        EXPECT_EQ(titulos(k.tipo).sql(), sqlAntes);
    }
}

// Tudo é lido e conferido antes de apagar: uma recusa deixa o lançamento como
// estava.
TEST_F(ParcelasTest, RebuildRefusalsLeaveTheLaunchUnchanged)
{
    novoTitulo(T::Pagamento, QDate(2024, 1, 31), 5);
    ASSERT_TRUE(gerar(T::Pagamento, pedido("5", QDate(2024, 1, 31))));
    DataSet &t = m->tblPagamentos;
    ASSERT_TRUE(t.locate("NR_PARCELA", 4));
    const QString antes = retrato(T::Pagamento);
    const QDate primeiro(2024, 1, 31);
    const struct {
        PedidoParcelas pedido;
        DialogKind caixa;
        QString texto;
    } casos[] = {
        {pedido("abc", primeiro), DialogKind::Error, "'abc' não é um valor inteiro válido."},
        {pedido("", primeiro), DialogKind::Error, "'' não é um valor inteiro válido."},
        {pedido("1", primeiro), DialogKind::Information, MinimoParcelas},
        {pedido("3", primeiro), DialogKind::Error, "O total de parcelas não pode ser menor que o número desta parcela (4)."},
        {pedido("6", QDate()), DialogKind::Error, "Informe o PRIMEIRO VENCIMENTO."},
        {pedido("6", primeiro, TipoVencimento::ACada, "15x"), DialogKind::Error, "'15x' não é um valor inteiro válido."},
        {pedido("6", primeiro, TipoVencimento::ACada, "0"), DialogKind::Error,
         "O intervalo entre os vencimentos deve ser maior que zero."},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.texto.toStdString());
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        EXPECT_FALSE(LancarParcelas(*m, T::Pagamento, k.pedido));
        ASSERT_EQ(r.count(), 1);
        EXPECT_EQ(r.last().kind, k.caixa);
        EXPECT_EQ(r.last().text, k.texto);
        EXPECT_EQ(retrato(T::Pagamento), antes);
        EXPECT_EQ(t["NR_PARCELA"].asInteger(), 4);
    }
}

// Um lançamento com parcela baixada não é parcelado de novo.
TEST_F(ParcelasTest, LaunchWithASettledInstalmentIsRefused)
{
    for (T tipo : {T::Pagamento, T::Recebimento}) {
        SCOPED_TRACE(tipo == T::Pagamento ? "pagamentos" : "recebimentos");
        novoTitulo(tipo, QDate(2024, 1, 31), 3);
        ASSERT_TRUE(gerar(tipo, pedido("3", QDate(2024, 1, 31))));
        exec("UPDATE " + tabela(tipo) + " SET TP_SITUACAO = 'B' WHERE NR_PARCELA = 3");
        DataSet &t = titulos(tipo);
        ASSERT_TRUE(t.locate("NR_PARCELA", 1));
        const QString antes = retrato(tipo);
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        EXPECT_FALSE(LancarParcelas(*m, tipo, pedido("4", QDate(2024, 1, 31))));
        ASSERT_EQ(r.count(), 1);
        EXPECT_EQ(r.last().kind, DialogKind::Error);
        EXPECT_EQ(r.last().text, ParcelasBaixadas);
        EXPECT_EQ(retrato(tipo), antes);
    }
}

// An instalment another user settles after the screen read the launch: the
// rebuild, which checks again inside its transaction, keeps it settled and
// changes nothing of the launch.
TEST_F(ParcelasTest, AnInstalmentSettledMeanwhileIsKept)
{
    const int id = novoTitulo(T::Pagamento, QDate(2024, 1, 31), 3);
    ASSERT_TRUE(gerar(T::Pagamento, pedido("3", QDate(2024, 1, 31))));
    const int segunda = scalar("SELECT ID_PAGAMENTO FROM ORV_PAGAMENTOS WHERE NR_PARCELA = 2").toInt();
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, VL_PAGAMENTO) "
         "SELECT ID_PAGAMENTO + 500, ID_PAGAMENTO, 1000 FROM ORV_PAGAMENTOS");
    DataSet &t = titulos(T::Pagamento);
    ASSERT_TRUE(t.locate("NR_PARCELA", 1));
    const QString antes = retrato(T::Pagamento);
    // another user settles the second instalment after the screen read the launch
    {
        auto outro = db.openAnother();
        ASSERT_TRUE(outro && outro->isOpen());
        ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'B', VL_PAGAMENTO = 1000, "
                                "DT_PAGAMENTO = '2024-02-01' WHERE ID_PAGAMENTO = ?",
                                {segunda}));
    }
    RecordingResponder r(nullptr, false);
    ScopedDialogResponder escopo(r);
    EXPECT_FALSE(LancarParcelas(*m, T::Pagamento, pedido("4", QDate(2024, 1, 31))));
    EXPECT_GE(r.count(), 1);
    EXPECT_EQ(scalar("SELECT TP_SITUACAO || ';' || CAST(VL_PAGAMENTO AS INTEGER) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?",
                     {segunda})
                  .toString(),
              "B;1000");
    EXPECT_EQ(retrato(T::Pagamento), QString(antes).replace(QString::number(segunda) + ";" + QString::number(id) + ";2;2024-02-29;00001;A",
                                                            QString::number(segunda) + ";" + QString::number(id) + ";2;2024-02-29;00001;B"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS").toInt(), 3);
}

// A launch of 3 shown on the screen; another user then changes it and this
// user asks for 4.  Each old instalment is deleted only while it still holds,
// read and locked inside the rebuild's transaction, what the screen read: one
// corrected, deleted or added since is named and nothing changes (the other
// user's 1.200,00 stays).  A receivable instalment the bank knows (sent in a
// remittance) is never deleted nor made again: the rebuild is refused naming
// it, by the same check as the contracts' re-run.
TEST_F(ParcelasTest, ARebuildDeletesOnlyWhatTheScreenRead)
{
    exec("INSERT INTO ORV_REMESSAS (ID_REMESSA, TX_ARQUIVO) VALUES (9, 'CB100501.REM')");
    const struct {
        const char *caso;
        T tipo;
        const char *sql;  // the other user's change; %1: the table, %2: the launch
        QString mensagem;
    } casos[] = {
        {"payable corrected", T::Pagamento,
         "UPDATE %1 SET VL_DOCUMENTO = 1200, DT_ATUALIZACAO = '2024-01-10 09:30:00' WHERE NR_PARCELA = 1",
         "As parcelas não foram lançadas: a parcela 1 (documento 00001) foi alterada por outro usuário. Nada foi alterado."},
        {"receivable corrected", T::Recebimento, "UPDATE %1 SET VL_DOCUMENTO = 1200 WHERE NR_PARCELA = 1",
         "As parcelas não foram lançadas: a parcela 1 foi alterada por outro usuário. Nada foi alterado."},
        {"payable deleted", T::Pagamento, "DELETE FROM %1 WHERE NR_PARCELA = 3",
         "As parcelas não foram lançadas: a parcela 3 (documento 00001) foi alterada por outro usuário. Nada foi alterado."},
        {"receivable added", T::Recebimento,
         "INSERT INTO %1 (ID_RECEBIMENTO, ID_LANCAMENTO, TP_LANCAMENTO, NR_PARCELA, NR_PARCELAS, VL_DOCUMENTO, TP_SITUACAO, "
         "TP_RECEBIMENTO) VALUES (9000, %2, 'ORV', 4, 4, 1000, 'A', 'R')",
         "As parcelas não foram lançadas: a parcela 4 foi alterada por outro usuário. Nada foi alterado."},
        {"receivable in a remittance", T::Recebimento,
         "UPDATE %1 SET ID_REMESSA = 9, CD_CREDITO = '00043' WHERE NR_PARCELA = 2",
         "Este lançamento não pode ser parcelado novamente: a parcela 2 (00043) já foi enviada ao banco."},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        exec("DELETE FROM " + tabela(k.tipo));
        novoTitulo(k.tipo, QDate(2024, 1, 31), 3);
        ASSERT_TRUE(gerar(k.tipo, pedido("3", QDate(2024, 1, 31))));
        DataSet &t = titulos(k.tipo);
        ASSERT_EQ(t.recordCount(), 3);   // what the screen read
        const QString lancamento = scalar("SELECT MIN(ID_LANCAMENTO) FROM " + tabela(k.tipo)).toString();
        {
            auto outro = db.openAnother();
            ASSERT_TRUE(outro && outro->isOpen());
            ASSERT_TRUE(outro->exec(QString::fromLatin1(k.sql).arg(tabela(k.tipo), lancamento)));
        }
        const QString antes = retrato(k.tipo);
        const QVariant soma = scalar("SELECT SUM(VL_DOCUMENTO) FROM " + tabela(k.tipo));
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        EXPECT_FALSE(LancarParcelas(*m, k.tipo, pedido("4", QDate(2024, 1, 31))));
        ASSERT_FALSE(r.texts().isEmpty());
        EXPECT_EQ(r.texts().last(), k.mensagem);
        EXPECT_EQ(retrato(k.tipo), antes);
        EXPECT_EQ(scalar("SELECT SUM(VL_DOCUMENTO) FROM " + tabela(k.tipo)), soma);
        EXPECT_FALSE(c->inTransaction());
        EXPECT_FALSE(t.isEditing());
    }
}

// Um pagamento com rateio de custo: cada parcela nova recebe o mesmo rateio,
// nas mesmas proporções, somando o valor da parcela; nenhuma linha de rateio
// fica sem seu pagamento.
TEST_F(ParcelasTest, TheCostSplitFollowsEachNewInstalment)
{
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (5, 'ADM', 'ADM', 'A')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (6, 'VND', 'VENDAS', 'A')");
    const int id = novoTitulo(T::Pagamento, QDate(2024, 1, 31), 3);
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, VL_PAGAMENTO) VALUES (901, ?, 5, 333.33)",
         {id});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, VL_PAGAMENTO) VALUES (902, ?, 6, 666.67)",
         {id});
    ASSERT_TRUE(gerar(T::Pagamento, pedido("3", QDate(2024, 1, 31))));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS C WHERE NOT EXISTS "
                     "(SELECT 1 FROM ORV_PAGAMENTOS P WHERE P.ID_PAGAMENTO = C.ID_PAGAMENTO)")
                  .toInt(),
              0);
    EXPECT_EQ(scalar("SELECT LIST(L, ' | ') FROM (SELECT P.NR_PARCELA || ':' || C.ID_CENTROCUSTO || '=' || "
                     "CAST(C.VL_PAGAMENTO AS DECIMAL(18,2)) AS L FROM ORV_PAGAMENTOS_CUSTOS C JOIN ORV_PAGAMENTOS P "
                     "ON P.ID_PAGAMENTO = C.ID_PAGAMENTO ORDER BY P.NR_PARCELA, C.ID_CENTROCUSTO)")
                  .toString(),
              "1:5=333.33 | 1:6=666.67 | 2:5=333.33 | 2:6=666.67 | 3:5=333.33 | 3:6=666.67");
}

// Um pagamento com um cheque de cliente vinculado não é parcelado de novo: a
// mensagem diz o cheque e nada muda.
TEST_F(ParcelasTest, APayablePaidWithAClientsChequeIsNotRebuilt)
{
    const int id = novoTitulo(T::Pagamento, QDate(2024, 1, 31), 3);
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, VL_DOCUMENTO, "
         "DT_VENCIMENTO, TX_CHEQUE, TX_EMITENTE, ID_PAGAMENTO) VALUES (900, 'R', 'B', 31, 1000, '2024-02-10', '000123', "
         "'JOSE DA SILVA', ?)",
         {id});
    ASSERT_TRUE(PrepararParcelas(*m, T::Pagamento));
    const QString antes = retrato(T::Pagamento);
    RecordingResponder r(nullptr, false);
    ScopedDialogResponder escopo(r);
    EXPECT_FALSE(LancarParcelas(*m, T::Pagamento, pedido("3", QDate(2024, 1, 31))));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.last().text, "Este lançamento está pago com o cheque 000123 de JOSE DA SILVA e não pode ser parcelado novamente.");
    EXPECT_EQ(retrato(T::Pagamento), antes);
    EXPECT_EQ(scalar("SELECT ID_PAGAMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 900").toInt(), id);
}

// Os pagamentos de taxa de cartão das parcelas antigas de um recebimento vão
// com elas: nenhum fica devido por um recebimento que não existe mais.
TEST_F(ParcelasTest, TheOldInstalmentsCardFeesGoWithThem)
{
    const int id = novoTitulo(T::Recebimento, QDate(2024, 1, 31), 3);
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, VL_DOCUMENTO, "
         "DT_VENCIMENTO, ID_RECEBIMENTO) VALUES (800, 'R', 'A', 31, 24, '2024-01-31', ?)",
         {id});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, VL_DOCUMENTO, "
         "DT_VENCIMENTO) VALUES (801, 'R', 'A', 31, 50, '2024-01-31')");
    ASSERT_TRUE(gerar(T::Recebimento, pedido("3", QDate(2024, 1, 31))));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 800").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 801").toInt(), 1);
}

// A taxa de cartão de uma parcela antiga já paga (por outro usuário, depois
// que o lançamento foi listado) guarda dinheiro: o lançamento não é refeito,
// a mensagem diz o pagamento e nada muda, nem as taxas em aberto.  Paga com
// cheque, o mesmo; reaberta, o lançamento é refeito e as taxas vão com ele.
TEST_F(ParcelasTest, ASettledCardFeeStopsTheRebuild)
{
    const int id = novoTitulo(T::Recebimento, QDate(2024, 1, 31), 3);
    ASSERT_TRUE(gerar(T::Recebimento, pedido("3", QDate(2024, 1, 31))));
    const int primeira = scalar("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE NR_PARCELA = 1").toInt();
    const int segunda = scalar("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE NR_PARCELA = 2").toInt();
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, VL_DOCUMENTO, "
         "DT_VENCIMENTO, ID_RECEBIMENTO, TX_DESCRICAO) VALUES (800, 'R', 'A', 31, 24, '2024-01-31', ?, 'TAXA 1')",
         {primeira});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, VL_DOCUMENTO, "
         "DT_VENCIMENTO, ID_RECEBIMENTO, TX_DESCRICAO) VALUES (801, 'R', 'A', 31, 24, '2024-02-29', ?, 'TAXA 2')",
         {segunda});
    DataSet &t = titulos(T::Recebimento);
    ASSERT_TRUE(t.locate("NR_PARCELA", 1));
    const QString taxas = "SELECT LIST(ID_PAGAMENTO || ';' || TP_SITUACAO || ';' || COALESCE(ID_CHEQUE, '')) FROM "
                          "(SELECT * FROM ORV_PAGAMENTOS ORDER BY ID_PAGAMENTO)";
    const struct {
        const char *caso, *outro;
    } casos[] = {
        {"paga", "UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'B', VL_PAGAMENTO = 24, DT_PAGAMENTO = '2024-02-01' "
                 "WHERE ID_PAGAMENTO = 801"},
        {"no cheque", "UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'A', VL_PAGAMENTO = NULL, ID_CHEQUE = 3 "
                      "WHERE ID_PAGAMENTO = 801"},
    };
    auto outro = db.openAnother();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        ASSERT_TRUE(outro->exec(QString::fromLatin1(k.outro)));
        const QString antes = retrato(T::Recebimento), taxasAntes = scalar(taxas).toString();
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        EXPECT_FALSE(LancarParcelas(*m, T::Recebimento, pedido("4", QDate(2024, 1, 31))));
        ASSERT_EQ(r.count(), 1);
        EXPECT_EQ(r.last().text, "Este lançamento não pode ser parcelado novamente: o pagamento 801 (TAXA 2), ligado "
                                 "a uma das parcelas, já foi pago.");
        EXPECT_EQ(retrato(T::Recebimento), antes);
        EXPECT_EQ(scalar(taxas).toString(), taxasAntes);
        EXPECT_FALSE(c->inTransaction());
    }

    ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET ID_CHEQUE = NULL WHERE ID_PAGAMENTO = 801"));
    ASSERT_TRUE(t.locate("NR_PARCELA", 1));
    ASSERT_TRUE(gerar(T::Recebimento, pedido("4", QDate(2024, 1, 31))));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_LANCAMENTO = ?", {id}).toInt(), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 0);
}

// O banco recusa uma das parcelas no meio, ou a exclusão de uma parcela
// antiga: tudo é desfeito numa só transação, e a tela volta ao título de onde
// partiu.
TEST_F(ParcelasTest, DatabaseRefusalMidwayRollsTheWholeRebuildBack)
{
    novoTitulo(T::Pagamento, QDate(2024, 1, 31), 3);
    ASSERT_TRUE(gerar(T::Pagamento, pedido("3", QDate(2024, 1, 31))));
    DataSet &t = m->tblPagamentos;
    ASSERT_TRUE(t.locate("NR_PARCELA", 2));
    const int id = t["ID_PAGAMENTO"].asInteger();
    const QString antes = retrato(T::Pagamento);
    exec("CREATE EXCEPTION E_TESTE 'parcela presa'");
    const struct {
        const char *criar, *remover;
        int parcela;  // the instalment the refusal names
    } recusas[] = {
        {"ALTER TABLE ORV_PAGAMENTOS ADD CONSTRAINT CK_TESTE CHECK (NR_PARCELA < 4)",
         "ALTER TABLE ORV_PAGAMENTOS DROP CONSTRAINT CK_TESTE", 4},
        {"CREATE TRIGGER TR_TESTE FOR ORV_PAGAMENTOS BEFORE DELETE AS BEGIN "
         "IF (OLD.NR_PARCELA = 3) THEN EXCEPTION E_TESTE; END",
         "DROP TRIGGER TR_TESTE", 3},
    };
    for (const auto &recusa : recusas) {
        SCOPED_TRACE(recusa.criar);
        exec(recusa.criar);
        c->clearMetadataCache();

        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        EXPECT_FALSE(LancarParcelas(*m, T::Pagamento, pedido("5", QDate(2024, 3, 1))));
        ASSERT_FALSE(r.texts().isEmpty());
        EXPECT_EQ(r.texts().last(), QStringLiteral("As parcelas não foram lançadas: a parcela %1 (documento 00001) foi "
                                                   "recusada pelo banco de dados. Nada foi alterado.")
                                        .arg(recusa.parcela));
        EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
        c->defaultHandler().errors.clear();
        EXPECT_EQ(retrato(T::Pagamento), antes);
        EXPECT_FALSE(t.isEditing());
        EXPECT_EQ(t.recordCount(), 3);
        EXPECT_EQ(t["ID_PAGAMENTO"].asInteger(), id);
        EXPECT_FALSE(c->inTransaction());
        exec(recusa.remover);
    }
}

// As janelas: ao abrir tomam o total e o primeiro vencimento do título;
// entrar no intervalo escolhe "A cada"; o botão lança as parcelas.
TEST_F(ParcelasTest, WindowsFillFromTheTitleAndLaunch)
{
    novoTitulo(T::Pagamento, QDate(2024, 1, 31), 3, [](DataSet &t) { t["CD_CREDITO"].setAsString("00017"); });
    RecordingResponder r(nullptr, false);
    ScopedDialogResponder escopo(r);
    ASSERT_TRUE(PrepararParcelas(*m, T::Pagamento));
    {
        TmovPagamentosParcelas w;
        EXPECT_EQ(w.windowTitle(), "Pagamentos - Parcelas");
        w.show();
        EXPECT_EQ(w.edtTotalParcelas->text(), "3");
        EXPECT_EQ(w.edtPrimeiroVencimento->text(), "31/01/2024");
        EXPECT_EQ(w.edtTodoDia->text(), "31");
        EXPECT_TRUE(w.rbTodoDia->isChecked());
        QFocusEvent entrada(QEvent::FocusIn);
        QApplication::sendEvent(w.edtCadaDia, &entrada);
        EXPECT_TRUE(w.rbCadaDia->isChecked());
        w.edtCadaDia->setText("10");
        w.rbAutomatica->setChecked(true);
        w.edtTotalParcelas->setText("4");
        EXPECT_EQ(w.btnLancar->text(), "&Lançar Parcelas");
        w.btnLancar->click();
        w.close();
    }
    EXPECT_EQ(parcelas(T::Pagamento),
              "1;2024-01-31;00017;4 | 2;2024-02-10;00018;4 | 3;2024-02-20;00019;4 | 4;2024-03-01;00020;4");

    novoTitulo(T::Recebimento, QDate(2024, 2, 29), 2);
    ASSERT_TRUE(PrepararParcelas(*m, T::Recebimento));
    {
        TmovRecebimentosParcelas w;
        EXPECT_EQ(w.windowTitle(), "Recebimentos - Parcelas");
        w.show();
        EXPECT_EQ(w.edtTotalParcelas->text(), "2");
        EXPECT_EQ(w.edtTodoDia->text(), "29");
        w.rbMesmoVencimento->setChecked(true);
        EXPECT_EQ(w.btnConfirmar->text(), "&Lançar");
        w.btnConfirmar->click();
        w.close();
    }
    EXPECT_EQ(parcelas(T::Recebimento), "1;2024-02-29;;2 | 2;2024-02-29;;2");
    EXPECT_EQ(r.count(), 0);
}

// A rebuild reserves the keys of its instalments with one counter statement
// and writes them in one transaction: the counter advances by exactly the
// count, and a refused rebuild leaves that block as a gap, never a key twice.
TEST_F(ParcelasTest, ARebuildReservesItsKeysAtOnceAndARefusedOneLeavesAGap)
{
    for (const T tipo : {T::Pagamento, T::Recebimento}) {
        SCOPED_TRACE(tabela(tipo).toStdString());
        const QString contador = "SELECT ID_CODIGO FROM SIS_CODIGOS WHERE TX_TABELA = '" + tabela(tipo) + "'";
        const QString chaves = "SELECT LIST(" + chave(tipo) + ", ',') FROM (SELECT " + chave(tipo) + " FROM "
                               + tabela(tipo) + " ORDER BY 1)";
        novoTitulo(tipo, QDate(2024, 1, 31), 3);
        ASSERT_TRUE(gerar(tipo, pedido("3", QDate(2024, 1, 31))));
        const int antes = scalar(contador).toInt();

        // a rebuild into five: five new keys in a row, the counter on the last
        ASSERT_TRUE(LancarParcelas(*m, tipo, pedido("5", QDate(2024, 3, 1))));
        EXPECT_EQ(scalar(contador).toInt(), antes + 5);
        EXPECT_EQ(scalar(chaves).toString(),
                  QString("%1,%2,%3,%4,%5").arg(antes + 1).arg(antes + 2).arg(antes + 3).arg(antes + 4).arg(antes + 5));

        // refused at the fourth instalment: nothing changes but the counter
        const QString depois = retrato(tipo);
        exec("ALTER TABLE " + tabela(tipo) + " ADD CONSTRAINT CK_LOTE CHECK (NR_PARCELA < 4)");
        c->clearMetadataCache();
        {
            RecordingResponder r(nullptr, false);
            ScopedDialogResponder escopo(r);
            EXPECT_FALSE(LancarParcelas(*m, tipo, pedido("5", QDate(2024, 3, 1))));
        }
        EXPECT_EQ(c->defaultHandler().errors.size(), 1u);
        c->defaultHandler().errors.clear();
        EXPECT_FALSE(c->inTransaction());
        EXPECT_EQ(retrato(tipo), depois);
        EXPECT_EQ(scalar(contador).toInt(), antes + 10);
        exec("ALTER TABLE " + tabela(tipo) + " DROP CONSTRAINT CK_LOTE");
        c->clearMetadataCache();

        // the next rebuild draws after the gap
        ASSERT_TRUE(LancarParcelas(*m, tipo, pedido("2", QDate(2024, 3, 1))));
        EXPECT_EQ(scalar(chaves).toString(), QString("%1,%2").arg(antes + 11).arg(antes + 12));
    }
}

// An instalment's value typed over in the "Parcelas" grid (900,00 becomes
// 300,00): its fine, daily interest and boleto text are worked again from
// the rates it keeps, so the boleto promises what would be charged.
TEST_F(ParcelasTest, AValueTypedInTheGridWorksTheBoletoAmountsAgain)
{
    const double multa = 2, juros = 0.0333;
    novoTitulo(T::Recebimento, QDate(2024, 2, 29), 3, [&](DataSet &t) {
        t["VL_DOCUMENTO"].setAsCurrency(reais("900,00"));
        t["PR_BOLETO_MULTA"].setAsFloat(multa);
        t["PR_BOLETO_JUROS"].setAsFloat(juros);
        t["PR_BOLETO_DESCONTO_DIA"].setAsFloat(0);
        t["PR_BOLETO_DESCONTO_FIXO"].setAsFloat(0);
        t["VL_BOLETO_MULTA"].setAsCurrency(TdtmOrvanel::ValorBoleto(reais("900,00"), multa));
        t["VL_BOLETO_JUROS"].setAsCurrency(TdtmOrvanel::ValorBoleto(reais("900,00"), juros));
        t["TL_MENSAGENS"].setAsString("ALUGUEL\r" + TdtmOrvanel::InstrucoesBoleto("1", QDate(2024, 2, 29), reais("900,00"),
                                                                                  juros, multa, 0, 0));
    });
    ASSERT_TRUE(gerar(T::Recebimento, pedido("3", QDate(2024, 2, 29))));
    EXPECT_EQ(scalar("SELECT LIST(CAST(VL_BOLETO_MULTA AS NUMERIC(18, 4)) || ' ' || CAST(VL_BOLETO_JUROS AS NUMERIC(18, 4)), "
                     "' | ') FROM ORV_RECEBIMENTOS").toString(),
              "18.0000 0.3000 | 18.0000 0.3000 | 18.0000 0.3000");

    RecordingResponder r(nullptr, false);
    ScopedDialogResponder escopo(r);
    TmovRecebimentosParcelas w;
    w.show();
    QApplication::setActiveWindow(&w);
    DataSet &t = m->tblRecebimentos;
    ASSERT_TRUE(t.locate("NR_PARCELA", 1));
    const int linha = t.recNo();
    w.grdParcelas->setFocus();
    w.grdParcelas->setCurrentIndex(w.grdParcelas->model()->index(linha, 1));  // "Valor"
    QTest::keyClick(w.grdParcelas, Qt::Key_F2);
    QWidget *editor = w.grdParcelas->cellEditor();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "300,00");
    QTest::keyClick(editor, Qt::Key_Return);
    // the cell editor hands its text over on the event loop's next turn, as the next click would give it
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grdParcelas->cellEditor(), nullptr);
    w.navParcelas->click(NavButton::Post);
    EXPECT_EQ(r.count(), 0) << r.texts().join(" / ").toStdString();
    EXPECT_EQ(scalar("SELECT CAST(VL_DOCUMENTO AS NUMERIC(18, 4)) || ' ' || CAST(VL_BOLETO_MULTA AS NUMERIC(18, 4)) || ' ' "
                     "|| CAST(VL_BOLETO_JUROS AS NUMERIC(18, 4)) FROM ORV_RECEBIMENTOS WHERE NR_PARCELA = 1").toString(),
              "300.0000 6.0000 0.1000");
    const QString texto = scalar("SELECT TL_MENSAGENS FROM ORV_RECEBIMENTOS WHERE NR_PARCELA = 1").toString();
    EXPECT_EQ(texto, "ALUGUEL\r" + TdtmOrvanel::InstrucoesBoleto("1", QDate(2024, 2, 29), reais("300,00"), juros, multa, 0, 0));
    EXPECT_TRUE(texto.contains("APÓS VENCIMENTO COBRAR MULTA DE 6,00\r")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("APÓS VENCIMENTO COBRAR 0,10 POR DIA DE ATRASO\r")) << texto.toStdString();
    // the other instalments keep theirs
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE VL_BOLETO_MULTA = 18").toInt(), 2);
}

// The instalment grid reads what is typed as the boxes read it: "R$" and
// blanks set aside; more than two places, an impossible date or a year of
// two digits are refused naming the column, the editor keeps the text and
// the instalment is not saved without it.
TEST_F(ParcelasTest, TheInstalmentGridReadsTypedValuesAsTheBoxesDo)
{
    novoTitulo(T::Recebimento, QDate(2024, 2, 29), 3, [&](DataSet &t) { t["VL_DOCUMENTO"].setAsCurrency(reais("900,00")); });
    ASSERT_TRUE(gerar(T::Recebimento, pedido("3", QDate(2024, 2, 29))));
    RecordingResponder r(nullptr, false);
    ScopedDialogResponder escopo(r);
    TmovRecebimentosParcelas w;
    w.show();
    QApplication::setActiveWindow(&w);
    DataSet &t = m->tblRecebimentos;
    ASSERT_TRUE(t.locate("NR_PARCELA", 1));
    const int linha = t.recNo();
    DBGrid *g = w.grdParcelas;
    g->setFocus();
    const struct {
        int coluna;
        const char *digitado, *mensagem;
    } casos[] = {
        {1, "300,555", "Valor Documento: O valor tem mais de duas casas decimais."},
        {1, "300,00 R$ x", "Valor Documento: '300,00 R$ x' não é um valor válido."},
        {0, "31/02/2026", "Vencimento: '31/02/2026' não é uma data válida."},
        {0, "1/3/26", "Vencimento: '1/3/26' não é uma data válida."},
        {1, "R$ 300,00", nullptr},
        {0, "1/3/2026", nullptr},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        g->setCurrentIndex(g->model()->index(linha, k.coluna));
        r.clear();
        Digitacao::digitarCelula(g, QString::fromUtf8(k.digitado));
        if (!k.mensagem) {
            EXPECT_EQ(r.count(), 0) << r.texts().join(" / ").toStdString();
            continue;
        }
        EXPECT_EQ(r.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        auto *aberto = qobject_cast<QLineEdit *>(g->cellEditor());
        ASSERT_TRUE(aberto) << "the editor stays open";
        EXPECT_EQ(aberto->text(), QString::fromUtf8(k.digitado));
        // nothing of it reached the instalment
        EXPECT_EQ(scalar("SELECT CAST(VL_DOCUMENTO AS NUMERIC(18, 2)) || ' ' || CAST(DT_VENCIMENTO AS DATE) FROM ORV_RECEBIMENTOS "
                         "WHERE NR_PARCELA = 1").toString(),
                  "900.00 2024-02-29");
        ASSERT_TRUE(g->cellEditor());
        QTest::keyClick(g->cellEditor(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    r.clear();
    w.navParcelas->click(NavButton::Post);
    EXPECT_EQ(r.count(), 0) << r.texts().join(" / ").toStdString();
    EXPECT_EQ(scalar("SELECT CAST(VL_DOCUMENTO AS NUMERIC(18, 2)) || ' ' || CAST(DT_VENCIMENTO AS DATE) FROM ORV_RECEBIMENTOS "
                     "WHERE NR_PARCELA = 1").toString(),
              "300.00 2026-03-01");
}

// What the instalment grid's count and number columns may hold, typed as
// staff type into its cells (F2, the text, Enter) in "Recebimentos -
// Parcelas" and "Pagamentos - Parcelas": a count of 0, an instalment number
// below one or a fraction is refused naming the column as the grid shows it,
// the editor keeps the text, and the instalments keep in the database what
// they held; a later "Gravar" writes nothing of it.
TEST_F(ParcelasTest, TheInstalmentGridRefusesACountOrNumberBelowOne)
{
    const struct {
        int coluna;
        const char *digitado, *mensagem;
    } casos[] = {
        {4, "0", "Tot.Parc.: O valor deve ser no mínimo 1."},
        {4, "-3", "Tot.Parc.: O valor deve ser no mínimo 1."},
        {4, "1,5", "Tot.Parc.: O valor deve ser um número inteiro."},
        {3, "-5", "Num.Parc.: O valor deve ser no mínimo 1."},
        {3, "0", "Num.Parc.: O valor deve ser no mínimo 1."},
    };
    for (const T tipo : {T::Recebimento, T::Pagamento}) {
        SCOPED_TRACE(tabela(tipo).toStdString());
        novoTitulo(tipo, QDate(2024, 2, 29), 3);
        ASSERT_TRUE(gerar(tipo, pedido("3", QDate(2024, 2, 29))));
        const QString antes = parcelas(tipo);
        ASSERT_TRUE(antes.startsWith("1;2024-02-29;") && antes.count(" | ") == 2) << antes.toStdString();
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        std::unique_ptr<JanelaParcelas> w;
        if (tipo == T::Recebimento) w = std::make_unique<TmovRecebimentosParcelas>();
        else w = std::make_unique<TmovPagamentosParcelas>();
        w->show();
        QApplication::setActiveWindow(w.get());
        DataSet &t = titulos(tipo);
        ASSERT_TRUE(t.locate("NR_PARCELA", 1));
        const int linha = t.recNo();
        DBGrid *g = w->grdParcelas;
        ASSERT_EQ(g->model()->headerData(3, Qt::Horizontal).toString(), "Num.Parc.");
        ASSERT_EQ(g->model()->headerData(4, Qt::Horizontal).toString(), "Tot.Parc.");
        g->setFocus();
        for (const auto &k : casos) {
            SCOPED_TRACE(k.digitado);
            g->setCurrentIndex(g->model()->index(linha, k.coluna));
            r.clear();
            Digitacao::digitarCelula(g, QString::fromUtf8(k.digitado));
            EXPECT_EQ(r.texts(), QStringList{QString::fromUtf8(k.mensagem)});
            auto *aberto = qobject_cast<QLineEdit *>(g->cellEditor());
            ASSERT_TRUE(aberto) << "the editor stays open";
            EXPECT_EQ(aberto->text(), QString::fromUtf8(k.digitado));
            EXPECT_EQ(parcelas(tipo), antes);
            QTest::keyClick(aberto, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        r.clear();
        w->navParcelas->click(NavButton::Post);
        EXPECT_EQ(r.count(), 0) << r.texts().join(" / ").toStdString();
        EXPECT_EQ(parcelas(tipo), antes);
        w->close();
    }
}

// Each instalment's boleto text states its own due date, as the bank is sent
// it and as the settlement grants the discount: 1.000,00 due 10/02/2027 with
// a fixed discount of 0,3 % (3,00) in 3 instalments; the text copied from
// the title says "ATÉ 10/02/2027", instalments 2 and 3 say 10/03 and 10/04.
TEST_F(ParcelasTest, EachInstalmentsDiscountLineStatesItsOwnDueDate)
{
    const QDate primeiro(2027, 2, 10);
    novoTitulo(T::Recebimento, primeiro, 3, [&](DataSet &t) {
        for (const char *c : {"PR_BOLETO_MULTA", "PR_BOLETO_JUROS", "PR_BOLETO_DESCONTO_DIA"}) t[c].setAsFloat(0);
        t["PR_BOLETO_DESCONTO_FIXO"].setAsFloat(0.3);
        t["TL_MENSAGENS"].setAsString("ALUGUEL\r" + TdtmOrvanel::InstrucoesBoleto("1", primeiro, reais("1.000,00"), 0, 0, 0, 0.3));
    });
    ASSERT_TRUE(gerar(T::Recebimento, pedido("3", primeiro)));
    const QStringList textos =
        scalar("SELECT LIST(TL_MENSAGENS, '|') FROM (SELECT TL_MENSAGENS FROM ORV_RECEBIMENTOS ORDER BY NR_PARCELA)")
            .toString()
            .split(u'|');
    ASSERT_EQ(textos.size(), 3);
    const char *const datas[] = {"10/02/2027", "10/03/2027", "10/04/2027"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(textos[i], QStringLiteral("ALUGUEL\rATÉ %1 CONCEDER DESCONTO DE 3,00\r").arg(QLatin1String(datas[i])))
            << i;
    EXPECT_EQ(scalar("SELECT LIST(CAST(VL_BOLETO_DESCONTO_FIXO AS NUMERIC(9, 2)), ' ') FROM ORV_RECEBIMENTOS").toString(),
              "3.00 3.00 3.00");
}
