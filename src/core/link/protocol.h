#pragma once
// The wire protocol of the unit, declared once: the frame layout, the groups,
// the command codes and their data lengths, and the sensor packets the unit
// passes on. The transmit frames, the sensor receiver, the simulated unit's
// decoder and the command line all read it from here.
//
// A message is: start byte, group byte, command, 0..64 data bytes and a 16-bit
// check sum (high byte first) over all of those. The upload start (also the
// abort of an upload) is only start byte, group and command.
//
// A sensor packet is nine bytes: A3 9A, the channel code 35..40, the first and
// the second reading (high byte first) and the 16-bit sum of bytes 0..6. The
// short skin-response packet is AA AA 01, one byte, the reading (low byte
// first) and three bytes of no meaning.

#include <cstdint>

namespace corvane::protocol {

constexpr std::uint8_t kStartByte = 0xA3;   // 163
constexpr std::uint8_t kLiveGroup = 0xBA;   // 186, port at 4800 baud
constexpr std::uint8_t kUploadGroup = 0x8A; // 138, port at 19200 baud

constexpr int kMaxDataBytes = 64;
constexpr int kFrameOverhead = 5;  // start, group, command and the check sum
constexpr int kUploadStartLength = 3;

// Command codes (message byte 3).
namespace Command {
constexpr std::uint8_t Address = 0;
constexpr std::uint8_t Data = 1;
constexpr std::uint8_t End = 5;
constexpr std::uint8_t CodeArea = 11;
constexpr std::uint8_t UploadStart = 19; // also the abort of an upload
constexpr std::uint8_t LiveMarker = 20;
constexpr std::uint8_t LiveSegment = 32;
constexpr std::uint8_t Supplemental = 42;
constexpr std::uint8_t BiofeedbackSecond = 43;
constexpr std::uint8_t RunSegment = 44;
constexpr std::uint8_t BiofeedbackFirst = 45;
constexpr std::uint8_t BiofeedbackSecondUpdate = 46; // "Update default settings" checked
constexpr std::uint8_t SupplementalUpdate = 47;      // "Update default sttings" checked
} // namespace Command

// Data bytes of a command in its group; -1 for a command the unit does not know.
constexpr int dataLength(std::uint8_t group, std::uint8_t command)
{
    if (group == kLiveGroup) {
        switch (command) {
        case Command::LiveMarker: return 0;
        case Command::LiveSegment: case Command::Supplemental: case Command::BiofeedbackSecond:
        case Command::RunSegment: case Command::BiofeedbackFirst: case Command::BiofeedbackSecondUpdate:
        case Command::SupplementalUpdate:
            return 12;
        default: return -1;
        }
    }
    if (group == kUploadGroup) {
        switch (command) {
        case Command::Address: case Command::End: return 2;
        case Command::Data: return kMaxDataBytes;
        case Command::CodeArea: return 4;
        default: return -1;
        }
    }
    return -1;
}

// Sensor packets.
constexpr int kSensorPacketSize = 9;
constexpr std::uint8_t kSensorGroup = 0x9A;     // byte 1 of a sensor packet
constexpr std::uint8_t kSkinResponseMark = 0xAA; // bytes 0 and 1 of the short packet
constexpr std::uint8_t kSkinResponseCode = 0x01; // its byte 2
constexpr std::uint8_t kFirstChannelCode = 35;
constexpr std::uint8_t kLastChannelCode = 40;
constexpr int kSensorChecksummedBytes = 7;

} // namespace corvane::protocol
