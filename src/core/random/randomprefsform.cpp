/*
 * Maps dialog parameters 0..5 to slider ranges and label texts, keeps each slider pair ordered,
 * and converts between the record and the dialog's labels and boxes. The parameter index picks a
 * kind: 0 and 2 are frequency, 1 and 3 brightness, 4 pitch, and anything else time. The labels
 * hold the values as text. toPrefs reads them back with leadingNumber, so a label's text, not its
 * slider, decides the stored limit. A round trip through fromPrefs and toPrefs drops option bits 6
 * and 7 and zeroes RndLimits[10].
 */
#include "random/randomprefsform.h"

#include "editor/valuekind.h"
#include "session/segmentencoding.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

enum class LimitKind { Frequency, Brightness, Pitch, Time };

LimitKind kindOf(int param)
{
    switch (param) {
    case 0:
    case 2: return LimitKind::Frequency;
    case 1:
    case 3: return LimitKind::Brightness;
    case 4: return LimitKind::Pitch;
    // Parameter 5 and any out-of-range index, such as -1 or 6, are treated as time.
    default: return LimitKind::Time;
    }
}

} // namespace

RandomSliderConfig randomSliderConfig(int param)
{
    switch (kindOf(param)) {
    // Order is minimum, maximum, tick spacing; 5..500 tenths spans 0.5 to 50 Hz.
    case LimitKind::Frequency: return {5, 500, 50};   // tenths of a hertz
    case LimitKind::Brightness: return {0, 15, 1};
    case LimitKind::Pitch: return {40, 600, 50};
    case LimitKind::Time: return {5, 1200, 100};      // tenths of a second
    }
    return {};
}

QString randomLabelText(int param, int sliderValue)
{
    switch (kindOf(param)) {
    // Slider 125 gives shortestText of 12.5.
    case LimitKind::Frequency: return shortestText(sliderValue / 10.0);
    case LimitKind::Time: return timeTextFromTenths(sliderValue);
    default: return QString::number(sliderValue);
    }
}

int randomSliderValue(int param, const QString& labelText)
{
    const RandomSliderConfig config = randomSliderConfig(param);
    int value = 0;
    switch (kindOf(param)) {
    // A label of "12.5" gives 125; "80" gives 800, which the final clamp lowers to 500.
    case LimitKind::Frequency: value = static_cast<int>(std::lrint(leadingNumber(labelText) * 10.0)); break;
    case LimitKind::Time: value = tenthsFromTimeText(labelText); break;
    // Clamping before lrint keeps a huge typed number within int range before the conversion.
    default: value = static_cast<int>(std::lrint(std::clamp(leadingNumber(labelText), -1e6, 1e6))); break;
    }
    return std::clamp(value, config.minimum, config.maximum);
}

// For example, {max 10, min 8} moved to a maximum of 5 becomes {5, 5}.
SliderPair moveMaximumSlider(SliderPair pair, int value)
{
    pair.maximum = value;
    if (pair.minimum > pair.maximum)
        pair.minimum = pair.maximum;
    return pair;
}

SliderPair moveMinimumSlider(SliderPair pair, int value)
{
    pair.minimum = value;
    if (pair.minimum > pair.maximum)
        pair.maximum = pair.minimum;
    return pair;
}

RandomPrefsForm RandomPrefsForm::fromPrefs(const RandomPrefs& prefs)
{
    RandomPrefsForm form;
    for (int k = 0; k < kRandomParamCount; ++k) {
        // Only the sign of the stored maximum sets the box.
        form.enabled[k] = prefs.takesPart(k);
        form.labels[2 * k] = shortestText(prefs.shownMaximum(k));
        form.labels[2 * k + 1] = shortestText(prefs.shownMinimum(k));
    }
    form.enabled[kRandomTimeParam] = prefs.timeTakesPart();
    // The time texts come back with their blank or zero padding removed.
    form.labels[10] = prefs.timeMaxText();
    form.labels[11] = prefs.timeMinText();
    for (int k = 0; k < kRandomOptionCount; ++k)
        form.options[k] = prefs.option(k);
    return form;
}

RandomPrefs RandomPrefsForm::toPrefs() const
{
    RandomPrefs prefs;
    for (int k = 0; k < kRandomParamCount; ++k) {
        const auto value = [this](int label) { return static_cast<float>(leadingNumber(labels[label])); };
        // setLimits drops any sign the typed number has, so the box alone decides enablement.
        prefs.setLimits(k, enabled[k], value(2 * k), value(2 * k + 1));
    }
    // The slot after the five pairs is always rewritten as 0, whatever was loaded.
    prefs.RndLimits[10] = 0.0f;
    prefs.setTimeTexts(labels[10], labels[11]);
    prefs.setTimeTakesPart(enabled[kRandomTimeParam]);
    // Only bits 0..5 are rebuilt, so a default 0xE0 is saved as 0x20 with the same boxes.
    prefs.RndOptions = 0;
    for (int k = 0; k < kRandomOptionCount; ++k) {
        if (options[k])
            prefs.RndOptions |= static_cast<std::uint8_t>(1u << k);
    }
    return prefs;
}

QString randomOptionCaption(int k)
{
    static const char* const captions[kRandomOptionCount] = {
        "Lights Dual LFOs", "Lights Sync/Alt", "Sound Dual BBs", "Sound Binaual", "Sound Mod", "Allow transistional jumps",
    };
    // An index outside 0..5 yields an empty caption.
    return k >= 0 && k < kRandomOptionCount ? QString::fromLatin1(captions[k]) : QString();
}

QString randomOptionToolTip(int k)
{
    if (k == RndOptAllowJumps)
        return QStringLiteral("clearing box will force the starting value of a sgment to follow the finish value of "
                              "the previous segment.");
    static const char* const flags[] = {"Dual LFOs", "Sync", "Dual B B", "Bin. Beat", "Sound Mod."};
    // The flag names cover options 0..4 only; option 5 was answered above.
    if (k < 0 || k >= RndOptAllowJumps)
        return {};
    return QStringLiteral("checking box turns the \"%1\" option of each randomized segment on or off at random; "
                          "clearing box leaves it as it is.")
        .arg(QString::fromLatin1(flags[k]));
}

} // namespace corvane
