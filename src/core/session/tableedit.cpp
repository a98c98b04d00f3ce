/*
 * TableEditor carries out the structural commands on the open session table through its
 * SessionDocument, and records copy and insert details in the shared TableEditState. Each command
 * reads the whole table and asks a rule function for a Refusal; on a refusal it shows the message
 * and stops. Otherwise it builds a new table, writes it to the scratch file, swaps it in with
 * replaceFileWithCopy and reopens the document. Inserts pass through the paste-block file: paste,
 * insertRow and insertSpecialBlock write that file and set insertKind, then insertPreparedBlock
 * reads it, deletes it and inserts its records.
 */
#include "session/tableedit.h"

#include "session/atomicfile.h"
#include "session/selection.h"
#include "session/sessionfile.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

PromptMessage fileWriteError(const QString& what, const QString& systemError)
{
    // The system's reason follows the description on its own line, using CRLF as the rule messages
    // do.
    return {QStringLiteral("File write ERROR!"), what + QStringLiteral("\r\n") + systemError,
            PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace

TableEditor::TableEditor(SessionDocument& document, TableEditState& edit)
    : m_document(document), m_state(document.state()), m_edit(edit)
{
}

QString TableEditor::clipboardPath() const { return m_document.folder().clipboardFile(); }
QString TableEditor::pasteBlockPath() const { return m_document.folder().file(QStringLiteral("tempPaste.tmp")); }
QString TableEditor::scratchPath() const { return m_document.folder().file(QStringLiteral("temp.tmp")); }

bool TableEditor::clipboardExists() const
{
    return QFileInfo::exists(clipboardPath());
}

bool TableEditor::refuse(const Refusal& refusal)
{
    // An empty Refusal means the rule allows the command; only a present one is shown, and the
    // true result tells the caller to stop.
    if (refusal)
        m_document.prompt().ask(*refusal);
    return refusal.has_value();
}

void TableEditor::selectAll()
{
    if (!m_state.tableShown)
        return;
    corvane::selectAll(m_state);
    emit m_document.sessionChanged();
}

void TableEditor::applySelectBoundary(QStringView startText, QStringView finishText)
{
    if (!m_state.tableShown)
        return;
    corvane::applySelectBoundary(m_state, m_document.readAllSegments(), startText, finishText);
    emit m_document.sessionChanged();
}

bool TableEditor::copySelection()
{
    if (!m_state.tableShown)
        return false;
    ClampSelection(m_state);
    const SegmentTable table = m_document.readAllSegments();
    // The range is widened before anything is copied, so the clipboard never
    // holds half a biofeedback pair.
    int start = m_state.selectionStart;
    int end = m_state.selectionFinish;
    BlockEnds ends;
    // MarkBlockEnds may move start back over a "BF Seg1" and end forward over a "BF Seg2", and it
    // records in ends which kinds begin and end the block; a later paste checks these against its
    // insertion point.
    if (refuse(MarkBlockEnds(table, start, end, ends)))
        return false;

    // The count is zeroed before the clipboard file is rewritten, so after a failed write paste
    // finds nothing to insert.
    m_edit.clipboardCount = 0;
    const SegmentTable block = CopyRange(table, start, end);
    if (const FileResult written = replaceFileContents(clipboardPath(), packSessionRecords(block)); !written) {
        m_document.prompt().ask(fileWriteError(QStringLiteral("The segments could not be copied:"), written.error));
        return false;
    }
    // The widened range, not the raw selection, is kept, so a cut deletes exactly what was copied.
    m_edit.clipboardCount = static_cast<int>(block.size());
    m_edit.rangeStart = start;
    m_edit.rangeEnd = end;
    m_edit.blockEnds = ends;
    // After a copy or cut the selection later collapses onto the editor's segment when a delete
    // runs; deleteEditorSegment clears this flag so a plain delete keeps the selection.
    m_edit.resetSelectionAfterDelete = true;
    m_state.pasteEnabled = true;
    emit m_document.sessionChanged();
    return true;
}

bool TableEditor::cutSelection()
{
    if (!copySelection())
        return false;
    // The table is read again after the copy; the deletion rules may still refuse, which leaves
    // the clipboard written but the session unchanged.
    return deleteChecked(m_document.readAllSegments(), m_edit.rangeStart, m_edit.rangeEnd);
}

bool TableEditor::deleteEditorSegment()
{
    if (!m_state.tableShown)
        return false;
    // Any answer but Yes cancels before the table is read.
    if (m_document.prompt().ask(TableEditMessages::deleteQuestion()) != PromptAnswer::Yes)
        return false;
    ClampSelection(m_state);
    const SegmentTable table = m_document.readAllSegments();
    int start = 0;
    int end = 0;
    // The range is the editor's segment, widened to the whole pair when the segment is one half of
    // a biofeedback pair.
    if (refuse(EditorSegmentRange(table, m_state.segmentInEditor, start, end)))
        return false;
    m_edit.rangeStart = start;
    m_edit.rangeEnd = end;
    m_edit.resetSelectionAfterDelete = false;
    return deleteChecked(table, start, end);
}

bool TableEditor::deleteChecked(const SegmentTable& table, int start, int end)
{
    if (refuse(DeleteRangeChecked(table, start, end)))
        return false;
    // DeleteRangeChecked may have grown end, so the stored range is updated before the records are
    // removed.
    m_edit.rangeEnd = end; // grown over a following "BF Seg2"
    if (!replaceSessionTable(DeleteRange(table, start, end)))
        return false;
    // remaining is counted from the old table: deleting 3..4 of 10 leaves 8, and the editor goes
    // to min(3, 8) = 3, the record that followed the range; deleting 9..10 puts it on the new last
    // record, 8.
    const int remaining = static_cast<int>(table.size()) - (end - start + 1);
    m_state.segmentInEditor = std::min(start, remaining);
    if (m_edit.resetSelectionAfterDelete)
        m_state.selectionStart = m_state.selectionFinish = m_state.segmentInEditor;
    reopen();
    return true;
}

bool TableEditor::paste()
{
    if (!m_state.tableShown || m_edit.clipboardCount == 0)
        return false;
    SegmentTable block;
    if (!readSessionRecords(clipboardPath(), block) || block.empty())
        return false; // the clipboard has gone: nothing to paste
    // Room is checked for the larger of the records read and the count stored at copy time: 3 read
    // with 5 stored checks room for 5.
    const int size = std::max(static_cast<int>(block.size()), m_edit.clipboardCount);
    if (refuse(CheckRoom(m_state.segmentCount, size, InsertKind::PastedBlock)))
        return false;
    if (!writePasteBlock(block))
        return false;
    // insertKind tells insertPreparedBlock which block ends to check and where to leave the
    // editor.
    m_edit.insertKind = InsertKind::PastedBlock;
    return insertPreparedBlock();
}

bool TableEditor::insertRow()
{
    if (!m_state.tableShown)
        return false;
    const SegmentTable table = m_document.readAllSegments();
    SegmentRecord row;
    // TransitionSegment builds a regular row that bridges the regular segments around the editor's
    // position, or refuses when no regular segment follows it.
    if (refuse(TransitionSegment(table, m_state.segmentInEditor, row)))
        return false;
    if (!writePasteBlock({row}))
        return false;
    m_edit.insertKind = InsertKind::Row;
    return insertPreparedBlock();
}

bool TableEditor::insertSpecialBlock(const SegmentTable& records, InsertKind kind)
{
    if (!m_state.tableShown || records.empty())
        return false;
    if (!writePasteBlock(records))
        return false;
    m_edit.insertKind = kind;
    return insertPreparedBlock();
}

bool TableEditor::writePasteBlock(const SegmentTable& block)
{
    const FileResult written = replaceFileContents(pasteBlockPath(), packSessionRecords(block));
    if (!written)
        m_document.prompt().ask(fileWriteError(QStringLiteral("The segments could not be prepared for insertion:"),
                                               written.error));
    return written.ok;
}

bool TableEditor::insertPreparedBlock()
{
    SegmentTable block;
    const bool readable = readSessionRecords(pasteBlockPath(), block);
    // The file is removed before any check, so a refused or failed insert never leaves it behind
    // for a later call.
    removeFileIfPresent(pasteBlockPath()); // lives for this one operation
    if (!m_state.tableShown || !readable || block.empty())
        return false;

    const SegmentTable table = m_document.readAllSegments();
    const InsertKind kind = m_edit.insertKind;
    // CheckInsertion may move insertAt back off a "BF Seg2" so the block goes before the whole
    // pair.
    int insertAt = m_state.segmentInEditor;
    // Room is checked against the record count of the table as read now, not against segmentCount
    // from the state.
    if (refuse(CheckRoom(static_cast<int>(table.size()), static_cast<int>(block.size()), kind)))
        return false;
    if (refuse(CheckInsertion(table, insertAt, blockEndsOf(kind, m_edit.blockEnds))))
        return false;
    if (!replaceSessionTable(InsertBlock(table, block, insertAt)))
        return false;

    const int k = static_cast<int>(block.size());
    switch (kind) {
    case InsertKind::Row:
        m_edit.insertMarkActive = true;
        m_state.segmentInEditor = insertAt; // the new row
        break;
    case InsertKind::Biofeedback:
    case InsertKind::Supplemental:
        // The editor's record moved down by k places, so adding k keeps the editor on it:
        // inserting 2 records before segment 5 puts that segment at 7.
        m_state.segmentInEditor += k; // stays on the segment it showed
        break;
    case InsertKind::PastedBlock:
        // The selection covers the pasted block.
        m_state.segmentInEditor = std::max(insertAt, 1);
        m_state.selectionStart = m_state.segmentInEditor;
        m_state.selectionFinish = m_state.segmentInEditor + k - 1;
        break;
    }
    // The new table has table.size() + k records, so the editor is never left past its end.
    m_state.segmentInEditor = std::min(m_state.segmentInEditor, static_cast<int>(table.size()) + k);
    reopen();
    // insertMarkActive is set only for a row insert and is cleared once the reopen is done.
    m_edit.insertMarkActive = false;
    return true;
}

bool TableEditor::replaceSessionTable(const SegmentTable& table)
{
    const QString scratch = scratchPath();
    // A leftover scratch file is removed first so the new table is written from empty.
    removeFileIfPresent(scratch);
    {
        QFile file(scratch);
        const QByteArray bytes = packSessionRecords(table);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            // A failed scratch write is reported and the scratch file removed before the session
            // file is touched.
            m_document.prompt().ask(TableEditMessages::replaceFailed(file.errorString()));
            file.close();
            removeFileIfPresent(scratch);
            return false;
        }
    }
    // The session's own handle is closed so the file can be replaced; both outcomes below reopen
    // it.
    m_document.closeHandleForReplace();
    const FileResult replaced = replaceFileWithCopy(m_state.currentSessionPath, scratch);
    // The scratch file is removed whether or not the replace worked.
    removeFileIfPresent(scratch);
    if (!replaced) {
        m_document.prompt().ask(TableEditMessages::replaceFailed(replaced.error));
        m_state.fileChosen = true;
        m_document.reopenAfterReplace(); // the old file, as it was
        return false;
    }
    return true;
}

void TableEditor::reopen()
{
    // Every successful structural edit marks the session modified, and the reopen then rereads the
    // replaced file.
    m_document.setModified(true);
    m_state.fileChosen = true;
    m_document.reopenAfterReplace();
}

} // namespace corvane
