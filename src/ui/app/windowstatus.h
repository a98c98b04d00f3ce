#pragma once
// What the window tells at a glance: the session and whether it has changed in
// the title, and in the status bar the port in use (its path or the simulated
// unit, open or closed, at which baud) and whether the unit has sent readings
// lately. Short notes ("Saved demo.KR2") pass through the same status bar.

#include <QObject>
#include <QTimer>

class QLabel;

namespace corvane::ui {

class MainWindow;

class WindowStatus : public QObject {
    Q_OBJECT
public:
    explicit WindowStatus(MainWindow& window);

    // Title and port text from the current state; cheap enough to call after
    // every command and every stored record.
    void refresh();
    void refreshTitle();
    void refreshPort();
    // A short note in the status bar that goes away by itself.
    void note(const QString& text);

    QLabel* portLabel() const { return m_port; }
    QLabel* readingsLabel() const { return m_readings; }

    // Readings count as recent for this long after the last one.
    static constexpr int kRecentReadingsMs = 3000;

private:
    void readingArrived();
    void showReadings();

    MainWindow& m_window;
    QLabel* m_port = nullptr;
    QLabel* m_readings = nullptr;
    QTimer m_readingsFade;
};

} // namespace corvane::ui
