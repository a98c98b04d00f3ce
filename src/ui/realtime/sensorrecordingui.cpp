/*
 * Adds sensor recording to the main window: Record and Stop menu commands, a status row with a
 * Stop button under the sensor panel, and a 250 ms timer. A SensorRecorder, built on the
 * workspace's sensors, device link and clock and given the segment run, does the writing; this
 * code picks the file, starts and stops the recorder and reports its state. While recording, the
 * timer asks the recorder to flush when due and refreshes the status; rowWritten also refreshes
 * it, and failed stops the timer and shows the error.
 */
#include "ui/realtime/sensorrecordingui.h"

#include "ui/app/mainwindow.h"
#include "ui/realtime/sensorpanel.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

namespace corvane::ui {

namespace {
const QString kRecord = QStringLiteral("mnuRecordSensors");
const QString kStop = QStringLiteral("mnuStopRecording");
constexpr int kStatusIntervalMs = 250; // also the flush check: well within a second
} // namespace

// Seconds are truncated to whole seconds: 125.7 s with 3 readings gives "Recording 2:05, 3
// readings", and a count of 1 drops the "s".
QString recordingStatusText(double seconds, int count)
{
    const int whole = static_cast<int>(seconds);
    return QStringLiteral("Recording %1:%2, %3 reading%4")
        .arg(whole / 60)
        .arg(whole % 60, 2, 10, QLatin1Char('0'))
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

SensorRecordingUi::SensorRecordingUi(MainWindow& window)
    : QObject(&window),
      m_window(window),
      m_recorder(window.workspace().sensors, window.workspace().deviceLink, window.workspace().seams.clock)
{
    m_recorder.setRun(&window.workspace().segmentRun);
    // The file chooser is a replaceable callback; if it is emptied, Record does nothing.
    chooseFile = [this] { return askForFile(); };

    QAction* record = window.action(kRecord);
    QAction* stop = window.action(kStop);
    connect(record, &QAction::triggered, this, &SensorRecordingUi::recordSensorReadings);
    connect(stop, &QAction::triggered, this, &SensorRecordingUi::stopRecording);
    // Record is enabled only while not recording, Stop only while recording.
    window.implement(kRecord, [this] { return !m_recorder.isRecording(); });
    window.implement(kStop, [this] { return m_recorder.isRecording(); });

    // The status row is built only if a sensor panel exists; showState checks m_row before using
    // it.
    if (auto* panel = window.findChild<SensorPanel*>()) {
        m_row = new QWidget(panel);
        auto* row = new QHBoxLayout(m_row);
        row->setContentsMargins(0, 0, 0, 0);
        m_status = new QLabel(m_row);
        m_status->setObjectName(QStringLiteral("lblRecording"));
        m_stop = new QPushButton(tr("Stop"), m_row);
        m_stop->setObjectName(QStringLiteral("cmdStopRecording"));
        row->addWidget(m_status, 1);
        row->addWidget(m_stop);
        // The panel's layout is taken as a grid, and the row is appended below its last row across
        // every column.
        auto* grid = static_cast<QGridLayout*>(panel->layout());
        grid->addWidget(m_row, grid->rowCount(), 0, 1, grid->columnCount());
        m_row->hide();
        connect(m_stop, &QPushButton::clicked, this, &SensorRecordingUi::stopRecording);
    }

    m_statusTimer.setInterval(kStatusIntervalMs);
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        m_recorder.flushIfDue();
        showState();
    });
    connect(&m_recorder, &SensorRecorder::rowWritten, this, &SensorRecordingUi::showState);
    connect(&m_recorder, &SensorRecorder::failed, this, &SensorRecordingUi::recordingFailed);
}

QString SensorRecordingUi::askForFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The suggested name carries the current local date and time to the second, in the Documents
    // folder.
    const QString name = QStringLiteral("sensors-%1.csv")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    return QFileDialog::getSaveFileName(&m_window, tr("Record Sensor Readings"), QDir(folder).filePath(name),
                                        tr("Sensor recordings (*.csv);;All files (*)"));
}

void SensorRecordingUi::recordSensorReadings()
{
    // A second Record while recording does nothing.
    if (m_recorder.isRecording())
        return;
    const QString path = chooseFile ? chooseFile() : QString();
    // Cancelling the save dialog gives an empty path, so nothing starts.
    if (path.isEmpty())
        return;
    QString error;
    // On failure the recorder's error text is shown and the timer is not started.
    if (!m_recorder.start(path, &error)) {
        m_window.workspace().seams.prompt.ask(
            PromptMessage{tr("Record Sensor Readings"), error, PromptIcon::Exclamation, PromptButtons::Ok});
        return;
    }
    // The panel is where the recording shows: bring it up if it is hidden.
    QAction* viewAdc = m_window.action(QStringLiteral("mnuViewADC"));
    // The panel's action is triggered only when unchecked, so an open panel is left open.
    if (viewAdc && !viewAdc->isChecked())
        viewAdc->trigger();
    m_statusTimer.start();
    showState();
}

void SensorRecordingUi::stopRecording()
{
    m_recorder.stop();
    // The timer stops after the recorder, and showState then hides the row.
    m_statusTimer.stop();
    showState();
}

void SensorRecordingUi::recordingFailed(const QString& text)
{
    m_statusTimer.stop();
    // State is refreshed before the modal prompt, so the window is up to date while the message
    // waits.
    showState();
    m_window.workspace().seams.prompt.ask(
        PromptMessage{tr("Record Sensor Readings"), text, PromptIcon::Exclamation, PromptButtons::Ok});
}

void SensorRecordingUi::showState()
{
    const bool recording = m_recorder.isRecording();
    if (m_row) {
        m_row->setVisible(recording);
        m_status->setText(recording ? recordingStatusText(m_recorder.length(), m_recorder.count()) : QString());
        // The tooltip gives the recording's full path.
        m_status->setToolTip(recording ? m_recorder.path() : QString());
    }
    // Re-runs the enable checks, so Record and Stop swap as recording starts or ends.
    m_window.refreshCommands();
}

SensorRecordingUi* installSensorRecordingUi(MainWindow& window)
{
    return new SensorRecordingUi(window);
}

} // namespace corvane::ui
