/*
 * Implements the timeline graph widget. setTimeline, setHighlight and followSegments feed it a
 * session picture, a highlight and a time window, and each asks for a repaint only when something
 * changed. paintEvent draws a background layer, cached per size, pixel ratio and window, and then
 * paints the session over it. A left press on a segment becomes a click or, after a horizontal
 * drag, a range; the drag fields are set by the press, grown by moves and cleared by the release.
 * The wheel zooms around the pointer, and tool tip events describe whatever lies under the
 * pointer.
 */
#include "ui/timeline/timelineview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace corvane::ui {

namespace {

// One notch of the wheel shows 80% (in) or 125% (out) of the time.
constexpr double kZoomPerNotch = 0.8;

// Gives one value when start equals finish, for example 10 and 10 give "10 Hz", and otherwise
// gives a sweep such as "10 -> 12.5 Hz"; the 'g' format with 6 significant digits drops trailing
// zeros.
QString frequencyText(float start, float finish)
{
    const auto hz = [](float v) { return QString::number(static_cast<double>(v), 'g', 6); };
    return start == finish ? hz(start) + QStringLiteral(" Hz") : hz(start) + QStringLiteral(" -> ") + hz(finish) + QStringLiteral(" Hz");
}

} // namespace

TimelineView::TimelineView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picTimeline"));
    // Without mouse tracking, move events arrive only while a button is held, which is the only
    // case mouseMoveEvent acts on.
    setMouseTracking(false);
    // Qt does not clear the widget before painting; paintEvent starts by drawing a pixmap of the
    // widget's full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TimelineView::sizeHint() const { return {560, 200}; }
QSize TimelineView::minimumSizeHint() const { return {240, 100}; }

TimelineGeometry TimelineView::timelineGeometry() const { return TimelineGeometry(QSizeF(size()), m_window); }

void TimelineView::setTimeline(Timeline timeline)
{
    // This is computed before m_timeline is replaced, because "the whole session" must be judged
    // against the old total. A zoomed window is passed to followRange with its own start as the
    // range, so it stays put as far as the new total allows.
    const bool wasWhole = m_window == wholeSession(m_timeline.totalTenths);
    m_timeline = std::move(timeline);
    // A graph showing the whole session keeps showing all of it as it grows
    // or shrinks; a zoomed one stays where it is.
    setWindow(wasWhole ? wholeSession(m_timeline.totalTenths)
                       : followRange(m_window, m_window.start, m_window.start, m_timeline.totalTenths));
    update();
}

void TimelineView::setHighlight(const TimelineHighlight& highlight)
{
    // Equal editor segment and selection bounds skip the repaint, so repeated calls with the same
    // highlight cost nothing.
    if (highlight.editorSegment == m_highlight.editorSegment && highlight.selectionStart == m_highlight.selectionStart
        && highlight.selectionFinish == m_highlight.selectionFinish)
        return;
    m_highlight = highlight;
    update();
}

void TimelineView::followSegments(int first, int last)
{
    // With no segments there is nothing to follow, and the window stays as it is.
    if (m_timeline.segments.empty())
        return;
    setWindow(followRange(m_window, m_timeline.startOf(first), m_timeline.finishOf(last), m_timeline.totalTenths));
}

void TimelineView::setWindow(const TimeWindow& window)
{
    // m_window changes only here; paintEvent compares it with m_backgroundWindow to know whether
    // the cached background is stale.
    if (window == m_window)
        return;
    m_window = window;
    update();
}

void TimelineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TimelineHighlight shown = m_highlight;
    // While dragging, the shown selection is the live press..drag range, ordered low to high, and
    // m_highlight is left alone. For example, a press on 7 and a drag to 4 show 4..7.
    if (m_dragging) {
        shown.selectionStart = std::min(m_pressSegment, m_dragSegment);
        shown.selectionFinish = std::max(m_pressSegment, m_dragSegment);
    }
    const qreal dpr = devicePixelRatioF();
    // The layer is rebuilt only when the size, the pixel ratio or the window changed; a highlight
    // change repaints just the session over the cached pixmap.
    if (m_background.isNull() || m_background.deviceIndependentSize() != QSizeF(size())
        || m_background.devicePixelRatio() != dpr || !(m_backgroundWindow == m_window)) {
        // The pixmap is sized in device pixels and tagged with the ratio so that it draws at
        // logical size. For example, 560x200 at ratio 2 gives a 1120x400 pixmap.
        m_background = QPixmap(size() * dpr);
        m_background.setDevicePixelRatio(dpr);
        QPainter layer(&m_background);
        // A painter on a pixmap does not take the widget's font, so the font is set explicitly.
        layer.setFont(font());
        paintTimelineBackground(layer, QSizeF(size()), m_window);
        m_backgroundWindow = m_window;
    }
    painter.drawPixmap(0, 0, m_background);
    paintTimelineSession(painter, QSizeF(size()), m_timeline, m_window, shown);
}

void TimelineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int segment = timelineGeometry().segmentAt(m_timeline, event->position());
    // A press with no segment under it starts nothing: m_pressAt is not set, so the move and
    // release handlers ignore it.
    if (segment == 0)
        return;
    m_pressAt = event->position();
    m_pressSegment = m_dragSegment = segment;
    m_dragging = false;
}

void TimelineView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    // Only horizontal travel counts, since segments lie along the time axis; below the platform's
    // start-drag distance the press is still a click.
    if (!m_dragging && std::abs(event->position().x() - m_pressAt->x()) < QApplication::startDragDistance())
        return;
    m_dragging = true;
    // Beyond either end of the time axis the range runs to the first or last segment shown.
    const TimelineGeometry g = timelineGeometry();
    QPointF inside = event->position();
    // Subtracting half a pixel keeps a point at the far right inside the plot, so segmentAt still
    // finds the last segment there.
    inside.setX(std::clamp(inside.x(), g.plot().left(), g.plot().right() - 0.5));
    const int segment = g.segmentAt(m_timeline, inside);
    // A point over no segment (0) keeps the range as it was, and the widget repaints only when the
    // range actually grows or shrinks.
    if (segment != 0 && segment != m_dragSegment) {
        m_dragSegment = segment;
        update();
    }
}

void TimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Clearing this first makes any later move or release without a new press do nothing.
    m_pressAt.reset();
    if (m_dragging) {
        m_dragging = false;
        update();
        // The repaint drops the live drag range; the committed range comes back through
        // setHighlight once the grid applies it.
        emit rangeSelected(std::min(m_pressSegment, m_dragSegment), std::max(m_pressSegment, m_dragSegment));
    } else {
        emit segmentClicked(m_pressSegment);
    }
}

void TimelineView::wheelEvent(QWheelEvent* event)
{
    // angleDelta is in eighths of a degree, 120 per notch, so +240 gives 2 notches and a factor of
    // 0.8^2 = 0.64, while -120 gives 0.8^-1 = 1.25. Horizontal-only wheels and empty sessions pass
    // on to QWidget.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0 || m_timeline.totalTenths <= 0)
        return QWidget::wheelEvent(event);
    const TimelineGeometry g = timelineGeometry();
    // The time under the pointer, clamped into the plot, becomes the anchor that zoomWindow zooms
    // around.
    const double anchor = g.timeAt(std::clamp(event->position().x(), g.plot().left(), g.plot().right()));
    setWindow(zoomWindow(m_window, anchor, std::pow(kZoomPerNotch, notches), m_timeline.totalTenths));
    event->accept();
}

bool TimelineView::event(QEvent* event)
{
    // The widget handles the tool tip itself so the text depends on the exact point. Empty text
    // hides any tip already shown, and returning true consumes the event.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

QString TimelineView::toolTipAt(QPointF point) const
{
    const TimelineGeometry g = timelineGeometry();
    QStringList lines;
    const int n = g.segmentAt(m_timeline, point);
    // Segment numbers start at 1, hence n - 1. A segment line appears only inside the plot or the
    // pitch lane. Markers show their kind, and channel 2 is added only when it is in use.
    if (n > 0 && g.plot().united(g.pitchLane()).contains(point)) {
        const TimelineSegment& s = m_timeline.segments[static_cast<std::size_t>(n - 1)];
        if (s.isMarker())
            lines << tr("Segment %1: %2").arg(n).arg(kindTag(s.kind));
        else
            lines << tr("Segment %1: channel 1 %2").arg(n).arg(frequencyText(s.ch1Start, s.ch1Finish))
                         + (s.ch2InUse ? tr(", channel 2 %1").arg(frequencyText(s.ch2Start, s.ch2Finish)) : QString());
    }
    // The band explanation can follow a segment line, one item per line.
    if (g.onFlickerBand(point))
        lines << flickerRiskExplanation();
    return lines.join(QLatin1Char('\n'));
}

} // namespace corvane::ui
