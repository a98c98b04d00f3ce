/*
 * Exercises real-time viewing and session runs against the in-process simulated unit, and reads
 * back what the unit decoded. The fixture stops the link UI's own timer and drives pacing by hand.
 * tick runs one pacing tick and then moves the shared clock 10 ms. The workspace waiter's step
 * advances 1 ms and runs a pacing tick every tenth step, so code that waits still sees time pass.
 * drain ticks, at most 1000 times, until both the transmit queue and the port's write buffer are
 * empty. Tests compare command numbers from the unit's message history, often counting from a size
 * noted before the step under test.
 */
#include "sim/simdeviceport.h"
#include "sim/framedecoder.h"
#include "ui/link/linkui.h"
#include "ui/realtime/realtimeui.h"
#include "../editor/editorfixture.h"

#include <QMenu>
#include <QProgressBar>

using namespace corvane;
using namespace corvane::test;

namespace {

// The editor on the in-process simulated unit, with the test moving the clock:
// each tick is 10 ms.
class RealtimeTest : public EditorWindowTest {
protected:
    std::unique_ptr<SimDevicePort> port;
    ui::LinkUi* linkUi = nullptr;
    ui::RealtimeUi* realtime = nullptr;

    void SetUp() override
    {
        EditorWindowTest::SetUp();
        // The port shares the workspace clock, so advancing that clock moves time for the unit
        // too.
        port = std::make_unique<SimDevicePort>(tw.clock);
        // Tests index messages() from the very first message, which needs the unit to keep them
        // all.
        port->unit().setKeepHistory(true);
        tw->deviceLink.attachPort(*port);
        linkUi = ui::installLinkUi(*window);
        // With the timer stopped, pacing comes only from tick() and the waiter, so results do not
        // depend on wall time.
        linkUi->timer1().stop();
        realtime = ui::installRealtimeUi(*window, *editor, nullptr);
        // A wait lets 1 ms pass and, every 10 ms, a tick of the pacing timer run.
        tw.waiter.step = [this] {
            tw.clock.advance(0.001);
            if (++m_waitSteps % 10 == 0)
                linkUi->link().PacingTick();
        };
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            linkUi->link().PacingTick();
            tw.clock.advance(0.01);
        }
    }
    // Ticks until the queue and the wire are empty.
    void drain()
    {
        // The 1000-tick cap, 10 s of clock, keeps a test from hanging if the queue never empties.
        for (int i = 0; i < 1000 && (tw->link.queueCount > 0 || port->bytesToWrite() > 0); ++i)
            tick();
    }
    int m_waitSteps = 0;
    const std::vector<sim::DecodedMessage>& messages() { return port->unit().messages(); }
    QStringList commands()
    {
        QStringList out;
        for (const auto& m : messages())
            out << QString::number(m.command);
        return out;
    }
};

TEST_F(RealtimeTest, ALiveValueChangeReachesTheUnit)
{
    open(regularSegments(3));
    realtime->ToggleRealtimeViewing();
    EXPECT_TRUE(realtime->realtimeOn());
    EXPECT_EQ(window->toolbarLabel(11)->text(), QStringLiteral("Port Open"));
    EXPECT_EQ(window->action(QStringLiteral("mnuViewRealTime"))->text(), QStringLiteral("Disable Realtime Viewing"));
    EXPECT_TRUE(realtime->runButton(1)->isVisible());
    drain();
    // The marker of opening, then the start row of the segment in the editor.
    ASSERT_GE(messages().size(), 2u);
    EXPECT_EQ(messages()[0].command, 20);
    EXPECT_EQ(messages()[1].command, 32);

    clickField(1);
    valueSlider()->setValue(125); // LFO #1 start 12.5 Hz
    drain();
    const sim::DecodedMessage& last = messages().back();
    EXPECT_EQ(last.command, 32);
    // A matching checksum shows the frame reached the unit intact.
    EXPECT_EQ(last.sumReceived, last.sumComputed);
    EXPECT_EQ(static_cast<std::uint8_t>(last.data[1]), 62); // 125 tenths div 2
    EXPECT_EQ(stored(1).Ch1FreqStart, 12.5f);

    realtime->ToggleRealtimeViewing();
    drain();
    EXPECT_EQ(messages().back().command, 20);
    // Turning viewing off sends the closing marker and then closes the port.
    EXPECT_FALSE(port->isOpen());
    EXPECT_FALSE(realtime->runButton(0)->isVisible());
}

TEST_F(RealtimeTest, RunSessionSendsEveryRecordAfterItsTimeAndTheBiofeedbackPairOnConsecutiveTicks)
{
    std::vector<SegmentRecord> records = regularSegments(3);
    // A 2-second first segment makes the gap between the first two sends measurable. Both inserts
    // go at position 1, so the order becomes segment, Biofeedback1, Biofeedback2, segment,
    // segment.
    records[0].setSegTimeText(QStringLiteral(" 0:02.0"));
    records.insert(records.begin() + 1, specialSegment(SegmentKind::Biofeedback2, 3));
    records.insert(records.begin() + 1, specialSegment(SegmentKind::Biofeedback1, 2));
    open(records);
    // With noRepeat set, one pass ends the run.
    tw->settings.noRepeat = true;
    realtime->ToggleRealtimeViewing();
    drain();
    const int before = static_cast<int>(messages().size());

    // Each record sent shows its number in the progress text: note when, on
    // every run step (also those of ticks that run while a tick waits for the line).
    std::vector<double> sentAt;
    std::vector<int> sentOnTick;
    int ticks = 0;
    QStringList texts;
    // duties is indexed by the RunStep value minus one. The wrapper calls the saved original step,
    // so the run behaves as before, and it records a send with its clock time and tick count
    // whenever the progress text changes.
    auto& runDuty = tw->link.duties[static_cast<int>(PacingDuty::RunStep) - 1];
    runDuty = [this, step = runDuty, &sentAt, &sentOnTick, &ticks, &texts] {
        ++ticks;
        const QString before = window->progressText()->text();
        step();
        if (window->progressText()->text() != before) {
            sentAt.push_back(tw.clock.now);
            sentOnTick.push_back(ticks);
            texts << window->progressText()->text();
        }
    };
    realtime->RunSegments(1);
    EXPECT_TRUE(tw->session.segmentRunActive);
    // Up to 10000 ticks, 100 s of clock, covers a session of 2 + 20 + 20 seconds plus the two
    // biofeedback records.
    for (int i = 0; i < 10000 && tw->session.segmentRunActive; ++i)
        tick();
    drain();
    const auto all = messages();
    QStringList runCommands;
    for (std::size_t i = before; i < all.size(); ++i)
        runCommands << QString::number(all[i].command);
    // Counting from before skips the opening messages: what remains is five record frames, one per
    // record, then the closing marker.
    EXPECT_EQ(runCommands, (QStringList{"44", "44", "44", "44", "44", "20"}));
    EXPECT_EQ(static_cast<std::uint8_t>(all[before].data[9]) & 128, 128); // run marker on the first record
    EXPECT_EQ(texts, (QStringList{"Running Segment - 1", "Running Segment - 2", "Running Segment - 3",
                                  "Running Segment - 4", "Running Segment - 5"}));
    ASSERT_EQ(sentAt.size(), 5u);
    EXPECT_NEAR(sentAt[1] - sentAt[0], 2.0, 0.05);  // after the 2-second segment
    EXPECT_EQ(sentOnTick[2] - sentOnTick[1], 1); // the pair on consecutive ticks
    EXPECT_EQ(sentOnTick[3] - sentOnTick[2], 1);
    // Records 4 and 5 are one regular 20-second segment apart.
    EXPECT_NEAR(sentAt[4] - sentAt[3], 20.0, 0.05);
    EXPECT_FALSE(window->progressPanel()->isVisible());
    EXPECT_TRUE(realtime->runButton(1)->isEnabled());
}

TEST_F(RealtimeTest, CancelDuringARepeatPauseQueuesOnlyTheClosingMarker)
{
    open(regularSegments(1));
    tw->settings.noRepeat = false;
    tw->settings.repeatDelay = 5;
    realtime->ToggleRealtimeViewing();
    drain();
    realtime->RunSegments(0);
    // The single segment is ticked through, at most 5000 ticks, until its pass ends and the repeat
    // pause begins.
    for (int i = 0; i < 5000 && !realtime->run().repeatPauseActive(); ++i)
        tick();
    ASSERT_TRUE(realtime->run().repeatPauseActive());
    drain();
    const int before = static_cast<int>(messages().size());
    EXPECT_EQ(messages().back().command, 20); // end of the pass

    realtime->CancelRun();
    // 700 ticks is 7 s of clock. Exactly one new message, the marker, shows that the cancelled run
    // queued no further records.
    tick(700);
    drain();
    EXPECT_EQ(static_cast<int>(messages().size()), before + 1);
    EXPECT_EQ(messages().back().command, 20);
    EXPECT_FALSE(tw->session.segmentRunActive);
    EXPECT_FALSE(port->isOpen());
}

} // namespace

TEST_F(RealtimeTest, TheRunPanelsMakeTheWindowTallerInsteadOfSqueezingTheEditor)
{
    open(regularSegments(2));
    realtime->ToggleRealtimeViewing();
    // The run button is clicked with the mouse, so its visibility and its connection are
    // exercised.
    QTest::mouseClick(realtime->runButton(1), Qt::LeftButton);
    tick(3);
    ASSERT_TRUE(window->progressPanel()->isVisible());
    // Queued layout events are processed before any geometry is read.
    QCoreApplication::processEvents();
    // Every option box but the last must get at least its minimum hint height, and the soft-on box
    // must lie wholly above soft-off, so no box is squeezed.
    for (int element = 0; element + 1 < kOptionCount; ++element) {
        QCheckBox* box = buffer()->option(element);
        EXPECT_GE(box->height(), box->minimumSizeHint().height()) << optionCaption(element).toStdString();
    }
    EXPECT_LT(buffer()->option(OptLightSoftOn)->geometry().bottom(), buffer()->option(OptLightSoftOff)->geometry().top());
}

TEST_F(RealtimeTest, RunCommandsHaveShortcutsInTheMenuAndEscapeCancelsARun)
{
    open(regularSegments(3)); // 3 x 20 s
    tw->settings.noRepeat = true;
    struct Entry {
        QAction* action;
        QKeySequence shortcut;
    } entries[] = {
        {window->action(QStringLiteral("mnuViewRealTime")), QKeySequence(Qt::CTRL | Qt::Key_R)},
        {realtime->runAction(0), QKeySequence(Qt::Key_F5)},
        {realtime->runAction(1), QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {realtime->runAction(2), QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {realtime->cancelAction(), QKeySequence(Qt::Key_Escape)},
    };
    for (const Entry& e : entries) {
        ASSERT_TRUE(e.action);
        EXPECT_EQ(e.action->shortcut(), e.shortcut) << e.action->text().toStdString();
        // All five actions must belong to the Serial Port menu, not only carry the right
        // shortcuts.
        EXPECT_TRUE(window->menu(QStringLiteral("mnuSerial"))->actions().contains(e.action));
    }
    EXPECT_FALSE(realtime->runAction(1)->isEnabled()); // viewing is off

    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(realtime->realtimeOn());
    drain();
    EXPECT_TRUE(realtime->runAction(1)->isEnabled());
    EXPECT_FALSE(realtime->cancelAction()->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_F5, Qt::ControlModifier); // Run Session
    ASSERT_TRUE(tw->session.segmentRunActive);
    EXPECT_FALSE(realtime->runAction(0)->isEnabled());
    // The loop ticks until record 2 is shown, then 500 more ticks add 5 s. With 20-second segments
    // this puts the run 25 s in, and 60 - 25 leaves the 35 s remaining.
    for (int i = 0; i < 5000 && window->progressText()->text() != QStringLiteral("Running Segment - 2"); ++i)
        tick();
    tick(500);
    // The whole run, not only the segment playing.
    EXPECT_EQ(window->progressFileLabel()->text(),
              QStringLiteral("Run: 00:00:25 elapsed, 00:00:35 remaining of 00:01:00"));
    // The grid marks the segment playing, and only that one.
    const auto playing = [&](int n) {
        // Row n-1 of the model holds segment n.
        return grid()->model()->index(n - 1, 0).data(SessionGridModel::PlayingRole).toBool();
    };
    EXPECT_TRUE(playing(2));
    EXPECT_FALSE(playing(1));
    EXPECT_FALSE(playing(3));

    // Escape reaches the run even from the grid, which has its own use for it.
    grid()->grid()->setFocus();
    QTest::keyClick(grid()->grid(), Qt::Key_Escape);
    EXPECT_FALSE(tw->session.segmentRunActive);
    EXPECT_FALSE(playing(2)) << "no mark once the run is cancelled";
    EXPECT_FALSE(window->progressPanel()->isVisible());
    EXPECT_FALSE(realtime->cancelAction()->isEnabled());
    EXPECT_TRUE(realtime->runAction(1)->isEnabled());
    drain();
    EXPECT_EQ(messages().back().command, 20); // the closing marker
}
