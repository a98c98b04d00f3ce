/*
 * Overlays a sensor recording on the timeline plot as thin stacked lanes, one for each channel
 * that has rows, with red dashed marks where the port was lost. paintSensorOverlay sorts the rows
 * into per-channel points and gap times, sizes the lanes, and hands each lane to paintLane. Every
 * x position comes from geometry.xAt fed seconds times ten, so the lanes and the gap marks line
 * up.
 */
#include "ui/timeline/painter/sensoroverlay.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <optional>

namespace corvane::ui {

namespace {

constexpr double kMaxLaneHeight = 18.0;
// One colour per recorded channel, indexed by the channel's number.
constexpr std::array<QRgb, kRecordedChannels> kLaneColours{
    0xff1f77b4, 0xff17becf, 0xffd62728, 0xffff7f0e, 0xff2ca02c, 0xff9467bd, 0xff8c564b};

struct Point {
    double seconds;
    int value;
};

// Session seconds of a row: its run's time, or (in a recording without runs)
// the recording's own time; nothing when it cannot be placed.
std::optional<double> placeOf(const RecordedRow& row, bool aligned)
{
    // Once any row has a run, rows without one are dropped, so runless rows are never mixed with
    // run-aligned ones.
    if (aligned)
        return row.run ? std::optional<double>(row.run->sessionSeconds) : std::nullopt;
    return row.time;
}

void paintLane(QPainter& painter, const TimelineGeometry& geometry, QRectF lane, RecordedChannel channel,
               const std::vector<Point>& points, const std::vector<double>& gaps)
{
    painter.fillRect(lane, QColor(255, 255, 255, 190));
    painter.setPen(QPen(QColor(0, 0, 0, 60), 0));
    painter.drawLine(lane.bottomLeft(), lane.bottomRight());
    // The caller skips empty lanes, so both iterators point at real points.
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const Point& a, const Point& b) { return a.value < b.value; });
    // Clamped to 1 so the division below cannot be by zero.
    const double span = std::max(1, high->value - low->value);
    const auto yOf = [&](int value) {
        // A lane with a single value draws a flat line at its middle. Otherwise the lowest value
        // sits 2 pixels above the bottom and the highest 2 below the top: with low 10, high 30 and
        // an 18-pixel lane, 20 lands 9 pixels above the bottom.
        return high->value == low->value ? lane.center().y()
                                         : lane.bottom() - 2 - (value - low->value) / span * (lane.height() - 4);
    };
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF p(geometry.xAt(points[i].seconds * 10.0), yOf(points[i].value));
        // No line across a lost port: nothing was heard there.
        const bool afterGap = i > 0 && std::any_of(gaps.begin(), gaps.end(), [&](double gap) {
            // A gap that lies between two neighbouring points, ends included, breaks the line
            // between them.
            return points[i - 1].seconds <= gap && gap <= points[i].seconds;
        });
        if (i == 0 || afterGap)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    painter.setPen(QPen(QColor::fromRgba(kLaneColours[static_cast<int>(channel)]), 0));
    painter.drawPath(path);
    QFont font = painter.font();
    // The label font scales with the lane, but it is never smaller than 7 pixels.
    font.setPixelSize(std::max(7, static_cast<int>(lane.height()) - 6));
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(lane.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, recordedChannelName(channel));
}

} // namespace

void paintSensorOverlay(QPainter& painter, const TimelineGeometry& geometry, const SensorRecordingContents& recording)
{
    // The recording counts as aligned when at least one row carries a run.
    const bool aligned = std::any_of(recording.rows.begin(), recording.rows.end(),
                                     [](const RecordedRow& row) { return row.run.has_value(); });
    std::array<std::vector<Point>, kRecordedChannels> lanes;
    std::vector<double> gaps;
    for (const RecordedRow& row : recording.rows) {
        const std::optional<double> at = placeOf(row, aligned);
        if (!at)
            continue;
        if (row.kind == RecordedRow::Kind::PortLost)
            gaps.push_back(*at);
        else
            lanes[static_cast<int>(row.channel)].push_back({*at, row.value});
    }
    const int shown = static_cast<int>(std::count_if(lanes.begin(), lanes.end(), [](const auto& l) { return !l.empty(); }));
    if (shown == 0)
        return;

    const QRectF plot = geometry.plot();
    // All lanes together take at most half the plot, and each at most 18 pixels: four lanes on a
    // 100-pixel plot get 12.5 each.
    const double height = std::min(kMaxLaneHeight, plot.height() * 0.5 / shown);
    painter.save();
    // The outer save also covers the font that paintLane changes, so restore brings it back.
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    double top = plot.top();
    for (int channel = 0; channel < kRecordedChannels; ++channel) {
        if (lanes[channel].empty())
            continue;
        paintLane(painter, geometry, QRectF(plot.left(), top, plot.width(), height), static_cast<RecordedChannel>(channel),
                  lanes[channel], gaps);
        top += height;
    }
    painter.setPen(QPen(QColor(200, 0, 0), 0, Qt::DashLine));
    for (double gap : gaps) {
        const double x = geometry.xAt(gap * 10.0);
        // Each gap mark runs from the top of the plot down to the bottom of the last lane.
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, top));
    }
    painter.restore();
}

} // namespace corvane::ui
