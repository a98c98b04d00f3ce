/*
 * TablePlayer checks once, at construction, whether the default audio output can play mono
 * unsigned 8-bit sound at kAudioSampleRate, and keeps the reason if it cannot. Each play() stops
 * any earlier playback and then makes a new LoopedTableSource and QAudioSink, with the sink
 * reading from the source. The source makes each read's bytes with loopedTable at its running
 * position, so the stream has no end. stop() deletes both objects and signals the change.
 */
#include "ui/sound/tableplayer.h"

#include "sound/wavfile.h"

#include <QAudioSink>
#include <QMediaDevices>

namespace corvane::ui {

LoopedTableSource::LoopedTableSource(const SoundSamples& samples, double loops, int sampleRate, QObject* parent)
    : QIODevice(parent), m_samples(samples), m_loops(loops), m_sampleRate(sampleRate)
{
    open(QIODevice::ReadOnly);
}

qint64 LoopedTableSource::readData(char* data, qint64 maxSize)
{
    // One read yields at most 65536 bytes, the amount bytesAvailable advertises above the buffered
    // data.
    const int count = static_cast<int>(std::min<qint64>(maxSize, 1 << 16));
    const QByteArray piece = loopedTable(m_samples, m_loops, count, m_sampleRate, m_position);
    // The copy assumes loopedTable returns exactly count bytes for the given position.
    std::copy(piece.begin(), piece.end(), data);
    // The position moves on by the bytes produced, so the next piece continues the wave where this
    // one ended. The source never reports an end of data.
    m_position += count;
    return count;
}

TablePlayer::TablePlayer(QObject* parent) : QObject(parent), m_device(QMediaDevices::defaultAudioOutput())
{
    m_format.setSampleRate(kAudioSampleRate);
    m_format.setChannelCount(1);
    m_format.setSampleFormat(QAudioFormat::UInt8);
    // A non-empty reason makes available() false, so play() then does nothing.
    if (m_device.isNull())
        m_reason = tr("No audio output was found on this computer, so the table cannot be played here.");
    else if (!m_device.isFormatSupported(m_format))
        m_reason = tr("The audio output %1 cannot play 8-bit sound.").arg(m_device.description());
}

// Without a device or a parent, this player is owned by the unique_ptr from withoutOutput.
TablePlayer::TablePlayer(NoOutput, const QString& reason) : QObject(nullptr), m_reason(reason)
{
}

std::unique_ptr<TablePlayer> TablePlayer::withoutOutput(const QString& reason)
{
    return std::unique_ptr<TablePlayer>(new TablePlayer(NoOutput{}, reason));
}

TablePlayer::~TablePlayer()
{
    stop();
}

void TablePlayer::play(const SoundSamples& samples, double loops)
{
    // Stopping first means only one sink and source pair ever exists.
    stop();
    if (!available())
        return;
    m_source = new LoopedTableSource(samples, loops, kAudioSampleRate, this);
    m_sink = new QAudioSink(m_device, m_format, this);
    m_sink->start(m_source);
    emit playingChanged(true);
}

void TablePlayer::stop()
{
    if (!m_sink)
        return;
    // The sink is stopped and deleted before its source, because the sink reads from the source.
    m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
    delete m_source;
    m_source = nullptr;
    emit playingChanged(false);
}

} // namespace corvane::ui
