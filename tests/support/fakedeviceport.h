#pragma once
// A DevicePort for tests: records every open, write and line switch; its
// output "drains" when asked about it, by drainPerQuery bytes per question.

#include "link/deviceport.h"

#include <QStringList>
#include <map>
#include <vector>

namespace corvane::test {

class FakeDevicePort : public DevicePort {
    Q_OBJECT
public:
    using DevicePort::DevicePort;

    int open(int portNumber, const QString& settings) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    int portNumber() const override { return m_portNumber; }
    qint64 bytesToWrite() override;
    void write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override { return input.size(); }
    QByteArray read(qint64 maxBytes) override;
    void setDtr(bool on) override { lineLog << (on ? "DTR on" : "DTR off"); }
    void setRts(bool on) override { lineLog << (on ? "RTS on" : "RTS off"); }
    void discardOutput() override { pendingOutput = 0; ++outputDiscards; }
    void discardInput() override { input.clear(); ++inputDiscards; }
    QString describe(int portNumber) const override { return QStringLiteral("fake %1").arg(portNumber); }

    // The unit sends bytes; dataReceived fires as a real port's would.
    void receive(const QByteArray& bytes);
    void raise(PortEvent event, const QString& detail = {}) { emit portEvent(event, detail); }

    // Every byte written, in order.
    QByteArray wire() const;

    std::map<int, int> openResults; // port number -> result of open (default PortOpened)
    QStringList opens;              // "port settings" of every successful open
    int closes = 0;
    std::vector<QByteArray> writes; // each write call
    QStringList lineLog;            // "DTR off", "RTS on", ...
    qint64 pendingOutput = 0;
    qint64 drainPerQuery = 1 << 20;
    int outputDiscards = 0;
    int inputDiscards = 0;
    QByteArray input;

private:
    bool m_open = false;
    int m_portNumber = 0;
};

} // namespace corvane::test
