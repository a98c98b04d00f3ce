/*
 * Checks the numeric and text rules for editable values. A parameter index maps to a value kind
 * and sometimes to a partner parameter. Slider positions are integers in fixed units: tenths of a
 * hertz for frequency and tenths of a second for time. Text goes two ways: slider values become
 * display and unit text, and typed text is filtered key by key, clamped, and committed back to a
 * slider value. Step sizes, drag snapping and caption tidying are checked against the same ranges.
 */
#include "editor/valuekind.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(ValueKind, ParametersMapToKindsAndPartners)
{
    // Parameters 1 and 8 both map to Frequency, so several indices can share one kind.
    EXPECT_EQ(kindOfParam(0), ValueKind::SegmentNumber);
    EXPECT_EQ(kindOfParam(1), ValueKind::Frequency);
    EXPECT_EQ(kindOfParam(8), ValueKind::Frequency);
    EXPECT_EQ(kindOfParam(4), ValueKind::Brightness);
    EXPECT_EQ(kindOfParam(10), ValueKind::Pitch);
    EXPECT_EQ(kindOfParam(11), ValueKind::Time);
    // The partnering is symmetric for 1 and 6, but 10 points to 5, and -1 means a parameter has no
    // partner.
    EXPECT_EQ(partnerParam(1), 6);
    EXPECT_EQ(partnerParam(6), 1);
    EXPECT_EQ(partnerParam(10), 5);
    EXPECT_EQ(partnerParam(0), -1);
    EXPECT_EQ(partnerParam(11), -1);
}

TEST(ValueKind, SliderValueTexts)
{
    // Each row pairs a slider integer with its display text: frequency 125 shows as 12.5, and time
    // 155 tenths shows as 0:15.5.
    struct Case {
        ValueKind kind;
        int value;
        const char* text;
    } cases[] = {
        {ValueKind::Frequency, 125, "12.5"}, {ValueKind::Frequency, 120, "12"},
        {ValueKind::Frequency, 5, "0.5"},    {ValueKind::Brightness, 7, "7"},
        {ValueKind::Pitch, 450, "450"},      {ValueKind::Time, 155, "0:15.5"},
        {ValueKind::Time, 157, "0:15.5"},    {ValueKind::Time, 154, "0:15.0"},
        {ValueKind::Time, 5, "0:00.5"},      {ValueKind::Time, 12000, "20:00.0"},
        {ValueKind::Time, 615, "1:01.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sliderValueText(c.kind, c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(ValueKind, SliderValueFromFieldStaysInRange)
{
    // Typed text is clamped into the slider range: "7.83" gives 78 tenths, "0" is raised to 5,
    // "25:00.0" is cut to 12000 and pitch "20" is raised to 40.
    EXPECT_EQ(sliderValueFromField(ValueKind::Frequency, QStringLiteral("7.83")), 78);
    EXPECT_EQ(sliderValueFromField(ValueKind::Frequency, QStringLiteral("0")), 5);
    EXPECT_EQ(sliderValueFromField(ValueKind::Time, QStringLiteral(" 0:20.0")), 200);
    EXPECT_EQ(sliderValueFromField(ValueKind::Time, QStringLiteral("25:00.0")), 12000);
    EXPECT_EQ(sliderValueFromField(ValueKind::Pitch, QStringLiteral("20")), 40);
}

TEST(ValueKind, StepTableByModifiersAndButtons)
{
    // The two flags pick a step size: for frequency 10 by default, 100 with the first flag and 1
    // with the second. With both set, brightness steps by 5, pitch by 100 and time by 600 tenths,
    // which is one minute.
    EXPECT_EQ(stepSize(ValueKind::Frequency, false, false), 10);
    EXPECT_EQ(stepSize(ValueKind::Frequency, true, false), 100);
    EXPECT_EQ(stepSize(ValueKind::Frequency, false, true), 1);
    EXPECT_EQ(stepSize(ValueKind::Brightness, true, true), 5);
    EXPECT_EQ(stepSize(ValueKind::Pitch, true, true), 100);
    EXPECT_EQ(stepSize(ValueKind::Time, true, true), 600);
    // For time, the left button steps 10 tenths, the right 5 and any other button 100.
    EXPECT_EQ(stepSizeForButton(ValueKind::Time, PressButton::Left), 10);
    EXPECT_EQ(stepSizeForButton(ValueKind::Time, PressButton::Right), 5);
    EXPECT_EQ(stepSizeForButton(ValueKind::Time, PressButton::Other), 100);
    EXPECT_EQ(sliderConfig(ValueKind::Time).maximum, 12000);
}

TEST(ValueKind, DragSnapsToNearestStepRoundingHalvesUp)
{
    // snapToStep rounds to the nearest multiple and rounds a tie upward: 125 with step 10 becomes
    // 130, and 8 with step 3 becomes 9.
    EXPECT_EQ(snapToStep(124, 10), 120);
    EXPECT_EQ(snapToStep(125, 10), 130);
    EXPECT_EQ(snapToStep(7, 3), 6);
    EXPECT_EQ(snapToStep(8, 3), 9);
    // A step of zero leaves the value unchanged, so there is no division by zero.
    EXPECT_EQ(snapToStep(8, 0), 8);
}

TEST(ValueKind, EditingOpensWithAClampedField)
{
    // Opening a field for editing lowers a value above the maximum and raises a frequency below
    // 0.5. A pitch of 20 is left below its minimum of 40.
    EXPECT_EQ(clampFieldForEditing(ValueKind::Frequency, QStringLiteral("60")), QStringLiteral("50"));
    EXPECT_EQ(clampFieldForEditing(ValueKind::Frequency, QStringLiteral("0.2")), QStringLiteral("0.5"));
    EXPECT_EQ(clampFieldForEditing(ValueKind::Brightness, QStringLiteral("16")), QStringLiteral("15"));
    EXPECT_EQ(clampFieldForEditing(ValueKind::Pitch, QStringLiteral("639")), QStringLiteral("600"));
    EXPECT_EQ(clampFieldForEditing(ValueKind::Pitch, QStringLiteral("20")), QStringLiteral("20"));
    // A clamped time is written without tenths ("20:00"), while an in-range field keeps its text
    // exactly, leading space included.
    EXPECT_EQ(clampFieldForEditing(ValueKind::Time, QStringLiteral("21:00.0")), QStringLiteral("20:00"));
    EXPECT_EQ(clampFieldForEditing(ValueKind::Time, QStringLiteral(" 0:20.0")), QStringLiteral(" 0:20.0"));
}

TEST(ValueKind, CaptionRulesClampAndTidy)
{
    // Caption rules drop a trailing zero, raise pitch to 40 and cap brightness at 15.
    EXPECT_EQ(applyCaptionRules(ValueKind::Frequency, QStringLiteral("12.50")).text, QStringLiteral("12.5"));
    EXPECT_EQ(applyCaptionRules(ValueKind::Pitch, QStringLiteral("30")).text, QStringLiteral("40"));
    EXPECT_EQ(applyCaptionRules(ValueKind::Brightness, QStringLiteral("20")).text, QStringLiteral("15"));
    // A time caption of "15" becomes "0:10.0" and sets timeReplaced.
    const CaptionResult time = applyCaptionRules(ValueKind::Time, QStringLiteral("15"));
    EXPECT_EQ(time.text, QStringLiteral("0:10.0"));
    EXPECT_TRUE(time.timeReplaced);
}

namespace {
// Types each key through typeIntoEntry. A refused key returns no text, and the entry then keeps
// its previous text.
QString typeAll(ValueKind kind, const char* keys)
{
    QString text;
    for (const char* k = keys; *k; ++k)
        if (auto next = typeIntoEntry(kind, text, QChar::fromLatin1(*k)))
            text = *next;
    return text;
}
} // namespace

TEST(ValueKind, TypedEntryRefusesAndCapsCharacters)
{
    // Key by key: "6" is kept, and "60" is above 50 so it becomes "50". A second "." is refused,
    // brightness and pitch refuse "." entirely, brightness "99" caps at 15, time "5000" caps at
    // 1200 seconds, and a letter is refused.
    EXPECT_EQ(typeAll(ValueKind::Frequency, "60"), QStringLiteral("50"));
    EXPECT_EQ(typeAll(ValueKind::Frequency, "1.2.5"), QStringLiteral("1.25"));
    EXPECT_EQ(typeAll(ValueKind::Brightness, "1.2"), QStringLiteral("12"));
    EXPECT_EQ(typeAll(ValueKind::Brightness, "99"), QStringLiteral("15"));
    EXPECT_EQ(typeAll(ValueKind::Pitch, "4.55"), QStringLiteral("455"));
    EXPECT_EQ(typeAll(ValueKind::Time, "5000"), QStringLiteral("1200"));
    EXPECT_EQ(typeAll(ValueKind::Frequency, "a1"), QStringLiteral("1"));
}

TEST(ValueKind, CommittedEntryBecomesASliderValue)
{
    struct Case {
        ValueKind kind;
        const char* text;
        int value;
    } cases[] = {
        {ValueKind::Frequency, "50", 500}, {ValueKind::Frequency, "0.2", 5},
        {ValueKind::Frequency, "12.5", 125}, {ValueKind::Pitch, "455", 450},
        {ValueKind::Pitch, "3", 40},        {ValueKind::Brightness, "7.5", 8},
        {ValueKind::Brightness, "0", 0},    {ValueKind::Time, "15.5", 155},
        {ValueKind::Time, "0.1", 5},
    };
    // Committing clamps and rounds. Frequency "0.2" gives the minimum 5, pitch "455" gives 450 and
    // "3" gives 40, brightness "7.5" rounds to 8, and time "0.1" gives the minimum 5 tenths.
    for (const Case& c : cases)
        EXPECT_EQ(entryCommitValue(c.kind, QString::fromLatin1(c.text)), c.value) << c.text;
    // Text with no digits, whether empty or only ".", commits nothing.
    EXPECT_FALSE(entryCommitValue(ValueKind::Frequency, QString()));
    EXPECT_FALSE(entryCommitValue(ValueKind::Frequency, QStringLiteral(".")));
}

TEST(ValueKind, TypedTimeTakesMinutesAndSeconds)
{
    // Each row checks the text the box shows after the keys and the tenths that committing it
    // stores.
    struct Case {
        const char* keys;
        const char* text;            // what the box shows after the keys
        std::optional<int> tenths;   // what committing it stores
    } cases[] = {
        {"1:30", "1:30", 900},     {"1:30.5", "1:30.5", 905}, {"0:05", "0:05", 50},
        {"2:", "2:", 1200},        {"90", "90", 900},         {"1:7", "1:7", 670},
        {"1:75", "1:7", 670},      // seconds of 60 or more are refused
        {"1:123", "1:12", 720},    // two whole digits of seconds at most
        {":3", "3", 30},           // no ":" before the minutes
        {"1.5:", "1.5", 15},       // no ":" after a "."
        {"1:2:3", "1:23", 830},    // one ":" only
        {"25:00", "20:00", 12000}, // above 20 minutes the box shows the maximum
        {"0:00", "0:00", 5},       // below half a second the minimum is stored
    };
    for (const Case& c : cases) {
        const QString text = typeAll(ValueKind::Time, c.keys);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.keys;
        EXPECT_EQ(entryCommitValue(ValueKind::Time, text), c.tenths) << c.keys;
    }
    // Only time entries accept ":", so it is refused in a frequency field.
    EXPECT_FALSE(typeIntoEntry(ValueKind::Frequency, QStringLiteral("1"), u':'));
}

TEST(ValueKind, OutOfRangeEntriesAreRecognised)
{
    struct Case {
        ValueKind kind;
        const char* text;
        bool outOfRange;
    } cases[] = {
        {ValueKind::Frequency, "0.2", true}, {ValueKind::Frequency, "0.5", false},
        {ValueKind::Pitch, "3", true},       {ValueKind::Pitch, "455", false},
        {ValueKind::Time, "0:00", true},     {ValueKind::Time, "20:00", false},
        {ValueKind::Time, "1200.5", true},   {ValueKind::Brightness, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryOutOfRange(c.kind, QString::fromLatin1(c.text)), c.outOfRange) << c.text;
}

TEST(ValueKind, ValuesAndRangesCarryTheirUnits)
{
    struct Case {
        ValueKind kind;
        int value;
        const char* text;
        const char* range;
    } cases[] = {
        {ValueKind::Frequency, 125, "12.5 Hz", "0.5 to 50 Hz"},
        {ValueKind::Brightness, 7, "7", "0 to 15"},
        {ValueKind::Pitch, 450, "450 Hz", "40 to 600 Hz"},
        {ValueKind::Time, 905, "1:30.5", "0:00.5 to 20:00.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valueWithUnit(c.kind, c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(rangeWithUnit(c.kind), QString::fromLatin1(c.range));
    }
}

TEST(ValueKind, ShortestTextOfSinglePrecision)
{
    // shortestText prints the fewest digits that read back as the same float, so 7.83f gives
    // "7.83" rather than the longer digits of its exact binary value.
    EXPECT_EQ(shortestText(12.0f), QStringLiteral("12"));
    EXPECT_EQ(shortestText(7.83f), QStringLiteral("7.83"));
    EXPECT_EQ(shortestText(0.5f), QStringLiteral("0.5"));
    EXPECT_EQ(shortestText(51.1f), QStringLiteral("51.1"));
}
