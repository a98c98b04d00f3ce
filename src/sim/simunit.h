#pragma once
// The simulated unit: takes the bytes the program sends, logs one line per
// message (format in framedecoder.h), keeps the 64 KiB memory image written by
// uploads and makes the sensor packets a real unit would pass on.

#include "sim/framedecoder.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvane::sim {

constexpr int kMemorySize = 65536;

struct SimCounters {
    int messages = 0;      // well-formed messages
    int badChecksums = 0;
    int unknown = 0;
    int junkBytes = 0;
};

class SimUnit {
public:
    SimUnit();

    // Bytes as they arrive on the wire; returns the log lines of the messages completed.
    QStringList receive(QByteArrayView bytes);
    // Log lines of skipped bytes still counted (end of the stream).
    QStringList flush();

    const std::array<std::uint8_t, kMemorySize>& memory() const { return m_memory; }
    QByteArray memoryImage() const;
    const SimCounters& counters() const { return m_counters; }
    const std::vector<DecodedMessage>& messages() const { return m_messages; }
    // Every line logged so far.
    const QStringList& log() const { return m_log; }
    void setKeepHistory(bool keep) { m_keepHistory = keep; }

    // Called with every log line as it is made.
    std::function<void(const QString&)> logLine;

private:
    QString apply(const DecodedMessage& message);

    FrameDecoder m_decoder;
    std::array<std::uint8_t, kMemorySize> m_memory{};
    std::uint16_t m_address = 0;
    int m_dataSinceAddress = 0;
    SimCounters m_counters;
    std::vector<DecodedMessage> m_messages;
    QStringList m_log;
    bool m_keepHistory = true;
};

// Log line of one decoded message.
QString logLineFor(const DecodedMessage& message, std::uint16_t dataAddress, int dataSinceAddress);

// A 9-byte sensor packet: A3 9A code, first and second reading (high byte
// first) and the sum of the first seven bytes.
QByteArray sensorPacket(std::uint8_t channelCode, std::uint16_t first, std::uint16_t second);
// The short skin-response packet: AA AA 01, reading low byte at 4, high at 5.
QByteArray skinResponsePacket(std::uint16_t reading);

// Plausible readings that drift slowly: packet k is for channel code 35 + k mod 6.
class SensorSource {
public:
    QByteArray nextPacket();
    int packetsMade() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace corvane::sim
