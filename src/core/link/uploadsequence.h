#pragma once
// The message sequence every upload shares (albums, code, sound tables): the
// start message, then per memory section an optional code-area message, the
// address, one data message per 64 bytes and the end message with their
// count; the upload progress of the pacing tick follows the data messages.
//
// The caller opens the port at 19200 baud before and closes it afterwards.

#include "link/devicelink.h"

#include <QByteArrayView>

namespace corvane {

class UploadSequence {
public:
    explicit UploadSequence(DeviceLink& link) : m_link(link) {}

    // Queues the start message and starts the progress display with `name`
    // ("Uploading <name> Data.") over `totalDataMessages` data messages.
    void start(const QString& progressName, int totalDataMessages);

    void queueCodeArea(const std::array<std::uint8_t, 4>& value = kCodeAreaValue);
    void queueAddress(std::uint16_t address); // starts a section
    void queueData(const UploadData& data);   // one data message, counted for the end message
    void queueEnd();                          // the number of data messages since the address

    // Address, the bytes in 64-byte data messages (the last one padded with
    // `pad`) and the end message; the code-area message first when asked.
    void queueSection(std::uint16_t address, QByteArrayView bytes, std::uint8_t pad = 0xFF,
                      bool withCodeArea = false);

    // Waits until the pacing tick has emptied the queue and the port has sent
    // its last byte (false when AbortWaits ended the wait; the frames already
    // queued stay queued).
    bool waitUntilDrained();

    // The upload is over: the progress panel goes away on the next tick.
    void finish();
    // An upload aborted after its start message sends the start/abort message once more.
    void abort();

    int dataMessagesInSection() const { return m_sectionCount; }

private:
    DeviceLink& m_link;
    int m_sectionCount = 0;
};

// Number of 64-byte data messages for `byteCount` bytes.
inline int dataMessageCount(qsizetype byteCount)
{
    return static_cast<int>((byteCount + kUploadDataBytes - 1) / kUploadDataBytes);
}

} // namespace corvane
