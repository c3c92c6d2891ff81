#pragma once
// Starting an outside program (backup, remote support, the calculator): the
// program file is looked for in a given folder -- never on the search path --
// and started detached with an argument list, never through a shell.  The
// caller does not wait for it.  Tests install a stand-in that records the
// calls instead of starting anything.
#include <QString>
#include <QStringList>
#include <functional>

class OutsideProgram {
public:
    using Starter = std::function<bool(const QString &programFile, const QStringList &arguments)>;

    // Starts `folder`/`name` with the arguments.  False when the file does
    // not exist or could not be started.
    static bool start(const QString &folder, const QString &name, const QStringList &arguments = {});

    // Replaces the real start (an empty function restores it).  The stand-in
    // receives the full path of the program file, whether it exists or not.
    static void setStarterForTests(Starter starter);
};
