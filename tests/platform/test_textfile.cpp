// Text files read line by line: lines that cross the reader's chunks, lines
// too long to keep, and what is taken for text in which encoding.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "support/files.h"

namespace {

struct Read {
    platform::TextEncoding encoding;
    bool text;
    QStringList lines;
};

Read readAll(const QByteArray &bytes, qsizetype longest = -1)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    testsupport::writeBytes(path, bytes);
    platform::TextFileReader in;
    EXPECT_TRUE(in.open(path));
    Read read{in.encoding(), in.isText(), {}};
    QString line;
    while (in.readLine(line, longest))
        read.lines << line;
    return read;
}

TEST(TextFileReader, LinesThatCrossChunksReadWhole)
{
    constexpr int kChunk = 1 << 20;
    const QByteArray longLine(3 * kChunk + 17, 'a');
    // CR LF split across the first chunk's end; "é" split the same way.
    const QByteArray head = QByteArray(kChunk - 1, 'b');
    const QByteArray fill(kChunk - 3, 'd');
    const QByteArray accent = QByteArray(kChunk - 1, 'c') + "\xC3\xA9";
    const QString cut(11, u'a');
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
        qsizetype longest = -1;
    } cases[] = {
        {"long line between short ones", "x\r\n" + longLine + "\r\ny", {"x", QString::fromLatin1(longLine), "y"}},
        {"break at a chunk's start", "x\r\n" + fill + "\r\ny", {"x", QString::fromLatin1(fill), "y"}},
        {"CR LF across a chunk", head + "\r\nz\r\n", {QString::fromLatin1(head), "z"}},
        {"character across a chunk", accent + "\nw", {QString::fromLatin1(accent.left(kChunk - 1)) + u'\u00E9', "w"}},
        // Windows-1252 (an "\xE9" alone) stays so in a later chunk whose bytes would pass as UTF-8.
        {"one encoding for the whole file",
         "\xE9\n" + fill + "\n\xC3\xA9",
         {"\u00E9", QString::fromLatin1(fill), "\u00C3\u00A9"}},
        // A line longer than asked for comes back cut, and the lines after it whole.
        {"long line cut", "x\r\n" + longLine + "\r\ny", {"x", cut, "y"}, 10},
        {"cut line's CR at a chunk's end", head + "\rz", {QString(11, u'b'), "z"}, 10},
        {"last line cut", "x\n" + longLine, {"x", cut}, 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readAll(c.bytes, c.longest).lines, c.lines) << c.name;
}

TEST(TextFileReader, TellsTextFromBinaryDataInEachEncoding)
{
    using platform::TextEncoding;
    const QString cyrillic = QStringLiteral("\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444\r\n"
                                            "\u0442\u0435\u0441\u0442.\u0440\u0444\r\n");
    const QByteArray noise = testsupport::noiseBytes(20000, 29);
    const struct {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        bool text;
    } cases[] = {
        {"Cyrillic in UTF-16 without a mark", testsupport::utf16Bytes(cyrillic), TextEncoding::Utf16LE, true},
        {"the same big-endian", testsupport::utf16Bytes(cyrillic, true), TextEncoding::Utf16BE, true},
        {"binary data without NUL bytes", noise, TextEncoding::Windows1252, false},
        {"binary data after a UTF-16 mark", "\xFF\xFE" + noise, TextEncoding::Utf16LE, false},
        // A project file we wrote with a NUL in a field stays what it is.
        {"a NUL in UTF-8 text", QByteArray("main.example\r\nbad\0.example|1\r\n", 28), TextEncoding::Utf8, false},
    };
    for (const auto &c : cases) {
        const Read read = readAll(c.bytes);
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        EXPECT_EQ(read.text, c.text) << c.name;
        if (c.text)
            EXPECT_EQ(read.lines.join(u'\n'), cyrillic.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
                << c.name;
    }
}

} // namespace
