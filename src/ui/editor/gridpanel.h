#pragma once
// The session grid as widgets: the header fraSeg2Edit with its headings, the
// set-all buttons lblSetAll 1..11 and the selection labels lblStrtSeg/lblFinSeg;
// the grid fraGrid2 of 25 x 16 cells lblGrid with the marker line Line4; the
// segment slider VSlider2 with its hidden entry txtVSliderValu2; and the totals
// panel fraTimeManager. The panel only shows what it is given and reports the
// user's actions; the editor controller decides what they mean.

#include "editor/sessiongrid.h"

#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class QSlider;

namespace corvane::ui {

class GridCells;

class GridPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = kMaxVisibleRows;

    explicit GridPanel(QWidget* parent = nullptr);

    QFrame* header() const { return m_header; }
    QWidget* grid() const;
    QSlider* segmentSlider() const { return m_slider; }
    QLineEdit* typedSegment() const { return m_typed; }
    QLabel* cell(int index) const; // lblGrid(index), index = (row - 1) x 16 + column
    QLabel* setAllLabel(int param) const { return m_setAll[param]; }
    QLabel* selectionStartLabel() const { return m_selStart; }
    QLabel* selectionFinishLabel() const { return m_selFinish; }
    QLabel* timeTrack(int index) const { return m_timeTrack[index]; }
    QLabel* sessionNameLabel() const { return m_sessionName; }
    QFrame* markerLine() const { return m_marker; }

    // Shows `rows` filled rows of a grid that has room for visibleRows; the
    // segment slider is shown beside it only when the session is longer.
    void setRowCount(int rows, int visibleRows, bool sliderShown);
    void showRow(int row, const GridRowCells& cells, bool insertMark);
    // The marker line above grid row `row` (1-based); hidden for 0.
    void placeMarker(int row);
    void setSetAllActive(int param); // 0: none; every button opaque again
    // Blinking of the chosen set-all button: opaque and transparent in turn.
    void toggleSetAllOpaque(int param);
    void setSelection(int start, int finish);

    // Rows that fit into the height the window gives the grid.
    int rowsForHeight() const;
    int rowPitchPixels() const;
    int gridAreaMinimumHeight() const;

signals:
    // Mouse over the grid: cell index of the press, vertical pointer offset from
    // the top of the pressed row while moving, release, and a click (release on
    // the pressed cell).
    void cellPressed(int index, Qt::MouseButton button);
    void cellDragged(int offsetPixels);
    void cellReleased();
    void cellClicked(int index);
    void setAllPressed(int param, Qt::MouseButton button);
    void setAllClicked(int param);
    void selectionLabelClicked();
    void gridKey(int key, Qt::KeyboardModifiers modifiers);
    void gridWheel(int steps);
    void heightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildTotals();

    QFrame* m_header = nullptr;
    GridCells* m_cells = nullptr;
    QWidget* m_gridArea = nullptr;
    QSlider* m_slider = nullptr;
    QLineEdit* m_typed = nullptr;
    QFrame* m_marker = nullptr;
    std::array<QLabel*, 12> m_setAll{};
    QLabel* m_selStart = nullptr;
    QLabel* m_selFinish = nullptr;
    std::array<QLabel*, 2> m_timeTrack{};
    QLabel* m_sessionName = nullptr;
};

} // namespace corvane::ui
