#pragma once
// The simulated unit's reading of the byte stream it receives. Every message
// is recognised by its start byte, group byte and command (which fix its
// length) and checked against its check sum; anything else is skipped up to
// the next start byte and reported.
//
// Log lines (one per message, stable; hexadecimal in upper case):
//   LIVE_MARKER
//   LIVE_SEGMENT d0 .. d11                 command 32
//   RUN_SEGMENT d0 .. d11                  command 44
//   BIOFEEDBACK_FIRST d0 .. d11            command 45
//   BIOFEEDBACK_SECOND d0 .. d11           command 43
//   BIOFEEDBACK_SECOND_DEFAULT d0 .. d11   command 46
//   SUPPLEMENTAL d0 .. d11                 command 42
//   SUPPLEMENTAL_DEFAULT d0 .. d11         command 47
//   UPLOAD_START                           command 19 (also aborts an upload)
//   CODE_AREA b0 b1 b2 b3                  command 11
//   ADDRESS 8000                           command 0
//   DATA 8000 +64                          command 1: the load address of its 64 bytes
//   END 1                                  command 5: data messages since the address
//   END 2 MISMATCH 3                       the count differs from the data messages received
//   SENSOR_ECHO p0 .. p8                   a sensor packet passed back
//   SKIN_ECHO p0 .. p8                     a short skin-response packet passed back
//   BAD_CHECKSUM CC GG SSSS XXXX           command, group, sum received, sum computed
//   UNKNOWN GG CC                          start byte with an unknown group or command
//   JUNK n                                 n bytes skipped before the next start byte

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace corvane::sim {

enum class MessageKind {
    LiveMarker,
    LiveSegment,
    RunSegment,
    BiofeedbackFirst,
    BiofeedbackSecond,
    BiofeedbackSecondDefault,
    Supplemental,
    SupplementalDefault,
    UploadStart,
    CodeArea,
    Address,
    Data,
    End,
    SensorEcho,
    SkinEcho,
    BadChecksum,
    Unknown,
    Junk,
};

struct DecodedMessage {
    MessageKind kind = MessageKind::Junk;
    std::uint8_t group = 0;
    std::uint8_t command = 0;
    QByteArray data;           // data bytes (or the whole packet of an echo)
    std::uint16_t sumReceived = 0;
    std::uint16_t sumComputed = 0;
    int junkBytes = 0;
};

// Total frame length (wire bytes) of a message with this group and command;
// 0 when the pair is not part of the unit's message set.
int messageLength(std::uint8_t group, std::uint8_t command);

class FrameDecoder {
public:
    // Appends bytes and returns every message completed by them.
    std::vector<DecodedMessage> feed(QByteArrayView bytes);
    // Reports skipped bytes still counted (call at the end of a stream).
    std::vector<DecodedMessage> flush();
    // Bytes of an incomplete message held back.
    qsizetype pendingBytes() const { return m_pending.size(); }

private:
    bool takeOne(std::vector<DecodedMessage>& out);
    void reportJunk(std::vector<DecodedMessage>& out);

    QByteArray m_pending;
    int m_junk = 0;
};

} // namespace corvane::sim
