/*
 * Members are built in declaration order, so folder, session and link exist before the document,
 * device link and segment run that take them; the folder is then made on disk.
 */
#include "app/workspace.h"

#include <QDir>

namespace corvane {

Workspace::Workspace(const QString& programFolderPath, const Seams& s)
    : folder{QDir(programFolderPath).absolutePath()},
      seams(s),
      document(folder, session, s.prompt),
      deviceLink(link, s.waiter, s.prompt),
      segmentRun(folder.file(QStringLiteral("Segs2Run.tmp")), s.clock, session.segmentRunActive),
      realtime(deviceLink, segmentRun),
      sensors(deviceLink)
{
    QDir().mkpath(folder.path);
    session.backupPath = folder.backupFile();
}

} // namespace corvane
