/*
 * Stores and checks user passwords as text of the form "prefix$iterations$salt hex$digest hex",
 * where the digest is PBKDF2-SHA256 over the upper-cased password in UTF-8, with a 16-byte random
 * salt and a 32-byte result. The iteration count for new digests is process-wide state held in an
 * atomic; checking ignores that state and reads the count back out of the stored text.
 * PorResumoSenha writes a fresh digest into a field only when it fits. AlargarColunasSenha widens
 * the narrow password columns of SIS_USUARIOS so that a digest made with the default count fits.
 */
#include "Senhas.h"
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>
#include "db/Connection.h"
#include "db/Field.h"
#include "ui/Dialogs.h"

namespace {
const QString Prefixo = QStringLiteral("pbkdf2-sha256");
std::atomic<int> iteracoesNovas{IteracoesSenhaPadrao};
constexpr int TamanhoSal = 16;
constexpr int TamanhoResumo = 32;

QByteArray derivar(const QString &senha, const QByteArray &sal, int iteracoes)
{
    // Upper-casing before derivation is what makes the login case-insensitive: "abc" and "ABC"
    // give the same key for the same salt and count.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUpper().toUtf8(), sal,
                                              iteracoes, TamanhoResumo);
}

// Comparação em tempo constante: o tempo não diz quantos bytes conferem.
bool iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size()) return false;
    unsigned char diferenca = 0;
    // Each byte pair is XORed and ORed into one accumulator, so the loop always runs the full
    // length and only the final value decides.
    for (qsizetype i = 0; i < a.size(); ++i) diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}
}

int IteracoesSenha()
{
    return iteracoesNovas.load();
}

void DefinirIteracoesSenha(int iteracoes)
{
    // Zero or a negative count falls back to the default; this only affects digests made
    // afterwards.
    iteracoesNovas = iteracoes > 0 ? iteracoes : IteracoesSenhaPadrao;
}

QString HashSenha(const QString &senha)
{
    const int iteracoes = IteracoesSenha();
    QByteArray sal(TamanhoSal, Qt::Uninitialized);
    // Fills four 32-bit words from the system generator, which is exactly the 16 bytes of the
    // salt.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sal.data()), TamanhoSal / 4);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Prefixo)
        .arg(iteracoes)
        .arg(QString::fromLatin1(sal.toHex()), QString::fromLatin1(derivar(senha, sal, iteracoes).toHex()));
}

bool ConfereSenha(const QString &senha, const QString &resumo)
{
    const QStringList partes = resumo.split(u'$');
    if (partes.size() != 4 || partes[0] != Prefixo) return false;
    bool ok = false;
    const int iteracoes = partes[1].toInt(&ok);
    // The count comes from the stored text itself, so it is bounded to 1 through 10,000,000 before
    // any derivation runs.
    if (!ok || iteracoes <= 0 || iteracoes > 10000000) return false;
    const QByteArray sal = QByteArray::fromHex(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromHex(partes[3].toLatin1());
    // An empty salt, or a digest that is not 32 bytes long, is treated as malformed.
    if (sal.isEmpty() || esperado.size() != TamanhoResumo) return false;
    return iguais(derivar(senha, sal, iteracoes), esperado);
}

bool EhResumoSenha(const QString &guardada)
{
    // Checks only the shape (the prefix, then '$', and exactly three '$' in all); it does not
    // validate the hex or the count.
    return guardada.startsWith(Prefixo + QLatin1Char('$')) && guardada.count(u'$') == 3;
}

namespace {
// A largura das colunas de senha num banco novo.
constexpr int LarguraSenha = 200;

// O tamanho de um resumo com as iterações de sempre (um número de iterações
// menor, o dos testes, daria um resumo mais curto).
int tamanhoResumo()
{
    // Worked out: 13 for the prefix, 1, 6 for "100000", 1, 32 for the salt, 1, and 64 for the
    // digest gives 118 characters.
    return int(Prefixo.size() + 1 + QString::number(IteracoesSenhaPadrao).size() + 1 + 2 * TamanhoSal + 1
               + 2 * TamanhoResumo);
}
}

bool PorResumoSenha(Field &campo, const QString &senha)
{
    const QString resumo = HashSenha(senha);
    // Only a text field with a declared size is checked; a size of 0 means there is no limit to
    // compare against.
    if (campo.isText() && campo.size() > 0 && resumo.size() > campo.size()) {
        Dialogs::error(QStringLiteral("A senha não foi gravada: a coluna %1 comporta %2 caracteres e a senha cifrada tem %3. "
                                      "Comunique esta ocorrência ao administrador do sistema.")
                           .arg(campo.name())
                           .arg(campo.size())
                           .arg(resumo.size()));
        return false;
    }
    campo.setAsString(resumo);
    return true;
}

bool AlargarColunasSenha(Connection &conexao)
{
    QStringList alteracoes;
    for (const char *nome : {"TX_SENHA", "TX_SENHA2"}) {
        const QString coluna = QString::fromLatin1(nome);
        const QVariant largura = conexao.scalar(
            QStringLiteral("SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) FROM RDB$RELATION_FIELDS RF "
                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                           "WHERE RF.RDB$RELATION_NAME = 'SIS_USUARIOS' AND RF.RDB$FIELD_NAME = ? AND F.RDB$FIELD_TYPE = 37"),
            {coluna});
        // The column is skipped when the query gives no value (for example, it is not of the type
        // filtered on) or when it is already at least 118 wide.
        if (!largura.isValid() || largura.isNull() || largura.toInt() >= tamanhoResumo()) continue;
        // o conjunto de caracteres fica o da coluna; só a largura muda
        const QString conjunto = conexao
                                     .scalar(QStringLiteral(
                                                 "SELECT TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF "
                                                 "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                 "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                                                 "WHERE RF.RDB$RELATION_NAME = 'SIS_USUARIOS' AND RF.RDB$FIELD_NAME = ?"),
                                             {coluna})
                                     .toString();
        QString tipo = QStringLiteral("VARCHAR(%1)").arg(LarguraSenha);
        if (!conjunto.isEmpty()) tipo += QStringLiteral(" CHARACTER SET ") + conjunto;
        alteracoes << QStringLiteral("ALTER %1 TYPE %2").arg(coluna, tipo);
    }
    if (alteracoes.isEmpty()) return true;
    // Both columns change in a single ALTER TABLE statement, for example "ALTER TX_SENHA TYPE
    // VARCHAR(200), ALTER TX_SENHA2 TYPE VARCHAR(200)".
    const bool ok = conexao.execDirect(QStringLiteral("ALTER TABLE SIS_USUARIOS ") + alteracoes.join(QStringLiteral(", ")));
    // The cache is cleared even when the statement fails, so later column lookups read the table
    // again.
    conexao.clearMetadataCache();
    return ok;
}
