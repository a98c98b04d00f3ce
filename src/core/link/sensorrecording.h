#pragma once
// Sensor recordings: every reading the sensor stream announces, written to a
// CSV file as it arrives, and read back for looking at and for replaying.
//
// The file is a new file written as it goes (appended and flushed at least once
// a second), not a replacement of a user's file: a crash loses at most the last
// second, and what was written before stays readable.
//
//   time_s,session_time_s,segment,channel,raw,value
//   0.052,,,Temp 1,A39A230CE400000250,3300
//   1.210,14.300,3,EDR 1,A39A2407D000000238,2000
//   2.000,,,port lost,,
//
// time_s: seconds since the recording started (millisecond resolution).
// session_time_s, segment: where a run stood when the reading came, empty
//   without a run.
// channel: "EDR 1", "EDR 2", "Temp 1", "Temp 2", "HB 1", "HB 2" for checked
//   packets, "Skin response" for a reading found by the short skin-response
//   packet's marker (shown as EDR 1), "port lost" for a gap: the port went
//   away at that time.
// raw: the nine packet bytes the reading was taken from, in hex (for skin
//   response the unchecked bytes before the marker). May be left empty in a
//   file written by hand; the packet is then made from channel and value.
// value: the reading as the sensor panel shows it.

#include "link/devicelink.h"
#include "link/segmentrun.h"
#include "link/sensorreceiver.h"
#include "seams/clock.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace corvane {

class SensorStream;

// Recording channels: the six of the sensor panel in the order the panel shows
// them, then the short skin-response packet.
enum class RecordedChannel { Edr1, Edr2, Temp1, Temp2, Hb1, Hb2, SkinResponse };
constexpr int kRecordedChannels = 7;

QString recordedChannelName(RecordedChannel channel);
std::optional<RecordedChannel> recordedChannelFromName(const QString& name);
// The recording channel of a reading (a short packet is told by its marker).
RecordedChannel recordedChannelOf(const SensorReading& reading);
// The receiver's channel (0..5) a recording channel is shown in.
int receiverChannelOf(RecordedChannel channel);

extern const char* const kSensorRecordingHeader;

struct RecordedRow {
    enum class Kind { Reading, PortLost };
    Kind kind = Kind::Reading;
    double time = 0;                     // seconds since the recording started
    std::optional<RunPosition> run;      // where a run stood, if one was active
    RecordedChannel channel = RecordedChannel::Edr1;
    std::array<std::uint8_t, kSensorPacketSize> packet{};
    int value = 0;                       // as the sensor panel shows it
};

// One line of the file, without its line end.
QString formatRecordedRow(const RecordedRow& row);

struct SensorRecordingContents {
    std::vector<RecordedRow> rows;
    // "line 7: ..." for every line that was skipped; a file that is not a
    // recording at all has one problem and no rows.
    QStringList problems;
    bool headerFound = false;
    int readingCount() const;
};

// Reads a whole recording. Never fails hard: bad lines are named and skipped.
SensorRecordingContents parseSensorRecording(const QByteArray& text);
// Reads the file at `path`; a file that cannot be read is one problem naming it.
SensorRecordingContents readSensorRecording(const QString& path);

// The packet a checked-packet channel sends for a value (second reading 0), or
// the short packet for skin response.
std::array<std::uint8_t, kSensorPacketSize> packetFor(RecordedChannel channel, int value);

// A running recording: listens to the sensor stream and the link, writes one
// row per reading and one per lost port.
class SensorRecorder : public QObject {
    Q_OBJECT
public:
    SensorRecorder(SensorStream& stream, DeviceLink& link, const Clock& clock, QObject* parent = nullptr);
    ~SensorRecorder() override;

    // Where a run stands; without it, rows carry no session time.
    void setRun(const SegmentRun* run) { m_run = run; }

    // Creates (or empties) the file and writes the header. On failure the text
    // says which file and why, and nothing runs.
    bool start(const QString& path, QString* error);
    // Writes what is buffered and closes the file.
    void stop();
    bool isRecording() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }

    // Seconds since start; readings written; readings per recording channel.
    double length() const;
    int count() const { return m_count; }
    const std::array<int, kRecordedChannels>& channelCounts() const { return m_channelCounts; }

    // Flushes when the last flush is a second old or more. Readings flush by
    // themselves; a caller's timer calls this so that a quiet line flushes too.
    void flushIfDue();

signals:
    // Every row written (the panel shows length and count).
    void rowWritten();
    // Writing failed (disk full, file gone): the recording has stopped.
    void failed(const QString& text);

private:
    void recordReading(const SensorReading& reading);
    void recordPortLost();
    void writeRow(const RecordedRow& row);
    void flushNow();

    const Clock& m_clock;
    const SegmentRun* m_run = nullptr;
    QFile m_file;
    double m_startTime = 0;
    double m_lastFlush = 0;
    int m_count = 0;
    std::array<int, kRecordedChannels> m_channelCounts{};
};

} // namespace corvane
