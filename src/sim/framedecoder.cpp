/*
 * Splits the byte stream the simulated unit receives into messages. feed appends bytes to
 * m_pending and calls takeOne until it returns false. Each true call consumes one message or one
 * skipped byte, and false means more bytes are needed. Skipped bytes accumulate in m_junk and are
 * reported as a single Junk message just before the next recognised message, or by flush. Frame
 * lengths come from the protocol's data lengths plus its frame overhead.
 */
#include "sim/framedecoder.h"

#include "link/protocol.h"

namespace corvane::sim {

namespace {

using namespace corvane::protocol;
constexpr std::uint8_t kStart = kStartByte;
constexpr std::uint8_t kLive = kLiveGroup;
constexpr std::uint8_t kUpload = kUploadGroup;
constexpr std::uint8_t kSensor = kSensorGroup;
constexpr std::uint8_t kSkin = kSkinResponseMark;
constexpr int kPacketLength = kSensorPacketSize;

std::uint8_t byteAt(const QByteArray& bytes, qsizetype i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

MessageKind kindOf(std::uint8_t group, std::uint8_t command)
{
    // Reached only for pairs that messageLength accepts. Any other upload command becomes End, and
    // any other command of the remaining groups becomes SupplementalDefault.
    if (group == kUpload) {
        switch (command) {
        case Command::UploadStart: return MessageKind::UploadStart;
        case Command::CodeArea: return MessageKind::CodeArea;
        case Command::Address: return MessageKind::Address;
        case Command::Data: return MessageKind::Data;
        default: return MessageKind::End;
        }
    }
    switch (command) {
    case Command::LiveMarker: return MessageKind::LiveMarker;
    case Command::LiveSegment: return MessageKind::LiveSegment;
    case Command::RunSegment: return MessageKind::RunSegment;
    case Command::BiofeedbackFirst: return MessageKind::BiofeedbackFirst;
    case Command::BiofeedbackSecond: return MessageKind::BiofeedbackSecond;
    case Command::BiofeedbackSecondUpdate: return MessageKind::BiofeedbackSecondDefault;
    case Command::Supplemental: return MessageKind::Supplemental;
    default: return MessageKind::SupplementalDefault;
    }
}

} // namespace

int messageLength(std::uint8_t group, std::uint8_t command)
{
    if (group == kUpload && command == Command::UploadStart)
        return kUploadStartLength; // start/abort: no data, no check sum
    const int data = dataLength(group, command);
    // A negative data length marks an unknown pair, and the 0 returned here tells takeOne so.
    return data < 0 ? 0 : data + kFrameOverhead;
}

std::vector<DecodedMessage> FrameDecoder::feed(QByteArrayView bytes)
{
    m_pending.append(bytes.data(), bytes.size());
    std::vector<DecodedMessage> out;
    // The loop body is empty because takeOne does all the work.
    while (takeOne(out)) {
    }
    return out;
}

std::vector<DecodedMessage> FrameDecoder::flush()
{
    std::vector<DecodedMessage> out;
    reportJunk(out);
    return out;
}

void FrameDecoder::reportJunk(std::vector<DecodedMessage>& out)
{
    // Nothing is reported while no byte has been skipped, so back-to-back messages never produce a
    // Junk of 0.
    if (m_junk == 0)
        return;
    DecodedMessage junk;
    junk.kind = MessageKind::Junk;
    junk.junkBytes = m_junk;
    out.push_back(junk);
    m_junk = 0;
}

bool FrameDecoder::takeOne(std::vector<DecodedMessage>& out)
{
    if (m_pending.isEmpty())
        return false;
    const std::uint8_t first = byteAt(m_pending, 0);

    if (first == kSkin) {
        // Three bytes are needed before deciding, so a packet split across feeds is not thrown
        // away as junk. If the three bytes do not match, the byte falls through to the start-byte
        // test below.
        if (m_pending.size() < 3)
            return false;
        if (byteAt(m_pending, 1) == kSkin && byteAt(m_pending, 2) == 0x01) {
            if (m_pending.size() < kPacketLength)
                return false;
            reportJunk(out);
            DecodedMessage echo;
            echo.kind = MessageKind::SkinEcho;
            echo.data = m_pending.left(kPacketLength);
            m_pending.remove(0, kPacketLength);
            out.push_back(echo);
            return true;
        }
    }
    // Only one byte is dropped per call, so resynchronisation happens at the very next start byte.
    if (first != kStart) {
        ++m_junk;
        m_pending.remove(0, 1);
        return true;
    }
    if (m_pending.size() < 3)
        return false;
    const std::uint8_t group = byteAt(m_pending, 1);
    const std::uint8_t command = byteAt(m_pending, 2);

    if (group == kSensor) {
        if (m_pending.size() < kPacketLength)
            return false;
        reportJunk(out);
        DecodedMessage echo;
        echo.data = m_pending.left(kPacketLength);
        // The sensor check sum is the 16-bit truncated sum of bytes 0..6, compared with bytes 7
        // and 8 read high byte first.
        unsigned sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += byteAt(echo.data, i);
        echo.sumComputed = static_cast<std::uint16_t>(sum);
        echo.sumReceived = static_cast<std::uint16_t>(byteAt(echo.data, 7) << 8 | byteAt(echo.data, 8));
        echo.group = group;
        echo.command = command;
        echo.kind = echo.sumComputed == echo.sumReceived ? MessageKind::SensorEcho : MessageKind::BadChecksum;
        m_pending.remove(0, kPacketLength);
        out.push_back(echo);
        return true;
    }

    const int length = messageLength(group, command);
    if (length == 0) {
        reportJunk(out);
        DecodedMessage unknown;
        unknown.kind = MessageKind::Unknown;
        unknown.group = group;
        unknown.command = command;
        out.push_back(unknown);
        // Only the start byte is dropped. The group and command bytes are then rescanned and
        // counted as junk, unless one of them is itself a start byte.
        m_pending.remove(0, 1); // look for the next start byte from here
        return true;
    }
    // An incomplete frame stays in m_pending for a later feed.
    if (m_pending.size() < length)
        return false;

    reportJunk(out);
    DecodedMessage message;
    message.group = group;
    message.command = command;
    message.kind = kindOf(group, command);
    // Data lies between the 3-byte header and the 2-byte sum, hence length - 5: a 17-byte frame
    // holds 12 data bytes at 3..14 and its sum at 15..16. The sum covers start, group, command and
    // data, truncated to 16 bits. Frames of 3 bytes or fewer are passed on with no data or sum
    // check.
    if (length > 3) {
        message.data = m_pending.mid(3, length - 5);
        unsigned sum = kStart + group + command;
        for (const char c : message.data)
            sum += static_cast<std::uint8_t>(c);
        message.sumComputed = static_cast<std::uint16_t>(sum);
        message.sumReceived = static_cast<std::uint16_t>(byteAt(m_pending, length - 2) << 8
                                                         | byteAt(m_pending, length - 1));
        // A frame with a bad sum is still consumed whole; only its kind changes.
        if (message.sumComputed != message.sumReceived)
            message.kind = MessageKind::BadChecksum;
    }
    m_pending.remove(0, length);
    out.push_back(message);
    return true;
}

} // namespace corvane::sim
