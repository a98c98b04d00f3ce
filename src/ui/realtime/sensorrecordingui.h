#pragma once
// Recording the sensor readings from the main window: Serial Port > Record
// Sensor Readings... asks for a file and starts the recording, Stop Recording
// (or the Stop button in the sensor panel) ends it. While it runs, the sensor
// panel shows its length and the number of readings written.

#include "link/sensorrecording.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace corvane::ui {

class MainWindow;

class SensorRecordingUi : public QObject {
    Q_OBJECT
public:
    explicit SensorRecordingUi(MainWindow& window);

    // Record Sensor Readings...: asks for the file, then starts.
    void recordSensorReadings();
    void stopRecording();

    SensorRecorder& recorder() { return m_recorder; }
    QLabel* statusLabel() const { return m_status; }
    // The save dialog; tests answer it themselves. An empty path is a cancel.
    std::function<QString()> chooseFile;

private:
    QString askForFile();
    void showState();
    void recordingFailed(const QString& text);

    MainWindow& m_window;
    SensorRecorder m_recorder;
    QTimer m_statusTimer;
    QWidget* m_row = nullptr;       // status and Stop, inside the sensor panel
    QLabel* m_status = nullptr;     // lblRecording
    QPushButton* m_stop = nullptr;  // cmdStopRecording
};

SensorRecordingUi* installSensorRecordingUi(MainWindow& window);

// "Recording 1:05, 312 readings"
QString recordingStatusText(double seconds, int count);

} // namespace corvane::ui
