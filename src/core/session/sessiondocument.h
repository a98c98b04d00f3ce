#pragma once
// The open session and its life cycle: open with validation and normalization,
// save, save as (file part), create, close with the revert from the backup.
// Every segment read and write of the program goes through readSegment and
// writeSegment here.

#include "seams/prompt.h"
#include "session/atomicfile.h"
#include "session/programfolder.h"
#include "session/segmentrecord.h"
#include "session/sessionfile.h"
#include "session/sessionstate.h"
#include "session/sessionvalidation.h"

#include <QObject>
#include <functional>
#include <vector>

namespace corvane {

class SessionDocument : public QObject {
    Q_OBJECT
public:
    SessionDocument(const ProgramFolder& folder, SessionState& state, Prompt& prompt,
                    QObject* parent = nullptr);

    SessionState& state() { return m_state; }
    const SessionState& state() const { return m_state; }
    const ProgramFolder& folder() const { return m_folder; }
    Prompt& prompt() { return m_prompt; }

    // Read segment n / write segment n of the open session.
    bool readSegment(int n, SegmentRecord& record);
    bool writeSegment(int n, const SegmentRecord& record);
    std::vector<SegmentRecord> readAllSegments();

    // A file chosen in the session manager becomes the current session: its
    // backup is taken and it is opened (OpenSession from step 2).
    bool openChosenFile(const QString& path);

    // OpenSession with the file already chosen: validate, normalize, enable.
    // Returns false (after the "File read ERROR!" message) for a malformed file,
    // which is then left exactly as it was.
    bool openCurrentSession();

    enum class SaveOutcome { Saved, NeedsSaveAs, Failed };
    SaveOutcome saveSession();

    // The file part of save as: the open session goes to newPath, the old file
    // gets back its contents as opened, newPath becomes the current session and
    // the backup is refreshed from it.
    FileResult saveSessionAs(const QString& newPath);

    // CreateNewSession from the text of txtNumNewSegs.
    bool createNewSession(const QString& countText);

    // CloseSession. saveAs runs the save-as dialog and returns whether the session
    // was saved. Returns false when the session stays open: the user cancelled,
    // or the changes could not be undone (after telling the user).
    bool closeSession(const std::function<bool()>& saveAs);

    // Step 1 of the main window's close handling, with the same question and
    // the same answers as closeSession; then the session file is closed.
    bool closeForExit(const std::function<bool()>& saveAs);

    // Copies the backup (the last saved state) back over the current session
    // file by atomic replacement. Fails when there is no backup to go back to;
    // the session file then stays as it is, open.
    FileResult revertFromBackup();
    // The same, telling the user when it fails.
    bool revertOrTell();

    // Normalizes every record in place (open, save and save as).
    bool normalizeAll();

    // Closes the file handle and hides the table without any question.
    void closeFile();

    // After the record file was replaced (structural edits): reopen and renumber.
    bool reopenAfterReplace() { return openCurrentSession(); }
    // Structural edits replace the file as a whole: our handle on it is closed
    // before the rename, and reopenAfterReplace opens the new file.
    void closeHandleForReplace() { m_file.close(); }

    void setModified(bool modified);

    // The open session is the scratch session "New.KR2" of the program folder,
    // which has no name of its own yet.
    bool isScratchSession() const { return m_folder.isScratchSession(m_state.currentSessionPath); }

signals:
    // The open session, its name, its length or a command's enabling changed.
    void sessionChanged();
    // Record n was written.
    void segmentWritten(int n);

private:
    FileResult takeBackup();
    bool settleChanges(PromptAnswer answer, const std::function<bool()>& saveAs);
    void refreshCommandState();
    void resetClosedState();

    const ProgramFolder& m_folder;
    SessionState& m_state;
    Prompt& m_prompt;
    SessionFile m_file;
};

// The message texts of this part.
namespace SessionMessages {
PromptMessage fileReadError(const QString& path, const SessionFault& fault);
PromptMessage readOnlySession(const QString& path, const QString& reason);
PromptMessage tooFewSegments();
PromptMessage tooManySegments();
PromptMessage saveChanges(); // Yes / No / Cancel
PromptMessage revertFailed(const QString& path, const QString& reason);
PromptMessage backupFailed(const QString& path, const QString& reason);
PromptMessage oldFileKeepsChanges(const QString& path, const QString& reason);
} // namespace SessionMessages

} // namespace corvane
