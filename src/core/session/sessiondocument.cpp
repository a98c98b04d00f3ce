/*
 * Runs the open session's life cycle on a SessionFile handle and the shared SessionState. Opening
 * validates, opens and normalizes the file. Save normalizes and refreshes the backup. Save as
 * writes a copy, restores the old file from the backup and opens the copy. Close asks
 * Yes/No/Cancel and then keeps the changes, deletes the scratch session or reverts the file. The
 * backup at backupPath is taken on open, save and save as, and is what a No on close restores;
 * backupValid tells whether it exists. State changes end with sessionChanged, and messages go
 * through the injected Prompt.
 */
#include "session/sessiondocument.h"

#include "session/segmentencoding.h"
#include "session/selection.h"
#include "session/sessionbuilder.h"
#include "session/sessionvalidation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace SessionMessages {

PromptMessage fileReadError(const QString& path, const SessionFault& fault)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // A file that could not be looked at is named with the reason; one that
    // was read names the rule it breaks.
    const QString text = fault.isAccess()
                             ? QStringLiteral("%1\r%2").arg(shownPath, fault.detail)
                             : QStringLiteral("Improper file structure or file corrupt.\r%1\r%2\r"
                                              "Use 'NEW FILE' as a starting file.")
                                   .arg(shownPath, fault.detail);
    return {QStringLiteral("File read ERROR!"), text, PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage readOnlySession(const QString& path, const QString& reason)
{
    // reason is the error text from checkWritable that made the session read-only.
    return {QStringLiteral("Read-only session"),
            QStringLiteral("%1\r%2\rThe session is shown read-only: changes are not stored in it. "
                           "Save As makes a copy that can be changed.")
                .arg(QDir::toNativeSeparators(path), reason),
            PromptIcon::Information, PromptButtons::Ok};
}

PromptMessage tooFewSegments()
{
    return {QStringLiteral("Create New Session"),
            QStringLiteral("You must insert at least one segment in the sesson.\r\nPlease enter another value."),
            PromptIcon::None, PromptButtons::Ok};
}

PromptMessage tooManySegments()
{
    // The limit named in the text is kMaxSegments, which createNewSession checks.
    return {QStringLiteral("Create New Session"),
            QStringLiteral("The maximum number of segments allowed\r\nin a session is 500.\r\nPlease enter another value."),
            PromptIcon::None, PromptButtons::Ok};
}

PromptMessage saveChanges()
{
    // The answer is passed to settleChanges by both closeSession and closeForExit.
    return {QStringLiteral("Close File"), QStringLiteral("Save changes to current file?"), PromptIcon::Question,
            PromptButtons::YesNoCancel};
}

PromptMessage revertFailed(const QString& path, const QString& reason)
{
    return {QStringLiteral("File write ERROR!"),
            QStringLiteral("The changes to %1 could not be undone:\r%2\rThe session stays open and keeps its changes.")
                .arg(path, reason),
            PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage backupFailed(const QString& path, const QString& reason)
{
    return {QStringLiteral("File write ERROR!"),
            QStringLiteral("No backup copy of %1 could be made:\r%2\rChanges are stored in the file at once and "
                           "cannot be undone by closing without saving.")
                .arg(path, reason),
            PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage oldFileKeepsChanges(const QString& path, const QString& reason)
{
    return {QStringLiteral("File write ERROR!"),
            QStringLiteral("%1 could not be returned to its last saved state:\r%2\rIt keeps the changes made since.")
                .arg(path, reason),
            PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace SessionMessages

SessionDocument::SessionDocument(const ProgramFolder& folder, SessionState& state, Prompt& prompt,
                                 QObject* parent)
    : QObject(parent), m_folder(folder), m_state(state), m_prompt(prompt)
{
    // A backup path already set in SessionState is kept; otherwise the program folder's backup
    // file is used.
    if (m_state.backupPath.isEmpty())
        m_state.backupPath = m_folder.backupFile();
}

bool SessionDocument::readSegment(int n, SegmentRecord& record)
{
    return m_file.readSegment(n, record);
}

bool SessionDocument::writeSegment(int n, const SegmentRecord& record)
{
    // A read-only session refuses every write, and segmentWritten is emitted only after a write
    // that succeeded.
    if (m_state.readOnly || !m_file.writeSegment(n, record))
        return false;
    emit segmentWritten(n);
    return true;
}

std::vector<SegmentRecord> SessionDocument::readAllSegments()
{
    return m_file.readAll();
}

void SessionDocument::setModified(bool modified)
{
    // Emits only on a real change, so repeated calls with the same value send no signal.
    if (m_state.sessionModified == modified)
        return;
    m_state.sessionModified = modified;
    emit sessionChanged();
}

FileResult SessionDocument::takeBackup()
{
    // The backup is replaced by a copy of the current session file. backupValid follows the
    // result, so after a failed copy revertFromBackup refuses until a later copy succeeds.
    const FileResult copied = replaceFileWithCopy(m_state.backupPath, m_state.currentSessionPath);
    m_state.backupValid = copied.ok;
    return copied;
}

bool SessionDocument::openChosenFile(const QString& path)
{
    m_file.close();
    // The path is made absolute before it becomes the current session.
    m_state.currentSessionPath = QFileInfo(path).absoluteFilePath();
    m_state.currentSessionName = QFileInfo(path).fileName();
    removeStaleTemporaries(m_state.currentSessionPath);
    // The backup is what Close with "No" restores: it is taken before the
    // normalization writes into the file.
    const FileResult backup = takeBackup();
    m_state.fileChosen = true;
    // Editor and selection restart at segment 1; openCurrentSession later clamps them to the new
    // length.
    m_state.segmentInEditor = 1;
    m_state.selectionStart = m_state.selectionFinish = 1;
    const bool ok = openCurrentSession();
    // The newly opened session starts unmodified, whatever the previous one left behind.
    m_state.sessionModified = false;
    // At most one message is shown, and the read-only notice comes before a failed backup. Neither
    // appears when the open failed, because openCurrentSession has already reported that.
    if (ok && m_state.readOnly)
        m_prompt.ask(SessionMessages::readOnlySession(m_state.currentSessionPath,
                                                      checkWritable(m_state.currentSessionPath).error));
    else if (ok && !backup)
        m_prompt.ask(SessionMessages::backupFailed(m_state.currentSessionPath, backup.error));
    emit sessionChanged();
    return ok;
}

bool SessionDocument::openCurrentSession()
{
    m_state.fileChosen = false;
    m_file.close();
    const QString& path = m_state.currentSessionPath;
    // The file is validated on its own before any handle is opened; a fault stops the open.
    const CheckedSession checked = readCheckedSession(path);
    // A file we may not write is shown from a copy in memory; nothing of it
    // is ever written back.
    m_state.readOnly = !checked.fault && !checkWritable(path);
    // A read-only file is opened as an in-memory copy and a writable one directly; with a fault,
    // neither is tried.
    const bool opened = !checked.fault && (m_state.readOnly ? m_file.openCopy(path) : m_file.open(path));
    if (!opened) {
        // A malformed file stays the current one (it can be closed); a file
        // that is not there is not made.
        m_state.sessionOpen = !checked.fault.isAccess();
        m_state.tableShown = false;
        m_state.readOnly = false;
        m_state.segmentCount = 0;
        refreshCommandState();
        SessionFault fault = checked.fault;
        // A file that passed validation but still fails to open is reported as Unreadable, with
        // the handle's own error text.
        if (!fault)
            fault = {SessionFault::Kind::Unreadable, 0, m_file.errorString()};
        m_prompt.ask(SessionMessages::fileReadError(path, fault));
        emit sessionChanged();
        return false;
    }
    m_state.sessionOpen = true;
    // Paste is offered only when the clipboard file exists; refreshCommandState turns it off again
    // for a session that cannot be edited.
    m_state.pasteEnabled = QFileInfo::exists(m_folder.clipboardFile());
    m_state.segmentCount = m_file.recordCount();
    // The records are normalized in the file before the table is shown.
    normalizeAll();
    m_state.tableShown = true;
    // This runs after segmentCount is set, so the editor and the selection are pulled inside the
    // new length.
    ClampSelection(m_state);
    refreshCommandState();
    emit sessionChanged();
    return true;
}

bool SessionDocument::normalizeAll()
{
    std::vector<SegmentRecord> records = m_file.readAll();
    // The copy lets an unchanged table skip the write entirely.
    const std::vector<SegmentRecord> before = records;
    normalizeRecords(records, m_state.segmentRunActive, m_state.insertInProgress);
    if (records == before)
        return true; // nothing to write back
    return m_file.writeAll(records);
}

void SessionDocument::refreshCommandState()
{
    // A read-only session offers no command that would rewrite it.
    const bool editable = m_state.tableShown && !m_state.readOnly;
    // Insert stops at kMaxSegments records. Delete needs at least two, so this command cannot
    // remove the last record.
    m_state.insertEnabled = editable && m_state.segmentCount < kMaxSegments;
    m_state.deleteEnabled = editable && m_state.segmentCount > 1;
    if (!editable)
        m_state.pasteEnabled = false;
}

SessionDocument::SaveOutcome SessionDocument::saveSession()
{
    // A read-only session can only be saved under another name.
    if (isScratchSession() || m_state.readOnly)
        return SaveOutcome::NeedsSaveAs;
    // Records are normalized before the handle is closed and reopened, so the reopen follows the
    // normalizing writes.
    if (!normalizeAll())
        return SaveOutcome::Failed;
    // Close and reopen so that every write is on disk.
    m_file.close();
    if (!m_file.open(m_state.currentSessionPath))
        return SaveOutcome::Failed;
    // The save counts as done even when the backup copy fails; the user is only told about it.
    m_state.sessionModified = false;
    // What was saved is what "No" on close goes back to.
    if (const FileResult backup = takeBackup(); !backup)
        m_prompt.ask(SessionMessages::backupFailed(m_state.currentSessionPath, backup.error));
    emit sessionChanged();
    return SaveOutcome::Saved;
}

FileResult SessionDocument::saveSessionAs(const QString& newPath)
{
    const QString target = QFileInfo(newPath).absoluteFilePath();
    // Normalization happens before the same-file check, so both branches save normalized records.
    normalizeAll();
    // The paths are compared through QFileInfo, not as raw strings.
    if (QFileInfo(target) == QFileInfo(m_state.currentSessionPath)) {
        // Saving under its own name: reverting the old file would undo the very
        // changes being saved, so this is a plain save.
        if (saveSession() == SaveOutcome::Failed)
            return {false, m_file.errorString()};
        return {};
    }
    // The new file gets the records as they are now in the open session, including unsaved edits.
    const QByteArray contents = packSessionRecords(m_file.readAll());
    if (FileResult written = replaceFileContents(target, contents); !written)
        return written;
    // The old file goes back to its last saved state; the changes since then
    // now live under the new name only.
    const QString oldPath = m_state.currentSessionPath;
    if (m_state.readOnly) {
        m_file.close(); // it was never changed
    } else if (const FileResult reverted = revertFromBackup(); !reverted) {
        m_prompt.ask(SessionMessages::oldFileKeepsChanges(oldPath, reverted.error));
    }
    // Closed again because a failed revert reopens the handle.
    m_file.close();
    m_state.currentSessionPath = target;
    m_state.currentSessionName = QFileInfo(target).fileName();
    m_state.fileChosen = true;
    const bool opened = openCurrentSession();
    // The backup is refreshed from the new file. A failure is reported only when the new file did
    // open.
    if (const FileResult backup = takeBackup(); !backup && opened)
        m_prompt.ask(SessionMessages::backupFailed(target, backup.error));
    m_state.sessionModified = false;
    emit sessionChanged();
    return opened ? FileResult{} : FileResult{false, QStringLiteral("The saved session cannot be opened.")};
}

bool SessionDocument::createNewSession(const QString& countText)
{
    // leadingNumber gives 0 for a text without a number, so an empty field gets the too-few
    // message. The cast below cuts fractions: "12.9" makes 12 segments.
    const double n = leadingNumber(countText);
    if (n < 1) {
        m_prompt.ask(SessionMessages::tooFewSegments());
        return false;
    }
    if (n > kMaxSegments) {
        m_prompt.ask(SessionMessages::tooManySegments());
        return false;
    }
    const int count = static_cast<int>(n);
    m_file.close();
    // Any earlier scratch session is discarded before the new one is written.
    removeFileIfPresent(m_folder.scratchSession());
    // The backup is set from the template file, and backupValid records whether that copy worked.
    m_state.backupValid = replaceFileWithCopy(m_state.backupPath, m_folder.templateFile()).ok;

    std::vector<SegmentRecord> templateRecords;
    SegmentRecord templ = defaultSegment();
    // The first record of the template file is the pattern for every new record. An unreadable or
    // empty template falls back to defaultSegment.
    if (readSessionRecords(m_folder.templateFile(), templateRecords) && !templateRecords.empty())
        templ = templateRecords.front();
    const std::vector<SegmentRecord> records = newSessionRecords(count, templ);
    // If this write fails, the old session is already closed and false is returned without a
    // message.
    if (!replaceFileContents(m_folder.scratchSession(), packSessionRecords(records)))
        return false;

    m_state.currentSessionPath = m_folder.scratchSession();
    // The scratch file's shown name is fixed, whatever its path.
    m_state.currentSessionName = QStringLiteral("New.KR2");
    m_state.fileChosen = true;
    m_state.sessionModified = false;
    m_state.selectionStart = m_state.selectionFinish = 1;
    m_state.segmentInEditor = 1;
    return openCurrentSession();
}

FileResult SessionDocument::revertFromBackup()
{
    if (!m_state.backupValid)
        return {false, QStringLiteral("There is no backup copy of the session to go back to.")};
    // The handle must be closed before the file is replaced; its open state is kept so that a
    // failure can restore it.
    const bool wasOpen = m_file.isOpen();
    m_file.close();
    const FileResult reverted = replaceFileWithCopy(m_state.currentSessionPath, m_state.backupPath);
    // A failed revert leaves the session as it was, open and with its changes.
    if (!reverted && wasOpen)
        m_file.open(m_state.currentSessionPath);
    return reverted;
}

bool SessionDocument::revertOrTell()
{
    const FileResult reverted = revertFromBackup();
    if (!reverted)
        m_prompt.ask(SessionMessages::revertFailed(m_state.currentSessionPath, reverted.error));
    return reverted.ok;
}

void SessionDocument::closeFile()
{
    m_file.close();
    resetClosedState();
    emit sessionChanged();
}

void SessionDocument::resetClosedState()
{
    // segmentCount and the current path are left as they are; only the flags are reset.
    m_state.sessionModified = false;
    m_state.readOnly = false;
    m_state.sessionOpen = false;
    m_state.tableShown = false;
    m_state.selectionStart = m_state.selectionFinish = 1;
    m_state.insertEnabled = m_state.deleteEnabled = m_state.pasteEnabled = false;
}

bool SessionDocument::closeSession(const std::function<bool()>& saveAs)
{
    // An unchanged session closes without asking.
    if (!m_state.sessionModified) {
        closeFile();
        return true;
    }
    const PromptAnswer answer = m_prompt.ask(SessionMessages::saveChanges());
    if (!settleChanges(answer, saveAs))
        return false;
    closeFile();
    return true;
}

bool SessionDocument::closeForExit(const std::function<bool()>& saveAs)
{
    // Unlike closeSession, a session that is not open is never asked about, only closed.
    if (m_state.sessionOpen && m_state.sessionModified) {
        const PromptAnswer answer = m_prompt.ask(SessionMessages::saveChanges());
        if (!settleChanges(answer, saveAs))
            return false; // the user stays, with the session as it is
    }
    closeFile();
    return true;
}

bool SessionDocument::settleChanges(PromptAnswer answer, const std::function<bool()>& saveAs)
{
    // Read before any branch can close the file.
    const bool scratch = isScratchSession();
    switch (answer) {
    case PromptAnswer::Yes:
        // A named session already holds its changes. A cancelled save-as dialog
        // keeps the scratch session open: closing now would throw it away.
        return !scratch || saveAs();
    case PromptAnswer::No:
        if (m_state.readOnly)
            return true; // nothing was written to undo
        // An unsaved new session has no earlier state, so No deletes the scratch file instead of
        // reverting.
        if (scratch) {
            m_file.close();
            removeFileIfPresent(m_folder.scratchSession());
            return true;
        }
        // A named session was written in place, so No restores the backup. A failed restore keeps
        // the session open and returns false.
        return revertOrTell();
    default:
        return false; // Cancel, Escape: nothing changes
    }
}

} // namespace corvane
