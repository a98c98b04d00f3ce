/*
 * Rebuilds sensor packets from nine-byte chunks kept in an 18-byte ring. Each chunk overwrites the
 * older half of the ring. A search at every offset of the newest chunk then looks first for a
 * checked packet and then for the short skin-response marker, and the channel found is marked
 * fresh. fadeTick later turns the fresh marks into the visible flags at fixed intervals.
 */
#include "link/sensorreceiver.h"

#include "link/protocol.h"

namespace corvane {

namespace {

using protocol::kFirstChannelCode;
using protocol::kLastChannelCode;
constexpr std::uint8_t kMarker0 = protocol::kStartByte;
constexpr std::uint8_t kMarker1 = protocol::kSensorGroup;
constexpr int kFadeInterval = 20;

} // namespace

std::array<std::uint8_t, kSensorPacketSize> SensorReceiver::packetAt(int start) const
{
    std::array<std::uint8_t, kSensorPacketSize> packet{};
    for (int i = 0; i < kSensorPacketSize; ++i)
        packet[i] = at(start + i);
    return packet;
}

std::optional<SensorReading> SensorReceiver::findCheckedPacket() const
{
    for (int k = 0; k < kSensorPacketSize; ++k) {
        const int p = m_writePos + k;
        if (at(p) != kMarker0 || at(p + 1) != kMarker1)
            continue;
        // The marker in the newest chunk confirms the packet that began nine bytes before it.
        const auto packet = packetAt(m_writePos + k + kSensorPacketSize);
        if (packet[2] < kFirstChannelCode || packet[2] > kLastChannelCode)
            continue;
        int sum = 0;
        for (int i = 0; i < protocol::kSensorChecksummedBytes; ++i)
            sum += packet[i];
        if (packet[7] * 256 + packet[8] != sum)
            continue;
        // Channel code 35..40 becomes 0..5, and the value is bytes 3 and 4, high byte first.
        return SensorReading{packet[2] - kFirstChannelCode, packet[3] * 256 + packet[4], packet};
    }
    return std::nullopt;
}

std::optional<SensorReading> SensorReceiver::findSkinResponsePacket() const
{
    for (int k = 0; k < kSensorPacketSize; ++k) {
        const int p = m_writePos + k;
        if (at(p) == protocol::kSkinResponseMark && at(p + 1) == protocol::kSkinResponseMark
            && at(p + 2) == protocol::kSkinResponseCode) {
            const auto packet = packetAt(m_writePos + k + kSensorPacketSize);
            // Always reported on channel 1, with the value read low byte first from bytes 4 and 5.
            return SensorReading{1, packet[5] * 256 + packet[4], packet};
        }
    }
    return std::nullopt;
}

std::optional<SensorReading> SensorReceiver::receiveChunk(const std::array<std::uint8_t, kSensorPacketSize>& chunk)
{
    for (int i = 0; i < kSensorPacketSize; ++i)
        m_history[m_writePos + i] = chunk[i];
    std::optional<SensorReading> reading = findCheckedPacket();
    if (!reading)
        reading = findSkinResponsePacket();
    if (reading)
        m_fresh[reading->channel] = true;
    // The position alternates between 0 and 9, so the next chunk replaces the older half.
    m_writePos = (m_writePos + kSensorPacketSize) % 18;
    return reading;
}

bool SensorReceiver::fadeTick()
{
    // The first call refreshes at once; after that a refresh comes on every 21st call, and a
    // channel stays readable only if a reading arrived since the last refresh.
    if (m_fadeTicks > 0) {
        --m_fadeTicks;
        return false;
    }
    m_fadeTicks = kFadeInterval;
    for (int channel = 0; channel < kSensorChannels; ++channel) {
        m_visible[channel] = m_fresh[channel];
        m_fresh[channel] = false;
    }
    return true;
}

} // namespace corvane
