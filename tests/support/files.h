#pragma once
// Reading and writing whole files in tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

// The file's bytes, or a marker that no real file content equals.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes bytes to path, creating its folder.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The text as UTF-16 code units, little-endian unless told otherwise,
// without a byte-order mark.
inline QByteArray utf16Bytes(const QString &text, bool bigEndian = false)
{
    QByteArray out;
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

// Random bytes, the same for the same seed, with the NUL bytes taken out
// unless told otherwise.
inline QByteArray noiseBytes(qsizetype size, quint32 seed, bool withNul = false)
{
    QByteArray out;
    while (out.size() < size) {
        seed = seed * 1103515245u + 12345u;
        if (const char c = char(seed >> 24); c || withNul)
            out += c;
    }
    return out;
}

} // namespace testsupport
