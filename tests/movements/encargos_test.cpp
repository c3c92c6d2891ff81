// What a title's boleto promises is what every settlement charges: books
// worked by hand, each title settled late (or on its due date) through the
// settlement dialog, the quick settlement by number and the batch
// settlement, all reading the fine, interest per day, discount and bank fee
// the title stores, whatever its receipt form.
#include "TitulosTeste.h"

#include "Encargos.h"
#include "movements/Baixa.h"
#include "movements/movBaixaManual.h"
#include "movements/movRecebimentosBaixa.h"
#include "support/Valores.h"
#include "ui/DBLookupCombo.h"

#include <QLineEdit>

namespace {

const QDate HojeEncargos(2024, 5, 10);
const QDate VinteDiasAtras = HojeEncargos.addDays(-20);

// One title as its making path stores it, and what it owes on 10/05/2024.
struct Livro {
    const char *nome;
    const char *documento, *multa, *jurosDia, *taxa, *descontoFixo;
    QDate vencimento;
    int forma;            // ID_FORMA_DEBITO; 0: none
    const char *multaCobrada, *jurosCobrados, *descontoDado, *devido;
};

// Worked by hand:
// - contract instalment, 150,00 at 3 % a month and a 2 % fine: 3,00 and
//   0,15 a day stored, the bank's fee 2,50; 20 days late: 150 + 3,00 + 20 x
//   0,15 + 2,50 = 158,50 (no receipt form: the title's amounts are charged);
// - billing-run title 00202 of 200,00 with no form: fine 4,00 and 0,033 % a
//   day = 0,066, stored in cents as the file sends it, 0,07; fee 1,80; 20
//   days: 200 + 4,00 + 1,40 + 1,80 = 207,20;
// - agreement instalment of 150,00: fine 3,00 and fee 2,50, no interest:
//   155,50;
// - a form that bears no fine or interest was applied when the amounts were
//   stored: a title that still stores 2,00 and 0,10 a day is charged them,
//   the form is not asked again: 100 + 2,00 + 2,00 = 104,00;
// - a per-day amount kept with four places (0,0495) is charged as the bank
//   was sent it, 0,05: 20 days, 1,00;
// - contract instalment numbered from the bank, paid on its due date: the
//   bar code's 152,50 (document and fee), no fine or interest;
// - a fixed discount of 3,00 granted up to the due date: 147,00.
const Livro Livros[] = {
    {"contract instalment 20 days late", "150,00", "3,00", "0,15", "2,50", "0", VinteDiasAtras, 0, "3,00", "3,00", "0",
     "158,50"},
    {"billing-run title without a form", "200,00", "4,00", "0,07", "1,80", "0", VinteDiasAtras, 0, "4,00", "1,40", "0",
     "207,20"},
    {"agreement instalment", "150,00", "3,00", "0", "2,50", "0", VinteDiasAtras, 0, "3,00", "0", "0", "155,50"},
    {"a form bearing nothing does not undo what is stored", "100,00", "2,00", "0,10", "0", "0", VinteDiasAtras, 4,
     "2,00", "2,00", "0", "104,00"},
    {"a per-day amount of four places", "150,00", "0", "0,0495", "0", "0", VinteDiasAtras, 0, "0", "1,00", "0",
     "151,00"},
    {"numbered from the bank, paid on the due date", "150,00", "3,00", "0,15", "2,50", "0", HojeEncargos, 0, "0", "0",
     "0", "152,50"},
    {"fixed discount up to the due date", "150,00", "3,00", "0,15", "0", "3,00", HojeEncargos, 1, "0", "0", "3,00",
     "147,00"},
};

class Encargos : public TitulosTeste {
protected:
    void prepararBanco() override
    {
        TitulosTeste::prepararBanco();
        ASSERT_TRUE(db.connection().exec(QStringLiteral(
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS, TP_SITUACAO) "
            "VALUES (4, 'CARNE', 'N', 'N', 'A')")));
    }
    // the title as stored, straight to the database (as the making path left it)
    void gravar(int id, const Livro &k)
    {
        const QString numero = QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'));
        recebimento(id, numero.toLatin1().constData(), reais(k.documento).toDouble(), k.vencimento);
        ASSERT_TRUE(principal().exec(
            QStringLiteral("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_MULTA = ?, VL_BOLETO_JUROS = ?, VL_BOLETO_TAXA = ?, "
                           "VL_BOLETO_DESCONTO_FIXO = ?, ID_FORMA_DEBITO = ? WHERE ID_RECEBIMENTO = ?"),
            {reais(k.multa).toDouble(), reais(k.jurosDia).toDouble(), reais(k.taxa).toDouble(),
             reais(k.descontoFixo).toDouble(), k.forma ? QVariant(k.forma) : QVariant(), id}));
    }
    QString gravado(int id)
    {
        return valor("SELECT TP_SITUACAO || ' ' || CAST(COALESCE(VL_RECEBIMENTO, 0) AS NUMERIC(18, 2)) || ' ' || "
                     "CAST(COALESCE(VL_MULTA, 0) AS NUMERIC(18, 2)) || ' ' || CAST(COALESCE(VL_JUROS, 0) AS NUMERIC(18, 2)) "
                     "|| ' ' || CAST(COALESCE(VL_DESCONTO, 0) AS NUMERIC(18, 2)) FROM ORV_RECEBIMENTOS "
                     "WHERE ID_RECEBIMENTO = ?",
                     {id})
            .toString();
    }
    static QString esperado(const Livro &k)
    {
        const auto pontos = [](const char *v) { return reais(v).toString(2, false).replace(u',', u'.'); };
        return QStringLiteral("B %1 %2 %3 %4")
            .arg(pontos(k.devido), pontos(k.multaCobrada), pontos(k.jurosCobrados), pontos(k.descontoDado));
    }
};

} // namespace

// The calculator alone, over the books: the amount due is the stored promise.
TEST_F(Encargos, TheCalculatorChargesWhatTheTitleStores)
{
    for (const Livro &k : Livros) {
        SCOPED_TRACE(k.nome);
        ValoresBaixa v;
        v.vencimento = k.vencimento;
        v.baixa = HojeEncargos;
        v.documento = reais(k.documento);
        v.boletoMulta = reais(k.multa);
        v.boletoJuros = reais(k.jurosDia);
        v.boletoTaxa = reais(k.taxa);
        v.boletoDescontoFixo = reais(k.descontoFixo);
        CalcularEncargos(v, TipoTitulo::Recebimento);
        EXPECT_EQ(v.multa, reais(k.multaCobrada));
        EXPECT_EQ(v.juros, reais(k.jurosCobrados));
        EXPECT_EQ(v.desconto, reais(k.descontoDado));
        EXPECT_EQ(v.pago, reais(k.devido));
    }
}

// The settlement dialog's proposal, confirmed without a question, settles.
TEST_F(Encargos, TheSettlementDialogProposesTheStoredPromise)
{
    int id = 0;
    for (const Livro &k : Livros) {
        SCOPED_TRACE(k.nome);
        gravar(++id, k);
        DataSet &t = orvanel->tblRecebimentos;
        t.close();
        t.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = %1").arg(id));
        ASSERT_TRUE(t.open());
        ASSERT_TRUE(t.edit());
        t["DT_RECEBIMENTO"].setAsDate(HojeEncargos);
        t["ID_CONTA_CREDITO"].setAsInteger(50);
        TBaixaTitulo baixa(*orvanel, t, TipoTitulo::Recebimento);
        baixa.CalcularEncargos();
        EXPECT_EQ(t["VL_RECEBIMENTO"].asCurrency(), reais(k.devido));
        respostas.clear();
        ASSERT_TRUE(baixa.Confirmar());
        EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
        ASSERT_TRUE(t.post());
        EXPECT_EQ(gravado(id), esperado(k));
    }
}

// The quick settlement proposes, for the day typed, what the title owes, and
// that amount settles it.
TEST_F(Encargos, TheQuickSettlementProposesAndSettlesTheStoredPromise)
{
    int id = 0;
    for (const Livro &k : Livros) gravar(++id, k);
    auto *j = abrir<TmovBaixaManual>();
    j->edtDataBaixa->setText(QStringLiteral("10/05/2024"));
    id = 0;
    for (const Livro &k : Livros) {
        SCOPED_TRACE(k.nome);
        ++id;
        j->edtDocumento->setText(QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(j->VerificarDocumento());
        EXPECT_EQ(j->edtValorRecebido->text(), reais(k.devido).toString(2, true));
        respostas.clear();
        ASSERT_TRUE(j->Baixar());
        EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
        EXPECT_EQ(gravado(id), esperado(k));
    }
}

// The batch settlement settles each row at what it owes on the chosen day.
TEST_F(Encargos, TheBatchSettlementSettlesEachRowAtTheStoredPromise)
{
    int id = 0;
    for (const Livro &k : Livros) gravar(++id, k);
    auto *j = abrir<TmovRecebimentosBaixa>();
    j->edtDataRecebimento->setText(QStringLiteral("10/05/2024"));
    j->cmbContaCorrente->setValue(50);
    ASSERT_TRUE(j->Selecionar());
    j->BaixarTodos();
    id = 0;
    for (const Livro &k : Livros) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(gravado(++id), esperado(k));
    }
}
