/*
 * Wires the device link into the main window: a precise QTimer drives DeviceLink::PacingTick, and
 * two panels floating in the central widget let the user pick a COM port and the timer interval.
 * The constructor builds both panels hidden. connectWindow then copies the stored port and speed
 * into the link state and starts the timer. It also registers enabling conditions that read
 * LinkState flags and a hook that writes port and speed back before the settings are saved.
 * scanPorts, choosePort and the event filter share m_scanning, so no port can be chosen and the
 * port panel cannot be dismissed by a click during a scan.
 */
#include "ui/link/linkui.h"

#include "ui/app/mainwindow.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

// Left edges of the two panels in twips, converted to pixels by placePanel; both share the top
// kPanelTopTwips.
constexpr int kPortPanelLeftTwips = 945;
constexpr int kRatePanelLeftTwips = 1800;

// Items that must not be used while the port is open, and the two of real-time
// viewing that an upload-speed port disables as well.
const char* const kItemsLockedByPort[] = {"mnuSetCommPort", "mnuSeshnUtes", "mnuUpLoadData", "mnuSndTable"};
// Toolbar indices that stay enabled only while portItemsDisabled is false.
constexpr int kToolbarLockedByPort[] = {5, 6, 7};
const char* const kRealtimeItem = "mnuViewRealTime";
constexpr int kRealtimeToolbar = 11;

constexpr int kPanelTopTwips = 45;

// The panels float over the window's contents at their places, as small
// dialogs inside the window.
void placePanel(QWidget* panel, int leftTwips)
{
    // adjustSize fits the panel to its current contents before it is placed at its fixed spot and
    // raised above sibling widgets.
    panel->adjustSize();
    panel->move(twipsToPixels(leftTwips), twipsToPixels(kPanelTopTwips));
    panel->show();
    panel->raise();
}

} // namespace

LinkUi::LinkUi(MainWindow& window)
    : QObject(&window), m_window(window), m_link(window.workspace().deviceLink)
{
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setTimerType(Qt::PreciseTimer); // the pace of the frames
    // Each timeout advances the link by one pacing step; the interval is set and the timer started
    // later, in connectWindow.
    connect(&m_timer1, &QTimer::timeout, this, [this] { m_link.PacingTick(); });
    buildPortPanel();
    buildRatePanel();
    connectWindow();
}

void LinkUi::buildPortPanel()
{
    // The panel is a plain child of the central widget rather than a dialog, so placePanel
    // positions it and the Okay button, a port choice or a click on it hides it.
    m_portPanel = new QGroupBox(m_window.centralWidget());
    m_portPanel->setObjectName(QStringLiteral("fraSelctPort"));
    auto* layout = new QVBoxLayout(m_portPanel);
    for (int i = 0; i < 4; ++i) {
        auto* line = new QHBoxLayout;
        m_portButtons[i] = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), m_portPanel);
        m_portButtons[i]->setObjectName(QStringLiteral("optPortNum_%1").arg(i));
        m_portButtons[i]->setProperty("index", i);
        m_portPaths[i] = new QLabel(m_portPanel);
        m_portPaths[i]->setObjectName(QStringLiteral("lblPortPath_%1").arg(i));
        // The description label is drawn greyed; scanPorts fills its text.
        m_portPaths[i]->setEnabled(false);
        line->addWidget(m_portButtons[i]);
        line->addWidget(m_portPaths[i], 1);
        layout->addLayout(line);
        // A press on an enabled button chooses the port at once.
        connect(m_portButtons[i], &QRadioButton::pressed, this, [this, i] { choosePort(i); });
    }
    m_portOkay = new QPushButton(tr("Okay"), m_portPanel);
    m_portOkay->setObjectName(QStringLiteral("Command2"));
    layout->addWidget(m_portOkay, 0, Qt::AlignRight);
    connect(m_portOkay, &QPushButton::clicked, m_portPanel, &QWidget::hide);
    // A mouse press delivered to the panel itself hides it, through eventFilter.
    m_portPanel->installEventFilter(this);
    setPortCaption(QStringLiteral("Available Ports"), false);
    // Filling the background keeps what lies under the floating panel from showing through.
    m_portPanel->setAutoFillBackground(true);
    m_portPanel->hide();
}

void LinkUi::buildRatePanel()
{
    m_ratePanel = new QGroupBox(QStringLiteral("Data Transfer Rate"), m_window.centralWidget());
    m_ratePanel->setObjectName(QStringLiteral("fraChngTIrate"));
    auto* layout = new QVBoxLayout(m_ratePanel);
    m_speedSlider = new QSlider(Qt::Horizontal, m_ratePanel);
    m_speedSlider->setObjectName(QStringLiteral("sldrXferSpeed"));
    // Positions 1 to 6 become pacing intervals of 10 to 60 ms in setTransferSpeed, which is why
    // the caption below puts Faster at the low end.
    m_speedSlider->setRange(1, 6);
    m_speedSlider->setSingleStep(1);
    m_speedSlider->setPageStep(1);
    m_speedSlider->setTickPosition(QSlider::TicksBelow);
    m_speedSlider->setMinimumWidth(twipsToPixels(1800));
    auto* label = new QLabel(QStringLiteral("Faster                Slower"), m_ratePanel);
    label->setObjectName(QStringLiteral("Label4"));
    m_rateOkay = new QPushButton(tr("Okay"), m_ratePanel);
    m_rateOkay->setObjectName(QStringLiteral("cmdXferSpeed"));
    layout->addWidget(m_speedSlider);
    layout->addWidget(label);
    layout->addWidget(m_rateOkay, 0, Qt::AlignRight);
    connect(m_rateOkay, &QPushButton::clicked, m_ratePanel, &QWidget::hide);
    m_ratePanel->installEventFilter(this);
    m_ratePanel->setAutoFillBackground(true);
    m_ratePanel->hide();
}

void LinkUi::connectWindow()
{
    Workspace& ws = m_window.workspace();
    LinkState& state = m_link.state();
    // The link state takes the stored port number; the beforeSettingsWritten hook copies it back.
    state.commPortNumber = ws.settings.commPortNumber;

    // The stored rate shows on the slider; Timer1 runs at 10 ms until the user moves it.
    m_speedSlider->setValue(ws.settings.transferSpeed);
    // Connected only after setValue, so loading the stored speed does not call setTransferSpeed.
    connect(m_speedSlider, &QSlider::valueChanged, this, &LinkUi::setTransferSpeed);
    m_timer1.setInterval(10);
    // timerIntervalMs mirrors the timer's interval for the link; setTransferSpeed keeps the two in
    // step.
    state.timerIntervalMs = 10;
    m_timer1.start();

    connect(&m_link, &DeviceLink::commandsChanged, &m_window, &MainWindow::refreshCommands);
    // The lambdas capture the state by reference, so each check reads the flags current when it
    // runs, not when it was registered.
    for (const char* name : kItemsLockedByPort)
        m_window.addEnablingCondition(QString::fromLatin1(name), [&state] { return !state.portItemsDisabled; });
    for (int index : kToolbarLockedByPort)
        m_window.addToolbarCondition(index, [&state] { return !state.portItemsDisabled; });
    m_window.addEnablingCondition(QString::fromLatin1(kRealtimeItem), [&state] { return !state.realtimeDisabled; });
    m_window.addToolbarCondition(kRealtimeToolbar, [&state] { return !state.realtimeDisabled; });

    m_window.implement(QStringLiteral("mnuSetCommPort"));
    m_window.implement(QStringLiteral("mnuChangeTimerInt"));
    connect(m_window.action(QStringLiteral("mnuSetCommPort")), &QAction::triggered, this, &LinkUi::scanPorts);
    connect(m_window.action(QStringLiteral("mnuChangeTimerInt")), &QAction::triggered, this, &LinkUi::showRatePanel);

    m_window.hooks().closeSerialPort = [this] { m_link.CloseDevicePort(); };
    // Runs before the settings file is written, so the saved port is the last one chosen and the
    // saved speed is the slider's current position.
    m_window.hooks().beforeSettingsWritten.push_back([this, &ws] {
        ws.settings.commPortNumber = m_link.state().commPortNumber;
        ws.settings.transferSpeed = m_speedSlider->value();
    });
}

void LinkUi::setPortCaption(const QString& text, bool busy)
{
    m_portPanel->setTitle(text);
    // A red title marks the panel as busy during a scan; black restores the normal look.
    m_portPanel->setStyleSheet(busy ? QStringLiteral("QGroupBox::title { color: red; }")
                                    : QStringLiteral("QGroupBox::title { color: black; }"));
}

void LinkUi::scanPorts()
{
    // A second menu trigger while waitTicks is still running returns at once instead of starting a
    // nested scan.
    if (m_scanning)
        return;
    m_scanning = true;
    setPortCaption(QStringLiteral("Examining Ports"), true);
    // Every button is hidden and disabled while ports are examined, so none can be pressed.
    for (QRadioButton* button : m_portButtons) {
        button->setEnabled(false);
        button->hide();
    }
    placePanel(m_portPanel, kPortPanelLeftTwips);

    // Waits five pacing ticks; on failure m_scanning is cleared before returning, so a later scan
    // can start.
    if (!m_link.waitTicks(5)) {
        m_scanning = false;
        return; // AbortWaits ends the whole operation
    }
    const LinkState& state = m_link.state();
    DevicePort* port = m_link.port();
    // Port numbers are 1-based, and button p - 1 shows port p. A port the probe rejects stays
    // disabled, and only the stored port, if available, is checked: stored port 3 found available
    // leaves COM3 checked and COM1, COM2 and COM4 unchecked.
    for (int p = 1; p <= 4; ++p) {
        QRadioButton* button = m_portButtons[p - 1];
        button->show();
        // Without an attached port the descriptions are left empty.
        m_portPaths[p - 1]->setText(port ? port->describe(p) : QString());
        const bool available = m_link.probePort(p);
        // A radio button of an exclusive group cannot be unchecked directly.
        button->setAutoExclusive(false);
        button->setChecked(available && p == state.commPortNumber);
        button->setAutoExclusive(true);
        button->setEnabled(available);
    }
    setPortCaption(QStringLiteral("Available Ports"), false);
    // Resizes the panel to fit the buttons and descriptions shown again.
    m_portPanel->adjustSize();
    m_scanning = false;
}

void LinkUi::choosePort(int index)
{
    // Ignored during a scan and for ports the last scan found unavailable.
    if (m_scanning || !m_portButtons[index]->isEnabled())
        return;
    // Button index 0..3 becomes port number 1..4.
    m_link.state().commPortNumber = index + 1;
    m_portPanel->hide();
}

void LinkUi::showRatePanel()
{
    placePanel(m_ratePanel, kRatePanelLeftTwips);
}

void LinkUi::setTransferSpeed(int value)
{
    m_timer1.stop();
    // Slider value 1..6 becomes an interval of 10..60 ms, so 4 gives 40 ms; stopping and
    // restarting makes the new interval count from now, and the link state is kept in step.
    m_timer1.setInterval(value * 10);
    m_link.state().timerIntervalMs = value * 10;
    m_timer1.start();
}

bool LinkUi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A click on the port panel itself hides it unless a scan is running; a click on the rate
        // panel always hides it.
        if (watched == m_portPanel && !m_scanning)
            m_portPanel->hide();
        else if (watched == m_ratePanel)
            m_ratePanel->hide();
    }
    // The press is never consumed, so the panel still receives it.
    return QObject::eventFilter(watched, event);
}

LinkUi* installLinkUi(MainWindow& window)
{
    // The constructor makes the window this object's QObject parent, so the window deletes it.
    return new LinkUi(window);
}

} // namespace corvane::ui
