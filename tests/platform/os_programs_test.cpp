// Outside programs are taken from the given folder and started with an
// argument list; the embedded engine's shared-mode folder.
#include "db/EmbeddedEngine.h"
#include "os/OutsideProgram.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// Writes a shell script named backup into a temporary folder and makes it executable.
// OutsideProgram::start is then given the folder, the bare name and the arguments, rather than a
// full path.
TEST(OutsideProgram, StartsTheFileOfTheFolderWithItsArguments)
{
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("argumentos.txt"));
    const QString script = pasta.filePath(QStringLiteral("backup"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script prints each argument followed by '|' into a .tmp file and then renames it.
        // The output file therefore appears only once it is complete, which the wait below relies
        // on.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > \"%1.tmp\"\nmv \"%1.tmp\" \"%1\"\n").arg(saida).toUtf8());
    }
    // Only the owner may read, write and run the script; without the execute bit the start below
    // could not succeed.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // an argument with blanks and shell characters reaches the program as one
    EXPECT_TRUE(OutsideProgram::start(pasta.path(), QStringLiteral("backup"), {QStringLiteral("manual"), QStringLiteral("a b;$(x)")}));
    // start returns without waiting for the program, so the test polls up to 60 s for the output
    // file to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(saida); }, 60000)) << "the program never wrote its arguments";
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two arguments each end in '|'. The second arrives whole, with its blank, ';' and $(x)
    // neither split nor expanded.
    EXPECT_EQ(f.readAll(), QByteArray("manual|a b;$(x)|"));

    // a program that is not in the folder is not looked for elsewhere
    EXPECT_FALSE(OutsideProgram::start(pasta.path(), QStringLiteral("sh")));
    // A name with no file in the folder gets false from start, just as "sh" does above even though
    // the system has it.
    EXPECT_FALSE(OutsideProgram::start(pasta.path(), QStringLiteral("remoto")));
}

// A fake installation with plugins, intl, one plugin file and firebird.msg is enough for
// isEngineRoot to accept it, while an empty folder is refused.
TEST(EmbeddedEngine, SharedRootLinksTheSystemFilesAndAsksForSuperClassic)
{
    QTemporaryDir sistema, nossa;
    QDir s(sistema.path());
    ASSERT_TRUE(s.mkpath(QStringLiteral("plugins")));
    ASSERT_TRUE(s.mkpath(QStringLiteral("intl")));
    // The temporary QFile creates an empty file when opened for writing and closes it when
    // destroyed at the end of the line.
    QFile(s.filePath(QStringLiteral("plugins/libEngine12.so"))).open(QIODevice::WriteOnly);
    QFile(s.filePath(QStringLiteral("firebird.msg"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(EmbeddedEngine::isEngineRoot(sistema.path()));
    EXPECT_FALSE(EmbeddedEngine::isEngineRoot(nossa.path()));

    const QString pasta = nossa.filePath(QStringLiteral("firebird"));
    // The target folder does not exist yet inside nossa; buildSharedRoot creates it, writes
    // firebird.conf and links the installation's entries.
    ASSERT_TRUE(EmbeddedEngine::buildSharedRoot(pasta, sistema.path()));
    QFile conf(pasta + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    // The newlines on both sides make the setting match a whole line of the config.
    EXPECT_TRUE(conf.readAll().contains("\nServerMode = SuperClassic\n"));
    EXPECT_EQ(QFileInfo(pasta + QStringLiteral("/plugins")).symLinkTarget(), s.filePath(QStringLiteral("plugins")));
    EXPECT_EQ(QFileInfo(pasta + QStringLiteral("/firebird.msg")).symLinkTarget(), s.filePath(QStringLiteral("firebird.msg")));
    // entries the installation lacks are not linked
    EXPECT_FALSE(QFileInfo(pasta + QStringLiteral("/lib")).isSymLink());

    // the installation moved: the links follow it
    QTemporaryDir outro;
    QDir o(outro.path());
    ASSERT_TRUE(o.mkpath(QStringLiteral("plugins")));
    QFile(o.filePath(QStringLiteral("plugins/libEngine13.so"))).open(QIODevice::WriteOnly);
    // Building again over the same folder must replace the old links, because the first
    // installation still exists and its links would still resolve.
    ASSERT_TRUE(EmbeddedEngine::buildSharedRoot(pasta, outro.path()));
    EXPECT_EQ(QFileInfo(pasta + QStringLiteral("/plugins")).symLinkTarget(), o.filePath(QStringLiteral("plugins")));
    // outro has no firebird.msg, so the entry must no longer resolve after the rebuild.
    EXPECT_FALSE(QFileInfo(pasta + QStringLiteral("/firebird.msg")).exists());
}

TEST(EmbeddedEngine, ThisComputersInstallationIsFoundAndAGivenFirebirdIsKept)
{
    // Relies on the machine running the tests having an engine installed; the message prints the
    // folder systemRoot chose.
    EXPECT_TRUE(EmbeddedEngine::isEngineRoot(EmbeddedEngine::systemRoot())) << EmbeddedEngine::systemRoot().toStdString();

    // The old value is saved so it can be put back; isNull tells an unset variable from an empty
    // one.
    const QByteArray antes = qgetenv("FIREBIRD");
    qputenv("FIREBIRD", "/opt/outro-firebird");
    QTemporaryDir pasta;
    // With FIREBIRD set, prepareSharedEngine returns its value unchanged and creates nothing at
    // the folder it was given.
    EXPECT_EQ(EmbeddedEngine::prepareSharedEngine(pasta.filePath(QStringLiteral("fb"))), QStringLiteral("/opt/outro-firebird"));
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("fb"))));
    if (antes.isNull()) qunsetenv("FIREBIRD");
    else qputenv("FIREBIRD", antes);
}
