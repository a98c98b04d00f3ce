#include "print/printrows.h"

#include "editor/valuekind.h"

#include <array>

namespace corvane {

namespace {

PrintRow blanks(int count)
{
    PrintRow cells;
    for (int i = 0; i < count; ++i)
        cells << QString();
    return cells;
}

QString flag(bool set) { return set ? QStringLiteral("y") : QStringLiteral("_"); }

QString number(float value) { return shortestText(value); }
QString number(int value) { return QString::number(value); }

// Sensor codes of the eight biofeedback functions: low nibbles of block bytes
// 13..16 for functions 0..3, high nibbles for 4..7. Bytes 12..23 of the block
// are the device bytes of the "BF Seg2" record.
int sensorCode(const SegmentRecord& second, int function)
{
    const std::uint8_t byte = second.deviceBytes()[1 + function % 4];
    return function < 4 ? (byte & 0x0F) : (byte >> 4);
}

enum SensorCode { None = 0, Edr1, Edr2, Temp1, Temp2, Hb1, Hb2 };

// The shown sensitivity of a sensor, kept readable in the "BF Seg2" record.
QString sensitivityText(const SegmentRecord& second, int code)
{
    switch (code) {
    case Edr1: return number(second.Ch2FreqStart);
    case Edr2: return number(second.Ch2FreqFinish);
    case Temp1: return number(second.Ch1FreqStart);
    case Temp2: return number(second.Ch1FreqFinish);
    case Hb1: return number(second.PitchStart);
    case Hb2: return number(second.PitchFinish);
    default: return {};
    }
}

struct FunctionValues {
    QString start;
    QString finish;
};

// Start and finish of functions 0..5 (LFO #1, LF #1 Brite, LFO #2, LF #2 Brite,
// Pitch, Volume) from the readable fields of the pair.
FunctionValues functionValues(const SegmentRecord& first, const SegmentRecord& second, int function)
{
    switch (function) {
    case 0: return {number(first.Ch1FreqStart), number(first.Ch1FreqFinish)};
    case 1: return {number(first.Ch1BriteStart), number(first.Ch1BriteFinish)};
    case 2: return {number(first.Ch2FreqStart), number(first.Ch2FreqFinish)};
    case 3: return {number(first.Ch2BriteStart), number(first.Ch2BriteFinish)};
    case 4: return {number(first.PitchStart), number(first.PitchFinish)};
    default: return {number(second.Ch1BriteStart), number(second.Ch1BriteFinish)};
    }
}

// Sensor, start, finish and sensitivity of one function; a function without
// a sensor leaves the three values empty.
void appendFunction(PrintRow& row, const SegmentRecord& first, const SegmentRecord& second, int function)
{
    const int code = sensorCode(second, function);
    const QString name = sensorName(code);
    row << name;
    if (name == QLatin1String("none")) {
        row << QString() << QString() << QString();
        return;
    }
    const FunctionValues values = functionValues(first, second, function);
    row << values.start << values.finish << sensitivityText(second, code);
}

// Supplemental block: bit 15 of the words at bytes 0, 2, 4 marks LFO #1, LFO #2
// and pitch as included; bits 0..2 of byte 9 volume, brightness and the ratio.
constexpr int kIncludedBit = 0x80;

} // namespace

PrintRow rowFromText(const QString& text) { return text.split(u','); }

QString rowText(const PrintRow& row) { return row.join(u','); }

PrintRow headerRow(const QString& sessionName, const QString& totalTime)
{
    // The name and the total are single cells even when they hold a comma.
    PrintRow row{QString(), QStringLiteral("Name:"), QString(), sessionName};
    row << blanks(14) << QStringLiteral("Session Time") << blanks(4) << totalTime << blanks(5);
    return row;
}

QList<PrintRow> regularHeadingRows()
{
    return {rowFromText(QStringLiteral(", ,,Channel #1,,,,Channel #2,,,,LF options,,,,,,,Pitch,,Sound options,,,,,,,,Bio,")),
            rowFromText(QStringLiteral(",Segment,,Frequency,,Brite,,Frequency,,Brite,,Act,Sft,2nd,Syn,Spc,Spc,Sft, ,,Snd,Act,"
                                       "Sft,Bin,2nd,Snd,Spc,Sft,FdB,")),
            rowFromText(QStringLiteral(",No.,Time,Start,Fin,St,Fn,Start,Fin,St,Fn,ive,On,LFO, ,LF1,LF2,Off,Strt,Fin,Tbl,ive,On,"
                                       "Bs,BB,Mod,Snd,Off,Ctl,,"))};
}

PrintRow regularDataRow(const SegmentRecord& r)
{
    const std::uint8_t soft = r.SoftFlags;
    const std::uint8_t active = r.ActiveFlags;
    const std::uint8_t mode = r.ModeFlags;
    PrintRow row;
    row << QString() << number(r.SegNum) << r.segTimeText().trimmed();
    row << number(r.Ch1FreqStart) << number(r.Ch1FreqFinish) << number(r.Ch1BriteStart) << number(r.Ch1BriteFinish);
    row << number(r.Ch2FreqStart) << number(r.Ch2FreqFinish) << number(r.Ch2BriteStart) << number(r.Ch2BriteFinish);
    // Light options: Active, Soft On, 2nd LFO, Sync, Spc LF1, Spc LF2, Soft Off.
    row << flag(active & kActiveLights) << flag(soft & kSoftLightOn) << flag(mode & kModeDualLFOs)
        << flag(active & kActiveSync) << flag(active & kActiveSpclLF1) << flag(active & kActiveSpclLF2)
        << flag(soft & kSoftLightOff);
    row << number(r.PitchStart) << number(r.PitchFinish);
    row << QString::number((soft & kSoftSoundTableMask) + 1) + QStringLiteral("  ");
    // Sound options: Active, Soft On, Bin. Beat, Dual B B, Sound Mod., Spc Snd,
    // Soft Off, and biofeedback control (the inverse of "No BioFd Ctrl").
    row << flag(active & kActiveSound) << flag(soft & kSoftSoundOn) << flag(soft & kSoftBinauralBeat)
        << flag(mode & kModeDualBB) << flag(active & kActiveSoundMod) << flag(active & kActiveSpclSnd)
        << flag(soft & kSoftSoundOff) << flag(!(active & kActiveNoBioFdCtrl));
    row << QString();
    return row;
}

QList<PrintRow> biofeedbackRows(const SegmentRecord& first, const SegmentRecord& second)
{
    PrintRow lights = rowFromText(QStringLiteral(", "));
    for (int function = 0; function < 4; ++function)
        appendFunction(lights, first, second, function);
    lights << QString();

    PrintRow sound = rowFromText(QStringLiteral(", "));
    for (int function = 4; function < 6; ++function)
        appendFunction(sound, first, second, function);
    sound << number(first.SegNum) + u'-' + number(second.SegNum);
    sound << blanks(8);

    return {rowFromText(QStringLiteral(", ,Channel #1 Frequency,,,,Channel #1 Brite,,,,Channel #2 Frequency,,,,"
                                       "Channel #2 Brite,,,,,")),
            rowFromText(QStringLiteral(", ,Sensor,Start,Finish,Senstv,Sensor,Start,Finish,Senstv,Sensor,Start,Finish,"
                                       "Senstv,Sensor,Start,Finish,Senstv,")),
            lights,
            rowFromText(QStringLiteral(", ,Pitch,,,,Volume,,,,BiofeedBack Segment,,,,,,,,,")),
            rowFromText(QStringLiteral(", ,Sensor,Start,Finish,Senstv,Sensor,Start,Finish,Senstv, ,,,,,,,,")),
            sound};
}

PrintRow unpairedBiofeedbackRow(const SegmentRecord& record)
{
    return {QString(), number(record.SegNum), record.segTimeText().trimmed(), QString()};
}

QList<PrintRow> supplementalRows(const SegmentRecord& r)
{
    const auto block = r.deviceBytes();
    PrintRow data = rowFromText(QStringLiteral(", ,Data"));
    data << number(r.Ch1FreqStart) << flag(block[0] & kIncludedBit);
    data << number(r.Ch2FreqStart) << flag(block[2] & kIncludedBit);
    data << number(r.Ch1FreqFinish) << flag(block[4] & kIncludedBit);
    data << number(block[6]) << flag(block[9] & 1);
    data << number(block[7]) << flag(block[9] & 2);
    data << beatRatioText(block[8]) << flag(block[9] & 4);
    data << number(r.SegNum) << QString();
    return {rowFromText(QStringLiteral(", ,,LFO #1,,LFO #2,,Pitch,,Volume,,Brite,,BB2/BB1,,Supplemental,,,,,,,")),
            rowFromText(QStringLiteral(", ,,Freq.,Actv.,Freq.,Actv.,Freq.,Actv.,Val,Actv.,Val,Actv.,Rat,Actv.,Commands,,,,,,,")),
            data};
}

QString sensorName(int code)
{
    static const std::array<const char*, 7> names{"none", "EDR 1", "EDR 2", "Temp 1", "Temp 2", "HB 1", "HB 2"};
    if (code < 0 || code >= static_cast<int>(names.size()))
        return QStringLiteral("none");
    return QString::fromLatin1(names[code]);
}

QString beatRatioText(int code)
{
    static const std::array<const char*, 6> ratios{"2.0", "1.5", "1.33", "0.75", "0.67", "0.50"};
    if (code < 0 || code >= static_cast<int>(ratios.size()))
        return QString::number(code);
    return QString::fromLatin1(ratios[code]);
}

} // namespace corvane
