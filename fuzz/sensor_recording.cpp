// Sensor recording text: any bytes read without failing, every row read is one the
// recorder could have written, and the rows written out again read back to the
// same text with no line refused.
#include "link/sensorrecording.h"

#include <cstdlib>

namespace {

QByteArray written(const std::vector<corvane::RecordedRow>& rows)
{
    QByteArray text(corvane::kSensorRecordingHeader);
    text.append('\n');
    for (const corvane::RecordedRow& row : rows)
        text.append(corvane::formatRecordedRow(row).toUtf8()).append('\n');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SensorRecordingContents contents = parseSensorRecording(input);
    for (const RecordedRow& row : contents.rows) {
        const int channel = static_cast<int>(row.channel);
        if (channel < 0 || channel >= kRecordedChannels)
            std::abort();
    }
    const QByteArray once = written(contents.rows);
    const SensorRecordingContents again = parseSensorRecording(once);
    if (!again.problems.isEmpty() || again.rows.size() != contents.rows.size() || written(again.rows) != once)
        std::abort(); // a recording the program wrote would not read back
    return 0;
}
