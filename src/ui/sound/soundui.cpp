/*
 * SoundUi keeps the program's sound file state for the whole run. It registers the sound file
 * actions with the session manager against that state and the workspace's device link. The menu
 * entry and toolbar element 7 open a modal WaveGenDialog, which calls back into three file manager
 * modes through WaveGenHooks. Each mode clears the state's outcome, runs the file manager, and
 * reports the flag the manager left in the state.
 */
#include "ui/sound/soundui.h"

#include "ui/app/mainwindow.h"
#include "ui/manager/managerui.h"
#include "ui/sound/wavegendialog.h"

#include <QAction>

namespace corvane::ui {

namespace {

constexpr int kSoundFilesToolbar = 7;
// Width of the send dialog, in twips, passed to the file manager.
constexpr int kSendDialogWidthTwips = 5050;
const QString kSoundPattern = QStringLiteral("*.snd");

} // namespace

SoundUi::SoundUi(MainWindow& window, std::function<bool()> hiddenToolsMode)
    : QObject(&window), m_window(window), m_link(window.workspace().deviceLink),
      m_hiddenToolsMode(std::move(hiddenToolsMode))
{
    registerSoundActions(window.workspace().manager, m_sound, m_link);
    connect(window.action(QStringLiteral("mnuSndTable")), &QAction::triggered, this, &SoundUi::openWaveGenerator);
    window.implement(QStringLiteral("mnuSndTable"));
    window.implementToolbar(kSoundFilesToolbar, [this](Qt::MouseButton) { openWaveGenerator(); });
    // The commands are refreshed so the newly implemented menu entry gets its enabled state.
    window.refreshCommands();
}

std::unique_ptr<WaveGenDialog> SoundUi::makeWaveGenerator()
{
    WaveGenHooks hooks;
    hooks.openSoundFile = [this] { return openSoundFileDialog(); };
    hooks.saveSoundFileAs = [this] { return saveSoundFileAsDialog(); };
    hooks.sendSoundTables = [this] { sendSoundTablesDialog(); };
    Workspace& ws = m_window.workspace();
    // The mode is read again at every open. An empty function counts as off.
    const bool hidden = m_hiddenToolsMode && m_hiddenToolsMode();
    // When m_player is null the dialog makes and owns a player on the default output.
    return std::make_unique<WaveGenDialog>(m_sound, ws.folder.path, ws.seams.prompt, hidden, std::move(hooks), m_player,
                                           &m_window);
}

void SoundUi::openWaveGenerator()
{
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    // This clears any earlier abort request before the dialog can start link work.
    m_window.workspace().link.abortWaits = false; // new work starts
    {
        // The inner scope destroys the dialog right after exec returns, which also stops its
        // playback, before the commands are refreshed.
        const std::unique_ptr<WaveGenDialog> dialog = makeWaveGenerator();
        dialog->exec();
    }
    m_window.refreshCommands();
}

bool SoundUi::openSoundFileDialog()
{
    FileManagerSetup setup;
    setup.windowCaption = tr("Open sound table file");
    setup.actionCaption = ActionCaption::OpenTable;
    setup.pattern = kSoundPattern;
    setup.startFolder = m_sound.folder;
    setup.fileText = m_sound.fileName;
    // The file name is passed in and locked.
    setup.lockFileName = true;
    m_sound.clearOutcome();
    runFileManager(m_window, setup);
    // The manager reports through m_sound: blockRead is set only when a table was read into the
    // block.
    return m_sound.blockRead;
}

bool SoundUi::saveSoundFileAsDialog()
{
    FileManagerSetup setup;
    setup.windowCaption = tr("Save sound file as ...");
    setup.actionCaption = ActionCaption::SaveTableAs;
    setup.pattern = kSoundPattern;
    setup.startFolder = m_sound.folder;
    m_sound.clearOutcome();
    runFileManager(m_window, setup);
    return m_sound.blockWritten;
}

void SoundUi::sendSoundTablesDialog()
{
    // The earlier port state is remembered so the port is closed afterwards only if this call
    // opened it.
    const bool wasOpen = m_link.portOpen();
    // A port that does not open has been reported by the link; there is then
    // nothing to send with.
    if (!m_link.openAt(DeviceBaud::Upload19200))
        return;
    FileManagerSetup setup;
    setup.windowCaption = tr("Send Sound files to Corvane");
    setup.actionCaption = ActionCaption::SendSoundData;
    setup.pattern = kSoundPattern;
    // Only the send mode sets a width and shows the sound file list.
    setup.widthTwips = kSendDialogWidthTwips;
    setup.showSoundList = true;
    setup.startFolder = m_sound.folder;
    m_sound.clearOutcome();
    runFileManager(m_window, setup);
    if (!wasOpen)
        m_link.CloseDevicePort();
    m_window.refreshCommands();
}

SoundUi* installSoundUi(MainWindow& window, std::function<bool()> hiddenToolsMode)
{
    return new SoundUi(window, std::move(hiddenToolsMode));
}

} // namespace corvane::ui
