/*
 * Picks the folder the session manager dialog opens in: the open session's folder, then the last
 * session's, then a fallback.
 */
#include "manager/startfolder.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {

// An empty result, for an empty path or a folder that no longer exists, makes startFolder try its
// next choice.
QString existingFolderOf(const QString& filePath)
{
    if (filePath.isEmpty())
        return {};
    const QString folder = QFileInfo(filePath).absolutePath();
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : QString();
}

} // namespace

QString startFolder(const QString& openSessionPath, const QString& lastSessionPath, const QString& otherwise)
{
    if (const QString folder = existingFolderOf(openSessionPath); !folder.isEmpty())
        return folder;
    if (const QString folder = existingFolderOf(lastSessionPath); !folder.isEmpty())
        return folder;
    return otherwise;
}

} // namespace corvane
