#pragma once
// The segment editor's work on the open session, without widgets: loading a
// record into the fields, committing the fields into a record, encoding the
// editor segment, and the range writes of global editing (set-all values,
// option boxes and sound tables over the selected range).

#include "editor/editorfields.h"
#include "editor/editorstate.h"
#include "editor/valuekind.h"
#include "session/sessiondocument.h"

namespace corvane {

// A selected range of segment numbers, start <= finish.
struct SegmentRange {
    int start = 1;
    int finish = 1;
};

class SegmentEditor {
public:
    SegmentEditor(SessionDocument& document, EditorState& editor);

    EditorFields& fields() { return m_fields; }
    const EditorFields& fields() const { return m_fields; }
    EditorState& state() { return m_editor; }
    SessionState& session() { return m_document.state(); }
    SessionDocument& document() { return m_document; }

    // LoadSegmentIntoEditor without the widgets: clamps n, sets SegmentInEditor,
    // fills the fields and applies the enabling rules. The record of segment n is
    // also kept as the base of the work record (returned).
    SegmentRecord loadSegment(int n);

    // The editor segment encoded with the editor step (SendEditorSegment steps 1
    // and 2); the result is also kept as EditorState::work.
    const SegmentRecord& encode();

    // CommitEditorToRecord(n): nothing for a record that is not regular; the
    // values from the fields, the device and flag bytes from the editor encoding.
    // SessionModified is set when a stored byte changes. Returns whether written.
    bool commitToRecord(int n);

    // One step of the value slider on `param` (a slider value: tenths of a Hz,
    // tenths of a second, brightness, pitch): the field's text by the caption
    // rules, the editor segment encoded once and, with a session open, committed
    // once into its record. The encoded segment is EditorState::work.
    struct ValueChange {
        QString text;         // what the field shows now
        bool sendable = true; // false when a time without ":" was replaced: nothing goes to the unit
    };
    ValueChange changeValue(Param param, int sliderValue);

    // The selected range as ClampSelection leaves it: inside 1..SegmentCount,
    // start <= finish.
    SegmentRange clampedSelection() const;

    // ApplyToSelection(value): the value of CurrentParam into every regular
    // segment of the range, each normalized and written back.
    void applyToSelection(const QString& value);

    // Right button on option box `element`: `on` into every regular segment of
    // the range, each normalized and written back (the first keeps its soft on,
    // the last its soft off). The box in the editor then shows what its record
    // holds.
    void writeOptionOverSelection(int element, bool on);

    // Right button on sound table t: the table into every regular segment of the range.
    void writeSoundTableOverSelection(int table);

private:
    NormalizeContext normalizeContext() const;
    template <typename Change>
    void changeRegularSegments(const Change& change);

    SessionDocument& m_document;
    EditorState& m_editor;
    EditorFields m_fields;
    SegmentRecord m_base; // the record in the editor as last read
};

} // namespace corvane
