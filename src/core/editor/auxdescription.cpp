/*
 * Turns decoded biofeedback blocks and supplemental values into one-line text and JSON for
 * listings. Each form decodes the block with decodeBiofeedbackBlock, then walks the functions,
 * sensitivity channels and stand-alone flags in index order. The shared value-text helpers keep
 * the numbers as the editor shows them. describeSpecialRecord and specialRecordJson pick the form
 * from the record's kind and read a biofeedback pair from its first record.
 */
#include "editor/auxdescription.h"

#include <QJsonArray>
#include <QStringList>

namespace corvane {

namespace {

// Entry b names standAlone[b], and entry k of the supplemental keys names value[k] and
// included[k], so the table order is the index order.
const char* const kFlagNames[kStandAloneBits] = {"binaural", "recalibrate", "sync", "sound-mod", "dual-lfos",
                                                 "dual-bbs"};
const char* const kFlagCaptions[kStandAloneBits] = {"Binaraul Beats", "Recalibrate", "Sync", "Sound Modulation",
                                                    "Dual LFOs", "Dual BBs"};
const char* const kSupplementalKeys[kSupplementalFunctions] = {"lfo1", "lfo2", "pitch", "volume", "brightness",
                                                               "ratio"};

// Sensitivity channels in the order of the sensor codes 1..6.
QString channelName(int channel) { return sensorDisplayName(channel + 1); }

} // namespace

QString biofeedbackFunctionName(int function)
{
    static const char* const names[kBiofeedbackFunctions] = {
        "LFO #1", "LF #1 Brite", "LFO #2", "LF #2 Brite", "Pitch", "Volume", "Master Brigtness", "X-Fade Snd Table"};
    // function must lie in 0..kBiofeedbackFunctions-1, because it indexes the table directly.
    return QString::fromLatin1(names[function]);
}

QString describeBiofeedback(const BiofeedbackBytes& block)
{
    const BiofeedbackSettings s = decodeBiofeedbackBlock(block);
    QStringList functions;
    for (int f = 0; f < kBiofeedbackFunctions; ++f) {
        QString item = biofeedbackFunctionName(f) + QStringLiteral(": ") + sensorDisplayName(s.sensor[f]);
        // The X-Fade values are not kept in the block.
        if (f != BfXFade)
            item += QStringLiteral(" %1-%2").arg(biofeedbackValueText(f, s.values[f].start),
                                                 biofeedbackValueText(f, s.values[f].finish));
        if (f == BfLfo1 || f == BfLfo2)
            item += QStringLiteral(" Hz");
        functions << item;
    }
    QStringList sensitivities;
    for (int c = 0; c < kSensitivityChannels; ++c)
        sensitivities << channelName(c) + u' ' + sensitivityText(c, s.sensitivityStep[c]);
    QStringList flags;
    for (int b = 0; b < kStandAloneBits; ++b)
        if (s.standAlone[b])
            flags << QString::fromLatin1(kFlagCaptions[b]);
    // soundTable is stored 0-based and shown 1-based, e.g. 0 as Table1.
    flags << QStringLiteral("Table%1").arg(s.soundTable + 1);
    return functions.join(QStringLiteral("; ")) + QStringLiteral(" | sensitivity ")
           + sensitivities.join(QStringLiteral(", ")) + QStringLiteral(" | stand-alone ")
           + flags.join(QStringLiteral(", "));
}

QJsonObject biofeedbackJson(const BiofeedbackBytes& block)
{
    const BiofeedbackSettings s = decodeBiofeedbackBlock(block);
    QJsonArray functions;
    for (int f = 0; f < kBiofeedbackFunctions; ++f) {
        QJsonObject item{{QStringLiteral("function"), biofeedbackFunctionName(f)},
                         {QStringLiteral("sensor"), sensorDisplayName(s.sensor[f])}};
        if (f != BfXFade) {
            // The numbers are parsed back from the shown text, so start and finish carry display
            // units and rounding, not raw field values.
            item.insert(QStringLiteral("start"), biofeedbackValueText(f, s.values[f].start).toDouble());
            item.insert(QStringLiteral("finish"), biofeedbackValueText(f, s.values[f].finish).toDouble());
        }
        functions.append(item);
    }
    QJsonObject sensitivities;
    for (int c = 0; c < kSensitivityChannels; ++c)
        sensitivities.insert(channelName(c), QJsonObject{{QStringLiteral("step"), s.sensitivityStep[c]},
                                                         {QStringLiteral("shown"), sensitivityValue(c, s.sensitivityStep[c])}});
    QJsonObject flags;
    for (int b = 0; b < kStandAloneBits; ++b)
        flags.insert(QString::fromLatin1(kFlagNames[b]), s.standAlone[b]);
    return {{QStringLiteral("functions"), functions},
            {QStringLiteral("sensitivities"), sensitivities},
            {QStringLiteral("stand_alone"), flags},
            {QStringLiteral("table"), s.soundTable + 1}};
}

QString describeSupplemental(const SupplementalValues& values)
{
    QStringList items;
    for (int k = 0; k < kSupplementalFunctions; ++k) {
        const QString unit = k == SpLfo1 || k == SpLfo2 ? QStringLiteral(" Hz") : QString();
        items << QStringLiteral("%1 %2%3 (%4)")
                     .arg(supplementalCaption(k), supplementalValueText(k, values.value[k]), unit,
                          values.included[k] ? QStringLiteral("included") : QStringLiteral("left out"));
    }
    return items.join(QStringLiteral("; "));
}

QJsonObject supplementalJson(const SupplementalValues& values)
{
    QJsonObject out;
    for (int k = 0; k < kSupplementalFunctions; ++k) {
        const QString text = supplementalValueText(k, values.value[k]);
        out.insert(QString::fromLatin1(kSupplementalKeys[k]),
                   QJsonObject{{QStringLiteral("value"), k == SpRatio ? QJsonValue(text) : QJsonValue(text.toDouble())},
                               {QStringLiteral("included"), values.included[k]}});
    }
    return out;
}

QString describeSpecialRecord(const std::vector<SegmentRecord>& records, int n)
{
    // n is 1-based; when it is out of range, the result is empty, as for a regular segment.
    if (n < 1 || n > static_cast<int>(records.size()))
        return {};
    switch (records[n - 1].kind()) {
    case SegmentKind::Regular: return {};
    case SegmentKind::Supplemental: return describeSupplemental(supplementalValuesOfRecord(records[n - 1]));
    // A second pair record only points back to its first record, numbered n - 1.
    case SegmentKind::Biofeedback2: return QStringLiteral("second record of the biofeedback pair at %1").arg(n - 1);
    case SegmentKind::Biofeedback1: break;
    }
    // When loadBiofeedbackPair gives nothing, the text form says the second record is missing,
    // while specialRecordJson returns an empty object.
    const auto block = loadBiofeedbackPair(records, n);
    return block ? describeBiofeedback(*block) : QStringLiteral("biofeedback record without its second record");
}

QJsonObject specialRecordJson(const std::vector<SegmentRecord>& records, int n)
{
    if (n < 1 || n > static_cast<int>(records.size()))
        return {};
    switch (records[n - 1].kind()) {
    case SegmentKind::Regular: return {};
    case SegmentKind::Supplemental:
        return {{QStringLiteral("supplemental"), supplementalJson(supplementalValuesOfRecord(records[n - 1]))}};
    case SegmentKind::Biofeedback2: return {{QStringLiteral("biofeedback_pair_of"), n - 1}};
    case SegmentKind::Biofeedback1: break;
    }
    const auto block = loadBiofeedbackPair(records, n);
    return block ? QJsonObject{{QStringLiteral("biofeedback"), biofeedbackJson(*block)}} : QJsonObject{};
}

} // namespace corvane
