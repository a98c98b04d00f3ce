/*
 * Draws the session timeline with QPainter in two layers: a background of brainwave bands, the
 * hatched flicker band and the frequency and time axes, then the session's segments, markers and
 * highlights over it. TimelineGeometry maps tenths of a second to x and hertz to y inside a plot
 * area with a pitch lane below it, and maps points back to times and segment numbers for clicks. A
 * private Painter holds the painter, geometry and timeline for one paint and has one method per
 * part. paintTimeline runs the background before the session so the session lands on top, and
 * renderTimelineImage paints the whole session into an image.
 */
#include "ui/timeline/painter/timelinepainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::ui {

namespace {

constexpr double kLeftMargin = 44;   // frequency labels
constexpr double kRightMargin = 8;
constexpr double kTopMargin = 9;
constexpr double kAxisHeight = 16;   // time labels
constexpr double kLaneGap = 4;
// How close, in pixels, a point must be to a marker for segmentAt to pick it; it also widens the
// accepted x range past both plot edges.
constexpr double kMarkerHitPixels = 4;
// pitchY clamps pitches into this range and maps it linearly onto the pitch lane.
constexpr double kPitchLow = 40;
constexpr double kPitchHigh = 600;

const QColor kBackground(255, 255, 255);
const QColor kChannel1(20, 70, 200);
const QColor kChannel2(200, 20, 130);
const QColor kPitch(0, 130, 60);
const QColor kRisk(210, 40, 0);
const QColor kText(60, 60, 60);
const QColor kGrid(0, 0, 0, 28);
const QColor kSelection(40, 120, 255, 55);
const QColor kEditor(255, 200, 0, 70);

// Bands take these colours by index, wrapping round, so a sixth band would reuse the first colour.
const std::array<QColor, 5> kBandColours{QColor(225, 234, 250), QColor(226, 244, 232), QColor(250, 247, 220),
                                         QColor(252, 236, 222), QColor(240, 228, 248)};

// The first segment still playing at time t (binary search: starts are ordered).
std::vector<TimelineSegment>::const_iterator firstVisible(const Timeline& timeline, double t)
{
    // Returns the first segment whose finish is after t, so a segment ending exactly at t is
    // skipped: with [0,10) and [10,20), t = 10 gives the second. This needs finishes ordered as
    // well as starts.
    return std::upper_bound(timeline.segments.begin(), timeline.segments.end(), t,
                            [](double time, const TimelineSegment& s) { return time < s.finish(); });
}

// A brightness of 0..15 as how strongly a ramp is drawn.
int alphaFor(double brightness) { return 60 + static_cast<int>(std::lround(195 * std::clamp(brightness, 0.0, 15.0) / 15)); }

// Rounds tenths to whole seconds and adds an hours field from one hour up: 754 tenths gives 75 s,
// "1:15"; 36125 gives 3613 s, "1:00:13".
QString timeLabel(double tenths)
{
    const long long s = std::llround(tenths / 10);
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg((s / 60) % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The top label carries the unit of the axis.
QString hertzLabel(double hz)
{
    // Three significant digits, so 0.5 prints as "0.5" and 13 as "13"; the exact comparison only
    // matches the tick that equals kScaleHighHz.
    return QString::number(hz, 'g', 3) + (hz == kScaleHighHz ? QStringLiteral(" Hz") : QString());
}

// Holds references only, so it must not outlive the painter, geometry or timeline it was made
// with.
class Painter {
public:
    Painter(QPainter& p, const TimelineGeometry& g, const Timeline& t) : m_p(p), m_g(g), m_t(t) {}

    void bands();
    void highlights(const TimelineHighlight& h);
    void frequencyAxis();
    void timeAxis();
    void segments();

private:
    void ramp(const TimelineSegment& s, float from, float to, int briteFrom, int briteTo, const QColor& colour,
              bool played);
    void pitch(const TimelineSegment& s);
    void span(double from, double to, const QColor& fill);

    QPainter& m_p;
    const TimelineGeometry& m_g;
    const Timeline& m_t;
};

void Painter::bands()
{
    const QRectF plot = m_g.plot();
    const auto& list = brainwaveBands();
    QFontMetricsF fm(m_p.font());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Screen y grows downward, so the band's top is its high frequency and its height is
        // yAt(low) minus yAt(high).
        const QRectF band(plot.left(), m_g.yAt(list[i].high), plot.width(), m_g.yAt(list[i].low) - m_g.yAt(list[i].high));
        m_p.fillRect(band, kBandColours[i % kBandColours.size()]);
        // A band's name is drawn only where the band is at least one text line tall.
        if (band.height() >= fm.height()) {
            m_p.setPen(kText);
            m_p.drawText(band.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, list[i].name);
        }
    }
    const QRectF risk(plot.left(), m_g.yAt(kFlickerRiskHighHz), plot.width(),
                      m_g.yAt(kFlickerRiskLowHz) - m_g.yAt(kFlickerRiskHighHz));
    QColor hatch = kRisk;
    hatch.setAlpha(90);
    // A translucent diagonal hatch leaves the bands beneath visible; the dashed cosmetic pens mark
    // its edges at one device pixel.
    m_p.fillRect(risk, QBrush(hatch, Qt::BDiagPattern));
    QPen edge(kRisk, 0, Qt::DashLine);
    edge.setCosmetic(true);
    m_p.setPen(edge);
    m_p.drawLine(QPointF(plot.left(), risk.top()), QPointF(plot.right(), risk.top()));
    m_p.drawLine(QPointF(plot.left(), risk.bottom()), QPointF(plot.right(), risk.bottom()));
    m_p.setPen(kRisk);
    m_p.drawText(risk.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("15-25 Hz flicker risk"));
}

// Fills a stripe from the plot top to the bottom of the pitch lane, gap included, between two
// times clamped to the plot's left and right edges.
void Painter::span(double from, double to, const QColor& fill)
{
    const double left = std::max(m_g.xAt(from), m_g.plot().left());
    const double right = std::min(m_g.xAt(to), m_g.plot().right());
    // A marker or a very short segment still gets a visible stripe.
    const double width = std::max(right - left, 2.0);
    m_p.fillRect(QRectF(left, m_g.plot().top(), width, m_g.pitchLane().bottom() - m_g.plot().top()), fill);
}

void Painter::highlights(const TimelineHighlight& h)
{
    // selectionStart 0 means no selection. Both highlights are drawn only when the timeline has
    // segments.
    if (h.selectionStart > 0 && h.selectionFinish >= h.selectionStart && !m_t.segments.empty())
        span(m_t.startOf(h.selectionStart), m_t.finishOf(h.selectionFinish), kSelection);
    if (h.editorSegment > 0 && !m_t.segments.empty()) {
        span(m_t.startOf(h.editorSegment), m_t.finishOf(h.editorSegment), kEditor);
        QPen pen(QColor(150, 110, 0), 0);
        pen.setCosmetic(true);
        m_p.setPen(pen);
        // Edge lines at the editor segment's start and finish, each drawn only when it falls
        // inside the plot.
        for (double t : {double(m_t.startOf(h.editorSegment)), double(m_t.finishOf(h.editorSegment))}) {
            const double x = m_g.xAt(t);
            if (x >= m_g.plot().left() && x <= m_g.plot().right())
                m_p.drawLine(QPointF(x, m_g.plot().top()), QPointF(x, m_g.pitchLane().bottom()));
        }
    }
}

// Ticks are ascending, so y falls at each step. A tick is skipped when it is within 0.9 line
// heights of the last drawn one, except 50 Hz, which is always drawn. lastY starts far below, so
// the first tick always draws.
void Painter::frequencyAxis()
{
    const QRectF plot = m_g.plot();
    QFontMetricsF fm(m_p.font());
    double lastY = 1e9;
    for (double hz : {0.5, 1.0, 2.0, 4.0, 8.0, 13.0, 15.0, 25.0, 30.0, 50.0}) {
        const double y = m_g.yAt(hz);
        if (lastY - y < fm.height() * 0.9 && hz != 50.0)
            continue;
        lastY = y;
        m_p.setPen(kGrid);
        m_p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The two flicker band edges are labelled in the risk colour.
        m_p.setPen(hz == kFlickerRiskLowHz || hz == kFlickerRiskHighHz ? kRisk : kText);
        m_p.drawText(QRectF(0, y - fm.height() / 2, kLeftMargin - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                     hertzLabel(hz));
    }
    m_p.setPen(kText);
    const QRectF lane = m_g.pitchLane();
    // The pitch lane's fill belongs to the background layer, so the session layer's pitch lines
    // land on it.
    m_p.fillRect(lane, QColor(246, 246, 246));
    m_p.drawText(QRectF(0, lane.top(), kLeftMargin - 4, lane.height()), Qt::AlignRight | Qt::AlignVCenter,
                 QStringLiteral("Pitch"));
}

void Painter::timeAxis()
{
    const TimeWindow& w = m_g.window();
    const double pxPerTenth = m_g.plot().width() / w.span;
    static const std::array<double, 16> steps{10, 20, 50, 100, 200, 300, 600, 1200, 3000, 6000, 9000, 18000, 36000, 72000, 144000, 360000};
    double step = steps.back();
    for (double s : steps) {
        // Takes the smallest step that leaves at least 70 px between ticks, falling back to the
        // largest: a 6000-tenth window on 700 px gives 0.1167 px per tenth, so 300 gives 35 px and
        // 600 gives exactly 70, a one-minute step.
        if (s * pxPerTenth >= 70) {
            step = s;
            break;
        }
    }
    QFontMetricsF fm(m_p.font());
    const double labelTop = m_g.pitchLane().bottom() + 2;
    // Ticks start at the first multiple of step at or after the window start; the 1e-6 lets a tick
    // at the window's finish survive rounding.
    for (double t = std::ceil(w.start / step) * step; t <= w.finish() + 1e-6; t += step) {
        const double x = m_g.xAt(t);
        m_p.setPen(kGrid);
        m_p.drawLine(QPointF(x, m_g.plot().top()), QPointF(x, m_g.pitchLane().bottom()));
        m_p.setPen(kText);
        const QString label = timeLabel(t);
        const double width = fm.horizontalAdvance(label);
        // Each label is centred on its tick, then clamped so it may reach half way into the left
        // margin but never past the right margin.
        const double left = std::clamp(x - width / 2, m_g.plot().left() - kLeftMargin / 2, m_g.plot().right() + kRightMargin - width);
        m_p.drawText(QPointF(left, labelTop + fm.ascent()), label);
    }
}

void Painter::ramp(const TimelineSegment& s, float from, float to, int briteFrom, int briteTo, const QColor& colour,
                   bool played)
{
    const double x0 = m_g.xAt(s.start);
    const double x1 = m_g.xAt(s.finish());
    // A few straight pieces per segment: enough for the curve a linear ramp
    // makes on the logarithmic axis and for the brightness to change along it.
    const int pieces = std::clamp(static_cast<int>((x1 - x0) / 6), 1, 24);
    QPointF points[25];
    for (int i = 0; i <= pieces; ++i) {
        const double f = static_cast<double>(i) / pieces;
        // Each point's frequency is rampAt at fraction f of the segment, so the curve bends on the
        // logarithmic axis.
        points[i] = QPointF(x0 + (x1 - x0) * f, m_g.yAt(rampAt(from, to, f)));
    }
    // An unplayed ramp is a faint grey dotted line; a played one with constant brightness is one
    // solid polyline at that brightness.
    if (!played || briteFrom == briteTo) {
        // One strength for the whole ramp: one polyline.
        QColor c = played ? colour : QColor(120, 120, 120);
        c.setAlpha(played ? alphaFor(briteFrom) : 90);
        m_p.setPen(QPen(c, played ? 2.0 : 1.0, played ? Qt::SolidLine : Qt::DotLine, Qt::FlatCap));
        m_p.drawPolyline(points, pieces + 1);
        return;
    }
    for (int i = 1; i <= pieces; ++i) {
        QColor c = colour;
        // Each piece takes the brightness at its midpoint, so 4 pieces sample at 1/8, 3/8, 5/8 and
        // 7/8 of the ramp.
        c.setAlpha(alphaFor(rampAt(briteFrom, briteTo, (i - 0.5) / pieces)));
        m_p.setPen(QPen(c, 2.0, Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(points[i - 1], points[i]);
    }
}

void Painter::pitch(const TimelineSegment& s)
{
    QColor c = kPitch;
    if (!s.soundActive)
        c.setAlpha(80);
    QPen pen(c, s.soundActive ? 1.5 : 1.0, s.soundActive ? Qt::SolidLine : Qt::DotLine);
    m_p.setPen(pen);
    // A straight line from the start pitch to the finish pitch in the pitch lane, faint and dotted
    // when sound is inactive.
    m_p.drawLine(QPointF(m_g.xAt(s.start), m_g.pitchY(s.pitchStart)), QPointF(m_g.xAt(s.finish()), m_g.pitchY(s.pitchFinish)));
}

void Painter::segments()
{
    const TimeWindow& w = m_g.window();
    const QRectF plot = m_g.plot();
    m_p.save();
    // The clip keeps lines of segments cut by the window edges inside the plot and pitch lane;
    // save and restore drop it and the antialiasing.
    m_p.setClipRect(QRectF(plot.left(), plot.top(), plot.width(), m_g.pitchLane().bottom() - plot.top()));
    // Markers first, so that ramps stay readable over them.
    const auto first = firstVisible(m_t, w.start);
    // Both passes walk the same range: from the first segment still playing at the window start up
    // to the last one starting by its finish.
    for (auto it = first; it != m_t.segments.end() && it->start <= w.finish(); ++it) {
        const double x = m_g.xAt(it->start);
        if (it->isMarker()) {
            QPen pen(QColor(90, 90, 90), 0, Qt::DashLine);
            pen.setCosmetic(true);
            m_p.setPen(pen);
            m_p.drawLine(QPointF(x, plot.top()), QPointF(x, m_g.pitchLane().bottom()));
            QPainterPath tip;
            tip.moveTo(x - 4, plot.top());
            tip.lineTo(x + 4, plot.top());
            tip.lineTo(x, plot.top() + 6);
            tip.closeSubpath();
            m_p.fillPath(tip, QColor(90, 90, 90));
        } else if (m_g.xAt(it->finish()) - x >= 4) {
            m_p.setPen(kGrid);
            m_p.drawLine(QPointF(x, plot.top()), QPointF(x, m_g.pitchLane().bottom()));
        }
    }
    m_p.setRenderHint(QPainter::Antialiasing, true);
    for (auto it = first; it != m_t.segments.end() && it->start <= w.finish(); ++it) {
        const TimelineSegment& s = *it;
        // Markers and zero-length segments have no ramp to draw.
        if (s.isMarker() || s.duration == 0)
            continue;
        // Channel 2 is drawn first, only when in use and lit, so channel 1 lies over it.
        if (s.ch2InUse && s.lightsActive)
            ramp(s, s.ch2Start, s.ch2Finish, s.brite2Start, s.brite2Finish, kChannel2, true);
        ramp(s, s.ch1Start, s.ch1Finish, s.brite1Start, s.brite1Finish, kChannel1, s.lightsActive);
        pitch(s);
    }
    m_p.restore();
}

} // namespace

TimelineGeometry::TimelineGeometry(QSizeF canvas, const TimeWindow& window) : m_window(window)
{
    const double width = std::max(canvas.width() - kLeftMargin - kRightMargin, 1.0);
    const double height = std::max(canvas.height() - kTopMargin - kAxisHeight - kLaneGap, 2.0);
    // On an 800 x 300 canvas: width 748, height 271, lane round(40.65) = 41, a 230 px plot at (44,
    // 9) and the lane from y 243 to 284, leaving 16 px for the time labels.
    const double lane = std::max(std::round(height * 0.15), 12.0);
    m_plot = QRectF(kLeftMargin, kTopMargin, width, std::max(height - lane, 1.0));
    m_pitch = QRectF(kLeftMargin, m_plot.bottom() + kLaneGap, width, lane);
    // A span of 1 keeps xAt and timeAt from dividing by zero.
    if (m_window.span <= 0)
        m_window.span = 1;
}

double TimelineGeometry::xAt(double tenths) const
{
    // Linear: the window start lands on the plot's left edge and start plus span on its right
    // edge; timeAt below is the inverse.
    return m_plot.left() + (tenths - m_window.start) / m_window.span * m_plot.width();
}

double TimelineGeometry::timeAt(double x) const
{
    return m_window.start + (x - m_plot.left()) / m_plot.width() * m_window.span;
}

double TimelineGeometry::yAt(double hertz) const
{
    return m_plot.bottom() - frequencyToUnit(hertz) * m_plot.height();
}

double TimelineGeometry::pitchY(double pitch) const
{
    // The lane is inset by one pixel at both ends: a pitch of 320 gives unit 0.5, the lane's
    // middle.
    const double unit = (std::clamp(pitch, kPitchLow, kPitchHigh) - kPitchLow) / (kPitchHigh - kPitchLow);
    return m_pitch.bottom() - 1 - unit * (m_pitch.height() - 2);
}

bool TimelineGeometry::onFlickerBand(QPointF point) const
{
    // yAt of the high edge is the smaller y, so it bounds the band from above.
    return point.x() >= m_plot.left() && point.x() <= m_plot.right() && point.y() >= yAt(kFlickerRiskHighHz)
           && point.y() <= yAt(kFlickerRiskLowHz);
}

int TimelineGeometry::segmentAt(const Timeline& timeline, QPointF point) const
{
    if (point.x() < m_plot.left() - kMarkerHitPixels || point.x() > m_plot.right() + kMarkerHitPixels)
        return 0;
    const double t = timeAt(point.x());
    // Four pixels expressed in tenths: a 6000-tenth window across 748 px gives a slack of about 32
    // tenths.
    const double slack = kMarkerHitPixels / m_plot.width() * m_window.span;
    // The first marker within the slack in timeline order wins; with none, the regular segment at
    // t is looked up.
    for (auto it = firstVisible(timeline, t - slack); it != timeline.segments.end() && it->start <= t + slack; ++it) {
        if (it->isMarker())
            return it->number;
    }
    return timeline.segmentAt(t);
}

void paintTimelineBackground(QPainter& painter, QSizeF canvas, const TimeWindow& window)
{
    // The background parts never read segments, so an empty timeline serves.
    static const Timeline none;
    const TimelineGeometry g(canvas, window);
    // The opaque fill covers the whole canvas, so whatever was painted there before is gone.
    painter.fillRect(QRectF(QPointF(0, 0), canvas), kBackground);
    Painter p(painter, g, none);
    p.bands();
    p.frequencyAxis();
    p.timeAxis();
}

void paintTimelineSession(QPainter& painter, QSizeF canvas, const Timeline& timeline, const TimeWindow& window,
                          const TimelineHighlight& highlight)
{
    const TimelineGeometry g(canvas, window);
    // Paints no background: it lands over what the painter already holds, such as a kept
    // background layer.
    Painter p(painter, g, timeline);
    p.highlights(highlight);
    p.segments();
}

void paintTimeline(QPainter& painter, QSizeF canvas, const Timeline& timeline, const TimeWindow& window,
                   const TimelineHighlight& highlight)
{
    paintTimelineBackground(painter, canvas, window);
    paintTimelineSession(painter, canvas, timeline, window, highlight);
}

QImage renderTimelineImage(const Timeline& timeline, QSize size, const TimelineHighlight& highlight)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image); // the painting covers every pixel, the background first
    // The window covers the whole session, from its start to totalTenths.
    paintTimeline(painter, QSizeF(size), timeline, wholeSession(timeline.totalTenths), highlight);
    // Ending the painter before returning finishes all drawing on the image.
    painter.end();
    return image;
}

} // namespace corvane::ui
