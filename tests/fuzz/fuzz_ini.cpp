// sistema.ini and other INI files written by hand or by older programs: any
// bytes must read, listings must agree with the key-by-key reads (the
// sections are looked up through an index), and what is written back must
// read back the same.
#include "settings/IniFile.h"
#include <QDir>
#include <QFile>
#include <QSet>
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
    QSet<QString> secoes;
    for (const QString &secao : ini.readSections()) {
        // each section once, however it is spelled
        if (secoes.contains(secao.toCaseFolded())) __builtin_trap();
        secoes.insert(secao.toCaseFolded());
        const QStringList chaves = ini.readSection(secao);
        const QStringList pares = ini.readSectionValues(secao);
        if (pares.size() != chaves.size()) __builtin_trap();
        // each key read back on its own (a lookup walks its section): the
        // first keys of a section, so a section of many keys stays linear
        for (qsizetype i = 0; i < qMin(chaves.size(), qsizetype(256)); ++i) {
            if (pares[i] != chaves[i] + u'=' + ini.readString(secao, chaves[i])) __builtin_trap();
            if (!ini.valueExists(secao, chaves[i])) __builtin_trap();
            (void)ini.readInteger(secao, chaves[i]);
            (void)ini.readBool(secao, chaves[i]);
        }
    }
    (void)ini.readString(QStringLiteral("Dados"), QStringLiteral("Dir"));
    if (ini.writeString(QStringLiteral("Sistema"), QStringLiteral("Teste"), QStringLiteral(" valor ção ")) && ini.save()) {
        IniFile relido(nome);
        if (relido.readString(QStringLiteral("Sistema"), QStringLiteral("Teste")) != QStringLiteral(" valor ção "))
            __builtin_trap();
    }
    return 0;
}
