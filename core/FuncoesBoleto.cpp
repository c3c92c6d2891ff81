/*
 * Computes the check digits and layouts of a bank payment slip from strings of decimal digits.
 * Every calculation reads its input through digitosDaDireita, so any non-digit throws
 * ErroConversao before a result is built, and weights always start at 2 on the last digit.
 * CodigoBarras inserts the Modulo11 digit into the digits it is given. LinhaDigitavel regroups its
 * digits into five fields, three of which end with a Modulo10 digit.
 */
#include "FuncoesBoleto.h"

namespace {

// Os valores dos dígitos, do último para o primeiro.
QList<int> digitosDaDireita(const QString &digitos)
{
    // An empty string yields an empty list, so every sum built on it is 0.
    QList<int> valores;
    valores.reserve(digitos.size());
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const QChar c = digitos[i];
        if (c < u'0' || c > u'9')
            throw ErroConversao(QStringLiteral("'%1' não é um número válido").arg(digitos));
        valores << c.unicode() - u'0';
    }
    return valores;
}

// Soma com os pesos 2, 3, ..., pesoMaximo, 2, ... a partir do último dígito.
int somaPonderada(const QString &digitos, int pesoMaximo)
{
    int soma = 0;
    int peso = 2;
    for (int d : digitosDaDireita(digitos)) {
        soma += d * peso;
        // Weights cycle from 2 to pesoMaximo and then restart at 2. With pesoMaximo 9, "1234" sums
        // 4*2 + 3*3 + 2*4 + 1*5 = 30.
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma;
}

void exigirDigitos(const QString &texto)
{
    digitosDaDireita(texto);
}

} // namespace

QString FatorVencimento(const QDate &data)
{
    const QDate base(1997, 10, 7);
    if (!data.isValid() || data < base)
        return QStringLiteral("0000");
    // The count is 0 on the base date. From 10000 on it wraps into 1000..9999: 10000 gives 1000,
    // 18999 gives 9999 and 19000 gives 1000 again.
    qint64 fator = base.daysTo(data);
    if (fator >= 10000)
        fator = (fator - 10000) % 9000 + 1000;
    return QString::number(fator).rightJustified(4, u'0');
}

QString Modulo10(const QString &digitos)
{
    int soma = 0;
    int peso = 2;
    for (int d : digitosDaDireita(digitos)) {
        const int produto = d * peso;
        // The digits of each product are added, so 8*2 = 16 contributes 1 + 6 = 7. Weights
        // alternate 2, 1 from the right: "123" gives 6 + 2 + 2 = 10, remainder 0, digit "0".
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int resto = soma % 10;
    return QString::number(resto == 0 ? 0 : 10 - resto);
}

QString Modulo11(const QString &digitos)
{
    // For "1234" the sum 30 leaves remainder 8, which gives "3". Remainders 0 and 1 both give "1".
    const int resto = somaPonderada(digitos, 9) % 11;
    return QString::number(resto <= 1 ? 1 : 11 - resto);
}

QString Modulo11Zero(const QString &digitos)
{
    const int resto = somaPonderada(digitos, 9) % 11;
    return QString::number(resto <= 1 ? 0 : 11 - resto);
}

QString Modulo11Um(const QString &digitos)
{
    return Modulo11(digitos);
}

QString Modulo11Base7(const QString &digitos)
{
    // The sum is multiplied by 10 before taking the remainder: a sum of 30 gives 300 % 11 = 3, so
    // "3".
    const int v = somaPonderada(digitos, 7) * 10 % 11;
    return v == 10 ? QStringLiteral("P") : QString::number(v);
}

QString CodigoBarras(const QString &digitos43)
{
    return digitos43.left(4) + Modulo11(digitos43) + digitos43.mid(4);
}

QString LinhaDigitavel(const QString &digitos44)
{
    // O dígito geral, o fator e o valor não passam por dígito verificador,
    // mas também têm de ser dígitos.
    exigirDigitos(digitos44);
    // Each of the first three fields gains one digit. Field 1 therefore has 10 characters, split
    // 5+5, and fields 2 and 3 have 11, split 5+6.
    const QString campo1 = digitos44.mid(0, 9) + Modulo10(digitos44.mid(0, 9));
    const QString campo2 = digitos44.mid(9, 10) + Modulo10(digitos44.mid(9, 10));
    const QString campo3 = digitos44.mid(19, 10) + Modulo10(digitos44.mid(19, 10));
    // The last two fields are copied without a check digit.
    const QString campo4 = digitos44.mid(29, 1);
    const QString campo5 = digitos44.mid(30, 14);
    return campo1.mid(0, 5) + u'.' + campo1.mid(5, 5) + u' '
         + campo2.mid(0, 5) + u'.' + campo2.mid(5, 6) + u' '
         + campo3.mid(0, 5) + u'.' + campo3.mid(5, 6) + u' '
         + campo4 + u' ' + campo5;
}
