#include "link/uploadsequence.h"

#include <algorithm>

namespace corvane {

void UploadSequence::start(const QString& progressName, int totalDataMessages)
{
    LinkState& s = m_link.state();
    buildUploadStart(s.frameBuffer);
    m_link.EnqueueFrame();
    s.upload.name = progressName;
    s.upload.total = totalDataMessages;
    s.upload.queued = 0;
    s.upload.draining = false;
    s.upload.starting = true;
    s.upload.active = true;
}

void UploadSequence::queueCodeArea(const std::array<std::uint8_t, 4>& value)
{
    buildCodeArea(m_link.state().frameBuffer, value);
    m_link.EnqueueFrame();
}

void UploadSequence::queueAddress(std::uint16_t address)
{
    buildAddress(m_link.state().frameBuffer, address);
    m_link.EnqueueFrame();
    m_sectionCount = 0;
}

void UploadSequence::queueData(const UploadData& data)
{
    LinkState& s = m_link.state();
    buildData(s.frameBuffer, data);
    m_link.EnqueueFrame();
    ++m_sectionCount;
    ++s.upload.queued;
}

void UploadSequence::queueEnd()
{
    buildEnd(m_link.state().frameBuffer, static_cast<std::uint16_t>(m_sectionCount));
    m_link.EnqueueFrame();
}

void UploadSequence::queueSection(std::uint16_t address, QByteArrayView bytes, std::uint8_t pad, bool withCodeArea)
{
    if (withCodeArea)
        queueCodeArea();
    queueAddress(address);
    for (qsizetype offset = 0; offset < bytes.size(); offset += kUploadDataBytes) {
        UploadData block;
        block.fill(pad);
        const qsizetype count = std::min<qsizetype>(kUploadDataBytes, bytes.size() - offset);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset, count, block.begin());
        queueData(block);
    }
    queueEnd();
}

bool UploadSequence::waitUntilDrained()
{
    LinkState& s = m_link.state();
    s.upload.draining = true;
    // The tick clears the flag once the queue is empty; with no progress total
    // it clears it at once.
    if (!m_link.waiter().waitUntil([&s] { return !s.upload.draining; }, s.abortWaits))
        return false;
    // The last frame has left the queue, not yet the port: whoever closes the
    // port next would discard the end of the upload with its buffer.
    DevicePort* port = m_link.port();
    return m_link.waiter().waitUntil([port] { return !port || !port->isOpen() || port->bytesToWrite() < 1; },
                                     s.abortWaits);
}

void UploadSequence::finish()
{
    m_link.state().upload.active = false;
}

void UploadSequence::abort()
{
    LinkState& s = m_link.state();
    buildUploadStart(s.frameBuffer);
    m_link.EnqueueFrame();
    s.upload.active = false;
}

} // namespace corvane
