#pragma once
// DevicePort over QSerialPort. Port numbers map to device paths through the
// port map. Error codes: a missing device is 8002, a device that is open,
// busy or refused is 8005; every other failure to open counts as 8002.
//
// Qt 6.4 on Linux: clear() right after open() drops stale bytes; the first
// ReadError or ResourceError closes the port and reports DeviceLost (6.4 would
// otherwise flood errors with the port still open); DTR and RTS fail on a
// pseudo-terminal and that failure is ignored. readyRead delivers arbitrary
// chunks, so the bytes are announced nine at a time.

#include "link/deviceport.h"
#include "link/portmap.h"

#include <QSerialPort>

namespace corvane {

class SerialDevicePort : public DevicePort {
    Q_OBJECT
public:
    explicit SerialDevicePort(const PortMap& map, QObject* parent = nullptr);

    int open(int portNumber, const QString& settings) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    int portNumber() const override { return m_portNumber; }
    qint64 bytesToWrite() override;
    void write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray read(qint64 maxBytes) override { return m_port.read(maxBytes); }
    void setDtr(bool on) override;
    void setRts(bool on) override;
    void discardOutput() override;
    void discardInput() override;
    QString describe(int portNumber) const override { return m_map.pathFor(portNumber); }
    QString lastOpenError() const override { return m_lastOpenError; }

    // Bytes still in the driver's output queue (0 where the system cannot tell).
    qint64 driverQueuedBytes() const;

private:
    void onError(QSerialPort::SerialPortError error);

    PortMap m_map;
    QSerialPort m_port;
    int m_portNumber = 0;
    QString m_lastOpenError;
};

// The first four serial ports the system lists, adapters (USB, ACM) first and
// then in number order (COM1-COM4 on Windows).
QStringList systemSerialPorts();

// The port map of the editor and the command line: system ports, then
// CORVANE_PORTS, then the --port options.
PortMapResult portMapFromEnvironment(const QStringList& portOptions);

} // namespace corvane
