/*
 * Holds the logic of the session manager dialog, working on the public control fields that its
 * widgets show. Browser events fill folderPath and fileText, and runAction dispatches on
 * actionCaption to open, save, rename, delete, album or registered actions; each reports through
 * the prompt and returns whether the dialog stays or closes. applySelectedPathRule and normalize
 * write selectedPath, destinationPath and sessionFolder into ManagerState, which the actions then
 * read, so the path rule runs before an action reads them. Loading an album can block in
 * askForMissingSession until runAction, cutFromList, cancel or the shared abort flag ends the
 * wait. Each change of a control's state emits changed, and each change to files emits
 * filesChanged.
 */
#include "manager/filemanager.h"

#include "manager/album.h"
#include "manager/managermessages.h"
#include "manager/startfolder.h"
#include "session/atomicfile.h"
#include "session/oldformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

// The two captions of the cut button; cutFromList tells its modes apart by comparing cutCaption
// with exactly these strings.
const QString kCutFromList = QStringLiteral("Cut From List");
const QString kDeleteFromAlbum = QStringLiteral("Delete from Album");

bool isSessionExtension(const QString& extension)
{
    // Case-insensitive, so ".kr2" and ".Kr2" count as session extensions too.
    return extension.compare(QStringLiteral(".KR2"), Qt::CaseInsensitive) == 0;
}

// The system's description of why a file cannot be read. Only read: opening
// for writing would make an empty file of a missing one, and a file we may not
// write still opens, read-only.
QString readError(const QString& path)
{
    QFile file(path);
    // An empty result means the file opened; the QFile closes it again when it leaves scope, and
    // callers only test isEmpty().
    if (file.open(QIODevice::ReadOnly))
        return {};
    return file.errorString();
}

} // namespace

// Only references are kept, so the state, document, folder, prompt, waiter and abort flag must all
// outlive this object; the abort flag is shared with whoever else waits on it.
FileManager::FileManager(ManagerState& manager, SessionDocument& document, const ProgramFolder& folder,
                         Prompt& prompt, Waiter& waiter, bool& abortWaits, QObject* parent)
    : QObject(parent), m_manager(manager), m_document(document), m_folder(folder), m_prompt(prompt),
      m_waiter(waiter), m_abortWaits(abortWaits)
{
}

void FileManager::formLoad(const QStringList& recentSessions)
{
    const SessionState& s = m_document.state();
    // The scratch session lives in the program folder, which is no place of the user's.
    const QString openSession = s.sessionOpen && !m_document.isScratchSession() ? s.currentSessionPath : QString();
    // An unset session folder, or one that is no longer a directory, falls back to the program
    // folder.
    QString otherwise = m_manager.sessionFolder;
    if (otherwise.isEmpty() || !QFileInfo(otherwise).isDir())
        otherwise = m_folder.path;
    // cleanPath removes "." and ".." parts and doubled separators, so "a/b/../c/" becomes "a/c".
    folderPath = QDir::cleanPath(startFolder(openSession, recentSessions.value(0), otherwise));
    // Unlike the first three, the fourth send box starts unchecked on every load.
    dataToSend = {true, true, true, false};
    cancelRequested = false;
    emit changed();
}

void FileManager::unload()
{
    // Any wait in progress, such as askForMissingSession, is told to give up, so a LoadAlbum
    // blocked there returns false without rewriting the album.
    m_abortWaits = true;
}

void FileManager::setFolder(const QString& path)
{
    folderPath = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // The chosen folder also becomes the manager's session folder, which formLoad uses as a
    // fallback next time.
    m_manager.sessionFolder = folderPath;
    emit changed();
    emit filesChanged();
}

void FileManager::pickFile(const QString& name)
{
    fileText = name;
    // The expected extension follows the picked name and is later handed to normalize by the
    // actions.
    expectedExtension = extensionOf(name);
    // Picking a name while the caption offers a new album turns it into opening that album; an
    // empty name leaves the caption alone.
    if (!fileText.isEmpty() && actionCaption == ActionCaption::OpenNewAlbum)
        actionCaption = ActionCaption::OpenAlbum;
    emit changed();
}

ActionOutcome FileManager::doubleClickFile(const QString& name)
{
    pickFile(name);
    // With an album open a double click adds the session to it; in the include
    // file mode as well (it would otherwise build the include file at once).
    if (actionCaption == ActionCaption::SendToUtilityArea || actionCaption == ActionCaption::MakeIncFile) {
        addToList();
        return ActionOutcome::Stay;
    }
    // In the sound table mode a double click only adds the table to the send list.
    if (actionCaption == ActionCaption::SendSoundData) {
        addSoundTable();
        return ActionOutcome::Stay;
    }
    return runAction();
}

void FileManager::applySelectedPathRule()
{
    m_manager.selectedPath = selectedPathFor(folderPath, fileText);
    // The destination starts equal to the selection; only renameFile sets it to something else.
    m_manager.destinationPath = m_manager.selectedPath;
}

bool FileManager::takeTypedName(const QString& typed, Focus focus)
{
    const TypedName name = resolveTypedName(folderPath, typed);
    // A refused name leaves selectedPath and destinationPath as they were and only sets the focus
    // request for the widgets.
    if (!name.ok()) {
        tell(typedNameMessage(name));
        focusRequest = focus;
        return false;
    }
    m_manager.selectedPath = name.path;
    m_manager.destinationPath = name.path;
    return true;
}

NormalizedName FileManager::normalize()
{
    NormalizedName result = NormalizeSelectedName(m_manager.selectedPath, expectedExtension, actionCaption, m_prompt);
    // On refusal selectedPath is emptied, so any later read of it sees no file rather than the
    // refused name.
    if (!result.refused)
        m_manager.selectedPath = result.selectedPath;
    else
        m_manager.selectedPath.clear();
    // The session folder moves only when normalization reports a folder; an empty one keeps the
    // old folder.
    if (!result.folder.isEmpty())
        m_manager.sessionFolder = result.folder;
    return result;
}

bool FileManager::isProvidedElsewhere(const QString& caption) const
{
    // Captions whose work is done by handlers registered in ManagerState, dispatched through
    // runRegistered.
    static const QStringList captions = {ActionCaption::SendToUtilityArea, ActionCaption::MakeIncFile,
                                         ActionCaption::UpLoadCode,        ActionCaption::ConvertToBinary,
                                         ActionCaption::SaveTableAs,       ActionCaption::OpenTable,
                                         ActionCaption::SendSoundData};
    return captions.contains(caption);
}

bool FileManager::writesTypedName(const QString& caption) const
{
    return caption == ActionCaption::SaveAs || caption == ActionCaption::SaveTableAs;
}

ActionOutcome FileManager::runRegistered(const QString& caption)
{
    const auto handler = m_manager.actionHandlers.find(caption);
    // A caption with no entry, or with an empty handler, gets the not-available message and keeps
    // the dialog open.
    if (handler == m_manager.actionHandlers.end() || !handler->second) {
        tell(ManagerMessages::notAvailable(caption));
        return ActionOutcome::Stay;
    }
    // The handler receives this manager and works on its fields and references; changed is emitted
    // because it may have altered any control.
    const ActionOutcome outcome = handler->second(*this);
    emit changed();
    return outcome;
}

ActionOutcome FileManager::runAction()
{
    // The focus request is reset so that only a refusal in this run sets it.
    focusRequest = Focus::None;
    applySelectedPathRule();
    const QString caption = actionCaption;
    // A name that cannot be written is refused before any action starts on it
    // (an action this build lacks says so instead).
    const bool available = !isProvidedElsewhere(caption) || m_manager.hasAction(caption);
    // Only SaveAs and SaveTableAs take the typed name; other actions go on with the path from
    // applySelectedPathRule.
    if (available && writesTypedName(caption) && !takeTypedName(fileText, Focus::FileName)) {
        emit changed();
        return ActionOutcome::Stay;
    }
    ActionOutcome outcome = ActionOutcome::Stay;
    if (caption == ActionCaption::OpenAlbum || caption == ActionCaption::OpenNewAlbum) {
        outcome = openAlbum();
    } else if (caption == ActionCaption::SetNewPath) {
        awaitingUserPath = false; // the album loader looks in the folder now shown
    } else if (caption == ActionCaption::SendToUtilityArea || caption == ActionCaption::MakeIncFile) {
        // MakeIncFile leaves uploadArea as it was, so a send to the primary area set by
        // sendPrimary is not reset here.
        if (caption == ActionCaption::SendToUtilityArea)
            uploadArea = kUtilityArea;
        outcome = sendAlbum();
    } else if (caption == ActionCaption::ConvertToKR2) {
        // Cancelled at an old album's question: nothing is converted.
        conversionListBuilt = BuildConversionList(folderPath, conversionListFile(m_folder.path), m_prompt) >= 0;
        // The dialog closes whether or not the list was built; conversionListBuilt tells the
        // caller which.
        outcome = ActionOutcome::Close;
    } else if (caption == ActionCaption::RenameFile) {
        outcome = renameFile();
    } else if (caption == ActionCaption::DeleteFile) {
        outcome = deleteFile();
    } else if (caption == ActionCaption::Open) {
        outcome = openFile(true);
    } else if (caption == ActionCaption::SaveAs) {
        outcome = saveAs();
    } else if (isProvidedElsewhere(caption)) {
        // The remaining registered captions, such as UpLoadCode or OpenTable, go to their
        // handlers.
        outcome = runRegistered(caption);
    } else {
        // Any other caption opens the selected file without asking about unsaved edits.
        outcome = openFile(false);
    }
    emit changed();
    return outcome;
}

ActionOutcome FileManager::cancel()
{
    // Cancel cancels: in the conversion mode it converts nothing.
    cancelRequested = true;
    albumPanelVisible = false;
    emit changed();
    // cancelRequested also satisfies the wait in askForMissingSession, so an album load in
    // progress is abandoned.
    return ActionOutcome::Close;
}

// ---- Session files ----------------------------------------------------------

void FileManager::restoreScratchTemplate()
{
    const SessionState& s = m_document.state();
    // Only a scratch session that is not held open is put back to the template.
    if (!m_document.isScratchSession() || s.sessionOpen)
        return;
    // Without a template file there is nothing to restore and the scratch session is kept as it
    // is.
    if (!QFileInfo::exists(m_folder.templateFile()))
        return;
    if (!replaceFileWithCopy(m_folder.scratchSession(), m_folder.templateFile()))
        tell(ManagerMessages::fileAlreadyOpen());
}

bool FileManager::makeOpenSession(const QString& path)
{
    // Readability is probed before the document is touched, so a failure leaves the current
    // session open.
    if (const QString error = readError(path); !error.isEmpty()) {
        tell(ManagerMessages::systemError(error));
        return false;
    }
    m_document.openChosenFile(path);
    return true;
}

ActionOutcome FileManager::openFile(bool askUnsaved)
{
    // When no question is asked the edits are kept, so the revert step below is skipped.
    PromptAnswer keepEdits = PromptAnswer::Yes;
    if (askUnsaved && m_document.state().sessionOpen && m_document.state().sessionModified) {
        keepEdits = m_prompt.ask(ManagerMessages::openSaveChanges());
        if (keepEdits == PromptAnswer::Cancel)
            return ActionOutcome::Stay;
    }
    restoreScratchTemplate();
    // A name picked without an extension is normalized as a session file.
    if (expectedExtension.isEmpty())
        expectedExtension = QStringLiteral(".KR2");
    const NormalizedName name = normalize();
    if (name.refused)
        return ActionOutcome::Stay;
    const QString path = m_manager.selectedPath;
    if (path.isEmpty()) {
        tell(ManagerMessages::invalidFilename());
        return ActionOutcome::Stay;
    }
    if (!QFileInfo(path).isFile()) {
        QFile missing(path);
        // The open is attempted only to obtain the system's reason for the message; its result is
        // not needed, since isFile already failed.
        missing.open(QIODevice::ReadOnly);
        tell(ManagerMessages::missingSession(path, missing.errorString()));
        return ActionOutcome::Stay;
    }
    // The edits of the session being left are undone only once the new file is
    // known to be there, so a failed open leaves everything as it was.
    if (keepEdits == PromptAnswer::No && !m_document.revertOrTell())
        return ActionOutcome::Stay;
    return makeOpenSession(path) ? ActionOutcome::Close : ActionOutcome::Stay;
}

ActionOutcome FileManager::saveAs()
{
    expectedExtension = QStringLiteral(".KR2");
    normalize();
    const QString target = m_manager.selectedPath;
    // Saving onto the file already being edited, or with no name, does nothing and gives no
    // message.
    if (target.isEmpty() || sameFile(target, m_document.state().currentSessionPath))
        return ActionOutcome::Stay;
    const QFileInfo info(target);
    // A folder of that name is reported, not overwritten.
    if (info.exists() && !info.isFile()) {
        tell(ManagerMessages::systemErrorOkCancel(QStringLiteral("%1 is a folder").arg(target)));
        return ActionOutcome::Stay;
    }
    if (info.exists() && m_prompt.ask(ManagerMessages::overwrite()) != PromptAnswer::Yes)
        return ActionOutcome::Stay;
    // The document writes the new file; on failure the system's error text is shown and the dialog
    // stays open.
    if (const FileResult saved = m_document.saveSessionAs(target); !saved) {
        tell(ManagerMessages::systemError(saved.error));
        return ActionOutcome::Stay;
    }
    return ActionOutcome::Close;
}

ActionOutcome FileManager::renameFile()
{
    // The renamed file keeps its type: the extension of the name in the box
    // (picked or typed over), else of the file picked last.
    if (const QString extension = extensionOf(fileText); !extension.isEmpty())
        expectedExtension = extension;
    if (fileText.trimmed().isEmpty()) {
        tell(ManagerMessages::renameSourceEmpty());
        focusRequest = Focus::FileName;
        return ActionOutcome::Stay;
    }
    // normalize updates selectedPath from the source name, which is read right after.
    const NormalizedName source = normalize();
    if (source.refused)
        return ActionOutcome::Stay;
    const QString sourcePath = m_manager.selectedPath;
    if (sourcePath.isEmpty()) {
        tell(ManagerMessages::renameSourceEmpty());
        focusRequest = Focus::FileName;
        return ActionOutcome::Stay;
    }
    if (!QFileInfo(sourcePath).isFile()) {
        tell(ManagerMessages::renameSourceMissing());
        focusRequest = Focus::FileName;
        return ActionOutcome::Stay;
    }
    if (renameText.trimmed().isEmpty()) {
        tell(ManagerMessages::renameDestinationEmpty());
        focusRequest = Focus::RenameAs;
        return ActionOutcome::Stay;
    }
    // The new name is resolved against the folder shown, as a typed file name is elsewhere.
    const TypedName typedDestination = resolveTypedName(folderPath, renameText);
    if (!typedDestination.ok()) {
        tell(typedNameMessage(typedDestination));
        focusRequest = Focus::RenameAs;
        return ActionOutcome::Stay;
    }
    // The destination is normalized directly, so selectedPath still names the source until the
    // rename succeeds.
    const NormalizedName destination =
        NormalizeSelectedName(typedDestination.path, expectedExtension, actionCaption, m_prompt);
    if (destination.refused)
        return ActionOutcome::Stay;
    const QString destinationPath = destination.selectedPath;
    m_manager.destinationPath = destinationPath;
    if (destinationPath.isEmpty()) {
        tell(ManagerMessages::renameDestinationEmpty());
        focusRequest = Focus::RenameAs;
        return ActionOutcome::Stay;
    }
    SessionState& s = m_document.state();
    // The open session's file cannot be the target, since the copy would replace it under the open
    // document.
    if (s.sessionOpen && sameFile(destinationPath, s.currentSessionPath)) {
        tell(ManagerMessages::renameDestinationOpen());
        focusRequest = Focus::RenameAs;
        return ActionOutcome::Stay;
    }
    // Copying a file over itself and deleting the "source" would lose it.
    const bool sameName = sameFile(sourcePath, destinationPath);
    // A same-file rename never asks about overwriting, since the target is the source itself.
    if (!sameName && QFileInfo::exists(destinationPath)
        && m_prompt.ask(ManagerMessages::overwrite()) != PromptAnswer::Yes)
        return ActionOutcome::Stay;

    // Whether the source is the open session and whether it had unsaved edits are captured before
    // closing it, so both can be restored afterwards.
    const bool sourceIsOpen = s.sessionOpen && sameFile(sourcePath, s.currentSessionPath);
    const bool wasModified = s.sessionModified;
    if (sourceIsOpen)
        m_document.closeFile();
    if (!sameName) {
        if (const FileResult copied = replaceFileWithCopy(destinationPath, sourcePath); !copied) {
            tell(ManagerMessages::systemError(copied.error));
            // When the copy fails, the source is reopened with its earlier modified state, so the
            // document is as it was before the rename.
            if (sourceIsOpen) {
                s.fileChosen = true;
                m_document.openCurrentSession();
                m_document.setModified(wasModified);
            }
            return ActionOutcome::Stay;
        }
        // The source is removed only after a successful copy; a failed removal is reported, but
        // the rename still counts as done.
        QFile source(sourcePath);
        if (!source.remove())
            tell(ManagerMessages::systemError(source.errorString()));
    } else if (sourcePath != destinationPath) {
        QFile::rename(sourcePath, destinationPath); // a change of letter case only
    }
    fileText.clear();
    renameText.clear();
    // The renamed file becomes the selection, and the cleared boxes prepare the dialog for its
    // next use.
    m_manager.selectedPath = destinationPath;
    emit filesChanged();

    // Only session files affect the document; other renamed files just refresh the list.
    if (isSessionExtension(expectedExtension)) {
        if (sourceIsOpen) {
            // The open session moved: it stays open under its new name, with its
            // backup and its unsaved-changes state.
            s.currentSessionPath = QFileInfo(destinationPath).absoluteFilePath();
            s.currentSessionName = QFileInfo(destinationPath).fileName();
            s.fileChosen = true;
            m_document.openCurrentSession();
            m_document.setModified(wasModified);
        } else if (!s.sessionOpen) {
            // With no session open, the renamed session is opened under its new name.
            makeOpenSession(destinationPath);
        }
        // Another open session stays the open one.
    }
    return ActionOutcome::Close;
}

ActionOutcome FileManager::deleteFile()
{
    // The comparison is uppercased, so "new.kr2" is protected too.
    if (fileText.toUpper() == QStringLiteral("NEW.KR2")) {
        tell(ManagerMessages::cannotDeleteNew());
        return ActionOutcome::Stay;
    }
    // selectedPath was set from the folder and fileText by applySelectedPathRule in runAction.
    const QString path = m_manager.selectedPath;
    if (fileText.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        tell(ManagerMessages::renameSourceEmpty());
        focusRequest = Focus::FileName;
        return ActionOutcome::Stay;
    }
    if (m_prompt.ask(ManagerMessages::confirmDelete()) != PromptAnswer::Yes)
        return ActionOutcome::Stay;
    const SessionState& s = m_document.state();
    // Deleting the open session closes it first and flags openFileDeleted in the manager state.
    if (s.sessionOpen && sameFile(path, s.currentSessionPath)) {
        m_document.closeFile();
        m_manager.openFileDeleted = true;
    }
    QFile file(path);
    if (!file.remove())
        tell(ManagerMessages::systemError(file.errorString()));
    fileText.clear();
    emit filesChanged();
    // The dialog stays open so the refreshed list is shown.
    return ActionOutcome::Stay;
}

// ---- Albums ------------------------------------------------------------------

ActionOutcome FileManager::openAlbum()
{
    albumNames.clear();
    albumPaths.clear();
    albumSelection = -1;
    // With no name picked, the reserved album in the program folder is opened.
    if (fileText.isEmpty()) {
        albumName = kReservedAlbumName;
        albumPath = m_folder.file(kReservedAlbumName);
    } else {
        albumName = fileText;
        albumPath = m_manager.selectedPath;
    }
    LoadAlbum();
    // The browser switches to session files so they can be added to the album.
    pattern = QStringLiteral("*.KR2");
    if (m_manager.includeFileMode) {
        actionCaption = ActionCaption::MakeIncFile;
    } else {
        actionCaption = ActionCaption::SendToUtilityArea;
        // Only the utility area mode offers sending to the primary area.
        sendPrimaryVisible = true;
    }
    albumPanelVisible = true;
    fileText.clear();
    emit filesChanged();
    return ActionOutcome::Stay;
}

ActionOutcome FileManager::sendAlbum()
{
    // The upload has room for 100 sessions; an album written by another tool
    // may hold more and is refused until it is cut down.
    if (albumNames.size() > kMaxAlbumSessions) {
        tell(ManagerMessages::tooManySessions());
        return ActionOutcome::Stay;
    }
    // Checked here as well as in runRegistered, so the primary button stays visible when the
    // action is missing.
    if (!m_manager.hasAction(actionCaption)) {
        tell(ManagerMessages::notAvailable(actionCaption));
        return ActionOutcome::Stay;
    }
    sendPrimaryVisible = false;
    return runRegistered(actionCaption);
}

ActionOutcome FileManager::sendPrimary()
{
    // Overwriting the primary area needs an explicit yes; any other answer sends nothing.
    if (m_prompt.ask(ManagerMessages::overwritePrimary()) != PromptAnswer::Yes)
        return ActionOutcome::Stay;
    uploadArea = kPrimaryArea;
    // The path rule runs again because sendPrimary is reached from its own button, not through
    // runAction.
    applySelectedPathRule();
    const ActionOutcome outcome = sendAlbum();
    emit changed();
    return outcome;
}

bool FileManager::askForMissingSession(const QString& folder, const QString& name)
{
    useAsDefaultVisible = true;
    // While asking, the action button becomes SetNewPath, which clears awaitingUserPath in
    // runAction, and the cut button becomes the delete caption, which makes cutFromList skip the
    // session.
    actionCaption = ActionCaption::SetNewPath;
    cutCaption = kDeleteFromAlbum;
    albumPanelVisible = true;
    findNotice = QStringList{QStringLiteral("The session file ..."), QStringLiteral("< ") + folder,
                             name + QStringLiteral(" >"), QStringLiteral("was not found. Please select"),
                             QStringLiteral("a new path or delete the"), QStringLiteral("session from the album.")}
                     .join(QStringLiteral("\r\n"));
    // The file pattern is set to the missing session's name, so the browser shows only matches of
    // that file in each folder visited.
    pattern = name;
    findNoticeVisible = true;
    awaitingUserPath = true;
    skipMissingSession = false;
    emit changed();
    emit filesChanged();
    // The wait ends when awaitingUserPath is cleared or cancel is pressed, and it also gives up on
    // the shared abort flag; the result is true only when the wait succeeded without a cancel.
    const bool answered = m_waiter.waitUntil([this] { return !awaitingUserPath || cancelRequested; }, m_abortWaits)
        && !cancelRequested;
    awaitingUserPath = false;
    return answered;
}

void FileManager::endMissingSessionPrompt()
{
    useAsDefaultVisible = false;
    findNoticeVisible = false;
    awaitingUserPath = false;
    skipMissingSession = false;
    // The cut button cuts again once the missing sessions are resolved.
    cutCaption = kCutFromList;
}

bool FileManager::LoadAlbum()
{
    // The album is read before any list is touched; a read error leaves the lists empty, as
    // openAlbum cleared them.
    const AlbumFile file = readAlbumFile(albumPath);
    if (!file.error.isEmpty()) {
        tell(ManagerMessages::systemError(file.error));
        finishLoad();
        return false;
    }
    QStringList resolved;
    for (const QString& line : file.lines) {
        // An empty line stops the load at that point; entries before it stay in the lists.
        if (line.isEmpty()) {
            // The album file is left as it is; the lists keep what was loaded.
            tell(ManagerMessages::unexpectedSessionName());
            finishLoad();
            return false;
        }
        SplitPath entry = splitAtLastSeparator(line);
        // An entry without a folder is taken as lying in the folder shown.
        if (entry.folder.isEmpty())
            entry.folder = folderWithSeparator(folderPath);
        bool skip = false;
        if (!QFileInfo(entry.folder + entry.name).isFile()) {
            bool userChoseFolder = false;
            for (;;) {
                const QString shown = folderWithSeparator(folderPath);
                // The folder shown is tried first only with "use as default" checked; after the
                // user has picked a folder it is tried on every pass. For example, with
                // "/old/a.KR2" missing and the user moved to "/new", where a.KR2 exists, the next
                // pass takes "/new/".
                if ((useAsDefault || userChoseFolder) && QFileInfo(shown + entry.name).isFile()) {
                    entry.folder = shown;
                    break;
                }
                if (!askForMissingSession(entry.folder, entry.name)) {
                    // Abandoned (dialog closed): nothing is rewritten.
                    endMissingSessionPrompt();
                    emit changed();
                    return false;
                }
                // The delete caption's cut skips this session: it is left out of the lists and of
                // the rewritten album.
                if (skipMissingSession) {
                    skip = true;
                    break;
                }
                // Set New Path was pressed; the loop checks the folder now shown and asks again if
                // the file is still not there.
                userChoseFolder = true;
            }
        }
        if (skip) {
            skipMissingSession = false;
            continue;
        }
        albumPaths << entry.folder + entry.name;
        albumNames << entry.name;
        resolved << entry.folder + entry.name;
    }
    // The album now names the folders where its sessions were found.
    if (file.exists && resolved != file.lines) {
        // Only an existing album whose lines changed is rewritten, so loading an unchanged album
        // writes nothing.
        if (const FileResult written = replaceFileContents(albumPath, albumFileBytes(resolved)); !written)
            tell(ManagerMessages::systemError(written.error));
    }
    finishLoad();
    return true;
}

void FileManager::finishLoad()
{
    // Every load, successful or not, leaves the missing-session prompt closed and the first entry
    // selected.
    endMissingSessionPrompt();
    CheckAlbumSize(0);
    emit changed();
}

void FileManager::CheckAlbumSize(int index)
{
    const int n = static_cast<int>(albumNames.size());
    // An empty album clears the sizes and the selection and is never too large.
    if (n == 0) {
        sizeOfAll.clear();
        sizeOfSelected.clear();
        albumSelection = -1;
        albumTooLarge = false;
        emit changed();
        return;
    }
    // The index is clamped into the list: with three entries, 5 selects the last and -1 the first.
    albumSelection = std::clamp(index, 0, n - 1);
    // Selecting the entry shows its size as a click on it does.
    sizeOfSelected = QString::number(sessionUploadSize(sessionFileLength(albumPaths[albumSelection])));
    const int total = albumUploadTotal(albumPaths);
    sizeOfAll = QString::number(total);
    albumTooLarge = isAlbumTooLarge(total);
    emit changed();
    // The warning is repeated on every check while the album is over the limit.
    if (albumTooLarge)
        tell(ManagerMessages::albumTooLarge());
}

void FileManager::addToList()
{
    // The size is refreshed first, so an album already too large takes no more sessions.
    CheckAlbumSize(0);
    if (albumTooLarge || fileText.isEmpty())
        return;
    if (albumNames.size() < kMaxAlbumSessions) {
        albumNames << fileText;
        albumPaths << buildSelectedPath(folderPath, fileText);
    } else {
        tell(ManagerMessages::tooManySessions());
    }
    // The new entry is selected; when the album was full, the existing last entry is selected
    // instead.
    CheckAlbumSize(static_cast<int>(albumNames.size()) - 1);
}

void FileManager::cutFromList()
{
    // During the missing-session prompt the cut button ends the wait and marks the session to be
    // skipped, rather than cutting a list entry.
    if (cutCaption == kDeleteFromAlbum) {
        skipMissingSession = true;
        awaitingUserPath = false;
        return;
    }
    if (albumSelection < 0 || albumSelection >= albumNames.size())
        return;
    // After the removal CheckAlbumSize clamps the index, so the entry that moved into its place,
    // or the new last one, is selected.
    const int index = albumSelection;
    albumNames.removeAt(index);
    albumPaths.removeAt(index);
    sizeOfSelected.clear();
    CheckAlbumSize(index);
}

bool FileManager::albumIsReserved(const QString& name) const
{
    // Both names are uppercased, so any letter case of the reserved name is refused.
    return name.toUpper() == kReservedAlbumName.toUpper();
}

void FileManager::saveAlbumList()
{
    focusRequest = Focus::None;
    // The check runs on the current selection so that an album that is too large is never saved.
    CheckAlbumSize(albumSelection);
    if (albumTooLarge)
        return;
    if (albumIsReserved(albumName)) {
        tell(ManagerMessages::reservedAlbumName());
        focusRequest = Focus::AlbumName;
        emit changed();
        return;
    }
    if (albumName.trimmed().isEmpty()) {
        tell(ManagerMessages::noAlbumName());
        focusRequest = Focus::AlbumName;
        emit changed();
        return;
    }
    // The album may be saved in another folder by typing its path.
    if (!takeTypedName(albumName, Focus::AlbumName)) {
        emit changed();
        return;
    }
    const QString previousPath = albumPath;
    // The album is normalized as a .KA2 file; the previous expected extension is restored at once
    // so the browser's file type is kept.
    const QString savedExtension = expectedExtension;
    expectedExtension = QStringLiteral(".KA2");
    const NormalizedName name = normalize();
    expectedExtension = savedExtension;
    if (name.refused)
        return;
    if (m_manager.selectedPath.isEmpty()) {
        tell(ManagerMessages::noAlbumName());
        focusRequest = Focus::AlbumName;
        emit changed();
        return;
    }
    // "new" becomes "new.KA2": the reserved name again.
    if (albumIsReserved(name.fileName)) {
        tell(ManagerMessages::reservedAlbumName());
        focusRequest = Focus::AlbumName;
        emit changed();
        return;
    }
    const QString target = m_manager.selectedPath;
    // Another album of that name is replaced only when the user agrees.
    if (!sameFile(target, previousPath) && QFileInfo::exists(target)
        && m_prompt.ask(ManagerMessages::overwrite()) != PromptAnswer::Yes)
        return;
    // The album now lives at the new path under its normalized name; the full session paths are
    // written, one per entry.
    albumPath = target;
    albumName = name.fileName;
    if (const FileResult written = replaceFileContents(target, albumFileBytes(albumPaths)); !written)
        tell(ManagerMessages::systemError(written.error));
    emit changed();
    emit filesChanged();
}

void FileManager::selectAlbumEntry(int index)
{
    // An index outside the list is ignored and keeps the current selection.
    if (index < 0 || index >= albumPaths.size())
        return;
    albumSelection = index;
    const QString path = albumPaths[index];
    QFile file(path);
    // The file is opened only to learn its size; a failure is shown and the selection still moves
    // to the entry.
    if (!file.open(QIODevice::ReadOnly)) {
        tell(ManagerMessages::systemError(file.errorString()));
        emit changed();
        return;
    }
    sizeOfSelected = QString::number(sessionUploadSize(file.size()));
    emit changed();
}

// ---- Sound table list ---------------------------------------------------------

void FileManager::addSoundTable()
{
    // Empty names are ignored as well.
    if (fileText.isEmpty() || soundNames.size() >= kMaxSoundTablesToSend)
        return; // a fifth table is not taken
    soundNames << fileText;
    soundPaths << buildSelectedPath(folderPath, fileText);
    emit changed();
}

void FileManager::cutSoundTable()
{
    if (soundNames.isEmpty() || soundSelection < 0 || soundSelection >= soundNames.size())
        return;
    soundNames.removeAt(soundSelection);
    soundPaths.removeAt(soundSelection);
    // The selection is cleared after a cut, so a second cut needs a new click.
    soundSelection = -1;
    emit changed();
}

void FileManager::clearSoundTables()
{
    soundNames.clear();
    soundPaths.clear();
    // Clearing also drops the selection, so a later cut finds nothing to remove.
    soundSelection = -1;
    emit changed();
}

} // namespace corvane
