#pragma once
// What the preference dialog frmEditRndmPrefs shows and how its controls turn
// into the record: the twelve value labels lblRndParam (2k maximum and 2k + 1
// minimum of parameter k, parameter 5 the segment time), the six "Enable" boxes,
// the six option boxes, the slider set-up per parameter and the order rule of
// the two sliders. The widget only mirrors this.

#include "random/randomprefs.h"

#include <QString>
#include <array>

namespace corvane {

constexpr int kRandomLabelCount = 12;
constexpr int kRandomEnableCount = 6;

// The two sliders sldrRnd(0) (maximum) and sldrRnd(1) (minimum) for one parameter.
struct RandomSliderConfig {
    int minimum = 0;
    int maximum = 0;
    int tickSpacing = 0;
};
RandomSliderConfig randomSliderConfig(int param);         // param 0..5
QString randomLabelText(int param, int sliderValue);       // the label a slider writes
int randomSliderValue(int param, const QString& labelText); // the slider a label sets up, in range

// Moving one slider never leaves the minimum above the maximum: the other one
// follows to the same value.
struct SliderPair {
    int maximum = 0;
    int minimum = 0;
};
SliderPair moveMaximumSlider(SliderPair pair, int value);
SliderPair moveMinimumSlider(SliderPair pair, int value);

struct RandomPrefsForm {
    std::array<QString, kRandomLabelCount> labels;
    std::array<bool, kRandomEnableCount> enabled{}; // chkEnblRnd(k), also the enabling of labels 2k, 2k + 1
    std::array<bool, kRandomOptionCount> options{}; // chkRndmOpts(k)

    // Dialog load from the record in memory.
    static RandomPrefsForm fromPrefs(const RandomPrefs& prefs);
    // "Okay": the record the controls describe. Bits 6 and 7 of the options are 0.
    RandomPrefs toPrefs() const;
};

// Captions and tool tips of the dialog's fixed texts.
QString randomOptionCaption(int k);
QString randomOptionToolTip(int k);

} // namespace corvane
