/*
 * Connects the main window's file commands to the modal file manager dialog. The constructor fills
 * the window's open, save-as, delete and rename hooks, registers the session upload and code file
 * actions on the workspace's manager and device link, and ties menu actions and toolbar elements 6
 * and 10 to this object's slots. Each command fills a FileManagerSetup and passes it to
 * runFileManager, which shows the dialog, then clears link.abortWaits and refreshes the commands.
 * The session manager and code upload open the device port at 19200 first, and close it afterwards
 * only if it was closed before; the old-session conversion runs after its dialog on the main
 * window's shared progress panel.
 */
#include "ui/manager/managerui.h"

#include "link/devicelink.h"
#include "manager/codefileactions.h"
#include "manager/managermessages.h"
#include "manager/sessionuploadactions.h"
#include "session/atomicfile.h"
#include "session/oldformat.h"
#include "ui/app/mainwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

namespace corvane::ui {

namespace {

// The delete and rename dialogs list every one of these file types; the pattern is
// semicolon-separated like filFM's.
const QString kAssociatedFiles = QStringLiteral("*.KR2;*.kro;*.kal;*.KA2;*.kts;*.snd");
constexpr int kSessionManagerToolbar = 6;
constexpr int kConvertToolbar = 10;
// At 1440 twips per inch, 7500 twips is about 5.2 inches, wide enough for the album panel.
constexpr int kSessionManagerWidthTwips = 7500;

// The name box of save as, delete and rename holds the open session's name,
// or nothing for the scratch session.
QString currentNameUnlessScratch(const SessionDocument& document)
{
    return document.isScratchSession() ? QString() : document.state().currentSessionName;
}

} // namespace

// The dialog lives in an inner scope, so it is destroyed before abortWaits is cleared and commands
// are refreshed; both results are read while it still exists.
FileManagerResult runFileManager(MainWindow& window, const FileManagerSetup& setup,
                                 const std::function<void(FileManagerDialog&)>& prepare)
{
    Workspace& ws = window.workspace();
    FileManagerResult result;
    {
        FileManagerDialog dialog(ws, setup, &window);
        if (prepare)
            prepare(dialog);
        result.accepted = dialog.exec() == QDialog::Accepted;
        result.conversionListBuilt = dialog.model().conversionListBuilt;
    }
    // Closing the dialog set this flag, and leaving it set would cut short the link's later waits.
    ws.link.abortWaits = false;
    window.refreshCommands();
    return result;
}

// The window is the QObject parent, so it owns this object, and the hooks' captured this lives as
// long as the window.
ManagerUi::ManagerUi(MainWindow& window) : QObject(&window), m_window(window)
{
    MainWindowHooks& hooks = window.hooks();
    hooks.openSessionDialog = [this] { return openSessionDialog(); };
    hooks.saveSessionAsDialog = [this] { return saveSessionAsDialog(); };
    hooks.deleteSessionDialog = [this] { deleteSessionDialog(); };
    hooks.renameSessionDialog = [this] { renameSessionDialog(); };

    // The album is sent (or made an include file) on the workspace's one link.
    registerSessionUploadActions(window.workspace().manager, window.workspace().deviceLink);

    const SessionState& s = window.workspace().session;
    connect(window.action(QStringLiteral("mnuSeshnUtes")), &QAction::triggered, this, &ManagerUi::openSessionManager);
    window.implement(QStringLiteral("mnuSeshnUtes"));
    connect(window.action(QStringLiteral("mnuSeshnIncFile")), &QAction::triggered, this,
            &ManagerUi::openIncludeFileManager);
    window.implement(QStringLiteral("mnuSeshnIncFile"));
    // A right click in the hidden tools mode opens it to make an include file.
    window.implementToolbar(kSessionManagerToolbar, [this](Qt::MouseButton button) {
        // Any other button, or a right click outside the hidden tools mode, opens the normal
        // session manager.
        if (button == Qt::RightButton && m_window.workspace().editor.hiddenToolsMode)
            openIncludeFileManager();
        else
            openSessionManager();
    });
    registerCodeFileActions(window.workspace().manager, window.workspace().deviceLink);
    connect(window.action(QStringLiteral("mnuConvrtSX")), &QAction::triggered, this, &ManagerUi::convertSxFile);
    window.implement(QStringLiteral("mnuConvrtSX"));
    connect(window.action(QStringLiteral("mnuUpLoadData")), &QAction::triggered, this, &ManagerUi::uploadCode);
    window.implement(QStringLiteral("mnuUpLoadData"));

    // True while no session table is shown; mnuConvFormat uses it as its condition, and toolbar
    // element 10 combines it with the hidden tools mode.
    auto noSession = [&s] { return !s.tableShown; };
    connect(window.action(QStringLiteral("mnuConvFormat")), &QAction::triggered, this, &ManagerUi::convertOldSessions);
    window.implement(QStringLiteral("mnuConvFormat"), noSession);
    // Toolbar element 10 converts S-record files in the hidden tools mode, old sessions otherwise.
    const EditorState& editor = window.workspace().editor;
    window.implementToolbar(
        kConvertToolbar,
        [this, &editor](Qt::MouseButton) {
            if (editor.hiddenToolsMode)
                convertSxFile();
            else
                convertOldSessions();
        },
        [&editor, noSession] { return editor.hiddenToolsMode || noSession(); });

    window.refreshCommands();
}

// Returns empty when no session is open or it has no path yet; an empty startFolder lets
// FileManager::formLoad pick the user's working folder. Example: "/runs/a.KR2" gives "/runs".
QString ManagerUi::startFolderForOpenSession() const
{
    const SessionState& s = m_window.workspace().session;
    if (!s.sessionOpen || s.currentSessionPath.isEmpty())
        return {};
    return QFileInfo(s.currentSessionPath).absolutePath();
}

bool ManagerUi::openSessionDialog()
{
    FileManagerSetup setup;
    setup.windowCaption = tr("Open session file");
    setup.actionCaption = ActionCaption::Open;
    setup.pattern = QStringLiteral("*.KR2");
    // The name box takes no typing, so the session is chosen from the list.
    setup.lockFileName = true;
    return runFileManager(m_window, setup).accepted;
}

bool ManagerUi::saveSessionAsDialog()
{
    FileManagerSetup setup;
    setup.windowCaption = tr("Save session file as ...");
    setup.actionCaption = ActionCaption::SaveAs;
    setup.pattern = QStringLiteral("*.KR2");
    // Save As keeps the name box editable and starts it with the open session's name, blank for
    // the scratch session.
    setup.fileText = currentNameUnlessScratch(m_window.workspace().document);
    return runFileManager(m_window, setup).accepted;
}

void ManagerUi::deleteSessionDialog()
{
    Workspace& ws = m_window.workspace();
    FileManagerSetup setup;
    setup.windowCaption = tr("Delete associated file");
    setup.actionCaption = ActionCaption::DeleteFile;
    setup.pattern = kAssociatedFiles;
    setup.lockFileName = true;
    setup.fileText = currentNameUnlessScratch(ws.document);
    // The name shown is the open session's: show the folder it is in.
    setup.startFolder = startFolderForOpenSession();
    // The result is not used; the model reports deleting the open file through openFileDeleted
    // instead.
    runFileManager(m_window, setup);
    if (ws.manager.openFileDeleted) {
        // The flag is reset so a later dialog does not close the session again.
        ws.manager.openFileDeleted = false;
        // Cleared before closeSession, so the deleted session is closed as unmodified.
        ws.session.sessionModified = false;
        m_window.closeSession();
    }
}

void ManagerUi::renameSessionDialog()
{
    FileManagerSetup setup;
    setup.windowCaption = tr("Rename associated file");
    setup.actionCaption = ActionCaption::RenameFile;
    setup.pattern = kAssociatedFiles;
    setup.showRename = true;
    setup.startFolder = startFolderForOpenSession();
    runFileManager(m_window, setup);
    m_window.refreshCommands(); // the title shows the session's name again
}

void ManagerUi::openSessionManager()
{
    Workspace& ws = m_window.workspace();
    // Runs before the unsaved-changes check, so that check sees the session's state after the
    // editors are closed.
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    // Any answer other than Yes leaves without showing the dialog.
    if (ws.session.sessionOpen && ws.session.sessionModified
        && ws.seams.prompt.ask(ManagerMessages::unsavedBeforeManager()) != PromptAnswer::Yes)
        return;

    // Making an include file needs no device, so the realtime run and the port are left as they
    // are.
    const bool include = ws.manager.includeFileMode;
    DeviceLink& link = ws.deviceLink;
    bool weOpenedPort = false;
    if (!include) {
        // A run's frames must never mix into an album's data.
        ws.realtime.endForUpload();
        const bool portWasOpen = link.portOpen();
        // True only when the port was closed and openAt succeeded, so a port the user already had
        // open stays open. If openAt fails, the dialog is still shown.
        weOpenedPort = link.openAt(DeviceBaud::Upload19200) && !portWasOpen;
    }

    FileManagerSetup setup;
    setup.windowCaption = include ? tr("Make an Include File from Session Data") : tr("UpLoad Session Data to Corvane Unit");
    setup.actionCaption = ActionCaption::OpenNewAlbum;
    setup.pattern = QStringLiteral("*.KA2");
    setup.widthTwips = kSessionManagerWidthTwips;
    setup.lockFileName = true;
    runFileManager(m_window, setup);

    if (weOpenedPort) {
        // Closing the dialog ended every wait, so the port closes at once.
        ws.link.abortWaits = true;
        link.CloseDevicePort();
        ws.link.abortWaits = false;
    }
    m_window.refreshCommands();
}

void ManagerUi::openIncludeFileManager()
{
    Workspace& ws = m_window.workspace();
    const bool before = ws.manager.includeFileMode;
    // The previous value is restored after the dialog, so the flag holds only for this one call.
    ws.manager.includeFileMode = true;
    openSessionManager();
    ws.manager.includeFileMode = before;
}

void ManagerUi::convertSxFile()
{
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    FileManagerSetup setup;
    setup.windowCaption = tr("Convert SX file to binary");
    setup.actionCaption = ActionCaption::ConvertToBinary;
    setup.pattern = QStringLiteral("*.sx");
    setup.widthTwips = 5000;
    setup.lockFileName = true;
    runFileManager(m_window, setup);
    m_window.refreshCommands();
}

void ManagerUi::uploadCode()
{
    Workspace& ws = m_window.workspace();
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    // A run's frames must never mix into the code's data.
    ws.realtime.endForUpload();
    const bool portWasOpen = ws.deviceLink.portOpen();
    // Unlike the session manager, a failed open shows no dialog at all.
    if (!ws.deviceLink.openAt(DeviceBaud::Upload19200))
        return; // the user was told which port and why
    FileManagerSetup setup;
    setup.windowCaption = tr("UpLoad Data to Corvane Unit");
    setup.actionCaption = ActionCaption::UpLoadCode;
    setup.pattern = QStringLiteral("*.kts");
    setup.widthTwips = 4850;
    setup.lockFileName = true;
    setup.showSendData = true;
    setup.startFolder = ws.folder.path;
    runFileManager(m_window, setup);
    // openAt succeeded here, so the port is closed only when this command opened it.
    if (!portWasOpen) {
        // Closing the dialog ended every wait, so the port closes at once.
        ws.link.abortWaits = true;
        ws.deviceLink.CloseDevicePort();
        ws.link.abortWaits = false;
    }
    m_window.refreshCommands();
}

void ManagerUi::convertOldSessions()
{
    Workspace& ws = m_window.workspace();
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    const QString list = conversionListFile(ws.folder.path);
    // The dialog builds a new list in this file; removing the old one first means a list from an
    // earlier run is never converted.
    removeFileIfPresent(list);

    FileManagerSetup setup;
    setup.windowCaption = tr("Convert 'Kro' sessions to 'Kr2' format");
    setup.actionCaption = ActionCaption::ConvertToKR2;
    setup.pattern = QStringLiteral("*.kro");
    setup.lockFileName = true;
    setup.showUpdateMessage = true;
    // conversionListBuilt is read from the model before the dialog is destroyed.
    if (!runFileManager(m_window, setup).conversionListBuilt)
        return; // cancelled: nothing is converted

    // The main window's progress panel, shared with the runs of segments.
    QFrame* panel = m_window.progressPanel();
    panel->setWindowTitle(tr("File Conversion in Progress"));
    m_window.progressText()->setText(tr("Converting file..."));
    m_window.progressFileLabel()->clear();
    panel->show();
    // Called for each file: the range is reset to total every time, so index 3 of total 10 fills
    // the bar to 3/10.
    ConvertOldSessions(list, ws.seams.prompt, [this, panel](int index, int total, const QString& path) {
        m_window.progressBar()->setRange(0, total);
        m_window.progressBar()->setValue(index);
        m_window.progressFileLabel()->setText(QDir::toNativeSeparators(path));
        // repaint draws the panel at once instead of waiting for the event loop, which the
        // conversion keeps busy until it returns.
        panel->repaint();
    });
    panel->hide();
    // The title is cleared because the panel is shared with the runs of segments.
    panel->setWindowTitle(QString());
    m_window.refreshCommands();
}

// The same frame as the main window's progress panel; no separate panel exists for conversions.
QFrame* ManagerUi::conversionPanel() const
{
    return m_window.progressPanel();
}

ManagerUi* installManagerUi(MainWindow& window)
{
    return new ManagerUi(window);
}

} // namespace corvane::ui
