#pragma once
// The session grid as widgets: the header fraSeg2Edit with its headings, the
// set-all buttons lblSetAll 1..11 and the selection labels lblStrtSeg/lblFinSeg,
// all standing over the columns they belong to; the table view fraGrid2 over the
// session model; the segment slider VSlider2 beside it with its hidden entry
// txtVSliderValu2; and the totals panel fraTimeManager. The panel only shows
// what it is given and reports the user's actions; the editor controller
// decides what they mean.

#include "editor/sessiongrid.h"

#include <QTableView>
#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class QSlider;

namespace corvane {
class SessionGridModel;
}

namespace corvane::ui {

class GridPanel;

// fraGrid2: rows scroll with the wheel; presses, drags, clicks and keys are
// reported as segments and parameters, never acted on here.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(GridPanel* panel);

    int rowHeight() const;
    // Rows that fit whole into the viewport, at least 1.
    int wholeRowsShown() const;
    int topSegment() const;
    void showFromSegment(int top);
    // Column widths from the font, with the width the window gives spread
    // over the value columns.
    void fitColumns();
    int naturalWidth() const;
    // The rows the view asks the window's layout for (its size hint).
    void setRowsWanted(int rows);
    QSize sizeHint() const override;

signals:
    void columnsPlaced();
    void rowsShownChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int naturalColumnWidth(int column) const;

    GridPanel* m_panel;
    QModelIndex m_pressed;
    int m_rowsShown = 0;
    int m_rowsWanted = kMinVisibleRows;
};

class GridPanel : public QWidget {
    Q_OBJECT
public:
    explicit GridPanel(QWidget* parent = nullptr);

    void setModel(SessionGridModel* model);
    SessionGridModel* model() const { return m_model; }

    QFrame* header() const { return m_header; }
    GridView* grid() const { return m_view; }
    QSlider* segmentSlider() const { return m_slider; }
    QLineEdit* typedSegment() const { return m_typed; }
    QLabel* setAllLabel(int param) const { return m_setAll[param]; }
    QLabel* selectionStartLabel() const { return m_selStart; }
    QLabel* selectionFinishLabel() const { return m_selFinish; }
    QLabel* timeTrack(int index) const { return m_timeTrack[index]; }
    QLabel* sessionNameLabel() const { return m_sessionName; }

    // Grid row `row` (1 = the top row shown) and value column `column`: where its
    // cell stands in the view's viewport, and its text.
    QRect cellRect(int row, int column) const;
    QString cellText(int row, int column) const;

    int topSegment() const { return m_view->topSegment(); }
    void showFromSegment(int top) { m_view->showFromSegment(top); }
    int rowsShown() const { return m_view->wholeRowsShown(); }
    // The segment slider stands beside the grid only while the session is
    // longer than the rows shown.
    void setSliderShown(bool shown);
    void setSetAllActive(int param); // 0: none; every button opaque again
    // Blinking of the chosen set-all button: opaque and transparent in turn.
    void toggleSetAllOpaque(int param);
    void setSelection(int start, int finish);

signals:
    // Mouse over the grid: the segment and column pressed, how many rows from
    // the pressed row the pointer is while moving, release (and whether a click
    // follows), and a click (left release on the pressed cell).
    void cellPressed(int segment, int column, Qt::MouseButton button);
    void cellDragged(int rowOffset);
    void cellReleased(bool clickFollows);
    void cellClicked(int segment, int column);
    void setAllPressed(int param, Qt::MouseButton button);
    void setAllClicked(int param);
    void selectionLabelClicked();
    void gridKey(int key, Qt::KeyboardModifiers modifiers);
    void rowsShownChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct HeaderItem {
        QWidget* widget;
        int firstColumn; // model columns; the item spans them in the view
        int lastColumn;
        int line;
    };
    void buildHeader();
    void buildTotals();
    QLabel* addHeading(const QString& text, int firstColumn, int lastColumn, int line);
    void placeHeader();
    void placeTypedSegment();
    int headerLineHeight() const;

    SessionGridModel* m_model = nullptr;
    QFrame* m_header = nullptr;
    GridView* m_view = nullptr;
    QWidget* m_sliderColumn = nullptr;
    QSlider* m_slider = nullptr;
    QLineEdit* m_typed = nullptr;
    std::vector<HeaderItem> m_headerItems;
    std::array<QLabel*, 12> m_setAll{};
    QLabel* m_range = nullptr;
    QLabel* m_selStart = nullptr;
    QLabel* m_selFinish = nullptr;
    std::array<QLabel*, 2> m_timeTrack{};
    QLabel* m_sessionName = nullptr;
};

} // namespace corvane::ui
