#include "Senhas.h"
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QString Prefixo = QStringLiteral("pbkdf2-sha256");
constexpr int Iteracoes = 100000;
constexpr int TamanhoSal = 16;
constexpr int TamanhoResumo = 32;

QByteArray derivar(const QString &senha, const QByteArray &sal, int iteracoes)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUpper().toUtf8(), sal,
                                              iteracoes, TamanhoResumo);
}

// Comparação em tempo constante: o tempo não diz quantos bytes conferem.
bool iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size()) return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}
}

QString HashSenha(const QString &senha)
{
    QByteArray sal(TamanhoSal, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sal.data()), TamanhoSal / 4);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Prefixo)
        .arg(Iteracoes)
        .arg(QString::fromLatin1(sal.toHex()), QString::fromLatin1(derivar(senha, sal, Iteracoes).toHex()));
}

bool ConfereSenha(const QString &senha, const QString &resumo)
{
    const QStringList partes = resumo.split(u'$');
    if (partes.size() != 4 || partes[0] != Prefixo) return false;
    bool ok = false;
    const int iteracoes = partes[1].toInt(&ok);
    if (!ok || iteracoes <= 0 || iteracoes > 10000000) return false;
    const QByteArray sal = QByteArray::fromHex(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromHex(partes[3].toLatin1());
    if (sal.isEmpty() || esperado.size() != TamanhoResumo) return false;
    return iguais(derivar(senha, sal, iteracoes), esperado);
}

bool EhResumoSenha(const QString &guardada)
{
    return guardada.startsWith(Prefixo + QLatin1Char('$')) && guardada.count(u'$') == 3;
}
