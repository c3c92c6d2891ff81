#include "CamposBoleto.h"
#include "FuncoesBoleto.h"
#include "FuncoesGerais.h"
#include "LayoutsCobranca.h"

namespace {

bool ApenasDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Lê os valores da conta e do título para o campo livre, guardando o
// primeiro motivo de recusa.  Depois de uma recusa as leituras devolvem
// zeros da largura pedida, só para que a montagem siga sem exceções.
class Leitura {
public:
    QString motivo;

    // Z(x, n): completado com zeros à esquerda; mais longo que n é recusado.
    QString Zeros(const QString &nome, const QString &valor, int largura)
    {
        const QString v = valor.trimmed();
        if (Aceito(nome, v) && v.size() > largura)
            Recusar(QStringLiteral("%1 \"%2\" com mais de %3 dígitos").arg(nome, v).arg(largura));
        return motivo.isEmpty() ? CompletarZeros(v, largura) : QString(largura, u'0');
    }

    // Como está guardado, com exatamente a largura que o banco pede.
    QString Exato(const QString &nome, const QString &valor, int largura)
    {
        const QString v = valor.trimmed();
        if (Aceito(nome, v) && v.size() != largura)
            Recusar(QStringLiteral("%1 \"%2\" com %3 dígitos, e não %4").arg(nome, v).arg(v.size()).arg(largura));
        return motivo.isEmpty() ? v : QString(largura, u'0');
    }

private:
    bool Aceito(const QString &nome, const QString &v)
    {
        if (!motivo.isEmpty()) return false;
        if (v.isEmpty())
            Recusar(QStringLiteral("%1 em branco").arg(nome));
        else if (!ApenasDigitos(v))
            Recusar(QStringLiteral("%1 \"%2\" com caracteres que não são dígitos").arg(nome, v));
        return motivo.isEmpty();
    }
    void Recusar(const QString &m) { if (motivo.isEmpty()) motivo = m; }
};

const QString NomeNossoNumero = QStringLiteral("nosso número");
const QString NomeAgencia = QStringLiteral("agência");
const QString NomeConta = QStringLiteral("conta");
const QString NomeConvenio = QStringLiteral("convênio");

// Z(x, n) de um valor que só se imprime (não entra no código de barras).
QString Impresso(const QString &valor, int largura)
{
    return CompletarZeros(valor.trimmed(), largura);
}

// "0141-4 / 5000252-1": agência e conta com zeros e seus dígitos guardados.
QString AgenciaContaComDigitos(const QString &ag, const ContaBoleto &c, const QString &cc)
{
    return ag + u'-' + c.AgenciaDv.trimmed() + QStringLiteral(" / ") + cc + u'-' + c.ContaDv.trimmed();
}

} // namespace

CamposBoleto CalcularCamposBoleto(const ContaBoleto &conta, const TituloBoleto &titulo)
{
    CamposBoleto r;
    const QString &cd = conta.CdCobranca;
    if (!LayoutsCobranca::CalculaBoleto(cd)) {
        if (cd.startsWith(QLatin1String("001"))) r.Banco = QStringLiteral("001-9");
        return r;
    }

    Leitura l;
    QString banco, livre;
    auto eh = [&](std::initializer_list<const char *> codigos) {
        for (const char *c : codigos)
            if (cd == QLatin1String(c)) return true;
        return false;
    };

    if (eh({"399-CNR", "399-REG"})) {
        banco = QStringLiteral("399");
        r.Banco = QStringLiteral("399-9");
        r.Carteira = cd.mid(4, 3);
        const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 13);
        const QString conv = l.Zeros(NomeConvenio, conta.Convenio, 7);
        const QDate &v = titulo.Vencimento;
        const QString juliano = v.isValid()
            ? QStringLiteral("%1").arg(v.dayOfYear(), 3, 10, QLatin1Char('0')) + QString::number(v.year() % 10)
            : QStringLiteral("0000");
        livre = conv + nn + juliano + u'2';
        r.NossoNumero = nn;
        r.AgenciaCodigo = AgenciaContaComDigitos(Impresso(conta.Agencia, 4), conta, Impresso(conta.Conta, 7));
    } else if (eh({"409-20", "409-06"})) {
        banco = QStringLiteral("409");
        r.Banco = cd.left(5);
        r.Carteira = cd.mid(4, 2);
        const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 14);
        const QString conv = l.Zeros(NomeConvenio, conta.Convenio, 7);
        if (l.motivo.isEmpty()) livre = u'5' + conv + QStringLiteral("00") + nn + Modulo11(nn);
        r.NossoNumero = nn;
        r.AgenciaCodigo = AgenciaContaComDigitos(Impresso(conta.Agencia, 4), conta, Impresso(conta.Conta, 7));
    } else if (eh({"237-06", "237-09"})) {
        banco = QStringLiteral("237");
        r.Banco = QStringLiteral("237-2");
        const QString cart = cd.mid(4, 2);
        r.Carteira = cart;
        const QString ag = l.Zeros(NomeAgencia, conta.Agencia, 4);
        const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 11);
        const QString cc = l.Zeros(NomeConta, conta.Conta, 7);
        livre = ag + cart + nn + cc + u'0';
        if (l.motivo.isEmpty()) r.NossoNumero = cart + u'/' + nn + u'-' + Modulo11Base7(cart + nn);
        r.AgenciaCodigo = AgenciaContaComDigitos(ag, conta, cc);
    } else if (eh({"104-SIGCB-CR", "104-SIGCB-SR"})) {
        banco = QStringLiteral("104");
        r.Banco = QStringLiteral("104-0");
        const bool registrada = cd.endsWith(QLatin1String("CR"));
        r.Carteira = registrada ? QStringLiteral("CR") : QStringLiteral("SR");
        const QString k = registrada ? QStringLiteral("14") : QStringLiteral("24");
        const QString conv = l.Zeros(NomeConvenio, conta.Convenio, 6);
        const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 16);
        livre = u'1' + conv + k + nn;
        if (l.motivo.isEmpty()) r.NossoNumero = k + nn + u'-' + Modulo11(k + nn);
        r.AgenciaCodigo = Impresso(conta.Agencia, 4) + QStringLiteral(" / ") + conta.Convenio.trimmed()
                        + QStringLiteral(" - ") + conta.ContaDv.trimmed();
    } else if (eh({"356-20", "356-42", "356-57"})) {
        banco = QStringLiteral("356");
        r.Banco = QStringLiteral("356-5");
        r.Carteira = cd.mid(4, 2);
        const QString ag = l.Zeros(NomeAgencia, conta.Agencia, 4);
        const QString cc = l.Zeros(NomeConta, conta.Conta, 7);
        const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 13);
        if (l.motivo.isEmpty()) livre = ag + cc + Modulo10(nn + ag + cc) + nn;
        r.NossoNumero = nn;
        r.AgenciaCodigo = ag + u'/' + cc + u'-' + conta.ContaDv.trimmed();
    } else if (eh({"033-101", "033-102"})) {
        banco = QStringLiteral("033");
        r.Banco = QStringLiteral("033-7");
        const QString cart = cd.mid(4, 3);
        r.Carteira = cart;
        const QString conv = l.Zeros(NomeConvenio, conta.Convenio, 7);
        const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 12);
        // O dígito do nosso número sai do número inteiro, os doze dígitos.
        const QString n = l.motivo.isEmpty() ? nn + Modulo11Zero(nn) : QString(13, u'0');
        livre = u'9' + conv + n + u'0' + cart;
        r.NossoNumero = n;
        r.AgenciaCodigo = Impresso(conta.Agencia, 4) + u'-' + conta.AgenciaDv.trimmed()
                        + QStringLiteral(" / ") + conta.Convenio.trimmed();
    } else if (eh({"341-109", "341-112", "341-175"})) {
        banco = QStringLiteral("341");
        r.Banco = QStringLiteral("341-7");
        const QString cart = cd.mid(4, 3);
        r.Carteira = cart;
        const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 8);
        const QString ag = l.Exato(NomeAgencia, conta.Agencia, 4);
        const QString cc = l.Exato(NomeConta, conta.Conta, 5);
        if (l.motivo.isEmpty()) {
            const QString d1 = Modulo10(ag + cc + cart + nn);
            livre = cart + nn + d1 + ag + cc + Modulo10(ag + cc) + QStringLiteral("000");
            r.NossoNumero = cart + u'/' + nn + u'-' + d1;
        }
        r.AgenciaCodigo = ag + u'/' + cc + u'-' + conta.ContaDv.trimmed();
    } else if (cd == QLatin1String("341-198")) {
        banco = QStringLiteral("341");
        r.Banco = QStringLiteral("341-7");
        const QString cart = QStringLiteral("198");
        r.Carteira = cart;
        const QString nnGuardado = l.Exato(NomeNossoNumero, titulo.NossoNumero, 7);
        const QString nn = CompletarZeros(nnGuardado, 8);
        const QString ag = l.Exato(NomeAgencia, conta.Agencia, 4);
        const QString cc = l.Exato(NomeConta, conta.Conta, 5);
        if (l.motivo.isEmpty()) livre = cart + nn + nnGuardado + cc + Modulo10(cart + nn + nnGuardado + cc) + u'0';
        r.NossoNumero = nn;
        r.AgenciaCodigo = ag + u'/' + cc + u'-' + conta.ContaDv.trimmed();
    } else { // os códigos do Banco do Brasil com código de barras
        banco = QStringLiteral("001");
        r.Banco = QStringLiteral("001-9");
        const bool convenio6 = eh({"001-18-4", "001-18-6"});
        r.Carteira = cd == QLatin1String("001-17-7") ? QStringLiteral("17") : QStringLiteral("18");
        if (convenio6) {
            const QString conv = l.Exato(NomeConvenio, conta.Convenio, 6);
            const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 17);
            livre = conv + nn + QStringLiteral("21");
            r.NossoNumero = nn;
        } else {
            const QString conv = l.Zeros(NomeConvenio, conta.Convenio, 7);
            const QString nn = l.Zeros(NomeNossoNumero, titulo.NossoNumero, 10);
            livre = QStringLiteral("000000") + conv + nn + r.Carteira;
            r.NossoNumero = conv + nn;
        }
        r.AgenciaCodigo = conta.Agencia.trimmed() + u'-' + conta.AgenciaDv.trimmed() + u'/' + conta.Conta.trimmed()
                        + u'-' + conta.ContaDv.trimmed();
    }

    // O valor do código de barras leva a taxa da conta; são dez posições de centavos.
    const Currency valor = (titulo.Valor + conta.Taxa).roundedToCents();
    if (l.motivo.isEmpty() && valor < Currency())
        l.motivo = QStringLiteral("valor negativo (%1)").arg(valor.toString());
    if (l.motivo.isEmpty() && valor >= Currency(100000000))
        l.motivo = QStringLiteral("valor %1 maior do que o código de barras comporta").arg(valor.toString());

    if (!l.motivo.isEmpty() || livre.size() != 25) {
        CamposBoleto recusado;
        recusado.Banco = r.Banco;
        recusado.Carteira = r.Carteira;
        recusado.Erro = QStringLiteral("O boleto do título %1 não pode ser gerado: %2.")
                            .arg(titulo.Identificacao, l.motivo.isEmpty() ? QStringLiteral("campo livre inválido") : l.motivo);
        return recusado;
    }

    const QString fator = FatorVencimento(titulo.Vencimento);
    const QString valorDigitos = FormatarValor(10, valor);
    r.CampoLivre = livre;
    r.CodigoBarras = CodigoBarras(banco + u'9' + fator + valorDigitos + livre);
    r.LinhaDigitavel = LinhaDigitavel(banco + u'9' + livre + r.CodigoBarras.mid(4, 1) + fator + valorDigitos);
    return r;
}
