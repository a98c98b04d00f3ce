/*
 * Drives the timeline panel inside a full MainWindow, as a user does. SetUp writes first-run
 * settings, starts the workspace and installs the edit history, editor and timeline UIs; the
 * timeline install takes the editor, so the editor must come first. Helpers open a ten-segment
 * session, find points on the graph through its TimelineGeometry, and send mouse, key and wheel
 * events. The tests check that clicks, drags, zoom and edits pass between graph, grid, editor and
 * findings list. They also check the live flicker warning shown while realtime is on.
 */
#include "app/lifecycle.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/edithistoryui.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/editorcontroller.h"
#include "ui/editor/gridpanel.h"
#include "ui/timeline/timelineui.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class TimelineUiTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    // Attached to the device link only by the tests that switch realtime on.
    FakeDevicePort livePort;
    std::unique_ptr<ui::MainWindow> window;
    // These three point into UI installed on window in SetUp and stay null until then.
    ui::EditorController* editor = nullptr;
    ui::TimelineUi* timeline = nullptr;
    ui::EditHistoryUi* history = nullptr;
    // Built from tw, which is declared above and so constructed first. Moving this member above tw
    // would call tw.path before tw exists.
    QString path = tw.path(QStringLiteral("session.KR2"));

    void SetUp() override
    {
        // The settings file is in place before startUp runs.
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<ui::MainWindow>(*tw);
        history = ui::installEditHistoryUi(*window);
        editor = ui::installEditorUi(*window);
        timeline = ui::installTimelineUi(*window, *editor);
        window->show();
    }

    // Ten 20-second segments; 6 and 7 a biofeedback pair (markers on the graph).
    void openSession()
    {
        // Replacing indices 5 and 6 with the pair leaves eight regular segments: 8 × 200 = 1600
        // tenths.
        std::vector<SegmentRecord> records = regularSegments(10);
        records[5] = specialSegment(SegmentKind::Biofeedback1, 6);
        records[6] = specialSegment(SegmentKind::Biofeedback2, 7);
        writeSession(path, records);
        window->openSessionFile(path);
        // Lets queued updates reach the graph and grid before a test reads them.
        QCoreApplication::processEvents();
    }

    ui::TimelineView* graph() { return timeline->panel()->view(); }
    ui::GridPanel* grid() { return editor->gridPanel(); }
    // A point on the graph inside segment n's span, at 8 Hz.
    QPoint pointOn(int n)
    {
        // The point's x is the midpoint of segment n. If segment 2 spans 200 to 400 tenths, x is
        // the position of 300. 8 Hz lies below the flicker band.
        const ui::TimelineGeometry g = graph()->timelineGeometry();
        const Timeline& t = graph()->timeline();
        return QPointF(g.xAt((t.startOf(n) + t.finishOf(n)) / 2.0), g.yAt(8)).toPoint();
    }
    void dragOnGraph(int from, int to)
    {
        // A press, one move and a release at the target are all the graph needs to see a drag from
        // segment from to segment to.
        QTest::mousePress(graph(), Qt::LeftButton, Qt::NoModifier, pointOn(from));
        QTest::mouseMove(graph(), pointOn(to));
        QTest::mouseRelease(graph(), Qt::LeftButton, Qt::NoModifier, pointOn(to));
    }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(grid()->grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid()->cellRect(row, column).center());
    }
    // LFO #1 start of the segment in grid row `row` typed on the value slider.
    void typeChannel1Start(int row, const char* value)
    {
        // Column 1 is the LFO #1 start. Clicking the cell opens the value slider, each character
        // is sent as a key, and Return commits the value.
        clickCell(row, 1);
        for (const char* c = value; *c; ++c)
            QTest::keyClick(editor->valueSlider(), *c);
        QTest::keyClick(editor->valueSlider(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void wheel(QPoint at, int delta)
    {
        // The angle delta is vertical, with 120 per wheel notch, so a delta of 120 × 6 is six
        // notches. sendEvent delivers it at once.
        QWheelEvent event(at, graph()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(graph(), &event);
    }
};

TEST_F(TimelineUiTest, ShownWithASessionAndHiddenByTheViewMenu)
{
    // The panel stays hidden until a session is open.
    EXPECT_FALSE(timeline->panel()->isVisible()); // no session yet
    openSession();
    ASSERT_TRUE(timeline->panel()->isVisible());
    EXPECT_EQ(graph()->timeline().segments.size(), 10u);
    // The biofeedback pair adds markers but no time.
    EXPECT_EQ(graph()->timeline().totalTenths, 8 * 200);

    QAction* view = window->findChild<QAction*>(QStringLiteral("mnuViewTimeline"));
    ASSERT_NE(view, nullptr);
    // The View Timeline toggle sits in the mnuSerial menu.
    EXPECT_TRUE(window->menu(QStringLiteral("mnuSerial"))->actions().contains(view));
    view->trigger();
    EXPECT_FALSE(timeline->panel()->isVisible());
    // Runs the hooks the app runs before writing settings, which copy the panel's visibility into
    // settings.
    for (const auto& hook : window->hooks().beforeSettingsWritten)
        hook();
    EXPECT_FALSE(tw->settings.timelinePanelShown);
    view->trigger();
    EXPECT_TRUE(timeline->panel()->isVisible());
    // Closing the session hides the panel even though the toggle last showed it.
    window->closeSession();
    EXPECT_FALSE(timeline->panel()->isVisible());
}

TEST_F(TimelineUiTest, ToolTipsNameTheSegmentAndExplainTheFlickerBand)
{
    openSession();
    const ui::TimelineGeometry g = graph()->timelineGeometry();
    // Sends a ToolTip help event at the point and reads the tip text, or an empty string if no tip
    // is shown.
    const auto tipAt = [this](QPointF at) {
        QHelpEvent help(QEvent::ToolTip, at.toPoint(), graph()->mapToGlobal(at.toPoint()));
        QCoreApplication::sendEvent(graph(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const double x = (g.xAt(graph()->timeline().startOf(2)) + g.xAt(graph()->timeline().finishOf(2))) / 2;
    EXPECT_EQ(tipAt({x, g.yAt(8)}), QStringLiteral("Segment 2: channel 1 8 Hz, channel 2 4 Hz"));
    // At 20 Hz the point is inside the 15 to 25 Hz band, so the warning line is added to the
    // segment text.
    EXPECT_EQ(tipAt({x, g.yAt(20)}),
              QStringLiteral("Segment 2: channel 1 8 Hz, channel 2 4 Hz\nFlashing light at about 3 Hz and above can "
                             "provoke seizures in photosensitive people; 15 to 25 Hz is the most provocative range."));
}

TEST_F(TimelineUiTest, ClickOnTheGraphPutsThatSegmentInTheEditor)
{
    openSession();
    // Segments are visited out of order, so each check depends on the click it follows.
    for (int n : {4, 9, 1}) {
        QTest::mouseClick(graph(), Qt::LeftButton, Qt::NoModifier, pointOn(n));
        EXPECT_EQ(tw->session.segmentInEditor, n);
        EXPECT_EQ(grid()->segmentSlider()->value(), n);
    }
    // The pair's marker stands where segment 8 starts; a click on it opens nothing
    // but moves the editor there.
    const ui::TimelineGeometry g = graph()->timelineGeometry();
    // One pixel right of the marker line at the start of segment 6.
    QTest::mouseClick(graph(), Qt::LeftButton, Qt::NoModifier,
                      QPointF(g.xAt(graph()->timeline().startOf(6)) + 1, g.yAt(8)).toPoint());
    EXPECT_EQ(grid()->segmentSlider()->value(), 6);
}

TEST_F(TimelineUiTest, DragOnTheGraphSelectsTheRangeInTheGrid)
{
    openSession();
    // The drag runs backwards, from 4 to 2, yet the selection is stored in ascending order.
    dragOnGraph(4, 2);
    EXPECT_EQ(tw->session.selectionStart, 2);
    EXPECT_EQ(tw->session.selectionFinish, 4);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblStrtSeg"))->text(), QStringLiteral("2"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblFinSeg"))->text(), QStringLiteral("4"));
    EXPECT_EQ(graph()->highlight().selectionStart, 2);
    EXPECT_EQ(graph()->highlight().selectionFinish, 4);

    // Ending on the marker of a biofeedback pair takes in the whole pair.
    const ui::TimelineGeometry g = graph()->timelineGeometry();
    // The marker of the pair in segments 6 and 7 stands at the start of 6.
    const QPoint marker = QPointF(g.xAt(graph()->timeline().startOf(6)), g.yAt(8)).toPoint();
    QTest::mousePress(graph(), Qt::LeftButton, Qt::NoModifier, pointOn(3));
    QTest::mouseMove(graph(), marker);
    QTest::mouseRelease(graph(), Qt::LeftButton, Qt::NoModifier, marker);
    EXPECT_EQ(tw->session.selectionStart, 3);
    // The finish stretches to 7, the second record of the pair.
    EXPECT_EQ(tw->session.selectionFinish, 7);
}

TEST_F(TimelineUiTest, GridSelectionAndEditorSegmentHighlightOnTheGraph)
{
    openSession();
    // Grabbed before any selection so pixels can be compared afterwards.
    const QImage before = graph()->grab().toImage();
    // Drag over grid rows 2 to 4, as the user selects on the grid.
    const QPoint from = grid()->cellRect(2, 2).center();
    const QPoint to = grid()->cellRect(4, 2).center();
    QWidget* cells = grid()->grid()->viewport();
    QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(cells, to);
    QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(tw->session.selectionStart, 2);
    ASSERT_EQ(tw->session.selectionFinish, 4);
    // The graph's highlight updates later than the grid, so the test polls for up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph()->highlight().selectionFinish == 4; }, 2000));
    EXPECT_EQ(graph()->highlight().selectionStart, 2);
    EXPECT_EQ(graph()->highlight().editorSegment, tw->session.segmentInEditor);

    // The selected span is tinted; a segment outside it is drawn as before.
    const QImage after = graph()->grab().toImage();
    const ui::TimelineGeometry g = graph()->timelineGeometry();
    // 50 tenths into the segment and at 40 Hz, well above the 8 Hz and 4 Hz lines of these regular
    // segments.
    const QPoint inside = QPointF(g.xAt(graph()->timeline().startOf(3) + 50), g.yAt(40)).toPoint();
    const QPoint outside = QPointF(g.xAt(graph()->timeline().startOf(9) + 50), g.yAt(40)).toPoint();
    // The grab is at device pixel ratio, so widget points are scaled to index image pixels.
    const qreal dpr = after.devicePixelRatio();
    EXPECT_NE(after.pixel(inside * dpr), before.pixel(inside * dpr));
    EXPECT_EQ(after.pixel(outside * dpr), before.pixel(outside * dpr));
}

TEST_F(TimelineUiTest, WheelZoomsAndTheGraphFollowsTheGrid)
{
    openSession();
    const TimeWindow whole = graph()->window();
    const QPoint at = pointOn(2);
    // The session time under the cursor before zooming.
    const double anchor = graph()->timelineGeometry().timeAt(at.x());
    wheel(at, 120 * 6);
    const TimeWindow zoomed = graph()->window();
    EXPECT_LT(zoomed.span, whole.span * 0.3);
    // The zoom keeps the time under the cursor fixed, to within 1% of the new span.
    EXPECT_NEAR(graph()->timelineGeometry().timeAt(at.x()), anchor, zoomed.span / 100);

    // The grid moves to the last segment: the graph goes with it.
    editor->moveToSegment(10);
    // Waits until the window's end reaches segment 10's finish, to within one tenth.
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph()->window().finish() >= graph()->timeline().finishOf(10) - 1; }, 2000));
    wheel(at, -120 * 20);
    // Twenty notches out can zoom no further than the whole session, so the window equals it
    // exactly.
    EXPECT_EQ(graph()->window(), whole);
}

TEST_F(TimelineUiTest, EveryEditRedrawsAndChecksAgain)
{
    openSession();
    EXPECT_EQ(timeline->panel()->findingsList()->count(), 0);
    // Grid rows are numbered by segment, so row 3 is file record index 2.
    typeChannel1Start(3, "20");
    ASSERT_EQ(readSession(path).at(2).Ch1FreqStart, 20.0f);
    EXPECT_EQ(graph()->timeline().segments[2].ch1Start, 20.0f);
    QListWidget* list = timeline->panel()->findingsList();
    // Findings read as segment number, rule name, then message, and are matched by prefix.
    const auto flicker = list->findItems(QStringLiteral("3 flicker-15-25: channel 1 flickers at 20 -> 8 Hz"),
                                         Qt::MatchStartsWith);
    ASSERT_EQ(flicker.size(), 1);
    // The same edit also raises an abrupt-jump finding on segment 3.
    EXPECT_EQ(list->findItems(QStringLiteral("3 abrupt-jump: "), Qt::MatchStartsWith).size(), 1);

    // A click on the finding brings its segment into the editor.
    editor->moveToSegment(9);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(flicker[0]).center());
    EXPECT_EQ(tw->session.segmentInEditor, 3);

    // Undo takes the change back, on the graph and in the checks.
    history->undoAction()->trigger();
    QCoreApplication::processEvents();
    // Undo rewrites the file as well as the view.
    ASSERT_EQ(readSession(path).at(2).Ch1FreqStart, 8.0f);
    EXPECT_EQ(graph()->timeline().segments[2].ch1Start, 8.0f);
    EXPECT_EQ(list->count(), 0);
}

TEST_F(TimelineUiTest, StructuralEditRedrawsTheWholeSession)
{
    openSession();
    // As the table edits do it: the file replaced as a whole, then reopened.
    SegmentRecord fast = regularSegment(2);
    fast.Ch1FreqStart = fast.Ch1FreqFinish = 24.0f;
    // Mirrors a table edit: the handle is closed before the file is rewritten and reopened after.
    tw->document.closeHandleForReplace();
    writeSession(path, {regularSegment(1), fast, regularSegment(3)});
    ASSERT_TRUE(tw->document.reopenAfterReplace());
    QCoreApplication::processEvents();
    ASSERT_EQ(graph()->timeline().segments.size(), 3u);
    // Three regular segments of 200 tenths make 600.
    EXPECT_EQ(graph()->timeline().totalTenths, 600);
    // 24 Hz lies in the 15 to 25 Hz band.
    EXPECT_EQ(timeline->panel()->findingsList()->findItems(QStringLiteral("2 flicker-15-25: "), Qt::MatchStartsWith).size(), 1);
}

TEST_F(TimelineUiTest, LiveFlickerWarningDoesNotHoldBackTheSend)
{
    openSession();
    QLabel* warning = window->findChild<QLabel*>(QStringLiteral("lblFlickerWarning"));
    ASSERT_NE(warning, nullptr);
    typeChannel1Start(2, "20"); // viewing off: nothing to warn about yet
    EXPECT_FALSE(warning->isVisible());

    tw->deviceLink.attachPort(livePort);
    ASSERT_TRUE(tw->realtime.switchOn());
    // Reset here so the later check counts only what this edit sends.
    tw->link.queueCount = 0;
    typeChannel1Start(2, "22");
    EXPECT_TRUE(warning->isVisible());
    // On failure, prints the warning's text.
    EXPECT_TRUE(warning->text().startsWith(QStringLiteral("Warning, segment 2: channel 1 flickers at 22 -> 8 Hz")))
        << warning->text().toStdString();
    EXPECT_GT(tw->link.queueCount, 0); // the segment went out all the same

    // With a 12 Hz start the warning goes away; with 16 Hz it returns.
    typeChannel1Start(2, "12");
    EXPECT_FALSE(warning->isVisible());
    typeChannel1Start(2, "16");
    EXPECT_TRUE(warning->isVisible());
    tw->realtime.switchOff();
    // Switching realtime off hides the warning.
    EXPECT_FALSE(warning->isVisible());
}

// Saves pictures of the window with the timeline when CORVANE_SCREENSHOT names
// a PNG file (run under xvfb-run to look at the real look).
TEST_F(TimelineUiTest, Screenshot)
{
    const QString target = qEnvironmentVariable("CORVANE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set CORVANE_SCREENSHOT to a PNG path";
    std::vector<SegmentRecord> records;
    for (int i = 1; i <= 24; ++i) {
        SegmentRecord r = regularSegment(i);
        // Channel 1 falls 0.55 Hz per segment from 14, with a floor of 1 Hz. Segment 1 goes from
        // 13.45 to 12.9; segment 24 would reach 0.8 and is held at 1.0. Channel 2 runs at half of
        // channel 1.
        r.Ch1FreqStart = static_cast<float>(std::max(1.0, 14 - i * 0.55));
        r.Ch1FreqFinish = static_cast<float>(std::max(1.0, 14 - (i + 1) * 0.55));
        r.Ch2FreqStart = r.Ch1FreqStart / 2;
        r.Ch2FreqFinish = r.Ch1FreqFinish / 2;
        // Brightness cycles from 15 down to 8; pitch rises 10 Hz per segment.
        r.Ch1BriteStart = static_cast<std::uint8_t>(15 - (i % 8));
        r.PitchStart = static_cast<std::int16_t>(150 + i * 10);
        r.PitchFinish = static_cast<std::int16_t>(160 + i * 10);
        // Minutes are i % 3 and seconds are 10 + i with two digits, so segment 1 reads " 1:11.0".
        r.setSegTimeText(QStringLiteral(" %1:%2.0").arg(i % 3).arg(10 + i, 2, 10, QLatin1Char('0')));
        records.push_back(r);
    }
    // Segment 4 jumps from 10 to 30 Hz, so the flicker band has something to show.
    records[3].Ch1FreqStart = 10;
    records[3].Ch1FreqFinish = 30;
    records[8] = specialSegment(SegmentKind::Supplemental, 9);
    records[14] = specialSegment(SegmentKind::Biofeedback1, 15);
    records[15] = specialSegment(SegmentKind::Biofeedback2, 16);
    writeSession(path, records);
    window->openSessionFile(path);
    QCoreApplication::processEvents();
    dragOnGraph(10, 13);
    QTest::mouseClick(graph(), Qt::LeftButton, Qt::NoModifier, pointOn(4));
    // Brings the editor's segment into the graph's window before the grab.
    timeline->followEditor();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(target));
    wheel(pointOn(4), 120 * 4);
    QCoreApplication::processEvents();
    // The zoomed graph is saved beside the target, with "-zoomed" added to its name.
    ASSERT_TRUE(graph()->grab().save(QString(target).replace(QStringLiteral(".png"), QStringLiteral("-zoomed.png"))));

    // The live warning as the editor shows it.
    tw->deviceLink.attachPort(livePort);
    ASSERT_TRUE(tw->realtime.switchOn());
    typeChannel1Start(2, "18");
    ASSERT_TRUE(window->grab().save(QString(target).replace(QStringLiteral(".png"), QStringLiteral("-warning.png"))));
}

} // namespace
