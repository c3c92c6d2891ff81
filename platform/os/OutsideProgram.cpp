#include "OutsideProgram.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
OutsideProgram::Starter &standIn()
{
    static OutsideProgram::Starter s;
    return s;
}
}

bool OutsideProgram::start(const QString &folder, const QString &name, const QStringList &arguments)
{
    const QString file = QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath(name);
    if (standIn()) return standIn()(file, arguments);
    const QFileInfo info(file);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(file, arguments);
}

void OutsideProgram::setStarterForTests(Starter starter)
{
    standIn() = std::move(starter);
}
