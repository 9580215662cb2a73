#include "platform/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace platform {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What went wrong with a file, in words. The file's own text can be the
// unhelpful "Unknown error" (a full disk found at flush time); the system's
// last error then says what happened.
QString failureText(const QFileDevice &file, int systemError)
{
    const QString own = file.errorString();
    if (!own.isEmpty() && own != QLatin1String("Unknown error"))
        return own;
    if (systemError != 0)
        return systemText(systemError);
    return own.isEmpty() ? QStringLiteral("The file could not be written.") : own;
}

const QLatin1String kCopyMark(".tmp-");
constexpr qsizetype kTailLength = 6;
static_assert(kWriteCopySuffixBytes == 5 + kTailLength);

bool isCopyTail(QStringView tail)
{
    return tail.size() == kTailLength
           && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

// The longest start of text that takes at most maxBytes bytes.
QString leftBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype next = end + (text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1);
        bytes += QStringView(text).mid(end, next - end).toUtf8().size();
        if (bytes > maxBytes)
            break;
        end = next;
    }
    return text.left(end);
}

// The longest name the file system of folder takes.
qsizetype longestName(const QString &folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : kMaxFileNameBytes;
}

// How the copies a write of fileName goes through begin; a random tail
// follows. A name with no room for the mark is shortened, and a digest of
// the whole name keeps apart the copies of long names that begin alike, so
// that no write takes another file's copy for a stale one of its own.
QString copyPrefix(const QString &fileName, qsizetype longest)
{
    const qsizetype room = longest - kWriteCopySuffixBytes;
    if (fileName.toUtf8().size() <= room)
        return fileName + kCopyMark;
    const QByteArray digest = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return leftBytes(fileName, room - digest.size() - 1) + QLatin1Char('~') + QLatin1String(digest) + kCopyMark;
}

// The folder part of path, with its last "/"; "" for a bare name.
QString folderPart(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A write cut short by a killed process leaves its copy beside the file; the
// next complete write of the file removes such copies. Only names this
// writer makes for this file are touched, so a user's "x.prj.backup" stays.
void removeStaleCopies(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString prefix = copyPrefix(target.fileName(), longestName(folder.path()));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.startsWith(prefix) && isCopyTail(QStringView(name).mid(prefix.size())))
            QFile::remove(folder.filePath(name));
    }
}

QString randomTail()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tail;
    for (int i = 0; i < kTailLength; ++i)
        tail += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return tail;
}

} // namespace

QString fileNameWithin(const QString &name, qsizetype maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const qsizetype room = maxBytes - extension.toUtf8().size();
    if (room <= 0)
        return leftBytes(name, maxBytes);
    return leftBytes(name.left(name.size() - extension.size()), room) + extension;
}

PieceWriter::PieceWriter(const QString &path)
    : m_path(path)
{
    if (path.isEmpty()) {
        m_error = QStringLiteral("No file name was given.");
        return;
    }
    // Writing through a link replaces the file it points at, not the link.
    const QFileInfo info(path);
    if (info.isSymLink())
        m_path = info.symLinkTarget();
    if (QFileInfo(m_path).isDir()) {
        m_error = QStringLiteral("A folder of that name exists.");
        return;
    }
    const QString folder = folderPart(m_path);
    const QString prefix =
        folder + copyPrefix(m_path.mid(folder.size()), longestName(folder.isEmpty() ? QStringLiteral(".") : folder));
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_copyPath = prefix + randomTail();
        auto out = std::make_unique<QFile>(m_copyPath);
        if (out->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_out = std::move(out);
            return;
        }
        if (QFileInfo::exists(m_copyPath))
            continue;
        m_error = out->errorString();
        break;
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("The file could not be written.");
    m_copyPath.clear();
}

PieceWriter::~PieceWriter()
{
    cancel();
}

void PieceWriter::cancel()
{
    if (!m_out)
        return;
    m_out->close();
    QFile::remove(m_copyPath);
    m_out.reset();
}

bool PieceWriter::write(const QByteArray &bytes)
{
    if (!m_out)
        return false;
    errno = 0;
    if (m_out->write(bytes) != bytes.size()) {
        m_error = failureText(*m_out, errno);
        cancel();
        return false;
    }
    return true;
}

bool PieceWriter::commit(QString *error)
{
    bool ok = m_out != nullptr;
    // The explicit flush and sync matter: a failure found only at close
    // would otherwise let the short file replace the old one.
    errno = 0;
    if (ok && (!m_out->flush() || m_out->error() != QFileDevice::NoError)) {
        m_error = failureText(*m_out, errno);
        ok = false;
    }
    if (ok && ::fsync(m_out->handle()) != 0) {
        m_error = systemText(errno);
        ok = false;
    }
    if (ok) {
        // The new file keeps the old one's permissions.
        const QFileInfo old(m_path);
        if (old.exists())
            m_out->setPermissions(old.permissions());
        m_out->close();
        if (::rename(QFile::encodeName(m_copyPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
            m_error = systemText(errno);
            ok = false;
        } else {
            m_out.reset();
        }
    }
    cancel();
    if (ok)
        removeStaleCopies(m_path);
    if (!ok && error)
        *error = m_error;
    return ok;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    PieceWriter out(path);
    out.write(bytes);
    return out.commit(error);
}

bool openForReading(QFile &file, const QString &path, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("No file name was given."));
    if (QFileInfo(path).isDir())
        return refuse(QStringLiteral("\u201c%1\u201d is a folder, not a file.").arg(path));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString().isEmpty() ? QStringLiteral("The file could not be opened.")
                                                   : file.errorString());
    return true;
}

bool readWholeFile(const QString &path, QByteArray &bytes, QString *error)
{
    QFile in;
    if (!openForReading(in, path, error))
        return false;
    bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = in.errorString();
        return false;
    }
    return true;
}

} // namespace platform
