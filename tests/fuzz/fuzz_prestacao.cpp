// The accountability INI file that another program writes ("Dados":
// "Periodo", "Qtde_Empresas"; "Empresa_<n>": "TX_FANTASIA", "CNPJ",
// "Valor"), read by the report window's own reading: any bytes must read,
// and the list never holds more rows than the file has sections, whatever
// count it claims (a count of two billion with one section gives one row).
#include "relPrestacaoContas.h"
#include "settings/IniFile.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir pasta;
    static TrelPrestacaoContas janela;
    const QString nome = QDir(pasta.path()).filePath(QStringLiteral("prestacao.ini"));
    {
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    janela.Carregar(nome);
    const IniFile ini(nome);
    if (janela.tblPrestacaoContas.recordCount() > ini.readSections().size()) __builtin_trap();
    janela.tblPrestacaoContas.close();
    return 0;
}
