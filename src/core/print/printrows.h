#pragma once
// The rows of the printed session table. A row is a list of cells: cell k
// (k = 1 .. 29) goes into column k, cell 1 being the left margin. The rows are
// written as texts with commas between the cells (",No.,Time,Start,..."), and
// rowFromText / rowText turn one form into the other; a blank cell lets the
// text before it run on over its column.

#include "session/segmentrecord.h"

#include <QString>
#include <QStringList>

namespace corvane {

using PrintRow = QStringList;

// Splits a row text at its commas (an empty text after a trailing comma is kept).
PrintRow rowFromText(const QString& text);
QString rowText(const PrintRow& row);

// ",Name:,,<name>,,,...,Session Time,,,,,<total>,,,,,"
PrintRow headerRow(const QString& sessionName, const QString& totalTime);

// The three heading rows above regular segments.
QList<PrintRow> regularHeadingRows();
// Number, time, frequencies and brightness of both channels, the seven light
// option flags, pitch start and finish, the sound table (1 to 4) and the eight
// sound option flags; a flag prints "y" when set and "_" when clear, except
// that the biofeedback column shows "y" when "No BioFd Ctrl" is clear.
PrintRow regularDataRow(const SegmentRecord& record);

// Heading and data rows of a biofeedback pair ("BF Seg1" then "BF Seg2"): two
// headings and the sensor, start, finish and sensitivity of the four light
// functions, then two headings and those of pitch and volume with the pair's
// segment numbers under "BiofeedBack Segment".
QList<PrintRow> biofeedbackRows(const SegmentRecord& first, const SegmentRecord& second);
// A biofeedback record without its partner: its number and its tag.
PrintRow unpairedBiofeedbackRow(const SegmentRecord& record);

// Heading and data rows of a supplemental command segment: each value with its
// active flag, the beat ratio as text, and the segment number under
// "Supplemental Commands".
QList<PrintRow> supplementalRows(const SegmentRecord& record);

// "none", "EDR 1", "EDR 2", "Temp 1", "Temp 2", "HB 1", "HB 2"; other codes read as "none".
QString sensorName(int code);
// "2.0", "1.5", "1.33", "0.75", "0.67", "0.50" for codes 0..5; another code as its number.
QString beatRatioText(int code);

} // namespace corvane
