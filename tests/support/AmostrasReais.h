#pragma once
// The real bank files written by other programs (the shared data folder beside
// the project, or the folder ORVANEL_SHARED_DATA names).  A clone without that
// folder skips the tests that read them, saying which folder it looked for.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

inline QString pastaAmostras()
{
    return qEnvironmentVariable("ORVANEL_SHARED_DATA");
}

// Skips the calling test when the samples' folder (or its subfolder) is absent.
#define PULAR_SEM_AMOSTRAS(subpasta)                                                                            \
    do {                                                                                                         \
        const QString pasta_ = QDir::cleanPath(pastaAmostras() + QStringLiteral(subpasta));                      \
        if (!QDir(pasta_).exists())                                                                              \
            GTEST_SKIP() << "sample files absent: no folder " << pasta_.toStdString()                            \
                         << " (the real bank files; see the README)";                                            \
    } while (false)
