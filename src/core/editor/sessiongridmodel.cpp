/*
 * A Qt table model of the open session with one row per segment, filled lazily. Rows are cached,
 * document signals mark them stale, and rowAt rereads a stale row only when it is asked for. The
 * highlight state (editor row, marker, selection, insert mark) is kept as a snapshot in m_shown,
 * so refreshHighlights repaints only the rows whose look changed; the playing segment is tracked
 * the same way. Option and sound-table cells come from the record's flags through
 * fieldsFromRecord.
 */
#include "editor/sessiongridmodel.h"

#include <algorithm>

namespace corvane {

SessionGridModel::SessionGridModel(SessionDocument& document, const EditorState& editor, QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_editor(editor)
{
    // sessionChanged reloads every row and segmentWritten reloads only the written one. The
    // constructor reloads once so the model starts in step with the document.
    connect(&document, &SessionDocument::sessionChanged, this, &SessionGridModel::reloadAll);
    connect(&document, &SessionDocument::segmentWritten, this, &SessionGridModel::reloadRow);
    reloadAll();
}

int SessionGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SessionGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kGridColumnCount;
}

SessionGridModel::Row SessionGridModel::readRow(int segment) const
{
    Row row; // stays stale when the file cannot be read now (it is being replaced)
    SegmentRecord record;
    if (!m_document.readSegment(segment, record))
        return row;
    // Stale is cleared only after a successful read, so a failed read is tried again on the next
    // access.
    row.stale = false;
    row.cells = gridRowCells(record);
    row.kind = record.kind();
    // Options and sound table are filled only for regular rows; data shows those cells blank for
    // the others.
    if (record.isRegular()) {
        const EditorFields fields = fieldsFromRecord(record);
        row.options = fields.checked;
        row.soundTable = fields.soundTable;
    }
    return row;
}

const SessionGridModel::Row& SessionGridModel::rowAt(int row) const
{
    // Const callers fill the cache here. row counts from 0 and reads segment row + 1, and callers
    // keep it inside 0..rowCount()-1.
    if (m_rows[row].stale)
        m_rows[row] = readRow(row + 1);
    return m_rows[row];
}

void SessionGridModel::reloadAll()
{
    const SessionState& session = m_document.state();
    // A hidden table has no rows, and a negative segment count counts as zero.
    const int count = session.tableShown ? std::max(session.segmentCount, 0) : 0;
    // Only a change in row count resets the model. With the same count, rows are marked stale and
    // repainted, which avoids a full reset of the attached views.
    if (count != static_cast<int>(m_rows.size())) {
        beginResetModel();
        m_rows.assign(count, Row{});
        // currentHighlight reads the editor's row through rowAt, so it must run after the rows are
        // resized.
        m_shown = currentHighlight();
        endResetModel();
        return;
    }
    for (Row& row : m_rows)
        row.stale = true;
    m_shown = currentHighlight();
    // With zero rows this asks for rows 0 to -1, which emitRowsChanged ignores.
    emitRowsChanged(0, count - 1);
}

void SessionGridModel::reloadRow(int segment)
{
    // Segments outside the shown rows are ignored, including any written while the table is
    // hidden.
    if (segment < 1 || segment > static_cast<int>(m_rows.size()))
        return;
    m_rows[segment - 1].stale = true;
    emitRowsChanged(segment - 1, segment - 1);
    // A record that changed its kind can move the marker of a biofeedback pair.
    if (segment == m_shown.editor || segment == m_shown.editor - 1)
        refreshHighlights();
}

SessionGridModel::Highlight SessionGridModel::currentHighlight() const
{
    const SessionState& session = m_document.state();
    Highlight h;
    const int count = static_cast<int>(m_rows.size());
    if (count == 0)
        return h;
    // The editor segment is clamped into the shown rows, so an out-of-range segmentInEditor still
    // marks a row.
    h.editor = std::clamp(session.segmentInEditor, 1, count);
    // Reading the kind of the editor's row may fill that row's cache.
    h.marker = markerSegment(h.editor, rowAt(h.editor - 1).kind);
    h.selectionStart = session.selectionStart;
    h.selectionFinish = session.selectionFinish;
    h.insertMark = m_editor.insertMarkActive;
    return h;
}

void SessionGridModel::refreshHighlights()
{
    const Highlight now = currentHighlight();
    const Highlight was = m_shown;
    // m_shown is replaced before any repaint, so rows redrawn in response read the new highlight.
    m_shown = now;
    // Only the rows that look different are repainted: moving the editor by
    // one row must not repaint the whole grid.
    const auto repaint = [this](int first, int last) {
        const int count = static_cast<int>(m_rows.size());
        // Spans are clipped to the shown rows, so a marker or selection outside them repaints
        // nothing.
        first = std::max(first, 1);
        last = std::min(last, count);
        if (first <= last)
            emitRowsChanged(first - 1, last - 1);
    };
    // The insert mark shows in the editor row's number cell, so a change in it repaints the editor
    // rows too.
    if (now.editor != was.editor || now.insertMark != was.insertMark) {
        repaint(was.editor, was.editor);
        repaint(now.editor, now.editor);
    }
    if (now.marker != was.marker) {
        repaint(was.marker, was.marker);
        repaint(now.marker, now.marker);
    }
    if (now.selectionStart != was.selectionStart || now.selectionFinish != was.selectionFinish) {
        // Each end that moved repaints the span between its old and new place. A selection of
        // 5..10 becoming 5..13 repaints rows 10 to 13.
        repaint(std::min(now.selectionStart, was.selectionStart), std::max(now.selectionStart, was.selectionStart));
        repaint(std::min(now.selectionFinish, was.selectionFinish), std::max(now.selectionFinish, was.selectionFinish));
        // A range that moved as a whole (no overlap) changes every row between.
        if (now.selectionStart > was.selectionFinish || was.selectionStart > now.selectionFinish) {
            repaint(was.selectionStart, was.selectionFinish);
            repaint(now.selectionStart, now.selectionFinish);
        }
    }
}

void SessionGridModel::setPlayingSegment(int segment)
{
    if (segment == m_playing)
        return;
    const int was = m_playing;
    m_playing = segment;
    // Both the row being left and the new row are repainted. A segment outside the rows marks
    // nothing but still clears the old mark.
    for (const int n : {was, segment})
        if (n >= 1 && n <= static_cast<int>(m_rows.size()))
            emitRowsChanged(n - 1, n - 1);
}

void SessionGridModel::emitRowsChanged(int firstRow, int lastRow)
{
    // Empty spans are ignored, such as (0, -1) from an empty grid.
    if (firstRow > lastRow || lastRow < 0)
        return;
    emit dataChanged(index(firstRow, 0), index(lastRow, kGridColumnCount - 1));
}

RowRole SessionGridModel::roleOf(int row) const
{
    const int segment = row + 1;
    // The kind is checked first, so a special record in the editor or the selection still shows as
    // Special. Roles come from the m_shown snapshot, which matches what refreshHighlights last
    // repainted.
    if (rowAt(row).kind != SegmentKind::Regular)
        return RowRole::Special;
    if (segment == m_shown.editor)
        return RowRole::Editor;
    if (segment >= m_shown.selectionStart && segment <= m_shown.selectionFinish)
        return RowRole::Selected;
    return RowRole::Normal;
}

QVariant SessionGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
        return {};
    const Row& row = rowAt(index.row());
    const int column = index.column();
    const bool regular = row.kind == SegmentKind::Regular;
    switch (role) {
    case Qt::DisplayRole:
        // The first twelve columns map to parameters; the columns after them are the option boxes,
        // then the sound table.
        if (column < kGridValueColumns) {
            // The insertion work marks the editor's row until it is done.
            const int param = gridParamOfColumn(column);
            if (param == 0 && m_shown.insertMark && index.row() + 1 == m_shown.editor)
                return QStringLiteral("x");
            return row.cells.text[param];
        }
        if (!regular)
            return QString();
        if (column == kGridSoundTableColumn)
            return QString::number(row.soundTable + 1);
        // kGridOptionColumns gives each option column its chkSegCtrl element, and a set flag shows
        // a check mark.
        return row.options[kGridOptionColumns[column - kGridFirstOptionColumn].option] ? QStringLiteral("\u2713")
                                                                                         : QString();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        if (column >= kGridFirstOptionColumn && regular)
            return columnName(column);
        return {};
    case RowRoleRole:
        return static_cast<int>(roleOf(index.row()));
    case MarkerAboveRole:
        return index.row() + 1 == m_shown.marker;
    case PlayingRole:
        return index.row() + 1 == m_playing;
    default:
        return {};
    }
}

Qt::ItemFlags SessionGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Channel 2 frequencies are greyed while neither dual mode uses them.
    const int param = gridParamOfColumn(index.column());
    if ((param == 3 || param == 8) && !rowAt(index.row()).cells.channel2Enabled)
        return Qt::NoItemFlags;
    // Only ItemIsEnabled is ever given, so cells are neither selectable nor editable through the
    // model.
    return Qt::ItemIsEnabled;
}

QString SessionGridModel::columnName(int column)
{
    if (column == kGridSoundTableColumn)
        return tr("Sound table");
    if (column < kGridFirstOptionColumn || column >= kGridSoundTableColumn)
        return {};
    const int i = column - kGridFirstOptionColumn;
    // The first kGridLightOptionColumns option columns belong to light and the rest to sound.
    const QString group = i < kGridLightOptionColumns ? tr("Light") : tr("Sound");
    return QStringLiteral("%1: %2").arg(group, optionCaption(kGridOptionColumns[i].option));
}

QVariant SessionGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Row headers number the segments from 1.
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (role == Qt::ToolTipRole)
        return columnName(section);
    if (role != Qt::DisplayRole)
        return {};
    return columnHeading(section);
}

QString SessionGridModel::columnHeading(int column)
{
    if (column >= kGridFirstOptionColumn && column < kGridSoundTableColumn)
        return QString::fromLatin1(kGridOptionColumns[column - kGridFirstOptionColumn].heading);
    if (column == kGridSoundTableColumn)
        return QStringLiteral("T");
    return {};
}

} // namespace corvane
