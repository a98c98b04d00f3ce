#include "app/workspace.h"

#include <QDir>

namespace corvane {

Workspace::Workspace(const QString& programFolderPath, const Seams& s)
    : folder{QDir(programFolderPath).absolutePath()},
      seams(s),
      document(folder, session, s.prompt)
{
    QDir().mkpath(folder.path);
    session.backupPath = folder.backupFile();
}

} // namespace corvane
