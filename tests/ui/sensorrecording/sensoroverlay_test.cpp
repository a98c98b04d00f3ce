/*
 * Checks that a sensor recording opened from the File menu is drawn over the timeline graph at the
 * session times it carries. It also checks how skipped lines and recordings without readings are
 * reported. The fixture installs the editor, the timeline and the overlay, and opens a session of
 * ten regular segments at a fixed window size. The overlay's file dialog is replaced by a lambda
 * that returns the chosen member. openFromFileMenu sets chosen and clicks the menu bar and then
 * the menu item, and traceAt samples one pixel column of a grabbed image for the trace colour.
 */
#include "app/lifecycle.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/editorcontroller.h"
#include "ui/timeline/sensoroverlayui.h"
#include "ui/timeline/timelinepanel.h"
#include "ui/timeline/timelineui.h"
#include "ui/timeline/timelineview.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The window with the timeline graph on a session of ten 20-second segments.
class SensorOverlayTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<ui::MainWindow> window;
    ui::TimelineUi* timeline = nullptr;
    ui::SensorOverlayUi* overlay = nullptr;
    QString chosen;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<ui::MainWindow>(*tw);
        ui::EditorController* editor = ui::installEditorUi(*window);
        timeline = ui::installTimelineUi(*window, *editor);
        overlay = ui::installSensorOverlayUi(*window);
        ASSERT_TRUE(overlay);
        // chosen is set before each menu click, so no real file dialog opens.
        overlay->chooseFile = [this] { return chosen; };
        // A fixed size makes the pixel positions depend only on layout.
        window->resize(1000, 800);
        window->show();
        writeSession(tw.path(QStringLiteral("session.KR2")), regularSegments(10));
        window->openSessionFile(tw.path(QStringLiteral("session.KR2")));
        QCoreApplication::processEvents();
    }

    void openFromFileMenu(const QString& path)
    {
        chosen = path;
        QMenuBar* bar = window->menuBar();
        QMenu* file = window->menu(QStringLiteral("mnuFile"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(file->isVisible());
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(window->action(QStringLiteral("mnuOpenSensorRec"))).center());
        QCoreApplication::processEvents();
    }

    QString write(const QString& name, const QByteArray& rows)
    {
        const QString path = tw.path(name);
        // Each file is the recording header line followed by the given rows.
        writeFileBytes(path, QByteArray(kSensorRecordingHeader) + "\n" + rows);
        return path;
    }

    ui::TimelineView* graph() { return timeline->panel()->view(); }

    // Whether the EDR 1 trace colour appears in the top lane at a session time.
    bool traceAt(const QImage& image, double seconds)
    {
        const ui::TimelineGeometry geometry = graph()->timelineGeometry();
        // xAt takes tenths of a second, so 70 s becomes 700.
        const int x = static_cast<int>(geometry.xAt(seconds * 10.0));
        // Only the first 18 pixel rows of the plot, the top lane, are scanned.
        for (int y = static_cast<int>(geometry.plot().top()); y < geometry.plot().top() + 18; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 110 && c.green() < 170 && c.green() > 60)
                return true;
        }
        return false;
    }
};

TEST_F(SensorOverlayTest, ARecordingFromTheFileMenuLiesOverTheGraphAtItsSessionTime)
{
    // A run from segment 3 (40 s into the session) to 1:40, readings every half second.
    QByteArray rows;
    // Rows 0 to 120 span 0 to 60 s of recording time and 40 to 100 s of session time. The segment
    // is 3 + i / 40: 3 below row 40, 4 up to 79, 5 up to 119 and 6 at row 120. The values cycle
    // from 2000 in steps of 30.
    for (int i = 0; i <= 120; ++i)
        rows += QStringLiteral("%1,%2,%3,EDR 1,,%4\n")
                    .arg(i * 0.5, 0, 'f', 3)
                    .arg(40 + i * 0.5, 0, 'f', 3)
                    .arg(3 + i / 40)
                    .arg(2000 + (i % 20) * 30)
                    .toUtf8();
    openFromFileMenu(write(QStringLiteral("run.csv"), rows));
    EXPECT_TRUE(tw.prompt.messages.empty());
    ASSERT_EQ(overlay->recording().readingCount(), 121);

    const QImage shot = graph()->grab().toImage();
    shot.save(tw.path(QStringLiteral("timeline-with-sensors.png")));
    if (qEnvironmentVariableIsSet("CORVANE_SCREENSHOT_DIR"))
        shot.save(qEnvironmentVariable("CORVANE_SCREENSHOT_DIR") + QStringLiteral("/timeline-with-sensors.png"));
    // 70 s lies inside the 40 to 100 s span; 20 s falls before it and 150 s after.
    EXPECT_TRUE(traceAt(shot, 70));
    EXPECT_FALSE(traceAt(shot, 20)); // before the run nothing was recorded
    EXPECT_FALSE(traceAt(shot, 150));
}

TEST_F(SensorOverlayTest, SkippedLinesAreNamedAndARecordingWithoutReadingsChangesNothing)
{
    openFromFileMenu(write(QStringLiteral("some.csv"), "1,,,EDR 1,,5\n2,,,EDR 7,,5\n3,,,EDR 1,,6\n"));
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().text,
              QStringLiteral("some.csv: 1 lines were skipped; the other readings are shown.\n\nline 3: unknown channel \"EDR 7\""));
    EXPECT_EQ(overlay->recording().readingCount(), 2);

    openFromFileMenu(write(QStringLiteral("empty.csv"), "1,,,port lost,,\n"));
    ASSERT_EQ(tw.prompt.messages.size(), 2u);
    // A file holding only a port-lost row has no readings, so the earlier recording of 2 readings
    // stays shown.
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("empty.csv holds no sensor readings."));
    EXPECT_EQ(overlay->recording().readingCount(), 2); // the shown recording stays
}

} // namespace
