// The instruction lines printed on a boleto for one title: the messages kept
// in ORV_MENSAGENS that apply to its due month, then the interest, fine and
// discounts the bank is told to apply.
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "db/Query.h"

namespace {
const QChar Cr = u'\r';

// Amounts are written with all their digits and two decimals: 1.234.567,89.
QString valorTexto(Currency v) { return v.toString(2, true); }

Currency percentual(Currency base, double pr) { return base * pr / 100; }
}

QString TdtmOrvanel::MensagemBoleto(const QString &Modo, const QDate &DtVencimento, const QDate &DtNascimento,
                                    Currency VlDocumento, double PrJuros, double PrMulta, double PrDescontoDia,
                                    double PrDescontoFixo)
{
    QString Texto;

    // Messages of every month ("TD"), of the client's birthday month ("AN",
    // only when the birth date is known) and of the due month ("01".."12").
    const QString mes = DtVencimento.isValid() ? QStringLiteral("%1").arg(DtVencimento.month(), 2, 10, QChar(u'0'))
                                               : QString();
    const bool aniversario = DtVencimento.isValid() && DtNascimento.isValid()
                             && DtVencimento.month() == DtNascimento.month();
    Query q(m_conexao);
    if (q.exec(QStringLiteral("SELECT TX_MENSAGEM, TP_MES FROM ORV_MENSAGENS ORDER BY TX_MENSAGEM"))) {
        while (q.next()) {
            const QString tipo = q.value(1).toString().trimmed();
            if (tipo == QLatin1String("TD") || (tipo == QLatin1String("AN") && aniversario)
                || (!mes.isEmpty() && tipo == mes))
                Texto += q.value(0).toString() + Cr;
        }
    }

    const QString vencimento = DtVencimento.toString(QStringLiteral("dd/MM/yyyy"));
    if (PrJuros > 0)
        Texto += QStringLiteral("APÓS VENCIMENTO COBRAR ") + valorTexto(percentual(VlDocumento, PrJuros))
                 + QStringLiteral(" POR DIA DE ATRASO") + Cr;
    if (PrMulta > 0)
        Texto += QStringLiteral("APOS VENCIMENTO COBRAR MULTA DE ") + valorTexto(percentual(VlDocumento, PrMulta)) + Cr;
    if (PrDescontoDia > 0)
        Texto += QStringLiteral("CONCEDER DESCONTO DE ") + valorTexto(percentual(VlDocumento, PrDescontoDia))
                 + QStringLiteral(" POR DIA DE ANTECIPACAO") + Cr;
    if (PrDescontoFixo > 0) {
        if (Modo.isEmpty() || Modo == QLatin1String("1"))
            Texto += QStringLiteral("ATÉ ") + vencimento + QStringLiteral(" CONCEDER DESCONTO DE ")
                     + valorTexto(percentual(VlDocumento, PrDescontoFixo)) + Cr;
        else if (Modo == QLatin1String("2"))
            Texto += QStringLiteral("PAGAMENTO ATÉ ") + vencimento + QStringLiteral(" VALOR DE ")
                     + valorTexto(VlDocumento - percentual(VlDocumento, PrDescontoFixo)) + Cr;
    }
    return Texto;
}
