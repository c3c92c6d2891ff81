// The instruction lines printed on a boleto for one title: the messages kept
// in ORV_MENSAGENS that apply to its due month, then the interest, fine and
// discounts the bank is told to apply.
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "db/Query.h"
#include "FuncoesGerais.h"

namespace {
const QChar Cr = u'\r';

// Amounts are written with all their digits and two decimals: 1.234.567,89.
QString valorTexto(Currency v) { return v.toString(2, true); }
// A per-day amount with the places it holds, two at least: 0,0667; 0,10.
QString valorDiaTexto(Currency v)
{
    QString t = v.toString(4, true);
    for (int i = 0; i < 2 && t.endsWith(u'0'); ++i) t.chop(1);
    return t;
}

const char *const ColunasBoleto[][2] = {{"PR_BOLETO_JUROS", "VL_BOLETO_JUROS"},
                                        {"PR_BOLETO_MULTA", "VL_BOLETO_MULTA"},
                                        {"PR_BOLETO_DESCONTO_DIA", "VL_BOLETO_DESCONTO_DIA"},
                                        {"PR_BOLETO_DESCONTO_FIXO", "VL_BOLETO_DESCONTO_FIXO"}};
// what every boleto amount is worked from, beside the rates' columns
const char *const CamposBaseBoleto[] = {"VL_DOCUMENTO", "DT_VENCIMENTO"};
}

Currency TdtmOrvanel::ValorBoleto(Currency VlDocumento, double Pr) { return VlDocumento * Pr / 100; }

// What the title keeps: the interest per day in cents, as the remittance
// sends it to the bank (0,033 % a day of 150,00 is 0,0495, kept and stated as
// 0,05, so 20 days late charge 1,00 by the bank and by the program alike);
// the fine and the fixed discount in cents; the discount per day as the rate
// gives it.
Currency TdtmOrvanel::ValorBoletoColuna(const QString &Coluna, Currency VlDocumento, double Pr)
{
    const Currency v = ValorBoleto(VlDocumento, Pr);
    return Coluna == QLatin1String("VL_BOLETO_DESCONTO_DIA") ? v : ArredondarValor(v);
}

QVariantMap TdtmOrvanel::ColunasValoresBoleto(Currency VlDocumento, double PrJuros, double PrMulta,
                                              double PrDescontoDia, double PrDescontoFixo)
{
    const double taxas[] = {PrJuros, PrMulta, PrDescontoDia, PrDescontoFixo};
    QVariantMap colunas;
    for (int k = 0; k < 4; ++k) {
        colunas.insert(QString::fromLatin1(ColunasBoleto[k][0]), taxas[k]);
        colunas.insert(QString::fromLatin1(ColunasBoleto[k][1]),
                       taxas[k] > 0 ? ValorBoletoColuna(QString::fromLatin1(ColunasBoleto[k][1]), VlDocumento, taxas[k]).toDouble()
                                    : 0.0);
    }
    return colunas;
}

bool TdtmOrvanel::TaxasDaForma(Connection &c, const QVariant &Forma, double &PrJuros, double &PrMulta)
{
    if (!Forma.isValid() || Forma.isNull()) return true;
    Query q(c);
    if (!q.exec(QStringLiteral("SELECT TP_MULTA, TP_JUROS FROM ORV_FORMASRECEBIMENTO WHERE ID_FORMARECEBIMENTO = ?"),
                {Forma}))
        return false;
    if (q.next()) {
        if (q.value(0).toString() != QLatin1String("S")) PrMulta = 0;
        if (q.value(1).toString() != QLatin1String("S")) PrJuros = 0;
    }
    return !q.hasError();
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

    return Texto + InstrucoesBoleto(Modo, DtVencimento, VlDocumento, PrJuros, PrMulta, PrDescontoDia, PrDescontoFixo);
}

QString TdtmOrvanel::InstrucoesBoleto(const QString &Modo, const QDate &DtVencimento, Currency VlDocumento,
                                      double PrJuros, double PrMulta, double PrDescontoDia, double PrDescontoFixo)
{
    QString Texto;
    const QString vencimento = DtVencimento.toString(QStringLiteral("dd/MM/yyyy"));
    if (PrJuros > 0)
        Texto += QStringLiteral("APÓS VENCIMENTO COBRAR ")
                 + valorTexto(ValorBoletoColuna(QStringLiteral("VL_BOLETO_JUROS"), VlDocumento, PrJuros))
                 + QStringLiteral(" POR DIA DE ATRASO") + Cr;
    if (PrMulta > 0)
        Texto += QStringLiteral("APÓS VENCIMENTO COBRAR MULTA DE ") + valorTexto(ArredondarValor(ValorBoleto(VlDocumento, PrMulta))) + Cr;
    if (PrDescontoDia > 0)
        Texto += QStringLiteral("CONCEDER DESCONTO DE ") + valorDiaTexto(ValorBoleto(VlDocumento, PrDescontoDia))
                 + QStringLiteral(" POR DIA DE ANTECIPACAO") + Cr;
    if (PrDescontoFixo > 0) {
        if (Modo.isEmpty() || Modo == QLatin1String("1"))
            Texto += QStringLiteral("ATÉ ") + vencimento + QStringLiteral(" CONCEDER DESCONTO DE ")
                     + valorTexto(ArredondarValor(ValorBoleto(VlDocumento, PrDescontoFixo))) + Cr;
        else if (Modo == QLatin1String("2"))
            Texto += QStringLiteral("PAGAMENTO ATÉ ") + vencimento + QStringLiteral(" VALOR DE ")
                     + valorTexto(VlDocumento - ArredondarValor(ValorBoleto(VlDocumento, PrDescontoFixo))) + Cr;
    }
    return Texto;
}

const QStringList &TdtmOrvanel::CamposValoresBoleto()
{
    // asked at every post of every title: the names are made once
    static const QStringList campos = [] {
        QStringList c;
        for (const char *nome : CamposBaseBoleto) c << QString::fromLatin1(nome);
        for (const auto &[pr, vl] : ColunasBoleto) c << QString::fromLatin1(pr) << QString::fromLatin1(vl);
        return c;
    }();
    return campos;
}

void TdtmOrvanel::TrabalharValoresBoleto(DataSet &d)
{
    const bool inserindo = d.state() == DataSetState::Insert;
    if (!inserindo && d.state() != DataSetState::Edit) return;
    // (the names are found by their texts' addresses, without making strings)
    for (const char *nome : CamposBaseBoleto)
        if (!d.findField(nome)) return;
    for (const auto &[pr, vl] : ColunasBoleto)
        if (!d.findField(pr) || !d.findField(vl)) return;
    const auto vazio = [](const QVariant &v) { return v.isNull() || !v.isValid(); };
    const auto taxa = [&](const char *nome, bool antiga) {
        const Field &f = d.fieldByName(nome);
        const QVariant v = antiga ? f.oldValue() : f.value();
        return vazio(v) ? 0.0 : v.toDouble();
    };
    // a receivable's receipt form that bears no fine or no interest: the
    // title stores that rate and amount as 0 when it is made or takes the
    // form, so its boleto, its remittance and its settlement charge none
    if (const Field *forma = d.findField("ID_FORMA_DEBITO");
        forma && !forma->isNull() && d.connection() && d.findField("ID_RECEBIMENTO")
        && (inserindo || forma->value() != forma->oldValue())) {
        double juros = 1, multa = 1;
        if (TaxasDaForma(*d.connection(), forma->value(), juros, multa)) {
            const std::pair<double, const char *const *> zerar[] = {{multa, ColunasBoleto[1]}, {juros, ColunasBoleto[0]}};
            for (const auto &[pr, colunas] : zerar) {
                if (pr > 0) continue;
                if (taxa(colunas[0], false) != 0) d.fieldByName(colunas[0]).setAsFloat(0);
                Field &vl = d.fieldByName(colunas[1]);
                if (!vazio(vl.value()) && !vl.asCurrency().isZero()) vl.setAsCurrency(Currency());
            }
        }
    }
    Field &documento = d.fieldByName("VL_DOCUMENTO");
    const QVariant antes = documento.oldValue();
    const Currency atual = documento.asCurrency();
    const bool documentoMudou = inserindo || vazio(antes) || Currency::fromDouble(antes.toDouble()) != atual;

    // every amount whose rate is set follows the rate and the document, as
    // the boleto states it; an amount without a rate is the user's own
    for (const auto &[pr, vl] : ColunasBoleto) {
        const double t = taxa(pr, false);
        if (!(t > 0)) continue;
        Field &valor = d.fieldByName(vl);
        const bool faltando = vazio(valor.value()) || valor.asCurrency().isZero();
        if (!faltando && !documentoMudou && Currency::fromDouble(t) == Currency::fromDouble(taxa(pr, true))) continue;
        valor.setAsCurrency(ValorBoletoColuna(QString::fromLatin1(vl), atual, t));
    }

    // the rate lines of the boleto text, when they stand as they were
    // written, follow a new document or a new due date
    if (inserindo) return;
    const bool documentoLido = !vazio(antes) && documentoMudou;
    const Field &vencimento = d.fieldByName(QStringLiteral("DT_VENCIMENTO"));
    const bool vencimentoMudou = vencimento.oldValue().toDate() != vencimento.asDate();
    if (!documentoLido && !vencimentoMudou) return;
    if (!d.findField(QStringLiteral("TL_MENSAGENS"))) return;
    Field &mensagens = d.fieldByName(QStringLiteral("TL_MENSAGENS"));
    QString texto = mensagens.asString();
    if (texto.isEmpty()) return;
    const InstrucoesTitulo era{vencimento.oldValue().toDate(), documentoLido ? Currency::fromDouble(antes.toDouble()) : atual,
                               taxa("PR_BOLETO_JUROS", true), taxa("PR_BOLETO_MULTA", true),
                               taxa("PR_BOLETO_DESCONTO_DIA", true), taxa("PR_BOLETO_DESCONTO_FIXO", true)};
    const InstrucoesTitulo agora{vencimento.asDate(), atual, taxa("PR_BOLETO_JUROS", false), taxa("PR_BOLETO_MULTA", false),
                                 taxa("PR_BOLETO_DESCONTO_DIA", false), taxa("PR_BOLETO_DESCONTO_FIXO", false)};
    if (RestabelecerInstrucoes(texto, era, agora)) mensagens.setAsString(texto);
}

bool TdtmOrvanel::RestabelecerInstrucoes(QString &Texto, const InstrucoesTitulo &Era, const InstrucoesTitulo &Agora)
{
    if (Texto.isEmpty()) return false;
    // texts written before the fine line took the accent spell it "APOS"
    QString texto = Texto;
    texto.replace(QStringLiteral("APOS VENCIMENTO COBRAR MULTA DE "), QStringLiteral("APÓS VENCIMENTO COBRAR MULTA DE "));
    for (const QString &modo : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")}) {
        const QString velhas = InstrucoesBoleto(modo, Era.vencimento, Era.documento, Era.juros, Era.multa, Era.descontoDia,
                                                Era.descontoFixo);
        if (velhas.isEmpty() || !texto.contains(velhas)) continue;
        texto.replace(velhas, InstrucoesBoleto(modo, Agora.vencimento, Agora.documento, Agora.juros, Agora.multa,
                                               Agora.descontoDia, Agora.descontoFixo));
        Texto = texto;
        return true;
    }
    return false;
}
