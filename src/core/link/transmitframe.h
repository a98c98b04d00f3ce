#pragma once
// The frames the program sends to the unit and their builders.
//
// A TransmitFrame is 70 bytes: byte 0 holds N, the number of wire bytes that
// follow (0..69); bytes 1..N go out in order; the bytes after N are ignored.
// Every message except upload start/abort is: start byte, group byte, command,
// 0..64 data bytes, and a 16-bit check sum (high byte first) over all of those.
//
// The builders write into a caller's frame (normally the program-wide
// FrameBuffer) and touch only bytes 0..N, so bytes past N keep older contents.

#include "link/protocol.h"
#include "session/segmentrecord.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace corvane {

constexpr int kTransmitFrameSize = 70;
constexpr int kMaxWireBytes = kTransmitFrameSize - 1;
constexpr int kMaxDataBytes = protocol::kMaxDataBytes;
constexpr int kUploadDataBytes = protocol::kMaxDataBytes;
constexpr std::uint8_t kFrameStartByte = protocol::kStartByte;
constexpr std::uint8_t kLiveGroup = protocol::kLiveGroup;
constexpr std::uint8_t kUploadGroup = protocol::kUploadGroup;
constexpr std::uint8_t kFrameBufferFill = 163;  // every byte of FrameBuffer at start-up

using TransmitFrame = std::array<std::uint8_t, kTransmitFrameSize>;

// Device command codes (frame byte 3).
namespace DeviceCommand = protocol::Command;

// The unit's fixed code-area value sent before each code section of a code
// upload. It is the same in every code upload.
constexpr std::array<std::uint8_t, 4> kCodeAreaValue{0xC0, 0xDE, 0xA4, 0xEA};

using DeviceBytes = std::array<std::uint8_t, kDeviceBytesSize>;
using BiofeedbackBlock = std::array<std::uint8_t, 24>;
using SupplementalBlock = std::array<std::uint8_t, 12>;
using UploadData = std::array<std::uint8_t, kUploadDataBytes>;

// A frame with every byte 163, as FrameBuffer is at start-up.
TransmitFrame initialFrameBuffer();

// N of a frame (byte 0) limited to the 69 bytes a frame can hold.
int wireLength(const TransmitFrame& frame);
// Bytes 1..N, the bytes that go on the wire.
QByteArray wireBytes(const TransmitFrame& frame);

// Sum of the start byte, group byte, command and data, as sent in the last two bytes.
std::uint16_t frameChecksum(std::uint8_t group, std::uint8_t command, const std::uint8_t* data, int count);

// A message with check sum: N = count + 5. count is 0..64.
void buildChecksumFrame(TransmitFrame& buffer, std::uint8_t group, std::uint8_t command,
                        const std::uint8_t* data, int count);

// LiveMarker: 5, A3 BA 14 01 71.
void buildLiveMarker(TransmitFrame& buffer);

// CmdLiveSegment: the segment with start and finish both made the chosen row.
enum class LiveRow { Start, Finish };
DeviceBytes liveSegmentData(const DeviceBytes& device, LiveRow row);
void buildLiveSegment(TransmitFrame& buffer, const DeviceBytes& device, LiveRow row);

// Run segment (44): the record's device bytes unchanged.
void buildRunSegment(TransmitFrame& buffer, const DeviceBytes& device);

// A sensor packet passed back to the unit: its nine bytes exactly as received.
using SensorPacket = std::array<std::uint8_t, protocol::kSensorPacketSize>;
void buildPassedBackPacket(TransmitFrame& buffer, const SensorPacket& packet);

// Biofeedback settings 45 (block bytes 0-11) and 43 or 46 (bytes 12-23).
void buildBiofeedbackFirstHalf(TransmitFrame& buffer, const BiofeedbackBlock& block);
void buildBiofeedbackSecondHalf(TransmitFrame& buffer, const BiofeedbackBlock& block, bool updateDefaults);

// Supplemental command 42, or 47 with "Update default sttings".
void buildSupplementalCommand(TransmitFrame& buffer, const SupplementalBlock& block, bool updateDefaults);

// Upload messages.
void buildUploadStart(TransmitFrame& buffer); // 3, A3 8A 13: no data, no check sum
void buildCodeArea(TransmitFrame& buffer, const std::array<std::uint8_t, 4>& value = kCodeAreaValue);
void buildAddress(TransmitFrame& buffer, std::uint16_t address);
void buildData(TransmitFrame& buffer, const UploadData& data);
void buildEnd(TransmitFrame& buffer, std::uint16_t dataMessages);

// The hold-off that a sent frame's command sets: 1 after 1, 5 and 19; 0 after
// 0, 11, 13 and 14; -1 (unchanged) after every other code.
int holdOffAfter(std::uint8_t command);

// Upper-case hexadecimal pairs separated by blanks ("A3 BA 14 01 71").
QString hexPairs(const QByteArray& bytes);

} // namespace corvane
