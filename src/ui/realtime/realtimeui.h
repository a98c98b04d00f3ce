#pragma once
// Real-time viewing and running segments in the main window: the switch
// (toolbar label 11 and "View Real Time Updates"), the live sending of the
// editor segment, the run buttons cmdRT 0-2 ("Run Segment", "Run Session",
// "Run Segments") with cmdCancel, and the run's progress in fraProgBar1.

#include "link/devicelink.h"
#include "link/segmentrun.h"

#include <QObject>
#include <array>

class QPushButton;
class QFrame;

namespace corvane::ui {

class EditorController;
class MainWindow;
class SensorUi;

class RealtimeUi : public QObject, private SegmentRunHost {
    Q_OBJECT
public:
    RealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors);

    // Real-time viewing is on exactly when toolbar label 11 does not read "View Realtime".
    bool realtimeOn() const;
    void ToggleRealtimeViewing();
    // cmdRT element w: 0 "Run Segment", 1 "Run Session", 2 "Run Segments".
    void RunSegments(int w);
    void CancelRun();

    QPushButton* runButton(int w) const { return m_runButtons[w]; }
    QPushButton* cancelButton() const { return m_cancel; }
    SegmentRun& run() { return m_run; }
    DeviceLink& link() { return m_link; }

private:
    void sendEditorSegment(const SegmentRecord& work, bool finishRow);
    void showRunButtons();
    void setToolbarLook(bool on);

    // SegmentRunHost
    void queueLiveMarker() override;
    void queueRunSegment(const std::array<std::uint8_t, kDeviceBytesSize>& deviceBytes) override;
    void runPassStarted() override;
    void runProgress(int percent) override;
    void runningText(const QString& text) override;
    void runPassEnded() override;
    void runFinished(bool cancelled) override;

    MainWindow& m_window;
    EditorController& m_editor;
    DeviceLink m_link;
    SegmentRun m_run;
    QFrame* m_runBar = nullptr;
    std::array<QPushButton*, 3> m_runButtons{}; // cmdRT 0..2
    QPushButton* m_cancel = nullptr;            // cmdCancel
};

RealtimeUi* installRealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors);

} // namespace corvane::ui
