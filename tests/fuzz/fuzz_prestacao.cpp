// The accountability INI file that another program writes ("Dados":
// "Periodo", "Qtde_Empresas"; "Empresa_<n>": "TX_FANTASIA", "CNPJ",
// "Valor"): any bytes must read through IniFile, amounts with the decimal
// comma or not at all.  The company count is the file's word: it is taken only
// as far as the file has sections, so a count of two billion does not loop.
#include "money/Currency.h"
#include "settings/IniFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir pasta;
    const QString nome = QDir(pasta.path()).filePath(QStringLiteral("prestacao.ini"));
    {
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile ini(nome);
    (void)ini.readString(QStringLiteral("Dados"), QStringLiteral("Periodo"));
    const int empresas = ini.readInteger(QStringLiteral("Dados"), QStringLiteral("Qtde_Empresas"));
    const int limite = std::min(empresas, int(ini.readSections().size()));
    for (int i = 1; i <= limite; ++i) {
        const QString secao = QStringLiteral("Empresa_%1").arg(i);
        (void)ini.readString(secao, QStringLiteral("TX_FANTASIA"));
        (void)ini.readString(secao, QStringLiteral("CNPJ"));
        (void)Currency::fromString(ini.readString(secao, QStringLiteral("Valor")));
    }
    return 0;
}
