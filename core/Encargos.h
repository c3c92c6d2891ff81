#pragma once
// What a settlement charges: the fine, the interest for the days of delay,
// the fixed discount and the bank fee that the title stores, the promise its
// boleto states and its remittance sends.  One routine for every settlement
// of a payable or a receivable (the settlement dialog, the quick and batch
// settlements, the cashier, the collection desk's down payment, the cash and
// bank day pickers) and for the reports that show what a late title owes:
// a receivable's receipt form is never asked here, since a form that bears
// no fine or no interest has its amounts stored as 0 when the title is made.
//
// Only arithmetic in Currency: no database and no questions.
#include "money/Currency.h"
#include <QDate>

class DataSet;

enum class TipoTitulo { Pagamento, Recebimento };

// Os valores de um título que a baixa usa.  Datas sem hora; valores nulos
// do banco chegam como zero.
struct ValoresBaixa {
    QDate vencimento;            // DT_VENCIMENTO
    QDate baixa;                 // DT_PAGAMENTO / DT_RECEBIMENTO
    Currency documento;          // VL_DOCUMENTO
    Currency pago;               // VL_PAGAMENTO / VL_RECEBIMENTO
    Currency multa;              // VL_MULTA
    Currency juros;              // VL_JUROS
    Currency desconto;           // VL_DESCONTO
    Currency boletoMulta;        // VL_BOLETO_MULTA (valor da multa)
    Currency boletoJuros;        // VL_BOLETO_JUROS (juros por dia de atraso)
    Currency boletoDescontoFixo; // VL_BOLETO_DESCONTO_FIXO
    Currency boletoTaxa;         // VL_BOLETO_TAXA (tarifa do banco)
};

// Campos que CalcularEncargos definiu (os demais guardam o que tinham).
enum CampoEncargo : unsigned {
    EncargoMulta = 1u << 0,
    EncargoJuros = 1u << 1,
    EncargoDesconto = 1u << 2,
    EncargoPago = 1u << 3,
};

// The interest per day a title promises, in cents, as the remittance sends it
// to the bank (a per-day amount kept with four places by an older version is
// charged as the bank was told it).
Currency JurosDiaCobrado(Currency boletoJuros);

// A proposta de encargos, na ordem (pagamentos e recebimentos por igual):
// 1. baixa depois do vencimento: multa := a multa do boleto, em centavos,
//    quando é maior que zero; juros := dias de atraso x juros por dia em
//    centavos (JurosDiaCobrado), quando são maiores que zero.
// 2. desconto fixo: concedido até o vencimento (baixa no dia do vencimento ou
//    antes), arredondado ao centavo, quando o valor do boleto é maior que
//    zero; depois dele o desconto fica como está.
// 3. valor pago := documento + tarifa + multa + juros - desconto (as partes já
//    em centavos, de modo que a soma confere com o que se grava); nos
//    pagamentos só quando há data de baixa, nos recebimentos sempre.
// Devolve os campos definidos (CampoEncargo).
unsigned CalcularEncargos(ValoresBaixa &v, TipoTitulo tipo);

// O valor líquido que o diálogo compara com o documento: pago - multa - juros
// - tarifa + desconto (a tarifa faz parte do que o pagador paga).
Currency Liquido(const ValoresBaixa &v);

// The names of a title's settlement columns: "DT_PAGAMENTO"/"VL_PAGAMENTO"
// of a payable, "DT_RECEBIMENTO"/"VL_RECEBIMENTO" of a receivable.
const char *ColunaDataBaixa(TipoTitulo tipo);
const char *ColunaValorPago(TipoTitulo tipo);

// The current row of `t` (ORV_PAGAMENTOS or ORV_RECEBIMENTOS columns) as the
// calculator takes it.
ValoresBaixa LerValoresBaixa(DataSet &t, TipoTitulo tipo);

// Proposes the charges of the current row of `t`, in edit, settled on its
// own settlement date, and writes only the fields the proposal sets.
// Returns those fields (CampoEncargo).
unsigned AplicarEncargos(DataSet &t, TipoTitulo tipo);

// What the current row of `t` owes if settled today (Relogio), as the
// reports of titles show it: only the stored promise counts, not the fine,
// interest and discount the row may already hold.
ValoresBaixa DevidoHoje(DataSet &t, TipoTitulo tipo);
