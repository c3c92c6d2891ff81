// sistema.ini and other INI files written by hand or by older programs: any
// bytes must read, and what is written back must read back the same.
#include "settings/IniFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir pasta;
    const QString nome = QDir(pasta.path()).filePath(QStringLiteral("sistema.ini"));
    {
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile ini(nome);
    for (const QString &secao : ini.readSections())
        for (const QString &chave : ini.readSection(secao)) {
            (void)ini.readInteger(secao, chave);
            (void)ini.readBool(secao, chave);
        }
    (void)ini.readString(QStringLiteral("Dados"), QStringLiteral("Dir"));
    if (ini.writeString(QStringLiteral("Sistema"), QStringLiteral("Teste"), QStringLiteral(" valor ção ")) && ini.save()) {
        IniFile relido(nome);
        if (relido.readString(QStringLiteral("Sistema"), QStringLiteral("Teste")) != QStringLiteral(" valor ção "))
            __builtin_trap();
    }
    return 0;
}
