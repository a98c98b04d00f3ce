#pragma once
// How the program comes up and goes down: the single instance, the session
// template, the backup, the settings file, and the temporary files at exit.

#include "app/settingsfile.h"
#include "app/workspace.h"

#include <QLockFile>
#include <QSize>
#include <memory>

namespace corvane {

// Only one instance runs per program folder: a lock file in that folder.
class SingleInstance {
public:
    explicit SingleInstance(const ProgramFolder& folder);
    bool acquired() const { return m_acquired; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};

QString alreadyRunningText(const QString& programTitle); // " <title> is already running."

// Start-up steps 7 to 9: template, backup, settings. The caller has checked the
// single instance and starts the pacing timer afterwards.
void startUp(Workspace& workspace, QSize screenTwips, const PrintFont& printerFont);

// ReadSettings: creates the first-run file when none exists (after its notice).
Settings readSettings(const ProgramFolder& folder, Prompt& prompt, QSize screenTwips,
                      int currentPortNumber, const PrintFont& printerFont);
bool writeSettings(const ProgramFolder& folder, const Settings& settings);

// Close handling steps 3 and 5: removes the temporary files and writes the settings.
void removeTemporaryFiles(const ProgramFolder& folder);
void shutDown(Workspace& workspace);

// The factory-session launcher. Off Windows the folders "CorvEd2\Corvane Programs"
// live under baseFolder (on Windows "C:\Program Files"). Returns false with an
// error text when the archive cannot be started.
struct LaunchResult {
    bool started = false;
    QString workingFolder;
    QString error;
};
LaunchResult launchFactorySessions(const ProgramFolder& folder, const QString& baseFolder);

} // namespace corvane
