/*
 * Writes and reads sensor recordings as comma-separated text: a fixed header line, then one row
 * per reading or port loss. Each row holds the seconds since the start, the run position when a
 * run is attached, the channel name, the nine packet bytes in hex and the value. SensorRecorder
 * appends rows as stream readings and port losses arrive; it flushes at most once a second and
 * closes the file on a write error. parseSensorRecording checks each row on its own, keeps the
 * good ones and gives a numbered problem for every other line, so a damaged file still yields its
 * readable rows.
 */
#include "link/sensorrecording.h"

#include "link/protocol.h"
#include "link/sensorstream.h"

#include <QFileInfo>
#include <cmath>
#include <variant>

namespace corvane {

// A reader compares the trimmed first line with this text exactly.
const char* const kSensorRecordingHeader = "time_s,session_time_s,segment,channel,raw,value";

namespace {

constexpr int kFieldCount = 6;
constexpr double kFlushInterval = 1.0;
const QString kPortLostName = QStringLiteral("port lost");

// The index in kChannels is the RecordedChannel value, and receiverChannel is the SensorReceiver
// channel the reading arrives on. Skin response shares receiver channel 1 with EDR 1, so only the
// packet bytes tell the two apart.
struct ChannelInfo {
    const char* name;
    int receiverChannel;
};

// In the order the sensor panel shows the channels, then the short packet.
constexpr std::array<ChannelInfo, kRecordedChannels> kChannels{{
    {"EDR 1", 1},
    {"EDR 2", 4},
    {"Temp 1", 0},
    {"Temp 2", 3},
    {"HB 1", 2},
    {"HB 2", 5},
    {"Skin response", 1},
}};

// A packet that passes the receiver's range and sum test.
bool isCheckedPacket(const std::array<std::uint8_t, kSensorPacketSize>& packet)
{
    // The same test as the receiver's checked search, applied to the packet as stored.
    if (packet[0] != protocol::kStartByte || packet[1] != protocol::kSensorGroup
        || packet[2] < protocol::kFirstChannelCode || packet[2] > protocol::kLastChannelCode)
        return false;
    int sum = 0;
    for (int i = 0; i < protocol::kSensorChecksummedBytes; ++i)
        sum += packet[i];
    return packet[7] * 256 + packet[8] == sum;
}

// The value the receiver reads from a packet of this channel.
int valueOf(RecordedChannel channel, const std::array<std::uint8_t, kSensorPacketSize>& packet)
{
    // The short packet keeps its reading low byte first in bytes 4 and 5; the other packets keep
    // it high byte first in bytes 3 and 4.
    if (channel == RecordedChannel::SkinResponse)
        return packet[5] * 256 + packet[4];
    return packet[3] * 256 + packet[4];
}

QString hexOf(const std::array<std::uint8_t, kSensorPacketSize>& packet)
{
    // Eighteen upper-case hex digits, the form that parseRow accepts back.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(packet.data()), kSensorPacketSize).toHex().toUpper());
}

// Why a packet does not belong to the channel, or an empty text.
QString packetProblem(RecordedChannel channel, const std::array<std::uint8_t, kSensorPacketSize>& packet)
{
    // The short packet's reading is taken from whatever nine bytes came before
    // its marker, unchecked: any bytes will do.
    if (channel == RecordedChannel::SkinResponse)
        return {};
    if (packet[0] != protocol::kStartByte || packet[1] != protocol::kSensorGroup)
        return QStringLiteral("raw does not start with A39A");
    // The code must match this channel's receiver channel: EDR 2 needs 35 + 4 = 39.
    if (packet[2] != protocol::kFirstChannelCode + receiverChannelOf(channel))
        return QStringLiteral("raw is a packet of another channel");
    int sum = 0;
    for (int i = 0; i < protocol::kSensorChecksummedBytes; ++i)
        sum += packet[i];
    if (packet[7] * 256 + packet[8] != sum)
        return QStringLiteral("raw has a wrong check sum");
    return {};
}

std::optional<double> parseSeconds(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Rejects text that is not a number, NaN, infinity, negatives and anything over 1e9 seconds.
    if (!ok || !std::isfinite(value) || value < 0 || value > 1e9)
        return std::nullopt;
    return value;
}

std::optional<int> parseInt(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// One data line; the text of the problem when it cannot be used.
std::variant<RecordedRow, QString> parseRow(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    // A row must split into exactly six fields, so a field cannot itself contain a comma.
    if (fields.size() != kFieldCount)
        return QStringLiteral("expected %1 fields, found %2").arg(kFieldCount).arg(fields.size());
    RecordedRow row;
    const std::optional<double> time = parseSeconds(fields[0].trimmed());
    if (!time)
        return QStringLiteral("time \"%1\" is not a number of seconds").arg(fields[0]);
    row.time = *time;

    const QString sessionTime = fields[1].trimmed();
    const QString segment = fields[2].trimmed();
    // Both empty means no run position was recorded; a row with only one of the two is rejected.
    if (sessionTime.isEmpty() != segment.isEmpty())
        return QStringLiteral("session time and segment go together");
    if (!sessionTime.isEmpty()) {
        const std::optional<double> seconds = parseSeconds(sessionTime);
        const std::optional<int> number = parseInt(segment, 0, 500);
        if (!seconds)
            return QStringLiteral("session time \"%1\" is not a number of seconds").arg(sessionTime);
        if (!number)
            return QStringLiteral("segment \"%1\" is not a segment number").arg(segment);
        row.run = RunPosition{*number, *seconds};
    }

    const QString name = fields[3].trimmed();
    // A port-lost row needs no channel, raw or value; fields 4 and 5 are not read.
    if (name == kPortLostName) {
        row.kind = RecordedRow::Kind::PortLost;
        return row;
    }
    const std::optional<RecordedChannel> channel = recordedChannelFromName(name);
    if (!channel)
        return QStringLiteral("unknown channel \"%1\"").arg(name);
    row.channel = *channel;

    const QString raw = fields[4].trimmed();
    const QString value = fields[5].trimmed();
    std::optional<int> shown;
    if (!value.isEmpty()) {
        shown = parseInt(value, 0, 65535);
        if (!shown)
            return QStringLiteral("value \"%1\" is not a reading from 0 to 65535").arg(value);
    }
    // With no raw bytes, the packet is rebuilt from the value in the standard layout of its
    // channel.
    if (raw.isEmpty()) {
        if (!shown)
            return QStringLiteral("a reading needs raw or value");
        row.value = *shown;
        row.packet = packetFor(row.channel, row.value);
        return row;
    }
    const QByteArray bytes = QByteArray::fromHex(raw.toLatin1());
    // QByteArray::fromHex skips characters that are not hex, so the length checks and the round
    // trip back to hex reject any text it would read leniently.
    if (raw.size() != 2 * kSensorPacketSize || bytes.size() != kSensorPacketSize
        || bytes.toHex().compare(raw.toLatin1(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("raw \"%1\" is not nine bytes in hex").arg(raw);
    std::copy(bytes.begin(), bytes.end(), row.packet.begin());
    // For the skin-response channel any nine bytes pass; the other channels must carry their own
    // code and a correct sum.
    if (const QString problem = packetProblem(row.channel, row.packet); !problem.isEmpty())
        return problem;
    row.value = valueOf(row.channel, row.packet);
    // Raw decides: a value that disagrees with it makes the row an error and is not corrected.
    if (shown && *shown != row.value)
        return QStringLiteral("value %1 differs from the %2 in raw").arg(*shown).arg(row.value);
    return row;
}

} // namespace

QString recordedChannelName(RecordedChannel channel)
{
    return QString::fromLatin1(kChannels[static_cast<int>(channel)].name);
}

std::optional<RecordedChannel> recordedChannelFromName(const QString& name)
{
    for (int i = 0; i < kRecordedChannels; ++i)
        if (name == QLatin1String(kChannels[i].name))
            return static_cast<RecordedChannel>(i);
    return std::nullopt;
}

int receiverChannelOf(RecordedChannel channel)
{
    return kChannels[static_cast<int>(channel)].receiverChannel;
}

RecordedChannel recordedChannelOf(const SensorReading& reading)
{
    // A reading found by the short packet's marker carries the unchecked bytes
    // before the marker; one found by the checked search reads bytes 3 and 4.
    const auto& p = reading.packet;
    // A reading counts as a checked packet only when its bytes pass the test and agree with the
    // channel and value the receiver reported; anything else is taken as the short packet.
    const bool checked = isCheckedPacket(p) && p[2] - protocol::kFirstChannelCode == reading.channel
                         && p[3] * 256 + p[4] == reading.value;
    if (!checked)
        return RecordedChannel::SkinResponse;
    // The last entry is skipped, and the first match wins, so receiver channel 1 gives EDR 1.
    for (int i = 0; i < kRecordedChannels - 1; ++i)
        if (kChannels[i].receiverChannel == reading.channel)
            return static_cast<RecordedChannel>(i);
    return RecordedChannel::SkinResponse;
}

std::array<std::uint8_t, kSensorPacketSize> packetFor(RecordedChannel channel, int value)
{
    std::array<std::uint8_t, kSensorPacketSize> p{};
    // For example, a skin response of 300 puts 44 in byte 4 and 1 in byte 5; apart from the
    // marker, the other bytes stay zero.
    if (channel == RecordedChannel::SkinResponse) {
        p[0] = p[1] = protocol::kSkinResponseMark;
        p[2] = protocol::kSkinResponseCode;
        p[4] = static_cast<std::uint8_t>(value & 0xFF);
        p[5] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        return p;
    }
    p[0] = protocol::kStartByte;
    p[1] = protocol::kSensorGroup;
    p[2] = static_cast<std::uint8_t>(protocol::kFirstChannelCode + receiverChannelOf(channel));
    p[3] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    p[4] = static_cast<std::uint8_t>(value & 0xFF);
    // For example, Temp 1 at 300 gives code 35 and bytes 3..4 of 1 and 44. The sum is
    // 163+154+35+1+44 = 397, stored as 1 and 141.
    int sum = 0;
    for (int i = 0; i < protocol::kSensorChecksummedBytes; ++i)
        sum += p[i];
    p[7] = static_cast<std::uint8_t>(sum >> 8);
    p[8] = static_cast<std::uint8_t>(sum & 0xFF);
    return p;
}

QString formatRecordedRow(const RecordedRow& row)
{
    QStringList fields;
    // Times are written with three decimals, matching the millisecond rounding in writeRow.
    fields << QString::number(row.time, 'f', 3);
    fields << (row.run ? QString::number(row.run->sessionSeconds, 'f', 3) : QString());
    fields << (row.run ? QString::number(row.run->segment) : QString());
    if (row.kind == RecordedRow::Kind::PortLost) {
        // Port-lost rows keep six fields, with raw and value left empty.
        fields << kPortLostName << QString() << QString();
    } else {
        fields << recordedChannelName(row.channel) << hexOf(row.packet) << QString::number(row.value);
    }
    return fields.join(QLatin1Char(','));
}

int SensorRecordingContents::readingCount() const
{
    int n = 0;
    for (const RecordedRow& row : rows)
        n += row.kind == RecordedRow::Kind::Reading ? 1 : 0;
    return n;
}

SensorRecordingContents parseSensorRecording(const QByteArray& text)
{
    SensorRecordingContents contents;
    const QList<QByteArray> lines = text.split('\n');
    // Removing every carriage return lets files with CRLF line ends parse like LF ones.
    const auto clean = [](const QByteArray& line) { return QString::fromUtf8(line).remove(QLatin1Char('\r')); };
    // An empty file or a wrong first line gives no rows and exactly one problem.
    contents.headerFound = !lines.isEmpty() && clean(lines.first()).trimmed() == QLatin1String(kSensorRecordingHeader);
    if (!contents.headerFound) {
        contents.problems << QStringLiteral("line 1: not a sensor recording (the first line must be \"%1\")")
                                 .arg(QLatin1String(kSensorRecordingHeader));
        return contents;
    }
    // Times must not decrease. Each row is compared with the last accepted row, so a rejected row
    // does not move the limit.
    double lastTime = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = clean(lines[i]);
        // Blank lines are skipped but still counted, so problem numbers match the file's lines.
        if (line.trimmed().isEmpty())
            continue;
        const auto parsed = parseRow(line);
        QString problem = std::holds_alternative<QString>(parsed) ? std::get<QString>(parsed) : QString();
        if (problem.isEmpty() && std::get<RecordedRow>(parsed).time < lastTime)
            problem = QStringLiteral("time goes back to %1 s").arg(std::get<RecordedRow>(parsed).time, 0, 'f', 3);
        if (!problem.isEmpty()) {
            contents.problems << QStringLiteral("line %1: %2").arg(i + 1).arg(problem);
            continue;
        }
        contents.rows.push_back(std::get<RecordedRow>(parsed));
        lastTime = contents.rows.back().time;
    }
    return contents;
}

SensorRecordingContents readSensorRecording(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SensorRecordingContents contents;
        // Only the file name, not the full path, goes into the problem text.
        contents.problems << QStringLiteral("Cannot read %1: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return contents;
    }
    return parseSensorRecording(file.readAll());
}

SensorRecorder::SensorRecorder(SensorStream& stream, DeviceLink& link, const Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock)
{
    // The connections last as long as the recorder; start and stop only open and close the file,
    // and rows are written only while it is open.
    connect(&stream, &SensorStream::readingReceived, this, &SensorRecorder::recordReading);
    connect(&link, &DeviceLink::portLost, this, &SensorRecorder::recordPortLost);
}

SensorRecorder::~SensorRecorder()
{
    stop();
}

bool SensorRecorder::start(const QString& path, QString* error)
{
    // Any recording in progress is flushed and closed before the new file is truncated.
    stop();
    m_file.setFileName(path);
    QByteArray header(kSensorRecordingHeader);
    header.append('\n');
    // The header is flushed at once, so a file that cannot be written fails here rather than on
    // the first reading.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate) || m_file.write(header) != header.size()
        || !m_file.flush()) {
        if (error)
            *error = QStringLiteral("Cannot write the recording %1: %2").arg(QFileInfo(path).fileName(), m_file.errorString());
        m_file.close();
        return false;
    }
    // The counters reset only after a successful start; a failed start leaves them as they were.
    m_startTime = m_clock.seconds();
    m_lastFlush = m_startTime;
    m_count = 0;
    m_channelCounts.fill(0);
    return true;
}

void SensorRecorder::stop()
{
    if (!m_file.isOpen())
        return;
    m_file.flush();
    m_file.close();
}

double SensorRecorder::length() const
{
    // Returns 0 when nothing is being recorded.
    return m_file.isOpen() ? m_clock.seconds() - m_startTime : 0.0;
}

void SensorRecorder::recordReading(const SensorReading& reading)
{
    // Readings that arrive while nothing is being recorded are dropped, not buffered.
    if (!m_file.isOpen())
        return;
    RecordedRow row;
    row.channel = recordedChannelOf(reading);
    row.packet = reading.packet;
    row.value = reading.value;
    ++m_count;
    // Counts are kept per recorded channel, so EDR 1 and skin response are counted apart.
    ++m_channelCounts[static_cast<int>(row.channel)];
    writeRow(row);
}

void SensorRecorder::recordPortLost()
{
    if (!m_file.isOpen())
        return;
    RecordedRow row;
    row.kind = RecordedRow::Kind::PortLost;
    writeRow(row);
    // The gap should be on disk even if nothing follows it.
    flushNow();
}

void SensorRecorder::writeRow(const RecordedRow& given)
{
    RecordedRow row = given;
    // Seconds since the start, rounded to milliseconds: 12.3456 s becomes 12.346, the value the
    // text will show.
    row.time = std::round((m_clock.seconds() - m_startTime) * 1000.0) / 1000.0;
    // The run position is read when the row is written; with no run attached, no active run or a
    // repeat pause, the session time and segment stay empty.
    if (m_run)
        row.run = m_run->position();
    const QByteArray line = formatRecordedRow(row).toUtf8() + '\n';
    if (m_file.write(line) != line.size()) {
        const QString text = QStringLiteral("Writing the recording %1 failed: %2. The recording has stopped.")
                                 .arg(QFileInfo(m_file.fileName()).fileName(), m_file.errorString());
        // Once the file is closed, every later recordReading and recordPortLost returns at once,
        // so one failure is reported once.
        m_file.close();
        emit failed(text);
        return;
    }
    emit rowWritten();
    flushIfDue();
}

void SensorRecorder::flushIfDue()
{
    // For example, rows 0.4 s and 0.9 s after the last flush wait; one at 1.0 s flushes.
    if (m_file.isOpen() && m_clock.seconds() - m_lastFlush >= kFlushInterval)
        flushNow();
}

void SensorRecorder::flushNow()
{
    if (!m_file.isOpen())
        return;
    // The next interval counts from the start of this flush.
    m_lastFlush = m_clock.seconds();
    if (!m_file.flush()) {
        const QString text = QStringLiteral("Writing the recording %1 failed: %2. The recording has stopped.")
                                 .arg(QFileInfo(m_file.fileName()).fileName(), m_file.errorString());
        // A failed flush stops the recording the same way a failed write does.
        m_file.close();
        emit failed(text);
    }
}

} // namespace corvane
