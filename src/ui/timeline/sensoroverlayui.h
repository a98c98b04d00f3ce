#pragma once
// File > Open Sensor Recording...: a sensor recording laid over the timeline
// graph, one thin lane per channel at session time. The lanes are a layer of
// their own on top of the graph, so the graph itself is drawn as before and
// clicks go through to it.

#include "link/sensorrecording.h"

#include <QObject>
#include <functional>

namespace corvane::ui {

class MainWindow;
class TimelineView;
class SensorOverlayLayer;

class SensorOverlayUi : public QObject {
    Q_OBJECT
public:
    SensorOverlayUi(MainWindow& window, TimelineView& view);

    // Asks for a recording and lays it over the graph.
    void openSensorRecording();
    // Lays the recording at `path` over the graph; false (the user told why)
    // when it holds no readings, and the shown recording stays.
    bool showRecording(const QString& path);
    const SensorRecordingContents& recording() const;

    // The open dialog; tests answer it themselves. An empty path is a cancel.
    std::function<QString()> chooseFile;

private:
    MainWindow& m_window;
    TimelineView& m_view;
    SensorOverlayLayer* m_layer = nullptr;
};

// Needs the timeline panel: install after installTimelineUi. Nothing happens
// when the window has no timeline graph.
SensorOverlayUi* installSensorOverlayUi(MainWindow& window);

} // namespace corvane::ui
