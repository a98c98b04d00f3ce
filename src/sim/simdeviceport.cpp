/*
 * A DevicePort backed by a simulated unit instead of hardware. Written bytes wait in m_wire and
 * reach the unit only as the clock shows they have crossed the line at the baud rate; updateWire
 * works this out lazily whenever the port is written, queried or closed. Bytes sent back collect
 * in m_input and are announced to readers. These come either from made-up sensor packets on a
 * periodic timer or from a loaded recording driven by a single-shot timer.
 */
#include "sim/simdeviceport.h"

#include <cmath>

namespace corvane {

SimDevicePort::SimDevicePort(Clock& clock, QObject* parent) : DevicePort(parent), m_clock(clock)
{
    m_unit.setKeepHistory(false);
    connect(&m_sensorTimer, &QTimer::timeout, this, &SimDevicePort::sendSensorPacket);
    m_replayTimer.setSingleShot(true);
    connect(&m_replayTimer, &QTimer::timeout, this, &SimDevicePort::updateReplay);
}

int SimDevicePort::open(int portNumber, const QString& settings)
{
    if (m_open)
        return PortAlreadyOpen;
    // Settings that yield no positive baud rate are refused as no such port.
    const int baud = baudFromSettings(settings);
    if (baud <= 0)
        return PortNoSuchPort;
    m_open = true;
    m_portNumber = portNumber;
    m_baud = baud;
    m_wire.clear();
    m_input.clear();
    // A recording loaded before opening starts at the first open only; later reopens do not
    // restart it.
    if (m_replayLoaded && !m_replayStarted) {
        m_replayStarted = true;
        m_replayStart = m_clock.seconds();
        // A zero delay defers the first packets to the event loop.
        m_replayTimer.start(0); // after the opener has set the port up
    }
    return PortOpened;
}

void SimDevicePort::close()
{
    if (!m_open)
        return;
    // Bytes that had already left are first delivered to the unit.
    updateWire();
    m_wire.clear(); // what had not left yet is lost, as on a real port
    m_input.clear();
    m_open = false;
}

void SimDevicePort::updateWire()
{
    if (m_wire.isEmpty() || m_baud <= 0)
        return;
    const double elapsed = m_clock.seconds() - m_wireStart;
    // The 1e-9 keeps rounding from losing a byte: an elapsed time of exactly three byte times that
    // divides to 2.9999999999 still counts three.
    const auto gone = static_cast<qsizetype>(std::floor(elapsed / byteTime() + 1e-9));
    if (gone <= 0)
        return;
    const qsizetype count = std::min(gone, m_wire.size());
    m_unit.receive(QByteArrayView(m_wire.constData(), count));
    m_wire.remove(0, count);
    // The start advances by whole bytes only, so a partly sent byte's time carries into the next
    // call.
    m_wireStart += static_cast<double>(count) * byteTime();
}

qint64 SimDevicePort::bytesToWrite()
{
    updateWire();
    return m_wire.size();
}

void SimDevicePort::write(const QByteArray& bytes)
{
    if (!m_open || bytes.isEmpty())
        return;
    updateWire();
    // Otherwise the new bytes queue behind those still going out.
    if (m_wire.isEmpty())
        m_wireStart = m_clock.seconds(); // the line was idle: these bytes start now
    // The notice is emitted, but the bytes are still appended.
    if (m_wire.size() + bytes.size() > kOutputBufferSize)
        emit portEvent(PortEvent::TransmitBufferFull, QString());
    m_wire.append(bytes);
}

QByteArray SimDevicePort::read(qint64 maxBytes)
{
    // A maxBytes beyond the buffer takes everything held.
    const QByteArray taken = m_input.left(maxBytes);
    m_input.remove(0, taken.size());
    return taken;
}

void SimDevicePort::discardOutput()
{
    updateWire();
    m_wire.clear();
}

QString SimDevicePort::describe(int) const
{
    return QStringLiteral("simulated unit");
}

void SimDevicePort::sendBytes(const QByteArray& bytes)
{
    if (!m_open)
        return;
    m_input.append(bytes);
    announceReceivedData();
}

void SimDevicePort::sendSensorPacket()
{
    // Made-up packets stay off for as long as a replay is loaded, even before it starts or after
    // it ends.
    if (m_replayLoaded)
        return; // the recorded readings stand in for the made-up ones
    sendBytes(m_sensors.nextPacket());
}

void SimDevicePort::setSensorRate(double hz)
{
    if (hz <= 0) {
        m_sensorTimer.stop();
        return;
    }
    // The interval is rounded to milliseconds and kept at least 1: 3 Hz gives 333 ms, and 2000 Hz
    // gives 1 ms.
    m_sensorTimer.start(std::max(1, static_cast<int>(std::lround(1000.0 / hz))));
}

bool SimDevicePort::replayRecording(const QString& path, double speed, QString* error, QStringList* problems)
{
    const SensorRecordingContents recording = readSensorRecording(path);
    if (problems)
        *problems = recording.problems;
    if (recording.readingCount() == 0) {
        if (error)
            *error = recording.headerFound ? QStringLiteral("The recording holds no sensor readings.")
                                           : recording.problems.value(0);
        return false;
    }
    // Loading replaces any earlier replay. It starts at once only if the port is already open.
    m_replay = sim::SensorReplay(recording, speed);
    m_replayLoaded = true;
    m_replayStarted = false;
    if (m_open) {
        m_replayStarted = true;
        m_replayStart = m_clock.seconds();
        m_replayTimer.start(0);
    }
    return true;
}

void SimDevicePort::updateReplay()
{
    if (!m_replayStarted)
        return;
    const double elapsed = m_clock.seconds() - m_replayStart;
    const QByteArray due = m_replay.takeDue(elapsed);
    if (!due.isEmpty())
        sendBytes(due);
    if (const std::optional<double> next = m_replay.nextDue())
        m_replayTimer.start(std::max(0, static_cast<int>(std::ceil((*next - elapsed) * 1000.0))));
}

} // namespace corvane
