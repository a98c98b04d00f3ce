#include "sim/sensorreplay.h"

namespace corvane::sim {

SensorReplay::SensorReplay(const SensorRecordingContents& recording, double speed)
{
    const double scale = speed > 0 ? 1.0 / speed : 1.0;
    double previousReading = 0;
    for (const RecordedRow& row : recording.rows) {
        if (row.kind != RecordedRow::Kind::Reading)
            continue; // a gap is only time without readings
        // A checked packet goes out as recorded; a skin response reading as a
        // short packet that carries it.
        const auto packet = row.channel == RecordedChannel::SkinResponse ? packetFor(row.channel, row.value) : row.packet;
        m_packets.push_back({previousReading * scale,
                             QByteArray(reinterpret_cast<const char*>(packet.data()), kSensorPacketSize)});
        previousReading = row.time;
    }
}

QByteArray SensorReplay::takeDue(double elapsed)
{
    QByteArray bytes;
    while (m_next < m_packets.size() && m_packets[m_next].due <= elapsed)
        bytes += m_packets[m_next++].bytes;
    return bytes;
}

std::optional<double> SensorReplay::nextDue() const
{
    if (finished())
        return std::nullopt;
    return m_packets[m_next].due;
}

} // namespace corvane::sim
