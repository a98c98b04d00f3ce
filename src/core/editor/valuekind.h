#pragma once
// The editor's parameters 0..11 and the kinds of value they hold: the value
// slider's configuration per kind, the step sizes chosen by keys and mouse
// buttons, the texts of slider values, and the rules for typed entries.
//
// Parameter numbers (also the grid's column numbers): 0 segment number, 1..5 the
// start values (channel 1 frequency, channel 1 brightness, channel 2 frequency,
// channel 2 brightness, pitch), 6..10 the finish values in the same order, 11 time.

#include <QString>
#include <optional>

namespace corvane {

constexpr int kParamCount = 12;
constexpr int kTimeParam = 11;

enum class ValueKind { SegmentNumber, Frequency, Brightness, Pitch, Time };

// The editor's parameters by name; the number is also the grid column.
enum class Param : int {
    Number = 0,
    Ch1FreqStart, Ch1BriteStart, Ch2FreqStart, Ch2BriteStart, PitchStart,
    Ch1FreqFinish, Ch1BriteFinish, Ch2FreqFinish, Ch2BriteFinish, PitchFinish,
    Time,
};
constexpr int index(Param p) { return static_cast<int>(p); }
// The parameter of a field or grid column number; nullopt outside 0..11.
constexpr std::optional<Param> paramOf(int number)
{
    return number >= 0 && number < 12 ? std::optional<Param>(static_cast<Param>(number)) : std::nullopt;
}

ValueKind kindOfParam(int param);
inline ValueKind kindOf(Param param) { return kindOfParam(index(param)); }
// The parameter as the undo history names it: "LFO #1 start", "Time".
QString paramName(int param);
// p and p + 5 are start and finish of the same quantity (parameters 1..10);
// -1 for parameters 0 and 11.
int partnerParam(int param);

// The value slider works in whole units: frequency in tenths of a hertz, time in
// tenths of a second.
struct SliderConfig {
    int minimum = 0;
    int maximum = 0;
    int pageStep = 0; // 0: left as it was (time)
    int lineStep = 0;
    int tickSpacing = 0;
};
SliderConfig sliderConfig(ValueKind kind);

// The step table: Left/Right with Shift and Ctrl choose the line step; a mouse
// press counts the left button as Shift, the right as Ctrl, any other as none.
int stepSize(ValueKind kind, bool shift, bool ctrl);
enum class PressButton { Left, Right, Other };
int stepSizeForButton(ValueKind kind, PressButton button);

// Snaps a dragged value to the nearest multiple of the drag step (at least 1); a
// remainder of half a step or more rounds up.
int snapToStep(int value, int step);

// Plain shortest decimal text ("12", "7.83") of a stored single-precision value.
QString shortestText(float value);
QString shortestText(double value);

// Time text of v tenths of a second: "0:15.5"; the tenths digit is 5 or 0.
QString timeTextFromTenths(int tenths);
// Tenths of a second of a time text: minutes before ":" x 600 + seconds after it x 10.
int tenthsFromTimeText(const QString& text);

// Text the field shows for slider value v.
QString sliderValueText(ValueKind kind, int value);
// Slider value v as the user reads it, with its unit: "12.5 Hz", "7", "450 Hz",
// "1:30.0". The slider's whole range the same way: "0.5 to 50 Hz".
QString valueWithUnit(ValueKind kind, int value);
QString rangeWithUnit(ValueKind kind);
// Slider value for a field's text, kept within the slider's range.
int sliderValueFromField(ValueKind kind, const QString& text);

// Opening the editing of a parameter first clamps its field: frequencies to
// 0.5..50, brightness to 0..15, pitch to at most 600, time to at most "20:00".
QString clampFieldForEditing(ValueKind kind, const QString& text);

// A field's caption changed: the value is clamped again (frequency 0.5..50,
// brightness 0..15, pitch 40..600) and written back as trimmed decimal text; a
// time without ":" becomes "0:10.0".
struct CaptionResult {
    QString text;
    bool timeReplaced = false; // nothing is sent then
};
CaptionResult applyCaptionRules(ValueKind kind, const QString& text);

// Typed entry box txtBufferValu. Limits in typed units: frequency 0.5..50 Hz,
// brightness 0..15, pitch 40..600, time 0.5..1200 seconds.
struct EntryLimits {
    double minimum = 0;
    double maximum = 0;
};
EntryLimits entryLimits(ValueKind kind);

// A digit or "." typed into the box: the new text, or nullopt when the character
// is refused (a second ".", any "." for brightness and pitch, anything else). A
// text above the maximum becomes the maximum. A time may also be typed as
// minutes and seconds, "m:ss" or "m:ss.t": one ":" after the minutes, at most
// two whole digits of seconds below 60.
std::optional<QString> typeIntoEntry(ValueKind kind, const QString& text, QChar typed);

// Committing the box: nullopt unless the text is a number; otherwise the slider
// value (below the minimum the minimum; brightness rounded; pitch rounded and cut
// down to a multiple of 10; frequency and time x 10, time typed in seconds or as
// "m:ss" / "m:ss.t", so "1:30" is 90 seconds).
std::optional<int> entryCommitValue(ValueKind kind, const QString& text);
// The typed number lies outside the kind's limits, so committing it stores the
// nearest limit instead (the user is told what was stored).
bool entryOutOfRange(ValueKind kind, const QString& text);

// The unit's rounding: to nearest, halves to even.
int roundHalfEven(double value);

} // namespace corvane
