/*
 * Draws the program's own pictures of waveshapes and of the sound table. drawWaveShape plots one
 * cycle of shapeValue for a shape, and WaveShapePicture paints itself with it on a framed tile.
 * WaveGraph keeps a copy of the samples given to setSamples, with their largest and smallest
 * value, and paints them through pointFor so the scale, marks and curve share one mapping. Both
 * widgets emit clicked on a left-button release that lands inside them.
 */
#include "ui/sound/wavepictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace corvane::ui {

namespace {

constexpr double kTwoPi = 6.283185307179586;

} // namespace

void drawWaveShape(QPainter& painter, const QRect& area, WaveShape shape)
{
    const QRectF r = QRectF(area).adjusted(4, 4, -4, -4);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
    painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    painter.setPen(QPen(QColor(0, 90, 170), 2));
    QPainterPath path;
    // One step per pixel of the inset width, but never fewer than two, so a tiny tile still gets a
    // line.
    const int steps = std::max(2, static_cast<int>(r.width()));
    for (int i = 0; i <= steps; ++i) {
        // Just below a whole cycle at the end, so the square and sawtooth end
        // on their last value instead of jumping back.
        const double theta = std::min(kTwoPi * i / steps, kTwoPi - 1e-6);
        const double y = shapeValue(shape, static_cast<float>(theta));
        // The centre line is y = 0 and a value of 1 reaches the top of the 4-pixel inset, so the
        // shape is scaled by half the inset height.
        const QPointF p(r.left() + r.width() * i / steps, r.center().y() - y * r.height() / 2);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    painter.drawPath(path);
    painter.restore();
}

WaveShapePicture::WaveShapePicture(WaveShape shape, QWidget* parent) : QWidget(parent), m_shape(shape)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WaveShapePicture::setShape(WaveShape shape)
{
    // Repaints only when the shape really changes.
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void WaveShapePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    drawWaveShape(painter, rect(), m_shape);
}

void WaveShapePicture::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the widget before release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

WaveGraph::WaveGraph(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WaveGraph::setSamples(const SoundSamples& samples)
{
    m_samples = samples;
    m_hasSamples = true;
    // sampleExtremes gives the pair as (largest, smallest), in that order.
    std::tie(m_max, m_min) = sampleExtremes(samples);
    update();
}

QRectF WaveGraph::plotArea() const
{
    // Room on the left for the scale and on the right for the max/min marks.
    return QRectF(rect()).adjusted(34, 8, -40, -8);
}

QPointF WaveGraph::pointFor(int k, int value) const
{
    const QRectF area = plotArea();
    // Sample 0 sits on the left edge and sample kSoundTableSize - 1 on the right, while value 0 is
    // at the bottom and 255 at the top; 128 is 128/255 of the height, just above the middle.
    return {area.left() + area.width() * k / (kSoundTableSize - 1), area.bottom() - area.height() * value / 255.0};
}

void WaveGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF area = plotArea();
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(area);

    // Scale: 0, the centre 128 and 255.
    painter.setPen(Qt::darkGray);
    const QFontMetrics metrics(font());
    for (const int value : {0, 128, 255}) {
        const QPointF at = pointFor(0, value);
        // Each label is right-aligned in the left margin, ending 4 pixels before the plot, and
        // centred on its value's height.
        painter.drawText(QRectF(0, at.y() - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }
    painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    painter.drawLine(pointFor(0, 128), pointFor(kSoundTableSize - 1, 128));
    // Until setSamples is called, only the frame, the scale and the centre line are shown.
    if (!m_hasSamples)
        return;

    // The largest and smallest sample as lines with their values.
    painter.setPen(QPen(QColor(200, 60, 40), 1, Qt::DotLine));
    for (const int value : {m_max, m_min}) {
        const QPointF left = pointFor(0, value);
        const QPointF right = pointFor(kSoundTableSize - 1, value);
        painter.drawLine(left, right);
        // The value label sits to the right of the plot, in the 40-pixel margin that plotArea
        // leaves.
        painter.drawText(QRectF(right.x() + 4, right.y() - metrics.height() / 2.0, 40, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(value));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 170), 1.5));
    QPolygonF line;
    line.reserve(kSoundTableSize);
    for (int k = 0; k < kSoundTableSize; ++k)
        line << pointFor(k, m_samples[static_cast<std::size_t>(k)]);
    painter.drawPolyline(line);
}

void WaveGraph::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace corvane::ui
