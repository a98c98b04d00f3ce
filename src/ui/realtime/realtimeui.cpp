/*
 * Builds the real-time run controls of the main window and ties them to the workspace's
 * RealtimeViewing: three run buttons and Cancel in fraRunButtons, matching Serial Port menu
 * entries, and toolbar label 11 as the viewing switch. Buttons and menu entries both go to
 * RunSegments or CancelRun, which start or stop runs on RealtimeViewing; its signals then drive
 * the progress panel, the playing-segment mark in the grid and the enabling of controls. The
 * link's RunStep duty advances the run on each pacing tick. Menu entries mirror the buttons'
 * visibility and enabled state, so enableRunCommands follows every change to either.
 */
#include "ui/realtime/realtimeui.h"

#include "session/sessionfile.h"
#include "session/sessiontime.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/realtime/sensorui.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

constexpr int kRealtimeToolbar = 11;
const char* const kRealtimeMenu = "mnuViewRealTime";

} // namespace

RealtimeUi::RealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors)
    : QObject(&window), m_window(window), m_editor(editor), m_viewing(window.workspace().realtime)
{
    m_runBar = new QFrame(&window);
    m_runBar->setObjectName(QStringLiteral("fraRunButtons"));
    auto* row = new QHBoxLayout(m_runBar);
    row->setContentsMargins(0, 0, 0, 0);
    const char* captions[3] = {"Run Segment", "Run Session", "Run Segments"};
    // w is captured by value, so each button starts its own kind of run: 0 the single segment, 1
    // the whole session, 2 the selection.
    for (int w = 0; w < 3; ++w) {
        m_runButtons[w] = new QPushButton(tr(captions[w]), m_runBar);
        m_runButtons[w]->setObjectName(QStringLiteral("cmdRT_%1").arg(w));
        // Buttons start hidden; showRunButtons reveals them once viewing is on.
        m_runButtons[w]->hide();
        row->addWidget(m_runButtons[w]);
        connect(m_runButtons[w], &QPushButton::clicked, this, [this, w] { RunSegments(w); });
    }
    m_cancel = new QPushButton(tr("Cancel"), m_runBar);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->hide();
    row->addWidget(m_cancel);
    row->addStretch(1);
    connect(m_cancel, &QPushButton::clicked, this, &RealtimeUi::CancelRun);
    window.dialogArea()->addWidget(m_runBar);

    connect(window.action(QString::fromLatin1(kRealtimeMenu)), &QAction::triggered, this,
            &RealtimeUi::ToggleRealtimeViewing);
    window.action(QString::fromLatin1(kRealtimeMenu))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    buildRunMenu();
    window.implement(QString::fromLatin1(kRealtimeMenu));
    // Any mouse button on the toolbar label toggles viewing, like the menu entry and Ctrl+R.
    window.implementToolbar(kRealtimeToolbar, [this](Qt::MouseButton) { ToggleRealtimeViewing(); });

    connect(&m_viewing, &RealtimeViewing::viewingChanged, this, &RealtimeUi::showViewingState);
    connect(&m_viewing, &RealtimeViewing::runPassStarted, this, &RealtimeUi::runPassStarted);
    connect(&m_viewing, &RealtimeViewing::runProgress, this, &RealtimeUi::runProgress);
    connect(&m_viewing, &RealtimeViewing::runningText, this, &RealtimeUi::runningText);
    connect(&m_viewing, &RealtimeViewing::runPassEnded, this, &RealtimeUi::runPassEnded);
    connect(&m_viewing, &RealtimeViewing::runFinished, this, &RealtimeUi::runFinished);
    if (sensors) {
        // The encoded editor segment is copied into twelve device bytes for the buffer panel: a
        // shorter encoding leaves the rest zero, and bytes past twelve are dropped.
        connect(&editor, &EditorController::editorSegmentEncoded, sensors, [sensors](const QByteArray& bytes) {
            std::array<std::uint8_t, 12> device{};
            std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::min<qsizetype>(bytes.size(), 12),
                        device.begin());
            sensors->showDeviceBytes(device);
        });
        connect(sensors, &SensorUi::bufferCodesWanted, this, [this] {
            // Encode again for the panel only; nothing is sent.
            m_editor.encodeEditorSegment();
        });
    }

    // Settings are read on every tick, so changes to noRepeat or repeatDelay reach a run already
    // playing.
    window.workspace().link.setDuty(PacingDuty::RunStep, [this] {
        const Settings& s = m_window.workspace().settings;
        m_viewing.runTick(RunOptions{s.noRepeat, s.repeatDelay});
    });
    // Showing or closing a session changes which run buttons apply, since Run Session and Run
    // Segments need the table.
    connect(&window, &MainWindow::sessionShown, this, &RealtimeUi::showRunButtons);
    connect(&window, &MainWindow::sessionClosed, this, &RealtimeUi::showRunButtons);
}

void RealtimeUi::buildRunMenu()
{
    QMenu* serial = m_window.menu(QStringLiteral("mnuSerial"));
    QAction* viewing = m_window.action(QString::fromLatin1(kRealtimeMenu));
    const QList<QAction*> entries = serial->actions();
    const qsizetype at = entries.indexOf(viewing);
    // New entries go straight after the viewing entry; if it is last or absent, before is null and
    // insertAction appends at the menu's end.
    QAction* before = at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr;
    struct Entry {
        const char* name;
        const char* text;
        QKeySequence shortcut;
    };
    const Entry runs[3] = {
        {"mnuRunSegment", "Run Se&gment", QKeySequence(Qt::Key_F5)},
        {"mnuRunSession", "Run Sessio&n", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {"mnuRunSegments", "Run Selected Segmen&ts", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
    };
    for (int w = 0; w < 3; ++w) {
        auto* action = new QAction(tr(runs[w].text), serial);
        action->setObjectName(QString::fromLatin1(runs[w].name));
        action->setShortcut(runs[w].shortcut);
        serial->insertAction(before, action);
        connect(action, &QAction::triggered, this, [this, w] { RunSegments(w); });
        m_runActions[w] = action;
        // The tooltip pairs caption and shortcut in platform text, for example "Run Segment (F5)".
        m_runButtons[w]->setToolTip(tr("%1 (%2)").arg(m_runButtons[w]->text(),
                                                       runs[w].shortcut.toString(QKeySequence::NativeText)));
    }
    m_cancelAction = new QAction(tr("&Cancel Run"), serial);
    m_cancelAction->setObjectName(QStringLiteral("mnuCancelRun"));
    m_cancelAction->setShortcut(QKeySequence(Qt::Key_Escape));
    serial->insertAction(before, m_cancelAction);
    connect(m_cancelAction, &QAction::triggered, this, &RealtimeUi::CancelRun);
    m_cancel->setToolTip(tr("Cancel the run (Esc)"));
    // A separator goes above the first run entry, and one below Cancel Run only when another entry
    // follows.
    serial->insertSeparator(m_runActions[0]);
    if (before)
        serial->insertSeparator(before);
    enableRunCommands();
}

void RealtimeUi::enableRunCommands()
{
    // The menu offers what the buttons offer: runs while viewing is on and no
    // run plays, cancel while one does.
    const bool running = m_window.workspace().session.segmentRunActive;
    for (int w = 0; w < 3; ++w)
        m_runActions[w]->setEnabled(m_runButtons[w]->isVisibleTo(m_runBar) && m_runButtons[w]->isEnabled() && !running);
    m_cancelAction->setEnabled(running);
}

void RealtimeUi::setToolbarLook(bool on)
{
    QLabel* label = m_window.toolbarLabel(kRealtimeToolbar);
    QFont font = label->font();
    font.setBold(on);
    label->setFont(font);
    if (on) {
        label->setText(QStringLiteral("Port Open"));
        label->setToolTip(QStringLiteral("Click to stop real time viewing"));
        label->setStyleSheet(QStringLiteral("QLabel { background-color: #00ff00; color: black; }"));
    } else {
        label->setText(QStringLiteral("View Realtime"));
        label->setToolTip(QStringLiteral("Click for realtime viewing of editor data"));
        label->setStyleSheet(QString());
    }
}

void RealtimeUi::showRunButtons()
{
    const bool on = realtimeOn();
    const bool tableShown = m_window.workspace().session.tableShown;
    // Run Segment needs only viewing; the other two also need the session table, and Cancel shows
    // whenever viewing is on.
    m_runButtons[0]->setVisible(on);
    m_runButtons[1]->setVisible(on && tableShown);
    m_runButtons[2]->setVisible(on && tableShown);
    m_cancel->setVisible(on);
    enableRunCommands();
    // The window grows so newly shown buttons fit.
    if (on)
        m_window.growToFitPanels();
}

void RealtimeUi::ToggleRealtimeViewing()
{
    if (m_viewing.isOn()) {
        // Edit boxes are closed before viewing stops.
        m_editor.CloseEditBoxes();
        m_viewing.switchOff();
    } else if (m_viewing.switchOn()) {
        // The start row becomes the row being edited and the unit shows it.
        emit m_editor.bufferPanel()->startClicked();
    }
    // Runs whether or not switchOn succeeded, so the commands always reflect the current state.
    m_window.refreshCommands();
}

void RealtimeUi::showViewingState(bool on)
{
    setToolbarLook(on);
    m_window.action(QString::fromLatin1(kRealtimeMenu))
        ->setText(on ? QStringLiteral("Disable Realtime Viewing") : QStringLiteral("View Real Time Updates"));
    showRunButtons();
    m_window.refreshCommands();
}

void RealtimeUi::RunSegments(int w)
{
    Workspace& ws = m_window.workspace();
    // Editors are committed and the segment encoded first, so the run plays the values on screen.
    m_editor.commitAndCloseEditors();
    const SegmentRecord& work = m_editor.encodeEditorSegment();
    if (w == 0) {
        // With no session shown the segment is the editor's buffer, number 0.
        m_runStartSeconds = 0;
        // Durations are held in tenths of a second: 75 tenths gives 7.5 seconds.
        m_runSeconds = recordTenths(work) / 10.0;
        m_viewing.startSingle(work, ws.session.tableShown ? ws.session.segmentInEditor : 0);
    } else {
        // Run Session covers segments 1 to segmentCount; Run Segments covers the selection.
        const int first = w == 1 ? 1 : ws.session.selectionStart;
        const int last = w == 1 ? ws.session.segmentCount : ws.session.selectionFinish;
        const std::vector<SegmentRecord> records = ws.document.readAllSegments();
        m_runStartSeconds = 0;
        m_runSeconds = 0;
        // Segments before first add to the start offset, first to last to the run length; with
        // first 3, last 4 and durations of 10, 20, 30 and 40 tenths this gives 3.0 s of offset and
        // 7.0 s of run. The loop also stops at the end of the records.
        for (int n = 1; n <= static_cast<int>(records.size()) && n <= last; ++n)
            (n < first ? m_runStartSeconds : m_runSeconds) += recordTenths(records[n - 1]) / 10.0;
        m_viewing.startRange(records, first, last);
    }
    enableRunCommands();
}

void RealtimeUi::showRunTime()
{
    const std::optional<RunPosition> at = run().position();
    // The segment on the unit is marked in the grid; none in the repeat pause.
    m_editor.showPlayingSegment(at ? at->segment : 0);
    // With no position the grid mark is cleared and the time text left as it was.
    if (!at)
        return;
    // sessionSeconds counts from the session's start, so the offset is subtracted; clamping keeps
    // elapsed within 0 to m_runSeconds, so remaining never goes negative.
    const double elapsed = std::clamp(at->sessionSeconds - m_runStartSeconds, 0.0, m_runSeconds);
    // formatTotalTime takes whole tenths, so seconds are rounded to the nearest tenth.
    const auto tenths = [](double seconds) { return std::llround(seconds * 10.0); };
    m_window.progressFileLabel()->setText(tr("Run: %1 elapsed, %2 remaining of %3")
                                              .arg(formatTotalTime(tenths(elapsed)),
                                                   formatTotalTime(tenths(m_runSeconds - elapsed)),
                                                   formatTotalTime(tenths(m_runSeconds))));
}

void RealtimeUi::CancelRun()
{
    m_editor.CloseEditBoxes();
    m_viewing.cancelRun();
    enableRunCommands();
}

void RealtimeUi::runPassStarted()
{
    // The progress panel is reset for every pass, as one run can play several passes.
    m_window.progressPanel()->setWindowTitle(QString());
    m_window.progressBar()->setRange(0, 100);
    m_window.progressBar()->setValue(0);
    m_window.progressText()->clear();
    m_window.progressFileLabel()->clear();
    m_window.progressPanel()->show();
    // The buttons stay disabled until runFinished; enableRunCommands then disables the matching
    // menu entries.
    for (QPushButton* button : m_runButtons)
        button->setEnabled(false);
    enableRunCommands();
    m_window.growToFitPanels();
}

void RealtimeUi::runProgress(int percent)
{
    // Out-of-range percentages are clamped to the bar's 0 to 100.
    m_window.progressBar()->setValue(std::clamp(percent, 0, 100));
    showRunTime();
}

void RealtimeUi::runningText(const QString& text)
{
    m_window.progressText()->setText(text);
}

void RealtimeUi::runPassEnded()
{
    m_window.progressPanel()->hide();
    // The playing mark is cleared between passes, since no segment plays then.
    m_editor.showPlayingSegment(0);
}

void RealtimeUi::runFinished(bool cancelled)
{
    m_editor.showPlayingSegment(0);
    for (QPushButton* button : m_runButtons)
        button->setEnabled(true);
    enableRunCommands();
    // Only a run that ends normally hides the editor's value slider and clears its entry box; a
    // cancelled run leaves them.
    if (!cancelled) {
        m_editor.valueSlider()->hide();
        m_editor.entryBox()->clear();
    }
}

RealtimeUi* installRealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors)
{
    return new RealtimeUi(window, editor, sensors);
}

} // namespace corvane::ui
