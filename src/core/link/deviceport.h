#pragma once
// The serial port seam. The link talks to the unit only through a DevicePort:
// SerialDevicePort (QSerialPort, core_link_serial), SimDevicePort (the built-in
// simulated unit) and, in tests, FakeDevicePort.
//
// Port numbers 1-4 are the user's choice (COM1-COM4); each implementation maps
// them to its own devices. Open failures report the two codes the port scan
// distinguishes; every other failure is reported as one of them as well (see
// the implementations).

#include <QByteArray>
#include <QObject>
#include <QString>

namespace corvane {

enum PortOpenResult : int {
    PortOpened = 0,
    PortNoSuchPort = 8002,   // invalid port number: nothing behind it
    PortAlreadyOpen = 8005,  // already open, in use or busy
};

// Notifications of the port besides received data.
enum class PortEvent {
    CtsTimeout,         // "Clear to Send Time Out"
    DsrTimeout,         // "Data Set Ready Time Out"
    ReceiveOverflow,    // the waiting input is discarded
    TransmitBufferFull, // "Transmit Buffer Full"
    DcbError,           // "DCB Error"
    DeviceLost,         // read or resource error: the port has been closed
};

// Bytes the receiver takes at a time; dataReceived fires while this many wait.
constexpr int kReceiveThreshold = 9;
constexpr int kOutputBufferSize = 4096;
constexpr int kInputBufferSize = 1024;

// "4800,N,8,1" -> 4800; 0 when the text does not start with a number.
int baudFromSettings(const QString& settings);
// The baud text + ",N,8,1".
QString portSettingsText(const QString& baudText);

class DevicePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DevicePort() override = default;

    // Opens port `portNumber` with the settings text (baud ",N,8,1"), an
    // output buffer of 4096 bytes and binary input. Returns PortOpened or an error code.
    virtual int open(int portNumber, const QString& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The port number given to the last successful open.
    virtual int portNumber() const = 0;

    // Bytes that have not yet left the computer: our buffer and the driver's
    // queue (or the simulated wire). 0 means the output buffer is empty.
    virtual qint64 bytesToWrite() = 0;
    virtual void write(const QByteArray& bytes) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxBytes) = 0;
    QByteArray readAll() { return read(bytesAvailable()); }

    // Failures of DTR and RTS are ignored (they always fail on a pseudo-terminal).
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    virtual void discardOutput() = 0;
    virtual void discardInput() = 0;

    // What stands behind a port number, for the port panel ("/dev/ttyUSB0",
    // "simulated unit"); empty when nothing does.
    virtual QString describe(int portNumber) const = 0;
    // The system's reason why the last open failed ("No such file or directory").
    virtual QString lastOpenError() const { return {}; }

signals:
    // kReceiveThreshold or more bytes are waiting.
    void dataReceived();
    void portEvent(corvane::PortEvent event, const QString& detail);

protected:
    // Raises dataReceived once per kReceiveThreshold bytes waiting, as long as
    // the receiver takes them; an overlong input is an overflow.
    void announceReceivedData();
};

} // namespace corvane
