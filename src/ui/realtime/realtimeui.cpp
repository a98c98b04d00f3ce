#include "ui/realtime/realtimeui.h"

#include "session/sessionfile.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/realtime/sensorui.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

constexpr int kRealtimeToolbar = 11;
const char* const kRealtimeMenu = "mnuViewRealTime";

} // namespace

RealtimeUi::RealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors)
    : QObject(&window), m_window(window), m_editor(editor), m_viewing(window.workspace().realtime)
{
    m_runBar = new QFrame(&window);
    m_runBar->setObjectName(QStringLiteral("fraRunButtons"));
    auto* row = new QHBoxLayout(m_runBar);
    row->setContentsMargins(0, 0, 0, 0);
    const char* captions[3] = {"Run Segment", "Run Session", "Run Segments"};
    for (int w = 0; w < 3; ++w) {
        m_runButtons[w] = new QPushButton(tr(captions[w]), m_runBar);
        m_runButtons[w]->setObjectName(QStringLiteral("cmdRT_%1").arg(w));
        m_runButtons[w]->hide();
        row->addWidget(m_runButtons[w]);
        connect(m_runButtons[w], &QPushButton::clicked, this, [this, w] { RunSegments(w); });
    }
    m_cancel = new QPushButton(tr("Cancel"), m_runBar);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->hide();
    row->addWidget(m_cancel);
    row->addStretch(1);
    connect(m_cancel, &QPushButton::clicked, this, &RealtimeUi::CancelRun);
    window.dialogArea()->addWidget(m_runBar);

    connect(window.action(QString::fromLatin1(kRealtimeMenu)), &QAction::triggered, this,
            &RealtimeUi::ToggleRealtimeViewing);
    window.implement(QString::fromLatin1(kRealtimeMenu));
    window.implementToolbar(kRealtimeToolbar, [this](Qt::MouseButton) { ToggleRealtimeViewing(); });

    connect(&m_viewing, &RealtimeViewing::viewingChanged, this, &RealtimeUi::showViewingState);
    connect(&m_viewing, &RealtimeViewing::runPassStarted, this, &RealtimeUi::runPassStarted);
    connect(&m_viewing, &RealtimeViewing::runProgress, this, &RealtimeUi::runProgress);
    connect(&m_viewing, &RealtimeViewing::runningText, this, &RealtimeUi::runningText);
    connect(&m_viewing, &RealtimeViewing::runPassEnded, this, &RealtimeUi::runPassEnded);
    connect(&m_viewing, &RealtimeViewing::runFinished, this, &RealtimeUi::runFinished);
    if (sensors) {
        connect(&editor, &EditorController::editorSegmentEncoded, sensors, [sensors](const QByteArray& bytes) {
            std::array<std::uint8_t, 12> device{};
            std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::min<qsizetype>(bytes.size(), 12),
                        device.begin());
            sensors->showDeviceBytes(device);
        });
        connect(sensors, &SensorUi::bufferCodesWanted, this, [this] {
            // Encode again for the panel only; nothing is sent.
            m_editor.encodeEditorSegment();
        });
    }

    window.workspace().link.setDuty(PacingDuty::RunStep, [this] {
        const Settings& s = m_window.workspace().settings;
        m_viewing.runTick(RunOptions{s.noRepeat, s.repeatDelay});
    });
    connect(&window, &MainWindow::sessionShown, this, &RealtimeUi::showRunButtons);
    connect(&window, &MainWindow::sessionClosed, this, &RealtimeUi::showRunButtons);
}

void RealtimeUi::setToolbarLook(bool on)
{
    QLabel* label = m_window.toolbarLabel(kRealtimeToolbar);
    QFont font = label->font();
    font.setBold(on);
    label->setFont(font);
    if (on) {
        label->setText(QStringLiteral("Port Open"));
        label->setToolTip(QStringLiteral("Click to stop real time viewing"));
        label->setStyleSheet(QStringLiteral("QLabel { background-color: #00ff00; color: black; }"));
    } else {
        label->setText(QStringLiteral("View Realtime"));
        label->setToolTip(QStringLiteral("Click for realtime viewing of editor data"));
        label->setStyleSheet(QString());
    }
}

void RealtimeUi::showRunButtons()
{
    const bool on = realtimeOn();
    const bool tableShown = m_window.workspace().session.tableShown;
    m_runButtons[0]->setVisible(on);
    m_runButtons[1]->setVisible(on && tableShown);
    m_runButtons[2]->setVisible(on && tableShown);
    m_cancel->setVisible(on);
    if (on)
        m_window.growToFitPanels();
}

void RealtimeUi::ToggleRealtimeViewing()
{
    if (m_viewing.isOn()) {
        m_editor.CloseEditBoxes();
        m_viewing.switchOff();
    } else if (m_viewing.switchOn()) {
        // The start row becomes the row being edited and the unit shows it.
        emit m_editor.bufferPanel()->startClicked();
    }
    m_window.refreshCommands();
}

void RealtimeUi::showViewingState(bool on)
{
    setToolbarLook(on);
    m_window.action(QString::fromLatin1(kRealtimeMenu))
        ->setText(on ? QStringLiteral("Disable Realtime Viewing") : QStringLiteral("View Real Time Updates"));
    showRunButtons();
    m_window.refreshCommands();
}

void RealtimeUi::RunSegments(int w)
{
    Workspace& ws = m_window.workspace();
    m_editor.commitAndCloseEditors();
    const SegmentRecord& work = m_editor.encodeEditorSegment();
    if (w == 0) {
        // With no session shown the segment is the editor's buffer, number 0.
        m_viewing.startSingle(work, ws.session.tableShown ? ws.session.segmentInEditor : 0);
        return;
    }
    const int first = w == 1 ? 1 : ws.session.selectionStart;
    const int last = w == 1 ? ws.session.segmentCount : ws.session.selectionFinish;
    m_viewing.startRange(ws.document.readAllSegments(), first, last);
}

void RealtimeUi::CancelRun()
{
    m_editor.CloseEditBoxes();
    m_viewing.cancelRun();
}

void RealtimeUi::runPassStarted()
{
    m_window.progressPanel()->setWindowTitle(QString());
    m_window.progressBar()->setRange(0, 100);
    m_window.progressBar()->setValue(0);
    m_window.progressText()->clear();
    m_window.progressFileLabel()->clear();
    m_window.progressPanel()->show();
    for (QPushButton* button : m_runButtons)
        button->setEnabled(false);
    m_window.growToFitPanels();
}

void RealtimeUi::runProgress(int percent)
{
    m_window.progressBar()->setValue(std::clamp(percent, 0, 100));
}

void RealtimeUi::runningText(const QString& text)
{
    m_window.progressText()->setText(text);
}

void RealtimeUi::runPassEnded()
{
    m_window.progressPanel()->hide();
}

void RealtimeUi::runFinished(bool cancelled)
{
    for (QPushButton* button : m_runButtons)
        button->setEnabled(true);
    if (!cancelled) {
        m_editor.valueSlider()->hide();
        m_editor.entryBox()->clear();
    }
}

RealtimeUi* installRealtimeUi(MainWindow& window, EditorController& editor, SensorUi* sensors)
{
    return new RealtimeUi(window, editor, sensors);
}

} // namespace corvane::ui
