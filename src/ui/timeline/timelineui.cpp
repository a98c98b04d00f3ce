/*
 * Wires the timeline panel into the main window: a checkable View Session Timeline action, a
 * flicker warning label in the session area, and links between the graph and the editor. The panel
 * is shown only while the action is checked and the session table is shown; while shown, a timer
 * calls followEditor, which passes the editor's segment, selection and visible rows to the graph
 * only when they changed since the last call. Document and window changes go through
 * scheduleRefresh, which merges a burst of them into one refreshNow. Graph clicks, graph ranges
 * and clicked findings move the editor.
 */
#include "ui/timeline/timelineui.h"

#include "session/selection.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/editorcontroller.h"
#include "ui/editor/gridpanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace {

// Often enough that the graph keeps up with a drag on the grid, rarely enough
// to cost nothing: it compares five numbers.
constexpr int kFollowIntervalMs = 60;

} // namespace

TimelineUi::TimelineUi(MainWindow& window, EditorController& editor)
    : QObject(&window), m_window(window), m_editor(editor)
{
    setObjectName(QStringLiteral("timelineUi"));
    Workspace& ws = window.workspace();

    m_panel = new TimelinePanel(&window);
    m_panel->hide();
    // The graph keeps its natural height; room the window gains goes to the
    // session grid, which shows more rows with it.
    m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    window.sidePanelArea()->addWidget(m_panel);

    m_warning = new QLabel(&window);
    m_warning->setObjectName(QStringLiteral("lblFlickerWarning"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("QLabel { background: #fff1c9; color: #8a2a00; border: 1px solid #d9822b; padding: 3px; }"));
    m_warning->setToolTip(flickerRiskExplanation());
    m_warning->hide();
    window.sessionArea()->addWidget(m_warning);

    m_view = new QAction(tr("View Session &Timeline"), &window);
    m_view->setObjectName(QStringLiteral("mnuViewTimeline"));
    m_view->setCheckable(true);
    m_view->setChecked(ws.settings.timelinePanelShown);
    if (QMenu* menu = window.menu(QStringLiteral("mnuSerial"))) {
        // Beside the other panels' view items.
        QAction* after = window.action(QStringLiteral("mnuViewCode"));
        const auto actions = menu->actions();
        const auto it = std::find(actions.begin(), actions.end(), after);
        // Inserting before the action that follows mnuViewCode places the item right after it; a
        // null before appends when mnuViewCode is last or absent.
        QAction* before = (it != actions.end() && std::next(it) != actions.end()) ? *std::next(it) : nullptr;
        menu->insertAction(before, m_view);
    }
    connect(m_view, &QAction::toggled, this, &TimelineUi::updateShown);

    connect(m_panel->view(), &TimelineView::segmentClicked, this, &TimelineUi::onGraphClicked);
    connect(m_panel->view(), &TimelineView::rangeSelected, this, &TimelineUi::onGraphRange);
    connect(m_panel, &TimelinePanel::findingActivated, this, &TimelineUi::onGraphClicked);

    // A changed session may change whether the table is shown, so visibility is checked before the
    // refresh is queued.
    connect(&ws.document, &SessionDocument::sessionChanged, this, [this] {
        updateShown();
        scheduleRefresh();
    });
    connect(&ws.document, &SessionDocument::segmentWritten, this, &TimelineUi::scheduleRefresh);
    connect(&window, &MainWindow::sessionEdited, this, &TimelineUi::scheduleRefresh);
    connect(&window, &MainWindow::sessionShown, this, [this] {
        updateShown();
        scheduleRefresh();
    });
    // Closing a session hides the warning and usually the panel too.
    connect(&window, &MainWindow::sessionClosed, this, [this] {
        m_warning->hide();
        updateShown();
    });

    connect(&editor, &EditorController::editorSegmentEncoded, this, &TimelineUi::onEditorSegmentEncoded);
    connect(&ws.realtime, &RealtimeViewing::viewingChanged, this, [this](bool on) {
        if (!on)
            m_warning->hide();
    });

    m_follow.setInterval(kFollowIntervalMs);
    connect(&m_follow, &QTimer::timeout, this, &TimelineUi::followEditor);

    // The action's state goes into the settings just before they are written.
    window.hooks().beforeSettingsWritten.push_back([this, &ws] { ws.settings.timelinePanelShown = m_view->isChecked(); });
    updateShown();
}

void TimelineUi::updateShown()
{
    const bool shown = m_view->isChecked() && m_window.workspace().session.tableShown;
    // Nothing happens when visibility does not change, so repeated calls cause no extra refresh.
    if (shown == m_panel->isVisible())
        return;
    m_panel->setVisible(shown);
    if (shown) {
        // A newly shown panel is refreshed at once, then followed by the timer.
        refreshNow();
        m_follow.start();
        m_window.growToFitPanels();
    } else {
        m_follow.stop();
    }
}

void TimelineUi::scheduleRefresh()
{
    // Skipped when a refresh is already queued or the panel is hidden; a hidden panel gets a full
    // refresh when updateShown shows it.
    if (m_refreshPending || !m_panel->isVisible())
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // refreshNow may already have run and cleared the flag, in which case the queued call does
        // nothing.
        if (m_refreshPending)
            refreshNow();
    });
}

void TimelineUi::refreshNow()
{
    m_refreshPending = false;
    Workspace& ws = m_window.workspace();
    if (!ws.session.tableShown)
        return;
    m_panel->showSession(ws.document.readAllSegments());
    // Clearing m_seen makes followEditor pass the highlight and scroll position again onto the new
    // timeline.
    m_seen = {};
    followEditor();
}

void TimelineUi::followEditor()
{
    const SessionState& s = m_window.workspace().session;
    if (!s.tableShown)
        return;
    const EditorSnapshot now{s.segmentInEditor, s.selectionStart, s.selectionFinish, m_editor.topSegment(), s.segmentCount};
    if (now == m_seen)
        return;
    const EditorSnapshot before = m_seen;
    m_seen = now;
    m_panel->view()->setHighlight({now.editor, now.start, now.finish});
    // The graph follows the grid's visible rows when the top or count changed: top 10 with 20 rows
    // and 25 segments gives segments 10 to 25.
    if (now.top != before.top || now.count != before.count) {
        const int rows = std::max(m_window.workspace().editor.visibleRows, 1);
        m_panel->view()->followSegments(now.top, std::min(now.top + rows - 1, now.count));
    }
    // A changed editor segment is followed last, so it wins when both changed.
    if (now.editor != before.editor)
        m_panel->view()->followSegments(now.editor, now.editor);
}

void TimelineUi::onGraphClicked(int segment)
{
    // Edit boxes are closed before the editor moves to the clicked segment.
    m_editor.CloseEditBoxes();
    m_editor.moveToSegment(segment);
    followEditor();
}

void TimelineUi::onGraphRange(int first, int last)
{
    Workspace& ws = m_window.workspace();
    m_editor.CloseEditBoxes();
    int start = first;
    int finish = last;
    // A selection never splits a biofeedback pair, wherever it is made.
    widenSelection(start, finish, ws.session.segmentCount, [&ws](int n) {
        SegmentRecord record;
        return ws.document.readSegment(n, record) ? record.kind() : SegmentKind::Regular;
    });
    ws.session.selectionStart = start;
    ws.session.selectionFinish = finish;
    m_editor.gridPanel()->setSelection(start, finish);
    // The grid rows are refilled so the new selection shows.
    m_editor.FillGridRows(ws.session.segmentInEditor);
    followEditor();
}

void TimelineUi::onEditorSegmentEncoded()
{
    Workspace& ws = m_window.workspace();
    // The flicker check runs only during realtime viewing; otherwise the warning is hidden.
    const auto finding = ws.realtime.isOn() ? SessionLint::flicker(ws.editor.work, ws.session.segmentInEditor)
                                            : std::nullopt;
    m_warning->setVisible(finding.has_value());
    if (finding)
        m_warning->setText(tr("Warning, segment %1: %2. It is sent all the same.")
                               .arg(finding->segment)
                               .arg(finding->message));
}

TimelineUi* installTimelineUi(MainWindow& window, EditorController& editor)
{
    return new TimelineUi(window, editor);
}

TimelineUi* findTimelineUi(MainWindow& window)
{
    // Found by the object name the constructor sets.
    return window.findChild<TimelineUi*>(QStringLiteral("timelineUi"));
}

} // namespace corvane::ui
