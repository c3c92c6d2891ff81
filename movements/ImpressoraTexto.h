#pragma once
// Where a text printer's lines go: a file or a device path (a printer port,
// a spooler's file, a shared printer mounted as a file).  The path is opened
// as a file and written; it never reaches a shell or a program.  Tests put a
// sink of their own in the place of the file.
#include <QByteArray>
#include <QString>

class ImpressoraTexto {
public:
    virtual ~ImpressoraTexto() = default;
    // Writes the bytes to the printer named `destino`; false when it cannot.
    virtual bool Escrever(const QString &destino, const QByteArray &dados) = 0;
};

// The printer as a file or device path: the bytes are added at its end (a
// device takes them as they come; a file keeps every copy written to it).
class ImpressoraArquivo : public ImpressoraTexto {
public:
    bool Escrever(const QString &destino, const QByteArray &dados) override;
    // The one the windows use unless told otherwise.
    static ImpressoraArquivo &Padrao();
};
