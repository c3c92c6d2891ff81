/*
 * Computes a title's settlement charges in Currency and moves them between a DataSet row and a
 * ValoresBaixa. LerValoresBaixa reads the row, CalcularEncargos fills in the proposal and returns
 * a bitmask of the fields it set, and AplicarEncargos writes back only those fields. DevidoHoje
 * builds the values from the stored promise, with today as the settlement date, and leaves the row
 * untouched.
 */
#include "Encargos.h"
#include "FuncoesGerais.h"
#include "Relogio.h"
#include "db/Atalhos.h"
#include "db/DataSet.h"

Currency JurosDiaCobrado(Currency boletoJuros) { return ArredondarValor(boletoJuros); }

unsigned CalcularEncargos(ValoresBaixa &v, TipoTitulo tipo)
{
    unsigned definidos = 0;
    const bool pagamento = tipo == TipoTitulo::Pagamento;
    // Unless both dates are valid, no fine, interest or discount is set.
    const bool datas = v.baixa.isValid() && v.vencimento.isValid();

    if (datas && v.baixa > v.vencimento) {
        // For example, a title due on the 10th and settled on the 13th gives 3 days; at 0.50 a day
        // the interest is 1.50.
        const int dias = int(v.vencimento.daysTo(v.baixa));
        if (v.boletoMulta > Currency()) {
            // the boleto's fine is a percentage of the document: in cents, like the interest
            v.multa = ArredondarValor(v.boletoMulta);
            definidos |= EncargoMulta;
        }
        if (JurosDiaCobrado(v.boletoJuros) > Currency()) {
            v.juros = JurosDiaCobrado(v.boletoJuros) * dias;
            definidos |= EncargoJuros;
        }
    }

    // o desconto fixo vale até o vencimento, como o boleto anuncia
    if (datas && v.baixa <= v.vencimento && v.boletoDescontoFixo > Currency()) {
        v.desconto = ArredondarValor(v.boletoDescontoFixo);
        definidos |= EncargoDesconto;
    }

    // A receivable always gets a proposed amount paid, while a payable gets one only once it has a
    // settlement date. For example, 100 + a 2 fee + a 2 fine + 1.50 interest - 0 discount =
    // 105.50.
    if (!pagamento || v.baixa.isValid()) {
        v.pago = v.documento + v.boletoTaxa + v.multa + v.juros - v.desconto;
        definidos |= EncargoPago;
    }
    return definidos;
}

Currency Liquido(const ValoresBaixa &v)
{
    // Undoes the sum in CalcularEncargos: 105.50 - 2 - 1.50 - 2 + 0 gives back the document's 100.
    return v.pago - v.multa - v.juros - v.boletoTaxa + v.desconto;
}

const char *ColunaDataBaixa(TipoTitulo tipo)
{
    return tipo == TipoTitulo::Pagamento ? "DT_PAGAMENTO" : "DT_RECEBIMENTO";
}

const char *ColunaValorPago(TipoTitulo tipo)
{
    return tipo == TipoTitulo::Pagamento ? "VL_PAGAMENTO" : "VL_RECEBIMENTO";
}

ValoresBaixa LerValoresBaixa(DataSet &t, TipoTitulo tipo)
{
    using Atalhos::campo;
    using Atalhos::valor;
    const auto data = [&t](const char *nome) {
        const Field &f = campo(t, nome);
        // A null date becomes an invalid QDate, which turns off the date-based charges.
        return f.isNull() ? QDate() : f.asDate();
    };
    ValoresBaixa v;
    v.vencimento = data("DT_VENCIMENTO");
    v.baixa = data(ColunaDataBaixa(tipo));
    v.documento = valor(t, "VL_DOCUMENTO");
    v.pago = valor(t, ColunaValorPago(tipo));
    v.multa = valor(t, "VL_MULTA");
    v.juros = valor(t, "VL_JUROS");
    v.desconto = valor(t, "VL_DESCONTO");
    v.boletoMulta = valor(t, "VL_BOLETO_MULTA");
    v.boletoJuros = valor(t, "VL_BOLETO_JUROS");
    v.boletoDescontoFixo = valor(t, "VL_BOLETO_DESCONTO_FIXO");
    v.boletoTaxa = valor(t, "VL_BOLETO_TAXA");
    return v;
}

unsigned AplicarEncargos(DataSet &t, TipoTitulo tipo)
{
    using Atalhos::campo;
    ValoresBaixa v = LerValoresBaixa(t, tipo);
    const unsigned definidos = CalcularEncargos(v, tipo);
    // Fields without their bit keep whatever value the row already held.
    if (definidos & EncargoMulta) campo(t, "VL_MULTA").setAsCurrency(v.multa);
    if (definidos & EncargoJuros) campo(t, "VL_JUROS").setAsCurrency(v.juros);
    if (definidos & EncargoDesconto) campo(t, "VL_DESCONTO").setAsCurrency(v.desconto);
    if (definidos & EncargoPago) campo(t, ColunaValorPago(tipo)).setAsCurrency(v.pago);
    return definidos;
}

ValoresBaixa DevidoHoje(DataSet &t, TipoTitulo tipo)
{
    // a report's reading may leave columns out: what is not read counts as 0
    const auto valor = [&t](const char *nome) {
        const Field *f = t.findField(nome);
        return f ? f->asCurrency() : Currency();
    };
    ValoresBaixa v;
    const Field *vencimento = t.findField("DT_VENCIMENTO");
    if (vencimento && !vencimento->isNull()) v.vencimento = vencimento->asDate();
    // multa, juros and desconto are never read from the row, so charges the row already stores
    // never enter the total.
    v.baixa = Relogio::Hoje();
    v.documento = valor("VL_DOCUMENTO");
    v.boletoMulta = valor("VL_BOLETO_MULTA");
    v.boletoJuros = valor("VL_BOLETO_JUROS");
    v.boletoDescontoFixo = valor("VL_BOLETO_DESCONTO_FIXO");
    v.boletoTaxa = valor("VL_BOLETO_TAXA");
    // Only the filled-in values are used here; the returned mask is not needed.
    CalcularEncargos(v, tipo);
    return v;
}
