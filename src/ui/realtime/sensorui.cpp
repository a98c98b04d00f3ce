/*
 * SensorUi builds the buffer code panel and the sensor panel, adds both hidden to the window's
 * side panel area, and hooks the View menu, the pass-back check box and two pacing duties of the
 * link to them. The View menu's check marks stand for the panels the user wants. The toggle
 * commands read and flip those marks, and the settings hook writes them back. The sensor panel is
 * filled through the stream's readingReceived signal and faded by the link's SensorFade duty,
 * which does nothing while the panel is hidden. The one-time StartUpRefresh duty shows the panels
 * whose menu items came up checked from the settings.
 */
#include "ui/realtime/sensorui.h"

#include "ui/app/mainwindow.h"
#include "ui/realtime/sensorpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane::ui {

SensorUi::SensorUi(MainWindow& window)
    : QObject(&window), m_window(window), m_stream(window.workspace().sensors)
{
    Workspace& ws = window.workspace();
    m_codePanel = new BufferCodePanel(&window);
    m_sensorPanel = new SensorPanel(&window);
    m_sendToUnit = new QCheckBox(tr("Send Kv data to Corvane"), m_sensorPanel);
    m_sendToUnit->setObjectName(QStringLiteral("chkSendKv2Corv"));
    m_sendToUnit->setChecked(ws.settings.sendBiofeedbackToDevice);
    // The check box is set before its toggled signal is connected, so the stream is given the
    // setting directly here.
    m_stream.setPassBack(ws.settings.sendBiofeedbackToDevice);
    connect(m_sendToUnit, &QCheckBox::toggled, &m_stream, &SensorStream::setPassBack);
    // The cast relies on the sensor panel's layout being a QGridLayout; the box takes row 3 across
    // six columns.
    static_cast<QGridLayout*>(m_sensorPanel->layout())->addWidget(m_sendToUnit, 3, 0, 1, 6);
    window.sidePanelArea()->addWidget(m_codePanel);
    window.sidePanelArea()->addWidget(m_sensorPanel);
    // Both start hidden even when the settings want them: startUpRefresh shows them later and
    // grows the window for them.
    m_codePanel->hide();
    m_sensorPanel->hide();

    QAction* viewAdc = window.action(QStringLiteral("mnuViewADC"));
    QAction* viewCode = window.action(QStringLiteral("mnuViewCode"));
    viewAdc->setChecked(ws.settings.sensorPanelShown);
    viewCode->setChecked(ws.settings.codePanelShown);
    // The menu item is toggled by the command itself, not by Qt's checkable action.
    connect(viewAdc, &QAction::triggered, this, [this, viewAdc] {
        // QAction::setChecked only acts on a checkable action, so this undoes the flip the trigger
        // made. The toggle then reads the state from before the click and flips it exactly once.
        viewAdc->setChecked(!viewAdc->isChecked());
        toggleSensorPanel();
    });
    connect(viewCode, &QAction::triggered, this, [this, viewCode] {
        viewCode->setChecked(!viewCode->isChecked());
        toggleBufferCodePanel();
    });
    window.implement(QStringLiteral("mnuViewADC"));
    window.implement(QStringLiteral("mnuViewCode"));

    connect(&m_stream, &SensorStream::readingReceived, m_sensorPanel, &SensorPanel::showReading);
    ws.link.setDuty(PacingDuty::StartUpRefresh, [this] { startUpRefresh(); });
    ws.link.setDuty(PacingDuty::SensorFade, [this] { fadeTick(); });
    // The menu check marks are stored, not the panels' visibility, so a panel still waiting for
    // the start-up refresh keeps its setting.
    window.hooks().beforeSettingsWritten.push_back([this, &ws] {
        ws.settings.sensorPanelShown = m_window.action(QStringLiteral("mnuViewADC"))->isChecked();
        ws.settings.codePanelShown = m_window.action(QStringLiteral("mnuViewCode"))->isChecked();
        ws.settings.sendBiofeedbackToDevice = m_stream.passBack();
    });
}

void SensorUi::setPanelShown(QWidget* panel, const QString& menuItem, bool shown)
{
    m_window.action(menuItem)->setChecked(shown);
    // The menu mark is set even when nothing changes. Returning early keeps a repeated call from
    // resizing the window a second time.
    if (panel->isVisible() == shown)
        return;
    // The window grows or shrinks by the panel, so the grid keeps its rows
    // (as far as the screen allows).
    const int delta = panel->sizeHint().height() + m_window.sidePanelArea()->spacing();
    panel->setVisible(shown);
    int height = m_window.height() + (shown ? delta : -delta);
    // The new height is limited to the screen's available height minus the frame, such as the
    // title bar. It is then raised to at least the window's minimum size hint.
    if (const QScreen* screen = m_window.screen()) {
        const int frame = m_window.frameGeometry().height() - m_window.height();
        height = std::min(height, screen->availableGeometry().height() - frame);
    }
    m_window.resize(m_window.width(), std::max(height, m_window.minimumSizeHint().height()));
}

void SensorUi::toggleSensorPanel()
{
    const bool shown = m_window.action(QStringLiteral("mnuViewADC"))->isChecked();
    setPanelShown(m_sensorPanel, QStringLiteral("mnuViewADC"), !shown);
}

void SensorUi::toggleBufferCodePanel()
{
    const bool shown = m_window.action(QStringLiteral("mnuViewCode"))->isChecked();
    setPanelShown(m_codePanel, QStringLiteral("mnuViewCode"), !shown);
    // The signal goes out only when the panel has just been switched on, so the editor segment is
    // encoded again for it.
    if (!shown)
        emit bufferCodesWanted();
}

void SensorUi::showDeviceBytes(const std::array<std::uint8_t, 12>& bytes)
{
    m_codePanel->showDeviceBytes(bytes);
}

void SensorUi::startUpRefresh()
{
    // The flag is cleared at the first run, so every later tick of this duty returns here.
    if (!m_startUpRefreshPending)
        return;
    m_startUpRefreshPending = false;
    if (m_window.action(QStringLiteral("mnuViewCode"))->isChecked()) {
        setPanelShown(m_codePanel, QStringLiteral("mnuViewCode"), true);
        emit bufferCodesWanted();
    }
    if (m_window.action(QStringLiteral("mnuViewADC"))->isChecked())
        setPanelShown(m_sensorPanel, QStringLiteral("mnuViewADC"), true);
}

void SensorUi::fadeTick()
{
    // A hidden panel is not faded. The panel is repainted only when the receiver's fadeTick
    // reports true.
    if (!m_sensorPanel->isVisible())
        return;
    if (m_stream.receiver().fadeTick())
        m_sensorPanel->applyFade(m_stream.receiver());
}

SensorUi* installSensorUi(MainWindow& window)
{
    // The QObject parent is the window, so the window owns and deletes the returned object.
    return new SensorUi(window);
}

} // namespace corvane::ui
