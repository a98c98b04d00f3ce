#pragma once
// The open session as a table: one row per segment record, the twelve value
// columns in the grid's order (gridParamOfColumn), then one narrow column per
// option flag and the sound table. The model follows the document's change
// signals, so anything that writes a record (the editor, set-all, undo,
// randomize, the special-segment editors, structural edits) shows up in every
// view without being told. The row roles (editor row, selection, the marker
// above the editor's pair, the segment a run plays) come from the window's
// state and are refreshed by refreshHighlights().

#include "editor/editorfields.h"
#include "editor/editorstate.h"
#include "editor/sessiongrid.h"
#include "session/sessiondocument.h"

#include <QAbstractTableModel>
#include <iterator>
#include <vector>

namespace corvane {

// The option flags the grid shows, in column order after the values.
struct GridOptionColumn {
    int option;          // chkSegCtrl element
    const char* heading; // a character or two over the column
};
constexpr GridOptionColumn kGridOptionColumns[] = {
    {OptLightActive, "A"}, {OptLightSoftOn, "+"}, {OptLightSoftOff, "-"}, {OptSync, "S"},
    {OptDualLFOs, "D"},    {OptSpclLF1, "1"},     {OptSpclLF2, "2"},
    {OptSoundActive, "A"}, {OptSoundSoftOn, "+"}, {OptSoundSoftOff, "-"}, {OptBinauralBeat, "B"},
    {OptSoundMod, "M"},    {OptDualBB, "D"},      {OptSpclSnd, "S"},      {OptNoBioFdCtrl, "N"},
};
constexpr int kGridLightOptionColumns = 7;
constexpr int kGridOptionColumnCount = static_cast<int>(std::size(kGridOptionColumns));
constexpr int kGridFirstOptionColumn = kGridValueColumns;
constexpr int kGridSoundTableColumn = kGridFirstOptionColumn + kGridOptionColumnCount;
constexpr int kGridColumnCount = kGridSoundTableColumn + 1;

class SessionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        RowRoleRole = Qt::UserRole + 1, // RowRole as int
        MarkerAboveRole,                // bool: the editor marker stands above this row
        PlayingRole,                    // bool: the run plays this segment
    };

    SessionGridModel(SessionDocument& document, const EditorState& editor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The editor row, the selection, the insert mark or the marker moved: the
    // rows whose look changed are repainted.
    void refreshHighlights();
    // The segment a run plays now; 0 when no run plays.
    void setPlayingSegment(int segment);
    int playingSegment() const { return m_playing; }

    // The full name of an option column's flag (tool tip) and its short heading.
    static QString columnName(int column);
    static QString columnHeading(int column);

private:
    struct Row {
        bool stale = true; // read from the file when next shown
        GridRowCells cells;
        SegmentKind kind = SegmentKind::Regular;
        std::array<bool, kOptionCount> options{};
        int soundTable = 0;
    };
    struct Highlight {
        int editor = 0;
        int marker = 0;
        int selectionStart = 0;
        int selectionFinish = 0;
        bool insertMark = false;
    };

    void reloadAll();
    void reloadRow(int segment);
    Row readRow(int segment) const;
    // Row `row` (0-based) as the file holds it now.
    const Row& rowAt(int row) const;
    Highlight currentHighlight() const;
    RowRole roleOf(int row) const;
    void emitRowsChanged(int firstRow, int lastRow);

    SessionDocument& m_document;
    const EditorState& m_editor;
    // Rows are read lazily: a write over 500 segments only marks them, and
    // the rows a view paints are read then.
    mutable std::vector<Row> m_rows;
    Highlight m_shown;
    int m_playing = 0;
};

} // namespace corvane
