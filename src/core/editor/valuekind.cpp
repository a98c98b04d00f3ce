/*
 * Maps the twelve parameter numbers to their names, value kinds and start/finish partners. For
 * each kind it provides the slider setup, step sizes, value texts and the rules of the typed entry
 * box. Slider values are whole units: tenths of a hertz for frequency, tenths of a second for
 * time, plain units for brightness and pitch. The entry-box functions typeIntoEntry,
 * entryCommitValue and entryOutOfRange work in typed units instead (seconds for time). They share
 * typedValue and typedTimeSeconds for parsing and entryLimits for bounds.
 */
#include "editor/valuekind.h"

#include "session/segmentencoding.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace corvane {

QString paramName(int param)
{
    static const char* const quantities[5] = {"LFO #1", "LF #1 Brite", "LFO #2", "LF #2 Brite", "Pitch"};
    // (param - 1) % 5 picks the quantity and the half picks start or finish; for example, 8 gives
    // "LFO #2 finish". Any number other than 1 to 11 gives "No.".
    if (param >= 1 && param <= 10)
        return QString::fromLatin1(quantities[(param - 1) % 5])
               + (param <= 5 ? QStringLiteral(" start") : QStringLiteral(" finish"));
    return param == kTimeParam ? QStringLiteral("Time") : QStringLiteral("No.");
}

ValueKind kindOfParam(int param)
{
    switch (param) {
    case 1: case 3: case 6: case 8: return ValueKind::Frequency;
    case 2: case 4: case 7: case 9: return ValueKind::Brightness;
    case 5: case 10: return ValueKind::Pitch;
    case kTimeParam: return ValueKind::Time;
    // Parameter 0 and any number outside 1 to 11 fall here.
    default: return ValueKind::SegmentNumber;
    }
}

int partnerParam(int param)
{
    // For example, 3 pairs with 8, and 8 pairs back with 3.
    if (param >= 1 && param <= 5)
        return param + 5;
    if (param >= 6 && param <= 10)
        return param - 5;
    return -1;
}

SliderConfig sliderConfig(ValueKind kind)
{
    switch (kind) {
    // Frequency 5..500 is 0.5..50 Hz in tenths. Time 5..12000 is 0.5 seconds to 20 minutes in
    // tenths. A segment number gets an all-zero configuration.
    case ValueKind::Frequency: return {5, 500, 50, 10, 50};
    case ValueKind::Brightness: return {0, 15, 1, 1, 3};
    case ValueKind::Pitch: return {40, 600, 100, 10, 30};
    case ValueKind::Time: return {5, 12000, 0, 5, 600};
    case ValueKind::SegmentNumber: break;
    }
    return {};
}

int stepSize(ValueKind kind, bool shift, bool ctrl)
{
    // columns: no modifier, Shift, Ctrl, Shift+Ctrl
    static constexpr int frequency[4] = {10, 100, 1, 100};
    static constexpr int brightness[4] = {1, 3, 5, 5};
    static constexpr int pitch[4] = {10, 50, 10, 100};
    static constexpr int time[4] = {100, 10, 5, 600};
    // Shift adds 1 and Ctrl adds 2 to the column. For example, Shift+Ctrl on pitch picks column 3,
    // a step of 100. Frequency steps are in tenths, so 10 is 1 Hz.
    const int column = (shift ? 1 : 0) + (ctrl ? 2 : 0);
    switch (kind) {
    case ValueKind::Frequency: return frequency[column];
    case ValueKind::Brightness: return brightness[column];
    case ValueKind::Pitch: return pitch[column];
    case ValueKind::Time: return time[column];
    case ValueKind::SegmentNumber: break;
    }
    return 1;
}

int stepSizeForButton(ValueKind kind, PressButton button)
{
    // A press is either the left or the right button, never both, so the Shift+Ctrl column is
    // never reached this way.
    return stepSize(kind, button == PressButton::Left, button == PressButton::Right);
}

int snapToStep(int value, int step)
{
    step = std::max(step, 1);
    const int remainder = value % step;
    // For example, with a step of 10, 27 has remainder 7, and 14 >= 10, so it becomes 30; 24
    // becomes 20.
    return value - remainder + (remainder * 2 >= step ? step : 0);
}

QString shortestText(float value)
{
    // The fewest decimals that read back as the same single-precision value.
    for (int decimals = 0; decimals < 9; ++decimals) {
        // For example, 7.83f gives "8" at 0 decimals and "7.8" at 1, and neither reads back equal.
        // "7.83" at 2 does, so it is returned.
        const QString text = QString::number(static_cast<double>(value), 'f', decimals);
        if (static_cast<float>(text.toDouble()) == value)
            return text;
    }
    return QString::number(static_cast<double>(value), 'f', 9);
}

QString shortestText(double value)
{
    // With 'f', FloatingPointShortest gives the shortest text that reads back as the same double,
    // with no exponent.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

int roundHalfEven(double value)
{
    // lrint follows the current rounding mode; in the default mode, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::lrint(value));
}

QString timeTextFromTenths(int tenths)
{
    tenths = std::max(tenths, 0);
    // tenths % 600 is the tenths within the minute, padded to three digits. The first two are the
    // seconds and the last is the tenth. For example, 917 gives minute 1 and rest "317", shown as
    // "1:31.5". 903 shows as "1:30.0". Negative input shows as "0:00.0".
    const QString rest = QString::number(tenths % 600).rightJustified(3, u'0');
    const QChar tenthDigit = rest.back() >= u'5' ? u'5' : u'0';
    return QString::number(tenths / 600) + u':' + rest.left(2) + u'.' + tenthDigit;
}

int tenthsFromTimeText(const QString& text)
{
    // The parsed duration is rounded half to even into whole tenths.
    return roundHalfEven(durationTenths(text));
}

QString sliderValueText(ValueKind kind, int value)
{
    switch (kind) {
    // For example, 125 tenths shows as "12.5".
    case ValueKind::Frequency: return shortestText(value / 10.0);
    case ValueKind::Time: return timeTextFromTenths(value);
    default: return QString::number(value);
    }
}

QString valueWithUnit(ValueKind kind, int value)
{
    const QString text = sliderValueText(kind, value).trimmed();
    switch (kind) {
    case ValueKind::Frequency:
    case ValueKind::Pitch: return text + QStringLiteral(" Hz");
    default: return text;
    }
}

QString rangeWithUnit(ValueKind kind)
{
    const SliderConfig config = sliderConfig(kind);
    const QString low = sliderValueText(kind, config.minimum).trimmed();
    // For example, frequency gives "0.5 to 50 Hz" and time gives "0:00.5 to 20:00.0".
    return QStringLiteral("%1 to %2").arg(low, valueWithUnit(kind, config.maximum));
}

int sliderValueFromField(ValueKind kind, const QString& text)
{
    const SliderConfig config = sliderConfig(kind);
    int value = 0;
    switch (kind) {
    // For example, "12.34" gives 123.4 tenths and rounds to 123. The clamp below then lifts "0" to
    // 5.
    case ValueKind::Frequency: value = roundHalfEven(leadingNumber(text) * 10.0); break;
    case ValueKind::Time: value = tenthsFromTimeText(text); break;
    default: value = roundHalfEven(leadingNumber(text)); break;
    }
    return std::clamp(value, config.minimum, config.maximum);
}

QString clampFieldForEditing(ValueKind kind, const QString& text)
{
    const double value = leadingNumber(text);
    switch (kind) {
    // A text within its limits is returned unchanged, not reformatted. Pitch has no lower clamp
    // here.
    case ValueKind::Frequency:
        if (value > 50)
            return QStringLiteral("50");
        if (value < 0.5)
            return QStringLiteral("0.5");
        break;
    case ValueKind::Brightness:
        if (value > 15)
            return QStringLiteral("15");
        if (value < 0)
            return QStringLiteral("0");
        break;
    case ValueKind::Pitch:
        if (value > 600)
            return QStringLiteral("600");
        break;
    case ValueKind::Time:
        if (durationTenths(text) > 12000)
            return QStringLiteral("20:00");
        break;
    case ValueKind::SegmentNumber: break;
    }
    return text;
}

CaptionResult applyCaptionRules(ValueKind kind, const QString& text)
{
    const double value = leadingNumber(text);
    switch (kind) {
    // The clamped number is rewritten as shortest text, so "75" becomes "50" and "0.2" becomes
    // "0.5".
    case ValueKind::Frequency: return {shortestText(std::clamp(value, 0.5, 50.0))};
    case ValueKind::Brightness: return {shortestText(std::clamp(value, 0.0, 15.0))};
    case ValueKind::Pitch: return {shortestText(std::clamp(value, 40.0, 600.0))};
    case ValueKind::Time:
        // The caller sends nothing when timeReplaced is set.
        if (!text.contains(u':'))
            return {QStringLiteral("0:10.0"), true};
        return {text.trimmed()};
    case ValueKind::SegmentNumber: break;
    }
    return {text};
}

EntryLimits entryLimits(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Frequency: return {0.5, 50};
    case ValueKind::Brightness: return {0, 15};
    case ValueKind::Pitch: return {40, 600};
    // Time is in seconds here: 1200 seconds is 20:00.
    case ValueKind::Time: return {0.5, 1200};
    case ValueKind::SegmentNumber: break;
    }
    return {};
}

namespace {

// Seconds of a typed time: plain seconds ("90", "15.5") or minutes and seconds
// ("1:30", "1:30.5"; an empty seconds part while typing counts as 0). Nothing
// when the text is not a time, or its seconds part is 60 or more.
std::optional<double> typedTimeSeconds(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    bool ok = false;
    if (colon < 0) {
        const double seconds = text.toDouble(&ok);
        return ok ? std::optional<double>(seconds) : std::nullopt;
    }
    const QString minutesText = text.left(colon);
    const QString secondsText = text.mid(colon + 1);
    const int minutes = minutesText.toInt(&ok);
    if (!ok || minutes < 0)
        return std::nullopt;
    double seconds = 0;
    if (!secondsText.isEmpty()) {
        // At most two whole digits of seconds, then tenths.
        const qsizetype whole = secondsText.indexOf(u'.') < 0 ? secondsText.size() : secondsText.indexOf(u'.');
        // whole counts the digits before any "."; "1:123" gives 3 and is refused. For example,
        // "1:30.5" gives 90.5 seconds and "1:" gives 60.
        if (whole > 2 || secondsText == QStringLiteral("."))
            return std::nullopt;
        // A leading "." gets a "0" in front before it is read.
        seconds = secondsText.startsWith(u'.') ? (QStringLiteral("0") + secondsText).toDouble(&ok)
                                               : secondsText.toDouble(&ok);
        if (!ok || seconds >= 60)
            return std::nullopt;
    }
    return minutes * 60.0 + seconds;
}

// The number a typed text stands for, in the units of its kind.
std::optional<double> typedValue(ValueKind kind, const QString& text)
{
    if (kind == ValueKind::Time)
        return typedTimeSeconds(text);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

std::optional<QString> typeIntoEntry(ValueKind kind, const QString& text, QChar typed)
{
    if (kind == ValueKind::SegmentNumber)
        return std::nullopt;
    const bool isDigit = typed >= u'0' && typed <= u'9';
    if (typed == u'.') {
        // Brightness and pitch take whole numbers only, and a second "." is always refused.
        if (kind == ValueKind::Brightness || kind == ValueKind::Pitch || text.contains(u'.'))
            return std::nullopt;
    } else if (typed == u':') {
        // Minutes and seconds: one ":" after the minutes' digits, before any ".".
        if (kind != ValueKind::Time || text.isEmpty() || text.contains(u':') || text.contains(u'.'))
            return std::nullopt;
    } else if (!isDigit) {
        return std::nullopt;
    }
    // The minimum is not checked while typing; entryCommitValue raises the value to the minimum
    // when the box is committed.
    const QString next = text + typed;
    const double maximum = entryLimits(kind).maximum;
    if (kind == ValueKind::Time && next.contains(u':')) {
        const std::optional<double> seconds = typedTimeSeconds(next);
        if (!seconds)
            return std::nullopt;
        if (*seconds > maximum)
            return timeTextFromTenths(roundHalfEven(maximum * 10.0)).left(5); // "20:00"
        return next;
    }
    if (leadingNumber(next) > maximum)
        return shortestText(maximum);
    return next;
}

std::optional<int> entryCommitValue(ValueKind kind, const QString& text)
{
    const std::optional<double> typed = typedValue(kind, text);
    if (!typed || kind == ValueKind::SegmentNumber)
        return std::nullopt;
    const EntryLimits limits = entryLimits(kind);
    const double value = std::clamp(*typed, limits.minimum, limits.maximum);
    switch (kind) {
    case ValueKind::Brightness: return roundHalfEven(value);
    // For example, pitch "459" rounds to 459 and is cut down to 450. For time, "1:30" is 90
    // seconds and commits as 900 tenths; "0" is raised to 0.5 and commits as 5.
    case ValueKind::Pitch: return roundHalfEven(value) / 10 * 10;
    default: return roundHalfEven(value * 10.0);
    }
}

bool entryOutOfRange(ValueKind kind, const QString& text)
{
    const std::optional<double> typed = typedValue(kind, text);
    // Text that cannot be read reports no range problem.
    if (!typed || kind == ValueKind::SegmentNumber)
        return false;
    const EntryLimits limits = entryLimits(kind);
    return *typed < limits.minimum || *typed > limits.maximum;
}

} // namespace corvane
