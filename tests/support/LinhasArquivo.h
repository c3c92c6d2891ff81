#pragma once
// The fixed-width lines of a bank file written by the program.
#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

// A field of a line: its first and last columns (from 1) and the text it holds.
struct Campo {
    int de, ate;
    const char *esperado;   // UTF-8
};

// The lines of a file, each checked to end in CR LF and to have `tamanho` bytes.
inline QList<QByteArray> linhas(const QByteArray &bytes, int tamanho)
{
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> r = bytes.split('\n');
    EXPECT_TRUE(r.last().isEmpty());
    r.removeLast();
    for (QByteArray &l : r) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
        EXPECT_EQ(l.size(), tamanho) << l.constData();
        EXPECT_FALSE(l.contains('\r'));
    }
    return r;
}
