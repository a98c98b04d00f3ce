#include "session/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane {

namespace {

BeforeRenameHook g_beforeRename = nullptr;

bool syncHandle(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

void syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// A new file gets the permissions any program would give it (0666 less the
// umask), not the private ones of the temporary file it is made from.
void giveNewFilePermissions(QFile& file)
{
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file.handle(), 0666 & ~mask);
#else
    Q_UNUSED(file);
#endif
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
#ifdef Q_OS_UNIX
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#else
    QFile::remove(to);
    if (QFile::rename(from, to))
        return true;
    *error = QStringLiteral("Cannot rename %1").arg(from);
    return false;
#endif
}

} // namespace

void setBeforeRenameHookForTesting(BeforeRenameHook hook) { g_beforeRename = hook; }

FileResult replaceFileContents(const QString& target, const QByteArray& contents)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QTemporaryFile temp(QDir(folder).filePath(info.fileName() + QStringLiteral(".XXXXXX.tmp")));
    if (!temp.open())
        return {false, temp.errorString()};
    if (temp.write(contents) != contents.size() || !temp.flush() || !syncHandle(temp))
        return {false, temp.errorString()};
    if (!info.exists())
        giveNewFilePermissions(temp);
    temp.close();
    if (info.exists())
        temp.setPermissions(QFile(target).permissions());
    if (g_beforeRename && !g_beforeRename(temp.fileName(), target))
        return {false, QStringLiteral("Replacement interrupted")};
    QString error;
    if (!renameOver(temp.fileName(), target, &error))
        return {false, error};
    temp.setAutoRemove(false);
    syncFolder(folder);
    return {};
}

FileResult replaceFileWithCopy(const QString& target, const QString& source)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {false, in.errorString()};
    const QByteArray contents = in.readAll();
    if (in.error() != QFile::NoError)
        return {false, in.errorString()};
    return replaceFileContents(target, contents);
}

FileResult removeFileIfPresent(const QString& path)
{
    QFile file(path);
    if (!file.exists() || file.remove())
        return {};
    return {false, file.errorString()};
}

} // namespace corvane
