// Project files: any bytes open as the program opens a project, and what the
// writer makes of that opens back the same way.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "workspace/projectfile.h"

namespace {

// Files in memory where the machine has such a folder: a run writes two.
const QTemporaryDir &scratch()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/tarnwick-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/tarnwick-fuzz-XXXXXX"));
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = scratch().filePath(QStringLiteral("input.prj"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    tarnwick::ProjectData first;
    if (!tarnwick::readProjectFile(path, first))
        return 0;  // refused with its reason: no project to write
    // The bytes the writer puts in a project file, without its sync to disk.
    const QString written = tarnwick::projectFileText(first);
    const QString again = scratch().filePath(QStringLiteral("written.prj"));
    {
        QFile f(again);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(written.toUtf8()) < 0)
            std::abort();
    }
    tarnwick::ProjectData second;
    if (!tarnwick::readProjectFile(again, second))
        std::abort();
    // Once written, a project reads back as itself.
    if (tarnwick::projectFileText(second) != written)
        std::abort();
    tarnwick::proposedProjectName(first.mainSites.isEmpty() ? QString() : first.mainSites.front().text);
    tarnwick::reportNameForProject(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 300))));
    return 0;
}
