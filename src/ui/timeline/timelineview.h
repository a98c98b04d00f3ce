#pragma once
// The timeline graph as a widget (picTimeline): paints the session with the
// timeline painter and turns the mouse into the grid's language: a click names
// a segment, a drag a range of segments, the wheel zooms on time around the
// pointer. A tool tip on the hatched band explains it.

#include "ui/timeline/painter/timelinepainter.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

namespace corvane::ui {

class TimelineView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineView(QWidget* parent = nullptr);

    // A new picture of the session; the zoom is kept where the session allows.
    void setTimeline(Timeline timeline);
    const Timeline& timeline() const { return m_timeline; }
    void setHighlight(const TimelineHighlight& highlight);
    const TimelineHighlight& highlight() const { return m_highlight; }

    const TimeWindow& window() const { return m_window; }
    // Moves the shown time, as little as possible, to segments first..last.
    void followSegments(int first, int last);

    // Where things are drawn at the widget's present size and zoom.
    TimelineGeometry timelineGeometry() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void segmentClicked(int segment);
    void rangeSelected(int first, int last);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setWindow(const TimeWindow& window);
    QString toolTipAt(QPointF point) const;

    Timeline m_timeline;
    TimeWindow m_window;
    // The background layer as last drawn, and what it was drawn for.
    QPixmap m_background;
    TimeWindow m_backgroundWindow;
    TimelineHighlight m_highlight;
    // A press on the graph: where, on which segment, and whether it became a drag.
    std::optional<QPointF> m_pressAt;
    int m_pressSegment = 0;
    int m_dragSegment = 0;
    bool m_dragging = false;
};

} // namespace corvane::ui
