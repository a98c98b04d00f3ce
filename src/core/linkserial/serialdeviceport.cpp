/*
 * Implements DevicePort on a QSerialPort. open resolves the port number to a device path through
 * the port map, opens the device read-write and sets the baud from the settings string with 8N1
 * and no flow control; each failure returns a code and keeps a text for lastOpenError. Writes,
 * line controls and discards act only while the port is open and otherwise do nothing. A read or
 * resource error closes the port and emits DeviceLost, so later calls see a closed port. The free
 * functions list the system's ports and build the port map from them.
 */
#include "linkserial/serialdeviceport.h"

#include <QCollator>
#include <QSerialPortInfo>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <sys/ioctl.h>
#include <termios.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace corvane {

SerialDevicePort::SerialDevicePort(const PortMap& map, QObject* parent) : DevicePort(parent), m_map(map)
{
    // Each readyRead chunk goes to DevicePort's announceReceivedData, which decides how the
    // received bytes are announced.
    connect(&m_port, &QSerialPort::readyRead, this, [this] { announceReceivedData(); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialDevicePort::onError);
}

int SerialDevicePort::open(int portNumber, const QString& settings)
{
    // A second open is refused with the same code as a busy device, and the port that is already
    // open is left untouched.
    if (m_port.isOpen())
        return PortAlreadyOpen;
    const QString path = m_map.pathFor(portNumber);
    const int baud = baudFromSettings(settings);
    m_lastOpenError.clear();
    // Both an unmapped number and an unreadable speed end here before the device is touched; the
    // message says which, and the speed case quotes the settings string as given.
    if (path.isEmpty() || baud <= 0) {
        m_lastOpenError = path.isEmpty() ? QStringLiteral("no device is assigned to this port number")
                                         : QStringLiteral("unknown speed \"%1\"").arg(settings);
        return PortNoSuchPort;
    }
    m_port.setPortName(path);
    // A read buffer size of 0 lets QSerialPort buffer without limit, so received bytes are not
    // dropped while the reader is slow.
    m_port.setReadBufferSize(0);
    if (!m_port.open(QIODevice::ReadWrite)) {
        // The error is taken before clearError wipes it. Permission, open and resource errors mean
        // the device is there but cannot be had, so they map to PortAlreadyOpen; any other error
        // counts as no such port.
        const QSerialPort::SerialPortError error = m_port.error();
        m_lastOpenError = m_port.errorString();
        m_port.clearError();
        switch (error) {
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
        case QSerialPort::ResourceError:
            return PortAlreadyOpen;
        default:
            return PortNoSuchPort;
        }
    }
    // The && chain stops at the first setting the driver refuses, and the port is then closed so a
    // half-configured device never stays open.
    const bool configured = m_port.setBaudRate(baud) && m_port.setDataBits(QSerialPort::Data8)
        && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
        && m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        m_lastOpenError = m_port.errorString();
        m_port.close();
        m_port.clearError();
        return PortNoSuchPort;
    }
    // Drops bytes that were buffered before the open and any error left by configuring;
    // m_portNumber changes only on success.
    m_port.clear();
    m_port.clearError();
    m_portNumber = portNumber;
    return PortOpened;
}

void SerialDevicePort::close()
{
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
}

qint64 SerialDevicePort::driverQueuedBytes() const
{
    if (!m_port.isOpen())
        return 0;
#if defined(Q_OS_UNIX)
    // TIOCOUTQ gives the bytes the tty driver has accepted but not yet sent; a failed ioctl
    // reports 0, as if the queue were empty.
    int queued = 0;
    if (::ioctl(static_cast<int>(m_port.handle()), TIOCOUTQ, &queued) == 0)
        return queued;
    return 0;
#elif defined(Q_OS_WIN)
    // ClearCommError fills cbOutQue with the bytes in the driver's transmit queue, and it also
    // resets the device's error flags.
    COMSTAT status{};
    DWORD errors = 0;
    if (::ClearCommError(m_port.handle(), &errors, &status))
        return status.cbOutQue;
    return 0;
#else
    return 0;
#endif
}

qint64 SerialDevicePort::bytesToWrite()
{
    if (!m_port.isOpen())
        return 0;
    // Counts Qt's buffer plus the driver's queue, so a caller waiting for 0 waits until the bytes
    // have left the driver as well as Qt.
    return m_port.bytesToWrite() + driverQueuedBytes();
}

void SerialDevicePort::write(const QByteArray& bytes)
{
    if (!m_port.isOpen())
        return;
    // The event fires when Qt's buffer would pass kOutputBufferSize, but the bytes are still
    // written. The driver's queue is not part of this check.
    if (m_port.bytesToWrite() + bytes.size() > kOutputBufferSize)
        emit portEvent(PortEvent::TransmitBufferFull, QString());
    m_port.write(bytes);
}

void SerialDevicePort::setDtr(bool on)
{
    // A refused line change, as on a pseudo-terminal, is cleared at once so the error does not
    // stay in error().
    if (m_port.isOpen() && !m_port.setDataTerminalReady(on))
        m_port.clearError();
}

void SerialDevicePort::setRts(bool on)
{
    if (m_port.isOpen() && !m_port.setRequestToSend(on))
        m_port.clearError();
}

void SerialDevicePort::discardOutput()
{
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Output);
}

void SerialDevicePort::discardInput()
{
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

void SerialDevicePort::onError(QSerialPort::SerialPortError error)
{
    // Only read and resource errors end the connection; every other error is left to the caller of
    // the failing call.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    // Once the port is closed, further errors are ignored, so DeviceLost is emitted once per loss.
    if (!m_port.isOpen())
        return;
    const QString detail = m_port.errorString();
    m_port.close();
    m_port.clearError();
    emit portEvent(PortEvent::DeviceLost, detail);
}

QStringList systemSerialPorts()
{
#if defined(Q_OS_WIN)
    // On Windows the list is fixed and nothing is enumerated.
    return {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
#else
    QStringList paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        paths << info.systemLocation();
    // Adapters (USB and modem-class devices) first: that is where a unit
    // hangs on a computer of today; then the built-in ports, in number order.
    QCollator numeric;
    numeric.setNumericMode(true);
    // Adapters are recognised by a substring of the path, for example /dev/ttyUSB0 or
    // /dev/ttyACM0.
    auto isAdapter = [](const QString& path) {
        return path.contains(QLatin1String("USB")) || path.contains(QLatin1String("ACM"));
    };
    // Adapters sort ahead of other ports, then numeric collation orders by number: /dev/ttyS2
    // comes before /dev/ttyS10, and ttyUSB0 before both.
    std::stable_sort(paths.begin(), paths.end(), [&](const QString& a, const QString& b) {
        if (isAdapter(a) != isAdapter(b))
            return isAdapter(a);
        return numeric.compare(a, b) < 0;
    });
    // mid returns the whole list when there are fewer than kPortCount ports.
    return paths.mid(0, kPortCount);
#endif
}

PortMapResult portMapFromEnvironment(const QStringList& portOptions)
{
    return parsePortMap(qEnvironmentVariable("CORVANE_PORTS"), portOptions, systemSerialPorts());
}

} // namespace corvane
