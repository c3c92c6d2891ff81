#include "settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("sistema.ini"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, AccentedNamesReadInEveryEncoding)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        IniFile::Encoding encoding;
    };
    const Case cases[] = {
        {"utf8", "[Atualiza\xC3\xA7\xC3\xA3o]\r\nSitua\xC3\xA7\xC3\xA3o=S\r\n", IniFile::Encoding::Utf8},
        {"utf8 bom", "\xEF\xBB\xBF[Atualiza\xC3\xA7\xC3\xA3o]\r\nSitua\xC3\xA7\xC3\xA3o=S\r\n", IniFile::Encoding::Utf8},
        {"cp1252", "[Atualiza\xE7\xE3o]\r\nSitua\xE7\xE3o=S\r\n", IniFile::Encoding::Windows1252},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini(write(c.bytes));
        EXPECT_EQ(ini.encoding(), c.encoding);
        EXPECT_EQ(ini.readString(QStringLiteral("Atualização"), QStringLiteral("Situação"), QStringLiteral("N")), "S");
        // Case-blind, accented capitals included.
        EXPECT_EQ(ini.readString(QStringLiteral("ATUALIZAÇÃO"), QStringLiteral("SITUAÇÃO")), "S");
        EXPECT_EQ(ini.readString(QStringLiteral("atualização"), QStringLiteral("situação")), "S");
    }
}

TEST_F(IniFileTest, ReadStringFollowsTheOldRules)
{
    IniFile ini(write("Dir=before any section\r\n"
                      "[Dados]\r\n"
                      "  dir  =  C:\\Orvanel\\ORVANEL.GDB  \r\n"
                      "Dir=second one is ignored\r\n"
                      "Vazio=\r\n"
                      ";Comentado=1\r\n"
                      "Aspas=\"  com brancos  \"\r\n"
                      "Simples='x'\r\n"
                      "Meia=\"x\r\n"
                      "Url=http://host/a=b;c\r\n"
                      "linha sem igual\r\n"
                      "[ Bancos ]\r\n"
                      "DirABC=outro.gdb\r\n"));
    const QString d = QStringLiteral("Dados");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Dir")), "C:\\Orvanel\\ORVANEL.GDB");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Vazio"), QStringLiteral("padrão")), "");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Falta"), QStringLiteral("padrão")), "padrão");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Comentado"), QStringLiteral("-")), "-");
    EXPECT_EQ(ini.readString(d, QStringLiteral(";Comentado"), QStringLiteral("-")), "-");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Aspas")), "  com brancos  ");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Simples")), "x");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Meia")), "\"x");
    EXPECT_EQ(ini.readString(d, QStringLiteral("Url")), "http://host/a=b;c");
    EXPECT_EQ(ini.readString(QStringLiteral("Bancos"), QStringLiteral("DIRABC")), "outro.gdb");
    EXPECT_EQ(ini.readString(QStringLiteral("Falta"), QStringLiteral("Dir"), QStringLiteral("p")), "p");

    EXPECT_EQ(ini.readSection(d), (QStringList{"dir", "Vazio", "Aspas", "Simples", "Meia", "Url"}));
    EXPECT_EQ(ini.readSectionValues(QStringLiteral("bancos")), QStringList{"DirABC=outro.gdb"});
    EXPECT_EQ(ini.readSections(), (QStringList{"Dados", "Bancos"}));
    EXPECT_TRUE(ini.valueExists(d, QStringLiteral("VAZIO")));
    EXPECT_FALSE(ini.valueExists(d, QStringLiteral("Falta")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Falta"), QStringLiteral("Dir")));
}

TEST_F(IniFileTest, NumbersAndBooleans)
{
    IniFile ini(write("[Sistema]\r\n"
                      "Um=1\r\nMenosUm=-1\r\nZero=0\r\nDois= 2 \r\nTexto=abc\r\nVazio=\r\n"
                      "Verdade=true\r\nMisto=12abc\r\nHex=$1F\r\nHex0x=0x1f\r\nGrande=2147483648\r\n"
                      "Minimo=-2147483648\r\nSinal=+7\r\nSoSinal=-\r\n"));
    struct Case {
        const char *key;
        int integer;  // with default 99
        bool boolWhenDefaultFalse;
        bool boolWhenDefaultTrue;
    };
    const Case cases[] = {
        {"Um", 1, true, true},
        {"MenosUm", -1, true, true},
        {"Zero", 0, false, false},
        {"Dois", 2, true, true},
        {"Texto", 99, false, true},
        {"Vazio", 99, false, true},
        {"Verdade", 99, false, true},
        {"Misto", 99, false, true},
        {"Hex", 31, true, true},
        {"Hex0x", 31, true, true},
        {"Grande", 99, false, true},
        {"Minimo", -2147483647 - 1, true, true},
        {"Sinal", 7, true, true},
        {"SoSinal", 99, false, true},
        {"Falta", 99, false, true},
    };
    const QString s = QStringLiteral("Sistema");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(ini.readInteger(s, key, 99), c.integer);
        EXPECT_EQ(ini.readBool(s, key, false), c.boolWhenDefaultFalse);
        EXPECT_EQ(ini.readBool(s, key, true), c.boolWhenDefaultTrue);
    }
}

TEST_F(IniFileTest, SaveKeepsCommentsEncodingAndLineEnds)
{
    const QByteArray original =
        "; Configura\xE7\xE3o do Orvanel\r\n"
        "\r\n"
        "[Dados]\r\n"
        "Dir = C:\\antigo.gdb\r\n"
        "; caminho do banco tempor\xE1rio\r\n"
        "Temp=x\r\n"
        "\r\n"
        "[Atualiza\xE7\xE3o]\r\n"
        "Situa\xE7\xE3o=N\r\n";
    const QString path = write(original);
    {
        IniFile ini(path);
        ASSERT_EQ(ini.encoding(), IniFile::Encoding::Windows1252);
        EXPECT_TRUE(ini.writeString(QStringLiteral("DADOS"), QStringLiteral("dir"), QStringLiteral("/dados/novo.fdb")));
        EXPECT_TRUE(ini.writeString(QStringLiteral("Dados"), QStringLiteral("Usuário"), QStringLiteral("João")));
        EXPECT_TRUE(ini.writeBool(QStringLiteral("Sistema"), QStringLiteral("AjustarDataHora"), false));
        ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
    }
    EXPECT_EQ(bytesOf(path),
              QByteArray("; Configura\xE7\xE3o do Orvanel\r\n"
                         "\r\n"
                         "[Dados]\r\n"
                         "Dir = /dados/novo.fdb\r\n"
                         "; caminho do banco tempor\xE1rio\r\n"
                         "Temp=x\r\n"
                         "Usu\xE1rio=Jo\xE3o\r\n"
                         "\r\n"
                         "[Atualiza\xE7\xE3o]\r\n"
                         "Situa\xE7\xE3o=N\r\n"
                         "\r\n"
                         "[Sistema]\r\n"
                         "AjustarDataHora=0\r\n"));

    // An unchanged file is not rewritten: an untouched save leaves the bytes.
    const QByteArray after = bytesOf(path);
    IniFile again(path);
    EXPECT_TRUE(again.save());
    EXPECT_EQ(bytesOf(path), after);
}

TEST_F(IniFileTest, LfFileStaysLfAndUtf8BomStays)
{
    const QString path = write("\xEF\xBB\xBF[A]\nk=1\n");
    IniFile ini(path);
    ini.writeInteger(QStringLiteral("A"), QStringLiteral("k"), -5);
    ini.writeString(QStringLiteral("A"), QStringLiteral("Situação"), QStringLiteral("S"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(bytesOf(path), QByteArray("\xEF\xBB\xBF[A]\nk=-5\nSitua\xC3\xA7\xC3\xA3o=S\n"));
}

TEST_F(IniFileTest, NewFileIsUtf8WithCrLf)
{
    const QString path = dir.filePath(QStringLiteral("novo.ini"));
    IniFile ini(path);
    EXPECT_FALSE(ini.fileExisted());
    EXPECT_EQ(ini.readString(QStringLiteral("Dados"), QStringLiteral("Dir"), QStringLiteral("d")), "d");
    ini.writeString(QStringLiteral("Atualização"), QStringLiteral("Situação"), QStringLiteral("N"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(bytesOf(path), QByteArray("[Atualiza\xC3\xA7\xC3\xA3o]\r\nSitua\xC3\xA7\xC3\xA3o=N\r\n"));
}

TEST_F(IniFileTest, CharacterOutsideWindows1252SwitchesTheFileToUtf8)
{
    const QString path = write("[Empresa]\r\nNome=Ara\xFAjo\r\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("Empresa"), QStringLiteral("Fantasia"), QStringLiteral("Łódź €"));
    ASSERT_TRUE(ini.save());
    IniFile reread(path);
    EXPECT_EQ(reread.encoding(), IniFile::Encoding::Utf8);
    EXPECT_EQ(reread.readString(QStringLiteral("Empresa"), QStringLiteral("Nome")), "Araújo");
    EXPECT_EQ(reread.readString(QStringLiteral("Empresa"), QStringLiteral("Fantasia")), "Łódź €");
}

TEST_F(IniFileTest, WrittenValuesReadBackExactly)
{
    const QString path = dir.filePath(QStringLiteral("v.ini"));
    const QStringList values = {"  brancos  ", "\"entre aspas\"", "'simples'", "", "a=b;c", "\"", "[x]"};
    {
        IniFile ini(path);
        for (int i = 0; i < values.size(); ++i)
            ASSERT_TRUE(ini.writeString(QStringLiteral("V"), QStringLiteral("k%1").arg(i), values[i]));
        ASSERT_TRUE(ini.writeString(QStringLiteral("V"), QStringLiteral("quebra"), QStringLiteral("um\r\ndois\rtres")));
        ASSERT_TRUE(ini.save());
    }
    IniFile ini(path);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(ini.readString(QStringLiteral("V"), QStringLiteral("k%1").arg(i), QStringLiteral("?")), values[i]);
    EXPECT_EQ(ini.readString(QStringLiteral("V"), QStringLiteral("quebra")), "um dois tres");
    EXPECT_EQ(ini.readSection(QStringLiteral("V")).size(), values.size() + 1);
}

TEST_F(IniFileTest, NamesAnIniFileCannotHoldAreRefused)
{
    IniFile ini(dir.filePath(QStringLiteral("r.ini")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("a=b"), QStringLiteral("x")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral(";k"), QStringLiteral("x")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("[k"), QStringLiteral("x")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("x")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A]"), QStringLiteral("k"), QStringLiteral("x")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A\nB"), QStringLiteral("k"), QStringLiteral("x")));
    EXPECT_FALSE(ini.isModified());
    EXPECT_TRUE(ini.readSections().isEmpty());
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    const QString path = write("[A]\r\nx=1\r\n; nota de A\r\n[Vazia]\r\n[B]\r\ny=2\r\nz=3\r\n");
    IniFile ini(path);
    // An empty section counts as absent, as it did before.
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Vazia")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("a")));

    ini.eraseSection(QStringLiteral("a"));
    ini.deleteKey(QStringLiteral("B"), QStringLiteral("Y"));
    ini.deleteKey(QStringLiteral("B"), QStringLiteral("falta"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("A")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("B"), QStringLiteral("y")));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(bytesOf(path), QByteArray("[Vazia]\r\n[B]\r\nz=3\r\n"));
}

// Sections and keys are looked up through an index: the first of two
// sections spelled alike counts, and sections added or erased are seen at once.
TEST_F(IniFileTest, ListingsAndLookupsFollowFirstSectionAndLaterChanges)
{
    IniFile ini(write("[A]\r\nx=1\r\nX=2\r\ny=3\r\n[b]\r\nz=4\r\n[a]\r\nx=9\r\nw=5\r\n"));
    EXPECT_EQ(ini.readSections(), QStringList({QStringLiteral("A"), QStringLiteral("b")}));
    EXPECT_EQ(ini.readSection(QStringLiteral("a")), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(ini.readSectionValues(QStringLiteral("A")), QStringList({QStringLiteral("x=1"), QStringLiteral("y=3")}));
    EXPECT_EQ(ini.readString(QStringLiteral("a"), QStringLiteral("w"), QStringLiteral("-")), QStringLiteral("-"));

    ASSERT_TRUE(ini.writeString(QStringLiteral("Nova"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(ini.readString(QStringLiteral("NOVA"), QStringLiteral("k")), QStringLiteral("v"));
    ini.eraseSection(QStringLiteral("a"));   // both sections spelled "a"
    EXPECT_FALSE(ini.valueExists(QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_EQ(ini.readString(QStringLiteral("B"), QStringLiteral("z")), QStringLiteral("4"));
    EXPECT_EQ(ini.readSections(), QStringList({QStringLiteral("b"), QStringLiteral("Nova")}));
}

TEST_F(IniFileTest, UnwritableFileReportsFailure)
{
    IniFile ini(dir.filePath(QStringLiteral("nao/existe/sistema.ini")));
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.errorString().isEmpty());
}

} // namespace
