/*
 * Builds the editor's main window: a title, a row of clickable labels used as a toolbar, panels
 * for a new session and for progress, the session area and the menus. It keeps each command's
 * enabled state in step with the session. Actions start disabled; implement and implementToolbar
 * give a command its rule, addEnablingCondition and addToolbarCondition add more, and
 * refreshCommands checks them all on every document change and after each toolbar click. File
 * commands call SessionDocument and optional hooks, then afterSessionChange refreshes and emits
 * sessionShown or sessionClosed. The window position is saved in twips and converted using the
 * screen's logical DPI.
 */
#include "ui/app/mainwindow.h"

#include "app/lifecycle.h"
#include "corvaneversion.h"
#include "ui/app/recentsessions.h"
#include "ui/app/windowstatus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

// At 96 DPI these give 595 pixels of width and 230 pixels of starting height.
constexpr int kWindowWidthTwips = 8925;
constexpr int kStartHeightTwips = 3450;

// Caption and tooltip of one toolbar label; the array order is the index implementToolbar uses, so
// 2 is Save File and 9 is New File.
struct ToolbarEntry {
    const char* caption;
    const char* toolTip;
};

// lblFakeToolBar 0..11
constexpr ToolbarEntry kToolbar[MainWindow::kToolbarCount] = {
    {"Close File", "Close current session file"},
    {"Open File", "Open existing session file"},
    {"Save File", "Save current session file"},
    {"Insert Segment", "Insert a segment into session file"},
    {"Delete Segment", "Delete segment from session file"},
    {"Update Code", "Update Corvane code"},
    {"Session Mangr.", "Send session data to Corvane"},
    {"Sound Files", "Open sound table editor"},
    {"Edit Aux Segment", ""},
    {"New File", "Create a new session file"},
    {"Convert Ses Files", "Convert old session files to new format"},
    {"View Realtime", "Click for realtime viewing of editor data"},
};

// Falls back to 96 when there is no primary screen, so the twip conversions still give a result.
double logicalDpi()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInch();
    return 96.0;
}

} // namespace

void MainWindow::growToFitPanels()
{
    // A maximized, minimized or full-screen window keeps its size.
    if (isMaximized() || isMinimized() || isFullScreen())
        return;
    // Both layouts are activated first so that minimumSizeHint counts panels that were just shown.
    if (QLayout* central = centralWidget() ? centralWidget()->layout() : nullptr)
        central->activate();
    layout()->activate();
    int needed = minimumSizeHint().height();
    // Never grows past the screen's free height minus the frame: with 1040 px free and a 30 px
    // frame, a need of 1200 px is capped at 1010.
    if (const QScreen* shown = screen()) {
        const int frame = frameGeometry().height() - height();
        needed = std::min(needed, shown->availableGeometry().height() - frame);
    }
    // Only grows; a window already taller than needed stays as it is.
    if (height() < needed)
        resize(width(), needed);
}

// Uses 1440 twips per inch: 1440 twips at 120 DPI give 120 pixels.
int twipsToPixels(double twips)
{
    return qRound(twips * logicalDpi() / 1440.0);
}

// The inverse of twipsToPixels; since both round, a round trip can be off by a twip or a pixel.
int pixelsToTwips(double pixels)
{
    return qRound(pixels * 1440.0 / logicalDpi());
}

MainWindow::MainWindow(Workspace& workspace, QWidget* parent)
    : QMainWindow(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("frmSegEdit"));
    setWindowTitle(QStringLiteral("Corvane Session Editor"));

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    m_titleLabel = new QLabel(central);
    m_titleLabel->setObjectName(QStringLiteral("lblSeshnTitle"));
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    outer->addWidget(m_titleLabel);

    // buildToolbar parents the frame to the window, so it is found here by object name to place it
    // in the layout.
    buildToolbar();
    outer->addWidget(findChild<QFrame*>(QStringLiteral("fraStatus")));

    // Must exist before the two panel builders, which add their panels to it.
    m_dialogArea = new QVBoxLayout;
    outer->addLayout(m_dialogArea);
    buildNewSessionPanel();
    buildProgressPanel();

    m_sessionPanel = new QWidget(central);
    m_sessionPanel->setObjectName(QStringLiteral("sessionPanel"));
    m_sessionArea = new QVBoxLayout(m_sessionPanel);
    m_sessionArea->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the session panel all spare height.
    outer->addWidget(m_sessionPanel, 1);
    m_sideArea = new QVBoxLayout;
    outer->addLayout(m_sideArea);
    outer->addStretch(0);
    setCentralWidget(central);

    buildMenus();
    implementFileCommands();
    // refreshCommands tests m_status for null because implement already ran it while the menus and
    // file commands were built above.
    m_status = new WindowStatus(*this);
    m_recent = new RecentSessions(*this);

    // The window opens at its classic width (or wider when the grid needs it)
    // and can be resized either way; the grid takes what it is given.
    resize(std::max(twipsToPixels(kWindowWidthTwips), minimumSizeHint().width()), twipsToPixels(kStartHeightTwips));

    // Each session change re-checks every command rule, the title and whether the session panel is
    // shown.
    connect(&m_workspace.document, &SessionDocument::sessionChanged, this, &MainWindow::refreshCommands);
    refreshCommands();
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::addAction(QMenu* menu, const QString& objectName, const QString& text,
                               const QKeySequence& shortcut)
{
    // Each action starts disabled and is stored by object name; it stays disabled until implement
    // is called with that name. A later action with the same name replaces the stored entry.
    QAction* action = menu->addAction(text);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setEnabled(false);
    m_actions[objectName] = action;
    return action;
}

void MainWindow::buildMenus()
{
    auto addMenu = [this](const QString& name, const QString& title) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(name);
        m_menus[name] = menu;
        return menu;
    };

    QMenu* file = addMenu(QStringLiteral("mnuFile"), tr("&File"));
    addAction(file, QStringLiteral("mnuNewFile"), tr("&New Session..."), QKeySequence::New);
    addAction(file, QStringLiteral("mnuOpenFile"), tr("&Open Session..."), QKeySequence::Open);
    addAction(file, QStringLiteral("mnuSaveFile"), tr("&Save Session"), QKeySequence::Save);
    addAction(file, QStringLiteral("mnuSaveAs"), tr("Save Session &As..."), QKeySequence::SaveAs);
    addAction(file, QStringLiteral("mnuCloseFile"), tr("&Close Session"), QKeySequence::Close);
    file->addSeparator();
    addAction(file, QStringLiteral("mnuDelSeshn"), tr("&Delete File..."));
    addAction(file, QStringLiteral("mnuRename"), tr("&Rename File..."));
    file->addSeparator();
    addAction(file, QStringLiteral("mnuLoadSeshns"), tr("Load &Factory Sessions"));
    addAction(file, QStringLiteral("mnuConvFormat"), tr("Con&vert Old Session Files..."));
    addAction(file, QStringLiteral("mnuOpenSensorRec"), tr("Open Sensor &Recording..."));
    QAction* convertSx = addAction(file, QStringLiteral("mnuConvrtSX"), tr("Convert SX file to binary format"));
    convertSx->setVisible(false); // hidden tools mode only
    file->addSeparator();
    addAction(file, QStringLiteral("mnuPrintSetup"), tr("Printer Se&tup..."));
    addAction(file, QStringLiteral("mnuPrintPreview"), tr("Print Previe&w..."));
    addAction(file, QStringLiteral("mnuPrintSeshn"), tr("&Print..."), QKeySequence::Print);
    addAction(file, QStringLiteral("mnuExportPdf"), tr("&Export as PDF..."));
    addAction(file, QStringLiteral("mnuExportCsv"), tr("Export as CS&V..."));
    file->addSeparator();
    // Ctrl+Q where the platform has no quit key of its own.
    const QKeySequence quit = QKeySequence::keyBindings(QKeySequence::Quit).isEmpty()
                                  ? QKeySequence(Qt::CTRL | Qt::Key_Q)
                                  : QKeySequence(QKeySequence::Quit);
    addAction(file, QStringLiteral("mnuExit"), tr("E&xit"), quit);

    QMenu* edit = addMenu(QStringLiteral("mnuEdit"), tr("&Edit"));
    addAction(edit, QStringLiteral("mnuSlctAll"), tr("Select &All"));
    addAction(edit, QStringLiteral("mnuSlctBndry"), tr("Select &Boundary..."));
    edit->addSeparator();
    addAction(edit, QStringLiteral("mnuCut"), tr("Cu&t"));
    addAction(edit, QStringLiteral("mnuCopy"), tr("&Copy"));
    addAction(edit, QStringLiteral("mnuPaste"), tr("&Paste"));
    edit->addSeparator();
    addAction(edit, QStringLiteral("mnuInsertRow"), tr("&Insert Segment"));
    addAction(edit, QStringLiteral("mnuDeleteRow"), tr("&Delete Segment"));
    edit->addSeparator();
    addAction(edit, QStringLiteral("mnuSegRepeatDelay"), tr("Segment &Repeat Delay..."));

    QMenu* segments = addMenu(QStringLiteral("mnuSegments"), tr("&Segments"));
    addAction(segments, QStringLiteral("mnuEditBFseg"), tr("Edit &Biofeedback Segment..."));
    addAction(segments, QStringLiteral("mnuSendSupCmnds"), tr("Edit &Supplemental Commands..."));
    segments->addSeparator();
    addAction(segments, QStringLiteral("mnuRndmSegs"), tr("&Randomize Selected Segments"));
    addAction(segments, QStringLiteral("mnuEditRndmPrefs"), tr("Random &Preferences..."));

    QMenu* serial = addMenu(QStringLiteral("mnuSerial"), tr("Serial &Port"));
    addAction(serial, QStringLiteral("mnuSetCommPort"), tr("Set Comm Port"));
    addAction(serial, QStringLiteral("mnuChangeTimerInt"), tr("Change data transfer rate"));
    serial->addSeparator();
    addAction(serial, QStringLiteral("mnuViewRealTime"), tr("View Real Time Updates"));
    addAction(serial, QStringLiteral("mnuViewADC"), tr("View ADC Data"))->setCheckable(true);
    addAction(serial, QStringLiteral("mnuViewCode"), tr("View Buffer Codes"))->setCheckable(true);
    serial->addSeparator();
    addAction(serial, QStringLiteral("mnuRecordSensors"), tr("&Record Sensor Readings..."));
    addAction(serial, QStringLiteral("mnuStopRecording"), tr("S&top Recording"));

    QMenu* tools = addMenu(QStringLiteral("mnuTools"), tr("&Utilities"));
    addAction(tools, QStringLiteral("mnuSeshnUtes"), tr("Session Manager"));
    addAction(tools, QStringLiteral("mnuUpLoadData"), tr("UpLoad Code to Corvane"));
    addAction(tools, QStringLiteral("mnuSndTable"), tr("Edit Sound Tables"));
    QAction* incFile = addAction(tools, QStringLiteral("mnuSeshnIncFile"), tr("Make Session Include File"));
    incFile->setVisible(false); // hidden tools mode only

    QMenu* help = addMenu(QStringLiteral("mnuHelp"), tr("&Help"));
    QAction* about = addAction(help, QStringLiteral("mnuAbout"), tr("&About..."));
    // About is wired and implemented here without a rule, so it is enabled unless a condition is
    // added for it.
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, tr("About Corvane Session Editor"),
                           tr("<b>Corvane Session Editor</b> %1<br><br>"
                              "Writes sessions for the Corvane light-and-sound unit, shows every change "
                              "live on the unit and uploads albums, sound tables and unit code.<br><br>"
                              "Program folder: %2")
                               .arg(QString::fromLatin1(kProgramVersion), m_workspace.folder.path));
    });
    implement(QStringLiteral("mnuAbout"));
}

void MainWindow::buildToolbar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("fraStatus"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    for (int i = 0; i < kToolbarCount; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kToolbar[i].caption), bar);
        label->setObjectName(QStringLiteral("lblFakeToolBar_%1").arg(i));
        // eventFilter reads this property to know which command a click belongs to.
        label->setProperty("index", i);
        label->setToolTip(QString::fromLatin1(kToolbar[i].toolTip));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Raised);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Button);
        label->setForegroundRole(QPalette::ButtonText);
        label->setMinimumHeight(34);
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
        // The window filters each label's mouse events so that the label acts as a button.
        label->installEventFilter(this);
        // refreshCommands enables the label once a command is attached and its rules hold.
        label->setEnabled(false);
        m_toolbar[i] = label;
        grid->addWidget(label, 0, i);
    }
}

void MainWindow::buildNewSessionPanel()
{
    m_newSessionPanel = new QFrame(this);
    m_newSessionPanel->setObjectName(QStringLiteral("fraOpenNew"));
    m_newSessionPanel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(m_newSessionPanel);
    auto* caption = new QLabel(tr("Number of segments in the new session:"), m_newSessionPanel);
    m_numNewSegs = new QLineEdit(m_newSessionPanel);
    m_numNewSegs->setObjectName(QStringLiteral("txtNumNewSegs"));
    m_numNewSegs->setMaximumWidth(twipsToPixels(900));
    caption->setBuddy(m_numNewSegs);
    auto* create = new QPushButton(tr("Create"), m_newSessionPanel);
    create->setObjectName(QStringLiteral("cmdNewSegs"));
    auto* cancel = new QPushButton(tr("Cancel"), m_newSessionPanel);
    cancel->setObjectName(QStringLiteral("cmdCancelNew"));
    row->addWidget(caption);
    row->addWidget(m_numNewSegs);
    row->addWidget(create);
    row->addWidget(cancel);
    row->addStretch(1);
    m_dialogArea->addWidget(m_newSessionPanel);
    m_newSessionPanel->hide();

    // Create and Enter in the field both run createNewSession; Cancel only hides the panel and
    // leaves the session as it was.
    connect(create, &QPushButton::clicked, this, [this] { createNewSession(); });
    connect(m_numNewSegs, &QLineEdit::returnPressed, this, [this] { createNewSession(); });
    connect(cancel, &QPushButton::clicked, m_newSessionPanel, &QWidget::hide);
}

void MainWindow::buildProgressPanel()
{
    m_progressPanel = new QFrame(this);
    m_progressPanel->setObjectName(QStringLiteral("fraProgBar1"));
    m_progressPanel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(m_progressPanel);
    // The panel's caption is its window title, set by whoever shows it.
    auto* caption = new QLabel(m_progressPanel);
    caption->setObjectName(QStringLiteral("fraProgBar1Caption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->hide();
    // An empty title hides the caption label, and any other title shows it.
    connect(m_progressPanel, &QWidget::windowTitleChanged, caption, [caption](const QString& title) {
        caption->setText(title);
        caption->setVisible(!title.isEmpty());
    });
    column->addWidget(caption);
    m_progressText = new QLabel(m_progressPanel);
    m_progressText->setObjectName(QStringLiteral("Label3a"));
    m_progressFile = new QLabel(m_progressPanel);
    m_progressFile->setObjectName(QStringLiteral("lblFile2Conv1"));
    m_progressBar = new QProgressBar(m_progressPanel);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1a"));
    m_progressBar->setRange(0, 100);
    column->addWidget(m_progressText);
    column->addWidget(m_progressFile);
    column->addWidget(m_progressBar);
    m_dialogArea->addWidget(m_progressPanel);
    m_progressPanel->hide();
}

// An empty rule leaves the command always enabled as far as this rule goes; calling again for the
// same name replaces the rule.
void MainWindow::implement(const QString& objectName, std::function<bool()> enabledWhen)
{
    m_implemented.insert(objectName);
    m_enabledWhen[objectName] = std::move(enabledWhen);
    refreshCommands();
}

// Null for names that were never added; menu works the same way.
QAction* MainWindow::action(const QString& objectName) const
{
    const auto it = m_actions.find(objectName);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* MainWindow::menu(const QString& objectName) const
{
    const auto it = m_menus.find(objectName);
    return it == m_menus.end() ? nullptr : it->second;
}

// Expects an index from 0 to kToolbarCount - 1. A new call replaces the slot's command and rule.
void MainWindow::implementToolbar(int index, std::function<void(Qt::MouseButton)> command,
                                  std::function<bool()> enabledWhen)
{
    m_toolbarCommands[index] = std::move(command);
    m_toolbarEnabledWhen[index] = std::move(enabledWhen);
    refreshCommands();
}

// The flag is kept apart from the label's own state, and runToolbar checks the flag before running
// a command.
void MainWindow::setToolbarEnabled(int index, bool enabled)
{
    m_toolbarEnabled[index] = enabled;
    m_toolbar[index]->setEnabled(enabled);
}

bool MainWindow::isToolbarEnabled(int index) const
{
    return m_toolbarEnabled[index];
}

// Conditions pile up and can't be removed; each must hold, together with the implement rule, for
// the action to be enabled.
void MainWindow::addEnablingCondition(const QString& objectName, std::function<bool()> condition)
{
    m_extraConditions[objectName].push_back(std::move(condition));
    refreshCommands();
}

void MainWindow::addToolbarCondition(int index, std::function<bool()> condition)
{
    m_toolbarExtraConditions[index].push_back(std::move(condition));
    refreshCommands();
}

namespace {

// An empty list holds, so a command with no extra conditions depends only on its own rule.
bool allHold(const std::vector<std::function<bool()>>& conditions)
{
    for (const auto& condition : conditions) {
        if (!condition())
            return false;
    }
    return true;
}

} // namespace

void MainWindow::refreshCommands()
{
    for (auto& [name, action] : m_actions) {
        // An action never implemented stays disabled, whatever conditions were added for it.
        if (!m_implemented.contains(name)) {
            action->setEnabled(false);
            continue;
        }
        const auto& rule = m_enabledWhen[name];
        const auto extra = m_extraConditions.find(name);
        action->setEnabled((!rule || rule()) && (extra == m_extraConditions.end() || allHold(extra->second)));
    }
    for (int i = 0; i < kToolbarCount; ++i) {
        // A toolbar slot counts as implemented as soon as a command is attached; there is no
        // separate set as there is for menus.
        const bool implemented = static_cast<bool>(m_toolbarCommands[i]);
        const auto& rule = m_toolbarEnabledWhen[i];
        setToolbarEnabled(i, implemented && (!rule || rule()) && allHold(m_toolbarExtraConditions[i]));
    }
    const SessionState& s = m_workspace.session;
    // A session shown from a copy says so beside its name.
    const QString name = s.readOnly ? tr("%1 (read-only)").arg(s.currentSessionName) : s.currentSessionName;
    // With no table shown and no file open, the title is blank.
    m_titleLabel->setText(s.tableShown || s.sessionOpen ? name : QString());
    m_sessionPanel->setVisible(s.tableShown);
    if (m_status)
        m_status->refresh();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    // Only labels that carry an index and sit in the toolbar frame are handled; every other event
    // goes to the base class.
    if (label && label->property("index").isValid() && label->parent() == findChild<QFrame*>(QStringLiteral("fraStatus"))) {
        const int index = label->property("index").toInt();
        if (event->type() == QEvent::MouseButtonPress) {
            // Looks pressed while a mouse button is down on it.
            label->setBackgroundRole(QPalette::Window);
            label->setFrameShadow(QFrame::Sunken);
            // Consumed so the label itself never sees the press.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            label->setBackgroundRole(QPalette::Button);
            label->setFrameShadow(QFrame::Raised);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The command runs only if the release is still inside the label, so dragging off
            // cancels the click as on a push button.
            if (label->rect().contains(mouse->position().toPoint()))
                runToolbar(index, mouse->button());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::runToolbar(int index, Qt::MouseButton button)
{
    // A click on a disabled or empty slot does nothing.
    if (!m_toolbarEnabled[index] || !m_toolbarCommands[index])
        return;
    if (m_hooks.commitAndCloseEditors)
        m_hooks.commitAndCloseEditors();
    // The commit hook runs before the signal and the command, as it does for the menu file
    // commands.
    emit toolbarClicked(index, button);
    m_toolbarCommands[index](button);
    // Refreshed afterwards so labels and menus show the command's outcome.
    refreshCommands();
}

void MainWindow::implementFileCommands()
{
    const SessionState& s = m_workspace.session;
    // The lambdas hold a reference to the workspace's session state and read its current values at
    // each refresh, so the workspace must outlive the window.
    auto noSession = [&s] { return !s.tableShown; };
    auto withSession = [&s] { return s.tableShown; };
    auto withOpenFile = [&s] { return s.tableShown || s.sessionOpen; };

    connect(action(QStringLiteral("mnuNewFile")), &QAction::triggered, this, &MainWindow::newSession);
    implement(QStringLiteral("mnuNewFile"), noSession);
    connect(action(QStringLiteral("mnuOpenFile")), &QAction::triggered, this, &MainWindow::openSession);
    // Open also needs the dialog hook; a hook set later takes effect at the next refresh.
    implement(QStringLiteral("mnuOpenFile"), [this, noSession] { return noSession() && bool(m_hooks.openSessionDialog); });
    connect(action(QStringLiteral("mnuSaveFile")), &QAction::triggered, this, &MainWindow::saveSession);
    implement(QStringLiteral("mnuSaveFile"), withSession);
    connect(action(QStringLiteral("mnuSaveAs")), &QAction::triggered, this, [this] { saveSessionAs(); });
    implement(QStringLiteral("mnuSaveAs"), [this, withSession] { return withSession() && bool(m_hooks.saveSessionAsDialog); });
    connect(action(QStringLiteral("mnuCloseFile")), &QAction::triggered, this, [this] { closeSession(); });
    implement(QStringLiteral("mnuCloseFile"), withOpenFile);
    // Delete and Rename run whether or not a session is open; afterSessionChange then reads the
    // state again.
    connect(action(QStringLiteral("mnuDelSeshn")), &QAction::triggered, this, [this] {
        if (m_hooks.commitAndCloseEditors)
            m_hooks.commitAndCloseEditors();
        if (m_hooks.deleteSessionDialog)
            m_hooks.deleteSessionDialog();
        afterSessionChange();
    });
    implement(QStringLiteral("mnuDelSeshn"), [this] { return bool(m_hooks.deleteSessionDialog); });
    connect(action(QStringLiteral("mnuRename")), &QAction::triggered, this, [this] {
        if (m_hooks.commitAndCloseEditors)
            m_hooks.commitAndCloseEditors();
        if (m_hooks.renameSessionDialog)
            m_hooks.renameSessionDialog();
        afterSessionChange();
    });
    implement(QStringLiteral("mnuRename"), [this] { return bool(m_hooks.renameSessionDialog); });
    connect(action(QStringLiteral("mnuLoadSeshns")), &QAction::triggered, this, &MainWindow::launchFactorySessions);
    implement(QStringLiteral("mnuLoadSeshns"), noSession);
    connect(action(QStringLiteral("mnuExit")), &QAction::triggered, this, &MainWindow::exitProgram);
    implement(QStringLiteral("mnuExit"));

    // Toolbar slots 0, 1, 2 and 9 share the rules of Close, Open, Save and New.
    implementToolbar(0, [this](Qt::MouseButton) { closeSession(); }, withOpenFile);
    implementToolbar(1, [this](Qt::MouseButton) { openSession(); },
                     [this, noSession] { return noSession() && bool(m_hooks.openSessionDialog); });
    implementToolbar(2, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            saveSessionAs();
        else
            saveSession();
    }, withSession);
    implementToolbar(9, [this](Qt::MouseButton) { newSession(); }, noSession);
}

// Emits even when nothing changed, e.g. after a cancelled dialog; EditHistoryUi listens, starting
// over on sessionClosed and only for a new path on sessionShown.
void MainWindow::afterSessionChange()
{
    refreshCommands();
    if (m_workspace.session.tableShown) {
        if (m_hooks.showSessionTable)
            m_hooks.showSessionTable();
        emit sessionShown();
    } else {
        emit sessionClosed();
    }
}

// Only shows the panel with 2 preselected; the session is made when the user confirms through
// createNewSession.
void MainWindow::newSession()
{
    if (m_hooks.commitAndCloseEditors)
        m_hooks.commitAndCloseEditors();
    m_numNewSegs->setText(QStringLiteral("2"));
    m_newSessionPanel->show();
    m_numNewSegs->setFocus();
    m_numNewSegs->selectAll();
}

bool MainWindow::createNewSession()
{
    // The text is passed on unparsed and the document decides whether it is a valid count; on
    // failure the panel stays open for another try.
    const bool created = m_workspace.document.createNewSession(m_numNewSegs->text());
    if (created)
        m_newSessionPanel->hide();
    afterSessionChange();
    return created;
}

void MainWindow::openSession()
{
    if (m_hooks.commitAndCloseEditors)
        m_hooks.commitAndCloseEditors();
    // A missing hook or a cancelled dialog returns without refreshing or emitting anything.
    if (!m_hooks.openSessionDialog || !m_hooks.openSessionDialog())
        return;
    afterSessionChange();
}

// Opens without a dialog; takeHandedFile closes any shown session before calling this.
void MainWindow::openSessionFile(const QString& path)
{
    m_workspace.document.openChosenFile(path);
    afterSessionChange();
}

void MainWindow::saveSession()
{
    if (m_hooks.commitAndCloseEditors)
        m_hooks.commitAndCloseEditors();
    const auto outcome = m_workspace.document.saveSession();
    // saveSessionAs does its own refresh, hence the early return.
    if (outcome == SessionDocument::SaveOutcome::NeedsSaveAs) {
        saveSessionAs();
        return;
    }
    // Every outcome other than Failed and NeedsSaveAs is reported as saved.
    if (outcome == SessionDocument::SaveOutcome::Failed)
        m_workspace.seams.prompt.tell(tr("File write ERROR!"),
                                      tr("The session could not be saved to\n%1").arg(m_workspace.session.currentSessionPath),
                                      PromptIcon::Exclamation);
    else
        m_status->note(tr("Saved %1").arg(m_workspace.session.currentSessionName));
    afterSessionChange();
}

bool MainWindow::saveSessionAs()
{
    if (m_hooks.commitAndCloseEditors)
        m_hooks.commitAndCloseEditors();
    // Without the dialog hook nothing is refreshed and false is returned.
    if (!m_hooks.saveSessionAsDialog)
        return false;
    const bool saved = m_hooks.saveSessionAsDialog();
    if (saved)
        m_status->note(tr("Saved %1").arg(m_workspace.session.currentSessionName));
    afterSessionChange();
    return saved;
}

bool MainWindow::closeSession()
{
    if (m_hooks.commitAndCloseEditors)
        m_hooks.commitAndCloseEditors();
    // The callback returns false when no Save As hook is set, so any save the document asks for
    // through it fails then.
    const bool closed = m_workspace.document.closeSession([this] {
        return m_hooks.saveSessionAsDialog && m_hooks.saveSessionAsDialog();
    });
    afterSessionChange();
    return closed;
}

void MainWindow::launchFactorySessions()
{
    // Only a failed start is reported; the session is unchanged, so nothing is refreshed.
    const LaunchResult result = corvane::launchFactorySessions(m_workspace.folder, m_factoryBase);
    if (!result.started)
        m_workspace.seams.prompt.tell(tr("Factory Sessions"), result.error, PromptIcon::Exclamation);
}

void MainWindow::exitProgram()
{
    // The port is closed first (its queue drains), then every pending wait gives up.
    if (m_hooks.closeSerialPort)
        m_hooks.closeSerialPort();
    m_workspace.link.abortWaits = true;
    // close() goes through closeEvent below, and a false result means the event was ignored.
    if (!close())
        m_workspace.link.abortWaits = false; // the user stayed: waits work again
}

// Only the position is restored; the size comes from the constructor.
void MainWindow::applyWindowSettings()
{
    const Settings& s = m_workspace.settings;
    move(twipsToPixels(s.windowLeft), twipsToPixels(s.windowTop));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_hooks.commitAndCloseEditors)
        m_hooks.commitAndCloseEditors();
    const bool closed = m_workspace.document.closeForExit([this] {
        return m_hooks.saveSessionAsDialog && m_hooks.saveSessionAsDialog();
    });
    // A refused close keeps the window open and refreshes the commands, since the question may
    // have saved the session.
    if (!closed) {
        event->ignore();
        refreshCommands();
        return;
    }
    // The port is closed before the settings are collected and shutDown runs.
    if (m_hooks.closeSerialPort)
        m_hooks.closeSerialPort();
    Settings& s = m_workspace.settings;
    // Stored in twips so it means the same place at another DPI: x = 595 px at 96 DPI is stored as
    // 8925.
    s.windowTop = pixelsToTwips(pos().y());
    s.windowLeft = pixelsToTwips(pos().x());
    // Each hook adds its own values to the settings before shutDown gets the whole workspace.
    for (const auto& before : m_hooks.beforeSettingsWritten)
        before();
    shutDown(m_workspace);
    event->accept();
}

} // namespace corvane::ui
