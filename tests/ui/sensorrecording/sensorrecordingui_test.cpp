/*
 * Tests recording sensor readings to a CSV file from the Serial Port menu, against the simulated
 * unit. SetUp installs the link UI with its timer stopped, the sensor panel and the recording UI,
 * and opens the port at the live baud. The save dialog is replaced by a lambda returning
 * recordingPath. unitSends moves the shared clock 100 ms before each packet, so the recording's
 * length follows the test. channelsRecorded reads the written file back and lists each row's
 * channel name, with "gap" for a port-lost row.
 */
#include "app/lifecycle.h"
#include "sim/simdeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/link/linkui.h"
#include "ui/realtime/sensorpanel.h"
#include "ui/realtime/sensorrecordingui.h"
#include "ui/realtime/sensorui.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::MainWindow;

namespace {

// The window with the sensor panel and recording installed, on the in-process
// simulated unit; the test moves the clock and makes the unit send.
class SensorRecordingUiTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<SimDevicePort> port;
    std::unique_ptr<MainWindow> window;
    ui::SensorUi* sensors = nullptr;
    ui::SensorRecordingUi* recording = nullptr;
    QString recordingPath;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<MainWindow>(*tw);
        port = std::make_unique<SimDevicePort>(tw.clock);
        tw->deviceLink.attachPort(*port);
        ui::installLinkUi(*window)->timer1().stop();
        sensors = ui::installSensorUi(*window);
        recording = ui::installSensorRecordingUi(*window);
        recordingPath = tw.path(QStringLiteral("person.csv"));
        // A test clears recordingPath to stand for a cancelled dialog.
        recording->chooseFile = [this] { return recordingPath; };
        window->show();
        // The window must be exposed before menu clicks can use real geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        tw->link.deviceBaud = DeviceBaud::Live4800;
        ASSERT_TRUE(tw->deviceLink.OpenDevicePort());
    }

    // Opens the Serial Port menu and clicks the item, as a user does.
    void clickMenuItem(const QString& item)
    {
        QMenuBar* bar = window->menuBar();
        QMenu* serial = window->menu(QStringLiteral("mnuSerial"));
        // The menu bar title is clicked first to open the menu, then the item at the centre of its
        // geometry.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(serial->menuAction()).center());
        ASSERT_TRUE(serial->isVisible());
        QAction* action = window->action(item);
        ASSERT_TRUE(action);
        QTest::mouseClick(serial, Qt::LeftButton, {}, serial->actionGeometry(action).center());
        QCoreApplication::processEvents();
    }

    // The unit sends n packets, one every 100 ms.
    void unitSends(int n)
    {
        for (int i = 0; i < n; ++i) {
            tw.clock.advance(0.1);
            port->sendSensorPacket();
        }
    }

    QLabel* status() { return window->findChild<QLabel*>(QStringLiteral("lblRecording")); }
    bool enabled(const QString& item) { return window->action(item)->isEnabled(); }
    QStringList channelsRecorded()
    {
        QStringList channels;
        for (const RecordedRow& row : readSensorRecording(recordingPath).rows)
            channels << (row.kind == RecordedRow::Kind::PortLost ? QStringLiteral("gap") : recordedChannelName(row.channel));
        return channels;
    }
};

TEST_F(SensorRecordingUiTest, RecordFromTheMenuShowsTheRecordingInThePanelAndStopEndsIt)
{
    ASSERT_FALSE(sensors->sensorPanel()->isVisible());
    ASSERT_TRUE(enabled(QStringLiteral("mnuRecordSensors")));
    ASSERT_FALSE(enabled(QStringLiteral("mnuStopRecording")));

    clickMenuItem(QStringLiteral("mnuRecordSensors"));
    EXPECT_TRUE(sensors->sensorPanel()->isVisible()); // the panel comes up to show it
    ASSERT_TRUE(status()->isVisible());
    // A fresh recording starts at zero length and zero readings.
    EXPECT_EQ(status()->text(), QStringLiteral("Recording 0:00, 0 readings"));
    EXPECT_FALSE(enabled(QStringLiteral("mnuRecordSensors")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuStopRecording")));

    unitSends(7); // each packet is confirmed by the next: six readings
    // Seven packets 0.1 s apart take 0.7 s; with 64.3 s more the length is 65 s, shown as 1:05.
    tw.clock.advance(64.3);
    QTest::qWait(300); // the panel's timer brings the length up to date
    EXPECT_EQ(status()->text(), QStringLiteral("Recording 1:05, 6 readings"));
    if (qEnvironmentVariableIsSet("CORVANE_SCREENSHOT_DIR"))
        sensors->sensorPanel()->grab().save(qEnvironmentVariable("CORVANE_SCREENSHOT_DIR") + QStringLiteral("/sensor-panel-recording.png"));

    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdStopRecording")), Qt::LeftButton);
    EXPECT_FALSE(status()->isVisible());
    EXPECT_TRUE(enabled(QStringLiteral("mnuRecordSensors")));
    EXPECT_FALSE(enabled(QStringLiteral("mnuStopRecording")));
    // The simulated unit sends its channels in code order 35, 36, ...
    EXPECT_EQ(channelsRecorded(), (QStringList{"Temp 1", "EDR 1", "HB 1", "Temp 2", "EDR 2", "HB 2"}));

    unitSends(3); // after Stop nothing more is written
    EXPECT_EQ(channelsRecorded().size(), 6);
}

TEST_F(SensorRecordingUiTest, ALostPortIsAGapInARecordingThatGoesOn)
{
    clickMenuItem(QStringLiteral("mnuRecordSensors"));
    unitSends(3);
    // Losing the device drops the port mid-recording; reopening it lets the same recording go on.
    port->raiseEvent(PortEvent::DeviceLost);
    ASSERT_TRUE(tw->deviceLink.OpenDevicePort());
    // Before the loss, three packets wrote two readings and held HB 1. Of the three packets after
    // it, the first confirms HB 1, and the last stays unconfirmed at Stop, leaving five readings
    // and one gap.
    unitSends(3);
    clickMenuItem(QStringLiteral("mnuStopRecording"));
    EXPECT_FALSE(status()->isVisible());
    // The reading held across the gap is confirmed by the first packet after it.
    EXPECT_EQ(channelsRecorded(), (QStringList{"Temp 1", "EDR 1", "gap", "HB 1", "Temp 2", "EDR 2"}));
}

TEST_F(SensorRecordingUiTest, ACancelledDialogStartsNothingAndAnUnwritableFileIsNamed)
{
    recordingPath.clear();
    clickMenuItem(QStringLiteral("mnuRecordSensors"));
    EXPECT_TRUE(enabled(QStringLiteral("mnuRecordSensors")));
    EXPECT_TRUE(tw.prompt.messages.empty());

    // The missing folder makes the file open fail; the failure is named once, under the command's
    // title.
    recordingPath = tw.path(QStringLiteral("missing/person.csv"));
    clickMenuItem(QStringLiteral("mnuRecordSensors"));
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Record Sensor Readings"));
    EXPECT_TRUE(tw.prompt.last().text.startsWith(QStringLiteral("Cannot write the recording person.csv: ")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuRecordSensors")));
    // A failed start leaves recording off, with no status shown.
    EXPECT_FALSE(status()->isVisible());
}

} // namespace
