/*
 * Frames a file path so it can be handed to an instance that is already running: four
 * little-endian length bytes, then the path in UTF-8. HandoffRequestReader collects chunks through
 * feed in m_buffer and decodes only once the whole frame is there. It then becomes Complete or
 * Invalid and stays so: Invalid ignores all further input, and Complete turns Invalid on any
 * further byte. instanceServerName gives instances started from the same program folder the same
 * name. handoffFailedText builds the message shown when a hand-off fails.
 */
#include "instance/handoffrequest.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdint>

namespace corvane {

namespace {

constexpr qsizetype kLengthBytes = 4;

void putLength(char* out, std::uint32_t n)
{
    // Byte i holds bits 8i to 8i + 7; for example, a length of 300 is sent as 2C 01 00 00.
    for (int i = 0; i < kLengthBytes; ++i)
        out[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

std::uint32_t getLength(const char* in)
{
    std::uint32_t n = 0;
    for (int i = 0; i < kLengthBytes; ++i)
        n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[i])) << (8 * i);
    return n;
}

} // namespace

QString instanceServerName(const QString& programFolder)
{
    const QFileInfo info(programFolder);
    const QString canonical = info.canonicalFilePath();
    // The canonical path makes two spellings of the same folder give the same name. It is empty
    // when the folder cannot be resolved, so the absolute path is used then. The name keeps 24 hex
    // digits, which is 12 bytes of the digest.
    const QString folder = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("corvane-editor-") + QString::fromLatin1(digest.toHex().left(24));
}

QByteArray packHandoffRequest(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    QByteArray bytes(kLengthBytes, '\0');
    putLength(bytes.data(), static_cast<std::uint32_t>(utf8.size()));
    return bytes + utf8;
}

HandoffRequestReader::State HandoffRequestReader::feed(QByteArrayView bytes)
{
    if (m_state == State::Invalid)
        return m_state;
    if (m_state == State::Complete) {
        // Nothing may follow a request; one that goes on is no request at all.
        if (!bytes.isEmpty()) {
            m_state = State::Invalid;
            m_path.clear();
        }
        return m_state;
    }
    m_buffer.append(bytes);
    return finish();
}

HandoffRequestReader::State HandoffRequestReader::finish()
{
    if (m_buffer.size() < kLengthBytes)
        return m_state;
    const std::uint32_t length = getLength(m_buffer.constData());
    // An oversized length is refused as soon as the four length bytes arrive, without waiting for
    // the path. A buffer longer than the frame means bytes followed the request, which also makes
    // it invalid.
    if (length > kMaxHandoffPathBytes || m_buffer.size() > kLengthBytes + qsizetype(length)) {
        m_state = State::Invalid;
        return m_state;
    }
    if (m_buffer.size() < kLengthBytes + qsizetype(length))
        return m_state;
    // Every character counts, a leading U+FEFF too: the path arrives as it was sent.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    m_path = utf8(QByteArrayView(m_buffer).sliced(kLengthBytes));
    // No file name holds a NUL.
    const bool clean = !utf8.hasError() && !m_path.contains(QChar(0));
    m_state = clean ? State::Complete : State::Invalid;
    if (!clean)
        m_path.clear();
    // The buffer is dropped whichever way the decoding went; only m_path and the state remain.
    m_buffer.clear();
    return m_state;
}

QString handoffFailedText(const QString& alreadyRunning, HandoffResult result, const QString& path)
{
    // Without a path there was nothing to hand over, so only the already-running text is shown.
    if (path.isEmpty())
        return alreadyRunning;
    if (result == HandoffResult::Busy)
        return alreadyRunning + QStringLiteral("\n\nIt has a dialog open, so it did not open\n%1\n"
                                     "Close the dialog and open the file again.").arg(path);
    return alreadyRunning + QStringLiteral("\n\nIt did not answer, so it did not open\n%1").arg(path);
}

} // namespace corvane
