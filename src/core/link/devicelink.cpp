#include "link/devicelink.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

bool isLiveBaud(DeviceBaud baud)
{
    return baud == DeviceBaud::Live4800;
}

} // namespace

QString baudText(DeviceBaud baud)
{
    return baud == DeviceBaud::Live4800 ? QStringLiteral("4800") : QStringLiteral("19200");
}

QString portOpenFailedText(int portNumber, const QString& device, const QString& reason)
{
    QString text = QStringLiteral("Serial port %1").arg(portNumber);
    if (!device.isEmpty())
        text += QStringLiteral(" (%1)").arg(device);
    text += QStringLiteral(" could not be opened");
    text += reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": %1.").arg(reason);
    return text + QStringLiteral("\nChoose another port with Serial Port > Set Comm Port.");
}

QString portEventText(PortEvent event)
{
    switch (event) {
    case PortEvent::CtsTimeout:
        return QStringLiteral("Clear to Send Time Out");
    case PortEvent::DsrTimeout:
        return QStringLiteral("Data Set Ready Time Out");
    case PortEvent::TransmitBufferFull:
        return QStringLiteral("Transmit Buffer Full");
    case PortEvent::DcbError:
        return QStringLiteral("DCB Error");
    case PortEvent::DeviceLost:
        return QStringLiteral("The serial port stopped working and has been closed.");
    case PortEvent::ReceiveOverflow:
        break;
    }
    return {};
}

bool DeviceLink::portOpen() const
{
    return m_state.port && m_state.port->isOpen();
}

void DeviceLink::attachPort(DevicePort& port)
{
    m_state.port = &port;
    connect(&port, &DevicePort::dataReceived, this, &DeviceLink::dataReceived);
    connect(&port, &DevicePort::portEvent, this, [this, p = &port](PortEvent event, const QString& detail) {
        if (event == PortEvent::ReceiveOverflow) {
            p->discardInput();
            emit inputDiscarded();
            return;
        }
        QString text = portEventText(event);
        if (event == PortEvent::DeviceLost) {
            // The adapter has closed the port; the queue goes with it.
            m_state.queueCount = 0;
            restoreItemsAfterClose();
            if (!detail.isEmpty())
                text += QStringLiteral("\n") + detail;
        }
        m_prompt.ask(PromptMessage{QStringLiteral("ERROR!"), text, PromptIcon::None, PromptButtons::Ok});
        if (event == PortEvent::DeviceLost)
            emit portLost();
    });
}

void DeviceLink::EnqueueFrame()
{
    // Copy the frame first: while we wait for space the receive handler may
    // build its own frame in FrameBuffer, and the sender's frame must not be
    // replaced by it.
    const TransmitFrame frame = m_state.frameBuffer;
    if (m_state.queueCount > kTransmitQueueSlots - 1) {
        const bool roomMade = m_waiter.waitUntil(
            [this] { return m_state.queueCount <= kTransmitQueueSlots - 1; }, m_state.abortWaits);
        if (!roomMade)
            return; // dropped without notice
    }
    m_state.queueCount = static_cast<std::int16_t>(std::max<int>(m_state.queueCount, 0) + 1);
    m_state.transmitQueue[static_cast<std::size_t>(m_state.queueCount - 1)] = frame;
}

bool DeviceLink::OpenDevicePort()
{
    DevicePort* port = m_state.port;
    if (!port)
        return false;
    if (port->isOpen())
        return true;
    if (port->open(m_state.commPortNumber, portSettingsText(baudText(m_state.deviceBaud))) != PortOpened) {
        // Frames queued for it are discarded by the next tick. Saying nothing
        // here would let the window show the port as open.
        m_state.queueCount = 0;
        const int number = m_state.commPortNumber;
        m_prompt.ask(PromptMessage{QStringLiteral("ERROR!"),
                                   portOpenFailedText(number, port->describe(number), port->lastOpenError()),
                                   PromptIcon::Critical, PromptButtons::Ok});
        return false;
    }
    port->setDtr(false);
    port->setRts(true);
    m_state.portItemsDisabled = true;
    m_state.realtimeDisabled = !isLiveBaud(m_state.deviceBaud);
    emit commandsChanged();
    if (isLiveBaud(m_state.deviceBaud))
        QueueLiveMarker();
    return true;
}

bool DeviceLink::openAt(DeviceBaud baud)
{
    if (portOpen() && m_state.deviceBaud != baud)
        CloseDevicePort();
    m_state.deviceBaud = baud;
    return OpenDevicePort();
}

void DeviceLink::CloseDevicePort()
{
    DevicePort* port = m_state.port;
    if (!port || !port->isOpen())
        return;
    if (isLiveBaud(m_state.deviceBaud))
        QueueLiveMarker();
    const bool& abort = m_state.abortWaits;
    const bool drained = m_waiter.waitUntil([this] { return m_state.queueCount <= 0; }, abort)
        && m_waiter.waitUntil([port] { return !port->isOpen() || port->bytesToWrite() < 1; }, abort);
    if (drained)
        waitTicks(10);
    m_state.queueCount = 0;
    if (port->isOpen()) {
        port->discardOutput();
        port->setDtr(true);
        port->setRts(false);
        port->close();
    }
    restoreItemsAfterClose();
}

void DeviceLink::restoreItemsAfterClose()
{
    m_state.portItemsDisabled = false;
    m_state.realtimeDisabled = false;
    emit commandsChanged();
}

bool DeviceLink::waitTicks(int ticks)
{
    m_state.waitTicks = static_cast<std::int16_t>(ticks);
    return m_waiter.waitUntil([this] { return m_state.waitTicks < 1; }, m_state.abortWaits);
}

bool DeviceLink::probePort(int portNumber)
{
    DevicePort* port = m_state.port;
    if (!port)
        return false;
    const int result = port->open(portNumber, portSettingsText(baudText(m_state.deviceBaud)));
    if (result == PortAlreadyOpen || result == PortNoSuchPort)
        return false;
    if (port->isOpen())
        port->close();
    return true;
}

void DeviceLink::PacingTick()
{
    if (m_state.tickRunning)
        return;
    m_state.tickRunning = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{m_state.tickRunning};

    auto runDuty = [this](PacingDuty duty) {
        const auto& work = m_state.duties[static_cast<std::size_t>(duty) - 1];
        if (work)
            work();
    };
    runDuty(PacingDuty::StartUpRefresh);
    runDuty(PacingDuty::RunStep);
    const UploadProgressView view = advanceUploadProgress();
    emit uploadProgress(view);
    runDuty(PacingDuty::SetAllBlink);
    runDuty(PacingDuty::SensorFade);
    if (m_state.waitTicks > 0)
        --m_state.waitTicks;
    sendOneFrame();
}

void DeviceLink::sendOneFrame()
{
    DevicePort* port = m_state.port;
    if (m_state.sentFramePending) {
        // An earlier tick is still waiting for the line with its frame; this
        // tick runs inside that wait (something it let run is waiting for the
        // queue). Finish that frame here once the line is free, so the nested
        // wait can make progress, and send nothing else.
        if (!port || !port->isOpen()) {
            m_state.sentFramePending = false;
            m_state.queueCount = 0;
        } else if (port->bytesToWrite() < 1) {
            writeSentFrame();
        }
        return;
    }
    if (m_state.holdOffTicks > 0) {
        --m_state.holdOffTicks;
        return;
    }
    if (m_state.queueCount < 0)
        m_state.queueCount = 0;
    if (m_state.queueCount == 0)
        return;

    // Take slot 1 and shift the rest down by one slot.
    m_state.sentFrame = m_state.transmitQueue[0];
    std::copy(m_state.transmitQueue.begin() + 1, m_state.transmitQueue.begin() + m_state.queueCount,
              m_state.transmitQueue.begin());
    --m_state.queueCount;

    if (!port || !port->isOpen()) {
        m_state.queueCount = 0; // the whole queue is discarded
        return;
    }
    // Wait for the line with the tick guard lifted: the ticks that run during
    // the wait do their countdowns and, if they find the line free first, send
    // this frame themselves. Writing a frame never lets events run, so two
    // ticks never write at the same time.
    m_state.sentFramePending = true;
    m_state.tickRunning = false;
    const bool lineFree = m_waiter.waitUntil(
        [this, port] { return !m_state.sentFramePending || !port->isOpen() || port->bytesToWrite() < 1; },
        m_state.abortWaits);
    m_state.tickRunning = true;
    if (!m_state.sentFramePending)
        return; // a tick during the wait sent it
    if (!lineFree || !port->isOpen()) {
        m_state.sentFramePending = false; // aborted or port gone: the frame is lost
        if (!port->isOpen())
            m_state.queueCount = 0;
        return;
    }
    writeSentFrame();
}

void DeviceLink::writeSentFrame()
{
    m_state.sentFramePending = false;
    DevicePort* port = m_state.port;
    const int n = wireLength(m_state.sentFrame);
    for (int i = 1; i <= n; ++i)
        port->write(QByteArray(1, static_cast<char>(m_state.sentFrame[static_cast<std::size_t>(i)])));

    const int holdOff = holdOffAfter(m_state.sentFrame[3]);
    if (holdOff >= 0)
        m_state.holdOffTicks = static_cast<std::int16_t>(holdOff);
}

UploadProgressView DeviceLink::advanceUploadProgress()
{
    UploadProgress& u = m_state.upload;
    UploadProgressView view;
    if (!u.active)
        return view;
    view.visible = true;
    if (u.starting) {
        u.starting = false;
        u.lastShown = 0;
        view.justStarted = true;
    }
    view.label = QStringLiteral("Uploading ") + u.name + QStringLiteral(" Data.");
    if (u.total < 1) {
        u.draining = false;
        view.visible = false;
        return view;
    }
    double percent = (static_cast<double>(u.queued) - m_state.queueCount) / u.total * 100.0;
    percent = std::clamp(percent, 0.0, 100.0);
    if (percent > u.lastShown)
        u.lastShown = std::nearbyint(percent); // to nearest, halves to even
    else if (percent < u.lastShown)
        percent = u.lastShown;
    view.barValue = static_cast<int>(percent);
    if (m_state.queueCount == 0 && u.draining)
        u.draining = false;
    return view;
}

void DeviceLink::QueueLiveMarker()
{
    buildLiveMarker(m_state.frameBuffer);
    EnqueueFrame();
}

void DeviceLink::QueueLiveSegment(const DeviceBytes& workRecordDevice, LiveRow row)
{
    buildLiveSegment(m_state.frameBuffer, workRecordDevice, row);
    EnqueueFrame();
}

void DeviceLink::QueueRunSegment(const DeviceBytes& recordDevice)
{
    buildRunSegment(m_state.frameBuffer, recordDevice);
    EnqueueFrame();
}

void DeviceLink::QueuePassedBackPacket(const SensorPacket& packet)
{
    buildPassedBackPacket(m_state.frameBuffer, packet);
    EnqueueFrame();
}

bool DeviceLink::openForOneCommand()
{
    if (portOpen())
        return false;
    m_state.deviceBaud = DeviceBaud::Live4800;
    return OpenDevicePort();
}

void DeviceLink::SendBiofeedbackSettings(const BiofeedbackBlock& block, bool updateDefaults)
{
    const bool openedHere = openForOneCommand();
    if (!portOpen())
        return; // told already; nothing may wait in the queue for a later open
    buildBiofeedbackFirstHalf(m_state.frameBuffer, block);
    EnqueueFrame();
    buildBiofeedbackSecondHalf(m_state.frameBuffer, block, updateDefaults);
    EnqueueFrame();
    if (openedHere)
        CloseDevicePort();
}

void DeviceLink::SendSupplementalCommand(const SupplementalBlock& block, bool updateDefaults)
{
    const bool openedHere = openForOneCommand();
    if (!portOpen())
        return; // told already; nothing may wait in the queue for a later open
    buildSupplementalCommand(m_state.frameBuffer, block, updateDefaults);
    EnqueueFrame();
    if (openedHere)
        CloseDevicePort();
}

} // namespace corvane
