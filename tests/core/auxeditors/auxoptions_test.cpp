/*
 * Tests reading option text into biofeedback settings and supplemental values.
 * applyBiofeedbackSetting takes one "name=value" item and returns empty text on success or an
 * error naming the item, with the settings left as they were. applySupplementalOptions takes given
 * names mapped to value texts plus an optional include list; it decides which values are included
 * and returns an error that starts with the option's name.
 */
#include "editor/auxoptions.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

TEST(BiofeedbackSettingOptions, EachNameSetsItsField)
{
    BiofeedbackSettings s = decodeBiofeedbackBlock(BiofeedbackBytes{});
    // Traced: lfo1-start 12.5 is stored as 125 and lfo2-finish 0.5 as 5, while brite1, pitch and
    // master keep whole values. Sensor names are accepted as "EDR 1", "temp2" and "HB2", and
    // table=4 is stored as 3.
    for (const char* a : {"lfo1-start=12.5", "lfo2-finish=0.5", "brite1-finish=15", "pitch-start=450",
                          "master-start=7", "sensor-lfo1=EDR 1", "sensor-pitch=temp2", "sensor-xfade=HB2",
                          "sens-temp1=15", "sens-hb2=3", "dual-bbs=1", "recalibrate=1", "table=4"})
        ASSERT_EQ(applyBiofeedbackSetting(s, QString::fromLatin1(a)), QString()) << a;
    EXPECT_EQ(s.values[BfLfo1].start, 125);
    EXPECT_EQ(s.values[BfLfo2].finish, 5);
    EXPECT_EQ(s.values[BfBrite1].finish, 15);
    EXPECT_EQ(s.values[BfPitch].start, 450);
    EXPECT_EQ(s.values[BfMaster].start, 7);
    EXPECT_EQ(s.sensor[BfLfo1], SensorEdr1);
    EXPECT_EQ(s.sensor[BfPitch], SensorTemp2);
    EXPECT_EQ(s.sensor[BfXFade], SensorHb2);
    EXPECT_EQ(s.sensitivityStep[SensTemp1], 15);
    EXPECT_EQ(s.sensitivityStep[SensHb2], 3);
    EXPECT_TRUE(s.standAlone[StandDualBbs]);
    EXPECT_TRUE(s.standAlone[StandRecalibrate]);
    EXPECT_EQ(s.soundTable, 3);
}

TEST(BiofeedbackSettingOptions, BadItemsAreNamedAndChangeNothing)
{
    // These include values beyond their range, 1.25 with one decimal too many, unknown names, an
    // item with no '=', and a non-number.
    const char* bad[] = {"lfo1-start=51",  "lfo1-start=0.4", "lfo1-start=1.25", "pitch-finish=605", "pitch-start=455",
                         "volume-start=16", "sensor-lfo1=EDR3", "sens-edr1=16",  "sync=2",           "table=0",
                         "colour=3",       "lfo1-start",     "brite2-start=x"};
    for (const char* a : bad) {
        BiofeedbackSettings s = decodeBiofeedbackBlock(BiofeedbackBytes{});
        const BiofeedbackSettings before = s;
        const QString assignment = QString::fromLatin1(a);
        const QString error = applyBiofeedbackSetting(s, assignment);
        // The error must name the part before '=', or the whole item when there is none, as with
        // "lfo1-start".
        EXPECT_TRUE(error.contains(assignment.section(QLatin1Char('='), 0, 0))) << a << " " << error.toStdString();
        // A refused item changes nothing at all, not even partly.
        EXPECT_EQ(s, before) << a;
    }
}

TEST(SupplementalOptions, GivenOptionsAreIncludedUnlessIncludeSaysOtherwise)
{
    // Captions become values, for example "7.83" gives 783; only the first value starts checked.
    SupplementalValues v = supplementalValuesOfCaptions({true, false, false, false, false, false},
                                                        {"7.83", "15.66", "273.2", "200", "192", "37"});
    ASSERT_EQ(applySupplementalOptions(v, {{"lfo2", "10.5"}, {"ratio", "0.67"}}, nullptr), QString());
    // Giving lfo2 and ratio replaces the included set: lfo1 drops out, though it was checked. Then
    // 10.5 gives 1050 and ratio 0.67 gives 1.
    EXPECT_EQ(v.included, (std::array<bool, 6>{false, true, false, false, false, true}));
    EXPECT_EQ(v.value[SpLfo1], 783); // not given: the initial value
    EXPECT_EQ(v.value[SpLfo2], 1050);
    EXPECT_EQ(v.value[SpRatio], 1);

    const QString include = QStringLiteral("pitch,volume");
    ASSERT_EQ(applySupplementalOptions(v, {{"volume", "12"}}, &include), QString());
    // With an include list, inclusion follows the list alone: pitch is included without being
    // given, and lfo2 and ratio drop out.
    EXPECT_EQ(v.included, (std::array<bool, 6>{false, false, true, true, false, false}));
    EXPECT_EQ(v.value[SpVolume], 12);
}

TEST(SupplementalOptions, BadValuesAndNamesAreNamed)
{
    const std::pair<std::map<QString, QString>, const char*> cases[] = {
        {{{"lfo1", "60"}}, "--lfo1"},     {{{"pitch", "39.9"}}, "--pitch"},  {{{"volume", "256"}}, "--volume"},
        {{{"ratio", "1.4"}}, "--ratio"},  {{{"brightness", "x"}}, "--brightness"}, {{{"lfo2", "1.234"}}, "--lfo2"},
    };
    for (const auto& [given, name] : cases) {
        SupplementalValues v;
        // For example lfo1 60, pitch 39.9, volume 256, ratio 1.4, a non-number, and lfo2 with
        // three decimals each give an error starting with "--" and the option's name.
        EXPECT_TRUE(applySupplementalOptions(v, given, nullptr).startsWith(QString::fromLatin1(name))) << name;
    }
    SupplementalValues v;
    const QString include = QStringLiteral("lfo1,colour");
    // An unknown name in the include list is reported by name.
    EXPECT_TRUE(applySupplementalOptions(v, {}, &include).contains("colour"));
}

} // namespace
