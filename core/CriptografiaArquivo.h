#pragma once
// Cifra de arquivos com uma sequência de chaves de 16 bits.  O arquivo de
// destino tem o tamanho do de origem, sem cabeçalho; decifrar com a mesma
// chave devolve os bytes cifrados.
#include <QByteArray>
#include <QString>
#include <stdexcept>

// A chave de quem não recebe outra das configurações.
constexpr quint16 ChaveCriptografiaPadrao = 3871;

// Arquivo de origem que não pode ser lido ou destino que não pode ser gravado.
class ErroArquivo : public std::runtime_error {
public:
    explicit ErroArquivo(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

QByteArray CriptografarBytes(const QByteArray &bytes, quint16 chave = ChaveCriptografiaPadrao);
QByteArray DescriptografarBytes(const QByteArray &bytes, quint16 chave = ChaveCriptografiaPadrao);

// Leem a origem inteira e substituem o destino no fim.  Lançam ErroArquivo.
void CriptografarArquivo(const QString &origem, const QString &destino,
                         quint16 chave = ChaveCriptografiaPadrao);
void DescriptografarArquivo(const QString &origem, const QString &destino,
                            quint16 chave = ChaveCriptografiaPadrao);
