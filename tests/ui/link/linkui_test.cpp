/*
 * Tests the link user interface on a main window with a fake device port attached: the pacing
 * timer and its rate slider, which menu items and toolbar buttons are disabled while the port is
 * open, and the port scan that shows each port's state. SetUp stores a transfer speed of 4 and
 * port 2 before the window is built, so the tests can see those values shown and then replaced.
 * The waiter's step runs the link's PacingTick, which is how waits inside the link advance without
 * a real timer. Changed values reach tw->settings only when the window's beforeSettingsWritten
 * hooks are run.
 */
#include "app/lifecycle.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/link/linkui.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::LinkUi;
using corvane::ui::MainWindow;

namespace {

class LinkUiTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    FakeDevicePort port;
    std::unique_ptr<MainWindow> window;
    LinkUi* linkUi = nullptr;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        // Stored before the window and link UI are built, so the slider starts at 4 and port 2 is
        // the current port in the tests below.
        tw->settings.transferSpeed = 4;
        tw->settings.commPortNumber = 2;
        window = std::make_unique<MainWindow>(*tw);
        tw->deviceLink.attachPort(port);
        linkUi = ui::installLinkUi(*window);
        // Each wait step runs one pacing tick, so link waits move on during the tests without the
        // timer firing.
        tw.waiter.step = [this] { linkUi->link().PacingTick(); };
        window->show();
    }

    QAction* act(const char* name) { return window->action(QString::fromLatin1(name)); }
    QRadioButton* portButton(int i) { return window->findChild<QRadioButton*>(QStringLiteral("optPortNum_%1").arg(i)); }
};

} // namespace

TEST_F(LinkUiTest, Timer1RunsAt10MsWhileTheSliderShowsTheStoredRate)
{
    // The timer runs at 10 ms no matter the stored speed 4, which appears only on the slider.
    EXPECT_TRUE(linkUi->timer1().isActive());
    EXPECT_EQ(linkUi->timer1().interval(), 10);
    auto* slider = window->findChild<QSlider*>(QStringLiteral("sldrXferSpeed"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 6);
    EXPECT_TRUE(act("mnuSetCommPort")->isEnabled());
    EXPECT_TRUE(act("mnuChangeTimerInt")->isEnabled());

    act("mnuChangeTimerInt")->trigger();
    EXPECT_TRUE(linkUi->ratePanel()->isVisible());
    // Moving the slider changes the interval at once: rate 3 gives 30 ms on the timer and in the
    // link state alike.
    slider->setValue(3);
    EXPECT_TRUE(linkUi->timer1().isActive());
    EXPECT_EQ(linkUi->timer1().interval(), 30);
    EXPECT_EQ(tw->link.timerIntervalMs, 30);
    // The OK button hides the rate panel again.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdXferSpeed")), Qt::LeftButton);
    EXPECT_FALSE(linkUi->ratePanel()->isVisible());

    // Running the hooks by hand is the step before settings are written; only then does rate 3
    // reach tw->settings.
    for (const auto& hook : window->hooks().beforeSettingsWritten)
        hook();
    EXPECT_EQ(tw->settings.transferSpeed, 3);
}

TEST_F(LinkUiTest, ItemsAreDisabledWhileThePortIsOpen)
{
    // Stand-ins for the commands other subsystems implement.
    for (const char* name : {"mnuSeshnUtes", "mnuUpLoadData", "mnuSndTable", "mnuViewRealTime"})
        window->implement(QString::fromLatin1(name));
    // Toolbar buttons 5, 6, 7 and 11 get empty handlers so their enabled state can be read.
    for (int i : {5, 6, 7, 11})
        window->implementToolbar(i, [](Qt::MouseButton) {});

    DeviceLink& link = linkUi->link();
    // Opened at the live 4800 baud, the port disables the transfer commands and toolbar buttons
    // 5-7, while real-time viewing, button 11 and the rate command stay enabled.
    tw->link.deviceBaud = DeviceBaud::Live4800;
    link.OpenDevicePort();
    for (const char* name : {"mnuSetCommPort", "mnuSeshnUtes", "mnuUpLoadData", "mnuSndTable"})
        EXPECT_FALSE(act(name)->isEnabled()) << name;
    for (int i : {5, 6, 7})
        EXPECT_FALSE(window->isToolbarEnabled(i)) << i;
    EXPECT_TRUE(act("mnuViewRealTime")->isEnabled());
    EXPECT_TRUE(window->isToolbarEnabled(11));
    EXPECT_TRUE(act("mnuChangeTimerInt")->isEnabled());

    link.CloseDevicePort();
    // Opened at the upload 19200 baud instead, real-time viewing and button 11 are disabled too.
    tw->link.deviceBaud = DeviceBaud::Upload19200;
    link.OpenDevicePort();
    EXPECT_FALSE(act("mnuViewRealTime")->isEnabled());
    EXPECT_FALSE(window->isToolbarEnabled(11));

    // Closing the port enables every one of these items again.
    link.CloseDevicePort();
    for (const char* name : {"mnuSetCommPort", "mnuSeshnUtes", "mnuUpLoadData", "mnuSndTable", "mnuViewRealTime"})
        EXPECT_TRUE(act(name)->isEnabled()) << name;
    for (int i : {5, 6, 7, 11})
        EXPECT_TRUE(window->isToolbarEnabled(i)) << i;
}

TEST_F(LinkUiTest, PortScanShowsBusyAndMissingPortsDisabled)
{
    // Scripted open results for ports 1, 3 and 4; as checked below, only the busy port 1 and the
    // missing port 3 come out disabled, and port 2 has no entry.
    port.openResults = {{1, PortAlreadyOpen}, {3, PortNoSuchPort}, {4, 8020}};
    QString captionDuringWait;
    bool buttonsHiddenDuringWait = true;
    // The step records the panel caption and the buttons' visibility while the scan waits, then
    // ticks so the wait goes on.
    tw.waiter.step = [&] {
        captionDuringWait = linkUi->portPanel()->title();
        for (int i = 0; i < 4; ++i)
            buttonsHiddenDuringWait = buttonsHiddenDuringWait && !portButton(i)->isVisible();
        linkUi->link().PacingTick();
    };
    act("mnuSetCommPort")->trigger();

    EXPECT_EQ(captionDuringWait, QStringLiteral("Examining Ports"));
    EXPECT_TRUE(buttonsHiddenDuringWait);
    EXPECT_EQ(tw.waiter.stepsRun, 5);
    EXPECT_TRUE(linkUi->portPanel()->isVisible());
    EXPECT_EQ(linkUi->portPanel()->title(), QStringLiteral("Available Ports"));
    // Buttons are numbered from 0 for COM1..COM4: busy COM1 and missing COM3 are disabled, and
    // COM2, the stored port, is checked.
    const bool enabled[4] = {false, true, false, true};
    const bool checked[4] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(portButton(i)->isVisible()) << i;
        EXPECT_EQ(portButton(i)->isEnabled(), enabled[i]) << i;
        EXPECT_EQ(portButton(i)->isChecked(), checked[i]) << i;
    }
    // The scan leaves the port closed.
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(portButton(0)->text(), QStringLiteral("COM1"));

    // A disabled port cannot be chosen; an enabled one is chosen by the press.
    QTest::mousePress(portButton(0), Qt::LeftButton);
    // A press on disabled COM1 leaves port 2 in place; a press on COM4 chooses it and hides the
    // panel.
    EXPECT_EQ(tw->link.commPortNumber, 2);
    QTest::mousePress(portButton(3), Qt::LeftButton);
    EXPECT_EQ(tw->link.commPortNumber, 4);
    EXPECT_FALSE(linkUi->portPanel()->isVisible());

    // As with the rate, the new port reaches the settings only when the hooks run.
    for (const auto& hook : window->hooks().beforeSettingsWritten)
        hook();
    EXPECT_EQ(tw->settings.commPortNumber, 4);
}

TEST_F(LinkUiTest, AbortWaitsEndsTheScanAtOnce)
{
    // With abortWaits already set, the command tries no port and the scan is over when trigger
    // returns.
    tw->link.abortWaits = true;
    act("mnuSetCommPort")->trigger();
    EXPECT_TRUE(port.opens.isEmpty());
    EXPECT_FALSE(linkUi->scanning());
}
