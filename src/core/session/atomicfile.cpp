#include "session/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane {

namespace {

BeforeRenameHook g_beforeRename = nullptr;

const QString kTempInfix = QStringLiteral(".corvane-");
constexpr int kMaxLinkDepth = 40;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

#ifdef Q_OS_UNIX

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Writes all of bytes at offset; the system's reason when it cannot.
bool writeAllAt(int fd, const QByteArray& bytes, qint64 offset, QString* error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = systemError(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    return true;
}

bool syncFd(int fd, QString* error)
{
    if (::fsync(fd) == 0)
        return true;
    *error = systemError(errno);
    return false;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new file gets the permissions any program would give it (0666 less the
// umask), not the private ones of the temporary file it is made from.
void giveNewFilePermissions(int fd)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// The temporary takes over owner, group and mode of the file it replaces.
// False when the ownership cannot be given (we are not the owner).
bool takeOverIdentity(int fd, const struct stat& old)
{
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the ownership, since a change of owner clears the set-id bits.
    ::fchmod(fd, old.st_mode & 07777);
    return true;
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    if (std::rename(nativePath(from).constData(), nativePath(to).constData()) == 0)
        return true;
    *error = systemError(errno);
    return false;
}

bool readWhole(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// A temporary beside target, open and locked, named so that it is recognisable.
bool createTemporary(QTemporaryFile& temp, const QString& target, const QString& suffix, QString* error)
{
    const QFileInfo info(target);
    temp.setFileTemplate(QDir(info.absolutePath()).filePath(info.fileName() + kTempInfix + QStringLiteral("XXXXXX")
                                                             + suffix));
    if (!temp.open()) {
        *error = temp.errorString();
        return false;
    }
    ::flock(temp.handle(), LOCK_EX); // a live temporary is never taken for a stale one
    return true;
}

// The file is written where it is, after its old content was copied beside it;
// used where a new file renamed over it would lose its links or its owner.
FileResult writeInPlaceAfterBackup(const QString& target, const QByteArray& contents)
{
    QString error;
    QByteArray old;
    if (!readWhole(target, &old, &error))
        return {false, error};
    QTemporaryFile backup;
    if (!createTemporary(backup, target, QStringLiteral(".orig"), &error)
        || !writeAllAt(backup.handle(), old, 0, &error) || !syncFd(backup.handle(), &error))
        return {false, error};
    backup.setAutoRemove(false); // until the new content is safely on disk

    const int fd = ::open(nativePath(target).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        backup.remove();
        return {false, systemError(errno)};
    }
    bool written = writeAllAt(fd, contents, 0, &error);
    if (written && ::ftruncate(fd, static_cast<off_t>(contents.size())) != 0) {
        error = systemError(errno);
        written = false;
    }
    written = written && syncFd(fd, &error);
    if (!written) {
        // Put the old content back; the copy stays when even that fails.
        QString restoreError;
        const bool restored = writeAllAt(fd, old, 0, &restoreError)
                              && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0
                              && syncFd(fd, &restoreError);
        ::close(fd);
        if (restored)
            backup.remove();
        else
            error += QStringLiteral("\nThe previous content is kept in %1").arg(QDir::toNativeSeparators(backup.fileName()));
        return {false, error};
    }
    ::close(fd);
    backup.remove();
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

#endif // Q_OS_UNIX

} // namespace

void setBeforeRenameHookForTesting(BeforeRenameHook hook) { g_beforeRename = hook; }

QString resolvedFilePath(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            break;
        current = QDir::cleanPath(info.symLinkTarget());
    }
    return current;
}

FileResult checkWritable(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return {false, systemError(errno)};
    if (::faccessat(AT_FDCWD, nativePath(path).constData(), W_OK, AT_EACCESS) != 0)
        return {false, systemError(errno)};
    // The superuser may write anything; a file nobody may write is still not
    // rewritten behind its owner's back.
    if ((st.st_mode & 0222) == 0)
        return {false, systemError(EACCES)};
    return {};
#else
    return QFileInfo(path).isWritable() ? FileResult{} : FileResult{false, QStringLiteral("Permission denied")};
#endif
}

void removeStaleTemporaries(const QString& path)
{
#ifdef Q_OS_UNIX
    const QFileInfo info(resolvedFilePath(path));
    const QRegularExpression stale(QStringLiteral("^") + QRegularExpression::escape(info.fileName() + kTempInfix)
                                   + QStringLiteral("[A-Za-z0-9]{6}\\.tmp$"));
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!stale.match(name).hasMatch())
            continue;
        const QByteArray candidate = nativePath(folder.filePath(name));
        const int fd = ::open(candidate.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Its writer holds the lock while it lives; a free lock means it died.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(candidate.constData());
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

FileResult replaceFileContents(const QString& name, const QByteArray& contents)
{
    const QString target = resolvedFilePath(name);
#ifdef Q_OS_UNIX
    struct stat old;
    const bool exists = ::stat(nativePath(target).constData(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return {false, systemError(S_ISDIR(old.st_mode) ? EISDIR : EINVAL)};
        if (const FileResult writable = checkWritable(target); !writable)
            return writable;
    }
    removeStaleTemporaries(target);
    if (exists && old.st_nlink > 1)
        return writeInPlaceAfterBackup(target, contents);

    QString error;
    QTemporaryFile temp;
    if (!createTemporary(temp, target, QStringLiteral(".tmp"), &error))
        return {false, error};
    if (!writeAllAt(temp.handle(), contents, 0, &error) || !syncFd(temp.handle(), &error))
        return {false, error};
    if (!exists) {
        giveNewFilePermissions(temp.handle());
    } else if (!takeOverIdentity(temp.handle(), old)) {
        temp.remove();
        return writeInPlaceAfterBackup(target, contents);
    }
    if (g_beforeRename && !g_beforeRename(temp.fileName(), target))
        return {false, QStringLiteral("Replacement interrupted")};
    if (!renameOver(temp.fileName(), target, &error))
        return {false, error};
    temp.setAutoRemove(false);
    temp.close(); // releases the lock; the name is the target's now
    syncFolder(QFileInfo(target).absolutePath());
    return {};
#else
    const QFileInfo info(target);
    if (info.exists() && !info.isWritable())
        return {false, QStringLiteral("Permission denied")};
    QTemporaryFile temp(QDir(info.absolutePath()).filePath(info.fileName() + kTempInfix + QStringLiteral("XXXXXX.tmp")));
    if (!temp.open())
        return {false, temp.errorString()};
    if (temp.write(contents) != contents.size() || !temp.flush())
        return {false, temp.errorString()};
    temp.close();
    if (info.exists())
        temp.setPermissions(QFile(target).permissions());
    if (g_beforeRename && !g_beforeRename(temp.fileName(), target))
        return {false, QStringLiteral("Replacement interrupted")};
    QFile::remove(target);
    if (!QFile::rename(temp.fileName(), target))
        return {false, QStringLiteral("Cannot rename %1").arg(temp.fileName())};
    temp.setAutoRemove(false);
    return {};
#endif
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
