/*
 * Tests the session lint checks over record vectors built with the timeline test builders. The
 * checks cover flicker in the 15-25 Hz band, abrupt jumps between a finish and the next start,
 * channels at the unit's stored rate, very short segments, ignored channel 2 values and total
 * session length. Each test filters the findings of SessionLint::check by code and checks the
 * segment number (1-based, 0 for session-wide), the level and the message text. The flicker cases
 * form a parameterised suite that sits on the band edges and on the flags that decide whether a
 * channel is lit.
 */
#include "segments.h"
#include "timeline/sessionlint.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using corvane::testing::regular;
using corvane::testing::special;

namespace {

// Runs the whole-session check and keeps the findings with the given code, in the order check
// returns them.
std::vector<LintFinding> findingsWithCode(const std::vector<SegmentRecord>& records, const QString& code)
{
    std::vector<LintFinding> out;
    for (const LintFinding& f : SessionLint::check(records)) {
        if (f.code == code)
            out.push_back(f);
    }
    return out;
}

// One flicker case: the channel 1 ramp and brightness, the active and mode flags, the channel 2
// ramp with one brightness for both ends, and whether a finding is expected.
struct FlickerCase {
    const char* name;
    float ch1Start, ch1Finish;
    int briteStart, briteFinish;
    std::uint8_t activeFlags;
    std::uint8_t modeFlags;
    float ch2Start, ch2Finish;
    int brite2;
    bool flagged;
};

class FlickerCheck : public ::testing::TestWithParam<FlickerCase> {};

// A ramp counts when it passes through the band, as in 10 -> 30. A channel counts if it is lit at
// either end: brightness 0 -> 1 at 20 Hz is flagged, 0 -> 0 is not.
TEST_P(FlickerCheck, FlagsExactlyTheLitChannelsThatReach15To25Hz)
{
    const FlickerCase& c = GetParam();
    // regular copies channel 1 into channel 2; the assignments below then replace every field the
    // case controls.
    SegmentRecord r = regular(c.ch1Start, c.ch1Finish);
    r.Ch1BriteStart = static_cast<std::uint8_t>(c.briteStart);
    r.Ch1BriteFinish = static_cast<std::uint8_t>(c.briteFinish);
    r.ActiveFlags = c.activeFlags;
    r.ModeFlags = c.modeFlags;
    r.Ch2FreqStart = c.ch2Start;
    r.Ch2FreqFinish = c.ch2Finish;
    r.Ch2BriteStart = r.Ch2BriteFinish = static_cast<std::uint8_t>(c.brite2);

    // The case record sits second, after a steady 8 Hz segment, so a finding must name segment 2.
    // SessionLint::flicker on the record alone must agree with the whole check.
    const auto found = findingsWithCode({regular(8, 8), r}, QStringLiteral("flicker-15-25"));
    EXPECT_EQ(SessionLint::flicker(r, 2).has_value(), c.flagged);
    ASSERT_EQ(found.size(), c.flagged ? 1u : 0u);
    if (c.flagged) {
        EXPECT_EQ(found[0].segment, 2);
        EXPECT_EQ(found[0].level, LintLevel::Warning);
    }
}

// Flags 1 = lights active, 2 = sound active; mode 1 = "Dual LFOs".
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FlickerCheck,
    ::testing::Values(FlickerCase{"Start15", 15.0f, 15.0f, 15, 15, 3, 0, 4, 4, 15, true},
                      FlickerCase{"Finish25", 8.0f, 25.0f, 15, 15, 3, 0, 4, 4, 15, true},
                      FlickerCase{"Below", 14.9f, 14.9f, 15, 15, 3, 0, 4, 4, 15, false},
                      FlickerCase{"Above", 25.1f, 25.1f, 15, 15, 3, 0, 4, 4, 15, false},
                      FlickerCase{"RampUpThrough", 10.0f, 30.0f, 15, 15, 3, 0, 4, 4, 15, true},
                      FlickerCase{"RampDownThrough", 30.0f, 10.0f, 15, 15, 3, 0, 4, 4, 15, true},
                      FlickerCase{"RampBelow", 5.0f, 14.9f, 15, 15, 3, 0, 4, 4, 15, false},
                      FlickerCase{"Dark", 20.0f, 20.0f, 0, 0, 3, 0, 4, 4, 15, false},
                      FlickerCase{"LitAtFinishOnly", 20.0f, 20.0f, 0, 1, 3, 0, 4, 4, 15, true},
                      FlickerCase{"LightsOff", 20.0f, 20.0f, 15, 15, 2, 1, 20, 20, 15, false},
                      FlickerCase{"Channel2WithDualLFOs", 8.0f, 8.0f, 15, 15, 1, 1, 18, 18, 15, true},
                      FlickerCase{"Channel2DarkWithDualLFOs", 8.0f, 8.0f, 15, 15, 1, 1, 18, 18, 0, false},
                      FlickerCase{"Channel2WithoutDualLFOs", 8.0f, 8.0f, 15, 15, 3, 2, 18, 18, 15, false},
                      // "Do Spcl LF1" (16) / "Do Spcl LF2" (128): the unit plays its stored rate instead.
                      FlickerCase{"Channel1AtTheStoredRate", 20.0f, 20.0f, 15, 15, 1 | 16, 0, 4, 4, 15, false},
                      FlickerCase{"Channel2AtTheStoredRate", 8.0f, 8.0f, 15, 15, 1 | 128, 1, 18, 18, 15, false},
                      FlickerCase{"Channel1StoredChannel2Own", 20.0f, 20.0f, 15, 15, 1 | 16, 1, 18, 18, 15, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionLint, FlickerFindingReadsAsOneLine)
{
    // Channel 1 ramps 10 -> 30 Hz and channel 2 holds 20 Hz with Dual LFOs. Behind a regular and a
    // supplemental record it is segment 3, and both channels are reported in one line.
    SegmentRecord r = regular(10, 30);
    r.ModeFlags = kModeDualLFOs;
    r.Ch2FreqStart = r.Ch2FreqFinish = 20;
    const auto found = findingsWithCode({regular(8, 8), special(SegmentKind::Supplemental), r},
                                        QStringLiteral("flicker-15-25"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(formatFinding(found[0]),
              QStringLiteral("3 flicker-15-25: channel 1 flickers at 10 -> 30 Hz and channel 2 flickers at 20 Hz, "
                             "within 15-25 Hz, the flicker most likely to provoke a seizure in photosensitive people"));
    // A flicker finding is a warning; a steady 8 Hz session has none.
    EXPECT_TRUE(SessionLint::hasWarning(SessionLint::check({r})));
    EXPECT_FALSE(SessionLint::hasWarning(SessionLint::check({regular(8, 8)})));
}

struct JumpCase {
    const char* name;
    SegmentRecord before, after;
    bool flagged;
};

// Sets channel 1's finish and start brightness and replaces the soft flags entirely. The finish
// comes first in the arguments.
SegmentRecord withBrightness(SegmentRecord r, int finish, int start, std::uint8_t soft = 0)
{
    r.Ch1BriteFinish = static_cast<std::uint8_t>(finish);
    r.Ch1BriteStart = static_cast<std::uint8_t>(start);
    r.SoftFlags = soft;
    return r;
}

TEST(SessionLint, AbruptJumpsBetweenFinishAndNextStart)
{
    // A 4 Hz step from 8 to 12 is flagged, while 3.9 Hz is not. 1 to 2 Hz is flagged as a
    // doubling, and ramps meeting at 10 have no step. Brightness 15 to 7 is flagged, 15 to 8 is
    // not, and a step under kSoftLightOn is not.
    const std::vector<JumpCase> cases{
        {"4 Hz up", regular(6, 8), regular(12, 12), true},
        {"3.9 Hz up", regular(6, 8), regular(11.9f, 12), false},
        {"doubling at low rates", regular(3, 1), regular(2, 2), true},
        {"ramps meeting", regular(4, 10), regular(10, 4), false},
        {"brightness 15 to 7", regular(8, 8), withBrightness(regular(8, 8), 0, 7), true},
        {"brightness 15 to 8", regular(8, 8), withBrightness(regular(8, 8), 0, 8), false},
        {"brightness step under a soft on", regular(8, 8), withBrightness(regular(8, 8), 0, 0, kSoftLightOn), false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = findingsWithCode({c.before, c.after}, QStringLiteral("abrupt-jump"));
        ASSERT_EQ(found.size(), c.flagged ? 1u : 0u);
        if (c.flagged) {
            EXPECT_EQ(found[0].segment, 2);
            // Jump findings are informational, one level below the flicker warning.
            EXPECT_EQ(found[0].level, LintLevel::Info);
        }
    }
}

TEST(SessionLint, JumpsAreFoundAcrossSpecialRecords)
{
    // The special records between the two regular segments are passed over. The 8 -> 20 Hz step is
    // reported on segment 4, the first regular record after them.
    const auto found = findingsWithCode({regular(8, 8), special(SegmentKind::Biofeedback1),
                                         special(SegmentKind::Biofeedback2), regular(20, 20)},
                                        QStringLiteral("abrupt-jump"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].segment, 4);
    EXPECT_EQ(found[0].message, QStringLiteral("jumps at its start: channel 1 from 8 to 20 Hz"));
}

TEST(SessionLint, AChannelAtTheUnitsStoredRateIsNamedNotJudgedByItsOwnValues)
{
    SegmentRecord both = regular(20, 20);
    both.ActiveFlags = kActiveLights | kActiveSpclLF1 | kActiveSpclLF2;
    both.ModeFlags = kModeDualLFOs;
    SegmentRecord lightsOff = regular(8, 8);
    lightsOff.ActiveFlags = kActiveSound | kActiveSpclLF1; // the box is greyed; nothing flickers
    SegmentRecord ch2Single = regular(8, 8);
    ch2Single.ActiveFlags = kActiveLights | kActiveSpclLF2; // channel 2 follows channel 1
    // Only the first record is reported. The second has lights off, and the third has Dual LFOs
    // off, so its channel 2 follows channel 1.
    const auto found = findingsWithCode({both, lightsOff, ch2Single}, QStringLiteral("stored-rate"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].segment, 1);
    EXPECT_EQ(found[0].level, LintLevel::Info);
    EXPECT_EQ(found[0].message,
              QStringLiteral("channel 1 (\"Do Spcl LF1\") and channel 2 (\"Do Spcl LF2\") flicker at the rate the unit "
                             "keeps as its supplemental default, which the session does not hold: check that rate "
                             "for 15-25 Hz"));
}

TEST(SessionLint, VeryShortSegments)
{
    // 0.5 s and 0.9 s are reported and 1.0 s is not; the message gives the played time to a tenth.
    const auto found = findingsWithCode({regular(8, 8, " 0:00.5"), regular(8, 8, " 0:01.0"), regular(8, 8, " 0:00.9")},
                                        QStringLiteral("short-segment"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].segment, 1);
    EXPECT_EQ(found[1].segment, 3);
    EXPECT_EQ(found[1].message, QStringLiteral("plays only 0.9 s"));
}

TEST(SessionLint, Channel2ValuesIgnoredWithoutDualLFOs)
{
    SegmentRecord ignored = regular(8, 8);
    ignored.Ch2FreqStart = 4;
    SegmentRecord played = ignored;
    played.ModeFlags = kModeDualLFOs;
    SegmentRecord dark = ignored;
    dark.ActiveFlags = kActiveSound; // no lights: nothing is ignored that would be seen
    // Only the first record is reported. The second turns Dual LFOs on so channel 2 plays, the
    // third has no lights, and the fourth has channel 2 equal to channel 1.
    const auto found = findingsWithCode({ignored, played, dark, regular(8, 8)}, QStringLiteral("ch2-ignored"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].segment, 1);
    EXPECT_EQ(found[0].message, QStringLiteral("channel 2 is set to 4 -> 8 Hz but follows channel 1: \"Dual LFOs\" is off"));
}

TEST(SessionLint, SessionLongerThanAnAlbumRecords)
{
    // 40 segments of 27:12.0 play 65280 s, inside the duration word; 41 do not.
    std::vector<SegmentRecord> session(40, regular(8, 8, "27:12.0"));
    EXPECT_TRUE(findingsWithCode(session, QStringLiteral("session-too-long")).empty());
    // A supplemental marker adds no time, so 65280 s is still within the limit.
    session.push_back(special(SegmentKind::Supplemental));
    EXPECT_TRUE(findingsWithCode(session, QStringLiteral("session-too-long")).empty());
    session.push_back(regular(8, 8, "27:12.0"));
    const auto found = findingsWithCode(session, QStringLiteral("session-too-long"));
    ASSERT_EQ(found.size(), 1u);
    // 41 × 1632 s is 66912 s, printed as 18:35:12, which is over the 18:12:15 (65535 s) limit.
    // Session-wide findings carry segment 0.
    EXPECT_EQ(found[0].segment, 0);
    EXPECT_EQ(formatFinding(found[0]),
              QStringLiteral("0 session-too-long: the session plays 18:35:12; an album records at most 18:12:15 per session"));
    // Session-wide findings come first.
    EXPECT_EQ(SessionLint::check(session).front().code, QStringLiteral("session-too-long"));
}

TEST(SessionLint, DefaultSessionIsClean)
{
    // 500 default segments produce no findings of any code.
    EXPECT_TRUE(SessionLint::check(std::vector<SegmentRecord>(500, defaultSegment())).empty());
}

} // namespace
