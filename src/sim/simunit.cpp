/*
 * Turns the bytes the program sends into log lines, counters and a 64 KiB memory image, and builds
 * the sensor and skin-response packets the simulated unit sends back. receive and flush hand each
 * message from the FrameDecoder to apply. apply counts the message, moves the upload address and
 * writes memory for Address and Data messages, then formats the message with logLineFor. The
 * address and the number of Data messages since the last Address carry over between calls, so
 * messages must be applied in wire order. SensorSource cycles through six channels, each reading
 * drifting along its own sine.
 */
#include "sim/simunit.h"

#include "link/protocol.h"

#include <QStringList>
#include <cmath>

namespace corvane::sim {

namespace {

// Two upper-case hex digits per byte, separated by spaces: the bytes 0x0A 0xFF give "0A FF".
QString hex(QByteArrayView bytes)
{
    QStringList pairs;
    for (const char c : bytes)
        pairs << QStringLiteral("%1").arg(static_cast<std::uint8_t>(c), 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(QLatin1Char(' '));
}

// Shows only the low 16 bits, zero padded to four digits: 0x1A2 gives "01A2" and 0x12345 gives
// "2345".
QString hex4(unsigned value)
{
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// Same as hex4 but keeps only the low 8 bits, in two digits.
QString hex2(unsigned value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// data[0] is the high byte and data[1] the low one, so 0x12 0x34 gives 0x1234; the caller must
// pass at least two bytes.
std::uint16_t bigEndian16(const QByteArray& data)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[0]) << 8 | static_cast<std::uint8_t>(data[1]));
}

} // namespace

// dataAddress is where a Data message's bytes began, because apply passes the address from before
// the write. dataSinceAddress is the Data count that an End line is checked against.
QString logLineFor(const DecodedMessage& m, std::uint16_t dataAddress, int dataSinceAddress)
{
    switch (m.kind) {
    case MessageKind::LiveMarker: return QStringLiteral("LIVE_MARKER");
    case MessageKind::LiveSegment: return QStringLiteral("LIVE_SEGMENT ") + hex(m.data);
    case MessageKind::RunSegment: return QStringLiteral("RUN_SEGMENT ") + hex(m.data);
    case MessageKind::BiofeedbackFirst: return QStringLiteral("BIOFEEDBACK_FIRST ") + hex(m.data);
    case MessageKind::BiofeedbackSecond: return QStringLiteral("BIOFEEDBACK_SECOND ") + hex(m.data);
    case MessageKind::BiofeedbackSecondDefault: return QStringLiteral("BIOFEEDBACK_SECOND_DEFAULT ") + hex(m.data);
    case MessageKind::Supplemental: return QStringLiteral("SUPPLEMENTAL ") + hex(m.data);
    case MessageKind::SupplementalDefault: return QStringLiteral("SUPPLEMENTAL_DEFAULT ") + hex(m.data);
    case MessageKind::UploadStart: return QStringLiteral("UPLOAD_START");
    case MessageKind::CodeArea: return QStringLiteral("CODE_AREA ") + hex(m.data);
    case MessageKind::Address: return QStringLiteral("ADDRESS ") + hex4(bigEndian16(m.data));
    // A Data line gives the start address and the byte count, not the bytes: 32 bytes at 0x4000
    // give "DATA 4000 +32".
    case MessageKind::Data: return QStringLiteral("DATA %1 +%2").arg(hex4(dataAddress)).arg(m.data.size());
    case MessageKind::End: {
        // An End message carries how many Data messages followed the last Address; if it says 3
        // and only 2 were applied, the line reads "END 3 MISMATCH 2".
        const int count = bigEndian16(m.data);
        QString line = QStringLiteral("END %1").arg(count);
        if (count != dataSinceAddress)
            line += QStringLiteral(" MISMATCH %1").arg(dataSinceAddress);
        return line;
    }
    case MessageKind::SensorEcho: return QStringLiteral("SENSOR_ECHO ") + hex(m.data);
    case MessageKind::SkinEcho: return QStringLiteral("SKIN_ECHO ") + hex(m.data);
    case MessageKind::BadChecksum:
        // The command comes before the group here, while Unknown lines print the group first.
        return QStringLiteral("BAD_CHECKSUM %1 %2 %3 %4")
            .arg(hex2(m.command), hex2(m.group), hex4(m.sumReceived), hex4(m.sumComputed));
    case MessageKind::Unknown: return QStringLiteral("UNKNOWN %1 %2").arg(hex2(m.group), hex2(m.command));
    case MessageKind::Junk: return QStringLiteral("JUNK %1").arg(m.junkBytes);
    }
    // Reached only for a kind value outside the listed cases, which gives an empty line.
    return {};
}

SimUnit::SimUnit()
{
    // Erased flash reads as 0xFF.
    m_memory.fill(0xFF);
}

QStringList SimUnit::receive(QByteArrayView bytes)
{
    QStringList lines;
    for (const DecodedMessage& message : m_decoder.feed(bytes))
        lines << apply(message);
    return lines;
}

QStringList SimUnit::flush()
{
    QStringList lines;
    for (const DecodedMessage& message : m_decoder.flush())
        lines << apply(message);
    return lines;
}

QString SimUnit::apply(const DecodedMessage& m)
{
    // Taken before a Data message moves the address, so that message's log line shows where its
    // bytes started.
    std::uint16_t dataAddress = m_address;
    switch (m.kind) {
    // Bad checksums, unknown messages and junk each have their own counter, and junk adds its byte
    // count. Every other kind, Address and End included, counts as one well-formed message.
    case MessageKind::BadChecksum: ++m_counters.badChecksums; break;
    case MessageKind::Unknown: ++m_counters.unknown; break;
    case MessageKind::Junk: m_counters.junkBytes += m.junkBytes; break;
    default: ++m_counters.messages; break;
    }
    switch (m.kind) {
    case MessageKind::Address:
        m_address = bigEndian16(m.data);
        dataAddress = m_address;
        m_dataSinceAddress = 0;
        break;
    case MessageKind::Data:
        // The index is cast to 16 bits, so a write that runs past 0xFFFF wraps: 4 bytes at 0xFFFE
        // land at FFFE, FFFF, 0000 and 0001.
        for (qsizetype i = 0; i < m.data.size(); ++i)
            m_memory[static_cast<std::uint16_t>(m_address + i)] = static_cast<std::uint8_t>(m.data[i]);
        // The address moves on by the data length with the same wrap, so several Data messages
        // after one Address fill memory without gaps.
        m_address = static_cast<std::uint16_t>(m_address + m.data.size());
        ++m_dataSinceAddress;
        break;
    default:
        break;
    }
    // Formatted before End clears the count, so the END line is compared with the Data messages
    // seen since the Address.
    const QString line = logLineFor(m, dataAddress, m_dataSinceAddress);
    if (m.kind == MessageKind::End) {
        m_dataSinceAddress = 0;
    }
    // With history off, m_messages and m_log stop growing; the returned line and the callback
    // still get every message.
    if (m_keepHistory) {
        m_messages.push_back(m);
        m_log << line;
    }
    if (logLine)
        logLine(line);
    return line;
}

// Copies all 65536 bytes, untouched 0xFF bytes included, into a new array.
QByteArray SimUnit::memoryImage() const
{
    return QByteArray(reinterpret_cast<const char*>(m_memory.data()), kMemorySize);
}

QByteArray sensorPacket(std::uint8_t channelCode, std::uint16_t first, std::uint16_t second)
{
    QByteArray p(protocol::kSensorPacketSize, '\0');
    p[0] = static_cast<char>(protocol::kStartByte);
    p[1] = static_cast<char>(protocol::kSensorGroup);
    p[2] = static_cast<char>(channelCode);
    p[3] = static_cast<char>(first >> 8);
    p[4] = static_cast<char>(first & 0xFF);
    p[5] = static_cast<char>(second >> 8);
    p[6] = static_cast<char>(second & 0xFF);
    unsigned sum = 0;
    for (int i = 0; i < protocol::kSensorChecksummedBytes; ++i)
        sum += static_cast<std::uint8_t>(p[i]);
    // The sum is unsigned and is stored high byte first; with seven summed bytes it stays below
    // 0x10000, so both stored bytes are exact.
    p[7] = static_cast<char>((sum >> 8) & 0xFF);
    p[8] = static_cast<char>(sum & 0xFF);
    return p;
}

// Unlike sensorPacket, byte 3 and the bytes from 6 on stay zero, and no checksum is written.
QByteArray skinResponsePacket(std::uint16_t reading)
{
    QByteArray p(protocol::kSensorPacketSize, '\0');
    p[0] = static_cast<char>(protocol::kSkinResponseMark);
    p[1] = static_cast<char>(protocol::kSkinResponseMark);
    p[2] = static_cast<char>(protocol::kSkinResponseCode);
    p[4] = static_cast<char>(reading & 0xFF);
    p[5] = static_cast<char>(reading >> 8);
    return p;
}

QByteArray SensorSource::nextPacket()
{
    // Packet k is for channel k mod 6 in round k / 6, so all six channels of one round share the
    // same second reading, the round number.
    const int k = m_count++;
    const int channel = k % 6;
    // Temperatures near 3300 (33.00 degrees), skin response near 2000, heart
    // beat intervals near 850 ms, each drifting a little with time.
    static constexpr int kBase[6]{3300, 2000, 850, 3250, 1800, 870};
    static constexpr int kSwing[6]{40, 300, 60, 40, 300, 60};
    // The phase moves 0.05 radian per round and is offset by the channel index, so channels don't
    // move together. For k = 13: channel 1, round 2, phase 1.1, first = 2000 + round(300 × sin
    // 1.1) = 2000 + 267 = 2267.
    const double phase = k / 6 * 0.05 + channel;
    const auto first = static_cast<std::uint16_t>(kBase[channel] + std::lround(kSwing[channel] * std::sin(phase)));
    // The round number is cut to 16 bits, so after round 65535 it starts again at 0.
    const auto second = static_cast<std::uint16_t>(k / 6);
    return sensorPacket(static_cast<std::uint8_t>(protocol::kFirstChannelCode + channel), first, second);
}

} // namespace corvane::sim
