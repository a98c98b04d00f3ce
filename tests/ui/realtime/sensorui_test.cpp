/*
 * Tests the sensor panel and its UI against a fake port that the test feeds bytes into. SetUp
 * writes first-run settings, starts up with the panel remembered as shown, and attaches the fake
 * port. It then stops the link timer, so pacing runs only through tick, and opens the port at the
 * live baud. sensorPacket builds a nine-byte packet: two fixed bytes, a code, a 16-bit
 * high-byte-first value, two zero bytes, and a 16-bit sum of the first seven bytes.
 */
#include "app/lifecycle.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/link/linkui.h"
#include "ui/realtime/sensorpanel.h"
#include "ui/realtime/sensorui.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::MainWindow;

namespace {

QByteArray sensorPacket(int code, int value)
{
    QByteArray p;
    p.append(char(0xA3)).append(char(0x9A)).append(char(code)).append(char(value >> 8)).append(char(value & 0xFF));
    p.append(char(0)).append(char(0));
    int sum = 0;
    for (char c : p)
        sum += static_cast<std::uint8_t>(c);
    // The bytes are summed as unsigned values; the sum can exceed 8 bits, so both its bytes are
    // appended, high first.
    p.append(char(sum >> 8)).append(char(sum & 0xFF));
    return p;
}

class SensorUiTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    FakeDevicePort port;
    std::unique_ptr<MainWindow> window;
    ui::LinkUi* linkUi = nullptr;
    ui::SensorUi* sensors = nullptr;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        tw->settings.sensorPanelShown = true;
        window = std::make_unique<MainWindow>(*tw);
        tw->deviceLink.attachPort(port);
        linkUi = ui::installLinkUi(*window);
        linkUi->timer1().stop(); // the test ticks by hand
        sensors = ui::installSensorUi(*window);
        window->show();
        tw->link.deviceBaud = DeviceBaud::Live4800;
        linkUi->link().OpenDevicePort();
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            linkUi->link().PacingTick();
    }
    QString value(int channel) { return sensors->sensorPanel()->valueLabel(channel)->text(); }
};

TEST_F(SensorUiTest, StartUpRefreshShowsThePanelRememberedInTheSettings)
{
    EXPECT_FALSE(sensors->sensorPanel()->isVisible());
    // The panel appears only after the first pacing tick runs the start-up refresh.
    tick();
    EXPECT_TRUE(sensors->sensorPanel()->isVisible());
    EXPECT_TRUE(window->action(QStringLiteral("mnuViewADC"))->isChecked());
    EXPECT_FALSE(sensors->bufferCodePanel()->isVisible());
    window->action(QStringLiteral("mnuViewADC"))->trigger();
    EXPECT_FALSE(sensors->sensorPanel()->isVisible());
    EXPECT_FALSE(window->action(QStringLiteral("mnuViewADC"))->isChecked());
}

TEST_F(SensorUiTest, PacketsInOddSizedChunksAreShownAndPassedBackWhenAsked)
{
    tick();
    const QByteArray stream = sensorPacket(36, 812) + sensorPacket(39, 77) + sensorPacket(35, 1);
    port.receive(stream.left(5));
    // The chunks of 5 and 13 bytes split the packets across reads. The 18 bytes so far hold
    // packets 1 and 2, and a value is shown only once the next full packet arrives. Code 36 goes
    // to channel 1 here, and code 39 to channel 4 below.
    port.receive(stream.mid(5, 13)); // the second packet completes: the first is confirmed
    EXPECT_EQ(value(1), QStringLiteral("812"));
    port.receive(stream.mid(18));
    EXPECT_EQ(value(4), QStringLiteral("77"));

    const int queuedBefore = tw->link.queueCount;
    // With the send box checked, confirming a reading queues it: packet 37 confirms the held
    // packet 35. That packet becomes a frame with a first byte of 9, followed by its nine bytes.
    sensors->sendToUnitBox()->setChecked(true);
    port.receive(sensorPacket(37, 5));
    EXPECT_EQ(tw->link.queueCount, queuedBefore + 1);
    const TransmitFrame& frame = tw->link.transmitQueue[tw->link.queueCount - 1];
    EXPECT_EQ(frame[0], 9);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frame.data()) + 1, 9), sensorPacket(35, 1));
}

TEST_F(SensorUiTest, StaleReadingsTakeThePanelColour)
{
    tick();
    port.receive(sensorPacket(36, 5) + sensorPacket(36, 6));
    // Channel 0 never had a reading, and its text matches the panel face after 25 ticks. Channel 1
    // was shown once the second packet confirmed the first, and matches after 50 ticks.
    tick(25);
    const QColor face = sensors->sensorPanel()->palette().color(QPalette::Window);
    EXPECT_EQ(sensors->sensorPanel()->valueLabel(0)->palette().color(QPalette::WindowText), face);
    tick(25);
    EXPECT_EQ(sensors->sensorPanel()->valueLabel(1)->palette().color(QPalette::WindowText), face);
}

} // namespace
