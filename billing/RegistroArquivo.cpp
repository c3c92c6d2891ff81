#include "RegistroArquivo.h"
#include "text/Cp1252.h"
#include <stdexcept>

QString ProblemaRemessa::Texto() const
{
    QString quem;
    if (idRecebimento == 0 && documento.isEmpty())
        quem = QStringLiteral("Arquivo");
    else
        quem = QStringLiteral("Título %1 (documento %2)").arg(idRecebimento).arg(documento);
    return QStringLiteral("%1: %2 (%3-%4) %5")
        .arg(quem, campo, QString::number(inicio).rightJustified(3, u'0'),
             QString::number(inicio + largura - 1).rightJustified(3, u'0'), motivo);
}

RegistroArquivo &RegistroArquivo::campo(int de, int ate, Preenchimento p, const QString &valor, const QString &nome)
{
    if (de != m_proxima || ate < de || ate > m_tamanho)
        throw std::logic_error(QStringLiteral("campo %1-%2 fora de ordem no registro (esperada a posição %3)")
                                   .arg(de).arg(ate).arg(m_proxima).toStdString());
    m_proxima = ate + 1;
    m_campos.push_back({de, ate - de + 1, p, valor, nome});
    return *this;
}

RegistroArquivo &RegistroArquivo::N(int de, int ate, const QString &valor, const QString &nome)
{
    return campo(de, ate, Preenchimento::N, valor, nome);
}

RegistroArquivo &RegistroArquivo::A(int de, int ate, const QString &valor)
{
    return campo(de, ate, Preenchimento::A, valor, QString());
}

RegistroArquivo &RegistroArquivo::AInteiro(int de, int ate, const QString &valor, const QString &nome)
{
    return campo(de, ate, Preenchimento::AInteiro, valor, nome);
}

namespace {
// Um caractere de controle (uma quebra de linha num nome, um TAB) partiria o
// registro: vira branco.
bool temControle(QStringView v)
{
    for (QChar c : v)
        if (c.unicode() < 0x20) return true;
    return false;
}

QString semControle(QStringView v)
{
    QString r = v.toString();
    for (QChar &c : r)
        if (c.unicode() < 0x20) c = u' ';
    return r;
}

// Um caractere fora do conjunto do arquivo sairia "?" (ou, na faixa
// 0x80-0x9F do Windows-1252, como um controle para quem lê ISO-8859-1):
// vira a sua forma latina (Ł → L, ’ → ') ou cai.  Um acento digitado como
// marca separada ("e" + U+0301) junta-se à letra.
bool foraDoConjunto(QStringView v)
{
    for (QChar c : v)
        if (c.unicode() >= 0x7F && c.unicode() < 0xA0) return true;
        else if (c.unicode() > 0xFF) return true;
    return false;
}
}

QString RegistroArquivo::Montar(std::vector<CampoRemessa> *naoCabem) const
{
    if (m_proxima != m_tamanho + 1)
        throw std::logic_error(QStringLiteral("registro com %1 posições; esperadas %2")
                                   .arg(m_proxima - 1).arg(m_tamanho).toStdString());
    QString linha;
    linha.reserve(m_tamanho);
    for (const CampoRemessa &c : m_campos) {
        const qsizetype n = c.largura;
        QString limpo;
        QStringView v = QStringView(c.valor);
        if (temControle(v)) {
            limpo = semControle(v);
            v = limpo;
        }
        if (foraDoConjunto(v)) {
            limpo = transliterateForBankFile(v.toString());
            v = limpo;
        }
        // brancos em volta de um número (" 19") não entram num campo numérico
        v = v.trimmed();
        if (c.preenchimento == Preenchimento::N) {
            const qsizetype t = v.size();
            if (t > n) {
                if (naoCabem) naoCabem->push_back(c);
                linha += v.right(n);
            } else {
                linha += QString(n - t, u'0');
                linha += v;
            }
        } else {
            if (v.size() > n) {
                if (c.preenchimento == Preenchimento::AInteiro && naoCabem) naoCabem->push_back(c);
                linha += v.left(n);
            } else {
                linha += v;
                linha += QString(n - v.size(), u' ');
            }
        }
    }
    return linha;
}

void ArquivoRemessa::Escrever(const RegistroArquivo &registro)
{
    if (registro.Tamanho() != m_tamanho)
        throw std::logic_error("registro de tamanho diferente do arquivo");
    std::vector<CampoRemessa> naoCabem;
    const QString linha = registro.Montar(&naoCabem);
    for (const CampoRemessa &c : naoCabem) {
        ProblemaRemessa p;
        p.idRecebimento = m_idTitulo;
        p.documento = m_documento;
        p.campo = c.nome.isEmpty() ? QStringLiteral("campo") : c.nome;
        p.inicio = c.inicio;
        p.largura = c.largura;
        p.valor = c.valor;
        p.motivo = QStringLiteral("tem %1 caracteres e o campo aceita %2").arg(c.valor.trimmed().size()).arg(c.largura);
        m_problemas.push_back(p);
    }
    m_bytes += encodeCp1252(linha);
    m_bytes += "\r\n";
    ++m_registros;
}
