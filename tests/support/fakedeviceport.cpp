/*
 * Gives the fake port its behaviour. open looks up openResults by port number and refuses a second
 * open. Each write is recorded and counted as pending output. read takes bytes from the input
 * buffer that receive fills.
 */
#include "support/fakedeviceport.h"

namespace corvane::test {

int FakeDevicePort::open(int portNumber, const QString& settings)
{
    if (m_open)
        return PortAlreadyOpen;
    const auto it = openResults.find(portNumber);
    // A port number with no entry opens. A failed open leaves the port closed and is not recorded
    // in opens.
    const int result = it == openResults.end() ? PortOpened : it->second;
    if (result != PortOpened)
        return result;
    m_open = true;
    m_portNumber = portNumber;
    opens << QStringLiteral("%1 %2").arg(portNumber).arg(settings);
    return PortOpened;
}

void FakeDevicePort::close()
{
    if (!m_open)
        return;
    m_open = false;
    ++closes;
}

qint64 FakeDevicePort::bytesToWrite()
{
    const qint64 waiting = pendingOutput;
    // Each query reports the backlog before draining it. With pendingOutput 3 and drainPerQuery 2,
    // successive calls return 3, 1 and 0.
    pendingOutput = std::max<qint64>(0, pendingOutput - drainPerQuery);
    return waiting;
}

void FakeDevicePort::write(const QByteArray& bytes)
{
    writes.push_back(bytes);
    pendingOutput += bytes.size();
}

QByteArray FakeDevicePort::read(qint64 maxBytes)
{
    const QByteArray taken = input.left(maxBytes);
    input.remove(0, taken.size());
    return taken;
}

void FakeDevicePort::receive(const QByteArray& bytes)
{
    input.append(bytes);
    announceReceivedData();
}

QByteArray FakeDevicePort::wire() const
{
    QByteArray all;
    for (const QByteArray& w : writes)
        all += w;
    return all;
}

} // namespace corvane::test
