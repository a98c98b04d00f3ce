#include "editor/segmenteditor.h"

#include "editor/valuekind.h"
#include "session/selection.h"

#include <algorithm>

namespace corvane {

SegmentEditor::SegmentEditor(SessionDocument& document, EditorState& editor)
    : m_document(document), m_editor(editor)
{
    m_fields = fieldsFromRecord(m_base);
}

SegmentRecord SegmentEditor::loadSegment(int n)
{
    SessionState& s = session();
    n = std::clamp(n, 1, std::max(s.segmentCount, 1));
    s.segmentInEditor = n;
    SegmentRecord record;
    if (m_document.readSegment(n, record))
        m_base = record;
    m_fields = fieldsFromRecord(m_base);
    return m_base;
}

const SegmentRecord& SegmentEditor::encode()
{
    m_editor.work = encodeEditorSegment(m_fields, m_base, session().segmentCount);
    return m_editor.work;
}

bool SegmentEditor::commitToRecord(int n)
{
    SessionState& s = session();
    if (s.segmentCount < 1)
        return false;
    n = std::clamp(n, 1, s.segmentCount);
    SegmentRecord record;
    if (!m_document.readSegment(n, record) || !record.isRegular())
        return false;

    // The device bytes come from encoding exactly what the fields show now, so
    // they can never lag behind the values written beside them.
    m_base = record;
    const SegmentRecord work = encode();
    SegmentRecord updated = record;
    updated.SegNum = static_cast<std::int16_t>(n);
    for (int p = 1; p < kParamCount; ++p)
        setParamFromText(updated, p, m_fields.text[p]);
    updated.setDeviceBytes(work.deviceBytes());
    // The last segment always ends with light and sound soft off: a box the
    // user unchecked there does not take the flags out of the record.
    if (n == s.segmentCount)
        updated.SoftFlags |= record.SoftFlags & (kSoftLastSegment | kSoftLightOff | kSoftSoundOff);

    if (updated == record)
        return true;
    if (!m_document.writeSegment(n, updated))
        return false;
    m_base = updated;
    m_document.setModified(true);
    return true;
}

SegmentEditor::ValueChange SegmentEditor::changeValue(Param param, int sliderValue)
{
    const ValueKind kind = kindOf(param);
    const CaptionResult caption = applyCaptionRules(kind, sliderValueText(kind, sliderValue));
    m_fields.text[index(param)] = caption.text;
    if (session().tableShown)
        commitToRecord(session().segmentInEditor); // encodes the fields once
    else
        encode(); // the editor's buffer, with no session to store it in
    return {caption.text, !caption.timeReplaced};
}

SegmentRange SegmentEditor::clampedSelection() const
{
    SessionState clamped = m_document.state();
    ClampSelection(clamped);
    return {clamped.selectionStart, clamped.selectionFinish};
}

NormalizeContext SegmentEditor::normalizeContext() const
{
    const SessionState& s = m_document.state();
    NormalizeContext context;
    context.segmentCount = s.segmentCount;
    context.segmentRunActive = s.segmentRunActive;
    context.insertInProgress = s.insertInProgress;
    return context;
}

template <typename Change>
void SegmentEditor::changeRegularSegments(const Change& change)
{
    const SegmentRange range = clampedSelection();
    bool modified = false;
    for (int n = range.start; n <= range.finish; ++n) {
        SegmentRecord record;
        if (!m_document.readSegment(n, record) || !record.isRegular())
            continue;
        const SegmentRecord before = record;
        change(record, n);
        if (record == before)
            continue;
        if (m_document.writeSegment(n, record))
            modified = true;
        if (n == session().segmentInEditor)
            m_base = record;
    }
    if (modified)
        m_document.setModified(true);
}

void SegmentEditor::applyToSelection(const QString& value)
{
    const int param = m_editor.currentParam;
    if (param < 1 || param >= kParamCount)
        return;
    changeRegularSegments([&](SegmentRecord& record, int n) {
        setParamFromText(record, param, value);
        NormalizeContext context = normalizeContext();
        NormalizeSegment(record, n, context);
    });
}

void SegmentEditor::writeOptionOverSelection(int element, bool on)
{
    if (element < 0 || element >= kOptionCount)
        return;
    changeRegularSegments([&](SegmentRecord& record, int n) {
        setOptionFlag(record, element, on);
        NormalizeContext context = normalizeContext();
        NormalizeSegment(record, n, context);
    });
    // The box shows the new state even where the rule keeps a flag in the
    // record (soft off of the last segment); committing keeps that flag.
    m_fields.checked[element] = on;
    m_fields.applyEnablingRules();
}

void SegmentEditor::writeSoundTableOverSelection(int table)
{
    table &= kSoftSoundTableMask;
    changeRegularSegments([&](SegmentRecord& record, int) {
        record.SoftFlags = static_cast<std::uint8_t>((record.SoftFlags & ~kSoftSoundTableMask) | table);
    });
    m_fields.soundTable = table;
}

} // namespace corvane
