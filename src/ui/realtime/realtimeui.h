#pragma once
// Real-time viewing and running segments in the main window: the switch
// (toolbar label 11 and "View Real Time Updates"), the live sending of the
// editor segment, the run buttons cmdRT 0-2 ("Run Segment", "Run Session",
// "Run Segments") with cmdCancel, and the run's progress in fraProgBar1.

#include "link/realtimeviewing.h"

#include <QObject>
#include <array>

class QAction;
class QPushButton;
class QFrame;

namespace corvane::ui {

class EditorController;
class MainWindow;
class SensorUi;

class RealtimeUi : public QObject {
    Q_OBJECT
public:
    RealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors);

    // Whether real-time viewing is on is the core's to say; the label shows it.
    bool realtimeOn() const { return m_viewing.isOn(); }
    void ToggleRealtimeViewing();
    // cmdRT element w: 0 "Run Segment", 1 "Run Session", 2 "Run Segments".
    void RunSegments(int w);
    void CancelRun();

    QPushButton* runButton(int w) const { return m_runButtons[w]; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The run commands of the Serial Port menu, beside the buttons, with their
    // shortcuts: F5 Run Segment, Ctrl+F5 Run Session, Shift+F5 Run Segments,
    // Escape Cancel Run (only while a run is on, so Escape keeps its other uses).
    QAction* runAction(int w) const { return m_runActions[w]; }
    QAction* cancelAction() const { return m_cancelAction; }
    SegmentRun& run() { return m_viewing.run(); }
    DeviceLink& link() { return m_viewing.link(); }

private:
    void showViewingState(bool on);
    void showRunButtons();
    void setToolbarLook(bool on);
    void buildRunMenu();
    void enableRunCommands();
    // Elapsed and remaining time of the whole run (all its segments).
    void showRunTime();

    void runPassStarted();
    void runProgress(int percent);
    void runningText(const QString& text);
    void runPassEnded();
    void runFinished(bool cancelled);

    MainWindow& m_window;
    EditorController& m_editor;
    RealtimeViewing& m_viewing;
    QFrame* m_runBar = nullptr;
    std::array<QPushButton*, 3> m_runButtons{}; // cmdRT 0..2
    QPushButton* m_cancel = nullptr;            // cmdCancel
    std::array<QAction*, 3> m_runActions{};
    QAction* m_cancelAction = nullptr;
    // The run in seconds: where it starts in the session and how long it plays.
    double m_runStartSeconds = 0;
    double m_runSeconds = 0;
};

RealtimeUi* installRealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors);

} // namespace corvane::ui
