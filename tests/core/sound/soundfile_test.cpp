// The 269-byte sound table record, the copies between it and the controls, the
// dialog actions that save and open it, and the include file.
#include "manager/managermessages.h"
#include "sound/soundfile.h"
#include "sound/soundfileactions.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Each field gets a value unlike its neighbours, so a byte in the wrong place shows up. The
// samples run downwards, so sample k holds 255 - k; for example, sample 127 holds 128.
SoundTableRecord sampleRecord()
{
    SoundTableRecord r;
    r.unused = 0x5A;
    r.amplitude = {100, 75, 0, 1};
    r.phase = {0, 64, 128, 255};
    r.shape = {0, 1, 2, 3};
    for (int k = 0; k < 256; ++k)
        r.samples[k] = static_cast<std::uint8_t>(255 - k);
    return r;
}

} // namespace

TEST(SoundRecord, FieldsLieAtTheirOffsets)
{
    const QByteArray bytes = packSoundRecord(sampleRecord());
    // 269 bytes is 1 unused byte, then 4 amplitudes, 4 phases and 4 shapes, then 256 samples.
    // Sample k therefore sits at offset 13 + k.
    ASSERT_EQ(bytes.size(), 269);
    // Worked out by hand from the layout: unused, 4 amplitudes, 4 phases, 4 shapes, 256 samples.
    const std::pair<int, int> expected[] = {
        {0, 0x5A},                                    // not used, kept
        {1, 100}, {2, 75}, {3, 0}, {4, 1},            // amplitudes
        {5, 0},   {6, 64}, {7, 128}, {8, 255},        // phases
        {9, 0},   {10, 1}, {11, 2},  {12, 3},         // waveshapes
        {13, 255}, {14, 254}, {140, 128}, {267, 1}, {268, 0}, // samples 0, 1, 127, 254, 255
    };
    // The offset is streamed into the message, so a failure names the byte that is wrong.
    for (const auto& [offset, value] : expected)
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[offset]), value) << "offset " << offset;
}

TEST(SoundRecord, ReadsTheFirstRecordAndRefusesAShortOne)
{
    const QByteArray bytes = packSoundRecord(sampleRecord());
    // A record packed, unpacked and packed again gives back the same 269 bytes.
    EXPECT_EQ(packSoundRecord(*unpackSoundRecord(bytes)), bytes);
    // A longer file (an old one overwritten in place) still holds record 1 first.
    EXPECT_EQ(packSoundRecord(*unpackSoundRecord(bytes + QByteArray(100, '\x07'))), bytes);
    // One byte short is refused as a whole, not partly read. An empty array is refused as well.
    EXPECT_FALSE(unpackSoundRecord(bytes.left(268)).has_value());
    EXPECT_FALSE(unpackSoundRecord(QByteArray()).has_value());
}

// Only harmonic 2 gets the values under test. Harmonics 0, 1 and 3 keep the sample values, so
// harmonic 1 can show that nothing else moved.
TEST(SoundRecord, OpeningClampsAmplitudeAndWaveshapeInTheBlockToo)
{
    struct Case {
        std::uint8_t amplitude, phase, shape;
        int shownAmplitude, shownPhase;
        WaveShape shownShape;
    };
    // Amplitudes above 100 are shown as 100, and shape codes above 3 as Sine. Phase goes through
    // unchanged up to 255. For example, 150/10/7 becomes 100/10/Sine.
    const Case cases[] = {
        {150, 10, 7, 100, 10, WaveShape::Sine},      // the edge case of a damaged file
        {101, 255, 4, 100, 255, WaveShape::Sine},
        {100, 0, 3, 100, 0, WaveShape::Sawtooth},
        {0, 200, 2, 0, 200, WaveShape::Square},
    };
    for (const Case& t : cases) {
        SoundTableRecord block = sampleRecord();
        block.amplitude[2] = t.amplitude;
        block.phase[2] = t.phase;
        block.shape[2] = t.shape;
        // This copy of the samples lets the test show that opening rewrites only the clamped
        // header fields.
        const SoundTableBytes samplesBefore = block.samples;
        GeneratorControls controls;
        File2SoundTable(block, controls);
        EXPECT_EQ(controls.harmonics[2].amplitude, t.shownAmplitude);
        EXPECT_EQ(controls.harmonics[2].phase, t.shownPhase);
        EXPECT_EQ(controls.harmonics[2].shape, t.shownShape);
        // The clamp is written back into the record itself, not only into the controls.
        EXPECT_EQ(block.amplitude[2], t.shownAmplitude);
        EXPECT_EQ(block.shape[2], static_cast<int>(t.shownShape));
        EXPECT_EQ(block.samples, samplesBefore);
        EXPECT_EQ(controls.harmonics[1].amplitude, 75); // the others as read
    }
}

// Harmonic 0 asks for phase 256, a whole cycle, which must be stored as 0. Harmonic 3 keeps 255,
// the largest phase that fits in a byte.
TEST(SoundRecord, SavingStoresAWholeCyclePhaseAsZeroAndMovesTheSlider)
{
    GeneratorControls controls;
    controls.harmonics[0] = {40, 256, WaveShape::Triangle};
    controls.harmonics[3] = {100, 255, WaveShape::Sawtooth};
    SoundSamples samples{};
    for (int k = 0; k < 256; ++k)
        samples[k] = static_cast<std::int16_t>(k);
    SoundTableRecord block;
    // A marker value for the unused byte. It must come out as 09 at offset 0, which shows that
    // saving keeps the byte.
    block.unused = 9;
    SoundTable2File(controls, samples, block);
    EXPECT_EQ(controls.harmonics[0].phase, 0);
    const QByteArray bytes = packSoundRecord(block);
    // The bytes are 09 for the kept byte, then amplitudes 28 64 64 64 (40, then 100 for each
    // untouched harmonic), then phases 00 00 00 ff, then shapes 01 00 00 03 (Triangle and Sawtooth
    // at the ends).
    EXPECT_EQ(bytes.left(13).toHex(' '), QByteArray("09 28 64 64 64 00 00 00 ff 01 00 00 03"));
    // Sample 200 was set to 200, so the byte at offset 13 + 200 must read 200.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[13 + 200]), 200);
}

// The actions as the dialog's action button runs them.
class SoundFileActions : public ::testing::Test {
protected:
    TestWorkspace tw;
    LinkState linkState;
    DeviceLink link{linkState, tw.waiter, tw.prompt};
    // The dialog shares the workspace's prompt and waiter. This lets the tests queue answers and
    // read back the messages it raised.
    FileManager dialog{tw->manager, tw->document, tw->folder, tw.prompt, tw.waiter, tw->link.abortWaits};
    SoundFileState sound;

    void SetUp() override
    {
        // The actions are registered against this fixture's own sound state, and that state is
        // what the tests inspect afterwards.
        registerSoundActions(tw->manager, sound, link);
        sound.block = sampleRecord();
        dialog.actionCaption = ActionCaption::SaveTableAs;
        dialog.folderPath = tw.dir.path();
    }

    // Every action goes through the dialog's own button path, with the typed text as the only
    // input.
    ActionOutcome act(const QString& fileText)
    {
        dialog.fileText = fileText;
        return dialog.runAction();
    }
};

TEST_F(SoundFileActions, SaveTableAsForcesTheExtensionAndWritesOneRecord)
{
    // Every dot of a name belongs to it; only a known extension is replaced.
    EXPECT_EQ(act(QStringLiteral("bell.txt")), ActionOutcome::Close);
    // "bell.txt" keeps its dot and only gains ".snd", because ".txt" is not the table extension.
    const QString written = tw.path(QStringLiteral("bell.txt.snd"));
    EXPECT_EQ(readFileBytes(written), packSoundRecord(sampleRecord()));
    EXPECT_EQ(sound.fileName, QStringLiteral("bell.txt.snd"));
    EXPECT_EQ(QDir(sound.folder), QDir(tw.dir.path()));
    EXPECT_TRUE(tw.prompt.messages.empty());
}

TEST_F(SoundFileActions, SaveTableAsOverwritesOnlyWhenTheUserAgrees)
{
    const QString target = tw.path(QStringLiteral("bell.snd"));
    writeFileBytes(target, QByteArray(300, 'x'));
    tw.prompt.queue(PromptAnswer::No);
    EXPECT_EQ(act(QStringLiteral("bell.snd")), ActionOutcome::Stay);
    // The first attempt is answered No. The 300-byte file stays as it was, and the remembered name
    // stays "New.Snd".
    EXPECT_EQ(tw.prompt.last().text, ManagerMessages::overwrite().text);
    EXPECT_EQ(readFileBytes(target), QByteArray(300, 'x'));
    EXPECT_EQ(sound.fileName, QStringLiteral("New.Snd"));

    tw.prompt.queue(PromptAnswer::Yes);
    EXPECT_EQ(act(QStringLiteral("bell.snd")), ActionOutcome::Close);
    // The old file was 300 bytes long. The new one matches 269 bytes exactly, so the file is
    // truncated rather than written over in place.
    EXPECT_EQ(readFileBytes(target), packSoundRecord(sampleRecord())); // exactly one record, no old tail
}

TEST_F(SoundFileActions, OpenTableReadsRecordOneOrReportsAndKeepsTheBlock)
{
    dialog.actionCaption = ActionCaption::OpenTable;
    SoundTableRecord other = sampleRecord();
    other.amplitude = {1, 2, 3, 4};
    writeFileBytes(tw.path(QStringLiteral("good.snd")), packSoundRecord(other));
    writeFileBytes(tw.path(QStringLiteral("short.snd")), QByteArray(200, '\0'));

    // A 200-byte file is too short for a record. The error text reports the size it found.
    EXPECT_EQ(act(QStringLiteral("short.snd")), ActionOutcome::Stay);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("File read ERROR!"));
    EXPECT_TRUE(tw.prompt.last().text.contains(QStringLiteral("200 bytes")));
    EXPECT_EQ(act(QStringLiteral("missing.snd")), ActionOutcome::Stay);
    EXPECT_EQ(tw.prompt.messages.size(), 2u);
    // Neither failure changes the block, and neither sets blockRead.
    EXPECT_EQ(packSoundRecord(sound.block), packSoundRecord(sampleRecord()));
    EXPECT_FALSE(sound.blockRead);

    // The name is typed without an extension, and the action opens "good.snd".
    EXPECT_EQ(act(QStringLiteral("good")), ActionOutcome::Close);
    EXPECT_TRUE(sound.blockRead);
    EXPECT_EQ(packSoundRecord(sound.block), packSoundRecord(other));
    EXPECT_EQ(sound.fileName, QStringLiteral("good.snd"));
}

TEST(IncludeFile, TheChosenTableNumberNamesTheFileAndTheTextIsItsWholeContent)
{
    QTemporaryDir dir;
    SoundSamples samples{};
    samples.fill(128);
    const QString text = makeTableText(samples);
    // The file is filled with 5000 bytes first, so any leftover tail would show up after the new
    // text.
    writeFileBytes(QDir(dir.path()).filePath(QStringLiteral("SoundTable3.inc")), QByteArray(5000, 'o'));
    ASSERT_TRUE(writeIncludeFile(dir.path(), 3, text));
    const QByteArray content = readFileBytes(QDir(dir.path()).filePath(QStringLiteral("SoundTable3.inc")));
    EXPECT_EQ(content, text.toLatin1()); // replaced, not appended to
    const QList<QByteArray> lines = content.split('\n');
    // Splitting on newlines gives 16 data lines plus whatever follows the last newline.
    ASSERT_EQ(lines.size(), 17);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(lines[i].startsWith("   Dc.B  128,128,")) << i;
}
