// frmWaveGen driven as a user drives it.
#include "wavegenfixture.h"

#include "sim/simunit.h"
#include "sound/soundfile.h"

#include <QDir>
#include <QStackedWidget>

using namespace corvane;
using namespace corvane::test;

// Checks the generator as SetUp opens it: each caption by object name, the six Command1_ buttons
// in index order, the defaults of all four harmonics, and that the graph already holds the table
// computed from those defaults.
TEST_F(WaveGenTest, FormLoadShowsEveryControlWithItsCaptionAndDefault)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wave Table Generator"));
    // Pairs of object name and expected caption. The name streamed on failure tells which label
    // differs.
    const std::pair<const char*, const char*> captions[] = {
        {"Label2_0", "Amplitude f=1.0"},   {"Label2_1", "Amplitude f=1.25"}, {"Label2_2", "Amplitude f=1.5"},
        {"Label2_3", "Amplitude f=2.0"},   {"Label3_0", "Phase f=1.0"},      {"Label3_1", "Phase f=1.25"},
        {"Label3_2", "Phase f=1.5"},       {"Label3_3", "Phase f=2.0"},
        {"Label4", "Click on picture to change waveshape"},
        {"Label1_2", "Number of root cycles"}, {"Label1_3", "Amplification Factor"}, {"Label1_4", "Offset value"},
        {"Label1_0", "Max table value"},   {"Label1_1", "Min table value"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(child<QLabel>(QString::fromLatin1(name))->text(), QString::fromLatin1(text)) << name;
    const char* const buttons[] = {"Open Sound File", "Save Sound File", "Save Sound File As...",
                                   "Send Sound Tables to Corvane", "View Table Values", "Cancel"};
    // The indices 0 to 5 are the Command1_ suffixes that command() builds. Button 4 switches
    // between graph and text, and button 5 depends on hidden tools mode.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(command(i)->text(), QString::fromLatin1(buttons[i]));
    // Each harmonic starts with amplitude 100, shown as "1" in Text4, a phase of 0 in a 0 to 256
    // range, shown in Text3, and a sine picture.
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(slider("sldAmp", h)->value(), 100);
        EXPECT_EQ(box("Text4", h)->text(), QStringLiteral("1"));
        EXPECT_EQ(slider("sldPhase", h)->value(), 0);
        EXPECT_EQ(slider("sldPhase", h)->maximum(), 256);
        EXPECT_EQ(box("Text3", h)->text(), QStringLiteral("0"));
        EXPECT_EQ(picture("Image1", h)->shape(), WaveShape::Sine);
    }
    // Text2 boxes 2, 3 and 4 hold root cycles, amplification factor and offset. Box 0 shows the
    // table's maximum and is read-only, while the factor box can be edited.
    EXPECT_EQ(box("Text2", 2)->text(), QStringLiteral("4"));
    EXPECT_EQ(box("Text2", 3)->text(), QStringLiteral("1.0"));
    EXPECT_EQ(box("Text2", 4)->text(), QStringLiteral("0"));
    EXPECT_TRUE(box("Text2", 0)->isReadOnly());
    EXPECT_FALSE(box("Text2", 3)->isReadOnly());
    // The window opens with the table of its controls.
    EXPECT_TRUE(dialog->graphShown());
    EXPECT_TRUE(graph()->hasSamples());
    EXPECT_EQ(graph()->samples(), expectedTable());
    // The maximum is checked against sampleExtremes of the recomputed table, not against a fixed
    // number.
    EXPECT_EQ(box("Text2", 0)->text(), QString::number(sampleExtremes(expectedTable()).first));
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lblSoundFile"))->text().isEmpty());
    // Both panels stay hidden until a picture click, or until the fifth button in hidden tools
    // mode.
    EXPECT_FALSE(child<QGroupBox>(QStringLiteral("fraSelectWave"))->isVisible());
    EXPECT_FALSE(child<QGroupBox>(QStringLiteral("fraMakeIncFile"))->isVisible());
}

// The dialog is rebuilt for each mode so that the fifth button's caption is set for that mode.
TEST_F(WaveGenTest, TheFifthButtonFollowsTheHiddenToolsMode)
{
    for (const bool mode : {false, true}) {
        hiddenTools = mode;
        openGenerator();
        EXPECT_EQ(command(5)->text(), mode ? QStringLiteral("Save As Include File") : QStringLiteral("Cancel"));
    }
    hiddenTools = false;
    openGenerator();
    QTest::mouseClick(command(5), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible()); // Cancel closes the window
}

TEST_F(WaveGenTest, ASliderShowsItsValueAtOnceAndTheTableFollowsWhenItIsLetGo)
{
    QSlider* amp = slider("sldAmp", 0);
    const SoundSamples before = graph()->samples();
    // A press on the groove left of the handle steps the amplitude down a page.
    const QPoint groove(amp->width() / 10, amp->height() / 2);
    QTest::mousePress(amp, Qt::LeftButton, Qt::NoModifier, groove);
    EXPECT_EQ(amp->value(), 90);
    EXPECT_EQ(box("Text4", 0)->text(), QStringLiteral("0.9"));
    EXPECT_EQ(graph()->samples(), before); // still the old table while the button is down
    QTest::mouseRelease(amp, Qt::LeftButton, Qt::NoModifier, groove);
    // Lets the rebuild triggered by the release run before the table is compared.
    QCoreApplication::processEvents();
    EXPECT_NE(graph()->samples(), before);
    EXPECT_EQ(graph()->samples(), expectedTable());

    // Keys: End puts the phase at a whole cycle; the key release builds the table.
    keyOnSlider(slider("sldPhase", 3), Qt::Key_End);
    // End moves the phase to the maximum, 256. The value goes straight into controls(), and
    // keyOnSlider's key release rebuilds the table.
    EXPECT_EQ(box("Text3", 3)->text(), QStringLiteral("256"));
    EXPECT_EQ(dialog->controls().harmonics[3].phase, 256);
    EXPECT_EQ(graph()->samples(), expectedTable());
}

// Clicking Image1_h opens the fraSelectWave chooser for harmonic h. Clicking an Image2 candidate
// sets that harmonic's shape, hides the chooser and rebuilds the table.
TEST_F(WaveGenTest, ClickingAPictureChoosesTheWaveshapeOfThatHarmonic)
{
    auto* chooser = child<QGroupBox>(QStringLiteral("fraSelectWave"));
    QTest::mouseClick(picture("Image1", 2), Qt::LeftButton);
    EXPECT_TRUE(chooser->isVisible());
    const SoundSamples sines = graph()->samples();
    QTest::mouseClick(picture("Image2", 2), Qt::LeftButton); // square
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(picture("Image1", 2)->shape(), WaveShape::Square);
    EXPECT_EQ(dialog->controls().harmonics[2].shape, WaveShape::Square);
    // The new table differs from the all-sine one and matches what ComputeSoundTable gives for the
    // updated controls.
    EXPECT_NE(graph()->samples(), sines);
    EXPECT_EQ(graph()->samples(), expectedTable());

    // Cancel closes the chooser and changes nothing.
    QTest::mouseClick(picture("Image1", 0), Qt::LeftButton);
    // cmdCancel is the chooser's own button, not Command1_5.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(picture("Image1", 0)->shape(), WaveShape::Sine);
}

TEST_F(WaveGenTest, ViewTableValuesAndViewGraphTakeTurns)
{
    auto* text = child<QPlainTextEdit>(QStringLiteral("Text1"));
    // Command1_4 swaps the graph for the Text1 listing, and its caption becomes the way back.
    QTest::mouseClick(command(4), Qt::LeftButton);
    EXPECT_FALSE(dialog->graphShown());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(command(4)->text(), QStringLiteral("View Graph"));
    const QStringList lines = text->toPlainText().split(u'\n');
    // Sixteen directive lines, plus a 17th element after the last line break.
    ASSERT_EQ(lines.size(), 17);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("   Dc.B  "))) << lines[i].toStdString();
    // The text box shows makeTableText output with CRLF turned into LF. The include file test
    // compares the same text with its CRLFs kept.
    EXPECT_EQ(text->toPlainText(), makeTableText(expectedTable()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTest::mouseClick(command(4), Qt::LeftButton);
    EXPECT_TRUE(dialog->graphShown());
    EXPECT_EQ(command(4)->text(), QStringLiteral("View Table Values"));
}

// Two refused computations: a factor that is not a number is reported and left as typed, and
// setting all amplitudes to zero is reported. Neither changes the table.
TEST_F(WaveGenTest, RefusedComputationsAreShownAndKeepTheTable)
{
    const SoundSamples before = graph()->samples();
    // A factor that is not a number, confirmed with Enter.
    QLineEdit* factor = box("Text2", 3);
    factor->clear();
    QTest::keyClicks(factor, QStringLiteral("abc"));
    QTest::keyClick(factor, Qt::Key_Return);
    // Return confirms the box once, so exactly one message is expected.
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Amplification Factor must be a number above 0 and at most 1000."));
    EXPECT_EQ(factor->text(), QStringLiteral("abc"));
    EXPECT_EQ(graph()->samples(), before);

    // All four amplitudes down to 0 with the Home key.
    factor->setText(QStringLiteral("1.0"));
    tw.prompt.clear();
    for (int h = 0; h < 4; ++h)
        keyOnSlider(slider("sldAmp", h), Qt::Key_Home);
    ASSERT_FALSE(tw.prompt.messages.empty());
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("All Amplitude values are set to zero"));
    // After the refusal, soundTable() still agrees with the samples the graph shows.
    EXPECT_EQ(dialog->soundTable(), graph()->samples());
}

// In hidden tools mode, Command1_5 opens fraMakeIncFile instead of closing the window. Clicking
// radio Option1_i writes SoundTable{i+1}.inc into the workspace folder at once.
TEST_F(WaveGenTest, SaveAsIncludeFileWritesTheChosenTableNumberInTheProgramFolder)
{
    hiddenTools = true;
    openGenerator();
    auto* panel = child<QGroupBox>(QStringLiteral("fraMakeIncFile"));
    QTest::mouseClick(command(5), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(panel->isVisible());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(child<QRadioButton>(QStringLiteral("Option1_%1").arg(i))->isChecked());
    EXPECT_EQ(child<QRadioButton>(QStringLiteral("Option1_2"))->text(), QStringLiteral("SoundTable 3"));
    QRadioButton* third = child<QRadioButton>(QStringLiteral("Option1_2"));
    QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(8, third->height() / 2)); // on its circle
    // The radio click is itself the confirmation, so the panel hides without any further button.
    EXPECT_FALSE(panel->isVisible());
    const QByteArray written = readFileBytes(tw->folder.file(QStringLiteral("SoundTable3.inc")));
    // The file holds exactly the table text as Latin-1 bytes, CRLFs included, with 16 directive
    // lines.
    EXPECT_EQ(written, makeTableText(expectedTable()).toLatin1());
    EXPECT_EQ(written.count("   Dc.B  "), 16);

    // Command2 closes the panel and writes nothing.
    QTest::mouseClick(command(5), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // Command2 wrote nothing, so no file exists for the first option either.
    EXPECT_FALSE(QFileInfo::exists(tw->folder.file(QStringLiteral("SoundTable1.inc"))));
}

// Save (Command1_1) with no file name yet opens the file manager in save-as mode. A phase of 256,
// a whole cycle, is stored as 0, and the controls then show 0 as well.
TEST_F(WaveGenTest, SaveWithoutANameAsksForOneAndStoresAWholeCyclePhaseAsZero)
{
    keyOnSlider(slider("sldPhase", 0), Qt::Key_End);
    ASSERT_EQ(slider("sldPhase", 0)->value(), 256);
    const QString folder = tw.path(QStringLiteral("tables"));
    QDir().mkpath(folder);
    // The handler is queued before the click, so it runs inside the modal loop that command(1)
    // starts.
    whenManagerShows([&](ui::FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Save sound file as ..."));
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Save Table As"));
        d.setFolder(folder);
        QLineEdit* name = d.findChild<QLineEdit*>(QStringLiteral("txtFM"));
        name->clear();
        QTest::keyClicks(name, QStringLiteral("bell"));
        QTest::mouseClick(button(d, "cmdFileOption"), Qt::LeftButton);
    });
    QTest::mouseClick(command(1), Qt::LeftButton);
    EXPECT_EQ(managerDialogsSeen, 1);
    const QByteArray bytes = readFileBytes(QDir(folder).filePath(QStringLiteral("bell.snd")));
    // 13 bytes come before the 256 samples: 13 + 256 = 269. The checks read harmonic 0's phase at
    // byte 5 and harmonic 3's amplitude at byte 4.
    ASSERT_EQ(bytes.size(), 269);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[5]), 0);
    EXPECT_EQ(slider("sldPhase", 0)->value(), 0);
    EXPECT_EQ(box("Text3", 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblSoundFile"))->text(), QStringLiteral("bell.snd"));
    const SoundSamples shown = graph()->samples();
    // The stored samples are exactly the ones the graph shows.
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(static_cast<std::uint8_t>(bytes[13 + k]), shown[k]);

    // With a name, Save writes again without asking.
    keyOnSlider(slider("sldAmp", 3), Qt::Key_Home);
    // Once the window has a file name, Save writes to bell.snd again, so the dialog count stays 1.
    QTest::mouseClick(command(1), Qt::LeftButton);
    EXPECT_EQ(managerDialogsSeen, 1);
    EXPECT_EQ(static_cast<std::uint8_t>(readFileBytes(QDir(folder).filePath(QStringLiteral("bell.snd")))[4]), 0);
}

// Open takes the record as stored but mends values it does not accept: amplitude 150 comes back as
// 100 and shape 7 as sine. The samples are loaded as they are in the file.
TEST_F(WaveGenTest, OpenShowsTheFileAsStoredWithDamagedBytesMended)
{
    const QString folder = tw.path(QStringLiteral("tables"));
    QDir().mkpath(folder);
    SoundTableRecord record;
    // Harmonic 0 has amplitude 20, shown as "0.2", and shape 3, shown as Sawtooth. Phase 255 on
    // harmonic 3 is kept.
    record.amplitude = {20, 150, 0, 100};
    record.phase = {0, 17, 0, 255};
    record.shape = {3, 7, 1, 2};
    // A ramp from 0 to 255 makes the maximum and minimum boxes read 255 and 0.
    for (int k = 0; k < 256; ++k)
        record.samples[k] = static_cast<std::uint8_t>(k);
    writeFileBytes(QDir(folder).filePath(QStringLiteral("damaged.snd")), packSoundRecord(record));

    whenManagerShows([&](ui::FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Open sound table file"));
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Open Table"));
        // In open mode the name box starts as "New.Snd".
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtFM"))->text(), QStringLiteral("New.Snd"));
        d.setFolder(folder);
        pick(d, QStringLiteral("damaged.snd"));
        QTest::mouseClick(button(d, "cmdFileOption"), Qt::LeftButton);
    });
    QTest::mouseClick(command(0), Qt::LeftButton);
    EXPECT_EQ(managerDialogsSeen, 1);
    EXPECT_EQ(slider("sldAmp", 1)->value(), 100);
    EXPECT_EQ(box("Text4", 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(picture("Image1", 1)->shape(), WaveShape::Sine);
    EXPECT_EQ(picture("Image1", 0)->shape(), WaveShape::Sawtooth);
    EXPECT_EQ(slider("sldPhase", 3)->value(), 255);
    EXPECT_EQ(box("Text4", 0)->text(), QStringLiteral("0.2"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblSoundFile"))->text(), QStringLiteral("damaged.snd"));
    // The samples shown are the file's, not a table computed again.
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(graph()->samples()[k], k);
    EXPECT_EQ(box("Text2", 0)->text(), QStringLiteral("255"));
    EXPECT_EQ(box("Text2", 1)->text(), QStringLiteral("0"));
}

// Command1_3 opens the port and then shows the file manager in its sound send mode. The listed
// tables reach the unit's memory at 0xCE00, one 256-byte block per file in list order.
TEST_F(WaveGenTest, SendOpensTheManagerInItsSoundModeAndTheTablesReachTheUnit)
{
    const QString folder = tw.path(QStringLiteral("tables"));
    QDir().mkpath(folder);
    for (int n = 0; n < 2; ++n) {
        SoundTableRecord record;
        // Each file is filled with its own byte, 0x40 + n, so the byte at each memory block shows
        // which file landed there.
        record.samples.fill(static_cast<std::uint8_t>(0x40 + n));
        writeFileBytes(QDir(folder).filePath(QStringLiteral("t%1.snd").arg(n)), packSoundRecord(record));
    }
    whenManagerShows([&](ui::FileManagerDialog& d) {
        EXPECT_TRUE(tw->deviceLink.portOpen());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Send Sound files to Corvane"));
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Send Sound Data"));
        EXPECT_TRUE(d.findChild<QGroupBox*>(QStringLiteral("fraSendSoundData"))->isVisible());
        // The send list lstFiles2Send_0 starts empty.
        EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("lstFiles2Send_0"))->count(), 0);
        // Nothing listed yet: the action refuses and the dialog stays.
        QTest::mouseClick(button(d, "cmdFileOption"), Qt::LeftButton);
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("No sound tables have been selected."));
        EXPECT_TRUE(d.isVisible());
        d.setFolder(folder);
        for (const char* name : {"t0.snd", "t1.snd"}) {
            pick(d, QString::fromLatin1(name));
            // Command1 in the dialog adds the picked file to the send list.
            QTest::mouseClick(button(d, "Command1"), Qt::LeftButton);
        }
        QTest::mouseClick(button(d, "cmdFileOption"), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    QTest::mouseClick(command(3), Qt::LeftButton);
    EXPECT_EQ(managerDialogsSeen, 1);
    EXPECT_FALSE(tw->deviceLink.portOpen()); // closed again after the dialog
    ASSERT_FALSE(port.opens.isEmpty());
    // The first port open uses 19200.
    EXPECT_TRUE(port.opens.front().contains(QStringLiteral("19200"))) << port.opens.front().toStdString();
    sim::SimUnit unit;
    // SimUnit decodes the bytes the fake port captured into log lines.
    const QStringList log = unit.receive(port.wire());
    EXPECT_EQ(log.count(QStringLiteral("UPLOAD_START")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("END 8")));
    EXPECT_EQ(unit.memory()[0xCE00], 0x40);
    // t1 follows t0 at the next 256-byte block.
    EXPECT_EQ(unit.memory()[0xCE00 + 256], 0x41);
}

// The fixture's player is built by TablePlayer::withoutOutput, and its reason string becomes the
// disabled button's tooltip.
TEST_F(WaveGenTest, PlayIsDisabledWithTheReasonWhereThereIsNoAudioOutput)
{
    auto* play = child<QPushButton>(QStringLiteral("cmdPlay"));
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(play->toolTip(), QStringLiteral("No audio output was found on this computer."));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_FALSE(player->playing());
}

TEST_F(WaveGenTest, APortThatDoesNotOpenIsReportedAndNoSendDialogIsShown)
{
    // Entry 1 of openResults is set to fail with PortNoSuchPort. The fixture uses comm port 1.
    port.openResults[1] = PortNoSuchPort;
    QTest::mouseClick(command(3), Qt::LeftButton);
    // Lets any queued dialog appear before checking that none did.
    QCoreApplication::processEvents();
    EXPECT_EQ(managerDialogsSeen, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(tw.prompt.messages.empty()); // the link says which port and why
    // Nothing reached the wire.
    EXPECT_TRUE(port.wire().isEmpty());
}
