#pragma once
// A sensor recording over the timeline graph: one thin lane per recorded
// channel along the top of the plot, each reading placed at its session time.
// Readings taken during a run carry their session time; a recording without
// any run is laid from the session's start by its own clock. A lost port is a
// dashed line across the lanes.

#include "link/sensorrecording.h"
#include "ui/timeline/painter/timelinepainter.h"

class QPainter;

namespace corvane::ui {

void paintSensorOverlay(QPainter& painter, const TimelineGeometry& geometry, const SensorRecordingContents& recording);

} // namespace corvane::ui
