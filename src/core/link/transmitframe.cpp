/*
 * Builds the outgoing frames in a caller's 70-byte buffer, where byte 0 holds the wire length and
 * the message follows from byte 1. Most builders go through buildChecksumFrame, which lays out
 * start byte, group, command, data and a high-byte-first sum. The live-segment builder first
 * rewrites the device bytes so that start and finish match one row. Upload start and the
 * passed-back packet are written raw, without a sum.
 */
#include "link/transmitframe.h"

#include <QStringList>
#include <algorithm>

namespace corvane {

TransmitFrame initialFrameBuffer()
{
    TransmitFrame frame;
    frame.fill(kFrameBufferFill);
    return frame;
}

int wireLength(const TransmitFrame& frame)
{
    // Limiting byte 0 keeps wireBytes inside the array: a fresh buffer, every byte 163, gives 69
    // rather than 163.
    return std::min<int>(frame[0], kMaxWireBytes);
}

QByteArray wireBytes(const TransmitFrame& frame)
{
    return QByteArray(reinterpret_cast<const char*>(frame.data() + 1), wireLength(frame));
}

std::uint16_t frameChecksum(std::uint8_t group, std::uint8_t command, const std::uint8_t* data, int count)
{
    // At most 67 bytes are added, so the sum always fits 16 bits.
    unsigned sum = kFrameStartByte + group + command;
    for (int i = 0; i < count; ++i)
        sum += data[i];
    return static_cast<std::uint16_t>(sum);
}

void buildChecksumFrame(TransmitFrame& buffer, std::uint8_t group, std::uint8_t command,
                        const std::uint8_t* data, int count)
{
    // Clamping to 64 keeps n at most 69, the last index of the 70-byte buffer. For count 12, n is
    // 17, the data sits at 4..15 and the sum at 16 and 17.
    count = std::clamp(count, 0, kMaxDataBytes);
    const int n = count + 5;
    buffer[0] = static_cast<std::uint8_t>(n);
    buffer[1] = kFrameStartByte;
    buffer[2] = group;
    buffer[3] = command;
    std::copy(data, data + count, buffer.begin() + 4);
    const std::uint16_t sum = frameChecksum(group, command, data, count);
    buffer[n - 1] = static_cast<std::uint8_t>(sum >> 8);
    buffer[n] = static_cast<std::uint8_t>(sum & 0xFF);
}

void buildLiveMarker(TransmitFrame& buffer)
{
    // The unit's marker carries one fixed data-free body: 5, 163, 186, 20, 1, 113.
    buildChecksumFrame(buffer, kLiveGroup, DeviceCommand::LiveMarker, nullptr, 0);
}

void buildPassedBackPacket(TransmitFrame& buffer, const SensorPacket& packet)
{
    // No start byte and no sum: N is the packet's own size, and its bytes are copied from byte 1.
    buffer[0] = static_cast<std::uint8_t>(packet.size());
    std::copy(packet.begin(), packet.end(), buffer.begin() + 1);
}

DeviceBytes liveSegmentData(const DeviceBytes& D, LiveRow row)
{
    const bool start = row == LiveRow::Start;
    auto nibblePair = [start](std::uint8_t b) {
        // Multiplying a nibble by 17 repeats it in both halves: 0x3A gives 0xAA for the start row
        // and 0x33 for the finish row.
        return static_cast<std::uint8_t>(17 * (start ? (b & 15) : (b >> 4)));
    };
    DeviceBytes d{};
    d[0] = 200; // a 20.0 s segment at time scale 0
    d[1] = start ? D[1] : D[2];
    d[2] = d[1];
    d[3] = nibblePair(D[3]);
    d[4] = nibblePair(D[4]);
    d[5] = nibblePair(D[5]);
    // The start row keeps bits 2, 4 and 5 and copies 4-5 up to 6-7 and 2 up to 3. The finish row
    // keeps bits 3, 6 and 7 and copies them down. Bits 0 and 1 are cleared. Example: s 0x14 at
    // start gives 0x14 + 0x40 + 0x08 = 0x5C.
    const unsigned s = D[6];
    // Time scale 0; the chosen row's channel 1 low bit and pitch low bits copied
    // into both the start and the finish positions.
    d[6] = static_cast<std::uint8_t>(
        start ? (s & 0x34) + 4 * (s & 0x30) + 2 * (s & 0x04)
              : (s & 0xC8) + ((s / 4) & 0x30) + ((s / 2) & 0x04));
    d[7] = D[7] & 0x6B;
    d[8] = D[8];
    const unsigned m = D[9];
    // Likewise bit 2 is copied to bit 3 for the start row, and bit 3 to bit 2 for the finish row;
    // the other bits pass through.
    if (start)
        d[9] = static_cast<std::uint8_t>((m & ~0x08u) | ((m & 0x04u) << 1));
    else
        d[9] = static_cast<std::uint8_t>((m & ~0x04u) | ((m & 0x08u) >> 1));
    d[10] = start ? D[10] : D[11];
    d[11] = d[10];
    return d;
}

void buildLiveSegment(TransmitFrame& buffer, const DeviceBytes& device, LiveRow row)
{
    const DeviceBytes data = liveSegmentData(device, row);
    // Only the first twelve of the rewritten bytes go out as data.
    buildChecksumFrame(buffer, kLiveGroup, DeviceCommand::LiveSegment, data.data(), 12);
}

void buildRunSegment(TransmitFrame& buffer, const DeviceBytes& device)
{
    buildChecksumFrame(buffer, kLiveGroup, DeviceCommand::RunSegment, device.data(), 12);
}

void buildBiofeedbackFirstHalf(TransmitFrame& buffer, const BiofeedbackBlock& block)
{
    buildChecksumFrame(buffer, kLiveGroup, DeviceCommand::BiofeedbackFirst, block.data(), 12);
}

void buildBiofeedbackSecondHalf(TransmitFrame& buffer, const BiofeedbackBlock& block, bool updateDefaults)
{
    // The second half is block bytes 12..23; the flag only selects the command code.
    buildChecksumFrame(buffer, kLiveGroup,
                       updateDefaults ? DeviceCommand::BiofeedbackSecondUpdate : DeviceCommand::BiofeedbackSecond,
                       block.data() + 12, 12);
}

void buildSupplementalCommand(TransmitFrame& buffer, const SupplementalBlock& block, bool updateDefaults)
{
    buildChecksumFrame(buffer, kLiveGroup,
                       updateDefaults ? DeviceCommand::SupplementalUpdate : DeviceCommand::Supplemental,
                       block.data(), 12);
}

void buildUploadStart(TransmitFrame& buffer)
{
    // Three wire bytes and no sum; bytes 4 onward keep whatever the buffer held before.
    buffer[0] = 3;
    buffer[1] = kFrameStartByte;
    buffer[2] = kUploadGroup;
    buffer[3] = DeviceCommand::UploadStart;
}

void buildCodeArea(TransmitFrame& buffer, const std::array<std::uint8_t, 4>& value)
{
    buildChecksumFrame(buffer, kUploadGroup, DeviceCommand::CodeArea, value.data(), 4);
}

void buildAddress(TransmitFrame& buffer, std::uint16_t address)
{
    // High byte first: address 0x1234 goes out as 0x12 then 0x34.
    const std::uint8_t data[2]{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    buildChecksumFrame(buffer, kUploadGroup, DeviceCommand::Address, data, 2);
}

void buildData(TransmitFrame& buffer, const UploadData& data)
{
    // Data frames always carry a full block; the caller pads a short tail.
    buildChecksumFrame(buffer, kUploadGroup, DeviceCommand::Data, data.data(), kUploadDataBytes);
}

void buildEnd(TransmitFrame& buffer, std::uint16_t dataMessages)
{
    const std::uint8_t data[2]{static_cast<std::uint8_t>(dataMessages >> 8),
                               static_cast<std::uint8_t>(dataMessages & 0xFF)};
    buildChecksumFrame(buffer, kUploadGroup, DeviceCommand::End, data, 2);
}

int holdOffAfter(std::uint8_t command)
{
    switch (command) {
    case DeviceCommand::Data:
    case DeviceCommand::End:
    case DeviceCommand::UploadStart:
        return 1;
    case DeviceCommand::Address:
    case DeviceCommand::CodeArea:
    case 13:
    case 14:
        return 0;
    default:
        return -1;
    }
}

QString hexPairs(const QByteArray& bytes)
{
    QStringList pairs;
    pairs.reserve(bytes.size());
    for (const char c : bytes)
        pairs << QStringLiteral("%1").arg(static_cast<std::uint8_t>(c), 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(QLatin1Char(' '));
}

} // namespace corvane
