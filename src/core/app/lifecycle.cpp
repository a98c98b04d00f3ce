/*
 * Start-up and shut-down steps over a Workspace and its program folder. startUp loads the random
 * preferences, writes a fresh session template from the default segment, clears any old backup and
 * reads the settings, creating a first-run file when none exists. shutDown deletes a fixed list of
 * temporary files and writes the settings back. SingleInstance holds a lock file for as long as
 * the object lives. launchFactorySessions starts an external archive program detached, in a
 * working folder it picks or creates.
 */
#include "app/lifecycle.h"

#include "session/atomicfile.h"
#include "session/sessionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace corvane {

SingleInstance::SingleInstance(const ProgramFolder& folder)
    : m_lock(std::make_unique<QLockFile>(folder.lockFile()))
{
    m_lock->setStaleLockTime(0); // a lock left by a crashed run is taken over
    // tryLock(0) returns at once; acquired() reports the outcome, and the lock stays held as long
    // as m_lock lives.
    m_acquired = m_lock->tryLock(0);
}

QString alreadyRunningText(const QString& programTitle)
{
    return QStringLiteral(" ") + programTitle + QStringLiteral(" is already running.");
}

void startUp(Workspace& ws, QSize screenTwips, const PrintFont& printerFont)
{
    ws.randomPrefs = LoadRandomPrefs(ws.folder);
    removeFileIfPresent(ws.folder.templateFile());
    SegmentRecord templ = defaultSegment();
    replaceFileContents(ws.folder.templateFile(), packSegmentBytes(templ));

    ws.session.backupPath = ws.folder.backupFile();
    // A failure to delete the backup is shown with an empty title, but start-up goes on.
    if (const FileResult removed = removeFileIfPresent(ws.session.backupPath); !removed)
        ws.seams.prompt.tell(QString(), removed.error);

    ws.session.currentSessionName = QStringLiteral("New.KR2");
    ws.session.fileChosen = false;
    // Port 0 is passed as the current port, so a first-run file made here starts with 0, which
    // settingsFromItems reads back as port 2.
    ws.settings = readSettings(ws.folder, ws.seams.prompt, screenTwips, 0, printerFont);
}

Settings readSettings(const ProgramFolder& folder, Prompt& prompt, QSize screenTwips,
                      int currentPortNumber, const PrintFont& printerFont)
{
    const QString path = folder.settingsFile();
    // The answer to the notice is not checked: the first-run file is written whether OK or Cancel
    // is chosen.
    if (!QFileInfo::exists(path)) {
        prompt.ask({QStringLiteral("No initialzation file found"), QStringLiteral("Need to select Comm Port"),
                    PromptIcon::None, PromptButtons::OkCancel});
        replaceFileContents(path, firstRunSettings(currentPortNumber, printerFont));
    }
    QFile file(path);
    QByteArray data;
    // An unreadable file leaves data empty, and an empty item list yields default Settings.
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    return settingsFromItems(parseSettingsItems(data), screenTwips);
}

bool writeSettings(const ProgramFolder& folder, const Settings& settings)
{
    return replaceFileContents(folder.settingsFile(), formatSettings(settings)).ok;
}

void removeTemporaryFiles(const ProgramFolder& folder)
{
    for (const char* name : {"TempAlbFile.Tem", "Backup.bak", "New.KR2", "Temp.clp", "IntSeshnBuffr.Tmp",
                             "tempPaste.tmp"})
        removeFileIfPresent(folder.file(QString::fromLatin1(name)));
}

void shutDown(Workspace& ws)
{
    removeTemporaryFiles(ws.folder);
    // Temporary files are removed first; the result of the settings write is ignored.
    writeSettings(ws.folder, ws.settings);
}

LaunchResult launchFactorySessions(const ProgramFolder& folder, const QString& baseFolder)
{
    LaunchResult result;
    const QDir base(baseFolder);
    const QString programs = base.filePath(QStringLiteral("CorvEd2/Corvane Programs"));
    if (QFileInfo(programs).isDir()) {
        result.workingFolder = programs;
    } else {
        // As on the original system: the folders are made, and the archive starts
        // in "CorvEd2", not in the folder just made.
        base.mkpath(QStringLiteral("CorvEd2/Corvane Programs"));
        result.workingFolder = base.filePath(QStringLiteral("CorvEd2"));
    }
    const QString archive = folder.file(QStringLiteral("Corv2Seshns.exe"));
    if (!QFileInfo::exists(archive)) {
        result.error = QStringLiteral("The factory session archive was not found:\n%1").arg(archive);
        return result;
    }
    // startDetached returns without waiting for the archive program; only whether it started is
    // recorded.
    result.started = QProcess::startDetached(archive, {}, result.workingFolder);
    if (!result.started)
        result.error = QStringLiteral("The factory session archive could not be started:\n%1").arg(archive);
    return result;
}

} // namespace corvane
