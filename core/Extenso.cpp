#include "Extenso.h"
#include "FuncoesGerais.h"
#include <QStringList>

namespace {

// Cada palavra já leva o seu branco.
const char *const Unidades[10] = {"", "um ", "dois ", "três ", "quatro ", "cinco ",
                                  "seis ", "sete ", "oito ", "nove "};
const char *const DezADezenove[10] = {"dez ", "onze ", "doze ", "treze ", "quatorze ", "quinze ",
                                      "dezesseis ", "dezessete ", "dezoito ", "dezenove "};
const char *const Dezenas[10] = {"", "dez ", "vinte ", "trinta ", "quarenta ", "cinqüenta ",
                                 "sessenta ", "setenta ", "oitenta ", "noventa "};
const char *const Centenas[10] = {"", "cem ", "duzentos ", "trezentos ", "quatrocentos ", "quinhentos ",
                                  "seiscentos ", "setecentos ", "oitocentos ", "novecentos "};

// Grupos de três dígitos acima do milhar: singular e plural.
struct Grandeza { const char *singular; const char *plural; };
const Grandeza Grandezas[] = {
    {"milhão ", "milhões "},
    {"bilhão ", "bilhões "},
    {"trilhão ", "trilhões "},
    {"quatrilhão ", "quatrilhões "},
};
constexpr int MaximoDigitos = 6 + 3 * int(std::size(Grandezas));

QString u8(const char *texto) { return QString::fromUtf8(texto); }

int dig(QChar c) { return c.unicode() - u'0'; }

QString duasCasas(const QString &d)
{
    const int a = dig(d[0]);
    const int b = dig(d[1]);
    if (a == 1)
        return u8(DezADezenove[b]);
    if (b == 0)
        return u8(Dezenas[a]);
    if (a == 0)
        return u8(Unidades[b]);
    return u8(Dezenas[a]) + QStringLiteral("e ") + u8(Unidades[b]);
}

// A regra das centenas, para um texto de um a três dígitos.
QString centenas(const QString &d)
{
    switch (d.size()) {
    case 1:
        return u8(Unidades[dig(d[0])]);
    case 2:
        return duasCasas(d);
    case 3:
        if (d.mid(1) == QLatin1String("00"))
            return u8(Centenas[dig(d[0])]);
        if (d[0] == u'1')
            return QStringLiteral("cento e ") + duasCasas(d.mid(1));
        return u8(Centenas[dig(d[0])]) + QStringLiteral("e ") + duasCasas(d.mid(1));
    }
    return {};
}

bool soZeros(const QString &d)
{
    for (QChar c : d)
        if (c != u'0')
            return false;
    return true;
}

// Até seis dígitos: centenas, ou milhar seguido de centenas.
QString ateMilhar(const QString &inteiro)
{
    if (inteiro.size() <= 3)
        return centenas(inteiro);
    const QString inicio = inteiro.left(inteiro.size() - 3);
    const QString fim = inteiro.right(3);
    if (soZeros(inicio))
        return centenas(fim);
    return centenas(inicio) + QStringLiteral("mil ") + centenas(fim);
}

// Um milhão ou mais, por extenso.  Cada grupo de três dígitos diferente de
// zero leva o nome da sua grandeza; um valor redondo em milhões termina em
// "de " antes do nome da moeda ("um milhão de Reais").
QString milhoes(const QString &inteiro)
{
    const QString baixo = inteiro.right(6);
    const QString alto = inteiro.left(inteiro.size() - 6);
    // O primeiro grupo fica com os seus um a três dígitos; os seguintes, com
    // três, dizem "e " quando começam por zero ("um milhão e doze mil").
    const int grupos = int((alto.size() + 2) / 3);
    const int primeiro = int(alto.size()) - (grupos - 1) * 3;
    QString palavras;
    for (int g = 0; g < grupos; ++g) {
        const QString grupo = g == 0 ? alto.left(primeiro) : alto.mid(primeiro + (g - 1) * 3, 3);
        if (soZeros(grupo))
            continue;
        const Grandeza &grandeza = Grandezas[grupos - 1 - g];
        const bool um = grupo.toInt() == 1;
        palavras += centenas(grupo) + u8(um ? grandeza.singular : grandeza.plural);
    }
    if (soZeros(baixo))
        return palavras + QStringLiteral("de ");
    return palavras + ateMilhar(baixo);
}

} // namespace

TExtenso::TExtenso(QObject *owner)
    : QObject(owner)
{
}

void TExtenso::setNumero(const QString &valor)
{
    QString v = valor;
    const qsizetype virgula = v.indexOf(u',');
    if (virgula < 0)
        v += QStringLiteral(",00");
    else
        v = v.left(virgula + 1) + v.mid(virgula + 1, 2).leftJustified(2, u'0');

    if (v == QLatin1String("0,00")) {
        m_numero = v;
        m_extenso.clear();
        return;
    }

    const qsizetype c = v.indexOf(u',');
    QString inteiro = v.left(c);
    const QString centavos = v.mid(c + 1, 2);
    for (QChar ch : inteiro + centavos)
        if (ch < u'0' || ch > u'9')
            throw ErroConversao(QStringLiteral("'%1' não é um valor válido").arg(valor));
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");

    QString significativo = inteiro;
    while (significativo.size() > 1 && significativo[0] == u'0')
        significativo.remove(0, 1);

    QString palavras;
    if (inteiro.size() <= 6)
        palavras = ateMilhar(inteiro);
    else if (significativo.size() <= 6)
        palavras = ateMilhar(significativo);
    else if (significativo.size() <= MaximoDigitos)
        palavras = milhoes(significativo);
    else
        palavras = v; // grande demais para ter nome: o próprio número

    const bool inteiroZero = significativo == QLatin1String("0");
    const bool inteiroUm = significativo == QLatin1String("1");
    QString extenso = palavras + (inteiroZero || inteiroUm ? m_moeda : m_pluralMoeda) + u' ';

    if (centavos != QLatin1String("00")) {
        const QString fracao = centavos == QLatin1String("01")
            ? QStringLiteral("um ") + m_fracao
            : centenas(centavos) + m_pluralFracao;
        extenso = inteiroZero ? fracao : extenso + QStringLiteral("e ") + fracao;
    }

    m_numero = v;
    m_extenso = extenso;
}

void TExtenso::setMoeda(const QString &valor)
{
    m_moeda = valor;
    setNumero(m_numero);
}

void TExtenso::setPluralMoeda(const QString &valor)
{
    m_pluralMoeda = valor;
    setNumero(m_numero);
}

void TExtenso::setFracao(const QString &valor)
{
    m_fracao = valor;
    setNumero(m_numero);
}

void TExtenso::setPluralFracao(const QString &valor)
{
    m_pluralFracao = valor;
    setNumero(m_numero);
}
