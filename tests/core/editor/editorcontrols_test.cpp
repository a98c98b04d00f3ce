/*
 * Checks how a segment record turns into editor control states and back. Dual B B survives
 * encoding only when both the sound flag and the binaural beat flag are set, while Dual LFOs
 * survives in every case; the flag bits and the last-segment state are read from the record.
 */
#include "editor/editorfields.h"
#include "session/segmentencoding.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(EditorControls, DualBinauralBeatCountsOnlyWhileItsBoxIsEnabled)
{
    // ActiveFlags sound bit, SoftFlags "Bin. Beat" bit -> whether "Dual B B" survives encoding.
    const struct {
        bool soundActive;
        bool binauralBeat;
        bool dualBBKept;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SegmentRecord r = defaultSegment();
        r.ActiveFlags = static_cast<std::uint8_t>(kActiveLights | (c.soundActive ? kActiveSound : 0));
        r.SoftFlags = c.binauralBeat ? kSoftBinauralBeat : 0;
        r.ModeFlags = kModeDualLFOs | kModeDualBB;
        // The extra arguments are the segment number and the segment count; isLastSegment holds
        // only when they are equal, as 4 of 4 against 3 of 4 shows.
        const EditorControls controls = editorControlsFromRecord(r, 3, 5);
        EXPECT_TRUE(controls.chkSegCtrl[10]);
        EXPECT_EQ(controls.dualBBEnabled, c.dualBBKept);
        SegmentRecord work = r;
        EncodeSegment(work, &controls);
        EXPECT_EQ((work.ModeFlags & kModeDualBB) != 0, c.dualBBKept)
            << "sound " << c.soundActive << " beat " << c.binauralBeat;
        EXPECT_TRUE(work.ModeFlags & kModeDualLFOs);
    }
}

TEST(EditorControls, FlagBitsAndLastSegment)
{
    SegmentRecord r = defaultSegment();
    // The low bits of SoftFlags carry the sound table, here 2.
    r.SoftFlags = 2 | kSoftSoundOff | kSoftLightOn | kSoftLastSegment;
    r.ActiveFlags = kActiveSpclLF2 | kActiveSync;
    const EditorControls c = editorControlsFromRecord(r, 4, 4);
    EXPECT_EQ(c.soundTable, 2);
    EXPECT_TRUE(c.chkSegCtrl[6]);
    EXPECT_TRUE(c.chkSegCtrl[1]);
    EXPECT_TRUE(c.chkSegCtrl[14]);
    EXPECT_TRUE(c.chkSegCtrl[3]);
    EXPECT_FALSE(c.chkSegCtrl[0]);
    EXPECT_TRUE(c.isLastSegment);
    EXPECT_FALSE(editorControlsFromRecord(r, 3, 4).isLastSegment);
}
