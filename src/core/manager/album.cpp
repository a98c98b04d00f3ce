/*
 * Computes an album's upload size from the lengths of its session files, decides which sessions an
 * upload leaves out and with which message, and reads and writes the album file, which holds one
 * session path per line.
 */
#include "manager/album.h"

#include "manager/sessionuploadmessages.h"
#include "session/sessionvalidation.h"

#include "session/oldformat.h"
#include "session/segmentrecord.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {

int sessionUploadSize(qint64 fileLength)
{
    // Integer division ignores a trailing partial segment record, so an empty or missing file
    // still counts 2.
    return static_cast<int>(12 * (fileLength / kSegmentRecordSize) + 2);
}

qint64 sessionFileLength(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

int albumUploadTotal(const QStringList& sessionPaths)
{
    // The sum is 64-bit so that long lists of large sessions cannot overflow before the clamp to
    // int's maximum. For example, two empty sessions give 3 + 4 + 2 + 2 = 11.
    qint64 total = 3 + 2 * static_cast<qint64>(sessionPaths.size());
    for (const QString& path : sessionPaths)
        total += sessionUploadSize(sessionFileLength(path));
    return static_cast<int>(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

std::optional<PromptMessage> uploadDropMessage(const QString& path)
{
    const SessionFault fault = readCheckedSession(path).fault;
    if (!fault)
        return std::nullopt;
    if (fault.kind == SessionFault::Kind::Missing || fault.kind == SessionFault::Kind::NotAFile)
        return SessionUploadMessages::sessionNotFound(path);
    return SessionUploadMessages::sessionImproperFormat(path);
}

AlbumFile readAlbumFile(const QString& path)
{
    AlbumFile album;
    QFile file(path);
    // A missing file returns exists false with no error, which keeps it apart from a file that
    // exists but cannot be read.
    if (!file.exists())
        return album;
    album.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        album.error = file.errorString();
        return album;
    }
    album.lines = albumTextLines(file.readAll());
    return album;
}

QByteArray albumFileBytes(const QStringList& sessionPaths)
{
    QByteArray bytes;
    for (const QString& path : sessionPaths)
        bytes += path.toUtf8() + "\r\n";
    return bytes;
}

} // namespace corvane
