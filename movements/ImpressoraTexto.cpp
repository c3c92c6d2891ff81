#include "ImpressoraTexto.h"
#include <QFile>
#include <QFileInfo>

bool ImpressoraArquivo::Escrever(const QString &destino, const QByteArray &dados)
{
    if (destino.trimmed().isEmpty() || QFileInfo(destino).isDir()) return false;
    QFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    if (arquivo.write(dados) != dados.size()) return false;
    arquivo.close();
    return arquivo.error() == QFileDevice::NoError;
}

ImpressoraArquivo &ImpressoraArquivo::Padrao()
{
    static ImpressoraArquivo impressora;
    return impressora;
}
