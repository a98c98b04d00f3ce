#pragma once
// The session timeline as a picture: frequency (logarithmic, 0.5 to 50 Hz)
// over session time, with the brainwave bands, the hatched 15-25 Hz flicker
// band, channel 1 and channel 2 ramps whose strength follows the brightness,
// the pitch on a lane of its own, markers for the special records and the
// highlights of the editor's segment and the selected range.
//
// Everything is laid out in the painter's logical coordinates with cosmetic
// pens, so the picture is as sharp on a high-density screen as in a PNG.

#include "timeline/timeline.h"
#include "timeline/timewindow.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace corvane::ui {

struct TimelineHighlight {
    int editorSegment = 0;   // 0: none
    int selectionStart = 0;  // 0: no selection shown
    int selectionFinish = 0;
};

// Where things go on a canvas of a given size showing a given time window.
class TimelineGeometry {
public:
    TimelineGeometry(QSizeF canvas, const TimeWindow& window);

    QRectF plot() const { return m_plot; }       // the frequency area
    QRectF pitchLane() const { return m_pitch; } // the pitch lane under it
    const TimeWindow& window() const { return m_window; }

    double xAt(double tenths) const;
    double timeAt(double x) const;
    double yAt(double hertz) const;
    double pitchY(double pitch) const;

    // The point lies on the hatched 15-25 Hz band.
    bool onFlickerBand(QPointF point) const;
    // The segment under a point: a marker within a few pixels wins, otherwise
    // the regular segment playing at that time; 0 outside the time axis.
    int segmentAt(const Timeline& timeline, QPointF point) const;

private:
    QRectF m_plot;
    QRectF m_pitch;
    TimeWindow m_window;
};

void paintTimeline(QPainter& painter, QSizeF canvas, const Timeline& timeline, const TimeWindow& window,
                   const TimelineHighlight& highlight = {});

// The two layers of paintTimeline. The background (bands, axes, labels)
// depends only on the size and the time window, so a view can keep it and
// repaint just the session over it after an edit.
void paintTimelineBackground(QPainter& painter, QSizeF canvas, const TimeWindow& window);
void paintTimelineSession(QPainter& painter, QSizeF canvas, const Timeline& timeline, const TimeWindow& window,
                          const TimelineHighlight& highlight);

// The whole session on an image of exactly `size` pixels.
QImage renderTimelineImage(const Timeline& timeline, QSize size, const TimelineHighlight& highlight = {});

} // namespace corvane::ui
