// Calculated fields of the module's datasets: amounts in words, days late and
// what a late title owes today, the collection desk's figures, a client's
// full name, address and texts, and the bank account of a cheque.  "Today"
// comes from Relogio, so the figures can be checked on a fixed day.
#include "Relogio.h"
#include "db/Atalhos.h"
#include "dtmOrvanel.h"

namespace {
using Atalhos::Texto;
using Atalhos::Inteiro;
const QMetaType Decimal(QMetaType::Double);

using Atalhos::campo;
using Atalhos::valor;
using Atalhos::texto;

void calculado(DataSet &d, const char *nome, QMetaType tipo, int tamanho = 0)
{
    d.addCalculatedField(QString::fromLatin1(nome), tipo, tamanho);
}

// `pr` percent of `base`, to the ten-thousandth.
Currency percentual(Currency base, double pr) { return base * pr / 100; }

// Whole days from the due date to today; a title with no due date is not late.
// With the weekend rule a title due on Saturday or Sunday is not late before
// the next Monday has passed.
int diasAtraso(const QDate &vencimento, bool regraFimDeSemana)
{
    if (!vencimento.isValid()) return 0;
    int dias = int(vencimento.daysTo(Relogio::Hoje()));
    if (regraFimDeSemana && dias > 0) {
        if (vencimento.dayOfWeek() == Qt::Saturday) dias -= 2;
        else if (vencimento.dayOfWeek() == Qt::Sunday) dias -= 1;
    }
    return dias;
}

const char *estadoCivil(const QString &tipo)
{
    static const std::pair<const char *, const char *> nomes[] = {
        {"C", "Casado(a)"}, {"S", "Solteiro(a)"}, {"V", "Viúvo(a)"}, {"D", "Desquitado(a)"}, {"O", "Outros"}};
    for (const auto &[codigo, nome] : nomes)
        if (tipo == QLatin1String(codigo)) return nome;
    return "";
}
}

// "(" + the amount in words + ")"; a negative amount is written by its
// absolute value and marked " negativo".
QString TdtmOrvanel::ValorPorExtenso(Currency valor)
{
    m_extenso.setNumero(valor.abs().toString(2, false));
    return QStringLiteral("(") + m_extenso.Extenso()
           + (valor < Currency() ? QStringLiteral(" negativo)") : QStringLiteral(")"));
}

void TdtmOrvanel::criarCalculos()
{
    calculado(tblRecebimentos, "TX_EXTENSO", Texto, 400);
    calculado(tblRecebimentos, "PR_IMPOSTO", Decimal);
    calculado(tblRecebimentos, "VL_IMPOSTO", Decimal);
    calculado(tblRecebimentos, "NR_DIAS_ATRASO", Inteiro);
    calculado(tblRecebimentos, "VL_DESCONTO_ATUAL", Decimal);
    calculado(tblRecebimentos, "VL_JUROS_ATUAL", Decimal);
    calculado(tblRecebimentos, "VL_MULTA_ATUAL", Decimal);
    calculado(tblRecebimentos, "VL_DEVIDO", Decimal);
    tblRecebimentos.onCalcFields = [this](DataSet &d) { tblRecebimentosCalcFields(d); };

    calculado(tblClientesRecebimentos, "NR_DIAS_ATRASO", Inteiro);
    calculado(tblClientesRecebimentos, "VL_CALCULO_JUROS", Decimal);
    calculado(tblClientesRecebimentos, "VL_CALCULO_MULTA", Decimal);
    calculado(tblClientesRecebimentos, "VL_CALCULO_DEBITO", Decimal);
    tblClientesRecebimentos.onCalcFields = [this](DataSet &d) { tblClientesRecebimentosCalcFields(d); };

    calculado(tblPagamentos, "TX_EXTENSO", Texto, 400);
    tblPagamentos.onCalcFields = [this](DataSet &d) {
        campo(d, "TX_EXTENSO").setAsString(ValorPorExtenso(valor(d, "VL_PAGAMENTO")));
    };

    calculado(tblCheques, "TX_EXTENSO", Texto, 400);
    calculado(tblCheques, "TX_CONTABANCARIA", Texto, 60);
    tblCheques.onCalcFields = [this](DataSet &d) {
        campo(d, "TX_EXTENSO").setAsString(ValorPorExtenso(valor(d, "VL_CHEQUE")));
        campo(d, "TX_CONTABANCARIA")
            .setValue(tblContasBancarias.isActive() ? campo(tblContasBancarias, "TX_DESCRICAO").value() : QVariant());
    };

    calculado(tblClientes, "TX_INSCRICAO", Texto, 20);
    calculado(tblClientes, "TX_NOME_COMPLETO", Texto, 130);
    calculado(tblClientes, "TX_ENDERECO_COMPLETO", Texto, 110);
    calculado(tblClientes, "TX_ESTADOCIVIL", Texto, 20);
    tblClientes.onCalcFields = [](DataSet &d) {
        const QString im = texto(d, "TX_IM");
        campo(d, "TX_INSCRICAO").setAsString(im.isEmpty() ? texto(d, "TX_IE") : im);

        const QString fantasia = texto(d, "TX_FANTASIA").trimmed();
        campo(d, "TX_NOME_COMPLETO")
            .setAsString(fantasia.isEmpty() ? texto(d, "TX_NOME")
                                            : texto(d, "TX_NOME").trimmed() + QStringLiteral(" (") + fantasia + u')');

        const QString endereco = texto(d, "TX_ENDERECO");
        const QString complemento = texto(d, "TX_COMPLEMENTO");
        const int numero = campo(d, "NR_NUMERO").asInteger();
        campo(d, "TX_ENDERECO_COMPLETO")
            .setAsString(numero != 0 ? endereco + u' ' + QString::number(numero) + u' ' + complemento
                                     : endereco + u' ' + complemento);

        campo(d, "TX_ESTADOCIVIL").setAsString(QString::fromUtf8(estadoCivil(texto(d, "TP_ESTADOCIVIL"))));
    };
}

// What a receivable owes today, with the configuration's rates (not the
// title's boleto rates): past its due date interest per day and the fine,
// else the fixed discount.
void TdtmOrvanel::tblRecebimentosCalcFields(DataSet &d)
{
    const Currency recebido = valor(d, "VL_RECEBIMENTO");
    campo(d, "TX_EXTENSO").setAsString(ValorPorExtenso(recebido));

    const Currency documento = valor(d, "VL_DOCUMENTO");
    campo(d, "PR_IMPOSTO").setAsFloat(2);
    campo(d, "VL_IMPOSTO").setAsCurrency(percentual(documento, 2));

    const int dias = diasAtraso(campo(d, "DT_VENCIMENTO").asDate(), true);
    if (dias > 0) {
        if (!tblConfiguracao.isActive()) tblConfiguracao.open();
        const double juros = tblConfiguracao.isActive() ? campo(tblConfiguracao, "PR_JUROS").asFloat() : 0;
        const double multa = tblConfiguracao.isActive() ? campo(tblConfiguracao, "PR_MULTA").asFloat() : 0;
        const Currency vlJuros = percentual(documento * dias, juros).roundedToCents();
        const Currency vlMulta = percentual(documento, multa).roundedToCents();
        campo(d, "NR_DIAS_ATRASO").setAsInteger(dias);
        campo(d, "VL_DESCONTO_ATUAL").setAsCurrency(Currency());
        campo(d, "VL_JUROS_ATUAL").setAsCurrency(vlJuros);
        campo(d, "VL_MULTA_ATUAL").setAsCurrency(vlMulta);
        campo(d, "VL_DEVIDO").setAsCurrency(vlJuros + documento + vlMulta);
    } else {
        const Currency desconto = valor(d, "VL_BOLETO_DESCONTO_FIXO");
        campo(d, "NR_DIAS_ATRASO").setAsInteger(0);
        campo(d, "VL_DESCONTO_ATUAL").setAsCurrency(desconto);
        campo(d, "VL_JUROS_ATUAL").setAsCurrency(Currency());
        campo(d, "VL_MULTA_ATUAL").setAsCurrency(Currency());
        campo(d, "VL_DEVIDO").setAsCurrency(documento - desconto);
    }
}

// The collection desk's figures for a client's receivables, with the rates
// it handed over; from the due date itself on.  Each debt's interest and fine
// are in cents, so the desk's sums add what each debt shows.
void TdtmOrvanel::tblClientesRecebimentosCalcFields(DataSet &d)
{
    const Currency documento = valor(d, "VL_DOCUMENTO");
    const int dias = diasAtraso(campo(d, "DT_VENCIMENTO").asDate(), false);
    if (dias < 0) {
        campo(d, "NR_DIAS_ATRASO").setAsInteger(0);
        campo(d, "VL_CALCULO_JUROS").setAsCurrency(Currency());
        campo(d, "VL_CALCULO_MULTA").setAsCurrency(Currency());
        campo(d, "VL_CALCULO_DEBITO").setAsCurrency(documento);
        return;
    }
    const Currency juros = percentual(documento * dias, PercentualJurosDia).roundedToCents();
    const Currency multa = percentual(documento, PercentualMulta).roundedToCents();
    campo(d, "NR_DIAS_ATRASO").setAsInteger(dias);
    campo(d, "VL_CALCULO_JUROS").setAsCurrency(juros);
    campo(d, "VL_CALCULO_MULTA").setAsCurrency(multa);
    campo(d, "VL_CALCULO_DEBITO").setAsCurrency(multa + documento + juros);
}
