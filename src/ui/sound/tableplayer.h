#pragma once
// Plays a sound table through the computer's audio output: the 256 samples
// going round and round at a pitch until stopped. Where there is no audio
// output the player says so and plays nothing.

#include "sound/wavegenerator.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QIODevice>
#include <QObject>
#include <memory>

class QAudioSink;

namespace corvane::ui {

// An endless stream of the looped table, made piece by piece as the sink reads.
class LoopedTableSource : public QIODevice {
    Q_OBJECT
public:
    LoopedTableSource(const SoundSamples& samples, double loops, int sampleRate, QObject* parent = nullptr);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return (1 << 16) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundSamples m_samples;
    double m_loops;
    int m_sampleRate;
    qint64 m_position = 0;
};

class TablePlayer : public QObject {
    Q_OBJECT
public:
    // Uses the system's default audio output, if it has one.
    explicit TablePlayer(QObject* parent = nullptr);
    // A player that has no output, for the reason given.
    static std::unique_ptr<TablePlayer> withoutOutput(const QString& reason);
    ~TablePlayer() override;

    bool available() const { return m_reason.isEmpty(); }
    QString unavailableReason() const { return m_reason; }
    bool playing() const { return m_sink != nullptr; }

    // Loops the table `loops` times a second until stop().
    void play(const SoundSamples& samples, double loops);
    void stop();

signals:
    void playingChanged(bool playing);

private:
    struct NoOutput {};
    TablePlayer(NoOutput, const QString& reason);

    QAudioDevice m_device;
    QAudioFormat m_format;
    QString m_reason; // empty: the player can play
    QAudioSink* m_sink = nullptr;
    LoopedTableSource* m_source = nullptr;
};

} // namespace corvane::ui
