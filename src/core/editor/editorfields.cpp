/*
 * Maps the segment editor's option boxes to bits in a record's three flag bytes, derives which
 * boxes and fields are enabled, and converts records to and from the editor's texts.
 * fieldsFromRecord reads texts and checked boxes and then applies the enabling rules.
 * encodeEditorSegment writes the texts onto a copy of a base record and hands controls built from
 * the fields to EncodeSegment.
 */
#include "editor/editorfields.h"

#include "editor/valuekind.h"

#include <algorithm>
#include <cmath>

namespace corvane {

OptionFlag optionFlag(int element)
{
    using B = OptionFlag::Byte;
    switch (element) {
    case OptLightActive: return {B::Active, kActiveLights};
    case OptLightSoftOn: return {B::Soft, kSoftLightOn};
    case OptLightSoftOff: return {B::Soft, kSoftLightOff};
    case OptSync: return {B::Active, kActiveSync};
    case OptSoundActive: return {B::Active, kActiveSound};
    case OptSoundSoftOn: return {B::Soft, kSoftSoundOn};
    case OptSoundSoftOff: return {B::Soft, kSoftSoundOff};
    case OptBinauralBeat: return {B::Soft, kSoftBinauralBeat};
    case OptSoundMod: return {B::Active, kActiveSoundMod};
    case OptDualLFOs: return {B::Mode, kModeDualLFOs};
    case OptDualBB: return {B::Mode, kModeDualBB};
    case OptSpclLF1: return {B::Active, kActiveSpclLF1};
    case OptSpclSnd: return {B::Active, kActiveSpclSnd};
    case OptNoBioFdCtrl: return {B::Active, kActiveNoBioFdCtrl};
    case OptSpclLF2: return {B::Active, kActiveSpclLF2};
    default: break;
    }
    // An unknown element gets a zero mask, so optionFlagSet reports false and setOptionFlag leaves
    // the byte as it is.
    return {B::Active, 0};
}

namespace {
std::uint8_t& flagByte(SegmentRecord& record, OptionFlag::Byte byte)
{
    switch (byte) {
    case OptionFlag::Byte::Soft: return record.SoftFlags;
    case OptionFlag::Byte::Mode: return record.ModeFlags;
    case OptionFlag::Byte::Active: break;
    }
    return record.ActiveFlags;
}
} // namespace

bool optionFlagSet(const SegmentRecord& record, int element)
{
    const OptionFlag flag = optionFlag(element);
    // The cast only lets the shared lookup return a reference; this path reads the byte and never
    // writes it.
    return (flagByte(const_cast<SegmentRecord&>(record), flag.byte) & flag.bit) != 0;
}

void setOptionFlag(SegmentRecord& record, int element, bool on)
{
    const OptionFlag flag = optionFlag(element);
    std::uint8_t& byte = flagByte(record, flag.byte);
    byte = on ? (byte | flag.bit) : (byte & ~flag.bit);
}

QString optionCaption(int element)
{
    static const char* const captions[kOptionCount] = {
        "Active", "Soft on", "Soft off", "Sync", "Active", "Soft on", "Soft off", "Bin. Beat",
        "Sound Mod.", "Dual LFOs", "Dual B B", "Do Spcl LF1", "Do Spcl Snd", "No BioFd Ctrl", "Do Spcl LF2"};
    // The light and sound groups share the captions "Active", "Soft on" and "Soft off"; an index
    // outside the table gives an empty text.
    return element >= 0 && element < kOptionCount ? QString::fromLatin1(captions[element]) : QString();
}

void EditorFields::applyEnablingRules()
{
    // Reads the checked states before enabled is reset; the three boxes set to true below stay
    // enabled whatever is checked.
    const bool light = checked[OptLightActive];
    const bool sound = checked[OptSoundActive];
    enabled.fill(false);
    enabled[OptLightActive] = true;
    enabled[OptSoundActive] = true;
    enabled[OptNoBioFdCtrl] = true;
    for (int e : {OptLightSoftOn, OptLightSoftOff, OptDualLFOs, OptSpclLF1, OptSpclLF2})
        enabled[e] = light;
    for (int e : {OptSoundSoftOn, OptSoundSoftOff, OptBinauralBeat, OptSoundMod, OptSpclSnd})
        enabled[e] = sound;
    soundTablesEnabled = sound;
    // Dual B B needs Bin. Beat both enabled and checked, so it must be set after the sound group
    // above.
    enabled[OptDualBB] = enabled[OptBinauralBeat] && checked[OptBinauralBeat];

    // A checked box that is disabled does not count: with light off, a checked Dual LFOs leaves
    // dualLFOs false and Sync disabled.
    const bool dualLFOs = enabled[OptDualLFOs] && checked[OptDualLFOs];
    const bool dualBB = enabled[OptDualBB] && checked[OptDualBB];
    enabled[OptSync] = (light || sound) && dualLFOs;

    fieldEnabled.fill(true);
    // Fields 3 and 8 are the channel 2 frequency start and finish (see paramText), editable only
    // when dual LFOs or dual binaural beats are in effect.
    fieldEnabled[3] = fieldEnabled[8] = dualLFOs || dualBB;
}

EditorControls EditorFields::controls(int segmentCount) const
{
    EditorControls c;
    c.chkSegCtrl = checked;
    c.dualBBEnabled = enabled[OptDualBB];
    c.soundTable = soundTable;
    // The segment number text is truncated to an integer and compared with the count;
    // editorControlsFromRecord overrides this with the caller's number.
    c.isLastSegment = static_cast<int>(leadingNumber(text[0])) == segmentCount;
    return c;
}

QString paramText(const SegmentRecord& r, int param)
{
    switch (param) {
    case 0: return QString::number(r.SegNum);
    case 1: return shortestText(r.Ch1FreqStart);
    case 2: return QString::number(r.Ch1BriteStart);
    case 3: return shortestText(r.Ch2FreqStart);
    case 4: return QString::number(r.Ch2BriteStart);
    case 5: return QString::number(r.PitchStart);
    case 6: return shortestText(r.Ch1FreqFinish);
    case 7: return QString::number(r.Ch1BriteFinish);
    case 8: return shortestText(r.Ch2FreqFinish);
    case 9: return QString::number(r.Ch2BriteFinish);
    case 10: return QString::number(r.PitchFinish);
    case kTimeParam: return r.segTimeText();
    default: break;
    }
    return {};
}

EditorFields fieldsFromRecord(const SegmentRecord& record)
{
    EditorFields f;
    for (int p = 0; p < kParamCount; ++p)
        f.text[p] = paramText(record, p);
    for (int e = 0; e < kOptionCount; ++e)
        f.checked[e] = optionFlagSet(record, e);
    f.soundTable = record.SoftFlags & kSoftSoundTableMask;
    // Runs last because the rules read the checked states set above.
    f.applyEnablingRules();
    return f;
}

EditorControls editorControlsFromRecord(const SegmentRecord& record, int segNum, int segmentCount)
{
    EditorControls controls = fieldsFromRecord(record).controls(segmentCount);
    controls.isLastSegment = segNum == segmentCount;
    return controls;
}

namespace {
std::uint8_t toBrightness(const QString& text)
{
    // Rounded by roundHalfEven, then clamped to 0..255, so "300" stores 255.
    return static_cast<std::uint8_t>(std::clamp(roundHalfEven(leadingNumber(text)), 0, 255));
}
std::int16_t toPitch(const QString& text)
{
    return static_cast<std::int16_t>(std::clamp(roundHalfEven(leadingNumber(text)), -32768, 32767));
}
float toFrequency(const QString& text)
{
    // No clamp or rounding: the leading number is only narrowed to float.
    return static_cast<float>(leadingNumber(text));
}
} // namespace

void storeTimeText(SegmentRecord& record, const QString& text)
{
    const QString trimmed = text.trimmed();
    // An unchanged text keeps the stored padding; a new one is trimmed and left-padded with spaces
    // to kSegTimeSize.
    if (record.segTimeText().trimmed() == trimmed)
        return;
    record.setSegTimeText(trimmed.rightJustified(kSegTimeSize, u' '));
}

void setParamFromText(SegmentRecord& r, int param, const QString& text)
{
    switch (param) {
    case 1: r.Ch1FreqStart = toFrequency(text); break;
    case 2: r.Ch1BriteStart = toBrightness(text); break;
    case 3: r.Ch2FreqStart = toFrequency(text); break;
    case 4: r.Ch2BriteStart = toBrightness(text); break;
    case 5: r.PitchStart = toPitch(text); break;
    case 6: r.Ch1FreqFinish = toFrequency(text); break;
    case 7: r.Ch1BriteFinish = toBrightness(text); break;
    case 8: r.Ch2FreqFinish = toFrequency(text); break;
    case 9: r.Ch2BriteFinish = toBrightness(text); break;
    case 10: r.PitchFinish = toPitch(text); break;
    case kTimeParam: storeTimeText(r, text); break;
    default: break;
    }
}

SegmentRecord encodeEditorSegment(const EditorFields& fields, const SegmentRecord& base, int segmentCount)
{
    // Starting from a copy of base keeps every field the editor does not show; the loop starts at
    // 1, so the segment number also comes from base.
    SegmentRecord work = base;
    for (int p = 1; p < kParamCount; ++p)
        setParamFromText(work, p, fields.text[p]);
    const EditorControls controls = fields.controls(segmentCount);
    // EncodeSegment runs only after all texts are stored, with controls built from the fields and
    // the segment count.
    EncodeSegment(work, &controls);
    return work;
}

} // namespace corvane
