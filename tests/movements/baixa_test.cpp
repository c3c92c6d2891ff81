// Baixa de títulos: a proposta de encargos, as verificações de "Confirmar" e
// o diálogo de confirmação, sobre um banco novo e as regras do dtmOrvanel.
#include "core/OrvanelTeste.h"
#include "movements/Baixa.h"
#include "ui/Dialogs.h"
#include <optional>
#include "support/Valores.h"

namespace {
// The settlement clock is 15/05/2024, five days after the due date below, so `atraso5` in the case
// table falls on this same day.
const QDateTime AgoraBaixa(QDate(2024, 5, 15), QTime(10, 0, 0));
const QDate Vencimento(2024, 5, 10);

const QString JurosPagamento = "O valor do PAGAMENTO é MAIOR do que o valor do DOCUMENTO. Deseja lançar a diferença como JUROS?";
const QString DescontoPagamento = "O valor do PAGAMENTO é MENOR que o valor do DOCUMENTO.\r\rDeseja lançar a diferença como DESCONTO?";
const QString OutroPagamento = "O valor do PAGAMENTO é MENOR que o valor do documento.\r\rDeseja lançar a diferença em outro PAGAMENTO?";
const QString CorrijaPagamento = "Corrija o valor do PAGAMENTO.";
const QString DescontoRecebimento = "O valor recebido é MENOR que o valor do documento.\r\rDeseja lançar a diferença como DESCONTO?";
const QString OutroRecebimento = "O valor recebido é MENOR que o valor do documento.\r\rDeseja lançar a diferença em outro RECEBIMENTO?";
const QString JurosRecebimento = "O valor recebido é MAIOR que o valor do documento.\r\rDeseja lançar a diferença como JUROS?";
const QString CorrijaRecebimento = "Corrija o valor do RECEBIMENTO.";
}

class BaixaTest : public OrvanelTeste {
protected:
    // The test clock starts at `AgoraBaixa`.
    BaixaTest() : OrvanelTeste(AgoraBaixa, 7) {}
    void AntesDoModulo() override
    {
        // Every title uses account 11 as the settlement account, so the account checks in
        // `Confirmar` pass unless a case clears it.
        contasPlano({11});
        // formas de recebimento: 1 cobra multa e juros, 2 só juros
        exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS) "
             "VALUES (1, 'Boleto', 'S', 'S')");
        // Form 2 charges interest but no fine. The receivable case that picks it expects a fine of
        // 0 even though its boleto carries 2,00.
        exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS) "
             "VALUES (2, 'Carteira', 'N', 'S')");
    }

    // These helpers pick the dataset and column names from the title kind, so one case table
    // drives both payables and receivables.
    DataSet &titulos(TipoTitulo tipo) { return tipo == TipoTitulo::Pagamento ? m->tblPagamentos : m->tblRecebimentos; }
    static const char *chave(TipoTitulo tipo) { return tipo == TipoTitulo::Pagamento ? "ID_PAGAMENTO" : "ID_RECEBIMENTO"; }
    static const char *tabela(TipoTitulo tipo) { return tipo == TipoTitulo::Pagamento ? "ORV_PAGAMENTOS" : "ORV_RECEBIMENTOS"; }
    static const char *pago(TipoTitulo tipo) { return tipo == TipoTitulo::Pagamento ? "VL_PAGAMENTO" : "VL_RECEBIMENTO"; }
    static const char *dataBaixa(TipoTitulo tipo) { return tipo == TipoTitulo::Pagamento ? "DT_PAGAMENTO" : "DT_RECEBIMENTO"; }

    // Um título aberto gravado, de volta em edição.
    int novoTitulo(TipoTitulo tipo, const char *documento, const std::function<void(DataSet &)> &preencher = {})
    {
        // The shared dataset stays open across cases, so every call appends a fresh title to the
        // same table.
        DataSet &t = titulos(tipo);
        if (!t.isActive()) {
            EXPECT_TRUE(t.open());
        }
        EXPECT_TRUE(t.append());
        t["TX_DESCRICAO"].setAsString("Aluguel");
        t["DT_VENCIMENTO"].setAsDate(Vencimento);
        // Defaults come first so that `preencher` can override any of them, including clearing the
        // account or the form.
        t["VL_DOCUMENTO"].setAsCurrency(reais(documento));
        // a conta corrente da baixa
        t[tipo == TipoTitulo::Pagamento ? "ID_CONTA_DEBITO" : "ID_CONTA_CREDITO"].setAsInteger(11);
        // Receivables default to form 1, which charges both fine and interest.
        if (tipo == TipoTitulo::Recebimento) t["ID_FORMA_DEBITO"].setAsInteger(1);
        if (preencher) preencher(t);
        // The title is posted first, so it exists as an open row in the database. It is then put
        // back into edit mode, so the settlement works on a saved record as the window would.
        EXPECT_TRUE(t.post());
        EXPECT_TRUE(t.edit());
        return t[chave(tipo)].asInteger();
    }
    QVariant gravado(TipoTitulo tipo, const char *coluna, int id)
    {
        // This reads the committed row from the database, not the dataset buffer, so it shows what
        // the post actually wrote.
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(coluna, tabela(tipo), chave(tipo)), {id});
    }
};

// Cada caso: o título, a data de baixa (com ou sem a proposta de encargos),
// o valor pago digitado, as respostas às perguntas, e o que se espera ver.
TEST_F(BaixaTest, SettlementsProposeAskAndPost)
{
    using T = TipoTitulo;
    // The defaults describe a payable of 100,00 settled on its due date with nothing typed. Such a
    // case charges nothing and asks nothing.
    struct Caso {
        const char *nome;
        T tipo = T::Pagamento;
        const char *documento = "100,00";
        std::function<void(DataSet &)> preencher = {};
        QDate baixa = Vencimento;
        bool calcular = false;
        const char *digitado = nullptr; // valor pago digitado depois da proposta
        std::vector<bool> respostas = {};
        QStringList caixas = {};
        bool confirma = true;
        // The expected values after `Confirmar`. Fine, interest and discount default to zero and
        // the document to 100,00, because most cases do not change them.
        const char *multa = "0", *juros = "0", *desconto = "0", *documentoFinal = "100,00", *pagoFinal = nullptr;
        const char *situacao = "B";
        // When null, no remaining title may be created. When set, this is the document value of
        // the single title that must follow.
        const char *restante = nullptr;
    };
    // Builds a `preencher` that sets the four boleto amounts. The fixed discount and the fee
    // default to zero.
    auto boleto = [](const char *multa, const char *juros, const char *fixo = "0", const char *taxa = "0") {
        return [=](DataSet &t) {
            t["VL_BOLETO_MULTA"].setAsCurrency(reais(multa));
            t["VL_BOLETO_JUROS"].setAsCurrency(reais(juros));
            t["VL_BOLETO_DESCONTO_FIXO"].setAsCurrency(reais(fixo));
            t["VL_BOLETO_TAXA"].setAsCurrency(reais(taxa));
        };
    };
    // Five days late, which the interest cases multiply by the daily amount: 0,10 a day gives
    // 0,50.
    const QDate atraso5 = Vencimento.addDays(5);
    const Caso casos[] = {
        {.nome = "pagamento atrasado: multa, juros e valor pago propostos, sem pergunta",
         .preencher = boleto("2,00", "0,10"), .baixa = atraso5, .calcular = true,
         .multa = "2,00", .juros = "0,50", .pagoFinal = "102,50"},
        {.nome = "pago a menos lançado como desconto", .digitado = "90,00", .respostas = {true},
         .caixas = {DescontoPagamento}, .desconto = "10,00", .pagoFinal = "90,00"},
        {.nome = "pago a menos lançado em outro pagamento", .baixa = atraso5, .digitado = "90,00",
         .respostas = {false, true}, .caixas = {DescontoPagamento, OutroPagamento}, .documentoFinal = "90,00",
         .pagoFinal = "90,00", .restante = "10,00"},
        {.nome = "pago a menos recusado", .digitado = "90,00", .respostas = {false, false},
         .caixas = {DescontoPagamento, OutroPagamento, CorrijaPagamento}, .confirma = false, .pagoFinal = "90,00"},
        {.nome = "pago a mais lançado como juros", .digitado = "110,00", .respostas = {true},
         .caixas = {JurosPagamento}, .juros = "10,00", .pagoFinal = "110,00"},
        {.nome = "pago a mais recusado", .digitado = "110,00", .respostas = {false},
         .caixas = {JurosPagamento, CorrijaPagamento}, .confirma = false, .pagoFinal = "110,00"},
        {.nome = "tarifa de 1,50 paga no valor proposto", .preencher = boleto("0", "0", "0", "1,50"), .calcular = true,
         .pagoFinal = "101,50"},
        {.nome = "recebimento com tarifa de 1,50 no valor proposto", .tipo = T::Recebimento,
         .preencher = boleto("0", "0", "0", "1,50"), .calcular = true, .pagoFinal = "101,50"},
        {.nome = "multa mantida e pago a menos como desconto", .preencher = boleto("2,00", "0"), .baixa = atraso5,
         .calcular = true, .digitado = "95,00", .respostas = {true}, .caixas = {DescontoPagamento}, .multa = "2,00",
         .desconto = "7,00", .pagoFinal = "95,00"},
        {.nome = "recebimento: multa mantida e recebido a menos como desconto", .tipo = T::Recebimento,
         .preencher = boleto("2,00", "0"), .baixa = atraso5, .calcular = true, .digitado = "95,00", .respostas = {true},
         .caixas = {DescontoRecebimento}, .multa = "2,00", .desconto = "7,00", .pagoFinal = "95,00"},
        {.nome = "juros de 5 dias a 1,2345 por dia: o dia em centavos, como o banco o recebeu",
         .preencher = boleto("0", "1,2345"), .baixa = atraso5, .calcular = true, .juros = "6,15", .pagoFinal = "106,15"},
        {.nome = "desconto fixo concedido no vencimento", .preencher = boleto("0", "0", "5,00"), .calcular = true,
         .desconto = "5,00", .pagoFinal = "95,00"},
        {.nome = "desconto fixo negado depois do vencimento", .preencher = boleto("0", "0", "5,00"),
         .baixa = Vencimento.addDays(1), .calcular = true, .pagoFinal = "100,00"},
        {.nome = "recebimento: desconto fixo antes do vencimento", .tipo = T::Recebimento,
         .preencher = boleto("2,00", "0,10", "5,00"), .baixa = Vencimento.addDays(-3), .calcular = true,
         .desconto = "5,00", .pagoFinal = "95,00"},
        {.nome = "pagamento antes do vencimento: sem multa nem juros", .preencher = boleto("2,00", "0,10"),
         .baixa = Vencimento.addDays(-1), .calcular = true, .pagoFinal = "100,00"},
        {.nome = "95,00 pagos com desconto de 5,00 já lançado", .preencher = [](DataSet &t) {
             // The discount is already on the title, so paying 95,00 against 100,00 is exact and
             // no question is asked.
             t["VL_DESCONTO"].setAsCurrency(reais("5,00")); }, .digitado = "95,00", .desconto = "5,00",
         .pagoFinal = "95,00"},
        {.nome = "recebimento atrasado numa forma que não cobra multa: a multa foi guardada como 0",
         .tipo = T::Recebimento,
         .preencher = [](DataSet &t) {
             // Form 2 charges no fine, so the proposal keeps the fine at 0. The proposed total is
             // 100,00 + 0,50 = 100,50.
             t["ID_FORMA_DEBITO"].setAsInteger(2);
             t["VL_BOLETO_MULTA"].setAsCurrency(reais("2,00"));
             t["VL_BOLETO_JUROS"].setAsCurrency(reais("0,10"));
         }, .baixa = atraso5, .calcular = true, .juros = "0,50", .pagoFinal = "100,50"},
        {.nome = "recebimento atrasado sem forma: multa e juros que o título guarda", .tipo = T::Recebimento,
         .preencher = [](DataSet &t) {
             // With no form, the title's own fine and interest apply: 100,00 + 2,00 + 0,50 =
             // 102,50.
             t["ID_FORMA_DEBITO"].clear();
             t["VL_BOLETO_MULTA"].setAsCurrency(reais("2,00"));
             t["VL_BOLETO_JUROS"].setAsCurrency(reais("0,10"));
         }, .baixa = atraso5, .calcular = true, .multa = "2,00", .juros = "0,50", .pagoFinal = "102,50"},
        {.nome = "recebido a menos lançado em outro recebimento, sem pergunta de juros", .tipo = T::Recebimento,
         .preencher = [](DataSet &t) { t["VL_DESCONTO"].setAsCurrency(reais("3,00")); }, .digitado = "90,00",
         .respostas = {false, true}, .caixas = {DescontoRecebimento, OutroRecebimento}, .desconto = "3,00",
         .documentoFinal = "93,00", .pagoFinal = "90,00", .restante = "7,00"},
        {.nome = "recebido a mais recusado", .tipo = T::Recebimento, .digitado = "100,01", .respostas = {false},
         .caixas = {JurosRecebimento, CorrijaRecebimento}, .confirma = false, .pagoFinal = "100,01"},
    };

    // Titles pile up in one table. The remaining-title queries therefore look only at keys above
    // this case's id.
    for (const Caso &k : casos) {
        // The trace names the case in any failure message.
        SCOPED_TRACE(k.nome);
        const int id = novoTitulo(k.tipo, k.documento, k.preencher);
        DataSet &t = titulos(k.tipo);
        // The settlement object works on the dataset already in edit mode. The settlement date is
        // set after it is built and before the proposal.
        TBaixaTitulo baixa(*m, t, k.tipo);
        t[dataBaixa(k.tipo)].setAsDate(k.baixa);
        // Without a proposal, fine, interest, discount and the amount paid keep whatever the title
        // holds.
        if (k.calcular) baixa.CalcularEncargos();
        // The typed amount replaces the proposed one, which is what makes `Confirmar` compare it
        // with the document. For example, a 2,00 fine plus 95,00 typed gives a discount of 102,00
        // - 95,00 = 7,00.
        if (k.digitado) t[pago(k.tipo)].setAsCurrency(reais(k.digitado));

        RecordingResponder r;
        // Answers are consumed in order, one per question. A case with `{false, true}` declines
        // the discount, then accepts the other-title route.
        for (bool sim : k.respostas) sim ? r.answerYes() : r.answerNo();
        // The responder records every dialog only while `escopo` lives, that is, for the rest of
        // this iteration.
        ScopedDialogResponder escopo(r);
        EXPECT_EQ(baixa.Confirmar(), k.confirma);
        EXPECT_EQ(r.texts(), k.caixas);
        // Zero pending answers proves every queued answer was used, so no question was skipped.
        EXPECT_EQ(r.pendingAnswers(), 0);
        EXPECT_EQ(t["VL_MULTA"].asCurrency(), reais(k.multa));
        EXPECT_EQ(t["VL_JUROS"].asCurrency(), reais(k.juros));
        EXPECT_EQ(t["VL_DESCONTO"].asCurrency(), reais(k.desconto));
        // On the other-title route the document drops to what was settled. A receivable of 100,00
        // with 3,00 discount and 90,00 received keeps 93,00, and 7,00 goes to the new title.
        EXPECT_EQ(t["VL_DOCUMENTO"].asCurrency(), reais(k.documentoFinal));
        EXPECT_EQ(t[pago(k.tipo)].asCurrency(), reais(k.pagoFinal));

        // A refusal ends in the Information box asking to correct the amount, with focus on the
        // amount-paid field.
        if (!k.confirma) {
            // a recusa deixa a edição aberta, com o valor pago para corrigir
            EXPECT_EQ(r.requests().back().kind, DialogKind::Information);
            EXPECT_EQ(t.state(), DataSetState::Edit);
            EXPECT_EQ(baixa.CampoFoco(), pago(k.tipo));
            EXPECT_EQ(m->BaixaParcial, "N");
            // Cancelling leaves the dataset browsing, so the next case's `novoTitulo` can append.
            t.cancel();
            continue;
        }
        // An accepted settlement asks for no field focus.
        EXPECT_TRUE(baixa.CampoFoco().isEmpty());
        ASSERT_TRUE(t.post());
        EXPECT_EQ(gravado(k.tipo, "TP_SITUACAO", id).toString(), k.situacao);
        // After posting, `BaixaParcial` must not be left at "S", whichever route was taken.
        EXPECT_EQ(m->BaixaParcial == "S", false);
        // Restricting to keys above `id` counts only titles created by this case's post.
        const QString seguintes = QStringLiteral("FROM %1 WHERE %2 > ?").arg(tabela(k.tipo), chave(k.tipo));
        if (!k.restante) {
            EXPECT_EQ(scalar("SELECT COUNT(*) " + seguintes, {id}).toInt(), 0);
            continue;
        }
        // exatamente um título restante, aberto, vencendo na data da baixa
        ASSERT_EQ(scalar("SELECT COUNT(*) " + seguintes, {id}).toInt(), 1);
        // The database value comes back as a double, so it is converted to `Currency` before the
        // exact comparison.
        EXPECT_EQ(Currency::fromDouble(scalar("SELECT VL_DOCUMENTO " + seguintes, {id}).toDouble()), reais(k.restante));
        EXPECT_EQ(scalar("SELECT TP_SITUACAO " + seguintes, {id}).toString(), "A");
        // The remaining title falls due on the settlement date, not on the original due date.
        EXPECT_EQ(scalar("SELECT DT_VENCIMENTO " + seguintes, {id}).toDate(), k.baixa);
        EXPECT_EQ(m->BaixaParcial, "N");
    }
}

// Uma recusa depois de um "Sim" põe de volta tudo o que o diálogo mudou, e a
// gravação seguinte não cria título restante.
TEST_F(BaixaTest, RefusalAfterTheRemainderPathPutsEverythingBack)
{
    // A payable of 100,00 settled on its due date with 90,00, so `Confirmar` takes the shortfall
    // route.
    const int id = novoTitulo(TipoTitulo::Pagamento, "100,00");
    DataSet &t = m->tblPagamentos;
    TBaixaTitulo baixa(*m, t, TipoTitulo::Pagamento);
    t["DT_PAGAMENTO"].setAsDate(Vencimento);
    t["VL_PAGAMENTO"].setAsCurrency(reais("90,00"));
    // An explicit zero discount makes the whole 10,00 gap go to the questions.
    t["VL_DESCONTO"].setAsCurrency(reais("0"));
    {
        RecordingResponder r;
        // Two "no" answers decline both the discount and the other payment, which leads to the
        // correction box and a false result.
        r.answerNo().answerNo();
        ScopedDialogResponder escopo(r);
        EXPECT_FALSE(baixa.Confirmar());
    }
    EXPECT_EQ(m->BaixaParcial, "N");
    // The document must be 100,00 again, not the 90,00 the other-payment route would set.
    EXPECT_EQ(t["VL_DOCUMENTO"].asCurrency(), reais("100,00"));

    // corrigido para o valor inteiro, grava sem restante
    t["VL_PAGAMENTO"].setAsCurrency(reais("100,00"));
    {
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        // With the full amount there is nothing to ask. A count of zero shows no box was even
        // shown.
        EXPECT_TRUE(baixa.Confirmar());
        EXPECT_EQ(r.count(), 0);
    }
    ASSERT_TRUE(t.post());
    // Only the original payable exists, so the refused attempt left no remaining title behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 1);
    EXPECT_EQ(gravado(TipoTitulo::Pagamento, "TP_SITUACAO", id).toString(), "B");

    // a recusa de um recebimento no caminho do restante também limpa a marca
    novoTitulo(TipoTitulo::Recebimento, "100,00");
    DataSet &rec = m->tblRecebimentos;
    TBaixaTitulo baixaRec(*m, rec, TipoTitulo::Recebimento);
    // The flag is forced to "S" to show that the refusal resets it rather than merely leaving it
    // alone.
    m->BaixaParcial = "S"; // deixada por uma confirmação anterior
    rec["DT_RECEBIMENTO"].setAsDate(Vencimento);
    rec["VL_RECEBIMENTO"].setAsCurrency(reais("80,00"));
    RecordingResponder r;
    r.answerNo().answerNo();
    ScopedDialogResponder escopo(r);
    // 80,00 received on a 100,00 receivable with both questions declined must be refused.
    EXPECT_FALSE(baixaRec.Confirmar());
    EXPECT_EQ(m->BaixaParcial, "N");
    rec.cancel();
    // After cancelling, only the receivable made by `novoTitulo` is in the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 1);
}

// Um título confirmado sem valor pago é gravado como está, sem perguntas.
TEST_F(BaixaTest, NothingPaidAsksNothing)
{
    // With the debit account cleared and no amount paid, `Confirmar` has nothing to check or ask.
    const int id = novoTitulo(TipoTitulo::Pagamento, "100,00", [](DataSet &t) { t["ID_CONTA_DEBITO"].clear(); });
    DataSet &t = m->tblPagamentos;
    RecordingResponder r(nullptr, false);
    ScopedDialogResponder escopo(r);
    EXPECT_TRUE(TBaixaTitulo(*m, t, TipoTitulo::Pagamento).Confirmar());
    EXPECT_EQ(r.count(), 0);
    ASSERT_TRUE(t.post());
    // The title stays open ("A") because nothing was paid.
    EXPECT_EQ(gravado(TipoTitulo::Pagamento, "TP_SITUACAO", id).toString(), "A");
}

// As verificações de "Confirmar": a primeira que falha mostra sua caixa e
// nada é perguntado depois dela.
TEST_F(BaixaTest, ConfirmationChecks)
{
    using T = TipoTitulo;
    // Each row sets the document, the amount paid, whether the due date or the account is cleared,
    // and the one box expected. A null text means `Confirmar` must succeed silently.
    struct Caso {
        T tipo;
        const char *documento, *pago;
        bool semVencimento, semConta;
        DialogKind caixa;
        const char *texto;
        // The situation written before confirming. Only the settled ("B") payable row changes it,
        // and that row is the one that demands an account.
        const char *situacao = "A";
    };
    const Caso casos[] = {
        {T::Pagamento, "0", "0", false, false, DialogKind::Error, "Não é possível confirmar um PAGAMENTO SEM VALOR."},
        {T::Pagamento, "-1,00", "0", false, false, DialogKind::Error, "Não é possível confirmar um PAGAMENTO NEGATIVO."},
        {T::Pagamento, "100,00", "-1,00", true, false, DialogKind::Error, "Não é possível confirmar uma BAIXA NEGATIVA."},
        {T::Pagamento, "100,00", "0", true, true, DialogKind::Error,
         "Não é possível confirmar um PAGAMENTO SEM DATA DE VENCIMENTO."},
        // pagamento já baixado: a conta é exigida
        {T::Pagamento, "100,00", "100,00", false, true, DialogKind::Error,
         "Você deve selecionar uma CONTA para o débito deste pagamento.", "B"},
        // pagamento aberto (pago com cheques de clientes): baixado sem conta
        {T::Pagamento, "100,00", "100,00", false, true, DialogKind::Error, nullptr},
        {T::Recebimento, "0", "0", false, false, DialogKind::Plain, "Não é possível confirmar um RECEBIMENTO SEM VALOR"},
        {T::Recebimento, "-1,00", "0", false, false, DialogKind::Plain,
         "Não é possível confirmar um RECEBIMENTO NEGATIVO."},
        {T::Recebimento, "100,00", "-1,00", false, true, DialogKind::Plain,
         "Não é possível confirmar uma BAIXA NEGATIVA"},
        {T::Recebimento, "100,00", "100,00", false, true, DialogKind::Error,
         "Você deve selecionar uma CONTA para o crédito deste recebimento."},
        // sem conta e sem valor pago: nada a verificar
        {T::Pagamento, "100,00", "0", false, true, DialogKind::Error, nullptr},
        {T::Recebimento, "100,00", "0", true, true, DialogKind::Error, nullptr},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.texto ? k.texto : "sem recusa");
        // The title is saved with 100,00 first. The case's document and paid values are then typed
        // over it in edit mode, so the checks see unsaved values.
        novoTitulo(k.tipo, "100,00");
        DataSet &t = titulos(k.tipo);
        t["VL_DOCUMENTO"].setAsCurrency(reais(k.documento));
        t[pago(k.tipo)].setAsCurrency(reais(k.pago));
        t[dataBaixa(k.tipo)].setAsDate(Vencimento);
        if (k.semVencimento) t["DT_VENCIMENTO"].clear();
        if (k.semConta) t[k.tipo == T::Pagamento ? "ID_CONTA_DEBITO" : "ID_CONTA_CREDITO"].clear();
        // Setting the situation explicitly separates the two payable rows that differ only in "A"
        // and "B".
        t["TP_SITUACAO"].setAsString(k.situacao);
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        TBaixaTitulo baixa(*m, t, k.tipo);
        // The result must be true exactly when no refusal text is expected.
        EXPECT_EQ(baixa.Confirmar(), k.texto == nullptr);
        if (k.texto) {
            // Exactly one box: the first failing check stops the rest.
            ASSERT_EQ(r.count(), 1);
            EXPECT_EQ(r.last().kind, k.caixa);
            EXPECT_EQ(r.last().text, QString::fromUtf8(k.texto));
        } else {
            EXPECT_EQ(r.count(), 0);
        }
        // Cancelling drops the typed values so the next case starts from browsing.
        t.cancel();
    }
}

// A calculadora sozinha: o que cada passo define e o líquido do diálogo.
TEST(CalculadoraBaixa, StepsSetOnlyTheirFields)
{
    // This exercises the free calculator on plain values, with no dataset or dialogs.
    ValoresBaixa v;
    v.vencimento = Vencimento;
    v.baixa = Vencimento.addDays(3);
    v.documento = reais("200,00");
    v.multa = reais("9,00"); // já lançada: fica, porque o boleto não tem multa
    v.boletoJuros = reais("0,3333");
    v.desconto = reais("1,00");
    v.boletoDescontoFixo = reais("4,00"); // depois do vencimento: negado
    // The returned flags name the fields the step set. Here only interest and the amount paid are
    // set, because the fine was already there and the fixed discount is denied after the due date.
    const unsigned definidos = CalcularEncargos(v, TipoTitulo::Pagamento);
    EXPECT_EQ(definidos, unsigned(EncargoJuros | EncargoPago));
    EXPECT_EQ(v.juros, reais("0,99")); // 3 dias x 0,33, o juro do dia em centavos
    // 200,00 + 9,00 fine + 0,99 interest - 1,00 discount = 208,99.
    EXPECT_EQ(v.pago, reais("208,99"));
    // Reversing the parts gives back the document: 208,99 - 9,00 - 0,99 + 1,00 = 200,00.
    EXPECT_EQ(Liquido(v), reais("200,00"));

    // pagamento sem data de baixa: nada é proposto; recebimento: o total sempre
    ValoresBaixa sem;
    sem.documento = reais("50,00");
    // A payable with no settlement date gets no proposal, so it returns no flags.
    EXPECT_EQ(CalcularEncargos(sem, TipoTitulo::Pagamento), 0u);
    // A receivable always has its amount proposed; with no charges that amount is the 50,00
    // document.
    EXPECT_EQ(CalcularEncargos(sem, TipoTitulo::Recebimento), unsigned(EncargoPago));
    EXPECT_EQ(sem.pago, reais("50,00"));
}

// A late settlement stores every part in whole cents and the parts add up:
// 33,33 with a 2 % fine and 1 % a month of interest, 17 days late, gives the
// fine 0,67, the interest 17 x 0,01 (0,0111 a day, in cents as the bank is
// told) = 0,17 and 34,17 received, and the title settles.
TEST_F(BaixaTest, ALateSettlementStoresEveryPartInCentsAndThePartsAddUp)
{
    const QDate baixa = Vencimento.addDays(17);
    // The same late settlement runs once for each kind, each on its own new title.
    for (TipoTitulo tipo : {TipoTitulo::Recebimento, TipoTitulo::Pagamento}) {
        SCOPED_TRACE(tipo == TipoTitulo::Recebimento ? "receivable" : "payable");
        // the boleto's amounts as the title windows make them from the rates
        const Currency documento = reais("33,33");
        const int id = novoTitulo(tipo, "33,33", [&](DataSet &t) {
            // The boleto amounts are kept with sub-cent precision, as the title windows compute
            // them from rates. Rounding to cents is left to the proposal.
            t["VL_BOLETO_MULTA"].setAsCurrency(documento * 2.0 / 100.0);
            t["VL_BOLETO_JUROS"].setAsCurrency(documento * (1.0 / 30.0) / 100.0);
        });
        DataSet &t = titulos(tipo);
        // 2 % of 33,33 is stored as 0,6666, not 0,67, before the proposal runs.
        ASSERT_EQ(t["VL_BOLETO_MULTA"].asCurrency(), reais("0,6666"));
        TBaixaTitulo b(*m, t, tipo);
        t[dataBaixa(tipo)].setAsDate(baixa);
        // The proposal must land exactly on the document plus charges, so `Confirmar` asks
        // nothing.
        b.CalcularEncargos();
        RecordingResponder r;
        ScopedDialogResponder escopo(r);
        ASSERT_TRUE(b.Confirmar());
        EXPECT_TRUE(r.texts().isEmpty());
        ASSERT_TRUE(t.post());
        // The stored fine is 0,6666 rounded to the cent.
        EXPECT_DOUBLE_EQ(gravado(tipo, "VL_MULTA", id).toDouble(), 0.67);
        EXPECT_DOUBLE_EQ(gravado(tipo, "VL_JUROS", id).toDouble(), 0.17);
        EXPECT_DOUBLE_EQ(gravado(tipo, pago(tipo), id).toDouble(), 34.17);
        EXPECT_EQ(gravado(tipo, "TP_SITUACAO", id).toString(), QStringLiteral("B"));
    }
}

// The proposal over a table of documents, rates and delays: fine, interest,
// discount and the amount paid are whole cents, and the amount paid is the
// document + fine + interest + fee - discount to the cent.
TEST(CalculadoraBaixa, EveryPartIsWholeCentsAndThePartsAddUp)
{
    // Each row gives a document, fine, monthly interest and fixed-discount percentages, a fee, and
    // a delay in days. Negative delays are early, where the fixed discount may apply.
    const struct {
        const char *documento;
        double multa, jurosMes, fixo;  // percentages of the document
        const char *taxa;
        int dias;                        // days late (negative: early)
    } casos[] = {
        {"33,33", 2, 1, 0, "0", 17},     {"33,33", 2, 1, 0, "1,50", 17}, {"0,01", 2, 1, 0, "0", 400},
        {"99,99", 2.5, 3.3, 0, "0", 1},  {"1234,57", 1.75, 6.1, 0, "2,35", 31}, {"10,05", 10, 0, 0, "0", 9},
        {"77,77", 0, 2, 0, "0", 45},     {"33,33", 2, 1, 3.33, "0", -2},  {"150,15", 2, 1, 1.5, "1,10", 0},
    };
    for (const auto &k : casos) {
        for (TipoTitulo tipo : {TipoTitulo::Pagamento, TipoTitulo::Recebimento}) {
            SCOPED_TRACE(std::string(k.documento) + " " + std::to_string(k.dias) + " dias");
            ValoresBaixa v;
            v.vencimento = Vencimento;
            v.baixa = Vencimento.addDays(k.dias);
            v.documento = reais(k.documento);
            // Percentages produce sub-cent amounts. For example, 2 % of 33,33 is 0,6666.
            v.boletoMulta = v.documento * k.multa / 100.0;
            // The monthly rate over 30 days gives a daily amount. At 1 % of 33,33 that is about
            // 0,0111 a day.
            v.boletoJuros = v.documento * (k.jurosMes / 30.0) / 100.0;
            v.boletoDescontoFixo = v.documento * k.fixo / 100.0;
            v.boletoTaxa = reais(k.taxa);
            CalcularEncargos(v, tipo);
            for (const Currency parte : {v.multa, v.juros, v.desconto, v.pago})
                EXPECT_EQ(parte.raw() % 100, 0) << parte.toString(4).toStdString();
            // The proposed amount must equal the rounded parts exactly, with no leftover sub-cent
            // from rounding each part apart.
            EXPECT_EQ(v.pago, v.documento + v.multa + v.juros + v.boletoTaxa - v.desconto);
            // Reversing the parts must always give the document back, for both kinds and every
            // delay.
            EXPECT_EQ(Liquido(v), v.documento);
        }
    }
}
