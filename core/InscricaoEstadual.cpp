#include "InscricaoEstadual.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace {

using Digitos = std::vector<int>;

// Soma dos produtos dos dígitos `d[ini..ini+pesos.size())` pelos pesos.
int soma(const Digitos &d, std::initializer_list<int> pesos, size_t ini = 0)
{
    int s = 0;
    size_t i = ini;
    for (int p : pesos) s += d[i++] * p;
    return s;
}

// Soma com os pesos de 2 em diante, da direita para a esquerda, sobre os
// `n` primeiros dígitos; a série volta a 2 depois de `maximo`.
int somaDireita(const Digitos &d, size_t n, int maximo = 9, int inicio = 2)
{
    int s = 0, peso = inicio;
    for (size_t i = n; i-- > 0;) {
        s += d[i] * peso;
        peso = peso == maximo ? 2 : peso + 1;
    }
    return s;
}

// Módulo 11 mais comum: resto 0 ou 1 dá 0, senão 11 menos o resto.
int mod11(int s)
{
    const int r = s % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 menos o resto; 10 e 11 viram 0.
int mod11Zero(int s)
{
    const int d = 11 - s % 11;
    return d >= 10 ? 0 : d;
}

// 11 menos o resto; 10 e 11 perdem a dezena.
int mod11MenosDez(int s)
{
    const int d = 11 - s % 11;
    return d >= 10 ? d - 10 : d;
}

bool prefixo(const QString &n, std::initializer_list<const char *> aceitos)
{
    for (const char *p : aceitos)
        if (n.startsWith(QLatin1String(p))) return true;
    return false;
}

// Oito dígitos e um verificador de pesos 9 a 2.
bool noveDigitos(const Digitos &d, const std::function<int(int)> &regra)
{
    return d.size() == 9 && regra(somaDireita(d, 8)) == d[8];
}

bool AC(const QString &n, const Digitos &d)
{
    if (d.size() != 13 || !n.startsWith(QLatin1String("01"))) return false;
    return mod11Zero(somaDireita(d, 11)) == d[11] && mod11Zero(somaDireita(d, 12)) == d[12];
}

bool AL(const QString &n, const Digitos &d)
{
    // 24 e o tipo de empresa no terceiro dígito; o estado cria tipos novos
    // de tempos em tempos, então vale o dígito verificador, qualquer que seja
    // o tipo
    if (d.size() != 9 || !n.startsWith(QLatin1String("24"))) return false;
    const int dv = (somaDireita(d, 8) * 10) % 11;
    return (dv == 10 ? 0 : dv) == d[8];
}

bool AP(const QString &n, const Digitos &d)
{
    if (d.size() != 9 || !n.startsWith(QLatin1String("03"))) return false;
    const qlonglong base = n.left(8).toLongLong();
    int p = 0, dd = 0;
    if (base <= 3017000) { p = 5; dd = 0; }
    else if (base <= 3019022) { p = 9; dd = 1; }
    int dv = 11 - (p + somaDireita(d, 8)) % 11;
    if (dv == 10) dv = 0;
    else if (dv == 11) dv = dd;
    return dv == d[8];
}

bool AM(const QString &, const Digitos &d)
{
    if (d.size() != 9) return false;
    const int s = somaDireita(d, 8);
    const int dv = s < 11 ? 11 - s : mod11(s);
    return dv == d[8];
}

// Dois verificadores no fim; o segundo é calculado primeiro e entra no
// cálculo do primeiro.  O módulo (10 ou 11) depende do dígito `chave`.
bool BA(const QString &n, const Digitos &d)
{
    if (d.size() != 8 && d.size() != 9) return false;
    const size_t base = d.size() - 2;
    const QChar chave = d.size() == 8 ? n[0] : n[1];
    const bool modulo10 = QStringLiteral("0123458").contains(chave);
    auto calcula = [&](int s) {
        if (modulo10) {
            const int r = s % 10;
            return r == 0 ? 0 : 10 - r;
        }
        return mod11(s);
    };
    const int dv2 = calcula(somaDireita(d, base));
    Digitos comDv2(d.begin(), d.begin() + long(base));
    comDv2.push_back(dv2);
    const int dv1 = calcula(somaDireita(comDv2, base + 1));
    return dv1 == d[base] && dv2 == d[base + 1];
}

bool DF(const QString &n, const Digitos &d)
{
    // 07 ou 08 no início
    if (d.size() != 13 || !prefixo(n, {"07", "08"})) return false;
    return mod11Zero(somaDireita(d, 11)) == d[11] && mod11Zero(somaDireita(d, 12)) == d[12];
}

bool GO(const QString &n, const Digitos &d)
{
    if (d.size() != 9) return false;
    const int ab = n.left(2).toInt();
    if (ab != 10 && ab != 11 && ab != 15 && (ab < 20 || ab > 29)) return false;
    const int s = somaDireita(d, 8);
    const int r = s % 11;
    int dv;
    if (r == 0) dv = 0;
    else if (r == 1) {
        const qlonglong base = n.left(8).toLongLong();
        dv = base >= 10103105 && base <= 10119997 ? 1 : 0;
    } else dv = 11 - r;
    return dv == d[8];
}

bool MT(const QString &, const Digitos &d)
{
    // onze dígitos (zeros à esquerda completam os mais curtos)
    if (d.size() > 11 || d.size() < 9) return false;
    Digitos c(11 - d.size(), 0);
    c.insert(c.end(), d.begin(), d.end());
    return mod11(somaDireita(c, 10)) == c[10];
}

bool MS(const QString &n, const Digitos &d)
{
    if (!prefixo(n, {"28", "50"})) return false;
    return noveDigitos(d, [](int s) {
        const int r = s % 11;
        if (r == 0) return 0;
        const int t = 11 - r;
        return t > 9 ? 0 : t;
    });
}

bool MG(const QString &n, const Digitos &d)
{
    if (d.size() != 13) return false;
    // primeiro dígito: um zero depois do município; pesos 1 e 2 alternados
    // da esquerda; somam-se os algarismos dos produtos
    Digitos t(d.begin(), d.begin() + 3);
    t.push_back(0);
    t.insert(t.end(), d.begin() + 3, d.begin() + 11);
    int s = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const int p = t[i] * (i % 2 == 0 ? 1 : 2);
        s += p / 10 + p % 10;
    }
    const int dv1 = (10 - s % 10) % 10;
    if (dv1 != d[11]) return false;
    Q_UNUSED(n);
    return mod11(somaDireita(d, 12, 11)) == d[12];
}

bool PR(const QString &, const Digitos &d)
{
    if (d.size() != 10) return false;
    return mod11(somaDireita(d, 8, 7)) == d[8] && mod11(somaDireita(d, 9, 7)) == d[9];
}

bool PE(const QString &, const Digitos &d)
{
    if (d.size() == 9) // e-Fisco
        return mod11(somaDireita(d, 7)) == d[7] && mod11(somaDireita(d, 8)) == d[8];
    if (d.size() == 14) // CACEPE, anterior ao e-Fisco
        return mod11MenosDez(soma(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == d[13];
    return false;
}

bool RJ(const QString &, const Digitos &d)
{
    if (d.size() != 8) return false;
    return mod11(somaDireita(d, 7, 7)) == d[7];
}

bool RN(const QString &n, const Digitos &d)
{
    if ((d.size() != 9 && d.size() != 10) || !n.startsWith(QLatin1String("20"))) return false;
    const size_t base = d.size() - 1;
    const int dv = (somaDireita(d, base, 10) * 10) % 11;
    return (dv == 10 ? 0 : dv) == d[base];
}

bool RS(const QString &, const Digitos &d)
{
    if (d.size() != 10) return false;
    return mod11Zero(somaDireita(d, 9)) == d[9];
}

bool RO(const QString &, const Digitos &d)
{
    if (d.size() == 14) return mod11MenosDez(somaDireita(d, 13)) == d[13];
    if (d.size() == 9) // antes de agosto de 2000: município + empresa + dígito
        return mod11MenosDez(soma(d, {6, 5, 4, 3, 2}, 3)) == d[8];
    return false;
}

bool RR(const QString &n, const Digitos &d)
{
    if (d.size() != 9 || !n.startsWith(QLatin1String("24"))) return false;
    return soma(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == d[8];
}

bool SP(const QString &n, const Digitos &d)
{
    auto dvSP = [](int s) { return (s % 11) % 10; };
    if (n.startsWith(u'P')) {
        // produtor rural: P, oito dígitos começando por 0, o verificador
        // (décima posição) e três dígitos
        if (d.size() != 12 || d[0] != 0) return false;
        return dvSP(soma(d, {1, 3, 4, 5, 6, 7, 8, 10})) == d[8];
    }
    if (d.size() != 12) return false;
    return dvSP(soma(d, {1, 3, 4, 5, 6, 7, 8, 10})) == d[8]
           && dvSP(soma(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == d[11];
}

bool TO(const QString &n, const Digitos &d)
{
    if (d.size() == 9) return mod11(somaDireita(d, 8)) == d[8];
    if (d.size() != 11) return false;
    // o terceiro e o quarto dígitos (tipo) ficam fora do cálculo
    if (!prefixo(n.mid(2), {"01", "02", "03", "99"})) return false;
    Digitos c{d[0], d[1]};
    c.insert(c.end(), d.begin() + 4, d.end());
    return mod11(somaDireita(c, 8)) == c[8];
}

using Regra = bool (*)(const QString &, const Digitos &);

bool porPadrao(const QString &uf, const QString &n, const Digitos &d)
{
    // Estados de oito dígitos e um verificador de pesos 9 a 2, com o prefixo
    // fixo de cada um quando o tem.
    if (uf == u"CE" || uf == u"PB" || uf == u"PI" || uf == u"SE") return noveDigitos(d, mod11Zero);
    if (uf == u"ES" || uf == u"SC") return noveDigitos(d, mod11);
    if (uf == u"MA") return n.startsWith(QLatin1String("12")) && noveDigitos(d, mod11);
    if (uf == u"PA") return prefixo(n, {"15", "75", "76", "77", "78", "79"}) && noveDigitos(d, mod11);
    return false;
}

struct Estado {
    const char *sigla;
    Regra regra;
};

const Estado Estados[] = {
    {"AC", AC}, {"AL", AL}, {"AP", AP}, {"AM", AM}, {"BA", BA}, {"CE", nullptr}, {"DF", DF},
    {"ES", nullptr}, {"GO", GO}, {"MA", nullptr}, {"MT", MT}, {"MS", MS}, {"MG", MG}, {"PA", nullptr},
    {"PB", nullptr}, {"PR", PR}, {"PE", PE}, {"PI", nullptr}, {"RJ", RJ}, {"RN", RN}, {"RS", RS},
    {"RO", RO}, {"RR", RR}, {"SC", nullptr}, {"SP", SP}, {"SE", nullptr}, {"TO", TO},
};

const Estado *estado(const QString &uf)
{
    for (const Estado &e : Estados)
        if (uf == QLatin1String(e.sigla)) return &e;
    return nullptr;
}

} // namespace

bool ValidarUF(const QString &uf)
{
    return estado(uf) != nullptr;
}

bool ValidarInscricaoEstadual(const QString &uf, const QString &ie)
{
    const Estado *e = estado(uf.trimmed().toUpper());
    if (!e) return false;

    QString n;
    for (QChar c : ie)
        if (c != u' ' && c != u'.' && c != u'-' && c != u'/' && c != u'\t') n += c.toUpper();
    if (n.isEmpty()) return false;
    if (n == u"ISENTO") return true;

    // só dígitos, salvo o "P" inicial do produtor rural de São Paulo
    const bool rural = e->regra == SP && n.startsWith(u'P');
    Digitos d;
    for (qsizetype i = rural ? 1 : 0; i < n.size(); ++i) {
        const QChar c = n[i];
        if (c < u'0' || c > u'9') return false;
        d.push_back(c.unicode() - u'0');
    }
    if (d.empty()) return false;
    return e->regra ? e->regra(n, d) : porPadrao(QLatin1String(e->sigla), n, d);
}
