/*
 * Tests the segment randomizer: how each parameter is rounded, the order and number of draws taken
 * from a scripted uniform source, and how the preferences steer the draws. Most cases write a
 * session into a test workspace, set a 1-based selection, queue draw values, run RandomizeSegments
 * and read the saved file back. An empty queue afterwards shows that every scripted draw was used.
 * Table cases call randomizeTable on an in-memory vector with their own source. The expected
 * values follow minimum + r × (maximum − minimum), then the parameter's rounding, as the worked
 * numbers in each test show.
 */
#include "random/randomizer.h"

#include "support/testworkspace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

using test::readFileBytes;
using test::readSession;
using test::regularSegment;
using test::regularSegments;
using test::specialSegment;
using test::TestWorkspace;
using test::writeSession;

// A session open in a test workspace, the selection set, the draws scripted.
class RandomizeFixture : public ::testing::Test {
protected:
    // ASSERT_TRUE returns only from this helper, so a caller goes on even if the open failed.
    // Clearing the modified flag makes a later sessionModified check reflect only the randomize
    // call.
    void open(const std::vector<SegmentRecord>& records)
    {
        path = tw.path(QStringLiteral("s.KR2"));
        writeSession(path, records);
        ASSERT_TRUE(tw->document.openChosenFile(path));
        tw->document.setModified(false);
    }
    // Bounds are 1-based and inclusive, so select(2, 2) changes only records()[1].
    void select(int start, int finish)
    {
        tw->session.selectionStart = start;
        tw->session.selectionFinish = finish;
    }
    // Uses the fixture's prefs, which a test may change beforehand, and the workspace's scripted
    // source.
    RandomizeOutcome randomize() { return RandomizeSegments(tw->document, prefs, tw.uniform); }
    // Replaces anything already queued; the traced tests show the values are taken front first.
    void script(std::initializer_list<double> values) { tw.uniform.values.assign(values); }
    // Reads the saved file again on every call.
    std::vector<SegmentRecord> records() { return readSession(path); }

    TestWorkspace tw;
    QString path;
    // The first-run defaults are frequency 4 to 20, brightness 0 to 15, pitch 150 to 350 and time
    // 0:10.0 to 1:00.0, with jumps allowed and no flag draws.
    RandomPrefs prefs = defaultRandomPrefs();
};

// Frequency drops to the tenth below, so 19.99 gives 19.9 and a draw under 1.0 from a maximum of
// 20 stays at 19.9 or less. Brightness rounds a half up, so 7.5 gives 8.
TEST(RandomRounding, EachParameterRoundsByItsRule)
{
    EXPECT_EQ(roundFrequency(8.75f), 8.7f);  // tenths rounded down
    EXPECT_EQ(roundFrequency(19.99f), 19.9f);
    EXPECT_EQ(roundFrequency(4.0f), 4.0f);
    EXPECT_EQ(roundBrightness(7.49f), 7);
    EXPECT_EQ(roundBrightness(7.5f), 8);
    EXPECT_EQ(roundBrightness(0.0f), 0);
    // 154.4 + 5 = 159.4 rounds to 159, whose tens give 150. 154.5 + 5 = 159.5 rounds to 160.
    struct PitchCase {
        float x;
        int pitch;
    };
    // To the nearest ten: x + 5, rounded, then the tens.
    for (const PitchCase& c : {PitchCase{150.0f, 150}, PitchCase{153.125f, 150}, PitchCase{154.4f, 150},
                               PitchCase{154.5f, 160}, PitchCase{156.25f, 160}, PitchCase{349.9f, 350}})
        EXPECT_EQ(roundPitch(c.x), c.pitch) << c.x;
}

// Tenths drop to the half second below: 201 and 204 give 20.0, 205 and 209 give 20.5, and 1205
// gives 2:00.5. The text never rounds up.
TEST(RandomRounding, DurationsEndOnWholeOrHalfSeconds)
{
    struct Case {
        int tenths;
        const char* text;
    };
    const Case cases[] = {{1205, "2:00.5"}, {95, "0:09.5"}, {200, "0:20.0"}, {201, "0:20.0"}, {204, "0:20.0"},
                          {205, "0:20.5"}, {209, "0:20.5"}, {600, "1:00.0"}, {100, "0:10.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(randomDurationText(c.tenths), QString::fromLatin1(c.text)) << c.tenths;
}

// With the default preferences one segment takes eleven draws: start then finish for each of the
// five parameters in order, then the duration. No flag is drawn.
TEST_F(RandomizeFixture, DrawsStartThenFinishForEachParameterThenTheDuration)
{
    open(regularSegments(3));
    const std::vector<SegmentRecord> before = records();
    select(2, 2);
    // The ranges are 16 for frequency, 15 for brightness, 200 for pitch and 500 tenths for time.
    // For example, 0.296875 × 16 = 4.75 above 4, 0.015625 × 200 = 3.125 above 150, and 0.25 × 500
    // = 125 above 100 tenths.
    script({0.5, 0.296875,  // ch1 frequency: 12.0, 8.75 -> 8.7
            0.5, 0.25,      // ch1 brightness: 7.5 -> 8, 3.75 -> 4
            0.0, 0.75,      // ch2 frequency: 4.0, 16.0
            0.125, 0.875,   // ch2 brightness: 1.875 -> 2, 13.125 -> 13
            0.015625, 0.03125, // pitch: 153.125 -> 150, 156.25 -> 160
            0.25});         // duration: 225 tenths
    const RandomizeOutcome outcome = randomize();
    EXPECT_EQ(outcome.rewritten, 1);
    // The queue is empty, so exactly eleven draws were taken.
    EXPECT_TRUE(tw.uniform.values.empty());

    const SegmentRecord s = records()[1];
    EXPECT_EQ(s.Ch1FreqStart, 12.0f);
    EXPECT_EQ(s.Ch1FreqFinish, 8.7f);
    EXPECT_EQ(s.Ch1BriteStart, 8);
    EXPECT_EQ(s.Ch1BriteFinish, 4);
    EXPECT_EQ(s.Ch2FreqStart, 4.0f);
    EXPECT_EQ(s.Ch2FreqFinish, 16.0f);
    EXPECT_EQ(s.Ch2BriteStart, 2);
    EXPECT_EQ(s.Ch2BriteFinish, 13);
    EXPECT_EQ(s.PitchStart, 150);
    EXPECT_EQ(s.PitchFinish, 160);
    // The stored time text ends with a space.
    EXPECT_EQ(s.segTimeText(), QStringLiteral("0:22.5 "));
    // The device bytes follow the new values: 120 and 87 tenths of a hertz, div 2;
    // brightness nibbles finish x 16 + start.
    EXPECT_EQ(s.CodeCh1Start, 60);
    // 87 / 2 truncates to 43.
    EXPECT_EQ(s.CodeCh1Finish, 43);
    EXPECT_EQ(s.CodeBrite1, 4 * 16 + 8);
    // Segments outside the selection keep every field.
    EXPECT_EQ(records()[0], before[0]);
    EXPECT_EQ(records()[2], before[2]);
    EXPECT_TRUE(tw->session.sessionModified);
}

// Biofeedback and supplemental segments in the selection are skipped without taking a draw. All
// three queued values remain, the bytes are unchanged and the session stays unmodified.
TEST_F(RandomizeFixture, SpecialSegmentsAreLeftAloneAndDrawNothing)
{
    open({regularSegment(1), specialSegment(SegmentKind::Biofeedback1, 2),
          specialSegment(SegmentKind::Biofeedback2, 3), specialSegment(SegmentKind::Supplemental, 4),
          regularSegment(5)});
    const QByteArray before = readFileBytes(path);
    select(2, 4);
    script({0.1, 0.2, 0.3});
    EXPECT_EQ(randomize().rewritten, 0);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(tw.uniform.values.size(), 3u);
    EXPECT_FALSE(tw->session.sessionModified);
}

// With every parameter and the time turned off, all four selected records are still counted as
// rewritten. Their bytes match the original and the one queued draw is never taken.
TEST_F(RandomizeFixture, WithEverythingDisabledRecordsAreRewrittenUnchanged)
{
    open(regularSegments(4));
    const QByteArray before = readFileBytes(path);
    for (int k = 0; k < kRandomParamCount; ++k)
        prefs.setLimits(k, false, prefs.shownMaximum(k), prefs.shownMinimum(k));
    prefs.setTimeTakesPart(false);
    select(1, 4);
    script({0.1});
    EXPECT_EQ(randomize().rewritten, 4);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(tw.uniform.values.size(), 1u);
}

// Eight values are cycled through 200 segments, among them 0.0 and values just under 1.0. Every
// result must stay inside its default range, sit on its step and end on a whole or half second.
TEST_F(RandomizeFixture, DefaultPreferencesStayInsideTheirRangesAndSteps)
{
    open(regularSegments(200));
    select(1, 200);
    // The ends of the generator's range and values in between, over and over.
    tw.uniform.values.clear();
    const double draws[] = {0.0, 0.9999999999, 0.5, 0.05, 0.95, 0.999999, 0.0000001, 0.33};
    for (int i = 0; i < 200 * 9; ++i)
        tw.uniform.values.push_back(draws[i % 8]);
    randomize();
    for (const SegmentRecord& s : records()) {
        for (float f : {s.Ch1FreqStart, s.Ch1FreqFinish, s.Ch2FreqStart, s.Ch2FreqFinish}) {
            EXPECT_GE(f, 4.0f);
            EXPECT_LE(f, 19.9f);
            // Checks, within float tolerance, that the value sits on a tenth.
            EXPECT_FLOAT_EQ(std::round(f * 10.0f) / 10.0f, f);
        }
        for (int b : {s.Ch1BriteStart, s.Ch1BriteFinish, s.Ch2BriteStart, s.Ch2BriteFinish}) {
            EXPECT_GE(b, 0);
            EXPECT_LE(b, 15);
        }
        for (int p : {s.PitchStart, s.PitchFinish}) {
            EXPECT_GE(p, 150);
            EXPECT_LE(p, 350);
            EXPECT_EQ(p % 10, 0);
        }
        const QString time = s.segTimeText().trimmed();
        const float tenths = durationTenths(time);
        EXPECT_GE(tenths, 100.0f) << time.toStdString();
        EXPECT_LE(tenths, 600.0f) << time.toStdString();
        EXPECT_TRUE(time.endsWith(QLatin1String(".0")) || time.endsWith(QLatin1String(".5"))) << time.toStdString();
    }
}

// When maximum equals minimum, the stored value is that limit whatever the draw, and the
// parameter's rounding is not applied. Pitch 155 survives even though pitch otherwise goes to
// tens.
TEST_F(RandomizeFixture, EqualLimitsGiveExactlyThatValue)
{
    open(regularSegments(1));
    prefs.setLimits(0, true, 7.3f, 7.3f);
    prefs.setLimits(1, true, 9.0f, 9.0f);
    // Channel 2 frequency is pinned at 50, well above the default maximum of 20.
    prefs.setLimits(2, true, 50.0f, 50.0f);
    prefs.setLimits(3, true, 0.0f, 0.0f);
    prefs.setLimits(4, true, 155.0f, 155.0f); // not a multiple of ten
    prefs.setTimeTexts(QStringLiteral("0:42.5"), QStringLiteral("0:42.5"));
    select(1, 1);
    // Eleven draws alternate high and low, and the equal limits override them all.
    script({0.9, 0.1, 0.9, 0.1, 0.9, 0.1, 0.9, 0.1, 0.9, 0.1, 0.7});
    randomize();
    const SegmentRecord s = records()[0];
    EXPECT_EQ(s.Ch1FreqStart, 7.3f);
    EXPECT_EQ(s.Ch1FreqFinish, 7.3f);
    EXPECT_EQ(s.Ch1BriteStart, 9);
    EXPECT_EQ(s.Ch1BriteFinish, 9);
    EXPECT_EQ(s.Ch2FreqStart, 50.0f);
    EXPECT_EQ(s.Ch2BriteFinish, 0);
    EXPECT_EQ(s.PitchStart, 155);
    EXPECT_EQ(s.PitchFinish, 155);
    EXPECT_EQ(s.segTimeText().trimmed(), QStringLiteral("0:42.5"));
}

// Only time takes part, so each table takes one draw. 100 + 0.206 × 500 = 203 tenths, shown as
// 20.0; 0.21 gives 205 tenths, shown as 20.5.
TEST(RandomizeTable, DurationDrawsRoundToHalfSeconds)
{
    struct Case {
        double r; // over 100..600 tenths
        const char* text;
    };
    const Case cases[] = {{0.2, "0:20.0"}, {0.206, "0:20.0"}, {0.21, "0:20.5"}, {0.218, "0:20.5"}, {1.0 - 1e-12, "1:00.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<SegmentRecord> table = regularSegments(1);
        RandomPrefs onlyTime = defaultRandomPrefs();
        for (int k = 0; k < kRandomParamCount; ++k)
            onlyTime.setLimits(k, false, 1.0f, 1.0f);
        test::ScriptedUniformSource uniform;
        uniform.values = {c.r};
        // The range 1..1 covers the vector's only record.
        randomizeTable(table, 1, 1, onlyTime, uniform);
        EXPECT_EQ(table[0].segTimeText().trimmed(), QString::fromLatin1(c.text));
    }
}

// With RndOptions 0, each start copies the finish of the previous regular segment, so only
// finishes are drawn for the parameters that take part.
TEST_F(RandomizeFixture, WithoutJumpsEachStartFollowsThePreviousFinish)
{
    std::vector<SegmentRecord> session = regularSegments(5);
    session[0].Ch1FreqFinish = 6.5f;
    session[0].Ch1BriteFinish = 3;
    session[0].PitchFinish = 220;
    session[1] = specialSegment(SegmentKind::Supplemental, 2);
    open(session);
    prefs.RndOptions = 0; // no jumps, no flags
    for (int k : {2, 3})
        prefs.setLimits(k, false, 1.0f, 1.0f);
    prefs.setTimeTakesPart(false);
    select(3, 4);
    // Segment 3 follows segment 1 (the supplemental segment between is skipped);
    // only finishes are drawn: ch1 frequency, ch1 brightness, pitch.
    script({0.5, 0.2, 0.25, /* segment 4 */ 0.75, 1.0 / 15.0 * 0.5, 0.5});
    randomize();
    const std::vector<SegmentRecord> after = records();
    EXPECT_EQ(after[2].Ch1FreqStart, 6.5f);
    EXPECT_EQ(after[2].Ch1FreqFinish, 12.0f);
    EXPECT_EQ(after[2].Ch1BriteStart, 3);
    EXPECT_EQ(after[2].Ch1BriteFinish, 3);
    EXPECT_EQ(after[2].PitchStart, 220);
    EXPECT_EQ(after[2].PitchFinish, 200);
    // Segment 4 starts from the values just drawn for segment 3, not from the values saved before.
    EXPECT_EQ(after[3].Ch1FreqStart, 12.0f);
    EXPECT_EQ(after[3].Ch1FreqFinish, 16.0f);
    EXPECT_EQ(after[3].Ch1BriteStart, 3);
    EXPECT_EQ(after[3].Ch1BriteFinish, 1);
    EXPECT_EQ(after[3].PitchStart, 200);
    EXPECT_EQ(after[3].PitchFinish, 250);
    EXPECT_TRUE(tw.uniform.values.empty());
}

// A first segment with nothing before it to follow draws its start as well: 0.25 gives 8.0, then
// 0.5 gives 12.0.
TEST_F(RandomizeFixture, WithoutJumpsTheFirstSegmentOfTheSessionDrawsItsStart)
{
    open(regularSegments(2));
    prefs.RndOptions = 0;
    for (int k = 1; k < kRandomParamCount; ++k)
        prefs.setLimits(k, false, 1.0f, 1.0f);
    prefs.setTimeTakesPart(false);
    select(1, 1);
    script({0.25, 0.5});
    randomize();
    EXPECT_EQ(records()[0].Ch1FreqStart, 8.0f);
    EXPECT_EQ(records()[0].Ch1FreqFinish, 12.0f);
}

// All parameters are off, time takes part and all six options are checked. After the duration draw
// (0.5 gives 350 tenths, 0:35.0) come five flag draws, one per flag option. A value below 0.5 sets
// the flag and 0.5 or above clears it, as 0.4999 against 0.5 shows. The jump option takes no draw.
TEST_F(RandomizeFixture, CheckedOptionsDrawTheirFlagsAfterTheDuration)
{
    std::vector<SegmentRecord> session = regularSegments(1);
    session[0].ActiveFlags = kActiveLights | kActiveSound | kActiveSync; // sync on, sound mod off
    session[0].ModeFlags = 0;
    session[0].SoftFlags |= kSoftBinauralBeat;
    open(session);
    for (int k = 0; k < kRandomParamCount; ++k)
        prefs.setLimits(k, false, 1.0f, 1.0f);
    prefs.RndOptions = 0x3F;
    select(1, 1);
    // duration, then Dual LFOs on, Sync off, Dual B B on, Bin. Beat off, Sound Mod on.
    script({0.5, 0.1, 0.9, 0.4999, 0.5, 0.0});
    randomize();
    const SegmentRecord s = records()[0];
    EXPECT_EQ(s.segTimeText().trimmed(), QStringLiteral("0:35.0"));
    EXPECT_EQ(s.ModeFlags & (kModeDualLFOs | kModeDualBB), kModeDualLFOs | kModeDualBB);
    // Sync is cleared and sound mod is set, while the lights and sound bits are kept.
    EXPECT_EQ(s.ActiveFlags, kActiveLights | kActiveSound | kActiveSoundMod);
    EXPECT_EQ(s.SoftFlags & kSoftBinauralBeat, 0);
    EXPECT_TRUE(tw.uniform.values.empty());
}

// 0x20 checks only the jump option, so no flag is drawn and all three flag words keep their bits.
TEST_F(RandomizeFixture, ClearedOptionsLeaveTheFlagsAsTheyAre)
{
    std::vector<SegmentRecord> session = regularSegments(1);
    session[0].ActiveFlags = kActiveLights | kActiveSound | kActiveSync | kActiveSoundMod;
    open(session);
    const SegmentRecord before = records()[0];
    prefs.RndOptions = 0x20;
    select(1, 1);
    randomize();
    const SegmentRecord after = records()[0];
    EXPECT_EQ(after.ActiveFlags, before.ActiveFlags);
    EXPECT_EQ(after.ModeFlags, before.ModeFlags);
    EXPECT_EQ(after.SoftFlags, before.SoftFlags);
}

// Each damaged limit or time text must still give values inside the editors' ranges. The fallback
// 0.999999 places draws near the top of their ranges.
TEST(RandomizeTable, DamagedLimitsNeverLeaveTheEditorsRanges)
{
    struct Case {
        const char* name;
        int limit;
        float value;
    };
    const Case cases[] = {
        {"NaN maximum", 0, std::nanf("")},
        {"infinite pitch minimum", 9, INFINITY},
        {"huge pitch", 8, 1e9f},
        {"negative minimum", 1, -50.0f},
        {"huge brightness", 2, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SegmentRecord> table = regularSegments(1);
        RandomPrefs damaged = defaultRandomPrefs();
        // RndLimits holds a maximum and then a minimum for each parameter, so index 0 is the
        // channel 1 frequency maximum and index 9 is the pitch minimum.
        damaged.RndLimits[c.limit] = c.value;
        // Both time texts lie outside the time slider's range.
        damaged.setTimeTexts(QStringLiteral("99999:00"), QStringLiteral("-5:00"));
        test::ScriptedUniformSource uniform;
        uniform.fallback = 0.999999;
        randomizeTable(table, 1, 1, damaged, uniform);
        const SegmentRecord& s = table[0];
        EXPECT_TRUE(std::isfinite(s.Ch1FreqStart));
        EXPECT_GE(s.Ch1FreqStart, 0.5f);
        EXPECT_LE(s.Ch1FreqFinish, 50.0f);
        EXPECT_LE(s.Ch1BriteStart, 15);
        EXPECT_GE(s.PitchFinish, 40);
        EXPECT_LE(s.PitchFinish, 600);
        EXPECT_LE(durationTenths(s.segTimeText()), 12000.0f);
        EXPECT_GE(durationTenths(s.segTimeText()), 5.0f);
    }
    // A parameter whose maximum is not a number does not take part.
    std::vector<SegmentRecord> table = regularSegments(1);
    RandomPrefs damaged = defaultRandomPrefs();
    damaged.RndLimits[0] = std::nanf("");
    test::ScriptedUniformSource uniform;
    randomizeTable(table, 1, 1, damaged, uniform);
    // With no draws scripted, the start keeps the value regularSegment(1) built it with.
    EXPECT_EQ(table[0].Ch1FreqStart, regularSegment(1).Ch1FreqStart);
}

} // namespace
} // namespace corvane
