/*
 * Presents one DevicePort that forwards each call to whichever port was opened last, either the
 * simulated unit or the hardware adapter. The port map picks the target for a number at open time.
 * The selector owns both ports and relays their signals only while the sender is the active one.
 * m_active is not cleared on close, so most calls test isOpen as well.
 */
#include "sim/portselector.h"

namespace corvane {

PortSelector::PortSelector(const PortMap& map, std::unique_ptr<DevicePort> hardware, Clock& clock, QObject* parent)
    : DevicePort(parent), m_map(map), m_hardware(std::move(hardware)), m_sim(std::make_unique<SimDevicePort>(clock))
{
    forward(m_sim.get());
    if (m_hardware)
        forward(m_hardware.get());
}

void PortSelector::forward(DevicePort* port)
{
    // The lambdas capture the sending port, so signals from the inactive port are dropped.
    connect(port, &DevicePort::dataReceived, this, [this, port] {
        if (port == m_active)
            emit dataReceived();
    });
    connect(port, &DevicePort::portEvent, this, [this, port](PortEvent event, const QString& detail) {
        if (port == m_active)
            emit portEvent(event, detail);
    });
}

int PortSelector::open(int portNumber, const QString& settings)
{
    // This test goes through the active port, so a closed active port allows a new open.
    if (isOpen())
        return PortAlreadyOpen;
    DevicePort* target = nullptr;
    // Sim numbers are checked first. A number mapped to a path while hardware is null leaves
    // target null and yields PortNoSuchPort.
    if (m_map.isSim(portNumber))
        target = m_sim.get();
    else if (!m_map.pathFor(portNumber).isEmpty())
        target = m_hardware.get();
    // Cleared on each attempt, so lastOpenError describes only the latest failure.
    m_lastOpenError.clear();
    if (!target) {
        m_lastOpenError = QStringLiteral("no device is assigned to this port number");
        return PortNoSuchPort;
    }
    const int result = target->open(portNumber, settings);
    // m_active changes only on success, so a failed open leaves the previous port active.
    if (result == PortOpened)
        m_active = target;
    else
        m_lastOpenError = target->lastOpenError();
    return result;
}

void PortSelector::close()
{
    if (m_active)
        m_active->close();
}

bool PortSelector::isOpen() const
{
    return m_active && m_active->isOpen();
}

int PortSelector::portNumber() const
{
    return m_active ? m_active->portNumber() : 0;
}

qint64 PortSelector::bytesToWrite()
{
    return isOpen() ? m_active->bytesToWrite() : 0;
}

void PortSelector::write(const QByteArray& bytes)
{
    if (isOpen())
        m_active->write(bytes);
}

qint64 PortSelector::bytesAvailable() const
{
    // Unlike write, reading needs only an active port, not an open one.
    return m_active ? m_active->bytesAvailable() : 0;
}

QByteArray PortSelector::read(qint64 maxBytes)
{
    return m_active ? m_active->read(maxBytes) : QByteArray();
}

void PortSelector::setDtr(bool on)
{
    if (isOpen())
        m_active->setDtr(on);
}

void PortSelector::setRts(bool on)
{
    if (isOpen())
        m_active->setRts(on);
}

void PortSelector::discardOutput()
{
    if (m_active)
        m_active->discardOutput();
}

void PortSelector::discardInput()
{
    if (m_active)
        m_active->discardInput();
}

QString PortSelector::describe(int portNumber) const
{
    // Hardware numbers are described by their mapped path.
    if (m_map.isSim(portNumber))
        return m_sim->describe(portNumber);
    return m_map.pathFor(portNumber);
}

} // namespace corvane
