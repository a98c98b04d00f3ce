/*
 * Adds the Open Sensor Recording command: SensorOverlayUi asks for a path through chooseFile,
 * reads the file, reports empty or partly unreadable files through the workspace prompt, and hands
 * the readings to a SensorOverlayLayer. The layer is a transparent child of the TimelineView, kept
 * at the view's size by an event filter, that paints the recording with the view's current
 * geometry.
 */
#include "ui/timeline/sensoroverlayui.h"

#include "ui/app/mainwindow.h"
#include "ui/timeline/painter/sensoroverlay.h"
#include "ui/timeline/timelineview.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>

namespace corvane::ui {

namespace {
// At most this many skipped-line problems are quoted; the rest are only counted.
constexpr int kProblemsListed = 5;
} // namespace

// A see-through layer the size of the graph that paints the lanes with the
// graph's own geometry, so zooming moves them with the session.
class SensorOverlayLayer : public QWidget {
public:
    explicit SensorOverlayLayer(TimelineView& view) : QWidget(&view), m_view(view)
    {
        setObjectName(QStringLiteral("picSensorOverlay"));
        // Mouse events pass through the layer to the graph below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        view.installEventFilter(this);
        setGeometry(view.rect());
        // The layer stays hidden until setRecording shows it, so a recording that fails to open
        // never shows it.
        hide();
    }
    void setRecording(SensorRecordingContents recording)
    {
        m_recording = std::move(recording);
        setVisible(true);
        update();
    }
    const SensorRecordingContents& recording() const { return m_recording; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_view && event->type() == QEvent::Resize)
            setGeometry(m_view.rect());
        // Returning false lets the view go on handling its own resize.
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The geometry is asked for on each paint, so the lanes use the view's current window and
        // size.
        paintSensorOverlay(painter, m_view.timelineGeometry(), m_recording);
    }

private:
    TimelineView& m_view;
    SensorRecordingContents m_recording;
};

SensorOverlayUi::SensorOverlayUi(MainWindow& window, TimelineView& view)
    : QObject(&window), m_window(window), m_view(view), m_layer(new SensorOverlayLayer(view))
{
    // The default asks with a file dialog; tests replace chooseFile with their own answer.
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(&m_window, tr("Open Sensor Recording"), QString(),
                                            tr("Sensor recordings (*.csv);;All files (*)"));
    };
    connect(window.action(QStringLiteral("mnuOpenSensorRec")), &QAction::triggered, this,
            &SensorOverlayUi::openSensorRecording);
    window.implement(QStringLiteral("mnuOpenSensorRec"));
}

const SensorRecordingContents& SensorOverlayUi::recording() const
{
    return m_layer->recording();
}

void SensorOverlayUi::openSensorRecording()
{
    // A missing chooseFile counts as a cancel, like an empty path.
    const QString path = chooseFile ? chooseFile() : QString();
    if (!path.isEmpty())
        showRecording(path);
}

bool SensorOverlayUi::showRecording(const QString& path)
{
    SensorRecordingContents recording = readSensorRecording(path);
    const QString name = QFileInfo(path).fileName();
    Prompt& prompt = m_window.workspace().seams.prompt;
    // With no readings, a file without a header is reported with its first problem. Returning
    // before setRecording keeps the recording already shown.
    if (recording.readingCount() == 0) {
        const QString text = recording.headerFound ? tr("%1 holds no sensor readings.").arg(name)
                                                   : tr("%1 is not a sensor recording.\n%2").arg(name, recording.problems.value(0));
        prompt.ask(PromptMessage{tr("Open Sensor Recording"), text, PromptIcon::Exclamation, PromptButtons::Ok});
        return false;
    }
    if (!recording.problems.isEmpty()) {
        // With 8 problems, 5 are listed and the sixth line reads "... and 3 more".
        QStringList shown = recording.problems.mid(0, kProblemsListed);
        if (recording.problems.size() > kProblemsListed)
            shown << tr("... and %1 more").arg(recording.problems.size() - kProblemsListed);
        prompt.ask(PromptMessage{tr("Open Sensor Recording"),
                                 tr("%1: %2 lines were skipped; the other readings are shown.\n\n%3")
                                     .arg(name)
                                     .arg(recording.problems.size())
                                     .arg(shown.join(QLatin1Char('\n'))),
                                 PromptIcon::Information, PromptButtons::Ok});
    }
    // The readings are shown even though some lines were skipped.
    m_layer->setRecording(std::move(recording));
    // The lanes are on the graph: bring the graph up if it is hidden.
    if (auto* viewTimeline = m_window.findChild<QAction*>(QStringLiteral("mnuViewTimeline")))
        viewTimeline->setChecked(true);
    return true;
}

SensorOverlayUi* installSensorOverlayUi(MainWindow& window)
{
    auto* view = window.findChild<TimelineView*>();
    // Null when the window holds no TimelineView.
    return view ? new SensorOverlayUi(window, *view) : nullptr;
}

} // namespace corvane::ui
