/*
 * Gives the computer's network host name, as Qt's system information reports it.
 */
#include "ComputerName.h"
#include <QSysInfo>

QString computerName()
{
    return QSysInfo::machineHostName();
}
