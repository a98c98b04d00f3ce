#pragma once
// The structural editing commands of the session table: Select All, Select
// boundary, Copy, Cut, Paste, Delete and Insert, and the insertion path of the
// biofeedback and supplemental command editors.
//
// Every command works on the open session: the new table is built in
// "temp.tmp" in the program folder and replaces the session file atomically,
// then the session is reopened so that numbers and soft flags are right. A
// refusal shows its message and leaves the session file untouched.
//
// Files in the program folder: "Temp.clp" (the clipboard, records numbered
// from 1), "tempPaste.tmp" (the block being inserted), "temp.tmp" (scratch).

#include "session/sessiondocument.h"
#include "session/tableedit_rules.h"
#include "session/tableedit_state.h"

#include <QStringView>

namespace corvane {

class TableEditor {
public:
    TableEditor(SessionDocument& document, TableEditState& edit);

    QString clipboardPath() const;
    QString pasteBlockPath() const;
    QString scratchPath() const;
    // Paste is offered while the clipboard file exists.
    bool clipboardExists() const;

    void selectAll();
    // cmdOkSB of the selection panel.
    void applySelectBoundary(QStringView startText, QStringView finishText);

    // Each command returns true when the session table was rewritten (Copy:
    // when the clipboard was written).
    bool copySelection();
    bool cutSelection();
    bool paste();
    bool deleteEditorSegment(); // asks first
    bool insertRow();

    // The biofeedback (two records) and supplemental command (one record)
    // editors insert their new segments before the segment in the editor.
    bool insertSpecialBlock(const SegmentTable& records, InsertKind kind);
    // The block already written to "tempPaste.tmp", of kind edit.insertKind.
    bool insertPreparedBlock();

private:
    bool refuse(const Refusal& refusal);
    bool deleteChecked(const SegmentTable& table, int start, int end);
    bool writePasteBlock(const SegmentTable& block);
    bool replaceSessionTable(const SegmentTable& table);
    void reopen();

    SessionDocument& m_document;
    SessionState& m_state;
    TableEditState& m_edit;
};

} // namespace corvane
