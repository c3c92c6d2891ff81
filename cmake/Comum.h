// Headers nearly every file of the data and platform layers includes, compiled
// once per target (CMake's precompiled headers).  Nothing here is required:
// every file still includes what it uses.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
