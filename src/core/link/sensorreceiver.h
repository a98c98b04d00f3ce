#pragma once
// Finding sensor packets in the bytes the unit passes on. The port hands over
// nine bytes at a time; the receiver keeps the last two chunks (SensorHistory)
// and looks for a packet confirmed by a marker in the newest chunk.
//
//   document name     field
//   SensorHistory     m_history (18 bytes, cyclic)
//   write position    m_writePos (0 or 9)
//   SensorFresh       fresh()
//   FadeTicks         m_fadeTicks

#include "link/protocol.h"

#include <array>
#include <cstdint>
#include <optional>

namespace corvane {

constexpr int kSensorPacketSize = protocol::kSensorPacketSize;
constexpr int kSensorChannels = 6;

struct SensorReading {
    int channel = 0;   // 0 "Temp 1", 1 "EDR 1", 2 "Delta t HB1", 3 "Temp 2", 4 "EDR 2", 5 "Delta t HB2"
    int value = 0;     // the first reading, shown in ADCInput(channel)
    std::array<std::uint8_t, kSensorPacketSize> packet{}; // as received, for passing back
};

class SensorReceiver {
public:
    // ReceiveSensorChunk: one chunk of exactly nine bytes.
    std::optional<SensorReading> receiveChunk(const std::array<std::uint8_t, kSensorPacketSize>& chunk);

    // Fading, once per pacing tick while the sensor panel is visible. Returns true
    // on the ticks where the panel's colours are set again; visible() then says
    // which numbers stay readable.
    bool fadeTick();
    bool visible(int channel) const { return m_visible[channel]; }
    bool fresh(int channel) const { return m_fresh[channel]; }

private:
    std::uint8_t at(int position) const { return m_history[(position % 18 + 18) % 18]; }
    std::array<std::uint8_t, kSensorPacketSize> packetAt(int start) const;
    std::optional<SensorReading> findCheckedPacket() const;
    std::optional<SensorReading> findSkinResponsePacket() const;

    std::array<std::uint8_t, 18> m_history{};
    int m_writePos = 0;
    std::array<bool, 7> m_fresh{};
    std::array<bool, kSensorChannels> m_visible{true, true, true, true, true, true};
    int m_fadeTicks = 0;
};

// Collects bytes arriving in chunks of any size and hands them on nine at a time.
class ChunkAssembler {
public:
    template <typename Sink>
    void feed(const std::uint8_t* data, std::size_t size, Sink&& sink)
    {
        for (std::size_t i = 0; i < size; ++i) {
            m_pending[m_count++] = data[i];
            if (m_count == kSensorPacketSize) {
                m_count = 0;
                sink(m_pending);
            }
        }
    }
    // Receive overflow: the waiting input is discarded.
    void discard() { m_count = 0; }

private:
    std::array<std::uint8_t, kSensorPacketSize> m_pending{};
    int m_count = 0;
};

} // namespace corvane
