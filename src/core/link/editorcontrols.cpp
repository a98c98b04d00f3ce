/*
 * Sets up the segment editor's controls from a loaded record: the fifteen check boxes and the
 * sound table come from the record's flag bytes. Dual B B enabling is then derived from the boxes
 * just set, along with whether this segment is the session's last.
 */
#include "link/editorcontrols.h"

namespace corvane {

bool dualBBEnabledFor(const EditorControls& controls)
{
    const bool soundActive = controls.chkSegCtrl[4];
    const bool binauralBeatChecked = controls.chkSegCtrl[7];
    return soundActive && binauralBeatChecked;
}

EditorControls editorControlsFromRecord(const SegmentRecord& r, int segNum, int segmentCount)
{
    EditorControls c;
    auto& box = c.chkSegCtrl;
    box[0] = r.ActiveFlags & kActiveLights;
    box[1] = r.SoftFlags & kSoftLightOn;
    box[2] = r.SoftFlags & kSoftLightOff;
    box[3] = r.ActiveFlags & kActiveSync;
    box[4] = r.ActiveFlags & kActiveSound;
    box[5] = r.SoftFlags & kSoftSoundOn;
    box[6] = r.SoftFlags & kSoftSoundOff;
    box[7] = r.SoftFlags & kSoftBinauralBeat;
    box[8] = r.ActiveFlags & kActiveSoundMod;
    box[9] = r.ModeFlags & kModeDualLFOs;
    box[10] = r.ModeFlags & kModeDualBB;
    box[11] = r.ActiveFlags & kActiveSpclLF1;
    box[12] = r.ActiveFlags & kActiveSpclSnd;
    box[13] = r.ActiveFlags & kActiveNoBioFdCtrl;
    box[14] = r.ActiveFlags & kActiveSpclLF2;
    c.soundTable = r.SoftFlags & kSoftSoundTableMask;
    // Reads boxes 4 and 7, so it must come after they are filled.
    c.dualBBEnabled = dualBBEnabledFor(c);
    // For example, segment 5 of 5 is the last segment.
    c.isLastSegment = segNum == segmentCount;
    return c;
}

} // namespace corvane
