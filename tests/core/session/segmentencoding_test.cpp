/*
 * Checks the 45-byte layout of a session segment and the steps that derive its device bytes.
 * packSegment and unpackSegment must round-trip any record. EncodeSegment turns duration text,
 * frequencies and pitches into code bytes, and with EditorControls it also rebuilds the flag
 * bytes. NormalizeSegment sets a segment's number and the soft flags that depend on its place in
 * the session.
 */
#include "session/segmentencoding.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(SegmentRecordLayout, DefaultSegmentPacksToHandComputedBytes)
{
    // 1 | 8.0f | 15 | 4.0f | 15 | 150 | 8.0f | 15 | 4.0f | 15 | 150 | " 0:20.0" | 12 device bytes
    const std::array<std::uint8_t, 45> expected{
        0x01, 0x00, 0x00, 0x00, 0x00, 0x41, 0x0F, 0x00, 0x00, 0x80, 0x40, 0x0F, 0x96, 0x00, 0x00,
        0x00, 0x00, 0x41, 0x0F, 0x00, 0x00, 0x80, 0x40, 0x0F, 0x96, 0x00, ' ',  '0',  ':',  '2',
        '0',  '.',  '0',  200,  40,   40,   255,  255,  51,   240,  64,   3,    1,    20,   20};
    EXPECT_EQ(packSegment(defaultSegment()), expected);
    EXPECT_EQ(unpackSegment(expected.data()), defaultSegment());
}

TEST(SegmentRecordLayout, FieldsRoundTripWithNegativeAndLatin1Values)
{
    SegmentRecord r;
    // Checks that fields are packed as raw bytes, low byte first: -2 becomes FE FF.
    r.SegNum = -2;
    r.PitchStart = 639;
    r.PitchFinish = -1;
    r.Ch2FreqFinish = 51.1f;
    r.setSegTimeText(QStringLiteral("Sp\u00e9cSeg"));
    r.CodeCh2Finish = 0xAB;
    const auto bytes = packSegment(r);
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[1], 0xFF);
    // The text starts at byte 26, so its third character lands at 28 as one byte.
    EXPECT_EQ(bytes[28], 0xE9); // Latin-1 e acute
    EXPECT_EQ(bytes[44], 0xAB);
    EXPECT_EQ(unpackSegment(bytes.data()), r);
}

TEST(EncodeSegment, WorkedExampleGivesTheDefaultDeviceBytes)
{
    SegmentRecord work = defaultSegment();
    // Every byte the encoding derives starts out wrong, the channel 2 low bits
    // of ModeFlags included; SoftFlags and ActiveFlags are not its to derive.
    work.CodeTime = work.CodeCh1Start = work.CodeCh1Finish = work.CodeBrite1 = work.CodeBrite2 = work.CodePitch =
        work.CodeScale = work.CodeCh2Start = work.CodeCh2Finish = 0xA5;
    work.ModeFlags = kModeDualLFOs | kModeCh2StartLowBit | kModeCh2FinishLowBit;
    EncodeSegment(work);
    EXPECT_EQ(work.deviceBytes(), defaultSegment().deviceBytes());
}

struct DurationCase {
    const char* text;
    int codeTime;
    int scale;
};

TEST(EncodeSegment, DurationsChooseTheSmallestScaleThatFits)
{
    const DurationCase cases[] = {
        {" 0:25.5", 255, 0}, {" 0:25.6", 64, 1},   {" 1:42.0", 255, 1}, {" 1:42.1", 63, 2},
        {" 0:00.0", 0, 0},   {" 1:05.5", 163, 1},  {"27:12.0", 255, 3}, {" 0:20.0", 200, 0},
    };
    for (const auto& c : cases) {
        SegmentRecord work = defaultSegment();
        work.setSegTimeText(QString::fromLatin1(c.text));
        EncodeSegment(work);
        EXPECT_EQ(work.CodeTime, c.codeTime) << c.text;
        EXPECT_EQ(work.CodeScale & 3, c.scale) << c.text;
    }
}

// 27:12.1 is 16321 tenths, still above 255 at scale 3, so nothing fits and CodeTime keeps its old
// 77.
TEST(EncodeSegment, DurationBeyondTheLimitKeepsCodeTimeAndScaleZero)
{
    SegmentRecord work = defaultSegment();
    work.CodeTime = 77;
    work.setSegTimeText(QStringLiteral("27:12.1"));
    EncodeSegment(work);
    EXPECT_EQ(work.CodeTime, 77);
    EXPECT_EQ(work.CodeScale & 3, 0);
}

// The unreadable text is replaced and encoded as 15 s, which is 150 tenths. NormalizeSegment,
// below, keeps such text.
TEST(EncodeSegment, TextWithoutColonBecomesFifteenSeconds)
{
    SegmentRecord work = defaultSegment();
    work.setSegTimeText(QStringLiteral("BF Seg1"));
    EncodeSegment(work);
    EXPECT_EQ(work.segTimeText(), QStringLiteral("0:15.0 "));
    EXPECT_EQ(work.CodeTime, 150);
}

// Hertz becomes tenths, rounded before splitting. The code is half of that and the low bit is what
// remains, so 83 gives 41 and true. Anything above 51.1 Hz ends at 255 and true, as 99.0 shows.
TEST(EncodeFrequency, TenthsAreRoundedBeforeSplitting)
{
    struct Case {
        float hertz;
        int code;
        bool lowBit;
    } const cases[] = {
        {4.2f, 21, false}, {6.2f, 31, false}, {8.3f, 41, true}, {0.0f, 0, false},
        {51.1f, 255, true}, {0.5f, 2, true},  {12.5f, 62, true}, {99.0f, 255, true},
    };
    for (const auto& c : cases) {
        const FrequencyCode code = encodeFrequency(c.hertz);
        EXPECT_EQ(code.code, c.code) << c.hertz;
        EXPECT_EQ(code.lowBit, c.lowBit) << c.hertz;
    }
}

// Each frequency is an odd number of tenths (83, 81, 41, 43), so each sets its low bit. CodeScale
// keeps the 240 that the default pitches put in its high half.
TEST(EncodeSegment, LowBitsLandInScaleAndModeBytes)
{
    SegmentRecord work = defaultSegment();
    work.Ch1FreqStart = 8.3f;  // bit 2 of CodeScale
    work.Ch1FreqFinish = 8.1f; // bit 3 of CodeScale
    work.Ch2FreqStart = 4.1f;  // bit 2 of ModeFlags
    work.Ch2FreqFinish = 4.3f; // bit 3 of ModeFlags
    work.ModeFlags = 32 | 1;   // kind bits stay
    EncodeSegment(work);
    EXPECT_EQ(work.CodeScale, 240 | 4 | 8);
    EXPECT_EQ(work.ModeFlags, 32 | 1 | 4 | 8);
}

TEST(EncodeSegment, PitchNibblesAndBits)
{
    struct Case {
        int start, finish, codePitch, scaleHigh;
    } const cases[] = {
        {150, 150, 0x33, 0xF0}, {639, 639, 0xFF, 0xF0}, {0, 10, 0x00, 0x40}, {455, 40, 0x1B, 0x01 << 4},
    };
    for (const auto& c : cases) {
        SegmentRecord work = defaultSegment();
        work.PitchStart = static_cast<std::int16_t>(c.start);
        work.PitchFinish = static_cast<std::int16_t>(c.finish);
        EncodeSegment(work);
        EXPECT_EQ(work.CodePitch, c.codePitch) << c.start << "/" << c.finish;
        EXPECT_EQ(work.CodeScale & 0xF0, c.scaleHigh) << c.start << "/" << c.finish;
    }
}

TEST(EncodeSegment, EditorStepRebuildsTheFlagBytesFromTheControls)
{
    SegmentRecord work = defaultSegment();
    // With the controls given, ModeFlags is rebuilt from them alone. The Dual B B setting adds 2
    // only while it is enabled, so the result goes from 1 to 3.
    work.ModeFlags = 96; // kind bits are dropped by the editor step
    EditorControls controls;
    controls.chkSegCtrl[0] = controls.chkSegCtrl[1] = controls.chkSegCtrl[6] = true;
    controls.chkSegCtrl[9] = controls.chkSegCtrl[10] = controls.chkSegCtrl[14] = true;
    controls.soundTable = 2;
    controls.isLastSegment = true;
    controls.dualBBEnabled = false;
    EncodeSegment(work, &controls);
    EXPECT_EQ(work.SoftFlags, 2 | 4 | 32 | 128);
    EXPECT_EQ(work.ActiveFlags, 1 | 128);
    EXPECT_EQ(work.ModeFlags, 1); // "Dual B B" does not count while disabled
    controls.dualBBEnabled = true;
    EncodeSegment(work, &controls);
    EXPECT_EQ(work.ModeFlags, 3);
}

TEST(NormalizeSegment, SetsSoftFlagsOnFirstAndLastRegularSegments)
{
    // Bits 32 and 8 go to the first segment and 128, 16 and 4 to the last; the middle one gets
    // none. Bit 64 is kept, and the 128 set beforehand is cleared where it does not belong.
    NormalizeContext context{3, false, false, true};
    SegmentRecord first = defaultSegment(), middle = defaultSegment(), last = defaultSegment();
    first.SoftFlags = middle.SoftFlags = last.SoftFlags = 64 | 128;
    NormalizeSegment(first, 1, context);
    NormalizeSegment(middle, 2, context);
    NormalizeSegment(last, 3, context);
    EXPECT_EQ(first.SoftFlags, 64 | 32 | 8);
    EXPECT_EQ(middle.SoftFlags, 64);
    EXPECT_EQ(last.SoftFlags, 64 | 128 | 16 | 4);
    EXPECT_EQ(last.SegNum, 3);
}

TEST(NormalizeSegment, SpecialRecordsOnlyGetTheirNumber)
{
    NormalizeContext context{2, false, false, true};
    SegmentRecord special = defaultSegment();
    special.ModeFlags = 96;
    special.setSegTimeText(QStringLiteral("SpclSeg"));
    special.CodeTime = 7;
    SegmentRecord expected = special;
    expected.SegNum = 1;
    NormalizeSegment(special, 1, context);
    EXPECT_EQ(special, expected);
    EXPECT_TRUE(context.softOnPending); // carried to the first regular segment
    SegmentRecord regular = defaultSegment();
    regular.SoftFlags = 0;
    NormalizeSegment(regular, 2, context);
    // Segment 2 of 2 is both the first and the last regular segment, so it gets both sets.
    EXPECT_EQ(regular.SoftFlags, 32 | 8 | 128 | 16 | 4);
}

TEST(NormalizeSegment, KeepsTheTextButEncodesFifteenSecondsWhenItHasNoColon)
{
    NormalizeContext context{1, false, false, true};
    SegmentRecord r = defaultSegment();
    r.setSegTimeText(QStringLiteral("abc"));
    NormalizeSegment(r, 1, context);
    // The text is kept, padded to seven characters, while the code still says 15 s.
    EXPECT_EQ(r.segTimeText(), QStringLiteral("abc    "));
    EXPECT_EQ(r.CodeTime, 150);
}

// Blanks are skipped and a sign is read. Text that does not start with a number, or empty text,
// gives 0.
TEST(LeadingNumber, ReadsTheLeadingNumberAfterBlanks)
{
    EXPECT_DOUBLE_EQ(leadingNumber(u"  12abc"), 12);
    EXPECT_DOUBLE_EQ(leadingNumber(u" 5.5"), 5.5);
    EXPECT_DOUBLE_EQ(leadingNumber(u"x5"), 0);
    EXPECT_DOUBLE_EQ(leadingNumber(u"-3"), -3);
    EXPECT_DOUBLE_EQ(leadingNumber(u""), 0);
}
