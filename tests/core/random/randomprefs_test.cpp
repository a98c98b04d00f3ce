/*
 * Tests the 66-byte random-preferences record and the dialog model built on it. packRandomPrefs
 * and unpackRandomPrefs map the struct to and from bytes, which are checked against a record built
 * by hand. LoadRandomPrefs reads the file, or writes and returns the defaults when the file has
 * any other length. RandomPrefsForm turns the struct into slider labels, enable boxes and option
 * boxes, and back again. Slider helpers convert labels to positions and keep a parameter's two
 * sliders in order, and startUp loads the record from the program folder.
 */
#include "random/randomprefs.h"
#include "random/randomprefsform.h"

#include "app/lifecycle.h"

#include "support/testworkspace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::readFileBytes;
using test::writeFileBytes;

// Each int is cast to one char, so byte values such as 0xE0 keep their eight bits.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The first-run record, worked out by hand from the field table.
const QByteArray kDefaultRecord = bytesOf({
    0x00, 0x00, 0xA0, 0x41, 0x00, 0x00, 0x80, 0x40, // ch1 frequency 20.0, 4.0
    0x00, 0x00, 0x70, 0x41, 0x00, 0x00, 0x00, 0x00, // ch1 brightness 15.0, 0
    0x00, 0x00, 0xA0, 0x41, 0x00, 0x00, 0x80, 0x40, // ch2 frequency
    0x00, 0x00, 0x70, 0x41, 0x00, 0x00, 0x00, 0x00, // ch2 brightness
    0x00, 0x00, 0xAF, 0x43, 0x00, 0x00, 0x16, 0x43, // pitch 350.0, 150.0
    0x00, 0x00, 0x00, 0x00,                         // spare
    '1', ':', '0', '0', '.', '0', ' ',              // RndTimeMax
    '0', ':', '1', '0', '.', '0', ' ',              // RndTimeMin
    0, 0, 0, 0, 0, 0, 0,                            // RndTimeEnable: taking part
    0xE0,                                           // jumps allowed, no flag draws
});

// The defaults pack to exactly these bytes and unpack back equal, so nothing is lost in the round
// trip.
TEST(RandomPrefsRecord, DefaultsPackToTheHandMadeRecord)
{
    const auto bytes = packRandomPrefs(defaultRandomPrefs());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), kRandomPrefsSize), kDefaultRecord);
    EXPECT_EQ(unpackRandomPrefs(bytes.data()), defaultRandomPrefs());
}

// The layout is ten limits in the first 40 bytes, four spare bytes, the maximum and minimum time
// texts at 44 and 51, the seven-byte enable marker at 58 and the option byte at 65.
TEST(RandomPrefsRecord, FieldsSitAtTheirOffsets)
{
    RandomPrefs prefs = defaultRandomPrefs();
    prefs.RndLimits[9] = -1.5f; // 0xBFC00000
    prefs.setTimeTexts(QStringLiteral("2:00.0"), QStringLiteral("0:00.5"));
    prefs.setTimeTakesPart(false);
    prefs.RndOptions = 0x15;
    const auto bytes = packRandomPrefs(prefs);
    const QByteArray record(reinterpret_cast<const char*>(bytes.data()), kRandomPrefsSize);
    EXPECT_EQ(record.mid(36, 4), bytesOf({0x00, 0x00, 0xC0, 0xBF}));
    EXPECT_EQ(record.mid(44, 7), QByteArray("2:00.0 "));
    EXPECT_EQ(record.mid(51, 7), QByteArray("0:00.5 "));
    // Turning time off writes the marker 1234567.
    EXPECT_EQ(record.mid(58, 7), QByteArray("1234567"));
    EXPECT_EQ(static_cast<unsigned char>(record[65]), 0x15);
}

// A file that is missing, empty, 65 bytes or 67 bytes long is replaced: the defaults are returned
// and the file is rewritten with the default record.
TEST(LoadRandomPrefs, AFileOfAnyOtherLengthIsReplacedByTheDefaults)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> contents; // nothing: no file
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"one short", QByteArray(65, '\x7f')},
        {"one long", QByteArray(67, '\x7f')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("RndmPref.da2"));
        if (c.contents)
            writeFileBytes(path, *c.contents);
        const RandomPrefs loaded = LoadRandomPrefs(path);
        EXPECT_EQ(loaded, defaultRandomPrefs());
        EXPECT_EQ(readFileBytes(path), kDefaultRecord);
        // Both brightness minimums are 0 and take part.
        EXPECT_TRUE(loaded.takesPart(1));
        EXPECT_TRUE(loaded.takesPart(3));
        EXPECT_EQ(loaded.RndLimits[3], 0.0f);
        EXPECT_EQ(loaded.RndLimits[7], 0.0f);
    }
}

// A 66-byte file is taken as it stands, even with the 1234567 marker that turns time off, and is
// not rewritten.
TEST(LoadRandomPrefs, ARecordOfSixtySixBytesIsReadAsItStands)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RndmPref.da2"));
    QByteArray record = kDefaultRecord;
    record.replace(58, 7, "1234567");
    record[65] = static_cast<char>(0x3F);
    writeFileBytes(path, record);
    const RandomPrefs loaded = LoadRandomPrefs(path);
    EXPECT_FALSE(loaded.timeTakesPart());
    EXPECT_EQ(loaded.RndOptions, 0x3F);
    EXPECT_EQ(readFileBytes(path), record);
}

// Writing cuts a longer file down to exactly the record size, and the written values load back
// unchanged.
TEST(LoadRandomPrefs, WritingReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RndmPref.da2"));
    writeFileBytes(path, QByteArray(200, 'x'));
    RandomPrefs prefs = defaultRandomPrefs();
    prefs.RndLimits[0] = 33.0f;
    ASSERT_TRUE(writeRandomPrefs(path, prefs));
    EXPECT_EQ(readFileBytes(path).size(), kRandomPrefsSize);
    EXPECT_EQ(LoadRandomPrefs(path), prefs);
}

// A negative limit shows as its absolute value with its box cleared: -15 shows 15 and -10000 shows
// 0. Option byte 0x21 checks boxes 0 and 5, with bit k going to box k. The 1234567 marker clears
// the time box.
TEST(RandomPrefsDialog, LoadShowsLabelsEnableBoxesAndOptions)
{
    QByteArray record = kDefaultRecord;
    record.replace(8, 8, bytesOf({0x00, 0x00, 0x70, 0xC1, 0x00, 0x40, 0x1C, 0xC6})); // -15.0, -10000.0
    record.replace(58, 7, "1234567");
    record[65] = static_cast<char>(0x21);
    const RandomPrefsForm form = RandomPrefsForm::fromPrefs(unpackRandomPrefs(
        reinterpret_cast<const std::uint8_t*>(record.constData())));
    const std::array<QString, 12> labels = {"20", "4", "15", "0", "20", "4", "15", "0", "350", "150", "1:00.0",
                                            "0:10.0"};
    EXPECT_EQ(form.labels, labels);
    EXPECT_EQ(form.enabled, (std::array<bool, 6>{true, false, true, true, true, false}));
    EXPECT_EQ(form.options, (std::array<bool, 6>{true, false, false, false, false, true}));
}

// Clearing a box stores the negated labels. A zero is stored as -10000 instead of a negated zero,
// and reopening shows the original labels with the box still cleared.
TEST(RandomPrefsDialog, DisablingStoresNegatedLimitsAndReopensTheSame)
{
    struct Case {
        const char* name;
        const char* maximum;
        const char* minimum;
        float storedMaximum;
        float storedMinimum;
    };
    const Case cases[] = {
        {"15 and 0", "15", "0", -15.0f, -10000.0f},
        {"0 and 0", "0", "0", -10000.0f, -10000.0f},
        {"7 and 3", "7", "3", -7.0f, -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomPrefsForm form = RandomPrefsForm::fromPrefs(defaultRandomPrefs());
        form.labels[2] = QString::fromLatin1(c.maximum);
        form.labels[3] = QString::fromLatin1(c.minimum);
        form.enabled[1] = false;
        const RandomPrefs stored = form.toPrefs();
        EXPECT_EQ(stored.RndLimits[2], c.storedMaximum);
        EXPECT_EQ(stored.RndLimits[3], c.storedMinimum);
        const RandomPrefsForm reopened = RandomPrefsForm::fromPrefs(stored);
        EXPECT_EQ(reopened.labels[2], QString::fromLatin1(c.maximum));
        EXPECT_EQ(reopened.labels[3], QString::fromLatin1(c.minimum));
        EXPECT_FALSE(reopened.enabled[1]);
    }
}

// A form made from preferences and turned straight back gives the same preferences, including
// disabled limits of 0 and a time text of 0:00.5.
TEST(RandomPrefsDialog, OkayWithoutChangesWritesBackTheSameValues)
{
    RandomPrefs prefs = defaultRandomPrefs();
    prefs.setLimits(0, false, 12.5f, 3.5f);
    prefs.setLimits(4, false, 0.0f, 0.0f);
    prefs.setTimeTexts(QStringLiteral("2:00.0"), QStringLiteral("0:00.5"));
    prefs.setTimeTakesPart(true);
    prefs.RndOptions = 0x2A;
    EXPECT_EQ(RandomPrefsForm::fromPrefs(prefs).toPrefs(), prefs);

    // Bits 6 and 7 of the first-run options are not written back.
    EXPECT_EQ(RandomPrefsForm::fromPrefs(defaultRandomPrefs()).toPrefs().RndOptions, 0x20);
}

// Only the exact marker 1234567 clears the time box; any other seven bytes leave it checked.
// Checking the box writes 7654321.
TEST(RandomPrefsDialog, TimeLabelsFollowTheMarkerAtOffsetFiftyEight)
{
    RandomPrefs prefs = defaultRandomPrefs();
    for (const char* marker : {"1234567", "7654321", "abcdefg"}) {
        // Copies seven bytes, leaving out the literal's terminating zero.
        std::memcpy(prefs.RndTimeEnable.data(), marker, 7);
        EXPECT_EQ(RandomPrefsForm::fromPrefs(prefs).enabled[kRandomTimeParam], std::strcmp(marker, "1234567") != 0)
            << marker;
    }
    RandomPrefsForm form = RandomPrefsForm::fromPrefs(prefs);
    form.enabled[kRandomTimeParam] = true;
    EXPECT_EQ(QByteArray(form.toPrefs().RndTimeEnable.data(), 7), QByteArray("7654321"));
}

// Frequency sliders run in tenths from 5 to 500, and their labels drop a trailing .0. The time
// slider runs in tenths from 5 to 1200, and its labels drop to the half second below, so 97 shows
// 0:09.5 and 603 shows 1:00.0.
TEST(RandomPrefsSliders, EachParameterHasItsRangeAndLabelText)
{
    struct Case {
        int param;
        RandomSliderConfig config;
        int value;
        const char* label;
    };
    const Case cases[] = {
        {0, {5, 500, 50}, 5, "0.5"},      {2, {5, 500, 50}, 500, "50"},   {0, {5, 500, 50}, 123, "12.3"},
        {1, {0, 15, 1}, 15, "15"},        {3, {0, 15, 1}, 0, "0"},        {4, {40, 600, 50}, 40, "40"},
        {5, {5, 1200, 100}, 5, "0:00.5"}, {5, {5, 1200, 100}, 1200, "2:00.0"}, {5, {5, 1200, 100}, 97, "0:09.5"},
        {5, {5, 1200, 100}, 603, "1:00.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RandomSliderConfig config = randomSliderConfig(c.param);
        EXPECT_EQ(config.minimum, c.config.minimum);
        EXPECT_EQ(config.maximum, c.config.maximum);
        EXPECT_EQ(config.tickSpacing, c.config.tickSpacing);
        EXPECT_EQ(randomLabelText(c.param, c.value), QString::fromLatin1(c.label));
    }
    // A label sets its slider up, kept within the range.
    EXPECT_EQ(randomSliderValue(0, QStringLiteral("12.3")), 123);
    EXPECT_EQ(randomSliderValue(0, QStringLiteral("0")), 5);
    EXPECT_EQ(randomSliderValue(4, QStringLiteral("9999")), 600);
    // Time labels are parsed back to tenths, so 1:00.0 gives 600.
    EXPECT_EQ(randomSliderValue(5, QStringLiteral("1:00.0")), 600);
}

// Moving one slider past the other drags the other along: a maximum moved to 40 pulls a minimum of
// 50 down to 40, and a minimum moved to 120 pushes a maximum of 100 up to 120. Otherwise the other
// slider stays where it is.
TEST(RandomPrefsSliders, TheMinimumNeverStaysAboveTheMaximum)
{
    EXPECT_EQ(moveMaximumSlider({100, 50}, 40).minimum, 40);
    EXPECT_EQ(moveMaximumSlider({100, 50}, 60).minimum, 50);
    EXPECT_EQ(moveMinimumSlider({100, 50}, 120).maximum, 120);
    EXPECT_EQ(moveMinimumSlider({100, 50}, 90).maximum, 100);
}

// Pins the caption and tool-tip texts letter for letter as the dialog shows them.
TEST(RandomPrefsDialog, OptionCaptionsAndTheJumpToolTip)
{
    const char* const captions[] = {"Lights Dual LFOs", "Lights Sync/Alt", "Sound Dual BBs", "Sound Binaual",
                                    "Sound Mod", "Allow transistional jumps"};
    for (int k = 0; k < kRandomOptionCount; ++k)
        EXPECT_EQ(randomOptionCaption(k), QString::fromLatin1(captions[k]));
    EXPECT_EQ(randomOptionToolTip(RndOptAllowJumps),
              QStringLiteral("clearing box will force the starting value of a sgment to follow the finish value of "
                             "the previous segment."));
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

// startUp reads the record at randomPrefsPath of the workspace folder into randomPrefs. When no
// file is there, it writes the default record.
TEST(RandomPrefsStartUp, StartUpLoadsTheRecordOfTheProgramFolder)
{
    test::TestWorkspace tw;
    QByteArray record = kDefaultRecord;
    // Option byte 0x1F sets this record apart from the defaults.
    record[65] = static_cast<char>(0x1F);
    writeFileBytes(randomPrefsPath(tw->folder), record);
    startUp(*tw, QSize(15000, 12000), PrintFont{});
    EXPECT_EQ(tw->randomPrefs.RndOptions, 0x1F);

    test::TestWorkspace fresh;
    startUp(*fresh, QSize(15000, 12000), PrintFont{});
    EXPECT_EQ(readFileBytes(randomPrefsPath(fresh->folder)), kDefaultRecord);
}

} // namespace
} // namespace corvane
