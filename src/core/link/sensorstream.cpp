/*
 * Turns the bytes arriving at the link's port into sensor readings: each dataReceived reads
 * everything waiting, the assembler cuts it into nine-byte chunks, and every chunk the receiver
 * accepts is queued back to the unit when pass-back is on and then emitted.
 */
#include "link/sensorstream.h"

namespace corvane {

SensorStream::SensorStream(DeviceLink& link, QObject* parent) : QObject(parent), m_link(link)
{
    connect(&m_link, &DeviceLink::dataReceived, this, &SensorStream::receiveWaitingBytes);
    // An overflow discards the waiting input; half a packet held here goes with it.
    connect(&m_link, &DeviceLink::inputDiscarded, this, [this] { m_assembler.discard(); });
}

void SensorStream::receiveWaitingBytes()
{
    DevicePort* port = m_link.port();
    if (!port || !port->isOpen())
        return;
    const QByteArray bytes = port->readAll();
    // The assembler keeps a partial chunk between calls, so a packet split across two reads still
    // comes out whole.
    m_assembler.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()),
                     [this](const std::array<std::uint8_t, kSensorPacketSize>& chunk) {
                         const std::optional<SensorReading> reading = m_receiver.receiveChunk(chunk);
                         if (!reading)
                             return;
                         if (m_passBack)
                             m_link.QueuePassedBackPacket(reading->packet);
                         emit readingReceived(*reading);
                     });
}

} // namespace corvane
