/*
 * Keeps the window title and two permanent status-bar labels in step with the workspace, driven by
 * signals rather than polling. Device-link changes refresh the port label, and stored segments or
 * recorded edits refresh the title. Each sensor reading restarts a single-shot timer; showReadings
 * derives the readings label from whether that timer is still running. The timer's timeout calls
 * showReadings again, which is how the label falls back to its idle text.
 */
#include "ui/app/windowstatus.h"

#include "ui/app/mainwindow.h"

#include <QLabel>
#include <QStatusBar>

namespace corvane::ui {

namespace {

const char* const kProgramName = "Corvane Session Editor";
// Notes stay for eight seconds unless another message replaces them.
constexpr int kNoteMs = 8000;

} // namespace

WindowStatus::WindowStatus(MainWindow& window) : QObject(&window), m_window(window)
{
    QStatusBar* bar = window.statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_port = new QLabel(bar);
    m_port->setObjectName(QStringLiteral("lblPortStatus"));
    m_readings = new QLabel(bar);
    m_readings->setObjectName(QStringLiteral("lblReadingsStatus"));
    bar->addPermanentWidget(m_readings);
    bar->addPermanentWidget(m_port);

    // Each reading restarts the 3000 ms countdown, so readings count as recent until 3 s after the
    // last one.
    m_readingsFade.setSingleShot(true);
    m_readingsFade.setInterval(kRecentReadingsMs);
    connect(&m_readingsFade, &QTimer::timeout, this, &WindowStatus::showReadings);

    Workspace& ws = window.workspace();
    connect(&ws.deviceLink, &DeviceLink::commandsChanged, this, &WindowStatus::refreshPort);
    connect(&ws.deviceLink, &DeviceLink::portLost, this, &WindowStatus::refreshPort);
    connect(&ws.sensors, &SensorStream::readingReceived, this, &WindowStatus::readingArrived);
    // A stored value changes the session without a command around it.
    connect(&ws.document, &SessionDocument::segmentWritten, this, &WindowStatus::refreshTitle);
    connect(&window, &MainWindow::sessionEdited, this, &WindowStatus::refreshTitle);
    // Sets every text once, since none of the connected signals has fired yet.
    refresh();
}

void WindowStatus::refresh()
{
    refreshTitle();
    refreshPort();
    showReadings();
}

void WindowStatus::refreshTitle()
{
    const SessionState& s = m_window.workspace().session;
    // A session counts as shown when either its table is up or it is open.
    const bool shown = s.tableShown || s.sessionOpen;
    if (!shown) {
        m_window.setWindowTitle(QString::fromLatin1(kProgramName));
        m_window.setWindowModified(false);
        return;
    }
    QString name = s.currentSessionName;
    if (s.readOnly)
        name = tr("%1 (read-only)").arg(name);
    // "[*]" is where Qt shows the modified mark.
    m_window.setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, QString::fromLatin1(kProgramName)));
    m_window.setWindowModified(s.sessionModified);
}

void WindowStatus::refreshPort()
{
    Workspace& ws = m_window.workspace();
    const int number = ws.link.commPortNumber;
    const DevicePort* port = ws.deviceLink.port();
    // Without a port object, or with an empty description, the label is just "Port 3" for number
    // 3; otherwise the description follows in parentheses.
    const QString device = port ? port->describe(number) : QString();
    const QString name = device.isEmpty() ? tr("Port %1").arg(number) : tr("Port %1 (%2)").arg(number).arg(device);
    const bool open = ws.deviceLink.portOpen();
    m_port->setText(open ? tr("%1: open at %2 baud").arg(name, baudText(ws.link.deviceBaud)) : tr("%1: closed").arg(name));
    // Opening or closing the port also changes whether the readings label is visible.
    showReadings();
}

void WindowStatus::note(const QString& text)
{
    m_window.statusBar()->showMessage(text, kNoteMs);
}

void WindowStatus::readingArrived()
{
    m_readingsFade.start();
    showReadings();
}

void WindowStatus::showReadings()
{
    const bool recent = m_readingsFade.isActive();
    m_readings->setText(recent ? tr("Unit: sending readings") : tr("Unit: no readings lately"));
    // The readings label is hidden only while the port is closed and no reading has arrived in the
    // last 3 s.
    m_readings->setVisible(recent || m_window.workspace().deviceLink.portOpen());
}

} // namespace corvane::ui
