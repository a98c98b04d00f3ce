/*
 * Parses command-line settings for biofeedback blocks and supplemental values into their decoded
 * structures. applyBiofeedbackSetting takes one NAME=VALUE assignment, looks the name up in the
 * value, sensor, sensitivity and flag tables in turn and then the lone table name, checks the
 * value against that field's range, and writes one field. Supplemental options arrive as a
 * name-to-text map plus an optional include list. Each function returns an empty string on success
 * or an error text, and stops at the first error, so fields already applied stay changed.
 */
#include "editor/auxoptions.h"

#include <cmath>
#include <optional>

namespace corvane {

namespace {

struct ValueName {
    const char* name;
    int function;
    bool finish;
};

// Names are matched exactly and case-sensitively; biofeedbackSettingNames lists these tables in
// this order, then table.
constexpr ValueName kValueNames[] = {
    {"lfo1-start", BfLfo1, false},     {"lfo1-finish", BfLfo1, true},     {"lfo2-start", BfLfo2, false},
    {"lfo2-finish", BfLfo2, true},     {"brite1-start", BfBrite1, false}, {"brite1-finish", BfBrite1, true},
    {"brite2-start", BfBrite2, false}, {"brite2-finish", BfBrite2, true}, {"pitch-start", BfPitch, false},
    {"pitch-finish", BfPitch, true},   {"volume-start", BfVolume, false}, {"volume-finish", BfVolume, true},
    {"master-start", BfMaster, false}, {"master-finish", BfMaster, true},
};

struct IndexName {
    const char* name;
    int index;
};

constexpr IndexName kSensorNames[] = {
    {"sensor-lfo1", BfLfo1},   {"sensor-brite1", BfBrite1}, {"sensor-lfo2", BfLfo2},     {"sensor-brite2", BfBrite2},
    {"sensor-pitch", BfPitch}, {"sensor-volume", BfVolume}, {"sensor-master", BfMaster}, {"sensor-xfade", BfXFade},
};

constexpr IndexName kSensitivityNames[] = {
    {"sens-edr1", SensEdr1},   {"sens-edr2", SensEdr2}, {"sens-temp1", SensTemp1},
    {"sens-temp2", SensTemp2}, {"sens-hb1", SensHb1},   {"sens-hb2", SensHb2},
};

constexpr IndexName kFlagNames[] = {
    {"binaural", StandBinaural}, {"recalibrate", StandRecalibrate}, {"sync", StandSync},
    {"sound-mod", StandSoundMod}, {"dual-lfos", StandDualLfos},     {"dual-bbs", StandDualBbs},
};

std::optional<int> wholeNumber(const QString& text, int min, int max)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // toInt refuses fractions and trailing text, so "1.0" or "2x" fail, as do values outside
    // min..max.
    return ok && n >= min && n <= max ? std::optional<int>(n) : std::nullopt;
}

// A sensor as a script writes it: "none", "EDR1" or "EDR 1", ...
std::optional<int> sensorCode(const QString& text)
{
    // Spaces and case are ignored on both sides, so "edr 1" and "EDR1" find the same code, the
    // first that matches.
    const QString wanted = text.trimmed().remove(QLatin1Char(' ')).toLower();
    for (int code = 0; code < kSensorCodes; ++code)
        if (sensorDisplayName(code).remove(QLatin1Char(' ')).toLower() == wanted)
            return code;
    return std::nullopt;
}

QString rangeText(int function)
{
    const FieldRange r = biofeedbackRange(function);
    return QStringLiteral("%1 to %2").arg(biofeedbackValueText(function, r.min), biofeedbackValueText(function, r.max));
}

// A field value in the units of its function (LFOs in tenths of a hertz).
std::optional<int> fieldValue(int function, const QString& text)
{
    bool ok = false;
    const double shown = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const bool lfo = function == BfLfo1 || function == BfLfo2;
    // LFO text is in hertz and is stored in tenths: "2.5" becomes 25, while "2.55" gives 25.5,
    // which is not whole and is refused.
    const double units = lfo ? shown * 10.0 : shown;
    const int value = static_cast<int>(std::lround(units));
    const FieldRange r = biofeedbackRange(function);
    // The 1e-6 tolerance absorbs rounding error from the scaling.
    if (std::abs(units - value) > 1e-6 || value < r.min || value > r.max)
        return std::nullopt;
    // Pitch is taken only in multiples of 10, so 445 fails even inside the range.
    if (function == BfPitch && value % 10 != 0)
        return std::nullopt;
    return value;
}

} // namespace

QStringList biofeedbackSettingNames()
{
    QStringList names;
    for (const auto& v : kValueNames)
        names << QString::fromLatin1(v.name);
    for (const auto& s : kSensorNames)
        names << QString::fromLatin1(s.name);
    for (const auto& s : kSensitivityNames)
        names << QString::fromLatin1(s.name);
    for (const auto& f : kFlagNames)
        names << QString::fromLatin1(f.name);
    names << QStringLiteral("table");
    return names;
}

QString applyBiofeedbackSetting(BiofeedbackSettings& settings, const QString& assignment)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    // eq <= 0 rejects both a missing "=" and an empty name such as "=5".
    if (eq <= 0)
        return QStringLiteral("expected NAME=VALUE, not \"%1\"").arg(assignment);
    const QString name = assignment.left(eq).trimmed();
    // Only the name is trimmed here; each value parser trims the value itself.
    const QString value = assignment.mid(eq + 1);

    for (const auto& v : kValueNames) {
        if (name != QLatin1String(v.name))
            continue;
        const auto parsed = fieldValue(v.function, value);
        if (!parsed) {
            const QString extra = v.function == BfPitch ? QStringLiteral(" in steps of 10") : QString();
            return QStringLiteral("%1 must be %2%3, not \"%4\"").arg(name, rangeText(v.function), extra, value);
        }
        (v.finish ? settings.values[v.function].finish : settings.values[v.function].start) = *parsed;
        return {};
    }
    for (const auto& s : kSensorNames) {
        if (name != QLatin1String(s.name))
            continue;
        const auto code = sensorCode(value);
        if (!code)
            return QStringLiteral("%1 must be one of none, EDR1, EDR2, Temp1, Temp2, HB1, HB2, not \"%2\"")
                .arg(name, value);
        settings.sensor[s.index] = *code;
        return {};
    }
    for (const auto& s : kSensitivityNames) {
        if (name != QLatin1String(s.name))
            continue;
        const auto step = wholeNumber(value, 0, kSensitivitySteps - 1);
        if (!step)
            return QStringLiteral("%1 must be a step 0 to 15, not \"%2\"").arg(name, value);
        settings.sensitivityStep[s.index] = *step;
        return {};
    }
    for (const auto& f : kFlagNames) {
        if (name != QLatin1String(f.name))
            continue;
        const auto on = wholeNumber(value, 0, 1);
        if (!on)
            return QStringLiteral("%1 must be 0 or 1, not \"%2\"").arg(name, value);
        settings.standAlone[f.index] = *on == 1;
        return {};
    }
    if (name == QLatin1String("table")) {
        const auto table = wholeNumber(value, 1, 4);
        if (!table)
            return QStringLiteral("table must be 1 to 4, not \"%1\"").arg(value);
        // Scripts count tables 1 to 4; the stored soundTable is 0-based.
        settings.soundTable = *table - 1;
        return {};
    }
    return QStringLiteral("unknown setting: %1").arg(name);
}

QStringList supplementalOptionNames()
{
    return {QStringLiteral("lfo1"),       QStringLiteral("lfo2"),      QStringLiteral("pitch"),
            QStringLiteral("volume"),     QStringLiteral("brightness"), QStringLiteral("ratio")};
}

namespace {

// A value as the label shows it, inside the function's range.
std::optional<int> supplementalValue(int function, const QString& text)
{
    bool ok = false;
    const double shown = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The stored value comes from supplementalValueOf on the raw text; the checks below only
    // decide whether to accept it.
    const int value = supplementalValueOf(function, text);
    if (function == SpRatio)
        return std::abs(supplementalValueText(SpRatio, value).toDouble() - shown) < 0.005 ? std::optional<int>(value)
                                                                                          : std::nullopt;
    // The scale turns shown units into whole stored units: hundredths of a hertz for the LFOs,
    // tenths for pitch, ones otherwise. For example, lfo1 2.25 gives 225, which is accepted if it
    // lies within the range.
    const double scale = function == SpLfo1 || function == SpLfo2 ? 100.0 : function == SpPitch ? 10.0 : 1.0;
    const double units = shown * scale;
    const SupplementalRange r = supplementalRange(function);
    if (std::abs(units - std::round(units)) > 1e-6 || units < r.min - 1e-9 || units > r.max + 1e-9)
        return std::nullopt;
    return value;
}

QString supplementalRangeText(int function)
{
    if (function == SpRatio)
        return QStringLiteral("one of 0.50, 0.67, 0.75, 1.33, 1.5, 2.0");
    const SupplementalRange r = supplementalRange(function);
    return QStringLiteral("%1 to %2").arg(supplementalValueText(function, r.min), supplementalValueText(function, r.max));
}

} // namespace

QString applySupplementalOptions(SupplementalValues& values, const std::map<QString, QString>& given,
                                 const QString* includeList)
{
    const QStringList names = supplementalOptionNames();
    for (const auto& [name, text] : given) {
        // The map is walked in key order, so with several bad names the first by that order is the
        // one reported.
        const int k = static_cast<int>(names.indexOf(name));
        if (k < 0)
            return QStringLiteral("unknown function: %1").arg(name);
        const auto value = supplementalValue(k, text);
        if (!value)
            return QStringLiteral("--%1 must be %2, not \"%3\"").arg(name, supplementalRangeText(k), text);
        values.value[k] = *value;
    }
    // Without an include list, exactly the functions given a value are included, and every other
    // function is marked left out.
    if (!includeList) {
        for (int k = 0; k < kSupplementalFunctions; ++k)
            values.included[k] = given.count(names[k]) > 0;
        return {};
    }
    // With a list, only the listed names are included, whatever values were given. Empty entries
    // between commas are skipped, and a bad name returns after earlier names were already set.
    values.included.fill(false);
    for (const QString& raw : includeList->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int k = static_cast<int>(names.indexOf(raw.trimmed()));
        if (k < 0)
            return QStringLiteral("--include names lfo1, lfo2, pitch, volume, brightness or ratio, not \"%1\"")
                .arg(raw.trimmed());
        values.included[k] = true;
    }
    return {};
}

} // namespace corvane
