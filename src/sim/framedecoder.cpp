#include "sim/framedecoder.h"

namespace corvane::sim {

namespace {

constexpr std::uint8_t kStart = 0xA3;
constexpr std::uint8_t kLive = 0xBA;
constexpr std::uint8_t kUpload = 0x8A;
constexpr std::uint8_t kSensor = 0x9A;
constexpr std::uint8_t kSkin = 0xAA;
constexpr int kPacketLength = 9;

std::uint8_t byteAt(const QByteArray& bytes, qsizetype i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

int dataLength(std::uint8_t group, std::uint8_t command)
{
    if (group == kLive) {
        switch (command) {
        case 20: return 0;
        case 32: case 42: case 43: case 44: case 45: case 46: case 47: return 12;
        default: return -1;
        }
    }
    if (group == kUpload) {
        switch (command) {
        case 0: case 5: return 2;
        case 1: return 64;
        case 11: return 4;
        default: return -1;
        }
    }
    return -1;
}

MessageKind kindOf(std::uint8_t group, std::uint8_t command)
{
    if (group == kUpload) {
        switch (command) {
        case 19: return MessageKind::UploadStart;
        case 11: return MessageKind::CodeArea;
        case 0: return MessageKind::Address;
        case 1: return MessageKind::Data;
        default: return MessageKind::End;
        }
    }
    switch (command) {
    case 20: return MessageKind::LiveMarker;
    case 32: return MessageKind::LiveSegment;
    case 44: return MessageKind::RunSegment;
    case 45: return MessageKind::BiofeedbackFirst;
    case 43: return MessageKind::BiofeedbackSecond;
    case 46: return MessageKind::BiofeedbackSecondDefault;
    case 42: return MessageKind::Supplemental;
    default: return MessageKind::SupplementalDefault;
    }
}

} // namespace

int messageLength(std::uint8_t group, std::uint8_t command)
{
    if (group == kUpload && command == 19)
        return 3; // start/abort: no data, no check sum
    const int data = dataLength(group, command);
    return data < 0 ? 0 : data + 5;
}

std::vector<DecodedMessage> FrameDecoder::feed(QByteArrayView bytes)
{
    m_pending.append(bytes.data(), bytes.size());
    std::vector<DecodedMessage> out;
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
        m_pending.remove(0, 1); // look for the next start byte from here
        return true;
    }
    if (m_pending.size() < length)
        return false;

    reportJunk(out);
    DecodedMessage message;
    message.group = group;
    message.command = command;
    message.kind = kindOf(group, command);
    if (length > 3) {
        message.data = m_pending.mid(3, length - 5);
        unsigned sum = kStart + group + command;
        for (const char c : message.data)
            sum += static_cast<std::uint8_t>(c);
        message.sumComputed = static_cast<std::uint16_t>(sum);
        message.sumReceived = static_cast<std::uint16_t>(byteAt(m_pending, length - 2) << 8
                                                         | byteAt(m_pending, length - 1));
        if (message.sumComputed != message.sumReceived)
            message.kind = MessageKind::BadChecksum;
    }
    m_pending.remove(0, length);
    out.push_back(message);
    return true;
}

} // namespace corvane::sim
